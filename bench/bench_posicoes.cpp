// The positions editor on one large service order: 2,000 positions (a root, 39 children of 50
// positions each), 5 sequences a position (10,000) and 100,000 purchase needs. Opening the order
// (tree, first position, its sequences), selecting another position, saving an edited position
// (the order's paths renumbered, the tree filled again), saving and moving a sequence, and
// deleting a sub-tree of 200 positions with their sequences. The database is upgraded and keyed once, every subsystem
// registered.
#include "bench/AmbienteBenchmark.h"
#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "registro/RegistroSubsistemas.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/telas/FrmPos.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// Stays null until main hands it to ExecutaPrograma. The benchmarks dereference it with no check,
// so it has to be set before the first of them runs.
AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_posicoes");
// The SQL texts below write this number out as 5000, and every position key is literal too.
// Changing the constant alone would leave the forms opening an order that the load did not create.
constexpr int kOS = 5000;

// clang-format off
const char* const kDados[] = {
    "INSERT INTO cademp (codigo) VALUES (1) ON CONFLICT DO NOTHING",
    "INSERT INTO cadpartez DEFAULT VALUES",
    "INSERT INTO cadgrumaq (codigo, descricao, tipo) VALUES (1, 'Corte', 1), (2, 'Dobra', 8)",
    "INSERT INTO cadposto (codigo, descricao, tipo, horas) "
    "SELECT 'P' || g, 'Posto ' || g, 1 + g % 2, 8 FROM generate_series(1, 10) g",
    "INSERT INTO cadpro (codigo, descricao, tipoproduto, formato, altura, largura, comprimento, inativo)"
    " VALUES ('MP1', 'CHAPA', 1, 2, 3, 1000, 2000, 0)",
    "INSERT INTO cados (nrserv, situacao, empresa, interno, ordem) VALUES (5000, 0, 1, 'DES', 'PED')",
    // position k has key 300000 + k: root 0, children 1-39, their positions 40-1999
    "INSERT INTO cadpos (auto, posicao, nrserv, pai, quant, qtdunit, hierarquia, acabada, concluido, bruta, descricao,"
    " mp, espessura, largura, comprimento, unidade, quantchapa) OVERRIDING SYSTEM VALUE "
    "SELECT 300000 + k, 300000 + k, 5000, "
    "       CASE WHEN k = 0 THEN 0 WHEN k <= 39 THEN 300000 ELSE 300001 + (k - 40) / 50 END, "
    "       1, 1, CASE WHEN k = 0 THEN '01' WHEN k <= 39 THEN '01.' || lpad(k::text, 2, '0') "
    "                  ELSE '01.' || lpad((1 + (k - 40) / 50)::text, 2, '0') || '.' || lpad((1 + (k - 40) % 50)::text, 2, '0') END,"
    "       (k + 1)::text, 0, 'D' || lpad(k::text, 5, '0'), 'PECA ' || k, 'MP1', 3, 100, 200, 'PC', 1 "
    "FROM generate_series(0, 1999) k",
    "INSERT INTO cadfuntez (codigo, descricao) VALUES (1, 'OPERADOR')",
    "INSERT INTO cadseq (nrserv, posicao, sequencia, posto, tempo, tempopreparo, tempounitario, status, concluido, trabalho,"
    " funcionario, data) "
    "SELECT 5000, p.auto, j * 10, 'P' || (1 + (p.auto + j) % 10), 1, 30, 1.5, "
    "       CASE WHEN j = 1 THEN 'LB' ELSE 'BL' END, 0, 'OPERACAO ' || j, 1, DATE '2026-12-01' "
    "FROM cadpos p, generate_series(1, 5) j WHERE p.nrserv = 5000",
    // position 300500 holds 50 material lines and 50 outside services, half of them ordered
    "INSERT INTO cadgrumaq (codigo, descricao, tipo) VALUES (3, 'Terceiros', 3)",
    "INSERT INTO cadposto (codigo, descricao, tipo, horas) VALUES ('T1', 'Zincagem', 3, 8)",
    "INSERT INTO cadtrat (codigo, descricao, unidade) VALUES (1, 'ZINCAGEM', 'KG')",
    "INSERT INTO cadpro (codigo, descricao, tipoproduto, inativo) "
    "SELECT 'AG' || g, 'AGREGADO ' || g, 2, 0 FROM generate_series(1, 50) g",
    "INSERT INTO cadositem (autopos, codigo, quant) SELECT 300500, 'AG' || g, g FROM generate_series(1, 50) g",
    "INSERT INTO cadseq (nrserv, posicao, sequencia, posto, codtrat, qtd, status, concluido) "
    "SELECT 5000, 300500, 100 + g, 'T1', 1, 1, 'BL', 0 FROM generate_series(1, 50) g",
    "INSERT INTO cadcom (auto, nrped, quant, quantfat) SELECT g, 9000 + g, 10, g % 11 FROM generate_series(1, 100) g",
    // a standard routing of 20 steps
    "INSERT INTO cadseqpdr (id_cadseqpdr, descricao, usarposicao) OVERRIDING SYSTEM VALUE VALUES (1, 'ROTA', 0)",
    "INSERT INTO cadseqpdritem (id_cadseqpdr, posto, ordem) SELECT 1, 'P' || (1 + g % 10), g FROM generate_series(1, 20) g",
    // ten purchase needs a sequence and a material line (100,600), the last of each ordered line
    // with its purchase order
    "INSERT INTO cadneccom (programa, bloqueado) SELECT s.auto, 0 FROM cadseq s, generate_series(1, 10) n",
    "INSERT INTO cadneccom (autoositem, bloqueado) SELECT i.auto, 0 FROM cadositem i, generate_series(1, 10) n",
    "UPDATE cadneccom n SET idpedcom = 1 + n.auto % 100 WHERE n.auto IN (SELECT max(m.auto) FROM cadneccom m"
    " JOIN cadositem i ON i.auto = m.autoositem WHERE i.quant::int % 2 = 0 GROUP BY m.autoositem"
    " UNION SELECT max(m.auto) FROM cadneccom m JOIN cadseq s ON s.auto = m.programa"
    " WHERE s.posicao = 300500 AND s.sequencia % 2 = 0 GROUP BY m.programa)",
    "SELECT pMontaHierarquiaPosicao(5000, 0)",
};
// a sub-tree of 200 positions (a child of the root with 199 positions under it) and its
// sequences, made again before each deletion
const char* const kSubArvore[] = {
    "INSERT INTO cadpos (auto, posicao, nrserv, pai, quant, qtdunit, concluido, bruta, descricao, unidade)"
    " OVERRIDING SYSTEM VALUE SELECT 900000 + k, 900000 + k, 5000, CASE WHEN k = 0 THEN 300000 ELSE 900000 END,"
    " 1, 1, 0, 'Z' || lpad(k::text, 5, '0'), 'RAMO ' || k, 'PC' FROM generate_series(0, 199) k",
    ("INSERT INTO cadseq (nrserv, posicao, sequencia, posto, status, concluido)"
     " SELECT 5000, 900000 + k, j * 10, 'P1', 'BL', 0 FROM generate_series(0, 199) k, generate_series(1, 5) j"),
    "SELECT pMontaHierarquiaPosicao(5000, 0)",
    "ANALYZE cadpos, cadseq",
};
// clang-format on

void BM_AbreOS(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    for (auto _ : state) {
        // With UseManualTime the reported time is what SetIterationTime receives. The pause keeps
        // the creation and showing of the form out of the library's own CPU figure as well.
        state.PauseTiming();
        // A new form for each run, so that AbreOS always starts with no order loaded. Reusing one
        // form would measure a reload over a filled tree instead.
        auto frm = std::make_unique<FrmPos>(ctx);
        frm->show();
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        frm->AbreOS(QString::number(kOS));
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        // Only position 300000 is loaded with pai 0, so a correctly filled tree has exactly one
        // top-level item, with the 39 children and their 1,960 positions below it. The order
        // number alone would not show that the tree was filled.
        if (frm->OSCarregada() != QString::number(kOS)
            || frm->findChild<QTreeWidget*>("Tv1")->topLevelItemCount() != 1) {
            state.SkipWithError("a O.S. não foi aberta");
            break;
        }
    }
    // Checked once after the loop: a run in which message boxes were counted is reported as an
    // error, even if each iteration passed its own check.
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
// The iteration count is fixed, so the library does not look for one of its own. Each repetition
// calls the function again: 3 times 10 gives 30 openings, each on its own form.
BENCHMARK(BM_AbreOS)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// Times MontaItem on a form that already has the order open, going to a different position at each
// iteration, so no run shows again what the form already holds.
void BM_SelecionaPosicao(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    FrmPos frm(ctx);
    frm.show();
    frm.AbreOS(QString::number(kOS));
    int k = 0;
    for (auto _ : state) {
        // Visits only the lowest level, keys 300040 to 301999. Steps of 37 give 300040, 300077,
        // 300114 and so on; 37 and 1960 share no factor, so no key would repeat before 1,960
        // steps. The 50 iterations end at 301853 and pass over the heavy position 300500 (300484
        // is followed by 300521), which would distort the mean. Since k is local, every repetition
        // visits the same keys.
        const qint32 pos = 300040 + (k++ * 37) % 1960;
        const auto inicio = std::chrono::steady_clock::now();
        frm.MontaItem(pos);
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        // The load names each position after its offset from 300000, so key 300077 must show "PECA
        // 77". This proves that the form moved to the new position and did not keep the previous
        // one.
        if (frm.findChild<QLineEdit*>("Text_5")->text() != QStringLiteral("PECA %1").arg(pos - 300000)) {
            state.SkipWithError("a posição não foi carregada");
            break;
        }
    }
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_SelecionaPosicao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);

// Drives the save through the form's own button, so the time covers everything the click sets off.
// The same position, 300041, is edited in every iteration.
void BM_SalvaPosicao(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    FrmPos frm(ctx);
    frm.show();
    frm.AbreOS(QString::number(kOS));
    // The widgets are found by object name, and findChild returns null for a name the form does
    // not have, so these strings must follow the form. The pointers stay valid for the whole loop
    // because the form outlives it.
    auto* obs = frm.findChild<QLineEdit*>("Text_6");
    auto* adi = frm.findChild<QPushButton*>("CmdAdi");
    int n = 0, erros = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frm.MontaItem(300041);
        // Each text must differ from the stored one, or the click would have no change to save.
        // Although n restarts in each repetition, this holds: one ends on "EDITADA 10" and the
        // next begins with "EDITADA 1".
        obs->setText(QStringLiteral("EDITADA %1").arg(++n));
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        adi->click();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        // A form still in editing after the click did not complete the save. The bool adds 0 or 1
        // to the total, which appears as the "erros" counter and does not stop the run, so a good
        // result shows 0.
        erros += frm.EditandoPosicao();
    }
    state.counters["erros"] = erros;
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_SalvaPosicao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// Saving an edited sequence: the change log, the row, the position's statuses and released
// quantities, the material links, the treatment and first-service marks, in one transaction, then
// the position shown again.
void BM_SalvaSequencia(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    FrmPos frm(ctx);
    frm.show();
    frm.AbreOS(QString::number(kOS));
    auto* trabalho = frm.findChild<QLineEdit*>("Text_28");
    auto* adi = frm.findChild<QPushButton*>("CmdAdiSeq");
    // the texts go on from one repetition to the next, so each is a change
    static int n = 0;
    int erros = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The position is chosen with n before the increment on the next line. The 60 saves of the
        // three repetitions go from 300041 to 300090 and then start over: n = 0 writes "EDITADA 1"
        // on 300041, and n = 50 comes back to it with "EDITADA 51". A counter restarting in each
        // repetition would write the same text there again.
        frm.MontaItem(300041 + n % 50);
        trabalho->setText(QStringLiteral("EDITADA %1").arg(++n));
        // Checked before the click as well as after: if the new text did not put the form in
        // editing, the click would time a save of nothing. One iteration can therefore add up to 2
        // to the counter.
        erros += !frm.EditandoSequencia();
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        adi->click();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        erros += frm.EditandoSequencia();
    }
    state.counters["erros"] = erros;
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_SalvaSequencia)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// Moving a sequence down and back up: two change-log headers, the two steps exchanged, the
// position's statuses, the first-service mark, then the position shown again.
void BM_MoveSequencia(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    FrmPos frm(ctx);
    frm.show();
    frm.AbreOS(QString::number(kOS));
    frm.MontaItem(300100);
    DBFunc& db = *ctx.DBPrincipal;
    // The key is read once, before any move, because sequencia is what a move changes while auto
    // stays with the row. Step 20 is the second of 10 to 50, so it has a neighbour on both sides.
    const qint32 programa = db.ConsultaValor(
                                  QStringLiteral("SELECT auto FROM cadseq WHERE posicao = 300100 AND sequencia = 20"))
                                .Valor()
                                .toInt();
    bool baixo = true;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        // The first argument is false for the move down and true for the move back up. The
        // direction alternates, so the 20 iterations make ten round trips and leave the order as
        // it was. The next repetition then finds the same row at sequencia 20.
        frm.MoveSequencia(!baixo, programa);
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        baixo = !baixo;
    }
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_MoveSequencia)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// The materials and outside-services grids of a position with 50 lines each, purchase columns on.
void BM_GradesMateriaisServicos(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    DBFunc& db = *ctx.DBPrincipal;
    // The form is created only after the parameters are changed and EsqueceParametros has run, so
    // that it is built with the purchase columns switched on.
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadpartez SET autogeraneccom = 1, autogeraneccomserv = 1"));
    EsqueceParametros();
    {
        FrmPos frm(ctx);
        frm.show();
        frm.AbreOS(QString::number(kOS));
        frm.MontaItem(300500);
        auto* agre = frm.findChild<QTableView*>("DBAgre");
        auto* trat = frm.findChild<QTableView*>("DBTrat");
        for (auto _ : state) {
            const auto inicio = std::chrono::steady_clock::now();
            frm.AtualizaAgre();
            frm.AtualizaTrat();
            state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
            // 12 columns and the three purchase ones; 7, 2 more and the three purchase ones
            if (agre->model()->rowCount() != 50 || trat->model()->rowCount() != 50 || agre->model()->columnCount() != 15
                || trat->model()->columnCount() != 12) {
                state.SkipWithError(qPrintable(QStringLiteral("as grades não têm 50 linhas com as colunas de compra:"
                                                              " %1 x %2, %3 x %4")
                                                   .arg(agre->model()->rowCount())
                                                   .arg(agre->model()->columnCount())
                                                   .arg(trat->model()->rowCount())
                                                   .arg(trat->model()->columnCount())));
                // Leaves only the loop, so the parameters are still put back below.
                break;
            }
        }
    }
    // Runs after the inner block has destroyed the form. The database is shared by all the
    // benchmarks, and those that follow must find the purchase columns off, as the earlier ones
    // did.
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadpartez SET autogeraneccom = 0, autogeraneccomserv = 0"));
    EsqueceParametros();
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_GradesMateriaisServicos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// A 20-step standard routing appended to a position, the follow-up on the position included; the
// appended steps are removed untimed after each run.
void BM_InsereSequenciaPadrao(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    DBFunc& db = *ctx.DBPrincipal;
    // Computed once, outside the measured time, so every iteration inserts with the same date.
    const QDateTime entrega = db.Data().addDays(30);
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        ModuloOS::InsereSequenciaPadrao(g_ambiente->Contexto(), kOS, 300200, 1, 1, QStringLiteral("BL"), entrega, 10);
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        state.PauseTiming();
        // Position 300200 is loaded with steps 10 to 50, so anything above 50 was appended by this
        // run. The count is taken before the deletes, which would bring it to 0.
        const QVariant n =
            db.ConsultaValor(QStringLiteral("SELECT count(*) FROM cadseq WHERE posicao = 300200 AND sequencia > 50"))
                .Valor();
        // The cadseqlk rows go first, because they are found through the cadseq rows that the next
        // statement removes.
        db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadseqlk WHERE autoseq IN (SELECT auto FROM cadseq"
                                           " WHERE posicao = 300200 AND sequencia > 50)"));
        db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadseq WHERE posicao = 300200 AND sequencia > 50"));
        state.ResumeTiming();
        // Tested only after the cleanup, so a failed run also leaves the position with its five
        // original steps. Steps left behind would add to the next count, giving 40 instead of 20.
        if (n.toInt() != 20) {
            state.SkipWithError("a sequência padrão não tem 20 passos");
            break;
        }
    }
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("a rotina mostrou mensagens");
}
BENCHMARK(BM_InsereSequenciaPadrao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// Deletion consumes its data, so each iteration first builds the branch again, untimed, under the
// root of the same order. The branch has 200 positions with 5 sequences each, 1,000 in all.
void BM_ExcluiSubArvore(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    FrmPos frm(ctx);
    frm.show();
    frm.AbreOS(QString::number(kOS));
    for (auto _ : state) {
        state.PauseTiming();
        QString erro;
        // The keys 900000 to 900199 are the same every time, so the insert relies on the previous
        // deletion having removed them. On failure the SQL error becomes the benchmark's message.
        if (!g_ambiente->Sql(kSubArvore, &erro)) {
            state.SkipWithError(qPrintable(erro));
            break;
        }
        // The branch was inserted behind the form's back. Filling the tree here, untimed, makes
        // the deletion start from a form that shows all 2,200 positions.
        frm.MontaList(QString::number(kOS));
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        const bool ok = frm.DeletaPosicao(kOS, 900000);
        // Part of the measured time, as the user waits for the deletion and for the tree without
        // the branch.
        frm.MontaList(QString::number(kOS));
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        // Both are needed: the return value tells how the deletion ended, and the lookup in the
        // refilled tree shows that the branch's top node is really gone.
        if (!ok || frm.No(900000)) {
            state.SkipWithError("o ramo não foi excluído");
            break;
        }
    }
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_ExcluiSubArvore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    // The designated initializers must keep the order in which BancoDoBenchmark declares its
    // members. RegistraSubsistemas is passed, not called, here. The load serves the whole program,
    // so a benchmark that changes rows either restores them or uses positions whose changes do not
    // disturb the others.
    const BancoDoBenchmark banco{.nome = kBanco, .registra = RegistraSubsistemas, .dados = kDados};
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, banco);
}
