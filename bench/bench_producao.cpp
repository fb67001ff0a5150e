// The production server objects on a shop's worth of data: 200 service orders of 25 positions
// (root, 4 children, 20 grandchildren), 4 sequences a position (20,000), 10 executions a sequence
// (200,000), outside-service items and reject requests; and one order of 1,000 positions with
// 5,000 sequences for the position tree. The database is upgraded and keyed once,
// as a start-up leaves it; the cases run with and without the indexes of our own that the key
// catalogue does not list (CadPos.Pai, CadSolServItem.Programa, CadFatTez.AutoPos).
#include "bench/AmbienteBenchmark.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "scheduling/RegistroScheduling.h"
#include "scheduling/tests/ReferenciaHierarquia.h"

#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

// Times the server's functions and one load-style query against a generated shop database, and can
// turn three of its indexes on or off between cases. main hands the environment pointer and
// Prepara to ExecutaPrograma; Prepara fills the database, and the cases then open it by the name
// in kBanco. A case sets up its connection first, times one q.exec through Cronometra and passes
// the seconds to SetIterationTime, so counting rows, resetting paths and vacuuming stay outside
// the result. Indexes, rows and paths live in the shared database and outlast a case, which is why
// cases set the state they depend on before their loop.
AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_producao");

// clang-format off
const char* const kDados[] = {
    "INSERT INTO cademp (codigo) VALUES (1)",
    "INSERT INTO cadgrumaq (codigo, descricao, tipo) VALUES (1, 'Corte', 1), (2, 'Expedição', 2), (3, 'Terceiros', 3)",
    "INSERT INTO cadposto (codigo, descricao, tipo, horas) "
    "SELECT 'P' || g, 'Posto ' || g, CASE WHEN g <= 16 THEN 1 WHEN g <= 18 THEN 2 ELSE 3 END, 8 FROM generate_series(1, 20) g",
    "INSERT INTO cadunidade (unidade, inteiro) VALUES ('PC', 1), ('KG', 0)",
    "INSERT INTO cados (nrserv, situacao, empresa, dtentr) "
    "SELECT g, 1, 1, timestamp '2024-03-01' + g * interval '1 day' FROM generate_series(1, 200) g",
    // position k of order o has key (o - 1) * 25 + k + 1: root 0, children 1-4, grandchildren 5-24
    "INSERT INTO cadpos (auto, nrserv, pai, quant, qtdunit, unidade, bruta) OVERRIDING SYSTEM VALUE "
    "SELECT (o - 1) * 25 + k + 1, o, "
    "       CASE WHEN k = 0 THEN 0 WHEN k <= 4 THEN (o - 1) * 25 + 1 ELSE (o - 1) * 25 + (k - 5) / 5 + 2 END, "
    "       CASE WHEN k = 0 THEN 10 WHEN k <= 4 THEN 20 ELSE 40 END, "
    "       CASE WHEN k = 0 THEN 10 ELSE 2 END, CASE WHEN k % 2 = 0 THEN 'PC' ELSE 'KG' END, 'D' || (k * 7919 % 25) "
    "FROM generate_series(1, 200) o, generate_series(0, 24) k",
    // steps 10 to 40; every fifth position sends step 30 out, roots ship at step 40
    "INSERT INTO cadseq (auto, nrserv, posicao, sequencia, posto, tempo, tempopreparo, tempounitario, status, concluido, "
    "                    data, codtrat, vlrunit, custo) OVERRIDING SYSTEM VALUE "
    "SELECT (p.auto - 1) * 4 + j, p.nrserv, p.auto, j * 10, "
    "       CASE WHEN j = 3 AND p.auto % 5 = 0 THEN 'P' || (19 + p.auto % 2) "
    "            WHEN j = 4 AND p.pai = 0 THEN 'P17' ELSE 'P' || (1 + (p.auto + j) % 16) END, "
    "       1.5, 30, 1.5, 'LB', 0, timestamp '2024-03-01' + (p.auto % 60) * interval '1 day', "
    "       NULL, 0.8, 30 "
    "FROM cadpos p, generate_series(1, 4) j",
    "INSERT INTO cadexe (programa, posto, quant, executando, inicio, fim, custohora) "
    "SELECT s.auto, s.posto, 1 + (s.auto + e) % 3, CASE WHEN e = 10 THEN 1 ELSE 0 END, "
    "       timestamp '2024-03-04 08:00' + (s.auto % 500) * interval '1 hour' + e * interval '7 minutes', "
    "       CASE WHEN e = 10 THEN NULL ELSE timestamp '2024-03-04 08:05' + (s.auto % 500) * interval '1 hour' "
    "                                        + e * interval '7 minutes' END, 60 "
    "FROM cadseq s, generate_series(1, 10) e",
    "INSERT INTO cadsolserv (codigo, envio) OVERRIDING SYSTEM VALUE VALUES (1, 1), (2, 0)",
    "INSERT INTO cadsolservitem (codsol, programa, quant, qrlfat) "
    "SELECT d, s.auto, CASE WHEN d = 1 THEN 12 ELSE -8 END, 0 "
    "FROM cadseq s JOIN cadposto t ON t.codigo = s.posto, generate_series(1, 2) d WHERE t.tipo = 3",
    "INSERT INTO cadsolrefugo (criadopor, programa, qtd, situacao, defeito, motivo, causa, qtdrejeitada, idlocalaprovada) "
    "SELECT 1, g * 37 % 20000 + 1, 1, g % 2, 1, 1, 'bench', 1, 1 FROM generate_series(1, 500) g",
    "INSERT INTO cadfattez (autopos, quant) SELECT (o - 1) * 25 + 1, 2 FROM generate_series(1, 200) o",
    // one order of 1,000 positions (root, 27 children of 36 each), 5 sequences a position
    "INSERT INTO cados (nrserv, situacao, empresa) VALUES (9999, 1, 1)",
    "INSERT INTO cadpos (auto, nrserv, pai, quant, qtdunit, bruta) OVERRIDING SYSTEM VALUE "
    "SELECT 100000 + k, 9999, CASE WHEN k = 0 THEN 0 WHEN k <= 27 THEN 100000 ELSE 100000 + 1 + (k - 28) / 36 END, "
    "       1, CASE WHEN k = 0 THEN 3 ELSE 2 END, 'B' || (k * 7919 % 101) FROM generate_series(0, 999) k",
    "INSERT INTO cadseq (auto, nrserv, posicao, sequencia, posto, tempo, tempopreparo, tempounitario, status, concluido) "
    "OVERRIDING SYSTEM VALUE "
    "SELECT 200000 + (p.auto - 100000) * 5 + j, 9999, p.auto, j * 10, 'P' || (1 + (p.auto + j) % 16), 1, 30, 1.5, 'LB', 0 "
    "FROM cadpos p, generate_series(1, 5) j WHERE p.nrserv = 9999",
    "INSERT INTO cadexe (programa, posto, quant, executando, inicio, fim) "
    "SELECT s.auto, s.posto, 1, 0, timestamp '2024-03-04 08:00', timestamp '2024-03-04 08:05' "
    "FROM cadseq s WHERE s.nrserv = 9999",
    "ANALYZE",
};
// clang-format on

struct IndiceProprio {
    // Both names are spliced into SQL text as they stand and compared with the catalogue, so they
    // must be lower-case plain identifiers. PostgreSQL stores an unquoted Pai as pai, and a search
    // for attname = 'Pai' would find nothing.
    const char* tabela;
    const char* coluna;
};
// These columns are looked up by the parent, sequence or position they point to. An entry added
// here is switched by DefineIndicesProprios, but its table must also join the ANALYZE list at the
// end of that function.
const IndiceProprio kIndicesProprios[] = {{"cadpos", "pai"}, {"cadsolservitem", "programa"}, {"cadfattez", "autopos"}};

// Runs one statement on the caller's connection; the QSqlDatabase passed by value is a handle to
// that same connection, not a new one. On failure erro receives the statement and the driver's
// message, on success it keeps its old content, so the return value is what tells the two apart.
bool Executa(QSqlDatabase conexao, const QString& sql, QString* erro)
{
    QSqlQuery q(conexao);
    if (q.exec(sql))
        return true;
    *erro = sql + QStringLiteral(": ") + q.lastError().text();
    return false;
}

// The indexes of our own on or off: off drops every index whose only key column is the column.
bool DefineIndicesProprios(QSqlDatabase conexao, bool ligados, QString* erro)
{
    // The state is made to match the flag whatever the previous case left: an index already there
    // is not created twice, and a missing one gives the drop nothing to do. The first failure
    // returns at once, with the earlier tables already changed.
    for (const IndiceProprio& i : kIndicesProprios) {
        const QString tabela = QLatin1String(i.tabela), coluna = QLatin1String(i.coluna);
        if (ligados) {
            QSqlQuery q(conexao);
            // indkey[0] is the first key column and indnkeyatts = 1 demands that it be the sole
            // one, so an index on (pai, nrserv) does not count as an index on pai. INCLUDE columns
            // are not key columns and do not disqualify an index.
            q.exec(QStringLiteral("SELECT 1 FROM pg_index x JOIN pg_attribute a ON a.attrelid = x.indrelid "
                                  "AND a.attnum = x.indkey[0] WHERE x.indrelid = '%1'::regclass AND x.indnkeyatts = 1 "
                                  "AND a.attname = '%2'")
                       .arg(tabela, coluna));
            // No row means no such index under any name, and then ix_cadpos_pai, for example, is
            // created. Searching by column instead of by name keeps an index the upgrade made
            // under another name from being doubled.
            if (!q.next()
                && !Executa(conexao, QStringLiteral("CREATE INDEX ix_%1_%2 ON %1 (%2)").arg(tabela, coluna), erro))
                return false;
        } else {
            QSqlQuery q(conexao);
            // The same test as above, but returning index names, since the index to drop may not
            // carry the ix_ name used here. An index that backs a primary key or unique constraint
            // would match too, and PostgreSQL refuses to drop that one, which ends in the error
            // return.
            q.exec(QStringLiteral("SELECT c.relname FROM pg_index x JOIN pg_class c ON c.oid = x.indexrelid "
                                  "JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = x.indkey[0] "
                                  "WHERE x.indrelid = '%1'::regclass AND x.indnkeyatts = 1 AND a.attname = '%2'")
                       .arg(tabela, coluna));
            // The names are gathered before the first DROP, so the catalogue is not being read
            // while it is changed.
            QStringList nomes;
            while (q.next())
                nomes << q.value(0).toString();
            for (const QString& nome : nomes)
                if (!Executa(conexao, QStringLiteral("DROP INDEX \"%1\"").arg(nome), erro))
                    return false;
        }
    }
    // Runs after either change so that the planner's statistics are fresh for both settings and
    // the comparison shows the indexes, not stale estimates.
    return Executa(conexao, QStringLiteral("ANALYZE cadpos, cadsolservitem, cadfattez"), erro);
}

// The steps depend on their order: the inserts need the tables that the upgrade leaves. The &&
// stops at the first failure, whose text is then the one in erro.
bool Prepara(AmbienteBenchmark& ambiente, QString* erro)
{
    RegistraScheduling(ambiente.Contexto());
    // kDados runs from top to bottom, as cadseq is built from cadpos and cadexe from cadseq. Keys
    // are computed, not generated: order 2 has root position (2 - 1) * 25 + 1 = 26, and position
    // 26 has sequences (26 - 1) * 4 + j, that is 101 to 104. The large order comes last, so the
    // executions and outside items generated for the 200 orders do not touch it.
    return ambiente.PreparaBancoAtualizado(kBanco, erro) && ambiente.Sql(kDados, erro);
}

// Gives back the wall time of f in seconds, the unit SetIterationTime takes, and puts f's own
// result in ok. The time is returned for a failed call too, so callers must look at ok before
// trusting it. steady_clock does not jump when the system clock is adjusted.
double Cronometra(const std::function<bool()>& f, bool* ok)
{
    const auto inicio = std::chrono::steady_clock::now();
    *ok = f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// The server's CPU time over the timed calls, in ms a call: on a shared machine the wall time
// also holds the waits for a core, this does not (clock-tick grain, averaged over the calls).
struct CpuServidorPorChamada {
    // Seconds added up over all Antes/Depois pairs of one run of a case.
    double total = 0;
    // Reading taken by the latest Antes; a Depois without its own Antes would count the time since
    // an older reading again.
    double inicio = 0;
    void Antes() { inicio = g_ambiente->CpuServidor(); }
    void Depois() { total += g_ambiente->CpuServidor() - inicio; }
    void Registra(benchmark::State& state) const
    {
        // kAvgIterations divides by the iteration count, so this must be called after the loop
        // with the sum and not with an average: 0.25 s over 5 calls is 250 / 5 = 50 ms a call.
        state.counters["cpu_servidor_ms"] = benchmark::Counter(total * 1000, benchmark::Counter::kAvgIterations);
    }
};

// A load-style query: the quantity still to make of every sequence.
void BM_CargaComQtdApontada(benchmark::State& state)
{
    QString erro;
    auto db = g_ambiente->AbreBanco(kBanco, &erro);
    if (!db) {
        state.SkipWithError(qPrintable(erro));
        return;
    }
    QSqlDatabase conexao = db->VariavelADODBConnection();
    // Argument 1 runs with the three indexes, 0 without them. This is done before the loop, so
    // building or dropping them is not measured.
    if (!DefineIndicesProprios(conexao, state.range(0) != 0, &erro)) {
        state.SkipWithError(qPrintable(erro));
        return;
    }
    for (auto _ : state) {
        QSqlQuery q(conexao);
        bool ok = false;
        // The clock covers exec alone; the rows are walked afterwards.
        const double s = Cronometra(
            [&] {
                return q.exec(QStringLiteral(
                    "SELECT s.auto, s.posto, s.data, s.tempo * (p.quant - get_qtd_apontada_programa(s.auto)) "
                    "FROM cadseq s JOIN cadpos p ON p.auto = s.posicao "
                    "JOIN cados o ON o.nrserv = p.nrserv WHERE s.concluido = 0 AND o.situacao = 1 AND o.nrserv <= "
                    "200"));
            },
            &ok);
        int linhas = 0;
        while (q.next())
            ++linhas;
        state.SetIterationTime(s);
        // 200 orders * 25 positions * 4 sequences = 20,000 rows, all open. The limit nrserv <= 200
        // keeps out order 9999, whose 5,000 sequences would otherwise join in. Changing the
        // generated data means changing this number, here and in the update case below.
        if (!ok || linhas != 20000) {
            state.SkipWithError("a consulta de carga falhou");
            // SkipWithError does not leave the loop by itself, so the break is needed to stop
            // measuring.
            break;
        }
    }
}
// UseManualTime makes the report use the seconds given to SetIterationTime instead of the length
// of the loop body.
BENCHMARK(BM_CargaComQtdApontada)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The bulk refresh of every sequence's released quantity.
void BM_AtualizaQtdLiberada(benchmark::State& state)
{
    QString erro;
    auto db = g_ambiente->AbreBanco(kBanco, &erro);
    if (!db) {
        state.SkipWithError(qPrintable(erro));
        return;
    }
    QSqlDatabase conexao = db->VariavelADODBConnection();
    if (!DefineIndicesProprios(conexao, state.range(0) != 0, &erro)) {
        state.SkipWithError(qPrintable(erro));
        return;
    }
    for (auto _ : state) {
        QSqlQuery q(conexao);
        bool ok = false;
        const double s = Cronometra(
            [&] {
                return q.exec(QStringLiteral(
                    "UPDATE cadseq SET qtdliberada = get_qtd_liberada_programa(auto) WHERE nrserv <= 200"));
            },
            &ok);
        state.SetIterationTime(s);
        // An UPDATE counts the rows it matched, even where the new value equals the old, so
        // repeated iterations still report 20,000.
        if (!ok || q.numRowsAffected() != 20000) {
            state.SkipWithError(qPrintable(q.lastError().text()));
            break;
        }
        // Each update leaves 20,000 dead row versions behind, and without this the next iteration
        // would work on a larger table than the one before. VACUUM cannot run inside a transaction
        // block, so this connection must not have one open here.
        Executa(conexao, QStringLiteral("VACUUM cadseq"), &erro);
    }
}
BENCHMARK(BM_AtualizaQtdLiberada)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Renumbering the 1,000-position order: the procedure (argument 0) and the scan-and-restart loop
// it replaced (argument 1), from paths emptied before each run; and the procedure on the order as
// it numbered it (argument 2), as on a save that changes no path.
void BM_MontaHierarquiaPosicao(benchmark::State& state)
{
    QString erro;
    auto db = g_ambiente->AbreBanco(kBanco, &erro);
    if (!db) {
        state.SkipWithError(qPrintable(erro));
        return;
    }
    QSqlDatabase conexao = db->VariavelADODBConnection();
    // The reference function is called through pg_temp, a schema that belongs to one session, so
    // it has to be created on the same connection that calls it later.
    if (!Executa(conexao, QLatin1String(kReferenciaMontaHierarquia), &erro)) {
        state.SkipWithError(qPrintable(erro));
        return;
    }
    const bool numerada = state.range(0) == 2;
    const QString chamada = state.range(0) == 1 ? QStringLiteral("SELECT pg_temp.ref_monta_hierarquia(9999, 0)")
                                                : QStringLiteral("SELECT pmontahierarquiaposicao(9999, 0)");
    // Numbers the order once, untimed, so that even the first timed call of argument 2 finds its
    // paths in place.
    if (numerada)
        Executa(conexao, chamada, &erro);
    CpuServidorPorChamada cpu;
    for (auto _ : state) {
        // Arguments 0 and 1 need this before each call, because the previous call has just filled
        // the paths. It stands before cpu.Antes() and the clock, so neither figure includes it.
        if (!numerada)
            Executa(conexao, QStringLiteral("UPDATE cadpos SET hierarquia = NULL, etapa = NULL WHERE nrserv = 9999"),
                    &erro);
        QSqlQuery q(conexao);
        bool ok = false;
        // Antes and Depois enclose just the call, so the resetting UPDATE does not enter the
        // server's CPU figure.
        cpu.Antes();
        const double s = Cronometra([&] { return q.exec(chamada); }, &ok);
        cpu.Depois();
        state.SetIterationTime(s);
        if (!ok) {
            state.SkipWithError(qPrintable(q.lastError().text()));
            break;
        }
    }
    cpu.Registra(state);
}
BENCHMARK(BM_MontaHierarquiaPosicao)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Quantities carried down from the root of that order, 5,000 sequences refreshed.
void BM_AtualizaQuantidadePosicao(benchmark::State& state)
{
    QString erro;
    auto db = g_ambiente->AbreBanco(kBanco, &erro);
    if (!db) {
        state.SkipWithError(qPrintable(erro));
        return;
    }
    QSqlDatabase conexao = db->VariavelADODBConnection();
    // Numbers the order first, so the case starts from the same paths whether it runs after the
    // others or is picked alone by a filter.
    Executa(conexao, QStringLiteral("SELECT pmontahierarquiaposicao(9999, 0)"), &erro);
    CpuServidorPorChamada cpu;
    for (auto _ : state) {
        QSqlQuery q(conexao);
        bool ok = false;
        cpu.Antes();
        const double s = Cronometra(
            [&] { return q.exec(QStringLiteral("SELECT pposicao_atualiza_quantidade(100000)")); }, &ok);
        cpu.Depois();
        state.SetIterationTime(s);
        if (!ok) {
            state.SkipWithError(qPrintable(q.lastError().text()));
            break;
        }
    }
    cpu.Registra(state);
}
BENCHMARK(BM_AtualizaQuantidadePosicao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // The flag list supplies three repetitions for the cases here. g_ambiente starts as null and
    // nothing else in this program assigns it, so no case may run before this call has set it.
    const int r = AmbienteBenchmark::ExecutaPrograma(
        argc, argv, {"--benchmark_repetitions=3"}, g_ambiente,
        [](AmbienteBenchmark& a, QString* erro) { return Prepara(a, erro); }, true);
    return r;
}
