// The order module's actions on one large service order: 2,000 positions (a root, 39 children
// of 50 positions each), 5 sequences a position (10,000) and 2 executions a sequence (20,000,
// one in ten still open), with its internal-order line, its load queue and load programs.
// Concluding, reopening and returning to production run as the editor runs them, each statement
// committing on its own; the position numbers are given to 2,000 positions without one. The
// database is upgraded and keyed once, every subsystem registered, as a start-up leaves it.
#include "bench/AmbienteBenchmark.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "registro/RegistroSubsistemas.h"
#include "serviceorders/modulo/ModuloOS.h"

#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

// Times four actions on one service order through a shared harness: each case hands Mede the
// action, a check that returns an empty string when the result is right and, where needed, an
// extra preparation. Mede puts the order back to a fixed starting state before each call, so an
// iteration does not build on what the previous one left. The actions receive only the context, so
// Mede must point its DBPrincipal at an open database before the first call. The data itself is
// loaded once, by Prepara, before the cases run.
AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_ordens");
// The SQL of the data, the reset and the checks writes this key as the literal 5000, so a new
// value has to be entered there too; otherwise the actions would be aimed at an order that was not
// loaded.
constexpr int kOS = 5000;

// clang-format off
const char* const kDados[] = {
    "INSERT INTO cademp (codigo) VALUES (1)",
    "INSERT INTO cadgrumaq (codigo, descricao, tipo) VALUES (1, 'Corte', 1), (2, 'Dobra', 8)",
    "INSERT INTO cadposto (codigo, descricao, tipo, horas, antex) "
    "SELECT 'P' || g, 'Posto ' || g, 1 + g % 2, 8, g % 2 FROM generate_series(1, 10) g",
    "INSERT INTO cados (nrserv, situacao, empresa, dtentr, leadtime) VALUES (5000, 1, 1, timestamp '2024-06-01', 3)",
    "INSERT INTO cadped (nrped, situacao) VALUES (77, 0)",
    "INSERT INTO cadpeditem (nrped, nrserv, situacao, quant) VALUES (77, 5000, 0, 10)",
    // position k has key 300000 + k: root 0, children 1-39, their positions 40-1999
    "INSERT INTO cadpos (auto, posicao, nrserv, pai, quant, qtdunit, hierarquia, concluido) OVERRIDING SYSTEM VALUE "
    "SELECT 300000 + k, 300000 + k, 5000, "
    "       CASE WHEN k = 0 THEN 0 WHEN k <= 39 THEN 300000 ELSE 300001 + (k - 40) / 50 END, "
    "       10, 1, CASE WHEN k = 0 THEN '1' WHEN k <= 39 THEN '1.' || lpad(k::text, 2, '0') "
    "                  ELSE '1.' || lpad((1 + (k - 40) / 50)::text, 2, '0') || '.' || lpad((1 + (k - 40) % 50)::text, 2, '0') END, 0 "
    "FROM generate_series(0, 1999) k",
    "INSERT INTO cadseq (auto, nrserv, posicao, sequencia, posto, tempo, tempopreparo, tempounitario, status, concluido, apont2) "
    "OVERRIDING SYSTEM VALUE "
    "SELECT 400000 + (p.auto - 300000) * 5 + j, 5000, p.auto, j * 10, 'P' || (1 + (p.auto + j) % 10), 1, 30, 1.5, "
    "       CASE WHEN j = 1 THEN 'LB' ELSE 'BL' END, 0, NULL "
    "FROM cadpos p, generate_series(1, 5) j WHERE p.nrserv = 5000",
    "INSERT INTO cadexe (programa, posto, quant, executando, inicio, fim) "
    "SELECT s.auto, s.posto, 5, 0, timestamp '2024-03-04 08:00', timestamp '2024-03-04 08:05' "
    "FROM cadseq s, generate_series(1, 2) e WHERE s.nrserv = 5000",
    "INSERT INTO cadfilacarga (nrserv, ordem) VALUES (5000, 1)",
    "ANALYZE",
};
// the state before each timed call: one execution in ten open, its sequence booking ("O"), the
// order in production and queued
const char* const kInicio[] = {
    "UPDATE cadexe e SET executando = CASE WHEN e.auto % 10 = 0 THEN 1 ELSE 0 END, "
    "       fim = CASE WHEN e.auto % 10 = 0 THEN NULL ELSE timestamp '2024-03-04 08:05' END "
    "WHERE e.programa BETWEEN 400000 AND 410000",
    "UPDATE cadseq s SET concluido = 0, status = CASE WHEN s.sequencia = 10 THEN 'LB' ELSE 'BL' END, "
    "       apont2 = CASE WHEN EXISTS (SELECT 1 FROM cadexe e WHERE e.programa = s.auto AND e.executando = 1) "
    "                     THEN 'O' ELSE 'X' END WHERE s.nrserv = 5000",
    "UPDATE cadpos SET concluido = 0 WHERE nrserv = 5000",
    "UPDATE cados SET situacao = 1 WHERE nrserv = 5000",
    "UPDATE cadpeditem SET situacao = 0 WHERE nrserv = 5000",
    "UPDATE cadped SET situacao = 0 WHERE nrped = 77",
    "INSERT INTO cadfilacarga (nrserv, ordem) SELECT 5000, 1 WHERE NOT EXISTS (SELECT 1 FROM cadfilacarga WHERE nrserv = 5000)",
    "DELETE FROM cadprogcarga WHERE seqauto BETWEEN 400000 AND 410000",
    "INSERT INTO cadprogcarga (seqauto, posto) SELECT auto, posto FROM cadseq WHERE nrserv = 5000 AND auto % 10 = 1",
    "VACUUM ANALYZE cadseq, cadexe, cadpos",
};
// clang-format on

bool Executa(QSqlDatabase conexao, const QString& sql, QString* erro)
{
    // QSqlDatabase is a handle, so the copy still works on the caller's connection. Callers pass
    // one statement at a time, which the VACUUM in kInicio needs: PostgreSQL refuses it inside a
    // transaction, and several statements sent in one string form one.
    QSqlQuery q(conexao);
    if (q.exec(sql))
        return true;
    *erro = sql + QStringLiteral(": ") + q.lastError().text();
    return false;
}

bool Prepara(AmbienteBenchmark& ambiente, QString* erro)
{
    RegistraSubsistemas(ambiente.Contexto());
    // The && keeps the data from being loaded when the database could not be prepared.
    return ambiente.PreparaBancoAtualizado(kBanco, erro) && ambiente.Sql(kDados, erro);
}

// One action timed on the context's main data-access object, after the state is reset (not
// timed); the check runs after it.
void Mede(benchmark::State& state, const std::function<void()>& acao,
          const std::function<QString(QSqlDatabase)>& confere,
          const std::function<bool(QSqlDatabase, QString*)>& prepara = {})
{
    QString erro;
    auto db = g_ambiente->AbreBanco(kBanco, &erro);
    if (!db) {
        state.SkipWithError(qPrintable(erro));
        return;
    }
    QSqlDatabase conexao = db->VariavelADODBConnection();
    g_ambiente->Contexto().DBPrincipal = db.get();
    double cpu = 0;
    for (auto _ : state) {
        bool ok = true;
        // The order matters: executions are reset first because the next statement derives apont2
        // from them, 'O' for a sequence with an open execution and 'X' otherwise. Load programs go
        // to the sequence keys ending in 1, that is 400001, 400011 and so on, 1,000 rows. After a
        // failure ok stays false and the rest is skipped, so erro still names the first failing
        // statement.
        for (const char* sql : kInicio)
            ok = ok && Executa(conexao, QLatin1String(sql), &erro);
        // Runs after the common reset because it builds on it: an order can be concluded here only
        // once it is back in production.
        if (ok && prepara)
            ok = prepara(conexao, &erro);
        if (!ok) {
            // SkipWithError does not leave a range-for loop by itself, so the break is required.
            state.SkipWithError(qPrintable(erro));
            break;
        }
        // Both baselines are taken after the reset and the preparation, so boxes and server time
        // from those are not charged to the action. The clock starts last and is read before the
        // second CPU reading, which keeps the CPU readings out of the measured time.
        const int caixas = g_ambiente->Caixas();
        const double cpuAntes = g_ambiente->CpuServidor();
        const auto inicio = std::chrono::steady_clock::now();
        acao();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
        cpu += g_ambiente->CpuServidor() - cpuAntes;
        const QString falha = confere(conexao);
        // A box shown during the action fails the run even when the data is right; if both go
        // wrong, the check's text is the one reported.
        if (!falha.isEmpty() || g_ambiente->Caixas() != caixas) {
            state.SkipWithError(qPrintable(falha.isEmpty() ? QStringLiteral("uma caixa foi mostrada") : falha));
            break;
        }
    }
    // The sum is scaled by 1000 and kAvgIterations divides it by the iteration count: a sum of 0.5
    // over 5 iterations is reported as 100.
    state.counters["cpu_servidor_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    // Cleared before db is destroyed at the end of the function, or the context would keep a
    // dangling pointer. The breaks in the loop also pass through here, which a return inside it
    // would not.
    g_ambiente->Contexto().DBPrincipal = nullptr;
}

QString Um(QSqlDatabase conexao, const QString& sql)
{
    QSqlQuery q(conexao);
    // The failure text contains the query, so it cannot equal an expected value such as "10000/0"
    // and the caller's check fails too.
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("falhou: ") + sql;
    return q.value(0).toString();
}

void BM_FechaOS(benchmark::State& state)
{
    Mede(
        state, [] { ModuloOS::FechaOS(g_ambiente->Contexto(), kOS, true); },
        [](QSqlDatabase c) {
            // Both counts have to match: 2,000 positions with 5 sequences give 10,000 concluded as
            // 'EX', and none may still be 'O'. One missed booking sequence would give "9999/1".
            const QString r = Um(c,
                                 QStringLiteral("SELECT count(*) FILTER (WHERE concluido = 1 AND status = 'EX') "
                                                "|| '/' || count(*) FILTER (WHERE apont2 = 'O') FROM cadseq "
                                                "WHERE nrserv = 5000"));
            return r == QLatin1String("10000/0") ? QString() : QStringLiteral("sequências: ") + r;
        });
}
// UseManualTime makes the library take the value from SetIterationTime; without it the slow reset
// would be part of the result.
BENCHMARK(BM_FechaOS)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Reopening after a conclusion: the sequence states come back from the executions.
void BM_ReabreOS(benchmark::State& state)
{
    Mede(
        state, [] { ModuloOS::ReabreOS(g_ambiente->Contexto(), kOS); },
        [](QSqlDatabase c) {
            // The expected count is 10,000, not zero: the sequences must still stand as concluded
            // after the order is reopened.
            const QString r = Um(c,
                                 QStringLiteral("SELECT count(*) FILTER (WHERE concluido = 1) FROM cadseq "
                                                "WHERE nrserv = 5000"));
            return r == QLatin1String("10000") ? QString() : QStringLiteral("concluídas: ") + r;
        },
        [](QSqlDatabase, QString*) {
            ModuloOS::FechaOS(g_ambiente->Contexto(), kOS, true);
            return true;
        });
}
BENCHMARK(BM_ReabreOS)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_VoltaPraProducaoOS(benchmark::State& state)
{
    Mede(
        state, [] { ModuloOS::VoltaPraProducaoOS(g_ambiente->Contexto(), kOS); },
        [](QSqlDatabase c) {
            const QString r = Um(c, QStringLiteral("SELECT situacao FROM cadpeditem WHERE nrserv = 5000"));
            return r == QLatin1String("0") ? QString() : QStringLiteral("linha do pedido: ") + r;
        },
        [](QSqlDatabase, QString*) {
            // The reset has just put the order in production, so it is concluded again, untimed,
            // to give the action something to return.
            ModuloOS::FechaOS(g_ambiente->Contexto(), kOS, true);
            return true;
        });
}
BENCHMARK(BM_VoltaPraProducaoOS)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NumeraAcabadas(benchmark::State& state)
{
    Mede(
        state, [] { ModuloOS::NumeraAcabadas(g_ambiente->Contexto(), kOS); },
        [](QSqlDatabase c) {
            // Over 2,000 positions, a maximum of 2000 with 2000 distinct values means the numbers
            // run from 1 without gap or duplicate. The cast makes max compare numbers; as text,
            // '999' would rank above '2000'.
            const QString r = Um(c,
                                 QStringLiteral("SELECT max(acabada::integer) || '/' || count(DISTINCT acabada) "
                                                "FROM cadpos WHERE nrserv = 5000"));
            return r == QLatin1String("2000/2000") ? QString() : QStringLiteral("números: ") + r;
        },
        [](QSqlDatabase c, QString* erro) {
            // The common reset leaves acabada alone, so without this the second iteration would
            // find the positions already numbered.
            return Executa(c, QStringLiteral("UPDATE cadpos SET acabada = NULL WHERE nrserv = 5000"), erro);
        });
}
BENCHMARK(BM_NumeraAcabadas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // The cases set no repetitions themselves, so the flag gives each of them three. g_ambiente is
    // still null here and nothing else assigns it, so this call has to fill it before a case runs.
    return AmbienteBenchmark::ExecutaPrograma(
        argc, argv, {"--benchmark_repetitions=3"}, g_ambiente,
        [](AmbienteBenchmark& a, QString* erro) { return Prepara(a, erro); }, true);
}
