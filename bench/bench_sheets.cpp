// The sheet and project-item server objects on a database at the last schema step: unit value,
// cost and time of every item of a project of four levels (one query each), and product updates
// that change no drawing reference, with and without the reference trigger.
#include "bench/AmbienteBenchmark.h"
#include "core/dados/DBFunc.h"
#include "core/dados/PostgresNativo.h"
#include "dbmaint/InstaladorObjetos.h"
#include "sheets/RegistroSheets.h"

#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_sheets");
constexpr int kProdutos = 100000;

// One project: 4 roots, 10 children each, 10 grandchildren each, 4 great-grandchildren each
// (2,044 items), every item with a sheet of its own of 20 lines (4 of each costed kind).
// clang-format off
const char* const kDados[] = {
    "INSERT INTO cadcli (codicli) VALUES (1) ON CONFLICT DO NOTHING",
    "INSERT INTO cadprojeto (id_projeto) OVERRIDING SYSTEM VALUE VALUES (1)",
    "INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, quant) OVERRIDING SYSTEM VALUE "
    "SELECT r, 1, r, 0, 1 FROM generate_series(1, 4) r",
    "INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, quant) OVERRIDING SYSTEM VALUE "
    "SELECT 100 + (r - 1) * 10 + f, 1, 100 + (r - 1) * 10 + f, r, 2 FROM generate_series(1, 4) r, generate_series(1, 10) f",
    "INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, quant) OVERRIDING SYSTEM VALUE "
    "SELECT 1000 + (p - 100) * 10 + f, 1, 1000 + (p - 100) * 10 + f, p, 3 "
    "FROM (SELECT id_proorc AS p FROM cadprojetoorc WHERE id_proorc >= 100) pais, generate_series(1, 10) f",
    "INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, quant) OVERRIDING SYSTEM VALUE "
    "SELECT 10000 + (p - 1000) * 4 + f, 1, 10000 + (p - 1000) * 4 + f, p, 2 "
    "FROM (SELECT id_proorc AS p FROM cadprojetoorc WHERE id_proorc >= 1000) pais, generate_series(1, 4) f",
    "INSERT INTO cadficha (nrorc, cliente, desenho, valorneg) SELECT nrorc, 1, 'D' || nrorc, 10 FROM cadprojetoorc",
    "INSERT INTO caditemorc (nrorc, tipo, par7, par6) SELECT f.nrorc, t.tipo, 1.25, 2 FROM cadficha f, "
    "(VALUES ('PT'), ('MP'), ('TT'), ('AG'), ('IN')) t(tipo), generate_series(1, 4) n",
    "SELECT monta_hierarquia_projeto(1, 0)",
    "SELECT pprojeto_atualiza_quantidade(1)",
    "INSERT INTO cadpro (codigo, cliente, ref, tipoproduto, descricao) "
    "SELECT 'P' || n, 1, 'R' || n, 3, 'produto' FROM generate_series(1, 100000) n",
    "VACUUM ANALYZE",
};
// clang-format on

bool Prepara(AmbienteBenchmark& ambiente, QString* erro)
{
    RegistraSheets(ambiente.Contexto());
    return ambiente.PreparaBancoAtualizado(kBanco, erro) && ambiente.Sql(kDados, erro);
}

// Every item of the project through one function, in one query.
void PorItem(benchmark::State& state, const char* funcao)
{
    const QString sql = QStringLiteral("SELECT count(%1(id_proorc)) FROM cadprojetoorc WHERE id_projeto = 1")
                            .arg(QLatin1String(funcao));
    for (auto _ : state) {
        QSqlQuery q(g_ambiente->Db().VariavelADODBConnection());
        if (!q.exec(sql) || !q.next() || q.value(0).toInt() != 2044) {
            state.SkipWithError(qPrintable(q.lastError().text()));
            break;
        }
    }
}
void BM_ValorUnitarioDoProjeto(benchmark::State& state)
{
    PorItem(state, "get_vlrunit_proorc");
}
void BM_CustoUnitarioDoProjeto(benchmark::State& state)
{
    PorItem(state, "get_custo_unit_proorc");
}
void BM_TempoUnitarioDoProjeto(benchmark::State& state)
{
    PorItem(state, "get_tempo_unit_proorc");
}
BENCHMARK(BM_ValorUnitarioDoProjeto)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_CustoUnitarioDoProjeto)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_TempoUnitarioDoProjeto)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// An update of products that changes no reference, timed alone and rolled back; arg 0 is one
// product, arg 1 all of them; the second argument says whether the trigger is in place.
void BM_AtualizaProdutos(benchmark::State& state)
{
    const bool todos = state.range(0) != 0;
    const bool gatilho = state.range(1) != 0;
    g_ambiente->Sql(QStringLiteral("DROP TRIGGER IF EXISTS trg_cadpro_ref ON cadpro"));
    QSqlDatabase conexao = g_ambiente->Db().VariavelADODBConnection();
    QString erro, estado;
    if (gatilho
        && !ExecutaScriptPostgres(conexao, InstaladorObjetos::TextoDoArquivo(":/sheets/sql", "TRG_CADPRO_REF"), &erro,
                                  &estado)) {
        state.SkipWithError("o gatilho não foi criado");
        return;
    }
    g_ambiente->Sql(QStringLiteral("VACUUM cadpro"));
    const QString sql = todos ? QStringLiteral("UPDATE cadpro SET descricao = 'alterado'")
                              : QStringLiteral("UPDATE cadpro SET descricao = 'alterado' WHERE codigo = 'P5000'");
    int rodadas = 0;
    for (auto _ : state) {
        g_ambiente->Sql(QStringLiteral("BEGIN"));
        const auto inicio = std::chrono::steady_clock::now();
        const bool ok = g_ambiente->Sql(sql);
        const auto fim = std::chrono::steady_clock::now();
        g_ambiente->Sql(QStringLiteral("ROLLBACK"));
        state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
        if (!ok) {
            state.SkipWithError("a atualização falhou");
            break;
        }
        if (todos && ++rodadas % 3 == 0)
            g_ambiente->Sql(QStringLiteral("VACUUM cadpro"));
    }
}
BENCHMARK(BM_AtualizaProdutos)
    ->ArgNames({"todos", "gatilho"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Iterations(200)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtualizaProdutos)
    ->ArgNames({"todos", "gatilho"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(6)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, Prepara);
}
