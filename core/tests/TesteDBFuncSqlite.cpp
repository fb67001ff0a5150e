// The data-access object on the file database (SQLite).
#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "testkit/ContextoTeste.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Runs the data-access object against a real SQLite file, created anew by the fixture and reached
// through one open connection. The single test is a chain: columns are created, two rows inserted,
// and later steps read, update, index and roll back those same rows. Counts, sums and the number
// of message boxes therefore depend on the steps before them, so inserting or moving a step
// changes later expectations.
class DBFuncSqlite : public ::testing::Test {
protected:
    void SetUp() override
    {
        arquivo = ctx.ctx.Caminho("Banco de Dados/teste.db");
        // Opening does not create the file: the result is 2 until CriaBanco has run, and 1
        // afterwards.
        ASSERT_EQ(db.AbreConexao(1, false, 0, "", arquivo, "", "", true, 60, 30), 2); // missing file
        ASSERT_TRUE(db.CriaBanco(1, "", arquivo, "", ""));
        ASSERT_TRUE(QFileInfo::exists(arquivo));
        ASSERT_EQ(db.AbreConexao(1, false, 0, "", arquivo, "", "", true, 60, 30), 1);
        EXPECT_EQ(db.servidor, "Access");
        // AbreConexao sets the dialect from its first argument; the SQL helpers used in the test
        // rely on it.
        EXPECT_EQ(db.TipoBanco, 1);
    }
    testkit::ContextoTeste ctx;
    // Declared after ctx because it keeps its address; members are destroyed in reverse order.
    DBFunc db{&ctx.ctx};
    QString arquivo;
};

TEST_F(DBFuncSqlite, EsquemaEscritasELeituras)
{
    db.AddCampoNoBanco("CadCli", "Codigo", 3, true, false);
    db.AddCampoNoBanco("CadCli", "NomeCli", 202, false, false, "", "", "", "Nome", "Nome do cliente");
    db.AddCampoNoBanco("CadCli", "Qtd", 14, false, true, "0");
    db.AddCampoNoBanco("CadCli", "Cadastro", 135, false, false);
    db.AddCampoNoBanco("CadCli", "Qtd", 14, false, true, "0", "", "", "Quantidade", ""); // exists: properties only
    ASSERT_TRUE(ctx.dialogos.caixas.isEmpty()) << qPrintable(ctx.dialogos.Textos().join("\n"));
    EXPECT_TRUE(db.TabelaExiste("cadcli"));
    EXPECT_TRUE(db.CampoExiste("CADCLI", "nomecli"));
    EXPECT_EQ(db.RetornaPropriedadesCampo("CadCli", "Qtd", true), "Quantidade");
    EXPECT_EQ(db.RetornaPropriedadesCampo("cadcli", "NomeCli", false), "Nome do cliente");

    db.Add("NomeCli", "Ana");
    // The decimal comma must be stored as 2.5: the sum below is 2.5 + 5 = 7.5.
    db.Add("Qtd", "2,5");
    db.Add("Cadastro", QDate(2024, 3, 5));
    // Given the key column, Insert returns the generated number.
    EXPECT_EQ(db.Insert("CadCli", "Codigo").toInt(), 1);
    db.Add("NomeCli", "Bruno");
    db.Add("Qtd", 5);
    EXPECT_EQ(db.Insert("CadCli", "Codigo").toInt(), 2);
    EXPECT_EQ(db.RecordCount("CadCli", "NomeCli = 'ANA'"), 1); // COLLATE NOCASE
    EXPECT_DOUBLE_EQ(db.RecordSum("CadCli", "Qtd"), 7.5);
    // Only Ana's row matches, so her staged date was not carried into Bruno's insert.
    EXPECT_EQ(db.RecordCount("CadCli", "Cadastro = " + db.LiteralData(QDate(2024, 3, 5))), 1);
    // SQLite has no DateDiff of its own, so the connection must supply it; from the 5th to the
    // 10th is 5 days.
    EXPECT_EQ(db.DBSeek("CadCli", db.DateDiffYEM("day", "Cadastro", "'2024-03-10'"), "Codigo = 1").toInt(), 5);
    EXPECT_EQ(db.DBSeek("CadCli", db.CondicaoYem("Qtd > 3", "'grande'", "'pequeno'"), "Codigo = 2").toString(),
              "grande");

    db.Add("Qtd", 5);
    // Qtd already holds 5: the update succeeds but records no change.
    ASSERT_TRUE(db.Update("CadCli", "Codigo = 2", true, true));
    EXPECT_EQ(db.Alterados.Count(), 0);
    db.Add("Qtd", 6);
    ASSERT_TRUE(db.Update("CadCli", "Codigo = 2", true, true));
    EXPECT_EQ(db.Originais.Item("Qtd"), "5");
    EXPECT_EQ(db.Alterados.Item("Qtd"), "6");

    // a text of several statements runs whole, or not at all
    EXPECT_TRUE(db.ExecutaComando("UPDATE CadCli SET Qtd = 1; UPDATE CadCli SET Qtd = Qtd + 1"));
    // Both rows go to 1 and then 2, giving 4.
    EXPECT_EQ(db.RecordSum("CadCli", "Qtd"), 4);
    // The second statement names a missing table, so the zeros written by the first must be undone
    // and the sum stays 4.
    EXPECT_FALSE(db.ExecutaComando("UPDATE CadCli SET Qtd = 0; UPDATE Nada SET x = 1"));
    EXPECT_EQ(db.RecordSum("CadCli", "Qtd"), 4);
    EXPECT_EQ(ctx.dialogos.caixas.size(), 1);

    // an index is found again under another spelling; a primary key becomes a unique index
    EXPECT_TRUE(db.CriaIndice("CadCli", "NomeCli, Qtd DESC"));
    EXPECT_TRUE(db.CriaIndice("CadCli", "NOMECLI ASC,QTD DESC"));
    // SQLite compares this name case-sensitively, so the catalogue must keep the spelling CadCli.
    EXPECT_EQ(db.RecordCount("sqlite_master", "type = 'index' AND tbl_name = 'CadCli'"), 1);
    EXPECT_TRUE(db.CriaIndice("CadCli", "NomeCli", false, true));
    // Asking for the key again, now also flagged unique, finds the existing index; the count stays
    // at 2.
    EXPECT_TRUE(db.CriaIndice("CadCli", "NomeCli", true, true));
    EXPECT_EQ(db.RecordCount("sqlite_master", "type = 'index' AND tbl_name = 'CadCli'"), 2);

    db.BenginTrans();
    db.Delete("CadCli", "Codigo = 1");
    db.RollBackTrans();
    EXPECT_EQ(db.RecordCount("CadCli"), 2);
    // Still the one box from the failed command, so the rollback raised no message.
    EXPECT_EQ(ctx.dialogos.caixas.size(), 1);
}

} // namespace
