// The line pages of the technical-sheet editor on a sheet of 300 lines among 100,000 sheets (each
// other sheet with three lines), with the built-in templates and scripts: showing the sheet's
// lines (the five lists, their category costs and the row hooks, the operation's panel loaded by
// hook 2), saving an operation through its panel (field scripts, stamp, five reloads, TotalGeral),
// moving an operation (SeqUpDn) and deleting 50 selected operations with their dependents.
#include "bench/AmbienteBenchmark.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/dados/DBFunc.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "sheets/RegistroSheets.h"
#include "sheets/ficha/FrmFicha.h"
#include "sheets/ficha/LinhasFicha.h"
#include "sheets/ficha/ModeloLinhas.h"
#include "sheets/gabaritos/GabaritoView.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_ficha_linhas");
constexpr int kAlvo = 50000;

// clang-format off
const char* const kDados[] = {
    "INSERT INTO cadcli (codicli, nomecli, iscliente) VALUES (1, 'CLIENTE', 1) ON CONFLICT DO NOTHING",
    "INSERT INTO cademp (codigo, empfan) VALUES (1, 'MATRIZ') ON CONFLICT DO NOTHING",
    "INSERT INTO cadgrumaq (codigo, descricao, tipo) VALUES (1, 'CORTE', 0) ON CONFLICT DO NOTHING",
    "INSERT INTO cadposto (codigo, descricao, custo, tipo, inativo) SELECT 'P' || g, 'POSTO ' || g, 100 + g, 1, 0"
    " FROM generate_series(1, 40) g",
    "INSERT INTO cadpro (codigo, descricao, tipoproduto, formato, coeficiente, avista) SELECT 'M' || g,"
    " 'MATERIAL ' || g, (ARRAY[1, 2, 4])[g % 3 + 1], 0, 7.85, 10 FROM generate_series(1, 500) g",
    "INSERT INTO cadtrat (codigo, descricao, unidade, valorvenda) VALUES (7, 'ZINCAGEM', 'KG', 5)"
    " ON CONFLICT DO NOTHING",
    "INSERT INTO cadficha (nrorc, cliente, desenho, denominacao, quant, valorneg, margem, data, frete, tipo, empresa)"
    " SELECT g, 1, 'D-' || g, 'PECA ' || g, 1, 150, 20, DATE '2026-01-01', '0', 0, 1 FROM generate_series(1, 100000) g",
    "INSERT INTO caditemorc (nrorc, tipo, par1, par7) SELECT f, t, 'P1', 1.25 FROM generate_series(1, 100000) f,"
    " (VALUES ('PT'), ('MP'), ('AG')) v(t) WHERE f <> 50000",
    // 60 lines of each kind; the materials and aggregates tied to the operations.
    "INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par6, par7, par8, par10)"
    " SELECT 50000, 'PT', 'P' || (g % 40 + 1), 30, 10, 2, 5, 120, g FROM generate_series(1, 60) g",
    "INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par4, par5, par6, par7, par8, autoitempt)"
    " SELECT 50000, 'MP', 'M' || (g * 3 + 2), 0, 3, 100, 200, 0.47, 4.7, 10,"
    " (SELECT min(auto) FROM caditemorc WHERE nrorc = 50000 AND tipo = 'PT') + g % 60 FROM generate_series(1, 60) g",
    "INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par4, par5, par6, par7, par8)"
    " SELECT 50000, 'TT', 'KG', 7, 1000, 1000, 1, 1, 5, 5 FROM generate_series(1, 60) g",
    "INSERT INTO caditemorc (nrorc, tipo, par1, par3, par7, par8) SELECT 50000, 'AG', 'M' || (g * 3), 2, 1, 0.5"
    " FROM generate_series(1, 60) g",
    "INSERT INTO caditemorc (nrorc, tipo, par1, par3, par7, par8) SELECT 50000, 'IN', 'M' || (g * 3 + 1), 1, 10, 10"
    " FROM generate_series(1, 60) g",
    "UPDATE cadpartez SET ultficha = 100000",
};
// clang-format on

// Every question answered Yes, every box counted.
class DialogosSim : public Dialogos {
public:
    Resposta MsgBox(const QString&, Botoes botoes, Icone, const QString&) override
    {
        ++perguntas;
        return botoes == Botoes::SimNao ? Resposta::Sim : Resposta::OK;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return {}; }
    int perguntas = 0;
};

std::unique_ptr<FrmFicha> Editor()
{
    FrmFicha::DefineNrInicio(g_ambiente->Contexto(), kAlvo);
    auto frm = std::make_unique<FrmFicha>(g_ambiente->Contexto());
    frm->show();
    return frm;
}

void BM_MostraLinhas(benchmark::State& state)
{
    auto frm = Editor();
    LinhasFicha& linhas = frm->Linhas();
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        linhas.AtualizaTodas();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
    }
    if (linhas.Modelo(LinhasFicha::PT)->rowCount() != 60 || linhas.Painel(LinhasFicha::PT)->AutoItem() == 0)
        state.SkipWithError("as operações não foram mostradas");
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_MostraLinhas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void BM_SalvaLinhaPeloPainel(benchmark::State& state)
{
    auto frm = Editor();
    LinhasFicha& linhas = frm->Linhas();
    GabaritoView* painel = linhas.Painel(LinhasFicha::PT);
    for (auto _ : state) {
        state.PauseTiming();
        linhas.PoeNaLinha(LinhasFicha::PT, 30);
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        painel->Salvar();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
    }
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_SalvaLinhaPeloPainel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void BM_SeqUpDn(benchmark::State& state)
{
    auto frm = Editor();
    LinhasFicha& linhas = frm->Linhas();
    linhas.PoeNaLinha(LinhasFicha::PT, 30);
    bool sobe = true;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        linhas.SeqUpDn(sobe);
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        sobe = !sobe;
    }
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_SeqUpDn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

void BM_Exclui50Operacoes(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    DialogosSim sim;
    Dialogos* antes = ctx.dialogos;
    ctx.dialogos = &sim;
    auto frm = Editor();
    LinhasFicha& linhas = frm->Linhas();
    for (auto _ : state) {
        state.PauseTiming();
        // 50 operations of their own, each with a tied material and a link.
        g_ambiente->Sql(
            QStringLiteral(
                "WITH p AS (INSERT INTO caditemorc (nrorc, tipo, par1, par7, par10) SELECT %1, 'PT', 'P1', 1, 1000 + g"
                " FROM generate_series(1, 50) g RETURNING auto),"
                " m AS (INSERT INTO caditemorc (nrorc, tipo, par1, par7, autoitempt) SELECT %1, 'MP', 'M2', 1, auto "
                "FROM p"
                " RETURNING auto, autoitempt)"
                " INSERT INTO caditemorc (nrorc, tipo, par1, codfor, autoitempt) SELECT %1, 'LK', 'FT', auto, "
                "autoitempt"
                " FROM m")
                .arg(kAlvo));
        linhas.AtualizaPosto();
        QTableView* g = linhas.Grade(LinhasFicha::PT);
        ModeloLinhas* m = linhas.Modelo(LinhasFicha::PT);
        g->clearSelection();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->Valor(i, QStringLiteral("Par10")).toDouble() > 1000)
                g->selectionModel()->select(m->index(i, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        g->selectionModel()->setCurrentIndex(m->index(60, 1), QItemSelectionModel::NoUpdate);
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        linhas.ExcluiLinhas(LinhasFicha::PT);
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        state.PauseTiming();
        g_ambiente->Sql(QStringLiteral("DELETE FROM caditemorc WHERE nrorc = %1 AND tipo = 'MP' AND par1 = 'M2'"
                                       " AND autoitempt IS NULL")
                            .arg(kAlvo));
        state.ResumeTiming();
        if (m->rowCount() != 60) {
            state.SkipWithError("as operações não foram excluídas");
            break;
        }
    }
    ctx.dialogos = antes;
    if (sim.perguntas != static_cast<int>(state.iterations()))
        state.SkipWithError("mensagens além da pergunta");
}
BENCHMARK(BM_Exclui50Operacoes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    const BancoDoBenchmark banco{.nome = kBanco,
                                 .registra =
                                     [](ContextoSistema& ctx) {
                                         RegistraFormkit(ctx);
                                         RegistraSheets(ctx);
                                     },
                                 .dados = kDados};
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, banco);
}
