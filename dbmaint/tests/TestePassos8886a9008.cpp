// Statement steps 8886 to 9008 of the schema script.
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComando.h"
#include "dbmaint/tests/SuitePassos.h"
#include "testkit/SuiteBanco.h"

#include <QSqlQuery>

namespace {

// Runs the guarded drops and the type changes of the range on objects put back in their older
// form. The drop test creates a trigger, a function and a view so that the steps naming them find
// something. The type test starts from integer rates and a NOT NULL column, runs the steps twice
// and compares type and values through TipoNulo and row counts.
class Passos8886 : public SuitePassos {
protected:
    // Adds " not null" to the type when the column forbids NULL, so a plain "integer" checks the
    // type and the missing constraint at once. An unknown table or column gives an empty string.
    QString TipoNulo(const QString& t, const QString& c)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        q.exec(QStringLiteral(
                   "SELECT format_type(atttypid, atttypmod) || CASE WHEN attnotnull THEN ' not null' ELSE '' END "
                   "FROM pg_attribute WHERE attrelid = to_regclass('%1') AND attname = lower('%2')")
                   .arg(t, c));
        return q.next() ? q.value(0).toString() : QString();
    }
};

TEST_F(Passos8886, RemocoesProtegidasDosGatilhosEFuncoes)
{
    // A trigger cannot exist without a function; this one does nothing, so it serves both triggers
    // below.
    Sql("CREATE OR REPLACE FUNCTION tg_vazio() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NEW; END'");
    Sql("CREATE TRIGGER TRG_CADPEDVEN_CADPRO AFTER INSERT ON CadPedVen FOR EACH ROW EXECUTE FUNCTION tg_vazio()");
    // the template already holds the real one, which the sheets library installs
    Sql("DROP TRIGGER IF EXISTS TRG_CADPRO_REF ON CadPro");
    Sql("CREATE TRIGGER TRG_CADPRO_REF AFTER INSERT ON CadPro FOR EACH ROW EXECUTE FUNCTION tg_vazio()");
    Sql("CREATE FUNCTION GET_COMPROMETIDO_PEDVEN(p citext) RETURNS double precision LANGUAGE sql AS 'SELECT "
        "0::float8'");
    Sql("CREATE VIEW NFs_Itens AS SELECT 1 AS x");
    // the first step that names an object drops it; the later ones find it missing
    for (int passo : {8981, 8994, 8995, 9000, 9001, 9002, 9007})
        Roda(passo);
    // Unquoted names are stored in lower case, hence the spelling here and in the next two checks.
    EXPECT_EQ(db->RecordCount("pg_trigger", "tgname IN ('trg_cadpedven_cadpro', 'trg_cadpro_ref')"), 0);
    EXPECT_EQ(db->RecordCount("pg_proc", "proname = 'get_comprometido_pedven'"), 0);
    EXPECT_EQ(db->RecordCount("pg_class", "relname = 'nfs_itens'"), 0);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

TEST_F(Passos8886, TaxasDeIcmsComoFloatETipoDoOrcamentoNulo)
{
    // as earlier steps left them on an old database: integers with values
    ASSERT_TRUE(banco->ConverteAddCopiaTemp("CadEstIcms", "Icms", 3, true, false, "", "", "").isEmpty());
    // The values are there to show that the change of type carries them over: 18 and 12 are looked
    // for again after each run.
    Sql("INSERT INTO CadEstIcms (Icms, IcmsInterno) VALUES (18, 12)");
    // Gives step 8992 a constraint to remove.
    Sql("ALTER TABLE CadOrcTez ALTER COLUMN Tipo SET NOT NULL");
    Roda(8990);
    Roda(8992);
    EXPECT_EQ(TipoNulo("cadesticms", "Icms"), "double precision");
    EXPECT_EQ(TipoNulo("cadesticms", "IcmsInterno"), "double precision");
    EXPECT_EQ(db->RecordCount("CadEstIcms", "Icms = 18 AND IcmsInterno = 12"), 1);
    // Any NOT NULL left would read "integer not null" and fail.
    EXPECT_EQ(TipoNulo("cadorctez", "Tipo"), "integer");
    // again: nothing changes
    Roda(8990);
    Roda(8992);
    EXPECT_EQ(db->RecordCount("CadEstIcms", "Icms = 18 AND IcmsInterno = 12"), 1);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));

    // a new quote row gets its defaults
    Sql("INSERT INTO CadOrcTez (Orcamento, CriadoPor, Situacao, Cliente, Empresa, CodPra) VALUES (1, 'ana', 1, 1, 1, "
        "1)");
    // Revisao, Atual and DataEmissao are not in the INSERT, so what is read here comes from the
    // defaults of the columns.
    EXPECT_EQ(db->DBSeek("CadOrcTez", "Revisao", "Orcamento = 1").toInt(), 0);
    EXPECT_EQ(db->DBSeek("CadOrcTez", "Atual", "Orcamento = 1").toInt(), 1);
    // The default is a day without a time of day.
    EXPECT_EQ(db->DBSeek("CadOrcTez", "DataEmissao", "Orcamento = 1").toDateTime().time(), QTime(0, 0));
}

} // namespace
