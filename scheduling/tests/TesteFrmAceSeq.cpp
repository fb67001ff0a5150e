// The batch rescheduling screen through the form fixture: the modes and their settings, the list
// with its filters (a quote typed in a filter is a value), the ticks, the run in both modes with
// the time mode's clearing, the progress window while it runs, and the controls given back at
// the end.
#include "ApoioProgramacao.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/RegistroFormularios.h"
#include "core/telas/Principal.h"
#include "core/telas/RegistroCore.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/sistema/FrmBar.h"
#include "scheduling/ModuloAgruSeq.h"
#include "scheduling/RegistroScheduling.h"
#include "testkit/Concorrente.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>

namespace {

using testkit::TelaTeste;
using R = Dialogos::Resposta;

// Drives the rescheduling form against a database and reads the outcome back from cadseq, not just
// from the screen. SetUp leaves a fresh workstation, a known customer and no saved form settings;
// Ordem plants orders whose two steps lie on 05/01, long before delivery, and Datas reads them
// back, so "05/01 05/01" means untouched and "18/03 19/03" means planned. The answer to the
// confirmation is queued with Responde before CmdAcerta is clicked, because the question is asked
// inside the click. The last test goes past the form and calls ModuloAgruSeq directly, with a
// second connection competing for the same lock.
class FrmAceSeqTeste : public SuiteProgramacao {
protected:
    void SetUp() override
    {
        SuiteProgramacao::SetUp();
        // The counter makes the workstation code differ from test to test (AC1, AC2, ...), so rows
        // left by an earlier test neither clash with the new one nor add load to it.
        const QString p = QString::number(++s_rodada);
        posto = f->Posto("AC" + p, 1, {{"horas", 8}});
        // The company and the customer may already be there from an earlier test, so they are
        // inserted only when missing. The identity column refuses an explicit codigo unless the
        // insert overrides it.
        if (!f->Valor("SELECT 1 FROM cademp WHERE codigo = 1").isValid())
            f->Sql("INSERT INTO cademp (codigo, empfan) OVERRIDING SYSTEM VALUE VALUES (1, 'Matriz')");
        f->Sql("UPDATE cademp SET empfan = 'Matriz' WHERE codigo = 1");
        if (!f->Valor("SELECT 1 FROM cadcli WHERE codicli = 77").isValid())
            f->Sql("INSERT INTO cadcli (codicli, nomecli) VALUES (77, 'Metalúrgica Alfa')");
        f->Sql("UPDATE cados SET situacao = 3"); // earlier tests' orders out of the way
        // The form brings back its last mode and situation. Without this removal a test would
        // start in whatever state the previous one left, and the default of CbSit could not be
        // checked.
        ConfiguracaoUsuario::Abre(ctx->ctx.TituloPrograma)->remove("FrmAceSeq");
    }
    // An order of one position with two steps, in the situation given.
    int Ordem(int situacao, const QString& pedido, const char* entrega = "2026-03-20")
    {
        // The customer number has to match the row SetUp inserts, since the list shows the
        // customer's name. The delivery of 20/03 is what the planned dates are counted back from.
        const int os = f->Ordem({{"situacao", situacao},
                                 {"ordem", pedido},
                                 {"cliente", 77},
                                 {"interno", "D-1"},
                                 {"revisao", "A"},
                                 {"data", "2026-03-02"},
                                 {"dtentr", entrega}});
        const int p = f->Posicao(os, 0, 1, {{"hierarquia", "01"}});
        // The position number is made equal to the row's own key, which keeps it unique across the
        // orders of a test.
        f->Sql("UPDATE cadpos SET posicao = auto WHERE auto = ?", {p});
        // Both steps start on the same old date. A run that plans them gives two different days in
        // March, so planned and untouched orders cannot be confused.
        f->Sequencia(p, 10, posto, {{"data", "2026-01-05"}});
        f->Sequencia(p, 20, posto, {{"data", "2026-01-05"}});
        return os;
    }
    QString Datas(int os)
    {
        // The year is left out and the rows come in step order, joined by a space: steps 10 and 20
        // on 18 and 19 March read "18/03 19/03".
        return Linhas("SELECT to_char(data, 'DD/MM') FROM cadseq WHERE nrserv = ? ORDER BY sequencia", {os});
    }
    static int s_rodada;
    QString posto;
};
int FrmAceSeqTeste::s_rodada = 0;

TEST_F(FrmAceSeqTeste, ListaFiltraEMarcaComoOUsuario)
{
    // One order for each situation that entry 4 of CbSit covers: 0, 1 and 5. The apostrophe in the
    // first order's number is there for the filter check further down.
    const int a = Ordem(0, "P'1");
    const int b = Ordem(1, "P-2");
    const int c = Ordem(5, "P-3");
    auto tela = TelaTeste::Abre(*ctx, "FrmAceSeq", {RegistraScheduling});
    EXPECT_TRUE(ctx->ctx.Formularios->Registrado("FrmAceSeq")) << "the menu item enables";
    EXPECT_EQ(tela.Form().windowTitle(), "Reprogramar");
    EXPECT_EQ(tela.Texto("CbSit"), "Espera") << "situation 2 by default";
    auto& avancado = tela.Controle<QCheckBox>("ChkAvancado");
    // A click toggles the box, so it is clicked only when the form did not already open in the
    // advanced mode.
    if (!avancado.isChecked())
        tela.Clica("ChkAvancado");
    tela.Controle<QComboBox>("CbSit").setCurrentIndex(4);
    tela.Clica("CmdVis");
    auto& lista = tela.Controle<QTreeWidget>("Lv1");
    ASSERT_EQ(lista.topLevelItemCount(), 3);
    EXPECT_EQ(lista.headerItem()->text(7), "Situação");
    // situation first (descending), then delivery and number
    EXPECT_EQ(lista.topLevelItem(0)->text(0), QString::number(c));
    EXPECT_EQ(lista.topLevelItem(1)->text(7), "Em Produção");
    // The item carries the order number behind a "K" as its user data, apart from the number shown
    // in column 0.
    EXPECT_EQ(lista.topLevelItem(2)->data(0, Qt::UserRole).toString(), QStringLiteral("K%1").arg(a));
    EXPECT_EQ(lista.topLevelItem(2)->text(6), "20/03/2026");
    EXPECT_EQ(lista.topLevelItem(2)->text(2), "Metalúrgica Alfa");

    tela.Digita("Text_1", "P'1");
    tela.Clica("CmdVis");
    ASSERT_EQ(lista.topLevelItemCount(), 1) << "the quote is part of the value";
    EXPECT_EQ(lista.topLevelItem(0)->text(1), "P'1");
    tela.Digita("Text_1", "");
    // Text_0 takes several order numbers separated by semicolons; a and b are listed and c drops
    // out. Text_1 is emptied first, as the filters would otherwise combine.
    tela.Digita("Text_0", QStringLiteral("%1;%2").arg(a).arg(b));
    tela.Clica("CmdVis");
    ASSERT_EQ(lista.topLevelItemCount(), 2);
    tela.Digita("Text_0", "");
    tela.Clica("CmdVis");

    // a tick goes to every selected item; F2 ticks all, F3 inverts
    lista.topLevelItem(0)->setSelected(true);
    lista.topLevelItem(2)->setSelected(true);
    // Items 0 and 2 are selected and only item 2 is ticked by hand. Item 0 must follow it, while
    // item 1, which is not selected, stays clear.
    lista.topLevelItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(lista.topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(lista.topLevelItem(1)->checkState(0), Qt::Unchecked);
    // From ticked, clear, ticked the inversion gives clear, ticked, clear. F2 then starts from
    // this mixed state, which shows that it sets the ticks and does not merely flip them.
    tela.Tecla("Lv1", Qt::Key_F3);
    EXPECT_EQ(lista.topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(lista.topLevelItem(0)->checkState(0), Qt::Unchecked);
    tela.Tecla("Lv1", Qt::Key_F2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lista.topLevelItem(i)->checkState(0), Qt::Checked);
    tela.Captura("FrmAceSeq");

    // With no situation chosen the listing is refused and the focus goes to the combo. The refused
    // attempt must not replace the remembered situation, which the second form checks below.
    tela.Controle<QComboBox>("CbSit").setCurrentIndex(-1);
    tela.Clica("CmdVis");
    EXPECT_EQ(tela.Mensagens(), QStringList{"É necessário selecionar um filtro de situação."});
    EXPECT_EQ(tela.Foco(), "CbSit");

    // the mode and the situation listed last come back with the form
    auto outra = TelaTeste::Abre(*ctx, "FrmAceSeq", {RegistraScheduling});
    EXPECT_TRUE(outra.Controle<QCheckBox>("ChkAvancado").isChecked());
    EXPECT_EQ(outra.Texto("CbSit"), "Programação + Produção + Espera");
}

// Inside the main window at its first size (1024×720), as the clerk opens it from the menu:
// ticking "Avançado" grows the sub-window too, so the filters, the list and the run command are
// all inside its frame; clearing it shrinks the window back. The list has no heads until it is
// first listed. Both modes are pictured (VK_CAPTURA).
TEST_F(FrmAceSeqTeste, AvancadoDimensionaAJanelaNaPrincipal)
{
    // Situation 5 is the one entry 2 of CbSit lists, so the listing further down finds exactly
    // this order.
    Ordem(5, "P-9");
    RegistraCore(ctx->ctx);
    RegistraFormkit(ctx->ctx);
    RegistraScheduling(ctx->ctx);
    Principal principal(ctx->ctx);
    principal.Encerra = [] {};
    principal.resize(1024, 720);
    principal.show();
    QWidget* form = principal.MostraFormulario("FrmAceSeq", true);
    ASSERT_NE(form, nullptr);
    auto* janela = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_NE(janela, nullptr);
    // Wraps the form the main window has already opened instead of opening another, so the
    // measurements are taken inside the real sub-window.
    TelaTeste tela(*form, *ctx);
    auto processa = [] {
        // Resizes and layout requests arrive as posted events, and handling one can post another.
        // Several short passes let the sizes settle before they are measured.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    auto& avancado = tela.Controle<QCheckBox>("ChkAvancado");
    // Every control of the mode lies whole inside the sub-window, and the form is not squeezed.
    auto confere = [&](const QStringList& nomes) {
        processa();
        EXPECT_GE(form->width(), form->minimumSizeHint().width());
        EXPECT_GE(form->height(), form->minimumSizeHint().height());
        // A sub-window's geometry is relative to the viewport of the MDI area, so the area to
        // compare with starts at 0,0 and has the viewport's size.
        const QRect area(QPoint(), principal.AreaFormularios()->viewport()->size());
        EXPECT_TRUE(area.contains(janela->geometry()));
        for (const QString& nome : nomes) {
            auto& w = tela.Controle<QWidget>(nome);
            EXPECT_TRUE(w.isVisible()) << nome.toStdString();
            // The control may be nested in frames, so its corner is translated to the sub-window's
            // coordinates first. Being visible is not enough: a control cut by the frame still
            // counts as visible.
            const QRect r(w.mapTo(janela, QPoint()), w.size());
            EXPECT_TRUE(janela->rect().contains(r)) << nome.toStdString() << " cut by the sub-window's frame";
        }
    };
    if (avancado.isChecked())
        tela.Clica("ChkAvancado");
    confere({"ChkAvancado", "CmdAcerta"});
    // Kept for the end of the test, where the sub-window must return to exactly this size after
    // the advanced mode is cleared.
    const QSize simples = janela->size();
    testkit::TelaTeste::Captura(principal.grab(), QStringLiteral("janela-FrmAceSeq-simples"));

    tela.Clica("ChkAvancado");
    confere({"ChkAvancado", "CbSit", "Text_0", "Text_1", "CmdVis", "Lv1", "CmdAcerta"});
    EXPECT_GT(janela->height(), simples.height() + 150) << "the sub-window grew with the form";
    auto& lista = tela.Controle<QTreeWidget>("Lv1");
    EXPECT_TRUE(lista.isHeaderHidden()) << "no heads before the first list";
    tela.Controle<QComboBox>("CbSit").setCurrentIndex(2);
    tela.Clica("CmdVis");
    EXPECT_FALSE(lista.isHeaderHidden());
    EXPECT_EQ(lista.headerItem()->text(0), "O.S.");
    EXPECT_EQ(lista.topLevelItemCount(), 1);
    processa();
    testkit::TelaTeste::Captura(principal.grab(), QStringLiteral("janela-FrmAceSeq-avancado"));

    tela.Clica("ChkAvancado");
    confere({"ChkAvancado", "CmdAcerta"});
    EXPECT_EQ(janela->size(), simples) << "and shrank back";
    EXPECT_EQ(tela.Mensagens(), QStringList{});
}

TEST_F(FrmAceSeqTeste, ReprogramaOsMarcadosNoModoAvancado)
{
    const int a = Ordem(0, "A");
    const int espera = Ordem(5, "E");
    // Situation 1 is listed and could be planned, so only the missing tick keeps this order out of
    // the run.
    const int fora = Ordem(1, "F");
    auto tela = TelaTeste::Abre(*ctx, "FrmAceSeq", {RegistraScheduling});
    if (!tela.Controle<QCheckBox>("ChkAvancado").isChecked())
        tela.Clica("ChkAvancado");
    tela.Controle<QComboBox>("CbSit").setCurrentIndex(4);
    tela.Clica("CmdVis");
    auto& lista = tela.Controle<QTreeWidget>("Lv1");
    for (int i = 0; i < lista.topLevelItemCount(); ++i)
        if (lista.topLevelItem(i)->text(0) != QString::number(fora))
            lista.topLevelItem(i)->setCheckState(0, Qt::Checked);

    // The refusal goes first, while the dates are still the planted ones. After a successful run,
    // unchanged dates would prove nothing.
    tela.Responde("Deseja realmente reprogramar as sequências?", R::Nao);
    tela.Clica("CmdAcerta");
    EXPECT_EQ(Datas(a), "05/01 05/01") << "answered no";

    tela.Responde("Deseja realmente reprogramar as sequências?", R::Sim);
    tela.Clica("CmdAcerta");
    EXPECT_EQ(tela.Mensagens().last(), "Reprogramação concluída com sucesso!");
    // Planning goes back from the delivery of 20/03: the last step takes 19/03 and the one before
    // it 18/03.
    EXPECT_EQ(Datas(a), "18/03 19/03");
    EXPECT_EQ(Datas(espera), "18/03 19/03") << "on hold: only through the advanced mode";
    EXPECT_EQ(Datas(fora), "05/01 05/01") << "not ticked";
    EXPECT_TRUE(tela.Controle<QPushButton>("CmdAcerta").isEnabled());
    EXPECT_TRUE(tela.Controle<QWidget>("Frame1").isEnabled());
    EXPECT_TRUE(tela.Controle<QCheckBox>("ChkAvancado").isEnabled());
    EXPECT_EQ(tela.Texto("L1") + tela.Texto("L2"), "");

    // nothing ticked: nothing planned, the message all the same
    for (int i = 0; i < lista.topLevelItemCount(); ++i)
        lista.topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    // The earlier run left this order planned, so its steps go back to 05/01. A run that wrongly
    // included it would move them to March again.
    f->Sql("UPDATE cadseq SET data = '2026-01-05' WHERE nrserv = ?", {a});
    tela.Responde("Deseja realmente reprogramar as sequências?", R::Sim);
    tela.Clica("CmdAcerta");
    EXPECT_EQ(tela.Mensagens().last(), "Reprogramação concluída com sucesso!");
    EXPECT_EQ(Datas(a), "05/01 05/01");
}

TEST_F(FrmAceSeqTeste, TodasAsOrdensComALimpezaDoModoTempo)
{
    // Has to be set before the run, which behaves differently in the time mode: the dates are
    // cleared before the planning.
    Parametros({{"agruseqportempo", 1}});
    const int a = Ordem(1, "A");
    const int espera = Ordem(5, "E");
    auto tela = TelaTeste::Abre(*ctx, "FrmAceSeq", {RegistraScheduling});
    if (tela.Controle<QCheckBox>("ChkAvancado").isChecked())
        tela.Clica("ChkAvancado");
    // In the simple mode there is no list to tick, so the orders are chosen by situation alone: 1
    // is planned, 5 is left as it was.
    EXPECT_FALSE(tela.Controle<QWidget>("Frame1").isVisible());
    tela.Captura("FrmAceSeq-simples", TelaTeste::Tamanho::Atual);
    tela.Responde("Deseja realmente reprogramar as sequências?", R::Sim);
    tela.Clica("CmdAcerta");
    EXPECT_EQ(tela.Mensagens().last(), "Reprogramação concluída com sucesso!");
    // cleared to today first, then planned by free capacity: each step one day back
    EXPECT_EQ(Datas(a), "18/03 19/03");
    EXPECT_EQ(Datas(espera), "05/01 05/01") << "on hold: neither cleared nor planned";
}

TEST_F(FrmAceSeqTeste, Instalacao49SempreAvancada)
{
    if (!f->Valor("SELECT 1 FROM cadpar LIMIT 1").isValid())
        f->Sql("INSERT INTO cadpar DEFAULT VALUES");
    // The row is shared with the other tests, so the old value is kept and written back at the
    // end. The checks in between are all EXPECT: a failing ASSERT would return early and skip the
    // restoring.
    const QVariant antes = f->Valor("SELECT empresa FROM cadpar LIMIT 1");
    f->Sql("UPDATE cadpar SET empresa = 49");
    // Parameters already read are dropped so that the form sees the new company number. The same
    // is needed after the old value is restored, or later tests would go on with 49.
    EsqueceParametros();
    auto tela = TelaTeste::Abre(*ctx, "FrmAceSeq", {RegistraScheduling});
    EXPECT_TRUE(tela.Controle<QCheckBox>("ChkAvancado").isChecked());
    // For this company the box is ticked and also locked, so the user cannot go back to the simple
    // mode.
    EXPECT_FALSE(tela.Controle<QCheckBox>("ChkAvancado").isEnabled());
    EXPECT_TRUE(tela.Controle<QWidget>("Frame2").isVisible());
    f->Sql("UPDATE cadpar SET empresa = ?", {antes});
    EsqueceParametros();
}

TEST_F(FrmAceSeqTeste, JanelaDeProgressoDuranteARodada)
{
    Ordem(1, "A");
    Ordem(1, "B");
    auto tela = TelaTeste::Abre(*ctx, "FrmAceSeq", {RegistraScheduling});
    if (!tela.Controle<QCheckBox>("ChkAvancado").isChecked())
        tela.Clica("ChkAvancado");
    tela.Controle<QComboBox>("CbSit").setCurrentIndex(4);
    tela.Clica("CmdVis");
    tela.Tecla("Lv1", Qt::Key_F2);

    // what the clerk sees each time the run lets events through: the progress window's bar and
    // the screen's two labels
    QStringList vistos;
    QTimer espia;
    // A zero interval fires whenever the event loop is free. The click below returns only when the
    // run is over, so the spy gets its turns only when the run itself processes events.
    espia.setInterval(0);
    QObject::connect(&espia, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* barra = qobject_cast<FrmBar*>(w); barra && barra->isVisible())
                vistos << QStringLiteral("%1/%2 %3 %4")
                              .arg(barra->Bar->value())
                              .arg(barra->Bar->maximum())
                              .arg(tela.Texto("L1"), tela.Texto("L2"));
    });
    espia.start();
    tela.Responde("Deseja realmente reprogramar as sequências?", R::Sim);
    tela.Clica("CmdAcerta");
    espia.stop();
    // The spy can fire many times in the same state. Duplicates go and the order of first sight
    // stays, leaving one entry per order: bar at 1 of 2 with 1 still to do, then 2 of 2 with 0.
    vistos.removeDuplicates();
    EXPECT_EQ(vistos, (QStringList{"1/2 Reprogramando 1", "2/2 Reprogramando 0"}));
    EXPECT_EQ(tela.Mensagens().last(), "Reprogramação concluída com sucesso!");
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<FrmBar*>(w)) << "the progress window goes with the run";
}

// An order without a delivery date in a batch of three ends the run there, as before, and the
// clerk is told which order and date stopped it and which orders got their plan.
TEST_F(FrmAceSeqTeste, OrdemSemEntregaParaALoteEDizOQueFoiFeito)
{
    for (const bool avancado : {false, true}) {
        // SetUp runs once for the whole test, so the second mode would also find the three orders
        // of the first. They are put out of the way here.
        f->Sql("UPDATE cados SET situacao = 3");
        const int a = Ordem(1, "A");
        const int b = Ordem(1, "B");
        // The order without a date has to fall in the middle. Situation 1 comes before 0, which
        // puts c last, and a, with a delivery date, comes before b.
        f->Sql("UPDATE cados SET dtentr = NULL WHERE nrserv = ?", {b});
        const int c = Ordem(0, "C");
        auto tela = TelaTeste::Abre(*ctx, "FrmAceSeq", {RegistraScheduling});
        if (tela.Controle<QCheckBox>("ChkAvancado").isChecked() != avancado)
            tela.Clica("ChkAvancado");
        if (avancado) {
            tela.Controle<QComboBox>("CbSit").setCurrentIndex(3);
            tela.Clica("CmdVis");
            auto& lista = tela.Controle<QTreeWidget>("Lv1");
            ASSERT_EQ(lista.topLevelItemCount(), 3);
            EXPECT_EQ(lista.topLevelItem(1)->text(0), QString::number(b)) << "listed in the run's order";
            tela.Tecla("Lv1", Qt::Key_F2);
        }
        tela.Responde("Deseja realmente reprogramar as sequências?", R::Sim);
        tela.Clica("CmdAcerta");
        const QStringList mensagens = tela.Mensagens();
        // Two messages in all, the question and the report of the stop. A success message on top
        // of them would make three.
        ASSERT_EQ(mensagens.size(), 2) << qPrintable(mensagens.join("|"));
        const QString texto = mensagens.last();
        EXPECT_TRUE(texto.contains(QString("A O.S. %1 está sem data de entrega: a reprogramação parou nela.").arg(b)))
            << qPrintable(texto);
        EXPECT_TRUE(texto.contains(QString("O.S. reprogramadas: %1.").arg(a))) << qPrintable(texto);
        EXPECT_TRUE(texto.contains(QString("O.S. não reprogramadas: %1, %2.").arg(b).arg(c))) << qPrintable(texto);
        EXPECT_FALSE(texto.contains("sucesso"));
        // What was planned before the stop is kept, not undone: a has its new dates, while b and c
        // still have the planted ones.
        EXPECT_EQ(Datas(a), "18/03 19/03") << avancado;
        EXPECT_EQ(Datas(b), "05/01 05/01") << avancado;
        EXPECT_EQ(Datas(c), "05/01 05/01") << avancado;
        EXPECT_TRUE(tela.Controle<QPushButton>("CmdAcerta").isEnabled());
    }
}

// Two planners rescheduling in the time mode at once: the second waits for the first's run (told
// so), so the plan is the one the two runs give one after the other, never both over one load.
TEST_F(FrmAceSeqTeste, DoisPlanejadoresAoMesmoTempo)
{
    Parametros({{"agruseqportempo", 1}});
    // one step of a full day (480 minutes) each on one workstation
    auto ordem = [&](const char* pedido) {
        const int os = f->Ordem({{"situacao", 1}, {"ordem", pedido}, {"cliente", 77}, {"data", "2026-03-02"},
                                 {"dtentr", "2026-03-20"}});
        const int p = f->Posicao(os, 0, 1, {{"hierarquia", "01"}});
        f->Sql("UPDATE cadpos SET posicao = auto WHERE auto = ?", {p});
        // The workstation has 8 hours, so 480 minutes fill its day. X and Y cannot share a day,
        // and whichever is planned second has to move.
        f->Sequencia(p, 10, posto, {{"data", "2026-01-05"}, {"tempo", 480}});
        return os;
    };
    const int x = ordem("X");
    const int y = ordem("Y");
    // Puts both orders back on the old date, so every scenario starts from the same load and only
    // the order of planning differs.
    auto limpa = [&] { f->Sql("UPDATE cadseq SET data = '2026-01-05' WHERE nrserv IN (?, ?)", {x, y}); };
    auto programa = [&](int os) {
        ModuloAgruSeq(ctx->ctx).ReprogramaSequenciasOS(os, QDateTime(QDate(2026, 3, 20), QTime()), true);
    };
    auto plano = [&]() -> QString { return Datas(x) + " " + Datas(y); };
    // the two serial plans, and what the other planner writes when it runs alone
    limpa();
    programa(y);
    const QString ySozinha = Datas(y);
    programa(x);
    // The names read in reverse: yDepoisX holds the result of planning Y first and X second,
    // xDepoisY that of X first and Y second.
    const QString yDepoisX = plano();
    limpa();
    programa(x);
    programa(y);
    const QString xDepoisY = plano();
    // If both orders of planning gave the same dates, the final comparison could not tell a run
    // that waited from one that did not.
    ASSERT_NE(yDepoisX, xDepoisY) << "the one planned second moves off the first one's full day";

    // the other planner holds the run's lock while it writes its plan of Y
    limpa();
    struct DialogosAviso : testkit::DialogosFake {
        Resposta MsgBoxPadrao(const QString& texto, Botoes botoes, Icone icone, const QString& titulo,
                              Resposta padrao) override
        {
            // Only the notice that another station is rescheduling raises the flag; the text still
            // goes on to the fake, which gives the answer.
            if (texto.startsWith("Outra estação está reprogramando"))
                esperando = true;
            return DialogosFake::MsgBoxPadrao(texto, botoes, icone, titulo, padrao);
        }
        // Set in the thread that runs the planning and read in the other planner's thread, hence
        // atomic.
        std::atomic<bool> esperando{false};
    } dialogos;
    ctx->ctx.dialogos = &dialogos;
    ctx->relogio.esperaRealMs = 10;
    std::atomic<bool> travou{false}, terminou{false};
    testkit::Concorrente outro([&] {
        // An advisory lock belongs to a database session, and the same session can take it again
        // without waiting. The other planner therefore needs a connection of its own.
        auto d = AbreOutro();
        QSqlQuery q(d->VariavelADODBConnection());
        bool ok = q.exec("SELECT pg_advisory_lock(hashtext('CadSeq'), hashtext('carga planejada'))");
        // Raised even when the lock failed, or the loop that waits for it below would not end. The
        // failure travels in ok and shows up in the result of Espera.
        travou = true;
        // The lock is held until the run of X says it is waiting. The second condition ends the
        // loop if that run finishes without the notice, so the test fails instead of hanging.
        while (!dialogos.esperando && !terminou)
            QThread::msleep(10);
        // Writes the date Y got when planned alone, as the other planner would, and does so before
        // unlocking, so that X finds the day already taken. The stored text has only day and
        // month, so the year is added for the conversion.
        ok = ok && q.exec(QString("UPDATE cadseq SET data = '%1'::date WHERE nrserv = %2")
                              .arg(QDate::fromString(ySozinha + "/2026", "dd/MM/yyyy").toString(Qt::ISODate))
                              .arg(y));
        ok = ok && q.exec("SELECT pg_advisory_unlock(hashtext('CadSeq'), hashtext('carga planejada'))");
        return QVariant(ok);
    });
    // X may start only after the other session has the lock; otherwise it could plan first and
    // there would be nothing to wait for.
    while (!travou)
        QThread::msleep(10);
    programa(x);
    terminou = true;
    EXPECT_TRUE(outro.Espera().toBool());
    // The fake is a local object, so the context gets its own dialogs back before this one goes
    // out of scope.
    ctx->ctx.dialogos = &ctx->dialogos;
    EXPECT_TRUE(dialogos.esperando) << "the second planner is told";
    EXPECT_EQ(plano(), yDepoisX);
}

} // namespace
