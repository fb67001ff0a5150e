// The users' project clipboard on a real server: copy and paste again, cut and paste (within a
// project and into another), the refusals, two users side by side and a failure half-way.
#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "projects/AreaTransferenciaProjeto.h"
#include "projects/ModuloProjetoArvore.h"
#include "testkit/ContextoTeste.h"
#include "testkit/Concorrente.h"
#include "testkit/SuiteBanco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Project 7: A (sheet 10, Quant 2) with B (20, Quant 3) with C (30, Quant 4); product D (40).
// Project 8: product E (50). The user is number 5.
class AreaTransferenciaTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("DROP TRIGGER IF EXISTS trg_recusa_exclusao ON cadprojetoorc");
        Esvazia("cadprojetoorc, tb_erro");
        Sql("INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, quant) OVERRIDING SYSTEM VALUE VALUES"
            " (1, 7, 10, 0, 2), (2, 7, 20, 1, 3), (3, 7, 30, 2, 4), (4, 7, 40, 0, 1), (5, 8, 50, 0, 1)");
        Sql("SELECT setval(pg_get_serial_sequence('cadprojetoorc', 'id_proorc'), 100)");
        ModuloProjeto::MontaHierarquia(ctx->ctx, 7, false);
        ModuloProjeto::MontaHierarquia(ctx->ctx, 8, false);
        ctx->ctx.IdUsuario = 5;
    }
    // "path=sheet/Quant" of a project after its paths are rebuilt, in path order.
    QString ArvoreDe(int projeto)
    {
        ModuloProjeto::MontaHierarquia(ctx->ctx, projeto, false);
        return Le(QStringLiteral("SELECT coalesce(string_agg(hierarquia || '=' || nrorc || '/' || quant, ' '"
                                 " ORDER BY hierarquia::text COLLATE \"C\"), '') FROM cadprojetoorc WHERE id_projeto = %1")
                      .arg(projeto));
    }
    QString Le(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        EXPECT_TRUE(q.exec(sql) && q.next()) << qPrintable(sql) << ": " << qPrintable(q.lastError().text());
        return q.value(0).toString();
    }
    int Marcas(int usuario) { return Le(QStringLiteral("SELECT count(*) FROM cadprojetoorc WHERE id_projeto = %1")
                                            .arg(-usuario - 1000)).toInt(); }
};

TEST_F(AreaTransferenciaTeste, CopiaEColaMaisDeUmaVez)
{
    ASSERT_TRUE(ModuloProjeto::CopiaItem(ctx->ctx, 2));
    EXPECT_EQ(Le("SELECT string_agg(nrorc || ':' || (pai = 0)::text, ' ' ORDER BY id_proorc) FROM cadprojetoorc"
                  " WHERE id_projeto = -5"),
              "20:true 30:false");
    const qint32 novo = ModuloProjeto::ColaItem(ctx->ctx, 7, 4);
    EXPECT_GT(novo, 100);
    EXPECT_GT(ModuloProjeto::ColaItem(ctx->ctx, 8, 0), novo); // the copy stays for another paste
    EXPECT_EQ(ArvoreDe(7), "1=10/2 1.1=20/3 1.1.1=30/4 2=40/1 2.1=20/3 2.1.1=30/4");
    EXPECT_EQ(ArvoreDe(8), "1=50/1 2=20/3 2.1=30/4");
    EXPECT_EQ(ModuloProjeto::PegaItemRaiz(ctx->ctx, novo), 4);
    // a copy forgets an earlier cut
    ASSERT_TRUE(ModuloProjeto::RecortaItem(ctx->ctx, 4));
    EXPECT_EQ(Marcas(5), 1);
    ASSERT_TRUE(ModuloProjeto::CopiaItem(ctx->ctx, 3));
    EXPECT_EQ(Marcas(5), 0);
    ModuloProjeto::LimpaAreaTransferencia(ctx->ctx);
    EXPECT_EQ(ModuloProjeto::ColaItem(ctx->ctx, 7, 1), 0); // nothing to paste
    EXPECT_EQ(Le("SELECT count(*) FROM cadprojetoorc WHERE id_projeto < 0"), "0");
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{});
}

TEST_F(AreaTransferenciaTeste, RecortaEColaMoveASubArvore)
{
    ASSERT_TRUE(ModuloProjeto::RecortaItem(ctx->ctx, 2));
    EXPECT_EQ(ArvoreDe(7), "1=10/2 1.1=20/3 1.1.1=30/4 2=40/1"); // nothing removed before the paste
    // onto itself: nothing; below itself: refused; neither changes anything
    EXPECT_EQ(ModuloProjeto::ColaItem(ctx->ctx, 7, 2), 0);
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{});
    EXPECT_EQ(ModuloProjeto::ColaItem(ctx->ctx, 7, 3), 0);
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{"Não é possível colar um item abaixo dele mesmo."});
    EXPECT_EQ(ArvoreDe(7), "1=10/2 1.1=20/3 1.1.1=30/4 2=40/1");
    EXPECT_EQ(Marcas(5), 1);

    EXPECT_GT(ModuloProjeto::ColaItem(ctx->ctx, 7, 4), 100);
    EXPECT_EQ(ArvoreDe(7), "1=10/2 2=40/1 2.1=20/3 2.1.1=30/4");
    EXPECT_EQ(Le("SELECT count(*) FROM cadprojetoorc WHERE id_projeto < 0 OR id_proorc IN (2, 3)"), "0");

    // cut in one project, pasted into another: it leaves the first
    ASSERT_TRUE(ModuloProjeto::RecortaItem(ctx->ctx, 1));
    EXPECT_GT(ModuloProjeto::ColaItem(ctx->ctx, 8, 5), 100);
    EXPECT_EQ(ArvoreDe(7), "1=40/1 1.1=20/3 1.1.1=30/4");
    EXPECT_EQ(ArvoreDe(8), "1=50/1 1.1=10/2");
}

TEST_F(AreaTransferenciaTeste, CadaUsuarioComASuaEUsuariosSemArea)
{
    ASSERT_TRUE(ModuloProjeto::CopiaItem(ctx->ctx, 3));
    ctx->ctx.IdUsuario = 6;
    ASSERT_TRUE(ModuloProjeto::RecortaItem(ctx->ctx, 4));
    ctx->ctx.IdUsuario = 5;
    EXPECT_GT(ModuloProjeto::ColaItem(ctx->ctx, 8, 5), 100); // user 5's copy, user 6's cut untouched
    EXPECT_EQ(ArvoreDe(8), "1=50/1 1.1=30/4");
    EXPECT_EQ(ArvoreDe(7), "1=10/2 1.1=20/3 1.1.1=30/4 2=40/1");
    EXPECT_EQ(Marcas(6), 1);

    // from user 1000 on, a copy area would be another user's cut marker
    for (const int usuario : {1000, 1001, 0}) {
        SCOPED_TRACE(usuario);
        ctx->ctx.IdUsuario = usuario;
        ctx->dialogos.Limpa();
        const QString antes = Le("SELECT count(*) || '/' || sum(id_projeto) FROM cadprojetoorc");
        EXPECT_FALSE(ModuloProjeto::CopiaItem(ctx->ctx, 1));
        EXPECT_FALSE(ModuloProjeto::RecortaItem(ctx->ctx, 1));
        EXPECT_EQ(ModuloProjeto::ColaItem(ctx->ctx, 7, 4), 0);
        EXPECT_EQ(Le("SELECT count(*) || '/' || sum(id_projeto) FROM cadprojetoorc"), antes);
        EXPECT_EQ(ctx->dialogos.Textos().size(), 3);
        EXPECT_EQ(ctx->dialogos.Textos().value(0), "Área de transferência de projetos indisponível para este usuário.");
    }
}

// The removal of the cut sub-tree fails after the copy went in: the paste leaves nothing behind.
TEST_F(AreaTransferenciaTeste, FalhaNoMeioDaColagemNaoMudaNada)
{
    ASSERT_TRUE(ModuloProjeto::RecortaItem(ctx->ctx, 2));
    Sql("CREATE OR REPLACE FUNCTION recusa_exclusao() RETURNS trigger LANGUAGE plpgsql AS"
        " $$ BEGIN IF OLD.id_projeto > 0 THEN RAISE EXCEPTION 'recusado'; END IF; RETURN OLD; END $$;"
        " CREATE TRIGGER trg_recusa_exclusao BEFORE DELETE ON cadprojetoorc FOR EACH ROW"
        " EXECUTE FUNCTION recusa_exclusao()");
    const QString antes = Le("SELECT string_agg(id_proorc || ':' || id_projeto || ':' || pai, ' ' ORDER BY id_proorc)"
                             " FROM cadprojetoorc");
    EXPECT_ANY_THROW(ModuloProjeto::ColaItem(ctx->ctx, 7, 4));
    EXPECT_FALSE(db->TransacaoAtiva());
    EXPECT_EQ(Le("SELECT string_agg(id_proorc || ':' || id_projeto || ':' || pai, ' ' ORDER BY id_proorc)"
                 " FROM cadprojetoorc"),
              antes);
    Sql("DROP TRIGGER trg_recusa_exclusao ON cadprojetoorc");
    EXPECT_GT(ModuloProjeto::ColaItem(ctx->ctx, 7, 4), 100); // the clipboard is still there
    EXPECT_EQ(ArvoreDe(7), "1=10/2 2=40/1 2.1=20/3 2.1.1=30/4");
}

// Two windows of one user paste the same cut into two projects: the second waits for the first
// and then finds the clipboard empty, so the cut sub-tree is pasted once.
TEST_F(AreaTransferenciaTeste, DuasJanelasColamOMesmoRecorteUmaVez)
{
    Sql("INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, quant) OVERRIDING SYSTEM VALUE VALUES"
        " (6, 9, 60, 0, 1)");
    ModuloProjeto::MontaHierarquia(ctx->ctx, 9, false);
    ASSERT_TRUE(ModuloProjeto::RecortaItem(ctx->ctx, 2));
    db->BenginTrans();
    EXPECT_GT(ModuloProjeto::ColaItem(ctx->ctx, 8, 5), 100);
    testkit::Concorrente outra([this] {
        auto d = AbreOutro();
        ContextoSistema janela;
        janela.DBPrincipal = d.get();
        janela.IdUsuario = 5;
        return QVariant(ModuloProjeto::ColaItem(janela, 9, 6));
    });
    testkit::EsperaTravar(*db, outra);
    EXPECT_FALSE(outra.Pronto());
    db->CommitTrans();
    EXPECT_EQ(outra.Espera().toInt(), 0);
    EXPECT_EQ(ArvoreDe(8), "1=50/1 1.1=20/3 1.1.1=30/4");
    EXPECT_EQ(ArvoreDe(9), "1=60/1");
    EXPECT_EQ(ArvoreDe(7), "1=10/2 2=40/1");
    EXPECT_EQ(Le("SELECT count(*) FROM cadprojetoorc WHERE id_projeto < 0"), "0");
}

} // namespace
