#pragma once
#include "core/dados/DBFunc.h"
#include "dbmaint/PassosComum.h"

// One return code of a bank (its code to ours) for one remittance layout (Rem240), inserted only
// when that bank and layout have no row for the code yet, so running the step again adds nothing.
inline QString TextoCodigoRetornoBanco(int banco, int codigoBanco, int codigo, int rem240)
{
    return QStringLiteral("INSERT INTO CadRetAuxBan (Banco, IDOcoBan, IdOco, Rem240) SELECT %1, %2, %3, %4 "
                          "WHERE NOT EXISTS (SELECT 1 FROM CadRetAuxBan WHERE Banco = %1 AND IDOcoBan = %2 "
                          "AND coalesce(Rem240, 0) = %4)")
        .arg(banco)
        .arg(codigoBanco)
        .arg(codigo)
        .arg(rem240);
}

// A bank's codes, one statement each as above (a code listed twice goes in once), in one round
// trip.
template <typename Codigos>
void InsereCodigosRetornoBanco(DBFunc& db, int banco, const Codigos& codigos, int rem240)
{
    QStringList comandos;
    for (const auto& [codigoBanco, codigo] : codigos)
        comandos << TextoCodigoRetornoBanco(banco, codigoBanco, codigo, rem240);
    PassosComum::ExecutaJuntos(db, comandos, true);
}
