// The group tree's routines without widgets: the two text builders and the editor's rules.
#include "SuiteGrupoH.h"

#include "masterdata/grupos/ModuloGrupoH.h"

namespace {

class ModuloGrupoHTeste : public SuiteGrupoH {};

TEST_F(ModuloGrupoHTeste, DescricaoCompletaSoDosNiveisMostrados)
{
    const int a = Grupo(0, "AÇO");
    const int b = Grupo(a, "CHAPA", 0);
    const int c = Grupo(b, "FINA");
    Sql("UPDATE cadgruh SET ds_completa = NULL, hierarquia = hierarquia");
    EXPECT_EQ(ModuloGrupoH::AtualizaDescricaoCompleta(*db, c), QString::fromUtf8("AÇO FINA"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT ds_completa FROM cadgruh WHERE id_gru = %1").arg(c)),
              QString::fromUtf8("AÇO FINA"));
    // through the main data-access object, and nothing shown at all
    Sql(QStringLiteral("UPDATE cadgruh SET mostradescricao = 0 WHERE id_gru IN (%1, %2)").arg(a).arg(c));
    EXPECT_EQ(ModuloGrupoH::AtualizaDescricaoCompleta(ctx->ctx, c), "");
    EXPECT_EQ(Texto(QStringLiteral("SELECT '[' || ds_completa || ']' FROM cadgruh WHERE id_gru = %1").arg(c)), "[]");
    // an unknown group, and one without a path (which another group without a path would answer
    // for), give nothing and write nothing
    EXPECT_EQ(ModuloGrupoH::AtualizaDescricaoCompleta(*db, 999), "");
    const int d = Grupo(0, "SEM");
    const int e = Grupo(0, "OUTRO");
    Sql(QStringLiteral("UPDATE cadgruh SET hierarquia = '', ds_completa = 'x' WHERE id_gru IN (%1, %2)").arg(d).arg(e));
    EXPECT_EQ(ModuloGrupoH::AtualizaDescricaoCompleta(*db, d), "");
    EXPECT_EQ(Texto(QStringLiteral("SELECT ds_completa FROM cadgruh WHERE id_gru = %1").arg(d)), "x");
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(ModuloGrupoHTeste, CaminhoDeDescricoesDeQualquerTabelaComoAArvore)
{
    const int a = Grupo(0, "A");
    const int b = Grupo(a, "B", 0);
    const int c = Grupo(b, "C");
    Sql("INSERT INTO cadctrcus (id_gru, pai, hierarquia, descricao) VALUES "
        "(1, 0, '1', ' ADM '), (2, 1, '1.1', 'RH'), (3, 1, '1.2', 'TI'), (4, 3, '1.2.1', 'REDE')");
    EXPECT_EQ(ModuloGrupoH::MontaDescricaoHierarquia(*db, "CadGruH", c), "A \\ B \\ C");
    // another table next: read afresh, every level, trimmed
    EXPECT_EQ(ModuloGrupoH::MontaDescricaoHierarquia(ctx->ctx, "CadCtrCus", 4), "ADM \\ TI \\ REDE");
    EXPECT_EQ(ModuloGrupoH::MontaDescricaoHierarquia(*db, "CadCtrCus", 2), "ADM \\ RH");
    EXPECT_EQ(ModuloGrupoH::MontaDescricaoHierarquia(*db, "CadCtrCus", 99), "");
    Sql("DELETE FROM cadctrcus");
    EXPECT_EQ(ModuloGrupoH::MontaDescricaoHierarquia(*db, "CadCtrCus", 4), "");
}

TEST_F(ModuloGrupoHTeste, RegrasDoEditor)
{
    EXPECT_EQ(ModuloGrupoH::DescricaoGravada(" chapa d'água "), QString::fromUtf8("CHAPA D`ÁGUA"));
    const int a = Grupo(0, "A");
    const int id = ModuloGrupoH::InsereGrupo(*db, a, "chapa d'água", true);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Texto(QStringLiteral("SELECT descricao || '|' || mostradescricao || '|' || hierarquia FROM cadgruh "
                                   "WHERE id_gru = %1")
                        .arg(id)),
              QString::fromUtf8("CHAPA D`ÁGUA|1|1.1"));
    // the same description on the same level, in any case and with the quote; not elsewhere
    EXPECT_TRUE(ModuloGrupoH::ExisteNoNivel(*db, a, "Chapa D'Água"));
    EXPECT_FALSE(ModuloGrupoH::ExisteNoNivel(*db, 0, "chapa d'água"));
    EXPECT_FALSE(ModuloGrupoH::ExisteNoNivel(*db, a, "x' OR '1'='1"));
    EXPECT_TRUE(ModuloGrupoH::AlteraGrupo(*db, id, "fina", false));
    EXPECT_EQ(Texto(QStringLiteral("SELECT ds_completa FROM cadgruh WHERE id_gru = %1").arg(id)), "A");
    EXPECT_TRUE(ModuloGrupoH::GrupoDoSistema(4));
    EXPECT_FALSE(ModuloGrupoH::GrupoDoSistema(5));
    // a parent deleted meanwhile: the server refuses and the data-access object says so
    EXPECT_EQ(ModuloGrupoH::InsereGrupo(*db, 999, "ÓRFÃO", true), 0);
    EXPECT_TRUE(ctx->dialogos.Textos().join("\n").contains(QString::fromUtf8("grupo pai não encontrado")));
}

TEST_F(ModuloGrupoHTeste, ExclusaoDoRamoPelosVinculosDePai)
{
    const int a = Grupo(0, "A");
    const int b = Grupo(a, "B");
    const int c = Grupo(b, "C");
    const int vizinho = Grupo(0, "V");
    const int v1 = Grupo(vizinho, "V1");
    EXPECT_TRUE(ModuloGrupoH::TemSubgrupos(*db, a));
    EXPECT_FALSE(ModuloGrupoH::TemSubgrupos(*db, c));
    Sql(QStringLiteral("INSERT INTO cadpro (codigo, grupoh) VALUES ('P', %1)").arg(v1));
    EXPECT_TRUE(ModuloGrupoH::RamoTemProdutos(*db, vizinho));
    EXPECT_FALSE(ModuloGrupoH::RamoTemProdutos(*db, a));
    // A's path emptied (a path "like ''%" would be every group): the branch goes by its links,
    // and the neighbour's branch stays
    Sql(QStringLiteral("UPDATE cadgruh SET hierarquia = '' WHERE id_gru = %1").arg(a));
    EXPECT_TRUE(ModuloGrupoH::ExcluiGrupo(*db, a, true));
    EXPECT_EQ(Texto("SELECT string_agg(descricao, ',' ORDER BY id_gru) FROM cadgruh"), "V,V1");
    // a branch with a product is refused by the server and stays whole
    EXPECT_FALSE(ModuloGrupoH::ExcluiGrupo(*db, vizinho, true));
    EXPECT_EQ(Conta("cadgruh"), 2);
    EXPECT_TRUE(ctx->dialogos.Textos().join("\n").contains(QString::fromUtf8("existem produtos que utilizam")));
    // the group alone leaves its sub-groups
    Sql("DELETE FROM cadpro");
    EXPECT_TRUE(ModuloGrupoH::ExcluiGrupo(*db, vizinho, false));
    EXPECT_EQ(Conta("cadgruh"), 1);
}

} // namespace
