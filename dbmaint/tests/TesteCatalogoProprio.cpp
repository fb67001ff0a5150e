// The program's own tables and indexes, made after the keys script from a counter of their own,
// and the two scripts' counters, which end at their own last steps.
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/CatalogoProprio.h"
#include "dbmaint/DadosTsv.h"
#include "testkit/SuiteBanco.h"

#include <QSet>
#include <QSqlQuery>

#include <memory>

namespace {

const char* const kTabelas[] = {"CadProTipo", "CadProEstado", "CadProClasse"};

TEST(CatalogoProprio, ArquivoSemErrosENumeradoEmOrdem)
{
    QStringList erros;
    const auto passos = CatalogoProprio::LeArquivo(DadosTsv::Texto("proprios.tsv"), &erros);
    EXPECT_TRUE(erros.isEmpty()) << qPrintable(erros.join("\n"));
    ASSERT_EQ(passos.size(), CatalogoProprio::Instancia().UltimoPasso());
    // a number out of order would be skipped by a database already past it
    erros.clear();
    CatalogoProprio::LeArquivo("1\tIX\tA\tB\t\t0\t\t0\n3\tIX\tA\tC\t\t0\t\t0\n", &erros);
    EXPECT_EQ(erros, QStringList{"2: passo inválido"});
}

class CatalogoProprioBanco : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        banco = std::make_unique<BancoDados>(ctx->ctx);
        banco->DefineConexoes(AbreOutro(), AbreAuxiliar());
        EsqueceParametros();
    }
    void TearDown() override
    {
        banco.reset();
        ctx->ctx.DBPrincipal = db.get();
        SuiteBancoAtualizado::TearDown();
    }
    QString Valor(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        return q.exec(sql) && q.next() ? q.value(0).toString() : QString("?");
    }
    int Contador(const char* campo) { return Valor(QStringLiteral("SELECT %1 FROM CadPar").arg(campo)).toInt(); }
    int Proprio()
    {
        return Valor("SELECT CASE WHEN to_regclass('tb_catalogoproprio') IS NULL THEN -1 ELSE "
                     "(SELECT Ultimo FROM tb_CatalogoProprio) END")
            .toInt();
    }
    // Indexes (not primary keys) of the table on exactly these key columns; an expression or
    // partial index by its name, on its table, over the expression or under its condition.
    int Indices(const PassoProprio& p)
    {
        if (p.Expressao)
            return Valor("SELECT count(*) FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid WHERE c.relname = "
                         + db->LiteralTexto(p.NomeIndiceExpressao().toLower()) + " AND i.indrelid = to_regclass("
                         + db->LiteralTexto(p.Tabela) + ") AND i.indisunique = " + (p.Unico ? "true" : "false")
                         + (p.Include.startsWith("WHERE") ? " AND i.indpred IS NOT NULL" : " AND i.indexprs IS NOT NULL"))
                .toInt();
        QStringList colunas;
        for (const QString& c : p.Colunas.split(','))
            colunas << db->LiteralTexto(c.trimmed().toLower());
        return Valor("SELECT count(*) FROM pg_index i WHERE i.indrelid = to_regclass(" + db->LiteralTexto(p.Tabela)
                     + ") AND NOT i.indisprimary AND i.indisunique = " + (p.Unico ? "true" : "false")
                     + " AND ARRAY(SELECT a.attname::text FROM unnest(i.indkey[0 : i.indnkeyatts - 1]) "
                       "WITH ORDINALITY k(att, n) JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = "
                       "k.att ORDER BY k.n) = ARRAY["
                     + colunas.join(',') + "]::text[]")
            .toInt();
    }
    // The names of those indexes.
    QStringList NomesIndices(const PassoProprio& p)
    {
        QStringList colunas;
        for (const QString& c : p.Colunas.split(','))
            colunas << db->LiteralTexto(c.trimmed().toLower());
        const QString sql = p.Expressao
            ? QString("SELECT c.relname FROM pg_class c JOIN pg_index i ON i.indexrelid = c.oid WHERE c.relname = "
                + db->LiteralTexto(p.NomeIndiceExpressao().toLower()))
            : QString("SELECT i.indexrelid::regclass::text FROM pg_index i WHERE i.indrelid = to_regclass("
                + db->LiteralTexto(p.Tabela) + ") AND NOT i.indisprimary AND i.indisunique = "
                + (p.Unico ? "true" : "false")
                + " AND ARRAY(SELECT a.attname::text FROM unnest(i.indkey[0 : i.indnkeyatts - 1]) "
                  "WITH ORDINALITY k(att, n) JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = "
                  "k.att ORDER BY k.n) = ARRAY["
                + colunas.join(',') + "]::text[]");
        QSqlQuery q(db->VariavelADODBConnection());
        q.exec(sql);
        QStringList r;
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
    // Every key and index of the schema by definition, and the rows of the tables kept here.
    QSet<QString> Retrato()
    {
        QSqlQuery q(db->VariavelADODBConnection());
        q.exec("SELECT conrelid::regclass::text || ' ' || pg_get_constraintdef(oid) FROM pg_constraint "
               "WHERE connamespace = 'public'::regnamespace AND contype IN ('p', 'f', 'u') "
               "UNION ALL SELECT pg_get_indexdef(indexrelid) FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid "
               "WHERE c.relnamespace = 'public'::regnamespace");
        QSet<QString> r;
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
    void Roda()
    {
        EsqueceParametros();
        banco->AtualizaEstrutura();
        banco->AtualizaChaves();
        EsqueceParametros();
    }
    std::unique_ptr<BancoDados> banco;
};

// The template is a new database as a start-up leaves it.
TEST_F(CatalogoProprioBanco, BancoNovoTerminaNosUltimosPassosDosScripts)
{
    EXPECT_EQ(Contador("Ultimo"), 9008);
    EXPECT_EQ(Contador("UltChavePriEst"), 902);
    EXPECT_EQ(Proprio(), CatalogoProprio::Instancia().UltimoPasso());
    for (const PassoProprio& p : CatalogoProprio::Instancia().Passos()) {
        SCOPED_TRACE(p.Passo);
        if (p.Coluna) {
            EXPECT_TRUE(db->CampoExiste(p.Tabela, p.Colunas));
        } else {
            EXPECT_EQ(Indices(p), 1);
        }
    }
}

// A database an earlier version left at 9015/913, whose own entries sit after the scripts' last
// steps: the counters go back, nothing is lost, nothing is made twice. A counter a later version
// of the scripts wrote, or one left after the own catalogue exists, stays.
TEST_F(CatalogoProprioBanco, ContadoresDeVersaoAnteriorVoltamSemPerderNada)
{
    struct Caso {
        const char* nome;
        int ultimo, chave;
        bool comProprio;
        int ultimoDepois, chaveDepois;
    };
    // clang-format off
    const Caso casos[] = {
        {"9015/913 da versão anterior", 9015, 913, false, 9008, 902},
        {"9012/910 intermediário",      9012, 910, false, 9008, 902},
        {"script posterior",            9100, 950, false, 9100, 950},
        {"já com catálogo próprio",     9015, 913, true,  9015, 913},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // a start-up of its own: nothing read in an earlier case is kept
        banco = std::make_unique<BancoDados>(ctx->ctx);
        banco->DefineConexoes(AbreOutro(), AbreAuxiliar());
        // as the earlier version left it: one classification table made by the old generator
        // window (its own unique constraint, rows), the other two missing, the carriers' index
        // from its old key step in place
        Sql("DROP TABLE IF EXISTS tb_CatalogoProprio, CadProTipo, CadProEstado, CadProClasse");
        Sql("CREATE TABLE CadProTipo (Id int, Descricao varchar(255)); "
            "ALTER TABLE CadProTipo ADD CONSTRAINT UQ_CadProTipo_Id UNIQUE (Id); "
            "INSERT INTO CadProTipo VALUES (1, 'CHAPA'), (2, 'TUBO')");
        if (c.comProprio)
            Sql("CREATE TABLE tb_CatalogoProprio (Ultimo integer NOT NULL); INSERT INTO tb_CatalogoProprio "
                "VALUES (0)");
        Sql(QStringLiteral("UPDATE CadPar SET Ultimo = '%1', UltChavePriEst = %2").arg(c.ultimo).arg(c.chave));
        const QSet<QString> antes = Retrato();
        ctx->dialogos.Limpa();

        Roda();
        EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
        EXPECT_EQ(Contador("Ultimo"), c.ultimoDepois);
        EXPECT_EQ(Contador("UltChavePriEst"), c.chaveDepois);
        EXPECT_EQ(Proprio(), CatalogoProprio::Instancia().UltimoPasso());
        const QSet<QString> depois = Retrato();
        EXPECT_TRUE(depois.contains(antes)) << "a key or index was lost";
        EXPECT_EQ(db->RecordCount("CadProTipo"), 2) << "the rows stay";
        for (const PassoProprio& p : CatalogoProprio::Instancia().Passos()) {
            if (!p.Coluna) {
                EXPECT_EQ(Indices(p), 1) << p.Tabela.toStdString() << " " << p.Colunas.toStdString();
            }
        }
        // one id per row in each table
        for (const char* t : kTabelas) {
            SCOPED_TRACE(t);
            EXPECT_TRUE(db->ExecutaComando(QStringLiteral("INSERT INTO %1 (Id, Descricao) VALUES (7, 'A')").arg(t)));
            EXPECT_FALSE(
                db->ExecutaComando(QStringLiteral("INSERT INTO %1 (Id, Descricao) VALUES (7, 'B')").arg(t), false));
        }

        // the next start finds everything in place
        Roda();
        EXPECT_EQ(Retrato(), depois);
        EXPECT_EQ(Contador("Ultimo"), c.ultimoDepois);
        EXPECT_EQ(Contador("UltChavePriEst"), c.chaveDepois);
        Sql("UPDATE CadPar SET Ultimo = '9008', UltChavePriEst = 902");
    }
}

// The index entries of the server database go in texts with the counter at their end. An entry
// the server refuses, at the start of a text or in its middle, is shown, the counter stays at the
// entry before it with everything before it made, and the next start, once the cause is gone,
// ends with what an uninterrupted run makes.
TEST_F(CatalogoProprioBanco, EntradaRecusadaParaOContadorERetomaDali)
{
    struct Caso {
        const char* nome;
        const char* causa;   // what makes the entry fail
        const char* remedio; // what takes the cause away
        const char* indice;  // the index the refused statement names
        int contador;        // where the refusal leaves the counter
    };
    // clang-format off
    const Caso casos[] = {
        {"primeira entrada do texto: linhas repetidas num índice único",
         "INSERT INTO USU_PEDITEM_NFE (AutoPedItem, AutoNFE) VALUES (1, 1), (1, 1)",
         "DELETE FROM USU_PEDITEM_NFE", "ix_usu_peditem_nfe_autopeditem_asc_autonfe_asc", 21},
        {"no meio do texto: outro objeto com o nome do índice",
         "CREATE TABLE ix_cadneccom_autoositem_asc (x int)",
         "DROP TABLE ix_cadneccom_autoositem_asc", "ix_cadneccom_autoositem_asc", 23},
    };
    // clang-format on
    const QSet<QString> completo = Retrato();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        banco = std::make_unique<BancoDados>(ctx->ctx);
        banco->DefineConexoes(AbreOutro(), AbreAuxiliar());
        // back to entry 9: every index entry after it dropped
        for (const PassoProprio& p : CatalogoProprio::Instancia().Passos())
            if (!p.Coluna && p.Passo > 9)
                for (const QString& nome : NomesIndices(p))
                    Sql("DROP INDEX " + nome);
        Sql("UPDATE tb_CatalogoProprio SET Ultimo = 9");
        Sql(c.causa);
        ctx->dialogos.Limpa();

        EsqueceParametros();
        EXPECT_FALSE(banco->AtualizaCatalogoProprio());
        // the refused statement's own message, then the script's, as when each entry ran by itself
        const QStringList caixas = ctx->dialogos.Textos();
        ASSERT_EQ(caixas.size(), 2) << qPrintable(caixas.join("\n"));
        EXPECT_TRUE(caixas.at(0).contains(c.indice)) << qPrintable(caixas.at(0));
        EXPECT_EQ(caixas.at(1), "Erro na criação dos relacionamentos, entre em contato com a Yem Informática!");
        EXPECT_EQ(Proprio(), c.contador);
        for (const PassoProprio& p : CatalogoProprio::Instancia().Passos()) {
            SCOPED_TRACE(p.Passo);
            if (!p.Coluna)
                EXPECT_EQ(Indices(p), p.Passo <= c.contador ? 1 : 0);
        }

        Sql(c.remedio);
        ctx->dialogos.Limpa();
        banco = std::make_unique<BancoDados>(ctx->ctx);
        banco->DefineConexoes(AbreOutro(), AbreAuxiliar());
        EsqueceParametros();
        EXPECT_TRUE(banco->AtualizaCatalogoProprio());
        EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
        EXPECT_EQ(Proprio(), CatalogoProprio::Instancia().UltimoPasso());
        EXPECT_EQ(Retrato(), completo);
    }
}

} // namespace
