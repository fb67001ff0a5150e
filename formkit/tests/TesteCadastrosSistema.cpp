// The users register (with the login window over the real database start-up), the contacts
// window and the contacts' e-mail chooser.
#include "core/base/ArquivoIni.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/MD5.h"
#include "core/base/SenhaUsuario.h"
#include "core/telas/FrmSenha.h"
#include "dbmaint/BancoDados.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/sistema/FrmCadUsu.h"
#include "formkit/sistema/FrmContatos.h"
#include "formkit/sistema/FrmSelEMailContatos.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QCheckBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testkit::Direito;
using testkit::TelaTeste;

namespace {

// The tests expect this one text both for a user without the needed group and for an inactive
// user, so the message does not tell why a login was refused.
const QString kIncorreta = QStringLiteral("Usuário ou senha incorreta");

// The tests write users through FrmCadUsu or the seeder and then check them with a real login.
// Each test starts with an empty CadUsu and one group that holds the mnuUsuario right; the
// settings directory is shared by the whole suite.
class CadastrosSistema : public testkit::SuiteBancoAtualizado {
protected:
    static void SetUpTestSuite()
    {
        // A static of the same name hides the base's, so the base set-up has to be called by hand,
        // and first.
        SuiteBancoAtualizado::SetUpTestSuite();
        s_configuracao = new QTemporaryDir;
        // setPath affects only QSettings objects created after it, so it runs here, before a test
        // opens a window.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, s_configuracao->path());
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the directory from disk.
        delete s_configuracao;
        s_configuracao = nullptr;
        SuiteBancoAtualizado::TearDownTestSuite();
    }
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        // The tests count rows and expect a form to open on the users they seeded, so leftovers
        // from an earlier test would break both.
        semente->Esvazia({"CadUsu"});
        grupo = semente->Grupo("Administração", {Direito("mnuUsuario")});
        // The same group serves twice: it gives the operator of the forms the right to them, and
        // it is the group that lets a test user log in.
        ctx->ctx.GrupoUsuario = grupo;
        ctx->ctx.NomeUsuario = "ADM";
    }
    QString Senha(const QString& nome)
    {
        return db->ConsultaValor("select UsuSen from CadUsu where UsuNom = ?", {nome}).Valor().toString();
    }
    // The login window over the database start-up, as the program wires it; true when the
    // user got in.
    bool Entra(const QString& nome, const QString& senha, QString* mensagem = nullptr)
    {
        // mkpath also succeeds when the directory is there, so a test can call Entra several
        // times.
        QDir().mkpath(ctx->ctx.Caminho("Util"));
        const QString ini = ctx->ctx.Caminho("Util/Config.ini");
        const auto c = Banco().Conexao();
        // Config.ini is pointed at the suite's own database, so the login reads the very users the
        // form has just saved.
        for (auto [k, v] : {std::pair<QString, QString>{"TipoBanco", "0"},
                            {"Servidor", Banco().Servidor()},
                            {"Banco", Banco().Nome()},
                            {"Usuario", c.usuario},
                            {"Senha", c.senha},
                            {"TimeOut", "30"}})
            ArquivoIni::GravaValor(ini, "Conexao", k, v);
        ConfiguracaoUsuario::Grava(ctx->ctx.TituloPrograma, "ConfiguracaoRegional", "PermitirOutras", 1);
        // The start-up works on the shared context and may change its main connection. The pointer
        // is kept here and put back before the return, so that what the test opens next uses the
        // fixture's connection again.
        DBFunc* principal = ctx->ctx.DBPrincipal;
        BancoDados banco(ctx->ctx);
        FrmSenha frm(ctx->ctx);
        TelaTeste tela(frm, *ctx);
        // Has to be set before Carrega, which brings up the database through it. The inner lambda
        // copies sufixo because banco keeps the lambda after this call has returned.
        frm.InicializaBanco = [&](const QString& sufixo) {
            banco.EscolheConexao = [sufixo] { return sufixo; };
            return banco.InicializaBanco();
        };
        // EXPECT rather than ASSERT: a failed load is reported, yet the function still runs on to
        // restore the context.
        EXPECT_TRUE(frm.Carrega()) << ctx->dialogos.Textos().join("\n").toStdString();
        // Reading the messages also empties the list, so what is read after Enter comes from the
        // login attempt and not from the loading.
        tela.Mensagens();
        tela.Digita("Text_0", nome);
        tela.Digita("Text_1", senha);
        tela.Tecla("Text_1", Qt::Key_Return);
        const QStringList m = tela.Mensagens();
        if (mensagem)
            *mensagem = m.join("|");
        // Read before LiberaTravaUsuario, so that the result is the state the login itself left.
        const bool entrou = frm.EstadoAtual() == FrmSenha::Estado::Logado;
        frm.LiberaTravaUsuario();
        ctx->ctx.DBPrincipal = principal;
        return entrou;
    }
    // lookup must be the object name of a CtrlText inside the form, since findChild gives null for
    // another name. The code is set directly, without typing.
    void Grupo(FrmCadUsu& f, const char* lookup, int id)
    {
        f.findChild<CtrlText*>(lookup)->setCodigo(QString::number(id));
    }

    int grupo = 0;
    static QTemporaryDir* s_configuracao;
};
QTemporaryDir* CadastrosSistema::s_configuracao = nullptr;

TEST_F(CadastrosSistema, UsuarioCriadoEntraComASenhaDigitada)
{
    // Group of Aplicativo 0, chosen through CtrlGru; the fixture's grupo is the one that goes into
    // CtrlGruTez.
    const int quarlen = db->ConsultaValor(
                              "insert into CadGruNivel (Descricao, Aplicativo) values ('Vendas', 0) returning Id")
                            .Valor()
                            .toInt();
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmCadUsu", {RegistraFormkit});
        auto& f = tela.Form<FrmCadUsu>();
        EXPECT_EQ(f.windowTitle(), "Cadastro de Usuários");
        EXPECT_EQ(tela.Controle<QLineEdit>("Text_1").echoMode(), QLineEdit::Password);
        EXPECT_EQ(tela.Controle<QLineEdit>("Text_4").echoMode(), QLineEdit::Password);

        // The checks, in their order.
        tela.Clica("CmdAdicionar");
        // The click before this one started a new record; from here on each click tries to save. A
        // save stops at its first missing field, so three tries with nothing, a name, then name
        // and password give three single messages.
        tela.Clica("CmdAdicionar");
        tela.Digita("Text_0", "Ana");
        tela.Clica("CmdAdicionar");
        tela.Digita("Text_1", "Segredo1");
        tela.Clica("CmdAdicionar");
        EXPECT_THAT(tela.Mensagens(),
                    ElementsAre("O Campo Nome é obrigatório.", "O Campo Senha é obrigatório.",
                                "O Campo Nível de Acesso é obrigatório."));
        // One group, of either product, is enough: here the business product's alone.
        Grupo(f, "CtrlGru", quarlen);
        // A second password, independent of Text_1: it goes to SenhaHelp, while Text_1 goes to
        // UsuSen.
        tela.Digita("Text_4", "Portal1");
        tela.Clica("CmdAdicionar");
        EXPECT_THAT(tela.Mensagens(), IsEmpty());
        EXPECT_EQ(db->RecordCount("CadUsu"), 1);
        // Stored as hash and digest; the boxes show nothing of them.
        EXPECT_TRUE(SenhaUsuario::EhHash(Senha("Ana")));
        // The digest is taken of the text exactly as typed, capital included; only the hex digits
        // are lowered for the comparison.
        EXPECT_EQ(db->ConsultaValor("select SenhaHelp from CadUsu").Valor().toString(),
                  MD5().DigestStrToHexStr("Portal1").toLower());
        EXPECT_EQ(tela.Texto("Text_1"), "");
        EXPECT_EQ(tela.Texto("Text_4"), "");
    }
    // Only a group of the business product: no login here.
    QString m;
    // Name and password are right except for letter case, which the login ignores, so the missing
    // Id_GruTez is what refuses the user. The update below changes nothing else, and the login
    // then succeeds.
    EXPECT_FALSE(Entra("ana", "segredo1", &m));
    EXPECT_EQ(m, kIncorreta);

    Sql(QString("update CadUsu set Id_GruTez = %1").arg(grupo));
    EXPECT_TRUE(Entra("ANA", "SeGrEdO1", &m)) << m.toStdString();
    EXPECT_FALSE(Entra("ANA", "outra", &m));
}

TEST_F(CadastrosSistema, SenhaIntocadaGuardadaEInativoRecusado)
{
    const QString hash = SenhaUsuario::GeraHash("Velha9");
    semente->Usuario(501, "Bia", hash, grupo);
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmCadUsu", {RegistraFormkit});
        EXPECT_EQ(tela.Texto("Text_0"), "Bia");
        EXPECT_EQ(tela.Texto("Text_1"), ""); // never the stored password
        tela.Digita("Text_3", "bia@acme.com.br");
        // Typing in Text_3 put the stored record in edit mode, so this click saves it instead of
        // starting a new one.
        tela.Clica("CmdAdicionar");
        EXPECT_THAT(tela.Mensagens(), IsEmpty());
        // Compared as the exact stored string: saving the empty password box as a blank, or
        // hashing it, would show here.
        EXPECT_EQ(Senha("Bia"), hash);
        EXPECT_EQ(db->ConsultaValor("select Email from CadUsu where Id_Usu = 501").Valor().toString(),
                  "bia@acme.com.br");
        // The change log names the e-mail, never a password.
        const auto campos = db->ConsultaArray("select d.Campo, d.ValPos from CadAltDad d join CadAlt a on "
                                              "a.Codigo = d.CodAlt where a.Tela = 'FrmCadUsu'");
        ASSERT_TRUE(campos.Ok());
        EXPECT_EQ(campos.Valor().size(), 2);
        EXPECT_THAT(campos.Valor()[0], ::testing::Each(::testing::Ne(QVariant(hash))));
    }
    EXPECT_TRUE(Entra("bia", "velha9"));
    {
        // Typing a password into a stored user's box replaces it.
        auto tela = TelaTeste::Abre(*ctx, "FrmCadUsu", {RegistraFormkit});
        tela.Digita("Text_1", "Nova7");
        tela.Clica("CmdAdicionar");
        EXPECT_THAT(tela.Mensagens(), IsEmpty());
        EXPECT_EQ(tela.Texto("Text_1"), "");
        // Typed as Nova7 and confirmed as NOVA7: the stored hash matches in any letter case.
        EXPECT_TRUE(SenhaUsuario::Confere("NOVA7", Senha("Bia")));
    }
    EXPECT_TRUE(Entra("bia", "nova7"));

    // Inactive: refused at the login.
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmCadUsu", {RegistraFormkit});
        tela.Clica("ChkInativo");
        tela.Clica("CmdAdicionar");
        EXPECT_THAT(tela.Mensagens(), IsEmpty());
    }
    EXPECT_EQ(db->ConsultaValor("select Inativo from CadUsu where Id_Usu = 501").Valor().toInt(), 1);
    QString m;
    // The same credentials got in just before, so the inactive mark alone causes the refusal.
    EXPECT_FALSE(Entra("bia", "nova7", &m));
    EXPECT_EQ(m, kIncorreta);
}

TEST_F(CadastrosSistema, NomeRepetidoEmOutraCaixaRecusado)
{
    semente->Usuario(501, "Caio", SenhaUsuario::GeraHash("x"), grupo);
    // The last argument seeds Dora as inactive, which is what the third case depends on.
    semente->Usuario(502, "Dora", SenhaUsuario::GeraHash("x"), grupo, true);
    auto tela = TelaTeste::Abre(*ctx, "FrmCadUsu", {RegistraFormkit});
    auto& f = tela.Form<FrmCadUsu>();
    struct Caso {
        const char* nome;
        bool aceito;
    };
    // clang-format off
    const Caso casos[] = {
        {"CAIO", false},   // an active user's name in other letters
        {"caio", false},
        {"dora", true},    // an inactive user's name may be taken
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        tela.Clica("CmdAdicionar");
        tela.Digita("Text_0", c.nome);
        tela.Digita("Text_1", "abc");
        // With password and group filled in, the name is the one thing left that can stop the
        // save.
        Grupo(f, "CtrlGruTez", grupo);
        tela.Clica("CmdAdicionar");
        if (c.aceito) {
            EXPECT_THAT(tela.Mensagens(), IsEmpty());
        } else {
            EXPECT_THAT(tela.Mensagens(), ElementsAre("Já existe um usuário com esse nome cadastrado!"));
            EXPECT_EQ(tela.Foco(), "Text_0");
            // Escape drops the refused record. Without it the next pass's first click would try to
            // save again instead of starting a new record.
            tela.Tecla("Text_0", Qt::Key_Escape);
        }
    }
    // Equality on UsuNom ignores letter case: 'CAIO' finds just the seeded Caio, and 'dora' finds
    // the seeded Dora plus the new dora.
    EXPECT_EQ(db->RecordCount("CadUsu", "UsuNom = 'CAIO'"), 1);
    EXPECT_EQ(db->RecordCount("CadUsu", "UsuNom = 'dora'"), 2);

    // Renaming the inactive Dora to an active user's name is refused too.
    semente->Esvazia({"CadUsu"});
    semente->Usuario(501, "Caio", SenhaUsuario::GeraHash("x"), grupo);
    semente->Usuario(502, "Dora", SenhaUsuario::GeraHash("x"), grupo, true);
    auto outra = TelaTeste::Abre(*ctx, "FrmCadUsu", {RegistraFormkit});
    outra.Tecla("Text_0", Qt::Key_PageDown);
    // Stops the test if Page Down did not reach Dora; otherwise the rename below would be tried on
    // the wrong user.
    ASSERT_EQ(outra.Texto("Text_0"), "Dora");
    outra.Digita("Text_0", "caio");
    outra.Clica("CmdAdicionar");
    EXPECT_THAT(outra.Mensagens(), ElementsAre("Já existe um usuário com esse nome cadastrado!"));
}

class Contatos : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("delete from CadCliCon");
        // The customers may already exist from an earlier test, hence the conflict clause; the
        // contacts are deleted and start afresh.
        Sql("insert into CadCli (CodiCli, NomeCli) values (7, 'ACME'), (8, 'OUTRO') on conflict do nothing");
        // A JOAO of customer 8 shows that contact names have to be unique within one customer, not
        // across the table.
        Sql("insert into CadCliCon (CodCli, Contato, Email, Inativo) values (8, 'JOAO', 'j@outro.com', 0)");
    }
    int Conta(int cliente) { return db->RecordCount("CadCliCon", "CodCli = " + QString::number(cliente)); }
};

TEST_F(Contatos, ValidacoesEExclusao)
{
    FrmContatos f(ctx->ctx, 7);
    int avisos = 0;
    // Counts the notices the window gives its caller; the total is checked at the end.
    f.AoAlterarContatos = [&] { ++avisos; };
    f.show();
    TelaTeste tela(f, *ctx);
    EXPECT_EQ(f.windowTitle(), "Contatos");

    tela.Clica("CmdAdicionar");
    tela.Digita("Text_1", "JOAO"); // the other customer's contact has no say here
    // The second address has no dot in its domain. One bad address refuses the whole list, while
    // the corrected list below passes even with its closing semicolon.
    tela.Digita("Text_5", "joao@acme.com; compras@acme");
    tela.Clica("CmdAdicionar");
    EXPECT_THAT(tela.Mensagens(),
                ElementsAre("É necessário informar corretamente os e-mails, para varios utilize o caracter ;"));
    EXPECT_EQ(tela.Foco(), "Text_5");
    tela.Digita("Text_5", "joao@acme.com; compras@acme.com;");
    tela.Clica("CmdAdicionar");
    EXPECT_THAT(tela.Mensagens(), IsEmpty());
    EXPECT_EQ(Conta(7), 1);
    EXPECT_EQ(avisos, 1);

    tela.Clica("CmdAdicionar");
    tela.Digita("Text_1", "JOAO");
    tela.Clica("CmdAdicionar");
    // The duplicate was refused and the record is still being edited, so the name is simply typed
    // over. Blanks alone count as no name.
    tela.Digita("Text_1", "   ");
    tela.Clica("CmdAdicionar");
    EXPECT_THAT(tela.Mensagens(),
                ElementsAre("Já existe um contato com o mesmo nome!", "É necessário informar o nome do contato!"));
    tela.Digita("Text_1", "MARIA");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(Conta(7), 2);

    // The answer is set before the click because the question comes up while the click is being
    // handled.
    tela.Responde("Deseja realmente excluir este Contato?", Dialogos::Resposta::Nao);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Conta(7), 2);
    tela.Responde("Deseja realmente excluir este Contato?", Dialogos::Resposta::Sim);
    tela.Clica("CmdExcluir");
    tela.Mensagens();
    EXPECT_EQ(Conta(7), 1);
    EXPECT_EQ(Conta(8), 1);
    // Two contacts saved and one deleted make three; the refused saves and the deletion answered
    // with no gave no notice.
    EXPECT_EQ(avisos, 3);
}

TEST_F(Contatos, EscolhaDeEmails)
{
    // One contact for each rule: ANA's address has blanks and capitals, BIA has none, CAIO has two
    // in one field, and DORA is inactive. That leaves ANA and CAIO, the 2 in the caption.
    Sql("insert into CadCliCon (CodCli, Contato, Email, Inativo) values "
        "(7, 'ANA', ' Ana@Acme.COM ', 0), (7, 'BIA', '', 0), (7, 'CAIO', 'c1@acme.com;c2@acme.com', 0), "
        "(7, 'DORA', 'dora@acme.com', 1)");
    FrmSelEMailContatos f(ctx->ctx);
    f.Cliente = 7;
    f.show();
    TelaTeste tela(f, *ctx);
    EXPECT_EQ(f.Legenda(), "Nr Registros = 2");
    auto& grade = tela.Controle<QTableView>("DBGrid1");
    // Enter takes the selected rows, so both are selected first.
    grade.selectAll();
    tela.Tecla("DBGrid1", Qt::Key_Return);
    // Each contact gives one line ending in a semicolon and CR LF. ANA's address comes out trimmed
    // and in small letters; CAIO's pair stays together on one line.
    EXPECT_EQ(f.EMails, "ana@acme.com;\r\nc1@acme.com;c2@acme.com;\r\n");
    EXPECT_FALSE(f.isVisible());

    FrmSelEMailContatos g(ctx->ctx);
    g.Cliente = 7;
    g.show();
    TelaTeste outra(g, *ctx);
    // Escape closes the window as Enter does, but leaves EMails empty, which is how a caller can
    // tell a cancel.
    outra.Tecla("DBGrid1", Qt::Key_Escape);
    EXPECT_EQ(g.EMails, "");
    EXPECT_FALSE(g.isVisible());

    // A customer without addresses: Enter does nothing and the window stays.
    FrmSelEMailContatos h(ctx->ctx);
    h.Cliente = 8888;
    h.show();
    TelaTeste terceira(h, *ctx);
    EXPECT_EQ(h.Legenda(), "Nr Registros = 0");
    terceira.Tecla("DBGrid1", Qt::Key_Return);
    EXPECT_TRUE(h.isVisible());
    EXPECT_EQ(h.EMails, "");
}

} // namespace
