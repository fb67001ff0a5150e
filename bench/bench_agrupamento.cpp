// Grouping, bulk booking and machine load on a generated shop: 60 grouping workstations, 2,000
// orders in programming with 20,000 positions and 100,000 open sequences; a year of two shifts a
// day on every workstation and 50,000 load programs. The grouping listing's first page (with its
// count and footer sum), "Agrupar Todos" over 10,000 listed sequences, "Apontar" of 1,000
// sequences through the priorities screen, and the three load procedures run in their order.
#include "bench/AmbienteBenchmark.h"
#include "core/dados/DBFunc.h"
#include "scheduling/RegistroScheduling.h"
#include "scheduling/agrupamento/FrmAgruOS2.h"
#include "scheduling/prioridades/FrmPrioriSeq.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;

bool Prepara(AmbienteBenchmark& a, QString* erro)
{
    RegistraScheduling(a.Contexto());
    if (!a.PreparaBancoAtualizado(QStringLiteral("bench_agrupamento"), erro))
        return false;
    // clang-format off
    const char* const sqls[] = {
        "SELECT set_config('tornavo.agora', '2026-03-02 10:00:00', false)",
        "INSERT INTO cadpartez (apontquant) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM cadpartez)",
        "UPDATE cadpartez SET apontatelapri = 1, bloqagruapontado = 0, osqtdapon = 0",
        "INSERT INTO cademp (codigo, empfan) OVERRIDING SYSTEM VALUE VALUES (1, 'Matriz') ON CONFLICT DO NOTHING",
        "INSERT INTO cadgrumaq (codigo, descricao, tipo) VALUES (1, 'Máquinas', 1), (2, 'Expedição', 2)",
        "INSERT INTO cadposto (codigo, descricao, tipo, empresa, inativo, horas, tipoapon)"
        " SELECT 'P' || lpad(i::text, 3, '0'), 'Posto ' || lpad(i::text, 3, '0'), 1, 1, 0, 8, 1"
        " FROM generate_series(1, 60) i",
        "INSERT INTO cadcli (codicli, nomecli) VALUES (1, 'Cliente') ON CONFLICT DO NOTHING",
        "INSERT INTO cados (nrserv, situacao, empresa, cliente, rnc, responsavel, dtentr, ordem)"
        " SELECT 10000 + i, 0, 1, 1, 0, 7, date '2026-03-20', CASE WHEN i <= 200 THEN 'LOTE' WHEN i <= 220 THEN 'APT'"
        " ELSE 'PED-' || i END FROM generate_series(1, 2000) i",
        "INSERT INTO cadpos (nrserv, pai, quant, hierarquia, descricao)"
        " SELECT 10001 + i / 10, 0, 1 + i % 20, lpad((i % 10)::text, 2, '0'), 'Peça ' || i"
        " FROM generate_series(0, 19999) i",
        "INSERT INTO cadseq (nrserv, posicao, sequencia, posto, tempo, status, concluido)"
        " SELECT p.nrserv, p.auto, 10 * s, 'P' || lpad((1 + (p.auto * 7 + s * 13) % 60)::text, 3, '0'),"
        " 1 + (p.auto + s) % 9, 'LB', 0 FROM cadpos p CROSS JOIN generate_series(1, 5) s",
        // a year of two shifts a day with their breaks on every workstation
        "INSERT INTO cadcale2 (posto, inicio, iniciointervalo, fimintervalo, fim, programado)"
        " SELECT t.codigo, d + h.i, d + h.ii, d + h.fi, d + h.f, 0"
        " FROM cadposto t CROSS JOIN generate_series(timestamp '2026-01-01', timestamp '2026-12-31', interval '1 day') d"
        " CROSS JOIN (VALUES (interval '6 hours', interval '11 hours', interval '12 hours', interval '15 hours'),"
        " (interval '15 hours', interval '18 hours', interval '19 hours', interval '22 hours')) h (i, ii, fi, f)",
        "INSERT INTO cadprogcarga (seqauto, posto, inicio, fim)"
        " SELECT s.auto, s.posto, timestamp '2026-01-01 05:00' + (s.auto % 8700) * interval '1 hour',"
        " timestamp '2026-01-01 05:00' + (s.auto % 8700) * interval '1 hour' + (1 + s.auto % 30) * interval '1 hour'"
        " FROM cadseq s WHERE s.auto <= 50000",
        "VACUUM ANALYZE",
    };
    // clang-format on
    return a.Sql(sqls, erro);
}

// Autovacuum is off in the benchmark's cluster, so the dead row versions of every earlier round
// (the grouping's reset and writes, the bookings put back) would stay in the tables and their
// indexes, and a figure would depend on the cases and repetitions run before it. Each case starts
// untimed from the tables it reads and writes compacted, as a bulk load leaves them.
bool Compacta(benchmark::State& state, const char* tabelas)
{
    if (g_ambiente->Sql(QStringLiteral("VACUUM (FULL, ANALYZE) %1").arg(QLatin1String(tabelas))))
        return true;
    state.SkipWithError("as tabelas não foram compactadas");
    return false;
}

// The grouping listing of the 100,000 open ungrouped sequences: the first page, its count and the
// footer's sum, shown in the grid.
void BM_ListagemAgrupamento(benchmark::State& state)
{
    if (!Compacta(state, "cadseq, cadpos, cados"))
        return;
    FrmAgruOS2 form(g_ambiente->Contexto());
    form.resize(1000, 680);
    form.show();
    auto* grade = form.findChild<QTableView*>(QStringLiteral("DbGridLista"));
    auto* visualizar = form.findChild<QPushButton*>(QStringLiteral("CmdVisualizar"));
    for (auto _ : state) {
        visualizar->click();
        benchmark::DoNotOptimize(grade->viewport()->grab());
    }
    state.counters["sequencias"] = double(
        g_ambiente->Db().ConsultaValor(QStringLiteral("SELECT count(*) FROM cadseq")).Valor().toInt());
    state.counters["linhas_lidas"] = double(grade->model()->rowCount());
}
BENCHMARK(BM_ListagemAgrupamento)->Unit(benchmark::kMillisecond)->MinTime(2);

// "Agrupar Todos" over a listing of 10,000 sequences (order filter "LOTE", grouped or not),
// with the listing read again after it; the groups are cleared between rounds.
void BM_AgruparTodos(benchmark::State& state)
{
    if (!Compacta(state, "cadseq"))
        return;
    FrmAgruOS2 form(g_ambiente->Contexto());
    form.resize(1000, 680);
    form.show();
    form.findChild<QLineEdit*>(QStringLiteral("Text_0"))->setText(QStringLiteral("LOTE"));
    form.findChild<QComboBox*>(QStringLiteral("CbAgrupado"))->setCurrentIndex(2);
    form.findChild<QPushButton*>(QStringLiteral("CmdVisualizar"))->click();
    auto* todos = form.findChild<QPushButton*>(QStringLiteral("CmdAgruparTodos"));
    for (auto _ : state) {
        state.PauseTiming();
        g_ambiente->Sql(QStringLiteral("UPDATE cadseq SET autoagru = NULL WHERE autoagru IS NOT NULL"));
        state.ResumeTiming();
        todos->click();
    }
    state.counters["agrupadas"] = double(
        g_ambiente->Db()
            .ConsultaValor(QStringLiteral("SELECT count(*) FROM cadseq WHERE autoagru IS NOT NULL"))
            .Valor()
            .toInt());
    g_ambiente->Sql(QStringLiteral("UPDATE cadseq SET autoagru = NULL WHERE autoagru IS NOT NULL"));
}
BENCHMARK(BM_AgruparTodos)->Unit(benchmark::kMillisecond)->MinTime(2);

// "Apontar" of 1,000 selected sequences of 200 positions: the procedure and every position's
// status refresh in one transaction; the executions and states are put back between rounds.
void BM_Apontar(benchmark::State& state)
{
    if (!Compacta(state, "cadseq, cadpos, cadexe"))
        return;
    FrmPrioriSeq form(g_ambiente->Contexto());
    form.resize(1000, 600);
    form.show();
    form.DefineConsulta(
        QStringLiteral("SELECT s.prioridade, p.espessura, s.data, o.dtentr, s.tempo * p.quant, p.quant, s.status, "
                       "coalesce(s.apont2, ''), s.nrserv, p.hierarquia, s.auto, c.nomecli, p.bruta, p.descricao, "
                       "t.descricao FROM cadseq s JOIN cadpos p ON p.auto = s.posicao JOIN cados o ON o.nrserv = "
                       "p.nrserv LEFT JOIN cadcli c ON c.codicli = o.cliente LEFT JOIN cadposto t ON t.codigo = "
                       "s.posto WHERE o.ordem = ? ORDER BY s.auto"),
        {QStringLiteral("APT")});
    auto* lista = form.findChild<QTreeWidget*>(QStringLiteral("LV1"));
    lista->selectAll();
    auto* apontar = form.findChild<QPushButton*>(QStringLiteral("CmdAponta"));
    for (auto _ : state) {
        state.PauseTiming();
        g_ambiente->Sql(QStringLiteral("DELETE FROM cadexe WHERE obs = 'Apontado via Tornavo'"));
        g_ambiente->Sql(QStringLiteral("UPDATE cadseq SET status = 'LB', concluido = 0, apont2 = NULL "
                                       "WHERE nrserv IN (SELECT nrserv FROM cados WHERE ordem = 'APT')"));
        g_ambiente->Sql(QStringLiteral("UPDATE cadpos SET concluido = 0 "
                                       "WHERE nrserv IN (SELECT nrserv FROM cados WHERE ordem = 'APT')"));
        state.ResumeTiming();
        apontar->click();
    }
    state.counters["sequencias"] = double(lista->selectedItems().size());
    state.counters["execucoes"] = double(
        g_ambiente->Db()
            .ConsultaValor(QStringLiteral("SELECT count(*) FROM cadexe WHERE obs = 'Apontado via Tornavo'"))
            .Valor()
            .toInt());
}
BENCHMARK(BM_Apontar)->Unit(benchmark::kMillisecond)->MinTime(2);

// The shop-floor program's load run: the shifts merged, the 50,000 programs cut, the year's load
// of the 60 workstations reported. With vazias, the two rebuilt tables are emptied before each
// round, so every row is written; without, a round rebuilds over the rows of the round before.
void CargaMaquina(benchmark::State& state, bool vazias)
{
    if (!Compacta(state, "cadcaleagrupado, cadprogcargaseq"))
        return;
    int linhas = 0;
    for (auto _ : state) {
        if (vazias) {
            state.PauseTiming();
            g_ambiente->Sql(QStringLiteral("TRUNCATE cadcaleagrupado, cadprogcargaseq RESTART IDENTITY"));
            state.ResumeTiming();
        }
        g_ambiente->Sql(QStringLiteral("SELECT AGRUPATURNOS()"));
        g_ambiente->Sql(QStringLiteral("SELECT SEPARAPROGCARGA()"));
        QSqlQuery q(g_ambiente->Conexao());
        q.exec(QStringLiteral("SELECT * FROM CargaMaquina('2026-01-01', '2026-12-31', NULL)"));
        linhas = 0;
        while (q.next())
            ++linhas;
    }
    state.counters["postos"] = linhas;
    auto conta = [](const char* tabela) {
        return double(g_ambiente->Db()
                          .ConsultaValor(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(tabela)))
                          .Valor()
                          .toInt());
    };
    state.counters["turnos"] = conta("cadcale2");
    state.counters["intervalos"] = conta("cadcaleagrupado");
    state.counters["programas"] = conta("cadprogcarga");
    state.counters["pedacos"] = conta("cadprogcargaseq");
}
void BM_CargaMaquina(benchmark::State& state)
{
    CargaMaquina(state, false);
}
BENCHMARK(BM_CargaMaquina)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_CargaMaquinaTabelasVazias(benchmark::State& state)
{
    CargaMaquina(state, true);
}
// three rebuilds a repetition: the time of one is several seconds, and the iteration count would
// otherwise be chosen on the client's CPU time, which is near nothing here
BENCHMARK(BM_CargaMaquinaTabelasVazias)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {"--benchmark_repetitions=3"}, g_ambiente, Prepara);
}
