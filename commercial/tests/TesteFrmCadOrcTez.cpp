// The quotes register: a new quote's defaults and save checks, the status change on save with its
// transition in the save's transaction, the freight box, the days open and the caption.
#include "EditorOrcamento.h"

#include "commercial/RegistroCommercial.h"
#include "commercial/orcamentos/FrmCadOrcTez.h"
#include "commercial/orcamentos/ProdutoAcabadoOrcamento.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/RegistroServicos.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "testkit/TelaTeste.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>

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
        Esvazia("cadorctezitem, cadorctez", true);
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

namespace {

TEST_F(EditorOrcamento, RevisaoDuplicataEExclusao)
{
    const int orc = Orcamento("situacao=6 vendedor=1 responsavel=1");
    Linha(orc, "qtd=10 qtdemaberto=6 qtdperdida=4");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();

    // The note is required; blanks alone count as empty.
    tela.Responde("Deseja gerar uma revisão desse orçamento?", Dialogos::Resposta::Sim);
    tela.Informa("informe o uma observação para a revisão.", "   ");
    tela.Clica("CmdGeraRev");
    EXPECT_EQ(tela.Mensagens().last(), "Campo observação é obrigatório.");
    tela.Responde("Deseja gerar uma revisão desse orçamento?", Dialogos::Resposta::Sim);
    tela.Informa("informe o uma observação para a revisão.", "ajuste de preço");
    tela.Clica("CmdGeraRev");
    tela.Mensagens();
    EXPECT_EQ(form.windowTitle(), "Orçamento: 1 - rev: 1 - Id: 2");
    EXPECT_EQ(Texto("SELECT string_agg(auto || ':' || revisao || ':' || atual || ':' || situacao, ' ' ORDER BY auto)"
                    " FROM cadorctez"),
              "1:0:0:6 2:1:1:1");
    // The revisions tab lists both, newest first.
    EXPECT_EQ(form.findChild<QTableView*>("DBGridRev")->model()->rowCount(), 2);
    EXPECT_EQ(form.findChild<QTableView*>("DBGridRev")->model()->index(0, 1).data().toString(), "1");

    tela.Responde("Deseja duplicar esse orcamento?", Dialogos::Resposta::Sim);
    tela.Clica("CmdDuplicar");
    EXPECT_EQ(form.windowTitle(), "Orçamento: 2 - rev: 0 - Id: 3");
    EXPECT_EQ(Texto("SELECT qtdemaberto || '/' || qtdperdida FROM cadorctezitem WHERE autoorctez = 3"), "10/0");

    // Approved: no revision. While editing the buttons are off.
    Sql("UPDATE cadorctez SET situacao = 4 WHERE auto = 3");
    tela.Mensagens();
    tela.Clica("CmdGeraRev");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Não é possivel gerar revisão de um orçamento aprovado."});
    tela.Clica("CmdAdicionar");
    EXPECT_FALSE(tela.Controle("CmdGeraRev").isEnabled());
    EXPECT_FALSE(tela.Controle("CmdDuplicar").isEnabled());
    tela.Clica("CmdExcluir");
    EXPECT_TRUE(tela.Controle("CmdGeraRev").isEnabled());

    // Deleting asks first; a quote with lines is refused by the key.
    Sql("DELETE FROM cadorctezitem WHERE autoorctez = 3");
    tela.Responde("Deseja realmente excluir este Orçamento?", Dialogos::Resposta::Nao);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Texto("SELECT count(*) FROM cadorctez WHERE auto = 3"), "1");
    tela.Responde("Deseja realmente excluir este Orçamento?", Dialogos::Resposta::Sim);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Texto("SELECT count(*) FROM cadorctez WHERE auto = 3"), "0");
}

TEST_F(EditorOrcamento, VendedorDoClienteERespostaDoScript)
{
    Sql("UPDATE cadcli SET vendedor = 1 WHERE codicli = 1");
    // The save script asks for the values to be brought up to date and the prices kept.
    Sql("INSERT INTO cadscript (id_script, fonte) VALUES (730, 'Resposta.Campo = \"1\"')");
    const int orc = Orcamento("situacao=1 responsavel=1");
    Linha(orc, "qtd=1 qtdemaberto=1 custo=50 vlrvenda=100 permargemprog=30 pernegociacao=0 margem=0 manual=1");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();
    tela.Digita("Text_1", "X");
    // Leaving the customer with no salesman takes the customer's.
    QLineEdit* cliente = form.CtrlLookup("CtrlCli")->findChild<QLineEdit*>();
    ASSERT_NE(cliente, nullptr);
    QFocusEvent saida(QEvent::FocusOut);
    QCoreApplication::sendEvent(cliente, &saida);
    EXPECT_EQ(form.CtrlLookup("CtrlVendedor")->Codigo(), "1");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT vendedor FROM cadorctez"), "1");
    // The margins moved to the kept price: 50 % achieved, the negotiation takes the 20 over.
    EXPECT_EQ(Texto("SELECT vlrvenda::float8 || '/' || margem || '/' || permargemprog || '/' || pernegociacao"
                    " FROM cadorctezitem"),
              "100/50/30/20");
}

// Every line already has its product: the registration only answers yes.
class ProdutosPresentes : public ProdutoAcabadoOrcamento {
public:
    bool GravaProdutoAcabado(qint32, const QString&, const QString&, const QString&, double, qint32, const QString&,
                             bool, qint32, qint32, const QString&) override
    {
        return true;
    }
};

TEST_F(EditorOrcamento, GerarPedido)
{
    Esvazia("cadpeditem, cadped", true);
    Sql("DELETE FROM cadpro WHERE codigo = 'P-7'");
    Sql("INSERT INTO cadpro (codigo, ref, descricao, cliente, tipoproduto, unidade, inativo)"
        " VALUES ('P-7', 'D-7', 'PECA', 1, 3, 'PC', 0)");
    ctx->ctx.Servicos().Registra<ProdutoAcabadoOrcamento>(std::make_shared<ProdutosPresentes>());
    const int orc = Orcamento("situacao=6 vendedor=1 responsavel=1");
    Linha(orc, "codpro='P-7' desenho='D-7' qtd=4 qtdemaberto=4 vlrvenda=25");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();

    // Not while editing.
    tela.Clica("CmdAdicionar");
    EXPECT_FALSE(tela.Controle("CmdGerarPedido").isEnabled());
    tela.Clica("CmdExcluir");

    tela.Responde("Deseja realmente gerar um novo pedido deste Orçamento?", Dialogos::Resposta::Nao);
    tela.Clica("CmdGerarPedido");
    EXPECT_EQ(Texto("SELECT count(*) FROM cadped"), "0");
    tela.Responde("Deseja realmente gerar um novo pedido deste Orçamento?", Dialogos::Resposta::Sim);
    tela.Clica("CmdGerarPedido");
    EXPECT_TRUE(tela.Mensagens().contains("Pedido gerado com sucesso!\nPedido Nr: 1"));
    EXPECT_EQ(Texto("SELECT nrped || '/' || quant || '/' || valor FROM cadpeditem"), "1/4/25");
    // The editor shows the quote as the order left it: approved.
    EXPECT_EQ(form.CtrlLookup("CtrlSituacao")->Codigo(), "4");
    EXPECT_EQ(form.windowTitle(), "Orçamento: 1 - rev: 0 - Id: 1");
}

} // namespace

namespace {

// A database of its own: the tests above leave orders and products of the customers behind.
class EditorOrcamentoII : public EditorOrcamento {};

// A loaded quote saved again keeps its contact; the contacts listed follow the customer chosen.
TEST_F(EditorOrcamentoII, ContatoRegravadoESeguindoOCliente)
{
    Sql("DELETE FROM cadclicon");
    Sql("INSERT INTO cadclicon (codcli, contato) VALUES (1, 'MARIA'), (2, 'PEDRO')");
    Orcamento("situacao=1 vendedor=1 responsavel=1 contato='MARIA'");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();
    CtrlText* contato = form.CtrlLookup("CtrlCon");
    EXPECT_EQ(contato->Codigo(), "MARIA");
    EXPECT_TRUE(contato->SqlEmUso().contains("codcli = 1")) << qPrintable(contato->SqlEmUso());

    tela.Digita("Text_1", "OUTRA DESCRICAO");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT descricao || '/' || coalesce(contato, '<nulo>') FROM cadorctez"), "OUTRA DESCRICAO/MARIA");

    // Another customer: its contacts are listed and the old customer's contact goes.
    Codigo(form, "CtrlCli", "2");
    EXPECT_TRUE(contato->SqlEmUso().contains("codcli = 2")) << qPrintable(contato->SqlEmUso());
    EXPECT_EQ(contato->Codigo(), "");
    contato->setCodigo("PEDRO");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT cliente || '/' || coalesce(contato, '<nulo>') FROM cadorctez"), "2/PEDRO");
    Sql("DELETE FROM cadclicon");
}

// The freight operations write the quote's own row: the form reads it again, so the freight tab
// shows what is stored and the next save is not taken for another workstation's change.
TEST_F(EditorOrcamentoII, ValoresAtualizadosReleOCabecalho)
{
    semente->ParametrosTez({{"OrcCustoKM", 2}});
    // The save script asks for the values brought up to date after every save.
    Sql("DELETE FROM cadscript WHERE id_script = 730");
    Sql("INSERT INTO cadscript (id_script, fonte) VALUES (730, 'Resposta.Campo = \"1\"')");
    const int orc = Orcamento("situacao=1 vendedor=1 responsavel=1 frete=0 distanciafrete=100 custokm=1"
                              " valorfrete=100");
    Linha(orc, "manual=1 qtd=1 qtdemaberto=1 custo=10 vlrvenda=20");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();
    Aba(form, "TabProdutos");
    tela.Clica("BtnAtualiza");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT custokm::float8 || '/' || valorfrete::float8 FROM cadorctez"), "2/200");
    Aba(form, "TabFrete");
    EXPECT_EQ(tela.Texto("Text_10"), "200,00");
    EXPECT_EQ(form.Cadastro().Modo(), ClsCadastro::Navegacao);

    Aba(form, "TabGeral");
    tela.Digita("Text_1", "DEPOIS DO FRETE");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT descricao || '/' || custokm::float8 || '/' || valorfrete::float8 FROM cadorctez"),
              "DEPOIS DO FRETE/2/200");

    // After the save the script's update puts the parameter's cost per km back over the one typed;
    // the form shows it and the next save goes through.
    Aba(form, "TabFrete");
    tela.Digita("Text_9", "5");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT custokm::float8 || '/' || valorfrete::float8 FROM cadorctez"), "2/200");
    EXPECT_EQ(tela.Texto("Text_10"), "200,00");
    Aba(form, "TabGeral");
    tela.Digita("Text_1", "SEGUNDA");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT descricao || '/' || custokm::float8 || '/' || valorfrete::float8 FROM cadorctez"),
              "SEGUNDA/2/200");
    Sql("DELETE FROM cadscript WHERE id_script = 730");
    semente->ParametrosTez({{"OrcCustoKM", 0}});
}

} // namespace
