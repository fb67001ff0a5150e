#pragma once
#include <QtGlobal>

class DBFunc;

// The number of a new internal order: the highest NrPed plus one, taken under a lock that lasts
// until the caller's transaction ends, so two orders made at once get two numbers. Call it inside
// a transaction.
qint32 ProximoNrPed(DBFunc& db);
