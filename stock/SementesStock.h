#pragma once

class DBFunc;

// The stock subsystem's seed rows, run by the server-object installer on every run.
namespace SementesStock {
// One location "Local" for every company without a location (installer entry 46).
void LocalPorEmpresa(DBFunc& db);
// The twelve kinds of default location that CadLocEstTipo lacks (installer entry 47).
void TiposLocalEstoque(DBFunc& db);
} // namespace SementesStock
