#include "scheduling/agruseq/ConsultasPosto.h"

#include "core/dados/DBFunc.h"
#include "serviceorders/modulo/SituacaoOS.h"

namespace ModuloOS {

double RetornaHorasPosto(DBFunc& db, const QString& Posto, const QDate& Data)
{
    return db
        .ConsultaValor(QStringLiteral("SELECT coalesce((SELECT min(tempo) FROM cadcale WHERE posto = cadposto.codigo"
                                      " AND data = ?), horas) FROM cadposto WHERE codigo = ? LIMIT 1"),
                       {Data.startOfDay(), Posto}, false)
        .ValorOuLanca()
        .toDouble();
}

double RetornaCargaPosto(DBFunc& db, const QString& Posto, const QDate& Data)
{
    return db.ConsultaValor(
                 QStringLiteral(
                     "SELECT coalesce(sum(cadseq.tempo * (cadpos.quant"
                     " - get_qtd_apontada_programa(cadseq.auto))), 0) FROM cados"
                     " JOIN cadpos ON cados.nrserv = cadpos.nrserv JOIN cadseq ON cadpos.auto = cadseq.posicao"
                     " WHERE cados.situacao IN (?, ?) AND cadseq.posto = ? AND cadseq.concluido = 0"
                     " AND cadseq.data = ?"),
                 {SituacaoOS::EmProgramacao, SituacaoOS::EmProducao, Posto, Data.startOfDay()}, false)
               .ValorOuLanca()
               .toDouble()
        / 60.0;
}

bool VerificaPostoExterno(DBFunc& db, const QString& Posto)
{
    return db
        .ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadposto JOIN cadgrumaq"
                                      " ON cadposto.tipo = cadgrumaq.codigo WHERE cadgrumaq.tipo = 3"
                                      " AND cadposto.codigo = ?)"),
                       {Posto}, false)
        .ValorOuLanca()
        .toBool();
}

} // namespace ModuloOS
