#pragma once
#include <QString>

class ContextoSistema;
class QTableView;
class QWidget;

// The spreadsheet export and the printing of a grid as the search dialog and the grid options
// hand them on: the grid as shown (captions, widths, visible columns) and the title, through
// the grid export and printing of the form foundations.
// The search dialog's formatted export (no note, no title, row offset 0, no colours or totals).
void ExportaGridPadrao(ContextoSistema& ctx, QWidget* dono, QTableView* grade, const QString& titulo);
// The grid menu's plain-text export (empty title, option flag off).
void ExportaGridTextoPadrao(ContextoSistema& ctx, QWidget* dono, QTableView* grade, const QString& titulo);
// The search dialog's printing (its caption as title, portrait, no total line, font size 9).
void ImprimeGridPadrao(ContextoSistema& ctx, QWidget* dono, QTableView* grade, const QString& titulo);
