#pragma once
#include <QString>

class DBFunc;

// Writes the columns staged in db into the row of tabela that filtro finds, or into a new row when
// none does (a saved query, a saved lookup text); the staged columns are cleared either way. False
// when nothing was written.
bool GravaPorFiltro(DBFunc& db, const QString& tabela, const QString& filtro);
