// The booking and completion rules: the states of sequences and positions from executions.
#include "ApoioTesteOS.h"
#include "serviceorders/modulo/ModuloOS.h"

#include <QHash>
#include <QStringList>
#include <random>
#include <vector>

namespace {

// Drives the booking rules of ModuloOS against a real database and reads back the columns they
// write. MontaOrdem builds an order with a parent and two children, Execucao and Refugo add
// bookings and rejects, Calcula runs the two recalculations, and Estado turns the result into a
// short string to compare. Steps and positions are named through the shared map chaves, so
// MontaOrdem has to run before any helper that looks up a key. Two tests build their own data
// instead: one compares released quantities with the database function, the other compares the
// bulk and per-position updates with the slow reference in ReferenciaEstados on a pseudo-random
// order.
class ApontamentoOS : public SuiteModuloOS {
protected:
    // A parent of quantity 10 with two children (quantity given), steps 10, 20, 30 each, on a
    // workstation with AntEx as given. The keys: "P10" ... "B30" for steps, "P", "A", "B" for
    // positions.
    void MontaOrdem(bool antEx, double qtdFilhos, bool usaQtdApon)
    {
        // A test may build several orders in a row; the map only knows the ids of the latest one.
        chaves.clear();
        nrserv = f->Ordem({{QStringLiteral("usaqtdapon"), usaQtdApon ? 1 : 0}});
        // The workstation code carries the order number, so each order gets its own workstation
        // and its antex setting cannot mix with that of an earlier case.
        const QString posto = f->Posto(QStringLiteral("K%1").arg(nrserv), 0,
                                       {{QStringLiteral("antex"), antEx ? 1 : 0}});
        const int p = f->Posicao(nrserv, 0, 10);
        chaves[QStringLiteral("P")] = p;
        chaves[QStringLiteral("A")] = f->Posicao(nrserv, p, qtdFilhos);
        chaves[QStringLiteral("B")] = f->Posicao(nrserv, p, qtdFilhos);
        // Every step starts as BL, so an LB or EX seen later was put there by the code under test
        // or by the test itself.
        for (const QString& pos : {QStringLiteral("P"), QStringLiteral("A"), QStringLiteral("B")})
            for (int s : {10, 20, 30})
                chaves[pos + QString::number(s)] = f->Sequencia(chaves[pos], s, posto,
                                                                {{QStringLiteral("status"), QStringLiteral("BL")}});
    }
    // A one-letter key reads a position and returns just concluido; longer keys read a step as
    // concluido/status/apont2/qtdliberada, for example "0/LB/-/10". An empty or null apont2 shows
    // as "-". The keys are looked up with operator[], so a misspelt one gives id 0 and is added to
    // the map instead of failing here.
    QString Estado(const QString& chave)
    {
        if (chave.size() == 1)
            return Valor(QStringLiteral("SELECT concluido FROM cadpos WHERE auto = ?"), {chaves[chave]}).toString();
        return Linhas(QStringLiteral("SELECT concluido, status, coalesce(nullif(apont2, ''), '-'), qtdliberada::numeric"
                                     " FROM cadseq WHERE auto = ?"),
                      {chaves[chave]});
    }
    // Callers list children before their parent. The booking mode is asked for each position,
    // because it may come from the order instead of the global setting.
    void Calcula(const QStringList& posicoes)
    {
        // All states are written before any release is worked out: a parent's first step is
        // released only when its children are concluded, so P must not be released from stale
        // values of A and B.
        for (const QString& p : posicoes)
            ModuloOS::AtualizaStatusSequencias(ctx->ctx, chaves[p], ModuloOS::UsaQtdAponPosicao(ctx->ctx, chaves[p]));
        for (const QString& p : posicoes)
            ModuloOS::AtualizaLiberacaoPosicao(ctx->ctx, chaves[p], ModuloOS::UsaQtdAponPosicao(ctx->ctx, chaves[p]));
    }

    // An execution as the shop floor writes it; an open one has no end yet.
    void Execucao(int programa, double quant, bool aberta)
    {
        // An open execution has executando 1 and a null fim; a finished one has executando 0 and a
        // fixed end time. The open ones in the table carry quantity 0, while the random test also
        // gives them other quantities.
        f->Insere(QStringLiteral("cadexe"),
                  {{QStringLiteral("programa"), programa},
                   {QStringLiteral("quant"), quant},
                   {QStringLiteral("executando"), aberta ? 1 : 0},
                   {QStringLiteral("inicio"), QStringLiteral("2024-03-04 08:00:00")},
                   {QStringLiteral("fim"), aberta ? QVariant() : QVariant(QStringLiteral("2024-03-04 09:00:00"))}});
    }

    // Key to database id (auto) for both positions and steps.
    QHash<QString, int> chaves;
    int nrserv = 0;
};

// One execution to book in a case; passo is a step key such as "A10".
struct Apontamento {
    const char* passo;
    double quant;
    bool aberta = false;
};
// One reject to book in a case; it reaches the conclusion rule only when the case also sets
// refugo.
struct Rejeicao {
    const char* passo;
    double qtd;
};
// One row of the rule table. The leading members are filled by position in the initialisers, so a
// new member belongs at the end, with a default, or every row shifts.
struct Caso {
    const char* nome;
    // True concludes a step by the quantity made, false by the mere presence of finished
    // executions.
    bool porQuantidade = false;
    bool refugo = false;
    // Goes into the parameter statuslbpadrao, not into the context as porQuantidade and refugo do.
    bool lbPadrao = false;
    bool antEx = false;
    std::vector<Apontamento> execucoes;
    std::vector<Rejeicao> rejeicoes;
    // step: Concluido/Status/Apont2/QtdLiberada; position: Concluido
    std::vector<std::pair<const char*, const char*>> esperado;
    // Quantity of both children; the parent is always 10.
    double qtdFilhos = 10;
    // Deletes the executions after the calculation and recalculates A alone, to see which columns
    // fall back.
    bool removeExecucoes = false;
    // Lets the order's own usaqtdapon decide the mode, while porQuantidade stays as the row gives
    // it.
    bool modoPorOrdem = false;
};

TEST_F(ApontamentoOS, TabelaDasRegras)
{
    // By quantity, a step needs the larger of the position's quantity and the first step's booked
    // total, less the rejects up to and including that step. First row: A10 books 12 of 10, so A20
    // with 10 still lacks 2 and stays open. Second row: A10 has 8 of 10 and stays open, but the 2
    // rejected at step 20 lower the need of A20 and A30 to 8, so both conclude.
    const std::vector<Caso> casos = {
        {"12 de 10: os passos seguintes pedem 12",
         true,
         false,
         false,
         false,
         {{"A10", 12}, {"A20", 10}, {"A30", 12}},
         {},
         {{"A10", "1/EX/X/0"}, {"A20", "0/EX/X/2"}, {"A30", "1/EX/X/0"}, {"A", "0"}}},
        {"8 depois de 2 rejeitadas no passo 20",
         true,
         true,
         false,
         false,
         {{"A10", 8}, {"A20", 10}, {"A30", 8}},
         {{"A20", 2}},
         {{"A10", "0/EX/X/2"}, {"A20", "1/EX/X/0"}, {"A30", "1/EX/X/2"}}},
        // executions book whole pieces; the decimals come from the position and the rejects:
        // 4,4 - (0,7 + 0,7) is 3,0000000000000004 in floating point
        {"3 chegam a 4,4 menos 0,7 + 0,7 rejeitadas",
         true,
         true,
         false,
         false,
         {{"A10", 3}, {"A20", 3}, {"A30", 3}},
         {{"A10", 0.7}, {"A20", 0.7}},
         {{"A10", "0/EX/X/0.7"}, {"A20", "1/EX/X/0"}, {"A30", "1/EX/X/0"}},
         4.4},
        {"o primeiro passo do pai espera os filhos",
         false,
         false,
         false,
         false,
         {{"A10", 10}},
         {},
         {{"A10", "1/EX/X/0"}, {"A20", "0/LB/-/10"}, {"A30", "0/BL/-/0"}, {"P10", "0/BL/-/0"}, {"A", "0"}}},
        {"o pai é liberado com os filhos concluídos",
         false,
         false,
         false,
         false,
         {{"A10", 10}, {"A20", 10}, {"A30", 10}, {"B10", 10}, {"B20", 10}, {"B30", 10}},
         {},
         {{"A30", "1/EX/X/0"}, {"A", "1"}, {"B", "1"}, {"P10", "0/LB/-/10"}, {"P20", "0/BL/-/0"}, {"P", "0"}}},
        {"StatusLBPadrao por tempo libera por padrão",
         false,
         false,
         true,
         false,
         {},
         {},
         {{"A10", "0/LB/-/10"}, {"A20", "0/LB/-/0"}, {"P10", "0/LB/-/0"}, {"P30", "0/LB/-/0"}}},
        {"StatusLBPadrao não vale por quantidade",
         true,
         false,
         true,
         false,
         {},
         {},
         {{"A10", "0/LB/-/10"}, {"A20", "0/BL/-/0"}, {"P10", "0/BL/-/0"}}},
        {"sem AntEx um apontamento aberto libera o seguinte",
         false,
         false,
         false,
         false,
         {{"A10", 0, true}},
         {},
         {{"A10", "0/LB/O/10"}, {"A20", "0/LB/-/0"}, {"A30", "0/BL/-/0"}}},
        {"com AntEx o aberto não libera",
         false,
         false,
         false,
         true,
         {{"A10", 0, true}},
         {},
         {{"A10", "0/LB/O/10"}, {"A20", "0/BL/-/0"}}},
        {"com AntEx a quantidade liberada libera",
         true,
         false,
         false,
         true,
         {{"A10", 4}},
         {},
         {{"A10", "0/EX/X/6"}, {"A20", "0/LB/-/4"}, {"A30", "0/BL/-/0"}}},
        {"aberto e terminado: EX e O, não concluído",
         false,
         false,
         false,
         false,
         {{"A10", 5}, {"A10", 0, true}},
         {},
         {{"A10", "0/LB/O/5"}, {"A20", "0/LB/-/5"}}},
        {"EX fica quando os apontamentos somem",
         false,
         false,
         false,
         false,
         {{"A10", 10}},
         {},
         {{"A10", "0/EX/-/0"}, {"A", "0"}},
         10,
         true},
        {"o modo vem da O.S. quando escolhido por ordem",
         false,
         false,
         false,
         false,
         {{"A10", 5}},
         {},
         {{"A10", "0/EX/X/5"}},
         10,
         false,
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // All three flags are set in every round, since the context is shared and a value left
        // from the previous row would change this one. In the last row ApontaQuantidade is false,
        // yet 5 of 10 does not conclude A10: the mode came from the order.
        ctx->ctx.OSQtdApontada = c.modoPorOrdem;
        ctx->ctx.ApontaQuantidade = c.porQuantidade;
        ctx->ctx.UsaRefugo = c.refugo;
        Parametros({{QStringLiteral("statuslbpadrao"), c.lbPadrao ? 1 : 0}});
        MontaOrdem(c.antEx, c.qtdFilhos, c.modoPorOrdem);
        for (const Apontamento& e : c.execucoes)
            Execucao(chaves[e.passo], e.quant, e.aberta);
        // Rejects are booked before Calcula, because they lower the quantity a step needs.
        for (const Rejeicao& r : c.rejeicoes)
            f->Refugo(chaves[r.passo], 1, r.qtd, r.qtd);
        Calcula({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("P")});
        if (c.removeExecucoes) {
            f->Sql(QStringLiteral("DELETE FROM cadexe WHERE programa IN (SELECT auto FROM cadseq WHERE nrserv = ?)"),
                   {nrserv});
            // Only the states are recalculated, not the release. So concluido and apont2 are
            // reset, EX stays, and the released 0 is still the one Calcula left.
            ModuloOS::AtualizaStatusSequencias(ctx->ctx, chaves[QStringLiteral("A")], false);
        }
        for (const auto& [chave, esperado] : c.esperado)
            EXPECT_EQ(Estado(QString::fromUtf8(chave)), QString::fromUtf8(esperado)) << chave;
    }
    // The rules must run without raising a dialog; if one appeared, its text is printed with the
    // failure.
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

TEST_F(ApontamentoOS, PrimeirasSequenciasLiberadasSoQuandoBloqueadas)
{
    MontaOrdem(false, 10, false);
    // 99 cannot come from a position of quantity 10, so finding it again proves that the row was
    // not touched.
    f->Sql(QStringLiteral("UPDATE cadseq SET status = 'EX', qtdliberada = 99 WHERE auto = ?"), {chaves["B10"]});
    ModuloOS::LiberaPrimeirasSequencias(ctx->ctx, nrserv);
    EXPECT_EQ(Estado("A10"), "0/LB/-/10");
    EXPECT_EQ(Estado("A20"), "0/BL/-/0");
    EXPECT_EQ(Estado("B10"), "0/EX/-/99") << "a first step already past BL is left alone";
    EXPECT_EQ(Estado("P10"), "0/BL/-/0") << "a parent waits for its children";

    // With this parameter a parent's first step is released without waiting for the children, but
    // its quantity is still 0 because neither child is finished.
    Parametros({{QStringLiteral("iniaponmontsemconj"), 1}});
    ModuloOS::LiberaPrimeirasSequencias(ctx->ctx, nrserv);
    EXPECT_EQ(Estado("P10"), "0/LB/-/0");
}

// The first steps' released quantity, worked out without GET_QTD_LIBERADA_PROGRAMA when nothing
// is booked, is what that function gives: whole and fractional units, a fraction on a
// whole-piece unit, a negative and a missing quantity, a parent; with an execution, a scrap
// request, an outside-service line or a child's execution the function answers.
TEST_F(ApontamentoOS, PrimeirasSequenciasIguaisAFuncaoDeLiberacao)
{
    // Two units that differ only in inteiro: 2.5 becomes 2 for PCI, while KGF keeps its decimals.
    f->Insere(QStringLiteral("cadunidade"),
              {{QStringLiteral("unidade"), QStringLiteral("PCI")}, {QStringLiteral("inteiro"), 1}},
              QStringLiteral("unidade"));
    f->Insere(QStringLiteral("cadunidade"),
              {{QStringLiteral("unidade"), QStringLiteral("KGF")}, {QStringLiteral("inteiro"), 0}},
              QStringLiteral("unidade"));
    // parents are released too, so a parent's first step is among them
    Parametros({{QStringLiteral("iniaponmontsemconj"), 1}});
    const int os = f->Ordem();
    const QString posto = f->Posto(QStringLiteral("KL%1").arg(os), 0);
    const int pai = f->Posicao(os, 0, 4, {{QStringLiteral("unidade"), QStringLiteral("PCI")}});
    // The order of this list matters below: index 0 is the parent's first step, 1 to 6 follow
    // casos, 7 is the position without quantity and 8 the grandchild, nine in all.
    QList<int> primeiras{f->Sequencia(pai, 10, posto)};
    f->Sequencia(pai, 20, posto);
    const struct {
        double quant;
        const char* unidade;
    } casos[] = {{2.5, "PCI"}, {2.5, "KGF"}, {3.1234567, "KGF"}, {-2, "KGF"}, {0, "PCI"}, {7, ""}};
    QList<int> filhas;
    for (const auto& c : casos) {
        const int pos = f->Posicao(os, pai, c.quant, {{QStringLiteral("unidade"), QString::fromUtf8(c.unidade)}});
        filhas << pos;
        primeiras << f->Sequencia(pos, 10, posto);
        f->Sequencia(pos, 20, posto);
    }
    const int semQuant = f->Posicao(os, pai, 1);
    // The quantity is nulled afterwards because the helper takes a plain number.
    f->Sql(QStringLiteral("UPDATE cadpos SET quant = NULL WHERE auto = ?"), {semQuant});
    primeiras << f->Sequencia(semQuant, 10, posto);
    // a grandchild with an execution on its last step (its parent's first step: the function)
    const int neta = f->Posicao(os, filhas[5], 3);
    primeiras << f->Sequencia(neta, 10, posto);
    Execucao(f->Sequencia(neta, 20, posto), 1, false);
    // Gives one "true/LB" per first step when the stored quantity equals the function's answer. A
    // null quantity makes its whole piece null and string_agg skips it, so the text comes out
    // short and the comparison with nine pieces fails.
    auto compara = [&] {
        return Valor(QStringLiteral(
                         "SELECT string_agg((qtdliberada = GET_QTD_LIBERADA_PROGRAMA(auto)::double precision)"
                         "::text || '/' || status, ' ' ORDER BY auto) FROM cadseq WHERE auto = ANY (?::integer[])"),
                     {QStringLiteral("{%1}").arg([&] {
                         // Builds a PostgreSQL array literal such as {5,7,9}, so one bound value
                         // can carry all the ids.
                         QStringList l;
                         for (int k : primeiras)
                             l << QString::number(k);
                         return l.join(QLatin1Char(','));
                     }())})
            .toString();
    };
    // how many first steps asked the function
    auto libera = [&] {
        // SET LOCAL lasts only until the transaction ends, and the counter read below covers just
        // the current transaction, so setting, call and both readings must share one.
        db->BenginTrans();
        f->Sql(QStringLiteral("SET LOCAL track_functions = 'pl'"));
        const QString chamadas = QStringLiteral(
            "SELECT coalesce(pg_stat_get_xact_function_calls('get_qtd_liberada_programa'::regproc), 0)");
        // The function is also called by compara; taking the difference counts only the calls made
        // by the release. The counter is null before the first call, hence the coalesce.
        const int antes = Valor(chamadas).toInt();
        ModuloOS::LiberaPrimeirasSequencias(ctx->ctx, os);
        const int feitas = Valor(chamadas).toInt() - antes;
        db->CommitTrans();
        return feitas;
    };
    // Only blocked first steps are released, so all steps of the order are put back to BL first.
    f->Sql(
        QStringLiteral("UPDATE cadseq SET status = 'BL' WHERE posicao IN (SELECT auto FROM cadpos WHERE nrserv = ?)"),
        {os});
    EXPECT_EQ(libera(), 1) << "only the first step above the grandchild's execution asks it";
    EXPECT_EQ(compara(), QStringList(9, QStringLiteral("true/LB")).join(QLatin1Char(' ')));
    // Picks the parent, 2.5 PCI, 3.1234567 KGF and -2 KGF: the parent waits at 0, the whole-piece
    // unit drops the half, the fraction is rounded to six places and the negative becomes 0.
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT string_agg(qtdliberada::text, ' ' ORDER BY auto) FROM cadseq"
                             " WHERE auto = ANY (?::integer[])"),
              {QStringLiteral("{%1,%2,%3,%4}").arg(primeiras[0]).arg(primeiras[1]).arg(primeiras[3]).arg(primeiras[4])})
            .toString(),
        "0 2 3.123457 0");
    // bookings: each first step back to BL, one booking of each kind, the function answers
    f->Sql(QStringLiteral("UPDATE cadseq SET status = 'BL', qtdliberada = -1 WHERE auto = ANY (?::integer[])"),
           {QStringLiteral("{%1,%2,%3}").arg(primeiras[1]).arg(primeiras[2]).arg(primeiras[3])});
    Execucao(primeiras[1], 1, true);
    f->Refugo(primeiras[2], 1, 0.5, 0.5);
    // The outside-service line needs its header, and 9901 links the two.
    f->Insere(QStringLiteral("cadsolserv"), {{QStringLiteral("codigo"), 9901}, {QStringLiteral("envio"), 1}},
              QStringLiteral("codigo"));
    f->Insere(
        QStringLiteral("cadsolservitem"),
        {{QStringLiteral("codsol"), 9901}, {QStringLiteral("programa"), primeiras[3]}, {QStringLiteral("quant"), 1}});
    EXPECT_EQ(libera(), 3);
    EXPECT_EQ(compara(), QStringList(9, QStringLiteral("true/LB")).join(QLatin1Char(' ')));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

TEST_F(ApontamentoOS, ConclusaoDaPosicaoEPerguntaSemEscrever)
{
    MontaOrdem(false, 10, false);
    const int a = chaves["A"];
    // The steps are marked concluded directly, without executions, so that only the position's own
    // rule is tested.
    f->Sql(QStringLiteral("UPDATE cadseq SET concluido = 1 WHERE posicao = ?"), {a});
    EXPECT_TRUE(ModuloOS::PosicaoSemSequenciaAberta(ctx->ctx, a));
    EXPECT_EQ(Estado("A"), "0") << "the question writes nothing";
    ModuloOS::AtualizaConclusaoPosicao(ctx->ctx, a);
    EXPECT_EQ(Estado("A"), "1");
    // One reopened step is enough to take the position back to 0.
    f->Sql(QStringLiteral("UPDATE cadseq SET concluido = 0 WHERE auto = ?"), {chaves["A20"]});
    ModuloOS::AtualizaConcluidoPosicao(ctx->ctx, a);
    EXPECT_EQ(Estado("A"), "0");
    // No step means no open step, so the empty position ends as concluded.
    const int vazia = f->Posicao(nrserv, chaves["P"], 1);
    ModuloOS::AtualizaConclusaoPosicao(ctx->ctx, vazia);
    EXPECT_EQ(Valor("SELECT concluido FROM cadpos WHERE auto = ?", {vazia}).toInt(), 1)
        << "a position without sequences is concluded";
}

// The rules of the executions as the module states them, sequence by sequence: the reference
// the one-statement form is checked against.
class ReferenciaEstados {
public:
    // Keeps a reference to the fixture, which therefore has to outlive this object.
    ReferenciaEstados(FixtureProducao& f, bool porQuantidade, bool refugo)
        : f(f), porQuantidade(porQuantidade), refugo(refugo)
    {}
    // Goes through the steps in sequence order and writes each state, then the position's
    // concluido from the steps just written.
    void AtualizaStatusSequencias(int posicao)
    {
        const QStringList seqs =
            f.Valor("SELECT string_agg(auto::text, ',' ORDER BY sequencia, auto) FROM cadseq WHERE posicao = ?",
                    {posicao})
                .toString()
                .split(',', Qt::SkipEmptyParts);
        for (const QString& s : seqs) {
            // Reduces the executions to "", "A", "F" or "AF": A when any is open, F when any is
            // not, a null executando counting as F. No rows give null, which reads as empty.
            const QString valores =
                f.Valor("SELECT string_agg(DISTINCT CASE WHEN executando = 1 THEN 'A' ELSE 'F' END, '' ORDER BY "
                        "CASE WHEN executando = 1 THEN 'A' ELSE 'F' END) FROM cadexe WHERE programa = ?",
                        {s.toInt()})
                    .toString();
            // Status is left alone when there are no executions or only open ones; a finished one
            // sets EX. Only "F" can conclude the step, since an open execution always holds
            // concluido at 0.
            if (valores.isEmpty())
                f.Sql("UPDATE cadseq SET concluido = 0, apont2 = '' WHERE auto = ?", {s.toInt()});
            else if (valores == "AF")
                f.Sql("UPDATE cadseq SET concluido = 0, status = 'EX', apont2 = 'O' WHERE auto = ?", {s.toInt()});
            else if (valores == "F")
                f.Sql("UPDATE cadseq SET concluido = ?, status = 'EX', apont2 = 'X' WHERE auto = ?",
                      {Concluida(posicao, s.toInt()) ? 1 : 0, s.toInt()});
            else
                f.Sql("UPDATE cadseq SET concluido = 0, apont2 = 'O' WHERE auto = ?", {s.toInt()});
        }
        // A null concluido counts as open, and a position without steps gets 1.
        f.Sql("UPDATE cadpos SET concluido = CASE WHEN EXISTS (SELECT 1 FROM cadseq WHERE posicao = ? AND "
              "coalesce(concluido, 0) = 0) THEN 0 ELSE 1 END WHERE auto = ?",
              {posicao, posicao});
    }

private:
    bool Concluida(int posicao, int programa)
    {
        // By time, one finished execution is enough, whatever its quantity.
        if (!porQuantidade)
            return f.Valor("SELECT count(*) FROM cadexe WHERE programa = ? AND executando IS DISTINCT FROM 1",
                           {programa})
                       .toInt()
                > 0;
        // Only finished executions count as made here, whereas the first step's total below
        // includes the open ones too.
        const QVariant feito = f.Valor(
            "SELECT coalesce(sum(quant::numeric), 0) FROM cadexe WHERE programa = ? AND executando IS DISTINCT FROM 1",
            {programa});
        const int primeira =
            f.Valor("SELECT auto FROM cadseq WHERE posicao = ? ORDER BY sequencia, auto LIMIT 1", {posicao}).toInt();
        const QVariant primeiro = f.Valor("SELECT coalesce(sum(quant::numeric), 0) FROM cadexe WHERE programa = ?",
                                          {primeira});
        const QVariant quant = f.Valor("SELECT coalesce(quant, 0)::numeric FROM cadpos WHERE auto = ?", {posicao});
        // Rejects of this step and of those with a lower or equal sequence in the same position
        // are added up; later ones do not help it.
        QVariant rejeitado = 0;
        if (refugo)
            rejeitado = f.Valor("SELECT coalesce(sum(r.qtdrejeitada::numeric), 0) FROM cadsolrefugo r"
                                " JOIN cadseq s ON s.auto = r.programa JOIN cadseq e ON e.auto = ?"
                                " WHERE s.posicao = e.posicao AND s.sequencia <= e.sequencia",
                                {programa});
        // The comparison is left to the database in numeric: 4.4 less 1.4 is exactly 3, so 3
        // pieces conclude the step, which a floating-point difference could miss.
        return f
            .Valor("SELECT ?::numeric >= greatest(?::numeric, ?::numeric) - ?::numeric",
                   {feito.toString(), quant.toString(), primeiro.toString(), rejeitado.toString()})
            .toBool();
    }
    FixtureProducao& f;
    bool porQuantidade, refugo;
};

TEST_F(ApontamentoOS, UmaInstrucaoConfereComARegraPassoAPasso)
{
    // The seed is fixed, so a failure can be repeated with the same data.
    std::mt19937 sorte(62);
    const QString posto = f->Posto(QStringLiteral("KR"), 0);
    const int os = f->Ordem();
    std::vector<int> posicoes;
    const int raiz = f->Posicao(os, 0, 4);
    posicoes.push_back(raiz);
    // Each new position hangs under one already created, which gives a tree of varying depth.
    // Quantities run from 1 to 6.2.
    for (int i = 0; i < 24; ++i)
        posicoes.push_back(f->Posicao(os, posicoes[sorte() % posicoes.size()], 1 + sorte() % 6 + (sorte() % 3) * 0.1));
    // The 12 lies above every position's quantity, so a first step can raise the need of the later
    // ones; 0 covers a finished booking that made nothing.
    const double quantidades[] = {0, 1, 2, 3, 4, 5, 6, 12};
    const double rejeitadas[] = {0.1, 0.2, 0.3, 0.7, 1, 1.4, 2, 4.4};
    for (int p : posicoes) {
        // From 0 to 4 steps, so positions without any step can occur.
        const int passos = sorte() % 5;
        for (int s = 1; s <= passos; ++s) {
            // The starting states are random and need not fit the executions: a form that wrongly
            // keeps or overwrites a column then differs from the reference.
            const int seq = f->Sequencia(p, s * 10, posto,
                                         {{QStringLiteral("status"), QStringList{"BL", "LB", "EX"}[sorte() % 3]},
                                          {QStringLiteral("concluido"), int(sorte() % 2)},
                                          {QStringLiteral("apont2"), QStringList{"", "O", "X"}[sorte() % 3]}});
            const int exes = sorte() % 4;
            for (int e = 0; e < exes; ++e) {
                const bool aberta = sorte() % 4 == 0;
                Execucao(seq, quantidades[sorte() % 8], aberta);
            }
            if (sorte() % 5 == 0)
                f->Refugo(seq, 1, 1, rejeitadas[sorte() % 8]);
        }
    }
    // Puts all steps and positions of the order into one text sorted by id, so a single comparison
    // covers everything; a null apont2 counts as empty.
    const QString sqlEstado = QStringLiteral(
        "SELECT string_agg(s.auto || ':' || s.concluido || s.status || coalesce(s.apont2, ''), ' ' ORDER BY s.auto)"
        " || ' | ' || (SELECT string_agg(auto || ':' || concluido, ' ' ORDER BY auto) FROM cadpos WHERE nrserv = ?)"
        " FROM cadseq s WHERE s.nrserv = ?");
    // Snapshot of the steps before any calculation. Each form has to start from it, because status
    // is sometimes kept and would otherwise carry over from the previous form.
    f->Sql(QStringLiteral(
               "CREATE TABLE inicio_seq AS SELECT auto, concluido, status, apont2 FROM cadseq WHERE nrserv = %1")
               .arg(os));
    // Rejects by time are left out, since the reference looks at them only when booking by
    // quantity.
    for (const auto& [porQuantidade, refugo] : {std::pair{false, false}, {true, false}, {true, true}}) {
        SCOPED_TRACE(porQuantidade ? (refugo ? "quantidade com refugo" : "quantidade") : "tempo");
        ctx->ctx.UsaRefugo = refugo;
        f->Sql("UPDATE cadseq s SET concluido = i.concluido, status = i.status, apont2 = i.apont2"
               " FROM inicio_seq i WHERE i.auto = s.auto");
        // 9 is never a result, so a position that a form fails to write stands out.
        f->Sql("UPDATE cadpos SET concluido = 9 WHERE nrserv = ?", {os});
        ReferenciaEstados ref(*f, porQuantidade, refugo);
        for (int p : posicoes)
            ref.AtualizaStatusSequencias(p);
        const QString esperado = Valor(sqlEstado, {os, os}).toString();

        f->Sql("UPDATE cadseq s SET concluido = i.concluido, status = i.status, apont2 = i.apont2"
               " FROM inicio_seq i WHERE i.auto = s.auto");
        f->Sql("UPDATE cadpos SET concluido = 9 WHERE nrserv = ?", {os});
        // The form for the whole order, one call for all positions; the same start is then given
        // to the form that works position by position.
        ModuloOS::AtualizaStatusSequenciasOS(ctx->ctx, os, porQuantidade);
        EXPECT_EQ(Valor(sqlEstado, {os, os}).toString(), esperado);

        f->Sql("UPDATE cadseq s SET concluido = i.concluido, status = i.status, apont2 = i.apont2"
               " FROM inicio_seq i WHERE i.auto = s.auto");
        f->Sql("UPDATE cadpos SET concluido = 9 WHERE nrserv = ?", {os});
        for (int p : posicoes)
            ModuloOS::AtualizaStatusSequencias(ctx->ctx, p, porQuantidade);
        EXPECT_EQ(Valor(sqlEstado, {os, os}).toString(), esperado);
        // the single question agrees with what was written
        const int algum =
            Valor("SELECT s.auto FROM cadseq s WHERE s.nrserv = ? AND s.apont2 = 'X' LIMIT 1", {os}).toInt();
        // The id is 0 when no step has only finished executions, and then there is nothing to ask.
        // Such a step is chosen because the quantity rule decides its concluido.
        if (algum) {
            const int pos = Valor("SELECT posicao FROM cadseq WHERE auto = ?", {algum}).toInt();
            EXPECT_EQ(ModuloOS::SequenciaConcluida(ctx->ctx, pos, algum, porQuantidade),
                      Valor("SELECT concluido FROM cadseq WHERE auto = ?", {algum}).toInt() == 1);
        }
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

} // namespace
