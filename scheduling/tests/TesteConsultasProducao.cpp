// The query, released-quantity, cost and time functions of positions and sequences.
#include "testkit/FixtureProducao.h"
#include "testkit/SuiteBanco.h"

#include <QSqlDatabase>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Fixture for tests of database functions that return a single value. Rows go in through f and
// results come back through Val, both on the same connection, and most expectations follow from
// quantities written right beside them.
class ConsultasProducaoTeste : public testkit::SuiteBancoAtualizado {
protected:
    // The base set-up runs first because f is built on the connection of the inherited db.
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        f = std::make_unique<FixtureProducao>(db->VariavelADODBConnection());
    }
    // f is released before the base class tears down, since it works on that connection.
    void TearDown() override
    {
        f.reset();
        SuiteBancoAtualizado::TearDown();
    }
    // Puts SELECT in front, so the caller passes a function call or an expression with its own
    // FROM part. The result stays a QVariant because many tests must tell null from 0.
    QVariant Val(const QString& expressao) { return f->Valor(QStringLiteral("SELECT ") + expressao); }
    std::unique_ptr<FixtureProducao> f;
};

// Checks the lookup functions on a small tree: a root with two children, one of which has a child
// without sequences. Unknown keys, empty positions and null arguments are part of the table, since
// each function answers them with its own choice of null, 0 or 1.
TEST_F(ConsultasProducaoTeste, PassosDesenhoFilhosApontadoEProximoPosto)
{
    const QString posto = f->Posto(QStringLiteral("C1"));
    const int os = f->Ordem();
    const int raiz = f->Posicao(os, 0, 10, {{"bruta", "DES-RAIZ"}});
    const int a = f->Posicao(os, raiz, 10, {{"bruta", "DES-A"}});
    f->Posicao(os, raiz, 5);
    // A position without sequences, and a grandchild of the root. It must not be counted in
    // get_qtd_posicoes for the root, which gives 2 for the direct children.
    const int semSequencias = f->Posicao(os, a, 1);
    const int a10 = f->Sequencia(a, 10, posto);
    // The second sequence on step 10 separates counting steps from counting rows: the second entry
    // of pega_auto_sequencia is a20, not this one.
    const int a10b = f->Sequencia(a, 10, posto);
    const int a20 = f->Sequencia(a, 20, posto);
    f->Execucao(a10, 5);
    // A running execution stays out of both quantity functions, so these 3 pieces appear in no
    // expected value.
    f->Execucao(a10, 3, {{"executando", 1}, {"fim", QVariant()}});
    // These 2 pieces separate the two functions: get_qtd_apontada_programa asks for an end and
    // gives 5, get_qtd_apontada_pc only asks that it is not running and gives 5 + 2 = 7.
    f->Execucao(a10, 2, {{"fim", QVariant()}}); // closed without an end
    // Booked on the other sequence of step 10. Taking the wrong one as first, or adding both,
    // would make the 7 jump to 100 or more.
    f->Execucao(a10b, 100);

    // An empty QVariant as the expected value stands for null, which is checked apart from 0 and
    // from empty text.
    const struct {
        QString expressao;
        QVariant esperado;
        // clang-format off
    } casos[] = {
        {QStringLiteral("get_primeira_operacao(%1, 5)").arg(a), 1},
        {QStringLiteral("get_primeira_operacao(%1, 10)").arg(a), 1},
        {QStringLiteral("get_primeira_operacao(%1, 15)").arg(a), 0},
        {QStringLiteral("get_primeira_operacao(%1, 10)").arg(semSequencias), 1},
        {QStringLiteral("pega_auto_sequencia(0, %1)").arg(a), QVariant()},
        {QStringLiteral("pega_auto_sequencia(-1, %1)").arg(a), QVariant()},
        {QStringLiteral("pega_auto_sequencia(1, %1)").arg(a), a10},
        {QStringLiteral("pega_auto_sequencia(2, %1)").arg(a), a20},
        {QStringLiteral("pega_auto_sequencia(3, %1)").arg(a), QVariant()},
        {QStringLiteral("pega_auto_sequencia(NULL, %1)").arg(a), QVariant()},
        {QStringLiteral("get_desenho_pai(%1)").arg(a), QStringLiteral("DES-A")},
        {QStringLiteral("get_desenho_pai(-7)"), QVariant()},
        {QStringLiteral("get_qtd_posicoes(%1, %2)").arg(os).arg(raiz), 2},
        {QStringLiteral("get_qtd_posicoes(%1, %2)").arg(os).arg(semSequencias), 0},
        {QStringLiteral("get_qtd_posicoes(%1, %2)").arg(os + 1).arg(raiz), 0},
        // finished only: not the running one, not the one without an end
        {QStringLiteral("get_qtd_apontada_programa(%1)").arg(a10), 5.0},
        {QStringLiteral("get_qtd_apontada_programa(-7)"), 0.0},
        {QStringLiteral("get_qtd_apontada_programa(NULL)"), 0.0},
        // first sequence (lowest step, then lowest key), every execution that is not running
        {QStringLiteral("get_qtd_apontada_pc(%1)").arg(a), 7.0},
        {QStringLiteral("get_qtd_apontada_pc(%1)").arg(semSequencias), 0.0},
        {QStringLiteral("get_prox_posto(%1)").arg(a), QStringLiteral("C1 - Posto C1")},
        {QStringLiteral("get_prox_posto(%1)").arg(semSequencias), QVariant()},
    };
    // clang-format on
    for (const auto& c : casos) {
        const QVariant v = Val(c.expressao);
        // Nullness is compared first because a null and an empty text both turn into an empty
        // string in the comparison below.
        EXPECT_EQ(v.isNull(), c.esperado.isNull()) << qPrintable(c.expressao);
        if (!c.esperado.isNull()) {
            // Comparing as text lets keys, quantities and descriptions share one table whatever
            // type the function returns.
            EXPECT_EQ(v.toString(), c.esperado.toString()) << qPrintable(c.expressao);
        }
    }
    // the text results compare without regard to case, as the columns do
    EXPECT_TRUE(Val(QStringLiteral("get_desenho_pai(%1) = 'des-a'").arg(a)).toBool());
}

// Checks the percentage done of a position, by quantity or by time, and of a whole order. The
// positions share one order but have separate sequences, so each one shows a rule of its own.
TEST_F(ConsultasProducaoTeste, PercentuaisDePosicaoEOrdem)
{
    const QString normal = f->Posto(QStringLiteral("P1"), 1);
    const QString fora = f->Posto(QStringLiteral("P3"), 3);
    const QString expedicao = f->Posto(QStringLiteral("P2"), 2);
    const int os = f->Ordem();

    // by quantity: 5 pieces, two sequences, 15 booked
    const int q = f->Posicao(os, 0, 5);
    f->Execucao(f->Sequencia(q, 10, normal), 10);
    const int q20 = f->Sequencia(q, 20, fora);
    f->Execucao(q20, 5);
    f->Execucao(q20, 7, {{"executando", 1}});

    // by time: only outside services
    const int s = f->Posicao(os, q, 4);
    // By time this gives 0, because outside services carry no time of their own, while by quantity
    // the 4 of 4 pieces give 100.
    f->Execucao(f->Sequencia(s, 10, fora, {{"tempo", 10}}), 4);

    // by time: 2 × 30 planned minutes; 30 finished + 15 running; shipping left out
    const int t = f->Posicao(os, q, 2);
    // By time the running execution counts too: 30 + 15 of 60 minutes is 75 percent. Without it
    // the result would be 50.
    const int t10 = f->Sequencia(t, 10, normal, {{"tempo", 30}});
    f->Execucao(t10, 1, {{"inicio", "2024-03-04 08:00:00"}, {"fim", "2024-03-04 08:30:00"}});
    f->Execucao(t10, 0, {{"executando", 1}, {"inicio", "2024-03-04 08:30:00"}, {"fim", "2024-03-04 08:45:00"}});
    f->Execucao(f->Sequencia(t, 20, expedicao, {{"tempo", 30}}), 1);

    // nothing planned: the executed value stands for it
    const int z = f->Posicao(os, q, 0);
    // With quantity 0 the plan is 0 as well. The executed value then serves as the plan, which
    // gives 100 and avoids a division by zero.
    f->Execucao(f->Sequencia(z, 10, normal), 3);

    const struct {
        int posicao;
        int porTempo;
        double esperado;
    } casos[] = {
        {q, 0, 150}, {s, 1, 0}, {s, 0, 100}, {t, 1, 75}, {t, 0, 50}, {z, 0, 100}, {z, 1, 100}, {-7, 0, 0}, {-7, 1, 0},
    };
    // The key -7 matches no position and gives 0 in both modes, not null.
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(
            Val(QStringLiteral("get_posicao_percentual(%1, %2)").arg(c.posicao).arg(c.porTempo)).toDouble(), c.esperado)
            << c.posicao << " por tempo " << c.porTempo;

    // One position at 100 and one at 50 percent give 75 for the order.
    const int os2 = f->Ordem();
    const int cem = f->Posicao(os2, 0, 2);
    f->Execucao(f->Sequencia(cem, 10, normal), 2);
    const int cinquenta = f->Posicao(os2, cem, 2);
    f->Execucao(f->Sequencia(cinquenta, 10, normal), 1);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("get_os_percentual(%1, 0)").arg(os2)).toDouble(), 75);
    // An order without positions has nothing to average and gives null, unlike an unknown
    // position, which gives 0.
    EXPECT_TRUE(Val(QStringLiteral("get_os_percentual(%1, 0)").arg(f->Ordem())).isNull());
}

// Checks how many pieces a sequence may still work on. The amount available comes from the
// children, from the position itself or from the step before, and what is already done is taken
// off. The same cases then check the procedure that stores this value for a whole tree.
TEST_F(ConsultasProducaoTeste, QuantidadeLiberada)
{
    const QString normal = f->Posto(QStringLiteral("L1"), 1);
    const QString expedicao = f->Posto(QStringLiteral("L2"), 2);
    const QString fora = f->Posto(QStringLiteral("L3"), 3);
    // The second argument marks units counted in whole pieces. PC has it and KG does not, which
    // decides between 7 and 7.5 in the last cases.
    f->Unidade(QStringLiteral("PC"), 1);
    f->Unidade(QStringLiteral("KG"), 0);
    // The lambdas below capture by reference and run only when the loop calls monta.
    FixtureProducao& x = *f;

    const struct {
        const char* nome;
        std::function<int()> monta; // the sequence asked about
        double esperado;
        // clang-format off
    } casos[] = {
        {"filhos 20 e 10 com 20 e 4 no último passo, 1 feito",
         [&] {
             // The child that allows the least decides. The first allows 20 / 20 × 10 = 10 and the
             // second (3 + 1) / 10 × 10 = 4, running pieces included; less the 1 done this leaves
             // 3. The 3 pieces on the first child's step 10 are ignored because only its last step
             // counts.
             const int os = x.Ordem();
             const int pai = x.Posicao(os, 0, 10);
             const int c1 = x.Posicao(os, pai, 20);
             x.Execucao(x.Sequencia(c1, 10, normal), 3);
             x.Execucao(x.Sequencia(c1, 20, normal), 20);
             const int c2 = x.Posicao(os, pai, 10);
             const int c2s = x.Sequencia(c2, 10, normal);
             x.Execucao(c2s, 3);
             x.Execucao(c2s, 1, {{"executando", 1}, {"fim", QVariant()}});
             const int s = x.Sequencia(pai, 10, normal);
             x.Execucao(s, 1);
             return s;
         },
         3},
        {"filho de quantidade 0",
         [&] {
             // A child with quantity 0 gives no ratio to work with, so nothing is released.
             const int os = x.Ordem();
             const int pai = x.Posicao(os, 0, 10);
             x.Posicao(os, pai, 0);
             return x.Sequencia(pai, 10, normal);
         },
         0},
        {"filho sem sequências",
         [&] {
             // A child without sequences has no last step that could have finished pieces, so
             // nothing is released.
             const int os = x.Ordem();
             const int pai = x.Posicao(os, 0, 10);
             x.Posicao(os, pai, 5);
             return x.Sequencia(pai, 10, normal);
         },
         0},
        {"primeira sem filhos: a posição menos o terminado",
         [&] {
             // From 8 pieces go 3 finished and 2 scrapped. The scrap entry with 1 counts its last
             // amount, 1, the entry with 0 counts the amount before it, also 1, and the entry with
             // 2 counts nothing. The running 2 stay out.
             const int os = x.Ordem();
             const int p = x.Posicao(os, 0, 8);
             const int s = x.Sequencia(p, 10, normal);
             x.Execucao(s, 3);
             x.Execucao(s, 2, {{"executando", 1}});
             x.Refugo(s, 1, 9, 1);
             x.Refugo(s, 0, 1, 9);
             x.Refugo(s, 2, 50, 50);
             return s;
         },
         3},
        {"expedição conta também as que estão rodando",
         [&] {
             // At shipping the running pieces count as done: 8 - 3 - 2 and less 1 of scrap leaves
             // 2. At a normal workstation the same bookings would leave 4.
             const int os = x.Ordem();
             const int p = x.Posicao(os, 0, 8);
             const int s = x.Sequencia(p, 10, expedicao);
             x.Execucao(s, 3);
             x.Execucao(s, 2, {{"executando", 1}});
             x.Refugo(s, 1, 9, 1);
             return s;
         },
         2},
        {"serviço externo: o enviado é o feito",
         [&] {
             // The step before finished 10 and 4 were sent out, which leaves 6. The item of 2
             // marked 0 and the 5 booked on the service itself must not reduce it.
             const int os = x.Ordem();
             const int p = x.Posicao(os, 0, 20);
             x.Execucao(x.Sequencia(p, 10, normal), 10);
             const int s = x.Sequencia(p, 20, fora);
             x.ItemServico(s, 4, 1);
             x.ItemServico(s, 2, 0);
             x.Execucao(s, 5);
             return s;
         },
         6},
        {"depois de um serviço externo: retornos não faturados e envios negativos",
         [&] {
             // Of the returns only the 6 not billed count. The negative send takes off 2 and the
             // piece already done 1, which leaves 3; the billed return of 3 and the positive send
             // of 5 have no part.
             const int os = x.Ordem();
             const int p = x.Posicao(os, 0, 20);
             const int servico = x.Sequencia(p, 10, fora);
             x.ItemServico(servico, -6, 0, 0);
             x.ItemServico(servico, -3, 0, 1);
             x.ItemServico(servico, -2, 1);
             x.ItemServico(servico, 5, 1);
             const int s = x.Sequencia(p, 20, normal);
             x.Execucao(s, 1);
             return s;
         },
         3},
        {"antecessor: só o que não está rodando, passo anterior mais alto",
         [&] {
             // The step before 20 is 10, the highest one below it. Its 9 closed pieces are
             // available; the 4 running, the 40 on step 5 and the piece on step 30 are not.
             const int os = x.Ordem();
             const int p = x.Posicao(os, 0, 50);
             x.Execucao(x.Sequencia(p, 5, normal), 40);
             const int antes = x.Sequencia(p, 10, normal);
             x.Execucao(antes, 9);
             x.Execucao(antes, 4, {{"executando", 1}});
             x.Execucao(x.Sequencia(p, 30, normal), 1);
             return x.Sequencia(p, 20, normal);
         },
         9},
        {"passos iguais: o antecessor é o de menor chave",
         [&] {
             // Both earlier sequences are on step 10. The first one created is taken as the
             // predecessor, so the answer is 5 and not 9.
             const int os = x.Ordem();
             const int p = x.Posicao(os, 0, 50);
             x.Execucao(x.Sequencia(p, 10, normal), 5);
             x.Execucao(x.Sequencia(p, 10, normal), 9);
             return x.Sequencia(p, 20, normal);
         },
         5},
        {"mais feito que disponível",
         [&] {
             // With 2 available and 5 done the difference is -3, and the function stops at 0.
             const int os = x.Ordem();
             const int p = x.Posicao(os, 0, 50);
             x.Execucao(x.Sequencia(p, 10, normal), 2);
             const int s = x.Sequencia(p, 20, normal);
             x.Execucao(s, 5);
             return s;
         },
         0},
        {"unidade de peças inteiras: 7,5 vira 7",
         [&] {
             // The child allows 3 / 4 × 10 = 7.5, which is cut down, not rounded up. The unit is
             // written in lower case to show that it still matches PC.
             const int os = x.Ordem();
             const int pai = x.Posicao(os, 0, 10, {{"unidade", "pc"}});
             const int filho = x.Posicao(os, pai, 4);
             x.Execucao(x.Sequencia(filho, 10, normal), 3);
             return x.Sequencia(pai, 10, normal);
         },
         7},
        {"unidade fracionada fica 7,5",
         [&] {
             // Same numbers as the case before, so the unit is the only reason for the different
             // result.
             const int os = x.Ordem();
             const int pai = x.Posicao(os, 0, 10, {{"unidade", "KG"}});
             const int filho = x.Posicao(os, pai, 4);
             x.Execucao(x.Sequencia(filho, 10, normal), 3);
             return x.Sequencia(pai, 10, normal);
         },
         7.5},
        {"sequência que não existe", [] { return -7; }, 0},
    };
    // clang-format on
    std::vector<int> programas;
    for (const auto& c : casos) {
        // monta writes new rows each time it runs, so it is called once per case and its key is
        // kept in programas, at the same index as the case.
        const int programa = c.monta();
        programas.push_back(programa);
        const QVariant v = Val(QStringLiteral("get_qtd_liberada_programa(%1)").arg(programa));
        EXPECT_FALSE(v.isNull()) << c.nome;
        EXPECT_DOUBLE_EQ(v.toDouble(), c.esperado) << c.nome;
    }
    EXPECT_EQ(f->Valor(QStringLiteral("SELECT pg_typeof(get_qtd_liberada_programa(-7))::text")).toString(),
              QStringLiteral("numeric"));

    // Refreshing a position's quantities works the released quantities of its whole subtree out
    // at once: over every case above it must store what the function gives, sequence by sequence.
    // The quantities per unit reproduce today's quantities, so the cases' answers still hold.
    f->Sql(QStringLiteral("UPDATE cadpos c SET qtdunit = CASE WHEN c.pai = 0 THEN c.quant "
                          "ELSE coalesce(c.quant / nullif((SELECT p.quant FROM cadpos p WHERE p.auto = c.pai), 0), 0) END"));
    // Builds each position's path from the root out of keys padded to six digits, so 12 under 7
    // becomes 000007.000012. Padding makes the text sort like the numbers, and a subtree shares
    // the path of its top as a prefix.
    f->Sql(QStringLiteral("WITH RECURSIVE t AS (SELECT auto, lpad(auto::text, 6, '0') AS h FROM cadpos WHERE pai = 0 "
                          "UNION ALL SELECT c.auto, t.h || '.' || lpad(c.auto::text, 6, '0') FROM cadpos c "
                          "JOIN t ON c.pai = t.auto) UPDATE cadpos SET hierarquia = t.h FROM t WHERE cadpos.auto = t.auto"));
    // Released quantities do not go below 0, so -1 marks a row that the refresh did not reach.
    f->Sql(QStringLiteral("UPDATE cadseq SET qtdliberada = -1"));
    // Only the roots are refreshed; the positions below them must be covered by the same call.
    f->Sql(QStringLiteral("SELECT PPOSICAO_ATUALIZA_QUANTIDADE(auto) FROM cadpos WHERE pai = 0"));
    // IS DISTINCT FROM also counts a stored null as a difference, which a plain <> would let pass.
    EXPECT_EQ(Val(QStringLiteral("count(*) FROM cadseq WHERE qtdliberada IS DISTINCT FROM "
                                 "get_qtd_liberada_programa(auto)"))
                  .toInt(),
              0);
    EXPECT_GT(Val(QStringLiteral("count(*) FROM cadseq")).toInt(), 25);
    // The loop stops one short because the last case asks about a key with no row in cadseq, so
    // there is no stored value to read.
    for (std::size_t i = 0; i + 1 < std::size(casos); ++i)
        EXPECT_DOUBLE_EQ(f->Valor(QStringLiteral("SELECT qtdliberada FROM cadseq WHERE auto = ?"), {programas[i]})
                             .toDouble(),
                         casos[i].esperado)
            << casos[i].nome;
}

// Adds what the order already has in quantfat to the entries of its root position: 4 + 3 + 2.5 =
// 9.5. The 7 on the child must not count.
TEST_F(ConsultasProducaoTeste, TotalLiberadoParaFaturamento)
{
    const int os = f->Ordem({{"quantfat", 4}});
    const int raiz = f->Posicao(os, 0, 10);
    const int filho = f->Posicao(os, raiz, 10);
    for (const auto& [posicao, quant] : {std::pair{raiz, 3.0}, std::pair{raiz, 2.5}, std::pair{filho, 7.0}})
        f->Insere(QStringLiteral("cadfattez"), {{"autopos", posicao}, {"quant", quant}});
    const int semNada = f->Ordem();
    f->Posicao(semNada, 0, 10);

    EXPECT_DOUBLE_EQ(Val(QStringLiteral("total_liberado_os_tornavo(%1)").arg(os)).toDouble(), 9.5);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("total_liberado_os_tornavo(%1)").arg(semNada)).toDouble(), 0);
    const QVariant desconhecida = Val(QStringLiteral("total_liberado_os_tornavo(-7)"));
    EXPECT_FALSE(desconhecida.isNull());
    EXPECT_DOUBLE_EQ(desconhecida.toDouble(), 0);
}

// Checks planned and executed cost and time, each given per piece of the root position. Planned
// values come from times, rates and material, executed ones from bookings and issued material. The
// four functions are then run on the same edge cases: quantity 0, no root and a null argument.
TEST_F(ConsultasProducaoTeste, CustosETemposProgramadosEExecutados)
{
    const QString normal = f->Posto(QStringLiteral("K1"), 1);
    const QString fora = f->Posto(QStringLiteral("K3"), 3);
    f->Insere(QStringLiteral("cadtrat"), {{"codigo", 77}, {"descricao", "Zincagem"}}, QStringLiteral("codigo"));

    // 10 pieces: 6 min a piece at 30 an hour, 2 units of material at 1.5, outside service 0.8
    const int os = f->Ordem();
    const int raiz = f->Posicao(os, 0, 10);
    // Planned cost of this step is 6 minutes at 30 an hour, 3 a piece.
    const int s1 = f->Sequencia(raiz, 10, normal, {{"tempo", 6}, {"custo", 30}});
    // An outside service costs its unit price. Its 5 minutes must not show up in the planned time,
    // which stays at 6.
    const int servico = f->Sequencia(raiz, 20, fora, {{"tempo", 5}, {"codtrat", 77}, {"vlrunit", 0.8}});
    // The planned cost uses quantity × value, 3 a piece, while the executed cost uses the issued
    // 3.5, which is for the whole order.
    f->Insere(QStringLiteral("cadositem"), {{"autopos", raiz}, {"quant", 2}, {"valor", 1.5}, {"valorbaixado", 3.5}});
    // material the customer supplies counts only when issued
    const int cliente = f->Posicao(os, raiz, 1, {{"mpforcliente", 1}});
    // The value of 100 would stand out in the planned cost if it were counted; the issued 2 goes
    // into the executed cost.
    f->Insere(QStringLiteral("cadositem"), {{"autopos", cliente}, {"quant", 1}, {"valor", 100}, {"valorbaixado", 2}});
    // 10.5 minutes at 60 an hour; the running one and the outside service's time do not count
    f->Execucao(s1, 4, {{"inicio", "2024-03-04 08:00:00"}, {"fim", "2024-03-04 08:10:30"}, {"custohora", 60}});
    f->Execucao(s1, 1, {{"executando", 1}, {"custohora", 60}});
    // With a rate of 0 this booking adds no time cost, but its 4 pieces × 0.8 add 3.2 for the
    // service.
    f->Execucao(servico, 4, {{"custohora", 0}});

    // Made up of 3 for the work, 3 for the material and 0.8 for the outside service.
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("get_custo_programado(%1)").arg(os)).toDouble(), 6.8);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("get_tempo_programado(%1)").arg(os)).toDouble(), 6);
    // (10.5 + 3.5 + 2 + 0.8 × 4) / 10
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("get_custo_executado(%1)").arg(os)).toDouble(), 1.92);
    // The 10.5 minutes of the one closed booking at a normal workstation, spread over 10 pieces.
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("get_tempo_executado(%1)").arg(os)).toDouble(), 1.05);

    // an outside service with nothing booked adds nothing to the executed cost
    const int semApontamento = f->Ordem();
    f->Sequencia(f->Posicao(semApontamento, 0, 1), 10, fora, {{"codtrat", 77}, {"vlrunit", 5}});
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("get_custo_executado(%1)").arg(semApontamento)).toDouble(), 0);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("get_custo_programado(%1)").arg(semApontamento)).toDouble(), 5);

    // root quantity 0 gives 0 and no root gives null, from all four
    const int zero = f->Ordem();
    f->Sequencia(f->Posicao(zero, 0, 0), 10, normal, {{"tempo", 6}, {"custo", 30}});
    const int semRaiz = f->Ordem();
    // The parent given here belongs to another order, so this order has a position but none with
    // pai 0, and there is no quantity to divide by.
    f->Sequencia(f->Posicao(semRaiz, raiz, 3), 10, normal, {{"tempo", 6}, {"custo", 30}});
    for (const char* funcao :
         {"get_custo_programado", "get_tempo_programado", "get_custo_executado", "get_tempo_executado"}) {
        const QVariant z = Val(QStringLiteral("%1(%2)").arg(QLatin1String(funcao)).arg(zero));
        EXPECT_FALSE(z.isNull()) << funcao;
        EXPECT_DOUBLE_EQ(z.toDouble(), 0) << funcao;
        EXPECT_TRUE(Val(QStringLiteral("%1(%2)").arg(QLatin1String(funcao)).arg(semRaiz)).isNull()) << funcao;
        EXPECT_TRUE(Val(QStringLiteral("%1(NULL)").arg(QLatin1String(funcao))).isNull()) << funcao;
    }

    // an execution closed without an end counts up to the statement's server time
    const int aberta = f->Ordem();
    const int sa = f->Sequencia(f->Posicao(aberta, 0, 2), 10, normal);
    // Started 90 min 20 s ago for a root of 2 pieces, so the time is a little over 45 minutes a
    // piece. The end is null and executando is 0, which makes it closed and still without an end.
    f->Sql(QStringLiteral("INSERT INTO cadexe (programa, posto, quant, executando, inicio, fim, custohora) "
                          "VALUES (?, ?, 1, 0, localtimestamp - interval '90 minutes 20 seconds', NULL, 30)"),
           {sa, normal});
    // The expected values are worked out in the same statement as the function calls, so both
    // sides use the same server time and the test does not depend on how long it runs. The check
    // for more than 45 keeps two equal but wrong values, such as 0, from passing.
    const QString comparacao =
        QStringLiteral(
            "SELECT get_tempo_executado(%1) = round((datediff('s', e.inicio, getdate()) / 60.0 / 2)::float8, 3) "
            "   AND get_custo_executado(%1) = round((datediff('s', e.inicio, getdate()) / 60.0 * 30 / 60 / 2)::float8, "
            "3) "
            "   AND get_tempo_executado(%1) > 45 FROM cadexe e WHERE e.programa = %2")
            .arg(aberta)
            .arg(sa);
    EXPECT_TRUE(f->Valor(comparacao).toBool());

    // half away from zero: 2.0025 gives 2.003 (half to even would give 2.002)
    const int meio = f->Ordem();
    // The order has material and no sequence, so the cost is the material value alone and reaches
    // the rounding unchanged.
    f->Insere(QStringLiteral("cadositem"), {{"autopos", f->Posicao(meio, 0, 1)}, {"quant", 1}, {"valor", 2.0025}});
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("get_custo_programado(%1)").arg(meio)).toDouble(), 2.003);
}

} // namespace
