// The reject booking and inspection procedures with the real stock procedures.
#include "testkit/Concorrente.h"
#include "testkit/FixtureProducao.h"
#include "testkit/SuiteBanco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

namespace {

using testkit::Concorrente;
using testkit::EsperaTravar;

// One answer of either procedure. The -1 stays only when the call itself fails or yields no row,
// so a test can tell a raised database error (-1) from a refusal by the procedure (0) and from
// success (1).
struct Resposta {
    int retorno = -1;
    QString mensagem;
    QVariant id;
};

// Runs APONTAREFUGO and INSPECAOREFUGO on the real database and checks what they leave in the
// tables. Posicao makes a position with its material line and Link ties a step to that line and
// its two locations. Aponta then books rejects into the inspection location and Inspeciona splits
// a booked request into rejected and approved pieces. Movimentos and Contagem read the result
// back. A step without a link has no location of its own to move from.
class RefugoServidorTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        f = std::make_unique<FixtureProducao>(db->VariavelADODBConnection());
        // The tests compare cadsolrefugo and cadmovest with exact counts and read moves by their
        // place in the list, so rows left by another test would make them fail.
        semente->Esvazia({"cadexe",       "cadseqlk",         "cadsolrefugo", "cadsolservitem", "cadsolserv",
                          "cadositem",    "cadseq",           "cadpos",       "cados",          "cadprogcargaseq",
                          "cadprogcarga", "cadcaleagrupado",  "cadcale2",     "cadposto",       "cadgrumaq",
                          "cadmovest",    "cadlocestdefault", "cadlocest",    "cadpro",         "tb_erro",
                          "cadfilacarga"});
        // cadpar is not among the emptied tables, and some tests end with or pass through
        // travarestneg = 1, so the switches are put back here for each test. With travarestneg at
        // 0, an exit from a location that never had stock is accepted, which the bookings below
        // rely on.
        f->Sql("UPDATE cadpar SET naoestoque = 0, travarestneg = 0, esttodasempresas = 0, baixaloteest = 0");
        // cademp and cadfor are not emptied, so the row is inserted only when absent. OVERRIDING
        // SYSTEM VALUE lets the identity column take the fixed code 1 that the locations refer to.
        if (!f->Valor("SELECT 1 FROM cademp WHERE codigo = 1").isValid())
            f->Sql("INSERT INTO cademp (codigo) OVERRIDING SYSTEM VALUE VALUES (1)");
        if (!f->Valor("SELECT 1 FROM cadfor WHERE codigo = 5").isValid())
            f->Sql("INSERT INTO cadfor (codigo, descricao) VALUES (5, 'Aços Beta')");
        // Locations 1 and 2 serve as origin and destination in the links. 70 and 80 are reached
        // only through the defaults in the next statement: tipo 8 leads a booking to 80, tipo 7
        // leads rejected pieces to 70.
        f->Sql("INSERT INTO cadlocest (idlocal, descricao, idempresa) VALUES (1, 'Almox', 1), (2, 'Pintura', 1), "
               "(70, 'Refugo', 1), (80, 'Inspeção', 1)");
        f->Sql("INSERT INTO cadlocestdefault (idempresa, tipo, idlocaldestino) VALUES (1, 8, 80), (1, 7, 70)");
        f->Sql("INSERT INTO cadpro (codigo, descricao, fornec) VALUES ('MP1', 'Chapa', 5)");
        posto = f->Posto(QStringLiteral("P1"));
        terceiro = f->Posto(QStringLiteral("TER"), 3);
        expedicao = f->Posto(QStringLiteral("EXP"), 2);
        // Customer 3 comes back as codcli in the expected stock moves, just as supplier 5 of MP1
        // comes back as fornec.
        os = f->Ordem({{"cliente", 3}});
    }
    void TearDown() override
    {
        // The fixture was built on the connection the base set up, so it goes before the base
        // teardown, in the reverse order of SetUp.
        f.reset();
        SuiteBancoAtualizado::TearDown();
    }
    // A position of n pieces with its raw-material line (1.5 a piece); answers the line.
    int Posicao(double n, int* posicao, int nrserv = 0)
    {
        *posicao = f->Posicao(nrserv ? nrserv : os, 0, n);
        // quant is per piece: booking 1.5 pieces moves 1.5 x 1.5 = 2.25 of MP1, and 5 pieces move
        // 7.5. The valor of 2 is the unit figure expected in the moves.
        return f
            ->Insere("cadositem",
                     {{"autopos", *posicao}, {"codigo", "MP1"}, {"quant", 1.5}, {"valor", 2}, {"tipoproduto", "1"}})
            .toInt();
    }
    // Ties a step to a material line with the locations its material leaves and reaches. On a
    // first step the booking takes material from the origin and keeps the destination as the place
    // approved pieces return to.
    void Link(int seq, int item, QVariant origem, QVariant destino)
    {
        f->Insere("cadseqlk",
                  {{"autoseq", seq}, {"autoositem", item}, {"idlocalorigem", origem}, {"idlocaldestino", destino}});
    }
    // Books as employee 9, which the tests later find in criadopor and in the execution made on
    // approval. Passing a connection lets the caller run the booking inside a transaction it has
    // already opened; the default, an invalid handle, falls back to the suite's connection.
    Resposta Aponta(int programa, double qtd, int defeito = 1, int motivo = 1, const QString& causa = "risco",
                    QSqlDatabase conexao = QSqlDatabase())
    {
        QSqlQuery q(conexao.isValid() ? conexao : db->VariavelADODBConnection());
        q.prepare("SELECT retorno, mensagem, id_solrefugo FROM APONTAREFUGO(?, ?, ?, ?, ?, ?)");
        for (const QVariant& v : QVariantList{9, programa, qtd, defeito, motivo, causa})
            q.addBindValue(v);
        Resposta r;
        // On an error or an empty result retorno keeps its -1 and the message is the database's
        // own text, which the error model test reads.
        if (!q.exec() || !q.next()) {
            r.mensagem = q.lastError().databaseText();
            return r;
        }
        return {q.value(0).toInt(), q.value(1).toString(), q.value(2)};
    }
    // Inspects as employee 4 with reason 3, both fixed. The rejected quantity comes before the
    // approved one, so Inspeciona(id, 0, 5) approves all 5 pieces.
    Resposta Inspeciona(QVariant id, double rejeitada, double aprovada, int defeito = 2, const QString& causa = "ok")
    {
        QSqlQuery q(db->VariavelADODBConnection());
        q.prepare("SELECT retorno, mensagem FROM INSPECAOREFUGO(?, ?, ?, ?, ?, ?, ?)");
        for (const QVariant& v : QVariantList{id, 4, rejeitada, aprovada, defeito, 3, causa})
            q.addBindValue(v);
        Resposta r;
        if (!q.exec() || !q.next()) {
            r.mensagem = q.lastError().databaseText();
            return r;
        }
        return {q.value(0).toInt(), q.value(1).toString(), {}};
    }
    // The stock moves, one line each: product|quantity|entrada|location|nrnf|serie|tipomov|autoped|unit|
    // customer|supplier|transfer|company
    QStringList Movimentos()
    {
        // The order by codigo matters: tests pick moves by index, with the exit of a pair before
        // its entry.
        QSqlQuery q(db->VariavelADODBConnection());
        // A failing query marks the test as failed but does not stop it; the list then comes back
        // empty.
        EXPECT_TRUE(q.exec("SELECT produto, quant, entrada, idlocal, nrnf, serie, tipomov, autoped, unit, codcli, "
                           "fornec, transferencia, idempresa FROM cadmovest ORDER BY codigo"))
            << qPrintable(q.lastError().text());
        QStringList r;
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < q.record().count(); ++i)
                l << q.value(i).toString();
            r << l.join(QLatin1Char('|'));
        }
        return r;
    }
    // A table name cannot be a bound parameter, so it is put into the text; callers pass literals
    // only.
    int Contagem(const char* tabela) { return f->Valor(QStringLiteral("SELECT count(*) FROM %1").arg(tabela)).toInt(); }

    std::unique_ptr<FixtureProducao> f;
    QString posto, terceiro, expedicao;
    int os = 0;
};

// Each row breaks one rule and must answer 0, its exact message and a null id, with no request and
// no stock move left behind.
TEST_F(RefugoServidorTeste, RecusasAntesDoEstoque)
{
    int pos = 0;
    const int item = Posicao(10, &pos);
    const int s10 = f->Sequencia(pos, 10, posto);
    const int exp = f->Sequencia(pos, 90, expedicao);
    const int ter = f->Sequencia(pos, 80, terceiro);
    Link(s10, item, 1, 2);
    // An order with situacao 0 is not in production, so its step is refused although its post is
    // an ordinary one.
    const int osProg = f->Ordem({{"situacao", 0}});
    int posProg = 0;
    Posicao(5, &posProg, osProg);
    const int sProg = f->Sequencia(posProg, 10, posto);
    const QString obrigatorios = "Os campos defeito,motivo e causa são obrigatórios.";
    // An unknown step, 999999, gets the same message as a service or expedition step. A cause of
    // blanks only counts as missing, like a defect or reason of 0.
    const struct {
        int programa;
        double qtd;
        int defeito, motivo;
        QString causa, mensagem;
        // clang-format off
    } casos[] = {
        {s10, 0.5, 1, 1, "x", "Não é permitido apontar Quantidade menor que 1."},
        {exp, 1, 1, 1, "x", "Não é permitido apontar refugo para Serviços ou Expedição."},
        {ter, 1, 1, 1, "x", "Não é permitido apontar refugo para Serviços ou Expedição."},
        {999999, 1, 1, 1, "x", "Não é permitido apontar refugo para Serviços ou Expedição."},
        {sProg, 1, 1, 1, "x", "Só é possivel apontar refugo de Ordens de Serviço que estão em produção."},
        {s10, 1, 0, 1, "x", obrigatorios},
        {s10, 1, 1, 0, "x", obrigatorios},
        {s10, 1, 1, 1, "  ", obrigatorios},
        // clang-format on
    };
    for (const auto& c : casos) {
        const Resposta r = Aponta(c.programa, c.qtd, c.defeito, c.motivo, c.causa);
        EXPECT_EQ(r.retorno, 0) << qPrintable(c.mensagem);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_TRUE(r.id.isNull());
    }
    EXPECT_EQ(Contagem("cadsolrefugo"), 0);
    EXPECT_EQ(Contagem("cadmovest"), 0);

    // a company without an inspection location is refused before anything moves
    f->Sql("DELETE FROM cadlocestdefault WHERE tipo = 8");
    // The same step with valid arguments now fails only for lack of the tipo 8 row deleted above.
    const Resposta r = Aponta(s10, 2);
    EXPECT_EQ(r.retorno, 0);
    EXPECT_TRUE(r.mensagem.contains("inspeção (tipo 8)")) << qPrintable(r.mensagem);
    EXPECT_EQ(Contagem("cadmovest"), 0);
}

// Covers how the remaining quantity is counted, the request and the pair of moves a booking
// writes, and the stock check that can still refuse it.
TEST_F(RefugoServidorTeste, LimiteEMovimentoDeTransferencia)
{
    int pos = 0;
    const int item = Posicao(10, &pos);
    const int s10 = f->Sequencia(pos, 10, posto);
    Link(s10, item, 1, 2);
    // What counts against the 10 pieces: 6 from the finished execution plus 2 from the waiting
    // request, so 8. The running 5 add nothing, and the inspected request of 9 adds its confirmed
    // rejects, which are 0.
    f->Execucao(s10, 6);
    f->Execucao(s10, 5, {{"executando", 1}, {"fim", QVariant()}}); // running: not counted
    f->Refugo(s10, 0, 2, 0);
    f->Refugo(s10, 1, 9, 0); // inspected, nothing confirmed as reject

    // 8 + 3 passes 10, so the booking is refused and the message must state the 2 still left.
    const Resposta recusa = Aponta(s10, 3);
    EXPECT_EQ(recusa.retorno, 0);
    EXPECT_EQ(recusa.mensagem,
              "Quantidade de refugo superior a quantidade máxima possivel\r\n"
              "quantidade programada: 10\r\nquantidade apontada: 8\r\nquantidade restante: 2");
    EXPECT_EQ(Contagem("cadmovest"), 0);

    const Resposta ok = Aponta(s10, 1.5);
    ASSERT_EQ(ok.retorno, 1) << qPrintable(ok.mensagem);
    EXPECT_EQ(ok.mensagem, QString());
    // In PostgreSQL a null anywhere in a || chain makes the whole text null, so this comparison
    // also shows that each column was filled. The row reads: 1.5 pieces, waiting (0), booked by 9,
    // approved pieces return to 2.
    EXPECT_EQ(f->Valor("SELECT programa || '|' || qtd || '|' || situacao || '|' || criadopor || '|' || "
                       "idlocalaprovada || '|' || causa FROM cadsolrefugo WHERE id_solrefugo = ?",
                       {ok.id})
                  .toString(),
              QStringLiteral("%1|1.5|0|9|2|risco").arg(s10));
    const QString nr = QString::number(os);
    // A transfer is an exit and an entry of the same 2.25: out of origin 1 and into inspection
    // location 80. Both carry the order number as nrnf and the material line as autoped.
    EXPECT_EQ(Movimentos(),
              (QStringList{QStringLiteral("MP1|2.25|0|1|%1|TEZ|TEZ|%2|2|3|5|1|1").arg(nr).arg(item),
                           QStringLiteral("MP1|2.25|1|80|%1|TEZ|TEZ|%2|2|3|5|1|1").arg(nr).arg(item)}));
    // 8 + 1.5 booked: half a piece is left
    EXPECT_TRUE(Aponta(s10, 1).mensagem.endsWith("quantidade apontada: 9.5\r\nquantidade restante: 0.5"));

    // a first step with no finished execution but a waiting request of 4 on a position of 5
    int pos5 = 0;
    // The waiting 4 count even without an execution: 4 + 2 = 6 passes 5 and is refused, while 4 +
    // 1 = 5 is accepted, since reaching the limit exactly is allowed.
    const int item5 = Posicao(5, &pos5);
    const int p10 = f->Sequencia(pos5, 10, posto);
    Link(p10, item5, 1, 2);
    f->Refugo(p10, 0, 4, 0);
    EXPECT_EQ(Aponta(p10, 2).retorno, 0);
    EXPECT_EQ(Aponta(p10, 1).retorno, 1);

    // the stock check's refusal comes back as it is
    f->Sql("UPDATE cadpar SET travarestneg = 1");
    // Location 1 has had only exits so far, 2.25 and then 1.5, so with the check now on, a further
    // exit of 1.5 has no stock to draw from.
    int pos7 = 0;
    const int item7 = Posicao(7, &pos7);
    const int q10 = f->Sequencia(pos7, 10, posto);
    Link(q10, item7, 1, 2);
    // Earlier bookings in this test left moves, so the refusal is checked against the count taken
    // before it and not against zero.
    const int antes = Contagem("cadmovest");
    const Resposta semEstoque = Aponta(q10, 1);
    EXPECT_EQ(semEstoque.retorno, 0);
    EXPECT_TRUE(semEstoque.mensagem.startsWith("Produto: MP1 - Chapa")) << qPrintable(semEstoque.mensagem);
    EXPECT_EQ(Contagem("cadmovest"), antes);
}

// Step 20 has no link of its own, so both its location and its limit must come from step 10. The
// location depends on whether step 10 is a machine step or an outside service.
TEST_F(RefugoServidorTeste, LocaisDoPassoAnteriorEQuantidadeDoServico)
{
    const struct {
        QString postoAnterior;
        int origemEsperada;
        // clang-format off
    } casos[] = {
        {posto, 2},    // a machine step: its destination
        {terceiro, 1}, // an outside service: its origin
        // clang-format on
    };
    for (const auto& c : casos) {
        // The checks below read a single exit and a single entry, so the moves of the previous
        // round have to go first.
        f->Sql("DELETE FROM cadmovest");
        int pos = 0;
        const int item = Posicao(10, &pos);
        const int s10 = f->Sequencia(pos, 10, c.postoAnterior);
        const int s20 = f->Sequencia(pos, 20, posto);
        Link(s10, item, 1, 2);
        // Either way 4 pieces are ready for step 20: made by an execution on the machine, or
        // returned from the service as a negative quantity.
        if (c.postoAnterior == posto)
            f->Execucao(s10, 4);
        else
            f->ItemServico(s10, -4, 0); // 4 pieces back from the outside service
        f->ItemServico(s10, -3, 0, 1);  // already invoiced: does not count
        f->ItemServico(s10, 9, 1);      // sent: does not count

        // The limit is the 4 pieces step 10 delivered and not the 10 of the position, so 5 is
        // refused and 4 goes through. Had the invoiced 3 or the sent 9 counted, the quantity in
        // the message would differ.
        EXPECT_TRUE(Aponta(s20, 5).mensagem.contains("quantidade programada: 4\r\n")) << qPrintable(c.postoAnterior);
        const Resposta r = Aponta(s20, 4);
        ASSERT_EQ(r.retorno, 1) << qPrintable(r.mensagem);
        EXPECT_EQ(f->Valor("SELECT idlocalaprovada FROM cadsolrefugo WHERE id_solrefugo = ?", {r.id}).toInt(),
                  c.origemEsperada);
        EXPECT_EQ(f->Valor("SELECT idlocal FROM cadmovest WHERE entrada = 0").toInt(), c.origemEsperada);
        EXPECT_EQ(f->Valor("SELECT idlocal FROM cadmovest WHERE entrada = 1").toInt(), 80);
    }

    // no link anywhere: nothing to move
    int pos = 0;
    Posicao(10, &pos);
    const int s = f->Sequencia(pos, 10, posto);
    // The position has a material line, but without a cadseqlk row the procedure finds no location
    // and refuses.
    EXPECT_EQ(Aponta(s, 1).mensagem, "Não foi encontrado nenhum local para fazer a movimentação.");
}

// Follows requests from booking to inspection: refused input, all approved, all rejected, a mixed
// split, and a split the stock check stops halfway.
TEST_F(RefugoServidorTeste, Inspecao)
{
    int pos = 0;
    const int item = Posicao(5, &pos);
    // The statuses are set so that finishing step 10 can be seen to release step 20, from BL to
    // LB.
    const int s10 = f->Sequencia(pos, 10, posto, {{"status", "LB"}});
    const int s20 = f->Sequencia(pos, 20, posto, {{"status", "BL"}});
    Link(s10, item, 1, 2);
    const Resposta a = Aponta(s10, 5);
    ASSERT_EQ(a.retorno, 1) << qPrintable(a.mensagem);

    // Each row isolates one rule. 2 + 3 and -1 + 6 both match the 5 requested, so only the missing
    // field or the sign can be the cause; 2 + 2 = 4 fails on the sum alone.
    const struct {
        double rejeitada, aprovada;
        int defeito;
        QString causa, mensagem;
        // clang-format off
    } recusas[] = {
        {2, 3, 0, "x", "Os Campos Defeito,Motivo e Causa devem ser preenchidos."},
        {2, 3, 1, "", "Os Campos Defeito,Motivo e Causa devem ser preenchidos."},
        {-1, 6, 1, "x", "Não é possivel usar valores negativos"},
        {0, 0, 1, "x", "É necessário informar uma quantidade para refugo ou para peças aprovadas"},
        {2, 2, 1, "x", "Verifique as quantidades refugadas e aprovadas, a soma não igual a quantidade solicitada."},
        // clang-format on
    };
    for (const auto& c : recusas) {
        const Resposta r = Inspeciona(a.id, c.rejeitada, c.aprovada, c.defeito, c.causa);
        EXPECT_EQ(r.retorno, 0);
        EXPECT_EQ(r.mensagem, c.mensagem);
    }
    EXPECT_EQ(Inspeciona(999999, 1, 0).mensagem, "Solicitação de refugo não encontrada.");
    // Still only the exit and entry of the booking: no refused inspection moved stock.
    EXPECT_EQ(Contagem("cadmovest"), 2);

    // 0 rejected and 5 approved: back to the approved-return location, one execution of 5
    const Resposta r = Inspeciona(a.id, 0, 5);
    ASSERT_EQ(r.retorno, 1) << qPrintable(r.mensagem);
    const QStringList mov = Movimentos();
    ASSERT_EQ(mov.size(), 4);
    EXPECT_TRUE(mov[2].startsWith("MP1|7.5|0|80|"));
    EXPECT_TRUE(mov[3].startsWith("MP1|7.5|1|2|"));
    // The execution is credited to employee 9, who booked the reject, and not to 4, who inspected
    // it.
    EXPECT_EQ(f->Valor("SELECT quant || '|' || funcionario || '|' || posto || '|' || executando || '|' || obs "
                       "FROM cadexe WHERE programa = ?",
                       {s10})
                  .toString(),
              "5|9|P1|0|Aprovado na inspeção");
    // The text joins status EX, apont2 X and concluido 1. All 5 pieces of the position are now
    // good, so the step is finished.
    EXPECT_EQ(f->Valor("SELECT status || apont2 || concluido FROM cadseq WHERE auto = ?", {s10}).toString(), "EXX1");
    EXPECT_EQ(f->Valor("SELECT status FROM cadseq WHERE auto = ?", {s20}).toString(), "LB");
    EXPECT_EQ(f->Valor("SELECT situacao || '|' || qtdaprovada || '|' || qtdrejeitada || '|' || inspecionadopor || "
                       "'|' || defeito || '|' || motivo || '|' || causa FROM cadsolrefugo WHERE id_solrefugo = ?",
                       {a.id})
                  .toString(),
              "1|5|0|4|2|3|ok");
    // a second inspection is refused
    EXPECT_EQ(Inspeciona(a.id, 5, 0).mensagem, "Não é permitido alterar uma solicitação que ja esteja atendida.");

    // 5 rejected and none approved: to the reject location, no execution
    int pos2 = 0;
    const int item2 = Posicao(5, &pos2);
    const int t10 = f->Sequencia(pos2, 10, posto);
    Link(t10, item2, 1, 2);
    const Resposta b = Aponta(t10, 5);
    ASSERT_EQ(b.retorno, 1);
    // The 7.5 of material goes from 80 to reject location 70. With nothing approved there is no
    // execution and the step's status is still empty.
    ASSERT_EQ(Inspeciona(b.id, 5, 0).retorno, 1);
    EXPECT_TRUE(Movimentos().constLast().startsWith("MP1|7.5|1|70|"));
    EXPECT_EQ(f->Valor("SELECT count(*) FROM cadexe WHERE programa = ?", {t10}).toInt(), 0);
    EXPECT_EQ(f->Valor("SELECT status FROM cadseq WHERE auto = ?", {t10}).toString(), QString());

    // the approved execution copies the creator's latest one on the sequence
    int pos3 = 0;
    const int item3 = Posicao(5, &pos3);
    const int u10 = f->Sequencia(pos3, 10, posto);
    Link(u10, item3, 1, 2);
    // Two executions by different employees, so the copy can be traced: the values expected below
    // belong to employee 9, who also books the reject. Their 1 + 1 pieces leave exactly the 3
    // booked next.
    f->Execucao(u10, 1, {{"funcionario", 3}, {"custohora", 99}});
    f->Execucao(u10, 1, {{"funcionario", 9}, {"custohora", 12.5}, {"impresso", 1}, {"data", "2024-02-01"}});
    const Resposta c = Aponta(u10, 3);
    ASSERT_EQ(c.retorno, 1);
    ASSERT_EQ(Inspeciona(c.id, 1, 2).retorno, 1);
    EXPECT_EQ(
        f->Valor("SELECT funcionario || '|' || custohora || '|' || impresso || '|' || to_char(data, 'YYYY-MM-DD') "
                 "|| '|' || quant FROM cadexe WHERE programa = ? ORDER BY auto DESC LIMIT 1",
                 {u10})
            .toString(),
        "9|12.5|1|2024-02-01|2");
    // 1 + 1 made plus 2 approved give 4 good pieces out of 5, so apont2 is set but the step is not
    // concluded.
    EXPECT_EQ(f->Valor("SELECT apont2 || concluido FROM cadseq WHERE auto = ?", {u10}).toString(), "X0");

    // with the stock check refusing the approved part, the rejected part's move is undone too
    int pos4 = 0;
    const int item4 = Posicao(5, &pos4);
    const int v10 = f->Sequencia(pos4, 10, posto);
    Link(v10, item4, 1, 2);
    // 4 pieces bring 6 of material into location 80; earlier requests took out all they had
    // brought in.
    const Resposta d = Aponta(v10, 4);
    ASSERT_EQ(d.retorno, 1);
    // an exit leaves the inspection location with 3 pieces' material
    f->Sql("INSERT INTO cadmovest (produto, quant, entrada, idlocal, idempresa, data) "
           "VALUES ('MP1', 1.5, 0, 80, 1, '2024-01-01')");
    // Of the 6, the exit above leaves 4.5. Rejecting 1 piece takes 1.5 and leaves 3, which is
    // short of the 4.5 needed for the 3 approved, so the refusal comes after the first part has
    // moved.
    f->Sql("UPDATE cadpar SET travarestneg = 1");
    const int antes = Contagem("cadmovest");
    const Resposta e = Inspeciona(d.id, 1, 3);
    EXPECT_EQ(e.retorno, 0);
    EXPECT_TRUE(e.mensagem.startsWith("Produto: MP1")) << qPrintable(e.mensagem);
    EXPECT_EQ(Contagem("cadmovest"), antes);
    EXPECT_EQ(f->Valor("SELECT situacao FROM cadsolrefugo WHERE id_solrefugo = ?", {d.id}).toInt(), 0);
    f->Sql("UPDATE cadpar SET travarestneg = 0");
    // Since the refused attempt left the request waiting, it can be inspected again, here with
    // another split that also adds up to 4.
    EXPECT_EQ(Inspeciona(d.id, 2, 2).retorno, 1);
}

// The same database error has two outcomes. Called alone, the procedure catches it, logs it in
// tb_erro and answers 0; inside a client's transaction it lets the error reach the caller.
TEST_F(RefugoServidorTeste, ModeloDeErroSozinhoENaTransacaoDoCliente)
{
    int pos = 0;
    const int item = Posicao(10, &pos);
    const int s10 = f->Sequencia(pos, 10, posto);
    Link(s10, item, 1, 2);
    f->Sql("CREATE FUNCTION vk_teste_falha() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
           "RAISE EXCEPTION 'falha de teste'; END $$");
    // The trigger makes any insert into cadmovest fail, so the booking breaks at its stock move.
    f->Sql("CREATE TRIGGER vk_teste_falha BEFORE INSERT ON cadmovest FOR EACH ROW EXECUTE FUNCTION vk_teste_falha()");

    const int erros = Contagem("tb_erro");
    const Resposta sozinho = Aponta(s10, 1);
    EXPECT_EQ(sozinho.retorno, 0);
    EXPECT_TRUE(sozinho.id.isNull());
    // The request is gone as well: the failed move leaves no half-made booking.
    EXPECT_EQ(Contagem("cadsolrefugo"), 0);
    EXPECT_GT(Contagem("tb_erro"), erros);
    EXPECT_TRUE(
        f->Valor("SELECT errormessage FROM tb_erro ORDER BY data DESC LIMIT 1").toString().contains("falha de teste"));

    QSqlDatabase conexao = db->VariavelADODBConnection();
    ASSERT_TRUE(conexao.transaction());
    QSqlQuery q(conexao);
    // The third argument, true, limits the setting to this transaction, so it ends with the
    // rollback below and later calls behave as standalone again.
    ASSERT_TRUE(q.exec("SELECT set_config('tornavo.transacao_cliente', '1', true)"));
    const Resposta naTransacao = Aponta(s10, 1, 1, 1, "risco", conexao);
    EXPECT_EQ(naTransacao.retorno, -1);
    EXPECT_TRUE(naTransacao.mensagem.contains("falha de teste")) << qPrintable(naTransacao.mensagem);
    // ESTOQUE and then the procedure each add their number and line, as the old server's nested handlers did
    EXPECT_TRUE(naTransacao.mensagem.contains("falha de teste Err. Num.: 50000 Err. Linha.: "))
        << qPrintable(naTransacao.mensagem);
    // After an error PostgreSQL refuses further statements in the transaction, so the rollback has
    // to come before the count, which uses the same connection.
    conexao.rollback();
    EXPECT_EQ(Contagem("cadsolrefugo"), 0);
    // The trigger depends on the function, so it must be dropped first. Both were created outside
    // the transaction, and the rollback does not remove them.
    f->Sql("DROP TRIGGER vk_teste_falha ON cadmovest");
    f->Sql("DROP FUNCTION vk_teste_falha()");
}

// Two sessions go for the last 2 of 10 pieces. The second must wait for the first to commit and
// then count its booking; if it counted before, it would still see 8 and the total would reach 12.
TEST_F(RefugoServidorTeste, DuasEstacoesRefugandoAsUltimasPecas)
{
    int pos = 0;
    const int item = Posicao(10, &pos);
    const int s10 = f->Sequencia(pos, 10, posto);
    Link(s10, item, 1, 2);
    f->Refugo(s10, 0, 8, 0);
    QSqlDatabase conexao = db->VariavelADODBConnection();
    ASSERT_TRUE(conexao.transaction());
    // The booking stays uncommitted, so whatever it locked is held until the commit below.
    ASSERT_EQ(Aponta(s10, 2, 1, 1, "risco", conexao).retorno, 1);
    // The rival opens its own connection, since a transaction never blocks itself. On failure it
    // returns the error text, which then fails the check on the ending of the message.
    Concorrente outro([this, s10] {
        auto d = AbreOutro();
        QSqlQuery q(d->VariavelADODBConnection());
        q.prepare("SELECT mensagem FROM APONTAREFUGO(9, ?, 2, 1, 1, 'risco')");
        q.addBindValue(s10);
        return (q.exec() && q.next()) ? q.value(0) : QVariant(q.lastError().text());
    });
    // The commit must come only once the rival is waiting; otherwise the two calls would merely
    // run one after the other and prove nothing about the lock.
    EsperaTravar(*db, outro);
    EXPECT_FALSE(outro.Pronto());
    ASSERT_TRUE(conexao.commit());
    EXPECT_TRUE(outro.Espera().toString().endsWith("quantidade apontada: 10\r\nquantidade restante: 0"));
    // 8 already waiting plus the first session's 2; the refused rival added nothing.
    EXPECT_EQ(f->Valor("SELECT sum(qtd) FROM cadsolrefugo WHERE programa = ?", {s10}).toDouble(), 10);
}

} // namespace
