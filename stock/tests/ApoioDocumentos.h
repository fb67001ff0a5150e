#pragma once
#include <QString>

class DBFunc;

namespace stockteste {

// Empties the documents that the committed quantities count (sales, kits, internal orders,
// purchases, service jobs, assistance, service orders), the order types and the default raw
// material.
void LimpaDocumentos(DBFunc& db);
// The project function that the finished-product balance calls, as its subsystem defines it,
// installed when missing.
void InstalaQtdUnitProjeto(DBFunc& db);

} // namespace stockteste
