#include "scheduling/chao/CargaDiaria.h"

#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "serviceorders/modulo/SituacaoOS.h"

#include <QHash>

#include <optional>

namespace CargaDiaria {

namespace {

// Minutes per piece times the quantity, or what is still to make of it with quantity booking.
QString TempoSequencia(bool ApontQuant)
{
    return ApontQuant ? QStringLiteral("cadseq.tempo * (cadpos.quant - get_qtd_apontada_programa(cadseq.auto))")
                      : QStringLiteral("cadseq.tempo * cadpos.quant");
}

} // namespace

Matriz Calcula(DBFunc& db, const QDate& De, const QDate& Ate, const QString& Filtros, bool ApontQuant)
{
    Matriz m;
    m.De = De;
    m.Ate = Ate;
    const int dias = m.NumeroDias();
    const QString postos = QStringLiteral(" cadposto.cargamaquina = 0 ") + Filtros;
    const auto linhas = db.ConsultaArray(QStringLiteral("Select Codigo,Descricao,Horas from cadposto where") + postos
                                             + QStringLiteral(" order by descricao, codigo"),
                                         {}, false)
                            .ValorOuLanca();
    if (!linhas.isEmpty())
        for (int i = 0; i < linhas.at(0).size(); ++i) {
            Posto p;
            p.Codigo = linhas.at(0).at(i).toString();
            p.Descricao = linhas.at(1).at(i).toString();
            p.Horas = linhas.at(2).at(i).toDouble();
            p.Dias.resize(dias);
            m.Postos.push_back(std::move(p));
        }
    if (dias == 0 || m.Postos.isEmpty())
        return m;

    // Each row names its day by its place in the period (the day less "De:", counted on the
    // server) and its workstation by the workstation's own code: no date text read back and no
    // text key built a cell (half of the run's own time with 1,800 cells). The rows are grouped
    // by that code as plain text: grouped by the citext code, the server sorted thousands of rows
    // folding both sides at every comparison (70 ms of 100 with 3,600 sequences in the month).
    QHash<QString, int> indice;
    for (int i = 0; i < m.Postos.size(); ++i)
        indice.insert(m.Postos.at(i).Codigo.toUpper(), i);
    auto celula = [&](const QVariant& posto, const QVariant& dia) -> Celula* {
        const int p = indice.value(posto.toString().toUpper(), -1);
        const int d = dia.toInt();
        return p < 0 || d < 0 || d >= dias ? nullptr : &m.Postos[p].Dias[d];
    };
    const QVariantList periodo{De, De.startOfDay(), Ate.startOfDay()};
    // The period is bound, and after five runs of a statement the server plans it once for any
    // period: it then takes the month for a row or two and joins the workstations by comparing
    // every pair of codes (250,000 citext comparisons, 230 ms for 3,600 sequences in the month).
    // Planned for the period at hand, in a unit of its own (the form's connection has none open).
    std::optional<GuardaTransacao> unidade;
    if (!db.TransacaoAtiva())
        unidade.emplace(db);
    db.ExecutaInstrucao(QStringLiteral("SET LOCAL plan_cache_mode = force_custom_plan")).ValorOuLanca();
    // The calendar row of the day itself (a day with several counts its lowest hours); a row
    // with null hours counts as none. A day without one has the workstation's daily hours.
    for (Posto& p : m.Postos)
        for (Celula& c : p.Dias)
            c.Disponivel = p.Horas;
    const auto cale = db.ConsultaArray(QStringLiteral("SELECT cadposto.codigo::text COLLATE \"C\", cadcale.data::date - ?::date, "
                                                      "min(cadcale.tempo) "
                                                      "FROM cadcale INNER JOIN cadposto ON cadposto.codigo = "
                                                      "cadcale.posto WHERE")
                                           + postos
                                           + QStringLiteral("AND cadcale.data BETWEEN ? AND ? "
                                                            "AND cadcale.data = date_trunc('day', cadcale.data) "
                                                            "AND cadcale.tempo IS NOT NULL "
                                                            "GROUP BY cadposto.codigo::text COLLATE \"C\", cadcale.data"),
                                       periodo, false)
                          .ValorOuLanca();
    if (!cale.isEmpty())
        for (int i = 0; i < cale.at(0).size(); ++i)
            if (Celula* c = celula(cale.at(0).at(i), cale.at(1).at(i)))
                c->Disponivel = cale.at(2).at(i).toDouble();

    // The planned minutes of the open sequences dated on each day, and how many lie after the
    // delivery.
    const auto prev =
        db.ConsultaArray(QStringLiteral("SELECT cadposto.codigo::text COLLATE \"C\", cadseq.data::date - ?::date, "
                                        "coalesce(sum(")
                             + TempoSequencia(ApontQuant)
                             + QStringLiteral("), 0), count(*) FILTER (WHERE cadseq.data > cados.dtentr) "
                                              "FROM cados INNER JOIN cadpos ON cadpos.nrserv = cados.nrserv "
                                              "INNER JOIN cadseq ON cadseq.posicao = cadpos.auto "
                                              "INNER JOIN cadposto ON cadposto.codigo = cadseq.posto WHERE")
                             + postos
                             + QStringLiteral("AND cadseq.concluido = 0 AND cados.situacao IN (0, 1) "
                                              "AND cadseq.data BETWEEN ? AND ? "
                                              "AND cadseq.data = date_trunc('day', cadseq.data) "
                                              "GROUP BY cadposto.codigo::text COLLATE \"C\", cadseq.data"),
                         periodo, false)
            .ValorOuLanca();
    if (!prev.isEmpty())
        for (int i = 0; i < prev.at(0).size(); ++i)
            if (Celula* c = celula(prev.at(0).at(i), prev.at(1).at(i))) {
                c->Previsto = prev.at(2).at(i).toDouble() / 60.0;
                c->Atrasadas = prev.at(3).at(i).toInt();
            }
    if (unidade)
        unidade->Confirma();
    return m;
}

QString SqlLista(const DBFunc& db, const QString& Posto, const QDate& Dia, bool ApontQuant)
{
    return QStringLiteral("SELECT cadseq.Prioridade, cadposto.Descricao, cadseq.Data, cados.DtEntr, (")
        + TempoSequencia(ApontQuant)
        + QStringLiteral(") / 60.0 AS Tempo, cadpos.Quant, cadseq.Status, cadseq.NrServ, cadseq.Posicao, "
                         "cadpos.hierarquia, cadcli.NOMECLI, cadpos.Bruta, cadpos.Descricao AS Denominacao, "
                         "cadseq.Auto, cadseq.Sequencia, "
                         "CASE WHEN coalesce(cadseq.DataSequenciaManual, 0) <> 0 THEN 'Sim' ELSE 'Não' END AS Manual, "
                         "cados.Ordem AS Pedido, ")
        + SituacaoOS::CaseSql(QStringLiteral("cados.situacao"))
        + QStringLiteral(" AS situacao "
                         "FROM cados INNER JOIN cadpos ON cadpos.nrserv = cados.nrserv "
                         "INNER JOIN cadseq ON cadseq.posicao = cadpos.auto "
                         "INNER JOIN cadposto ON cadposto.codigo = cadseq.posto "
                         "LEFT JOIN cadcli ON cadcli.codicli = cados.cliente "
                         "WHERE cadseq.posto = ")
        + db.LiteralTexto(Posto) + QStringLiteral(" AND cadseq.data = ") + db.LiteralData(Dia)
        + QStringLiteral(" AND cadseq.concluido = 0 AND cados.situacao IN (0, 1) "
                         "ORDER BY cadseq.NrServ, cadseq.Posicao, cadseq.Sequencia");
}

} // namespace CargaDiaria
