#pragma once

class DBFunc;

// Whether the shared business product has never run on this database. Its tables are in every
// database, its screens are not part of this program; where it never ran nothing maintains the
// few of its registers that this program reads (units of measure, quote statuses,
// municipalities), so this program keeps them itself and shows their menu items.
//
// The one test is the column SemGestao of the program's own catalogue (tb_CatalogoProprio):
// 1 when this program built the schema from nothing (the upgrade ran from counter 0: a database
// it created, or an empty one a DBA handed over). A DBA who hands over a database where the
// business product never ran, built by other means, sets it to 1 by hand; a database where the
// business product runs keeps 0 (or has no such column).
namespace GestaoAusente {

constexpr const char* kTabela = "tb_CatalogoProprio";
constexpr const char* kColuna = "SemGestao";

// True only when the mark is there and set; a missing table or column reads false.
bool Ausente(DBFunc& db);
// Sets the mark, creating the catalogue's table or the column when missing (inside the
// caller's transaction when there is one).
void Marca(DBFunc& db);

} // namespace GestaoAusente
