// The open-orders report: its selection formula from the boxes, hook 600 and what reaches the
// report launcher (a stand-in here; the template itself runs in the report library's tests).
#include "SuitePedido.h"

#include "commercial/RegistroCommercial.h"
#include "commercial/pedidos/FrmPedAber.h"
#include "core/base/RegistroServicos.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"
#include "formkit/script/ServicosFuncoes.h"
#include "formkit/script/clsScript.h"
#include "testkit/TelaTeste.h"

#include <QLineEdit>

using testkit::TelaTeste;

namespace {

// The launcher's runs: template, formula and caption.
struct Execucoes {
    // One entry per Gera call, joined as "template | formula | caption"; Gera's fourth argument is
    // not kept.
    QStringList linhas;
};

// Renders nothing: loading does nothing, and a run only leaves its line in the shared Execucoes,
// which outlives the report object.
class RelatorioGravado : public RelatorioScripts {
public:
    explicit RelatorioGravado(Execucoes& e) : m_e(e) {}
    QObject* Objeto() override { return &m_objeto; }
    void CarregaRelatorio(const QString&, const QString&, bool, int) override {}
    // Returns true so that the form sees a run that succeeded.
    bool Gera(const QString& nome, const QString& filtro, const QString& caption, const QString&) override
    {
        m_e.linhas << nome + " | " + filtro + " | " + caption;
        return true;
    }

private:
    Execucoes& m_e;
    QObject m_objeto;
};

// Hands out a new report per call, all writing to the same Execucoes, so the runs stay in order
// across clicks.
class LancadorGravado : public SubstitutoRelatorios {
public:
    explicit LancadorGravado(Execucoes& e) : m_e(e) {}
    std::unique_ptr<RelatorioScripts> CriaRelatorio() override { return std::make_unique<RelatorioGravado>(m_e); }

private:
    Execucoes& m_e;
};

class PedidosEmAberto : public SuitePedido {
protected:
    void SetUp() override
    {
        SuitePedido::SetUp();
        // A script left under 600 would cancel or rename the reports of these tests, so it is
        // deleted before and after each one.
        Sql("DELETE FROM cadscript WHERE id_script = 600");
        // The hook test's script compares r.Text with this name.
        ctx->ctx.NomeUsuario = QStringLiteral("ANA");
        // The launcher keeps a reference to the fixture's execucoes, so it must not be used once
        // the fixture is gone.
        ctx->ctx.Servicos().Registra<SubstitutoRelatorios>(std::make_shared<LancadorGravado>(execucoes));
    }
    void TearDown() override
    {
        Sql("DELETE FROM cadscript WHERE id_script = 600");
        SuitePedido::TearDown();
    }
    Execucoes execucoes;
};

TEST_F(PedidosEmAberto, FormulasDosFiltros)
{
    auto tela = TelaTeste::Abre(*ctx, "FrmPedAber", {RegistraCommercial});
    auto& f = tela.Form<FrmPedAber>();
    EXPECT_EQ(f.windowTitle(), "Relatório de Pedidos em Aberto");
    // Begins every expected formula: the line and its order must both have situation 0.
    const QString base = "{CadPedItem.Situacao}=0 and {CadPed.Situacao}=0";
    // The two date ranges close differently. Delivery ends with <= on the typed day, while issue
    // ends with < on the following day: 30/04/2024 becomes date(2024,05,01). The issue boxes also
    // run backwards, Text_3 being the start and Text_2 the end. In the order numbers, "10;12-15"
    // gives one equality and one inclusive range joined by OR, and a double quote inside the
    // customer's number is doubled.
    struct Caso {
        const char* nome;
        std::function<void()> preenche;
        QString formula; // after the base
    };
    // clang-format off
    const std::vector<Caso> casos = {
        {"nada",            [] {},                                              ""},
        {"empresa",         [&] { f.CtrlEmp->setCodigo("1"); },                 " and (({CadPed.Empresa}=1))"},
        {"tipo",            [&] { f.CtrlTipoMov->setCodigo("2"); },             " and (({CadPed.TipoMov}=2))"},
        {"cliente",         [&] { f.CtrlCli->setCodigo("1"); },                 " and (({CadPed.CodCli}=1))"},
        {"produto",         [&] { f.CtrlProduto->setCodigo("P1"); },            " and (({CadPedItem.CodPro} like \"P1\"))"},
        {"entrega",         [&] { tela.Digita("Text_0", "10/05/2024"); tela.Digita("Text_1", "12/05/2024"); },
                            " and {@DataEntrega}>=date(2024,05,10) and {@DataEntrega}<=date(2024,05,12)"},
        {"emissao",         [&] { tela.Digita("Text_3", "01/04/2024"); tela.Digita("Text_2", "30/04/2024"); },
                            " and {CadPed.DataEmiss}>=date(2024,04,01) and {CadPed.DataEmiss}<date(2024,05,01)"},
        {"pedido cliente",  [&] { tela.Digita("Text_4", "A'B\"C{D]"); },       " and {CadPed.NumPedCli}=\"A'B\"\"C{D]\""},
        {"pedidos",         [&] { tela.Digita("Text_5", "10;12-15"); },
                            " AND (({CadPed.NrPed}=10) OR ({CadPed.NrPed}>=12 AND {CadPed.NrPed}<=15))"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // One form serves all the cases, so a lookup or box left filled would add its condition to
        // the next formula.
        for (CtrlText* l : {f.CtrlEmp, f.CtrlTipoMov, f.CtrlCli, f.CtrlProduto})
            l->Clear();
        for (int i = 0; i < 6; ++i)
            f.Text[i]->clear();
        c.preenche();
        EXPECT_EQ(f.MontaFormula(), base + c.formula) << c.nome;
    }
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    tela.Captura();
}

TEST_F(PedidosEmAberto, Hook600EOLancador)
{
    auto tela = TelaTeste::Abre(*ctx, "FrmPedAber", {RegistraCommercial});
    auto& f = tela.Form<FrmPedAber>();
    tela.Digita("Text_5", "10");
    // The boxes don't change after this, so the same formula is expected from each later click.
    const QString formula = f.MontaFormula();
    tela.Clica("CmdVisualizar");
    EXPECT_EQ(execucoes.linhas, QStringList{"PedidosEmAberto | " + formula + " | Relatório de Pedidos em Aberto"});
    // Emptied so that the cancelled run can be told by a list that stays empty.
    execucoes.linhas.clear();
    // The script sees the template, the formula and the user, and may cancel without a word…
    clsScript(&ctx->ctx).SalvaScript(600,
                                     "If r.Text = \"ANA\" And r.Name = \"PedidosEmAberto\" And"
                                     " InStr(r.Descricao, \"{CadPed.NrPed}=10\") > 0 Then r.Visivel = False");
    // The cancel needs all three parts of the script's condition to hold; if one differed, the run
    // would be recorded and the next check would fail.
    tela.Clica("CmdVisualizar");
    EXPECT_EQ(execucoes.linhas, QStringList{});
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // …or print another template with the same formula.
    clsScript(&ctx->ctx).SalvaScript(600, "r.Name = \"OutroPedidos\"");
    // The second save under 600 takes the place of the cancelling script, so this click prints
    // again.
    tela.Clica("CmdVisualizar");
    // Only the template changes; the caption stays the form's own.
    EXPECT_EQ(execucoes.linhas, QStringList{"OutroPedidos | " + formula + " | Relatório de Pedidos em Aberto"});
}

} // namespace
