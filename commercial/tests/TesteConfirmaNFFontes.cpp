// Invoice confirmation: what each line books on its source document, the stock moves and the
// production road.
#include "NotaFiscalTeste.h"

#include "core/dados/DBFunc.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Seeds source documents of many kinds, runs one invoice confirmation over them and reads back
// what was booked. A test types an invoice with NotaEmDigitacao and its lines with
// LinhaEmDigitacao, calls Confirma and compares database rows as text. A result above zero is the
// key of the confirmed cadnotdad row, while 0 means the run failed and no booking may remain. The
// production fixture further down reuses these helpers and adds internal orders, service orders
// and shop-floor executions, with the tornavo switch on.
class ConfirmaNFFontesTeste : public NotaFiscalTeste {
protected:
    // Callers join several columns into one string, so a single comparison covers whole rows. In
    // SQL a NULL operand makes the whole || expression NULL, which would arrive here as an empty
    // string; that is why nullable columns are wrapped in coalesce.
    QString Texto(const QString& sql) { return Valor(sql).toString(); }
};

// One line of each kind with its source, before and after.
TEST_F(ConfirmaNFFontesTeste, CadaTipoDeLinhaNaSuaOrigem)
{
    Sql("INSERT INTO cadfor (codigo) VALUES (1)");
    // received invoice: two lines, 0.1 + 0.2 complete the line of 0.3, the other is complete already
    Sql("INSERT INTO cadnfe (auto, fat) VALUES (1, 0)");
    Sql("INSERT INTO cadnfei (auto, autocadnfe, quantida) VALUES (11, 1, 0.3), (12, 1, 0)");
    // quote with one line, one closed status
    Sql("INSERT INTO cadstatusorc (idcadstatusorc, fechado) VALUES (1, 0), (2, 1)");
    Sql("INSERT INTO cadorc (nrped, idcadstatusorc) VALUES (5, 1)");
    // The NULL in quantfat is deliberate: NULL + 2 stays NULL in SQL, so booking has to start from
    // 0 to reach 2. With its single line billed, quote 5 moves to status 2, the one row with
    // fechado = 1.
    Sql("INSERT INTO cadpedorc (auto, nrped, quant, quantfat, fat) VALUES (21, 5, 2, NULL, 0)");
    // purchase order of two lines, the other received already
    Sql("INSERT INTO cadpedcom (nrped, recebeu) VALUES (6, 0)");
    Sql("INSERT INTO cadcom (auto, nrped, quant, quantfat) VALUES (31, 6, 3, 1), (32, 6, 1, 1)");
    // service request
    Sql("INSERT INTO cadsolicserv (idcadsolicserv, fat) VALUES (7, 0)");
    Sql("INSERT INTO cadsolicservitem (idcadsolicservitem, idcadsolicserv, qtd, qtdfat) VALUES (41, 7, 2, NULL)");
    // assistance record, outsourcing part, contract closure, service line
    Sql("INSERT INTO cadsolicassist (idcadassist, quant, quantfat, situacao) VALUES (51, 2, 1, 'ABERTA')");
    // Part 61 starts from NULL and ends at 2; part 62 starts at 1 and gets the 3 of the "S" line,
    // ending at 4.
    Sql("INSERT INTO cadasstecpro (id, qtdfat) VALUES (61, NULL), (62, 1)");
    Sql("INSERT INTO cadcontrato (id) VALUES (1)");
    Sql("INSERT INTO cadcontratofech (id, idcontrato) VALUES (71, 1)");
    // Three ways to reach a service line: 81 through "OS3" (0 + 4), 82 through the "S" line's own
    // key (1 + 3) and 83 through a grouped row, which takes the invoice line's quantity of 1.
    Sql("INSERT INTO cadpedsev (auto, qtdfat) VALUES (81, NULL), (82, 1), (83, 0)");
    // sales-order lines: one of its own kind, two grouped under "M", one grouped under "S"
    Sql("INSERT INTO cadpedven (auto, nrped, produto, quant, quantfat, fat) VALUES (91, 9, 'P1', 5, NULL, 0), "
        "(92, 9, 'P1', 2, 0, 0), (93, 9, 'P1', 4, 1, 0), (94, 9, 'P1', 3, 0, 0)");
    // One chassis hangs on a line billed directly and one on a grouped line. Both must receive the
    // invoice key, although 91 is only partly billed (2 of 5).
    Sql("INSERT INTO cadnumchassi (autopedven) VALUES (91), (92)");

    NotaEmDigitacao(60);
    // The column pedvenauto points to a different table depending on tiponf: 11 is a
    // received-invoice line, 71 a contract closure and 91 a sales-order line. The seeded key
    // ranges do not overlap, so a lookup in the wrong table finds no row and the expected booking
    // goes missing.
    LinhaEmDigitacao(60, {{"tiponf", "C"}, {"pedvenauto", 11}, {"quantida", 0.1}});
    LinhaEmDigitacao(60, {{"tiponf", "C"}, {"pedvenauto", 11}, {"quantida", 0.2}});
    LinhaEmDigitacao(60, {{"tiponf", "O"}, {"autopedorc", 21}, {"quantida", 2}});
    LinhaEmDigitacao(60, {{"tiponf", "PEDCOM"}, {"autocadpedcom", 31}, {"quantida", 2}});
    LinhaEmDigitacao(60, {{"tiponf", "SS"}, {"autosolicserv", 41}, {"quantida", 2}});
    LinhaEmDigitacao(60, {{"tiponf", "AS"}, {"autoassist", 51}, {"quantida", 1}});
    LinhaEmDigitacao(60, {{"tiponf", "OUT"}, {"autoosout", 61}, {"quantida", 2}});
    LinhaEmDigitacao(60, {{"tiponf", "S"}, {"autoosout", 62}, {"autoos3", 82}, {"quantida", 3}});
    LinhaEmDigitacao(60, {{"tiponf", "CO"}, {"pedvenauto", 71}, {"quantida", 1}});
    LinhaEmDigitacao(60, {{"tiponf", "OS3"}, {"autoos3", 81}, {"quantida", 4}});
    LinhaEmDigitacao(60, {{"tiponf", "P"}, {"pedvenauto", 91}, {"quantida", 2}});
    const int bm = LinhaEmDigitacao(60, {{"tiponf", "M"}, {"quantida", 5}});
    Sql(QStringLiteral("INSERT INTO cadagruitemnf (tipo, auto, tiponf_item, autopedven, qtd) VALUES "
                       "('CADPEDFAT', %1, 'P', 92, 2), ('CADPEDFAT', %1, 'P', 93, 3), ('CADPEDFAT', %1, 'X', 94, 9)")
            .arg(bm));
    const int bs = LinhaEmDigitacao(60, {{"tiponf", "S"}, {"quantida", 1}});
    Sql(QStringLiteral("INSERT INTO cadagruitemnf (tipo, auto, autoos3) VALUES ('CADPEDFAT', %1, 83)").arg(bs));
    Sql(QStringLiteral(
            "INSERT INTO cadagruitemnf (tipo, auto, autopedven, tiponf_item) VALUES ('CADPEDFAT', %1, 94, NULL)")
            .arg(bs));
    const int h = Confirma(60, 6000);
    // Stops here on failure, since the comparisons below would only repeat it, and prints the
    // messages collected in tb_erro as the cause.
    ASSERT_GT(h, 0) << qPrintable(Texto("SELECT string_agg(errormessage, ';') FROM tb_erro"));

    // Casting to float8 drops trailing zeros, so quantities read as 2 and not 2.000000. Taking
    // max(auto) of cadnotdad as this invoice works because the test confirms only one. A
    // sales-order line gets nrfat only once it is complete: 91 stays at 2/0/- while 92, 93 and 94
    // carry 6000.
    const struct {
        const char* sql;
        const char* esperado;
        // clang-format off
    } casos[] = {
        {"SELECT quantfat::text FROM cadnfei WHERE auto = 11", "0.300000"},
        {"SELECT fat::text FROM cadnfe WHERE auto = 1", "1"},
        {"SELECT quantfat::float8 || '/' || fat FROM cadpedorc WHERE auto = 21", "2/1"},
        {"SELECT idcadstatusorc::text FROM cadorc WHERE nrped = 5", "2"},
        {"SELECT string_agg(quantfat::float8::text, ' ' ORDER BY auto) FROM cadcom", "3 1"},
        {"SELECT recebeu::text FROM cadpedcom", "1"},
        {"SELECT qtdfat::float8::text FROM cadsolicservitem", "2"},
        {"SELECT fat::text FROM cadsolicserv", "1"},
        {"SELECT quantfat::float8 || '/' || situacao FROM cadsolicassist", "2/FATURADA"},
        {"SELECT string_agg(qtdfat::float8::text, ' ' ORDER BY id) FROM cadasstecpro", "2 4"},
        {"SELECT (autocadnotdad = (SELECT max(auto) FROM cadnotdad))::text FROM cadcontratofech", "true"},
        // own service line of "S" (+3), of "OS3" (+4), the grouped one of the "S" line (+1)
        {"SELECT string_agg(qtdfat::float8::text, ' ' ORDER BY auto) FROM cadpedsev", "4 4 1"},
        {"SELECT string_agg(auto || ':' || quantfat::float8 || '/' || fat || '/' || coalesce(nrfat::text, '-'), ' ' ORDER BY auto) "
         "FROM cadpedven",
         "91:2/0/- 92:2/1/6000 93:4/1/6000 94:3/1/6000"},
        {"SELECT count(*)::text FROM cadnumchassi WHERE autocadnotdad = (SELECT max(auto) FROM cadnotdad)", "2"},
    };
    // clang-format on
    for (const auto& c : casos)
        EXPECT_EQ(Texto(QString::fromUtf8(c.sql)), QString::fromUtf8(c.esperado)) << c.sql;
}

// The closed status of a quote is looked up by its flag and must be unique. The previous test has
// one such row and passes; here both rows are flagged, so there is no single status to give quote
// 5.
TEST_F(ConfirmaNFFontesTeste, DoisStatusFechadosFazemAConfirmacaoFalhar)
{
    Sql("INSERT INTO cadstatusorc (idcadstatusorc, fechado) VALUES (1, 1), (2, 1)");
    Sql("INSERT INTO cadorc (nrped) VALUES (5)");
    Sql("INSERT INTO cadpedorc (auto, nrped, quant, fat) VALUES (21, 5, 2, 0)");
    NotaEmDigitacao(61);
    LinhaEmDigitacao(61, {{"tiponf", "O"}, {"autopedorc", 21}, {"quantida", 2}});
    EXPECT_EQ(Confirma(61, 6100), 0);
    // A failed run leaves one error row but no invoice header, and the quote line stays unbilled.
    // The error record therefore has to outlive the undoing of the rest.
    EXPECT_EQ(Valor("SELECT count(*) FROM tb_erro").toInt(), 1);
    EXPECT_EQ(Valor("SELECT count(*) FROM cadnotdad").toInt(), 0);
    EXPECT_EQ(Valor("SELECT coalesce(quantfat, 0) FROM cadpedorc").toDouble(), 0);
}

// A sales-order line of 10 in two invoices of 4 and 6: the committed move shrinks, then goes
// with its component moves; the second invoice's number stays on the line.
TEST_F(ConfirmaNFFontesTeste, PedidoDeVendaEmDuasNotasParciais)
{
    Sql("INSERT INTO cadpedven (auto, nrped, produto, quant, fat) VALUES (91, 9, 'P1', 10, 0)");
    // Each unit of the sales-order line takes 2 of K1, so the committed component move for 10
    // units is 20.
    Sql("INSERT INTO cadkitven (nrmov, tipo, produto, quant) VALUES (91, 'PV', 'K1', 2)");
    Sql("INSERT INTO cadmovest (produto, autoped, tipomov, quant) VALUES ('P1', 91, 'PV', 10)");
    Sql("INSERT INTO cadmovest (produto, nrnf, serie, tipomov, quant) VALUES ('K1', '9', 'PV', 'KT', 20), "
        "('K2', '9', 'PV', 'KT', 7)");
    // Types and confirms one partial invoice. The kit row needs the key of the invoice line, so it
    // goes in after the line and before Confirma. The final number is ten times the typing number:
    // 70 becomes 700 and 71 becomes 710.
    auto nota = [&](double nrFat, double quant) {
        NotaEmDigitacao(nrFat);
        const int b = LinhaEmDigitacao(nrFat, {{"tiponf", "P"}, {"pedvenauto", 91.0}, {"quantida", quant}});
        Sql(QStringLiteral("INSERT INTO cadkitven (nrmov, tipo, produto, quant) VALUES (%1, 'ANA', 'K1', 2)").arg(b));
        return Confirma(nrFat, nrFat * 10);
    };
    // First part: P1 falls from 10 to 10 - 4 = 6 and K1 from 20 to 20 - 4 x 2 = 12. The line is
    // still open, so it carries no invoice number yet.
    ASSERT_GT(nota(70, 4), 0);
    EXPECT_EQ(Texto("SELECT quantfat::float8 || '/' || fat || '/' || coalesce(nrfat::text, '-') FROM cadpedven"),
              "4/0/-");
    EXPECT_EQ(Texto("SELECT string_agg(produto || ':' || quant::float8, ' ' ORDER BY produto) FROM cadmovest"),
              "K1:12 K2:7 P1:6");
    // Second part: 4 + 6 = 10 completes the line. Both committed moves reach zero and their rows
    // are removed instead of staying at 0, which leaves K2 alone.
    ASSERT_GT(nota(71, 6), 0);
    EXPECT_EQ(
        Texto(
            "SELECT quantfat::float8 || '/' || fat || '/' || nrfat || '/' || (datafat = current_date) FROM cadpedven"),
        "10/1/710/true");
    EXPECT_EQ(Texto("SELECT string_agg(produto || ':' || quant::float8, ' ' ORDER BY produto) FROM cadmovest"), "K2:7");
}

// The installation code in cadpar.empresa changes what a sales-order line receives. Code 88
// confirms the invoice but leaves the line untouched; codes 2 and 106 also set the status flagged
// sitfat = 1, here row 2; the other codes tried leave the status empty.
TEST_F(ConfirmaNFFontesTeste, CodigosDeInstalacaoNoPedidoDeVenda)
{
    Sql("INSERT INTO cadstatuspedven (auto, sitfat) VALUES (1, 0), (2, 1)");
    const struct {
        int codigo;
        double quant;
        const char* esperado; // quantfat/fat/codstatus
    } casos[] = {
        {0, 5, "5/1/-"}, {88, 5, "0/0/-"}, {2, 5, "5/1/2"}, {50, 2, "2/0/-"}, {106, 5, "5/1/2"}, {71, 5, "5/1/-"},
    };
    double nrFat = 80;
    for (const auto& c : casos) {
        ++nrFat;
        // The line is created again for each code, so quantities and status from the previous
        // round cannot leak into the next comparison.
        Sql(QStringLiteral("UPDATE cadpar SET empresa = %1; DELETE FROM cadpedven; "
                           "INSERT INTO cadpedven (auto, nrped, produto, quant, fat) VALUES (91, 9, 'P1', 5, 0)")
                .arg(c.codigo));
        NotaEmDigitacao(nrFat);
        LinhaEmDigitacao(nrFat, {{"tiponf", "P"}, {"pedvenauto", 91}, {"quantida", c.quant}});
        ASSERT_GT(Confirma(nrFat, nrFat), 0) << c.codigo;
        EXPECT_EQ(Texto("SELECT coalesce(quantfat, 0)::float8 || '/' || fat || '/' || coalesce(codstatus::text, '-') "
                        "FROM cadpedven"),
                  QLatin1String(c.esperado))
            << c.codigo;
    }
    // the invoiced status expected alone: two make the run fail
    Sql("UPDATE cadpar SET empresa = 2; DELETE FROM cadpedven; INSERT INTO cadstatuspedven (auto, sitfat) VALUES (3, "
        "1); "
        "INSERT INTO cadpedven (auto, nrped, produto, quant, fat) VALUES (91, 9, 'P1', 5, 0)");
    // Rows 2 and 3 now both have sitfat = 1. Code 2 needs that status, so the confirmation fails
    // and the quantity is not booked either.
    NotaEmDigitacao(90);
    LinhaEmDigitacao(90, {{"tiponf", "P"}, {"pedvenauto", 91}, {"quantida", 5}});
    EXPECT_EQ(Confirma(90, 90), 0);
    EXPECT_EQ(Valor("SELECT coalesce(quantfat, 0) FROM cadpedven").toDouble(), 0);
}

// The moves of a line by invoice kind and locations, the nature that moves no stock, kits.
TEST_F(ConfirmaNFFontesTeste, MovimentosDeEstoque)
{
    // With two locations the goods are transferred: "S" leaves 3 and enters 4, "E" writes the
    // entry at 4 first and then the exit from 3. With one location there is a single move and the
    // transfer flag is 0. Kit components move only on the "S" rows with estkitfat 0, and the
    // nature without stock writes nothing.
    const struct {
        const char* tipoNota;
        int local;
        int local2;
        int natureza;
        int estKitFat;
        const char* esperado; // entry/location/transfer per move, kit moves after
        // clang-format off
    } casos[] = {
        {"S", 3, 4, kNaturezaComEstoque, 0, "P1 0/3/1 P1 1/4/1 K1 0/3/1 K1 1/4/1"},
        {"S", 3, 0, kNaturezaComEstoque, 0, "P1 0/3/0 K1 0/3/0"},
        {"E", 3, 4, kNaturezaComEstoque, 0, "P1 1/4/1 P1 0/3/1"},
        {"E", 0, 4, kNaturezaComEstoque, 0, "P1 1/4/0"},
        {"S", 3, 0, kNaturezaComEstoque, 1, "P1 0/3/0"},
        {"S", 3, 4, kNaturezaSemEstoque, 0, ""},
    };
    // clang-format on
    double nrFat = 200;
    for (const auto& c : casos) {
        ++nrFat;
        // Moves are cleared so the list read below belongs to this round alone; the kit setting is
        // rewritten each time because one case turns it on.
        Sql(QStringLiteral("DELETE FROM cadmovest; UPDATE cadpar SET estkitfat = %1").arg(c.estKitFat));
        NotaEmDigitacao(nrFat, {{"tiponf", c.tipoNota}, {"serie", "7"}, {"codcli", "11"}});
        const int b = LinhaEmDigitacao(nrFat,
                                       {{"quantida", 3},
                                        {"prunit", 12.5},
                                        {"lote", "L1"},
                                        {"codlocest", c.local},
                                        {"codlocest2", c.local2},
                                        {"cfop", QString::number(c.natureza)}});
        Sql(QStringLiteral(
                "INSERT INTO cadkitven (nrmov, tipo, produto, quant, valor) VALUES (%1, 'ANA', 'K1', 2, 1.5)")
                .arg(b));
        // Nine digits are more than single precision can hold, so a rounded invoice number would
        // show up in nrnf below.
        const int h = Confirma(nrFat, 123456789);
        ASSERT_GT(h, 0);
        EXPECT_EQ(Texto("SELECT coalesce(string_agg(produto || ' ' || entrada || '/' || coalesce(idlocal, 0) || '/' || "
                        "transferencia, "
                        "' ' ORDER BY codigo), '') FROM cadmovest"),
                  QLatin1String(c.esperado))
            << c.tipoNota << c.local << c.local2 << c.natureza << c.estKitFat;
        // Without moves the detailed query would aggregate no rows and return NULL, so there is
        // nothing further to compare.
        if (QByteArray(c.esperado).isEmpty())
            continue;
        const int k = Valor(QStringLiteral("SELECT auto FROM cadnotitem WHERE autocadnotdad = %1").arg(h)).toInt();
        // The test does not delete kit rows between rounds, so the highest key is the one
        // belonging to this round.
        const int kit = Valor("SELECT max(auto) FROM cadkitven").toInt();
        // Checks one side of a transfer, the exits for "S" and the entries for "E". The product
        // move carries the invoice item's key, quantity 3, price 12.5 and lot L1. The kit move
        // carries the kit row's key, 3 x 2 = 6 units at 1.5, and no lot. QByteArray compares the
        // text of tipoNota, where == on two char pointers would compare addresses.
        EXPECT_EQ(Texto(QStringLiteral(
                            "SELECT string_agg(nrnf || '/' || serie || '/' || quant::float8 || '/' || autoped || '/' "
                            "|| tipomov || '/' || unit || '/' || codcli || '/' || vendakit || '/' || "
                            "coalesce(loteest, '') || '/' || idempresa || '/' || usuario || '/' || "
                            "(data = current_date), ' ' ORDER BY codigo) FROM cadmovest WHERE entrada = %1")
                            .arg(QByteArray(c.tipoNota) == "S" ? 0 : 1)),
                  QStringLiteral("123456789/7/3/%1/NF/12.5/11/0/L1/1/ANA/true").arg(k)
                      + (QByteArray(c.tipoNota) == "S" && c.estKitFat == 0
                             ? QStringLiteral(" 123456789/7/6/%1/KT/1.5/11/1//1/ANA/true").arg(kit)
                             : QString()));
    }
}

// Production road: CadFatTez, the service order, the line and the order.
class ConfirmaNFProducaoTeste : public ConfirmaNFFontesTeste {
protected:
    void SetUp() override
    {
        ConfirmaNFFontesTeste::SetUp();
        // Turns the production road on; with 0 the last test expects none of these tables to
        // change.
        Sql("UPDATE cadpar SET tornavo = 1");
        Sql("INSERT INTO cadgrumaq (codigo, tipo) VALUES (1, 1), (2, 2)");
        Sql("INSERT INTO cadposto (codigo, tipo) VALUES ('CORTE', 1), ('EXPED', 2)");
        Sql("INSERT INTO cadped (nrped, auto, situacao) VALUES (1, 1, 0), (2, 2, 2)");
        Sql("INSERT INTO cados (nrserv, lbfat, quantfat, qrlfat) VALUES (500, 1, 5, 0), (501, 1, 2, 0), (502, 1, 1, "
            "0)");
        // OVERRIDING SYSTEM VALUE allows fixed keys in identity columns, so the tests can name
        // rows directly. Position 601 is a child of 600, and the billing record must point to the
        // parent.
        Sql("INSERT INTO cadpos (auto, nrserv, pai) OVERRIDING SYSTEM VALUE VALUES (600, 500, 0), (601, 500, 600), "
            "(602, 501, 0), (603, 502, 0)");
        Sql("INSERT INTO cadseq (auto, posicao, posto) OVERRIDING SYSTEM VALUE VALUES (700, 600, 'EXPED'), (701, 600, "
            "'CORTE'), "
            "(702, 602, 'EXPED')");
        // Candidates for the execution of service order 500: 800 started earlier than 801, 802 is
        // later but not running, and 803 is running and later but at another post. Only 801
        // qualifies. Service order 501 has just 804, which is not running, so it gets none.
        Sql("INSERT INTO cadexe (auto, programa, posto, executando, inicio) OVERRIDING SYSTEM VALUE VALUES "
            "(800, 700, 'EXPED', 1, '2024-01-01 08:00'), (801, 700, 'EXPED', 1, '2024-01-02 08:00'), "
            "(802, 700, 'EXPED', 0, '2024-01-03 08:00'), (803, 701, 'CORTE', 1, '2024-01-04 08:00'), "
            "(804, 702, 'EXPED', 0, '2024-01-01 08:00')");
        Sql("INSERT INTO cadpeditem (auto, nrped, nrserv, quant, qtdlib, qtdos, qtdfat, situacao) "
            "OVERRIDING SYSTEM VALUE VALUES (900, 1, 500, 5, 5, 0, 0, 0), (901, 1, 501, 2, 2, 3, 0, 0), "
            "(902, 2, 502, 1, 1, 0, 0, 0)");
    }
};

TEST_F(ConfirmaNFProducaoTeste, LinhasSESPDoPedidoInterno)
{
    NotaEmDigitacao(300);
    LinhaEmDigitacao(300, {{"tiponf", "SP"}, {"nrord", "900"}, {"quantida", 5}});
    LinhaEmDigitacao(300, {{"tiponf", "S"}, {"nrord", "901.0"}, {"quantida", 2}});
    ASSERT_GT(Confirma(300, 3000), 0) << qPrintable(Texto("SELECT string_agg(errormessage, ';') FROM tb_erro"));
    // the running expedition execution with the latest start; none running: null
    EXPECT_EQ(Texto("SELECT string_agg(autopos || '/' || nf || '/' || quant || '/' || autopeditem || '/' || "
                    "coalesce(autoexe::text, '-') || '/' || (data = current_date), ' ' ORDER BY auto) FROM cadfattez"),
              "600/3000/5/900/801/true 602/3000/2/901/-/true");
    // Billing brings released and pending quantities of 500 and 501 to 0 and sets qrlfat; 502 is
    // on no invoice line and keeps its values.
    EXPECT_EQ(Texto("SELECT string_agg(nrserv || ':' || lbfat || '/' || quantfat || '/' || qrlfat, ' ' ORDER BY "
                    "nrserv) FROM cados"),
              "500:0/0/1 501:0/0/1 502:1/1/0");
    // SP with nothing in service orders is done; S keeps its situation
    EXPECT_EQ(Texto("SELECT string_agg(auto || ':' || qtdlib || '/' || qtdfat || '/' || situacao, ' ' ORDER BY auto) "
                    "FROM cadpeditem"),
              "900:0/5/1 901:0/2/0 902:1/0/0");
    EXPECT_EQ(Texto("SELECT situacao::text FROM cadped WHERE nrped = 1"), "0");

    // the last open line done: the order concludes
    Sql("UPDATE cadpeditem SET qtdos = 0 WHERE auto = 901");
    NotaEmDigitacao(301);
    LinhaEmDigitacao(301, {{"tiponf", "SP"}, {"nrord", "901"}, {"quantida", 1}});
    ASSERT_GT(Confirma(301, 3010), 0);
    EXPECT_EQ(Texto("SELECT qtdfat || '/' || situacao FROM cadpeditem WHERE auto = 901"), "3/1");
    EXPECT_EQ(Texto("SELECT situacao::text FROM cadped WHERE nrped = 1"), "1");

    // a cancelled order stays cancelled
    NotaEmDigitacao(302);
    LinhaEmDigitacao(302, {{"tiponf", "SP"}, {"nrord", "902"}, {"quantida", 1}});
    ASSERT_GT(Confirma(302, 3020), 0);
    EXPECT_EQ(
        Texto(
            "SELECT situacao || '/' || (SELECT situacao FROM cadped WHERE nrped = 2) FROM cadpeditem WHERE auto = 902"),
        "1/2");
}

TEST_F(ConfirmaNFProducaoTeste, AgrupadasOutrosServicosESemProducao)
{
    Sql("INSERT INTO cadsolservitem (auto, fat) OVERRIDING SYSTEM VALUE VALUES (950, 0), (951, 0)");
    NotaEmDigitacao(310);
    const int b = LinhaEmDigitacao(310, {{"tiponf", "S"}, {"quantida", 9}});
    Sql(QStringLiteral(
            "INSERT INTO cadagruitemnf (tipo, auto, nrord, tiponf_item, qtd) VALUES "
            "('CADPEDFAT', %1, 900, 'SP', 4), ('CADPEDFAT', %1, 901, 'S', 2), ('CADPEDFAT', %1, 902, 'X', 1)")
            .arg(b));
    // The two kinds differ in what they write: "SPT" stores the invoice number and leaves fat at
    // 0, while "SPTM" sets fat to 1 and stores no number.
    LinhaEmDigitacao(310, {{"tiponf", "SPT"}, {"nrord", "950"}});
    LinhaEmDigitacao(310, {{"tiponf", "SPTM"}, {"nrord", "951"}});
    ASSERT_GT(Confirma(310, 3100), 0);
    EXPECT_EQ(Texto("SELECT string_agg(autopeditem || ':' || quant, ' ' ORDER BY auto) FROM cadfattez"), "900:4 901:2");
    EXPECT_EQ(Texto("SELECT string_agg(auto || ':' || coalesce(nrnotaf::text, '-') || '/' || fat, ' ' ORDER BY auto) "
                    "FROM cadsolservitem"),
              "950:3100/0 951:-/1");

    // Tornavo 0: nothing of the production road is touched, whatever the kinds
    Sql("UPDATE cadpar SET tornavo = 0");
    // Takes a fingerprint of whole rows, so a change in any column shows. The fixed row order
    // matters, because the same rows in another order would give another hash. For cadfattez a
    // count is enough to reveal added records.
    const QString antes = Texto("SELECT md5(string_agg(t::text, '|')) FROM (SELECT * FROM cadpeditem ORDER BY auto) t")
        + Texto("SELECT md5(string_agg(t::text, '|')) FROM (SELECT * FROM cados ORDER BY nrserv) t")
        + Texto("SELECT md5(string_agg(t::text, '|')) FROM (SELECT * FROM cadsolservitem ORDER BY auto) t")
        + Texto("SELECT count(*)::text FROM cadfattez");
    NotaEmDigitacao(311);
    const int b2 = LinhaEmDigitacao(311, {{"tiponf", "S"}, {"nrord", "900"}});
    Sql(QStringLiteral(
            "INSERT INTO cadagruitemnf (tipo, auto, nrord, tiponf_item, qtd) VALUES ('CADPEDFAT', %1, 901, 'SP', 1)")
            .arg(b2));
    LinhaEmDigitacao(311, {{"tiponf", "SP"}, {"nrord", "902"}});
    // The keys are swapped against the first invoice on purpose. Repeating "SPTM" on 951 would set
    // fat to the 1 it already has and hide a write; on 950 it would turn 0 into 1.
    LinhaEmDigitacao(311, {{"tiponf", "SPT"}, {"nrord", "951"}});
    LinhaEmDigitacao(311, {{"tiponf", "SPTM"}, {"nrord", "950"}});
    // With the production road off the invoice must still confirm; only its effects on these
    // tables are absent.
    ASSERT_GT(Confirma(311, 3110), 0);
    EXPECT_EQ(Texto("SELECT md5(string_agg(t::text, '|')) FROM (SELECT * FROM cadpeditem ORDER BY auto) t")
                  + Texto("SELECT md5(string_agg(t::text, '|')) FROM (SELECT * FROM cados ORDER BY nrserv) t")
                  + Texto("SELECT md5(string_agg(t::text, '|')) FROM (SELECT * FROM cadsolservitem ORDER BY auto) t")
                  + Texto("SELECT count(*)::text FROM cadfattez"),
              antes);
}

} // namespace
