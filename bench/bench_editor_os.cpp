// The service-order screens over a database of 100,000 orders (1,000 customers, one top position
// each) and one large order of 2,000 positions with 10,000 sequences: the first rows of the order
// list, opening the editor, moving to the next and previous order, the search returning its
// 5,000 rows and the editor's position tree of the large order. The database is upgraded and
// keyed once, every subsystem registered, as a start-up leaves it.
#include "bench/AmbienteBenchmark.h"
#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/consulta/CtrlGrid.h"
#include "registro/RegistroSubsistemas.h"
#include "serviceorders/telas/FrmOS.h"
#include "serviceorders/telas/FrmOSListar.h"
#include "serviceorders/telas/frmFiltroOs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_editor_os");
constexpr int kOrdens = 100000;
constexpr int kGrande = 200000;
qint32 g_consulta = 0;

// clang-format off
const char* const kDados[] = {
    "INSERT INTO cademp (codigo, empfan) VALUES (1, 'MATRIZ') ON CONFLICT DO NOTHING",
    "INSERT INTO cadcli (codicli, nomecli, iscliente, ocultarnotornavo) "
    "SELECT c, 'CLIENTE ' || c, 1, 0 FROM generate_series(1, 1000) c "
    "ON CONFLICT (codicli) DO UPDATE SET nomecli = excluded.nomecli, iscliente = 1, ocultarnotornavo = 0",
    "INSERT INTO cadfuntez (codigo, descricao) SELECT f, 'RESPONSAVEL ' || f FROM generate_series(1, 10) f "
    "ON CONFLICT DO NOTHING",
    "INSERT INTO cadgrumaq (codigo, descricao, tipo) VALUES (1, 'Corte', 1) ON CONFLICT DO NOTHING",
    "INSERT INTO cadposto (codigo, descricao, tipo, horas) "
    "SELECT 'P' || g, 'Posto ' || g, 1, 8 FROM generate_series(1, 10) g",
    // order i: a customer of 1,000, a responsible of 10, fifty orders a day from 2020 on
    "INSERT INTO cados (nrserv, situacao, empresa, cliente, responsavel, interno, ordem, data, dtentr) "
    "SELECT i, i % 6, 1, 1 + i % 1000, 1 + i % 10, 'DES-' || i, 'PED-' || (i / 3), "
    "       timestamp '2020-01-01' + (i / 50) * interval '1 day', timestamp '2020-02-01' + (i / 50) * interval '1 day' "
    "FROM generate_series(1, 100000) i",
    "INSERT INTO cadpos (nrserv, pai, quant, qtdunit, hierarquia, concluido, bruta, descricao, unidade) "
    "SELECT i, 0, 1 + i % 20, 1, '01', 0, 'DES-' || i, 'PECA ' || i, 'PC' FROM generate_series(1, 100000) i",
    // the large order: position k has key 900000 + k, a root, 39 children of 50 positions each
    "INSERT INTO cados (nrserv, situacao, empresa, cliente, responsavel, interno, ordem, data, dtentr) "
    "VALUES (200000, 1, 1, 1, 1, 'DES-GRANDE', 'PED-GRANDE', timestamp '2024-01-01', timestamp '2024-03-01')",
    "INSERT INTO cadpos (auto, posicao, nrserv, pai, quant, qtdunit, hierarquia, concluido, bruta, descricao, unidade)"
    " OVERRIDING SYSTEM VALUE "
    "SELECT 900000 + k, 900000 + k, 200000, "
    "       CASE WHEN k = 0 THEN 0 WHEN k <= 39 THEN 900000 ELSE 900001 + (k - 40) / 50 END, 1, 1, "
    "       CASE WHEN k = 0 THEN '01' WHEN k <= 39 THEN '01.' || lpad(k::text, 2, '0') "
    "            ELSE '01.' || lpad((1 + (k - 40) / 50)::text, 2, '0') || '.' || lpad((1 + (k - 40) % 50)::text, 2, '0') END,"
    "       0, 'D' || lpad(k::text, 5, '0'), 'PECA ' || k, 'PC' "
    "FROM generate_series(0, 1999) k",
    "INSERT INTO cadseq (nrserv, posicao, sequencia, posto, tempo, tempopreparo, tempounitario, status, concluido, trabalho) "
    "SELECT 200000, p.auto, j * 10, 'P' || (1 + (p.auto + j) % 10), 1, 30, 1.5, "
    "       CASE WHEN j = 1 THEN 'LB' ELSE 'BL' END, 0, 'OPERACAO ' || j "
    "FROM cadpos p, generate_series(1, 5) j WHERE p.nrserv = 200000",
};
// clang-format on

bool GravaConsulta(AmbienteBenchmark& ambiente, QString* erro)
{
    // the order list's query: number, customer, drawing, dates, newest first
    const auto id = ambiente.Db().ConsultaValor(
        QStringLiteral("INSERT INTO tb_consulta (Id_Lista, DS_Consulta, Consulta, Inativa) VALUES (?, ?, ?, 0) "
                       "RETURNING Id_Consulta"),
        {FrmOSListar::kLista, QStringLiteral("Ordens"),
         QStringLiteral("select cados.nrserv, cadcli.nomecli, cados.interno, cados.data, cados.dtentr "
                        "from cados join cadcli on cadcli.codicli = cados.cliente order by cados.nrserv desc")});
    if (!id.Valor().isValid()) {
        *erro = QStringLiteral("a consulta da lista de O.S. não foi gravada");
        return false;
    }
    g_consulta = id.Valor().toInt();
    return true;
}

void VerificaCaixas(benchmark::State& state)
{
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("a tela mostrou mensagens");
}

// The list opened on its query, up to its first rows shown.
void BM_ListaOSPrimeirasLinhas(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        FrmOSListar lista(ctx);
        lista.show();
        lista.Grade()->Abre(FrmOSListar::kLista, g_consulta);
        lista.Grade()->Atualiza();
        QApplication::processEvents();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        if (!lista.Grade()->Modelo() || lista.Grade()->Modelo()->rowCount() == 0) {
            state.SkipWithError("a lista não trouxe linhas");
            break;
        }
    }
    VerificaCaixas(state);
}
BENCHMARK(BM_ListaOSPrimeirasLinhas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// The editor built and shown on its first order, its tree and sequences filled.
void BM_AbreEditorOS(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        auto frm = std::make_unique<FrmOS>(ctx);
        frm->show();
        QApplication::processEvents();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        if (frm->Cadastro().Codigo().isEmpty()) {
            state.SkipWithError("o editor não mostrou uma O.S.");
            break;
        }
        state.PauseTiming();
        frm.reset();
        state.ResumeTiming();
    }
    VerificaCaixas(state);
}
BENCHMARK(BM_AbreEditorOS)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// One move to the next order (then back to the previous one), as Page Down and Page Up move.
void BM_MoveEditorOS(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    FrmOS frm(ctx);
    frm.show();
    frm.Cadastro().setCodigo(QString::number(kOrdens / 2));
    QApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        const QString antes = frm.Cadastro().Codigo();
        const auto inicio = std::chrono::steady_clock::now();
        frm.Cadastro().Form_KeyDown(n++ % 2 == 0 ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::NoModifier);
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        if (frm.Cadastro().Codigo() == antes) {
            state.SkipWithError("o editor não mudou de O.S.");
            break;
        }
    }
    VerificaCaixas(state);
}
BENCHMARK(BM_MoveEditorOS)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);

// The search without conditions: its 5,000 newest orders in the list.
void BM_FiltroOS5000(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    frmFiltroOs filtro(ctx);
    filtro.show();
    auto* lista = filtro.findChild<QTreeWidget*>(QStringLiteral("LV1"));
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        filtro.CmdFiltrar_Click();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        if (!lista || lista->topLevelItemCount() != frmFiltroOs::kLimite) {
            state.SkipWithError("a busca não trouxe 5.000 O.S.");
            break;
        }
    }
    VerificaCaixas(state);
}
BENCHMARK(BM_FiltroOS5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// The editor's position tree of the 2,000-position order and the sequences of its first position.
void BM_MontaList2000Posicoes(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    FrmOS frm(ctx);
    frm.show();
    QApplication::processEvents();
    auto* arvore = frm.findChild<QTreeWidget*>(QStringLiteral("TV1"));
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        frm.MontaList(QString::number(kGrande));
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        int nos = 0;
        for (QTreeWidgetItemIterator it(arvore); *it; ++it)
            ++nos;
        if (nos != 2000) {
            state.SkipWithError("a árvore não tem as 2.000 posições");
            break;
        }
    }
    VerificaCaixas(state);
}
BENCHMARK(BM_MontaList2000Posicoes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    const BancoDoBenchmark banco{.nome = kBanco,
                                 .registra = RegistraSubsistemas,
                                 .dados = kDados,
                                 .completa = GravaConsulta};
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, banco);
}
