// Statement steps 7476 to 7932 of the schema script.
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComando.h"
#include "dbmaint/tests/SuitePassos.h"
#include "testkit/SuiteBanco.h"

namespace {

// Runs steps that carry data to a new place: instalments out of numbered columns into rows, card
// fields from the invoice to its instalments, and completion times from executions to orders. The
// tests insert source rows with fixed keys, run the steps and look for the values under those
// keys. Where a step inserts rows, it is repeated to show that nothing is added twice.
class Passos7476 : public SuitePassos {};

TEST_F(Passos7476, ParcelasMigradasUmaSoVez)
{
    // an invoice with instalments 1 and 3 and a billing document with instalment 2
    Sql("INSERT INTO CadNotDad (Auto, DtVenc01, VlrPar01, DtVenc03, VlrPar03, TipoPgto) "
        "OVERRIDING SYSTEM VALUE VALUES (501, '2024-04-05', 100, '2024-06-05', 50, 2)");
    Sql("INSERT INTO CadFat (NrFat, DtVcto2, VlrPa2, TipoPgto) VALUES (901, '2024-05-10', 70, 1)");
    // A second migration that did not look for existing rows would give 4 instalments instead of
    // 2.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        Roda(7706);
        Roda(7708);
        // Slots 01 and 03 are filled and 02 is not, so there are two rows. Parc keeps the number
        // of the slot, which is why the second one is 3 and not 2.
        EXPECT_EQ(db->RecordCount("CadParcNF", "Tipo = 'NF' AND AutoRef = 501"), 2);
        EXPECT_EQ(
            db->RecordCount("CadParcNF", "Tipo = 'NF' AND AutoRef = 501 AND Parc = 3 AND Valor = 50 AND TipoPgto = 2"),
            1);
        // Tipo tells the two sources apart, and AutoRef holds NrFat here but Auto for an invoice;
        // both are needed to find a row.
        EXPECT_EQ(db->RecordCount("CadParcNF", "Tipo = 'CadFat' AND AutoRef = 901 AND Parc = 2 AND Valor = 70"), 1);
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(Passos7476, CamposDoCartaoVaoParaAsParcelas)
{
    // The column is added back when it is missing, because the step needs a source to copy from.
    const bool temColuna = db->CampoExiste("CadNotDad", "NFCE_tPag");
    if (!temColuna)
        Sql("ALTER TABLE CadNotDad ADD NFCE_tPag citext");
    Sql("INSERT INTO CadNotDad (Auto, NFCE_tPag) OVERRIDING SYSTEM VALUE VALUES (601, '03')");
    // The instalment must exist before the step runs: it is filled, not created, and is tied to
    // the invoice by AutoRef = 601.
    Sql("INSERT INTO CadParcNF (Parc, Tipo, AutoRef) VALUES (1, 'NF', 601)");
    Roda(7713);
    EXPECT_EQ(db->DBSeek("CadParcNF", "NFCE_tPag", "AutoRef = 601").toString(), "03");
    // The step also drops the source column. The copy has to come first, and the '03' found above
    // shows that it did.
    EXPECT_FALSE(db->CampoExiste("CadNotDad", "NFCE_tPag"));
    Roda(7713); // the old columns are gone: nothing more to do
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(Passos7476, CodigosDosBancosEConclusaoDasOS)
{
    Sql("DELETE FROM CadRetAuxBan WHERE Banco IN (1, 756)");
    for (int vez = 0; vez < 2; ++vez) {
        Roda(7803);
        Roda(7913);
    }
    // Counted without a layout filter: both passes together leave 52 rows for the bank.
    EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 756"), 52);
    EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 1 AND IDOcoBan IN (7, 8) AND Rem240 = 1"), 2);

    // a concluded order: its last execution on an expedition workstation gives the time
    Sql("INSERT INTO CadGruMaq (Codigo, Tipo) VALUES (9001, 2), (9002, 1)");
    // The path from an execution to its kind is CadExe.Programa, CadSeq.Auto, CadSeq.Posto,
    // CadPosto.Tipo, CadGruMaq.Tipo. Sequence 8001 ends at type 2, the expedition, and 8002 at
    // type 1.
    Sql("INSERT INTO CadPosto (Codigo, Tipo) VALUES (9001, 9001), (9002, 9002)");
    Sql("INSERT INTO CadOS (NrServ, Situacao) VALUES (7001, 3), (7002, 3), (7003, 1)");
    Sql("INSERT INTO CadSeq (Auto, NrServ, Posto) OVERRIDING SYSTEM VALUE VALUES (8001, 7001, 9001), (8002, 7001, "
        "9002)");
    // The latest end of the order is 2024-03-09, but it belongs to sequence 8002 and does not
    // count. Of the two ends of 8001 the later one wins: 2024-03-02 09:10.
    Sql("INSERT INTO CadExe (Programa, Fim) VALUES (8001, '2024-03-01 15:30'), (8001, '2024-03-02 09:10'), "
        "(8002, '2024-03-09 10:00')");
    Roda(7538);
    EXPECT_EQ(db->DBSeek("CadOS", "ConcluidaEm", "NrServ = 7001").toDateTime(),
              QDateTime(QDate(2024, 3, 2), QTime(9, 10)));
    // DataConclusao receives the day alone, with the time cut to midnight.
    EXPECT_EQ(db->DBSeek("CadOS", "DataConclusao", "NrServ = 7001").toDateTime(),
              QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    // Order 7002 is concluded but has no execution, so both fields stay empty instead of taking
    // some other date.
    EXPECT_EQ(db->RecordCount("CadOS", "NrServ = 7002 AND ConcluidaEm IS NULL AND DataConclusao IS NULL"), 1);
    EXPECT_EQ(db->RecordCount("CadOS", "NrServ = 7003 AND ConcluidaEm IS NULL"), 1);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

} // namespace
