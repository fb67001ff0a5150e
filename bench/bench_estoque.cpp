// The stock procedures, balance and committed-quantity functions and commitment triggers on a
// generated history: 999,100 moves over 1,000 products (one with 100,000, the others 900 each)
// and 100,000 order lines (sales, purchases, internal orders, service-order materials).
#include "bench/AmbienteBenchmark.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "dbmaint/InstaladorObjetos.h"
#include "stock/ModuloQuarlen.h"
#include "stock/RegistroStock.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/lookup/CtrlText.h"
#include "stock/telas/FrmMovEst.h"

#include <QApplication>
#include <QRadioButton>

#include <benchmark/benchmark.h>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_estoque");
// B0001 holds 100,000 moves; B0002 900.
const char* const kGrande = "B0001";
const char* const kComum = "B0002";

void Roda(benchmark::State& state, const QString& sql)
{
    QString erro;
    if (!g_ambiente->Sql(sql, &erro))
        state.SkipWithError(qPrintable(erro));
}

// The server's CPU time per iteration beside the wall time: on a shared machine the wall time
// also counts the wait for a core. Read before the timed loop and after it (the reading walks
// /proc), so it adds nothing to the times.
class CpuServidorPorIteracao {
public:
    explicit CpuServidorPorIteracao(benchmark::State& state) : m_state(state), m_inicio(g_ambiente->CpuServidor()) {}
    ~CpuServidorPorIteracao()
    {
        m_state.counters["cpu_servidor_ms"] = benchmark::Counter((g_ambiente->CpuServidor() - m_inicio) * 1000.0,
                                                                 benchmark::Counter::kAvgIterations);
    }
    CpuServidorPorIteracao(const CpuServidorPorIteracao&) = delete;
    CpuServidorPorIteracao& operator=(const CpuServidorPorIteracao&) = delete;

private:
    benchmark::State& m_state;
    double m_inicio;
};

bool Prepara(AmbienteBenchmark& ambiente, QString* erro)
{
    RegistraStock(ambiente.Contexto());
    if (!ambiente.PreparaBancoAtualizado(kBanco, erro))
        return false;
    // clang-format off
    const char* const dados[] = {
        "UPDATE cadpar SET tipoped = 1",
        "INSERT INTO cademp (codigo, empfan) VALUES (1, 'Matriz'), (2, 'Filial')",
        "INSERT INTO cadlocest (idlocal, descricao, idempresa, saidalocest, entradalocest) VALUES (1, 'A', 1, 1, 1), "
        "(2, 'B', 2, 1, 1)",
        "INSERT INTO cadpro (codigo, descricao) SELECT 'B' || lpad(i::text, 4, '0'), 'Produto ' || i "
        "FROM generate_series(1, 1000) i",
        "INSERT INTO cadmovest (produto, data, entrada, quant, idempresa, idlocal, saldo, saldoemp) "
        "SELECT 'B0001', timestamp '2015-01-01' + i * interval '1 hour', (i % 3 <> 0)::int, 1 + i % 7, 1 + i % 2, "
        "1 + i % 2, 0, 0 FROM generate_series(1, 100000) i",
        "INSERT INTO cadmovest (produto, data, entrada, quant, idempresa, idlocal, saldo, saldoemp) "
        "SELECT 'B' || lpad((2 + i % 999)::text, 4, '0'), timestamp '2015-01-01' + (i / 999) * interval '5 days', "
        "(i % 3 <> 0)::int, 1 + i % 7, 1 + i % 2, 1 + i % 2, 0, 0 FROM generate_series(0, 899099) i",
        "ANALYZE cadmovest",
        "SELECT estoque_recalculasaldomovest('', NULL)",
        "UPDATE cadpro p SET saldo = s.saldo FROM (SELECT produto, sum(CASE WHEN entrada <> 0 THEN quant ELSE -quant END) "
        "AS saldo FROM cadmovest GROUP BY produto) s WHERE s.produto = p.codigo",
        // order lines: 40,000 sales, 30,000 purchases, 20,000 internal-order and 10,000 material lines
        "INSERT INTO cadpedven (auto, produto, quant, quantfat, fat, idempresa) SELECT i, "
        "'B' || lpad((1 + i % 1000)::text, 4, '0'), 10, i % 5, 0, 1 + i % 2 FROM generate_series(1, 40000) i",
        "INSERT INTO cadpedcom (nrped, recebeu, tipo, idempresa) SELECT i, 0, 0, 1 + i % 2 FROM generate_series(1, 1000) i",
        "INSERT INTO cadcom (auto, nrped, produto, quant, quantfat) SELECT i, 1 + i % 1000, "
        "'B' || lpad((1 + i % 1000)::text, 4, '0'), 10, i % 3 FROM generate_series(1, 30000) i",
        "INSERT INTO cadtipomov (auto, faturamento, semos) VALUES (1, 1, 0)",
        "INSERT INTO cadped (nrped, situacao, tipomov, empresa) SELECT i, 0, 1, 1 + i % 2 FROM generate_series(1, 1000) i",
        "INSERT INTO cadpeditem (auto, nrped, codpro, quant, qtdfat, qtdlib, situacao) SELECT i, 1 + i % 1000, "
        "'B' || lpad((1 + i % 1000)::text, 4, '0'), 10, 1, 1, 0 FROM generate_series(1, 20000) i",
        "INSERT INTO cados (nrserv, situacao, empresa) SELECT i, 1, 1 + i % 2 FROM generate_series(1, 100) i",
        "INSERT INTO cadpos (auto, nrserv, quant, pai) SELECT i, 1 + i % 100, 2, 0 FROM generate_series(1, 1000) i",
        "INSERT INTO cadositem (auto, autopos, codigo, quant, quantbaixada) SELECT i, 1 + i % 1000, "
        "'B' || lpad((1 + i % 1000)::text, 4, '0'), 1, 0 FROM generate_series(1, 10000) i",
        // an order of 200 material lines (the first on the product of 100,000 moves) to conclude
        "INSERT INTO cadpartez (movestagreauto) VALUES (1)",
        "INSERT INTO cados (nrserv, situacao, empresa) VALUES (500, 1, 1)",
        "INSERT INTO cadpeditem (auto, nrped, nrserv, codpro, qtdos, valor) VALUES (50000, 1, 500, 'B0999', 10, 5)",
        "INSERT INTO cadpos (auto, nrserv, quant, pai) VALUES (5000, 500, 10, 0), (5001, 500, 10, 5000)",
        "INSERT INTO cadositem (auto, autopos, codigo, quant) SELECT 50000 + i, 5001, "
        "'B' || lpad(i::text, 4, '0'), 1 FROM generate_series(1, 200) i",
        // an order of 2,000 material lines over 200 programmed positions, for its purchase needs
        "INSERT INTO cados (nrserv, situacao, empresa, cliente) VALUES (600, 1, 1, NULL)",
        "INSERT INTO cadpos (auto, nrserv, quant, pai, programado, hierarquia, bruta) SELECT 6000 + i, 600, 2, "
        "CASE WHEN i = 0 THEN 0 ELSE 6000 END, 1, lpad(i::text, 3, '0'), 'DES-' || i FROM generate_series(0, 199) i",
        "INSERT INTO cadositem (auto, autopos, codigo, quant) SELECT 60000 + i, 6000 + i % 200, "
        "'B' || lpad((1 + i % 1000)::text, 4, '0'), 1 + i % 3 FROM generate_series(1, 2000) i",
        // its needs written once, so the cases replace open needs as a daily refresh does
        "SELECT pAtualizaNecComNrServ(600, 'BENCH')",
        "VACUUM ANALYZE",
    };
    // clang-format on
    if (!ambiente.Sql(dados, erro))
        return false;
    EsqueceParametros();
    try {
        InstaladorObjetos::CriaObjetosBanco(ambiente.Db());
    } catch (...) {
        *erro = ErroDeExcecao(std::current_exception()).Descricao;
        return false;
    }
    return true;
}

QString Reserva(const char* produto, const char* data)
{
    return QStringLiteral("SELECT estoque('%1', 'B', 'S', 1, 1, 0, 'NF', 1, 0, 0, 0, 0, 0, 0, %2, NULL, NULL, NULL, "
                          "NULL, 1, 'BENCH', NULL, NULL, NULL, NULL)")
        .arg(QLatin1String(produto), QLatin1String(data));
}

void BM_ReservaDeHoje(benchmark::State& state)
{
    const char* produto = state.range(0) ? kGrande : kComum;
    CpuServidorPorIteracao cpu(state);
    for (auto _ : state)
        Roda(state, Reserva(produto, "localtimestamp"));
}
BENCHMARK(BM_ReservaDeHoje)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ReservaAntesDeTodos(benchmark::State& state)
{
    CpuServidorPorIteracao cpu(state);
    for (auto _ : state)
        Roda(state, Reserva(kComum, "'2000-01-01'"));
}
BENCHMARK(BM_ReservaAntesDeTodos)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RecalculoTotalSemMudanca(benchmark::State& state)
{
    Roda(state, QStringLiteral("SELECT estoque_recalculasaldomovest('', NULL)"));
    CpuServidorPorIteracao cpu(state);
    for (auto _ : state)
        Roda(state, QStringLiteral("SELECT estoque_recalculasaldomovest('', NULL)"));
}
BENCHMARK(BM_RecalculoTotalSemMudanca)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FuncaoDeSaldo(benchmark::State& state)
{
    static const char* const funcoes[] = {"saldoalmox('%1', 1)", "get_saldo_produto_empresa('%1', 1)",
                                          "get_produto_saldo_liquido('%1')"};
    const QString sql = QStringLiteral("SELECT ")
        + QString::fromLatin1(funcoes[state.range(0)]).arg(QLatin1String(state.range(1) ? kGrande : kComum));
    state.SetLabel(qPrintable(sql));
    CpuServidorPorIteracao cpu(state);
    for (auto _ : state)
        Roda(state, sql);
}
BENCHMARK(BM_FuncaoDeSaldo)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FuncaoComprometido(benchmark::State& state)
{
    static const char* const funcoes[] = {"get_comprometido('%1')", "get_comprometido_pedven_empresa('%1', 1)",
                                          "get_comprometido_pedcom_empresa('%1', 1)",
                                          "get_comprometido_tornavo_empresa('%1', 1)"};
    const QString sql = QStringLiteral("SELECT ")
        + QString::fromLatin1(funcoes[state.range(0)]).arg(QLatin1String(kComum));
    state.SetLabel(qPrintable(sql));
    CpuServidorPorIteracao cpu(state);
    for (auto _ : state)
        Roda(state, sql);
}
BENCHMARK(BM_FuncaoComprometido)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LinhaDeDocumento(benchmark::State& state)
{
    CpuServidorPorIteracao cpu(state);
    for (auto _ : state)
        Roda(state, QStringLiteral("UPDATE cadcom SET quant = quant + 1 WHERE auto = 1234"));
}
BENCHMARK(BM_LinhaDeDocumento)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Insercao10000Linhas(benchmark::State& state)
{
    for (auto _ : state) {
        Roda(state,
             QStringLiteral("INSERT INTO cadcom (auto, nrped, produto, quant) SELECT 100000 + i, 1 + i % 1000, "
                            "'B' || lpad((1 + i % 1000)::text, 4, '0'), 3 FROM generate_series(1, 10000) i"));
        state.PauseTiming();
        Roda(state, QStringLiteral("ALTER TABLE cadcom DISABLE TRIGGER USER"));
        Roda(state, QStringLiteral("DELETE FROM cadcom WHERE auto > 100000"));
        Roda(state, QStringLiteral("ALTER TABLE cadcom ENABLE TRIGGER USER"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Insercao10000Linhas)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same two for service-order material lines, whose product's ORDEM is summed in full again
// (outside a generation's mark): one line's quantity, and 10,000 lines over 1,000 products in one
// insert. The inserted lines are deleted with their triggers (not timed), so every figure and
// kept sum stays what the lines give.
void BM_LinhaDeMaterial(benchmark::State& state)
{
    CpuServidorPorIteracao cpu(state);
    for (auto _ : state)
        Roda(state, QStringLiteral("UPDATE cadositem SET quant = quant + 1 WHERE auto = 1234"));
}
BENCHMARK(BM_LinhaDeMaterial)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Insercao10000LinhasMaterial(benchmark::State& state)
{
    for (auto _ : state) {
        Roda(state,
             QStringLiteral("INSERT INTO cadositem (auto, autopos, codigo, quant) SELECT 200000 + i, 1 + i % 1000, "
                            "'B' || lpad((1 + i % 1000)::text, 4, '0'), 3 FROM generate_series(1, 10000) i"));
        state.PauseTiming();
        Roda(state, QStringLiteral("DELETE FROM cadositem WHERE auto > 200000"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Insercao10000LinhasMaterial)->Unit(benchmark::kMillisecond)->Iterations(3);

// A remark-only update of 10,000 lines, with the triggers (1) and without them (0).
void BM_Observacao10000Linhas(benchmark::State& state)
{
    if (!state.range(0))
        Roda(state, QStringLiteral("ALTER TABLE cadcom DISABLE TRIGGER USER"));
    int n = 0;
    CpuServidorPorIteracao cpu(state);
    for (auto _ : state)
        Roda(state, QStringLiteral("UPDATE cadcom SET obs = 'observação %1' WHERE auto <= 10000").arg(++n));
    Roda(state, QStringLiteral("ALTER TABLE cadcom ENABLE TRIGGER USER"));
}
BENCHMARK(BM_Observacao10000Linhas)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// Concluding an order of 200 material lines: the product in, 200 materials out, one call each,
// and the refresh of the lines' issued quantities.
void BM_ConclusaoOS200Linhas(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    CpuServidorPorIteracao cpu(state);
    for (auto _ : state)
        ModuloQuarlen::MovimentaEstoqueOSConcluida(ctx, 500);
}
BENCHMARK(BM_ConclusaoOS200Linhas)->Unit(benchmark::kMillisecond)->Iterations(5);

// The purchase needs of an order's 2,000 material lines, refreshed line by line under each
// line's lock, each line's open need replaced.
void BM_NecessidadesOS2000Linhas(benchmark::State& state)
{
    CpuServidorPorIteracao cpu(state);
    for (auto _ : state)
        Roda(state, QStringLiteral("SELECT pAtualizaNecComNrServ(600, 'BENCH')"));
}
BENCHMARK(BM_NecessidadesOS2000Linhas)->Unit(benchmark::kMillisecond)->Iterations(5);

// The stock card of the product of 100,000 moves: opening it (the move types, the two grids'
// first pages and counts, the statistics), then each switch of the view mode.
void BM_CartaoEstoqueAbre(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    for (auto _ : state) {
        FrmMovEst cartao(ctx);
        cartao.setCodPro(QString::fromLatin1(kGrande));
        benchmark::DoNotOptimize(cartao.ModeloEntradas()->rowCount());
    }
}
BENCHMARK(BM_CartaoEstoqueAbre)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CartaoEstoqueModo(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    FrmMovEst cartao(ctx);
    cartao.setCodPro(QString::fromLatin1(kGrande));
    const int modo = static_cast<int>(state.range(0));
    for (auto _ : state) {
        cartao.Opt[modo]->click();
        state.PauseTiming();
        cartao.Opt[0]->click();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CartaoEstoqueModo)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(5);

// Choosing a company on the card and clearing it again: the balance column becomes the
// company's and the grids and statistics are read again.
void BM_CartaoEstoqueEmpresa(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    FrmMovEst cartao(ctx);
    cartao.setCodPro(QString::fromLatin1(kGrande));
    for (auto _ : state) {
        cartao.CtrlEmp->setCodigo(QStringLiteral("2"));
        state.PauseTiming();
        cartao.CtrlEmp->setCodigo(QString());
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CartaoEstoqueEmpresa)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, Prepara);
}
