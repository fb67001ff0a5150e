// The database start-up: the connection file, a missing database, the auxiliary database.
#include "core/base/ArquivoIni.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/GuardaExclusao.h"
#include "testkit/SuiteBanco.h"

#include <QCoreApplication>
#include <QDir>

namespace {

class InicializaBanco : public testkit::SuiteBancoAtualizado {
protected:
    void Configura(const QMap<QString, QString>& chaves)
    {
        QDir().mkpath(ctx->ctx.Caminho("Util"));
        const QString ini = ctx->ctx.Caminho("Util/Config.ini");
        for (auto it = chaves.begin(); it != chaves.end(); ++it)
            ASSERT_TRUE(ArquivoIni::GravaValor(ini, "Conexao", it.key(), it.value()));
    }
    QMap<QString, QString> Cluster(const QString& banco)
    {
        const auto c = Banco().Conexao();
        return {{"TipoBanco", "0"}, {"Servidor", Banco().Servidor()},
                {"Banco", banco},   {"Usuario", c.usuario},
                {"Senha", c.senha}, {"TimeOut", "30"}};
    }
    void Remove(const QString& banco)
    {
        for (const QString& n : QStringList{banco, banco + "_Aux"})
            db->ExecutaComando("DROP DATABASE IF EXISTS \"" + n + "\" WITH (FORCE)", false);
    }
};

TEST_F(InicializaBanco, ArquivoDeConexaoIncompletoOuInvalido)
{
    struct Caso {
        const char* nome;
        QMap<QString, QString> chaves;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"sem banco",
         {{"TipoBanco", "0"}, {"Servidor", "x"}},
         "Definir parâmetros no arquivo CONFIG.INI (TipoBanco\\Servidor\\Banco)!"},
        {"tipo 2", {{"TipoBanco", "2"}, {"Servidor", "x"}, {"Banco", "y"}}, "Tipo de banco de dados inválido!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(ctx->ctx.Caminho("Util/Config.ini"));
        Configura(c.chaves);
        ctx->dialogos.Limpa();
        BancoDados banco(ctx->ctx);
        EXPECT_FALSE(banco.InicializaBanco());
        EXPECT_EQ(ctx->dialogos.Textos(), QStringList{QString::fromUtf8(c.mensagem)});
    }
}

TEST_F(InicializaBanco, BancoQueFaltaCriadoSeOUsuarioAceitar)
{
    const QString nome = Banco().Nome() + "_criado";
    Configura(Cluster(nome));

    // no: the program cannot go on
    ctx->dialogos.respostas = {Dialogos::Resposta::OK, Dialogos::Resposta::Nao};
    {
        BancoDados banco(ctx->ctx);
        EXPECT_FALSE(banco.InicializaBanco());
    }
    EXPECT_EQ(
        ctx->dialogos.Textos(),
        (QStringList{"Banco de Dados SQLSERVER não localizado!",
                     "Deseja criar um Banco de Dados Vazio. Esta operação poderá levar alguns minutos.",
                     "O programa não pode continuar sem o Banco de Dados. Contate Vendedor ou Suporte Técnico."}));

    // yes: created, with its auxiliary database, and upgraded from step 1
    ctx->dialogos.Limpa();
    {
        BancoDados banco(ctx->ctx);
        ASSERT_TRUE(banco.InicializaBanco()) << qPrintable(ctx->dialogos.Textos().join("\n"));
        EXPECT_EQ(ctx->dialogos.caixas.size(), 2);
        EXPECT_EQ(banco.Principal()->RecordCount("CadTipoPro"), 7);
        ASSERT_TRUE(banco.Auxiliar());
        EXPECT_EQ(banco.Auxiliar()->BancoDados, nome + "_Aux");
        EXPECT_EQ(ctx->ctx.DBPrincipal, banco.Principal());
        EXPECT_EQ(ctx->ctx.SecaoConexao, "Conexao");
        EXPECT_EQ(ctx->ctx.TimeOutComando, 30);
        // then the menu catalogue and the delete guard
        EXPECT_EQ(banco.Principal()->RecordCount("CadMenus"), 459);
        EXPECT_TRUE(ctx->ctx.ExisteRelacionamento);
        EXPECT_EQ(banco.Relacionamentos().Relacionamentos().size(), 130);
    }
    ctx->ctx.DBPrincipal = db.get();
    Remove(nome);
}

TEST_F(InicializaBanco, AuxiliarQueFaltaVoltaOContador)
{
    // a database at the last step that lost its auxiliary database
    ASSERT_TRUE(db->ExecutaComando("DROP DATABASE \"" + Banco().Nome() + "_Aux\" WITH (FORCE)"));
    ASSERT_TRUE(db->Update2("CadPar", "Ultimo = '9008'", "1=1"));
    Configura(Cluster(Banco().Nome()));
    int instalador = 0;
    {
        BancoDados banco(ctx->ctx);
        banco.AtualizaObjetosBanco = [&] { ++instalador; };
        ASSERT_TRUE(banco.InicializaBanco()) << qPrintable(ctx->dialogos.Textos().join("\n"));
        EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
        // the counter went back, so the steps of the auxiliary tables ran there again
        EXPECT_EQ(instalador, 1);
        EXPECT_TRUE(banco.Auxiliar()->RecordCount("pg_class", "relkind = 'r' AND relnamespace = 'public'::regnamespace")
                    > 0);
        // and the keys script went back too, so the new tables have their keys and indexes
        EXPECT_EQ(banco.Auxiliar()->RecordCount("pg_constraint",
                                                "contype = 'p' AND conrelid IN ('arqrem_aux'::regclass, "
                                                "'nfdestinadas_aux'::regclass, 'nfe_aux'::regclass)"),
                  3);
        EXPECT_EQ(banco.Auxiliar()->RecordCount("pg_indexes", "schemaname = 'public' AND indexname ILIKE 'ix%'"), 2);
        EXPECT_EQ(LeParametro("UltChavePriEst", "0", true).toInt(), BancoDados::kUltimaChave);
        EXPECT_EQ(
            banco.Auxiliar()->DBSeek("pg_database", "datlocprovider", "datname = current_database()").toString(),
            banco.Principal()->DBSeek("pg_database", "datlocprovider", "datname = current_database()").toString());
    }
    ctx->ctx.DBPrincipal = db.get();
}

// With a short TimeOut in the connection file, the upgrade's long time-out holds for every step:
// creating a batch of columns used to put the connection's time-out back, so a long statement
// step after it was cancelled and skipped while the counter moved on.
TEST_F(InicializaBanco, PassoLongoDepoisDeColunasTerminaComTimeOutCurto)
{
    // two columns of steps 7231 and 7232 are missing, so one batch creates them; step 7251 then
    // updates CadItemOrc, which here takes longer than the one-second time-out
    Sql("ALTER TABLE CadCob DROP COLUMN AltProtesto, DROP COLUMN AltLocalPgto");
    Sql("CREATE TABLE tb_lento (quando timestamp)");
    Sql("CREATE FUNCTION tb_lento_f() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NOT EXISTS (SELECT 1 FROM tb_lento) THEN PERFORM pg_sleep(1.5); INSERT INTO tb_lento VALUES "
        "(localtimestamp); "
        "END IF; RETURN NULL; END $$");
    Sql("CREATE TRIGGER tb_lento_t BEFORE UPDATE ON CadItemOrc FOR EACH STATEMENT EXECUTE FUNCTION tb_lento_f()");
    ASSERT_TRUE(db->Update2("CadPar", "Ultimo = 7230", "1=1"));
    auto chaves = Cluster(Banco().Nome());
    chaves["TimeOut"] = "1";
    Configura(chaves);
    {
        BancoDados banco(ctx->ctx);
        ASSERT_TRUE(banco.InicializaBanco()) << qPrintable(ctx->dialogos.Textos().join("\n"));
        EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
        EXPECT_EQ(ctx->ctx.TimeOutComando, 1);
        DBFunc& p = *banco.Principal();
        EXPECT_TRUE(p.CampoExiste("CadCob", "AltProtesto"));
        EXPECT_TRUE(p.CampoExiste("CadCob", "AltLocalPgto"));
        EXPECT_EQ(p.RecordCount("tb_lento"), 1); // the slow step went to the end
        EXPECT_EQ(p.DBSeek("CadPar", "Ultimo", "1=1").toInt(), BancoDados::kUltimoPassoCompleto);
        // after the run the connection is back at its own time-out
        EXPECT_EQ(p.ConsultaValor("SELECT current_setting('statement_timeout')").Valor().toString(), "1s");
    }
    ctx->ctx.DBPrincipal = db.get();
}

} // namespace
