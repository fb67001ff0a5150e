#pragma once
#include <QString>

class DBFunc;

// The report subsystem's seed rows of the server-object installer: the built-in lists of user
// queries (tb_lista, entry 159), on which screens open their query grids by a fixed id, and the
// modes of the BI e-mail schedule (CadBIAgendaModo, entry 172).
namespace SementesRelatorios {

// Every built-in list, in ascending id order.
void InsereListasConsulta(DBFunc& db);
// Makes one list row match the built-in one: true when it inserted the row; false when the row
// existed (its name put back when it differed, with the product flag).
bool InsereLista(DBFunc& db, qint32 IdLista, const QString& Nome, qint16 Aplicativo);
// Modes 0 and 1 when missing; an existing mode's text is never changed. Nothing when the table
// does not exist yet.
void InsereModosAgendaBI(DBFunc& db);

} // namespace SementesRelatorios
