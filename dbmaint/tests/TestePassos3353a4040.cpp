// Statement steps 3353 to 4040 of the schema script.
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComando.h"
#include "dbmaint/tests/SuitePassos.h"
#include "testkit/SuiteBanco.h"

#include <QSqlQuery>

namespace {

// Runs steps of the schema script against a real database and reads the outcome back from
// PostgreSQL's catalog and the tables. A test first builds the state an older database could be
// in, then calls Roda with the step number and compares type, default, constraints or values.
// Where a type changes, the rows go in after the old type is set, so that it is the step that
// converts them. Most tests run the step again to show that a repeat is harmless, and all expect
// that no dialog box was raised.
class Passos3353 : public SuitePassos {
protected:
    bool TemPadrao(const QString& t, const QString& c)
    {
        // False also for a missing table or column, since to_regclass gives null for an unknown
        // name; the type check beside it shows that the column exists.
        return db->RecordExists("pg_attrdef d JOIN pg_attribute a ON a.attrelid = d.adrelid AND a.attnum = d.adnum",
                                QStringLiteral("d.adrelid = to_regclass('%1') AND a.attname = lower('%2')").arg(t, c));
    }
    // The column's values as text, in the order of the given key column.
    QStringList Valores(const QString& t, const QString& c, const QString& chave)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        // A null is spelled out because toString would make it look like an empty text. The key
        // fixes the row order, which PostgreSQL otherwise leaves open.
        q.exec(QStringLiteral("SELECT coalesce(%2::text, '<nulo>') FROM %1 ORDER BY %3").arg(t, c, chave));
        QStringList r;
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
};

TEST_F(Passos3353, TrocasDeTipoGuardamOsValores)
{
    struct Caso {
        int passo;
        const char* tabela;
        const char* campo;
        const char* chave;
        int tipoAntes; // the type as an older database has it
        const char* padraoAntes;
        const char* valores; // rows put in before the step
        const char* tipoDepois;
        QStringList depois;
    };
    // clang-format off
    const Caso casos[] = {
        {3940, "CadConApa", "ObsCheque", "Auto", 200, "", "(' 42'), (''), (NULL)", "integer", {"42", "0", "<nulo>"}},
        {3941, "CadConApa", "NrCaixa", "Auto", 3, "0", "(7), (NULL)", "citext", {"7", "<nulo>"}},
        {4024, "CadProFor", "CodFor", "Auto", 200, "", "('15'), (NULL)", "integer", {"15", "<nulo>"}},
        {4039, "CadNotFis", "NrLinha", "Auto", 3, "", "(3), (NULL)", "double precision", {"3", "<nulo>"}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.passo);
        Sql(QStringLiteral("DELETE FROM %1").arg(c.tabela));
        // Ends the whole test on failure, as the checks below mean nothing without the old type.
        // Only NrCaixa starts with a default, so that case proves the removal.
        ASSERT_EQ(banco->ConverteAddCopiaTemp(c.tabela, c.campo, c.tipoAntes, false, false, "", "", c.padraoAntes),
                  QString());
        Sql(QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(c.tabela, c.campo, c.valores));
        Roda(c.passo);
        EXPECT_EQ(Tipo(c.tabela, c.campo), c.tipoDepois);
        EXPECT_FALSE(TemPadrao(c.tabela, c.campo));
        // For ObsCheque, ' 42' becomes 42 without its blank and the empty text becomes 0, while
        // null stays null.
        EXPECT_EQ(Valores(c.tabela, c.campo, c.chave), c.depois);
        // a repeated run converts again and keeps the values
        Roda(c.passo);
        EXPECT_EQ(Tipo(c.tabela, c.campo), c.tipoDepois);
        EXPECT_EQ(Valores(c.tabela, c.campo, c.chave), c.depois);
    }
    // the text column keeps its length limit
    Sql("DELETE FROM CadConApa");
    // A number column would refuse this text too; the refusal shows the limit only because the
    // loop has already found NrCaixa to be citext.
    EXPECT_FALSE(db->ExecutaComando(
        QStringLiteral("INSERT INTO CadConApa (NrCaixa) VALUES ('%1')").arg(QString(256, 'x')), false));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(Passos3353, TextoQueNaoENumeroDeixaAColunaComoEstava)
{
    Sql("DELETE FROM CadConApa");
    ASSERT_EQ(banco->ConverteAddCopiaTemp("CadConApa", "ObsCheque", 200, false, false, "", "", ""), QString());
    Sql("INSERT INTO CadConApa (ObsCheque) VALUES ('12'), ('cheque 5')");
    Roda(3940);
    // One value that is no number holds back the whole column, so '12' stays text as well.
    EXPECT_EQ(Tipo("CadConApa", "ObsCheque"), "citext");
    EXPECT_EQ(Valores("CadConApa", "ObsCheque", "Auto"), QStringList({"12", "cheque 5"}));
    // After an error PostgreSQL rejects further commands until a rollback, so a transaction left
    // open would break the next statement on the connection.
    EXPECT_FALSE(banco->Principal()->TransacaoAtiva());
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(Passos3353, RestricoesDeTextoVazioSaemMenosDaTabelaDeColagem)
{
    // Both checks forbid empty text, but only one may go: the name decides, not the condition.
    // Unquoted names fold to lower case, hence the lookups below.
    Sql("CREATE TABLE tb_vazio (a citext CONSTRAINT tb_vazio_a_Disallow_Zero_Length CHECK (a <> ''), "
        "b citext CONSTRAINT tb_vazio_b_fica CHECK (b <> ''))");
    Sql("CREATE TABLE \"Erros ao colar\" (a citext CONSTRAINT colar_disallow_zero_length CHECK (a <> ''))");
    Roda(3929);
    EXPECT_EQ(db->RecordCount("pg_constraint", "conname = 'tb_vazio_a_disallow_zero_length'"), 0);
    EXPECT_EQ(db->RecordCount("pg_constraint", "conname = 'tb_vazio_b_fica'"), 1);
    EXPECT_EQ(db->RecordCount("pg_constraint", "conname = 'colar_disallow_zero_length'"), 1);
    EXPECT_TRUE(db->ExecutaComando("INSERT INTO tb_vazio (a) VALUES ('')", false));
    // nothing left to drop
    Roda(3929);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    Sql("DROP TABLE tb_vazio; DROP TABLE \"Erros ao colar\"");
}

TEST_F(Passos3353, EmpresaVaziaRecebeAMenorEmpresa)
{
    Sql("DELETE FROM CadCli; DELETE FROM CadEmp");
    Sql("INSERT INTO CadCli (CodiCli, IdEmpresa) VALUES (1, NULL), (2, 5)");
    // no company: nothing to fill in
    Roda(3949);
    EXPECT_EQ(Valores("CadCli", "IdEmpresa", "CodiCli"), QStringList({"<nulo>", "5"}));
    Sql("INSERT INTO CadEmp (Codigo) VALUES (7), (3)");
    Roda(3949);
    // 3 is the lowest code although 7 was inserted first. Client 2 keeps 5 even though no such
    // company exists.
    EXPECT_EQ(Valores("CadCli", "IdEmpresa", "CodiCli"), QStringList({"3", "5"}));
    Roda(3949);
    EXPECT_EQ(Valores("CadCli", "IdEmpresa", "CodiCli"), QStringList({"3", "5"}));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

} // namespace
