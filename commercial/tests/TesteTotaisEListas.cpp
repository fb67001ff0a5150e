// Payment-term instalments, customer status, assistance-order totals and the lookup views; the
// old server's default date text.
#include "BaseImpostos.h"

namespace {

// Checks PostgreSQL functions and views by writing small sets of rows with Sql and comparing what
// Linhas, Valor and Conta read back, with columns joined by a bar. The suite adds no state of its
// own. Tests that write rows first delete the codes or tables they use, so the expected lists rest
// on their own data. The last part of the list test expects a query to fail, and the date test
// needs no tables.
class TotaisEListasTeste : public pedidos::SuitePedidos {};

TEST_F(TotaisEListasTeste, ParcelasDoPrazo)
{
    // The three terms cover a cash sale, a down payment with two instalments, and eight
    // instalments, more than the six day columns can hold. Code 904 is deleted but not inserted,
    // so it stands for an unknown term.
    Sql("DELETE FROM cadpra WHERE codprazo BETWEEN 901 AND 904;"
        "INSERT INTO cadpra (codprazo, data1, quantpar, data2, dia2, dia3, dia4, dia5, dia6, diasparc) VALUES"
        " (901, 100, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL), (902, 30, 2, 30, 60, NULL, NULL, NULL, NULL, NULL),"
        " (903, NULL, 8, 30.9, 60, 90, 120, 150, 180, 30)");
    EXPECT_EQ(Linhas("SELECT * FROM cadpra_dias(901)"), QStringList{"901|0|100|0|Avista"});
    // A down payment adds a row "Ent." at day 0 with its 30 percent. Each instalment row then
    // carries the whole remainder, 100 - 30 = 70, not its share of it.
    EXPECT_EQ(Linhas("SELECT * FROM cadpra_dias(902)"),
              (QStringList{"902|0|30|2|Ent.", "902|30|70|2|1", "902|60|70|2|2"}));
    // The six day columns come first, with 30.9 cut to 30 and not rounded to 31. After them each
    // instalment adds diasparc to the last day: 180 + 30 = 210, then 240. A null data1 gives no
    // down payment row and leaves 100 percent.
    EXPECT_EQ(Linhas("SELECT dias || '/' || perc || '/' || qtdtot || '/' || parc FROM cadpra_dias(903)"),
              (QStringList{"30/100/8/1", "60/100/8/2", "90/100/8/3", "120/100/8/4", "150/100/8/5", "180/100/8/6",
                           "210/100/8/7", "240/100/8/8"}));
    EXPECT_EQ(Conta("cadpra_dias(904)"), 0);
}

// The column is NOT NULL with a default: an empty one is the default.
TEST_F(TotaisEListasTeste, SituacaoInativa)
{
    Sql("DELETE FROM cadsitcli WHERE codigo BETWEEN 901 AND 904;"
        "INSERT INTO cadsitcli (codigo, inativo) VALUES (901, 1), (902, 0); INSERT INTO cadsitcli (codigo) VALUES "
        "(903)");
    // Code 904 has no row and must still give 0, not null.
    EXPECT_EQ(Linhas("SELECT c, cadsitcli_inativo(c) FROM (VALUES (901), (902), (903), (904)) v(c)"),
              (QStringList{"901|1", "902|0", "903|0", "904|0"}));
}

// Lines of orders 10 and 11: own services by their times, a bought-in one, parts and supplies.
TEST_F(TotaisEListasTeste, TotaisDaOrdemDeServico)
{
    // Own services cost their minutes, whatever the quantity: 08:00 to 10:30 is 150. An end before
    // the start runs past midnight (22:00 to 02:00 is 240), equal times make a full day (1440),
    // and seconds are dropped (08:45:59 counts 45). The bought-in service costs its precus of 70
    // once, though its quantity is 3. Supplies count at cost, 2 x 4 = 8, and stay out of the parts
    // totals.
    Sql("DELETE FROM cadpedsev;"
        "INSERT INTO cadpedsev (auto, nrserv, tipo, servicoterc, insumo, quant, prunit, precus, horaini, horafim) "
        "VALUES"
        " (1, 10, 'S', 0, 0, 2, 100, 60, '1899-12-30 08:00', '1899-12-30 10:30'),"
        " (2, 10, 'S', 0, 0, 1, 100, 60, '1899-12-30 22:00', '1899-12-30 02:00'),"
        " (3, 10, 'S', 0, 0, 1, 100, 60, '1899-12-30 08:00:00', '1899-12-30 08:45:59'),"
        " (4, 10, 'S', 1, 0, 3, 100, 70, NULL, NULL),"
        " (5, 10, 'S', 0, 0, 1, 100, 60, NULL, '1899-12-30 08:45'),"
        " (6, 10, 'P', 0, 0, 2, 10, 4, NULL, NULL),"
        " (7, 10, 'P', 0, 1, 2, 10, 4, NULL, NULL),"
        " (8, 11, 'S', 0, 0, 1, 100, 60, '1899-12-30 08:00', '1899-12-30 08:00')");
    // per line through the view: supplies, service price, service cost, parts price, parts cost
    EXPECT_EQ(Linhas("SELECT auto, tot_insumo_item, tot_servico_item, coalesce(tot_servico_custo_item::text, 'null'),"
                     " tot_pecas_item, tot_pecas_custo_item FROM cadpedsev_com_totais ORDER BY auto"),
              (QStringList{"1|0|200|150|0|0", "2|0|100|240|0|0", "3|0|100|45|0|0", "4|0|300|70|0|0", "5|0|100|null|0|0",
                           "6|0|0|0|20|8", "7|8|0|0|0|0", "8|0|100|1440|0|0"}));
    // the view keeps every column of the lines before the totals
    EXPECT_EQ(
        Valor("SELECT count(*) FROM pg_attribute WHERE attrelid = 'cadpedsev_com_totais'::regclass AND attnum > 0")
            .toInt(),
        Valor("SELECT count(*) + 5 FROM pg_attribute WHERE attrelid = 'cadpedsev'::regclass AND attnum > 0"
              " AND NOT attisdropped")
            .toInt());
    // per order; a line without times adds nothing; no lines or a missing line give null
    EXPECT_EQ(
        Linhas("SELECT os3_tot_servico(10), os3_tot_servico_custo(10), os3_tot_pecas(10), os3_tot_pecas_custo(10),"
               " os3_tot_insumo(10)"),
        QStringList{"800|505|20|8|8"});
    EXPECT_EQ(
        Linhas("SELECT os3_tot_servico(99) IS NULL, os3_tot_servico_custo(99) IS NULL, os3_tot_pecas_item(99) IS NULL,"
               " os3_tot_insumo_item(99) IS NULL, os3_tot_pecas_item(1), os3_tot_pecas()"),
        QStringList{"true|true|true|true|0|null"});
}

TEST_F(TotaisEListasTeste, Listas)
{
    // The underscore in LIKE matches exactly one character, so this clears every two-character
    // code that starts with M.
    Sql("DELETE FROM cadpro WHERE codigo LIKE 'M_';"
        "INSERT INTO cadpro (codigo, marca) VALUES ('M1', 'Acme'), ('M2', 'ACME'), ('M3', ''), ('M4', NULL), ('M5', "
        "'Zeta');"
        "DELETE FROM cadserv WHERE codigo BETWEEN 901 AND 904;"
        "INSERT INTO cadserv (codigo, gruposerv) VALUES (901, 'Solda'), (902, 'solda'), (903, NULL), (904, 'Pintura')");
    // Acme and ACME must come out as one entry. The query lowers the names because the test does
    // not fix which spelling the view keeps.
    EXPECT_EQ(Linhas("SELECT lower(marca) FROM lista_marca WHERE lower(marca) IN ('acme', 'zeta') ORDER BY 1"),
              (QStringList{"acme", "zeta"}));
    EXPECT_EQ(Conta("lista_marca", "coalesce(marca, '') = ''"), 0);
    EXPECT_EQ(
        Linhas(
            "SELECT lower(gruposerv) FROM lista_gruposerv WHERE lower(gruposerv) IN ('solda', 'pintura') ORDER BY 1"),
        (QStringList{"pintura", "solda"}));

    // Both places share one city code, but only the first has a state code. The second is
    // therefore listed with Campinas in the district column, while the first leaves it empty.
    Sql("DELETE FROM cadmunnfe; INSERT INTO cadmunnfe (auto, nomecidade, siglauf, despais, codcidade, codestadual) "
        "VALUES"
        " (1, 'Campinas', 'SP', 'Brasil', '3509502', '123'), (2, 'Barão Geraldo', 'SP', 'Brasil', '3509502', NULL)");
    EXPECT_EQ(Linhas("SELECT * FROM vw_cidade ORDER BY auto"),
              (QStringList{"1|Campinas|SP|Brasil|", QString::fromUtf8("2|Barão Geraldo|SP|Brasil|Campinas")}));
    EXPECT_EQ(Valor("SELECT pg_typeof(distrito)::text FROM vw_cidade LIMIT 1").toString(), "citext");

    // Link rows are deleted before the equipment, meters, contracts and customers they point to.
    // The three customers play different parts: 901 owns equipment 1, 902 holds its active
    // contract, and 903 must not appear, as its links are to a closed contract or inactive.
    Sql("DELETE FROM cadequipmedidor; DELETE FROM cadcontratoequip; DELETE FROM cadequipamento; DELETE FROM cadmedidor;"
        "DELETE FROM cadcontrato; DELETE FROM cadcli WHERE codicli BETWEEN 901 AND 903;"
        "INSERT INTO cadcli (codicli, nomecli, fantasia) VALUES (901, 'Dona SA', 'Dona'), (902, 'Usa Ltda', 'Usa'),"
        " (903, 'Antigo', 'Ant');"
        "INSERT INTO cadequipamento (id, ident, serie, modelo, codcli) VALUES (1, 'EQ1', 'S1', 'M1', 901), (2, 'EQ2', "
        "'S2', 'M2', NULL);"
        "INSERT INTO cadmedidor (id, des) VALUES (1, 'Preto'), (2, 'Cor');"
        "INSERT INTO cadequipmedidor (id, idcadequipamento, idcadmedidor) VALUES (1, 1, 1), (2, 1, 2), (3, 2, 1);"
        "INSERT INTO cadcontrato (id, codcli, status) VALUES (1, 902, 1), (2, 903, 4), (3, 903, 1);"
        // equipment 1: an active link to contract 1, a closed contract and an inactive link
        "INSERT INTO cadcontratoequip (idcadcontrato, idcadequip, inativo) VALUES (1, 1, 0), (2, 1, 0), (3, 1, 1)");
    EXPECT_EQ(Linhas("SELECT id, id_des, cliente FROM lista_equip_medidor ORDER BY id"),
              (QStringList{"1|EQ1 - Preto|Usa Ltda", "2|EQ1 - Cor|Usa Ltda", "3|EQ2 - Preto|"}));
    // The owner comes from the equipment's own codcli, the customer from the active contract.
    // Equipment 2 has neither and must still be listed.
    EXPECT_EQ(Linhas("SELECT id, ident, serie, modelo, coalesce(cliente, '-'), coalesce(clientefantasia, '-'),"
                     " coalesce(proprietario, '-') FROM lista_equip_cliente_outsourcing ORDER BY id"),
              (QStringList{"1|EQ1|S1|M1|Usa Ltda|Usa|Dona SA", "2|EQ2|S2|M2|-|-|-"}));
    // a second active contract link fails the lists, as the old server's did
    Sql("INSERT INTO cadcontratoequip (idcadcontrato, idcadequip, inativo) VALUES (3, 1, 0)");
    QSqlQuery q(db->VariavelADODBConnection());
    EXPECT_FALSE(q.exec("SELECT * FROM lista_equip_cliente_outsourcing"));
    // SQLSTATE 21000 is PostgreSQL's cardinality violation, raised when a subquery used as a value
    // returns more than one row. Checking the code keeps another error, such as a missing view,
    // from passing the test.
    EXPECT_EQ(q.lastError().nativeErrorCode(), "21000");
}

TEST_F(TotaisEListasTeste, TextoPadraoDeData)
{
    // Day and hour are padded with a space to two characters, seconds are dropped, and the clock
    // has twelve hours: 15:07:59 becomes " 3:07PM", midnight 12:00AM and half past noon 12:30PM.
    EXPECT_EQ(
        Linhas("SELECT vk_texto_data(x) FROM (VALUES (timestamp '2024-01-05 15:07:59'), ('2024-12-25 00:00'),"
               " ('2024-06-30 12:30'), ('2024-10-11 10:01')) v(x)"),
        (QStringList{"Jan  5 2024  3:07PM", "Dec 25 2024 12:00AM", "Jun 30 2024 12:30PM", "Oct 11 2024 10:01AM"}));
    EXPECT_EQ(Valor("SELECT vk_texto_data(NULL) IS NULL").toBool(), true);
}

} // namespace
