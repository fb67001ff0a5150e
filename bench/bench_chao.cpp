// The shop-floor views on a generated shop: 100 workstations in five machine groups, 400 orders in
// production with 2,000 positions and 12,000 sequences spread over six weeks around the fixed
// today, 60 running executions and 8,000 finished ones, a month of calendar rows for 60 of the
// workstations (the other 40 work under machine load). The board's refresh of the 100 tiles, the
// follow-up of the 60 workstations over 31 days computed and drawn, and the sequence boxes of a
// position with 40 sequences, each through its form as the clerk has it.
#include "bench/AmbienteBenchmark.h"
#include "core/dados/DBFunc.h"
#include "scheduling/RegistroScheduling.h"
#include "scheduling/chao/CtrlSeq.h"
#include "scheduling/chao/FrmAcoDiaPos.h"
#include "scheduling/chao/FrmFabrica.h"

#include <QLineEdit>
#include <QPixmap>
#include <QSqlQuery>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
int g_posicao40 = 0;

bool Prepara(AmbienteBenchmark& a, QString* erro)
{
    RegistraScheduling(a.Contexto());
    if (!a.PreparaBancoAtualizado(QStringLiteral("bench_chao"), erro))
        return false;
    // clang-format off
    const char* const sqls[] = {
        "SELECT set_config('tornavo.agora', '2026-03-02 10:00:00', false)",
        "INSERT INTO cadpartez (apontquant) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM cadpartez)",
        "INSERT INTO cademp (codigo, empfan) OVERRIDING SYSTEM VALUE VALUES (1, 'Matriz') ON CONFLICT DO NOTHING",
        "INSERT INTO cadgrumaq (codigo, descricao, tipo) SELECT g, 'Grupo ' || g, CASE g WHEN 5 THEN 3 ELSE 1 END"
        " FROM generate_series(1, 5) g",
        "INSERT INTO cadposto (codigo, descricao, tipo, empresa, inativo, horas, cargamaquina)"
        " SELECT 'P' || lpad(i::text, 3, '0'), 'Posto ' || lpad(i::text, 3, '0'), 1 + i % 5, 1, 0, 8,"
        " CASE WHEN i > 60 THEN 1 ELSE 0 END FROM generate_series(1, 100) i",
        "INSERT INTO cadfuntez (codigo, descricao) SELECT i, 'Operador ' || i FROM generate_series(1, 30) i",
        "INSERT INTO cadcli (codicli, nomecli) VALUES (1, 'Cliente') ON CONFLICT DO NOTHING",
        "INSERT INTO cados (nrserv, situacao, empresa, cliente, dtentr) SELECT 5000 + i, CASE WHEN i % 10 = 0 THEN 0"
        " ELSE 1 END, 1, 1, date '2026-03-02' + (i % 40 - 10) FROM generate_series(1, 400) i",
        "INSERT INTO cadpos (nrserv, pai, quant, hierarquia, bruta, descricao) SELECT 5001 + i % 400, 0, 1 + i % 20,"
        " lpad((i / 400)::text, 2, '0'), 'D-' || i, 'Peça ' || i FROM generate_series(0, 1999) i",
        "UPDATE cadpos SET posicao = auto",
        "INSERT INTO cadseq (nrserv, posicao, sequencia, posto, data, tempo, status, concluido, prioridade, apont2)"
        " SELECT p.nrserv, p.auto, 10 * s, 'P' || lpad((1 + (p.auto * 7 + s * 13) % 100)::text, 3, '0'),"
        " date '2026-03-02' + ((p.auto + s) % 42 - 21), 5 + (p.auto + s) % 40,"
        " CASE (p.auto + s) % 3 WHEN 0 THEN 'BL' WHEN 1 THEN 'LB' ELSE 'EX' END, CASE WHEN s = 1 AND p.auto % 4 = 0"
        " THEN 1 ELSE 0 END, (p.auto + s) % 9, CASE WHEN s = 1 THEN 'X' ELSE NULL END"
        " FROM cadpos p CROSS JOIN generate_series(1, 6) s",
        "INSERT INTO cadexe (programa, posto, quant, executando, funcionario, inicio, fim)"
        " SELECT s.auto, s.posto, 1, 0, 1 + s.auto % 30, timestamp '2026-02-20 08:00' + (s.auto % 200) * interval '1 hour',"
        " timestamp '2026-02-20 09:00' + (s.auto % 200) * interval '1 hour' FROM cadseq s WHERE s.auto % 3 <> 0",
        "INSERT INTO cadexe (programa, posto, quant, executando, funcionario, inicio)"
        " SELECT DISTINCT ON (s.posto) s.auto, s.posto, 0, 1, 1 + s.auto % 30, timestamp '2026-03-02 08:00'"
        " FROM cadseq s WHERE s.posto <= 'P060' ORDER BY s.posto, s.auto",
        "INSERT INTO cadcale (posto, data, tempo) SELECT 'P' || lpad(i::text, 3, '0'), date '2026-03-01' + d,"
        " CASE WHEN extract(isodow FROM date '2026-03-01' + d) >= 6 THEN 0 ELSE 8 END"
        " FROM generate_series(1, 60) i CROSS JOIN generate_series(0, 30) d",
        // one position of 40 sequences with executions, outside-service items and rejects
        "INSERT INTO cadpos (nrserv, pai, quant, hierarquia, bruta) VALUES (5001, 0, 25, '99', 'LONGA')",
        "UPDATE cadpos SET posicao = auto WHERE hierarquia = '99'",
        "INSERT INTO cadseq (nrserv, posicao, sequencia, posto, data, tempo, status, concluido, apont2)"
        " SELECT 5001, p.auto, 10 * s, 'P' || lpad((1 + s * 3 % 100)::text, 3, '0'), date '2026-03-02', 12, 'LB', 0,"
        " CASE s % 4 WHEN 0 THEN 'X' WHEN 1 THEN 'O' WHEN 2 THEN '-' END FROM cadpos p"
        " CROSS JOIN generate_series(1, 40) s WHERE p.hierarquia = '99'",
        "INSERT INTO cadexe (programa, posto, quant, executando, funcionario, inicio, fim)"
        " SELECT s.auto, s.posto, 5, 0, 1, timestamp '2026-02-27 08:00' + k * interval '1 hour',"
        " timestamp '2026-02-27 08:40' + k * interval '1 hour' FROM cadseq s CROSS JOIN generate_series(1, 3) k"
        " WHERE s.posicao = (SELECT auto FROM cadpos WHERE hierarquia = '99')",
        "VACUUM ANALYZE",
    };
    // clang-format on
    if (!a.Sql(sqls, erro))
        return false;
    QSqlQuery q(a.Conexao());
    if (!q.exec(QStringLiteral("SELECT auto FROM cadpos WHERE hierarquia = '99'")) || !q.next()) {
        *erro = QStringLiteral("posição de 40 sequências");
        return false;
    }
    g_posicao40 = q.value(0).toInt();
    a.Contexto().ApontaQuantidade = true;
    a.Contexto().UsaRefugo = true;
    return true;
}

// The board's forced refresh of its 100 tiles: the query, the tiles built and laid out.
void BM_QuadroFabrica(benchmark::State& state)
{
    FrmFabrica form(g_ambiente->Contexto());
    form.resize(1000, 640);
    form.show();
    for (auto _ : state) {
        form.Atualiza(true);
        benchmark::DoNotOptimize(form.Postos().size());
    }
    state.counters["postos"] = double(form.Postos().size());
}
BENCHMARK(BM_QuadroFabrica)->Unit(benchmark::kMillisecond)->MinTime(2);

// The follow-up of 60 workstations over 31 days: computed, then the visible part drawn.
void BM_AcompanhamentoDiario(benchmark::State& state)
{
    FrmAcoDiaPos form(g_ambiente->Contexto());
    form.resize(1000, 640);
    form.show();
    form.findChild<QLineEdit*>(QStringLiteral("Text_0"))->setText(QStringLiteral("01/03/2026"));
    form.findChild<QLineEdit*>(QStringLiteral("Text_1"))->setText(QStringLiteral("31/03/2026"));
    auto* grade = form.findChild<QTableView*>(QStringLiteral("Grade"));
    for (auto _ : state) {
        form.CmdVis_Click();
        benchmark::DoNotOptimize(grade->viewport()->grab());
    }
    state.counters["linhas"] = double(grade->model()->rowCount());
    state.counters["dias"] = double(grade->model()->columnCount());
}
BENCHMARK(BM_AcompanhamentoDiario)->Unit(benchmark::kMillisecond)->MinTime(2);

// The sequence boxes of a position with 40 sequences: read, built and drawn.
void BM_CtrlSeq(benchmark::State& state)
{
    QWidget host;
    host.resize(1000, 170);
    CtrlSeq ctrl(g_ambiente->Contexto(), &host);
    ctrl.resize(1000, 170);
    host.show();
    for (auto _ : state) {
        ctrl.setPosicao(g_posicao40);
        benchmark::DoNotOptimize(host.grab());
    }
}
BENCHMARK(BM_CtrlSeq)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {"--benchmark_repetitions=3"}, g_ambiente, Prepara);
}
