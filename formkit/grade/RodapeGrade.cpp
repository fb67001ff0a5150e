/*
 * Keeps a one-row table lined up with the columns of another table view. Acompanha copies the
 * column count, order, widths, hidden state and scroll range from the grid; signals connected in
 * the constructor pass on later resizes, moves and scrolling, and showing or emptying the strip
 * runs the full copy again. Cells are addressed by logical column, so a text stays with its column
 * when sections move.
 */
#include "formkit/grade/RodapeGrade.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

RodapeGrade::RodapeGrade(QTableView* grade, int linhasTexto, QWidget* parent)
    : QTableWidget(1, 0, parent), m_grade(grade), m_cor(Qt::blue)
{
    horizontalHeader()->hide();
    setWordWrap(false);
    setVerticalHeaderItem(0, new QTableWidgetItem(QString()));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With a line spacing of 15 and linhasTexto 2 the row is 15 * 2 + 6 = 36 pixels; zero or less
    // counts as one line.
    const int altura = fontMetrics().lineSpacing() * std::max(1, linhasTexto) + 6;
    setRowHeight(0, altura);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setFixedHeight(altura + 2 * frameWidth());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (!m_grade)
        return;
    connect(m_grade->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
    QHeaderView* h = m_grade->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, [this](int logico, int, int novo) {
        // The grid can have sections the strip has not got yet; their widths arrive with the next
        // Acompanha.
        if (logico < columnCount())
            setColumnWidth(logico, novo);
    });
    connect(h, &QHeaderView::sectionMoved, this, [this] { Acompanha(); });
}

void RodapeGrade::Acompanha()
{
    if (!m_grade || m_movendo)
        return;
    // While the copy runs, a nested call returns at once.
    m_movendo = true;
    QHeaderView* h = m_grade->horizontalHeader();
    const int n = m_grade->model() ? m_grade->model()->columnCount() : 0;
    if (columnCount() != n)
        setColumnCount(n);
    QHeaderView* linhas = m_grade->verticalHeader();
    const bool comLinhas = !linhas->isHidden();
    verticalHeader()->setVisible(comLinhas);
    if (comLinhas)
        verticalHeader()->setFixedWidth(linhas->width() > 0 && m_grade->isVisible() ? linhas->width()
                                                                                    : linhas->sizeHint().width());
    QHeaderView* meu = horizontalHeader();
    // Positions left of visual are already final, so each move takes a section from further right.
    // For a grid order of 2, 0, 1, moving column 2 to the front is enough.
    for (int visual = 0; visual < n; ++visual) {
        const int logico = h->logicalIndex(visual);
        const int atual = meu->visualIndex(logico);
        if (atual != visual)
            meu->moveSection(atual, visual);
    }
    for (int c = 0; c < n; ++c) {
        setColumnWidth(c, m_grade->columnWidth(c));
        setColumnHidden(c, m_grade->isColumnHidden(c));
    }
    // The range goes first because a scroll bar clamps its value to its range.
    horizontalScrollBar()->setRange(m_grade->horizontalScrollBar()->minimum(),
                                    m_grade->horizontalScrollBar()->maximum());
    horizontalScrollBar()->setValue(m_grade->horizontalScrollBar()->value());
    m_movendo = false;
}

void RodapeGrade::showEvent(QShowEvent* evento)
{
    QTableWidget::showEvent(evento);
    Acompanha();
}

void RodapeGrade::Limpa()
{
    Acompanha();
    for (int c = 0; c < columnCount(); ++c)
        setItem(0, c, nullptr);
}

void RodapeGrade::DefineTexto(int coluna, const QString& texto)
{
    if (coluna < 0)
        return;
    // The model may have gained columns since the last copy, so follow the grid once before giving
    // up.
    if (coluna >= columnCount())
        Acompanha();
    if (coluna >= columnCount())
        return;
    auto* item = new QTableWidgetItem(texto);
    item->setForeground(m_cor);
    item->setToolTip(texto);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The table owns the item and deletes the one it replaces.
    setItem(0, coluna, item);
}

QString RodapeGrade::Texto(int coluna) const
{
    const QTableWidgetItem* i = item(0, coluna);
    return i ? i->text() : QString();
}

void RodapeGrade::DefineCor(const QColor& cor)
{
    m_cor = cor;
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* i = item(0, c))
            i->setForeground(cor);
}
