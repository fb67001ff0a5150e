// The columns of many tables sent over several connections of one session at once.
#include "core/dados/DBFunc.h"
#include "dbmaint/ConexoesParalelas.h"
#include "testkit/SuiteBanco.h"

#include <QSqlQuery>

namespace {

class ConexoesParalelasTeste : public testkit::SuiteBanco {
protected:
    QString Coluna(const QString& tabela, const QString& coluna)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        q.exec(QStringLiteral("SELECT format_type(atttypid, atttypmod) || CASE WHEN attnotnull THEN ' not null' "
                              "ELSE '' END || CASE WHEN attidentity <> '' THEN ' identity' ELSE '' END "
                              "FROM pg_attribute WHERE attrelid = to_regclass('%1') AND attname = lower('%2')")
                   .arg(tabela, coluna));
        return q.next() ? q.value(0).toString() : QString();
    }
};

DBFunc::ColunaNova C(const char* campo, int tipo, bool identidade = false, bool naoNulo = false,
                     const char* padrao = "")
{
    DBFunc::ColunaNova c;
    c.Campo = QString::fromUtf8(campo);
    c.TipoADO = tipo;
    c.Identidade = identidade;
    c.NaoNulo = naoNulo;
    c.Default = QString::fromUtf8(padrao);
    return c;
}

TEST_F(ConexoesParalelasTeste, UmaParteRecusadaNaoDesfazAsOutras)
{
    Sql("CREATE TABLE CadPar1 (Codigo integer)");
    Sql("CREATE TABLE CadPar3 (Codigo integer)");
    Sql("INSERT INTO CadPar3 VALUES (1)");
    ASSERT_TRUE(db->CampoExiste("CadPar1", "Codigo")); // the column cache now knows CadPar1
    ConexoesParalelas paralelas(*db, 2);
    ASSERT_EQ(paralelas.Quantas(), 2);
    const QVector<DBFunc::ColunasDeTabela> lote = {
        {"CadPar1", {C("Nome", 202), C("Qtd", 3, false, true, "0")}, true},
        {"CadPar2", {C("Auto", 3, true), C("Obs", 203), C("Data", 135, false, false, "getdate()")}, false},
        // refused by the server: a required column without a default on a table with rows
        {"CadPar3", {C("Descricao", 202), C("Obrigatoria", 3, false, true)}, true},
    };
    QStringList falharam;
    EXPECT_FALSE(paralelas.CriaColunasDeTabelas(lote, &falharam));
    EXPECT_EQ(falharam, QStringList{"CadPar3"});
    EXPECT_EQ(Coluna("cadpar1", "Qtd"), "integer not null");
    EXPECT_EQ(Coluna("cadpar2", "Auto"), "integer not null identity");
    EXPECT_EQ(Coluna("cadpar2", "Data"), "timestamp(3) without time zone");
    EXPECT_EQ(Coluna("cadpar3", "Descricao"), ""); // the failed part changed nothing
    // whichever connection created them, this one's cache knows the new columns
    EXPECT_TRUE(db->CampoExiste("CadPar1", "Nome"));
    EXPECT_TRUE(db->CampoExiste("CadPar2", "Obs"));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));

    // the extra connections take the session's literals: a backslash in a default stays one
    falharam.clear();
    EXPECT_TRUE(paralelas.CriaColunasDeTabelas({{"CadPar4", {C("Auto", 3, true)}, false},
                                                {"CadPar5", {C("Auto", 3, true)}, false},
                                                {"CadPar1", {C("Pasta", 202, false, false, "'C:\\dados'")}, true}},
                                               &falharam));
    EXPECT_TRUE(falharam.isEmpty());
    Sql("INSERT INTO CadPar1 (Codigo) VALUES (7)");
    EXPECT_EQ(db->DBSeek("CadPar1", "Pasta", "Codigo = 7").toString(), "C:\\dados");
}

TEST_F(ConexoesParalelasTeste, DentroDeUmaTransacaoTudoCorreNestaConexao)
{
    ConexoesParalelas paralelas(*db, 2);
    ASSERT_EQ(paralelas.Quantas(), 2);
    // a table created in the open transaction is seen only here
    db->BenginTrans();
    Sql("CREATE TABLE CadTr1 (Codigo integer)");
    Sql("CREATE TABLE CadTr2 (Codigo integer)");
    QStringList falharam;
    EXPECT_TRUE(paralelas.CriaColunasDeTabelas({{"CadTr1", {C("Nome", 202)}, true},
                                                {"CadTr2", {C("Obs", 203)}, true},
                                                {"CadTr3", {C("Auto", 3, true)}, false}},
                                               &falharam));
    EXPECT_TRUE(falharam.isEmpty());
    EXPECT_EQ(Coluna("cadtr1", "Nome"), "citext");
    db->RollBackTrans();
    EXPECT_FALSE(db->TabelaExiste("CadTr1"));
    EXPECT_FALSE(db->TabelaExiste("CadTr3"));
}

} // namespace
