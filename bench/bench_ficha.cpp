// The technical-sheet editor on a sheet of 300 lines among 100,000 sheets (each other sheet with
// three lines): opening the editor on it (record, header, panel), the panel's TotalGeral (alone,
// and after the five category sums read from the lines), saving
// an edited header, and copying the sheet with DuplicaFicha.
#include "bench/AmbienteBenchmark.h"
#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "sheets/ModuloProjeto.h"
#include "sheets/RegistroSheets.h"
#include "sheets/ficha/FrmFicha.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// Starts null and is handed to ExecutaPrograma in main. The benchmark bodies dereference it with
// no check, so they may run only once it points to an environment.
AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_ficha");
// Must match the literal 100000 in kDados, both the number of seeded sheets and ultficha.
// BM_DuplicaFicha takes a number above it as proof of a new sheet.
constexpr int kFichas = 100000;
constexpr int kAlvo = 50000;

// clang-format off
const char* const kDados[] = {
    "INSERT INTO cadcli (codicli, nomecli, iscliente) VALUES (1, 'CLIENTE', 1) ON CONFLICT DO NOTHING",
    "INSERT INTO cademp (codigo, empfan) VALUES (1, 'MATRIZ') ON CONFLICT DO NOTHING",
    "INSERT INTO cadficha (nrorc, cliente, desenho, denominacao, quant, valorneg, margem, data, frete, tipo, empresa)"
    " SELECT g, 1, 'D-' || g, 'PECA ' || g, 1, 150, 20, DATE '2026-01-01', '0', 0, 1 FROM generate_series(1, 100000) g",
    "INSERT INTO caditemorc (nrorc, tipo, par7) SELECT f, t, 1.25 FROM generate_series(1, 100000) f,"
    " (VALUES ('PT'), ('MP'), ('AG')) v(t) WHERE f <> 50000",
    "INSERT INTO caditemorc (nrorc, tipo, par7, autoitempt) SELECT 50000, (ARRAY['PT','MP','TT','AG','IN'])[g % 5 + 1],"
    " g * 0.37, NULL FROM generate_series(1, 300) g",
    "UPDATE cadpartez SET ultficha = 100000",
};
// clang-format on

void BM_AbreFicha(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    for (auto _ : state) {
        // The constructor receives only the context, so the sheet to open has to be set before the
        // form is built. This stays outside the timed span.
        FrmFicha::DefineNrInicio(ctx, kAlvo);
        const auto inicio = std::chrono::steady_clock::now();
        auto frm = std::make_unique<FrmFicha>(ctx);
        frm->show();
        // The time is recorded before frm goes out of scope, so destroying the form is not
        // counted.
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        // Without this check, a form that opened on some other sheet would still give a plausible
        // time. The loop has to be left after SkipWithError, hence the break.
        if (frm->Cadastro().Codigo() != QString::number(kAlvo)) {
            state.SkipWithError("a ficha não foi aberta");
            break;
        }
    }
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_AbreFicha)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void BM_TotalGeral(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    FrmFicha::DefineNrInicio(ctx, kAlvo);
    FrmFicha frm(ctx);
    // The argument picks the case: 0 times TotalGeral alone, 1 puts the five category sums in the
    // same timed span before it.
    const bool somas = state.range(0) != 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        if (somas) {
            frm.SomaPT();
            frm.SomaMP();
            frm.SomaTrat();
            frm.SomaAgre();
            frm.SomaIN();
        }
        frm.TotalGeral();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
    }
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
// Two arguments, 50 iterations and 3 repetitions give 300 calls of TotalGeral, half of them
// preceded by the sums.
BENCHMARK(BM_TotalGeral)
    ->ArgName("somas")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(3);

void BM_SalvaCabecalho(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    FrmFicha::DefineNrInicio(ctx, kAlvo);
    FrmFicha frm(ctx);
    frm.show();
    // Numbers the text so that each save has a changed value. It restarts with each repetition,
    // where "PECA EDITADA 1" follows the "PECA EDITADA 20" of the one before.
    int n = 0;
    int erros = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frm.Text(4)->setText(QStringLiteral("PECA EDITADA ") + QString::number(++n));
        frm.Cadastro().Check_Click();
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        const bool gravou = frm.Cadastro().Adiciona();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        // A save counts as good only if Adiciona returns true and the form is back in mode 0. Each
        // iteration adds at most 1, and the total is reported as a counter without stopping the
        // run.
        erros += !gravou || frm.Cadastro().Modo() != 0;
    }
    state.counters["erros"] = erros;
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_SalvaCabecalho)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

void BM_DuplicaFicha(benchmark::State& state)
{
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        const qint32 nova = ModuloProjeto::DuplicaFicha(g_ambiente->Contexto(), kAlvo, 0);
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        // Removes the copy's lines and header after the time is taken, so the tables do not grow
        // between iterations. The one arg call fills both %1 markers.
        g_ambiente->Sql(
            QStringLiteral("DELETE FROM caditemorc WHERE nrorc = %1; DELETE FROM cadficha WHERE nrorc = %1").arg(nova));
        if (nova <= kFichas) {
            state.SkipWithError("nenhum número novo");
            break;
        }
    }
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("mensagens");
}
BENCHMARK(BM_DuplicaFicha)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    const BancoDoBenchmark banco{.nome = kBanco, .registra = RegistraSheets, .dados = kDados};
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, banco);
}
