// The plastics technical sheet on a sheet of 300 lines (150 operations, 150 materials) among
// 100,000 sheets of three lines: opening the form on it, showing it again from another sheet
// (record, grids, panel, projects and files), the panel's recalculation, and "Atualizar &Valores"
// with 10,000 kits of 5 components whose prices all change (over three states of the product
// table) or none does.
#include "bench/AmbienteBenchmark.h"
#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "sheets/RegistroSheets.h"
#include "sheets/ficha/FrmOrcPlastico.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_plastico");
constexpr int kAlvo = 100000;

// clang-format off
const char* const kDados[] = {
    "INSERT INTO cadcli (codicli, nomecli, iscliente) VALUES (1, 'CLIENTE', 1) ON CONFLICT DO NOTHING",
    "INSERT INTO cademp (codigo, empfan) VALUES (1, 'MATRIZ') ON CONFLICT DO NOTHING",
    "INSERT INTO cadgrumaq (codigo, descricao, tipo) VALUES (1, 'EXTRUSAO', 1) ON CONFLICT DO NOTHING",
    "INSERT INTO cadposto (codigo, descricao, tipo, custo, rendmaq) SELECT 'P' || g, 'POSTO ' || g, 1, 50 + g, g"
    " FROM generate_series(1, 10) g",
    "INSERT INTO cadpostoval (posto, descricao, custo) SELECT 'P' || g, 'NOTURNO', 80 + g FROM generate_series(1, 5) g",
    "INSERT INTO cadpro (codigo, descricao, tipoproduto, avista) SELECT 'M' || g, 'FILME ' || g, 1, 10 + g"
    " FROM generate_series(1, 50) g",
    "INSERT INTO cadpro (codigo, descricao, tipoproduto, avista) SELECT 'K' || g, 'KIT ' || g, 8, 0"
    " FROM generate_series(1, 10000) g",
    "INSERT INTO cadkit (produto, produtobase, quant) SELECT 'K' || k, 'M' || ((k + c) % 50 + 1), 20"
    " FROM generate_series(1, 10000) k, generate_series(1, 5) c",
    "INSERT INTO cadficha (nrorc, cliente, desenho, denominacao, quant, valorneg, margem, data, frete, tipo, empresa)"
    " SELECT g, 1, 'D-' || g, 'SACO ' || g, 1000, 0.45, 20, DATE '2026-01-01', '0', 0, 1"
    " FROM generate_series(1, 100000) g",
    "INSERT INTO caditemorc (nrorc, tipo, par1, par6, par7) SELECT f, t, p, 0.01, 0.12 FROM generate_series(1, 99999) f,"
    " (VALUES ('PT', 'P1'), ('MP', 'M1'), ('PT', 'P2')) v(t, p)",
    "INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par4, par5, par6, par7, par8, par9, par10)"
    " SELECT 100000, 'PT', 'P' || (g % 10 + 1), 30, 10, 2, 60, 5, 7.5, 90,"
    " CASE WHEN g % 10 < 5 THEN (SELECT min(auto) FROM cadpostoval) END, g FROM generate_series(1, 150) g",
    "INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par4, par5, par6, par7, par8)"
    " SELECT 100000, 'MP', CASE WHEN g % 3 = 0 THEN 'K' || g ELSE 'M' || (g % 50 + 1) END, 0, 50, 300,"
    " CASE WHEN g % 3 = 0 THEN 0 ELSE 400 END, 6, 72, 12 FROM generate_series(1, 150) g",
    "INSERT INTO caddesenho (cliente, desenho, caminho, descricao, mntinsercao) SELECT 1, 'D-' || (g % 100000 + 1),"
    " '\\D\\' || g || '.pdf', 'arquivo ' || g, localtimestamp FROM generate_series(1, 20000) g",
    "UPDATE cadpartez SET ultficha = 100000",
};
// clang-format on

void BM_AbreFicha(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        auto frm = std::make_unique<FrmOrcPlastico>(ctx);
        frm->show();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        if (frm->NrFicha() != kAlvo) {
            state.SkipWithError("a ficha não foi aberta");
            break;
        }
    }
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_AbreFicha)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void BM_MostraFicha(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    FrmOrcPlastico frm(ctx);
    frm.show();
    for (auto _ : state) {
        state.PauseTiming();
        frm.LocalizaOrc(50000);
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        frm.LocalizaOrc(kAlvo);
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        if (frm.NrFicha() != kAlvo) {
            state.SkipWithError("a ficha não foi mostrada");
            break;
        }
    }
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_MostraFicha)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void BM_RecalculaPainel(benchmark::State& state)
{
    FrmOrcPlastico frm(g_ambiente->Contexto());
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        frm.SomaPT();
        frm.SomaMP();
        frm.SomaTrat();
        frm.SomaAgre();
        frm.TotalGeral();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
    }
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_RecalculaPainel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);

// The state of CadPro when a re-pricing starts, with every kit's price changing. The prices are
// reset untimed before each run, which rewrites every kit row as the run will; autovacuum is off
// in the benchmark's cluster. Parado: nothing more, so the dead versions of every earlier rewrite
// stay in the table and its ten indexes. Vivo: the reset is followed by VACUUM ANALYZE, as
// autovacuum keeps a table in use (the rows are spread over the pages the rewrites left, the
// dead versions gone). Carga: the table rewritten packed with its indexes rebuilt
// (VACUUM FULL, ANALYZE), as a bulk load leaves it, so no page has room for a row's new version.
enum EstadoTabela : int64_t { Parado = 0, Vivo = 1, Carga = 2 };

void BM_AtualizaValores(benchmark::State& state)
{
    FrmOrcPlastico frm(g_ambiente->Contexto());
    const bool mudam = state.range(0) != 0;
    const int64_t estado = state.range(1);
    int erros = 0;
    // Every case starts on the table as the load left it, whichever cases ran before.
    if (!g_ambiente->Sql(QStringLiteral("VACUUM (FULL, ANALYZE) cadpro"))) {
        state.SkipWithError("a tabela não foi compactada");
        return;
    }
    frm.AtualizaValores(false);
    for (auto _ : state) {
        state.PauseTiming();
        // Every kit's price changes at every run, or none does (the prices are already right).
        if (mudam) {
            g_ambiente->Sql(QStringLiteral("UPDATE cadpro SET avista = 0 WHERE tipoproduto = 8"));
            if (estado == Vivo)
                g_ambiente->Sql(QStringLiteral("VACUUM ANALYZE cadpro"));
            else if (estado == Carga)
                g_ambiente->Sql(QStringLiteral("VACUUM (FULL, ANALYZE) cadpro"));
        }
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        erros += !frm.AtualizaValores(false);
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
    }
    state.counters["erros"] = erros;
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_AtualizaValores)
    ->ArgNames({"mudam", "estado"})
    ->Args({1, Parado})
    ->Args({1, Vivo})
    ->Args({1, Carga})
    ->Args({0, Parado})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    const BancoDoBenchmark banco{.nome = kBanco, .registra = RegistraSheets, .dados = kDados};
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, banco);
}
