#pragma once
#include <QDate>
#include <QString>

class DBFunc;

// The workstation queries of the scheduling, one statement each (reports use them too).
namespace ModuloOS {
// The workstation's hours on the day: the calendar's (the lowest when the day has several rows),
// else its usual hours; 0 for an unknown code.
double RetornaHorasPosto(DBFunc& db, const QString& Posto, const QDate& Data);
// The planned load in hours: minutes still to make of the open sequences planned on the day, of
// orders in programming or production, over 60.
double RetornaCargaPosto(DBFunc& db, const QString& Posto, const QDate& Data);
// Whether the workstation's machine group is an outside operation (kind 3).
bool VerificaPostoExterno(DBFunc& db, const QString& Posto);
} // namespace ModuloOS
