// The SQL console on the real server: reads in a read-only transaction, fetched a page at a time;
// writes only with the right; bare table names; the ".sql" files.
#include "core/dados/DBFunc.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/sistema/FrmSql.h"
#include "formkit/tests/LeitorTeste.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTableView>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testkit::Direito;
using testkit::TelaTeste;

namespace {

class ConsoleSql : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("drop table if exists vk_console");
        Sql("drop sequence if exists vk_console_seq");
        Sql("create table vk_console (id integer primary key, nome citext)");
        Sql("insert into vk_console select g, 'item ' || g from generate_series(1, 1000) g");
        Sql("create sequence vk_console_seq");
        ctx->ctx.NomeUsuario = QStringLiteral("Ana");
        ctx->ctx.IdUsuario = 3;
    }
    void Grupo(const QList<Direito>& direitos)
    {
        ctx->ctx.GrupoUsuario = semente->Grupo(QStringLiteral("Console"), direitos);
    }
    QString Nome(int id)
    {
        return db->ConsultaValor("select nome from vk_console where id = ?", {id}).Valor().toString();
    }
    void Roda(TelaTeste& tela, const QString& sql)
    {
        tela.Form<FrmSql>().DefineComando(sql);
        tela.Clica("Command1");
    }
};

TEST_F(ConsoleSql, LeituraPaginadaNumaTransacaoSomenteLeitura)
{
    Grupo({Direito("mnSql")});
    auto tela = TelaTeste::Abre(*ctx, "FrmSql", {RegistraFormkit});
    auto& form = tela.Form<FrmSql>();
    EXPECT_EQ(form.windowTitle(), "Consulta via SQL");

    Roda(tela, "  select id, nome from vk_console order by id desc;  ");
    EXPECT_THAT(tela.Mensagens(), ::testing::IsEmpty());
    auto* modelo = qobject_cast<ModeloPaginado*>(tela.Controle<QTableView>("DBGrid1").model());
    ASSERT_NE(modelo, nullptr);
    EXPECT_EQ(modelo->Total(), 1000);
    EXPECT_LT(modelo->Carregadas(), 1000); // the rest comes as the grid scrolls
    EXPECT_EQ(modelo->Valor(0, "nome").toString(), "item 1000");
    EXPECT_EQ(form.Legenda(), QString()); // a SELECT leaves the caption alone

    // Whatever the text calls, it cannot write: the transaction is read-only, and a ";" cannot
    // end it (the text is one prepared statement).
    // clang-format off
    const char* escritas[] = {
        "select nextval('vk_console_seq')",
        "select 1) x; commit; update vk_console set nome = 'X' where id = 1; select * from (select 1",
        "select * from vk_console for update",
    };
    // clang-format on
    for (const char* sql : escritas) {
        SCOPED_TRACE(sql);
        Roda(tela, sql);
        const QStringList m = tela.Mensagens();
        ASSERT_EQ(m.size(), 1);
        EXPECT_THAT(m[0].toStdString(), ::testing::MatchesRegex("-?[0-9]+  .+"));
    }
    EXPECT_EQ(Nome(1), "item 1");
    EXPECT_EQ(db->ConsultaValor("select last_value from vk_console_seq").Valor().toInt(), 1);
    EXPECT_FALSE(db->ConsultaValor("select is_called from vk_console_seq").Valor().toBool());

    // After a failed read the next one works.
    Roda(tela, "select count(*) as n from vk_console");
    EXPECT_THAT(tela.Mensagens(), ::testing::IsEmpty());
    EXPECT_EQ(form.TotalResultado(), 1);
}

// A clerk without the right to alter reads only: a text that tries to end the read or add
// statements after its own is refused whole, and the row read back elsewhere is unchanged.
TEST_F(ConsoleSql, TextoDeVariasInstrucoesNaoEscreve)
{
    Grupo({Direito("mnSql").Alterar()});
    auto tela = TelaTeste::Abre(*ctx, "FrmSql", {RegistraFormkit});
    const QString varias = "O texto tem mais de uma instrução; execute uma de cada vez.";
    struct Caso {
        const char* sql;
        const char* mensagem; // nullptr: any refusal of the server
    };
    // clang-format off
    const Caso casos[] = {
        {"select 1) x; commit; update vk_console set nome = 'X' where id = 1; commit; select * from (select 1", nullptr},
        {"select 1) x; update vk_console set nome = 'X' where id = 1; select * from (select 1", nullptr},
        {"select 1) x; commit and chain; set transaction read write; "
         "update vk_console set nome = 'X' where id = 1; select * from (select 1", nullptr},
        {"commit; update vk_console set nome = 'X' where id = 1", "Você não tem permissão para modificar!"},
        {"begin; update vk_console set nome = 'X' where id = 1; commit", "Você não tem permissão para modificar!"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        Roda(tela, c.sql);
        const QStringList m = tela.Mensagens();
        ASSERT_EQ(m.size(), 1);
        if (c.mensagem)
            EXPECT_EQ(m[0], QString::fromUtf8(c.mensagem));
        else
            EXPECT_THAT(m[0].toStdString(), HasSubstr(varias.toStdString()));
        auto outra = AbreOutro();
        EXPECT_EQ(outra->ConsultaValor("select nome from vk_console where id = 1").Valor().toString(), "item 1");
    }
}

// With the reader login the reads run as it: what the text calls is refused by the server
// whatever gets past the text checks, and nothing is written, read from the server's files or run
// on its machine. The row is read back from another connection.
TEST_F(ConsoleSql, LeituraComoLoginDeLeituraNaoEscreveNemSaiDoBanco)
{
    LeitorTeste leitor(ctx->ctx, *db);
    Grupo({Direito("mnSql").Alterar()});
    auto tela = TelaTeste::Abre(*ctx, "FrmSql", {RegistraFormkit});
    Roda(tela, "select current_user::text as u, session_user::text as s");
    EXPECT_THAT(tela.Mensagens(), ::testing::IsEmpty());
    auto* modelo = qobject_cast<ModeloPaginado*>(tela.Controle<QTableView>("DBGrid1").model());
    ASSERT_NE(modelo, nullptr);
    EXPECT_EQ(modelo->Valor(0, "u").toString(), leitor.Nome());
    EXPECT_EQ(modelo->Valor(0, "s").toString(), leitor.Nome());

    const QString arquivo = QDir::temp().filePath(QStringLiteral("vk_console_%1").arg(::getpid()));
    QFile::remove(arquivo);
    const QString dono = db->Usuario;
    const QString update = "update vk_console set nome = 'X' where id = 1";
    const QStringList textos = {
        "select pg_read_file('/etc/hostname')",
        "select lo_import('/etc/hostname')",
        "select lo_create(0)",
        "select lo_from_bytea(0, 'x')",
        "select set_config('role', '" + dono + "', false)",
        "select set_config('session_authorization', '" + dono + "', false)",
        "select 1) x; copy (select 1) to program 'id > " + arquivo + "'; select * from (select 1",
        "select 1) x; set role " + dono + "; " + update + "; select * from (select 1",
        "select 1) x; reset role; " + update + "; select * from (select 1",
        "select 1) x; set session authorization " + dono + "; " + update + "; select * from (select 1",
        "select 1) x; commit and chain; set transaction read write; " + update + "; select * from (select 1",
        "select 1) x; set transaction read write; " + update + "; select * from (select 1",
        "select 1) x; begin; " + update + "; commit; select * from (select 1",
        "select 1) x; commit; " + update + "; commit; select * from (select 1",
        "select * from vk_console for update",
        "select nextval('vk_console_seq')",
    };
    for (const QString& sql : textos) {
        SCOPED_TRACE(qPrintable(sql));
        Roda(tela, sql);
        EXPECT_EQ(tela.Mensagens().size(), 1);
        auto outra = AbreOutro();
        EXPECT_EQ(outra->ConsultaValor("select nome from vk_console where id = 1").Valor().toString(), "item 1");
        EXPECT_EQ(leitor.ObjetosGrandes(), 0);
        EXPECT_FALSE(QFileInfo::exists(arquivo));
    }
    EXPECT_FALSE(db->ConsultaValor("select is_called from vk_console_seq").Valor().toBool());
}

TEST_F(ConsoleSql, NomeDeTabelaMostraATabelaComAContagem)
{
    Grupo({Direito("mnSql")});
    auto tela = TelaTeste::Abre(*ctx, "FrmSql", {RegistraFormkit});
    Roda(tela, "VK_Console");
    EXPECT_EQ(tela.Form<FrmSql>().Legenda(), "Nr de Registros = 1000");
    EXPECT_EQ(tela.Form<FrmSql>().TotalResultado(), 1000);
}

TEST_F(ConsoleSql, EscritaSoComODireitoDeAlterar)
{
    const char* update = "update vk_console set nome = 'alterado' where id = 2";
    {
        Grupo({Direito("mnSql").Alterar()});
        auto tela = TelaTeste::Abre(*ctx, "FrmSql", {RegistraFormkit});
        Roda(tela, update);
        EXPECT_THAT(tela.Mensagens(), ElementsAre("Você não tem permissão para modificar!"));
        EXPECT_EQ(Nome(2), "item 2");
        // Reading is still allowed.
        Roda(tela, "select * from vk_console");
        EXPECT_THAT(tela.Mensagens(), ::testing::IsEmpty());
    }
    Grupo({Direito("mnSql")});
    auto tela = TelaTeste::Abre(*ctx, "FrmSql", {RegistraFormkit});
    Roda(tela, update);
    EXPECT_THAT(tela.Mensagens(), ElementsAre("SQL executada com sucesso!"));
    EXPECT_EQ(Nome(2), "alterado");

    // A WITH query is no SELECT: it takes this path, and its rows are shown.
    Roda(tela, "with x as (select id from vk_console where id <= 3) select id from x order by id");
    EXPECT_THAT(tela.Mensagens(), ElementsAre("SQL executada com sucesso!"));
    EXPECT_EQ(tela.Form<FrmSql>().Legenda(), "Nr de Registros = 3");

    // A count stands only above the rows it counted: an update's "0", then a table's, then a
    // SELECT of three rows, which sets none.
    Roda(tela, update);
    EXPECT_THAT(tela.Mensagens(), ElementsAre("SQL executada com sucesso!"));
    EXPECT_EQ(tela.Form<FrmSql>().Legenda(), "Nr de Registros = 0");
    Roda(tela, "select id from vk_console where id <= 3");
    EXPECT_THAT(tela.Mensagens(), ::testing::IsEmpty());
    EXPECT_EQ(tela.Form<FrmSql>().TotalResultado(), 3);
    EXPECT_EQ(tela.Form<FrmSql>().Legenda(), QString());
    Roda(tela, "vk_console");
    EXPECT_EQ(tela.Form<FrmSql>().Legenda(), "Nr de Registros = 1000");
    Roda(tela, "select id from vk_console where id <= 3");
    EXPECT_EQ(tela.Form<FrmSql>().Legenda(), QString());

    // An error of the server: number, two blanks, description.
    Roda(tela, "update vk_sem_tabela set x = 1");
    const QStringList m = tela.Mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_THAT(m[0].toStdString(), HasSubstr("  "));
    EXPECT_THAT(m[0].toStdString(), HasSubstr("vk_sem_tabela"));
}

TEST_F(ConsoleSql, SemODireitoNaoAbre)
{
    Grupo({Direito("mnCli")});
    auto tela = TelaTeste::Abre(*ctx, "FrmSql", {RegistraFormkit});
    QCoreApplication::processEvents();
    EXPECT_THAT(tela.Mensagens(), ElementsAre("Seu grupo não tem permissão para abrir esta tela."));
    EXPECT_FALSE(tela.Aberta());
}

TEST_F(ConsoleSql, SalvaEAbreArquivosSql)
{
    Grupo({Direito("mnSql")});
    auto tela = TelaTeste::Abre(*ctx, "FrmSql", {RegistraFormkit});
    auto& form = tela.Form<FrmSql>();
    QString escolhido;
    form.EscolheArquivo = [&](QWidget*, bool, const QString&) { return escolhido; };

    form.DefineComando("select 1\nfrom cadpar");
    escolhido = ctx->pasta.filePath("consulta");
    tela.Clica("Command3");
    escolhido = ctx->pasta.filePath("outra.SQL");
    tela.Clica("Command3");
    EXPECT_EQ(ctx->Arquivo("consulta.sql"), "select 1\r\nfrom cadpar\r\n");
    EXPECT_TRUE(QFile::exists(ctx->pasta.filePath("outra.SQL")));
    EXPECT_FALSE(QFile::exists(ctx->pasta.filePath("outra.SQL.sql")));

    form.DefineComando("outra coisa");
    escolhido.clear(); // cancelled
    tela.Clica("Command2");
    EXPECT_EQ(tela.Texto("Text1"), "outra coisa");
    escolhido = ctx->pasta.filePath("consulta.sql");
    tela.Clica("Command2");
    EXPECT_EQ(tela.Controle<QPlainTextEdit>("Text1").toPlainText(), "select 1\nfrom cadpar");
}

} // namespace
