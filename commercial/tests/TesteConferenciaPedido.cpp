// Checking of sales-order lines, its undoing, and the deletion of a whole order.
#include "BaseImpostos.h"

#include "core/dados/DBFunc.h"

namespace {

// Order 500 of company 1: lines 1 to 3, 10 each, due 2024-03-10 (line 3 without a date); the
// user ANA staged counts 4, 0 and 6 (partial) and 10, 10, 10 (total).
const char* const kPedido = R"(
DELETE FROM cadpedvenconf; DELETE FROM cadkitven; DELETE FROM cadcomissaoven; DELETE FROM cadneccom;
DELETE FROM cadpedven; DELETE FROM cadtemp; DELETE FROM tb_erro;
DELETE FROM cademp WHERE codigo = 1; INSERT INTO cademp (codigo, empcgc) VALUES (1, '11.111.111/0001-11');
INSERT INTO cadpedven (auto, nrped, quant, qtdconf, dtentrpro, dataentr, idempresa) VALUES
  (1, 500, 10, NULL, '2024-03-10', '2024-03-10', 1), (2, 500, 10, 2, '2024-03-08', '2024-03-10', 1),
  (3, 500, 10, 0, NULL, '2024-03-10', 1), (4, 501, 5, 0, '2024-03-10', '2024-03-10', 1);
INSERT INTO cadtemp (par1, par2, par3, autocontrole, num01, num02, texto07) VALUES
  ('ANA', 'FRMCONENTREGA', 'ITEM', 1, 10, 4, 'L1'), ('ANA', 'FRMCONENTREGA', 'ITEM', 2, 10, 0, 'L2'),
  ('ANA', 'FRMCONENTREGA', 'ITEM', 3, 10, 6, NULL), ('BIA', 'FRMCONENTREGA', 'ITEM', 4, 5, 5, NULL);
)";

class ConferenciaPedidoTeste : public pedidos::SuitePedidos {
protected:
    void SetUp() override
    {
        SuitePedidos::SetUp();
        Sql(QString::fromUtf8(kPedido));
    }
    int Confere(DBFunc& d, int total, double nr)
    {
        QSqlQuery q(d.VariavelADODBConnection());
        if (!q.exec(QStringLiteral("SELECT ped_conferencia(%1, 'ana', 2, 3.5, 'ok', %2, 'CX1')").arg(total).arg(nr))
            || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    QStringList Linhas500()
    {
        return Linhas("SELECT auto, coalesce(qtdconf::text, 'null'), coalesce(to_char(dtentrpro, 'YYYY-MM-DD'), '-'),"
                      " to_char(dataentr, 'YYYY-MM-DD') FROM cadpedven ORDER BY auto");
    }
};

TEST_F(ConferenciaPedidoTeste, ParcialTotalEDesfazer)
{
    const QStringList antes = Linhas500();
    // partial: the row that counts 0 writes nothing
    EXPECT_EQ(Confere(*db, 0, 7), 1);
    EXPECT_EQ(
        Linhas("SELECT autopedven, qtdconf, usuario, volume, peso, obsconf, idconf, codigocaixa,"
               " coalesce(lote, '-'), data = date_trunc('day', localtimestamp) FROM cadpedvenconf ORDER BY autopedven"),
        (QStringList{"1|4|ana|2|3.5|ok|7|CX1|L1|true", "3|6|ana|2|3.5|ok|7|CX1|-|true"}));
    EXPECT_EQ(Linhas("SELECT auto, qtdconf FROM cadpedven ORDER BY auto"), (QStringList{"1|4", "2|2", "3|6", "4|0"}));
    // total: every row of the user with its Num01
    EXPECT_EQ(Confere(*db, 1, 8), 1);
    EXPECT_EQ(Linhas("SELECT autopedven, qtdconf FROM cadpedvenconf WHERE idconf = 8 ORDER BY autopedven"),
              (QStringList{"1|10", "2|10", "3|10"}));
    EXPECT_EQ(Linhas("SELECT auto, qtdconf FROM cadpedven ORDER BY auto"),
              (QStringList{"1|14", "2|12", "3|16", "4|0"}));
    // undoing both leaves the quantities as before (an empty one comes back as 0)
    EXPECT_EQ(Valor("SELECT exc_ped_conferencia(8)").toInt(), 1);
    EXPECT_EQ(Valor("SELECT exc_ped_conferencia(7)").toInt(), 1);
    EXPECT_EQ(Conta("cadpedvenconf"), 0);
    QStringList esperado = antes;
    esperado[0].replace(QLatin1String("1|null|"), QLatin1String("1|0|"));
    EXPECT_EQ(Linhas500(), esperado);
}

TEST_F(ConferenciaPedidoTeste, NumeroJaUsadoERecusado)
{
    EXPECT_EQ(Confere(*db, 0, 7), 1);
    EXPECT_EQ(Confere(*db, 1, 7), 0);
    EXPECT_EQ(Linhas("SELECT auto, qtdconf FROM cadpedven ORDER BY auto"), (QStringList{"1|4", "2|2", "3|6", "4|0"}));
    EXPECT_EQ(Conta("cadpedvenconf"), 2);
    EXPECT_EQ(Valor("SELECT errormessage FROM tb_erro").toString(), "A conferência número 7 já foi gravada.");
    // inside the client's transaction the refusal goes back to it
    db->BenginTrans();
    EXPECT_EQ(Confere(*db, 1, 7), -1);
    db->RollBackTrans();
    EXPECT_EQ(Conta("tb_erro"), 1);
}

TEST_F(ConferenciaPedidoTeste, ReprogramacaoPeloCnpjDoBanco)
{
    // off: no setting
    EXPECT_EQ(Confere(*db, 0, 7), 1);
    EXPECT_EQ(Linhas500().at(0), "1|4|2024-03-10|2024-03-10");
    Sql(QString::fromUtf8(kPedido));
    // on: the company's tax number in the database's setting, read by new sessions
    Sql("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET tornavo.cnpj_reprograma_conferencia = %L',"
        " current_database(), '11.111.111/0001-11'); END $$");
    auto outro = AbreOutro();
    Sql("UPDATE cadtemp SET num02 = 6 WHERE autocontrole = 1; UPDATE cadtemp SET num02 = 8 WHERE autocontrole = 2");
    EXPECT_EQ(Confere(*outro, 0, 9), 1);
    // line 1: 6 of 10, moved 3 days; line 2: 10 of 10, stays; line 3 has no date; the order's date
    // is the latest line date; order 501 is not touched
    EXPECT_EQ(Linhas500(),
              (QStringList{"1|6|2024-03-13|2024-03-13", "2|10|2024-03-08|2024-03-13", "3|6|-|2024-03-13",
                           "4|0|2024-03-10|2024-03-10"}));
    // another company's tax number turns it off
    Sql(QString::fromUtf8(kPedido));
    Sql("UPDATE cademp SET empcgc = '22' WHERE codigo = 1");
    EXPECT_EQ(Confere(*outro, 0, 9), 1);
    EXPECT_EQ(Linhas500().at(0), "1|4|2024-03-10|2024-03-10");
    Sql("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I RESET tornavo.cnpj_reprograma_conferencia', "
        "current_database()); END $$");
}

TEST_F(ConferenciaPedidoTeste, ExclusaoDoPedido)
{
    Sql("INSERT INTO cadkitven (nrmov, tipo, quant) VALUES (1, 'PV', 1), (2, 'PV', 1), (4, 'PV', 1), (1, 'TEMPPROD', "
        "1);"
        "INSERT INTO cadcomissaoven (tipo, autoref, perc) VALUES ('PV', 500, 1), ('PV', 501, 1), ('OR', 500, 1);"
        "INSERT INTO cadneccom (autopedven, idpedcom, recmat, qtd) VALUES"
        " (1, NULL, 0, 1), (2, 77, 0, 2), (3, NULL, 1, 3), (4, NULL, 0, 4), (3, NULL, 0, 5)");
    EXPECT_EQ(Valor("SELECT sp_delete_cadpedven(500, 'ana')").toInt(), 1);
    EXPECT_EQ(Linhas("SELECT auto FROM cadpedven"), QStringList{"4"});
    EXPECT_EQ(Linhas("SELECT nrmov || tipo FROM cadkitven ORDER BY 1"), (QStringList{"1TEMPPROD", "4PV"}));
    EXPECT_EQ(Linhas("SELECT tipo || autoref FROM cadcomissaoven ORDER BY 1"), (QStringList{"OR500", "PV501"}));
    // needs on a purchase order, material requests and other orders' needs stay
    EXPECT_EQ(Linhas("SELECT qtd FROM cadneccom ORDER BY qtd"), (QStringList{"2", "3", "4"}));
}

} // namespace
