// The formula engine's script-facing evaluation: 100,000 calls of a seven-parameter formula, new
// values each, as a user script computes many rows; the expression comes from the 300-second
// cache, read once from a database of a private cluster.
#include "bench/AmbienteBenchmark.h"
#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "sheets/formulas/ModuloFormatoCalculo.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
std::unique_ptr<DBFunc> g_db;
const QString kBanco = QStringLiteral("bench_formulas");
const QString kFormula = QStringLiteral(
    "((((((V1 / 2) ^ 2) * V3) - (((V2 / 2) ^ 2) * V3)) * (4 * Atn(1))) * V4) / 1000000 + V5 * V6 - V7");
constexpr int kChamadas = 100000;

bool Prepara(AmbienteBenchmark& a, QString* erro)
{
    if (!a.IniciaServidor(erro) || !a.CriaBanco(kBanco, erro))
        return false;
    g_db = a.AbreBanco(kBanco, erro);
    if (!g_db)
        return false;
    // Only the columns the cache reads.
    QString sql = QStringLiteral("CREATE TABLE tb_formula (codigo integer PRIMARY KEY, formula citext");
    for (int n = 1; n <= 7; ++n)
        sql += QStringLiteral(", ds_par%1 citext").arg(n);
    sql += QStringLiteral(")");
    if (!g_db->ExecutaInstrucao(sql, {}, false)) {
        *erro = QStringLiteral("tb_formula não criada");
        return false;
    }
    if (!g_db->ExecutaInstrucao(
            QStringLiteral("INSERT INTO tb_formula VALUES (7, ?, 'A', 'B', 'C', 'D', 'E', 'F', 'G')"), {kFormula},
            false)) {
        *erro = QStringLiteral("fórmula não gravada");
        return false;
    }
    a.Contexto().DBPrincipal = g_db.get();
    return true;
}

// The values as a script hands them over: texts in the regional format.
void Valores(int i, QString v[7])
{
    v[0] = QString::number(50 + i % 7);
    v[1] = QStringLiteral("40");
    v[2] = QString::number(1000 + i);
    v[3] = QStringLiteral("7,85");
    v[4] = QString::number(i / 2) + (i % 2 ? QStringLiteral(",5") : QString());
    v[5] = QStringLiteral("3");
    v[6] = QString::number(i % 11);
}

void BM_CalculaFormula100k(benchmark::State& estado)
{
    ModuloFormatoCalculo::EsqueceFormulaCache(g_ambiente->Contexto());
    QString v[7];
    qint64 tamanho = 0;
    for (auto _ : estado) {
        for (int i = 0; i < kChamadas; ++i) {
            Valores(i, v);
            const QString r = ModuloFormatoCalculo::CalculaFormula(g_ambiente->Contexto(), 7, v[0], v[1], v[2], v[3],
                                                                   v[4], v[5], v[6]);
            if (r.isEmpty())
                estado.SkipWithError("erro na fórmula");
            tamanho += r.size();
        }
    }
    benchmark::DoNotOptimize(tamanho);
    if (g_ambiente->Caixas() > 0)
        estado.SkipWithError("caixa mostrada");
}
BENCHMARK(BM_CalculaFormula100k)->Unit(benchmark::kMillisecond);

// The same calls computed literally: values substituted into the text and the text evaluated by
// a new interpreter each time.
void BM_CalculaFormulaTexto100k(benchmark::State& estado)
{
    const QString legendas[7] = {"A", "B", "C", "D", "E", "F", "G"};
    QString v[7];
    qint64 tamanho = 0;
    for (auto _ : estado) {
        for (int i = 0; i < kChamadas; ++i) {
            Valores(i, v);
            tamanho += ModuloFormatoCalculo::CalculaFormulaTexto(g_ambiente->Contexto(), kFormula, v, legendas).size();
        }
    }
    benchmark::DoNotOptimize(tamanho);
}
BENCHMARK(BM_CalculaFormulaTexto100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int r = AmbienteBenchmark::ExecutaPrograma(
        argc, argv, {"--benchmark_repetitions=3"}, g_ambiente,
        [](AmbienteBenchmark& a, QString* erro) { return Prepara(a, erro); });
    g_db.reset();
    return r;
}
