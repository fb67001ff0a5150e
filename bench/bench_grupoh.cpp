// The product-group tree on a database at the last schema step: renumbering every path of a
// tree of 10,000 groups (all paths rewritten, and the insert of one group whose trigger
// renumbers the tree), and the mass value update of the 10,000 products of a branch with their
// change-log entries, in one transaction.
#include "bench/AmbienteBenchmark.h"
#include "core/base/Dialogos.h"
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "masterdata/grupos/AtualizacaoValoresGrupo.h"
#include "sheets/RegistroSheets.h"

#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
std::unique_ptr<DBFunc> g_db;
const QString kBanco = QStringLiteral("bench_grupoh");
constexpr int kGrupos = 10000;
constexpr int kProdutos = 10000;

// The update asks before it writes.
class DialogosSim : public Dialogos {
public:
    Resposta MsgBox(const QString&, Botoes, Icone, const QString&) override
    {
        ++caixas;
        return Resposta::Sim;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString& padrao) override { return padrao; }
    int caixas = 0;
};
DialogosSim g_sim;

bool Executa(const QString& sql, QString* erro = nullptr)
{
    QSqlQuery q(g_db->VariavelADODBConnection());
    if (q.exec(sql))
        return true;
    if (erro)
        *erro = sql.left(200) + QStringLiteral(": ") + q.lastError().text();
    return false;
}

// 10 top groups, every group up to 10 children (four levels), inserted in one statement; the
// products hang from the groups of the first top group's branch and the last level.
// clang-format off
const char* const kDados[] = {
    "DELETE FROM cadgruh",
    "INSERT INTO cadgruh (id_gru, pai, descricao, mostradescricao) "
    "SELECT n, CASE WHEN n <= 10 THEN 0 ELSE (n - 1) / 10 END, 'GRUPO ' || n, 1 FROM generate_series(1, 10000) n",
    "SELECT setval(pg_get_serial_sequence('cadgruh', 'id_gru'), 10000)",
    "INSERT INTO cadpro (codigo, grupoh, descricao, descabrev, avista, tipoproduto) "
    "SELECT 'P' || lpad(n::text, 5, '0'), 1, 'PRODUTO ' || n, 'P' || n, n, 1 FROM generate_series(1, 10000) n",
    "VACUUM ANALYZE",
};
// clang-format on

bool Prepara(QString* erro)
{
    if (!g_ambiente->IniciaServidor(erro) || !g_ambiente->CriaBanco(kBanco, erro)
        || !g_ambiente->CriaBanco(AmbienteBenchmark::Auxiliar(kBanco), erro))
        return false;
    ContextoSistema& ctx = g_ambiente->Contexto();
    RegistraSheets(ctx);
    {
        auto banco = g_ambiente->AbreMotor(kBanco, erro);
        if (!banco)
            return false;
        banco->AtualizaEstrutura();
        banco->AtualizaChaves();
    }
    g_db = g_ambiente->AbreBanco(kBanco, erro);
    if (!g_db)
        return false;
    for (const char* sql : kDados)
        if (!Executa(QLatin1String(sql), erro))
            return false;
    ctx.DBPrincipal = g_db.get();
    ctx.dialogos = &g_sim;
    return true;
}

// Every path rewritten: the paths are emptied (not timed), then the whole tree renumbered.
void BM_RenumeraArvore(benchmark::State& state)
{
    for (auto _ : state) {
        Executa(QStringLiteral("BEGIN"));
        Executa(QStringLiteral("UPDATE cadgruh SET hierarquia = NULL"));
        const auto inicio = std::chrono::steady_clock::now();
        QString erro;
        const bool ok = Executa(QStringLiteral("SELECT monta_hierarquia_grupoh()"), &erro);
        const auto fim = std::chrono::steady_clock::now();
        const bool completo = ok
            && Executa(QStringLiteral("DO $$ BEGIN IF EXISTS (SELECT 1 FROM cadgruh WHERE "
                                      "hierarquia IS NULL) THEN RAISE 'incompleto'; END IF; END $$"));
        Executa(QStringLiteral("ROLLBACK"));
        state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
        if (!completo) {
            state.SkipWithError(qPrintable(erro.isEmpty() ? QStringLiteral("caminhos faltando") : erro));
            break;
        }
    }
    state.counters["grupos"] = kGrupos;
}
BENCHMARK(BM_RenumeraArvore)->Iterations(5)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// One group added under a group of the third level: its trigger checks the parent, renumbers
// the tree and composes the new group's descriptions.
void BM_InsereGrupo(benchmark::State& state)
{
    for (auto _ : state) {
        Executa(QStringLiteral("BEGIN"));
        const auto inicio = std::chrono::steady_clock::now();
        QString erro;
        const bool ok = Executa(
            QStringLiteral("INSERT INTO cadgruh (pai, descricao, mostradescricao) VALUES (500, 'NOVO', 1)"), &erro);
        const auto fim = std::chrono::steady_clock::now();
        Executa(QStringLiteral("ROLLBACK"));
        state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
        if (!ok) {
            state.SkipWithError(qPrintable(erro));
            break;
        }
    }
}
BENCHMARK(BM_InsereGrupo)->Iterations(10)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The listing of the branch and the update of its 10,000 products (sale value), committed;
// each round writes another value, so every product changes and gets its change-log line.
void BM_AtualizaValores(benchmark::State& state)
{
    AtualizacaoValoresGrupo::Filtro filtro;
    filtro.Grupo = 1;
    filtro.Tipos = {1};
    int rodada = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        const auto lista = AtualizacaoValoresGrupo::Lista(*g_db, filtro);
        const auto listado = std::chrono::steady_clock::now();
        const auto r = AtualizacaoValoresGrupo::Atualiza(g_ambiente->Contexto(), *g_db, 1,
                                                         QString::number(++rodada) + QStringLiteral(",5"), lista);
        const auto fim = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(fim - (state.range(0) ? inicio : listado)).count());
        if (lista.size() != kProdutos || r != AtualizacaoValoresGrupo::Resultado::Atualizado) {
            state.SkipWithError("a atualização não gravou os 10.000 produtos");
            break;
        }
    }
    state.counters["produtos"] = kProdutos;
}
BENCHMARK(BM_AtualizaValores)
    ->ArgName("com_lista")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int r = AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente,
                                                     [](AmbienteBenchmark& a, QString* erro) {
                                                         g_ambiente = &a;
                                                         return Prepara(erro);
                                                     });
    g_db.reset();
    return r;
}
