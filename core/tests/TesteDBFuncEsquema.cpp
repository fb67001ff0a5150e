// Schema helpers of the data-access object against a real PostgreSQL server.
#include "core/base/ConfiguracaoInstalacao.h"
#include "core/dados/DBFunc.h"
#include "testkit/SuiteBanco.h"

#include <QFile>
#include <QSqlQuery>

using testkit::SuiteBanco;

namespace {

class DBFuncEsquema : public SuiteBanco {
protected:
    QString TipoNoCatalogo(const QString& tabela, const QString& coluna)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        q.exec(QStringLiteral(
                   "SELECT format_type(atttypid, atttypmod) || CASE WHEN attnotnull THEN ' not null' ELSE '' END "
                   "|| CASE WHEN attidentity <> '' THEN ' identity' ELSE '' END "
                   "FROM pg_attribute WHERE attrelid = to_regclass('%1') AND attname = lower('%2')")
                   .arg(tabela, coluna));
        return q.next() ? q.value(0).toString() : QString();
    }
    int ContaIndices(const QString& tabela)
    {
        return db->RecordCount("pg_index", "indrelid = to_regclass('" + tabela.toLower() + "')");
    }
};

TEST_F(DBFuncEsquema, AddCampoCriaTabelaEColunasComPropriedades)
{
    // missing table: created with its first column
    QString nome;
    db->AddCampoNoBanco("CadX", "Auto", 3, true, false, "", "", "", nome, "Código interno");
    EXPECT_EQ(nome, "Auto"); // the caller's variable receives the column name
    EXPECT_TRUE(db->TabelaExiste("cadx"));
    EXPECT_EQ(TipoNoCatalogo("cadx", "Auto"), "integer not null identity");

    // existing table, missing columns of each kind
    struct Coluna {
        const char* campo;
        int ado;
        bool naoNulo;
        const char* padrao;
        const char* tipo;
    };
    // clang-format off
    const Coluna colunas[] = {
        {"Nome", 202, false, "", "citext"},
        {"Obs", 203, false, "", "citext"},
        {"Qtd", 3, true, "0", "integer not null"},
        {"Valor", 6, false, "", "numeric(19,4)"},
        {"Ativo", 11, true, "1", "smallint not null"},
        {"Data", 135, false, "getdate()", "timestamp(3) without time zone"},
        {"Desc", 202, false, "''", "citext"}, // a reserved word as column name
    };
    // clang-format on
    for (const auto& c : colunas) {
        SCOPED_TRACE(c.campo);
        db->AddCampoNoBanco("CadX", c.campo, c.ado, false, c.naoNulo, c.padrao, "", "", QString("Nome de ") + c.campo,
                            "");
        EXPECT_EQ(TipoNoCatalogo("cadx", c.campo), QString::fromLatin1(c.tipo));
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_TRUE(db->CampoExiste("CADX", "desc"));
    EXPECT_FALSE(db->CampoExiste("CadX", "Inexistente"));
    EXPECT_EQ(db->RetornaPropriedadesCampo("cadx", "QTD", true), "Nome de Qtd");
    EXPECT_EQ(db->RetornaPropriedadesCampo("CadX", "Auto", false), "Código interno");

    // texts compare without regard to case, and a text longer than 255 is refused
    db->Add("Nome", "Maria");
    db->Insert("CadX");
    EXPECT_EQ(db->RecordCount("CadX", "Nome = 'MARIA' AND Ativo = 1 AND Qtd = 0"), 1);
    EXPECT_EQ(db->DBSeek("CadX", "\"desc\"", "Auto = 1").toString(), "");
    db->Add("Nome", QString(256, 'x'));
    EXPECT_EQ(db->Insert("CadX").toInt(), 0);
    EXPECT_EQ(ctx->dialogos.caixas.size(), 1);
}

TEST_F(DBFuncEsquema, ColunaExistenteSoReescrevePropriedades)
{
    Sql("CREATE TABLE CadY (Codigo integer)");
    Sql("INSERT INTO CadY VALUES (1), (2)");
    db->AddCampoNoBanco("CadY", "Codigo", 3, false, true, "5", "", "", "", "Primeira");
    EXPECT_EQ(TipoNoCatalogo("cady", "Codigo"), "integer");                    // no DDL ran: still nullable
    EXPECT_EQ(db->RetornaPropriedadesCampo("CadY", "Codigo", true), "Codigo"); // empty name -> column name
    db->AddCampoNoBanco("CadY", "Codigo", 3, false, false, "", "", "", "Código d'Água", "Segunda");
    EXPECT_EQ(db->RetornaPropriedadesCampo("CadY", "Codigo", true), "Código d'Água");
    EXPECT_EQ(db->RetornaPropriedadesCampo("CadY", "Codigo", false), "Segunda");
    // names are cut at 50 characters and descriptions at 255
    db->AddCampoNoBanco("CadY", "Codigo", 3, false, false, "", "", "", QString(60, 'n'), QString(300, 'd'));
    EXPECT_EQ(db->RetornaPropriedadesCampo("CadY", "Codigo", true).size(), 50);
    EXPECT_EQ(db->RetornaPropriedadesCampo("CadY", "Codigo", false).size(), 255);

    // a nullable column with a default leaves the rows already there NULL; new rows get the default
    db->AddCampoNoBanco("CadY", "Situacao", 3, false, false, "7", "", "", "", "");
    EXPECT_EQ(db->RecordCount("CadY", "Situacao IS NULL"), 2);
    Sql("INSERT INTO CadY (Codigo) VALUES (3)");
    EXPECT_EQ(db->DBSeek("CadY", "Situacao", "Codigo = 3").toInt(), 7);
    // a not-null column with a default fills them, as the old server did
    db->AddCampoNoBanco("CadY", "Tipo", 2, false, true, "1", "", "", "", "");
    EXPECT_EQ(db->RecordCount("CadY", "Tipo = 1"), 3);

    // an empty table name does nothing, not even the properties
    const int antes = db->RecordCount("tb_PropriedadeCampo");
    db->AddCampoNoBanco("", "Nada", 3, false, false, "", "", "", "Nada", "Nada");
    EXPECT_EQ(db->RecordCount("tb_PropriedadeCampo"), antes);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));

    // a failing step shows its message and does not stop the caller
    db->AddCampoNoBanco("CadY", "Obrigatoria", 3, false, true, "", "", "", "", "");
    EXPECT_FALSE(db->CampoExiste("CadY", "Obrigatoria"));
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
    EXPECT_TRUE(ctx->dialogos.caixas[0].texto.startsWith("Ocorreu um erro ao executar o comando ''"));
}

TEST_F(DBFuncEsquema, IndiceEquivalenteEncontradoEmOutraGrafia)
{
    Sql("CREATE TABLE CadPos (NrServ integer, Posicao citext, Qtd integer)");
    ctx->progresso.DefineTexto("Criando índices - 10");
    EXPECT_TRUE(db->CriaIndice("CadPos", "NrServ,Posicao"));
    EXPECT_EQ(ctx->progresso.Texto(), "Criando índices - 9");
    EXPECT_TRUE(db->RecordExists("pg_class", "relname = 'ix_cadpos_nrserv_asc_posicao_asc'"));
    const int n = ContaIndices("CadPos");
    // the same index under other spellings is found, not created again
    for (const char* grafia : {"NRSERV ASC, POSICAO ASC", "nrserv , posicao", "NrServ asc,Posicao"}) {
        SCOPED_TRACE(grafia);
        EXPECT_TRUE(db->CriaIndice("cadpos", grafia));
    }
    EXPECT_EQ(ContaIndices("CadPos"), n);
    EXPECT_EQ(ctx->progresso.Texto(), "Criando índices - 6");
    // another order or sort direction is another index
    EXPECT_TRUE(db->CriaIndice("CadPos", "NrServ,Posicao DESC"));
    EXPECT_TRUE(db->CriaIndice("CadPos", "Posicao,NrServ", true));
    EXPECT_EQ(ContaIndices("CadPos"), n + 2);

    // a primary key makes its columns not null first
    Sql("INSERT INTO CadPos VALUES (1, 'A', 1)");
    EXPECT_TRUE(db->CriaIndice("CadPos", "NrServ, Posicao", false, true));
    EXPECT_EQ(TipoNoCatalogo("cadpos", "NrServ"), "integer not null");
    EXPECT_EQ(db->RecordCount("pg_index", "indrelid = to_regclass('cadpos') AND indisprimary"), 1);
    EXPECT_TRUE(db->CriaIndice("CadPos", "NRSERV ASC,POSICAO ASC", true, true));
    EXPECT_EQ(ContaIndices("CadPos"), n + 3);

    db->DeletaIndice("CadPos", "NrServ,Posicao DESC");
    db->DeletaIndice("CadPos", "NrServ,Posicao", true, true);
    EXPECT_EQ(ContaIndices("CadPos"), n + 1);
    EXPECT_EQ(db->RecordCount("pg_index", "indrelid = to_regclass('cadpos') AND indisprimary"), 0);

    // a unique index on the key's columns is not the key: the key is created beside it
    Sql("CREATE TABLE CadChave (Codigo integer, Nome citext)");
    EXPECT_TRUE(db->CriaIndice("CadChave", "Codigo", true));
    EXPECT_TRUE(db->CriaIndice("CadChave", "Codigo", false, true));
    EXPECT_EQ(db->RecordCount("pg_index", "indrelid = to_regclass('cadchave') AND indisprimary"), 1);
    EXPECT_EQ(db->RecordCount("pg_index", "indrelid = to_regclass('cadchave') AND indisunique"), 2);
    EXPECT_EQ(TipoNoCatalogo("cadchave", "Codigo"), "integer not null");

    // a unique index that the rows violate: message, False, the caller goes on
    Sql("INSERT INTO CadPos VALUES (1, 'B', 5), (2, 'C', 5)");
    EXPECT_FALSE(db->CriaIndice("CadPos", "Qtd", true));
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
    EXPECT_TRUE(
        ctx->dialogos.caixas[0].texto.startsWith("Ocorreu um erro ao executar o comando ''CREATE UNIQUE INDEX"));
}

TEST_F(DBFuncEsquema, NomeLongoDeIndiceCabeNoLimiteDoServidor)
{
    Sql("CREATE TABLE CadItemOrcamentoProjeto (CodigoProjeto integer, CodigoFicha integer, Sequencia integer)");
    EXPECT_TRUE(db->CriaIndice("CadItemOrcamentoProjeto", "CodigoProjeto,CodigoFicha,Sequencia"));
    EXPECT_TRUE(db->CriaIndice("CadItemOrcamentoProjeto", "CodigoProjeto,CodigoFicha,Sequencia DESC"));
    EXPECT_EQ(ContaIndices("CadItemOrcamentoProjeto"), 2);
    EXPECT_TRUE(db->CriaIndice("CadItemOrcamentoProjeto", "codigoprojeto, codigoficha, sequencia asc"));
    EXPECT_EQ(ContaIndices("CadItemOrcamentoProjeto"), 2);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

// The automatic mode reads the program's own INI and logs in as "sa" with the installation's
// administrator password, which is never written to a log.
TEST_F(DBFuncEsquema, ModoAutomaticoUsaASenhaDaInstalacao)
{
    const QString senha = QStringLiteral("s3nh@-da-instalacao");
    Sql("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'sa') THEN CREATE ROLE sa LOGIN; END IF; "
        "END $$");
    Sql("ALTER ROLE sa PASSWORD '" + senha + "'");
    QFile ini(ctx->ctx.Caminho("Tornavo.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Conexao]\r\nTipoConexao=1\r\nServidor=%1\r\nBancoDados=%2\r\n")
                  .arg(Banco().Servidor(), Banco().Nome())
                  .toUtf8());
    ini.close();

    DBFunc d(&ctx->ctx);
    // the default value is the old built-in one; this installation changed it
    EXPECT_EQ(d.AbreConexao(0, true, 0, "", "", "", "", true, 5, 30), 0);
    ASSERT_TRUE(ConfiguracaoInstalacao::Grava(ctx->ctx, "SenhaAdministradorAutomatico", senha));
    EXPECT_EQ(QFile::permissions(ConfiguracaoInstalacao::Arquivo(ctx->ctx)) & 0x0077, 0);
    EXPECT_EQ(d.AbreConexao(0, true, 0, "", "", "", "", true, 5, 30), 1);
    EXPECT_EQ(d.Usuario, "sa");
    EXPECT_EQ(d.BancoDados, Banco().Nome());
    d.FechaConexao();
    for (const char* arquivo : {"Util/ErroDBFunc.txt", "Util/ErroDeadLock.txt", "Util/Erro.txt"})
        EXPECT_FALSE(ctx->Arquivo(arquivo).contains(senha)) << arquivo;
    for (const QString& t : ctx->dialogos.Textos())
        EXPECT_FALSE(t.contains(senha));
}

} // namespace
