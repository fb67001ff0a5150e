/*
 * Drives the script editor and the row-style code dialog through their widgets, then checks what
 * reached the database. The fixture empties the script and change-log tables, and the tests queue
 * the answer to a prompt before the click that raises it. A save is followed from the typed text
 * to cadscript and on to cadalt with its detail in cadaltdad. The prompts and messages shown are
 * collected by the screen driver and compared as a list, so an unexpected message fails the test
 * too.
 */
#include "core/dados/DBFunc.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/script/FrmCodeFonte.h"
#include "formkit/script/FrmCodeFonteRowStyle.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using testkit::TelaTeste;

namespace {

// Starts each test with no scripts and no change log, so the tests can count rows exactly.
class EditorScripts : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("delete from cadscript");
        // Detail rows go before the cadalt headers they point to through codalt.
        Sql("delete from cadaltdad");
        Sql("delete from cadalt");
        ctx->ctx.IdUsuario = 5;
        ctx->ctx.NomeUsuario = QStringLiteral("Ana");
    }
    // Reads the stored text straight from the table, not from the editor. The tests take a null
    // result to mean that no script is saved under the id.
    QVariant Fonte(qint32 id)
    {
        return db->ConsultaValor(QStringLiteral("select fonte from cadscript where id_script = ?"), {id}).Valor();
    }
    // The answer has to be queued before the click, because the click is what raises the prompt.
    // The prompt also ends up in Mensagens, so tests that compare messages must count it.
    void Abre(TelaTeste& tela, const QString& id)
    {
        tela.Informa(QStringLiteral("Informe o ID do Script que deseja criar ou editar"), id);
        tela.Clica(QStringLiteral("BtnAbrir"));
    }
};

// Follows one script through saving, logging, reopening and deleting.
TEST_F(EditorScripts, SalvaReabreEExclui)
{
    // This test sets up no group with the editor's menu right; SalvarRecusadoSemODireito covers
    // saving by group.
    ctx->ctx.LoginFabricante = true;
    {
        // The block closes this first screen before the second one opens, so the text seen later
        // can only come from the table.
        auto tela = TelaTeste::Abre(*ctx, QStringLiteral("FrmCodeFonte"), {RegistraFormkit});
        EXPECT_EQ(tela.Form().windowTitle(), QStringLiteral("Scripts"));
        // Nothing open yet: saving does nothing.
        tela.Clica(QStringLiteral("BtnSalvar"));
        EXPECT_EQ(db->RecordCount(QStringLiteral("cadscript")), 0);

        Abre(tela, QStringLiteral("550"));
        auto& form = tela.Form<FrmCodeFonte>();
        EXPECT_EQ(form.Painel(2), QStringLiteral("550"));
        EXPECT_EQ(form.Painel(3), QStringLiteral("roda antes de imprimir orcamento"));
        tela.Digita(QStringLiteral("txtCodigo"), QStringLiteral("Resposta.Text = 1"));
        EXPECT_EQ(form.Painel(4), QStringLiteral("Linha: 1"));
        tela.Clica(QStringLiteral("BtnSalvar"));
        EXPECT_EQ(Fonte(550).toString(), QStringLiteral("Resposta.Text = 1"));
        // An answer that is not a number opens nothing.
        Abre(tela, QStringLiteral("abc"));
        // The refused answer also leaves the script already open in place.
        EXPECT_EQ(form.Painel(2), QStringLiteral("550"));
        // Just the two prompts: neither the click on save with nothing open nor the answer "abc"
        // brings up a message.
        EXPECT_THAT(tela.Mensagens(),
                    ElementsAre("Informe o ID do Script que deseja criar ou editar",
                                "Informe o ID do Script que deseja criar ou editar"));
    }
    // The change log names the editor, the hook and the new text.
    auto log = db->ConsultaRecordset(QStringLiteral(
        "select a.tela, a.ref, d.campo, d.valpos from cadalt a join cadaltdad d on d.codalt = a.codigo"));
    ASSERT_TRUE(log.Ok());
    // One joined row means one logged change with one field, so the earlier click on save with
    // nothing open left no log entry.
    ASSERT_EQ(log.Valor()->RecordCount(), 1);
    EXPECT_EQ(log.Valor()->Value(0).toString(), QStringLiteral("FrmCodeFonte"));
    EXPECT_EQ(log.Valor()->Value(1).toString(), QStringLiteral("550"));
    EXPECT_EQ(log.Valor()->Value(3).toString(), QStringLiteral("Resposta.Text = 1"));

    auto tela = TelaTeste::Abre(*ctx, QStringLiteral("FrmCodeFonte"), {RegistraFormkit});
    auto& form = tela.Form<FrmCodeFonte>();
    // Opens the script by id without the prompt, so no answer is queued.
    form.AbreScript(550);
    EXPECT_EQ(tela.Controle<QPlainTextEdit>(QStringLiteral("txtCodigo")).toPlainText(),
              QStringLiteral("Resposta.Text = 1"));
    // Each answer serves one click. No must leave the row in place, and Yes, queued afterwards,
    // removes it.
    tela.Responde(QStringLiteral("Deseja realmente excluir este script?"), Dialogos::Resposta::Nao);
    tela.Clica(QStringLiteral("BtnExcluir"));
    EXPECT_FALSE(Fonte(550).isNull());
    tela.Responde(QStringLiteral("Deseja realmente excluir este script?"), Dialogos::Resposta::Sim);
    tela.Clica(QStringLiteral("BtnExcluir"));
    EXPECT_TRUE(Fonte(550).isNull());
    EXPECT_EQ(db->RecordCount(QStringLiteral("cadscript")), 0);
    // The text stays in the editor.
    EXPECT_EQ(tela.Controle<QPlainTextEdit>(QStringLiteral("txtCodigo")).toPlainText(),
              QStringLiteral("Resposta.Text = 1"));
}

// The group changes while the same screen stays open, so the right has to be looked up at each
// save and not kept from the opening.
TEST_F(EditorScripts, SalvarRecusadoSemODireito)
{
    // Group 7 does not hold the editor's menu item, group 9 holds it with changes barred (NaoUpd).
    semente->Grupo(7, QStringLiteral("Produção"), std::nullopt, {testkit::Direito("MnCli")});
    semente->Grupo(9, QStringLiteral("Consulta"), std::nullopt, {testkit::Direito("mnuScripts").Alterar()});
    semente->Grupo(8, QStringLiteral("Suporte"), std::nullopt, {testkit::Direito("mnuScripts")});
    auto tela = TelaTeste::Abre(*ctx, QStringLiteral("FrmCodeFonte"), {RegistraFormkit});
    Abre(tela, QStringLiteral("200"));
    tela.Digita(QStringLiteral("txtCodigo"), QStringLiteral("MsgBox 1"));
    // Reading the messages also empties the list; without this the first refusal below would be
    // found together with the prompt.
    EXPECT_THAT(tela.Mensagens(), ElementsAre("Informe o ID do Script que deseja criar ou editar"));
    for (double grupo : {7, 9}) {
        ctx->ctx.GrupoUsuario = grupo;
        tela.Clica(QStringLiteral("BtnSalvar"));
        EXPECT_TRUE(Fonte(200).isNull()) << grupo;
        EXPECT_THAT(tela.Mensagens(), ElementsAre("Seu grupo não tem permissão para alterar scripts.")) << grupo;
    }
    // A refused save must not leave a change-log entry either.
    EXPECT_EQ(db->RecordCount(QStringLiteral("cadalt")), 0);

    ctx->ctx.GrupoUsuario = 8;
    // The text typed before the refusals is still in the editor, so it is saved without typing it
    // again.
    tela.Clica(QStringLiteral("BtnSalvar"));
    EXPECT_EQ(Fonte(200).toString(), QStringLiteral("MsgBox 1"));
    EXPECT_TRUE(tela.Mensagens().isEmpty());
}

// F5 puts one apostrophe before each selected line, even one that already has it, and F6 takes one
// away. The third line goes from 'c to ''c and back, so a comment that was there before survives
// the round trip.
TEST_F(EditorScripts, F5EF6ComentamEDescomentam)
{
    auto tela = TelaTeste::Abre(*ctx, QStringLiteral("FrmCodeFonte"), {RegistraFormkit});
    auto& txt = tela.Controle<QPlainTextEdit>(QStringLiteral("txtCodigo"));
    const QString original = QStringLiteral("a = 1\nb = 2\n'c = 3");
    txt.setPlainText(original);
    QTextCursor c = txt.textCursor();
    // The first call puts the anchor and the cursor at the start; the second moves just the
    // cursor, which selects all three lines.
    c.setPosition(0);
    c.setPosition(static_cast<int>(original.size()), QTextCursor::KeepAnchor);
    txt.setTextCursor(c);
    tela.Tecla(QStringLiteral("txtCodigo"), Qt::Key_F5);
    EXPECT_EQ(txt.toPlainText(), QStringLiteral("'a = 1\n'b = 2\n''c = 3"));
    // Nothing is selected again here, so F5 has to leave the three lines selected for F6 to
    // restore them all.
    tela.Tecla(QStringLiteral("txtCodigo"), Qt::Key_F6);
    EXPECT_EQ(txt.toPlainText(), original);
    EXPECT_EQ(tela.Form<FrmCodeFonte>().Painel(4), QStringLiteral("Linha: 3"));
}

// The dialog is built directly and wrapped in TelaTeste, not opened by name. Its result is the
// pair ok and Fonte, which the caller reads afterwards.
TEST_F(EditorScripts, DialogoDeCodigoFonte)
{
    FrmCodeFonteRowStyle dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Código Fonte do Row Style"));
    EXPECT_FALSE(dlg.ok);
    dlg.Text1->setPlainText(QStringLiteral("a = 1\nb = 2\nc = 3"));
    dlg.Text1->moveCursor(QTextCursor::End);
    dlg.show();
    TelaTeste tela(dlg, *ctx);
    EXPECT_EQ(tela.Texto(QStringLiteral("Label1")), QStringLiteral("Linha: 0"));
    tela.Tecla(QStringLiteral("Text1"), Qt::Key_Up);
    EXPECT_EQ(tela.Texto(QStringLiteral("Label1")), QStringLiteral("Linha: 2"));
    tela.Digita(QStringLiteral("Text1"), QStringLiteral("y = 2"));
    EXPECT_EQ(tela.Texto(QStringLiteral("Label1")), QStringLiteral("Linha: 1"));
    tela.Clica(QStringLiteral("CmdOK"));
    EXPECT_TRUE(dlg.ok);
    EXPECT_EQ(dlg.Fonte, QStringLiteral("y = 2"));

    FrmCodeFonteRowStyle outro;
    outro.Text1->setPlainText(QStringLiteral("x = 1"));
    outro.show();
    TelaTeste tela2(outro, *ctx);
    tela2.Clica(QStringLiteral("CmdCancelar"));
    EXPECT_FALSE(outro.ok);
    // Cancelling hands back no text, although the box held some.
    EXPECT_TRUE(outro.Fonte.isEmpty());
}

} // namespace
