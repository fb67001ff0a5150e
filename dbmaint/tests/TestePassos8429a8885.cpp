// Statement steps 8429 to 8885 of the schema script.
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComando.h"
#include "dbmaint/tests/SuitePassos.h"
#include "testkit/SuiteBanco.h"

#include <QSqlQuery>

namespace {

// Runs seeding, repair and key steps, and repeats the seeding and key steps to show that the
// second run adds and changes nothing. Tables are emptied first where the result depends on it:
// seeds go only into an empty table, and the sum of the price codes must come from known rows.
class Passos8429 : public SuitePassos {};

TEST_F(Passos8429, SementesSoEmTabelaVazia)
{
    Sql("DELETE FROM CadSitCadOS; DELETE FROM CadTipoOS");
    Roda(8768);
    Roda(8771);
    EXPECT_EQ(db->RecordCount("CadSitCadOS"), 8);
    EXPECT_EQ(db->RecordCount("CadSitCadOS", "Descricao = 'em assistência' AND Aberta = 0 AND Fechada = 0"), 1);
    EXPECT_EQ(db->RecordCount("CadSitCadOS", "Descricao = 'FECHADA' AND Fechada = 1"), 1);
    EXPECT_EQ(db->DBSeek("CadTipoOS", "Descricao", "Id = 4").toString(), "GARANTIA");
    // a table holding any row gets none, even with rows missing
    Sql("DELETE FROM CadTipoOS WHERE Id > 0");
    Roda(8768);
    Roda(8771);
    // Still 8 and not 16, as the table was no longer empty.
    EXPECT_EQ(db->RecordCount("CadSitCadOS"), 8);
    // The one seed with an Id not above 0 was left by the delete, and it is enough to keep the
    // others from coming back.
    EXPECT_EQ(db->RecordCount("CadTipoOS"), 1);

    Sql("INSERT INTO CadProjMod (Tipo) VALUES (NULL), (2)");
    Roda(8721);
    EXPECT_EQ(db->RecordCount("CadProjMod", "Tipo IS NULL"), 0);
    // Just one row has 2, so the row that was NULL received a different value.
    EXPECT_EQ(db->RecordCount("CadProjMod", "Tipo = 2"), 1);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(Passos8429, ChaveDaTabelaDePrecosSaiEOCodigoViraInteiro)
{
    Sql("DELETE FROM CadTabPre");
    // The codes go in as text; their sum after the conversion, 1 + 22 = 23, shows that both became
    // numbers.
    Sql("INSERT INTO CadTabPre (Codigo) VALUES ('1'), ('22')");
    // Added after the rows, so the step finds a key on the very column whose type it changes.
    Sql("ALTER TABLE CadTabPre ADD CONSTRAINT pk_cadtabpre_codigo_asc PRIMARY KEY (Codigo)");
    Roda(8875);
    EXPECT_EQ(db->RecordCount("pg_constraint", "conrelid = to_regclass('cadtabpre') AND contype = 'p'"), 0);
    EXPECT_EQ(db->DBSeek("pg_attribute", "format_type(atttypid, atttypmod)",
                         "attrelid = to_regclass('cadtabpre') AND attname = 'codigo'")
                  .toString(),
              "integer");
    EXPECT_EQ(db->RecordSum("CadTabPre", "Codigo"), 23);
    Roda(8875); // again: nothing to drop, the type stays
    EXPECT_EQ(db->RecordSum("CadTabPre", "Codigo"), 23);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

} // namespace
