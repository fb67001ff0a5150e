#pragma once
#include <QPointer>
#include <QTableWidget>

class QTableView;

// A strip of footer cells under a grid: one cell per column of the grid, as wide as it, in the same
// order, hidden with it and scrolled with it. The cells hold what the form writes into them
// (totals, a caption and its value on two lines).
class RodapeGrade : public QTableWidget {
    Q_OBJECT
public:
    // linhasTexto: the lines of text each cell shows, which give the strip its height.
    RodapeGrade(QTableView* grade, int linhasTexto = 1, QWidget* parent = nullptr);

    // Empties every cell and follows the grid's columns again (after the grid was bound).
    void Limpa();
    // The text of the footer under a column of the grid's model (its logical index).
    void DefineTexto(int coluna, const QString& texto);
    QString Texto(int coluna) const;
    // The colour of every cell's text.
    void DefineCor(const QColor& cor);
    // Widths, hidden columns, order and scrolling copied from the grid.
    void Acompanha();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QPointer<QTableView> m_grade;
    QColor m_cor;
    bool m_movendo = false;
};
