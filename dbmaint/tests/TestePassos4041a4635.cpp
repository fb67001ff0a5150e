// Statement steps 4041 to 4635 of the schema script.
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComando.h"
#include "dbmaint/tests/SuitePassos.h"
#include "testkit/SuiteBanco.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

namespace {

// Runs steps of the schema script on prepared tables and checks type changes, deletions, added
// bank codes and a moved column. The large table of cases drives one loop: empty the table, give
// the column another type, insert, run the step, compare, then run and compare again. The other
// tests cover what does not fit that pattern, such as a change the database refuses or a full
// upgrade through AtualizaEstrutura. Values and TemLimite read the state straight from the
// database, so nothing depends on what a step reports about itself.
class Passos4041 : public SuitePassos {
protected:
    // Whether the column carries the 255-character limit of a short text.
    bool TemLimite(const QString& t, const QString& c)
    {
        // Looks for the limit by name within the table, for example usuario_tam255 for
        // CadResposta.Usuario; the condition itself is not read.
        return db->RecordExists(
            "pg_constraint",
            QStringLiteral("conrelid = to_regclass('%1') AND conname = lower('%2') || '_tam255'").arg(t, c));
    }
    // The column's values as text, sorted.
    QStringList Valores(const QString& t, const QString& c)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        // No ORDER BY, as the tables share no common key. The sort below goes by character code
        // and not by the database's collation, so '-2' comes before '7', and '<nulo>' after digits
        // but before letters.
        q.exec(QStringLiteral("SELECT coalesce(%2::text, '<nulo>') FROM %1").arg(t, c));
        QStringList r;
        while (q.next())
            r << q.value(0).toString();
        std::sort(r.begin(), r.end());
        return r;
    }
};

TEST_F(Passos4041, TrocasDeTipoGuardamOsValores)
{
    struct Caso {
        int passo;
        const char* tabela;
        const char* campo;
        int tipoAntes; // a type other than the step's, so the change shows
        // SQL literals, one row each: texts bring their own quotes and NULL stands bare.
        QStringList valores;
        const char* tipoDepois;
        QStringList depois; // sorted
        bool limite;        // a short text keeps its length limit
    };
    // The names are in lower case because the cases spell tables in mixed ways, and the lookup
    // lowers them too. A table not listed gives an empty key, which selects the insert without a
    // key column.
    const QHash<QString, QString> kChaves{{"cadcax", "Codigo"},  {"cadordsev", "NrFicha"}, {"cadcli", "CodiCli"},
                                          {"cadfunc", "Codigo"}, {"cadficha", "NrOrc"},    {"cadfat", "NrFat"}};
    // 7.9 must give 7, where rounding would give 8; -2.5 must give -2, where rounding down would
    // give -3. The two together pin the cut towards zero.
    const QStringList inteiros{"-2", "7", "<nulo>"};
    // clang-format off
    const Caso casos[] = {
        {4047, "CadNfei", "QuantFat", 5, {"1.25", "NULL"}, "numeric(18,6)", {"1.250000", "<nulo>"}, false},
        {4070, "CadConApa", "Juros", 6, {"2.5", "NULL"}, "double precision", {"2.5", "<nulo>"}, false},
        {4070, "CadConApa", "Descto", 6, {"0.1"}, "double precision", {"0.1"}, false},
        {4070, "CadConRec", "Juros", 6, {"3.75"}, "double precision", {"3.75"}, false},
        {4070, "CadConRec", "Descto", 6, {"1"}, "double precision", {"1"}, false},
        {4072, "CadOrdSev", "DescJuros", 3, {"4", "NULL"}, "double precision", {"4", "<nulo>"}, false},
        // a fraction copied into an integer column is cut, as the old server did, never rounded
        {4341, "CadNotNfe", "AutoNotDad", 5, {"7.9", "-2.5", "NULL"}, "integer", inteiros, false},
        {4342, "CadHistNfe", "AutoNotDad", 5, {"7.9", "-2.5", "NULL"}, "integer", inteiros, false},
        {4389, "CadRetOco", "IDRet", 5, {"7.9", "-2.5", "NULL"}, "integer", inteiros, false},
        {4475, "CadNFEI", "CFOPItem", 14, {"7.9", "-2.5", "NULL"}, "integer", inteiros, false},
        {4490, "CadGruNivel", "IdEmpresa", 5, {"7.9", "-2.5", "NULL"}, "integer", inteiros, false},
        {4491, "CadCax", "IdEmpresa", 4, {"7.9", "-2.5", "NULL"}, "integer", inteiros, false},
        {4492, "CadFicha", "Empresa", 2, {"7", "-2", "NULL"}, "integer", inteiros, false},
        {4366, "CadFunc", "Obs", 202, {"'Obs do funcionário'", "NULL"}, "citext", {"<nulo>", "Obs do funcionário"}, false},
        {4367, "CadCli", "OBSERVACAO", 202, {"'Cliente antigo'"}, "citext", {"Cliente antigo"}, false},
        {4387, "CadConRec", "Obs", 202, {"'a receber'"}, "citext", {"a receber"}, false},
        {4388, "CadConApa", "Obs", 202, {"'a pagar'"}, "citext", {"a pagar"}, false},
        {4397, "CadNotDadT", "ObsNatureza", 202, {"'natureza T'"}, "citext", {"natureza T"}, false},
        {4398, "CadNotDad", "ObsNatureza", 202, {"'natureza'"}, "citext", {"natureza"}, false},
        {4399, "CadFat", "Obs", 202, {"'fatura'"}, "citext", {"fatura"}, false},
        {4400, "CadNotDadT", "Obs", 202, {"'nota T'"}, "citext", {"nota T"}, false},
        {4401, "CadNotDad", "Obs", 202, {"'nota'"}, "citext", {"nota"}, false},
        {4393, "CadResposta", "Usuario", 201, {"'ana'"}, "citext", {"ana"}, true},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2.%3").arg(c.passo).arg(c.tabela, c.campo).toStdString());
        Sql(QStringLiteral("DELETE FROM %1").arg(c.tabela));
        // The table is emptied first so that no leftover row can block this change or show up
        // among the expected values.
        ASSERT_EQ(banco->ConverteAddCopiaTemp(c.tabela, c.campo, c.tipoAntes, false, false, "", "", ""), QString());
        // the table's own not-null key, where it has one without a default
        const QString chave = kChaves.value(QString::fromLatin1(c.tabela).toLower());
        // The key is just the row's position from 1 up, which cannot clash in a table emptied
        // above.
        for (int i = 0; i < c.valores.size(); ++i)
            Sql(chave.isEmpty() ? QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(c.tabela, c.campo, c.valores[i])
                                : QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4, %5)")
                                      .arg(c.tabela, c.campo, chave, c.valores[i], QString::number(i + 1)));
        Roda(c.passo);
        EXPECT_EQ(Tipo(c.tabela, c.campo), c.tipoDepois);
        // The type alone cannot tell a short text from a long one, as both are citext; the limit's
        // constraint makes the difference.
        EXPECT_EQ(TemLimite(c.tabela, c.campo), c.limite);
        // For QuantFat, 1.25 reads back as 1.250000 because numeric(18,6) prints six decimals.
        EXPECT_EQ(Valores(c.tabela, c.campo), c.depois);
        // a repeated run keeps type and values
        Roda(c.passo);
        EXPECT_EQ(Tipo(c.tabela, c.campo), c.tipoDepois);
        EXPECT_EQ(Valores(c.tabela, c.campo), c.depois);
        EXPECT_FALSE(banco->Principal()->TransacaoAtiva());
    }
    // a long text now fits
    EXPECT_TRUE(db->ExecutaComando(
        QStringLiteral("INSERT INTO CadCli (CodiCli, OBSERVACAO) VALUES (99, '%1')").arg(QString(300, 'x')), false));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(Passos4041, TrocaRecusadaNaoCortaAsFracoes)
{
    // a view that reads the column stops the change: the values keep their fractions
    Sql("DELETE FROM CadGruNivel");
    // Sets up a column that can hold 7.9; in an integer column the fraction would be lost before
    // the step ran.
    ASSERT_EQ(banco->ConverteAddCopiaTemp("CadGruNivel", "IdEmpresa", 5, false, false, "", "", ""), QString());
    Sql("INSERT INTO CadGruNivel (IdEmpresa) VALUES (7.9)");
    Sql("CREATE VIEW vw_teste_grunivel AS SELECT IdEmpresa FROM CadGruNivel");
    Roda(4490);
    EXPECT_EQ(Tipo("CadGruNivel", "IdEmpresa"), "double precision");
    // A 7 here would mean that the cut had been kept although the type change failed. Both must
    // take effect together or not at all.
    EXPECT_EQ(Valores("CadGruNivel", "IdEmpresa"), QStringList({"7.9"}));
    EXPECT_FALSE(banco->Principal()->TransacaoAtiva());
    Sql("DROP VIEW vw_teste_grunivel");
    // With the view gone the same step goes through, so a refused run leaves nothing behind that
    // blocks a later one.
    Roda(4490);
    EXPECT_EQ(Valores("CadGruNivel", "IdEmpresa"), QStringList({"7"}));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(Passos4041, CartasDeCorrecaoSaoApagadas)
{
    // One row is filled and the other has nulls, to show that the step empties the table whatever
    // the rows hold.
    Sql("INSERT INTO CadCartCorInf (AutoNF, CodCartCor, DesRet, TipoNF) VALUES (1, 1, 'x', 'S'), (2, 1, NULL, NULL)");
    Roda(4462);
    EXPECT_EQ(db->RecordCount("CadCartCorInf"), 0);
    Roda(4462);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(Passos4041, OcorrenciasDoBanco409)
{
    // The counts below are exact, so rows already present for either bank must go first.
    Sql("DELETE FROM CadRetAuxBan WHERE Banco IN (409, 341)");
    // a code the bank maps already, one of the 240-column layout and another bank's
    Sql("INSERT INTO CadRetAuxBan (Banco, IDOcoBan, IdOco, Rem240) VALUES (409, 2, 5, 0), (409, 3, 9, 1), (341, 2, 1, "
        "0)");
    Roda(4519);
    // The row with code 2 put in above plus 37 added by the step; the 240-column row is not
    // counted.
    EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 409 AND Rem240 = 0"), 38);
    // A mapping that is already there wins: code 2 keeps its 5.
    EXPECT_EQ(db->DBSeek("CadRetAuxBan", "IdOco", "Banco = 409 AND IDOcoBan = 2").toInt(), 5);
    // The 240-column row for code 3 does not count as a mapping here, so the step adds one of its
    // own beside it, and the 9 stays untouched.
    EXPECT_EQ(db->DBSeek("CadRetAuxBan", "IdOco", "Banco = 409 AND IDOcoBan = 3 AND Rem240 = 0").toInt(), 2);
    EXPECT_EQ(db->DBSeek("CadRetAuxBan", "IdOco", "Banco = 409 AND IDOcoBan = 3 AND Rem240 = 1").toInt(), 9);
    EXPECT_EQ(db->DBSeek("CadRetAuxBan", "IdOco", "Banco = 409 AND IDOcoBan = 16").toInt(), 33);
    EXPECT_EQ(db->DBSeek("CadRetAuxBan", "IdOco", "Banco = 409 AND IDOcoBan = 88").toInt(), 8);
    EXPECT_EQ(db->DBSeek("CadRetAuxBan", "IdOco", "Banco = 409 AND IDOcoBan = 99").toInt(), 5);
    // Bank 341 also has code 2, which neither gains rows nor keeps bank 409 from being filled.
    EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 341"), 1);
    // a second run adds nothing
    Roda(4519);
    // The 38 rows from the first run plus the 240-column one.
    EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 409"), 39);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(Passos4041, ObsNatSaiDosItensDaNotaDeEntrada)
{
    Sql("ALTER TABLE cadnfei ADD COLUMN IF NOT EXISTS obsnat citext");
    Roda(4589);
    // Tipo gives an empty text for a column that does not exist.
    EXPECT_EQ(Tipo("CadNfei", "ObsNat"), QString());
    // without the column the drop fails silently
    Roda(4589);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(Passos4041, UpgradeRemoveObsNatDosItensEDefineNaNota)
{
    // the step both drops the item column and defines the invoice's
    Sql("ALTER TABLE cadnfei ADD COLUMN IF NOT EXISTS obsnat citext");
    // Removed so that the check for citext below can pass only if the upgrade creates the column.
    Sql("ALTER TABLE cadnfe DROP COLUMN IF EXISTS obsnat");
    Sql("UPDATE CadPar SET Ultimo = '4589'");
    // Goes through the upgrade itself instead of Roda, so that the drop and the new definition are
    // tested together.
    banco->AtualizaEstrutura(4589);
    EXPECT_EQ(Tipo("CadNfei", "ObsNat"), QString());
    // The two table names differ by one letter: the column leaves CadNfei, the items, and must
    // exist in CadNfe, the invoice.
    EXPECT_EQ(Tipo("CadNfe", "ObsNat"), "citext");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

} // namespace
