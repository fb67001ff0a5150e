// Quotes on a database at the last schema step, on a quote of 500 lines: spreading its freight
// (each open line repriced at its kept sale price and saved), opening it in the editor, F7 on the
// sale price over every row, saving the header with a status transition, the value operations,
// a revision and a duplicate of it, its PDF, and the internal order made from it.
#include "bench/AmbienteBenchmark.h"
#include "commercial/RegistroCommercial.h"
#include "commercial/orcamentos/FrmCadOrcTez.h"
#include "commercial/orcamentos/FrmCadOrcTezItem.h"
#include "commercial/orcamentos/ModeloItensOrcamento.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"
#include "commercial/orcamentos/ModuloOrcamento.h"
#include "commercial/orcamentos/ProdutoAcabadoOrcamento.h"
#include "core/base/AberturaDesktop.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"

#include <QDir>
#include <QFile>

#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_orcamentos");

// One quote of 500 open lines with costs, taxes and sale prices.
// clang-format off
const char* const kDados[] = {
    "INSERT INTO cadcli (codicli) VALUES (1) ON CONFLICT DO NOTHING",
    "INSERT INTO cademp (codigo) VALUES (1) ON CONFLICT DO NOTHING",
    "INSERT INTO cadpra (codprazo) VALUES (1) ON CONFLICT DO NOTHING",
    "INSERT INTO cadstatusorc (idcadstatusorc, des, tipo, ordempipeline) VALUES (1, 'Desenvolvimento', 1, 1),"
    " (4, 'Aprovado', 4, 4), (5, 'Reprovado', 5, 5), (6, 'Enviado', 6, 2), (7, 'Em espera', 7, 3),"
    " (8, 'Cancelado', 8, 6)",
    "INSERT INTO cadven (codigo, descricao, tipo) VALUES (1, 'VENDEDOR', 'V') ON CONFLICT DO NOTHING",
    "INSERT INTO cadfuntez (codigo, descricao) VALUES (1, 'RESPONSAVEL') ON CONFLICT DO NOTHING",
    "INSERT INTO cadpro (codigo, ref, descricao, cliente, tipoproduto, unidade, inativo)"
    " VALUES ('P-BENCH', 'D', 'PECA', 1, 3, 'PC', 0) ON CONFLICT DO NOTHING",
    "INSERT INTO cadorctez (auto, orcamento, criadopor, situacao, cliente, empresa, codpra, valorfrete, vendedor,"
    " responsavel) OVERRIDING SYSTEM VALUE VALUES (1, 1, 'BENCH', 1, 1, 1, 1, 750, 1, 1)",
    "INSERT INTO cadorctezitem (autoorctez, item, codpro, desenho, descricao, custo, qtd, qtdemaberto, vlrvenda,"
    " pericms, perpiscofins, percomissao, permargemprog, pernegociacao, manual) SELECT 1, g, 'P-BENCH', 'D' || g,"
    " 'PECA', 10 + g % 17,"
    " 1 + g % 5, 1 + g % 5, 40 + g % 23, 12, 9.25, 3, 20, 5, 1 FROM generate_series(1, 500) g",
    "SELECT setval(pg_get_serial_sequence('cadorctez', 'auto'), 1)",
};
// clang-format on

// Answers every input box with one value (F7's value), every other box with the default.
class DialogosValor : public Dialogos {
public:
    QString valor;
    int caixas = 0;
    Resposta MsgBox(const QString&, Botoes, Icone, const QString&) override
    {
        ++caixas;
        return Resposta::Sim;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return valor; }
};

// The 500 lines open again at their first prices and margins, the quote in Desenvolvimento.
void Restaura()
{
    g_ambiente->Sql(
        QStringLiteral("UPDATE cadorctez SET situacao = 1, dataconclusao = NULL, concluidoem = NULL WHERE auto = 1;"
                       " UPDATE cadorctezitem SET qtdemaberto = qtd, qtdperdida = 0, qtdaprovada = 0, vlrvenda = 40 + "
                       "item % 23, permargemprog = 20,"
                       " pernegociacao = 5 WHERE autoorctez = 1"));
}

void BM_AbreOrcamento500Linhas(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        auto frm = std::make_unique<FrmCadOrcTez>(ctx);
        frm->show();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        if (frm->ModeloItens()->LinhasLidas() != 500) {
            state.SkipWithError("o orçamento não foi aberto com suas linhas");
            break;
        }
    }
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_AbreOrcamento500Linhas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void BM_F7VlrVenda500Linhas(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    Dialogos* antes = ctx.dialogos;
    DialogosValor respostas;
    ctx.dialogos = &respostas;
    FrmCadOrcTez frm(ctx);
    frm.show();
    const int coluna = ModeloItensOrcamento::IndiceColuna(QStringLiteral("VlrVenda"));
    int n = 0;
    for (auto _ : state) {
        respostas.valor = QString::number(50 + (++n % 7));
        frm.GradeItens()->clearSelection();
        frm.GradeItens()->setCurrentIndex(frm.ModeloItens()->index(0, coluna));
        const auto inicio = std::chrono::steady_clock::now();
        frm.InformaValor(coluna);
        frm.AtualizaGrid(true);
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
    }
    ctx.dialogos = antes;
    if (respostas.caixas > 0)
        state.SkipWithError("o formulário mostrou mensagens");
    Restaura();
}
BENCHMARK(BM_F7VlrVenda500Linhas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_SalvaCabecalhoComTransicao(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    int erros = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Restaura();
        auto frm = std::make_unique<FrmCadOrcTez>(ctx);
        frm->show();
        // Rejected: every open quantity moves to lost in the save's transaction.
        frm->CtrlLookup(QStringLiteral("CtrlSituacao"))->setCodigo(QStringLiteral("5"));
        frm->Cadastro().Check_Click();
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        const bool gravou = frm->Cadastro().Adiciona();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        erros += !gravou || frm->Cadastro().Modo() != 0;
    }
    state.counters["erros"] = erros;
    Restaura();
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_SalvaCabecalhoComTransicao)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3);

// The value operations over the 500 open lines, each one transaction.
void BM_OperacaoValores(benchmark::State& state)
{
    const int qual = int(state.range(0));
    for (auto _ : state) {
        switch (qual) {
        case 0: ModuloOrcamento::CalculaVlrVendaOrcamento(g_ambiente->Contexto(), 1); break;
        case 1: ModuloOrcamento::AtualizaValoresOrcamento(g_ambiente->Contexto(), 1); break;
        case 2: ModuloOrcamento::MantemValorVenda(g_ambiente->Contexto(), 1); break;
        case 3: ModuloOrcamento::DefineValorTotal(g_ambiente->Contexto(), 1, 60000); break;
        default: ModuloOrcamento::AplicaDesconto(g_ambiente->Contexto(), 1, 1); break;
        }
    }
    Restaura();
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("mensagens");
}
BENCHMARK(BM_OperacaoValores)
    ->ArgName("op")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);

// A revision (arg 0) or a duplicate (arg 1) of the 500-line quote, removed again untimed.
void BM_RevisaoDuplicata(benchmark::State& state)
{
    const bool duplica = state.range(0) != 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        const qint32 novo = duplica
            ? ModuloOrcamento::DuplicaOrcamento(g_ambiente->Contexto(), 1)
            : ModuloOrcamento::GeraRevisaoOrcTez(g_ambiente->Contexto(), 1, 1, QStringLiteral("bench"), 1);
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        if (novo == 0) {
            state.SkipWithError("nada copiado");
            break;
        }
        g_ambiente->Sql(QStringLiteral("DELETE FROM cadorctezitem WHERE autoorctez = %1;"
                                       " DELETE FROM cadorctez WHERE auto = %1; UPDATE cadorctez SET atual = 1"
                                       " WHERE auto = 1")
                            .arg(novo));
    }
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("mensagens");
}
BENCHMARK(BM_RevisaoDuplicata)
    ->ArgName("duplica")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3);

// The desktop asked to open the quote folder: nothing starts.
class DesktopParado : public AberturaDesktop {
public:
    bool Abre(const QUrl&) override { return true; }
};

// "Salvar PDF": the 500-line document through the report engine into the quote folder, the folder
// opened and the quote marked sent.
void BM_SalvaPdf500Linhas(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    static QTemporaryDir pasta;
    const QString pastaAntes = ctx.PastaApp;
    ctx.PastaApp = pasta.path();
    ctx.Servicos().Registra<AberturaDesktop>(std::make_shared<DesktopParado>());
    auto frm = std::make_unique<FrmCadOrcTez>(ctx);
    const QString arquivo = FrmCadOrcTez::ArquivoPdfOrcamento(ctx, 1);
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        frm->OrcamentoCrystal(2, 1);
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        if (!QFile::exists(arquivo)) {
            state.SkipWithError("o PDF não foi gravado");
            break;
        }
    }
    Restaura();
    ctx.Servicos().Remove<AberturaDesktop>();
    ctx.PastaApp = pastaAntes;
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("mensagens");
}
BENCHMARK(BM_SalvaPdf500Linhas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// Every line's product already registered: the projects' registration only answers yes.
class ProdutosPresentes : public ProdutoAcabadoOrcamento {
public:
    bool GravaProdutoAcabado(qint32, const QString&, const QString&, const QString&, double, qint32, const QString&,
                             bool, qint32, qint32, const QString&) override
    {
        return true;
    }
};

// The internal order from the 500-line quote: the products, the approval and the order with 500
// lines in one transaction; the order removed and the quote reopened untimed.
void BM_PedidoDoOrcamento500Linhas(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    ctx.Servicos().Registra<ProdutoAcabadoOrcamento>(std::make_shared<ProdutosPresentes>());
    const int caixasAntes = g_ambiente->Caixas();
    int pedidos = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        const qint32 nr = ModuloOrcamento::CriaPedidoOrcamento(g_ambiente->Contexto(), 1);
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        if (nr == 0) {
            state.SkipWithError("nenhum pedido");
            break;
        }
        ++pedidos;
        g_ambiente->Sql(
            QStringLiteral("DELETE FROM cadpeditem WHERE nrped = %1; DELETE FROM cadped WHERE nrped = %1").arg(nr));
        Restaura();
    }
    ctx.Servicos().Remove<ProdutoAcabadoOrcamento>();
    // One box a run: "Pedido gerado com sucesso!".
    if (g_ambiente->Caixas() - caixasAntes != pedidos)
        state.SkipWithError("mensagens");
}
BENCHMARK(BM_PedidoDoOrcamento500Linhas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_RateiaFrete500Linhas(benchmark::State& state)
{
    for (auto _ : state)
        ModuloOrcamento::RateiaFrete(g_ambiente->Contexto(), 1);
}
BENCHMARK(BM_RateiaFrete500Linhas)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    const BancoDoBenchmark banco{.nome = kBanco,
                                 .registra =
                                     [](ContextoSistema& ctx) { RegistraCommercial(ctx); },
                                 .dados = kDados,
                                 .fabricante = false};
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, banco);
}
