// The sheet list and the sheet report over 100,000 sheets with 1,000,000 lines and 30,000 project
// items (20,000 of them products of their projects): the first 1000 rows without filters; by
// customer and period, by a drawing fragment, by workstation and by material; the report in its
// summary and its detailed layout.
#include "bench/AmbienteBenchmark.h"
#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "formkit/lookup/CtrlText.h"
#include "sheets/RegistroSheets.h"
#include "sheets/ficha/FrmFiltroOrc.h"
#include "sheets/ficha/FrmRelOrc.h"
#include "sheets/ficha/ModeloLinhas.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// Times two forms, the sheet list and the sheet report, by calling their click handlers directly
// on generated data. main hands g_ambiente and the database description to
// AmbienteBenchmark::ExecutaPrograma, and both benchmarks reach the system context and the message
// box count through that shared pointer. Each builds its form and sets its controls before the
// loop, times the click alone, and then checks the row count, so a fast run that loaded too little
// ends as an error and not as a result.
AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_lista_fichas");

// clang-format off
const char* const kDados[] = {
    "INSERT INTO cademp (codigo, empfan) VALUES (1, 'MATRIZ') ON CONFLICT DO NOTHING",
    "INSERT INTO cadcli (codicli, nomecli, iscliente) SELECT g, 'CLIENTE ' || g, 1 FROM generate_series(1, 500) g"
    " ON CONFLICT (codicli) DO UPDATE SET nomecli = excluded.nomecli, iscliente = 1",
    "INSERT INTO cadgrumaq (codigo, descricao) VALUES (1, 'CORTE') ON CONFLICT DO NOTHING",
    "INSERT INTO cadposto (codigo, descricao, tipo) SELECT 'P' || g, 'POSTO ' || g, 1 FROM generate_series(1, 50) g"
    " ON CONFLICT DO NOTHING",
    "INSERT INTO cadtipopro (codigo, descricao) SELECT 1, 'MATERIA PRIMA' WHERE NOT EXISTS"
    " (SELECT 1 FROM cadtipopro WHERE codigo = 1)",
    "INSERT INTO cadgruh (id_gru, descricao, pai, hierarquia) VALUES (1, 'MATERIAIS', 0, '001')"
    " ON CONFLICT DO NOTHING",
    "INSERT INTO cadpro (codigo, descricao, tipoproduto, grupoh) SELECT 'M' || g, 'MATERIAL ' || g, 1, 1"
    " FROM generate_series(1, 2000) g",
    // 100,000 sheets over three years; each with ten lines: four operations, four materials, two aggregates.
    "INSERT INTO cadficha (nrorc, cliente, desenho, denominacao, quant, valorneg, data, frete, tipo, empresa, aprovado)"
    " SELECT g, g % 500 + 1, 'D-' || g, 'PECA ' || g, 1, 150, TIMESTAMP '2024-01-01' + (g % 1000) * INTERVAL '1 day'"
    " + INTERVAL '14 hours', '0', 0, 1, (g % 3 = 0)::int FROM generate_series(1, 100000) g",
    "INSERT INTO caditemorc (nrorc, tipo, par1, par7) SELECT f, CASE WHEN k <= 4 THEN 'PT' WHEN k <= 8 THEN 'MP'"
    " ELSE 'AG' END, CASE WHEN k <= 4 THEN 'P' || ((f + k) % 50 + 1) ELSE 'M' || ((f * 7 + k) % 2000 + 1) END, 1.25"
    " FROM generate_series(1, 100000) f, generate_series(1, 10) k",
    // 20,000 projects, each with one product; 10,000 components below the first 10,000.
    "INSERT INTO cadprojeto (id_projeto) SELECT g FROM generate_series(1, 20000) g",
    "INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, quant, quantfinal, hierarquia)"
    " SELECT g, g, (g * 5) % 100000 + 1, 0, 2, 2, lpad(g::text, 6, '0') FROM generate_series(1, 20000) g",
    "INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, quant, quantfinal, hierarquia)"
    " SELECT 20000 + g, g, (g * 11) % 100000 + 1, g, 3, 6, lpad(g::text, 6, '0') || '.000001'"
    " FROM generate_series(1, 10000) g",
};
// clang-format on

// The list with one filter set; the label's count checked against a floor.
void BM_ListaFichas(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    // Built once per run, outside the timed part, so the five clicks of a repetition act on the
    // same form. findChild returns null for an unknown name, so the strings below must stay equal
    // to the object names the form sets.
    FrmFiltroOrc frm(ctx);
    // The date controls are reset before the switch because filter 0 must run without a period,
    // while filter 1 writes its own dates into the same two boxes afterwards.
    frm.findChild<QCheckBox*>(QStringLiteral("ChkData"))->setChecked(false);
    for (QLineEdit* e :
         {frm.findChild<QLineEdit*>(QStringLiteral("Text_0")), frm.findChild<QLineEdit*>(QStringLiteral("Text_1"))})
        e->clear();
    // Floor for filters 0 and 3. Workstation P7 needs (f + k) % 50 = 6 with k from 1 to 4, so four
    // sheets in every 50 have it, 8,000 in all.
    int minimo = 1000;
    switch (state.range(0)) {
    case 1:
        // Customer 7 owns the sheets with g % 500 = 6, 200 in all. Their g % 1000 is 6 or 506,
        // which dates them 7 January 2024 or 21 May 2025, so the period keeps 100.
        frm.DefineCliente(QStringLiteral("7"));
        frm.findChild<QLineEdit*>(QStringLiteral("Text_0"))->setText(QStringLiteral("01/01/2025"));
        frm.findChild<QLineEdit*>(QStringLiteral("Text_1"))->setText(QStringLiteral("31/12/2025"));
        minimo = 50;
        break;
    case 2:
        // Drawings are 'D-' || g, so the fragment fits 777, 7770 to 7779 and 77700 to 77799: 111
        // sheets.
        frm.findChild<QLineEdit*>(QStringLiteral("Text_2"))->setText(QStringLiteral("D-777"));
        minimo = 10;
        break;
    case 3: frm.findChild<CtrlText*>(QStringLiteral("CtrPosto"))->setCodigo(QStringLiteral("P7")); break;
    case 4:
        // Material M77 needs (f * 7 + k) % 2000 = 76 with k from 5 to 8. As 7 and 2000 share no
        // factor, each k matches one sheet in every 2,000, which gives 200 sheets.
        frm.findChild<CtrlText*>(QStringLiteral("CtrlMP"))->setCodigo(QStringLiteral("M77"));
        minimo = 100;
        break;
    default: break;
    }
    int linhas = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        frm.CmdFiltrar_Click();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        // Read after the iteration time is set, so the count costs nothing in the result; the
        // check below sees the count of the last click.
        linhas = frm.Lista()->rowCount();
    }
    state.counters["linhas"] = linhas;
    if (linhas < minimo)
        state.SkipWithError("a lista veio curta");
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_ListaFichas)
    ->ArgName("filtro")
    ->DenseRange(0, 4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);

void BM_RelatorioFichas(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    FrmRelOrc frm(ctx);
    // The layout is chosen once, before the loop, so every timed click of a run produces the same
    // report.
    frm.findChild<QCheckBox*>(QStringLiteral("ChkDetalhado"))->setChecked(state.range(0) != 0);
    int linhas = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        frm.CmdVisualizar_Click();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        linhas = frm.DataGeral()->rowCount();
    }
    state.counters["linhas"] = linhas;
    // The detailed layout must give exactly 20,000 rows, as many as the generated items with pai =
    // 0; the 10,000 components below them must not add to it. The summary only has to be
    // non-empty.
    if (state.range(0) != 0 ? linhas != 20000 : linhas == 0)
        state.SkipWithError("linhas erradas");
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_RelatorioFichas)
    ->ArgName("detalhado")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    // The floors and the exact count checked above follow from the rows kDados generates, so the
    // data and the checks have to change together.
    const BancoDoBenchmark banco{.nome = kBanco, .registra = RegistraSheets, .dados = kDados};
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, banco);
}
