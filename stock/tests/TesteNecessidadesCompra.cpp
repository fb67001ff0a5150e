// Purchase needs of programmed positions: the refresh of one material line or outsourced
// sequence, the walkers over an order or a position's subtree, two workstations refreshing one
// line, and the purchasing views.
#include "ApoioEstoque.h"

#include "core/dados/DBFunc.h"

#include <QDate>

using stockteste::ConexaoPg;
using stockteste::SuiteEstoque;

namespace {

// The fixture is one order, 123, with a programmed position 1, its programmed child 2 and an
// unprogrammed position 3. The tests call the database functions through SQL and compare the
// resulting needs as text, so the keys and quantities set here reappear inside the expected
// strings and must be changed together with them.
class NecessidadesCompraTeste : public testkit::SuiteBancoEstrutura {
protected:
    void SetUp() override
    {
        SuiteBancoEstrutura::SetUp();
        // The rows below get fixed keys that the cases name directly, so leftovers in these tables
        // would mix with them and add needs of their own.
        Esvazia("cadneccom, cadseq, cadositem, cadpos, cados, cadtrat, cadprofor");
        Sql("DELETE FROM cadpro");
        Sql("DELETE FROM cadpartez");
        // The cases switch movimentamp with a plain UPDATE, which has an effect only if this row
        // exists.
        Sql("INSERT INTO cadpartez (movimentamp) VALUES (0)");
        // The supplier given here is the fallback for a need whose source names none. The sheet
        // has formato 0 and its text shows three dimensions; the tube has formato 1 and shows the
        // length alone.
        Sql("INSERT INTO cadpro (codigo, descricao, descabrev, tipoproduto, formato, fornec) VALUES "
            "('CH', 'Chapa', 'CHAPA A36', 1, 0, 7), ('TB', 'Tubo', 'TUBO 2\"', 1, 1, 7), "
            "('AG1', 'Parafuso', 'PARAF', 2, NULL, 8), ('SV', 'Zincagem terceirizada', 'ZINC', 3, NULL, 9)");
        Sql("INSERT INTO cadtrat (codigo, descricao) VALUES (3, 'ZINCAGEM')");
        // Client 5 and company 1 are expected back as codcli and idempresa of the need.
        Sql("INSERT INTO cados (nrserv, cliente, empresa) VALUES (123, 5, 1)");
        // 1 and its child 2 programmed, 3 not
        Sql("INSERT INTO cadpos (auto, posicao, nrserv, quant, programado, hierarquia, espessura, largura, "
            "comprimento, "
            "bruta) VALUES (1, 1, 123, 4, 1, '001', 1.5, 1200, 2500, 'DES-01'), "
            "(2, 2, 123, 2, 1, '001.001', NULL, NULL, 6000, 'DES-02'), "
            "(3, 3, 123, 1, 0, '002', 2, 100, 100, 'DES-03')");
        Sql("INSERT INTO cadositem (auto, autopos, codigo, quant, tipoproduto) VALUES (10, 1, 'CH', 2, '1'), "
            "(11, 1, 'AG1', 3, '2'), (12, 2, 'TB', 1.5, '1'), (13, 3, 'CH', 1, '1')");
        // Sequence 20 names no supplier and falls back to the 9 of product SV, while 21 keeps its
        // own 4. Sequence 24 has no treatment and must give no need; 23 hangs on the unprogrammed
        // position.
        Sql("INSERT INTO cadseq (auto, posicao, nrserv, sequencia, qtd, codtrat, codproserv, codfor, trabalho) VALUES "
            "(20, 1, 123, 10, 1, 3, 'SV', NULL, NULL), (21, 1, 123, 20, 2, 3, 'SV', 4, 'T1'), "
            "(22, 2, 123, 10, 1, 3, 'SV', NULL, ''), (23, 3, 123, 10, 1, 3, 'SV', NULL, NULL), "
            "(24, 1, 123, 30, 1, NULL, 'SV', NULL, NULL)");
    }
    // The result is compared as text, so queries cast quantities to float8 to print 4 and not a
    // form with trailing zeros.
    QString Texto(const QString& sql) { return SuiteEstoque::Valor(*db, sql).toString(); }
    // Every need as "line or sequence:product:quantity:supplier:open|ordered|blocked:description".
    QString Necessidades()
    {
        // concat_ws skips nulls, so a need without a supplier has one field fewer, while the
        // coalesce on obs keeps a missing description visible as a dash. Blocked is tested first
        // and wins over the other two states. Within one source the ordered needs come first, then
        // the rest by key. The outer coalesce turns no needs at all into an empty string.
        return Texto("SELECT coalesce(string_agg(concat_ws(':', coalesce(autoositem, programa), codpro, qtd::float8, "
                     "codfornec, CASE WHEN bloqueado <> 0 THEN 'bloqueada' WHEN idpedcom IS NULL THEN 'aberta' ELSE "
                     "'pedida' END, "
                     "coalesce(obs, '-')), "
                     "' | ' ORDER BY coalesce(autoositem, programa), idpedcom NULLS LAST, auto), '') FROM cadneccom");
    }
};

TEST_F(NecessidadesCompraTeste, UmaFonteAtualizada)
{
    // The field antes is SQL that bends the fixture for one case, empty when nothing changes. A
    // position quantity of 2.75 keeps its fraction in the need but shows as 2 PC in the text, cut
    // and not rounded. The tube need is 2, the pieces of position 2, although its line holds 1.5.
    const struct {
        const char* nome;
        const char* antes;
        const char* chamada;
        const char* esperado;
    } casos[] = {
        {"chapa: uma peça por peça da posição", "", "pAtualizaNecComAutoOSItem(10, 'ana')",
         "10:CH:4:7:aberta:4 PC - CHAPA A36 1.5x1200x2500 - OS: 123 Des: DES-01"},
        {"chapa com MovimentaMP", "UPDATE cadpartez SET movimentamp = 1", "pAtualizaNecComAutoOSItem(10, 'ana')",
         "10:CH:8:7:aberta:4 PC - CHAPA A36 1.5x1200x2500 - OS: 123 Des: DES-01"},
        {"agregado: quantidade da linha vezes peças", "", "pAtualizaNecComAutoOSItem(11, 'ana')",
         "11:AG1:12:8:aberta:OS: 123 Des: DES-01"},
        {"tubo: só o comprimento", "", "pAtualizaNecComAutoOSItem(12, 'ana')",
         "12:TB:2:7:aberta:2 PC - TUBO 2\" 6000 - OS: 123 Des: DES-02"},
        {"posição de quantidade fracionária", "UPDATE cadpos SET quant = 2.75 WHERE auto = 1",
         "pAtualizaNecComAutoOSItem(10, 'ana')",
         "10:CH:2.75:7:aberta:2 PC - CHAPA A36 1.5x1200x2500 - OS: 123 Des: DES-01"},
        {"desenho vazio", "UPDATE cadpos SET bruta = NULL WHERE auto = 1", "pAtualizaNecComAutoOSItem(11, 'ana')",
         "11:AG1:12:8:aberta:-"},
        {"posição não programada, chamada direta", "", "pAtualizaNecComAutoOSItem(13, 'ana')",
         "13:CH:1:7:aberta:1 PC - CHAPA A36 2x100x100 - OS: 123 Des: DES-03"},
        {"serviço sem fornecedor próprio", "", "pAtualizaNecComPrograma(20, 'ana')",
         "20:SV:4:9:aberta:ZINCAGEM - 0 OS: 123 Des: DES-01"},
        {"serviço com fornecedor e trabalho", "", "pAtualizaNecComPrograma(21, 'ana')",
         "21:SV:8:4:aberta:ZINCAGEM - T1 OS: 123 Des: DES-01"},
        {"sequência sem tratamento", "", "pAtualizaNecComPrograma(24, 'ana')", ""},
        {"linha que não existe", "", "pAtualizaNecComAutoOSItem(99, 'ana')", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case must start without needs, because a refresh takes existing ones into account.
        // Resetting movimentamp keeps the second case from doubling the sheet quantities that
        // follow.
        Sql("DELETE FROM cadneccom; UPDATE cadositem SET qtdsolicitado = NULL; UPDATE cadpartez SET movimentamp = 0");
        // This restores what the cases for the fractional quantity and the empty drawing changed:
        // quantities 4, 2 and 1, and drawings DES-01 to DES-03 built from the key.
        Sql("UPDATE cadpos SET quant = CASE auto WHEN 1 THEN 4 WHEN 2 THEN 2 ELSE 1 END, bruta = 'DES-0' || auto");
        if (*c.antes)
            Sql(QString::fromUtf8(c.antes));
        Sql(QStringLiteral("SELECT %1").arg(QString::fromUtf8(c.chamada)));
        EXPECT_EQ(Necessidades(), QString::fromUtf8(c.esperado));
    }
    // the need's other columns
    Sql("DELETE FROM cadneccom");
    Sql("SELECT pAtualizaNecComAutoOSItem(10, 'ana')");
    // A null among these columns would be dropped by concat_ws and shorten the string, so the
    // comparison also proves that they are filled. The same user is recorded as author and as
    // releaser, and the need is born released.
    EXPECT_EQ(
        Texto(
            "SELECT concat_ws(':', usuario, usuliberado, liberado, codcli, idempresa, nros, data::date = current_date, "
            "dataprev::date = current_date, dataliberacao::date = current_date) FROM cadneccom"),
        "ana:ana:1:5:1:123:t:t:t");
    // The refresh also writes the quantity to buy back to the material line.
    EXPECT_EQ(Texto("SELECT qtdsolicitado::float8 FROM cadositem WHERE auto = 10"), "4");
}

// Part of a line ordered, the line raised, then lowered to what was ordered.
TEST_F(NecessidadesCompraTeste, PedidaEmParteAumentadaEDiminuida)
{
    Sql("SELECT pAtualizaNecComAutoOSItem(10, 'ana')");
    // There is no WHERE, so this must run while the need of 4 is the sole row; after the next
    // insert it would mark the blocked one as ordered too.
    Sql("UPDATE cadneccom SET idpedcom = 1");
    // a blocked need is neither open nor ordered: it stays and does not count
    Sql("INSERT INTO cadneccom (codpro, qtd, autoositem, bloqueado) VALUES ('CH', 50, 10, 1)");
    Sql("UPDATE cadpos SET quant = 6 WHERE auto = 1");
    // With 6 pieces wanted and 4 ordered, 2 remain to buy. The second, identical call must find
    // the open need of 2 and leave it as it is, not add another.
    Sql("SELECT pAtualizaNecComAutoOSItem(10, 'ana')");
    Sql("SELECT pAtualizaNecComAutoOSItem(10, 'ana')");
    // The text of the open need speaks of 6 PC, the whole position, although its quantity is the
    // remainder. Had the blocked 50 counted as ordered, nothing would be left to buy and the open
    // need would be missing.
    EXPECT_EQ(Necessidades(),
              "10:CH:4:7:pedida:4 PC - CHAPA A36 1.5x1200x2500 - OS: 123 Des: DES-01 | 10:CH:50:bloqueada:- | "
              "10:CH:2:7:aberta:6 PC - CHAPA A36 1.5x1200x2500 - OS: 123 Des: DES-01");
    // The line keeps the open remainder, 6 − 4 = 2, and not the total wanted.
    EXPECT_EQ(Texto("SELECT qtdsolicitado::float8 FROM cadositem WHERE auto = 10"), "2");
    // lowered to the 4 ordered: nothing is left to buy, and the open need goes
    Sql("UPDATE cadpos SET quant = 4 WHERE auto = 1");
    Sql("SELECT pAtualizaNecComAutoOSItem(10, 'ana')");
    EXPECT_EQ(Necessidades(),
              "10:CH:4:7:pedida:4 PC - CHAPA A36 1.5x1200x2500 - OS: 123 Des: DES-01 | 10:CH:50:bloqueada:-");
}

TEST_F(NecessidadesCompraTeste, PercursosPorOrdemEPorPosicao)
{
    const struct {
        const char* chamada;
        const char* fontes; // the sources that got a need, in order
    } casos[] = {
        {"pAtualizaNecComNrServ(123, 'ana')", "10 11 12"},    {"pAtualizaNecComPosicao(1, 0, 'ana')", "10 11"},
        {"pAtualizaNecComPosicao(1, 1, 'ana')", "10 11 12"},  {"pAtualizaNecComPosicao(2, 1, 'ana')", "12"},
        {"pAtualizaNecComPosicao(3, 1, 'ana')", ""},          {"pAtualizaNecComServNrServ(123, 'ana')", "20 21 22"},
        {"pAtualizaNecComServPosicao(1, 0, 'ana')", "20 21"}, {"pAtualizaNecComServPosicao(1, 1, 'ana')", "20 21 22"},
        {"pAtualizaNecComServNrServ(999, 'ana')", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chamada);
        Sql("DELETE FROM cadneccom");
        Sql(QStringLiteral("SELECT %1").arg(QLatin1String(c.chamada)));
        // A need carries its source in autoositem or in programa, so one expression serves the
        // material and the service walkers.
        EXPECT_EQ(Texto("SELECT coalesce(string_agg(coalesce(autoositem, programa)::text, ' ' ORDER BY auto), '') "
                        "FROM cadneccom"),
                  QLatin1String(c.fontes));
    }
}

// Two workstations refreshing one line at once: the second waits for the first and leaves one
// open need.
TEST_F(NecessidadesCompraTeste, DuasEstacoesNaMesmaLinha)
{
    for (const char* chamada : {"pAtualizaNecComAutoOSItem(10, 'a')", "pAtualizaNecComPrograma(20, 'a')"}) {
        SCOPED_TRACE(chamada);
        Sql("DELETE FROM cadneccom");
        // Both sessions are separate from the fixture's connection, which stays free to watch
        // them.
        ConexaoPg a(Banco()), b(Banco());
        // The open transaction keeps the first session's locks after its call returns; without it
        // they would be gone before the second session starts.
        ASSERT_TRUE(a.Executa("BEGIN"));
        a.Valor(QStringLiteral("SELECT %1::text").arg(QLatin1String(chamada)));
        // The call is sent without waiting for its result, since waiting here would hang: the
        // commit that frees it comes later in this same thread. The changed user name tells the
        // two sessions apart.
        b.Envia(QStringLiteral("SELECT %1::text").arg(QString::fromLatin1(chamada).replace("'a'", "'b'")));
        EXPECT_TRUE(SuiteEstoque::EsperaBloqueio(*db, b.Pid()));
        ASSERT_TRUE(a.Executa("COMMIT"));
        b.Termina();
        // If both sessions had inserted, the result would be 2 with both names. One row bearing b
        // shows that the second call saw what the first had committed.
        EXPECT_EQ(Texto("SELECT count(*) || ':' || string_agg(usuario, '') FROM cadneccom WHERE idpedcom IS NULL"),
                  "1:b");
    }
}

TEST_F(NecessidadesCompraTeste, VisoesDeCompras)
{
    Sql("INSERT INTO cadprofor (codpro, codfor, unit, obs, vlrdolar) VALUES ('CH', 7, 12.5, 'lote', 0), "
        "('CH', 8, 13, NULL, 1), ('AG1', 7, 0.2, NULL, 0)");
    // The cost price row shows an empty obs, not a null, hence the two colons in a row after
    // supplier 8 in the expected text.
    Sql("UPDATE cadpro SET precus = 3 WHERE codigo = 'AG1'");
    // CH has a price of its own supplier 7; AG1's supplier 8 has none, so its cost price shows too
    EXPECT_EQ(Texto("SELECT string_agg(concat_ws(':', codigo, preco::float8, codfor, coalesce(obs, '-'), tipovlr), ' ' "
                    "ORDER BY codigo, codfor, preco) FROM lista_produtos_compra WHERE codigo IN ('CH', 'AG1')"),
              "AG1:0.2:7:-:0 AG1:3:8::0 CH:12.5:7:lote:0 CH:13:8:-:1");

    Esvazia("cadprojetoorc, cadprojeto, caditemorc, cadficha");
    Sql("INSERT INTO cadficha (nrorc, desenho) VALUES (1, 'D-1'), (2, 'D-2')");
    Sql("INSERT INTO cadprojeto (id_projeto) VALUES (1)");
    Sql("INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, hierarquia, quantfinal) VALUES "
        "(10, 1, 1, 0, '001', 1), (11, 1, 2, 10, '001.001', 3)");
    // The view is expected to take types MP and AG in either case and to leave out PT and products
    // missing from the register. Cost is par7 times the item's final quantity: 10 × 3 = 30 and 0.5
    // × 3 = 1.5. Row numbers follow the hierarchy and leave no gap for dropped items.
    Sql("INSERT INTO caditemorc (auto, nrorc, tipo, par1, par7) VALUES (1, 2, 'MP', 'CH', 10), (2, 2, 'ag', 'AG1', "
        "0.5), "
        "(3, 2, 'PT', 'CH', 99), (4, 1, 'MP', 'NAOEXISTE', 1), (5, 1, 'MP', 'TB', 2)");
    EXPECT_EQ(Texto("SELECT string_agg(concat_ws(':', row, id_proorc, auto, hierarquia, ficha, desenho, codigo, "
                    "custo::float8), ' ' ORDER BY row) FROM vw_projeto_pedcom"),
              "1:10:5:001:1:D-1:TB:2 2:11:1:001.001:2:D-2:CH:30 3:11:2:001.001:2:D-2:AG1:1.5");

    Esvazia("cadpedcom, cadcom, cadnfei");
    Sql("DELETE FROM cadfor");
    Sql("INSERT INTO cadfor (codigo, emailrepre) VALUES (7, 'rep@a.com'), (8, ''), (9, 'rep@c.com')");
    // The dates are relative to today because the view works from the current day: three days
    // ahead is still included, four is not.
    const QString em3 = QDate::currentDate().addDays(3).toString(Qt::ISODate);
    const QString em4 = QDate::currentDate().addDays(4).toString(Qt::ISODate);
    // Order 1 is the one that qualifies. Supplier 8 has an empty e-mail, order 3 is due a day too
    // late, order 4 is already received and order 5 is not released.
    Sql(QStringLiteral("INSERT INTO cadpedcom (nrped, fornec, recebeu, liberado) VALUES (1, 7, 0, 1), (2, 8, 0, 1), "
                       "(3, 9, 0, 1), (4, 7, 1, 1), (5, 9, 0, 0)"));
    Sql(QStringLiteral(
            "INSERT INTO cadcom (auto, nrped, produto, quant, dtentr) VALUES (1, 1, 'CH', 10, '%1'), "
            "(2, 2, 'CH', 10, '%1'), (3, 3, 'CH', 10, '%2'), (4, 4, 'CH', 10, '%1'), (5, 5, 'CH', 10, '%1'), "
            "(6, 1, 'AG1', 5, '%1')")
            .arg(em3, em4));
    // supplier 7's sheet metal fully received, its bolts not
    Sql("INSERT INTO cadnfei (auto, autocadcom, quantida) VALUES (1, 1, 6), (2, 1, 4), (3, 6, 2)");
    EXPECT_EQ(Texto("SELECT string_agg(concat_ws(':', codigo, emailrepre), ' ') FROM vw_codforitensparaentregar"),
              "7:rep@a.com");
    // The bolts now reach 5 of 5, so supplier 7 has nothing left to deliver and drops out.
    Sql("UPDATE cadnfei SET quantida = 5 WHERE auto = 3");
    EXPECT_EQ(Texto("SELECT count(*) FROM vw_codforitensparaentregar"), "0");
}

} // namespace
