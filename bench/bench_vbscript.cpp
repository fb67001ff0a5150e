// The VBScript interpreter: formulas of seven values evaluated for many rows, and a script loop.
#include "core/base/vbscript/FormulaVB.h"
#include "core/base/vbscript/InterpretadorVB.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const QString kFormula = QStringLiteral(
    "((((((V1 / 2) ^ 2) * V3) - (((V2 / 2) ^ 2) * V3)) * (4 * Atn(1))) * V4) / 1000000 "
    "+ V5 * V6 - V7");
const QStringList kNomes = {"V1", "V2", "V3", "V4", "V5", "V6", "V7"};
constexpr int kAvaliacoes = 100000;

// 100,000 evaluations of the compiled formula, each with new values.
void BM_Formula100k(benchmark::State& estado)
{
    FormulaVB f(kFormula, kNomes);
    std::vector<ValorVB> v(7);
    double soma = 0;
    for (auto _ : estado) {
        for (int i = 0; i < kAvaliacoes; ++i) {
            v[0] = ValorVB::Numero(50 + i % 7);
            v[1] = ValorVB::Numero(40);
            v[2] = ValorVB::Numero(1000 + i);
            v[3] = ValorVB::Real(7.85);
            v[4] = ValorVB::Real(i * 0.5);
            v[5] = ValorVB::Numero(3);
            v[6] = ValorVB::Numero(i % 11);
            const ResultadoVB r = f.Avalia(v);
            if (!r.Ok())
                estado.SkipWithError("erro na fórmula");
            soma += r.Valor.real();
        }
    }
    benchmark::DoNotOptimize(soma);
}
BENCHMARK(BM_Formula100k)->Unit(benchmark::kMillisecond);

// The same 100,000 evaluations when each value is substituted into the text and the text
// compiled again, as the formula engine's script-facing evaluation does.
void BM_FormulaTexto100k(benchmark::State& estado)
{
    InterpretadorVB vb;
    double soma = 0;
    for (auto _ : estado) {
        for (int i = 0; i < kAvaliacoes; ++i) {
            QString t = kFormula;
            t.replace(QLatin1String("V1"), QString::number(50 + i % 7));
            t.replace(QLatin1String("V2"), QStringLiteral("40"));
            t.replace(QLatin1String("V3"), QString::number(1000 + i));
            t.replace(QLatin1String("V4"), QStringLiteral("7.85"));
            t.replace(QLatin1String("V5"), QString::number(i * 0.5));
            t.replace(QLatin1String("V6"), QStringLiteral("3"));
            t.replace(QLatin1String("V7"), QString::number(i % 11));
            const ResultadoVB r = vb.Avalia(t);
            if (!r.Ok())
                estado.SkipWithError("erro na fórmula");
            soma += r.Valor.ParaDouble();
        }
    }
    benchmark::DoNotOptimize(soma);
}
BENCHMARK(BM_FormulaTexto100k)->Unit(benchmark::kMillisecond);

// A loop of 1,000,000 turns of one addition and one comparison, in both loop forms.
void BM_Laco1M(benchmark::State& estado, const char* codigo)
{
    InterpretadorVB vb;
    vb.TimeOut = 180000; // the host's default time-out is on during hook runs
    for (auto _ : estado) {
        const ResultadoVB r = vb.Executa(QString::fromLatin1(codigo));
        if (!r.Ok() || vb.Variavel("i").ParaLong() != 1000000)
            estado.SkipWithError("erro no laço");
    }
}
BENCHMARK_CAPTURE(BM_Laco1M, DoWhile, "i = 0\nDo While i < 1000000\n  i = i + 1\nLoop")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Laco1M, ForIf, "s = 0\nFor i = 1 To 1000000\n  s = s + i\n  If s < 0 Then s = 0\nNext\ni = i - 1")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
