// Invoice confirmation: all or nothing, and two workstations at once.
#include "NotaFiscalTeste.h"

#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "testkit/Concorrente.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {

using testkit::Concorrente;
using testkit::EsperaTravar;

class ConfirmaNFConcorrenciaTeste : public NotaFiscalTeste {
protected:
    // Three lines with bookings of their own; the stock move of the third one is refused.
    void NotaQueFalhaNaTerceiraLinha()
    {
        Sql("INSERT INTO cadpedven (auto, nrped, produto, quant, fat) VALUES (91, 9, 'P1', 10, 0)");
        Sql("INSERT INTO cadpedsev (auto, qtdfat) VALUES (81, 0)");
        NotaEmDigitacao(400, {{"codnat", QString::number(kNaturezaComEstoque)}});
        LinhaEmDigitacao(400, {{"tiponf", "P"}, {"pedvenauto", 91}, {"quantida", 1}, {"codlocest", 3}});
        LinhaEmDigitacao(400, {{"tiponf", "OS3"}, {"autoos3", 81}, {"quantida", 2}, {"codlocest", 3}});
        LinhaEmDigitacao(400, {{"quantida", 333}, {"codlocest", 3}});
        Sql("CREATE FUNCTION recusa_movimento() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF NEW.quant = 333 THEN RAISE EXCEPTION 'movimento recusado' USING ERRCODE = '23514'; END IF; "
            "RETURN NEW; END $$");
        Sql("CREATE TRIGGER trg_recusa_movimento BEFORE INSERT ON cadmovest FOR EACH ROW EXECUTE FUNCTION "
            "recusa_movimento()");
    }
    void TearDown() override
    {
        Sql("DROP TRIGGER IF EXISTS trg_recusa_movimento ON cadmovest; DROP FUNCTION IF EXISTS recusa_movimento()");
        NotaFiscalTeste::TearDown();
    }
    void NadaFicou()
    {
        EXPECT_EQ(Valor("SELECT count(*) FROM cadnotdad").toInt(), 0);
        EXPECT_EQ(Valor("SELECT count(*) FROM cadnotitem").toInt(), 0);
        EXPECT_EQ(Valor("SELECT count(*) FROM cadmovest").toInt(), 0);
        EXPECT_EQ(Valor("SELECT coalesce(quantfat, 0) FROM cadpedven").toDouble(), 0);
        EXPECT_EQ(Valor("SELECT qtdfat FROM cadpedsev").toDouble(), 0);
        EXPECT_EQ(Valor("SELECT impresso FROM cadfat").toInt(), 0);
    }
};

TEST_F(ConfirmaNFConcorrenciaTeste, ErroNaTerceiraLinhaNaoDeixaNada)
{
    NotaQueFalhaNaTerceiraLinha();
    // own transaction: undone, one TB_ERRO row, result 0
    EXPECT_EQ(Confirma(400, 4000), 0);
    NadaFicou();
    EXPECT_EQ(Valor("SELECT count(*) FROM tb_erro").toInt(), 1);
    // the stock booking, itself a server routine, hands the error up with its number and line
    EXPECT_TRUE(Valor("SELECT errormessage FROM tb_erro").toString().startsWith("movimento recusado"));

    // inside the client's transaction: raised with number and line, the client rolls back
    Sql("DELETE FROM tb_erro");
    db->BenginTrans();
    try {
        db->CarregaRecordset("SELECT confirma_nf(400, 4000, 'ANA')");
        ADD_FAILURE() << "o erro não chegou ao chamador";
    } catch (const ErroSistema& erro) {
        EXPECT_TRUE(erro.Descricao.contains("movimento recusado Err. Num.: 23514 Err. Linha.: "))
            << qPrintable(erro.Descricao);
        EXPECT_EQ(erro.EstadoSql, "23514");
    }
    db->RollBackTrans();
    NadaFicou();
    EXPECT_EQ(Valor("SELECT count(*) FROM tb_erro").toInt(), 0);
}

// Two workstations confirm the same staged invoice: one issues it, the other waits for it and is
// told it is confirmed.
TEST_F(ConfirmaNFConcorrenciaTeste, MesmaNotaEmDuasEstacoes)
{
    Sql("INSERT INTO cadpedven (auto, nrped, produto, quant, fat) VALUES (91, 9, 'P1', 10, 0)");
    NotaEmDigitacao(410);
    LinhaEmDigitacao(410, {{"tiponf", "P"}, {"pedvenauto", 91}, {"quantida", 3}});
    db->BenginTrans();
    ASSERT_GT(Confirma(410, 4100), 0);
    Concorrente outro([this] {
        auto d = AbreOutro();
        return QVariant(Confirma(410, 4101, QStringLiteral("BETO"), d.get()));
    });
    EsperaTravar(*db, outro);
    QThread::msleep(100);
    EXPECT_FALSE(outro.Pronto());
    db->CommitTrans();
    EXPECT_EQ(outro.Espera().toInt(), 0);
    EXPECT_EQ(Valor("SELECT count(*) FROM cadnotdad").toInt(), 1);
    EXPECT_EQ(Valor("SELECT quantfat FROM cadpedven").toDouble(), 3);
    EXPECT_EQ(Valor("SELECT errormessage FROM tb_erro").toString(),
              QString::fromUtf8("Faturamento 410 já confirmado."));
}

// Two invoices confirming halves of one received-invoice line and the two lines of one purchase
// order at the same time: the sums and the completion flags count both.
TEST_F(ConfirmaNFConcorrenciaTeste, DuasNotasDaMesmaOrigemAoMesmoTempo)
{
    Sql("INSERT INTO cadnfe (auto, fat) VALUES (1, 0)");
    Sql("INSERT INTO cadnfei (auto, autocadnfe, quantida) VALUES (11, 1, 4)");
    Sql("INSERT INTO cadpedcom (nrped, recebeu) VALUES (6, 0)");
    Sql("INSERT INTO cadcom (auto, nrped, quant, quantfat) VALUES (31, 6, 3, 0), (32, 6, 1, 0)");
    NotaEmDigitacao(420);
    LinhaEmDigitacao(420, {{"tiponf", "PEDCOM"}, {"autocadpedcom", 31}, {"quantida", 3}});
    LinhaEmDigitacao(420, {{"tiponf", "C"}, {"pedvenauto", 11}, {"quantida", 2}});
    NotaEmDigitacao(421);
    LinhaEmDigitacao(421, {{"tiponf", "PEDCOM"}, {"autocadpedcom", 32}, {"quantida", 1}});
    LinhaEmDigitacao(421, {{"tiponf", "C"}, {"pedvenauto", 11}, {"quantida", 2}});

    db->BenginTrans();
    ASSERT_GT(Confirma(420, 4200), 0);
    Concorrente outro([this] {
        auto d = AbreOutro();
        return QVariant(Confirma(421, 4210, QStringLiteral("BETO"), d.get()));
    });
    EsperaTravar(*db, outro);
    EXPECT_FALSE(outro.Pronto());
    db->CommitTrans();
    EXPECT_GT(outro.Espera().toInt(), 0);
    EXPECT_EQ(Valor("SELECT quantfat::float8 || '/' || (SELECT fat FROM cadnfe) FROM cadnfei").toString(), "4/1");
    EXPECT_EQ(
        Valor("SELECT string_agg(quantfat::float8::text, ' ' ORDER BY auto) || '/' || (SELECT recebeu FROM cadpedcom) "
              "FROM cadcom")
            .toString(),
        "3 1/1");
}

} // namespace
