// Statement steps 2171 to 2727 of the schema script.
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComando.h"
#include "dbmaint/tests/SuitePassos.h"
#include "testkit/ContextoTeste.h"
#include "testkit/SuiteBanco.h"

#include <QSqlQuery>

namespace {

// The seed steps of the bank-return codes, in the order the upgrade runs them.
const int kPassosSemente[] = {2640, 2665, 2672, 2673, 2674, 2677, 2678, 2693};

class Passos2171 : public SuitePassos {
protected:
};

TEST_F(Passos2171, CodigosDeRetornoBancarioSoOsQueFaltam)
{
    // The steps run at every start: what is there already stays, only what is missing comes in.
    Sql("DELETE FROM CadRetOco");
    Sql("DELETE FROM CadRetAux WHERE IDOco BETWEEN 1 AND 33");
    Sql("DELETE FROM CadRetAuxBan WHERE Banco IN (341, 237, 1, 104, 748, 41)");
    Sql("INSERT INTO CadRetAux (IDOco, DesOco, OpPgto, OpVcto, OpCart) VALUES (9, 'Cheque a compensar', 1, 0, 0)");
    // a translation edited by the installation, and the 240-column layout's row of the same code
    Sql("INSERT INTO CadRetAuxBan (Banco, IDOcoBan, IdOco, Rem240) VALUES (341, 2, 9, 0), (1, 2, 1, 1)");

    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        for (int passo : kPassosSemente)
            Roda(passo);

        EXPECT_EQ(db->RecordCount("CadRetAux", "IDOco BETWEEN 1 AND 33"), 33);
        EXPECT_EQ(db->RecordCount("CadRetAux", "IDOco BETWEEN 1 AND 33 AND OpPgto = 1"), 7);
        EXPECT_EQ(db->RecordCount("CadRetAux", "IDOco BETWEEN 1 AND 33 AND OpVcto = 1"), 1);
        EXPECT_EQ(db->RecordCount("CadRetAux", "IDOco BETWEEN 1 AND 33 AND OpCart = 1"), 3);
        // true is stored as 1, never -1
        EXPECT_EQ(db->RecordCount("CadRetAux", "OpPgto < 0 OR OpVcto < 0 OR OpCart < 0"), 0);
        EXPECT_EQ(db->DBSeek("CadRetAux", "OpVcto", "IDOco = 15").toInt(), 1);
        EXPECT_EQ(db->DBSeek("CadRetAux", "OpCart", "IDOco = 18").toInt(), 1);
        EXPECT_EQ(db->DBSeek("CadRetAux", "DesOco", "IDOco = 2").toString(), QString::fromUtf8("Título rejeitado"));
        EXPECT_EQ(db->DBSeek("CadRetAux", "DesOco", "IDOco = 33").toString(), QString::fromUtf8("Outras Ocorrências"));
        EXPECT_EQ(db->DBSeek("CadRetAux", "DesOco", "IDOco = 9").toString(), "Cheque a compensar");

        const std::pair<int, int> porBanco[] = {{341, 55}, {237, 28}, {1, 35}, {104, 27}, {748, 20}, {41, 34}};
        for (const auto& [banco_, quantos] : porBanco)
            EXPECT_EQ(db->RecordCount("CadRetAuxBan", QStringLiteral("Banco = %1 AND Rem240 = 0").arg(banco_)), quantos)
                << banco_;
        EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 1 AND Rem240 = 1"), 1);
        // bank 1's code 2 exists for both layouts
        EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 1 AND IDOcoBan = 2 AND IdOco = 1"), 2);
        EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 341 AND IDOcoBan = 2"), 1);
        EXPECT_EQ(db->DBSeek("CadRetAuxBan", "IdOco", "Banco = 341 AND IDOcoBan = 2").toInt(), 9);
        // the bank written "041" with codes "02", "09"
        EXPECT_EQ(db->DBSeek("CadRetAuxBan", "IdOco", "Banco = 41 AND IDOcoBan = 9").toInt(), 33);
        EXPECT_EQ(db->DBSeek("CadRetAuxBan", "IdOco", "Banco = 104 AND IDOcoBan = 99").toInt(), 2);
        EXPECT_EQ(db->DBSeek("CadRetAuxBan", "IdOco", "Banco = 748 AND IDOcoBan = 17").toInt(), 8);
        // every translation names an occurrence code of the system
        EXPECT_EQ(db->RecordCount("CadRetAuxBan b",
                                  "Banco IN (341, 237, 1, 104, 748, 41) AND NOT EXISTS "
                                  "(SELECT 1 FROM CadRetAux a WHERE a.IDOco = b.IdOco)"),
                  0);
    }

    // the file database's index is not created on the server
    Roda(2604);
    EXPECT_EQ(db->RecordCount("pg_indexes", "indexname = 'serieempnr'"), 0);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

// On the file database, through the upgrade: the index of step 2604, and the seeds on a table
// from before the layout flag Rem240.
TEST(Passos2171Sqlite, IndiceESementesSemRem240)
{
    testkit::ContextoTeste ctx;
    auto novo = std::make_unique<DBFunc>(&ctx.ctx);
    const QString arquivo = ctx.ctx.Caminho("Banco de Dados/passos2171.db");
    ASSERT_TRUE(novo->CriaBanco(1, "", arquivo, "", ""));
    ASSERT_EQ(novo->AbreConexao(1, false, 0, "Access", arquivo, "", "", true, 60, 30), 1);
    BancoDados banco(ctx.ctx);
    banco.DefineConexoes(std::move(novo), nullptr);
    DBFunc& db = *banco.Principal();
    banco.AtualizaEstrutura(2650);
    ASSERT_FALSE(db.CampoExiste("CadRetAuxBan", "Rem240"));
    ASSERT_TRUE(db.ExecutaComando("INSERT INTO CadRetAuxBan (Banco, IDOcoBan, IdOco) VALUES (237, 2, 5)"));

    // a run that stops before the end stores no counter: the second one repeats every step
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        banco.AtualizaEstrutura(2700);

        QSqlQuery q(db.VariavelADODBConnection());
        ASSERT_TRUE(q.exec("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = 'SerieEmpNr'"));
        ASSERT_TRUE(q.next());
        EXPECT_TRUE(q.value(0).toString().contains("NrNotaF DESC")) << qPrintable(q.value(0).toString());
        EXPECT_EQ(db.RecordCount("CadRetAux"), 33);
        EXPECT_EQ(db.RecordCount("CadRetAux", "OpPgto = 1"), 6);
        // the row there before stands for its seed
        EXPECT_EQ(db.RecordCount("CadRetAuxBan"), 55 + 28 + 35 + 27 + 20 + 34);
        EXPECT_EQ(db.DBSeek("CadRetAuxBan", "IdOco", "Banco = 237 AND IDOcoBan = 2").toInt(), 5);
    }
    for (const QString& t : ctx.dialogos.Textos())
        ADD_FAILURE() << qPrintable(t.left(300));
}

} // namespace
