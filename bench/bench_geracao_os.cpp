// Service-order generation and copies at size: an internal order of 200 lines whose orders copy
// a matrix of 10 positions and 50 sequences; the same 200 lines filled from a project item of 10
// technical sheets; the copy of a 2,000-position, 10,000-sequence order. The database is upgraded
// and keyed once, every subsystem registered, as a start-up leaves it.
#include "bench/AmbienteBenchmark.h"
#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "registro/RegistroSubsistemas.h"
#include "serviceorders/modulo/ModuloOSCopia.h"
#include "serviceorders/modulo/ModuloOSGeraOS.h"

#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_geracao_os");
constexpr int kPedidoMatriz = 77;
constexpr int kPedidoFicha = 78;
constexpr int kPedido1000 = 79;
constexpr int kOrigem = 5000;
// What a generation wrote, independent of the numbers drawn: each position by its order's line,
// its path, quantities and description; each sequence by its position's path, step, workstation,
// times, status and released quantity; each material line by its position's path.
const char* const kResumoGerado =
    "SELECT md5(string_agg(t, '|' ORDER BY t)) FROM ("
    " SELECT i.item || ':P:' || p.hierarquia || ':' || p.quant || ':' || coalesce(p.qtdunit, 0) || ':' || "
    "        coalesce(p.descricao, '') || ':' || p.concluido || ':' || coalesce(q.hierarquia, '-') AS t"
    " FROM cadpos p JOIN cados o ON o.nrserv = p.nrserv JOIN cadpeditem i ON i.auto = o.autopeditem"
    " LEFT JOIN cadpos q ON q.auto = p.pai WHERE p.nrserv > 10000"
    " UNION ALL SELECT i.item || ':S:' || p.hierarquia || ':' || s.sequencia || ':' || coalesce(s.posto, '') || ':' || "
    "        coalesce(s.tempo, 0) || ':' || coalesce(s.tempopreparo, 0) || ':' || coalesce(s.tempounitario, 0) || ':' || "
    "        coalesce(s.status, '') || ':' || s.qtdliberada || ':' || s.concluido"
    " FROM cadseq s JOIN cadpos p ON p.auto = s.posicao JOIN cados o ON o.nrserv = p.nrserv"
    " JOIN cadpeditem i ON i.auto = o.autopeditem WHERE s.nrserv > 10000"
    " UNION ALL SELECT i.item || ':M:' || p.hierarquia || ':' || m.codigo || ':' || m.quant || ':' || "
    "        coalesce((SELECT s.sequencia FROM cadseq s WHERE s.auto = m.programa), 0)"
    " FROM cadositem m JOIN cadpos p ON p.auto = m.autopos JOIN cados o ON o.nrserv = p.nrserv"
    " JOIN cadpeditem i ON i.auto = o.autopeditem WHERE p.nrserv > 10000) x";
QString g_resumo1000;
constexpr int kDestino = 5001;

// clang-format off
const char* const kDados[] = {
    "INSERT INTO cademp (codigo) OVERRIDING SYSTEM VALUE VALUES (1) ON CONFLICT DO NOTHING",
    "INSERT INTO cadcli (codicli) VALUES (1) ON CONFLICT DO NOTHING",
    "INSERT INTO cadgrumaq (codigo, descricao, tipo) VALUES (1, 'Inspeção', 1), (2, 'Expedição', 2),"
    " (3, 'Terceiros', 3), (4, 'Corte', 4)",
    "INSERT INTO cadposto (codigo, descricao, tipo, horas, empresa) VALUES ('INSP', 'Inspeção', 1, 8, 1),"
    " ('EXPED', 'Expedição', 2, 8, 1), ('TERC', 'Terceiros', 3, 8, 1)",
    "INSERT INTO cadposto (codigo, descricao, tipo, horas, empresa) "
    "SELECT 'P' || g, 'Posto ' || g, 4, 8, 1 FROM generate_series(1, 10) g",
    "INSERT INTO cadpro (codigo, descricao, tipoproduto, formato, unidade, coeficiente, largura, comprimento) "
    "VALUES ('CH-1', 'Chapa', 1, 0, 'KG', 7.85, 1000, 2000), ('AG-1', 'Parafuso', 2, NULL, 'PC', NULL, NULL, NULL)",
    // the matrix: a root and 9 children, 5 steps each, one material line and one dimension each
    "INSERT INTO cados (nrserv, situacao, empresa, cliente, matriz, interno) VALUES (9000, 0, 1, 1, 1, 'MAT')",
    "INSERT INTO cadpos (auto, posicao, nrserv, pai, quant, qtdunit, hierarquia, descricao) OVERRIDING SYSTEM VALUE "
    "SELECT 200000 + k, 200000 + k, 9000, CASE WHEN k = 0 THEN 0 ELSE 200000 END, CASE WHEN k = 0 THEN 1 ELSE 2 END, "
    "       CASE WHEN k = 0 THEN 1 ELSE 2 END, CASE WHEN k = 0 THEN '1' ELSE '1.' || k END, 'Matriz ' || k "
    "FROM generate_series(0, 9) k",
    "INSERT INTO cadseq (nrserv, posicao, sequencia, posto, tempopreparo, tempounitario, status) "
    "SELECT 9000, p.auto, j * 10, 'P' || j, 30, 1.5, 'BL' FROM cadpos p, generate_series(1, 5) j WHERE p.nrserv = 9000",
    "INSERT INTO cadositem (autopos, codigo, tipoproduto, quant, programa) "
    "SELECT p.auto, 'CH-1', '1', 1.5, (SELECT min(s.auto) FROM cadseq s WHERE s.posicao = p.auto) "
    "FROM cadpos p WHERE p.nrserv = 9000",
    "INSERT INTO cadposdim (autopos, item, especificacao) SELECT auto, 1, 'Cota' FROM cadpos WHERE nrserv = 9000",
    // the project item of 10 sheets: sheet k has 3 operations, its main material and an aggregate
    "INSERT INTO cadficha (nrorc, cliente, desenho, denominacao, vendedor) "
    "SELECT 700 + k, 1, 'FIC-' || k, 'Peça ' || k, 1 FROM generate_series(0, 9) k",
    "INSERT INTO caditemorc (nrorc, tipo, par1, par8, par10) "
    "SELECT 700 + k, 'PT', 'P' || j, 50, j FROM generate_series(0, 9) k, generate_series(1, 3) j",
    "INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par4, par5, par8) "
    "SELECT 700 + k, 'MP', 'CH-1', 0, 5, 100, 200, 3 FROM generate_series(0, 9) k",
    "INSERT INTO caditemorc (nrorc, tipo, par1, par3, par8) "
    "SELECT 700 + k, 'AG', 'AG-1', 4, 0.5 FROM generate_series(0, 9) k",
    "INSERT INTO cadprojeto (id_projeto, codicli, descricao) OVERRIDING SYSTEM VALUE VALUES (60, 1, 'Projeto')",
    "INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, hierarquia, quant, quantfinal) "
    "OVERRIDING SYSTEM VALUE "
    "SELECT 8000 + k, 60, 700 + k, CASE WHEN k = 0 THEN 0 ELSE 8000 END, CASE WHEN k = 0 THEN '1' ELSE '1.' || k END, "
    "       CASE WHEN k = 0 THEN 1 ELSE 2 END, CASE WHEN k = 0 THEN 1 ELSE 2 END FROM generate_series(0, 9) k",
    // the two internal orders of 200 lines
    "INSERT INTO cadped (nrped, codcli, empresa, situacao, praent) VALUES (77, 1, 1, 0, timestamp '2099-01-10'),"
    " (78, 1, 1, 0, timestamp '2099-01-10')",
    "INSERT INTO cadpeditem (nrped, item, situacao, quant, qtdlib, desenho) "
    "SELECT 77, g, 0, 3, 0, 'MAT' FROM generate_series(1, 200) g",
    "INSERT INTO cadpeditem (nrped, item, situacao, quant, qtdlib, desenho, id_proorc) "
    "SELECT 78, g, 0, 3, 0, 'FIC-0', 8000 FROM generate_series(1, 200) g",
    // the order to copy: 2,000 positions (a root, 39 children of 50 positions each), 5 steps each
    "INSERT INTO cados (nrserv, situacao, empresa) VALUES (5000, 0, 1), (5001, 0, 1)",
    "INSERT INTO cadpos (auto, posicao, nrserv, pai, quant, qtdunit, hierarquia) OVERRIDING SYSTEM VALUE "
    "SELECT 300000 + k, 300000 + k, 5000, "
    "       CASE WHEN k = 0 THEN 0 WHEN k <= 39 THEN 300000 ELSE 300001 + (k - 40) / 50 END, "
    "       10, 1, CASE WHEN k = 0 THEN '1' WHEN k <= 39 THEN '1.' || lpad(k::text, 2, '0') "
    "                  ELSE '1.' || lpad((1 + (k - 40) / 50)::text, 2, '0') || '.' || lpad((1 + (k - 40) % 50)::text, 2, '0') END "
    "FROM generate_series(0, 1999) k",
    "INSERT INTO cadseq (nrserv, posicao, sequencia, posto, tempopreparo, tempounitario, status) "
    "SELECT 5000, p.auto, j * 10, 'P' || j, 30, 1.5, 'BL' FROM cadpos p, generate_series(1, 5) j WHERE p.nrserv = 5000",
    "INSERT INTO cadositem (autopos, codigo, tipoproduto, quant, programa) "
    "SELECT p.auto, 'CH-1', '1', 1.5, (SELECT min(s.auto) FROM cadseq s WHERE s.posicao = p.auto) "
    "FROM cadpos p WHERE p.nrserv = 5000",
    // a product of three levels (a root, three assemblies, two parts each) with a routing of five
    // operations on every position and a material line each, and an internal order of 1,000 lines of it
    "INSERT INTO cados (nrserv, situacao, empresa, cliente, matriz, interno) VALUES (9001, 0, 1, 1, 1, 'MAT3')",
    "INSERT INTO cadpos (auto, posicao, nrserv, pai, quant, qtdunit, hierarquia, descricao) OVERRIDING SYSTEM VALUE "
    "SELECT 210000 + k, 210000 + k, 9001, CASE WHEN k = 0 THEN 0 WHEN k <= 3 THEN 210000 ELSE 210001 + (k - 4) / 2 END, "
    "       CASE WHEN k = 0 THEN 1 WHEN k <= 3 THEN 2 ELSE 4 END, CASE WHEN k = 0 THEN 1 ELSE 2 END, "
    "       CASE WHEN k = 0 THEN '1' WHEN k <= 3 THEN '1.' || k ELSE '1.' || (1 + (k - 4) / 2) || '.' || (1 + (k - 4) % 2) END, "
    "       'Nível ' || k FROM generate_series(0, 9) k",
    "INSERT INTO cadseq (nrserv, posicao, sequencia, posto, tempopreparo, tempounitario, status) "
    "SELECT 9001, p.auto, j * 10, 'P' || (1 + (p.auto + j) % 10), 20 + j, 0.5 * j, 'BL' "
    "FROM cadpos p, generate_series(1, 5) j WHERE p.nrserv = 9001",
    "INSERT INTO cadositem (autopos, codigo, tipoproduto, quant, programa) "
    "SELECT p.auto, CASE WHEN p.pai = 0 THEN 'AG-1' ELSE 'CH-1' END, CASE WHEN p.pai = 0 THEN '2' ELSE '1' END, 1.5, "
    "       (SELECT min(s.auto) FROM cadseq s WHERE s.posicao = p.auto) FROM cadpos p WHERE p.nrserv = 9001",
    "INSERT INTO cadped (nrped, codcli, empresa, situacao, praent) VALUES (79, 1, 1, 0, timestamp '2099-01-10')",
    "INSERT INTO cadpeditem (nrped, item, situacao, quant, qtdlib, desenho) "
    "SELECT 79, g, 0, 1 + g % 4, 0, 'MAT3' FROM generate_series(1, 1000) g",
    "INSERT INTO cadpartez DEFAULT VALUES",
    "UPDATE cadpartez SET geraosprogauto = 1, geraosultorc = 1, ultos = 10000",
    "ANALYZE",
};
// clang-format on

// The orders made by a round are taken away (not timed), and the lines are open again.
const char* const kLimpa[] = {
    "DELETE FROM cadseqlk WHERE autoseq IN (SELECT auto FROM cadseq WHERE nrserv > 10000 OR nrserv = 5001)",
    "DELETE FROM cadositem WHERE autopos IN (SELECT auto FROM cadpos WHERE nrserv > 10000 OR nrserv = 5001)",
    "DELETE FROM cadposdim WHERE autopos IN (SELECT auto FROM cadpos WHERE nrserv > 10000 OR nrserv = 5001)",
    "DELETE FROM cadseq WHERE nrserv > 10000 OR nrserv = 5001",
    "DELETE FROM cadpos WHERE nrserv > 10000 OR nrserv = 5001",
    "DELETE FROM cados WHERE nrserv > 10000",
    "UPDATE cadpeditem SET nrserv = NULL, qtdos = 0, id_proorc = CASE WHEN nrped = 78 THEN 8000 END, nrorc = NULL",
    "UPDATE cadpartez SET ultos = 10000",
    "VACUUM ANALYZE cados, cadpos, cadseq, cadositem, cadpeditem",
};

bool Prepara(AmbienteBenchmark& ambiente, QString* erro)
{
    RegistraSubsistemas(ambiente.Contexto());
    return ambiente.PreparaBancoAtualizado(kBanco, erro) && ambiente.Sql(kDados, erro);
}

QString Um(QSqlDatabase conexao, const QString& sql)
{
    QSqlQuery q(conexao);
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("falhou: ") + sql + QStringLiteral(" ") + q.lastError().text();
    return q.value(0).toString();
}

// Orders, positions, sequences and material lines the generation wrote ("o/p/s/i").
QString ContagemGerada(QSqlDatabase c)
{
    return Um(c, QStringLiteral("SELECT count(DISTINCT p.nrserv) || '/' || count(*) || '/' || "
                                "(SELECT count(*) FROM cadseq WHERE nrserv > 10000) || '/' || "
                                "(SELECT count(*) FROM cadositem i JOIN cadpos q ON q.auto = i.autopos "
                                " WHERE q.nrserv > 10000) "
                                "FROM cadpos p WHERE p.nrserv > 10000"));
}

// One action timed on the context's main data-access object after the clean-up; the check runs
// after it. Caixas is how many boxes the action itself shows (the closing message).
void Mede(benchmark::State& state, const std::function<void()>& acao, const std::function<QString(QSqlDatabase)>& confere,
          int caixasEsperadas)
{
    QString erro;
    auto db = g_ambiente->AbreBanco(kBanco, &erro);
    if (!db) {
        state.SkipWithError(qPrintable(erro));
        return;
    }
    QSqlDatabase conexao = db->VariavelADODBConnection();
    ContextoSistema& ctx = g_ambiente->Contexto();
    ctx.DBPrincipal = db.get();
    EsqueceParametros();
    double cpu = 0;
    for (auto _ : state) {
        bool ok = true;
        for (const char* sql : kLimpa) {
            QSqlQuery q(conexao);
            if (!q.exec(QLatin1String(sql))) {
                erro = QLatin1String(sql) + QStringLiteral(": ") + q.lastError().text();
                ok = false;
                break;
            }
        }
        if (!ok) {
            state.SkipWithError(qPrintable(erro));
            break;
        }
        const int caixas = g_ambiente->Caixas();
        const double cpuAntes = g_ambiente->CpuServidor();
        const auto inicio = std::chrono::steady_clock::now();
        acao();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
        cpu += g_ambiente->CpuServidor() - cpuAntes;
        const QString falha = confere(conexao);
        if (!falha.isEmpty() || g_ambiente->Caixas() != caixas + caixasEsperadas) {
            state.SkipWithError(qPrintable(falha.isEmpty() ? QStringLiteral("caixas a mais") : falha));
            break;
        }
    }
    state.counters["cpu_servidor_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    ctx.DBPrincipal = nullptr;
}

// 200 lines, each order a copy of the 10-position, 50-sequence matrix.
void BM_GeraOSPedidoMatriz(benchmark::State& state)
{
    Mede(
        state, [] { ModuloOS::GeraOSPedido(g_ambiente->Contexto(), kPedidoMatriz, 2, nullptr, false, 0); },
        [](QSqlDatabase c) {
            const QString r = Um(c, QStringLiteral("SELECT count(DISTINCT p.nrserv) || '/' || count(*) || '/' || "
                                                   "(SELECT count(*) FROM cadseq WHERE nrserv > 10000) "
                                                   "FROM cadpos p WHERE p.nrserv > 10000"));
            return r == QLatin1String("200/2000/10000") ? QString() : QStringLiteral("ordens/posições/sequências: ") + r;
        },
        1);
}
BENCHMARK(BM_GeraOSPedidoMatriz)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The same 200 lines, each order filled from the project item of 10 sheets.
void BM_GeraOSPedidoFicha(benchmark::State& state)
{
    Mede(
        state, [] { ModuloOS::GeraOSPedido(g_ambiente->Contexto(), kPedidoFicha, 2, nullptr, false, 0); },
        [](QSqlDatabase c) {
            // per order: 10 positions, 30 operations and the expedition, 20 material lines
            const QString r = ContagemGerada(c);
            return r == QLatin1String("200/2000/6200/4000") ? QString()
                                                             : QStringLiteral("ordens/posições/sequências/itens: ") + r;
        },
        1);
}
BENCHMARK(BM_GeraOSPedidoFicha)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// 1,000 lines, each order a copy of the three-level product of 10 positions and 50 operations.
// The rows made are checked by their counts and a digest of every position and sequence written
// (relative to its order, so the numbers drawn do not enter it).
void BM_GeraOSPedido1000Linhas(benchmark::State& state)
{
    Mede(
        state, [] { ModuloOS::GeraOSPedido(g_ambiente->Contexto(), kPedido1000, 2, nullptr, false, 0); },
        [](QSqlDatabase c) {
            const QString r = ContagemGerada(c);
            if (r != QLatin1String("1000/10000/50000/10000"))
                return QString(QStringLiteral("ordens/posições/sequências/itens: ") + r);
            const QString resumo = Um(c, QLatin1String(kResumoGerado));
            if (!g_resumo1000.isEmpty() && resumo != g_resumo1000)
                return QString(QStringLiteral("as linhas geradas mudaram entre duas rodadas: ") + resumo);
            g_resumo1000 = resumo;
            return QString();
        },
        1);
    state.SetLabel(qPrintable(g_resumo1000));
}
BENCHMARK(BM_GeraOSPedido1000Linhas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Every position of the 2,000-position order into another, in the caller's transaction.
void BM_CopiaPosicoesOS(benchmark::State& state)
{
    Mede(
        state,
        [] {
            DBFunc& db = *g_ambiente->Contexto().DBPrincipal;
            GuardaTransacao t(db);
            qint32 quant = 20;
            ModuloOS::CopiaPosicoesOS(g_ambiente->Contexto(), kOrigem, kDestino, quant, false);
            t.Confirma();
        },
        [](QSqlDatabase c) {
            const QString r = Um(c, QStringLiteral("SELECT count(*) || '/' || (SELECT count(*) FROM cadseq WHERE nrserv = 5001)"
                                                   " || '/' || max(quant) FROM cadpos WHERE nrserv = 5001"));
            return r == QLatin1String("2000/10000/20") ? QString() : QStringLiteral("posições/sequências/quant: ") + r;
        },
        0);
}
BENCHMARK(BM_CopiaPosicoesOS)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(
        argc, argv, {"--benchmark_repetitions=3"}, g_ambiente,
        [](AmbienteBenchmark& a, QString* erro) { return Prepara(a, erro); }, true);
}
