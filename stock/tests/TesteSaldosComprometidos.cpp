// Locations and their seeds, the balance functions and the committed-quantity functions.
#include "ApoioDocumentos.h"
#include "ApoioEstoque.h"

#include "core/dados/DBFunc.h"
#include "dbmaint/InstaladorObjetos.h"
#include "dbmaint/RemocaoObjetos.h"
#include "stock/RegistroStock.h"
#include "stock/SementesStock.h"

#include <QSqlError>
#include <QSqlQuery>

using stockteste::SuiteEstoque;

namespace {

// The fixture starts from the stock set-up with the document tables cleared, so a committed
// quantity found by a test comes from rows that the test inserted itself.
class SaldosComprometidosTeste : public testkit::SuiteBancoEstrutura {
protected:
    void SetUp() override
    {
        SuiteBancoEstrutura::SetUp();
        RegistraStock(ctx->ctx);
        SuiteEstoque::Prepara(*this, *db);
        stockteste::LimpaDocumentos(*db);
    }
    QVariant Valor(const QString& sql) { return SuiteEstoque::Valor(*db, sql); }
    // Runs several statements kept in one string. The separator is a semicolon followed directly
    // by a line break, so pieces joined by hand need exactly that between them; empty parts are
    // skipped and the last statement needs no ending.
    void Varios(const QString& sql)
    {
        for (const QString& s : sql.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
            Sql(s);
    }
};

// A sale line of 10 with 4 invoiced, company 1; a kit line of 2 whose component P1 takes 3.
const char* const kVenda = "INSERT INTO cadpedven (auto, produto, quant, quantfat, fat, idempresa, codstatus, lote, "
                           "qtdcomprometido) VALUES (1, 'P1', 10, 4, 0, 1, 1, 'L1', 8)";
// Holds two statements and no final separator, so whatever is appended must begin with one. The
// order uses type 1, which is invoiced to a customer and therefore counts in both the sales and
// the purchase family.
const char* const kPedido =
    "INSERT INTO cadtipomov (auto, faturamento, semos) VALUES (1, 1, 0), (2, 0, 0), (3, 0, 1);\n"
    "INSERT INTO cadped (nrped, situacao, tipomov, empresa, praent) VALUES (1, 0, 1, 1, '2024-03-15')";

TEST_F(SaldosComprometidosTeste, BlocosDosDocumentos)
{
    // Some expressions pack two results into one number: an order line of 10 with 2 invoiced and 1
    // released leaves 7 in both families, so 7 × 100 + 7 = 707. Sales lines may go negative, 10 −
    // 12 = −2, while service jobs and assistance parts drop negative differences. Null quantities
    // count as 0. Period ends are exclusive, and a line without a date of its own takes its
    // order's date: in March that gives 5 + 5000 = 5005.
    const struct {
        const char* documentos;
        const char* expressao;
        double esperado;
        // clang-format off
    } casos[] = {
        // A, sales-order lines
        {kVenda, "get_comprometido_pedven('p1')", 6},
        {"INSERT INTO cadpedven (auto, produto, quant, quantfat, fat) VALUES (1, 'P1', 10, 4, 1)", "get_comprometido_pedven('P1')", 0},
        {"INSERT INTO cadpedven (auto, produto, quant, quantfat, fat) VALUES (1, 'P1', 10, 12, 0)", "get_comprometido_pedven('P1')", -2},
        {"INSERT INTO cadpedven (auto, produto, quant, quantfat, fat) VALUES (1, 'P1', 10, NULL, 0), (2, 'P1', 5, 5, 0), "
         "(3, 'P1', NULL, 0, 0)", "get_comprometido_pedven('P1')", 10},
        // B, kit components: only "PV" rows
        {"INSERT INTO cadpedven (auto, produto, quant, quantfat, fat) VALUES (2, 'KIT', 2, NULL, 0);\n"
         "INSERT INTO cadkitven (nrmov, tipo, produto, quant) VALUES (2, 'pv', 'P1', 3), (2, 'NF', 'P1', 5)",
         "get_comprometido_pedven('P1')", 6},
        // C and G, an internal order line of a type invoiced to a customer counts in both families
        {"INSERT INTO cadtipomov (auto, faturamento, semos) VALUES (1, 1, 0);\n"
         "INSERT INTO cadped (nrped, situacao, tipomov, empresa) VALUES (1, 0, 1, 1);\n"
         "INSERT INTO cadpeditem (auto, nrped, codpro, quant, qtdfat, qtdlib, situacao) VALUES (1, 1, 'P1', 10, 2, 1, 0)",
         "get_comprometido_pedven('P1') * 100 + get_comprometido_pedcom('P1')", 707},
        {"INSERT INTO cadtipomov (auto, faturamento, semos) VALUES (1, 0, 0);\n"
         "INSERT INTO cadped (nrped, situacao, tipomov) VALUES (1, 0, 1);\n"
         "INSERT INTO cadpeditem (auto, nrped, codpro, quant, qtdfat, qtdlib, situacao) VALUES (1, 1, 'P1', 10, 2, 1, 0), "
         "(3, 1, 'P1', 10, 0, 0, 1)",
         "get_comprometido_pedven('P1') * 100 + get_comprometido_pedcom('P1')", 7},
        // G: the order type must exist
        {"INSERT INTO cadped (nrped, situacao, tipomov) VALUES (1, 0, 99);\n"
         "INSERT INTO cadpeditem (auto, nrped, codpro, quant, qtdfat, qtdlib, situacao) VALUES (1, 1, 'P1', 10, 2, 1, 0)",
         "get_comprometido_pedcom('P1')", 0},
        // D, service-job lines: only positive differences of product lines with a job card
        {"INSERT INTO cadordsev (nrficha, idempresa) VALUES (5, 1);\n"
         "INSERT INTO cadpedsev (auto, nrserv, produto, quant, qtdfat, tipo) VALUES (1, 5, 'P1', 3, 5, 'P'), "
         "(2, 5, 'P1', 3, NULL, 'p'), (3, 5, 'P1', 9, 0, 'S'), (4, 6, 'P1', 9, 0, 'P')",
         "get_comprometido_pedven('P1')", 3},
        // E, technical-assistance parts
        {"INSERT INTO cadasstec (id, idempresa) VALUES (1, 1);\n"
         "INSERT INTO cadasstecpro (id, idcadasstec, codpro, qtd, qtdfat) VALUES (1, 1, 'P1', 4, 1), (2, 1, 'P1', 1, 2)",
         "get_comprometido_pedven('P1')", 3},
        // F, purchase-order lines of ordinary orders not received
        {"INSERT INTO cadpedcom (nrped, recebeu, tipo, idempresa) VALUES (1, 0, 0, 1), (2, 1, 0, 1), (3, 0, 1, 1);\n"
         "INSERT INTO cadcom (auto, nrped, produto, quant, quantfat) VALUES (1, 1, 'P1', 10, 3), (2, 2, 'P1', 10, 0), "
         "(3, 3, 'P1', 10, 0), (4, 1, 'P1', 5, NULL)",
         "get_comprometido_pedcom('P1')", 12},
        // H, service-order materials: 5 pieces × 2 − 3 issued, while the order is open
        {"INSERT INTO cados (nrserv, situacao, empresa, dtentr) VALUES (1, 1, 1, '2024-03-31');\n"
         "INSERT INTO cadpos (auto, nrserv, quant) VALUES (1, 1, 5);\n"
         "INSERT INTO cadositem (auto, autopos, codigo, quant, quantbaixada) VALUES (1, 1, 'P1', 2, 3)",
         "get_comprometido_tornavo('P1') * 100 + get_comprometido('P1')", 707},
        {"INSERT INTO cados (nrserv, situacao) VALUES (1, 3);\n"
         "INSERT INTO cadpos (auto, nrserv, quant) VALUES (1, 1, 5);\n"
         "INSERT INTO cadositem (auto, autopos, codigo, quant, quantbaixada) VALUES (1, 1, 'P1', 2, 3)",
         "get_comprometido_tornavo('P1')", 0},
        {"INSERT INTO cados (nrserv, situacao) VALUES (1, 0);\n"
         "INSERT INTO cadpos (auto, nrserv, quant) VALUES (1, 1, 5);\n"
         "INSERT INTO cadositem (auto, autopos, codigo, quant, quantbaixada) VALUES (1, 1, 'P1', 2, NULL);\n"
         "UPDATE cadpartez SET mppadrao = 'p1'",
         "get_comprometido_tornavo('P1') + get_comprometido_tornavo_empresa('P1', 1) + "
         "get_comprometido_tornavo_periodo('P1', NULL, NULL)", 0},
        // I and the periods: the last day counts, the first day of the next month does not
        {"INSERT INTO cadtipomov (auto, faturamento, semos) VALUES (1, 0, 0);\n"
         "INSERT INTO cadped (nrped, situacao, tipomov, praent) VALUES (1, 0, 1, NULL), (2, 0, 1, '2024-03-15');\n"
         "INSERT INTO cadpeditem (auto, nrped, codpro, quant, qtdos, qtdfat, qtdlib, situacao, dataentr) VALUES "
         "(1, 1, 'P1', 9, 8, 1, 2, 0, '2024-03-31'), (2, 1, 'P1', 9, 80, 10, 20, 0, '2024-04-01'), "
         "(3, 1, 'P1', 9, 800, 100, 200, 0, NULL), (4, 2, 'P1', 9, 8000, 1000, 2000, 0, NULL)",
         "get_comprometido_produzindo_periodo('P1', '2024-03-01', '2024-04-01')", 5005},
        {"INSERT INTO cadtipomov (auto, faturamento, semos) VALUES (1, 0, 0), (2, 0, 1);\n"
         "INSERT INTO cadped (nrped, situacao, tipomov) VALUES (1, 0, 1), (2, 0, 2);\n"
         "INSERT INTO cadpeditem (auto, nrped, codpro, quant, qtdos, qtdfat, qtdlib, situacao, dataentr) VALUES "
         "(1, 1, 'P1', 9, 8, 1, 2, 0, '2024-02-29'), (3, 1, 'P1', 9, 800, 100, 200, 0, NULL), "
         "(4, 2, 'P1', 9, 8, 1, 2, 0, '2024-02-29')",
         "get_comprometido_produzindo_periodo('P1', NULL, NULL) * 100 + "
         "get_comprometido_produzindo_periodo('P1', NULL, '2024-02-29')", 500},
        {"INSERT INTO cadpedven (auto, produto, quant, quantfat, fat, dtentrpro, dataentr) VALUES "
         "(1, 'P1', 10, 0, 0, NULL, '2024-03-31'), (2, 'P1', 20, 0, 0, '2024-04-01', '2024-03-01'), "
         "(3, 'P1', 40, 0, 0, NULL, NULL)",
         "get_comprometido_venda_periodo('P1', '2024-03-01', '2024-04-01') * 100 + "
         "get_comprometido_venda_periodo('P1', NULL, NULL)", 1030},
        {"INSERT INTO cadpedven (auto, produto, quant, quantfat, fat, dataentr) VALUES (1, 'P1', 10, 0, 0, '2024-03-31');\n"
         "INSERT INTO cadtipomov (auto, faturamento, semos) VALUES (1, 1, 0);\n"
         "INSERT INTO cadped (nrped, situacao, tipomov, praent) VALUES (1, 0, 1, '2024-03-02');\n"
         "INSERT INTO cadpeditem (auto, nrped, codpro, quant, qtdfat, qtdlib, situacao, dataentr) VALUES "
         "(1, 1, 'P1', 5, 0, 0, 0, NULL), (2, 1, 'P1', 7, 0, 0, 0, '2024-02-01')",
         "get_comprometido_pedven_periodo('P1', '2024-03-01', NULL)", 15},
        {"INSERT INTO cados (nrserv, situacao, dtentr) VALUES (1, 0, '2024-03-31'), (2, 0, NULL), (3, 1, '2024-04-01');\n"
         "INSERT INTO cadpos (auto, nrserv, quant) VALUES (1, 1, 1), (2, 2, 1), (3, 3, 1);\n"
         "INSERT INTO cadositem (auto, autopos, codigo, quant) VALUES (1, 1, 'P1', 1), (2, 2, 'P1', 10), (3, 3, 'P1', 100)",
         "get_comprometido_tornavo_periodo('P1', '2024-03-01', '2024-04-01') * 1000 + "
         "get_comprometido_tornavo_periodo('P1', NULL, NULL)", 1101},
        // the batch: null as ''
        {"INSERT INTO cadpedven (auto, produto, quant, quantfat, fat, idempresa, lote) VALUES "
         "(1, 'P1', 10, 4, 0, 1, 'L1'), (2, 'P1', 1, 0, 0, 1, NULL), (3, 'P1', 100, 0, 0, 2, 'L1')",
         "get_comprometido_pedven_empresa_lote('P1', 1, 'l1') * 100 + get_comprometido_pedven_empresa_lote('P1', 1, '')", 601},
    };
    // clang-format on
    for (const auto& c : casos) {
        // The cases reuse the same keys and the functions add up whatever they find, so one case
        // must not see another's documents. The mppadrao set to p1 by one case must also be gone
        // before the later service-order period case, which expects P1 to count again.
        stockteste::LimpaDocumentos(*db);
        // The documents are split into single statements here, in the order written, so order
        // types and headers exist before the lines that refer to them.
        Varios(c.documentos);
        // The parentheses make the cast cover the whole expression, as a cast binds tighter than
        // the product and the sum. A wrong digit in a packed value such as 1101 tells which part
        // failed: 1 for March times 1000, plus 1 + 100 without limits, the undated line being left
        // out of both.
        EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT (%1)::float8").arg(c.expressao)).toDouble(), c.esperado)
            << c.expressao << "\n"
            << c.documentos;
    }
    // an unknown product is 0, never null
    for (const char* f : {"get_comprometido_pedven('X')", "get_comprometido_pedcom_empresa('X', 1)",
                          "get_comprometido('X')", "get_comprometido_pedven_periodo('X', NULL, NULL)"})
        EXPECT_EQ(Valor(QStringLiteral("SELECT (%1) IS NOT DISTINCT FROM 0").arg(f)).toBool(), true) << f;
}

// With a single document per block, the total of a function is the sum of known shares, and moving
// one document to another company must shift exactly its own share.
TEST_F(SaldosComprometidosTeste, RestricaoPorEmpresaDeCadaBloco)
{
    // one document of each block in company 1
    Varios(QString::fromLatin1(kVenda) + ";\n" + kPedido
           + ";\n"
             "INSERT INTO cadpedven (auto, produto, quant, quantfat, fat, idempresa) VALUES (2, 'KIT', 2, 0, 0, 1);\n"
             "INSERT INTO cadkitven (nrmov, tipo, produto, quant) VALUES (2, 'PV', 'P1', 3);\n"
             "INSERT INTO cadpeditem (auto, nrped, codpro, quant, qtdfat, qtdlib, situacao) VALUES (1, 1, 'P1', 10, 2, "
             "1, 0);\n"
             "INSERT INTO cadordsev (nrficha, idempresa) VALUES (5, 1);\n"
             "INSERT INTO cadpedsev (auto, nrserv, produto, quant, qtdfat, tipo) VALUES (1, 5, 'P1', 3, 1, 'P');\n"
             "INSERT INTO cadasstec (id, idempresa) VALUES (1, 1);\n"
             "INSERT INTO cadasstecpro (id, idcadasstec, codpro, qtd, qtdfat) VALUES (1, 1, 'P1', 4, 1);\n"
             "INSERT INTO cadpedcom (nrped, recebeu, tipo, idempresa) VALUES (1, 0, 0, 1);\n"
             "INSERT INTO cadcom (auto, nrped, produto, quant, quantfat) VALUES (1, 1, 'P1', 10, 3);\n"
             "INSERT INTO cados (nrserv, situacao, empresa) VALUES (1, 0, 1);\n"
             "INSERT INTO cadpos (auto, nrserv, quant) VALUES (1, 1, 5);\n"
             "INSERT INTO cadositem (auto, autopos, codigo, quant, quantbaixada) VALUES (1, 1, 'P1', 2, 3)");
    // The general functions and their company variants stand side by side, because with company 1
    // owning every document both must return the same total. The order of the three rows also
    // fixes the columns of the table of expected values further down. The 7 of C and the 7 of G
    // come from the same order line.
    const struct {
        const char* todas;
        const char* empresa;
        double esperado; // A 6 + B 6 + C 7 + D 2 + E 3; F 7 + G 7; H 7
        // clang-format off
    } casos[] = {
        {"get_comprometido_pedven('P1')", "get_comprometido_pedven_empresa('P1', %1)", 24},
        {"get_comprometido_pedcom('P1')", "get_comprometido_pedcom_empresa('P1', %1)", 14},
        {"get_comprometido_tornavo('P1')", "get_comprometido_tornavo_empresa('P1', %1)", 7},
    };
    // clang-format on
    for (const auto& c : casos) {
        EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT %1").arg(c.todas)).toDouble(), c.esperado) << c.todas;
        // The placeholder for the company is filled in here, so one text serves companies 1 and 2.
        EXPECT_DOUBLE_EQ(Valor("SELECT " + QString::fromLatin1(c.empresa).arg(1)).toDouble(), c.esperado) << c.empresa;
        // Company 2 owns nothing yet; a block that ignored the company would show up as its share
        // instead of 0.
        EXPECT_DOUBLE_EQ(Valor("SELECT " + QString::fromLatin1(c.empresa).arg(2)).toDouble(), 0) << c.empresa;
    }
    // each block by itself moves to company 2
    // clang-format off
    const char* const mudancas[] = {
        "UPDATE cadpedven SET idempresa = 2 WHERE auto = 1", "UPDATE cadpedven SET idempresa = 2 WHERE auto = 2",
        "UPDATE cadped SET empresa = 2", "UPDATE cadordsev SET idempresa = 2", "UPDATE cadasstec SET idempresa = 2",
        "UPDATE cadpedcom SET idempresa = 2", "UPDATE cados SET empresa = 2"};
    // The values are running totals for company 2, since no change is undone. Moving the order
    // header adds 7 to sales and to purchases at once, 12 to 19 and 0 to 7; the purchase order
    // then takes the second column to 14, and the service order fills the third.
    const double emDois[][3] = {{6, 0, 0}, {12, 0, 0}, {19, 7, 0}, {21, 7, 0}, {24, 7, 0}, {24, 14, 0}, {24, 14, 7}};
    for (int i = 0; i < 7; ++i) {
        Sql(mudancas[i]);
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(Valor("SELECT " + QString::fromLatin1(casos[k].empresa).arg(2)).toDouble(), emDois[i][k])
                << mudancas[i] << " / " << casos[k].empresa;
    }
}

// The body of the sales functions depends on the parameters at the time they are created, so each
// case changes the parameters, drops the functions and has them built again.
TEST_F(SaldosComprometidosTeste, FormaDasVendasEscolhidaNaCriacao)
{
    // The second sale differs in status and in reserved quantity, which gives the three forms
    // different totals: 11 for the ordinary one, 6 for status 1 alone and 5 for the reserved one.
    Varios(QString::fromLatin1(kVenda) + ";\n"
           "INSERT INTO cadpedven (auto, produto, quant, quantfat, fat, idempresa, codstatus, qtdcomprometido) VALUES "
           "(2, 'P1', 5, 0, 0, 1, 2, 1)");
    // Parameter values are kept as text because they are pasted into the UPDATE, where NULL must
    // arrive as a keyword. Company 21 switches form only together with padcuritiba at 1, and that
    // flag alone, with company 0, changes nothing. The last row leaves the installed functions in
    // the ordinary form, so new cases belong above it.
    const struct {
        const char* empresa;
        const char* curitiba;
        double esperado;
    } casos[] = {
        {"82", "0", 4 + 1},   // reserved: 8 − 4 and 1 − 0
        {"92", "1", 4 + 1},
        {"21", "1", 6},       // status 1 only
        {"21", "0", 6 + 5},   // ordinary
        {"0", "1", 6 + 5},
        {"NULL", "NULL", 6 + 5},
    };
    // clang-format on
    for (const auto& c : casos) {
        Sql(QStringLiteral("UPDATE cadpar SET empresa = %1, padcuritiba = %2").arg(c.empresa, c.curitiba));
        // what the parameters say later does not change an existing function
        EXPECT_DOUBLE_EQ(Valor("SELECT get_comprometido_pedven('P1')").toDouble(),
                         Valor("SELECT get_comprometido_pedven_empresa('P1', 1)").toDouble());
        // The installer reports what it created, and a function still in place would keep the body
        // from the previous case. Both are dropped so that both are built from the current
        // parameters.
        for (const char* f : {"GET_COMPROMETIDO_PEDVEN", "GET_COMPROMETIDO_PEDVEN_EMPRESA"})
            ASSERT_TRUE(RemoveObjetoBanco(*db, TipoObjetoBanco::Funcao, f));
        const auto r = InstaladorObjetos::CriaObjetosBanco(*db);
        // Without this check, a case whose expected value equals the previous one could pass on a
        // function that had not been rebuilt.
        EXPECT_TRUE(r.criados.contains("GET_COMPROMETIDO_PEDVEN")
                    && r.criados.contains("GET_COMPROMETIDO_PEDVEN_EMPRESA"))
            << qPrintable(r.criados.join(","));
        // Ordinary is (10 − 4) + 5 = 11; the reserved form takes qtdcomprometido less the invoiced
        // quantity, (8 − 4) + (1 − 0) = 5.
        EXPECT_DOUBLE_EQ(Valor("SELECT get_comprometido_pedven('P1')").toDouble(), c.esperado)
            << c.empresa << c.curitiba;
        EXPECT_DOUBLE_EQ(Valor("SELECT get_comprometido_pedven_empresa('P1', 1)").toDouble(), c.esperado) << c.empresa;
        // the batch and period functions keep the ordinary form
        EXPECT_DOUBLE_EQ(Valor("SELECT get_comprometido_pedven_empresa_lote('P1', 1, 'L1')").toDouble(), 6);
    }
    // The parameters go back to null so that functions created later get the ordinary form.
    Sql("UPDATE cadpar SET empresa = NULL, padcuritiba = NULL");
}

TEST_F(SaldosComprometidosTeste, SementesDosLocaisETiposDeLocal)
{
    // A third company without a location gives the seed something to add beside company 1.
    Sql("INSERT INTO cademp (codigo, empfan) VALUES (3, 'Terceira')");
    // Company 2 already has a location, so it must not receive another. Its number 10 also fixes
    // where the new numbers begin.
    Sql("INSERT INTO cadlocest (idlocal, descricao, idempresa) VALUES (10, 'Existente', 2)");
    // The types are emptied so that the full list of twelve has to come from the seed.
    Sql("DELETE FROM cadlocesttipo");
    auto r = InstaladorObjetos::CriaObjetosBanco(*db);
    // The two seeds are known to the installer by these numbers, and the result must list them as
    // having run.
    EXPECT_TRUE(r.sementes.contains("46") && r.sementes.contains("47")) << qPrintable(r.sementes.join(","));
    // New locations continue after the highest number, so 11 goes to company 1 and 12 to company
    // 3. The three digits are the flags joined together; since joining with a null gives null and
    // string_agg skips it, a seeded row with an unset flag would vanish from the result.
    EXPECT_EQ(Valor("SELECT string_agg(idlocal || ':' || descricao || ':' || idempresa || ':' || saidalocest || "
                    "entradalocest || naocontaestoque, ' ' ORDER BY idlocal) FROM cadlocest")
                  .toString(),
              "10:Existente:2:000 11:Local:1:000 12:Local:3:000");
    // The two digits are entrada and saida: 2:01 is a type for exits alone, 3:10 one for entries
    // alone, 1:11 one for both.
    EXPECT_EQ(Valor("SELECT string_agg(codigo || ':' || entrada || saida, ' ' ORDER BY codigo) FROM cadlocesttipo")
                  .toString(),
              "1:11 2:01 3:10 4:11 5:01 6:10 7:10 8:10 9:01 10:11 11:11 12:01");
    EXPECT_EQ(Valor("SELECT descricao FROM cadlocesttipo WHERE codigo = 11").toString(),
              "QuarlenII - Baixa Requisição Material Tornavo - OS RNC");

    // a second run adds nothing; a row edited by users is kept, a deleted one comes back
    Sql("UPDATE cadlocesttipo SET descricao = 'Minha assistência' WHERE codigo = 5");
    // Type 8 is removed while type 5 is merely renamed, so the next run has to tell a missing code
    // from an edited row.
    Sql("DELETE FROM cadlocesttipo WHERE codigo = 8");
    // The seeds are called directly here, without going through the installer.
    SementesStock::LocalPorEmpresa(*db);
    SementesStock::TiposLocalEstoque(*db);
    // Still three locations: the companies served by the first run are recognised and get no
    // second one.
    EXPECT_EQ(Valor("SELECT count(*) FROM cadlocest").toInt(), 3);
    // Eleven types remained after the deletion, so twelve means that just the missing code was
    // added.
    EXPECT_EQ(Valor("SELECT count(*) FROM cadlocesttipo").toInt(), 12);
    EXPECT_EQ(Valor("SELECT descricao FROM cadlocesttipo WHERE codigo = 5").toString(), "Minha assistência");
    EXPECT_EQ(Valor("SELECT descricao FROM cadlocesttipo WHERE codigo = 8").toString(),
              "Tornavo - Entrada na Inspeção");
    // an empty table numbers from 1
    Sql("DELETE FROM cadlocest");
    // With no highest number to continue from, numbering starts at 1, and the three companies get
    // one location apiece.
    SementesStock::LocalPorEmpresa(*db);
    EXPECT_EQ(Valor("SELECT string_agg(idlocal || ':' || idempresa, ' ' ORDER BY idlocal) FROM cadlocest").toString(),
              "1:1 2:2 3:3");
}

// Three functions read the same movements with different filters: by location, by company, and net
// of locations that do not count as stock.
TEST_F(SaldosComprometidosTeste, SaldosPorLocalEmpresaELiquido)
{
    // Location 6 is flagged as not counting as stock, which matters to the net balance and not to
    // the company balance.
    Sql("INSERT INTO cadlocest (idlocal, descricao, idempresa, naocontaestoque) VALUES (4, 'A', 1, 0), (6, 'B', 1, 1)");
    // The quantities have distinct magnitudes, so a sum shows which movements entered it. One
    // movement writes the product in lower case and belongs to company 2; others have location 0,
    // a null location or the unregistered 99.
    Varios("INSERT INTO cadmovest (produto, entrada, quant, idempresa, idlocal, data) VALUES "
           "('P1', 1, 5, 1, 4, '2024-01-01'), ('p1', 0, 2, 2, 4, '2024-01-02'), ('P1', 1, 100, 1, 6, '2024-01-03'), "
           "('P1', 1, 1000, 1, 0, '2024-01-04'), ('P1', 1, 10000, 1, NULL, '2024-01-05'), "
           "('P1', 1, 0.123456, 3, 99, '2024-01-06'), ('P1', 1, 0.123456, 3, 99, '2024-01-07'), "
           "('P1', 0, 0.000005, 3, 99, '2024-01-07'), ('P2', 1, 7, 1, 4, '2024-01-01')");
    // 5 in and 2 out give 3: the lower-case product code matches, and the company of the movement
    // plays no part.
    EXPECT_DOUBLE_EQ(Valor("SELECT saldoalmox('P1', 4)").toDouble(), 3);
    // A location without movements gives 0.
    EXPECT_DOUBLE_EQ(Valor("SELECT saldoalmox('P1', 5)").toDouble(), 0);
    // Only location 4 contributes, 5 − 2 = 3. The flagged location 6, location 0, the null one and
    // the unregistered 99 are left out. Comparing as text also pins the six decimals.
    EXPECT_EQ(Valor("SELECT get_produto_saldo_liquido('P1')::text").toString(), "3.000000");
    EXPECT_EQ(Valor("SELECT get_produto_saldo_liquido('X')::text").toString(), "0.000000");
    // By company the location is irrelevant: 5 + 100 + 1000 + 10000 = 11105, flagged and missing
    // locations included.
    EXPECT_DOUBLE_EQ(Valor("SELECT get_saldo_produto_empresa('P1', 1)").toDouble(), 11105);
    // The company's single movement is an exit, so the balance is negative and is not cut at zero.
    EXPECT_DOUBLE_EQ(Valor("SELECT get_saldo_produto_empresa('P1', 2)").toDouble(), -2);
    // each quantity rounded to five decimals (half away from zero) before the sum
    EXPECT_DOUBLE_EQ(Valor("SELECT get_saldo_produto_empresa('P1', 3)").toDouble(), 0.12346 + 0.12346 - 0.00001);
    EXPECT_DOUBLE_EQ(Valor("SELECT get_saldo_produto_empresa('P1', 9)").toDouble(), 0);
}

// The balance of a component inside finished goods is the stock of the finished products of its
// project times the pieces of the component in one of them.
TEST_F(SaldosComprometidosTeste, SaldoDoComponenteEmProdutosAcabados)
{
    stockteste::InstalaQtdUnitProjeto(*db);
    // Component C1 is tied to card 100 by client 1 and drawing D1, and that card sits in project 7
    // under the root item. F1 and F2 are finished products of the project with 4 and 1 in stock;
    // F3 belongs to it too, but its product type 11 keeps its 50 out of the sum.
    Varios("DELETE FROM cadficha WHERE nrorc IN (100, 200);\n"
           "DELETE FROM cadprojetoorc WHERE id_projeto = 7;\n"
           "DELETE FROM cadpro WHERE codigo IN ('C1', 'F1', 'F2', 'F3');\n"
           "INSERT INTO cadpro (codigo, cliente, ref, tipoproduto) VALUES ('C1', 1, 'D1', 1);\n"
           "INSERT INTO cadpro (codigo, tipoproduto, id_projeto, saldo) VALUES ('F1', 3, 7, 4), ('F2', 3, 7, 1), "
           "('F3', 11, 7, 50);\n"
           "INSERT INTO cadficha (nrorc, cliente, desenho) VALUES (100, 1, 'D1'), (200, 1, 'RAIZ');\n"
           "INSERT INTO cadprojetoorc (id_proorc, id_projeto, pai, nrorc, quantfinal) VALUES "
           "(1, 7, 0, 200, 2), (2, 7, 1, 100, 2)");
    // The project makes 2 roots and 2 components, so one component per product: 1 × (4 + 1) = 5.
    // The lower-case code must find C1 as well.
    EXPECT_DOUBLE_EQ(Valor("SELECT get_saldo_em_produtoacabado('c1')").toDouble(), 5);
    // three per finished product
    Sql("UPDATE cadprojetoorc SET quantfinal = 6 WHERE id_proorc = 2");
    // Now 6 components for 2 roots give 3 per product, and 3 × 5 = 15. Taking the final quantity
    // without dividing by the root's would give 30.
    EXPECT_DOUBLE_EQ(Valor("SELECT get_saldo_em_produtoacabado('C1')").toDouble(), 15);
    // A finished product that is not itself a component in a project has no such balance and
    // returns 0.
    EXPECT_DOUBLE_EQ(Valor("SELECT get_saldo_em_produtoacabado('F1')").toDouble(), 0);
}

} // namespace
