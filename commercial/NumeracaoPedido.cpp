#include "commercial/NumeracaoPedido.h"

#include "core/dados/DBFunc.h"
#include "core/servicos/ModuloGeralRotinas.h"

qint32 ProximoNrPed(DBFunc& db)
{
    db.ExecutaInstrucao(QStringLiteral("SELECT pg_advisory_xact_lock('cadped'::regclass::oid::integer, 0)"), {}, false)
        .ValorOuLanca();
    return static_cast<qint32>(RetornaNumero(
        db.ConsultaValor(QStringLiteral("SELECT coalesce(max(nrped), 0) + 1 FROM cadped"), {}, false).ValorOuLanca()));
}
