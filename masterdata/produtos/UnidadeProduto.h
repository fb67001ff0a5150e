#pragma once
#include <QString>

class DBFunc;

// The alternative units of a product (CadProUn), as the product registers keep them.
namespace unidadeproduto {

// Adds the row of the product's own unit (factor 1, tolerance 0, the unit's code and description
// in capitals) when the product has none for that unit; the rows of earlier units stay. The code
// is looked for as it is stored (single quotes as back quotes, without regard to case), so saving
// again adds nothing. Nothing happens without a code or a unit.
void GaranteUnidadePropria(DBFunc& db, const QString& codigo, const QString& unidade);

} // namespace unidadeproduto
