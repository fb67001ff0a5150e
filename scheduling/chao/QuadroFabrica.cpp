#include "scheduling/chao/QuadroFabrica.h"

#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"

namespace QuadroFabrica {

namespace {

// The quantity of the position less what the sequence's finished executions booked, truncated
// to a whole number as the old integer variable took it.
const char* const kRestante = "trunc(pos.quant - coalesce((SELECT sum(f.quant) FROM cadexe f "
                              "WHERE f.executando = 0 AND f.programa = seq.auto), 0))::integer";

QString Texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QString Sql(const QString& filtros)
{
    const QString restante = QString::fromLatin1(kRestante);
    // The running branch answers only where something runs, the planned one only where nothing
    // does; the old server sorted nulls first.
    return QStringLiteral(
               "SELECT cadposto.codigo AS cdposto, cadposto.descricao AS posto, cadgrumaq.codigo AS cdgrupo, "
               "cadgrumaq.descricao AS grupo, a.qtdapo, b.qtdpro, d.nrserv, d.posicao, d.desenho, d.programa, "
               "d.sequencia, d.funcionario, date_trunc('minute', d.inicio) AS inicio, d.qtdrestante, h.agora "
               "FROM cadposto "
               "INNER JOIN cadgrumaq ON cadgrumaq.codigo = cadposto.tipo "
               "CROSS JOIN (SELECT vk_agora() AS agora, date_trunc('day', vk_agora()) AS hoje) h "
               "CROSS JOIN LATERAL (SELECT count(*)::integer AS qtdapo FROM cadexe e "
               "  WHERE e.posto = cadposto.codigo AND e.executando = 1) a "
               "CROSS JOIN LATERAL (SELECT count(*)::integer AS qtdpro FROM cadseq s "
               "  INNER JOIN cados o ON o.nrserv = s.nrserv "
               "  WHERE s.posto = cadposto.codigo AND s.data <= h.hoje AND s.concluido = 0 AND o.situacao = 1 "
               "  AND s.status <> 'BL') b "
               "LEFT JOIN LATERAL ("
               " (SELECT pos.nrserv, pos.hierarquia AS posicao, pos.bruta AS desenho, seq.auto AS programa, "
               "   seq.sequencia, fun.descricao AS funcionario, exe.inicio, %1 AS qtdrestante "
               "  FROM cadpos pos INNER JOIN cadseq seq ON seq.posicao = pos.auto "
               "  INNER JOIN cadexe exe ON exe.programa = seq.auto "
               "  INNER JOIN cadfuntez fun ON fun.codigo = exe.funcionario "
               "  WHERE a.qtdapo > 0 AND exe.executando = 1 AND exe.posto = cadposto.codigo "
               "  ORDER BY exe.auto LIMIT 1) "
               " UNION ALL "
               " (SELECT pos.nrserv, pos.hierarquia, pos.bruta, seq.auto, seq.sequencia, ''::citext, seq.data, %1 "
               "  FROM cados os INNER JOIN cadpos pos ON pos.nrserv = os.nrserv "
               "  INNER JOIN cadseq seq ON seq.posicao = pos.auto "
               "  WHERE a.qtdapo = 0 AND os.situacao = 1 AND seq.posto = cadposto.codigo AND seq.data <= h.hoje "
               "  AND seq.concluido = 0 AND seq.status <> 'BL' "
               "  ORDER BY CASE seq.status WHEN 'BL' THEN 2 WHEN 'LB' THEN 1 ELSE 0 END, os.dtentr NULLS FIRST, "
               "  seq.data, seq.prioridade NULLS FIRST, pos.nrserv, seq.auto LIMIT 1)"
               ") d ON true "
               "WHERE cadposto.inativo = 0 %2"
               "ORDER BY grupo, posto")
        .arg(restante, filtros.isEmpty() ? QStringLiteral(" ") : filtros);
}

Quadro Le(DBFunc& db, const QString& filtros)
{
    const RecordsetPtr rs = db.ConsultaRecordset(Sql(filtros), {}, false).ValorOuLanca();
    Quadro q;
    q.Linhas.reserve(rs->RecordCount());
    for (; !rs->Eof(); rs->MoveNext()) {
        Linha l;
        l.CdPosto = Texto(rs->Value(0));
        l.Posto = Texto(rs->Value(1));
        l.CdGrupo = Texto(rs->Value(2));
        l.Grupo = Texto(rs->Value(3));
        l.QtdApo = rs->Value(4).toInt();
        l.QtdPro = rs->Value(5).toInt();
        l.NrServ = rs->Value(6);
        l.Posicao = Texto(rs->Value(7));
        l.Desenho = Texto(rs->Value(8));
        l.Programa = rs->Value(9);
        l.Sequencia = rs->Value(10);
        l.Funcionario = Texto(rs->Value(11));
        if (!rs->Value(12).isNull())
            l.Inicio = rs->Value(12).toDateTime();
        l.QtdRestante = rs->Value(13);
        if (!q.Agora.isValid())
            q.Agora = rs->Value(14).toDateTime();
        q.Linhas.push_back(std::move(l));
    }
    return q;
}

} // namespace QuadroFabrica
