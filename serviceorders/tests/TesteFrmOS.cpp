// The service-order editor driven as a clerk drives it, on the real server: the save rules and the
// situation moves with the action each one runs, the load, the keys and the commands.
#include "ApoioTesteOS.h"
#include "core/dados/DBFunc.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/listagem/FrmListar2.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/clsScript.h"
#include "serviceorders/RegistroServiceorders.h"
#include "serviceorders/ServicosOS.h"
#include "serviceorders/TelasContratadasOS.h"
#include "serviceorders/telas/FrmOS.h"
#include "serviceorders/telas/FrmPos.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

// Records each rescheduling the return to production asks for.
class ReprogramacaoVista : public ReprogramacaoSequenciasOS {
public:
    // Only the order number is kept; the date and the flag are ignored and no sequence is
    // rescheduled.
    void ReprogramaSequenciasOS(qint32 NrServ, const QDate&, bool) override { chamadas << NrServ; }
    // Order numbers in the order of the calls, repeats included. Nothing clears the list within a
    // test, so a check by number relies on each case using an order of its own.
    QList<qint32> chamadas;
};

// Tests write their rows straight into the tables with Ordem, open the editor with Abre and drive
// it through the static helpers. They then read the result back from the database, not only from
// the screen.
class FormOS : public SuiteModuloOS {
protected:
    void SetUp() override
    {
        // Runs first: the statements below already use the connection, the row builder and the
        // context.
        SuiteModuloOS::SetUp();
        // Rows that refer to others are listed before the rows they refer to: cadexe holds the
        // auto of a cadseq, and cadseq and cadpos hold an order's number. Empty tables also let a
        // test read cadped or cadpeditem without a WHERE and find only its own rows.
        for (const char* t : {"CadAltDad", "CadAlt", "CadScript", "CadProgCarga", "CadFilaCarga", "CadExe", "CadSeq",
                              "CadPos", "CadPedItem", "CadPed", "CadOS", "CadPro", "CadFunTez", "CadGruOS"})
            Sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        // Companies are not deleted between tests, so a row already there is left as it is.
        Sql("INSERT INTO CadEmp (Codigo, EmpFan) VALUES (1, 'MATRIZ'), (2, 'FILIAL') ON CONFLICT (Codigo) DO NOTHING");
        // Only the two customers used here are replaced; other rows of CadCli stay.
        Sql("DELETE FROM CadCli WHERE CodiCli IN (10, 20)");
        Sql("INSERT INTO CadCli (CodiCli, NomeCli, IsCliente, OcultarNoTornavo) VALUES (10, 'CLIENTE A', 1, 0),"
            " (20, 'CLIENTE B', 1, 0)");
        // Code 5 is the responsible person that Ordem writes on its orders and that the new-order
        // test types.
        Sql("INSERT INTO CadFunTez (Codigo, Descricao) VALUES (5, 'JOAO')");
        // The Ref is the same text Ordem puts in interno by default, and the product belongs to
        // customer 10, the customer of those orders.
        Sql("INSERT INTO CadPro (Codigo, Ref, Descricao, Inativo, TipoProduto, Cliente) VALUES"
            " ('P1', 'DES-1', 'SUPORTE', 0, 3, 10)");
        posto = QStringLiteral("PT1");
        // cadposto is not emptied above, so the post may remain from an earlier test; it is
        // inserted only when the query returns no row.
        if (!Valor("SELECT 1 FROM cadposto WHERE codigo = 'PT1'").isValid())
            f->Posto(posto, 1);
        ctx->ctx.NomeUsuario = QStringLiteral("Ana");
        // The default group holds both menus. A test that needs other rights assigns another
        // group, usually before it opens the screen.
        ctx->ctx.GrupoUsuario = semente->Grupo("Planejamento", {testkit::Direito("MnServ"), testkit::Direito("MnPos")});
        reprogramacao = std::make_shared<ReprogramacaoVista>();
        // Takes the place of the rescheduling service, so that Acao can tell a return to
        // production from a plain reopening.
        ctx->ctx.Servicos().Registra<ReprogramacaoSequenciasOS>(reprogramacao);
        // The date comes from the database server, not from the context's clock, which the
        // new-order test uses for the dates the editor fills in.
        hoje = db->Data().date();
    }

    // The screen opens on the last order, so a test that cares about the first record shown must
    // insert its orders before this call.
    TelaTeste Abre() { return TelaTeste::Abre(*ctx, "FrmOS", {RegistraFormkit, RegistraServiceorders}); }
    static ClsCadastro& Cad(TelaTeste& t) { return t.Form<FrmOS>().Cadastro(); }
    // Moves through the record's code, as text. It does not check that the order was found; a test
    // that depends on it compares Text_0 afterwards.
    static void VaiPara(TelaTeste& t, int nr) { Cad(t).setCodigo(QString::number(nr)); }
    // n is both the index in the combo and the value stored in cados.situacao: 0 is planning, 1
    // production, 2 cancelled and 3 concluded.
    static void Situacao(TelaTeste& t, int n)
    {
        auto& c = t.Controle<QComboBox>("DbSit");
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(c.isEnabled());
        c.setCurrentIndex(n);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is emitted by hand.
        Q_EMIT c.activated(n);
    }
    // Starts editing as the clerk does, by typing into the observation.
    static void Edita(TelaTeste& t, const QString& obs = QStringLiteral("revisado"))
    {
        t.Digita("Text_11", obs);
        // Lets events queued by the typing run before the next step.
        QApplication::processEvents();
    }
    static void Salva(TelaTeste& t)
    {
        // The same button has two uses: while a record is being edited it saves, otherwise it
        // starts a new order. Call this only after something has put the screen in edit mode.
        t.Clica("CmdAdicionar");
        QApplication::processEvents();
    }
    // A weekday at least a week after the server's today, and a Saturday after it.
    QDate DiaUtil() const
    {
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so above 5 is the weekend. If today is
        // a Saturday, seven days ahead is a Saturday too and the loop stops on the Monday, nine
        // days ahead. Holidays are not considered.
        QDate d = hoje.addDays(7);
        while (d.dayOfWeek() > 5)
            d = d.addDays(1);
        return d;
    }
    // The remainder is the number of days from today's weekday to Saturday, and the added 7 keeps
    // it from going negative on a Sunday. On a Wednesday (3) it is 10 % 7 = 3, so 10 days ahead;
    // on a Sunday (7) it is 6 % 7 = 6, so 13 days ahead.
    QDate Sabado() const { return hoje.addDays(7 + (6 - hoje.dayOfWeek() + 7) % 7); }
    // A working day at least three days back: a weekend in the past would add the working-day
    // question to the past-date refusal.
    QDate DiaUtilPassado() const
    {
        // Steps backwards over a weekend so that the date never comes nearer than three days. On a
        // Wednesday, three days back is a Sunday and the result is the Friday, five days back.
        QDate d = hoje.addDays(-3);
        while (d.dayOfWeek() > 5)
            d = d.addDays(-1);
        return d;
    }

    // An order of customer 10 with one position and its sequence, linked to a concluded line of
    // internal order 700 + n, in situation sit and delivered on entrega.
    int Ordem(int sit, const QDate& entrega, QVariantMap campos = {}, bool comPosicao = true, bool comSequencia = true,
              bool comLinha = true)
    {
        // insert replaces a value already in the map, so situacao, cliente, responsavel, ordem,
        // data and dtentr cannot be chosen through campos. Other keys, such as rnc, matriz or
        // empresa, pass through unchanged.
        campos.insert(QStringLiteral("situacao"), sit);
        campos.insert(QStringLiteral("cliente"), 10);
        campos.insert(QStringLiteral("responsavel"), 5);
        // The exception: a caller's own interno is kept, which the import test needs for its
        // second drawing.
        if (!campos.contains(QStringLiteral("interno")))
            campos.insert(QStringLiteral("interno"), QStringLiteral("DES-1"));
        campos.insert(QStringLiteral("ordem"), QStringLiteral("PED-1"));
        // Twenty days back keeps the order's date before the past deliveries used in these tests,
        // which go back five days at most.
        campos.insert(QStringLiteral("data"), hoje.addDays(-20));
        campos.insert(QStringLiteral("dtentr"), entrega);
        const int os = f->Ordem(campos);
        if (comPosicao) {
            // Parent 0 makes this a root position.
            const int pos = f->Posicao(os, 0, 1,
                                       {{QStringLiteral("hierarquia"), QStringLiteral("1")},
                                        {QStringLiteral("descricao"), QStringLiteral("SUPORTE")}});
            // Reached only with a position, so comSequencia has no effect when comPosicao is
            // false.
            if (comSequencia)
                f->Sequencia(pos, 10, posto, {{QStringLiteral("trabalho"), QStringLiteral("CORTAR")}});
        }
        if (comLinha) {
            // Gives a number from 700 to 799: order 1234 gets 734. The range stays clear of the
            // internal orders 321 and 900 that other tests insert, and two orders share a number
            // only when theirs differ by a multiple of 100.
            const int nrped = 700 + os % 100;
            f->Insere(
                QStringLiteral("cadped"),
                {{QStringLiteral("nrped"), nrped}, {QStringLiteral("situacao"), 1}, {QStringLiteral("codcli"), 10}},
                QStringLiteral("nrped"));
            // The line starts at 1 so that each effect shows: a cancellation leaves 2, a reopening
            // leaves 0, and 1 means that nothing touched it.
            f->Insere(QStringLiteral("cadpeditem"),
                      {{QStringLiteral("nrped"), nrped},
                       {QStringLiteral("nrserv"), os},
                       {QStringLiteral("situacao"), 1},
                       {QStringLiteral("quant"), 1}});
        }
        return os;
    }
    // Works out which action ran from what it left behind. It needs an order created with
    // comLinha: without a line the query gives no value, which toInt turns into 0, and the answer
    // would be "reabre".
    QString Acao(int os)
    {
        // conclude stamps ConcluidaEm; cancel cancels the line; reopen and return both reopen it,
        // and only the return reschedules
        if (Valor("SELECT concluidaem FROM cados WHERE nrserv = ?", {os}).isValid()
            && !Valor("SELECT concluidaem FROM cados WHERE nrserv = ?", {os}).isNull())
            return QStringLiteral("conclui");
        const int linha = Valor("SELECT situacao FROM cadpeditem WHERE nrserv = ?", {os}).toInt();
        if (linha == 2)
            return QStringLiteral("cancela");
        // Must come before the test for 0, since a return also leaves the line at 0. After 3->1
        // the line is 0 and a call was recorded, giving "volta"; after 3->0 the line is 0 with no
        // call, giving "reabre".
        if (reprogramacao->chamadas.contains(os))
            return QStringLiteral("volta");
        if (linha == 0)
            return QStringLiteral("reabre");
        return QStringLiteral("nenhuma");
    }

    QString posto;
    std::shared_ptr<ReprogramacaoVista> reprogramacao;
    QDate hoje;
};

TEST_F(FormOS, AbreNaUltimaOrdemComOsControlesDaTabela)
{
    // An earlier order, so that opening on the last one differs from opening on the first.
    Ordem(0, DiaUtil());
    const int ultima = Ordem(1, DiaUtil(), {{QStringLiteral("rnc"), 1}});
    auto tela = Abre();
    EXPECT_EQ(tela.Form().windowTitle(), "Ordem de Serviço");
    EXPECT_EQ(tela.Texto("Text_0"), QString::number(ultima));
    EXPECT_EQ(tela.Texto("DbSit"), "Em Produção");
    EXPECT_TRUE(tela.Controle<QComboBox>("DbSit").isEnabled()) << "changing it starts editing";
    EXPECT_EQ(tela.Texto("Label10"), "Sim");
    EXPECT_EQ(tela.Texto("Label14"), "Não");
    // isVisibleTo asks whether the control would appear if the form did, so the form need not be
    // on screen.
    EXPECT_FALSE(tela.Controle<QCheckBox>("ChkUsaQtdApon").isVisibleTo(&tela.Form()));
    EXPECT_FALSE(tela.Controle<QCheckBox>("ChkOSSemMov").isVisibleTo(&tela.Form()));
    EXPECT_FALSE(tela.Controle<QLabel>("LblStatus_0").isVisibleTo(&tela.Form())) << "no cost panel by default";
    EXPECT_FALSE(tela.Controle<QPushButton>("CmdNrOS").isEnabled()) << "linked to an internal-order line";
    for (const char* c : {"CmdImp", "CmdNrOS", "CmdProgExe", "CmdLoc", "LblPos", "CmdListar"})
        EXPECT_TRUE(tela.Controle<QPushButton>(c).isVisibleTo(&tela.Form())) << c;
    tela.Captura(QStringLiteral("FrmOS"));
}

// "Localizar" moves to the order typed; a number of no order, or a text that is no number, is
// said, and the order shown stays.
TEST_F(FormOS, LocalizarDizQuandoNaoAcha)
{
    const int primeira = Ordem(0, DiaUtil());
    const int ultima = Ordem(0, DiaUtil());
    auto tela = Abre();
    const QString pergunta = QStringLiteral("Digite Número da Ordem de Serviço.");
    // clang-format off
    const struct { const char* nome; QString digitado; int mostrada; QStringList caixas; } casos[] = {
        {"existente",   QString::number(primeira),       primeira, {}},
        {"inexistente", QString::number(ultima + 500),   primeira, {"Ordem de Serviço não cadastrada."}},
        {"com espaços", " " + QString::number(ultima) + " ", ultima, {}},
        {"letras",      "1O0",                            ultima,  {"Digite somente o número da Ordem de Serviço."}},
        {"ponto",       "1.001",                          ultima,  {"Digite somente o número da Ordem de Serviço."}},
        {"cancelado",   testkit::DialogosFake::Cancelar(),         ultima,  {}},
        {"vazio",       "",                               ultima,  {}},
    };
    // clang-format on
    for (const auto& c : casos) {
        // The cases share one screen, so mostrada depends on the cases before it. "inexistente"
        // stays on primeira, where "existente" left it; "com espaços" then moves to ultima, and
        // the remaining cases stay there.
        SCOPED_TRACE(c.nome);
        // Reading the messages also empties the list, so this drops what earlier steps left and
        // the comparison below sees this case alone.
        tela.Mensagens();
        // The answer is queued before the click, because the box opens and is answered during it.
        tela.Informa(pergunta, c.digitado);
        tela.Clica("CmdLoc");
        EXPECT_EQ(tela.Texto("Text_0"), QString::number(c.mostrada));
        // The prompt itself is recorded as a message and comes first, even when the answer is
        // cancelled or empty.
        QStringList esperadas{pergunta};
        esperadas << c.caixas;
        EXPECT_EQ(tela.Mensagens(), esperadas);
    }
}

// Every move of the situation the editor allows or refuses, with the boxes shown and the action
// that ran after the save, seen by its effects.
TEST_F(FormOS, TransicoesDeSituacao)
{
    // Each case creates an order in situation antiga, moves it to nova and saves. The boxes must
    // match caixas exactly and in order, so a question that should not appear also fails the case.
    struct Caso {
        const char* nome;
        int antiga, nova;
        int entrega; // 0 a weekday ahead, -1 in the past, 6 a Saturday ahead
        QVariantMap parametros;
        QList<std::pair<QString, R>> respostas;
        QStringList caixas;
        const char* acao; // "recusa" when the save is refused
        // These defaults give an order that can enter production; a case overrides them to take
        // away the sequence or the position, or to add an open execution.
        bool comSequencia = true;
        bool comPosicao = true;
        bool execucaoAberta = false;
    };
    const QString fimDeSemana = QStringLiteral("Data de entrega não é um dia Util. Deseja continuar?");
    const QString passado = QStringLiteral("Data de entrega não pode ser anterior ao dia de hoje.");
    const QString programacao = QStringLiteral("Esta O.S. não pode mais ficar em programação.");
    const QString conclusao = QStringLiteral(
        "Não é possivel alterar a Situação de uma Ordem de Serviço para Concluida.");
    const QString abertas = QStringLiteral(
        "Esta ordem de serviço tem apontamentos em aberto, deseja realmente cancelar?");
    // The three parameters are written as 0 instead of being left out, because the cases share one
    // database and a value set by one case would otherwise reach the next.
    const QVariantMap desligados{{"ConcluiOS", 0}, {"MudarOSProgramacao", 0}, {"NaoValDtEntrOSProd", 0}};
    // Copies the base map and turns on a single parameter: com("ConcluiOS") gives ConcluiOS 1 and
    // the other two 0.
    auto com = [&](const char* chave) {
        QVariantMap m = desligados;
        m.insert(QString::fromLatin1(chave), 1);
        return m;
    };
    // clang-format off
    const Caso casos[] = {
        {"0->1",                          0, 1, 0,  desligados, {}, {}, "volta"},
        {"0->1 sem posições",             0, 1, 0,  desligados, {}, {"Não é possivel colocar uma Ordem de Serviço em produção sem ter posições."}, "recusa", true, false},
        {"0->1 posição sem sequência",    0, 1, 0,  desligados, {}, {"Verifique as posições da Ordem de Serviço existe alguma posição sem Sequencia."}, "recusa", false},
        {"0->1 fim de semana Não",        0, 1, 6,  desligados, {{fimDeSemana, R::Nao}}, {fimDeSemana}, "recusa"},
        {"0->1 fim de semana Sim",        0, 1, 6,  desligados, {{fimDeSemana, R::Sim}}, {fimDeSemana}, "volta"},
        {"2->1 no passado",               2, 1, -1, desligados, {}, {passado}, "recusa"},
        {"2->1 passado e pedido ligado",  2, 1, -1, com("NaoValDtEntrOSProd"), {}, {}, "volta"},
        {"5->1 no passado",               5, 1, -1, desligados, {}, {}, "volta"},
        {"3->1 volta à produção",         3, 1, 0,  desligados, {}, {}, "volta"},
        {"3->0 reabre",                   3, 0, 0,  desligados, {}, {}, "reabre"},
        {"3->4",                          3, 4, 0,  desligados, {}, {}, "nenhuma"},
        {"3->5",                          3, 5, 0,  desligados, {}, {}, "nenhuma"},
        {"1->0",                          1, 0, 0,  desligados, {}, {programacao}, "recusa"},
        {"1->0 MudarOSProgramacao",       1, 0, 0,  com("MudarOSProgramacao"), {}, {}, "nenhuma"},
        {"2->0 MudarOSProgramacao",       2, 0, 0,  com("MudarOSProgramacao"), {}, {programacao}, "recusa"},
        {"4->0",                          4, 0, 0,  desligados, {}, {}, "nenhuma"},
        {"5->0",                          5, 0, 0,  desligados, {}, {}, "nenhuma"},
        {"1->3 sem ConcluiOS",            1, 3, 0,  desligados, {}, {conclusao}, "recusa"},
        {"1->3 ConcluiOS",                1, 3, 0,  com("ConcluiOS"), {}, {}, "conclui"},
        {"1->2",                          1, 2, 0,  desligados, {}, {}, "cancela"},
        {"1->2 execução aberta, Não",     1, 2, 0,  desligados, {{abertas, R::Nao}}, {abertas}, "recusa", true, true, true},
        {"3->2",                          3, 2, 0,  desligados, {}, {}, "cancela"},
        {"1->4",                          1, 4, 0,  desligados, {}, {}, "nenhuma"},
    };
    // clang-format on
    auto tela = Abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The screen is already open, so the editor has to notice each case's parameters without
        // being opened again.
        Parametros(c.parametros);
        const QDate entrega = c.entrega == 0 ? DiaUtil() : c.entrega < 0 ? DiaUtilPassado() : Sabado();
        const int os = Ordem(c.antiga, entrega, {}, c.comPosicao, c.comSequencia);
        // The execution points to the sequence through cadseq.auto, so a case with execucaoAberta
        // also needs a position and a sequence. It has a start and executando 1, which makes the
        // cancellation ask first.
        if (c.execucaoAberta)
            f->Insere(QStringLiteral("cadexe"),
                      {{QStringLiteral("programa"), Valor("SELECT auto FROM cadseq WHERE nrserv = ?", {os})},
                       {QStringLiteral("executando"), 1},
                       {QStringLiteral("inicio"), QDateTime(hoje, QTime(8, 0))}});
        VaiPara(tela, os);
        // Stops the test if the move failed; otherwise the case would edit and save some other
        // order.
        ASSERT_EQ(tela.Texto("Text_0"), QString::number(os));
        tela.Mensagens();
        Edita(tela);
        Situacao(tela, c.nova);
        // Queued before the save, which is when the questions are asked.
        for (const auto& [texto, resposta] : c.respostas)
            tela.Responde(texto, resposta);
        Salva(tela);
        EXPECT_EQ(tela.Mensagens(), c.caixas);
        // Read from the table, since the combo shows the chosen situation even when the save is
        // refused.
        const int gravada = Valor("SELECT situacao FROM cados WHERE nrserv = ?", {os}).toInt();
        if (QString::fromLatin1(c.acao) == QLatin1String("recusa")) {
            EXPECT_EQ(gravada, c.antiga);
            EXPECT_EQ(Cad(tela).Modo(), ClsCadastro::Edicao) << "the record stays in edit mode";
            // In edit mode this drops the changes and does not delete the order. Without it the
            // next case would try to move while a record is still being edited.
            Cad(tela).Excluir(); // the clerk cancels the edit
        } else {
            EXPECT_EQ(gravada, c.nova);
            // The action follows the situation reached as well as the one left: 0->1, 2->1, 3->1
            // and 5->1 all count as a return, while 3->4 and 3->5 run nothing.
            EXPECT_EQ(Acao(os), QString::fromLatin1(c.acao));
            // The action must be cleared once it has run, or the next save on this same screen
            // would run it again.
            EXPECT_EQ(tela.Form<FrmOS>().AcaoPendente(), 0);
        }
    }
}

TEST_F(FormOS, OrdemNovaNumeradaNaHoraEmProgramacaoSemAcao)
{
    auto tela = Abre();
    // No record is being edited yet, so this click starts a new order.
    tela.Clica("CmdAdicionar");
    const int numero = tela.Texto("Text_0").toInt();
    // toInt gives 0 for an empty or non-numeric text, so this also fails when no number was shown.
    ASSERT_GT(numero, 0);
    // A new order cannot choose its situation; it starts in planning.
    EXPECT_FALSE(tela.Controle<QComboBox>("DbSit").isEnabled());
    EXPECT_EQ(tela.Texto("DbSit"), "Em Programação");
    EXPECT_EQ(tela.Texto("Text_1"), ctx->relogio.Hoje().toString("dd/MM/yyyy"));
    // The proposed delivery is five days after the clock's date, with no step over weekends.
    EXPECT_EQ(tela.Texto("Text_2"), ctx->relogio.Hoje().addDays(5).toString("dd/MM/yyyy"));
    EXPECT_EQ(tela.Texto("Text_8"), "0,00");
    // Abandoned: the number drawn is not given again.
    tela.Clica("CmdExcluir");
    tela.Clica("CmdAdicionar");
    const int segundo = tela.Texto("Text_0").toInt();
    EXPECT_GT(segundo, numero) << "the abandoned number leaves a gap";
    // The lookups and the customer's order number below are the fields a new order lacks and a
    // save requires; the number and both dates are already filled in.
    tela.Controle<CtrlText>("CtrlEmp").setCodigo("1");
    tela.Controle<CtrlText>("CtrlCli").setCodigo("10");
    tela.Controle<CtrlText>("CtrlFun").setCodigo("5");
    tela.Controle<CtrlText>("CtrlDesenho").setDescricao("DES-1");
    tela.Digita("Text_3", "PED-9");
    Salva(tela);
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // Linhas joins the columns of a row with slashes, so order 1235 reads "1235/0/DES-1/10/1".
    EXPECT_EQ(Linhas("SELECT nrserv, situacao, interno, cliente, empresa FROM cados WHERE nrserv = ?", {segundo}),
              QStringLiteral("%1/0/DES-1/10/1").arg(segundo));
    // The abandoned number was drawn but never reached the table.
    EXPECT_FALSE(Valor("SELECT 1 FROM cados WHERE nrserv = ?", {numero}).isValid());
    // Saving a new order in planning must not count as a return to production.
    EXPECT_TRUE(reprogramacao->chamadas.isEmpty());
}

// The first missing field and the rights over the kind of order refuse the save with their
// message, the focus where the Part puts it, and nothing written.
TEST_F(FormOS, CamposObrigatoriosEDireitos)
{
    // Each case spoils one field, or gives the group one or more restrictions, and names the
    // message expected. An empty message means that the save must pass.
    struct Caso {
        const char* nome;
        // Left empty by the cases that test only rights, so it is checked before the call.
        std::function<void(TelaTeste&)> prepara;
        QString mensagem;
        const char* foco; // empty: not checked
        QList<testkit::Direito> direitos = {};
        QVariantMap ordem = {};
    };
    // The inner lambda copies i because it runs long after this call has returned; a reference
    // would point to a parameter that is gone.
    auto limpaCaixa = [](int i) {
        return [i](TelaTeste& t) { t.Controle<QLineEdit>(QStringLiteral("Text_%1").arg(i)).clear(); };
    };
    auto limpaLookup = [](const char* n) { return [n](TelaTeste& t) { t.Controle<CtrlText>(n).Clear(); }; };
    const QString rnc = QStringLiteral("Seu nivel de acesso não tem permissão de alterar O.S.s RNC.");
    const QString normal = QStringLiteral("Seu nivel de acesso não tem permissão de alterar O.S.s Normal.");
    const QString matriz = QStringLiteral("Seu nivel de acesso não tem permissão de alterar O.S.s Matriz.");
    // clang-format off
    const Caso casos[] = {
        {"número",      limpaCaixa(0), "É necessário preencher o número da OS", "Text_0"},
        {"data",        limpaCaixa(1), "É necessário preencher a data da OS", "Text_1"},
        {"entrega",     limpaCaixa(2), "É necessário preencher a entrega da OS", "Text_2"},
        {"empresa",     limpaLookup("CtrlEmp"), "Por favor, preencha o campo empresa.", ""},
        {"cliente",     limpaLookup("CtrlCli"), "É necessário preencher o cliente da OS", ""},
        {"responsável", limpaLookup("CtrlFun"), "É necessário preencher o responsável da OS", ""},
        {"produto",     [](TelaTeste& t) { t.Controle<CtrlText>("CtrlDesenho").setDescricao(""); }, "É necessário preencher o campo Produto", ""},
        {"pedido",      limpaCaixa(3), "É necessário preencher o campo Ordem de Compra(Pedido)", "Text_3"},
        {"RNC",         {}, rnc, "", {"BloqAltOSRNC"}, {{"rnc", 1}}},
        {"RNC livre",   {}, "", "", {"BloqAltOSNormal", "BloqAltOSMatriz"}, {{"rnc", 1}}},
        {"normal",      {}, normal, "", {"BloqAltOSNormal"}},
        {"matriz",      {}, matriz, "", {"BloqAltOSMatriz"}, {{"matriz", 1}}},
        {"matriz marcada", [](TelaTeste& t) { t.Controle<QCheckBox>("CkMatriz").setChecked(true); }, matriz, "", {"BloqAltOSMatriz"}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // MnServ is in every group, so what differs between the cases is the restriction added to
        // it.
        QList<testkit::Direito> direitos{testkit::Direito("MnServ")};
        direitos << c.direitos;
        ctx->ctx.GrupoUsuario = semente->Grupo(QString::fromUtf8(c.nome), direitos);
        // The order is in production and stays there, so no rule about a situation move can refuse
        // the save.
        const int os = Ordem(1, DiaUtil(), c.ordem);
        auto tela = Abre();
        // The form has to be shown for the focus check: a widget in a hidden window does not
        // receive the keyboard focus.
        tela.Mostra();
        VaiPara(tela, os);
        Edita(tela, "nao gravar");
        // Runs after editing has started, so the change is part of the edit. In "matriz marcada"
        // the stored order is not a matrix, which shows that the right is judged by the box on the
        // screen and not only by the saved row.
        if (c.prepara)
            c.prepara(tela);
        Salva(tela);
        const auto caixas = tela.Caixas();
        // "RNC livre" is the case that passes: the restrictions on normal and matrix orders do not
        // stop a change to an RNC order.
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(caixas.isEmpty());
            EXPECT_EQ(Valor("SELECT obs FROM cados WHERE nrserv = ?", {os}).toString(), "nao gravar");
            continue;
        }
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_EQ(caixas[0].texto, c.mensagem);
        if (c.mensagem == rnc || c.mensagem == normal || c.mensagem == matriz) {
            EXPECT_EQ(caixas[0].titulo, "Acesso negado");
        }
        // The field is an empty text, not null, when the focus is not checked, so looking at its
        // first character is enough.
        if (*c.foco) {
            EXPECT_EQ(tela.Foco(), QString::fromLatin1(c.foco));
        }
        // Ordem does not fill obs, so NULL proves that the typed text was not written.
        EXPECT_TRUE(Valor("SELECT obs FROM cados WHERE nrserv = ?", {os}).isNull());
        EXPECT_EQ(Cad(tela).Modo(), ClsCadastro::Edicao);
    }
}

TEST_F(FormOS, SubstituicaoDaMatriz)
{
    // matrizAntiga and matrizNova are the marks expected in the table after the save. With Yes the
    // mark moves to the new order; with No, or without positions, it stays where it was.
    struct Caso {
        const char* nome;
        bool posicoes;
        std::optional<R> resposta;
        int matrizAntiga, matrizNova;
    };
    const Caso casos[] = {
        {"Sim", true, R::Sim, 0, 1},
        {"Não", true, R::Nao, 1, 0},
        {"sem posições", false, std::nullopt, 1, 0},
    };
    auto tela = Abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both orders have customer 10 and drawing DES-1, and the older one already carries the
        // matrix mark.
        const int antiga = Ordem(0, DiaUtil(), {{QStringLiteral("matriz"), 1}}, true, true, false);
        const int os = Ordem(0, DiaUtil(), {}, c.posicoes, true, false);
        VaiPara(tela, os);
        tela.Mensagens();
        // Ticking the box is enough to start editing, so Edita is not called here.
        tela.Clica("CkMatriz");
        const QString pergunta = QStringLiteral("Deseja substituir a os matriz %1 pela %2").arg(antiga).arg(os);
        // Without positions the save is refused before the question is reached, so no answer is
        // queued.
        if (c.resposta)
            tela.Responde(pergunta, *c.resposta);
        Salva(tela);
        EXPECT_EQ(tela.Mensagens(),
                  c.posicoes
                      ? QStringList{pergunta}
                      : QStringList{"Para ser uma O.S. Matriz é necessário já ter alguma programação (Posições)."});
        EXPECT_EQ(Valor("SELECT matriz FROM cados WHERE nrserv = ?", {antiga}).toInt(), c.matrizAntiga);
        EXPECT_EQ(Valor("SELECT matriz FROM cados WHERE nrserv = ?", {os}).toInt(), c.matrizNova);
        // Clears the marks this case left; otherwise the next case would have two older matrix
        // orders and its question might name the wrong one.
        Sql("UPDATE cados SET matriz = 0");
    }
}

// What the validation asked for is written with the row: a save refused afterwards (by the
// user's script, by another workstation's change) leaves the sequences and the other matrix.
TEST_F(FormOS, RecusaDepoisDaPerguntaNaoApagaNada)
{
    Parametros({{"ApontEsp", 1}});
    // The script is stored under the validation hook before the screen opens. It refuses only when
    // the observation reads "recusa", so the same order can be refused first and saved later just
    // by changing that text.
    clsScript(&ctx->ctx).SalvaScript(FrmOS::kGanchoValidaGravar,
                                     "If Text_11.Text = \"recusa\" Then Resposta.Visivel = True");
    const int os = Ordem(0, DiaUtil(), {}, true, true, false);
    auto tela = Abre();
    VaiPara(tela, os);
    Edita(tela, "recusa");
    tela.Clica("ChkSemProg");
    const QString pergunta = QStringLiteral(
        "Em sua O.S. foi encontrado Sequências, em modo O.S. sem programação é "
        "necessário que não exista nenhuma sequencia predefinida.\r\nDeseja Excluir "
        "as Sequencias desta O.S.?");
    tela.Responde(pergunta, R::Sim);
    Salva(tela);
    EXPECT_EQ(tela.Mensagens(), QStringList{pergunta}) << "the script refuses silently";
    // The answer was Yes, yet the sequence is still there: the deletion waits for the row to be
    // written.
    EXPECT_EQ(Valor("SELECT count(*) FROM cadseq WHERE nrserv = ?", {os}).toInt(), 1);
    EXPECT_EQ(Valor("SELECT ossemprog FROM cados WHERE nrserv = ?", {os}).toInt(), 0);

    // The same question answered Yes on a save that passes deletes them with the row.
    Edita(tela, "passa");
    // The refused save left the screen in edit mode with ChkSemProg still ticked, so the question
    // comes again and gets an answer of its own.
    tela.Responde(pergunta, R::Sim);
    Salva(tela);
    EXPECT_EQ(Valor("SELECT count(*) FROM cadseq WHERE nrserv = ?", {os}).toInt(), 0);
    EXPECT_EQ(Valor("SELECT ossemprog FROM cados WHERE nrserv = ?", {os}).toInt(), 1);

    // Another workstation changed the order meanwhile: the matrix question's Yes is undone too.
    const int antiga = Ordem(0, DiaUtil(), {{QStringLiteral("matriz"), 1}}, true, true, false);
    const int nova = Ordem(0, DiaUtil(), {}, true, true, false);
    VaiPara(tela, nova);
    tela.Mensagens();
    tela.Clica("CkMatriz");
    // Must run after the order is loaded and before it is saved. Any earlier and the screen would
    // load the changed row, leaving no conflict to detect.
    AbreOutro()->ExecutaInstrucao("UPDATE cados SET ordem = 'PED-OUTRO' WHERE nrserv = ?", {nova});
    tela.Responde(QStringLiteral("Deseja substituir a os matriz %1 pela %2").arg(antiga).arg(nova), R::Sim);
    Salva(tela);
    // The first message is the matrix question and the second is the refusal. value(1) gives an
    // empty text if the second is missing, so the test fails without reading past the end.
    EXPECT_EQ(tela.Mensagens().value(1),
              "Não é possível salvar esse registro devido ter sido alterado por outro usuário.");
    // The older order keeps its mark and the new one gains none, so neither half of the exchange
    // was written.
    EXPECT_EQ(Valor("SELECT matriz FROM cados WHERE nrserv = ?", {antiga}).toInt(), 1);
    EXPECT_EQ(Valor("SELECT matriz FROM cados WHERE nrserv = ?", {nova}).toInt(), 0);
}

// A cancellation refused by another workstation's change keeps no pending action: the next save
// of another order runs none.
TEST_F(FormOS, RecusaDeConcorrenciaNaoCarregaAcao)
{
    // Both orders are in production with their line at 1, so a cancellation that ran on either
    // would show as 2.
    const int os = Ordem(1, DiaUtil());
    const int outra = Ordem(1, DiaUtil());
    auto tela = Abre();
    VaiPara(tela, os);
    Edita(tela);
    Situacao(tela, 2);
    AbreOutro()->ExecutaInstrucao("UPDATE cados SET ordem = 'PED-OUTRO' WHERE nrserv = ?", {os});
    Salva(tela);
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Não é possível salvar esse registro devido ter sido alterado por outro usuário."});
    // The refused save must not have cancelled the line either.
    EXPECT_EQ(Valor("SELECT situacao FROM cadpeditem WHERE nrserv = ?", {os}).toInt(), 1);
    Cad(tela).Excluir();
    VaiPara(tela, outra);
    // Only the observation changes here, so any action found on this order could only have come
    // from the refused cancellation.
    Edita(tela);
    Salva(tela);
    EXPECT_EQ(Acao(outra), "nenhuma");
    EXPECT_EQ(Acao(os), "nenhuma");
}

TEST_F(FormOS, MotivoDoCancelamentoPerguntadoAteNaoVir)
{
    // With this parameter on, a cancellation asks for a reason.
    Parametros({{"InfObsCancelaOS", 1}});
    const int os = Ordem(1, DiaUtil());
    auto tela = Abre();
    VaiPara(tela, os);
    Edita(tela, "obs");
    Situacao(tela, 2);
    const QString motivo = QStringLiteral("Informe um motivo para o cancelamento da O.S.");
    // The answers are used in the order queued: blanks, a cancelled box, then a real reason. The
    // first two are not accepted, so the prompt appears three times.
    tela.Informa(motivo, "   ");
    tela.Informa(motivo, testkit::DialogosFake::Cancelar());
    tela.Informa(motivo, "cliente desistiu");
    Salva(tela);
    EXPECT_EQ(tela.Mensagens(), (QStringList{motivo, motivo, motivo}));
    // The reason is added after the observation already typed: "obs" becomes "obs Cancelado:
    // cliente desistiu".
    EXPECT_EQ(Valor("SELECT obs FROM cados WHERE nrserv = ?", {os}).toString(), "obs Cancelado: cliente desistiu");
    EXPECT_EQ(Acao(os), "cancela");
}

TEST_F(FormOS, ArvoreESequencias)
{
    // Created without the default position, so the tree holds only the two inserted below.
    const int os = Ordem(0, DiaUtil(), {}, false, false, false);
    const int raiz = f->Posicao(os, 0, 1, {{"hierarquia", "1"}, {"descricao", "CONJUNTO"}});
    const int filho = f->Posicao(
        os, raiz, 2, {{"hierarquia", "1.1"}, {"descricao", "CHAPA"}, {"mpforcliente", 1}, {"temtratamento", 1}});
    // 20 is inserted before 10, so the list can match only if it is sorted by sequence number.
    f->Sequencia(raiz, 20, posto, {{"trabalho", "SOLDAR"}});
    f->Sequencia(raiz, 10, posto, {{"trabalho", "MONTAR"}});
    // Six digits, one more than the column holds, to show the cut.
    f->Sequencia(filho, 123456, posto, {{"trabalho", "CORTAR A LASER"}});
    auto tela = Abre();
    VaiPara(tela, os);
    auto& arvore = tela.Controle<QTreeWidget>("TV1");
    ASSERT_EQ(arvore.topLevelItemCount(), 1);
    QTreeWidgetItem* no = arvore.topLevelItem(0);
    EXPECT_EQ(no->text(0), "1 - CONJUNTO");
    // The node's key is the letter K followed by the position's id, so position 42 gives "K42".
    EXPECT_EQ(no->data(0, FrmOS::kPapelChave).toString(), QStringLiteral("K%1").arg(raiz));
    EXPECT_EQ(no->data(0, FrmOS::kPapelImagem).toInt(), 1);
    ASSERT_EQ(no->childCount(), 1);
    EXPECT_EQ(no->child(0)->text(0), "1.1 - CHAPA");
    // The child has mpforcliente and temtratamento set, which the root has not, and gets another
    // image.
    EXPECT_EQ(no->child(0)->data(0, FrmOS::kPapelImagem).toInt(), 8);
    // Reads the list again at every call, so it can be used before and after a click.
    auto linhas = [&] {
        QStringList r;
        auto& l = tela.Controle<QListWidget>("List2");
        for (int i = 0; i < l.count(); ++i)
            r << l.item(i)->text();
        return r;
    };
    // The root's sequences are listed on load, before any click. The number fills five characters
    // and one space follows, so "10" has four spaces after it.
    EXPECT_EQ(linhas(), (QStringList{"10    MONTAR", "20    SOLDAR"}));
    // Emitted by hand in place of a mouse click on the child.
    Q_EMIT arvore.itemClicked(no->child(0), 0);
    EXPECT_EQ(linhas(), QStringList{"12345 CORTAR A LASER"}) << "cut to five, padded on the right";
    auto& lista = tela.Controle<QListWidget>("List2");
    lista.setCurrentRow(0);
    // Selecting the row does not emit itemClicked, which is sent here to bring up the full text in
    // LbTip.
    Q_EMIT lista.itemClicked(lista.item(0));
    EXPECT_EQ(tela.Texto("LbTip"), "CORTAR A LASER");
    tela.Captura(QStringLiteral("FrmOS_arvore"));

    // Moving to an order with no positions must clear the tree and the list left by the previous
    // one.
    const int vazia = Ordem(0, DiaUtil(), {}, false, false, false);
    VaiPara(tela, vazia);
    EXPECT_EQ(arvore.topLevelItemCount(), 0);
    EXPECT_EQ(lista.count(), 0);
}

TEST_F(FormOS, CarregaSituacaoNulaEPainelDeCustos)
{
    Parametros({{"OSMostrarProgExe", 1}});
    const int nula = Ordem(0, DiaUtil(), {}, true, true, false);
    // Ordem always writes a situation, so the null has to be set afterwards.
    Sql(QStringLiteral("UPDATE cados SET situacao = NULL WHERE nrserv = %1").arg(nula));
    const int producao = Ordem(1, DiaUtil(), {}, true, true, false);
    // The column name desc is quoted because it is a reserved word in SQL. The discount is a
    // percentage: 200 less 10% is the 180,00 expected below, while 10 taken as an amount would
    // give 190.
    f->Insere(QStringLiteral("cadped"), {{"nrped", 900}, {"codcli", 10}, {"\"desc\"", 10}}, QStringLiteral("nrped"));
    f->Insere(QStringLiteral("cadpeditem"), {{"nrped", 900}, {"nrserv", producao}, {"valor", 200}, {"quant", 1}});
    auto tela = Abre();
    VaiPara(tela, nula);
    EXPECT_EQ(tela.Texto("DbSit"), "Em Programação");
    // The parameter alone does not show the panel: it stays hidden on the order that reads as
    // planning and appears on the one in production.
    EXPECT_FALSE(tela.Controle<QLabel>("LblStatus_3").isVisibleTo(&tela.Form()));
    // This order has no internal-order line, so its number button and drawing stay open to change.
    EXPECT_TRUE(tela.Controle<QPushButton>("CmdNrOS").isEnabled());
    EXPECT_TRUE(tela.Controle<CtrlText>("CtrlDesenho").isEnabled());
    VaiPara(tela, producao);
    EXPECT_TRUE(tela.Controle<QLabel>("LblStatus_3").isVisibleTo(&tela.Form()));
    EXPECT_EQ(tela.Texto("LblStatus_5"), "Vlr Negociado");
    EXPECT_EQ(tela.Texto("LblStatus_2"), "180,00") << "the line's value less the order's discount";
    EXPECT_FALSE(tela.Controle<QPushButton>("CmdNrOS").isEnabled());
}

// The close keys: F7 the shown order, Ctrl+F7 those with an open execution on an expedition,
// Ctrl+Shift+F7 those due up to a typed date; orders the group may not change are passed over.
TEST_F(FormOS, TeclasDeFechamento)
{
    const QString expedicao = QStringLiteral("EXP");
    // As with PT1, the post may remain from an earlier test. It is created with 2 where PT1 has 1,
    // and the close key treats it as an expedition.
    if (!Valor("SELECT 1 FROM cadposto WHERE codigo = 'EXP'").isValid())
        f->Posto(expedicao, 2);
    // Takes no default position from Ordem, because the sequence must be at the expedition post,
    // and opens an execution on that sequence.
    auto ordemExpedicao = [&](QVariantMap campos) {
        const int os = Ordem(1, DiaUtil(), campos, false, false, false);
        const int pos = f->Posicao(os, 0, 1, {{"hierarquia", "1"}});
        const int seq = f->Sequencia(pos, 10, expedicao);
        f->Insere(QStringLiteral("cadexe"),
                  {{"programa", seq}, {"executando", 1}, {"inicio", QDateTime(hoje, QTime(7, 0))}});
        return os;
    };
    const int comExpedicao = ordemExpedicao({});
    const int rnc = ordemExpedicao({{"rnc", 1}});
    // Overdue by two days but with no execution at an expedition, so Ctrl+F7 must skip it and the
    // key with a date must close it.
    const int semExpedicao = Ordem(1, hoje.addDays(-2), {}, true, true, false);
    // Due in thirty days, after the date typed below, so only F7 on the order itself closes it.
    const int futura = Ordem(1, hoje.addDays(30), {}, true, true, false);
    auto concluida = [&](int os) { return Valor("SELECT situacao FROM cados WHERE nrserv = ?", {os}).toInt() == 3; };
    // Set before the screen opens; the group may change normal orders but not RNC ones.
    ctx->ctx.GrupoUsuario = semente->Grupo("Bloqueio RNC",
                                           {testkit::Direito("MnServ"), testkit::Direito("BloqAltOSRNC")});
    const QString todas = QStringLiteral("Deseja Fechar todas as O.S. em produção?");
    const QString fechadas = QStringLiteral("Todas as Posições foram fechadas");
    {
        auto tela = Abre();
        // No answer is queued: the question goes through with the fake dialog's own reply.
        tela.Tecla("TV1", Qt::Key_F7, Qt::ControlModifier);
        EXPECT_EQ(tela.Mensagens(), (QStringList{todas, fechadas}));
        EXPECT_TRUE(concluida(comExpedicao));
        EXPECT_FALSE(concluida(rnc)) << "protected by the group's rights";
        EXPECT_FALSE(concluida(semExpedicao));

        const QString data = QStringLiteral("Digite até que data deseja finalizar.");
        tela.Responde(todas, R::Sim);
        // February has no 31st day, so the text is not a date and nothing is closed.
        tela.Informa(data, "31/02/2024");
        tela.Tecla("TV1", Qt::Key_F7, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(tela.Mensagens(), (QStringList{todas, data})) << "a non-date stops silently";
        tela.Responde(todas, R::Sim);
        // With today as the limit, the order due two days ago is closed and the one due in thirty
        // days is not.
        tela.Informa(data, hoje.toString("dd/MM/yyyy"));
        tela.Tecla("TV1", Qt::Key_F7, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(tela.Mensagens(), (QStringList{todas, data, fechadas}));
        EXPECT_TRUE(concluida(semExpedicao));
        EXPECT_FALSE(concluida(futura));
        EXPECT_FALSE(concluida(rnc));

        // On a single order the missing right is said in a box, while the keys that close many
        // orders skip it without a word.
        VaiPara(tela, rnc);
        tela.Tecla("TV1", Qt::Key_F7);
        EXPECT_EQ(tela.Mensagens(), QStringList{"Seu nivel de acesso não tem permissão de alterar O.S.s RNC."});
        VaiPara(tela, futura);
        tela.Tecla("TV1", Qt::Key_F7);
        EXPECT_EQ(tela.Mensagens(), (QStringList{"Deseja Fechar esta O.S.?", fechadas}));
        EXPECT_TRUE(concluida(futura));
        EXPECT_EQ(tela.Texto("DbSit"), "Concluida") << "the record is read again";
    }
    // A user limited to a company has no close keys.
    const int aberta = Ordem(1, DiaUtil(), {}, true, true, false);
    // The menu right is now limited to company 1. The key must do nothing at all: no question, no
    // refusal and no change to the order.
    ctx->ctx.GrupoUsuario = semente->Grupo(77, "Filial", 1, {testkit::Direito("MnServ").SomenteEmpresa()});
    auto tela = Abre();
    VaiPara(tela, aberta);
    tela.Tecla("TV1", Qt::Key_F7);
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_FALSE(concluida(aberta));
}

// Leaving "Pedido:" with the customer's order number does nothing; with an internal order's
// number it opens the line picker (not installed here: it says so); otherwise it says so.
TEST_F(FormOS, CaixaPedido)
{
    // One row serves both kinds of match: 321 is the internal order's number and PC-55 the
    // customer's.
    f->Insere(QStringLiteral("cadped"), {{"nrped", 321}, {"codcli", 10}, {"numpedcli", "PC-55"}},
              QStringLiteral("nrped"));
    const int os = Ordem(0, DiaUtil(), {}, true, true, false);
    struct Caso {
        const char* texto;
        QStringList caixas;
    };
    // "pc-55" matches although the stored text is in capitals. "321 OR 1=1" is looked up as a
    // whole and found nowhere, so text after a valid number neither matches that order nor becomes
    // part of the query.
    const Caso casos[] = {
        {"pc-55", {}},
        {"321", {MensagemTelaIndisponivel<TelaItensPedidoOS>()}},
        {"321 OR 1=1", {"Pedido não encontrado."}},
        {"999", {"Pedido não encontrado."}},
    };
    auto tela = Abre();
    // Tab can move the focus out of the field only in a form that is shown.
    tela.Mostra();
    VaiPara(tela, os);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        tela.Digita("Text_3", QString::fromLatin1(c.texto));
        tela.Tecla("Text_3", Qt::Key_Tab);
        // Two rounds, so that what the first one queues also runs before the boxes are read.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(tela.Mensagens(), c.caixas);
    }
}

TEST_F(FormOS, CopiarOSEntreEmpresas)
{
    // The source is concluded and belongs to company 2, so both the company limit and the fields
    // that must not be copied can be seen.
    const int origem = Ordem(3, DiaUtil(), {{"empresa", 2}, {"externo", "EXT-7"}, {"valororcado", 12.5}}, true, true,
                             false);
    // Limited to company 1, so the source order is out of this group's reach.
    ctx->ctx.GrupoUsuario = semente->Grupo(78, "Matriz", 1, {testkit::Direito("MnServ").SomenteEmpresa()});
    const QString pergunta = QStringLiteral("Digite o número da Ordem de Serviço!");
    {
        auto tela = Abre();
        // While a new order is being entered, CmdNrOS asks for the number of an order to copy.
        tela.Clica("CmdAdicionar");
        tela.Informa(pergunta, QString::number(origem));
        tela.Clica("CmdNrOS");
        EXPECT_EQ(tela.Mensagens(), (QStringList{pergunta, "Acesso proibido!"}));
        // The refusal comes before any field is filled.
        EXPECT_EQ(tela.Texto("Text_6"), "");
    }
    // No company limit this time. The screen is opened again under the new group.
    ctx->ctx.GrupoUsuario = semente->Grupo("Todas", {testkit::Direito("MnServ")});
    auto tela = Abre();
    tela.Clica("CmdAdicionar");
    tela.Informa(pergunta, QString::number(origem));
    tela.Clica("CmdNrOS");
    EXPECT_EQ(tela.Mensagens(), QStringList{pergunta});
    EXPECT_EQ(tela.Texto("Text_6"), "EXT-7");
    // 12.5 is shown with a decimal comma and two places.
    EXPECT_EQ(tela.Texto("Text_8"), "12,50");
    EXPECT_EQ(tela.Texto("Text_3"), "PED-1");
    EXPECT_EQ(tela.Controle<CtrlText>("CtrlCli").Codigo(), "10");
    EXPECT_EQ(tela.Controle<CtrlText>("CtrlDesenho").Descricao(), "DES-1");
    // The source is concluded, but its situation is not copied: the new order stays in planning.
    EXPECT_EQ(tela.Texto("DbSit"), "Em Programação");
    EXPECT_NE(tela.Texto("Text_0"), QString::number(origem)) << "the number is not copied";
}

TEST_F(FormOS, ExclusaoDesligaOsItensDoPedido)
{
    const int os = Ordem(0, DiaUtil(), {}, false, false, true);
    // Links the internal order itself as well as its line. No WHERE is needed, because the only
    // row in cadped is the one Ordem inserted.
    Sql(QStringLiteral("UPDATE cadped SET nrservpcp = %1").arg(os));
    auto tela = Abre();
    VaiPara(tela, os);
    // No record is being edited, so the button asks to delete the order. No leaves it in place,
    // and a second click is answered Yes.
    tela.Responde("Deseja excluir esta Ordem de Serviço?", R::Nao);
    tela.Clica("CmdExcluir");
    EXPECT_TRUE(Valor("SELECT 1 FROM cados WHERE nrserv = ?", {os}).isValid());
    tela.Responde("Deseja excluir esta Ordem de Serviço?", R::Sim);
    tela.Clica("CmdExcluir");
    tela.Mensagens();
    EXPECT_FALSE(Valor("SELECT 1 FROM cados WHERE nrserv = ?", {os}).isValid());
    // The line is kept and only unlinked, with its quantity in orders back to 0. coalesce accepts
    // either null or 0 as no link.
    EXPECT_EQ(Linhas("SELECT coalesce(nrserv, 0), qtdos FROM cadpeditem"), "0/0");
    EXPECT_EQ(Linhas("SELECT coalesce(nrservpcp, 0) FROM cadped"), "0");
}

// The import of a matrix order's positions: refused while editing, outside planning and for an
// order with positions; otherwise the matrix orders of the typed pattern are listed (the pattern a
// LIKE, quotes kept as typed) and a choice reaches the copy.
TEST_F(FormOS, ImportarPosicoesDaMatriz)
{
    // producao and comPosicao each meet one refusal. Three empty orders follow because an import
    // leaves positions behind, after which the same order would be refused.
    const int producao = Ordem(1, DiaUtil(), {}, false, false, false);
    const int comPosicao = Ordem(0, DiaUtil(), {}, true, true, false);
    const int matriz = Ordem(3, DiaUtil(), {{"matriz", 1}, {"interno", "DES-1"}}, true, true, false);
    // A second matrix order whose drawing has a quote in it; besides proving the quoting, it must
    // stay out of the DES% list.
    Ordem(3, DiaUtil(), {{"matriz", 1}, {"interno", "D'OUTRO"}}, true, true, false);
    const int vazia = Ordem(0, DiaUtil(), {}, false, false, false);
    const int vazia2 = Ordem(0, DiaUtil(), {}, false, false, false);
    const int vazia3 = Ordem(0, DiaUtil(), {}, false, false, false);
    auto tela = Abre();
    VaiPara(tela, vazia);
    Edita(tela);
    tela.Clica("CmdImp");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Salve a O.S. para poder importar as posições."});
    // Cancels the edit so that the screen can move to the next order.
    Cad(tela).Excluir();
    VaiPara(tela, producao);
    tela.Clica("CmdImp");
    EXPECT_EQ(tela.Mensagens(), QStringList{"A ordem de serviço precisa estar em programação."});
    VaiPara(tela, comPosicao);
    tela.Clica("CmdImp");
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Só é possível importar Posições para O.S. que não tenham nenhuma Posição."});

    VaiPara(tela, vazia);
    const QString pergunta = QStringLiteral("Digite o código do Desenho.");
    QStringList vistas;
    // Set up before the click, since the listing opens and has to be answered during it. The same
    // watcher serves the second import further down.
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmListar2", [&](TelaTeste& lista) {
        auto& l = lista.Form<FrmListar2>();
        // The first column holds the order number. Every row is noted before the choice, so the
        // test can check what the pattern matched.
        for (int i = 0; i < l.Modelo()->rowCount(); ++i)
            vistas << l.Modelo()->Valor(i, 0).toString();
        l.Escolhe();
    });
    // D'% matches D'OUTRO and not DES-1. If the quote were dropped, D% would match both matrix
    // orders and two rows would be seen.
    tela.Informa(pergunta, "D'%");
    tela.Informa("Digite a nova Quantidade para esta O.S.", "3");
    tela.Clica("CmdImp");
    EXPECT_EQ(vistas.size(), 1) << "the quote is part of the pattern";
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{pergunta, "Digite a nova Quantidade para esta O.S.", "Copia realizada com sucesso!"}));
    const int copiadas = Valor("SELECT count(*) FROM cadpos WHERE nrserv = ?", {vazia}).toInt();
    // Keeps the comparisons below from passing with 0 on both sides.
    EXPECT_GT(copiadas, 0);
    // The typed quantity goes to the root positions, those with no parent: as many of them must
    // have 3 as the source order has roots. The doubled quote is how SQL writes D'OUTRO.
    EXPECT_EQ(Valor("SELECT count(*) FROM cadpos WHERE nrserv = ? AND coalesce(pai, 0) = 0 AND quant = 3", {vazia})
                  .toInt(),
              Valor("SELECT count(*) FROM cadpos p JOIN cados o ON o.nrserv = p.nrserv"
                    " WHERE o.interno = 'D''OUTRO' AND coalesce(p.pai, 0) = 0")
                  .toInt());
    EXPECT_EQ(copiadas, Valor("SELECT count(*) FROM cadpos p JOIN cados o ON o.nrserv = p.nrserv"
                              " WHERE o.interno = 'D''OUTRO'")
                            .toInt());
    EXPECT_GT(tela.Controle<QTreeWidget>("TV1").topLevelItemCount(), 0)
        << "the tree shows the copy";

    // The watcher appends to this same list, so the rows of the first import are removed.
    vistas.clear();
    VaiPara(tela, vazia2);
    tela.Informa(pergunta, "DES%");
    tela.Clica("CmdImp");
    // Other orders here also have drawing DES-1, but only the one marked as matrix is offered.
    EXPECT_EQ(vistas, QStringList{QString::number(matriz)});
    EXPECT_EQ(tela.Mensagens().last(), "Copia realizada com sucesso!");
    VaiPara(tela, vazia3);
    tela.Informa(pergunta, "");
    tela.Clica("CmdImp");
    // The prompt is the only message: neither the quantity nor the copy is reached.
    EXPECT_EQ(tela.Mensagens(), QStringList{pergunta}) << "an empty pattern stops";
}

// The positions label opens the positions editor only for a group that holds MnPos.
TEST_F(FormOS, RotuloPosicoesSegueODireito)
{
    const int os = Ordem(0, DiaUtil(), {}, true, true, false);
    // Has the order menu but not MnPos.
    ctx->ctx.GrupoUsuario = semente->Grupo("Sem posições", {testkit::Direito("MnServ")});
    auto tela = Abre();
    VaiPara(tela, os);
    tela.Clica("LblPos");
    const auto caixas = tela.Caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].texto, "Acesso negado");
    EXPECT_EQ(caixas[0].icone, Dialogos::Icone::Critico);
    // The group changes while the screen is open, so the right has to be looked up at the click
    // and not kept from the opening.
    ctx->ctx.GrupoUsuario = semente->Grupo("Com posições", {testkit::Direito("MnServ"), testkit::Direito("MnPos")});
    tela.Clica("LblPos");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
    // The editor opens as a window of its own, so it is searched for by type among the top-level
    // windows; a hidden one does not count.
    FrmPos* pos = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<FrmPos*>(w); p && p->isVisible())
            pos = p;
    ASSERT_NE(pos, nullptr) << "the positions editor opened";
    EXPECT_EQ(pos->OSCarregada(), QString::number(os)) << "on the order";
    // Closed here so that it does not stay visible for a later search of the windows.
    pos->close();
}

} // namespace
