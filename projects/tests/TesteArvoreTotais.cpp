// A project's paths, sub-trees and totals on a real server: the hand-worked project of a product
// and one component, the numbering widths, and the prefix that must not act as a pattern.
#include "core/base/ContextoSistema.h"
#include "projects/ModuloProjetoArvore.h"
#include "projects/TotaisProjeto.h"
#include "testkit/ContextoTeste.h"
#include "testkit/SuiteBanco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class ArvoreProjetoTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Esvazia("cadprojetoorc, cadprojeto, caditemorc, cadficha, cadcli, tb_erro");
        Sql("INSERT INTO cadcli (codicli) VALUES (1)");
    }
    void ItemArvore(int id, int projeto, int ficha, int pai, int quant = 1, const QString& caminho = "NULL")
    {
        Sql(QStringLiteral("INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, quant, hierarquia) "
                           "OVERRIDING SYSTEM VALUE VALUES (%1, %2, %3, %4, %5, %6)")
                .arg(id)
                .arg(projeto)
                .arg(ficha)
                .arg(pai)
                .arg(quant)
                .arg(caminho));
    }
    // "id=path" of a project's items, by id.
    QString CaminhosArvore(int projeto)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        const QString sql = QStringLiteral("SELECT string_agg(id_proorc || '=' || coalesce(hierarquia::text, '-'), ' '"
                                           " ORDER BY id_proorc) FROM cadprojetoorc WHERE id_projeto = %1")
                                .arg(projeto);
        EXPECT_TRUE(q.exec(sql) && q.next()) << qPrintable(q.lastError().text());
        return q.value(0).toString();
    }
    QString Ids(const QVector<qint32>& ids) { return ModuloProjeto::ListaIds(ids); }
};

TEST_F(ArvoreProjetoTeste, CaminhosComALarguraDaMaiorFamilia)
{
    // ten products: two digits from the tenth on
    for (int i = 1; i <= 10; ++i)
        ItemArvore(i, 5, 1, 0);
    ModuloProjeto::MontaHierarquia(ctx->ctx, 5, false);
    EXPECT_EQ(CaminhosArvore(5), "1=01 2=02 3=03 4=04 5=05 6=06 7=07 8=08 9=09 10=10");

    // twelve products, nine components under the second, three under the twelfth and one below
    // its third: every part two digits wide
    for (int i = 1; i <= 12; ++i)
        ItemArvore(100 + i, 6, 1, 0);
    for (int i = 1; i <= 9; ++i)
        ItemArvore(200 + i, 6, 1, 102);
    for (int i = 1; i <= 3; ++i)
        ItemArvore(300 + i, 6, 1, 112);
    ItemArvore(400, 6, 1, 303);
    ModuloProjeto::MontaHierarquia(ctx->ctx, 6, false);
    const QString caminhos = CaminhosArvore(6);
    for (const char* esperado : {"101=01 ", "112=12 ", "205=02.05 ", "303=12.03 ", "400=12.03.01"})
        EXPECT_TRUE(caminhos.contains(QLatin1String(esperado))) << esperado << " em " << qPrintable(caminhos);
    EXPECT_EQ(CaminhosArvore(5), "1=01 2=02 3=03 4=04 5=05 6=06 7=07 8=08 9=09 10=10"); // untouched

    // the sub-tree of the twelfth product, in path order; the component alone; a leaf; none
    EXPECT_EQ(Ids(ModuloProjeto::SubArvore(ctx->ctx, 112)), "112,301,302,303,400");
    EXPECT_EQ(Ids(ModuloProjeto::SubArvore(ctx->ctx, 303)), "303,400");
    EXPECT_EQ(Ids(ModuloProjeto::SubArvore(ctx->ctx, 205)), "205");
    EXPECT_EQ(Ids(ModuloProjeto::SubArvore(ctx->ctx, 999)), "");
    EXPECT_EQ(ModuloProjeto::PegaItemRaiz(ctx->ctx, 400), 112);
    EXPECT_EQ(ModuloProjeto::PegaItemRaiz(ctx->ctx, 112), 112);
    EXPECT_EQ(ModuloProjeto::PegaItemRaiz(ctx->ctx, 999), 0);
    EXPECT_FALSE(ModuloProjeto::SemFilhos(ctx->ctx, 303));
    EXPECT_TRUE(ModuloProjeto::SemFilhos(ctx->ctx, 400));
}

// The prefix is a text, not a pattern: paths holding "_" or "%" (old data, an import) select only
// what begins with them, in their own project; an item without a path is its own sub-tree.
TEST_F(ArvoreProjetoTeste, PrefixoDaSubArvoreNaoEPadrao)
{
    ItemArvore(1, 5, 1, 0, 1, "'4_'");
    ItemArvore(2, 5, 1, 1, 1, "'4_.1'");
    ItemArvore(3, 5, 1, 0, 1, "'4x'");
    ItemArvore(4, 5, 1, 3, 1, "'4x.1'");
    ItemArvore(5, 5, 1, 0, 1, "'7%'");
    ItemArvore(6, 5, 1, 0, 1, "'77'");
    ItemArvore(7, 8, 1, 0, 1, "'4_.2'"); // another project
    ItemArvore(8, 5, 1, 0, 1, "NULL");
    ItemArvore(9, 5, 1, 8, 1, "NULL");
    EXPECT_EQ(Ids(ModuloProjeto::SubArvore(ctx->ctx, 1)), "1,2");
    EXPECT_EQ(Ids(ModuloProjeto::SubArvore(ctx->ctx, 5)), "5");
    EXPECT_EQ(Ids(ModuloProjeto::SubArvore(ctx->ctx, 8)), "8");
}

// Product A (value 100; lines PT 10 in two, MP 20, TT 5, AG 3, IN 2; Quant 2) and its component B
// (value 10; PT 1, MP 4, IN 0,5 typed in lower case; customer material; Quant 3), final quantities
// not yet computed; beside them an item whose sheet was deleted and another project's item.
class TotaisProjetoTeste : public ArvoreProjetoTeste {
protected:
    void SetUp() override
    {
        ArvoreProjetoTeste::SetUp();
        Sql("INSERT INTO cadficha (nrorc, cliente, valorneg, mpcli, tratcli) VALUES"
            " (100, 1, 100, 0, 0), (200, 1, 10, 1, 0), (300, 1, 1000, 0, 0)");
        Sql("INSERT INTO caditemorc (nrorc, tipo, par7) VALUES"
            " (100, 'PT', 6), (100, 'PT', 4), (100, 'MP', 20), (100, 'TT', 5), (100, 'AG', 3), (100, 'IN', 2),"
            " (100, 'OB', 50), (200, 'PT', 1), (200, 'MP', 4), (200, 'in', 0.5), (300, 'PT', 99)");
        ItemArvore(1, 7, 100, 0, 2);
        ItemArvore(2, 7, 200, 1, 3);
        ItemArvore(3, 7, 999, 0, 4); // its sheet no longer exists
        ItemArvore(4, 8, 300, 0, 1);
        ModuloProjeto::MontaHierarquia(ctx->ctx, 7, false);
    }
};

TEST_F(TotaisProjetoTeste, ProjetoInteiroEMarcados)
{
    const struct {
        const char* caso;
        bool atualiza;
        std::optional<QVector<qint32>> marcados;
        double total, pt, mp, tt, ag, in;
    } casos[] = {
        // final quantities still empty: nothing counts until they are brought up to date
        {"sem quantidades finais", false, std::nullopt, 0, 0, 0, 0, 0, 0},
        {"projeto inteiro", true, std::nullopt, 260, 26, 40, 10, 6, 7},
        {"B marcado sozinho", false, QVector<qint32>{2}, 60, 6, 0, 0, 0, 3},
        {"A e B marcados", false, QVector<qint32>{1, 2}, 260, 26, 40, 10, 6, 7},
        {"item sem ficha e um que não existe", false, QVector<qint32>{3, 12345}, 0, 0, 0, 0, 0, 0},
        {"nada marcado", false, QVector<qint32>{}, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const ModuloProjeto::TotaisProjeto t = ModuloProjeto::CalculaTotal(ctx->ctx, 7, c.atualiza, c.marcados);
        EXPECT_DOUBLE_EQ(t.Total, c.total);
        EXPECT_DOUBLE_EQ(t.CustoPT, c.pt);
        EXPECT_DOUBLE_EQ(t.CustoMP, c.mp);
        EXPECT_DOUBLE_EQ(t.CustoTT, c.tt);
        EXPECT_DOUBLE_EQ(t.CustoAG, c.ag);
        EXPECT_DOUBLE_EQ(t.CustoIN, c.in);
        EXPECT_DOUBLE_EQ(t.CustoTotal(), c.pt + c.mp + c.tt + c.ag + c.in);
    }
    // no project open: zeros, nothing asked of the server
    const ModuloProjeto::TotaisProjeto nenhum = ModuloProjeto::CalculaTotal(ctx->ctx, 0, true);
    EXPECT_DOUBLE_EQ(nenhum.Total + nenhum.CustoTotal(), 0);
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{});
}

TEST_F(TotaisProjetoTeste, LegendasEmValoresPercentuaisEDesconto)
{
    const ModuloProjeto::TotaisProjeto t = ModuloProjeto::CalculaTotal(ctx->ctx, 7, true);
    const ModuloProjeto::TotaisProjeto b = ModuloProjeto::CalculaTotal(ctx->ctx, 7, false, QVector<qint32>{2});
    const ModuloProjeto::TotaisProjeto zero;
    ModuloProjeto::TotaisProjeto grande;
    grande.Total = 1234567.891;
    grande.CustoPT = 0.005;
    const struct {
        const char* caso;
        const ModuloProjeto::TotaisProjeto& t;
        int casas;
        bool percentual;
        const char* desconto;
        QStringList esperado; // PT, MP, TT, AG, IN, Geral, Total, Total com desconto
    } casos[] = {
        {"valores", t, 2, false, "", {"R$ 26,00", "R$ 40,00", "R$ 10,00", "R$ 6,00", "R$ 7,00", "R$ 89,00", "260,00", "260,00"}},
        {"percentuais", t, 2, true, "10", {"29,21%", "44,94%", "11,24%", "6,74%", "7,87%", "R$ 89,00", "260,00", "234,00"}},
        {"B sozinho", b, 2, false, "0", {"R$ 6,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 3,00", "R$ 9,00", "60,00", "60,00"}},
        {"custo zero volta aos valores", zero, 2, true, "x", {"R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "0,00", "0,00"}},
        {"três casas, desconto não numérico", t, 3, false, "dez", {"R$ 26,000", "R$ 40,000", "R$ 10,000", "R$ 6,000", "R$ 7,000", "R$ 89,000", "260,000", "260,00"}},
        {"milhares e meia casa para cima", grande, 2, false, "10", {"R$ 0,01", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,01", "1.234.567,89", "1.111.111,10"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const ModuloProjeto::TextosTotais r = ModuloProjeto::FormataTotais(c.t, c.casas, c.percentual, c.desconto);
        EXPECT_EQ((QStringList{r.PT, r.MP, r.TT, r.AG, r.IN, r.Custo, r.Total, r.TotalDesc}), c.esperado);
    }
    ModuloProjeto::TotaisProjeto mil;
    mil.Total = 1000;
    EXPECT_EQ(ModuloProjeto::FormataTotais(mil, 2, false, "10").TotalDesc, "900,00");
    EXPECT_EQ(ModuloProjeto::LegendaSelecao(1), "Selecionar Vários(1)");
    EXPECT_EQ(ModuloProjeto::LegendaSelecao(0), "Selecionar Vários(0)");
}

} // namespace
