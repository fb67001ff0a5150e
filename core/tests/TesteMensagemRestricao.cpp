// The server's refusals of a key or a required column, as the clerk reads them: real refusals of
// the server, translated.
#include "core/base/MensagemRestricao.h"
#include "core/dados/DBFunc.h"
#include "testkit/SuiteBanco.h"

namespace {

class MensagemRestricaoTeste : public testkit::SuiteBanco {};

TEST_F(MensagemRestricaoTeste, RecusasDoServidorViramOQueFalta)
{
    // The seed rows decide which check refuses each case. cademp holds only 2 while idempresa
    // defaults to 1, so an insert that omits the company fails on its foreign key. cadunidade
    // stays empty, so 'KG' has nothing to refer to. The tb_cli row with grupo 3 makes the delete
    // from tb_grupo fail and gives the UPDATE cases a row to act on.
    Sql("CREATE TABLE cademp (codigo integer PRIMARY KEY); CREATE TABLE cadunidade (unidade citext PRIMARY KEY); "
        "CREATE TABLE tb_grupo (codigo integer PRIMARY KEY); "
        "CREATE TABLE tb_cli (codigo integer, idempresa integer NOT NULL DEFAULT 1 REFERENCES cademp, "
        "unidade citext REFERENCES cadunidade, grupo integer REFERENCES tb_grupo, nome citext NOT NULL); "
        "INSERT INTO tb_grupo VALUES (3); INSERT INTO cademp VALUES (2); "
        "INSERT INTO tb_cli (codigo, idempresa, grupo, nome) VALUES (9, 2, 3, 'A')");
    struct Caso {
        const char* sql;
        const char* mensagem; // empty: not a refusal of these kinds
    };
    // clang-format off
    const Caso casos[] = {
        {"INSERT INTO tb_cli (codigo, nome) VALUES (1, 'X')",
         "Cadastre antes os dados da empresa (Cadastros > Dados da Empresa)."},
        {"INSERT INTO tb_cli (codigo, idempresa, nome) VALUES (1, NULL, 'X')",
         "Cadastre antes os dados da empresa (Cadastros > Dados da Empresa)."},
        {"INSERT INTO tb_cli (codigo, idempresa, unidade, nome) VALUES (1, 2, 'KG', 'X')",
         "Cadastre antes as unidades de medida: elas são mantidas pelo sistema de gestão que compartilha este banco."},
        {"UPDATE tb_cli SET grupo = 4",
         "Não foi possível gravar: o valor informado em grupo não está cadastrado. Cadastre-o antes."},
        {"UPDATE tb_cli SET nome = NULL", "Não foi possível gravar: o campo nome não pode ficar vazio."},
        {"DELETE FROM tb_grupo", "Não foi possível excluir: o registro ainda é usado em tb_cli."},
        {"INSERT INTO tb_grupo VALUES (3)", ""},
        {"SELECT * FROM tb_nenhuma", ""},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        const auto r = db->ExecutaInstrucao(QString::fromUtf8(c.sql), {}, false);
        // Each statement must be refused, because the cases share the same tables and a statement
        // that went through would change what the next one meets.
        ASSERT_FALSE(r);
        EXPECT_EQ(MensagemRestricao(r.Erro()), QString::fromUtf8(c.mensagem)) << qPrintable(r.Erro().Descricao);
    }
    // Still only the seeded row: the refused inserts left nothing behind.
    EXPECT_EQ(db->RecordCount("tb_cli"), 1);
    // a key named by this system's rule
    Sql("ALTER TABLE tb_cli DROP CONSTRAINT tb_cli_grupo_fkey; "
        "ALTER TABLE tb_cli ADD CONSTRAINT FK_tb_cli_grupo FOREIGN KEY (grupo) REFERENCES tb_grupo");
    // Group 5 does not exist, so the renamed key refuses the update. PostgreSQL folds the unquoted
    // name to fk_tb_cli_grupo, which has another shape than tb_cli_grupo_fkey, yet the message
    // must still name the column grupo.
    const auto r = db->ExecutaInstrucao("UPDATE tb_cli SET grupo = 5", {}, false);
    ASSERT_FALSE(r);
    EXPECT_EQ(MensagemRestricao(r.Erro()),
              "Não foi possível gravar: o valor informado em grupo não está cadastrado. Cadastre-o antes.");
}

} // namespace
