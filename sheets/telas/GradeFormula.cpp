/*
 * Lays out a one-column QTableWidget as a form, with captions in the vertical header and values in
 * the cells. Prepara comes first, then DefineLinha for each line, then AjustaLarguras, which
 * measures the captions set by then. The lock of a line is kept in its cell, where Travada finds
 * it.
 */
#include "sheets/telas/GradeFormula.h"

#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <QTableWidget>

namespace GradeFormula {

void Prepara(QTableWidget* grade, int linhas)
{
    // Deletes the old items and captions too; until DefineLinha fills a line, it has no item and
    // Travada reports it locked.
    grade->clear();
    grade->setColumnCount(1);
    grade->setRowCount(linhas);
    grade->horizontalHeader()->hide();
    grade->verticalHeader()->show();
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::AllEditTriggers);
}

void DefineLinha(QTableWidget* grade, int linha, const QString& rotulo, const QVariant& valor, bool travada)
{
    auto* cabecalho = new QTableWidgetItem(rotulo);
    grade->setVerticalHeaderItem(linha, cabecalho);
    auto* item = new QTableWidgetItem(Texto(valor));
    if (travada) {
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(QApplication::palette().color(QPalette::Inactive, QPalette::Highlight).lighter(170));
        // This mark is what Travada reads; the flags alone only stop the user.
        item->setData(Qt::UserRole, true);
    } else {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    }
    // The grid takes ownership of the item and deletes the one it replaces.
    grade->setItem(linha, 0, item);
}

bool Travada(const QTableWidget* grade, int linha)
{
    const QTableWidgetItem* item = grade->item(linha, 0);
    // An unlocked item carries no mark, and its invalid QVariant converts to false.
    return !item || item->data(Qt::UserRole).toBool();
}

void AjustaLarguras(QTableWidget* grade)
{
    const QFontMetrics medida(grade->font());
    int maior = 0;
    for (int i = 0; i < grade->rowCount(); ++i)
        if (const QTableWidgetItem* c = grade->verticalHeaderItem(i))
            maior = std::max(maior, medida.horizontalAdvance(c->text()));
    // The fraction is cut off: a widest caption of 105 pixels gives 115.5, then 115, plus 8 makes
    // 123.
    const int rotulo = static_cast<int>(maior * 1.1) + 8;
    grade->verticalHeader()->setFixedWidth(rotulo);
    // The cells take the rest (the last section stretches as the grid is resized).
    grade->setColumnWidth(0, std::max(40, grade->width() - PixelsDeTwips(500) - rotulo));
}

QString Texto(const QVariant& valor)
{
    // Null is settled first and never reaches CStr.
    return valor.isNull() ? QString() : RuntimeVB::CStr(valor);
}

} // namespace GradeFormula
