// Service-order numbers drawn by several connections at once through the server's numbering
// procedure: numbers a second, and every round checked for duplicates and gaps. Also a run of
// the server-object installer that finds everything in place.
#include "bench/AmbienteBenchmark.h"
#include "core/dados/DBFunc.h"
#include "dbmaint/InstaladorObjetos.h"
#include "dbmaint/NumeracaoServidor.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

namespace {

// Measures how fast concurrent connections draw service-order numbers, and how long the object
// installer takes when it has nothing to create. PreparaBanco runs first and builds the tables and
// server objects that both benchmarks rely on; each benchmark then opens its own connection to
// that database. The numbering benchmark resets the counter, releases its threads together through
// a latch, and accepts a round only if the numbers drawn are exactly 1 to kNumeros.
AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_numeracao");
// Total per round, shared among the connections, so runs with 1, 2 and 8 connections do the same
// amount of work.
constexpr int kNumeros = 10000;

// The tables the procedure reads and the server objects, as the installer creates them.
bool PreparaBanco(QString* erro)
{
    if (!g_ambiente->CriaBanco(kBanco, erro))
        return false;
    auto db = g_ambiente->AbreBanco(kBanco, erro);
    if (!db)
        return false;
    QSqlQuery q(db->VariavelADODBConnection());
    for (const char* sql : {"CREATE TABLE cadpar (ultimo citext NOT NULL, ultcodpro numeric(38,0), tipoped integer)",
                            "INSERT INTO cadpar (ultimo) VALUES ('9008')", "CREATE TABLE cadpro (codigo citext)",
                            "CREATE TABLE cadpartez (ultficha integer, ultos integer)",
                            "INSERT INTO cadpartez (ultos) VALUES (NULL)", "CREATE TABLE cados (nrserv integer)",
                            // read by a function whose body the server checks when it is created
                            "CREATE TABLE cadalt (codigo integer, data timestamp(3), ref citext)",
                            "CREATE TABLE cadaltdad (codalt integer, msg citext, refmsg citext)"}) {
        if (!q.exec(QLatin1String(sql))) {
            *erro = QLatin1String(sql);
            return false;
        }
    }
    // The context borrows the connection that db owns. Catching the exception below ensures the
    // pointer is cleared before db is destroyed on return.
    g_ambiente->Contexto().DBPrincipal = db.get();
    try {
        InstaladorObjetos::CriaObjetosBanco(*db);
    } catch (const std::exception& e) {
        *erro = QString::fromUtf8(e.what());
    }
    g_ambiente->Contexto().DBPrincipal = nullptr;
    // Success is judged by the text alone, so the caller must pass in an empty string.
    return erro->isEmpty();
}

void BM_NovoCodOSConcorrente(benchmark::State& state)
{
    const int conexoes = static_cast<int>(state.range(0));
    QString erro;
    auto db = g_ambiente->AbreBanco(kBanco, &erro);
    if (!db) {
        state.SkipWithError(qPrintable(erro));
        return;
    }
    for (auto _ : state) {
        // Each round starts again from zero; otherwise the second would draw from 10001 on and
        // fail the comparison with 1 to 10000.
        db->ExecutaComando(QStringLiteral("UPDATE cadpartez SET ultos = 0"));
        // One list per thread, sized before the threads start, so each thread writes to its own
        // element and no lock is needed.
        std::vector<std::vector<int>> numeros(conexoes);
        // The extra place in each latch is for this thread, which takes the start and end times as
        // the latches open.
        std::latch prontas(conexoes + 1), feitas(conexoes + 1);
        std::vector<std::thread> threads;
        for (int c = 0; c < conexoes; ++c) {
            threads.emplace_back([&, c] {
                QString e;
                // Opened inside the thread because a Qt database connection may be used only by
                // the thread that created it. Opening comes before the latch, so it is not timed.
                auto minha = g_ambiente->AbreBanco(kBanco, &e);
                // Reached even when the connection failed to open, since a missing arrival would
                // leave the others waiting forever. Such a thread draws nothing, and the size
                // check then rejects the round.
                prontas.arrive_and_wait();
                // The first threads take one more when the division leaves a remainder: three
                // connections would draw 3334, 3333 and 3333.
                const int parte = kNumeros / conexoes + (c < kNumeros % conexoes ? 1 : 0);
                numeros[c].reserve(parte);
                for (int i = 0; minha && i < parte; ++i)
                    numeros[c].push_back(NumeracaoServidor::NovoCodOS(*minha));
                feitas.arrive_and_wait();
            });
        }
        prontas.arrive_and_wait();
        const auto inicio = std::chrono::steady_clock::now();
        feitas.arrive_and_wait();
        const auto fim = std::chrono::steady_clock::now();
        for (auto& t : threads)
            t.join();
        state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());

        std::vector<int> todos;
        for (const auto& n : numeros)
            todos.insert(todos.end(), n.begin(), n.end());
        std::sort(todos.begin(), todos.end());
        // After sorting, position i must hold i + 1. A repeated number shows up as 1, 2, 2 where 3
        // is expected, and a gap as 1, 2, 4. The size is tested first, which also keeps the index
        // within the list.
        bool certo = int(todos.size()) == kNumeros;
        for (int i = 0; certo && i < kNumeros; ++i)
            certo = todos[i] == i + 1;
        if (!certo) {
            state.SkipWithError("números repetidos ou com lacunas");
            return;
        }
    }
    // The library divides this total by the summed manual time: three rounds make 30,000 numbers,
    // so 6 seconds would show as 5,000 per second.
    state.counters["numeros_por_s"] = benchmark::Counter(double(kNumeros) * double(state.iterations()),
                                                         benchmark::Counter::kIsRate);
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("DBFunc mostrou uma mensagem de erro (ver stderr)");
}
BENCHMARK(BM_NovoCodOSConcorrente)
    ->Arg(1)
    ->Arg(2)
    ->Arg(8)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A run of the installer where every object of this subsystem exists: one catalogue read, no
// statement sent for the objects, one system-log entry naming what other subsystems will bring.
void BM_InstaladorTudoExiste(benchmark::State& state)
{
    QString erro;
    auto db = g_ambiente->AbreBanco(kBanco, &erro);
    if (!db) {
        state.SkipWithError(qPrintable(erro));
        return;
    }
    g_ambiente->Contexto().DBPrincipal = db.get();
    for (auto _ : state) {
        // PreparaBanco has already created the objects, so anything listed in criados means the
        // run measured creation and not the check. Leaving by break still reaches the line that
        // clears DBPrincipal.
        if (!InstaladorObjetos::CriaObjetosBanco(*db).criados.isEmpty()) {
            state.SkipWithError("a execução criou objetos");
            break;
        }
    }
    g_ambiente->Contexto().DBPrincipal = nullptr;
}
BENCHMARK(BM_InstaladorTudoExiste)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The server must be running before PreparaBanco creates the database, and && skips that step
    // if the start fails. PreparaBanco works through g_ambiente, not the parameter, so the pointer
    // must be set before this callback is called.
    return AmbienteBenchmark::ExecutaPrograma(
        argc, argv, {}, g_ambiente,
        [](AmbienteBenchmark& ambiente, QString* erro) { return ambiente.IniciaServidor(erro) && PreparaBanco(erro); });
}
