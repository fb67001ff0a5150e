// Statement steps 7933 to 8428 of the schema script.
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComando.h"
#include "dbmaint/tests/SuitePassos.h"
#include "testkit/SuiteBanco.h"

#include <QSqlQuery>

namespace {

// Runs steps that derive quantities, replace a bank's code list, clear releases, widen text
// columns and drop a function. Each test puts rows that must change next to rows that must not,
// and checks both after the step. The quantity and bank code steps run twice, because their
// results must not drift or double. One check needs a second connection, opened with AbreAuxiliar.
class Passos7933 : public SuitePassos {};

TEST_F(Passos7933, QuantidadePorUnidadeDasPosicoes)
{
    // a top-level position, a child, a grandchild, and a child of a parent of quantity zero
    Sql("INSERT INTO CadPos (Auto, Pai, Quant) VALUES (1, 0, 4), (2, 1, 8), (3, 2, 24), (4, 0, 0), (5, 4, 3), (6, 0, "
        "5)");
    Sql("UPDATE CadPos SET QtdUnit = 9 WHERE Auto = 6"); // already filled: kept
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        Roda(8055);
        // A top-level position keeps its own quantity, 4. A child is divided by the quantity of
        // its direct parent: 8 / 4 = 2, then 24 / 8 = 3, not 24 / 4. Position 4 gives 0, and 6
        // keeps its 9.
        const std::pair<int, double> esperado[] = {{1, 4}, {2, 2}, {3, 3}, {4, 0}, {6, 9}};
        for (const auto& [auto_, qtd] : esperado)
            EXPECT_DOUBLE_EQ(db->DBSeek("CadPos", "QtdUnit", "Auto = " + QString::number(auto_)).toDouble(), qtd)
                << auto_;
        // The parent has quantity 0, so there is nothing to divide by and the field stays NULL.
        EXPECT_EQ(db->RecordCount("CadPos", "Auto = 5 AND QtdUnit IS NULL"), 1);
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(Passos7933, CodigosDoBanco422ELiberacoes)
{
    // Taken before the extra 341 row goes in, which is why one is added to it below.
    const int banco341 = db->RecordCount("CadRetAuxBan", "Banco = 341");
    // Code 99 is not in the list of the step. It has to vanish, since the step replaces all rows
    // of bank 422 rather than adding to them.
    Sql("INSERT INTO CadRetAuxBan (Banco, IDOcoBan, IdOco) VALUES (422, 99, 1), (341, 999, 1)");
    Roda(8129);
    Roda(8129);
    // Still 29 after two runs: the old list is removed before the new one is inserted.
    EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 422"), 29);
    EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 422 AND IDOcoBan = 99"), 0);
    EXPECT_EQ(db->DBSeek("CadRetAuxBan", "IdOco", "Banco = 422 AND IDOcoBan = 41").toInt(), 8);
    EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 341"), banco341 + 1); // other banks untouched

    // Both rows are released, but just the first is also blocked; that combination is what the
    // step clears.
    Sql("INSERT INTO CadNecCom (Bloqueado, Liberado, DataLiberacao, UsuLiberado) VALUES (1, 1, localtimestamp, 'ana'), "
        "(0, 1, localtimestamp, 'bia')");
    Roda(7952);
    // The date is cleared to NULL, the user to an empty text.
    EXPECT_EQ(
        db->RecordCount("CadNecCom", "Bloqueado <> 0 AND Liberado = 0 AND DataLiberacao IS NULL AND UsuLiberado = ''"),
        1);
    EXPECT_EQ(db->RecordCount("CadNecCom", "Bloqueado = 0 AND Liberado = 1 AND UsuLiberado = 'bia'"), 1);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(Passos7933, TrocasDeTipoERemocoes)
{
    Sql("INSERT INTO CadCli (CodiCli, NomeCli, EmailCli) VALUES (77, 'Ana', 'ana@exemplo.com.br')");
    Roda(8090);
    EXPECT_EQ(Tipo(*db, "cadcli", "EmailCli"), "citext");
    EXPECT_EQ(db->DBSeek("CadCli", "EmailCli", "CodiCli = 77").toString(), "ana@exemplo.com.br");
    // a long text is now accepted
    Sql("UPDATE CadCli SET EmailCli = repeat('x', 300) WHERE CodiCli = 77");
    Roda(8089);
    Sql("UPDATE CadPar SET CompPedCom = repeat('y', 300)");
    Roda(7969);
    // ArqRem_Aux is reached through the auxiliary connection and not through db. The assertion
    // stops the test before a null pointer is used.
    auto aux = AbreAuxiliar();
    ASSERT_TRUE(aux);
    EXPECT_TRUE(aux->ExecutaComando("INSERT INTO ArqRem_Aux (Obs) VALUES (repeat('z', 300))"));

    Sql("CREATE OR REPLACE VIEW vw_teste_7933 AS SELECT 1 AS x");
    // the first guarded drop of the range and a re-run
    ASSERT_TRUE(PassosComando().contains(7962));
    // The unquoted name is stored as confirma_nf, which is how the count below looks for it.
    Sql("CREATE OR REPLACE FUNCTION CONFIRMA_NF(n integer) RETURNS integer LANGUAGE sql AS 'SELECT n'");
    Roda(7962);
    Roda(7962);
    EXPECT_EQ(db->RecordCount("pg_proc", "proname = 'confirma_nf'"), 0);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

} // namespace
