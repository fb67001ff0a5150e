// The product-group tree on a database at the last schema step: renumbering every path of a
// tree of 10,000 groups (all paths rewritten, and the insert of one group whose trigger
// renumbers the tree), and the mass value update of the 10,000 products of a branch with their
// change-log entries, in one transaction.
#include "bench/AmbienteBenchmark.h"
#include "core/base/Dialogos.h"
#include "core/dados/DBFunc.h"
#include "masterdata/grupos/AtualizacaoValoresGrupo.h"
#include "sheets/RegistroSheets.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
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

bool Prepara(AmbienteBenchmark& ambiente, QString* erro)
{
    RegistraSheets(ambiente.Contexto());
    if (!ambiente.PreparaBancoAtualizado(kBanco, erro) || !ambiente.Sql(kDados, erro))
        return false;
    ambiente.Contexto().dialogos = &g_sim;
    return true;
}

// Every path rewritten: the paths are emptied (not timed), then the whole tree renumbered.
void BM_RenumeraArvore(benchmark::State& state)
{
    for (auto _ : state) {
        g_ambiente->Sql(QStringLiteral("BEGIN"));
        g_ambiente->Sql(QStringLiteral("UPDATE cadgruh SET hierarquia = NULL"));
        const auto inicio = std::chrono::steady_clock::now();
        QString erro;
        const bool ok = g_ambiente->Sql(QStringLiteral("SELECT monta_hierarquia_grupoh()"), &erro);
        const auto fim = std::chrono::steady_clock::now();
        const bool completo = ok
            && g_ambiente->Sql(QStringLiteral("DO $$ BEGIN IF EXISTS (SELECT 1 FROM cadgruh WHERE "
                                              "hierarquia IS NULL) THEN RAISE 'incompleto'; END IF; END $$"));
        g_ambiente->Sql(QStringLiteral("ROLLBACK"));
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
        g_ambiente->Sql(QStringLiteral("BEGIN"));
        const auto inicio = std::chrono::steady_clock::now();
        QString erro;
        const bool ok = g_ambiente->Sql(
            QStringLiteral("INSERT INTO cadgruh (pai, descricao, mostradescricao) VALUES (500, 'NOVO', 1)"), &erro);
        const auto fim = std::chrono::steady_clock::now();
        g_ambiente->Sql(QStringLiteral("ROLLBACK"));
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
        const auto lista = AtualizacaoValoresGrupo::Lista(g_ambiente->Db(), filtro);
        const auto listado = std::chrono::steady_clock::now();
        const auto r = AtualizacaoValoresGrupo::Atualiza(g_ambiente->Contexto(), g_ambiente->Db(), 1,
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
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, Prepara);
}
