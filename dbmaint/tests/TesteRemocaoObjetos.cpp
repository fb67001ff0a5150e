// Guarded drops of server objects.
#include "core/dados/DBFunc.h"
#include "dbmaint/RemocaoObjetos.h"
#include "testkit/SuiteBanco.h"

#include <memory>

namespace {

class RemocaoObjetos : public testkit::SuiteBanco {};

// Each case runs without and with the upgrade's list of the schema's objects alive: the list
// must find what the server's own look-ups find.
class RemocaoObjetosLista : public RemocaoObjetos, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        RemocaoObjetos::SetUp();
        if (GetParam())
            m_lista = std::make_unique<ListaObjetosRemocao>(*db);
    }
    void TearDown() override
    {
        m_lista.reset();
        // the next run of the case makes them again
        Sql("DROP TABLE IF EXISTS tb_r, tb_d CASCADE");
        Sql("DROP FUNCTION IF EXISTS fn_d(integer), tg_r_f() CASCADE");
        RemocaoObjetos::TearDown();
    }
    std::unique_ptr<ListaObjetosRemocao> m_lista;
};
INSTANTIATE_TEST_SUITE_P(ComESemLista, RemocaoObjetosLista, ::testing::Bool());

TEST_P(RemocaoObjetosLista, CadaTipoSaiQuandoExisteEnadaAconteceQuandoNao)
{
    Sql("CREATE TABLE tb_r (a integer)");
    Sql("CREATE VIEW VW_R AS SELECT a FROM tb_r");
    Sql("CREATE FUNCTION fn_r(x integer) RETURNS integer LANGUAGE sql AS 'SELECT x'");
    Sql("CREATE FUNCTION fn_r(x text) RETURNS text LANGUAGE sql AS 'SELECT x'");
    Sql("CREATE PROCEDURE sp_r() LANGUAGE sql AS 'SELECT 1'");
    Sql("CREATE FUNCTION tg_r_f() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NEW; END'");
    Sql("CREATE TRIGGER TRG_R BEFORE INSERT ON tb_r FOR EACH ROW EXECUTE FUNCTION tg_r_f()");

    EXPECT_TRUE(RemoveObjetoBanco(*db, TipoObjetoBanco::Visao, "vw_R"));
    EXPECT_TRUE(RemoveObjetoBanco(*db, TipoObjetoBanco::Funcao, "FN_R"));
    EXPECT_TRUE(RemoveObjetoBanco(*db, TipoObjetoBanco::Procedimento, "SP_R"));
    EXPECT_TRUE(RemoveObjetoBanco(*db, TipoObjetoBanco::Gatilho, "trg_r"));
    EXPECT_EQ(db->RecordCount("pg_class", "relname = 'vw_r'"), 0);
    EXPECT_EQ(db->RecordCount("pg_proc", "proname IN ('fn_r', 'sp_r')"), 0);
    EXPECT_EQ(db->RecordCount("pg_trigger", "tgname = 'trg_r'"), 0);
    // again: nothing to drop, nothing reported
    for (auto tipo :
         {TipoObjetoBanco::Visao, TipoObjetoBanco::Funcao, TipoObjetoBanco::Gatilho, TipoObjetoBanco::Tabela})
        EXPECT_TRUE(RemoveObjetoBanco(*db, tipo, "nao_existe"));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
    EXPECT_TRUE(db->TabelaExiste("tb_r"));
}

TEST_P(RemocaoObjetosLista, SemCascataDependentesDoSistemaSaemAntesOsAlheiosBloqueiam)
{
    Sql("CREATE TABLE tb_d (a integer)");
    Sql("CREATE FUNCTION fn_d(x integer) RETURNS integer LANGUAGE sql AS 'SELECT x'");
    // a view of the system's over the function, and another of the system's over that view
    Sql("CREATE VIEW VW_FICHA_PT AS SELECT fn_d(a) AS b FROM tb_d");
    Sql("CREATE VIEW CADPEDSEV_COM_TOTAIS AS SELECT b FROM VW_FICHA_PT");
    EXPECT_TRUE(RemoveObjetoBanco(*db, TipoObjetoBanco::Funcao, "FN_D"));
    EXPECT_EQ(db->RecordCount("pg_proc", "proname = 'fn_d'"), 0);
    EXPECT_EQ(db->RecordCount("pg_class", "relname IN ('vw_ficha_pt', 'cadpedsev_com_totais')"), 0);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));

    // someone else's view, even behind one of the system's: the step stops, naming it, and
    // everything stays
    Sql("CREATE FUNCTION fn_d(x integer) RETURNS integer LANGUAGE sql AS 'SELECT x'");
    Sql("CREATE VIEW VW_FICHA_PT AS SELECT fn_d(a) AS b FROM tb_d");
    Sql("CREATE VIEW relatorio_do_dba AS SELECT b FROM VW_FICHA_PT");
    EXPECT_FALSE(RemoveObjetoBanco(*db, TipoObjetoBanco::Funcao, "fn_d"));
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
    EXPECT_TRUE(ctx->dialogos.caixas[0].texto.contains("a visão \"relatorio_do_dba\""))
        << qPrintable(ctx->dialogos.caixas[0].texto);
    EXPECT_TRUE(ctx->dialogos.caixas[0].texto.contains("\"fn_d\"")) << qPrintable(ctx->dialogos.caixas[0].texto);
    EXPECT_EQ(db->RecordCount("pg_proc", "proname = 'fn_d'"), 1);
    EXPECT_EQ(db->RecordCount("pg_class", "relname IN ('vw_ficha_pt', 'relatorio_do_dba')"), 2);

    // a view is dropped the same way; a column default on a function blocks it too
    ctx->dialogos.caixas.clear();
    EXPECT_FALSE(RemoveObjetoBanco(*db, TipoObjetoBanco::Visao, "vw_ficha_pt"));
    EXPECT_EQ(db->RecordCount("pg_class", "relname = 'relatorio_do_dba'"), 1);
    Sql("DROP VIEW relatorio_do_dba");
    EXPECT_TRUE(RemoveObjetoBanco(*db, TipoObjetoBanco::Visao, "vw_ficha_pt"));
    Sql("ALTER TABLE tb_d ADD COLUMN c integer DEFAULT fn_d(1)");
    ctx->dialogos.caixas.clear();
    EXPECT_FALSE(RemoveObjetoBanco(*db, TipoObjetoBanco::Funcao, "fn_d"));
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
    EXPECT_TRUE(ctx->dialogos.caixas[0].texto.contains("tb_d")) << qPrintable(ctx->dialogos.caixas[0].texto);
    EXPECT_TRUE(db->CampoExiste("tb_d", "c"));
}

} // namespace
