// The BI address register as a clerk uses it: the addresses typed and refused, an address in use
// kept by the delete guard, a record changed by another workstation, the form in the main window.
#include "core/base/RegistroFormularios.h"
#include "core/telas/Principal.h"
#include "core/telas/RegistroCore.h"
#include "reports/RegistroReports.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using testkit::TelaTeste;
using R = Dialogos::Resposta;

// Each test starts with exactly two addresses: usado switched on and livre switched off. Neither
// is a recipient yet; the delete test makes usado one.
class CadBIEmail : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        // Recipients go first because they refer to the addresses deleted next.
        Sql("DELETE FROM CadBIAgendaEmail");
        Sql("DELETE FROM CadBIEmail");
        usado = Insere("compras@metalfort.com.br");
        livre = Insere("diretoria@metalfort.com.br", true);
    }
    // Returns the new record's id, which the tests use to reach the row from SQL or from another
    // connection.
    int Insere(const char* email, bool inativo = false)
    {
        return db
            ->ConsultaValor("INSERT INTO CadBIEmail (Email, Inativo) VALUES (?, ?) RETURNING IdEmail",
                            {QString::fromUtf8(email), inativo ? 1 : 0})
            .Valor()
            .toInt();
    }
    QVariant Valor(const QString& sql, const QVariantList& v = {}) { return db->ConsultaValor(sql, v).Valor(); }
    // Counts exact matches, switched on or off, so 2 means the same address is stored twice.
    int Conta(const QString& email)
    {
        return Valor("SELECT count(*) FROM CadBIEmail WHERE Email = ?", {email}).toInt();
    }
    TelaTeste Abre() { return TelaTeste::Abre(*ctx, "FrmCadBIEmail", {RegistraReports}); }
    int usado = 0, livre = 0;
};

TEST_F(CadBIEmail, EnderecosDigitados)
{
    auto tela = Abre();
    EXPECT_EQ(tela.Form().windowTitle(), "Cadastro de E-mails do BI");
    // The first record in the order email, inativo.
    EXPECT_EQ(tela.Texto("Text_1"), "compras@metalfort.com.br");
    // 250 letters plus the 9 characters of the domain part make 259, four more than the column
    // holds. The box is expected to cut the text to 255, and the maximum length read at the end
    // confirms it.
    const QString longo = QStringLiteral("a").repeated(250) + QStringLiteral("@x.com.br");
    struct Caso {
        QString digitado;
        QString mensagem; // empty: saved
        Dialogos::Icone icone = Dialogos::Icone::Informacao;
    };
    const Caso casos[] = {
        {"   ", "É necessário informar o E-Mail"},
        {"a@b;c@d", "Não é permitido usar mais de um e-mail.", Dialogos::Icone::Critico},
        {"compras@metalfort.com.br", "Esse E-Mail já esta cadastrado!"},
        {"diretoria@metalfort.com.br", "Esse E-Mail já esta cadastrado!"}, // switched off, still there
        {longo, ""},                                                       // the box holds its column's 255
        {"bi@cliente.com.br", ""},
    };
    // The same button starts a new record and saves it. This first click leaves the existing
    // record, so the loop types into an empty one.
    tela.Clica("CmdAdicionar");
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.digitado.left(40).toStdString());
        tela.Digita("Text_1", k.digitado);
        // Here the button saves. After a refusal the form stays on the same new record, and the
        // next case types over the text.
        tela.Clica("CmdAdicionar");
        const auto caixas = tela.Caixas();
        QStringList textos;
        for (const auto& c : caixas)
            textos << c.texto;
        if (k.mensagem.isEmpty()) {
            EXPECT_TRUE(caixas.isEmpty()) << qPrintable(textos.join("\n"));
            tela.Clica("CmdAdicionar"); // the next new record
            continue;
        }
        ASSERT_EQ(caixas.size(), 1) << qPrintable(textos.join("\n"));
        EXPECT_EQ(caixas.first().texto, k.mensagem);
        EXPECT_EQ(caixas.first().icone, k.icone);
        // A refused address puts the focus back in its box, as each rule asks with its foco.
        EXPECT_EQ(tela.Foco(), "Text_1");
    }
    EXPECT_EQ(Conta("bi@cliente.com.br"), 1);
    EXPECT_EQ(Valor("SELECT max(length(Email)) FROM CadBIEmail").toInt(), 255);
    // The two addresses from SetUp plus the two cases that were saved.
    EXPECT_EQ(Valor("SELECT count(*) FROM CadBIEmail").toInt(), 4);
    EXPECT_EQ(Valor("SELECT count(*) FROM CadBIEmail WHERE Email LIKE '%;%' OR trim(Email) = ''").toInt(), 0);
}

TEST_F(CadBIEmail, RegistroExistenteEditadoParaUmRepetidoPassa)
{
    // Only a new address is compared: an existing record edited into another's address is kept.
    auto tela = Abre();
    // The test depends on which record is open: it must be usado, since its row is checked at the
    // end.
    ASSERT_EQ(tela.Texto("Text_1"), "compras@metalfort.com.br");
    tela.Digita("Text_1", "diretoria@metalfort.com.br");
    tela.Clica("ChkInativo");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // One is livre as inserted, the other is usado after the edit.
    EXPECT_EQ(Conta("diretoria@metalfort.com.br"), 2);
    EXPECT_EQ(Valor("SELECT Inativo FROM CadBIEmail WHERE IdEmail = ?", {usado}).toInt(), 1);
}

TEST_F(CadBIEmail, EnderecoEmUsoNaoSeExclui)
{
    // The schedule is written directly, as only its recipient row matters to the delete guard.
    const int agenda = Valor("INSERT INTO CadBIAgenda (Id_Consulta, Tipo) VALUES (1, 0) RETURNING IdAgenda").toInt();
    Sql(QStringLiteral("INSERT INTO CadBIAgendaEmail (idAgenda, idEmail) VALUES (%1, %2)").arg(agenda).arg(usado));
    auto tela = Abre();
    ASSERT_EQ(tela.Texto("Text_0"), QString::number(usado));
    // Refused before any question.
    tela.Clica("CmdExcluir");
    // Comparing the whole list shows that the refusal was the only box, with no question before or
    // after it.
    EXPECT_EQ(tela.Mensagens(), QStringList{"Existem agendamentos do BI com este E-Mail."});
    EXPECT_EQ(Conta("compras@metalfort.com.br"), 1);
    // A free address: the question, and no keeps it.
    Sql("DELETE FROM CadBIAgendaEmail");
    // The answer is prepared before the click, because the question appears while the click is
    // being handled.
    tela.Responde("Deseja realmente excluir este E-Mail?", R::Nao);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Conta("compras@metalfort.com.br"), 1);
    tela.Responde("Deseja realmente excluir este E-Mail?", R::Sim);
    tela.Clica("CmdExcluir");
    // The schedule itself still exists at this point, so it is the recipients that keep an address
    // from being deleted.
    EXPECT_EQ(Conta("compras@metalfort.com.br"), 0);
    // SetUp does not empty this table, so the test removes the schedule it made.
    Sql("DELETE FROM CadBIAgenda");
}

TEST_F(CadBIEmail, OutraEstacaoAlterouORegistro)
{
    auto tela = Abre();
    ASSERT_EQ(tela.Texto("Text_0"), QString::number(usado));
    tela.Digita("Text_1", "compras2@metalfort.com.br");
    // Meanwhile the other workstation switches the address off.
    auto outra = AbreOutro();
    // The other workstation changes a different column from the one typed here, and the save is
    // still refused: any change to the record counts, not just one to the same field.
    outra->ExecutaInstrucao("UPDATE CadBIEmail SET Inativo = 1 WHERE IdEmail = ?", {usado}).ValorOuLanca();
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Não é possível salvar esse registro devido ter sido alterado por outro usuário."});
    // The typed address was not written and the other change stands, so the two edits are not
    // mixed.
    EXPECT_EQ(Valor("SELECT Email FROM CadBIEmail WHERE IdEmail = ?", {usado}).toString(), "compras@metalfort.com.br");
    EXPECT_EQ(Valor("SELECT Inativo FROM CadBIEmail WHERE IdEmail = ?", {usado}).toInt(), 1);
}

TEST_F(CadBIEmail, NaJanelaPrincipal)
{
    ctx->ctx.LoginFabricante = true;
    RegistraCore(ctx->ctx);
    RegistraReports(ctx->ctx);
    Principal principal(ctx->ctx);
    principal.Encerra = [] {};
    principal.resize(1024, 720);
    principal.show();
    QApplication::processEvents();
    // Found by the item name that the form's own definition gives, so this also checks that the
    // registration reached the menu.
    QAction* item = principal.findChild<QAction*>(QStringLiteral("mnuCadBIEmails"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    // Lets the form open and settle before its window is counted and measured.
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QMdiArea* area = principal.AreaFormularios();
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* janela = area->subWindowList().first();
    EXPECT_EQ(janela->widget()->objectName(), "FrmCadBIEmail");
    // The whole window must lie inside the visible area, not merely overlap it.
    EXPECT_TRUE(QRect(QPoint(), area->viewport()->size()).contains(janela->geometry()));
    TelaTeste::Captura(principal.grab(), QStringLiteral("FrmCadBIEmail"));
}

} // namespace
