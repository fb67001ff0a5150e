#pragma once
#include <QTableView>
#include <functional>

class DetalheCadastro;

// The grid of a detail: Insert adds a row and edits its first open cell, Delete removes the
// current row, F2 (or a typed key) edits the cell, Enter ends the edit and moves to the next
// cell; with an edit dialog, Enter and F2 open it. Lookup columns are edited with a list of
// their items, check-box columns by a click or Space.
class GradeDetalhe : public QTableView {
    Q_OBJECT
public:
    GradeDetalhe(DetalheCadastro& detalhe, QWidget* parent = nullptr);
    DetalheCadastro& Detalhe() const { return m_detalhe; }

    // The edit dialog of a row (only when the detail has one); true when it handled the row.
    std::function<bool(int linha)> EditaLinha;
    // Asked before a row is added or removed: false refuses (the form's mode, rights).
    std::function<bool()> PodeAlterar;
    // Insert clicks the detail's new-row button instead (a form of no record); empty: none.
    std::function<void()> Novo;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    int PrimeiraEditavel() const;
    DetalheCadastro& m_detalhe;
};
