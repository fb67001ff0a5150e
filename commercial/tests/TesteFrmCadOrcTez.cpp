// The quotes register: a new quote's defaults and save checks, the status change on save with its
// transition in the save's transaction, the freight box, the days open and the caption.
#include "EditorOrcamento.h"

#include "commercial/RegistroCommercial.h"
#include "commercial/orcamentos/FrmCadOrcTez.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "formkit/lookup/CtrlText.h"
#include "testkit/TelaTeste.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>

using testkit::TelaTeste;

namespace {

TEST_F(EditorOrcamento, NovoOrcamentoPadroesEChecagens)
{
    const QString titulo = ctx->ctx.TituloPrograma;
    ConfiguracaoUsuario::Grava(titulo, "Orcamento", "UltCliente", "1");
    ConfiguracaoUsuario::Grava(titulo, "Orcamento", "UltEmp", "1");
    ConfiguracaoUsuario::Grava(titulo, "Orcamento", "Pgto", "2");
    ConfiguracaoUsuario::Grava(titulo, "Orcamento", "Responsavel", "1");
    ConfiguracaoUsuario::Grava("VadrenkII", "Orcamento", "Validade", "15");
    semente->ParametrosTez({{"OrcCustoKM", 2.5}});
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();
    // Without the right the minimum margin stays closed.
    EXPECT_FALSE(tela.Controle("ChkUsarMargemMinima").isEnabled());
    EXPECT_FALSE(tela.Controle("Text_6").isEnabled());

    tela.Clica("CmdAdicionar");
    EXPECT_EQ(form.CtrlLookup("CtrlCli")->Codigo(), "1");
    EXPECT_EQ(form.CtrlLookup("CtrlEmp")->Codigo(), "1");
    EXPECT_EQ(form.CtrlLookup("CtrlPra")->Codigo(), "2");
    EXPECT_EQ(form.CtrlLookup("CtrlResp")->Codigo(), "1");
    EXPECT_EQ(form.CtrlLookup("CtrlSituacao")->Codigo(), "1");
    EXPECT_EQ(tela.Texto("Text_3"), "15");
    EXPECT_EQ(tela.Texto("Text_9"), "2,5");
    tela.Captura("FrmCadOrcTez-Geral");

    struct Caso {
        const char* lookup;
        const char* codigo;
        const char* mensagem;
    };
    // clang-format off
    const Caso casos[] = {
        {"CtrlSituacao", "",  "O campo situação é obrigatório."},
        {"CtrlSituacao", "6", "Só é permitido criar Orçamentos com a situação em Desenvolvimento."},
        {"CtrlSituacao", "1", "É necessário preencher o campo Vendedor."},
        {"CtrlCli",      "",  "É necessário preencher o campo Cliente."},
        {"CtrlCli",      "1", "É necessário preencher o campo Vendedor."},
        {"CtrlEmp",      "",  "É necessário preencher o campo Empresa."},
        {"CtrlEmp",      "1", "É necessário preencher o campo Vendedor."},
        {"CtrlVendedor", "1", nullptr},
    };
    // clang-format on
    for (const Caso& c : casos) {
        Codigo(form, c.lookup, QString::fromUtf8(c.codigo));
        if (!c.mensagem)
            break;
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(c.mensagem)}) << c.lookup << "=" << c.codigo;
    }
    Codigo(form, "CtrlResp", "");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"É necessário preencher o campo Responsável."});
    Codigo(form, "CtrlResp", "1");
    Codigo(form, "CtrlPra", "");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"É necessário preencher o campo Condição de Pagamento."});
    Codigo(form, "CtrlPra", "1");
    tela.Digita("Text_1", "PORTAS");
    Aba(form, "TabFrete");
    tela.Digita("Text_8", "x");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT concat_ws('/', orcamento, revisao, atual, criadopor, descricao, cliente, codpra, situacao,"
                    " distanciafrete, custokm, dataemissao = current_date, criadoem IS NOT NULL) FROM cadorctez"),
              "1/0/1/ANA/PORTAS/1/1/1/0/2.500000/t/t");
    EXPECT_EQ(ConfiguracaoUsuario::Le(titulo, "Orcamento", "Pgto").toString(), "1");
    EXPECT_TRUE(form.windowTitle().startsWith("Orçamento: 1 - rev: 0 - Id: ")) << qPrintable(form.windowTitle());
}

TEST_F(EditorOrcamento, MudancaDeSituacaoAoSalvar)
{
    struct Caso {
        const char* nome;
        int antes, depois;
        const char* descricao; // "FALHA": the write after the transition is refused
        const char* linhas;    // open/lost of the two lines after the save
        const char* cabecalho; // status and whether the conclusion date is set
        const char* mensagem;
    };
    // clang-format off
    const Caso casos[] = {
        {"1 para 5",      1, 5, "NOVA",  "0/6 0/1", "5:true", nullptr},
        {"7 para 7",      7, 11, "NOVA", "4/2 0/1", "11:false", nullptr},
        {"falha na gravação", 1, 5, "FALHA", "4/2 0/1", "1:false", "recusado"},
        {"enviado não muda", 6, 1, "NOVA", "4/2 0/1", "6:false", "Não é possivel alterar um orçamento enviado, gere uma revisão."},
    };
    // clang-format on
    Sql("CREATE OR REPLACE FUNCTION recusa_falha() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " IF NEW.descricao = 'FALHA' THEN RAISE EXCEPTION 'recusado'; END IF; RETURN NEW; END $$;"
        " CREATE TRIGGER trg_recusa_falha BEFORE UPDATE ON cadorctez FOR EACH ROW EXECUTE FUNCTION recusa_falha()");
    for (const Caso& c : casos) {
        Sql("TRUNCATE cadorctezitem, cadorctez RESTART IDENTITY CASCADE");
        const int orc = Orcamento(QStringLiteral("situacao=%1 vendedor=1 responsavel=1").arg(c.antes));
        Linha(orc, "qtd=6 qtdemaberto=4 qtdperdida=2");
        Linha(orc, "qtd=1 qtdemaberto=0 qtdperdida=1");
        auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
        auto& form = tela.Form<FrmCadOrcTez>();
        tela.Digita("Text_1", QString::fromUtf8(c.descricao));
        Codigo(form, "CtrlSituacao", c.depois < 0 ? QStringLiteral("X") : QString::number(c.depois));
        tela.Clica("CmdAdicionar");
        const QStringList mensagens = tela.Mensagens();
        if (c.mensagem)
            EXPECT_TRUE(!mensagens.isEmpty() && mensagens[0].contains(QString::fromUtf8(c.mensagem)))
                << c.nome << ": " << qPrintable(mensagens.join('|'));
        else
            EXPECT_TRUE(mensagens.isEmpty()) << c.nome << ": " << qPrintable(mensagens.join('|'));
        EXPECT_EQ(Texto("SELECT string_agg(qtdemaberto || '/' || qtdperdida, ' ' ORDER BY item) FROM cadorctezitem"),
                  c.linhas)
            << c.nome;
        EXPECT_EQ(Texto("SELECT situacao || ':' || (dataconclusao IS NOT NULL) FROM cadorctez"), c.cabecalho) << c.nome;
    }
    Sql("DROP TRIGGER trg_recusa_falha ON cadorctez; DROP FUNCTION recusa_falha()");
}

TEST_F(EditorOrcamento, FreteDiasEmAbertoETitulo)
{
    Sql("UPDATE cademp SET empcid = 'JOINVILLE', empest = 'SC' WHERE codigo = 1");
    const int orc = Orcamento("situacao=6 vendedor=1 responsavel=1 frete=1 distanciafrete=120 custokm=2.5"
                              " dataemissao=current_date-10");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();
    EXPECT_EQ(tela.Texto("LblQtdDiasA"), "10");
    EXPECT_TRUE(tela.Controle("LblQtdDiasA").isVisible());
    EXPECT_EQ(tela.Texto("LblOrigem"), "JOINVILLE-SC");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Orçamento: 1 - rev: 0 - Id: %1").arg(orc));
    EXPECT_TRUE(tela.Controle<QRadioButton>("OpDest_0").isChecked());

    // The freight value follows the boxes: the recipient pays, so a typed value goes back to 0.
    Aba(form, "TabFrete");
    tela.Digita("Text_10", "500");
    EXPECT_EQ(tela.Texto("Text_10"), "0,00");
    tela.Clica("OpDest_1");
    EXPECT_EQ(tela.Texto("Text_10"), "300,00");
    tela.Clica("ChkCobrarIdaVolta");
    EXPECT_EQ(tela.Texto("Text_10"), "600,00");
    tela.Mensagens();

    // An approved quote hides the days open.
    Sql(QStringLiteral("UPDATE cadorctez SET situacao = 4 WHERE auto = %1").arg(orc));
    auto outra = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    EXPECT_FALSE(outra.Controle("LblQtdDiasA").isVisible());
}

} // namespace
