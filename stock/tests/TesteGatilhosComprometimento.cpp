// The commitment triggers: the committed quantities of products and companies follow every
// statement on the documents that count them.
#include "ApoioDocumentos.h"
#include "ApoioEstoque.h"

#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "dbmaint/InstaladorObjetos.h"
#include "dbmaint/RemocaoObjetos.h"
#include "stock/RegistroStock.h"

#include <QSqlError>
#include <QSqlQuery>

using stockteste::ChamadaEstoque;
using stockteste::ConexaoPg;
using stockteste::SuiteEstoque;

namespace {

// Each case seeds documents, sets the product figures to a sentinel with Sentinela, runs one
// statement and reads the result with Figuras. A figure still at the sentinel was not recomputed,
// which a plain comparison of totals could not show. Varios, Valor and the inherited Sql run on
// the suite's own connection; cases about concurrency or function counts open a ConexaoPg beside
// it.
class GatilhosComprometimentoTeste : public testkit::SuiteBancoEstrutura {
protected:
    // The order matters: tipoped is 1 before the database objects are created, because with 0 the
    // installer leaves six of the document tables without their commitment triggers.
    void SetUp() override
    {
        SuiteBancoEstrutura::SetUp();
        RegistraStock(ctx->ctx);
        SuiteEstoque::Prepara(*this, *db);
        stockteste::LimpaDocumentos(*db);
        InstalaLiberadoOS();
        DefineTipoPed("1");
        InstaladorObjetos::CriaObjetosBanco(*db);
        // the kept sums of production commitment, a table of the program's own catalogue, which
        // the structure template lacks: with it every case here runs the kept sums too
        Sql("CREATE TABLE IF NOT EXISTS cadproordemsoma (codigo citext, soma double precision, "
            "erro double precision, absoluto double precision, linhas integer)");
        // One row of kept sums per product. The column is citext, so 'p1' and 'P1' are the same
        // key here.
        Sql("CREATE UNIQUE INDEX IF NOT EXISTS ix_cadproordemsoma_codigo ON cadproordemsoma (codigo)");
        // The table may already exist, since it is created with IF NOT EXISTS, and rows left in it
        // would show up as kept sums that no statement of the case produced.
        Sql("DELETE FROM cadproordemsoma");
    }
    // The value goes into the SQL as it stands, so it must be the text of a number. Changing it
    // leaves the installed triggers alone; a caller that wants the other set runs CriaObjetosBanco
    // afterwards.
    void DefineTipoPed(const QString& valor)
    {
        Sql("UPDATE cadpar SET tipoped = " + valor);
        // Must follow the update, so that a parameter value already read is not used again by the
        // next installer run.
        EsqueceParametros();
    }
    // The released quantity of a service order, as the scheduling subsystem defines it, when that
    // subsystem's function is not in this database.
    void InstalaLiberadoOS()
    {
        // to_regproc gives null for an unknown name where a cast to regproc would raise an error,
        // so the check can run in a database that lacks the function.
        if (Valor("SELECT to_regproc('total_liberado_os_tornavo') IS NOT NULL").toBool())
            return;
        // Released quantity = the links of the order's top positions (pai 0 or null) plus the
        // order's own quantfat. Each part falls back to 0: a link of 4 with a null quantfat gives
        // 4, and no links with quantfat 2 gives 2.
        Sql("CREATE FUNCTION TOTAL_LIBERADO_OS_TORNAVO(p_nrserv integer) RETURNS double precision "
            "LANGUAGE sql STABLE AS $$ SELECT (coalesce((SELECT sum(f.quant) FROM cadfattez f "
            "JOIN cadpos p ON p.auto = f.autopos WHERE p.nrserv = p_nrserv AND coalesce(p.pai, 0) = 0), 0) "
            "+ coalesce((SELECT o.quantfat FROM cados o WHERE o.nrserv = p_nrserv), 0))::double precision $$");
    }
    QVariant Valor(const QString& sql) { return SuiteEstoque::Valor(*db, sql); }
    // Runs the statements one by one, cut at a semicolon followed by a newline. A semicolon
    // without the newline does not separate, and a literal holding that pair would be cut in two.
    void Varios(const QString& sql)
    {
        for (const QString& s : sql.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
            Sql(s);
    }
    // COMPRA/VENDA/ORDEM of P1 and P2, "x" for a figure left at the sentinel.
    QString Figuras()
    {
        // The cast to float8 drops a numeric's trailing zeros, so the expected text can say 6 and
        // not 6.000000. concat_ws skips nulls, so a null figure shortens the group to two parts
        // and the comparison fails, instead of passing for a zero.
        return Valor("SELECT string_agg(codigo || ':' || concat_ws('/', "
                     "CASE WHEN compra = -999 THEN 'x' ELSE compra::float8::text END, "
                     "CASE WHEN venda = -999 THEN 'x' ELSE venda::float8::text END, "
                     "CASE WHEN ordem = -999 THEN 'x' ELSE ordem::float8::text END), ' ' ORDER BY codigo) "
                     "FROM cadpro WHERE codigo IN ('P1', 'P2')")
            .toString();
    }
    // Call it after the documents are in place and right before the statement under test: the
    // seeding inserts fire the same triggers and would overwrite the sentinel.
    void Sentinela()
    {
        Sql("UPDATE cadpro SET compra = -999, venda = -999, ordem = -999 WHERE codigo IN ('P1', 'P2')");
    }
};

// A purchase order not yet received, without lines, so it commits nothing by itself. It is a
// single statement and can go straight to Sql.
const char* const kCompra = "INSERT INTO cadpedcom (nrped, recebeu, tipo, idempresa) VALUES (1, 0, 0, 1)";
// An open service order with one top position of quantity 2, so a material line of quantity 2
// commits 2 * 2 = 4. These are two statements and need Varios; the last has no terminator, so a
// case that appends more starts its text with one.
const char* const kOS = "INSERT INTO cados (nrserv, situacao, empresa) VALUES (1, 1, 1);\n"
                        "INSERT INTO cadpos (auto, nrserv, quant, pai) VALUES (1, 1, 2, 0)";

// Runs one statement per case against freshly seeded documents and checks both sides: which
// products and figures are recomputed, with what value, and which are left untouched. Multi-row
// statements matter because the triggers must gather all affected products, the old and the new
// one when a line changes product.
TEST_F(GatilhosComprometimentoTeste, ComandosDeVariasLinhasRecalculamCadaProdutoAfetado)
{
    // In the first case P1 gets (2 + 1) * 2 = 6, with 'p1' counted as P1, and P2 gets 5 * 2 - 1 =
    // 9, the issued quantity taken off. A kit sold twice with 3 of P1 commits 6; an internal-order
    // line of 10 with 2 invoiced and 1 released commits 7. What counts as a change differs by
    // table: setting recebeu or a kit's quant to itself still recomputes, while a purchase line's
    // quantfat going from null to 0 does not.
    const struct {
        QString documentos;
        const char* comando;
        const char* figuras;
        // clang-format off
    } casos[] = {
        {kOS, "INSERT INTO cadositem (auto, autopos, codigo, quant, quantbaixada) VALUES (1, 1, 'P1', 2, 0), "
              "(2, 1, 'p1', 1, 0), (3, 1, 'P2', 5, 1)", "P1:x/x/6 P2:x/x/9"},
        {QString(kOS) + ";\nINSERT INTO cadositem (auto, autopos, codigo, quant) VALUES (1, 1, 'P1', 2), (2, 1, 'P2', 1)",
         "UPDATE cadositem SET quant = quant + 1", "P1:x/x/6 P2:x/x/4"},
        {QString(kOS) + ";\nINSERT INTO cadositem (auto, autopos, codigo, quant) VALUES (1, 1, 'P1', 2)",
         "UPDATE cadositem SET valor = 3", "P1:x/x/x P2:x/x/x"},
        {QString(kCompra) + ";\nINSERT INTO cadcom (auto, nrped, produto, quant, quantfat) VALUES (1, 1, 'P1', 10, 0), "
                            "(2, 1, 'P1', 5, 0)",
         "UPDATE cadcom SET produto = 'P2'", "P1:0/x/x P2:15/x/x"},
        {QString(kCompra) + ";\nINSERT INTO cadcom (auto, nrped, produto, quant) VALUES (1, 1, 'P1', 10), "
                            "(2, 1, 'P2', 5), (3, 1, 'P3', 1)",
         "DELETE FROM cadcom", "P1:0/x/x P2:0/x/x"},
        {QString(kCompra) + ";\nINSERT INTO cadcom (auto, nrped, produto, quant) VALUES (1, 1, 'P1', 10)",
         "UPDATE cadcom SET obs = 'entregar pela manhã', unit = 3", "P1:x/x/x P2:x/x/x"},
        {QString(kCompra) + ";\nINSERT INTO cadcom (auto, nrped, produto, quant, quantfat) VALUES (1, 1, 'P1', 10, NULL)",
         "UPDATE cadcom SET quantfat = 0", "P1:x/x/x P2:x/x/x"}, // null and 0 count alike
        {QString(kCompra) + ";\nINSERT INTO cadcom (auto, nrped, produto, quant) VALUES (1, 1, 'P1', 10)",
         "UPDATE cadpedcom SET recebeu = recebeu", "P1:10/x/x P2:x/x/x"},
        {QString(kCompra) + ";\nINSERT INTO cadcom (auto, nrped, produto, quant) VALUES (1, 1, 'P1', 10)",
         "UPDATE cadpedcom SET obs = 'x'", "P1:x/x/x P2:x/x/x"},
        {"INSERT INTO cadpedven (auto, produto, quant, quantfat, fat) VALUES (2, 'KIT', 2, 0, 0);\n"
         "INSERT INTO cadkitven (nrmov, tipo, produto, quant) VALUES (2, 'PV', 'P1', 3)",
         "UPDATE cadkitven SET quant = quant", "P1:x/6/x P2:x/x/x"},
        {"INSERT INTO cadpedven (auto, produto, quant, quantfat, fat) VALUES (2, 'KIT', 2, 0, 0);\n"
         "INSERT INTO cadkitven (nrmov, tipo, produto, quant) VALUES (2, 'PV', 'P1', 3)",
         "UPDATE cadkitven SET produto = 'P2'", "P1:x/0/x P2:x/6/x"},
        {"INSERT INTO cadpedven (auto, produto, quant, quantfat, fat) VALUES (2, 'KIT', 2, 0, 0);\n"
         "INSERT INTO cadkitven (nrmov, tipo, produto, quant) VALUES (2, 'NF', 'P1', 3)",
         "UPDATE cadkitven SET quant = 4", "P1:x/x/x P2:x/x/x"},
        // a null becoming a value is a change
        {"INSERT INTO cadpedven (auto, produto, quant, quantfat, fat) VALUES (1, 'P1', NULL, 0, 0)",
         "UPDATE cadpedven SET quant = 5", "P1:x/5/x P2:x/x/x"},
        {"INSERT INTO cadpedven (auto, produto, quant, quantfat, fat) VALUES (1, NULL, 5, 0, 0)",
         "UPDATE cadpedven SET produto = 'P1'", "P1:x/5/x P2:x/x/x"},
        {"INSERT INTO cadpedven (auto, produto, quant, quantfat, fat, idempresa) VALUES (1, 'P1', 5, 0, 0, 1)",
         "UPDATE cadpedven SET idempresa = 2", "P1:x/5/x P2:x/x/x"},
        {"INSERT INTO cadordsev (nrficha) VALUES (5);\n"
         "INSERT INTO cadpedsev (auto, nrserv, produto, quant, qtdfat, tipo) VALUES (1, 5, 'P1', 3, 0, 'P')",
         "UPDATE cadpedsev SET qtdfat = 1", "P1:x/2/x P2:x/x/x"},
        {"INSERT INTO cadasstec (id) VALUES (1);\n"
         "INSERT INTO cadasstecpro (id, idcadasstec, codpro, qtd, qtdfat) VALUES (1, 1, 'P1', 4, 0), (2, 1, 'P2', 1, 0)",
         "DELETE FROM cadasstecpro WHERE id = 1", "P1:x/0/x P2:x/x/x"},
        // an internal order's situation recomputes three figures, a line change two
        {"INSERT INTO cadtipomov (auto, faturamento, semos) VALUES (1, 1, 0);\n"
         "INSERT INTO cadped (nrped, situacao, tipomov) VALUES (1, 1, 1);\n"
         "INSERT INTO cadpeditem (auto, nrped, codpro, quant, qtdfat, qtdlib, situacao) VALUES (1, 1, 'P1', 10, 2, 1, 0)",
         "UPDATE cadped SET situacao = 0", "P1:7/7/0 P2:x/x/x"},
        {"INSERT INTO cadtipomov (auto, faturamento, semos) VALUES (1, 1, 0);\n"
         "INSERT INTO cadped (nrped, situacao, tipomov) VALUES (1, 0, 1);\n"
         "INSERT INTO cadpeditem (auto, nrped, codpro, quant, qtdfat, qtdlib, situacao) VALUES (1, 1, 'P1', 10, 2, 1, 0)",
         "UPDATE cadpeditem SET quant = 12", "P1:9/9/x P2:x/x/x"},
        {"INSERT INTO cadtipomov (auto, faturamento, semos) VALUES (1, 1, 0);\n"
         "INSERT INTO cadped (nrped, situacao, tipomov) VALUES (1, 0, 1);\n"
         "INSERT INTO cadpeditem (auto, nrped, codpro, quant, qtdfat, qtdlib, situacao) VALUES (1, 1, 'P1', 10, 2, 1, 0)",
         "UPDATE cadped SET obs = 'x'", "P1:x/x/x P2:x/x/x"},
        {QString(kOS) + ";\nINSERT INTO cadositem (auto, autopos, codigo, quant) VALUES (1, 1, 'P1', 2)",
         "UPDATE cadpos SET quant = 3", "P1:x/x/6 P2:x/x/x"},
        {QString(kOS) + ";\nINSERT INTO cadositem (auto, autopos, codigo, quant) VALUES (1, 1, 'P1', 2)",
         "UPDATE cadpos SET descricao = 'x'", "P1:x/x/x P2:x/x/x"},
        {QString(kOS) + ";\nINSERT INTO cadositem (auto, autopos, codigo, quant) VALUES (1, 1, 'P1', 2)",
         "INSERT INTO cados (nrserv, situacao) VALUES (9, 1)", "P1:x/x/x P2:x/x/x"},
    };
    // clang-format on
    for (const auto& c : casos) {
        // The cases reuse the same keys, such as auto 1 and nrped 1, so the documents of the
        // previous case must go first.
        stockteste::LimpaDocumentos(*db);
        Varios(c.documentos);
        // Seeding has just filled the figures through the triggers; from here a number other than
        // the sentinel comes from the command alone.
        Sentinela();
        Sql(c.comando);
        EXPECT_EQ(Figuras(), c.figuras) << c.comando << "\n" << qPrintable(c.documentos);
    }
}

// Follows the released quantity stored on each order (qtdentregue) together with the material
// figures, through links added, moved and deleted and then through orders being concluded.
TEST_F(GatilhosComprometimentoTeste, OrdensConcluidasEVinculosDeFaturamento)
{
    // One material line of 1 on each order, with position quantities 2 and 3, so P1 belongs to
    // order 1 with 2 and P2 to order 2 with 3. Whichever product leaves the sentinel tells which
    // order was recomputed.
    Varios("INSERT INTO cados (nrserv, situacao, empresa) VALUES (1, 1, 1), (2, 1, 1);\n"
           "INSERT INTO cadpos (auto, nrserv, quant, pai) VALUES (1, 1, 2, 0), (2, 2, 3, 0);\n"
           "INSERT INTO cadositem (auto, autopos, codigo, quant) VALUES (1, 1, 'P1', 1), (2, 2, 'P2', 1)");
    // A null qtdentregue makes the whole concatenation null and string_agg skips it, so an order
    // without a stored quantity would vanish from the text and fail the comparison.
    auto entregue = [&] {
        return Valor("SELECT string_agg(nrserv || ':' || qtdentregue, ' ' ORDER BY nrserv) FROM cados").toString();
    };
    // a link: its order's released quantity and its materials
    Sentinela();
    // The link of 4 goes to order 1's released quantity. P1 is recomputed but stays at 1 * 2 = 2,
    // since the release does not reduce the material commitment.
    Sql("INSERT INTO cadfattez (auto, autopos, quant) VALUES (1, 1, 4)");
    EXPECT_EQ(entregue(), "1:4 2:0");
    EXPECT_EQ(Figuras(), "P1:x/x/2 P2:x/x/x");
    // moved to the other order: both orders
    Sentinela();
    // The trigger has to look at both the old and the new autopos; with the new one alone, order 1
    // would keep its 4.
    Sql("UPDATE cadfattez SET autopos = 2");
    EXPECT_EQ(entregue(), "1:0 2:4");
    EXPECT_EQ(Figuras(), "P1:x/x/2 P2:x/x/3");
    Sentinela();
    // The link was last on order 2, so that order falls to 0 and P2 is recomputed, while P1 keeps
    // the sentinel.
    Sql("DELETE FROM cadfattez");
    EXPECT_EQ(entregue(), "1:0 2:0");
    EXPECT_EQ(Figuras(), "P1:x/x/x P2:x/x/3");

    // two orders concluded in one statement; the trigger runs once, not again on its own update
    Sql("UPDATE cados SET qtdentregue = -1, quantfat = 2 WHERE nrserv = 1");
    Sentinela();
    // The call counter read below covers the current transaction of its own session, so the
    // setting, the update and the reading share one connection and one transaction.
    ConexaoPg con(Banco());
    ASSERT_TRUE(con.Executa("BEGIN"));
    // Function calls are not counted by default; 'pl' turns the counting on for
    // procedural-language functions, and LOCAL ends it with the transaction.
    ASSERT_TRUE(con.Executa("SET LOCAL track_functions = 'pl'"));
    ASSERT_TRUE(con.Executa("UPDATE cados SET situacao = 3"));
    // A count of 1 for two updated orders shows that the function runs per statement, and that its
    // own write of qtdentregue does not start it again.
    EXPECT_EQ(con.Valor("SELECT pg_stat_get_xact_function_calls('vk_trg_cados_cadpro'::regproc)"), "1");
    // The checks that follow read through the suite's connection, which sees the update only once
    // it is committed.
    ASSERT_TRUE(con.Executa("COMMIT"));
    // Order 1 goes from -1 to 0 linked + 2 of quantfat = 2, and order 2 has neither. Concluded
    // orders no longer commit material, hence the two zeros in the figures.
    EXPECT_EQ(entregue(), "1:2 2:0");
    EXPECT_EQ(Figuras(), "P1:x/x/0 P2:x/x/0");
    // a change that moves nothing counted leaves the orders alone
    Sql("UPDATE cados SET qtdentregue = -1");
    // The -1 plays the sentinel for qtdentregue: it would be replaced if a change of obs caused a
    // recomputation.
    Sql("UPDATE cados SET obs = 'x'");
    EXPECT_EQ(entregue(), "1:-1 2:-1");
}

// The kept sums of production commitment (what a generation's end adds its new lines to) follow
// every recomputation and are dropped where a change of counted data recomputes nothing: an
// issued quantity alone, a position moved to another order, a truncated table. The figures
// themselves wait for the next recomputation there, as before.
TEST_F(GatilhosComprometimentoTeste, SomasGuardadasSeguemOuSaoDescartadas)
{
    // Order 2 has situacao 0 and no positions yet; later steps give it one and move order 1's
    // position to it.
    Varios(QString(kOS) + ";\nINSERT INTO cados (nrserv, situacao, empresa) VALUES (2, 0, 1)");
    // Shows the number of lines behind each kept sum. "P1:0" is a sum kept over no lines, whereas
    // a product missing from the text, or "-" for both, has no kept sum at all.
    auto guardadas = [&] {
        return Valor("SELECT coalesce(string_agg(codigo || ':' || linhas, ' ' ORDER BY codigo), '-')"
                     " FROM cadproordemsoma WHERE codigo IN ('P1', 'P2')")
            .toString();
    };
    Sentinela();
    Sql("INSERT INTO cadositem (auto, autopos, codigo, quant, quantbaixada) VALUES (1, 1, 'P1', 2, 0), "
        "(2, 1, 'P2', 3, 0)");
    EXPECT_EQ(guardadas(), "P1:1 P2:1");
    EXPECT_EQ(Figuras(), "P1:x/x/4 P2:x/x/6");
    // The steps build on one another and the sentinel is not set again, so their order is part of
    // the test. P1 goes 4, then 3 * 2 - 1 = 5 once its line is changed, the issued 1 counted only
    // then, and later 4 * 2 - 1 = 7. Moving the position drops both sums but leaves 5 and 6
    // standing. Situation 2 takes the order out of the count and 1 brings the 7 back.
    const struct {
        const char* comando;
        const char* guardadas;
        const char* figuras;
    } passos[] = {
        {"UPDATE cadositem SET quantbaixada = 1 WHERE auto = 1", "P2:1", "P1:x/x/4 P2:x/x/6"},
        {"UPDATE cadositem SET quant = 3 WHERE auto = 1", "P1:1 P2:1", "P1:x/x/5 P2:x/x/6"},
        {"INSERT INTO cadpos (auto, nrserv, quant, pai) VALUES (2, 2, 1, 0)", "P1:1 P2:1", "P1:x/x/5 P2:x/x/6"},
        {"UPDATE cadpos SET nrserv = 2 WHERE auto = 1", "-", "P1:x/x/5 P2:x/x/6"},
        {"UPDATE cadositem SET quant = 4", "P1:1 P2:1", "P1:x/x/7 P2:x/x/8"},
        {"DELETE FROM cadositem WHERE auto = 2", "P1:1 P2:0", "P1:x/x/7 P2:x/x/0"},
        {"DELETE FROM cadpos WHERE auto = 2", "P1:1 P2:0", "P1:x/x/7 P2:x/x/0"},
        {"UPDATE cados SET situacao = 2 WHERE nrserv = 2", "P1:0 P2:0", "P1:x/x/0 P2:x/x/0"},
        {"UPDATE cados SET situacao = 1 WHERE nrserv = 2", "P1:1 P2:0", "P1:x/x/7 P2:x/x/0"},
        {"TRUNCATE cadositem CASCADE", "-", "P1:x/x/7 P2:x/x/0"},
    };
    for (const auto& p : passos) {
        // Names the step in a failure. The checks do not stop the loop, so one failed step may
        // make later ones fail too; read the first.
        SCOPED_TRACE(p.comando);
        Sql(p.comando);
        EXPECT_EQ(guardadas(), p.guardadas);
        EXPECT_EQ(Figuras(), p.figuras);
    }
}

// One statement over the lines of several products recomputes them together (every sum first,
// then one write of the figures and one of the kept sums): each product gets its own figure,
// per company too, and its own kept sum, whatever the order the products come in; the default
// raw material and a figure too large to keep get none; a code written in another case is the
// same product.
TEST_F(GatilhosComprometimentoTeste, VariosProdutosNumaInstrucaoCadaUmComSuaSoma)
{
    // Order 2 belongs to company 2 and its position has quantity 3, against 2 on order 1, so a
    // line credited to the wrong order or company changes the result.
    Varios(QString(kOS)
           + ";\nINSERT INTO cados (nrserv, situacao, empresa) VALUES (2, 0, 2);\n"
             "INSERT INTO cadpos (auto, nrserv, quant, pai) VALUES (2, 2, 3, 0);\n"
             "INSERT INTO cadpro (codigo, descricao) VALUES ('P3', 'Chapa'), ('P4', 'Barra'), ('P5', 'Tubo')");
    // Set before any material line exists, so that P4 is already the default raw material when its
    // line arrives. The lower case checks that it is matched regardless of case.
    Sql("UPDATE cadpartez SET mppadrao = 'p4'");
    // Per product: whether the stored figure equals a fresh calculation, the same for each
    // company, then the kept line count and whether the kept sum equals the one just computed, or
    // "-" when none is kept. Both sides are cast to numeric(18,6), because the functions return
    // more digits than are compared.
    auto estado = [&] {
        return Valor(
                   "SELECT string_agg(p.codigo || ':' || (p.ordem = GET_COMPROMETIDO_TORNAVO(p.codigo)::numeric(18,6))"
                   " || '/' || (SELECT string_agg((e.ordem = GET_COMPROMETIDO_TORNAVO_EMPRESA(p.codigo, e.idempresa)"
                   "::numeric(18,6))::text, ',' ORDER BY e.idempresa) FROM cadproemp e WHERE e.codigo = p.codigo)"
                   " || '/' || coalesce((SELECT s.linhas || '=' || (s.soma = v.total)"
                   " FROM cadproordemsoma s, vk_soma_ordem(p.codigo::text) v WHERE s.codigo = p.codigo), '-'),"
                   " ' ' ORDER BY p.codigo) FROM cadpro p WHERE p.codigo IN ('P1', 'P2', 'P3', 'P4', 'P5')")
            .toString();
    };
    // The products come interleaved and P1 in two spellings, so the result cannot depend on lines
    // of one product being adjacent. P3's line commits 1e11 * 2, the figure too large for a kept
    // sum.
    Sql("INSERT INTO cadositem (auto, autopos, codigo, quant, quantbaixada) VALUES (1, 1, 'P5', 0.7, 0), "
        "(2, 2, 'p1', 0.1, 0), (3, 1, 'P3', 1e11, 0), (4, 2, 'P2', 0.3, 0.2), (5, 1, 'P1', 0.2, 0), "
        "(6, 1, 'P4', 5, 0), (7, 2, 'P5', 1.9, 0)");
    EXPECT_EQ(estado(),
              "P1:true/true,true/2=true P2:true/true,true/1=true P3:true/true,true/- "
              "P4:true/true,true/- P5:true/true,true/2=true");
    // The comparison above would also pass if trigger and function were wrong alike, so the values
    // are pinned here: P1 = 0.1 * 3 + 0.2 * 2 = 0.7, P2 = 0.3 * 3 - 0.2 = 0.7, P5 = 0.7 * 2 + 1.9
    // * 3 = 7.1, and P4 stays 0 despite its line of 5.
    EXPECT_EQ(Valor("SELECT string_agg(codigo || '=' || ordem::float8, ' ' ORDER BY codigo) FROM cadpro"
                    " WHERE codigo IN ('P1', 'P2', 'P4', 'P5')")
                  .toString(),
              "P1=0.7 P2=0.7 P4=0 P5=7.1");
    // every line changed at once, and then a product's lines gone
    Sql("UPDATE cadositem SET quant = quant * 3 WHERE auto <> 3");
    EXPECT_EQ(estado(),
              "P1:true/true,true/2=true P2:true/true,true/1=true P3:true/true,true/- "
              "P4:true/true,true/- P5:true/true,true/2=true");
    Sql("DELETE FROM cadositem WHERE codigo IN ('P1', 'P3')");
    // P3 moves from no kept sum to one over 0 lines: with its huge line gone the figure is small
    // enough to keep again. P4 still has none, as that exclusion does not depend on size.
    EXPECT_EQ(estado(),
              "P1:true/true,true/0=true P2:true/true,true/1=true P3:true/true,true/0=true "
              "P4:true/true,true/- P5:true/true,true/2=true");
}

// Covers the per-company rows of cadproemp: their creation with a product, their own share of each
// figure, and the case of a single company, where they take the product's values.
TEST_F(GatilhosComprometimentoTeste, FigurasPorEmpresa)
{
    // a new product: one row per company
    Sql("DELETE FROM cadpro WHERE codigo = 'P9'");
    // The product arrives with figures of its own, 1 to 4, and the company rows must still start
    // at 0: with two companies there is no telling whose they are.
    Sql("INSERT INTO cadpro (codigo, compra, venda, ordem, saldo) VALUES ('P9', 1, 2, 3, 4)");
    EXPECT_EQ(Valor("SELECT string_agg(idempresa || ':' || compra::float8 || '/' || venda::float8 || '/' || "
                    "ordem::float8 || '/' || saldo::float8, ' ' ORDER BY idempresa) FROM cadproemp WHERE codigo = 'P9'")
                  .toString(),
              "1:0/0/0/0 2:0/0/0/0");
    // two companies: each its own figures
    Sql("INSERT INTO cadpedven (auto, produto, quant, quantfat, fat, idempresa) VALUES (1, 'P1', 3, 0, 0, 1), "
        "(2, 'P1', 4, 0, 0, 2)");
    // The product's figure is the sum over companies, 3 + 4 = 7, and the rows below hold each
    // share.
    EXPECT_EQ(Valor("SELECT venda::float8 FROM cadpro WHERE codigo = 'P1'").toDouble(), 7);
    EXPECT_EQ(Valor("SELECT string_agg(idempresa || ':' || venda::float8, ' ' ORDER BY idempresa) FROM cadproemp "
                    "WHERE codigo = 'P1'")
                  .toString(),
              "1:3 2:4");
    // a booking's balance spreads the balance only
    Sql("UPDATE cadproemp SET compra = -5 WHERE codigo = 'P1'");
    // The -5 just written is a marker on both company rows. The booking for company 2 must bring
    // its balance to 8 and leave the purchase figure alone, so the -5 has to survive.
    ASSERT_EQ(Valor(ChamadaEstoque({.quant = 8, .empresa = 2})).toInt(), 1);
    EXPECT_EQ(Valor("SELECT string_agg(idempresa || ':' || saldo::float8 || '/' || compra::float8, ' ' "
                    "ORDER BY idempresa) FROM cadproemp WHERE codigo = 'P1'")
                  .toString(),
              "1:0/-5 2:8/-5");
    // one company: the product's own figures
    Sql("DELETE FROM cademp WHERE codigo = 2");
    // Company 1 is now the only one, so the product's 12.5 must replace the -5 on its row.
    Sql("UPDATE cadpro SET compra = 12.5 WHERE codigo = 'P1'");
    EXPECT_EQ(Valor("SELECT compra::float8 FROM cadproemp WHERE codigo = 'P1' AND idempresa = 1").toDouble(), 12.5);
}

// First proves that with tipoped 0 the installer creates none of the six tables' triggers and
// edits recompute nothing, then turns the parameter back on and checks that a removed trigger set
// is rebuilt.
TEST_F(GatilhosComprometimentoTeste, SemTipoPedOsSeisGatilhosFaltamEAsEdicoesNaoContam)
{
    const QStringList seis{"cadpedven", "cadkitven", "cadcom", "cadpedcom", "cadpedsev", "cadasstecpro"};
    for (const QString& t : seis)
        Sql(QStringLiteral(
                "DO $$ DECLARE g text; BEGIN FOR g IN SELECT tgname FROM pg_trigger WHERE tgrelid = '%1'::regclass "
                "AND tgname LIKE 'trg_%_cadpro%' LOOP EXECUTE format('DROP TRIGGER %I ON %1', g); END LOOP; END $$")
                .arg(t));
    DefineTipoPed("0");
    InstaladorObjetos::CriaObjetosBanco(*db);
    EXPECT_EQ(Valor("SELECT count(*) FROM pg_trigger WHERE tgname LIKE 'trg_%_cadpro%' AND tgrelid::regclass::text IN "
                    "('cadpedven', 'cadkitven', 'cadcom', 'cadpedcom', 'cadpedsev', 'cadasstecpro')")
                  .toInt(),
              0);
    // Both documents would count if the triggers were there: P1 as purchase, P2 as sale. The
    // sentinel that survives the two updates therefore shows missing triggers and not missing
    // data.
    Varios(QString(kCompra)
           + ";\nINSERT INTO cadcom (auto, nrped, produto, quant) VALUES (1, 1, 'P1', 10);\n"
             "INSERT INTO cadpedven (auto, produto, quant, quantfat, fat) VALUES (1, 'P2', 5, 0, 0)");
    Sentinela();
    Sql("UPDATE cadcom SET quant = 11");
    Sql("UPDATE cadpedven SET quant = 6");
    EXPECT_EQ(Figuras(), "P1:x/x/x P2:x/x/x");

    // a schema step drops a trigger by its one name; the next run rebuilds its whole set
    DefineTipoPed("1");
    // All sets must exist before the two removals below, otherwise the run after them would report
    // more created objects than those two.
    InstaladorObjetos::CriaObjetosBanco(*db);
    ASSERT_TRUE(RemoveObjetoBanco(*db, TipoObjetoBanco::Gatilho, "TRG_CADFATTEZ_CADPRO"));
    ASSERT_TRUE(RemoveObjetoBanco(*db, TipoObjetoBanco::Gatilho, "TRG_CADCOM_CADPRO"));
    const auto r = InstaladorObjetos::CriaObjetosBanco(*db);
    // Exactly the two removed names are reported, under their catalogue name and not one entry per
    // trigger built, although six triggers come back for them.
    EXPECT_EQ(r.criados, (QStringList{"TRG_CADCOM_CADPRO", "TRG_CADFATTEZ_CADPRO"}));
    EXPECT_EQ(Valor("SELECT count(*) FROM pg_trigger WHERE tgname LIKE 'trg_cadcom_cadpro%' "
                    "OR tgname LIKE 'trg_cadfattez_cadpro%'")
                  .toInt(),
              6);
    Sql("UPDATE cadcom SET quant = 12");
    // The purchase line seeded earlier is still there, now with 12. It had changed to 11 without
    // effect, so the figure comes from a full recomputation and not from adding a difference.
    EXPECT_EQ(Figuras(), "P1:12/x/x P2:x/x/x");
}

// Uses two real connections, since a lock wait cannot arise within one. In each block the first
// holds its transaction open, the second is seen waiting, and the final figures must include both.
TEST_F(GatilhosComprometimentoTeste, EscritoresSimultaneosDoMesmoProduto)
{
    Sql(kCompra);
    // purchase lines of one product in two open transactions, committed in either order
    for (int ordem = 0; ordem < 2; ++ordem) {
        Sql("DELETE FROM cadcom");
        ConexaoPg a(Banco()), b(Banco());
        // The references swap the roles of the two connections, so each of them is once the one
        // that commits first.
        ConexaoPg& primeira = ordem == 0 ? a : b;
        ConexaoPg& segunda = ordem == 0 ? b : a;
        ASSERT_TRUE(primeira.Executa("BEGIN"));
        ASSERT_TRUE(primeira.Executa("INSERT INTO cadcom (nrped, produto, quant) VALUES (1, 'P1', 10)"));
        // Sent without waiting for the result: the statement blocks until the other transaction
        // commits, and that commit comes from this same thread, so a waiting call would hang here.
        segunda.Envia("INSERT INTO cadcom (nrped, produto, quant) VALUES (1, 'P1', 5)");
        // Without this check the second insert might not have reached the lock before the commit,
        // and the case would pass without any overlap.
        EXPECT_TRUE(SuiteEstoque::EsperaBloqueio(*db, segunda.Pid()));
        ASSERT_TRUE(primeira.Executa("COMMIT"));
        segunda.Termina();
        // 10 + 5 = 15 requires the second writer to recompute after getting the lock, with the
        // first one's line in view; a sum taken before the wait would give 5.
        EXPECT_EQ(Valor("SELECT compra::float8 FROM cadpro WHERE codigo = 'P1'").toDouble(), 15) << ordem;
    }
    // statements over {P2, P1} and {P1, P2} at once queue instead of deadlocking
    {
        Sql("DELETE FROM cadcom");
        ConexaoPg a(Banco()), b(Banco());
        ASSERT_TRUE(a.Executa("BEGIN"));
        ASSERT_TRUE(a.Executa("INSERT INTO cadcom (nrped, produto, quant) VALUES (1, 'P2', 1), (1, 'P1', 1)"));
        // The same two products in the opposite order. If each statement locked them in the order
        // of its lines, the two could end up holding one product each and waiting for the other.
        b.Envia("INSERT INTO cadcom (nrped, produto, quant) VALUES (1, 'P1', 2), (1, 'P2', 2)");
        EXPECT_TRUE(SuiteEstoque::EsperaBloqueio(*db, b.Pid()));
        // Touches both products again while the other connection waits, which would be the moment
        // of a deadlock if that one already held either of them.
        ASSERT_TRUE(a.Executa("UPDATE cadcom SET quant = quant + 10 WHERE produto IN ('P1', 'P2')"));
        ASSERT_TRUE(a.Executa("COMMIT"));
        b.Termina();
        // Per product (1 + 10) + 2 = 13; the update cannot reach the other connection's lines. No
        // sentinel is set in this case, so the other figures read 0.
        EXPECT_EQ(Figuras(), "P1:13/0/0 P2:13/0/0");
    }
    // a booking and a sales line of one product at once both count, per company too
    {
        ConexaoPg a(Banco()), b(Banco());
        ASSERT_TRUE(a.Executa("BEGIN"));
        // The booking leaves its transaction open with the product's row changed, so the sales
        // line sent next has to wait although it writes a different figure.
        ASSERT_EQ(a.Valor(ChamadaEstoque({.quant = 5, .empresa = 1})), "1");
        b.Envia("INSERT INTO cadpedven (auto, produto, quant, quantfat, fat, idempresa) VALUES (1, 'P1', 3, 0, 0, 1)");
        EXPECT_TRUE(SuiteEstoque::EsperaBloqueio(*db, b.Pid()));
        ASSERT_TRUE(a.Executa("COMMIT"));
        b.Termina();
        // Balance 5 and sales 3 together show that neither writer put back an old copy of the
        // other's column; the company row below must hold the same pair.
        EXPECT_EQ(Valor("SELECT saldo::float8 || '/' || venda::float8 FROM cadpro WHERE codigo = 'P1'").toString(),
                  "5/3");
        EXPECT_EQ(
            Valor("SELECT saldo::float8 || '/' || venda::float8 FROM cadproemp WHERE codigo = 'P1' AND idempresa = 1")
                .toString(),
            "5/3");
    }
}

} // namespace
