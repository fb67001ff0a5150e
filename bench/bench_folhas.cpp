// The position sheets on a generated shop: the sheets of a 300-position order (10 sequences each)
// drawn by the default layout to PDF files, with the statements a sheet costs; and the print
// selection screen's tree of 5,000 positions (50 orders) shown.
#include "bench/AmbienteBenchmark.h"
#include "core/dados/DBFunc.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/script/ImpressoraScriptsCanvas.h"
#include "scheduling/RegistroScheduling.h"
#include "scheduling/folhas/FrmRelPos.h"
#include "scheduling/folhas/IOrdemServico.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
ListaPosicoes g_lista;

bool Prepara(AmbienteBenchmark& a, QString* erro)
{
    RegistraScheduling(a.Contexto());
    if (!a.PreparaBancoAtualizado(QStringLiteral("bench_folhas"), erro))
        return false;
    // clang-format off
    const char* const sqls[] = {
        "INSERT INTO cadpartez (apontquant) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM cadpartez)",
        "INSERT INTO cademp (codigo, empnom, empcid) OVERRIDING SYSTEM VALUE VALUES (1, 'Metalúrgica', 'Joinville')"
        " ON CONFLICT DO NOTHING",
        "INSERT INTO cadgrumaq (codigo, descricao, tipo) VALUES (1, 'Grupo', 1)",
        "INSERT INTO cadposto (codigo, descricao, tipo, empresa, inativo) SELECT 'P' || i, 'Posto ' || i, 1, 1, 0"
        " FROM generate_series(1, 10) i",
        "INSERT INTO cadcli (codicli, nomecli) VALUES (1, 'Cliente') ON CONFLICT DO NOTHING",
        "INSERT INTO cadpro (codigo, descricao, descabrev, formato) VALUES ('CH-1', 'CHAPA 2MM 1200X3000', ' 1200X3000', 0)",
        "INSERT INTO cados (nrserv, situacao, empresa, cliente, data, dtentr, interno, revisao) SELECT 7000 + i, 1, 1, 1,"
        " date '2026-02-01', date '2026-03-20', 'CONJ-' || i, 'A' FROM generate_series(1, 50) i",
        // order 7001: one root and 299 children; each of the other 49 orders 100 positions
        "INSERT INTO cadpos (nrserv, pai, quant, hierarquia, bruta, descricao, mp, espessura, chapaw, chapah, valor,"
        " unidade) SELECT 7001, 0, 2, '000', 'RAIZ', 'CONJUNTO', 'CH-1', 2, 300, 400, 1.5, 'PC'",
        "UPDATE cadpos SET posicao = auto",
        "INSERT INTO cadpos (nrserv, pai, quant, hierarquia, bruta, descricao, mp, espessura, chapaw, chapah, valor,"
        " unidade) SELECT 7001, (SELECT auto FROM cadpos WHERE nrserv = 7001), 4, '000.' || lpad(i::text, 3, '0'),"
        " 'D-' || i, 'Peça ' || i, 'CH-1', 2, 300, 400, 1.5, 'PC' FROM generate_series(1, 299) i",
        "INSERT INTO cadpos (nrserv, pai, quant, hierarquia, bruta, descricao) SELECT 7001 + o, 0, 1,"
        " lpad(i::text, 3, '0'), 'D-' || o || '-' || i, 'Peça ' || i FROM generate_series(1, 49) o"
        " CROSS JOIN generate_series(1, 100) i",
        "UPDATE cadpos SET posicao = auto",
        "INSERT INTO cadseq (nrserv, posicao, sequencia, posto, data, tempo, status, trabalho)"
        " SELECT p.nrserv, p.auto, 10 * s, 'P' || s, date '2026-03-02' + s, 1.25 * s, 'LB',"
        " 'Operação ' || s || ' da peça ' || p.bruta FROM cadpos p CROSS JOIN generate_series(1, 10) s"
        " WHERE p.nrserv = 7001",
        "VACUUM ANALYZE",
    };
    // clang-format on
    if (!a.Sql(sqls, erro))
        return false;
    QSqlQuery q(a.Conexao());
    if (!q.exec(QStringLiteral("SELECT auto FROM cadpos WHERE nrserv = 7001 ORDER BY hierarquia"))) {
        *erro = QStringLiteral("posições da O.S. 7001");
        return false;
    }
    while (q.next())
        AdicionaPosicao(g_lista, q.value(0).toInt());
    return g_lista.size() == 300;
}

qint64 Transacoes()
{
    DBFunc& db = *g_ambiente->Contexto().DBPrincipal;
    db.ConsultaValor(QStringLiteral("SELECT pg_stat_force_next_flush()"));
    return db
        .ConsultaValor(QStringLiteral("SELECT xact_commit FROM pg_stat_database WHERE datname = current_database()"))
        .Valor()
        .toLongLong();
}

// The 300 sheets of the order, each its own PDF document, with the stamps of every sheet. The
// argument is how many threads write the documents (0: each written as drawn, on this thread; -1:
// the default for this machine); the CPU time is the whole process's.
void BM_FolhasOrdem300(benchmark::State& state)
{
    LoteDocumentosPdf::DefineEscritores(static_cast<int>(state.range(0)));
    QTemporaryDir pasta;
    int n = 0;
    ImpressoraScriptsCanvas canvas;
    canvas.DefineFabrica(
        [&] { return ObjetoImpressora::ParaPdf(pasta.filePath(QStringLiteral("f%1.pdf").arg(++n % 300))); });
    double instrucoes = 0;
    for (auto _ : state) {
        const qint64 antes = Transacoes();
        IOrdemServico layout(g_ambiente->Contexto(), canvas);
        layout.setLista(&g_lista);
        layout.ImprimirPosicoes();
        instrucoes = double(Transacoes() - antes - 2) / double(g_lista.size());
    }
    state.counters["folhas"] = double(g_lista.size());
    state.counters["instrucoes_por_folha"] = instrucoes;
    state.counters["escritores"] = LoteDocumentosPdf::Escritores();
    state.counters["processadores"] = QThread::idealThreadCount();
    LoteDocumentosPdf::DefineEscritores(-1);
}
BENCHMARK(BM_FolhasOrdem300)
    ->ArgName("escritores")
    ->Arg(-1)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The print screen's tree for orders 7002 to 7050: 4,900 positions, plus the 300 of 7001 before.
void BM_ArvoreFrmRelPos(benchmark::State& state)
{
    FrmRelPos form(g_ambiente->Contexto());
    form.resize(700, 600);
    form.show();
    auto* de = form.findChild<QLineEdit*>(QStringLiteral("Text_0"));
    auto* ate = form.findChild<QLineEdit*>(QStringLiteral("Text_1"));
    int alterna = 0;
    for (auto _ : state) {
        // two ranges in turn, so every run builds the tree anew
        de->setText(QStringLiteral("7001"));
        ate->setText(alterna++ % 2 ? QStringLiteral("7050") : QStringLiteral("7049"));
        form.Verifica();
        benchmark::DoNotOptimize(form.Arvore()->viewport()->grab());
    }
    int nos = 0;
    for (QTreeWidgetItemIterator it(form.Arvore()); *it; ++it)
        ++nos;
    state.counters["nos"] = nos;
}
BENCHMARK(BM_ArvoreFrmRelPos)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {"--benchmark_repetitions=3"}, g_ambiente, Prepara);
}
