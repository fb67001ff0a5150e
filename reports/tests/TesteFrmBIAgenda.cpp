// The BI schedule of one query as a clerk keeps it: the row made on opening, the weekday frame,
// the send time typed, a query with variables kept off, the recipients added and removed, another
// workstation's change refused, the form in the main window.
#include "core/base/RegistroFormularios.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/telas/DireitosFormularios.h"
#include "core/telas/Principal.h"
#include "core/telas/RegistroCore.h"
#include "formkit/lookup/CtrlText.h"
#include "reports/RegistroReports.h"
#include "reports/queries/FrmBIAgenda.h"
#include "testkit/Concorrente.h"
#include "testkit/Sementes.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QMdiArea>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using testkit::TelaTeste;
using R = Dialogos::Resposta;

// Each test starts with one active query that has no variables and no schedule, and with three
// addresses switched on. LoginFabricante is set so that the form opens without a menu right; the
// rights test turns it off again.
class AgendaBI : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        ctx->ctx.LoginFabricante = true;
        // The order runs from the rows that refer to others to the rows referred to: recipients
        // before schedules and addresses, fields before queries. The tables must be empty because
        // Linhas counts whole tables.
        for (const char* t : {"CadBIAgendaEmail", "CadBIAgenda", "CadBIEmail", "tb_campo", "tb_consulta"})
            Sql(QStringLiteral("DELETE FROM ") + t);
        consulta = Valor("INSERT INTO tb_consulta (Id_Lista, DS_Consulta, Consulta, Inativa) VALUES (29, 'Atrasadas', "
                         "'select 1 as x', 0) RETURNING Id_Consulta")
                       .toInt();
        // Kept in alphabetical order, so emails.at(0) is compras, at(1) diretoria and at(2) pcp,
        // the same order the recipients' list is expected in.
        for (const char* e : {"compras@metalfort.com.br", "diretoria@metalfort.com.br", "pcp@metalfort.com.br"})
            emails
                << Valor("INSERT INTO CadBIEmail (Email) VALUES (?) RETURNING IdEmail", {QString::fromUtf8(e)}).toInt();
    }
    QVariant Valor(const QString& sql, const QVariantList& v = {}) { return db->ConsultaValor(sql, v).Valor(); }
    TelaTeste Abre(int id)
    {
        // The query is set before anything shows the form, as the form requires. The id is not
        // checked here, so a test may pass one that has no query.
        auto tela = TelaTeste::Abre(*ctx, "FrmBIAgenda", {RegistraReports});
        tela.Form<FrmBIAgenda>().setId_consulta(id);
        return tela;
    }
    // Reads what the list shows, not the table: a recipient whose address is switched off has a
    // row but is missing here. Compare with Linhas to tell the two apart.
    static QStringList Destinatarios(TelaTeste& tela)
    {
        QStringList r;
        auto& lista = tela.Controle<QTreeWidget>("Lv1");
        for (int i = 0; i < lista.topLevelItemCount(); ++i)
            r << lista.topLevelItem(i)->text(1);
        return r;
    }
    // Counts the rows of all schedules together. The table name is joined into the SQL text, so
    // pass literals only.
    int Linhas(const char* tabela)
    {
        return Valor(QStringLiteral("SELECT count(*) FROM ") + QString::fromUtf8(tabela)).toInt();
    }
    int consulta = 0;
    QList<int> emails;
};

TEST_F(AgendaBI, AbrirCriaAgendaDesligadaUmaSoVez)
{
    // Declared outside the inner block, because the first form is destroyed at its end and the id
    // is still compared with what later openings find.
    int agenda = 0;
    {
        auto tela = Abre(consulta);
        EXPECT_EQ(tela.Texto("LblConsulta"), QStringLiteral("Id Consulta: %1").arg(consulta));
        EXPECT_EQ(tela.Texto("LblDescricao"), "Descrição: Atrasadas");
        EXPECT_EQ(tela.Texto("TxtEnvio"), "00:00:00");
        EXPECT_EQ(tela.Controle<QComboBox>("CbTipo").currentText(), "Diário");
        EXPECT_TRUE(tela.Controle<QCheckBox>("ChkInativo").isChecked());
        EXPECT_FALSE(tela.Controle<QGroupBox>("FraDias").isEnabled());
        agenda = tela.Form<FrmBIAgenda>().IdAgenda();
        ASSERT_NE(agenda, 0);
        tela.Clica("CmdSair"); // "Sair" keeps the row made on opening
    }
    // Packs two columns into one number: Inativo 1 times 10 plus Modo 0 gives 10, a schedule
    // switched off in mode 0.
    EXPECT_EQ(Valor("SELECT Inativo::int * 10 + Modo FROM CadBIAgenda WHERE IdAgenda = ?", {agenda}).toInt(), 10);
    // Another workstation opening the same query finds that row; a second row is never made, and
    // of two rows (made before) the lowest one is the schedule.
    auto outra = Abre(consulta);
    EXPECT_EQ(outra.Form<FrmBIAgenda>().IdAgenda(), agenda);
    EXPECT_EQ(Linhas("CadBIAgenda"), 1);
    // The added row gets a later id, so opening the query again must still return the first one.
    Sql(QStringLiteral("INSERT INTO CadBIAgenda (Id_Consulta, Tipo) VALUES (%1, 1)").arg(consulta));
    EXPECT_EQ(Abre(consulta).Form<FrmBIAgenda>().IdAgenda(), agenda);
    // A query that is not there gets no schedule.
    EXPECT_EQ(Abre(consulta + 1000).Form<FrmBIAgenda>().IdAgenda(), 0);
    // Two rows are the one made on opening and the one inserted above; the unknown query added
    // none.
    EXPECT_EQ(Linhas("CadBIAgenda"), 2);
}

// Two workstations open a query without a schedule at once: the other one holds the query's row
// and makes its schedule while this one waits on that row; this one then takes that schedule.
TEST_F(AgendaBI, DuasEstacoesAbrindoFazemUmaAgenda)
{
    // Written by the other workstation's thread and read by this one, hence atomic.
    std::atomic<bool> travado{false};
    testkit::Concorrente outra([this, &travado] {
        // The second connection is opened inside the thread that uses it, and the transaction
        // guard lives until the lambda returns, so the row lock is held through the wait below.
        auto d = AbreOutro();
        GuardaTransacao t(*d);
        d->ConsultaValor("SELECT Id_Consulta FROM tb_consulta WHERE Id_Consulta = ? FOR UPDATE", {consulta})
            .ValorOuLanca();
        travado = true;
        QElapsedTimer espera;
        espera.start();
        // The insert must come only once the form is blocked on the query's row; earlier, the form
        // would simply find a finished schedule and the race would go untested. The ten second
        // limit ends the wait if nobody ever asks for the lock.
        while (!testkit::AlguemEsperaTrava(*d) && espera.elapsed() < 10000)
            QThread::msleep(20);
        const QVariant id =
            d->ConsultaValor("INSERT INTO CadBIAgenda (Id_Consulta, Tipo) VALUES (?, 0) RETURNING IdAgenda", {consulta})
                .ValorOuLanca();
        t.Confirma();
        return id;
    });
    // Waits up to 500 times 20 ms, ten seconds, for the other side to hold the lock. Opening the
    // form sooner could let it take the row first and make the schedule itself.
    for (int i = 0; i < 500 && !travado; ++i)
        QThread::msleep(20);
    // This call blocks until the other transaction commits. The form must then look for the
    // schedule again after getting the lock, or it would add a second row.
    auto tela = Abre(consulta);
    EXPECT_EQ(tela.Form<FrmBIAgenda>().IdAgenda(), outra.Espera().toInt());
    EXPECT_EQ(Linhas("CadBIAgenda"), 1);
}

TEST_F(AgendaBI, SemanalSemDiaEHorarioDigitado)
{
    auto tela = Abre(consulta);
    const int agenda = tela.Form<FrmBIAgenda>().IdAgenda();
    auto& tipo = tela.Controle<QComboBox>("CbTipo");
    tela.Clica("ChkSegunda");
    EXPECT_FALSE(tela.Controle<QCheckBox>("ChkSegunda").isChecked()); // the frame is off while daily
    tipo.setCurrentIndex(1);
    EXPECT_TRUE(tela.Controle<QGroupBox>("FraDias").isEnabled());
    tela.Clica("ChkSegunda");
    tipo.setCurrentIndex(0);
    EXPECT_FALSE(tela.Controle<QGroupBox>("FraDias").isEnabled());
    EXPECT_TRUE(tela.Controle<QCheckBox>("ChkSegunda").isChecked()); // the boxes keep their state
    tipo.setCurrentIndex(1);
    tela.Clica("ChkSegunda"); // weekly, with no weekday
    tela.Clica("ChkInativo");
    // clang-format off
    struct Caso { const char* digitado; const char* mensagem; };
    // The order matters: the two refused times leave the form open for the next case, and the
    // accepted one comes last because saving closes the form.
    const Caso casos[] = {
        {"",      "Horário de envio inválido"},
        {"25:00", "Horário de envio inválido"},
        {"0730",  ""},
    };
    // clang-format on
    // Leaving the box checks the time typed.
    ASSERT_TRUE(tela.Mostra());
    tela.Digita("TxtEnvio", "25:00");
    tela.Tecla("TxtEnvio", Qt::Key_Tab);
    EXPECT_EQ(tela.Mensagens(), QStringList{"Hora Inválida!"});
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.digitado);
        tela.Digita("TxtEnvio", QString::fromUtf8(k.digitado));
        tela.Clica("CmdSalvar");
        const QStringList ditas = tela.Mensagens();
        // An empty message marks the case that is saved. Only the last message is compared, since
        // the check made on leaving the box may put its own before it.
        if (*k.mensagem) {
            ASSERT_FALSE(ditas.isEmpty());
            EXPECT_EQ(ditas.last(), QString::fromUtf8(k.mensagem));
            EXPECT_TRUE(tela.Aberta());
        }
    }
    EXPECT_FALSE(tela.Aberta());
    // The text is the time 07:30:00 followed by Inativo 0, Tipo 1 and three weekdays at 0, which
    // joins into 07:30:0001000. It shows that 0730 was read as 07:30 and that a weekly schedule
    // with no weekday is accepted.
    EXPECT_EQ(Valor("SELECT to_char(Horario, 'HH24:MI:SS') || Inativo::int || Tipo || SegundaFeira::int || "
                    "TercaFeira::int || Domingo::int FROM CadBIAgenda WHERE IdAgenda = ?",
                    {agenda})
                  .toString(),
              "07:30:0001000");
}

TEST_F(AgendaBI, ConsultaComVariaveisFicaDesligada)
{
    // One field row named with a leading @ is what gives this query a variable; the fixture's
    // query has none.
    Sql(QStringLiteral("INSERT INTO tb_campo (Id_Consulta, Nome, Rotulo, Largura, Visivel, Alinhamento, CampoPesquisa, "
                       "Tipo) VALUES (%1, '@Cliente', 'Cliente', 0, 1, 0, 0, 1)")
            .arg(consulta));
    auto tela = Abre(consulta);
    const int agenda = tela.Form<FrmBIAgenda>().IdAgenda();
    // The box starts ticked on a new schedule, so this click asks for it to be switched on.
    tela.Clica("ChkInativo");
    tela.Digita("TxtEnvio", "08:00");
    tela.Clica("CmdSalvar");
    const QStringList ditas = tela.Mensagens();
    ASSERT_FALSE(ditas.isEmpty());
    EXPECT_TRUE(ditas.last().startsWith("Esta Consulta tem variaveis obrigatórias")) << qPrintable(ditas.last());
    // The save is only partly refused: Inativo stays 1 while the time typed is stored.
    EXPECT_EQ(Valor("SELECT Inativo::int FROM CadBIAgenda WHERE IdAgenda = ?", {agenda}).toInt(), 1);
    EXPECT_EQ(Valor("SELECT to_char(Horario, 'HH24:MI') FROM CadBIAgenda WHERE IdAgenda = ?", {agenda}).toString(),
              "08:00");
}

TEST_F(AgendaBI, DestinatariosAdicionadosERemovidos)
{
    auto tela = Abre(consulta);
    const int agenda = tela.Form<FrmBIAgenda>().IdAgenda();
    auto& email = tela.Controle<CtrlText>("CtrlEmail");
    // One address, twice: one row.
    for (int vez = 0; vez < 2; ++vez) {
        // The code is set again on each turn because a successful add clears the lookup.
        email.setCodigo(QString::number(emails.at(2)));
        tela.Clica("CmdAddEmail");
    }
    EXPECT_EQ(Destinatarios(tela), QStringList{"pcp@metalfort.com.br"});
    // The empty lookup matters for the next step: with no address chosen, the same button offers
    // to add all of them.
    EXPECT_TRUE(email.Codigo().isEmpty());
    // None chosen: "all" answered no changes nothing, yes adds the others in one go.
    tela.Responde("Deseja adicionar todos emails a essa agenda?", R::Nao);
    tela.Clica("CmdAddEmail");
    EXPECT_EQ(Linhas("CadBIAgendaEmail"), 1);
    tela.Responde("Deseja adicionar todos emails a essa agenda?", R::Sim);
    tela.Clica("CmdAddEmail");
    // Pcp was already a recipient, so adding all brings in the two others and does not repeat it.
    EXPECT_EQ(Destinatarios(tela),
              (QStringList{"compras@metalfort.com.br", "diretoria@metalfort.com.br", "pcp@metalfort.com.br"}));
    // An address switched off leaves the view (and the lookup's list), its row stays.
    Sql(QStringLiteral("UPDATE CadBIEmail SET Inativo = 1 WHERE IdEmail = %1").arg(emails.at(1)));
    Sql(QStringLiteral("UPDATE CadBIAgendaEmail SET MsgErro = 'caixa cheia' WHERE idEmail = %1").arg(emails.at(0)));
    // Both updates went straight to the database, so the form has not seen them. Answering no adds
    // nothing, but the list is read again, which is what this click is for.
    tela.Responde("Deseja adicionar todos emails a essa agenda?", R::Nao);
    tela.Clica("CmdAddEmail");
    EXPECT_EQ(Destinatarios(tela), (QStringList{"compras@metalfort.com.br", "pcp@metalfort.com.br"}));
    // All three rows are still stored, although the list shows two.
    EXPECT_EQ(Linhas("CadBIAgendaEmail"), 3);
    // The code of an address switched off, typed into the lookup, adds nothing.
    Sql(QStringLiteral("DELETE FROM CadBIAgendaEmail WHERE idEmail = %1").arg(emails.at(1)));
    // Its recipient row has just been deleted, leaving two; had the typed code been accepted there
    // would be three again.
    email.setCodigo(QString::number(emails.at(1)));
    tela.Clica("CmdAddEmail");
    EXPECT_EQ(Linhas("CadBIAgendaEmail"), 2);
    // Puts the hidden recipient back, so that the later counts show what happens to a row the list
    // does not display.
    Sql(QStringLiteral("INSERT INTO CadBIAgendaEmail (idAgenda, idEmail) VALUES (%1, %2)")
            .arg(agenda)
            .arg(emails.at(1)));
    // A click shows the row's error; Delete removes the row at once, without a question.
    tela.Mensagens();
    auto& lista = tela.Controle<QTreeWidget>("Lv1");
    lista.setCurrentItem(lista.topLevelItem(0));
    // Setting the current item does not emit itemClicked, so the signal is raised by hand to reach
    // the code that shows the error.
    Q_EMIT lista.itemClicked(lista.topLevelItem(0), 0);
    EXPECT_EQ(lista.toolTip(), "caixa cheia");
    tela.Tecla("Lv1", Qt::Key_Delete);
    EXPECT_EQ(Destinatarios(tela), QStringList{"pcp@metalfort.com.br"});
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // Three rows less the one removed leaves pcp and the hidden diretoria.
    EXPECT_EQ(Valor("SELECT count(*) FROM CadBIAgendaEmail WHERE idAgenda = ?", {agenda}).toInt(), 2);
    // The schedule deleted takes its recipients with it.
    tela.Responde("Deseja realmente excluir esse agendamento?", R::Sim);
    tela.Clica("CmdExcluir");
    EXPECT_FALSE(tela.Aberta());
    // The hidden recipient goes too, so the delete covers every recipient of the schedule and not
    // just those listed.
    EXPECT_EQ(Linhas("CadBIAgendaEmail"), 0);
    EXPECT_EQ(Linhas("CadBIAgenda"), 0);
}

TEST_F(AgendaBI, OutraEstacaoAlterouAAgenda)
{
    auto tela = Abre(consulta);
    const int agenda = tela.Form<FrmBIAgenda>().IdAgenda();
    // The form read the row on opening; the time is typed before the other workstation writes, so
    // the save meets a row that differs from the one read.
    tela.Digita("TxtEnvio", "09:00");
    auto outra = AbreOutro();
    outra
        ->ExecutaInstrucao("UPDATE CadBIAgenda SET Horario = '1899-12-30 18:00', Inativo = 0 WHERE IdAgenda = ?",
                           {agenda})
        .ValorOuLanca();
    tela.Clica("CmdSalvar");
    // value(0) gives an empty text when there is no message, so the comparison fails cleanly
    // instead of reading past the list.
    EXPECT_EQ(tela.Mensagens().value(0),
              "Não é possível salvar esse registro devido ter sido alterado por outro usuário.");
    EXPECT_TRUE(tela.Aberta());
    // The other workstation's 18:00 must survive; 09:00 here would mean its change was
    // overwritten.
    EXPECT_EQ(Valor("SELECT to_char(Horario, 'HH24:MI') FROM CadBIAgenda WHERE IdAgenda = ?", {agenda}).toString(),
              "18:00");
}

// The schedule has no menu item: it opens under the query administrators' right.
TEST_F(AgendaBI, SoComODireitoDeAdministrarConsultas)
{
    using testkit::Direito;
    // Without this the session would pass as the maker's, and the group's rights would not decide.
    ctx->ctx.LoginFabricante = false;
    semente->Esvazia({"CadMenus", "CadNivel", "CadGruNivel"});
    semente->Menus({{4330, 0, "Administrador de Consultas", "AdministradorConsultas"}});
    // The group has a right, but to another item, so the refusal comes from lacking this one.
    semente->Grupo(30, "Balcão", std::nullopt, {Direito("MnOutro")});
    ctx->ctx.GrupoUsuario = 30;
    // This test calls Cria directly instead of Abre, so it registers the forms and installs the
    // rights check itself.
    RegistraReports(ctx->ctx);
    DireitosFormularios::Instala(ctx->ctx);
    EXPECT_EQ(ctx->ctx.Formularios->Cria("FrmBIAgenda", ctx->ctx), nullptr);
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{"Seu grupo não tem permissão para abrir esta tela."});
    semente->Direitos(30, {Direito("AdministradorConsultas")});
    // Nothing is installed again after the right is granted; the same call now succeeds. The form
    // is never shown, so the button is tested with isHidden, which reports an explicit hide, while
    // isVisible would be false for every child.
    QWidget* w = ctx->ctx.Formularios->Cria("FrmBIAgenda", ctx->ctx);
    ASSERT_NE(w, nullptr);
    // Clearing a recipient's last sending is the maker's session's alone.
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("CmdLimpar"))->isHidden());
    delete w;
}

TEST_F(AgendaBI, NaJanelaPrincipal)
{
    RegistraCore(ctx->ctx);
    RegistraReports(ctx->ctx);
    // The schedule exists before the form opens, so the form shows this weekly 07:30 row for
    // Tuesday and Friday instead of making one.
    Sql(QStringLiteral("INSERT INTO CadBIAgenda (Id_Consulta, Tipo, Horario, TercaFeira, SextaFeira) "
                       "VALUES (%1, 1, '1899-12-30 07:30', 1, 1)")
            .arg(consulta));
    // Selecting from CadBIAgenda adds one recipient per schedule, which is a single row only
    // because SetUp emptied the table. This one has a last sending, the next one an error, so the
    // picture shows both.
    Sql(QStringLiteral("INSERT INTO CadBIAgendaEmail (idAgenda, idEmail, UltimoEnvio, MsgErro) SELECT IdAgenda, %1, "
                       "'2024-03-05 07:30', NULL FROM CadBIAgenda")
            .arg(emails.at(0)));
    Sql(QStringLiteral("INSERT INTO CadBIAgendaEmail (idAgenda, idEmail, MsgErro) SELECT IdAgenda, %1, "
                       "'550 caixa postal inexistente' FROM CadBIAgenda")
            .arg(emails.at(2)));
    Principal principal(ctx->ctx);
    // Replaced by an empty function, so that nothing the window ends through it acts on the test
    // process.
    principal.Encerra = [] {};
    principal.resize(1024, 720);
    principal.show();
    QApplication::processEvents();
    // Declared after principal and so destroyed before it; in the other order the window's
    // destructor would delete the form as its child while tela still refers to it.
    auto tela = Abre(consulta);
    // The Dialog flag keeps the form a window of its own, not a widget embedded in the main one.
    // setParent also hides it, so show must come after.
    tela.Form().setParent(&principal, Qt::Dialog);
    tela.Form().move(principal.geometry().topLeft() + QPoint(120, 90));
    tela.Form().show();
    // Several passes, because handling one round of layout and paint events can queue another.
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_LE(tela.Form().width(), 1024);
    EXPECT_LE(tela.Form().height(), 720);
    EXPECT_EQ(Destinatarios(tela), (QStringList{"compras@metalfort.com.br", "pcp@metalfort.com.br"}));
    tela.Captura(QStringLiteral("FrmBIAgenda"));
    // Checked again, as the form must still fit after the picture is taken.
    EXPECT_LE(tela.Form().height(), 720);
}

} // namespace
