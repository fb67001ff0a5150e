#include "scheduling/chao/QuadroFabrica.h"

#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Recordset.h"

#include <optional>

namespace QuadroFabrica {

namespace {

// The quantity of the position less what the sequence's finished executions booked, truncated
// to a whole number as the old integer variable took it (%1 the position's quantity, %2 the
// sequence's Auto).
QString Restante(const char* quant, const char* sequencia)
{
    return QStringLiteral("trunc(%1 - coalesce((SELECT sum(f.quant) FROM cadexe f "
                          "WHERE f.executando = 0 AND f.programa = %2), 0))::integer")
        .arg(QLatin1String(quant), QLatin1String(sequencia));
}

QString Texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QString Sql(const QString& filtros)
{
    // The due open sequences of the orders in production are walked once for all workstations
    // (counted, and the next one of each workstation chosen), not once a workstation, and from the
    // orders in production (a few hundred; laterally and fenced by OFFSET 0, so the planner can
    // neither flatten the walk nor start it from the sequences' dates, which reach back over the
    // whole history): a walk bounded by the open orders, whatever the workstations and the years.
    // Materialized, so the planner does not push the workstation back into them. The workstation
    // and the status are compared as their lower-cased text, which is how citext compares them,
    // folded once a row: sorting thousands of citext codes folded both sides at every comparison
    // (100 ms with 3,500 due sequences). The running branch answers only where something runs,
    // the planned one only where nothing does; the old server sorted nulls first.
    return QStringLiteral(
               "WITH h AS (SELECT vk_agora() AS agora, date_trunc('day', vk_agora()) AS hoje), "
               "producao AS MATERIALIZED (SELECT o.nrserv, o.dtentr FROM cados o WHERE o.situacao = 1), "
               "devidas AS MATERIALIZED (SELECT s.chave, count(*)::integer AS qtdpro FROM producao o CROSS JOIN h "
               "  CROSS JOIN LATERAL (SELECT lower(s.posto::text) COLLATE \"C\" AS chave FROM cadseq s "
               "  WHERE s.nrserv = o.nrserv AND s.data <= h.hoje AND s.concluido = 0 AND lower(s.status::text) <> 'bl' "
               "  OFFSET 0) s GROUP BY s.chave), "
               "proximas AS MATERIALIZED (SELECT DISTINCT ON (seq.chave) seq.chave, seq.nrserv, seq.hierarquia, "
               "  seq.bruta, seq.quant, seq.auto, seq.sequencia, seq.data "
               "  FROM producao os CROSS JOIN h "
               "  CROSS JOIN LATERAL (SELECT lower(s.posto::text) COLLATE \"C\" AS chave, pos.nrserv, pos.hierarquia, "
               "  pos.bruta, pos.quant, s.auto, s.sequencia, s.data, s.prioridade, "
               "  CASE lower(s.status::text) WHEN 'bl' THEN 2 WHEN 'lb' THEN 1 ELSE 0 END AS ordem "
               "  FROM cadpos pos INNER JOIN cadseq s ON s.posicao = pos.auto WHERE pos.nrserv = os.nrserv "
               "  AND s.data <= h.hoje AND s.concluido = 0 AND lower(s.status::text) <> 'bl' OFFSET 0) seq "
               "  ORDER BY seq.chave, seq.ordem, os.dtentr NULLS FIRST, seq.data, seq.prioridade NULLS FIRST, "
               "  seq.nrserv, seq.auto) "
               "SELECT cadposto.codigo AS cdposto, cadposto.descricao AS posto, cadgrumaq.codigo AS cdgrupo, "
               "cadgrumaq.descricao AS grupo, a.qtdapo, coalesce(b.qtdpro, 0) AS qtdpro, d.nrserv, d.posicao, "
               "d.desenho, d.programa, d.sequencia, d.funcionario, date_trunc('minute', d.inicio) AS inicio, "
               "d.qtdrestante, h.agora "
               "FROM cadposto "
               "INNER JOIN cadgrumaq ON cadgrumaq.codigo = cadposto.tipo "
               "CROSS JOIN h "
               "CROSS JOIN LATERAL (SELECT count(*)::integer AS qtdapo FROM cadexe e "
               "  WHERE e.posto = cadposto.codigo AND e.executando = 1) a "
               "CROSS JOIN LATERAL (SELECT lower(cadposto.codigo::text) COLLATE \"C\" AS chave) k "
               "LEFT JOIN devidas b ON b.chave = k.chave "
               "LEFT JOIN LATERAL ("
               " (SELECT pos.nrserv, pos.hierarquia AS posicao, pos.bruta AS desenho, seq.auto AS programa, "
               "   seq.sequencia, fun.descricao AS funcionario, exe.inicio, %1 AS qtdrestante "
               "  FROM cadpos pos INNER JOIN cadseq seq ON seq.posicao = pos.auto "
               "  INNER JOIN cadexe exe ON exe.programa = seq.auto "
               "  INNER JOIN cadfuntez fun ON fun.codigo = exe.funcionario "
               "  WHERE a.qtdapo > 0 AND exe.executando = 1 AND exe.posto = cadposto.codigo "
               "  ORDER BY exe.auto LIMIT 1) "
               " UNION ALL "
               " SELECT p.nrserv, p.hierarquia, p.bruta, p.auto, p.sequencia, ''::citext, p.data, %2 "
               "  FROM proximas p WHERE a.qtdapo = 0 AND p.chave = k.chave"
               ") d ON true "
               "WHERE cadposto.inativo = 0 %3"
               "ORDER BY grupo, posto")
        .arg(Restante("pos.quant", "seq.auto"), Restante("p.quant", "p.auto"),
             filtros.isEmpty() ? QStringLiteral(" ") : filtros);
}

Quadro Le(DBFunc& db, const QString& filtros)
{
    // The walk's cost grows with the orders in production (about 48,000 with 440 of them), and
    // past the planner's JIT threshold (100,000) the statement would be compiled to machine code
    // first, which took 1.6 s against a few tens of milliseconds of index look-ups: no JIT for
    // this read, in a unit of its own (the board's connection has none open).
    std::optional<GuardaTransacao> transacao;
    if (!db.TransacaoAtiva())
        transacao.emplace(db);
    db.ExecutaInstrucao(QStringLiteral("SET LOCAL jit = off")).ValorOuLanca();
    const RecordsetPtr rs = db.ConsultaRecordset(Sql(filtros), {}, false).ValorOuLanca();
    if (transacao)
        transacao->Confirma();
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
