// The access-rights service against the real server.
#include "core/base/ErroSistema.h"
#include "core/dados/ClsAcesso.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "testkit/SuiteBanco.h"

#include <gtest/gtest.h>

namespace {

class ClsAcessoTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        semente->Esvazia({"CadMenus", "CadNivel", "CadGruNivel"});
        semente->Menus({{1720, 1710, "&Clientes", "MnCli"},
                        {1730, 1710, "&Matéria Prima", "mnMat"},
                        {1970, 1960, "&Ordem de Serviço", "MnServ"},
                        {5091, 0, "Bloqueia alteração de Projeto Aprovado", "BloqAltProjAprov", 0, 2},
                        {20, 10, "Clientes", "NaoVisPreCom", 0, 2, 0}});
        Sql("insert into cademp (codigo) select 3 where not exists (select 1 from cademp where codigo = 3)");
        // Group 7: the bits on distinct objects so that a swapped field shows.
        using testkit::Direito;
        semente->Grupo(7, "Produção", 3,
                       {"MnCli",
                        Direito("mnMat").Inserir(),
                        Direito("MnServ").Alterar().Apagar(),
                        Direito("BloqAltProjAprov").SomenteEmpresa(),
                        {"NaoVisPreCom", 0}});
        semente->Grupo(8, "Sem empresa", std::nullopt,
                       {Direito("MnCli").Inserir().Alterar().Apagar().SomenteEmpresa()});
        ctx->ctx.GrupoUsuario = 7;
        ctx->ctx.IdUsuario = 5;
        ctx->ctx.NomeUsuario = QStringLiteral("Ana");
    }
};

struct Caso {
    double grupo;
    const char* objeto;
    qint16 add, del, upd, lib, emp;
};

TEST_F(ClsAcessoTeste, FlagsDaLinhaDoGrupo)
{
    constexpr qint16 V = -1;
    // clang-format off
    const Caso casos[] = {
        {7, "MnCli", 0, 0, 0, V, 0},           // a row with every bit off: released, nothing blocked
        {7, "mncli", 0, 0, 0, V, 0},           // keys compare without regard to case
        {7, "mnMat", V, 0, 0, V, 0},           // Inserir -> NaoAdd
        {7, "MnServ", 0, V, V, V, 0},          // Alterar -> NaoUpd, Apagar -> NaoDel
        {7, "BloqAltProjAprov", 0, 0, 0, V, V}, // SomenteEmp -> SomenteEmpresa; the permission held
        {7, "MnPos", 0, 0, 0, 0, 0},           // not in the catalogue, no row
        {7, "NaoVisPreCom", 0, 0, 0, 0, 0},    // a row of the business product does not count
        {8, "MnCli", V, V, V, V, V},
        {8, "mnMat", 0, 0, 0, 0, 0},
        {0, "MnCli", 0, 0, 0, 0, 0},           // no group
        {7, "MnCli' or '1'='1", 0, 0, 0, 0, 0}, // a quote in the key stays a value
    };
    // clang-format on
    for (const Caso& c : casos) {
        ctx->ctx.GrupoUsuario = c.grupo;
        const ClsAcessoOpc r = ClsAcesso(&ctx->ctx).Permissao(QString::fromUtf8(c.objeto));
        SCOPED_TRACE(std::string(c.objeto) + " grupo " + std::to_string(c.grupo));
        EXPECT_EQ(r.NaoAdd, c.add);
        EXPECT_EQ(r.NaoDel, c.del);
        EXPECT_EQ(r.NaoUpd, c.upd);
        EXPECT_EQ(r.NaoLib, c.lib);
        EXPECT_EQ(r.SomenteEmpresa, c.emp);
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(ClsAcessoTeste, SessaoDoFabricanteLiberaMenusSoParaOLoginDoFabricante)
{
    // The maker's session: every menu entry released, no special permission held.
    ctx->ctx.LoginFabricante = true;
    ctx->ctx.GrupoUsuario = 0;
    ctx->ctx.IdUsuario = 0;
    ctx->ctx.NomeUsuario = QStringLiteral("YEM");
    ClsAcesso acesso(&ctx->ctx);
    EXPECT_EQ(acesso.Permissao("MnCli").NaoLib, -1);
    EXPECT_EQ(acesso.Permissao("MnCli").NaoAdd, 0);
    EXPECT_EQ(acesso.Permissao("BloqAltProjAprov").NaoLib, 0);
    EXPECT_EQ(acesso.Permissao("ForaDoCatalogo").NaoLib, 0);
    EXPECT_EQ(acesso.getEmpresa(), 0);

    // A registered user who is merely named like the maker keeps his group's rights.
    for (const char* nome : {"YEM", "yem"}) {
        ctx->ctx.LoginFabricante = false;
        ctx->ctx.GrupoUsuario = 8;
        ctx->ctx.IdUsuario = 12;
        ctx->ctx.NomeUsuario = QString::fromLatin1(nome);
        EXPECT_EQ(acesso.Permissao("mnMat").NaoLib, 0) << nome;
        EXPECT_EQ(acesso.Permissao("MnCli").NaoLib, -1) << nome;
    }
}

TEST_F(ClsAcessoTeste, EmpresaDoGrupo)
{
    const std::pair<double, qint32> casos[] = {{7, 3}, {8, 0}, {0, 0}, {99, 0}};
    for (const auto& [grupo, empresa] : casos) {
        ctx->ctx.GrupoUsuario = grupo;
        EXPECT_EQ(ClsAcesso(&ctx->ctx).getEmpresa(), empresa) << grupo;
    }
}

TEST_F(ClsAcessoTeste, LiberadoAoAbrirUmaTela)
{
    ClsAcesso acesso(&ctx->ctx);
    EXPECT_TRUE(acesso.Liberado("MnCli"));
    // In the catalogue, no row for the group: closed.
    ctx->ctx.GrupoUsuario = 8;
    EXPECT_FALSE(acesso.Liberado("MnServ"));
    // Not in the catalogue of this system: the item keeps its design visibility, so it opens.
    EXPECT_TRUE(acesso.Liberado("mnuGruOS"));
    // A change saved meanwhile holds on the next call.
    Sql("delete from cadnivel where grupo = 8");
    EXPECT_FALSE(acesso.Liberado("MnCli"));
}

TEST_F(ClsAcessoTeste, PermiteAlterarQuandoOGrupoNaoTemOBloqueio)
{
    struct CasoAlterar {
        int usuario;
        double grupo;
        const char* objeto;
        bool permite;
    };
    // clang-format off
    const CasoAlterar casos[] = {
        {0, 0, "MnServ", true},   // no user id: the maker's support login
        {0, 7, "MnServ", true},   // the group's block does not reach it
        {5, 7, "MnServ", false},  // Alterar set: NaoUpd, no change
        {5, 7, "MnCli", true},    // the group's row without the block
        {5, 7, "mnMat", true},    // blocked for inserting only
        {5, 8, "MnCli", false},
        {5, 8, "mnMat", true},    // no row: nothing blocked
    };
    // clang-format on
    for (const CasoAlterar& c : casos) {
        ctx->ctx.IdUsuario = c.usuario;
        ctx->ctx.GrupoUsuario = c.grupo;
        EXPECT_EQ(PermiteAlterar(ctx->ctx, QString::fromUtf8(c.objeto)), c.permite)
            << c.objeto << " usuario " << c.usuario << " grupo " << c.grupo;
    }
}

TEST_F(ClsAcessoTeste, FalhaDeLeituraChegaAQuemPergunta)
{
    Sql("alter table cadnivel rename to cadnivel_fora");
    EXPECT_THROW(ClsAcesso(&ctx->ctx).Permissao("MnCli"), ErroSistema);
    Sql("alter table cadnivel_fora rename to cadnivel");
}

} // namespace
