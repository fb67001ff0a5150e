// The internal-order report over 100,000 orders with 300,000 lines: each view's first rows with
// the three totals ("&Visualizar" with "Visualizar Fat."), duplicating an order of 500 lines, and
// that order's drawn sheet to a PDF.
#include "bench/AmbienteBenchmark.h"
#include "commercial/RegistroCommercial.h"
#include "commercial/pedidos/FrmPedIntII.h"
#include "commercial/pedidos/FrmRelPed.h"
#include "commercial/pedidos/ModuloPedido.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/grade/ModeloPaginado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

// Drives the real order forms and the order-duplicating routine over a large generated set of
// orders. Prepara registers the commercial module, upgrades the database and loads the rows before
// any case runs. The forms are built and configured once outside the loops, so the cases time
// repeated use of an open form, not its opening. Order 200000, the one with 500 lines, is shared
// by the duplicating and the printing case and must stay unchanged between them.
AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_relatorio_pedidos");

// clang-format off
const char* const kDados[] = {
    "INSERT INTO cadcli (codicli, nomecli, iscliente, ocultarnotornavo) SELECT g, 'CLIENTE ' || g, 1, 0"
    " FROM generate_series(1, 1000) g ON CONFLICT DO NOTHING",
    "INSERT INTO cademp (codigo) VALUES (1) ON CONFLICT DO NOTHING",
    "INSERT INTO cadtipomov (auto, descricao, semos, faturamento) OVERRIDING SYSTEM VALUE VALUES (1, 'COM OS', 0, 1)"
    " ON CONFLICT DO NOTHING",
    "INSERT INTO cadped (nrped, codcli, conpag, transp, empresa, vendedor, situacao, dataemiss, praent, numpedcli,"
    " \"desc\", tipomov) SELECT g, 1 + g % 1000, '1', 1, 1, 1, CASE WHEN g % 10 = 0 THEN 1 ELSE 0 END,"
    " date '2020-01-01' + (g % 1500), date '2020-02-01' + (g % 1500), 'PC-' || g, g % 3 * 2.5, 1"
    " FROM generate_series(1, 100000) g",
    "INSERT INTO cadpeditem (nrped, item, codpro, desenho, descricao, quant, qtdfat, valor, \"desc\", situacao,"
    " ordemcompra) SELECT 1 + (g - 1) / 3, 1 + (g - 1) % 3, 'P' || g % 500, 'D-' || g % 5000, 'PECA ' || g % 700,"
    " 1 + g % 9, g % 2, 10 + g % 97 * 0.33, CASE WHEN g % 4 = 0 THEN 10 ELSE 0 END,"
    " CASE WHEN g % 30 = 0 THEN 2 ELSE 0 END, 'OC-' || g % 900 FROM generate_series(1, 300000) g",
    "INSERT INTO cadped (nrped, codcli, conpag, transp, empresa, vendedor, situacao, dataemiss, \"desc\", tipomov)"
    " VALUES (200000, 1, '1', 1, 1, 1, 1, current_date, 5, 1)",
    "INSERT INTO cadpeditem (nrped, item, codpro, desenho, descricao, quant, qtdfat, valor, situacao)"
    " SELECT 200000, g, 'P' || g, 'D-' || g, 'PECA ' || g, 1 + g % 4, 1, 10 + g % 7, 1 FROM generate_series(1, 500) g",
    "VACUUM ANALYZE",
};
// clang-format on

bool Prepara(AmbienteBenchmark& ambiente, QString* erro)
{
    RegistraCommercial(ambiente.Contexto());
    // Line g belongs to order 1 + (g - 1) / 3 as item 1 + (g - 1) % 3, so g = 4 is item 1 of order
    // 2 and 300,000 lines fill orders 1 to 100,000 with three each. The closing VACUUM ANALYZE
    // gives the planner statistics for the loaded rows.
    return ambiente.PreparaBancoAtualizado(kBanco, erro) && ambiente.Sql(kDados, erro);
}

// One view: 0 orders, 1 customers, 2 items; every situation but the cancelled.
void BM_Visao(benchmark::State& state)
{
    FrmRelPed frm(g_ambiente->Contexto());
    frm.ChkVisFat->setChecked(true);
    frm.CbSit->setCurrentIndex(3);
    // Argument 0 leaves both boxes clear, which gives the orders view; 1 and 2 tick one box each,
    // never both.
    frm.ChkAgruCli->setChecked(state.range(0) == 1);
    frm.chkVerItem->setChecked(state.range(0) == 2);
    for (auto _ : state) {
        frm.CmdVisualizar_Click();
        benchmark::DoNotOptimize(frm.DataGeral->rowCount());
    }
    // The counter takes Total(), while the loop touches rowCount() just to keep the result in use.
    state.counters["linhas"] = frm.DataGeral->Total();
}
BENCHMARK(BM_Visao)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_DuplicaPedido500Linhas(benchmark::State& state)
{
    DBFunc& db = *g_ambiente->Contexto().DBPrincipal;
    for (auto _ : state) {
        // A new transaction for each copy, confirmed inside the timed part, so the cost of the
        // commit is measured as well.
        GuardaTransacao t(db);
        benchmark::DoNotOptimize(ModuloPedido::DuplicaPedido(db, 200000));
        t.Confirma();
        state.PauseTiming();
        // The clean-up counts on copies being numbered above 200000, the highest number the data
        // uses; an order added to kDados above it would be deleted here. Lines go before their
        // order, so none is left without one. With the timer paused, every iteration starts from
        // the same tables and the deletes do not count.
        g_ambiente->Sql(QStringLiteral("DELETE FROM cadpeditem WHERE nrped > 200000"));
        g_ambiente->Sql(QStringLiteral("DELETE FROM cadped WHERE nrped > 200000"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DuplicaPedido500Linhas)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// The order form showing the 500-line order: the grid listed again, the sheet drawn (9 pages)
// and the PDF written.
void BM_FolhaPedido500Linhas(benchmark::State& state)
{
    FrmPedIntII frm(g_ambiente->Contexto());
    // Selects the order that Listar and ImprimePedido work on, so it has to come before the loop.
    frm.Cadastro().setCodigo(QStringLiteral("200000"));
    const QString pdf = QDir::temp().filePath(QStringLiteral("bench_folha_pedido.pdf"));
    int paginas = 0;
    for (auto _ : state) {
        frm.Listar();
        // Each iteration opens a new printer object on the same path, so the file does not pile up
        // across iterations.
        auto imp = ObjetoImpressora::ParaPdf(pdf);
        frm.ImprimePedido(*imp, true);
        // The page number is read while the document is still open; Fim(), on the next line, ends
        // it and belongs to the measured work.
        paginas = imp->Page();
        benchmark::DoNotOptimize(imp->Fim());
    }
    state.counters["paginas"] = paginas;
    // The PDF lies in the system's temporary directory, which is not emptied with the program, so
    // it is removed by hand.
    QFile::remove(pdf);
}
BENCHMARK(BM_FolhaPedido500Linhas)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace

// No default flags are passed, as the cases set their own iterations and repetitions.
int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, Prepara);
}
