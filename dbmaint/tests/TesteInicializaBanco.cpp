// The database start-up: the connection file, a missing database, the auxiliary database.
#include "core/base/ArquivoIni.h"
#include "core/base/ConfiguracaoInstalacao.h"
#include "core/dados/CompatibilidadeBanco.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/dados/ServidorLocal.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/GuardaExclusao.h"
#include "testkit/SuiteBanco.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every column of the tables of the public schema, as "table.column".
QSet<QString> Colunas(DBFunc& d)
{
    QSet<QString> r;
    const auto rs = d.ConsultaRecordset("SELECT c.relname || '.' || a.attname FROM pg_attribute a "
                                        "JOIN pg_class c ON c.oid = a.attrelid WHERE c.relkind = 'r' "
                                        "AND c.relnamespace = 'public'::regnamespace AND a.attnum > 0 "
                                        "AND NOT a.attisdropped")
                        .ValorOuLanca();
    for (const auto& l : rs->Linhas())
        r.insert(l.at(0).toString());
    return r;
}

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
    // A login that is no superuser and may not create databases, as on a shared server.
    QString CriaLogin(const QString& senha)
    {
        const QString nome = QStringLiteral("vk_login_%1").arg(::getpid());
        Sql("DROP ROLE IF EXISTS " + nome);
        Sql("CREATE ROLE " + nome + " LOGIN NOSUPERUSER NOCREATEDB PASSWORD " + db->LiteralTexto(senha));
        return nome;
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
    const QString erros = ctx->ctx.Caminho("Util/ErroDBFunc.txt");
    QFile::remove(erros);
    {
        BancoDados banco(ctx->ctx);
        ASSERT_TRUE(banco.InicializaBanco()) << qPrintable(ctx->dialogos.Textos().join("\n"));
        // no statement failed on the way (the counter is looked for before it is read)
        QFile f(erros);
        EXPECT_FALSE(f.exists()) << (f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string());
        EXPECT_EQ(ctx->dialogos.caixas.size(), 2);
        EXPECT_EQ(banco.Principal()->RecordCount("CadTipoPro"), 7);
        ASSERT_TRUE(banco.Auxiliar());
        EXPECT_EQ(banco.Auxiliar()->BancoDados, nome + "_Aux");
        EXPECT_EQ(ctx->ctx.DBPrincipal, banco.Principal());
        EXPECT_EQ(ctx->ctx.SecaoConexao, "Conexao");
        EXPECT_EQ(ctx->ctx.TimeOutComando, 30);
        // then the menu catalogue and the delete guard
        EXPECT_EQ(banco.Principal()->RecordCount("CadMenus"), 461);
        EXPECT_TRUE(ctx->ctx.Servicos().Tem<GuardaExclusao>());
        EXPECT_EQ(banco.Relacionamentos().Relacionamentos().size(), 131);
    }
    ctx->ctx.DBPrincipal = db.get();
    Remove(nome);
}

TEST_F(InicializaBanco, AuxiliarQueFaltaVoltaOContador)
{
    // a database at the last step that lost its auxiliary database
    ASSERT_TRUE(db->ExecutaComando("DROP DATABASE \"" + Banco().Nome() + "_Aux\" WITH (FORCE)"));
    ASSERT_TRUE(db->Update2("CadPar", QStringLiteral("Ultimo = '%1'").arg(BancoDados::kUltimoPasso), "1=1"));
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
        EXPECT_EQ(LeParametro(ctx->ctx, "UltChavePriEst", "0", true).toInt(), BancoDados::kUltimaChave);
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

// The compatibility functions carry a version: a database with an older one gets the file again.
TEST_F(InicializaBanco, FuncoesDeCompatibilidadeAntigasSaoSubstituidas)
{
    ASSERT_GT(CompatibilidadeBanco::VersaoPrograma(), 0);
    EXPECT_EQ(CompatibilidadeBanco::VersaoInstalada(*db), CompatibilidadeBanco::VersaoPrograma());
    Sql("CREATE OR REPLACE FUNCTION vk_versao_compatibilidade() RETURNS integer LANGUAGE sql RETURN 0");
    Sql("CREATE OR REPLACE FUNCTION vk_texto_data(data timestamp) RETURNS text LANGUAGE sql RETURN 'velha'");
    EXPECT_EQ(CompatibilidadeBanco::Garante(*db), CompatibilidadeBanco::Estado::Pronta);
    EXPECT_EQ(CompatibilidadeBanco::VersaoInstalada(*db), CompatibilidadeBanco::VersaoPrograma());
    EXPECT_EQ(db->ConsultaValor("SELECT vk_texto_data('2024-01-05 15:07')").Valor().toString(), "Jan  5 2024  3:07PM");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

// Databases that the administrator made for a login that is neither superuser nor allowed to
// create databases: what is missing is named, and no step runs.
TEST_F(InicializaBanco, LoginSemDireitosRecebeOQueOAdministradorDeveFazer)
{
    const QString senha = QStringLiteral("s3nh@-dba");
    const QString login = CriaLogin(senha);
    const QString nome = Banco().Nome() + "_dba";
    auto chaves = Cluster(nome);
    chaves["Usuario"] = login;
    chaves["Senha"] = senha;
    Configura(chaves);

    // the database is the administrator's: the login may not create the extension in it
    Remove(nome);
    Sql("CREATE DATABASE \"" + nome + "\" TEMPLATE template0");
    {
        BancoDados banco(ctx->ctx);
        EXPECT_FALSE(banco.InicializaBanco());
    }
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1) << qPrintable(ctx->dialogos.Textos().join("\n"));
    const QString texto = ctx->dialogos.caixas[0].texto;
    EXPECT_TRUE(texto.contains("CREATE EXTENSION IF NOT EXISTS citext;")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("\"" + nome + "\"")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(login)) << qPrintable(texto);
    {
        DBFunc outro(&ctx->ctx);
        ASSERT_EQ(outro.AbreConexao(0, false, 1, Banco().Servidor(), nome, Banco().Conexao().usuario,
                                    Banco().Conexao().senha, true, 10, 30),
                  1);
        EXPECT_EQ(outro.RecordCount("pg_class", "relkind = 'r' AND relnamespace = 'public'::regnamespace"), 0);
        EXPECT_EQ(outro.RecordCount("pg_extension", "extname = 'citext'"), 0);
    }

    // the login owns the main database, but the auxiliary one is missing and it may not create it
    Remove(nome);
    ctx->dialogos.Limpa();
    Sql("CREATE DATABASE \"" + nome + "\" OWNER " + login + " TEMPLATE template0");
    {
        BancoDados banco(ctx->ctx);
        EXPECT_FALSE(banco.InicializaBanco());
    }
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_TRUE(ctx->dialogos.caixas[0].texto.contains("\"" + nome + "_Aux\""))
        << qPrintable(ctx->dialogos.caixas[0].texto);
    EXPECT_EQ(db->RecordCount("pg_database", "datname = " + db->LiteralTexto(nome + "_Aux")), 0);
    {
        DBFunc outro(&ctx->ctx);
        ASSERT_EQ(outro.AbreConexao(0, false, 1, Banco().Servidor(), nome, login, senha, true, 10, 30), 1);
        EXPECT_FALSE(outro.TabelaExiste("CadPar")); // no step ran
    }
    Remove(nome);
    Sql("DROP ROLE " + login);
    ctx->ctx.DBPrincipal = db.get();
}

// A server of its own that takes TCP on loopback with SCRAM passwords, as a shared server does;
// the administrator made two empty databases (no extension) owned by a plain login, and the
// program brings them to the last step as that login.
TEST_F(InicializaBanco, DonoSemSuperusuarioPorTcpAtualizaTudo)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // the server's own user must reach its folder
    QFile::setPermissions(pasta.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    int porta = 0;
    {
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
        porta = livre.serverPort();
    }
    const QString senhaAdm = ServidorLocal::GeraSenha();
    ServidorLocal servidor(pasta.path() + "/pg", senhaAdm);
    servidor.DefineParametro("port", QString::number(porta));
    servidor.DefineParametro("fsync", "off");
    servidor.DefineParametro("synchronous_commit", "off");
    QString erro;
    ASSERT_TRUE(servidor.Inicia(&erro)) << qPrintable(erro);
    const QString socket = servidor.PastaSocket() + ":" + QString::number(porta);
    const QString login = "vk_dono";
    const QString senha = "senha do dono";
    {
        DBFunc adm(&ctx->ctx);
        ASSERT_EQ(adm.AbreConexao(0, false, 1, socket, "postgres", servidor.Superusuario(), senhaAdm, true, 10, 60), 1);
        ASSERT_TRUE(
            adm.ExecutaComando("CREATE ROLE vk_dono LOGIN NOSUPERUSER NOCREATEDB PASSWORD " + adm.LiteralTexto(senha)));
        for (const char* b : {"vk_tcp", "vk_tcp_Aux"})
            ASSERT_TRUE(
                adm.ExecutaComando(QStringLiteral("CREATE DATABASE \"%1\" OWNER vk_dono TEMPLATE template0").arg(b)));
        ASSERT_TRUE(adm.ExecutaComando("ALTER SYSTEM SET listen_addresses = '127.0.0.1'"));
        ASSERT_TRUE(adm.ExecutaComando("ALTER SYSTEM SET password_encryption = 'scram-sha-256'"));
    }
    {
        // loopback connections with a SCRAM password, in place of the ones refused
        QFile hba(servidor.PastaDados() + "/pg_hba.conf");
        ASSERT_TRUE(hba.open(QIODevice::ReadOnly));
        const QByteArray antes = hba.readAll();
        hba.close();
        ASSERT_TRUE(hba.open(QIODevice::WriteOnly | QIODevice::Truncate));
        hba.write("host all all 127.0.0.1/32 scram-sha-256\n" + antes);
        hba.close();
    }
    ASSERT_TRUE(servidor.Para(&erro)) << qPrintable(erro);
    ASSERT_TRUE(servidor.Inicia(&erro)) << qPrintable(erro);

    Configura({{"TipoBanco", "0"},
               {"Servidor", "127.0.0.1:" + QString::number(porta)},
               {"Banco", "vk_tcp"},
               {"Usuario", login},
               {"Senha", senha},
               {"TimeOut", "30"}});
    ctx->dialogos.Limpa();
    {
        BancoDados banco(ctx->ctx);
        ASSERT_TRUE(banco.InicializaBanco()) << qPrintable(ctx->dialogos.Textos().join("\n"));
        EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
        DBFunc& p = *banco.Principal();
        DBFunc& a = *banco.Auxiliar();
        EXPECT_EQ(p.ConsultaValor("SELECT host(inet_server_addr())").Valor().toString(), "127.0.0.1");
        EXPECT_EQ(p.ConsultaValor("SELECT rolsuper FROM pg_roles WHERE rolname = current_user").Valor().toBool(),
                  false);
        EXPECT_EQ(p.DBSeek("CadPar", "Ultimo", "1=1").toInt(), BancoDados::kUltimoPassoCompleto);
        for (DBFunc* d : {&p, &a})
            EXPECT_EQ(CompatibilidadeBanco::VersaoInstalada(*d), CompatibilidadeBanco::VersaoPrograma());
        // every column the template has, the ones with a default of the old server's clock too
        QSet<QString> esperadas = Colunas(*db);
        esperadas.remove("tb_lento.quando"); // a table of another test of this suite
        esperadas.remove("vk_sementes.semente"); // made by a seed of the sheets, not registered here
        const QSet<QString> feitas = Colunas(p);
        EXPECT_TRUE((esperadas - feitas).isEmpty())
            << qPrintable(QStringList((esperadas - feitas).values()).join(", "));
        EXPECT_TRUE((feitas - esperadas).isEmpty())
            << qPrintable(QStringList((feitas - esperadas).values()).join(", "));
        const QString comRelogio = "adbin IS NOT NULL AND pg_get_expr(adbin, adrelid) ILIKE '%getdate%'";
        EXPECT_EQ(p.RecordCount("pg_attrdef", comRelogio), db->RecordCount("pg_attrdef", comRelogio));
        EXPECT_GT(p.RecordCount("pg_attrdef", comRelogio), 0);
        auto aux = AbreAuxiliar();
        ASSERT_TRUE(aux);
        EXPECT_EQ(Colunas(a), Colunas(*aux));
    }
    ctx->ctx.DBPrincipal = db.get();
}

// An installation of the program's own server made before the program had a login of its own:
// everything belongs to the superuser. The next start makes the program's logins, passes both
// databases and every object in them to the program's login, keeps the data, and works as that
// login from then on.
TEST_F(InicializaBanco, ServidorLocalAntigoPassaAoLoginDoPrograma)
{
    ASSERT_EQ(::chmod(QFile::encodeName(ctx->ctx.PastaApp).constData(), 0711), 0);
    const QString pasta = ctx->ctx.Caminho("Banco de Dados");
    const QString senhaAdm = ServidorLocal::GeraSenha();
    ASSERT_TRUE(ConfiguracaoInstalacao::Grava(ctx->ctx, "SenhaServidorLocal", senhaAdm));
    QString erro;
    auto comoSuperusuario = [&](ServidorLocal& s, const QString& banco, const QStringList& sqls) {
        DBFunc adm(&ctx->ctx);
        ASSERT_EQ(adm.AbreConexao(0, false, 1, s.PastaSocket() + ":" + QString::number(s.Porta()), banco,
                                  s.Superusuario(), senhaAdm, true, 10, 60),
                  1);
        for (const QString& sql : sqls)
            ASSERT_TRUE(adm.ExecutaInstrucao(sql, {}, false)) << qPrintable(sql);
    };
    {
        ServidorLocal antigo(pasta, senhaAdm);
        ASSERT_TRUE(antigo.Inicia(&erro)) << qPrintable(erro);
        comoSuperusuario(antigo, "postgres",
                         {"CREATE DATABASE vk_antigo TEMPLATE template0", "CREATE DATABASE \"vk_antigo_Aux\" TEMPLATE template0"});
        comoSuperusuario(antigo, "vk_antigo",
                         {"CREATE EXTENSION citext", "CREATE SCHEMA vk_extra",
                          "CREATE TABLE guardada (id serial PRIMARY KEY, nome citext)",
                          "CREATE TABLE vk_extra.outra (id integer GENERATED ALWAYS AS IDENTITY, x integer)",
                          "INSERT INTO guardada (nome) VALUES ('antes')", "CREATE VIEW vguardada AS SELECT * FROM guardada",
                          "CREATE DOMAIN positivo AS integer CHECK (VALUE > 0)",
                          "CREATE FUNCTION conta_guardada() RETURNS bigint LANGUAGE sql AS 'SELECT count(*) FROM guardada'"});
        comoSuperusuario(antigo, "vk_antigo_Aux", {"CREATE TABLE anexo (id integer)"});
    } // stopped
    Configura({{"TipoBanco", "0"}, {"Servidor", "(local)"}, {"Banco", "vk_antigo"}, {"TimeOut", "60"}});
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez == 0 ? "atualização" : "início seguinte");
        ctx->dialogos.Limpa();
        BancoDados banco(ctx->ctx);
        ASSERT_TRUE(banco.InicializaBanco()) << qPrintable(ctx->dialogos.Textos().join("\n"));
        EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
        DBFunc& p = *banco.Principal();
        for (DBFunc* d : {&p, banco.Auxiliar()}) {
            EXPECT_EQ(d->ConsultaValor("SELECT current_user::text").Valor().toString(), "tornavo");
            EXPECT_EQ(d->ConsultaValor("SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = current_user")
                          .Valor()
                          .toBool(),
                      false);
            EXPECT_EQ(d->ConsultaValor("SELECT pg_get_userbyid(datdba)::text FROM pg_database WHERE datname = "
                                       "current_database()")
                          .Valor()
                          .toString(),
                      "tornavo");
        }
        // what the superuser made is the program's now, and the data stayed
        const QString alheios
            = "SELECT count(*) FROM pg_class c WHERE c.relnamespace IN ('public'::regnamespace, "
              "'vk_extra'::regnamespace) AND c.relkind IN ('r','v','S','i') AND pg_get_userbyid(c.relowner) <> 'tornavo'";
        EXPECT_EQ(p.ConsultaValor(alheios).Valor().toInt(), 0);
        EXPECT_EQ(p.ConsultaValor("SELECT count(*) FROM pg_proc WHERE pronamespace = 'public'::regnamespace AND "
                                  "pg_get_userbyid(proowner) <> 'tornavo' AND proname NOT LIKE '%citext%' AND "
                                  "oid NOT IN (SELECT objid FROM pg_depend WHERE deptype = 'e')")
                      .Valor()
                      .toInt(),
                  0);
        EXPECT_EQ(p.ConsultaValor("SELECT string_agg(nome::text, ',' ORDER BY id) FROM guardada").Valor().toString(),
                  vez == 0 ? "antes" : "antes,depois");
        if (vez == 0) {
            EXPECT_TRUE(p.ExecutaInstrucao("INSERT INTO guardada (nome) VALUES ('depois')", {}, false));
        }
        EXPECT_TRUE(p.ExecutaInstrucao("INSERT INTO vk_extra.outra (x) SELECT conta_guardada()", {}, false));
        EXPECT_EQ(p.DBSeek("CadPar", "Ultimo", "1=1").toInt(), BancoDados::kUltimoPassoCompleto);
        EXPECT_EQ(ctx->ctx.UsuarioLeitura, "tornavo_leitura");
        // the reader reads every table, writes none, makes no large object and holds no other role
        EXPECT_EQ(p.ConsultaValor("SELECT count(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace AND "
                                  "relkind IN ('r','v') AND NOT has_table_privilege('tornavo_leitura', oid, 'SELECT')")
                      .Valor()
                      .toInt(),
                  0);
        EXPECT_EQ(p.ConsultaValor("SELECT has_table_privilege('tornavo_leitura', 'cadpar', 'UPDATE') OR "
                                  "has_table_privilege('tornavo_leitura', 'guardada', 'INSERT') OR "
                                  "has_function_privilege('tornavo_leitura', 'lo_create(oid)', 'EXECUTE') OR "
                                  "has_schema_privilege('tornavo_leitura', 'public', 'CREATE') OR "
                                  "EXISTS (SELECT 1 FROM pg_auth_members WHERE member = 'tornavo_leitura'::regrole) OR "
                                  "(SELECT rolsuper OR rolcreaterole OR rolcreatedb FROM pg_roles WHERE rolname = "
                                  "'tornavo_leitura')")
                      .Valor()
                      .toBool(),
                  false);
        EXPECT_TRUE(p.ConsultaValor("SELECT has_database_privilege('tornavo_leitura', current_database(), 'TEMPORARY')")
                        .Valor()
                        .toBool());
    }
    ctx->ctx.DBPrincipal = db.get();
}

} // namespace
