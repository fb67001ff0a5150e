#pragma once

class DBFunc;

namespace SementesFormulas {

// The built-in formulas 0 to 5 with their parameters, inserted when missing (installer entry
// 180); existing rows are never changed. Raises ErroSistema when the server refuses.
void InsereFormulasPadrao(DBFunc& db);

} // namespace SementesFormulas
