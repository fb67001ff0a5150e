// The position tree on the server: paths and stages, quantities down a subtree, the ancestors of
// a position; standard routings, outside-service marks and material links.
#include "ReferenciaHierarquia.h"
#include "dbmaint/InstaladorObjetos.h"
#include "serviceorders/RegistroServiceorders.h"
#include "testkit/FixtureProducao.h"
#include "testkit/SuiteBanco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

// Each test builds a small tree through f, runs one server function by SQL and reads rows back on
// the same connection. The helpers fold a whole order into one string, so a single comparison
// covers its rows and a failure prints them side by side. Most tests number the tree with
// pmontahierarquiaposicao first, because the quantity and child functions find a subtree by its
// path; where paths are set by hand, the test needs a tree that the numbering would change.
class HierarquiaPosicaoTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the next line takes the connection from db.
        SuiteBancoAtualizado::SetUp();
        f = std::make_unique<FixtureProducao>(db->VariavelADODBConnection());
    }
    void TearDown() override
    {
        // The fixture works on db's connection, so it is released before the base class tears the
        // database side down.
        f.reset();
        SuiteBancoAtualizado::TearDown();
    }
    // The argument is whatever follows SELECT, so it may carry its own FROM and WHERE, as in
    // "quant FROM cadpos WHERE auto = 5". Nothing is bound here; callers put keys and numbers into
    // the text with arg().
    QVariant Val(const QString& expressao) { return f->Valor(QStringLiteral("SELECT ") + expressao); }
    // auto:pai:path:stage of every position of the order, by key
    QString Estado(int os)
    {
        // The coalesce calls keep rows in the result: in PostgreSQL one NULL makes the whole
        // concatenation NULL, and string_agg skips NULLs, so a position without a parent or a path
        // would vanish from the comparison. With them it shows as, say, 12:-:-:0.
        return f
            ->Valor(
                QStringLiteral("SELECT string_agg(auto || ':' || coalesce(pai::text, '-') || ':' "
                               "|| coalesce(hierarquia, '-') || ':' || coalesce(etapa::text, '-'), ' ' ORDER BY auto) "
                               "FROM cadpos WHERE nrserv = ?"),
                {os})
            .toString();
    }
    // Meant for statements a test expects to be refused: the failure comes back as false with the
    // server's text, so the test can go on and check what the refusal left behind.
    bool Executa(const QString& sql, QString* erro = nullptr)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        const bool ok = q.exec(sql);
        // The text is written on failure alone; after a success the caller's string keeps what it
        // held.
        if (!ok && erro)
            *erro = q.lastError().databaseText();
        return ok;
    }
    // The order is that of creation and not of the path, so the n-th word belongs to the n-th
    // position the test made, with a dash for one without a path.
    QString Caminhos(int os)
    {
        return f
            ->Valor(QStringLiteral(
                        "SELECT string_agg(coalesce(hierarquia, '-'), ' ' ORDER BY auto) FROM cadpos WHERE nrserv = ?"),
                    {os})
            .toString();
    }
    // Holds no connection of its own: it is built on db's in SetUp and must not outlive it.
    std::unique_ptr<FixtureProducao> f;
};

// The expected result comes from a reference function run on the same starting rows, so trees no
// one would write by hand can be checked: loops, orphans, foreign parents and mixed old paths. It
// proves that the two agree; the next test pins down the actual numbers.
TEST_F(HierarquiaPosicaoTeste, NumeracaoIgualAoLacoOriginalEmArvoresAleatorias)
{
    // The reference is called below through pg_temp, the schema private to a session, so
    // installing and calling it must stay on one connection.
    f->Sql(QLatin1String(kReferenciaMontaHierarquia));
    // The seed is fixed and the numbers are taken with %, not with a library distribution, so the
    // same trees come out on each run. One more or one fewer call to gerador changes all the trees
    // after it.
    std::mt19937 gerador(20240304);
    // The sizes stand on both sides of 10 and 100, where a child number can gain a digit and with
    // it the width of the path parts.
    const int tamanhos[] = {1, 2, 3, 5, 9, 10, 11, 17, 40, 99, 100, 150, 260, 500};
    // The codes repeat and differ in case, and one is NULL, so ties, case and missing values all
    // play a part in the ordering. The list's length is the 7 of the modulus below.
    const char* const brutas[] = {"A", "b", "B", "C", "d10", "D2", nullptr};
    // Old paths matter because a numbering may sort by them: none, empty, padded, unpadded and of
    // different depths. The modulus 8 below must follow this list's length.
    const char* const velhos[] = {nullptr, "", "1", "01", "01.02", "1.1", "02.01.03", "9"};
    int casos = 0;
    for (int n : tamanhos) {
        for (int ordem : {0, 1, 2}) {
            SCOPED_TRACE(QStringLiteral("n=%1 ordem=%2").arg(n).arg(ordem).toStdString());
            const int os = f->Ordem();
            const int outra = f->Ordem();
            const int estranha = f->Posicao(outra, 0, 1);
            QVector<int> autos;
            for (int i = 0; i < n; ++i) {
                const char* bruta = brutas[gerador() % 7];
                const char* velho = velhos[gerador() % 8];
                // All positions are made before any parent is set, because a parent may be a
                // position with a later key, which does not exist yet at this point.
                autos << f->Posicao(os, 0, 1,
                                    {{"bruta", bruta ? QVariant(QString::fromLatin1(bruta)) : QVariant()},
                                     {"hierarquia", velho ? QVariant(QString::fromLatin1(velho)) : QVariant()}});
            }
            // one root somewhere; the others under earlier or any positions, orphans, no parent
            const int raiz = static_cast<int>(gerador() % n);
            // Gathers one (key, parent) row per position, so a single UPDATE sets the whole tree.
            QStringList pares;
            for (int i = 0; i < n; ++i) {
                QString pai;
                // Out of 100: 75 go under an earlier position, 10 under any, 5 under another
                // order's, 5 get no parent and 5 a key that does not exist. The first position has
                // none before it, so for it a draw of 40 falls through to the second case and may
                // even pick the position itself.
                const int sorte = static_cast<int>(gerador() % 100);
                if (i == raiz)
                    pai = QStringLiteral("0");
                else if (sorte < 75 && i > 0)
                    pai = QString::number(autos[gerador() % i]);
                else if (sorte < 85)
                    pai = QString::number(autos[gerador() % n]); // may close a loop
                else if (sorte < 90)
                    pai = QString::number(estranha); // a position of another order
                else if (sorte < 95)
                    pai = QStringLiteral("NULL");
                else
                    pai = QString::number(900000000 + i); // deleted
                if (i != raiz && pai == QLatin1String("0"))
                    pai = QStringLiteral("NULL");
                // The cast gives a NULL parent the integer type too, so the column fits cadpos.pai
                // whatever the mix of rows.
                pares << QStringLiteral("(%1, %2::integer)").arg(autos[i]).arg(pai);
            }
            // Setting the parents in one statement lets loops and links to later positions appear
            // at once, with no half-built tree in between.
            f->Sql(
                QStringLiteral("UPDATE cadpos SET pai = v.pai FROM (VALUES %1) v(auto, pai) WHERE cadpos.auto = v.auto")
                    .arg(pares.join(QStringLiteral(", "))));
            // Both functions must start from the same rows, and the reference overwrites them, so
            // the state is put aside first. The parent is kept as well as path and stage, because
            // numbering moves orphans under the root.
            f->Sql(QStringLiteral(
                       "CREATE TEMP TABLE copia AS SELECT auto, pai, hierarquia, etapa FROM cadpos WHERE nrserv = %1")
                       .arg(os));
            f->Sql(QStringLiteral("SELECT pg_temp.ref_monta_hierarquia(%1, %2)").arg(os).arg(ordem));
            const QString esperado = Estado(os);
            f->Sql(QStringLiteral("UPDATE cadpos SET pai = c.pai, hierarquia = c.hierarquia, etapa = c.etapa "
                                  "FROM copia c WHERE cadpos.auto = c.auto"));
            // The table lives as long as the session and the next round creates it under the same
            // name, so it has to go here.
            f->Sql(QStringLiteral("DROP TABLE copia"));
            f->Sql(QStringLiteral("SELECT pmontahierarquiaposicao(%1, %2)").arg(os).arg(ordem));
            EXPECT_EQ(Estado(os), esperado);
            // again on the numbered order with some stages gone stale: those are mended, and the
            // rows already right are not written again
            f->Sql(QStringLiteral("UPDATE cadpos SET etapa = etapa + 7 WHERE nrserv = %1 AND auto % 3 = 0").arg(os));
            // PostgreSQL stamps a row version with the transaction that wrote it, in xmin, and an
            // UPDATE makes a new version even when the values stay the same. Comparing xmin
            // therefore shows needless writes that comparing values would miss. Keys divisible by
            // 3 are left out, since those are the rows spoiled above.
            const QString versoes = QStringLiteral("SELECT string_agg(auto || ':' || xmin, ' ' ORDER BY auto) FROM "
                                                   "cadpos WHERE nrserv = ? AND auto % 3 <> 0");
            const QString antes = f->Valor(versoes, {os}).toString();
            f->Sql(QStringLiteral("SELECT pmontahierarquiaposicao(%1, %2)").arg(os).arg(ordem));
            EXPECT_EQ(Estado(os), esperado);
            EXPECT_EQ(f->Valor(versoes, {os}).toString(), antes);
            ++casos;
        }
    }
    // 14 sizes times 3 orderings; changing either list means changing this number.
    EXPECT_EQ(casos, 42);
}

// Small trees whose paths can be worked out by hand, for the rules the random comparison cannot
// spell out: how wide a path part is, what a stage counts, where orphans go and when the numbering
// is refused.
TEST_F(HierarquiaPosicaoTeste, LarguraEtapasOrfaosEVariasRaizes)
{
    // 12 children of 3 children each: width 2, stages 2, 1, 0
    const int os = f->Ordem();
    const int raiz = f->Posicao(os, 0, 1, {{"bruta", "R"}});
    QVector<int> filhos, netos;
    for (int i = 0; i < 12; ++i) {
        // The drawing codes run backwards, from L for the first child to A for the twelfth, so
        // ordering by creation and ordering by code give opposite results.
        filhos << f->Posicao(os, raiz, 1, {{"bruta", QString(QChar('L' - i))}});
        for (int j = 0; j < 3; ++j)
            netos << f->Posicao(os, filhos.last(), 1, {{"bruta", QString::number(j)}});
    }
    f->Sql(QStringLiteral("SELECT pmontahierarquiaposicao(%1, 2)").arg(os));
    // A NULL path or stage makes the whole text NULL, which reads as an empty string and fails the
    // comparison.
    auto linha = [&](int auto_) {
        return f->Valor(QStringLiteral("SELECT hierarquia || '/' || etapa FROM cadpos WHERE auto = ?"), {auto_})
            .toString();
    };
    // The stage is the height above the leaves: the root has two levels below it, a child one, a
    // grandchild none. The root is written 01 although it stands alone, since the family of 12
    // sets two digits for the whole order.
    EXPECT_EQ(linha(raiz), "01/2");
    EXPECT_EQ(linha(filhos[0]), "01.01/1");
    EXPECT_EQ(linha(filhos[11]), "01.12/1");
    EXPECT_EQ(linha(netos[0]), "01.01.01/0");
    // The grandchildren are stored three to a child, so index 35 is 11 × 3 + 2: the third child of
    // the twelfth.
    EXPECT_EQ(linha(netos[35]), "01.12.03/0");
    // by drawing code the children come in the reverse order of creation
    f->Sql(QStringLiteral("SELECT pmontahierarquiaposicao(%1, 0)").arg(os));
    // The child made last has code A, so it moves from 01.12 to 01.01. Its own children are coded
    // 0, 1 and 2 in order of creation, so the last of them stays third.
    EXPECT_EQ(linha(filhos[11]), "01.01/1");
    EXPECT_EQ(linha(netos[35]), "01.01.03/0");

    // positions without a parent count as one family for the width, and stay unnumbered
    const int largura = f->Ordem();
    const int r2 = f->Posicao(largura, 0, 1);
    const int filho = f->Posicao(largura, r2, 1);
    for (int i = 0; i < 10; ++i)
        f->Posicao(largura, 0, 1, {{"pai", QVariant()}});
    // Sets the parent to NULL outright for everything except the root and its child, which leaves
    // the ten positions the width rule is about.
    f->Sql(QStringLiteral("UPDATE cadpos SET pai = NULL WHERE nrserv = %1 AND auto NOT IN (%2, %3)")
               .arg(largura)
               .arg(r2)
               .arg(filho));
    f->Sql(QStringLiteral("SELECT pmontahierarquiaposicao(%1, 2)").arg(largura));
    // The root has one child, which alone would need one digit; the ten positions without a parent
    // make the largest family ten and so force two.
    EXPECT_EQ(linha(filho), "01.01/0");
    EXPECT_EQ(
        Val(QStringLiteral("count(*) FROM cadpos WHERE nrserv = %1 AND hierarquia IS NULL AND etapa = 0").arg(largura))
            .toInt(),
        10);

    // a position whose parent was deleted goes under the root: first under Ordem 1, by creation under 2
    for (int ordem : {1, 2}) {
        const int o = f->Ordem();
        const int r = f->Posicao(o, 0, 1, {{"bruta", "R"}, {"hierarquia", "1"}});
        const int a = f->Posicao(o, r, 1, {{"bruta", "A"}, {"hierarquia", "1.1"}});
        // The old path 1.9 would place it after its siblings, and it is created between A and B,
        // so its new number tells which of the two orderings was used.
        const int orfa = f->Posicao(o, 900000001, 1, {{"bruta", "Z"}, {"hierarquia", "1.9"}});
        const int b = f->Posicao(o, r, 1, {{"bruta", "B"}, {"hierarquia", "1.2"}});
        f->Sql(QStringLiteral("SELECT pmontahierarquiaposicao(%1, %2)").arg(o).arg(ordem));
        EXPECT_EQ(Val(QStringLiteral("pai FROM cadpos WHERE auto = %1").arg(orfa)).toInt(), r);
        // Read in order of creation: root, A, orphan, B. Ordem 1 gives the orphan 1.1 and pushes A
        // and B to 1.2 and 1.3, whatever its old path said; Ordem 2 leaves it second, where it was
        // made.
        EXPECT_EQ(Caminhos(o), ordem == 1 ? "1 1.2 1.1 1.3" : "1 1.1 1.2 1.3") << ordem;
        Q_UNUSED(a);
        Q_UNUSED(b);
    }

    // the parent is found by its key: one of another order counts as missing, one of the same
    // order stays, even when it was made after its child; the other order is left alone
    {
        const int outra = f->Ordem();
        const int alheia = f->Posicao(outra, 0, 1, {{"hierarquia", "1"}});
        const QString outraAntes = Estado(outra);
        const int o = f->Ordem();
        const int r = f->Posicao(o, 0, 1, {{"hierarquia", "1"}});
        // Made before its future parent, so its key is the lower one. It starts as a second root
        // and must be moved before the numbering runs, or the call would be refused.
        const int neto = f->Posicao(o, 0, 1);
        const int filho = f->Posicao(o, r, 1);
        const int deOutra = f->Posicao(o, alheia, 1);
        f->Sql(QStringLiteral("UPDATE cadpos SET pai = %1 WHERE auto = %2").arg(filho).arg(neto));
        f->Sql(QStringLiteral("SELECT pmontahierarquiaposicao(%1, 2)").arg(o));
        auto pai = [&](int p) { return Val(QStringLiteral("pai FROM cadpos WHERE auto = %1").arg(p)).toInt(); };
        EXPECT_EQ(pai(neto), filho);
        EXPECT_EQ(pai(filho), r);
        EXPECT_EQ(pai(deOutra), r);
        // In order of creation: root, grandchild, child, and the one whose parent was foreign. The
        // grandchild's 1.1.1 comes before the child's 1.1 because it has the lower key.
        EXPECT_EQ(Caminhos(o), "1 1.1.1 1.1 1.2");
        EXPECT_EQ(Estado(outra), outraAntes);
    }

    // several roots: the server refuses and nothing changes
    for (bool comOrfao : {false, true}) {
        const int o = f->Ordem();
        const int r1 = f->Posicao(o, 0, 1);
        f->Posicao(o, 0, 1);
        // The old path is one the numbering would never produce, so a partly done renumbering
        // would show in the comparison below.
        f->Posicao(o, r1, 1, {{"hierarquia", "velho"}});
        if (comOrfao)
            f->Posicao(o, 900000002, 1);
        const QString antes = Estado(o);
        QString erro;
        EXPECT_FALSE(Executa(QStringLiteral("SELECT pmontahierarquiaposicao(%1, 0)").arg(o), &erro));
        // This is part of PostgreSQL's own message, so the check depends on the server reporting
        // in English.
        EXPECT_TRUE(erro.contains(QLatin1String("more than one row"))) << qPrintable(erro);
        EXPECT_EQ(Estado(o), antes);
    }
}

// A quantity is the unit quantity times the parent's quantity, carried down the tree; the times
// and released quantities of the steps follow from it.
TEST_F(HierarquiaPosicaoTeste, QuantidadesDescemPelaSubarvore)
{
    const QString posto = f->Posto(QStringLiteral("H1"));
    const int os = f->Ordem();
    const int raiz = f->Posicao(os, 0, 1, {{"qtdunit", 5}});
    const int filho = f->Posicao(os, raiz, 1, {{"qtdunit", 2}});
    const int neto = f->Posicao(os, filho, 3, {{"qtdunit", 3}});
    const int zero = f->Posicao(os, raiz, 1, {{"qtdunit", 0}});
    // The released 999 is deliberately stale: the call must overwrite it with the computed value.
    const int sFilho = f->Sequencia(filho, 10, posto,
                                    {{"tempopreparo", 30}, {"tempounitario", 1.5}, {"qtdliberada", 999}});
    const int sNeto = f->Sequencia(neto, 10, posto, {{"tempopreparo", 0}, {"tempounitario", 2}});
    f->Execucao(sNeto, 6);
    const int sZero = f->Sequencia(zero, 10, posto, {{"tempopreparo", 30}, {"tempounitario", 1.25}});
    // The subtree is found by path, so without this numbering the next call would change nothing,
    // as the end of this test shows.
    f->Sql(QStringLiteral("SELECT pmontahierarquiaposicao(%1, 2)").arg(os));

    // From the root down: 5, then 5 × 2 = 10, then 10 × 3 = 30; a unit quantity of 0 gives 0.
    f->Sql(QStringLiteral("SELECT pposicao_atualiza_quantidade(%1)").arg(raiz));
    auto quant = [&](int p) { return Val(QStringLiteral("quant FROM cadpos WHERE auto = %1").arg(p)).toDouble(); };
    EXPECT_DOUBLE_EQ(quant(raiz), 5);
    EXPECT_DOUBLE_EQ(quant(filho), 10);
    EXPECT_DOUBLE_EQ(quant(neto), 30);
    EXPECT_DOUBLE_EQ(quant(zero), 0);
    // The setup is spread over the pieces and added to the time per piece: 30 / 10 + 1.5 = 4.5.
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("tempo FROM cadseq WHERE auto = %1").arg(sFilho)).toDouble(), 4.5);
    // no pieces to spread the setup over: the time per piece
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("tempo FROM cadseq WHERE auto = %1").arg(sZero)).toDouble(), 1.25);
    // the child's released quantity sees the grandchild's new quantity: 6 / (30 / 10)
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("qtdliberada FROM cadseq WHERE auto = %1").arg(sFilho)).toDouble(), 2);
    // Of the 30 needed, 6 are booked, which leaves 24.
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("qtdliberada FROM cadseq WHERE auto = %1").arg(sNeto)).toDouble(), 24);

    // a subtree takes its parent's current quantity
    f->Sql(QStringLiteral("UPDATE cadpos SET quant = 7 WHERE auto = %1").arg(raiz));
    // The walk starts at the child and reads the root's 7 as it stands, although the root's unit
    // quantity is still 5: 7 × 2 = 14, then 14 × 3 = 42.
    f->Sql(QStringLiteral("SELECT pposicao_atualiza_quantidade(%1)").arg(filho));
    EXPECT_DOUBLE_EQ(quant(raiz), 7);
    EXPECT_DOUBLE_EQ(quant(filho), 14);
    EXPECT_DOUBLE_EQ(quant(neto), 42);

    // a position under the subtree's path whose parent is not in the subtree starts a walk of
    // its own from that parent's current quantity: the subtree's top, a position whose parent is
    // in another order, one whose parent has another path, one whose parent has none
    {
        const int outra = f->Ordem();
        const int alheia = f->Posicao(outra, 0, 4, {{"hierarquia", "01.01"}});
        const int o = f->Ordem();
        const int r = f->Posicao(o, 0, 3, {{"hierarquia", "01"}});
        const int fora = f->Posicao(o, r, 7, {{"hierarquia", "09"}});
        const int semCaminho = f->Posicao(o, r, 11);
        // Paths and parents are set by hand and contradict each other on purpose. The numbering
        // must not run on this order: it would give new paths and move the position with the
        // foreign parent under the root. The expected values are parent quantity times unit
        // quantity: 3 × 2, 4 × 2, 7 × 3 and 11 × 1.
        struct Caso {
            const char* nome;
            int pai;
            const char* caminho;
            double qtdunit, esperado;
        };
        // clang-format off
        const Caso casos[] = {
            {"topo da subárvore",       r,          "01.01",    2, 6},
            {"pai em outra O.S.",       alheia,     "01.01.02", 2, 8},
            {"pai com outro caminho",   fora,       "01.01.03", 3, 21},
            {"pai sem caminho",         semCaminho, "01.01.04", 1, 11},
        };
        // clang-format on
        std::vector<int> posicoes;
        for (const Caso& c : casos)
            posicoes.push_back(f->Posicao(o, c.pai, 1, {{"qtdunit", c.qtdunit}, {"hierarquia", c.caminho}}));
        // below the subtree's top and below a walk of its own
        const int sobTopo = f->Posicao(o, posicoes[0], 1, {{"qtdunit", 5}, {"hierarquia", "01.01.01"}});
        const int sobOutra = f->Posicao(o, posicoes[1], 1, {{"qtdunit", 2}, {"hierarquia", "01.01.02.01"}});
        // One call on 01.01 has to reach all four cases, since the paths of the other three begin
        // with 01.01 as well.
        f->Sql(QStringLiteral("SELECT pposicao_atualiza_quantidade(%1)").arg(posicoes[0]));
        for (std::size_t i = 0; i < std::size(casos); ++i)
            EXPECT_DOUBLE_EQ(quant(posicoes[i]), casos[i].esperado) << casos[i].nome;
        // Both positions must use the new quantity of the one above them: 6 × 5 = 30 and 8 × 2 =
        // 16. With the old quantity of 1 they would end at 5 and 2.
        EXPECT_DOUBLE_EQ(quant(sobTopo), 30);
        EXPECT_DOUBLE_EQ(quant(sobOutra), 16);
        // The parents lie outside the subtree, so they are read but not written.
        for (const auto& [p, q] :
             {std::pair{r, 3.0}, std::pair{fora, 7.0}, std::pair{semCaminho, 11.0}, std::pair{alheia, 4.0}})
            EXPECT_DOUBLE_EQ(quant(p), q);
    }

    // a position without a path changes nothing
    f->Sql(QStringLiteral("UPDATE cadpos SET hierarquia = NULL WHERE auto = %1").arg(filho));
    // With the order's four positions at 1 each the sum is 4, and a recomputed child would raise
    // it at once, since its unit quantity is 2.
    f->Sql(QStringLiteral("UPDATE cadpos SET quant = 1 WHERE nrserv = %1").arg(os));
    f->Sql(QStringLiteral("SELECT pposicao_atualiza_quantidade(%1)").arg(filho));
    EXPECT_EQ(Val(QStringLiteral("sum(quant) FROM cadpos WHERE nrserv = %1").arg(os)).toDouble(), 4);
}

// With nothing booked in the subtree the released quantities are worked out by a shorter rule;
// a booking of nothing anywhere in it sends the same tree through the whole computation, which
// must give the same rows: whole and fractional units, a unit quantity that rounds, none, zero,
// a parent whose first step waits for its children, repeated step numbers, a step without one.
TEST_F(HierarquiaPosicaoTeste, SemApontamentoIgualAoCalculoCompleto)
{
    const QString corte = f->Posto(QStringLiteral("Q1"));
    const QString fora = f->Posto(QStringLiteral("Q3"), 3);
    // The flag 1 goes with units counted in whole pieces and 0 with divisible ones; it decides
    // whether a released quantity loses its fraction.
    f->Unidade(QStringLiteral("UNI"), 1);
    f->Unidade(QStringLiteral("MT"), 0);
    const int os = f->Ordem();
    const int raiz = f->Posicao(os, 0, 1, {{"qtdunit", 3}, {"unidade", "UNI"}});
    f->Sequencia(raiz, 10, corte, {{"tempopreparo", 30}, {"tempounitario", 1.5}});
    f->Sequencia(raiz, 20, fora, {{"tempopreparo", 12}, {"tempounitario", 0.25}});
    // Under a root of 3 these give 0.999999, 7.5, no quantity and 0. The first shows the rounding:
    // the unit quantity counts as 0.333333, and three times that falls just short of 1.
    const QVariant unitarias[] = {0.3333333, 2.5, QVariant(), 0.0};
    const char* unidades[] = {"MT", "MT", "UNI", "MT"};
    // Ends up as the last step of the fourth child, which later takes the booking of nothing.
    int ultima = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = f->Posicao(os, raiz, 1, {{"qtdunit", unitarias[i]}, {"unidade", unidades[i]}});
        f->Sequencia(c, 10, corte, {{"tempopreparo", 30}, {"tempounitario", 1.5}, {"qtdliberada", 99}});
        f->Sequencia(c, 10, fora, {{"tempopreparo", 7}, {"tempounitario", 2}});
        ultima = f->Sequencia(c, 30, corte, {{"tempopreparo", 5}, {"tempounitario", 1}, {"qtdliberada", 4}});
        // Just the second child gets a child of its own, so it is the one whose first steps must
        // wait: they release 0 although its quantity is 7.5. The grandchild needs 7.5 × 1.1 =
        // 8.25.
        if (i == 1) {
            const int n = f->Posicao(os, c, 1, {{"qtdunit", 1.1}, {"unidade", "UNI"}});
            f->Sequencia(n, 10, corte, {{"tempopreparo", 30}, {"tempounitario", 1.5}});
            const int semNumero = f->Sequencia(n, 0, corte, {{"tempopreparo", 3}, {"tempounitario", 1}});
            f->Sql(QStringLiteral("UPDATE cadseq SET sequencia = NULL WHERE auto = %1").arg(semNumero));
        }
    }
    f->Sql(QStringLiteral("SELECT pmontahierarquiaposicao(%1, 2)").arg(os));
    // Puts -1 into the values to be computed, so a step or position that a run skips cannot pass
    // with a right value left from before. The root's quantity is left alone.
    auto estragaTudo = [&] {
        f->Sql(QStringLiteral("UPDATE cadpos SET quant = -1 WHERE nrserv = %1 AND pai <> 0").arg(os));
        f->Sql(QStringLiteral("UPDATE cadseq SET tempo = -1, qtdliberada = -1 WHERE nrserv = %1").arg(os));
    };
    // Step numbers repeat and one is NULL, so the key and NULLS FIRST are needed for a fixed
    // order. The released quantity has no coalesce: if it were NULL the step would drop out of the
    // text and the comparison would fail.
    const QString linhas =
        QStringLiteral(
            "string_agg(p.hierarquia || '/' || coalesce(p.quant::text, '-') || '/' || coalesce(s.sequencia::text, '-')"
            " || '/' || coalesce(s.tempo::text, '-') || '/' || s.qtdliberada, ' '"
            " ORDER BY p.hierarquia, s.sequencia NULLS FIRST, s.auto)"
            " FROM cadpos p JOIN cadseq s ON s.posicao = p.auto WHERE p.nrserv = %1")
            .arg(os);
    estragaTudo();
    f->Sql(QStringLiteral("SELECT pposicao_atualiza_quantidade(%1)").arg(raiz));
    const QString semApontamento = Val(linhas).toString();
    // the first steps of a position without children release its quantity (the grandchild's 8.25
    // as 8 whole pieces), nothing else releases anything
    EXPECT_EQ(semApontamento,
              "1/3/10/11.5/0 1/3/20/4.25/0 "
              "1.1/0.999999/10/31.5/0.999999 1.1/0.999999/10/9/0.999999 1.1/0.999999/30/6/0 "
              "1.2/7.5/10/5.5/0 1.2/7.5/10/2.933/0 1.2/7.5/30/1.667/0 "
              "1.2.1/8.25/-/1.364/8 1.2.1/8.25/10/5.136/8 "
              "1.3/-/10/-/0 1.3/-/10/-/0 1.3/-/30/-/0 "
              "1.4/0/10/1.5/0 1.4/0/10/2/0 1.4/0/30/1/0");

    // A quantity of 0 changes no sum, yet the row's presence is enough to take the longer
    // computation.
    f->Execucao(ultima, 0);
    // The values from the first run are right, so they must be spoiled again or the second run
    // could pass without computing anything.
    estragaTudo();
    f->Sql(QStringLiteral("SELECT pposicao_atualiza_quantidade(%1)").arg(raiz));
    EXPECT_EQ(Val(linhas).toString(), semApontamento);
}

TEST_F(HierarquiaPosicaoTeste, FilhosEParentes)
{
    const int os = f->Ordem();
    const int raiz = f->Posicao(os, 0, 1);
    const int filho = f->Posicao(os, raiz, 1);
    const int neto = f->Posicao(os, filho, 1);
    f->Sql(QStringLiteral("SELECT pmontahierarquiaposicao(%1, 2)").arg(os));
    // This pair is added after the numbering because its first position starts as a second root,
    // which the numbering refuses.
    const int a = f->Posicao(os, 0, 1);
    const int b = f->Posicao(os, a, 1);
    // Closes the loop: each of the two is now the other's parent.
    f->Sql(QStringLiteral("UPDATE cadpos SET pai = %1 WHERE auto = %2").arg(b).arg(a));
    // On this chain the count comes to two for each position below the path: one below 1.1 gives
    // 2, two below 1 give 4. The ancestor lists start with the position itself and go up to the
    // root, and string_agg has no ORDER BY, so the function's own row order is checked too. A key
    // without a position still lists itself, while 0 lists nothing.
    const struct {
        QString expressao;
        QString esperado;
        // clang-format off
    } casos[] = {
        {QStringLiteral("pega_filhos_posicao(%1, '1')").arg(os), "4"},
        {QStringLiteral("pega_filhos_posicao(%1, '1.1')").arg(os), "2"},
        {QStringLiteral("pega_filhos_posicao(%1, '1.1.1')").arg(os), "0"},
        {QStringLiteral("pega_filhos_posicao(%1, '7')").arg(os), "0"},
        {QStringLiteral("pega_filhos_posicao(%1, NULL)").arg(os), "0"},
        {QStringLiteral("(SELECT string_agg(id::text, ',') FROM get_parente_posicao(%1))").arg(neto),
         QStringLiteral("%1,%2,%3").arg(neto).arg(filho).arg(raiz)},
        {QStringLiteral("(SELECT string_agg(id::text, ',') FROM get_parente_posicao(%1))").arg(raiz), QString::number(raiz)},
        {QStringLiteral("(SELECT string_agg(id::text, ',') FROM get_parente_posicao(-5))"), "-5"},
        {QStringLiteral("(SELECT string_agg(id::text, ',') FROM get_parente_posicao(0))"), ""},
        // a loop of parents ends at the first position listed again
        {QStringLiteral("(SELECT string_agg(id::text, ',') FROM get_parente_posicao(%1))").arg(a), QStringLiteral("%1,%2").arg(a).arg(b)},
    };
    // clang-format on
    for (const auto& c : casos)
        EXPECT_EQ(Val(c.expressao).toString(), c.esperado) << qPrintable(c.expressao);
}

TEST_F(HierarquiaPosicaoTeste, RoteiroPadraoNaPosicaoENaFicha)
{
    // The setup given here becomes the setup time of each inserted step: 12 for R1 and 5 for R3,
    // while R2 has none and gets 0.
    f->Posto(QStringLiteral("R1"), 1, {{"setup", 12}});
    f->Posto(QStringLiteral("R2"), 1);
    f->Posto(QStringLiteral("R3"), 3, {{"setup", 5}});
    // Writes a routing's header and then its items, and returns the key that pinsereseqpdr
    // expects.
    auto roteiro = [&](std::initializer_list<std::pair<const char*, int>> itens) {
        const int id =
            f->Insere(QStringLiteral("cadseqpdr"), {{"descricao", "Roteiro"}}, QStringLiteral("id_cadseqpdr")).toInt();
        for (const auto& [posto, ordem] : itens)
            f->Insere(QStringLiteral("cadseqpdritem"), {{"id_cadseqpdr", id}, {"posto", posto}, {"ordem", ordem}},
                      QStringLiteral("ordem"));
        return id;
    };
    // R2 is written before R1, so the result shows that the order field counts and not the order
    // of insertion. The last item names a work centre that does not exist and must produce no
    // step.
    const int tres = roteiro({{"R2", 2}, {"R1", 1}, {"R3", 3}, {"NAOEXISTE", 4}});
    const int lacunas = roteiro({{"R1", 1}, {"R2", 5}});
    f->Sql(QStringLiteral("INSERT INTO cadfuntez (codigo) VALUES (33)"));
    const int os = f->Ordem({{"responsavel", 33}});
    const int p = f->Posicao(os, 0, 1);
    // New steps are appended after the highest number present, so this one makes them start from
    // 30.
    f->Sequencia(p, 30, QStringLiteral("R2"));
    // Leaves the existing step 30 out and shows the date as true or false against the server's
    // current day, so the expected text needs no fixed date.
    auto sequencias = [&](int posicao) {
        return f
            ->Valor(QStringLiteral(
                        "SELECT string_agg(sequencia || ' ' || posto || ' ' || status || ' ' || prioridade || ' ' "
                        "|| coalesce(funcionario::text, '-') || ' ' || tempopreparo || ' ' || tempo || ' ' "
                        "|| tempounitario || ' ' || (data = date_trunc('day', localtimestamp))::text, ' | ' "
                        "ORDER BY sequencia) FROM cadseq WHERE posicao = ? AND sequencia > 30"),
                    {posicao})
            .toString();
    };

    // no parameter row: interval 10 (a new database holds one, with the options of the road to the
    // service orders)
    f->Sql(QStringLiteral("DELETE FROM cadpartez"));
    // The first argument picks the target: 0 appends steps to a position, 1 appends lines to a
    // sheet. A step's number is the last one plus the interval times the item's order: 30 + 10 × 1
    // = 40, then 50 and 60.
    f->Sql(QStringLiteral("SELECT pinsereseqpdr(0, %1, %2, 1)").arg(p).arg(tres));
    EXPECT_EQ(sequencias(p), "40 R1 BL 4 33 12 0 0 true | 50 R2 BL 4 33 0 0 0 true | 60 R3 BL 4 33 5 0 0 true");
    f->Sql(QStringLiteral("INSERT INTO cadpartez (intervalosequencia, intervalopostosficha) VALUES (100, 0)"));
    const int p2 = f->Posicao(os, p, 1);
    // The position is empty, so counting starts from 0, and the gap in the routing is kept: orders
    // 1 and 5 give 100 and 500, not 100 and 200.
    f->Sql(QStringLiteral("SELECT pinsereseqpdr(0, %1, %2, 1)").arg(p2).arg(lacunas));
    EXPECT_EQ(f->Valor(QStringLiteral(
                           "SELECT string_agg(sequencia::text, ',' ORDER BY sequencia) FROM cadseq WHERE posicao = ?"),
                       {p2})
                  .toString(),
              "100,500");

    // a sheet: after its last operation, interval raised from 0 to 1; other lines do not count
    f->Sql(QStringLiteral("INSERT INTO cadficha (nrorc) VALUES (4711)"));
    f->Insere(QStringLiteral("caditemorc"), {{"nrorc", 4711}, {"tipo", "PT"}, {"par1", "R1"}, {"par10", 5}});
    // Its 90 is the highest par10 on the sheet, but it is no operation; if it counted, the new
    // lines would start at 91 instead of 6.
    f->Insere(QStringLiteral("caditemorc"), {{"nrorc", 4711}, {"tipo", "MP"}, {"par10", 90}});
    f->Sql(QStringLiteral("SELECT pinsereseqpdr(1, 4711, %1, 2.5)").arg(tres));
    // concat_ws leaves NULLs out, so a field that was not filled shortens the text and fails the
    // comparison. The 2.5 passed to the call arrives in par3, after the setup in par2.
    EXPECT_EQ(
        f->Valor(QStringLiteral(
                     "SELECT string_agg(concat_ws(' ', par10, par1, par2, par3, par4, par5, par6, par7, par8), ' | ' "
                     "ORDER BY par10) FROM caditemorc WHERE nrorc = 4711 AND tipo = 'PT' AND par10 > 5"))
            .toString(),
        "6 R1 12 2.5 1 1 0 0 0 | 7 R2 0 2.5 1 1 0 0 0 | 8 R3 5 2.5 1 1 0 0 0");
    // Brings the step interval back to 10, which the overflow case below relies on.
    f->Sql(QStringLiteral("DELETE FROM cadpartez"));

    // refused: unknown sheet or position, and a failure half-way: nothing appended
    const int antes = Val(QStringLiteral("count(*) FROM cadseq")).toInt()
        + Val(QStringLiteral("count(*) FROM caditemorc")).toInt();
    // The largest integer is 2147483647. With interval 10 the first new step, 2147483640, still
    // fits and the second, 2147483650, does not, so the call fails after it has begun. With an
    // interval of 100 the first would fail already.
    f->Sql(QStringLiteral("UPDATE cadseq SET sequencia = 2147483630 WHERE posicao = %1 AND sequencia = 500").arg(p2));
    const struct {
        QString chamada;
        const char* mensagem;
        // clang-format off
    } recusas[] = {
        {QStringLiteral("pinsereseqpdr(1, 999999, %1, 1)").arg(tres), "Ficha técnica 999999 não encontrada"},
        {QStringLiteral("pinsereseqpdr(0, -3, %1, 1)").arg(tres), "Posição -3 não encontrada"},
        {QStringLiteral("pinsereseqpdr(0, %1, %2, 1)").arg(p2).arg(tres), "out of range"},
    };
    // clang-format on
    for (const auto& r : recusas) {
        QString erro;
        EXPECT_FALSE(Executa(QStringLiteral("SELECT ") + r.chamada, &erro)) << qPrintable(r.chamada);
        EXPECT_TRUE(erro.contains(QString::fromUtf8(r.mensagem))) << qPrintable(erro);
    }
    // Steps and sheet lines are counted together because the refusals cover both targets; the step
    // that still fitted before the overflow must be gone too.
    EXPECT_EQ(Val(QStringLiteral("count(*) FROM cadseq")).toInt()
                  + Val(QStringLiteral("count(*) FROM caditemorc")).toInt(),
              antes);
}

TEST_F(HierarquiaPosicaoTeste, MarcaDoPrimeiroServicoETemTratamento)
{
    const QString normal = f->Posto(QStringLiteral("T1"), 1);
    const QString fora = f->Posto(QStringLiteral("T3"), 3);
    const int os = f->Ordem();
    const int p = f->Posicao(os, 0, 1);
    const int s10 = f->Sequencia(p, 10, normal);
    const int s20 = f->Sequencia(p, 20, fora);
    // The mark starts on the wrong step: step 20 is the first outside service, so the call has to
    // clear this one and set that one.
    const int s30 = f->Sequencia(p, 30, fora, {{"priserv", 1}});
    const int semServico = f->Posicao(os, p, 1);
    f->Sequencia(semServico, 10, normal);
    // One digit per step in the order 10, 20, 30, so 010 means that step 20 carries the mark.
    auto marcas = [&] {
        return f
            ->Valor(
                QStringLiteral("SELECT string_agg(priserv::text, '' ORDER BY sequencia) FROM cadseq WHERE posicao = ?"),
                {p})
            .toString();
    };
    f->Sql(QStringLiteral("SELECT pprimeiroservico(%1)").arg(p));
    EXPECT_EQ(marcas(), "010");
    // no outside service left: the mark stays where it was
    f->Sql(QStringLiteral("UPDATE cadseq SET posto = '%1' WHERE auto IN (%2, %3)").arg(normal).arg(s20).arg(s30));
    f->Sql(QStringLiteral("SELECT pprimeiroservico(%1)").arg(p));
    EXPECT_EQ(marcas(), "010");
    Q_UNUSED(s10);

    // One outside step is enough for the answer 1; a position with none and a key that does not
    // exist both give 0.
    f->Sql(QStringLiteral("UPDATE cadseq SET posto = '%1' WHERE auto = %2").arg(fora).arg(s30));
    EXPECT_EQ(Val(QStringLiteral("get_tem_tratamento_posicao(%1)").arg(p)).toInt(), 1);
    EXPECT_EQ(Val(QStringLiteral("get_tem_tratamento_posicao(%1)").arg(semServico)).toInt(), 0);
    EXPECT_EQ(Val(QStringLiteral("get_tem_tratamento_posicao(-1)")).toInt(), 0);

    // installing the function marks the positions that have an outside service, once
    RegistraServiceorders(ctx->ctx);
    // Dropping the function makes the next installation treat it as new, and the marking of
    // existing positions hangs on that.
    f->Sql(QStringLiteral("DROP FUNCTION get_tem_tratamento_posicao(integer)"));
    f->Sql(QStringLiteral("UPDATE cadpos SET temtratamento = 0 WHERE nrserv = %1").arg(os));
    InstaladorObjetos::CriaObjetosBanco(*db);
    auto marcadas = [&] {
        return f
            ->Valor(
                QStringLiteral("SELECT string_agg(temtratamento::text, '' ORDER BY auto) FROM cadpos WHERE nrserv = ?"),
                {os})
            .toString();
    };
    // The digits follow the keys: the first position has an outside service, the second has none.
    EXPECT_EQ(marcadas(), "10");
    f->Sql(QStringLiteral("UPDATE cadpos SET temtratamento = 0 WHERE nrserv = %1").arg(os));
    // The function exists this time, so the marks cleared just before must stay cleared.
    InstaladorObjetos::CriaObjetosBanco(*db);
    EXPECT_EQ(marcadas(), "00");
}

TEST_F(HierarquiaPosicaoTeste, VinculosDeMaterialDaSequencia)
{
    const QString normal = f->Posto(QStringLiteral("V1"), 1);
    const QString fora = f->Posto(QStringLiteral("V3"), 3);
    for (const char* codigo : {"MP1", "MP2", "PADRAO"})
        f->Insere(QStringLiteral("cadpro"), {{"codigo", codigo}}, QStringLiteral("codigo"));
    // Each case takes a new company and new location keys, so the count of a company's locations
    // is not disturbed by earlier cases.
    int proximaEmpresa = 10, proximoLocal = 100;

    // The defaults describe a case that does produce a link, and each row below names just the
    // fields that differ, so a row shows directly which condition stops or changes the links.
    // Changing a default changes the meaning of all rows.
    struct Cenario {
        int locais = 2;
        bool parDefault = true;
        bool parIgual = false;
        int movimentaMP = -1; // -1: no parameter row
        int mpForCliente = 0;
        // The type 2 line comes first, so when both are linked the result lists MP2 before MP1.
        QStringList itens{QStringLiteral("2:MP2"), QStringLiteral("1:MP1")}; // tipo:codigo
        bool servico = false;          // the sequence asked about is an outside service
        bool primeira = true;          // ... the position's first
        bool vinculoExistente = false; // another sequence of the position (or this one) has links
    };
    const struct {
        const char* nome;
        Cenario c;
        QString esperado; // tipo:codigo:origem>destino per link
        // clang-format off
    } casos[] = {
        {"primeira sequência, par do material em processo", {}, "2:MP2:1>2"},
        {"um só local", {.locais = 1}, ""},
        {"nenhuma linha elegível", {.itens = {QStringLiteral("1:MP1")}}, ""},
        {"material do cliente", {.mpForCliente = 1}, ""},
        {"MovimentaMP 1 inclui o tipo 1", {.movimentaMP = 1}, "2:MP2:1>2 1:MP1:1>2"},
        {"MovimentaMP 0", {.movimentaMP = 0}, "2:MP2:1>2"},
        {"material padrão fica de fora", {.movimentaMP = 1, .itens = {QStringLiteral("2:PADRAO"), QStringLiteral("2:MP2")}}, "2:MP2:1>2"},
        {"serviço externo, par de terceiros", {.servico = true, .primeira = false}, "2:MP2:3>4"},
        {"serviço externo que já tem vínculo", {.servico = true, .primeira = false, .vinculoExistente = true}, ""},
        {"primeira quando outra já tem vínculo", {.vinculoExistente = true}, ""},
        {"sequência que não é a primeira", {.primeira = false}, ""},
        {"sem par padrão: vínculos sem locais", {.parDefault = false}, "2:MP2:->-"},
        {"origem igual ao destino", {.parIgual = true}, ""},
    };
    // clang-format on
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const Cenario& c = caso.c;
        // The table holds the previous case's row, and a case with -1 needs it empty.
        f->Sql(QStringLiteral("DELETE FROM cadpartez"));
        if (c.movimentaMP >= 0)
            f->Sql(QStringLiteral("INSERT INTO cadpartez (movimentamp, mppadrao) VALUES (%1, 'PADRAO')")
                       .arg(c.movimentaMP));
        const int empresa = ++proximaEmpresa;
        f->Sql(QStringLiteral("INSERT INTO cademp (codigo) VALUES (%1)").arg(empresa));
        for (int i = 0; i < c.locais; ++i)
            f->Insere(QStringLiteral("cadlocest"), {{"idlocal", ++proximoLocal}, {"idempresa", empresa}},
                      QStringLiteral("idlocal"));
        // Two pairs with different numbers, 1>2 for material in process and 3>4 for outside
        // service, so the result tells which one was taken. They are not the keys of the locations
        // added above, which start at 101.
        if (c.parDefault) {
            f->Insere(
                QStringLiteral("cadlocestdefault"),
                {{"idempresa", empresa}, {"tipo", 1}, {"idlocalorigem", 1}, {"idlocaldestino", c.parIgual ? 1 : 2}});
            f->Insere(
                QStringLiteral("cadlocestdefault"),
                {{"idempresa", empresa}, {"tipo", 4}, {"idlocalorigem", 3}, {"idlocaldestino", c.parIgual ? 3 : 4}});
        }
        const int os = f->Ordem({{"empresa", empresa}});
        const int p = f->Posicao(os, 0, 1, {{"mpforcliente", c.mpForCliente}});
        for (const QString& item : c.itens) {
            const QStringList partes = item.split(QLatin1Char(':'));
            f->Insere(QStringLiteral("cadositem"), {{"autopos", p}, {"tipoproduto", partes[0]}, {"codigo", partes[1]}});
        }
        // The sequence asked about is always number 10; placing the other at 20 or at 5 makes it
        // the first or not.
        const int outra = f->Sequencia(p, c.primeira ? 20 : 5, normal);
        const int s = f->Sequencia(p, 10, c.servico ? fora : normal);
        // For an outside service the existing link hangs on the sequence itself, otherwise on the
        // other one, since these are the two conditions under test. Its item key 0 keeps it out of
        // the result below, which joins to the item lines.
        if (c.vinculoExistente)
            f->Insere(QStringLiteral("cadseqlk"), {{"autoseq", c.servico ? s : outra}, {"autoositem", 0}});
        f->Sql(QStringLiteral("SELECT verifica_lk_sequencia(%1)").arg(s));
        // The order is that in which the links were created, and a dash stands for a link without
        // a location. The outer coalesce turns "no links" into the empty text the cases expect.
        EXPECT_EQ(
            f->Valor(QStringLiteral(
                         "SELECT coalesce(string_agg(i.tipoproduto || ':' || i.codigo || ':' "
                         "|| coalesce(k.idlocalorigem::text, '-') || '>' || coalesce(k.idlocaldestino::text, '-'), "
                         "' ' ORDER BY k.auto), '') FROM cadseqlk k JOIN cadositem i ON i.auto = k.autoositem "
                         "WHERE k.autoseq = ?"),
                     {s})
                .toString(),
            caso.esperado);
    }
    f->Sql(QStringLiteral("DELETE FROM cadpartez"));
}

} // namespace
