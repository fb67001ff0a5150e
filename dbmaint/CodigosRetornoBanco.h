#pragma once
#include "core/dados/DBFunc.h"

// One return code of a bank (its code to ours) for one remittance layout (Rem240), inserted only
// when that bank and layout have no row for the code yet, so running the step again adds nothing.
inline void InsereCodigoRetornoBanco(DBFunc& db, int banco, int codigoBanco, int codigo, int rem240)
{
    db.ExecutaComando(QStringLiteral("INSERT INTO CadRetAuxBan (Banco, IDOcoBan, IdOco, Rem240) SELECT %1, %2, %3, %4 "
                                     "WHERE NOT EXISTS (SELECT 1 FROM CadRetAuxBan WHERE Banco = %1 AND IDOcoBan = %2 "
                                     "AND coalesce(Rem240, 0) = %4)")
                          .arg(banco)
                          .arg(codigoBanco)
                          .arg(codigo)
                          .arg(rem240),
                      true);
}
