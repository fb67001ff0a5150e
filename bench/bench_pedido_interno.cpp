// Internal orders on a database at the last schema step, an order of 500 lines: opening the form
// on it, adding a line, a cell edit with its change log and the re-list, moving line 500 to 1,
// deleting 100 lines, cancelling the order.
#include "bench/AmbienteBenchmark.h"
#include "commercial/RegistroCommercial.h"
#include "commercial/pedidos/FrmPedIntII.h"
#include "commercial/pedidos/ModeloItensPedido.h"
#include "commercial/pedidos/ModuloPedido.h"
#include "core/dados/DBFunc.h"
#include "formkit/lookup/CtrlText.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

// Times what a user does to an internal order of 500 lines, partly through the form and partly by
// calling ModuloPedido directly. Pedido rebuilds order 1, and each case decides when: once per run
// if the next iteration can go on with the same order, or before each call, with the timer paused,
// if the action uses the order up. The cases share the context's DBPrincipal, which nothing here
// sets, so it must be in place once preparation is done.
AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_pedido_interno");

// clang-format off
const char* const kDados[] = {
    "INSERT INTO cadcli (codicli, nomecli) VALUES (1, 'CLIENTE') ON CONFLICT DO NOTHING",
    "INSERT INTO cademp (codigo) VALUES (1) ON CONFLICT DO NOTHING",
    "INSERT INTO cadpra (codprazo, desprazo) VALUES (1, '30 DIAS') ON CONFLICT DO NOTHING",
    "INSERT INTO cadtrans (transcodigo, transnome) VALUES (1, 'TRANSP') ON CONFLICT DO NOTHING",
    "INSERT INTO cadfuntez (codigo, descricao, inativo) VALUES (1, 'JOAO', 0) ON CONFLICT DO NOTHING",
    "INSERT INTO cadtipopro (codigo, descricao) SELECT 3, 'ACABADO' WHERE NOT EXISTS (SELECT 1 FROM cadtipopro WHERE codigo = 3)",
    ("INSERT INTO cadpro (codigo, ref, descricao, avista, unidade, tipoproduto, cliente, inativo) SELECT 'P' || g, 'D-' || g, "
     "'PECA ' || g, 10 + g % 7, 'UN', 3, 1, 0 FROM generate_series(1, 500) g"),
    "VACUUM ANALYZE",
};
// clang-format on

// The order (number 1) with 500 open lines, made again for each case.
void Pedido()
{
    // RESTART IDENTITY makes the generated keys start at 1 again, so line g has key g;
    // BM_Exclui100Linhas depends on that. CASCADE also empties the tables that reference these
    // two.
    g_ambiente->Sql(QStringLiteral("TRUNCATE cadpeditem, cadped RESTART IDENTITY CASCADE"));
    g_ambiente->Sql(QStringLiteral("INSERT INTO cadped (nrped, codcli, conpag, transp, empresa, vendedor, situacao,"
                                   " dataemiss, \"desc\") VALUES (1, 1, '1', 1, 1, 1, 0, current_date, 5)"));
    g_ambiente->Sql(QStringLiteral("INSERT INTO cadpeditem (nrped, item, codpro, desenho, descricao, quant, valor,"
                                   " situacao) SELECT 1, g, 'P' || g, 'D-' || g, 'PECA ' || g, 1 + g % 4, 10 + g % 7, 0"
                                   " FROM generate_series(1, 500) g"));
}

bool Prepara(AmbienteBenchmark& ambiente, QString* erro)
{
    RegistraCommercial(ambiente.Contexto());
    return ambiente.PreparaBancoAtualizado(kBanco, erro) && ambiente.Sql(kDados, erro);
}

void BM_AbreForm500Linhas(benchmark::State& state)
{
    Pedido();
    for (auto _ : state) {
        // The form is built and destroyed inside the iteration, so both are timed. It is given no
        // order number; order 1 is the only one in the table.
        FrmPedIntII frm(g_ambiente->Contexto());
        benchmark::DoNotOptimize(frm.Itens()->rowCount());
    }
}
BENCHMARK(BM_AbreForm500Linhas)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_AddItem(benchmark::State& state)
{
    Pedido();
    FrmPedIntII frm(g_ambiente->Contexto());
    for (auto _ : state) {
        state.PauseTiming();
        // The fields are filled again before each call with the timer paused, leaving only AddItem
        // in the result. The order is not rebuilt between iterations, so lines added by earlier
        // calls are still there.
        frm.CtrlLookup(QStringLiteral("CtrlDesenho"))->setCodigo(QStringLiteral("P7"));
        frm.Text(11)->setText(QStringLiteral("PECA"));
        frm.Text(10)->setText(QStringLiteral("2"));
        frm.Text(12)->setText(QStringLiteral("10,00"));
        state.ResumeTiming();
        frm.AddItem(QString(), false);
    }
}
BENCHMARK(BM_AddItem)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

void BM_EdicaoCelulaComLog(benchmark::State& state)
{
    Pedido();
    FrmPedIntII frm(g_ambiente->Contexto());
    ModeloItensPedido* m = frm.Itens();
    int n = 0;
    for (auto _ : state) {
        // The quantity cycles through 6, 7, 5, so consecutive edits differ and each one is a real
        // change. The first is one too, since Pedido gives quantities from 1 to 4.
        m->setData(m->index(10, m->IndiceColuna(QStringLiteral("Quant"))), QString::number(5 + (++n % 3)));
        QApplication::processEvents(); // the re-list
    }
}
BENCHMARK(BM_EdicaoCelulaComLog)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

void BM_MoveLinha500Para1(benchmark::State& state)
{
    Pedido();
    DBFunc& db = *g_ambiente->Contexto().DBPrincipal;
    // Read once, because the key stays with the line while its item number changes, so it
    // identifies the line in both directions.
    const qint32 ultima =
        db.ConsultaValor(QStringLiteral("SELECT auto FROM cadpeditem WHERE item = 500")).Valor().toInt();
    bool ida = true;
    for (auto _ : state) {
        // The direction alternates, 500 to 1 and then 1 to 500, so each call starts from the place
        // the previous one left the line in. The result averages both directions.
        ModuloPedido::MoveItem(db, 1, ultima, ida ? 500 : 1, ida ? 1 : 500);
        ida = !ida;
    }
}
BENCHMARK(BM_MoveLinha500Para1)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void BM_Exclui100Linhas(benchmark::State& state)
{
    DBFunc& db = *g_ambiente->Contexto().DBPrincipal;
    for (auto _ : state) {
        state.PauseTiming();
        Pedido();
        // Keys 5, 10, up to 500: one line in five along the whole order. They match existing lines
        // only because Pedido has just restarted the numbering.
        QVector<qint32> autos;
        for (int i = 1; i <= 100; ++i)
            autos << i * 5;
        state.ResumeTiming();
        ModuloPedido::ExcluiItens(db, 1, autos, false, true);
    }
}
BENCHMARK(BM_Exclui100Linhas)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_CancelaPedido(benchmark::State& state)
{
    DBFunc& db = *g_ambiente->Contexto().DBPrincipal;
    for (auto _ : state) {
        state.PauseTiming();
        // Made again for each iteration so that each call cancels an open order, not one the
        // previous call already cancelled.
        Pedido();
        state.ResumeTiming();
        ModuloPedido::CancelaPedido(db, 1, QString());
    }
}
BENCHMARK(BM_CancelaPedido)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, Prepara);
}
