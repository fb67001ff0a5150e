/*
 * Shows a detail's rows as an editable table, with the DetalheCadastro itself as the Qt model, so
 * edits, additions and deletions go straight to it. The detail's definition decides the columns,
 * the edit triggers and what Insert, Delete, Enter and F2 do. Lookup cells are edited through a
 * combo box that shows texts and hands codes back to the model. The grid opens no dialog and
 * judges no permission itself: it calls the hooks Novo, PodeAlterar and EditaLinha, each tested
 * before use because it may be unset.
 */
#include "formkit/cadastro/GradeDetalhe.h"

#include "core/base/Twips.h"
#include "formkit/cadastro/DetalheCadastro.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

// A lookup column is chosen from its items; the model keeps the code.
class DelegadoLookup : public QStyledItemDelegate {
public:
    DelegadoLookup(DetalheCadastro& detalhe, QObject* parent) : QStyledItemDelegate(parent), m_detalhe(detalhe) {}

    // A column without a lookup query gets Qt's usual editor. The others get a combo whose first
    // item is blank and carries an invalid QVariant, which is how a cell is emptied.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opcao, const QModelIndex& index) const override
    {
        const auto& itens = m_detalhe.ItensLookup(index.column());
        if (m_detalhe.Definicao().colunas[static_cast<size_t>(index.column())].Lookup.isEmpty())
            return QStyledItemDelegate::createEditor(parent, opcao, index);
        auto* combo = new QComboBox(parent);
        combo->addItem(QString(), QVariant());
        for (const auto& [codigo, texto] : itens)
            combo->addItem(texto, codigo);
        return combo;
    }
    // Codes are compared as text, so a number in the cell matches the same code held as a string.
    // With codes 3 and 7 the items are blank, 3, 7: a cell holding 7 selects index 2, while 9 runs
    // to the end and falls back to the blank at 0.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const QVariant v = index.data(Qt::EditRole);
            int i = 0;
            for (; i < combo->count(); ++i)
                if (combo->itemData(i).isValid() && combo->itemData(i).toString() == v.toString())
                    break;
            combo->setCurrentIndex(i < combo->count() ? i : 0);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The item's code goes to the model, not its text; the blank item sends an invalid
            // QVariant.
            model->setData(index, combo->currentData(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    DetalheCadastro& m_detalhe;
};

} // namespace

GradeDetalhe::GradeDetalhe(DetalheCadastro& detalhe, QWidget* parent) : QTableView(parent), m_detalhe(detalhe)
{
    setObjectName(detalhe.Definicao().nome);
    // Must come before the column loop: widths, hidden flags and resize modes belong to header
    // sections, which exist only once the model has given its columns.
    setModel(&detalhe);
    setItemDelegate(new DelegadoLookup(detalhe, this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With a dialog, Enter and F2 open it, and a key typed still edits the cell in place.
    setEditTriggers(detalhe.Definicao().dialogo ? QAbstractItemView::AnyKeyPressed
                                                : QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                            | QAbstractItemView::DoubleClicked);
    // Replaces the triggers and the selection set above: no cell opens, and a click selects the
    // whole row.
    if (detalhe.Definicao().somenteLeitura) {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    const auto& colunas = detalhe.Definicao().colunas;
    for (int i = 0; i < static_cast<int>(colunas.size()); ++i) {
        if (colunas[static_cast<size_t>(i)].Largura > 0)
            setColumnWidth(i, PixelsDeTwips(colunas[static_cast<size_t>(i)].Largura));
        setColumnHidden(i, !colunas[static_cast<size_t>(i)].Visivel);
        const QString& larga = detalhe.Definicao().colunaLarga;
        if (!larga.isEmpty() && colunas[static_cast<size_t>(i)].Nome().compare(larga, Qt::CaseInsensitive) == 0)
            horizontalHeader()->setSectionResizeMode(i, QHeaderView::Stretch);
    }
}

// Height is the header plus linhasVisiveis rows, at least two, plus the frame: header 24, rows of
// 20, frame 1 and 5 rows give 24 + 100 + 2 = 126. In a layout, minimumSizeHint still raises a
// smaller count to three rows.
QSize GradeDetalhe::sizeHint() const
{
    int largura = 2 * frameWidth();
    for (int i = 0; i < model()->columnCount(); ++i)
        if (!isColumnHidden(i))
            largura += columnWidth(i);
    const int altura = horizontalHeader()->sizeHint().height()
        + verticalHeader()->defaultSectionSize() * std::max(2, m_detalhe.Definicao().linhasVisiveis) + 2 * frameWidth();
    return {std::max(largura, 200), altura};
}

QSize GradeDetalhe::minimumSizeHint() const
{
    // Never squeezed below the header and three rows.
    return {150,
            horizontalHeader()->sizeHint().height() + verticalHeader()->defaultSectionSize() * 3 + 2 * frameWidth()};
}

// Judged by the flags of row 0 alone, and the answer is used for other rows too. Gives 0 when no
// visible column is editable.
int GradeDetalhe::PrimeiraEditavel() const
{
    for (int i = 0; i < model()->columnCount(); ++i)
        if (!isColumnHidden(i) && (model()->flags(model()->index(0, i)) & Qt::ItemIsEditable))
            return i;
    return 0;
}

void GradeDetalhe::keyPressEvent(QKeyEvent* evento)
{
    const bool semModificador = !(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const QModelIndex atual = currentIndex();
    if (m_detalhe.Definicao().somenteLeitura) {
        QTableView::keyPressEvent(evento);
        return;
    }
    // With a cell editor open, or with Ctrl or Alt held, the keys keep Qt's own handling.
    if (state() != QAbstractItemView::EditingState && semModificador) {
        switch (evento->key()) {
        case Qt::Key_Insert: {
            // Novo replaces the whole Insert action, so it runs without PodeAlterar being asked.
            if (Novo) {
                Novo();
                return;
            }
            if (PodeAlterar && !PodeAlterar())
                return;
            // Rows count from 0, so Linhas() is the index just past the last one: with 4 rows the
            // blank line is 4.
            if (m_detalhe.Definicao().linhaNova) {
                // The blank line is where a new row is typed.
                const QModelIndex celula = m_detalhe.index(m_detalhe.Linhas(), PrimeiraEditavel());
                setCurrentIndex(celula);
                edit(celula);
                return;
            }
            if (m_detalhe.Definicao().imediato && !m_detalhe.ConfereMestre())
                return;
            // A row written at once isn't added to the model before its dialog; -1 tells the hook
            // that it is new.
            if (m_detalhe.Definicao().imediato && m_detalhe.Definicao().dialogo) {
                if (EditaLinha)
                    EditaLinha(-1);
                return;
            }
            const int linha = m_detalhe.AdicionaLinha();
            const QModelIndex celula = m_detalhe.index(linha, m_detalhe.rowCount() > 0 ? PrimeiraEditavel() : 0);
            setCurrentIndex(celula);
            if (m_detalhe.Definicao().dialogo) {
                if (EditaLinha)
                    EditaLinha(linha);
            } else {
                edit(celula);
            }
            return;
        }
        case Qt::Key_Delete:
            if (m_detalhe.Definicao().semExclusao)
                return;
            // Rows written at once are deleted without asking PodeAlterar; for the others an unset
            // hook counts as permission. Without a current cell the row passed is -1.
            if (m_detalhe.Definicao().imediato || !PodeAlterar || PodeAlterar())
                m_detalhe.ExcluiLinha(atual.isValid() ? atual.row() : -1);
            return;
        case Qt::Key_F2:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_detalhe.Definicao().dialogo) {
                if (atual.isValid() && EditaLinha)
                    EditaLinha(atual.row());
                return;
            }
            // Leaves the switch so that QTableView gets the key and opens the cell's editor.
            if (evento->key() == Qt::Key_F2)
                break;
            // Enter moves on, as Tab does, to the next cell of the row and then the next row.
            if (atual.isValid()) {
                // Hidden columns are skipped, and past the last one the move wraps to the first
                // editable column of the next row. With columns 0 to 3, 3 hidden and 1 the first
                // editable, Enter at row 2, column 2 goes to row 3, column 1. On the last row it
                // stays in that row.
                int coluna = atual.column() + 1;
                int linha = atual.row();
                while (coluna < m_detalhe.columnCount() && isColumnHidden(coluna))
                    ++coluna;
                if (coluna >= m_detalhe.columnCount()) {
                    coluna = PrimeiraEditavel();
                    linha = std::min(linha + 1, m_detalhe.rowCount() - 1);
                }
                setCurrentIndex(m_detalhe.index(linha, coluna));
            }
            return;
        default: break;
        }
    }
    QTableView::keyPressEvent(evento);
}
