#pragma once
#include <QString>
#include <QVariant>

class QTableWidget;

// The one-row grids of the formula screens, shown as a form: each field a line, its caption at
// the left and its cell at the right.
namespace GradeFormula {

// Empties the grid and gives it n lines and the one column of values.
void Prepara(QTableWidget* grade, int linhas);
// Line i: its caption, its value (empty for Null) and whether it is locked (no edit, no focus,
// drawn on the colour of an inactive title bar).
void DefineLinha(QTableWidget* grade, int linha, const QString& rotulo, const QVariant& valor, bool travada);
// The caption column as wide as the widest caption × 1.1; the cells take the rest.
void AjustaLarguras(QTableWidget* grade);
// A value as the cell shows it (numbers in the regional format; Null empty).
QString Texto(const QVariant& valor);
// Whether the line takes input.
bool Travada(const QTableWidget* grade, int linha);

} // namespace GradeFormula
