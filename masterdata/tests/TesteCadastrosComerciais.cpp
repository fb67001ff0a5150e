// What the small commercial registers add to the plain record form: the fiscal class's code and
// IPI rate, the group colours, the observation picker and the drawing revisions.
#include "core/base/ConfiguracaoUsuario.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/RegistroMasterdata.h"
#include "masterdata/auxiliares/FrmCadDesRev.h"
#include "masterdata/auxiliares/FrmCadGruOS.h"
#include "masterdata/auxiliares/FrmCadObs.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>

namespace {

using testkit::TelaTeste;
using R = Dialogos::Resposta;

class Comerciais : public testkit::SuiteBancoAtualizado {
protected:
    static void SetUpTestSuite()
    {
        QStandardPaths::setTestModeEnabled(true); // the observation choice is a per-user setting
        SuiteBancoAtualizado::SetUpTestSuite();
    }
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        ctx->ctx.TituloPrograma = QStringLiteral("TesteComerciais");
    }
    QVariant Valor(const QString& sql, const QVariantList& v = {}) { return db->ConsultaValor(sql, v).Valor(); }
};

TEST_F(Comerciais, ClassificacaoFiscalCodigoEAliquota)
{
    Sql("DELETE FROM CadClaFis");
    Sql("INSERT INTO CadClaFis (Codigo, Descricao, AliqIPI) VALUES ('8471', 'COMPUTADORES', 15)");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadClaFis", {RegistraMasterdata});
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Texto("Text_0"), ""); // a typed key: nothing proposed
    // clang-format off
    struct Caso { const char* codigo; const char* descricao; const char* ipi; const char* mensagem; const char* foco; };
    const Caso casos[] = {
        // the description is tested before the code
        {"8471", "COMPUTADORES", "5", "Já existe uma Classificação Fiscal com a mesma descrição!", "Text_1"},
        {"8471", "IMPRESSORAS",  "5", "Já existe uma Classificação Fiscal com o mesmo código!",    "Text_0"},
        {"8443", "IMPRESSORAS",  "",  "É necessário informar a Aliquota de IPI!",                  "Text_2"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        tela.Digita("Text_0", c.codigo);
        tela.Digita("Text_1", c.descricao);
        tela.Digita("Text_2", c.ipi);
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(c.mensagem)}) << c.mensagem;
        EXPECT_EQ(tela.Foco(), c.foco) << c.mensagem;
    }
    // The classification text may stay empty.
    tela.Digita("Text_2", "3,25");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_DOUBLE_EQ(Valor("SELECT AliqIPI FROM CadClaFis WHERE Codigo = '8443'").toDouble(), 3.25);
}

// A clerk who forgets the code is told so in words; typing it then keeps what was filled in.
TEST_F(Comerciais, ClassificacaoFiscalSemCodigo)
{
    Sql("DELETE FROM CadClaFis");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadClaFis", {RegistraMasterdata});
    tela.Clica("CmdAdicionar");
    tela.Digita("Text_1", "IMPRESSORAS");
    tela.Digita("Text_2", "5");
    tela.Digita("Text_3", "8443.32.31");
    for (const char* codigo : {"", "   "}) {
        tela.Digita("Text_0", codigo);
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{"É necessário informar o código da Classificação Fiscal!"}) << codigo;
        EXPECT_EQ(tela.Foco(), "Text_0");
    }
    tela.Digita("Text_0", "8443");
    tela.Tecla("Text_0", Qt::Key_Tab);
    EXPECT_EQ(tela.Texto("Text_1"), "IMPRESSORAS");
    EXPECT_EQ(tela.Texto("Text_2"), "5");
    EXPECT_EQ(tela.Texto("Text_3"), "8443.32.31");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT Codigo || '|' || Descricao || '|' || AliqIPI::float8 || '|' || TextoClassificacao "
                    "FROM CadClaFis").toString(),
              "8443|IMPRESSORAS|5|8443.32.31");
}

// A save the server refuses (here a rule of the table) keeps what was typed, and typing the code
// again does not empty the other boxes.
TEST_F(Comerciais, ClassificacaoFiscalRecusadaPeloServidorGuardaODigitado)
{
    Sql("DELETE FROM CadClaFis");
    Sql("ALTER TABLE CadClaFis ADD CONSTRAINT vk_teste_codigo CHECK (Codigo <> '9999')");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadClaFis", {RegistraMasterdata});
    tela.Clica("CmdAdicionar");
    tela.Digita("Text_0", "9999");
    tela.Digita("Text_1", "IMPRESSORAS");
    tela.Digita("Text_2", "5");
    tela.Digita("Text_3", "8443.32.31");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens().size(), 1);
    tela.Digita("Text_0", "8443");
    tela.Tecla("Text_0", Qt::Key_Tab);
    EXPECT_EQ(tela.Texto("Text_1"), "IMPRESSORAS");
    EXPECT_EQ(tela.Texto("Text_2"), "5");
    EXPECT_EQ(tela.Texto("Text_3"), "8443.32.31");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    Sql("ALTER TABLE CadClaFis DROP CONSTRAINT vk_teste_codigo");
    EXPECT_EQ(Valor("SELECT Codigo || '|' || Descricao FROM CadClaFis").toString(), "8443|IMPRESSORAS");
}

TEST_F(Comerciais, CoresDoGrupoDeOS)
{
    Sql("DELETE FROM CadGruOS");
    Sql("INSERT INTO CadGruOS (Descricao, CorFundo, CorTexto) VALUES ('URGENTE', 255, 65535), ('NORMAL', NULL, NULL)");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadGruOS", {RegistraMasterdata});
    auto& form = tela.Form<FrmCadGruOS>();
    auto& caixa = tela.Controle<QLineEdit>("Text_1");
    const QColor fundoSistema = QApplication::palette(&caixa).color(QPalette::Base);
    const QColor textoSistema = QApplication::palette(&caixa).color(QPalette::Text);
    // NORMAL first: Null colours show the system's.
    EXPECT_EQ(tela.Texto("Text_1"), "NORMAL");
    EXPECT_EQ(caixa.palette().color(QPalette::Base), fundoSistema);
    EXPECT_EQ(caixa.palette().color(QPalette::Text), textoSistema);
    tela.Tecla("Text_1", Qt::Key_PageDown);
    EXPECT_EQ(caixa.palette().color(QPalette::Base), QColor(255, 0, 0));   // 255 is red
    EXPECT_EQ(caixa.palette().color(QPalette::Text), QColor(255, 255, 0)); // 65535 is yellow

    // A cancelled dialog changes nothing.
    form.EscolheCor = [](const QColor&) { return std::optional<QColor>(); };
    tela.Clica("CmdCorFundo");
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Adicionar");
    // A chosen colour goes on the box and starts editing; the dialog opened on the box's colour.
    QColor aberto;
    form.EscolheCor = [&](const QColor& atual) {
        aberto = atual;
        return std::optional<QColor>(QColor(0, 128, 255));
    };
    tela.Clica("CmdCorTexto");
    EXPECT_EQ(aberto, QColor(255, 255, 0));
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Salvar");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(Valor("SELECT CorTexto FROM CadGruOS WHERE Descricao = 'URGENTE'").toLongLong(), 0xFF8000);
    EXPECT_EQ(Valor("SELECT CorFundo FROM CadGruOS WHERE Descricao = 'URGENTE'").toLongLong(), 255);

    // "Padrão" puts the system colours back, stored as Null.
    tela.Clica("CmdPadrao");
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Salvar");
    tela.Clica("CmdAdicionar");
    EXPECT_TRUE(Valor("SELECT CorFundo FROM CadGruOS WHERE Descricao = 'URGENTE'").isNull());
    EXPECT_TRUE(Valor("SELECT CorTexto FROM CadGruOS WHERE Descricao = 'URGENTE'").isNull());
}

class Observacoes : public Comerciais {
protected:
    void SetUp() override
    {
        Comerciais::SetUp();
        ConfiguracaoUsuario::Abre(ctx->ctx.TituloPrograma)->remove(QStringLiteral("FrmCadObs"));
        Sql("DELETE FROM CadObs");
        Sql("INSERT INTO CadObs (Observacao, Tipo) VALUES ('PAGAMENTO ANTECIPADO', 'CadProjeto'), "
            "('ENTREGA EM 30 DIAS', 'CadProjeto'), ('SÓ DO OUTRO TIPO', 'CadProjeto-Obs')");
    }
    static QStringList Lista(const QTableView& grade)
    {
        QStringList r;
        for (int i = 0; i < grade.model()->rowCount(); ++i)
            r << grade.model()->index(i, 1).data().toString();
        return r;
    }
};

TEST_F(Observacoes, ListaEGravaSoDoTipo)
{
    FrmCadObs form(ctx->ctx, "CadProjeto");
    TelaTeste tela(form, *ctx);
    tela.Mostra();
    tela.Captura();
    EXPECT_EQ(form.windowTitle(), "Cadastro de Observações");
    EXPECT_EQ(Lista(*form.DbGridLista), (QStringList{"ENTREGA EM 30 DIAS", "PAGAMENTO ANTECIPADO"}));
    EXPECT_TRUE(form.DbGridLista->isColumnHidden(0));
    EXPECT_FALSE(form.ok);

    tela.Clica("CmdAdicionar");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"É necessário informar a Observação!"});
    tela.Digita("Text_0", "FRETE POR CONTA DO CLIENTE");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT Tipo FROM CadObs WHERE Observacao = 'FRETE POR CONTA DO CLIENTE'").toString(),
              "CadProjeto");
    EXPECT_EQ(Lista(*form.DbGridLista).size(), 3);

    // A row clicked while browsing shows that observation.
    form.DbGridLista->selectRow(2);
    EXPECT_EQ(tela.Texto("Text_0"), "PAGAMENTO ANTECIPADO");

    tela.Responde("Deseja realmente excluir esta observação?", R::Sim);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Lista(*form.DbGridLista), (QStringList{"ENTREGA EM 30 DIAS", "FRETE POR CONTA DO CLIENTE"}));
}

TEST_F(Observacoes, EscolhaLembradaPorTipo)
{
    {
        FrmCadObs form(ctx->ctx, "CadProjeto");
        TelaTeste tela(form, *ctx);
        tela.Mostra();
        form.DbGridLista->selectRow(1);
        form.DbGridLista->setFocus();
        tela.Tecla("DbGridLista", Qt::Key_Return);
        EXPECT_TRUE(form.ok);
        EXPECT_EQ(form.Observacao, "PAGAMENTO ANTECIPADO");
        EXPECT_FALSE(form.isVisible());
    }
    {
        // The same type opens on the chosen row; another type does not.
        FrmCadObs form(ctx->ctx, "CadProjeto");
        EXPECT_EQ(form.DbGridLista->currentIndex().row(), 1);
        EXPECT_EQ(form.TextoDe("Text(0)"), "PAGAMENTO ANTECIPADO");
        // Leaving with Sair chooses nothing.
        TelaTeste tela(form, *ctx);
        tela.Mostra();
        tela.Clica("CmdSair");
        EXPECT_FALSE(form.ok);
    }
    {
        Sql("DELETE FROM CadObs WHERE Tipo = 'CadProjeto-Obs'");
        FrmCadObs form(ctx->ctx, "CadProjeto-Obs");
        TelaTeste tela(form, *ctx);
        tela.Mostra();
        // Double click on an empty list chooses nothing.
        Q_EMIT form.DbGridLista->doubleClicked(QModelIndex());
        EXPECT_FALSE(form.ok);
    }
}

TEST_F(Comerciais, RevisaoDeDesenho)
{
    Sql("DELETE FROM CadDesRev");
    Sql("DELETE FROM CadCli WHERE CodiCli = 501");
    Sql("INSERT INTO CadCli (CodiCli, NomeCli, isCliente) VALUES (501, 'METAL FORTE', 1)");
    Sql("INSERT INTO CadDesRev (Cliente, Desenho, Revisao, CriadaPor, Descritivo) "
        "VALUES (501, 'D-100', '3', 'ANA', 'primeira')");
    ctx->ctx.NomeUsuario = "MARIA";
    auto tela = TelaTeste::Abre(*ctx, "FrmCadDesRev", {RegistraMasterdata});
    tela.Mostra(); // the revision box reacts to the focus
    auto& form = tela.Form<FrmCadDesRev>();
    CtrlText& cliente = *form.CtrlLookup("CtrlCli");
    // A stored revision cannot change its customer, drawing or revision.
    EXPECT_EQ(tela.Texto("Text_2"), "3");
    EXPECT_FALSE(tela.Controle("Text_1").isEnabled());
    EXPECT_FALSE(tela.Controle("Text_2").isEnabled());
    // The description keeps its lines as typed and scrolls both ways.
    auto& descritivo = tela.Controle<QPlainTextEdit>("Text_6");
    EXPECT_EQ(descritivo.lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(descritivo.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(descritivo.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    tela.Clica("CmdAdicionar");
    EXPECT_TRUE(tela.Controle("Text_1").isEnabled());
    EXPECT_EQ(tela.Texto("Text_5"), "MARIA");
    EXPECT_FALSE(tela.Texto("Text_3").isEmpty());
    EXPECT_FALSE(tela.Texto("Text_4").isEmpty());

    // Required fields, in order, without moving the focus.
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Campo cliente é obrigatório."});
    cliente.setCodigo("501");
    // The revision box proposes nothing without a drawing, the next revision with one.
    tela.Digita("Text_2", "");
    tela.Controle("Text_6").setFocus();
    tela.Controle("Text_2").setFocus();
    EXPECT_EQ(tela.Texto("Text_2"), "");
    // The next revision comes from the technical sheets (their tests check it); without them the
    // box says so and stays as it was.
    tela.Digita("Text_1", "D-100");
    tela.Controle("Text_6").setFocus();
    tela.Controle("Text_2").setFocus();
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Erro: 438 - A revisão nova de um desenho não está disponível nesta instalação.\r\n"
                          "PegaRevisaoNova"});
    EXPECT_EQ(tela.Texto("Text_2"), "");
    tela.Digita("Text_2", "4");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Campo descritivo é obrigatório."});
    tela.Digita("Text_6", "segunda revisão");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT CriadaPor FROM CadDesRev WHERE Revisao = '4'").toString(), "MARIA");
    EXPECT_FALSE(tela.Controle("Text_2").isEnabled());
}

} // namespace
