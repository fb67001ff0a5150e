// The situations of a service order: conclude, reopen, return to production and cancel, with
// what each does to the shop floor's rows, the internal order, purchase needs and rework
// requests.
#include "ApoioTesteOS.h"
#include "core/base/ErroSistema.h"
#include "core/dados/Parametros.h"
#include "serviceorders/ServicosOS.h"
#include "serviceorders/modulo/ModuloOS.h"

#include <QRegularExpression>

namespace {

// Fixture for changing an order's situation. MontaOrdem() builds an order with running, finished
// and waiting steps and keeps the keys in the fields; the tests then call ModuloOS and read the
// result as text through Sequencias(), Execucoes() and Conta(). GoogleTest makes a new object per
// test, so the keys start at 0.
class SituacaoOS : public SuiteModuloOS {
protected:
    void SetUp() override
    {
        SuiteModuloOS::SetUp();
        // The user's name is part of the log file that the tests read, Log/Info-Ana.log.
        ctx->ctx.NomeUsuario = QStringLiteral("Ana");
    }
    // An order with a top position and a child, two steps each, linked to a line of internal
    // order nrped; the root's first step runs, the child's first step is done; the order is in
    // the load queue and its root step in a load program.
    void MontaOrdem(int nrped)
    {
        // The fixed delivery date is relied on elsewhere: the rescheduling call expects 2024-05-20
        // and the lead time test counts back from it.
        os = f->Ordem({{QStringLiteral("dtentr"), QStringLiteral("2024-05-20")}});
        // The order number in the code gives each order its own workstation.
        posto = f->Posto(QStringLiteral("S%1").arg(os), 0);
        raiz = f->Posicao(os, 0, 10, {{QStringLiteral("posicao"), 0}});
        filho = f->Posicao(os, raiz, 10);
        // The column repeats the row's own key, which is known only after the insert, so it is set
        // in a second statement.
        f->Sql(QStringLiteral("UPDATE cadpos SET posicao = auto WHERE nrserv = ?"), {os});
        r10 = f->Sequencia(
            raiz, 10, posto,
            {{QStringLiteral("status"), QStringLiteral("LB")}, {QStringLiteral("apont2"), QStringLiteral("O")}});
        r20 = f->Sequencia(raiz, 20, posto, {{QStringLiteral("status"), QStringLiteral("BL")}});
        c10 = f->Sequencia(
            filho, 10, posto,
            {{QStringLiteral("status"), QStringLiteral("EX")}, {QStringLiteral("apont2"), QStringLiteral("X")}});
        c20 = f->Sequencia(filho, 20, posto, {{QStringLiteral("status"), QStringLiteral("LB")}});
        // An open execution: executando is 1 and no end is given. It goes with the O in apont2 of
        // the same step.
        f->Insere(QStringLiteral("cadexe"),
                  {{QStringLiteral("programa"), r10},
                   {QStringLiteral("quant"), 0},
                   {QStringLiteral("executando"), 1},
                   {QStringLiteral("inicio"), QStringLiteral("2024-03-04 08:00:00")}});
        // The child's first step is executed for 10, the whole quantity of its position.
        f->Execucao(c10, 10);
        f->Insere(QStringLiteral("cadfilacarga"), {{QStringLiteral("nrserv"), os}, {QStringLiteral("ordem"), 1}});
        f->Insere(QStringLiteral("cadprogcarga"), {{QStringLiteral("seqauto"), r10}, {QStringLiteral("posto"), posto}});
        // With 0 the order stays without an internal order, for tests that do not look at one.
        if (nrped) {
            Pedido(nrped);
            Linha(nrped, os, 0);
        }
    }
    void Pedido(int nrped, QVariantMap campos = {})
    {
        campos.insert(QStringLiteral("nrped"), nrped);
        // A situation given by the caller is kept; otherwise the internal order starts open, with
        // 0.
        if (!campos.contains(QStringLiteral("situacao")))
            campos.insert(QStringLiteral("situacao"), 0);
        f->Insere(QStringLiteral("cadped"), campos);
    }
    // Returns the line's key. nrserv is a QVariant so that a line can exist without a service
    // order. The fixed autopedven of 77 lets the cancellation test see that the link is cleared.
    int Linha(int nrped, const QVariant& nrserv, int situacao)
    {
        return f
            ->Insere(QStringLiteral("cadpeditem"),
                     {{QStringLiteral("nrped"), nrped},
                      {QStringLiteral("nrserv"), nrserv},
                      {QStringLiteral("situacao"), situacao},
                      {QStringLiteral("quant"), 5},
                      {QStringLiteral("autopedven"), 77}})
            .toInt();
    }
    // concluido/status/apont2 of the order's steps, by key
    QString Sequencias()
    {
        // NULL and empty apont2 both read as a dash, so tests do not depend on which is stored.
        // Key order is the order of creation in MontaOrdem(): r10, r20, c10, c20.
        return Linhas(QStringLiteral("SELECT concluido, status, coalesce(nullif(apont2, ''), '-') FROM cadseq"
                                     " WHERE nrserv = ? ORDER BY auto"),
                      {os});
    }
    // One pair per execution: still running or not, and whether it has an end. A closed one reads
    // 0/true.
    QString Execucoes()
    {
        return Linhas(QStringLiteral("SELECT e.executando, e.fim IS NOT NULL FROM cadexe e JOIN cadseq s"
                                     " ON s.auto = e.programa WHERE s.nrserv = ? ORDER BY e.auto"),
                      {os});
    }
    // Table and filter are placed in the SQL text as they are; only the values are bound, in the
    // order of their marks.
    int Conta(const QString& tabela, const QString& filtro, const QVariantList& valores)
    {
        return Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabela, filtro), valores).toInt();
    }

    int os = 0, raiz = 0, filho = 0, r10 = 0, r20 = 0, c10 = 0, c20 = 0;
    QString posto;
};

TEST_F(SituacaoOS, ConcluiReabreEVoltaParaProducao)
{
    MontaOrdem(500);
    EXPECT_TRUE(ModuloOS::TemExecucaoAbertaOS(ctx->ctx, os));

    // The last argument asks for the order's own situation to be written. With false it stays as
    // it was, as the planning order test shows.
    ModuloOS::FechaOS(ctx->ctx, os, true);
    // The root's execution was open and has been closed; the child's was closed before.
    EXPECT_EQ(Execucoes(), "0/true 0/true");
    EXPECT_EQ(Linhas("SELECT concluido FROM cadpos WHERE nrserv = ? ORDER BY auto", {os}), "1 1");
    // The steps are concluded with status EX, including r20 and c20, which never ran. Their apont2
    // stays empty, and r10's goes from O to X. ReabreOS later treats the two kinds differently.
    EXPECT_EQ(Sequencias(), "1/EX/X 1/EX/- 1/EX/X 1/EX/-");
    // dataconclusao holds the same moment as concluidaem with the time of day cut off.
    EXPECT_EQ(Linhas("SELECT situacao, lbfat, concluidaem IS NOT NULL, dataconclusao = date_trunc('day', concluidaem),"
                     " valorprogramado IS NOT NULL, tempoexecutado IS NOT NULL FROM cados WHERE nrserv = ?",
                     {os}),
              "3/0/true/true/true/true");
    EXPECT_EQ(Linhas("SELECT situacao FROM cadpeditem WHERE nrserv = ?", {os}), "1");
    EXPECT_EQ(
        Linhas("SELECT situacao, dataconclusao IS NOT NULL, concluidoem IS NOT NULL FROM cadped WHERE nrped = 500"),
        "1/true/true");
    // Counts cannot be negative, so a sum of 0 means that both the load queue and the load program
    // are empty.
    EXPECT_EQ(Conta("cadfilacarga", "nrserv = ?", {os}) + Conta("cadprogcarga", "seqauto = ?", {r10}), 0);
    EXPECT_FALSE(ModuloOS::TemExecucaoAbertaOS(ctx->ctx, os));

    // ReabreOS opens the line, the internal order and the positions again, but leaves the order's
    // situation at 3. The test therefore writes it itself before going on.
    ModuloOS::ReabreOS(ctx->ctx, os);
    EXPECT_EQ(Linhas("SELECT situacao FROM cadpeditem WHERE nrserv = ?", {os}), "0");
    EXPECT_EQ(Linhas("SELECT situacao FROM cadped WHERE nrped = 500"), "0");
    // the closed executions stay closed; a step concluded only by the order opens again
    EXPECT_EQ(Sequencias(), "1/EX/X 0/EX/- 1/EX/X 0/EX/-");
    EXPECT_EQ(Linhas("SELECT concluido FROM cadpos WHERE nrserv = ? ORDER BY auto", {os}), "0 0");
    EXPECT_EQ(Linhas("SELECT situacao FROM cados WHERE nrserv = ?", {os}), "3") << "the editor writes the situation";

    // With apontesp on, the return to production also starts executions. The test below with the
    // registered service leaves it off and gets none.
    Parametros({{QStringLiteral("apontesp"), 1}});
    // The responsible person, 7, is expected as the employee of the started executions.
    f->Sql("UPDATE cados SET situacao = 1, responsavel = 7 WHERE nrserv = ?", {os});
    // The line was already reopened above; it is set back to 1 so that the change to 0 can be
    // seen.
    f->Sql("UPDATE cadpeditem SET situacao = 1 WHERE nrserv = ?", {os});
    ModuloOS::VoltaPraProducaoOS(ctx->ctx, os);
    EXPECT_EQ(Linhas("SELECT situacao FROM cadpeditem WHERE nrserv = ?", {os}), "0");
    // each position's first step gets an open execution and its second step is released
    EXPECT_EQ(Sequencias(), "0/EX/O 0/LB/- 0/EX/O 0/LB/-");
    // Only running executions are read. The old ones of r10 and c10 stay closed, so the two rows
    // are new, one for the first step of each position.
    EXPECT_EQ(Linhas("SELECT e.programa = s.auto, e.funcionario, e.empresa FROM cadexe e JOIN cadseq s"
                     " ON s.auto = e.programa WHERE s.nrserv = ? AND e.executando = 1 ORDER BY e.auto",
                     {os}),
              "true/7/1 true/7/1");
    EXPECT_TRUE(ctx->Arquivo("Log/Info-Ana.log").contains("não reprogramada"))
        << "the rescheduling is not wired here: the step is skipped and said in the log";
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

// What the scheduling subsystem registers: here, a record of the calls.
class ReprogramacaoRegistrada : public ReprogramacaoSequenciasOS {
public:
    void ReprogramaSequenciasOS(qint32 NrServ, const QDate& DtEntr, bool Forcar) override
    {
        // The bool is formatted as an integer, so a call that is not forced ends in 0.
        chamadas << QStringLiteral("%1/%2/%3").arg(NrServ).arg(DtEntr.toString(Qt::ISODate)).arg(Forcar);
    }
    QStringList chamadas;
};

TEST_F(SituacaoOS, VoltaParaProducaoReprogramaPeloServicoRegistrado)
{
    MontaOrdem(0);
    // The test keeps its own shared pointer to read the recorded calls after the registry has been
    // given one too.
    auto reprogramacao = std::make_shared<ReprogramacaoRegistrada>();
    // Registration is by interface type and must come before the call: when no service is found,
    // the rescheduling is skipped with a note in the log, as in the test above.
    ctx->ctx.Servicos().Registra<ReprogramacaoSequenciasOS>(reprogramacao);
    ModuloOS::VoltaPraProducaoOS(ctx->ctx, os);
    // Exactly one call is expected, with the delivery date of the order and without forcing.
    EXPECT_EQ(reprogramacao->chamadas, QStringList{QStringLiteral("%1/2024-05-20/0").arg(os)});
    EXPECT_FALSE(ctx->Arquivo("Log/Info-Ana.log").contains("não reprogramada"));
    // The running r10 stays open and keeps r20 blocked. c10, executed for its whole quantity,
    // reads as concluded and c20 stays released.
    EXPECT_EQ(Sequencias(), "0/LB/O 0/BL/- 1/EX/X 0/LB/-") << "ApontEsp off: no execution started";
}

TEST_F(SituacaoOS, OrdemDePlanejamentoCarimbaOMinuto)
{
    MontaOrdem(0);
    // os_pcp marks the order as a planning order. Situation 1 gives the last check a value that
    // concluding must not replace.
    f->Sql("UPDATE cados SET os_pcp = 1, situacao = 1 WHERE nrserv = ?", {os});
    const int producao = f->Ordem();
    // The planning order is reached through nrservpcp of the internal order, and the production
    // order through that internal order's line. The stamp has to follow this path to get to
    // producao.
    Pedido(600, {{QStringLiteral("nrservpcp"), os}});
    Linha(600, producao, 0);
    ModuloOS::FechaOS(ctx->ctx, os, false);
    // Milliseconds are included in the text so that the pattern below can check that the moment
    // was cut to the full minute.
    const QString carimbo = Valor("SELECT to_char(pcp_concluidaem, 'YYYY-MM-DD HH24:MI:SS.MS') FROM cadped"
                                  " WHERE nrped = 600")
                                .toString();
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:00\\.000$").match(carimbo).hasMatch())
        << qPrintable(carimbo);
    // The production order's earliest start is the very moment stamped on the internal order, down
    // to the millisecond.
    EXPECT_EQ(
        Valor("SELECT to_char(datainiciominimo, 'YYYY-MM-DD HH24:MI:SS.MS') FROM cados WHERE nrserv = ?", {producao})
            .toString(),
        carimbo);
    EXPECT_EQ(Linhas("SELECT situacao FROM cadpeditem WHERE nrped = 600"), "0") << "the lines stay as they were";
    EXPECT_EQ(Linhas("SELECT situacao, situacao FROM cadped WHERE nrped = 600"), "0/0");
    EXPECT_EQ(Linhas("SELECT situacao FROM cados WHERE nrserv = ?", {os}), "1") << "not asked to write it";
}

TEST_F(SituacaoOS, SituacaoDoPedidoInterno)
{
    struct Caso {
        const char* nome;
        std::vector<int> linhas;
        int situacaoAntes;
        const char* esperado;
    };
    // The lines decide only when none is open: 2 and 2 give 2; 1, 2 and 2 give 1, as one concluded
    // line is enough. With 1, 0 and 2 the open line leaves the order at 0. A cancelled order stays
    // at 2 even if its lines are concluded, and no lines change nothing.
    const std::vector<Caso> casos = {
        {"todas canceladas", {2, 2}, 0, "2"},
        {"uma concluída e as outras canceladas", {1, 2, 2}, 0, "1"},
        {"uma aberta: fica como estava", {1, 0, 2}, 0, "0"},
        {"já cancelado fica cancelado", {1, 1}, 2, "2"},
        {"sem linhas: nada muda", {}, 0, "0"},
    };
    int nrped = 700;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case has an internal order of its own, from 701 on, so lines of one case do not
        // count in the next.
        ++nrped;
        Pedido(nrped, {{QStringLiteral("situacao"), c.situacaoAntes}});
        // The lines have no service order: the result must follow from their situation alone.
        for (int s : c.linhas)
            Linha(nrped, QVariant(), s);
        ModuloOS::AtualizaSituacaoPedido(ctx->ctx, nrped);
        EXPECT_EQ(Linhas("SELECT situacao FROM cadped WHERE nrped = ?", {nrped}), c.esperado);
    }
    // invoiced quantities come from the invoice links
    Pedido(800);
    const int linha = Linha(800, QVariant(), 0);
    f->Insere("cadfattez", {{"autopeditem", linha}, {"quant", 2}});
    f->Insere("cadfattez", {{"autopeditem", linha}, {"quant", 1.5}});
    ModuloOS::AtualizaSituacaoPedido(ctx->ctx, 800);
    // The invoiced quantity is the sum of the line's links, 2 + 1.5 = 3.5.
    EXPECT_EQ(Linhas("SELECT qtdfat FROM cadpeditem WHERE auto = ?", {linha}), "3.5");
}

TEST_F(SituacaoOS, CancelaComMotivoSolicitacoesEServicoDeTerceiros)
{
    MontaOrdem(900);
    Linha(900, f->Ordem(), 0); // another order's line keeps the internal order open
    // An existing note shows that the reason for cancelling is added after it and does not replace
    // it.
    f->Sql("UPDATE cados SET obs = 'Urgente' WHERE nrserv = ?", {os});
    // an outside-service workstation exists; the top position's last step runs on one
    f->Posto(QStringLiteral("T%1").arg(os), 3, {{QStringLiteral("inativo"), 0}});
    // A second open execution, on r20, so that the cancellation has one to close besides r10's.
    f->Insere("cadexe", {{"programa", r20}, {"quant", 0}, {"executando", 1}, {"inicio", "2024-03-04 08:00:00"}});
    f->Insere("cadexp", {{"autoseq", r20}, {"quant", 3}}, "autoseq");
    // purchase needs: one covered by a purchase order, one not, for a material and a service
    Parametros({{"autogeraneccom", 1}, {"autogeraneccomserv", 1}});
    Produto("MP1");
    const int item = f->Insere("cadositem", {{"autopos", raiz}, {"codigo", "MP1"}, {"quant", 1}}).toInt();
    // Each kind of need comes as a pair, one without a purchase order and one with idpedcom. After
    // the cancellation the rows with 41 and 42 must be the ones left.
    f->Insere("cadneccom", {{"autoositem", item}});
    f->Insere("cadneccom", {{"autoositem", item}, {"idpedcom", 41}});
    f->Insere("cadneccom", {{"programa", r20}});
    f->Insere("cadneccom", {{"programa", r20}, {"idpedcom", 42}});
    // rework requests this order answers, raised on steps of another order's positions
    const int outra = f->Ordem();
    // Both flags start at 1 on both positions, so a flag that ends at 0 was recalculated, not left
    // untouched.
    const int px = f->Posicao(outra, 0, 1, {{"comsolrnc", 1}, {"comrnc", 1}});
    const int py = f->Posicao(outra, px, 1, {{"comsolrnc", 1}, {"comrnc", 1}});
    const int sx = f->Sequencia(px, 10, posto), sy = f->Sequencia(py, 10, posto);
    const int rx = f->Insere("cadsolrnc", {{"programa", sx}, {"situacao", 0}, {"nrservrnc", os}}).toInt();
    // An attended request, situation 2, which this order does not answer. It is what keeps comrnc
    // at 1 on px, while comsolrnc falls to 0 once the open request is answered.
    f->Insere("cadsolrnc", {{"programa", sx}, {"situacao", 2}});
    f->Insere("cadsolrnc", {{"programa", sy}, {"situacao", 0}, {"nrservrnc", os}});
    // An open request that belongs to no order: it must stay open and keep comsolrnc at 1 on py.
    // With no attended request there, comrnc falls to 0.
    f->Insere("cadsolrnc", {{"programa", sy}, {"situacao", 0}});

    // The apostrophe in the reason checks that it reaches the note unchanged and does not break
    // the SQL.
    ModuloOS::CancelaOS(ctx->ctx, os, true, QStringLiteral("peça d'outro cliente"));

    EXPECT_EQ(Linhas("SELECT situacao, obs FROM cados WHERE nrserv = ?", {os}),
              "2/Urgente Cancelado: peça d'outro cliente");
    // Three executions: the open ones of r10 and r20 are closed now, and c10's was closed before.
    EXPECT_EQ(Execucoes(), "0/true 0/true 0/true");
    EXPECT_EQ(Conta("cadexp", "autoseq = ?", {r20}), 0);
    EXPECT_EQ(Linhas("SELECT coalesce(autoositem, 0) > 0, idpedcom FROM cadneccom WHERE autoositem = ? OR programa = ?"
                     " ORDER BY auto",
                     {item, r20}),
              "true/41 false/42")
        << "only the needs no purchase order covers go";
    // Cancelling does not conclude the steps and leaves their status alone. Only the running mark
    // of r10 changes, from O to X, as its execution was closed.
    EXPECT_EQ(Sequencias(), "0/LB/X 0/BL/- 0/EX/X 0/LB/-");
    // The line is cancelled and loses its autopedven, the 77 that Linha() wrote.
    EXPECT_EQ(Linhas("SELECT situacao, autopedven FROM cadpeditem WHERE nrserv = ?", {os}), "2/-");
    // The cancelled line alone would give 2; the other order's open line leaves the internal order
    // at 0.
    EXPECT_EQ(Linhas("SELECT situacao FROM cadped WHERE nrped = 900"), "0");
    EXPECT_EQ(
        Linhas("SELECT situacao, dataacaocorretiva IS NOT NULL FROM cadsolrnc WHERE nrservrnc = ? ORDER BY auto", {os}),
        "1/true 1/true");
    // x keeps its attended request; y keeps an open one
    EXPECT_EQ(Linhas("SELECT comsolrnc, comrnc FROM cadpos WHERE auto IN (?, ?) ORDER BY auto", {px, py}), "0/1 1/0");
    EXPECT_EQ(Conta("cadfilacarga", "nrserv = ?", {os}), 0);
    Q_UNUSED(rx);
}

TEST_F(SituacaoOS, InstrucaoQueFalhaEMostradaEOsPassosSeguintesRodam)
{
    MontaOrdem(0);
    f->Sql("CREATE FUNCTION teste_recusa() RETURNS trigger LANGUAGE plpgsql AS $$"
           " BEGIN RAISE EXCEPTION 'posição travada pelo teste'; END $$");
    // Any update of a position now fails, while steps, executions and the order itself can still
    // be written.
    f->Sql("CREATE TRIGGER teste_recusa BEFORE UPDATE ON cadpos FOR EACH ROW EXECUTE FUNCTION teste_recusa()");
    // No transaction is open here, so the failure is shown and the remaining steps go on. The
    // checks below find the positions unchanged but the steps, the situation and the load queue
    // done.
    ModuloOS::FechaOS(ctx->ctx, os, true);
    // ASSERT and not EXPECT, because the next line reads the first dialog and must not run on an
    // empty list.
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
    EXPECT_TRUE(ctx->dialogos.caixas[0].texto.contains("posição travada pelo teste"));
    EXPECT_EQ(Linhas("SELECT concluido FROM cadpos WHERE nrserv = ? ORDER BY auto", {os}), "0 0");
    EXPECT_EQ(Sequencias(), "1/EX/X 1/EX/- 1/EX/X 1/EX/-");
    EXPECT_EQ(Linhas("SELECT situacao FROM cados WHERE nrserv = ?", {os}), "3");
    EXPECT_EQ(Conta("cadfilacarga", "nrserv = ?", {os}), 0);

    // inside the caller's transaction the failure goes to the caller
    ctx->dialogos.Limpa();
    // Trigger names in PostgreSQL belong to their table, so the same name can be used on cados
    // while the one on cadpos still exists.
    f->Sql("CREATE TRIGGER teste_recusa BEFORE UPDATE ON cados FOR EACH ROW EXECUTE FUNCTION teste_recusa()");
    db->BenginTrans();
    // Here the error is thrown as ErroSistema, which lets the caller undo the whole unit instead
    // of going on with half of it.
    EXPECT_THROW(ModuloOS::CancelaOS(ctx->ctx, os, true, QString()), ErroSistema);
    // The failed transaction accepts no more statements, so it has to end before the triggers can
    // be dropped.
    db->RollBackTrans();
    f->Sql("DROP TRIGGER teste_recusa ON cados");
    f->Sql("DROP TRIGGER teste_recusa ON cadpos");
    // The function goes last: PostgreSQL refuses to drop it while a trigger still uses it.
    f->Sql("DROP FUNCTION teste_recusa()");
}

TEST_F(SituacaoOS, InicioAutomaticoSemProgramacao)
{
    // The order is marked ossemprog and its positions get no steps, so there is nothing to start
    // until the routine creates it.
    const int semProg = f->Ordem({{"ossemprog", 1}});
    const int a = f->Posicao(semProg, 0, 2);
    const int b = f->Posicao(semProg, a, 2);
    f->Sql("UPDATE cadpos SET posicao = auto WHERE nrserv = ?", {semProg});
    // An active workstation of kind 4 in company 1, the one on which the created steps are
    // expected.
    const QString programacao = f->Posto(QStringLiteral("G%1").arg(semProg), 4, {{"inativo", 0}, {"empresa", 1}});
    ModuloOS::IniciaApontamentosOS(ctx->ctx, semProg, 1, 7, true);
    // Each position gets a single step, number 10, released and marked O, for employee 7. The
    // parent has the lower key because it was created first, so its row comes first.
    EXPECT_EQ(Linhas("SELECT posicao, sequencia, posto, funcionario, status, apont2, concluido, tempo"
                     " FROM cadseq WHERE nrserv = ? ORDER BY posicao",
                     {semProg}),
              QStringLiteral("%1/10/%3/7/LB/O/0/0 %2/10/%3/7/LB/O/0/0").arg(a).arg(b).arg(programacao));
    // Creating the steps is not enough: each needs a running execution with a start time, two in
    // total.
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadexe e JOIN cadseq s ON s.auto = e.programa"
                     " WHERE s.nrserv = ? AND e.executando = 1 AND e.inicio IS NOT NULL",
                     {semProg}),
              "2");

    // An order without positions has nothing to start. The routine says so in one dialog and the
    // call returns normally.
    const int vazia = f->Ordem();
    ModuloOS::IniciaApontamentosOS(ctx->ctx, vazia, 1, 7, false);
    EXPECT_EQ(ctx->dialogos.Textos(),
              QStringList{"Não foi possivel encontrar a posições, processo de inicio cancelado"});
}

TEST_F(SituacaoOS, PedidoDeCompraImpedeOCancelamento)
{
    MontaOrdem(0);
    Produto("MP1");
    // The material hangs on the child position, so the search has to cover the whole order and not
    // just its top position.
    const int item = f->Insere("cadositem", {{"autopos", filho}, {"codigo", "MP1"}, {"quant", 1}}).toInt();
    const QString n = QString::number(os);
    // cadpar is shared with other tests, so the installation number is kept here and written back
    // at the end.
    const QVariant empresaAntes = Valor("SELECT empresa FROM cadpar LIMIT 1");
    struct Caso {
        const char* nome;
        QVariantMap parametros;
        QString empresa;
        // Runs just before the check and adds the rows of its case. Nothing is deleted between
        // cases, so their order matters.
        std::function<void()> prepara;
        QString mensagem;
    };
    // A later case without rows of its own still finds the earlier ones. The one without the
    // option has the covered material need in place and stays silent only because autogeraneccom
    // is 0; the last one has the cadcom row in place and stays silent because the installation is
    // 12, not 133.
    const std::vector<Caso> casos = {
        {"nada", {{"autogeraneccom", 1}, {"autogeraneccomserv", 1}}, "0", [] {}, QString()},
        {"material com pedido",
         {{"autogeraneccom", 1}, {"autogeraneccomserv", 0}},
         "0",
         [&] {
             f->Insere("cadneccom", {{"autoositem", item}, {"idpedcom", 5}});
         },
         "Não é possivel cancelar a O.S. " + n
             + ", existem materiais com pedido de compra, cancele os pedidos de compras para poder cancelar a O.S."},
        {"material sem a opção", {{"autogeraneccom", 0}, {"autogeraneccomserv", 0}}, "0", [] {}, QString()},
        {"serviço com pedido",
         {{"autogeraneccom", 0}, {"autogeraneccomserv", 1}},
         "0",
         [&] {
             // The service need is tied to a step through programa, where a material need is tied
             // to a material line through autoositem.
             f->Insere("cadneccom", {{"programa", c20}, {"idpedcom", 6}});
         },
         "Não é possivel excluir a O.S. " + n
             + ", existem serviços com pedido de compra, cancele os pedidos de compras para poder cancelar a O.S."},
        {"pedido de compra pelo número da O.S., instalação 133",
         {{"autogeraneccom", 0}, {"autogeraneccomserv", 0}},
         "133",
         [&] {
             // The purchase order names the service order by its number as text, not by a key.
             f->Insere("cadcom", {{"nros", n}});
         },
         "Não é possivel excluir a O.S. " + n
             + ", existem Pedido de Compra ligados a ele, cancele os pedidos de compras para poder cancelar a O.S."},
        {"o mesmo em outra instalação", {{"autogeraneccom", 0}, {"autogeraneccomserv", 0}}, "12", [] {}, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Parametros(c.parametros);
        // The installation number is written directly by SQL, so EsqueceParametros() follows to
        // have the parameters read again.
        f->Sql("UPDATE cadpar SET empresa = ?", {c.empresa.toInt()});
        EsqueceParametros();
        c.prepara();
        // Dialogs of the case before are cleared, as the list is compared as a whole.
        ctx->dialogos.Limpa();
        // The return value must agree with the message: true exactly when one is expected.
        EXPECT_EQ(ModuloOS::TemPedidoCompraOS(ctx->ctx, os, true), !c.mensagem.isEmpty());
        EXPECT_EQ(ctx->dialogos.Textos(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }
    // without showing, the finding goes to the user's information log
    f->Sql("UPDATE cadpar SET empresa = 133");
    EsqueceParametros();
    ctx->dialogos.Limpa();
    // The cadcom row from the loop is still there, and the last case left both purchase options
    // off, so the finding comes from the installation 133 rule alone.
    EXPECT_TRUE(ModuloOS::TemPedidoCompraOS(ctx->ctx, os, false));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
    EXPECT_TRUE(ctx->Arquivo("Log/Info-Ana.log").contains("existem Pedido de Compra ligados a ele"));
    // The old value is bound as the QVariant that was read, so a NULL goes back as NULL.
    f->Sql("UPDATE cadpar SET empresa = ?", {empresaAntes});
    EsqueceParametros();
}

TEST_F(SituacaoOS, LeadTime)
{
    MontaOrdem(0);
    Produto("MP1");
    const int item = f->Insere("cadositem", {{"autopos", filho}, {"codigo", "MP1"}, {"quant", 1}}).toInt();
    // Five days of lead time before the delivery on 2024-05-20 give 2024-05-15 as the start for
    // the material line.
    f->Sql("UPDATE cados SET leadtime = 5 WHERE nrserv = ?", {os});
    ModuloOS::AtualizaLeadTimeOS(ctx->ctx, os);
    EXPECT_EQ(Linhas("SELECT leadtimedatainicio::date FROM cadositem WHERE auto = ?", {item}), "2024-05-15");
    // Without osiniciolead only the material line gets a date; the order's earliest start stays
    // NULL.
    EXPECT_EQ(Linhas("SELECT datainiciominimo FROM cados WHERE nrserv = ?", {os}), "-");

    // With the option on, the same calculation also sets the order's earliest start to that day.
    Parametros({{"osiniciolead", 1}});
    ModuloOS::AtualizaLeadTimeOS(ctx->ctx, os);
    EXPECT_EQ(Linhas("SELECT datainiciominimo::date FROM cados WHERE nrserv = ?", {os}), "2024-05-15");

    // Without a delivery date there is nothing to count back from, and the user is told so. The
    // list holds that single message, so the two calls before it showed none.
    f->Sql("UPDATE cados SET dtentr = NULL WHERE nrserv = ?", {os});
    ModuloOS::AtualizaLeadTimeOS(ctx->ctx, os);
    EXPECT_EQ(
        ctx->dialogos.Textos(),
        QStringList{"O.S.: " + QString::number(os) + " sem Data de Entrega. Não é possivel atualizar Lead Time."});
}

} // namespace
