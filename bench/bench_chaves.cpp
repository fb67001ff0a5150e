// The keys-and-indexes script (BancoDados::AtualizaChaves) on database pairs of the private
// cluster, set up as a start sets them up: two DBFunc objects of their own, fresh connections,
// the parameter cache forgotten. Only the script's call is timed; making, copying and dropping the
// databases and opening the connections are not. Each run needs databases in a known state, so
// every case runs a fixed number of iterations.
#include "bench/AmbienteBenchmark.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"

#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;

// The whole schema, as the upgrade leaves it: no keys yet.
const QString kEstrutura = QStringLiteral("bench_chv_estrutura");
// A copy of it that the script has keyed (counter at the last key step); the cases that start
// there change nothing, so they share it.
const QString kChaveado = QStringLiteral("bench_chv_chaveado");

QString NovoNome()
{
    static int sequencia = 0;
    return QStringLiteral("bench_chv_%1").arg(++sequencia);
}

bool Executa(const std::function<void()>& f, const QString& onde, QString* erro)
{
    try {
        f();
        return true;
    } catch (...) {
        const ErroSistema e = ErroDeExcecao(std::current_exception());
        *erro = QStringLiteral("%1: %2 - %3").arg(onde).arg(e.Numero).arg(e.Descricao);
        return false;
    }
}

int Contador(BancoDados& motor)
{
    return motor.Principal()->DBSeek(QStringLiteral("CadPar"), QStringLiteral("UltChavePriEst"), QString()).toInt();
}

bool DefineContador(const QString& banco, int valor, QString* erro)
{
    auto db = g_ambiente->AbreBanco(banco, erro);
    if (!db)
        return false;
    if (db->Update2(QStringLiteral("CadPar"), QStringLiteral("UltChavePriEst = %1").arg(valor), QStringLiteral("1=1")))
        return true;
    *erro = QStringLiteral("O contador de %1 não foi gravado.").arg(banco);
    return false;
}

bool PreparaModelos(QString* erro)
{
    static bool pronto = false;
    if (pronto)
        return true;
    if (!g_ambiente->ApagaPar(kEstrutura, erro) || !g_ambiente->ApagaPar(kChaveado, erro)
        || !g_ambiente->CriaPar(kEstrutura, erro))
        return false;
    {
        auto motor = g_ambiente->AbreMotor(kEstrutura, erro);
        if (!motor || !Executa([&] { motor->AtualizaEstrutura(); }, QStringLiteral("AtualizaEstrutura"), erro))
            return false;
    }
    if (!g_ambiente->CopiaPar(kEstrutura, kChaveado, erro))
        return false;
    {
        auto motor = g_ambiente->AbreMotor(kChaveado, erro);
        const int caixas = g_ambiente->Caixas();
        if (!motor || !Executa([&] { motor->AtualizaChaves(); }, QStringLiteral("AtualizaChaves"), erro))
            return false;
        if (g_ambiente->Caixas() != caixas || Contador(*motor) != BancoDados::kUltimaChave) {
            *erro = QStringLiteral("O script de chaves do modelo não chegou ao fim.");
            return false;
        }
    }
    pronto = true;
    return true;
}

// Where a run starts: the schema without keys (counter 0), the keyed pair with the counter at 0
// (every step finds its key), or the keyed pair at the last step.
enum class Origem { SemChaves, ChaveadoDoInicio, NoFim };

void Roda(benchmark::State& state, Origem origem, bool aquecida = false)
{
    QString erro;
    for (auto _ : state) {
        state.PauseTiming();
        QString banco = kChaveado;
        bool ok = PreparaModelos(&erro);
        if (ok && origem == Origem::SemChaves) {
            banco = NovoNome();
            ok = g_ambiente->CopiaPar(kEstrutura, banco, &erro);
        }
        if (ok)
            ok = DefineContador(banco, origem == Origem::NoFim ? BancoDados::kUltimaChave : 0, &erro);
        std::unique_ptr<BancoDados> motor;
        if (ok && g_ambiente->Checkpoint(&erro))
            motor = g_ambiente->AbreMotor(banco, &erro);
        if (motor && aquecida)
            ok = Executa([&] { motor->AtualizaChaves(); }, QStringLiteral("AtualizaChaves"), &erro);
        if (!motor || !ok) {
            state.SkipWithError(erro.toUtf8().constData());
            break;
        }
        const int caixas = g_ambiente->Caixas();

        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        ok = Executa([&] { motor->AtualizaChaves(); }, QStringLiteral("AtualizaChaves"), &erro);
        const double segundos = AmbienteBenchmark::SegundosDesde(inicio);
        state.PauseTiming();

        if (ok && (g_ambiente->Caixas() != caixas || Contador(*motor) != BancoDados::kUltimaChave)) {
            erro = QStringLiteral("%1 mensagens, contador %2").arg(g_ambiente->Caixas() - caixas).arg(Contador(*motor));
            ok = false;
        }
        motor.reset();
        if (ok && origem == Origem::SemChaves)
            ok = g_ambiente->ApagaPar(banco, &erro);
        if (!ok) {
            erro += QStringLiteral(" (script: %1 ms)").arg(qRound(segundos * 1000));
            state.SkipWithError(erro.toUtf8().constData());
            break;
        }
        state.ResumeTiming();
    }
}

// 1. A new database: the schema is in place and every key step runs (908 steps, 863 operations).
void BM_ChavesBancoNovo(benchmark::State& state)
{
    Roda(state, Origem::SemChaves);
}

// 2. Every step again over a keyed database (each finds its key in the catalogue read once).
void BM_ChavesTodasPresentes(benchmark::State& state)
{
    Roda(state, Origem::ChaveadoDoInicio);
}

// 3. The counter at the last key step: one counter read. Argument 1: on used connections.
void BM_ChavesNoUltimoPasso(benchmark::State& state)
{
    Roda(state, Origem::NoFim, state.range(0) != 0);
}

BENCHMARK(BM_ChavesBancoNovo)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChavesTodasPresentes)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChavesNoUltimoPasso)
    ->ArgName("aquecida")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(
        argc, argv, {"--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"}, g_ambiente,
        [](AmbienteBenchmark& ambiente, QString* erro) { return ambiente.IniciaServidor(erro); });
}
