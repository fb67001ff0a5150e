// The quote note dialog on the real server: the project's stored note, a standard observation in
// its place, "OK" storing it as typed, "Cancel" keeping the stored one, hook 570 after the load.
#include "SuiteSheets.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "core/telas/DireitosFormularios.h"
#include "masterdata/auxiliares/FrmCadObs.h"
#include "sheets/RegistroSheets.h"
#include "sheets/telas/FrmObsOrc.h"
#include "testkit/Sementes.h"
#include "testkit/TelaTeste.h"

#include <QPlainTextEdit>
#include <memory>
#include <QTableView>

using testkit::TelaTeste;

namespace {

class ObsOrc : public SuiteSheets {
protected:
    void SetUp() override
    {
        SuiteSheets::SetUp();
        Sql("DELETE FROM cadscript WHERE id_script = 570");
        Sql("DELETE FROM cadprojetoorc WHERE id_projeto IN (7, 8)");
        Sql("DELETE FROM cadprojeto WHERE id_projeto IN (7, 8)");
        Sql("INSERT INTO cadprojeto (id_projeto, descricao, obs) VALUES (7, 'LINHA', NULL), (8, 'PRENSA', 'ANTIGA')");
        Sql("DELETE FROM cadobs");
        Sql("INSERT INTO cadobs (observacao, tipo) VALUES ('PAGAMENTO ANTECIPADO', 'CadProjeto')");
        ConfiguracaoUsuario::Abre(ctx->ctx.TituloPrograma)->remove(QStringLiteral("FrmCadObs"));
    }
    QString Obs(int projeto)
    {
        return Texto(QStringLiteral("SELECT coalesce(obs, '-') FROM cadprojeto WHERE id_projeto = %1").arg(projeto));
    }
};

TEST_F(ObsOrc, NotaDoProjetoGravadaComoDigitada)
{
    struct Caso {
        const char* nome;
        int projeto;
        const char* mostrada;
        const char* digitada; // nullptr: left as shown
        bool confirma;
        const char* gravada;
    };
    // clang-format off
    const Caso casos[] = {
        {"no note, OK on an empty box", 7, "",       nullptr,                 true,  ""},
        {"an apostrophe stored as typed", 7, "",     "ENTREGA D'AGUA 10 DIAS", true,  "ENTREGA D'AGUA 10 DIAS"},
        {"Cancel keeps the stored note", 8, "ANTIGA", "OUTRA",                false, "ANTIGA"},
        {"a project that does not exist", 99, "",    nullptr,                 false, "-"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FrmObsOrc dialogo(ctx->ctx);
        dialogo.Id_Projeto = c.projeto;
        TelaTeste t(dialogo, *ctx);
        t.Mostra();
        EXPECT_EQ(dialogo.windowTitle(), "Orçamento");
        EXPECT_EQ(t.Texto("Text1"), QString::fromUtf8(c.mostrada));
        EXPECT_FALSE(dialogo.ok);
        if (c.digitada)
            t.Controle<QPlainTextEdit>("Text1").setPlainText(QString::fromUtf8(c.digitada));
        t.Clica(c.confirma ? "OKButton" : "CancelButton");
        EXPECT_EQ(dialogo.ok, c.confirma);
        EXPECT_EQ(dialogo.Parametro, c.confirma ? QString::fromUtf8(c.gravada) : QString());
        EXPECT_FALSE(dialogo.isVisible());
        if (c.projeto != 99) {
            EXPECT_EQ(Obs(c.projeto), QString::fromUtf8(c.gravada));
        }
        EXPECT_EQ(t.Mensagens(), QStringList{});
    }
}

TEST_F(ObsOrc, ObservacaoPadraoSubstituiEGancho570)
{
    Sql("INSERT INTO cadscript (id_script, fonte) VALUES (570, 'Text1.Text = Text1.Text & \" (\" & Funcoes.NomeUsuario"
        " & \")\"')");
    ctx->ctx.NomeUsuario = "JOANA";
    FrmObsOrc dialogo(ctx->ctx);
    dialogo.Id_Projeto = 8;
    TelaTeste t(dialogo, *ctx);
    t.Mostra();
    EXPECT_EQ(t.Texto("Text1"), "ANTIGA (JOANA)") << "hook 570 ran after the note was shown";
    t.Captura("FrmObsOrc");
    {
        auto escolha = TelaTeste::QuandoAbrir(*ctx, "FrmCadObs", [](TelaTeste& o) {
            auto& f = o.Form<FrmCadObs>();
            f.DbGridLista->selectRow(0);
            f.DbGridLista->setFocus();
            o.Tecla("DbGridLista", Qt::Key_Return);
        });
        t.Tecla("Text1", Qt::Key_F7);
        EXPECT_EQ(escolha.Aberturas(), 1);
        EXPECT_EQ(t.Texto("Text1"), "PAGAMENTO ANTECIPADO") << "the standard observation replaces the note";
    }
    // The "..." button; leaving the picker without a choice keeps the text.
    auto sai = TelaTeste::QuandoAbrir(*ctx, "FrmCadObs", [](TelaTeste& o) { o.Clica("CmdSair"); });
    t.Clica("CmdObs");
    EXPECT_EQ(sai.Aberturas(), 1);
    EXPECT_EQ(t.Texto("Text1"), "PAGAMENTO ANTECIPADO");
    t.Clica("OKButton");
    EXPECT_EQ(Obs(8), "PAGAMENTO ANTECIPADO");
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

} // namespace

namespace {

// The note is the project's: the dialog opens only for a group with the projects' menu, and a
// group that may not modify projects changes no note.
TEST_F(ObsOrc, DireitoDosProjetos)
{
    using testkit::Direito;
    semente->Esvazia({"CadMenus", "CadNivel", "CadGruNivel"});
    semente->Menus({{100, 0, "Pro&jetos", "mnuProjetos"}});
    semente->Grupo(30, "Balcão", std::nullopt, {Direito("MnOutro")});
    ctx->ctx.GrupoUsuario = 30;
    RegistraSheets(ctx->ctx);
    DireitosFormularios::Instala(ctx->ctx);
    EXPECT_EQ(ctx->ctx.Formularios->Cria("FrmObsOrc", ctx->ctx), nullptr);
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{"Seu grupo não tem permissão para abrir esta tela."});

    semente->Direitos(30, {Direito("mnuProjetos").Alterar()});
    std::unique_ptr<QWidget> aberto(ctx->ctx.Formularios->Cria("FrmObsOrc", ctx->ctx));
    ASSERT_NE(aberto, nullptr);
    auto* dialogo = qobject_cast<FrmObsOrc*>(aberto.get());
    ASSERT_NE(dialogo, nullptr);
    dialogo->Id_Projeto = 8;
    TelaTeste t(*dialogo, *ctx);
    t.Mostra();
    t.Mensagens();
    t.Controle<QPlainTextEdit>("Text1").setPlainText("NOVA");
    t.Clica("OKButton");
    EXPECT_EQ(t.Mensagens(), QStringList{"Você não tem permissão para modificar!"});
    EXPECT_FALSE(dialogo->ok);
    EXPECT_EQ(Obs(8), "ANTIGA");
}

} // namespace
