// Guarded drops of server objects.
#include "core/dados/DBFunc.h"
#include "dbmaint/RemocaoObjetos.h"
#include "testkit/SuiteBanco.h"

namespace {

class RemocaoObjetos : public testkit::SuiteBanco {};

TEST_F(RemocaoObjetos, CadaTipoSaiQuandoExisteEnadaAconteceQuandoNao)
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

} // namespace
