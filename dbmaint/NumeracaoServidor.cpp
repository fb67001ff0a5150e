/*
 * Runs each numbering function on the server through a SELECT and converts the first value
 * returned.
 */
#include "dbmaint/NumeracaoServidor.h"

#include "core/dados/DBFunc.h"

namespace {
QVariant Numero(DBFunc& db, const QString& sql)
{
    const RecordsetPtr rs = db.CarregaRecordset(sql);
    // Without a row the QVariant stays invalid, which toInt turns into 0 and toString into empty
    // text.
    if (!rs || rs->Eof())
        return QVariant();
    return rs->Value(0);
}
} // namespace

int NumeracaoServidor::NovoCodFicha(DBFunc& db)
{
    return Numero(db, QStringLiteral("SELECT novocodficha()")).toInt();
}

int NumeracaoServidor::NovoCodOS(DBFunc& db)
{
    return Numero(db, QStringLiteral("SELECT novocodos()")).toInt();
}

QString NumeracaoServidor::NOVOCODPRO(DBFunc& db)
{
    return Numero(db, QStringLiteral("SELECT novocodpro()")).toString();
}

bool NumeracaoServidor::ATUALIZA_ULTCODPRO(DBFunc& db, const QString& Codigo)
{
    // Codigo becomes part of the SQL text, hence LiteralTexto.
    return db.ExecutaComando(QStringLiteral("SELECT atualiza_ultcodpro(") + db.LiteralTexto(Codigo) + QLatin1Char(')'));
}
