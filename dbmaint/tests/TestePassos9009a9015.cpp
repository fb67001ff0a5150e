// Steps 9009 to 9015 of the schema script and key steps 911 to 913: the product classification
// tables that the code generator reads.
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/tests/SuitePassos.h"

#include <QSqlQuery>

namespace {

const char* const kTabelas[] = {"CadProTipo", "CadProEstado", "CadProClasse"};

class Passos9009 : public SuitePassos {
protected:
    DBFunc& P() { return *banco->Principal(); }
    // Unique indexes of the table whose only key column is id.
    int UnicosEmId(const QString& tabela)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        q.exec(QStringLiteral("SELECT count(*) FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND "
                              "a.attnum = i.indkey[0] WHERE i.indrelid = to_regclass('%1') AND i.indisunique AND "
                              "i.indnkeyatts = 1 AND a.attname = 'id'")
                   .arg(tabela.toLower()));
        return q.next() ? q.value(0).toInt() : -1;
    }
};

// A database of the last release: one table as the generator window of older versions created it
// (with rows and its own unique constraint), the other two missing.
TEST_F(Passos9009, TabelasDeClassificacaoComChaveUnica)
{
    Sql("DROP TABLE IF EXISTS CadProTipo, CadProEstado, CadProClasse");
    Sql("CREATE TABLE CadProTipo (Id int, Descricao varchar(255)); "
        "ALTER TABLE CadProTipo ADD CONSTRAINT UQ_CadProTipo_Id UNIQUE (Id); "
        "INSERT INTO CadProTipo VALUES (1, 'CHAPA'), (2, 'TUBO')");
    Sql("UPDATE CadPar SET Ultimo = '9008', UltChavePriEst = 910");
    EsqueceParametros();

    banco->AtualizaEstrutura();
    banco->AtualizaChaves();
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_EQ(P().DBSeek("CadPar", "Ultimo", "").toInt(), BancoDados::kUltimoPassoCompleto);
    EXPECT_EQ(P().DBSeek("CadPar", "UltChavePriEst", "").toInt(), BancoDados::kUltimaChave);
    for (const char* t : kTabelas) {
        SCOPED_TRACE(t);
        EXPECT_EQ(Tipo(t, "Id"), "integer");
        // the old table keeps its key: no second one
        EXPECT_EQ(UnicosEmId(t), 1);
    }
    EXPECT_EQ(Tipo("CadProEstado", "Descricao"), "citext");
    EXPECT_EQ(P().RecordCount("CadProTipo"), 2) << "the rows stay";
    // one id per row
    for (const char* t : kTabelas) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(P().ExecutaComando(QStringLiteral("INSERT INTO %1 (Id, Descricao) VALUES (7, 'A')").arg(t)));
        EXPECT_FALSE(
            P().ExecutaComando(QStringLiteral("INSERT INTO %1 (Id, Descricao) VALUES (7, 'B')").arg(t), false));
    }

    // again from the stored counters: nothing changes
    banco->AtualizaEstrutura();
    Sql("UPDATE CadPar SET UltChavePriEst = 910");
    EsqueceParametros();
    banco->AtualizaChaves();
    for (const char* t : kTabelas)
        EXPECT_EQ(UnicosEmId(t), 1) << t;
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

} // namespace
