#pragma once
#include <QString>

class QTableView;
class QWidget;

// The spreadsheet export and the printing of a grid as the search dialog and the grid options
// hand them on: the grid as shown (captions, widths, visible columns) and the title. Until the
// grid export of the form foundations is wired here they say so through the dialog service.
void ExportaGridPadrao(QWidget* dono, QTableView* grade, const QString& titulo);
void ImprimeGridPadrao(QWidget* dono, QTableView* grade, const QString& titulo);
