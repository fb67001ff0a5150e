#pragma once
#include "core/base/vbscript/ObjetoQtVB.h"

#include <QPointer>

class InterpretadorVB;
class QTreeWidget;

// A list view as the old scripts drive it: a QTreeWidget of top-level rows seen through
// ColumnHeaders (Add, Clear, Count, Item), ListItems (Add(, key, text), Item(index or key),
// Remove, Clear, Count, For Each) and the rows' Text, Key, Index, SubItems(n), Selected, Checked
// and Tag. SelectedItem is the current row. Every other member (Enabled, Visible, ...) is the
// widget's own, as for any control.
//
// Indexes are 1-based, as in the old control; a number picks by position, a text by key. Keys are
// unique within the list, compared without regard to case, and kept on the row, so a script finds
// its rows again after the user sorts or selects. The errors are the old control's: 35600 index out
// of bounds, 35601 element not found, 35602 key not unique, 380 a sub-item past the last column.
class ListViewVB : public ObjetoVB {
public:
    explicit ListViewVB(QTreeWidget* lista);

    // Makes every QTreeWidget an interpreter reaches show this face.
    static void Instala(InterpretadorVB& vb);

    // The key a script gave the row (empty: none); for the host reading the script's rows.
    static QString Chave(const class QTreeWidgetItem* item);

    QString NomeTipo() const override { return QStringLiteral("ListView"); }
    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override;
    void Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor) override;
    bool TemMembro(const QString& nome) const override;
    const void* Identidade() const override;

private:
    QPointer<QTreeWidget> m_lista;
    ObjetoQtVB m_controle;
};
