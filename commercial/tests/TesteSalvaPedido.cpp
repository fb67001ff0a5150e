// Saving a sales order from the screen's staged lines: inserts, changes, removals, discounts,
// kits, the change log, the per-installation rules, two workstations and failures.
#include "BaseImpostos.h"

#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "testkit/Concorrente.h"

#include <QMap>
#include <QThread>

#include <functional>

namespace {

using testkit::Concorrente;
using testkit::EsperaTravar;

// Masters the lines point to, users of the change log, the line statuses.
const char* const kCadastros = R"(
DELETE FROM cadnumchassi; DELETE FROM cadkitven; DELETE FROM cadaltdad; DELETE FROM cadalt; DELETE FROM cadpedven;
DELETE FROM cadtemp; DELETE FROM tb_erro;
UPDATE cadpar SET empresa = 0, margemoperacional = 12.5;
INSERT INTO cadcli (codicli) VALUES (11), (12) ON CONFLICT DO NOTHING;
INSERT INTO cadpro (codigo) VALUES ('P1'), ('P2'), ('P3'), ('P4') ON CONFLICT DO NOTHING;
INSERT INTO cadven (codigo) VALUES (2) ON CONFLICT DO NOTHING;
INSERT INTO cadnatope (natureza) VALUES (5102) ON CONFLICT DO NOTHING;
INSERT INTO cadpra (codprazo) VALUES (3) ON CONFLICT DO NOTHING;
INSERT INTO cademp (codigo) VALUES (1) ON CONFLICT DO NOTHING;
INSERT INTO cadstatuspedven (auto, sitlanc) VALUES (4, 0), (5, 0), (6, 1), (7, 1) ON CONFLICT DO NOTHING;
DELETE FROM cadusu WHERE id_usu IN (7, 8, 9);
INSERT INTO cadusu (id_usu, usunom, inativo) VALUES (7, 'ANA', 0), (8, 'WEB', 1), (9, 'WEB', 0);
)";

// One staged line per product: every column the procedure stores, with values that survive the
// trip to the line and back.
QString LinhaNova(const QString& usu, const QString& produto, const QString& data01 = QStringLiteral("'2024-03-10'"))
{
    // A NULL autocontrole marks the row as a new line; rows loaded from a stored order carry that
    // line's auto there. The third argument goes in as raw SQL, so a date needs its own quotes,
    // while an expression or NULL does not. Values that later checks rely on: quantity 10 (num01),
    // price 12.5 (num02), discount 0 (num03), commission 3 (num07) and status 4 (texto06).
    return QStringLiteral(
               "INSERT INTO cadtemp (par1, par2, par3, autocontrole, texto01, texto02, num01, num02, num03, num04,"
               " num05, data01, num06, texto04, texto06, texto07, num07, bool01, texto10, data02, texto09, num16,"
               " bool02, num18, num19, num21, num22, num25, num24, texto14, num26, num27, texto15, num12, num13,"
               " num10, texto16, texto17, num11, texto18, num28, bool03, num29, num08, num30) VALUES"
               " ('%1', 'FRMPEDPROD', 'ITEMPRODUCAO', NULL, '%2', 'Peça %2', 10, 12.5, 0, 1.25, 0, %3, 0, 'motivo',"
               " '4', 'reprogramar', 3, 0, 'BIA', '2024-03-05 09:10:11.123', 'baixa', 25.5, 1, 1, 0.5, 1, 2, 18, 5,"
               " 'BRL', 12.5, 1, 'L-1', 2.25, 0, 0.63, 'X1', '1', 0.9, '2024-03-10 10:30', 0, 0, NULL, 1, 0)")
        .arg(usu, produto, data01);
}

// What the screen stages when it opens an order: its lines, and their kits as TEMPPROD.
QString CarregaTela(const QString& usu, int nrped)
{
    // The statements depend on their order: old kits and work rows go first, then the order's
    // lines are copied with v.auto in autocontrole, and only then can the kits join on it to be
    // keyed by the new work row's auto. The TEMPPROD delete covers every user, the cadtemp delete
    // only this one. Casting through text keeps the printed decimal: a real 0.1 cast straight to
    // float8 would become 0.10000000149011612.
    return QStringLiteral(
               "DELETE FROM cadkitven WHERE tipo = 'TEMPPROD';"
               "DELETE FROM cadtemp WHERE par1 = '%1';"
               "INSERT INTO cadtemp (par1, par2, par3, autocontrole, texto01, texto02, num01, num02, num03, num04,"
               " num05, data01, num06, texto04, texto06, texto07, num07, bool01, texto10, data02, texto09, num16,"
               " bool02, num18, num19, num21, num22, num25, num24, texto14, num26, num27, texto15, num12, num13,"
               " num10, texto16, texto17, num11, texto18, num28, bool03, num29, num08, num30)"
               " SELECT '%1', 'FRMPEDPROD', 'ITEMPRODUCAO', v.auto, v.produto, v.descricao, v.quant, v.unit,"
               " v.desconto::text::float8, v.perctaxafinanc, v.quantfat, v.dtentrpro, v.fat, v.motivoaltdtentr,"
               " v.codstatus::text, v.obsrepro, v.comissao, v.baixado, v.usuariobaixado, v.databaixado,"
               " v.motivobaixado, v.mc, v.impressaoproducao, v.item, v.mcextra, v.qtdcomprometido, v.qtdsolicitado,"
               " v.percicms, v.percipi, v.tipomoeda, v.vlrvendamoeda, v.cotacao, v.lote, v.vlricms, v.vlrst,"
               " v.vlripi, v.xped, v.nitemped, v.vlrpiscofins, to_char(v.horaentr, 'YYYY-MM-DD HH24:MI:SS'),"
               " v.autocadpedven_vinc, v.aponquault, v.autocadnfei, v.linha::text::float8, v.comissaopro"
               " FROM cadpedven v WHERE v.nrped = %2 ORDER BY v.auto;"
               "INSERT INTO cadkitven (nrmov, tipo, produto, quant)"
               " SELECT w.auto, 'TEMPPROD', k.produto, k.quant FROM cadkitven k"
               " JOIN cadtemp w ON w.autocontrole = k.nrmov AND w.par1 = '%1' WHERE k.tipo = 'PV'")
        .arg(usu)
        .arg(nrped);
}

// Each test starts with no orders, kits, log or errors and with empresa 0, so tests can count
// whole tables and must set an installation code themselves when they need one.
class SalvaPedidoTeste : public pedidos::SuitePedidos {
protected:
    void SetUp() override
    {
        SuitePedidos::SetUp();
        Sql(QString::fromUtf8(kCadastros));
    }

    // The call as the sales-order screen makes it; extra replaces or adds named arguments
    // (SQL literals).
    static QString Chamada(const QString& usu, int nrped, const QMap<QString, QString>& extra = {})
    {
        // Values are pasted as SQL, so text needs its inner quotes and NULL stays bare.
        // p_dtentrpro is 2030-01-01 while the staged lines say 2024-03-10, so a test can tell
        // which of the two was stored. p_auto_local is left out on purpose of the defaults and
        // comes in through extra only where a test needs it.
        QMap<QString, QString> a{{"p_comissao", "5"},
                                 {"p_cliente", "11"},
                                 {"p_natope", "5102"},
                                 {"p_prazo", "3"},
                                 {"p_banco", "'BB'"},
                                 {"p_dataentr", "'2024-03-10'"},
                                 {"p_dtentrpro", "'2030-01-01'"},
                                 {"p_horaentrega", "'2024-03-10 15:07'"},
                                 {"p_obs", "'entregar pela manhã'"},
                                 {"p_obs2", "'obs 2'"},
                                 {"p_pedcli", "'PC-1'"},
                                 {"p_nrorc", "'55'"},
                                 {"p_codtrans", "7"},
                                 {"p_vendedor", "2"},
                                 {"p_data", "'2024-03-01'"},
                                 {"p_resp", "'Rui'"},
                                 {"p_foneresp", "'1234'"},
                                 {"p_nrnotmat", "'NM'"},
                                 {"p_idempresa", "1"},
                                 {"p_clirevenda", "0"},
                                 {"p_vlrfrete", "10.5"},
                                 {"p_vlroutras", "2"},
                                 {"p_pesofrete", "30"},
                                 {"p_volume", "2"},
                                 {"p_tpfret", "1"},
                                 {"p_tipocliforfat", "3"},
                                 {"p_pedinternetconf", "NULL"},
                                 {"p_perdescto", "0"},
                                 {"p_percprazo", "1.5"},
                                 {"p_idcadstatusped", "4"}};
        // An existing key is overwritten and a new one is added, so each argument appears once in
        // the call.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            a[it.key()] = it.value();
        // These two stand outside the map. Passing p_wnrped or p_usu in extra would name the
        // argument twice, which PostgreSQL rejects.
        QStringList args{QStringLiteral("p_wnrped => %1").arg(nrped), QStringLiteral("p_usu => '%1'").arg(usu)};
        for (auto it = a.begin(); it != a.end(); ++it)
            args << it.key() + QStringLiteral(" => ") + it.value();
        return QStringLiteral("SELECT salva_pedpro(%1)").arg(args.join(QStringLiteral(", ")));
    }
    // Returns the procedure's own result: 1 for a save, 0 for an error it caught and recorded
    // itself. An error that reaches the client fails the test and gives -1, so it can't be
    // mistaken for either. Passing d runs the call on another connection, as the two-workstation
    // test does.
    int Salva(const QString& usu, int nrped, const QMap<QString, QString>& extra = {}, DBFunc* d = nullptr)
    {
        QSqlQuery q((d ? d : db.get())->VariavelADODBConnection());
        if (!q.exec(Chamada(usu, nrped, extra)) || !q.next()) {
            ADD_FAILURE() << qPrintable(q.lastError().text());
            return -1;
        }
        return q.value(0).toInt();
    }
    // Order 700 of ANA with lines P1, P2, P3 (the second with a kit), reloaded into the screen.
    void PedidoAberto()
    {
        // The first save inserts, since these rows have no autocontrole. It also writes one
        // change-log header, so tests that count headers must take their starting count after this
        // helper.
        Sql(LinhaNova("ANA", "P1") + ";" + LinhaNova("ANA", "P2") + ";" + LinhaNova("ANA", "P3"));
        ASSERT_EQ(Salva("ANA", 700), 1);
        // Lines P1 and P2 each get a kit of two P4. The row keyed 999 belongs to no line and shows
        // that a save leaves foreign kits alone.
        Sql("INSERT INTO cadkitven (nrmov, tipo, produto, quant) SELECT auto, 'PV', 'P4', 2 FROM cadpedven"
            " WHERE produto IN ('P1', 'P2');"
            "INSERT INTO cadkitven (nrmov, tipo, produto, quant) VALUES (999, 'PV', 'P4', 1)");
        // Reloading gives each work row the auto of its stored line, so the next save changes
        // those lines instead of inserting them again.
        Sql(CarregaTela("ANA", 700));
    }
    // The details of the latest change-log header.
    QStringList Detalhes()
    {
        // Each entry reads field|old|new|message|reference with nulls as empty text, so a removed
        // line P2 gives "PRODUTO|10||ITEM EXCLUIDO|P2". The table is sorted by ctid, the physical
        // position, which follows insertion order for freshly written rows. A save that logged no
        // change gives an empty list.
        return Linhas("SELECT campo || '|' || coalesce(valant, '') || '|' || coalesce(valpos, '') || '|' || msg || '|'"
                      " || coalesce(refmsg, '') FROM cadaltdad WHERE codalt = (SELECT max(codigo) FROM cadalt)"
                      " ORDER BY ctid");
    }
    // Looks the line up by product alone across all orders, so it suits tests where the product is
    // on a single line.
    int Auto(const QString& produto)
    {
        return Valor(QStringLiteral("SELECT auto FROM cadpedven WHERE produto = '%1'").arg(produto)).toInt();
    }
};

TEST_F(SalvaPedidoTeste, PedidoNovo)
{
    Sql(LinhaNova("ANA", "P1") + ";" + LinhaNova("ANA", "P2") + ";" + LinhaNova("ANA", "P3"));
    // While staged, a kit points to the work row's auto under the type TEMPPROD. The save has to
    // change both the key and the type, which the PV check further down confirms.
    Sql("INSERT INTO cadkitven (nrmov, tipo, produto, quant) SELECT auto, 'TEMPPROD', 'P4', 3 FROM cadtemp"
        " WHERE texto01 = 'P2'");
    EXPECT_EQ(Salva("ANA", 700, {{"p_auto_local", "31"}}), 1);
    // three lines in the work rows' order, the same header on each; the date parameter is not stored
    EXPECT_EQ(Linhas("SELECT produto, nrped, cliente, natope, prazo, banco, to_char(dataentr, 'YYYY-MM-DD'),"
                     " to_char(horaentrega, 'YYYY-MM-DD HH24:MI'), obs, codtrans, idempresa, vlrfrete, auto_local, "
                     "margemoperacional, desctotal,"
                     " usuario, ultalteracaousuario, pedinternetconf, coalesce(pedinternet, 0),"
                     " to_char(dtentrpro, 'YYYY-MM-DD'), comissao, desconto, codstatus, item, linha,"
                     " to_char(horaentr, 'YYYY-MM-DD HH24:MI') FROM cadpedven ORDER BY auto"),
              (QStringList{
                  "P1|700|11|5102|3|BB|2024-03-10|2024-03-10 15:07|entregar pela manhã|7|1|10.5|31|12.5|0|ANA|ANA|0|0|"
                  "2024-03-10|3|0|4|1|1|2024-03-10 10:30",
                  "P2|700|11|5102|3|BB|2024-03-10|2024-03-10 15:07|entregar pela manhã|7|1|10.5|31|12.5|0|ANA|ANA|0|0|"
                  "2024-03-10|3|0|4|1|1|2024-03-10 10:30",
                  "P3|700|11|5102|3|BB|2024-03-10|2024-03-10 15:07|entregar pela manhã|7|1|10.5|31|12.5|0|ANA|ANA|0|0|"
                  "2024-03-10|3|0|4|1|1|2024-03-10 10:30"}));
    // The time of the save comes from the server's clock, so the check accepts a window of a
    // minute instead of an exact value.
    EXPECT_EQ(
        Valor("SELECT count(*) FROM cadpedven WHERE ultalteracaodata > localtimestamp - interval '1 minute'").toInt(),
        3);
    // the kit belongs to its line now
    EXPECT_EQ(Linhas("SELECT tipo, nrmov = (SELECT auto FROM cadpedven WHERE produto = 'P2') FROM cadkitven"),
              QStringList{"PV|true"});
    // a header without details
    EXPECT_EQ(Linhas("SELECT usuario, tela, ref, aplicativo, nomeusu FROM cadalt"),
              QStringList{"7|FrmPedProd|700|0|ANA"});
    EXPECT_EQ(Conta("cadaltdad"), 0);
    EXPECT_EQ(Conta("tb_erro"), 0);
}

// One save of the reloaded order 700 after the screen's change; the details of its log header.
struct CasoSalva {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* nome;
    QString tela; // SQL on ANA's work rows before the save
    // Laid over the defaults of Chamada, so a case lists only what differs.
    QMap<QString, QString> parametros;
    // In the format and order of Detalhes(); an empty list means the save must log a header and
    // nothing under it.
    QStringList detalhes;
    // Left null, the case checks the log only.
    const char* consulta = nullptr; // and what it must then show
    QStringList esperado = {};
};

// Google Test finds this overload by argument lookup and prints the case's name in its messages;
// without it the struct would be dumped as raw bytes.
void PrintTo(const CasoSalva& c, std::ostream* os)
{
    *os << c.nome;
}

// TEST_P needs a fixture that also derives from WithParamInterface; this one keeps all the helpers
// of the plain tests.
class SalvaPedidoCasos : public SalvaPedidoTeste, public ::testing::WithParamInterface<CasoSalva> {};

TEST_P(SalvaPedidoCasos, Detalhes)
{
    const CasoSalva& c = GetParam();
    // Must come before the case's SQL, which edits the work rows loaded here.
    PedidoAberto();
    if (!c.tela.isEmpty())
        Sql(c.tela);
    // Taken after PedidoAberto, whose own save has already added a header.
    const int antes = Conta("cadalt");
    ASSERT_EQ(Salva("ANA", 700, c.parametros), 1)
        << qPrintable(Valor("SELECT max(errormessage) FROM tb_erro").toString());
    // One header per save, even when nothing changed.
    EXPECT_EQ(Conta("cadalt"), antes + 1);
    EXPECT_EQ(Detalhes(), c.detalhes);
    if (c.consulta) {
        EXPECT_EQ(Linhas(QString::fromUtf8(c.consulta)), c.esperado);
    }
}

// In DescontoGeral the discounts compound: 10 on the line and 10 on the order leave 0.9 × 0.9 =
// 0.81 of the price, stored as 19, while lines with 0 get just 10. In ComissaoZero only the line
// with commission 0 takes the order's 4.5; the others keep 3. In TextosAntigos prices are compared
// as text of six significant digits: 12.500001 reads as 12.5, equal to the old value, so nothing
// is logged, and 1234567.8 reads as 1.23457e+006. A removed line logs its old quantity, 10.
INSTANTIATE_TEST_SUITE_P(
    Salva_PedPro, SalvaPedidoCasos,
    ::testing::Values(
        CasoSalva{"SemAlteracao",
             "",
             {},
             {},
             "SELECT v.produto, k.tipo FROM cadkitven k JOIN cadpedven v ON v.auto = k.nrmov ORDER BY 1",
             {"P1|PV", "P2|PV"}},
        // its kit only goes with it
        CasoSalva{"LinhaRemovida",
             "DELETE FROM cadtemp WHERE texto01 = 'P2'",
             {},
             {"PRODUTO|10||ITEM EXCLUIDO|P2"},
             "SELECT (SELECT string_agg(produto, ',' ORDER BY auto) FROM cadpedven) || '/'"
             " || string_agg(coalesce(v.produto, k.nrmov::text) || k.tipo, ',' ORDER BY 1)"
             " FROM cadkitven k LEFT JOIN cadpedven v ON v.auto = k.nrmov WHERE k.tipo = 'PV'",
             {"P1,P3/999PV,P1PV"}},
        CasoSalva{"LinhaInserida",
             LinhaNova("ANA", "P4"),
             {},
             {"PRODUTO||P4|ITEM INSERIDO|P4"},
             "SELECT produto FROM cadpedven ORDER BY auto",
             {"P1", "P2", "P3", "P4"}},
        CasoSalva{"ClienteAlterado",
             "",
             {{"p_cliente", "12"}},
             {"CLIENTE|11|12|CAMPO ALTERADO|"},
             "SELECT DISTINCT cliente FROM cadpedven",
             {"12"}},
        CasoSalva{"DescontoGeral",
             "UPDATE cadtemp SET num03 = 10 WHERE texto01 = 'P1'",
             {{"p_perdescto", "10"}},
             {"DESCONTO|0|19|ITEM ALTERADO|P1", "DESCONTO|0|10|ITEM ALTERADO|P2", "DESCONTO|0|10|ITEM ALTERADO|P3"},
             "SELECT desconto FROM cadpedven ORDER BY auto",
             {"19", "10", "10"}},
        CasoSalva{"ComissaoZero",
             "UPDATE cadtemp SET num07 = 0 WHERE texto01 = 'P3'",
             {{"p_comissao", "4.5"}},
             {"COMISSAO|3|4.5|ITEM ALTERADO|P3"},
             "SELECT comissao FROM cadpedven ORDER BY auto",
             {"3", "3", "4.5"}},
        // the seventh digit is below the old server's text of a float: no detail, but stored
        CasoSalva{"TextosAntigos",
             "UPDATE cadtemp SET num02 = 12.500001 WHERE texto01 = 'P1';"
             "UPDATE cadtemp SET num02 = 1234567.8, data01 = '2024-03-12 08:00', texto02 = NULL WHERE texto01 = 'P2';",
             {{"p_data", "'2024-03-02 10:20:30.5'"}, {"p_obs", "NULL"}},
             {"OBS|entregar pela manhã||CAMPO ALTERADO|",
              "DATA|2024-03-01 00:00:00.000|2024-03-02 10:20:30.500|CAMPO ALTERADO|",
              "DESCRICAO|Peça P2||ITEM ALTERADO|P2", "UNIT|12.5|1.23457e+006|ITEM ALTERADO|P2",
              "DTENTRPRO|2024-03-10 00:00:00.000|2024-03-12 08:00:00.000|ITEM ALTERADO|P2"},
             "SELECT unit FROM cadpedven ORDER BY auto",
             {"12.500001", "1234567.8", "12.5"}}),
    [](const ::testing::TestParamInfo<CasoSalva>& i) { return std::string(i.param.nome); });

TEST_F(SalvaPedidoTeste, UsuarioWeb)
{
    Sql(LinhaNova("WEB-loja7", "P1"));
    EXPECT_EQ(Salva("WEB-loja7", 710), 1);
    // The name WEB-loja7 is not registered itself; it resolves to the user WEB. Two rows bear that
    // name, and id 9 is the one with inativo 0, so 8 must be passed over. The log and the order
    // keep the full name.
    EXPECT_EQ(Linhas("SELECT usuario, nomeusu FROM cadalt"), QStringList{"9|WEB-loja7"});
    EXPECT_EQ(Linhas("SELECT nrped, usuario FROM cadpedven"), QStringList{"710|WEB-loja7"});
    // a user that is not registered gets no id
    Sql(LinhaNova("ZECA", "P2"));
    // An unknown user does not stop the save.
    EXPECT_EQ(Salva("ZECA", 711), 1);
    // toInt() turns a null into 0 as well, so this holds whether the column stores 0 or nothing.
    EXPECT_EQ(Valor("SELECT usuario FROM cadalt WHERE ref = '711'").toInt(), 0);
}

TEST_F(SalvaPedidoTeste, PedInternet)
{
    PedidoAberto();
    // not given and no line marked: untouched
    EXPECT_EQ(Salva("ANA", 700), 1);
    // Chamada passes p_pedinternetconf as NULL by default, which counts as not given.
    EXPECT_EQ(Linhas("SELECT DISTINCT coalesce(pedinternet, 0), pedinternetconf FROM cadpedven"), QStringList{"0|0"});
    // one line marked marks them all; the confirmation is kept when not given
    Sql("UPDATE cadpedven SET pedinternet = 1, pedinternetconf = 1 WHERE produto = 'P3'");
    // The work rows survive a save and still point to their lines, so the same rows can be saved
    // again without reloading the screen.
    EXPECT_EQ(Salva("ANA", 700), 1);
    // Only pedinternet spreads from P3 to the others. The confirmation stays per line, so P1 and
    // P2 keep 0 and P3 keeps 1.
    EXPECT_EQ(Linhas("SELECT pedinternet, pedinternetconf FROM cadpedven ORDER BY auto"),
              (QStringList{"1|0", "1|0", "1|1"}));
    // given: stored on every line
    Sql("UPDATE cadpedven SET pedinternet = 0");
    // With every line unmarked beforehand, the 1 found in pedinternet afterwards can only come
    // from the parameter being given.
    EXPECT_EQ(Salva("ANA", 700, {{"p_pedinternetconf", "1"}}), 1);
    EXPECT_EQ(Linhas("SELECT DISTINCT pedinternet, pedinternetconf FROM cadpedven"), QStringList{"1|1"});
}

TEST_F(SalvaPedidoTeste, CodigosDeInstalacao)
{
    PedidoAberto();
    // 50: a changed quantity takes the first status that counts as placed
    Sql("UPDATE cadpar SET empresa = 50; UPDATE cadtemp SET num01 = 12 WHERE texto01 = 'P2'");
    EXPECT_EQ(Salva("ANA", 700), 1);
    // Statuses 6 and 7 have sitlanc 1, and the lower one is taken. P1 and P3 keep 4 because their
    // quantities did not change.
    EXPECT_EQ(Linhas("SELECT produto, quant::float8, codstatus FROM cadpedven ORDER BY auto"),
              (QStringList{"P1|10|4", "P2|12|6", "P3|10|4"}));
    // The status moved from 4 to 6 as well, yet only the quantity is logged.
    EXPECT_EQ(Detalhes(), QStringList{"QUANT|10|12|ITEM ALTERADO|P2"});

    // 67: a line without a date takes the order's
    Sql("UPDATE cadpar SET empresa = 67; UPDATE cadtemp SET data01 = NULL WHERE texto01 = 'P1'");
    EXPECT_EQ(Salva("ANA", 700, {{"p_dataentr", "'2024-04-01'"}}), 1);
    // Only P1 had its date cleared, so only P1 takes 2024-04-01; P2 and P3 keep their own dates
    // although the order's date changed.
    EXPECT_EQ(Linhas("SELECT produto, to_char(dtentrpro, 'YYYY-MM-DD') FROM cadpedven ORDER BY auto"),
              (QStringList{"P1|2024-04-01", "P2|2024-03-10", "P3|2024-03-10"}));
    Sql("UPDATE cadpar SET empresa = 0; UPDATE cadtemp SET data01 = NULL WHERE texto01 = 'P1'");
    EXPECT_EQ(Salva("ANA", 700), 1);
    // Under code 0 the same empty date is stored as null. The coalesce makes that null visible as
    // text, so the comparison is explicit.
    EXPECT_EQ(Valor("SELECT coalesce(dtentrpro::text, 'null') FROM cadpedven WHERE produto = 'P1'").toString(), "null");

    // 43: the chassis staged against a work row go to its line
    Sql("UPDATE cadpar SET empresa = 43;"
        "INSERT INTO cadnumchassi (autopedven, inftemp) SELECT auto, 1 FROM cadtemp WHERE texto01 = 'P3';"
        "INSERT INTO cadnumchassi (autopedven, inftemp) VALUES (-5, 1)");
    // Read before the save, because the line is updated in place and keeps its auto.
    const int p3 = Auto("P3");
    EXPECT_EQ(Salva("ANA", 700), 1);
    // P3's row now holds the line's auto and its inftemp drops from 1 to 0. The row keyed -5
    // matches no work row and stays as it was.
    EXPECT_EQ(Linhas("SELECT autopedven, inftemp FROM cadnumchassi ORDER BY codigo"),
              (QStringList{QString("%1|0").arg(p3), "-5|1"}));
}

TEST_F(SalvaPedidoTeste, NumeroLocalDoDia)
{
    Sql("UPDATE cadpar SET empresa = 88");
    // An SQL expression rather than a date from the test's machine, so that today means the same
    // to the test and to the database.
    const QString hoje = QStringLiteral("date_trunc('day', localtimestamp)");
    // Order 600 is due today and sets the day's highest number, 4. Order 601 has the larger 9 but
    // belongs to another day, so it must not count.
    Sql("INSERT INTO cadpedven (nrped, produto, dataentr, auto_local) VALUES"
        " (600, 'P1', date_trunc('day', localtimestamp), 4), (601, 'P1', '2024-01-01', 9)");
    // a new order due today: the day's highest plus 1, whatever is passed
    Sql(LinhaNova("ANA", "P1"));
    // 4 + 1 = 5; neither the 77 passed nor the 9 of the other day shows up.
    EXPECT_EQ(Salva("ANA", 720, {{"p_dataentr", hoje}, {"p_auto_local", "77"}}), 1);
    EXPECT_EQ(Valor("SELECT auto_local FROM cadpedven WHERE nrped = 720").toInt(), 5);
    // saved again it keeps it
    Sql(CarregaTela("ANA", 720));
    EXPECT_EQ(Salva("ANA", 720, {{"p_dataentr", hoje}}), 1);
    EXPECT_EQ(Valor("SELECT auto_local FROM cadpedven WHERE nrped = 720").toInt(), 5);
    // An empty list shows that the kept number was not logged as a change.
    EXPECT_EQ(Detalhes(), QStringList{});
    // an existing order of today without a number gets one
    Sql("UPDATE cadpedven SET auto_local = 0 WHERE nrped = 720");
    // With order 720 itself at 0, the day's highest is again the 4 of order 600, which gives 5
    // once more.
    EXPECT_EQ(Salva("ANA", 720, {{"p_dataentr", hoje}}), 1);
    EXPECT_EQ(Valor("SELECT auto_local FROM cadpedven WHERE nrped = 720").toInt(), 5);
    EXPECT_EQ(Detalhes(), QStringList{"AUTO_LOCAL|0|5|CAMPO ALTERADO|"});
    // another day: a new order takes the parameter
    Sql(LinhaNova("BIA", "P2"));
    // The default p_dataentr is 2024-03-10, so the numbering by day does not apply. A different
    // user keeps the work rows of order 720 out of this save.
    EXPECT_EQ(Salva("BIA", 721, {{"p_auto_local", "77"}}), 1);
    EXPECT_EQ(Valor("SELECT auto_local FROM cadpedven WHERE nrped = 721").toInt(), 77);
    // any other installation: the parameter, even for today
    Sql("UPDATE cadpar SET empresa = 0");
    Sql(LinhaNova("CAIO", "P2"));
    EXPECT_EQ(Salva("CAIO", 722, {{"p_dataentr", hoje}, {"p_auto_local", "78"}}), 1);
    EXPECT_EQ(Valor("SELECT auto_local FROM cadpedven WHERE nrped = 722").toInt(), 78);
}

// Two workstations save two new orders due today at once: the second waits on the parameter row
// until the first commits, and the day's numbers differ.
TEST_F(SalvaPedidoTeste, DuasEstacoesAoMesmoTempo)
{
    // The numbering by day, and with it the race for the next number, needs code 88.
    Sql("UPDATE cadpar SET empresa = 88");
    const QMap<QString, QString> hoje{{"p_dataentr", "date_trunc('day', localtimestamp)"}};
    // Both users' rows are staged before the transaction opens; inserted inside it, BIA's row
    // would be invisible to the second connection until the commit.
    Sql(LinhaNova("ANA", "P1") + ";" + LinhaNova("BIA", "P2"));
    // Keeps the locks taken by the next save until CommitTrans, long enough for the other station
    // to run into them.
    db->BenginTrans();
    ASSERT_EQ(Salva("ANA", 730, hoje), 1);
    // Identifies this session in pg_locks, so the query below counts only a wait caused by it.
    const int eu = Valor("SELECT pg_backend_pid()").toInt();
    // Opens its own connection inside the task, since a Qt SQL connection may be used only from
    // the thread that created it. The task uses this, so it has to end before the test does;
    // Espera() below collects its result.
    Concorrente outro([this, hoje] {
        auto d = AbreOutro();
        return QVariant(Salva("BIA", 731, hoje, d.get()));
    });
    EsperaTravar(*db, outro);
    // If the second save had already finished here, it would not have waited, and checking the
    // locks would mean nothing.
    ASSERT_FALSE(outro.Pronto());
    // the other one waits for this transaction, holding the lock of the parameter row's tuple
    EXPECT_EQ(Valor(QStringLiteral(
                        "SELECT count(*) FROM pg_locks l WHERE l.locktype = 'tuple' AND l.relation = 'cadpar'::regclass"
                        " AND l.pid <> %1 AND %1 = ANY (pg_blocking_pids(l.pid))")
                        .arg(eu))
                  .toInt(),
              1);
    // Releases the parameter row, so the second save goes on and sees the number that order 730
    // took.
    db->CommitTrans();
    EXPECT_EQ(outro.Espera().toInt(), 1);
    // No other order is due today, so 730 gets 1 and 731 gets 1 + 1 = 2. Without the wait both
    // could read the same highest number.
    EXPECT_EQ(Linhas("SELECT nrped, auto_local FROM cadpedven ORDER BY nrped"), (QStringList{"730|1", "731|2"}));
}

// A zero price under a general discount fails the division: nothing of the order changes.
TEST_F(SalvaPedidoTeste, PrecoZeroComDescontoGeral)
{
    PedidoAberto();
    // Covers the values that the failing save tries to change: price, discount, client and the set
    // of lines.
    const QString pedido = QStringLiteral("SELECT auto, quant, unit, desconto, cliente FROM cadpedven ORDER BY auto");
    const QString tela = QStringLiteral("SELECT auto, num02, num03 FROM cadtemp ORDER BY auto");
    const QStringList linhas = Linhas(pedido);
    // The bad price comes together with a removed line, and the call below also changes the
    // client, so the failure must undo several kinds of change, not just the one on P2.
    Sql("UPDATE cadtemp SET num02 = 0, num03 = 5 WHERE texto01 = 'P2'; DELETE FROM cadtemp WHERE texto01 = 'P3'");
    // Taken after the edits: the failed save must leave the staged rows just as the user typed
    // them, ready for another try.
    const QStringList trabalho = Linhas(tela);
    const int kits = Conta("cadkitven");
    const int cabecalhos = Conta("cadalt");

    // own transaction: undone, kept in TB_ERRO, result 0
    EXPECT_EQ(Salva("ANA", 700, {{"p_perdescto", "10"}, {"p_cliente", "12"}}), 0);
    EXPECT_EQ(Linhas(pedido), linhas);
    EXPECT_EQ(Linhas(tela), trabalho);
    EXPECT_EQ(Conta("cadkitven"), kits);
    EXPECT_EQ(Conta("cadalt"), cabecalhos);
    // The row in tb_erro outlives the undone save. 22012 is PostgreSQL's code for division by
    // zero.
    EXPECT_EQ(Linhas("SELECT errornumber, errorprocedure, errormessage FROM tb_erro"),
              QStringList{"22012|salva_pedpro|division by zero"});

    // inside the client's transaction: raised with its number and line
    Sql("DELETE FROM tb_erro");
    db->BenginTrans();
    try {
        // Called directly and not through Salva, which would turn the expected error into a test
        // failure.
        db->CarregaRecordset(Chamada("ANA", 700, {{"p_perdescto", "10"}}));
        // Reached only when the call returns normally, so a swallowed error can't pass unnoticed.
        ADD_FAILURE() << "o erro não chegou ao chamador";
    } catch (const ErroSistema& erro) {
        // The text stops just before the line number, so edits that move lines within the
        // procedure don't break the check.
        EXPECT_TRUE(erro.Descricao.contains("division by zero Err. Num.: 22012 Err. Linha.: "))
            << qPrintable(erro.Descricao);
    }
    // After an error PostgreSQL refuses further queries in the same transaction, so the rollback
    // must come before the checks.
    db->RollBackTrans();
    EXPECT_EQ(Linhas(pedido), linhas);
    // On this path the error goes to the caller, and no row remains in tb_erro.
    EXPECT_EQ(Conta("tb_erro"), 0);
}

} // namespace
