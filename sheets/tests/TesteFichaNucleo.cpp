// The sheet pricing core: prices for a margin index, the margin of a negotiated price, the
// differential margins, the loader's category costs, the ICMS rate and the customer's situation,
// the copy of a sheet with its links, drawing-file links and the hooks that take pricing over.
#include "SuiteSheets.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ValorDecimal.h"
#include "formkit/script/clsScript.h"
#include "sheets/ClsFicha.h"
#include "sheets/ModuloProjeto.h"
#include "sheets/ServicosFicha.h"
#include "sheets/formulas/IconeFormula.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <QWidget>
#include <cmath>

namespace {

using ModuloProjeto::EntradaVlrVenda;

class FichaNucleo : public SuiteSheets {
protected:
    void SetUp() override
    {
        SuiteSheets::SetUp();
        Esvazia("cadfichadim, cadicone, cadscript, cadsitcli, cadposto");
        Sql("DROP TRIGGER IF EXISTS trg_recusa_linha ON caditemorc");
        semente->ParametrosTez({{"TipoMargem", 0}, {"UsarDesenhoRevisao", 0}});
        ctx->ctx.TipoProducaoAtiva = 0;
    }
    void Script(int id, const QString& fonte) { ASSERT_TRUE(clsScript(&ctx->ctx).SalvaScript(id, fonte)); }
    // A sheet line; its label goes in ParTxt1 so that a copy can be read back by it.
    qint64 Linha(int nrorc, const char* tipo, double par7, const char* rotulo, const QVariant& autoItemPT = {},
                 const QVariant& codFor = {}, const char* par1 = "")
    {
        return Valor(QStringLiteral("INSERT INTO caditemorc (nrorc, tipo, par7, partxt1, autoitempt, codfor, par1)"
                                    " VALUES (%1, '%2', %3, '%4', %5, %6, '%7') RETURNING auto")
                         .arg(nrorc)
                         .arg(QLatin1String(tipo))
                         .arg(par7)
                         .arg(QLatin1String(rotulo))
                         .arg(autoItemPT.isValid() ? autoItemPT.toString() : QStringLiteral("NULL"))
                         .arg(codFor.isValid() ? codFor.toString() : QStringLiteral("NULL"))
                         .arg(QLatin1String(par1)))
            .toLongLong();
    }
};

TEST(ValorDecimal, ContasExatasEmBaseDez)
{
    EXPECT_EQ((ValorDecimal::De(120) / ValorDecimal::De(100) - ValorDecimal(1)) * ValorDecimal(100), ValorDecimal(20));
    EXPECT_EQ(ValorDecimal::De(2.005).Arredonda(2).ParaDouble(), 2.01);
    EXPECT_EQ(ValorDecimal::De(-2.5).Arredonda(0).ParaDouble(), -3);
    EXPECT_EQ(ValorDecimal::De(-2.5).Int().ParaDouble(), -3);
    EXPECT_EQ(ValorDecimal::De(12000).Formata(2), "12.000,00");
    EXPECT_EQ(ValorDecimal::De(-1234567.891).Formata(2), "-1.234.567,89");
    EXPECT_EQ(ValorDecimal::De(0.004).Formata(2), "0,00");
    EXPECT_EQ((ValorDecimal(100) / ValorDecimal::De(0.7)).Formata(10), "142,8571428571");
    EXPECT_EQ((ValorDecimal::De(0.1) + ValorDecimal::De(0.2)).ParaDouble(), 0.3);
    try {
        (void)(ValorDecimal(1) / ValorDecimal(0));
        ADD_FAILURE() << "divided by zero";
    } catch (const ErroSistema& e) {
        EXPECT_EQ(e.Numero, 11);
    }
}

TEST_F(FichaNucleo, CalculaVlrVendaPorTipoDeMargem)
{
    struct Caso {
        int tipo;
        double custo, outros, margem;
        bool tres;
        double comissao, adicional, icms;
        const char* esperado;
    };
    // clang-format off
    const Caso casos[] = {
        {1, 100, 10, 20, true,  0, 0, 0,  "R$   147,14"},      // 100 / 0,7 x 1,03
        {1, 100, 10, 90, true,  0, 0, 0,  "#Erro"},            // taxes and index reach 100
        {1, 100,  0, 20, false, 5, 3, 12, "R$   166,67"},      // every tax counts in type 1
        {0, 100, 10, 1.5, false, 5, 0, 18, "R$   165,00"},
        {0, 100, 10, 1.5, false, 5, 0, 0,  "R$   165,00"},     // ICMS takes no part
        {0, 100, 10, 1.5, true,  5, 0, 0,  "R$   169,95"},
        {3, 100, 10, 20, false, 0, 0, 0,  "R$   133,33"},
        {3, 100, 120, 20, false, 0, 0, 0, "R$   12.000,00"},   // taxes taken as 99 %
        {4, 100, 10, 20, false, 0, 0, 0,  ""},
    };
    // clang-format on
    for (const Caso& c : casos) {
        EntradaVlrVenda e;
        e.TipoMargem = c.tipo;
        e.Custo = c.custo;
        e.OutrosImpostos = c.outros;
        e.Margem = c.margem;
        e.TresPorcento = c.tres;
        e.Comissao = c.comissao;
        e.Adicional = c.adicional;
        e.ICMS = c.icms;
        EXPECT_EQ(ModuloProjeto::CalculaVlrVenda(ctx->ctx, e), QString::fromUtf8(c.esperado))
            << "tipo " << c.tipo << " margem " << c.margem << " outros " << c.outros;
    }
    EXPECT_EQ(ModuloProjeto::ValorDoPreco("R$   12.000,00"), 12000);
    EXPECT_EQ(ModuloProjeto::ValorDoPreco("#Erro"), 0);
}

TEST_F(FichaNucleo, CalculaMargemPorTipo)
{
    struct Caso {
        int tipo;
        double vlrNeg, custo, icms, adicional, comissao, outros;
        double margem, icmsVlr, margemVlr, icmsDepois;
    };
    // clang-format off
    const Caso casos[] = {
        {1, 200, 120, 12, 0, 0, 0,  28, 24, 56, 12},
        {3, 200, 120, 12, 0, 0, 0,  47, 24, 56, 12},   // 56 / 120 x 100 = 46,67
        {1, 0,   120, 12, 0, 0, 0,  0,  0, -120, 12},  // no price: no margin
        {3, 200, 0,   0,  0, 0, 0,  0,  0, 200, 0},    // no cost: no mark-up
        {0, 200, 0,   18, 0, 0, 0,  0,  0, 0, 0},      // ICMS cleared even without cost
        {0, 120, 100, 18, 0, 0, 0,  20, 0, 0, 0},      // 120 / 100 is 1,2 exactly: 20, not 19
        {0, 165, 100, 0,  0, 5, 10, 50, 0, 0, 0},
        {0, 133.7, 100, 0, 1, 0, 0, 32, 0, 0, 0},      // Int(33,7) - 1
        {5, 200, 100, 0,  0, 0, 0,  0,  0, 0, 0},
    };
    // clang-format on
    for (const Caso& c : casos) {
        ClsFicha f;
        f.TipoMargem = c.tipo;
        f.VlrNeg = c.vlrNeg;
        f.Custo = c.custo;
        f.ICMS = c.icms;
        f.Adicional = c.adicional;
        f.Comissao = c.comissao;
        f.OutrosImpostos = c.outros;
        EXPECT_EQ(ModuloProjeto::CalculaMargem(ctx->ctx, f), c.margem) << "tipo " << c.tipo << " valor " << c.vlrNeg;
        EXPECT_EQ(f.ICMSVlr, c.icmsVlr) << "tipo " << c.tipo;
        EXPECT_EQ(f.MargemVlr, c.margemVlr) << "tipo " << c.tipo;
        EXPECT_EQ(f.ICMS, c.icmsDepois) << "tipo " << c.tipo;
    }
}

TEST_F(FichaNucleo, MargensDiferenciadas)
{
    auto ficha = [] {
        auto f = std::make_unique<ClsFicha>();
        f->CustoPT = 100;
        f->CustoMP = 50;
        f->MargemPT = 20;
        f->MargemMP = 10;
        f->AjustePT = 5;
        f->ICMS = 10;
        return f;
    };
    semente->ParametrosTez({{"TipoMargem", 3}});
    auto f = ficha();
    f->TipoMargem = 0; // the setting decides, not the object
    ModuloProjeto::AplicaMargensDiferenciadas(ctx->ctx, *f);
    EXPECT_DOUBLE_EQ(f->VlrNeg, 200); // (100 x 1,25 + 50 x 1,1) / 0,9
    EXPECT_EQ(f->MargemPT, 25);
    ModuloProjeto::AplicaMargensDiferenciadas(ctx->ctx, *f); // the adjustment again
    EXPECT_EQ(f->MargemPT, 30);
    EXPECT_DOUBLE_EQ(f->VlrNeg, (130.0 + 55.0) / 0.9);
    f = ficha();
    f->ICMS = 100;
    ModuloProjeto::AplicaMargensDiferenciadas(ctx->ctx, *f);
    EXPECT_DOUBLE_EQ(f->VlrNeg, 18000); // divisor 0,01

    semente->ParametrosTez({{"TipoMargem", 1}});
    f = ficha();
    ModuloProjeto::AplicaMargensDiferenciadas(ctx->ctx, *f);
    EXPECT_DOUBLE_EQ(f->VlrNeg, 100 / 0.65 + 50 / 0.8);
    f = ficha();
    f->MargemPT = 85; // 10 % taxes + 90 %
    try {
        ModuloProjeto::AplicaMargensDiferenciadas(ctx->ctx, *f);
        ADD_FAILURE() << "a category at 100 % priced at " << f->VlrNeg;
    } catch (const ErroSistema& e) {
        EXPECT_EQ(e.Numero, 11);
        EXPECT_EQ(f->MargemPT, 90) << "margins adjusted before the failure";
    }

    semente->ParametrosTez({{"TipoMargem", 0}});
    f = ficha();
    ModuloProjeto::AplicaMargensDiferenciadas(ctx->ctx, *f);
    EXPECT_EQ(f->VlrNeg, 0);
    EXPECT_EQ(f->MargemPT, 20);
}

TEST_F(FichaNucleo, GanchosDePrecoEMargem)
{
    Script(41, "Ficha.VlrNeg = Ficha.Custo * 2 + Ficha.CustoPT + Ficha.Tipo");
    EntradaVlrVenda e;
    e.TipoMargem = 2;
    e.Custo = 100;
    e.CustoPT = 10;
    e.Tipo = 3;
    EXPECT_EQ(ModuloProjeto::CalculaVlrVenda(ctx->ctx, e), "R$   213,00");
    e.TresPorcento = true;
    EXPECT_EQ(ModuloProjeto::CalculaVlrVenda(ctx->ctx, e), "R$   219,39");

    Script(42, "Ficha.Margem = Ficha.VlrNeg - Ficha.Custo + 0.5: Ficha.FinalPT = 7");
    ClsFicha f;
    f.TipoMargem = 2;
    f.VlrNeg = 150;
    f.Custo = 100;
    EXPECT_EQ(ModuloProjeto::CalculaMargem(ctx->ctx, f), 50.5);
    EXPECT_EQ(f.FinalPT, 7);

    semente->ParametrosTez({{"TipoMargem", 2}});
    Script(43, "Ficha.VlrNeg = Ficha.CustoPT * 3: Ficha.MargemPT = DadosADO.RecordCount(\"cadficha\")");
    ClsFicha g;
    g.CustoPT = 10;
    g.MargemPT = 4;
    g.AjustePT = 1;
    ModuloProjeto::AplicaMargensDiferenciadas(ctx->ctx, g);
    EXPECT_EQ(g.VlrNeg, 30);
    EXPECT_EQ(g.MargemPT, 0) << "type 2 adjusts nothing itself";
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

TEST_F(FichaNucleo, CarregaFichaSomaCategorias)
{
    Sql("INSERT INTO cadcli (codicli, nomecli) VALUES (77, 'CLIENTE')");
    Sql("INSERT INTO cadficha (nrorc, cliente, desenho, icms, ipi, tipo, margem, marpt, marmp, martrat, maragre, marin,"
        " ajustept, ajustemp, ajustett, ajusteag, ajustein, outrosimpostos, adicional, comissao, \"3por\", valorneg,"
        " mpcli, tratcli) VALUES (10, 77, 'D-1', '18', '5,5', 1, 1.35, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1,"
        " 250, 0, 1)");
    Linha(10, "PT", 10, "a");
    Linha(10, "PT", 5, "b");
    Linha(10, "MP", 100, "c");
    Linha(10, "TT", 20, "d");
    Linha(10, "AG", 3, "e");
    Linha(10, "IN", 2.005, "f");
    Linha(10, "LK", 999, "g");
    Linha(11, "PT", 1000, "outra");
    semente->ParametrosTez({{"TipoMargem", 3}});
    auto f = ModuloProjeto::CarregaFicha(ctx->ctx, 10);
    EXPECT_EQ(f->TipoMargem, 3);
    EXPECT_EQ(f->CustoPT, 15);
    EXPECT_EQ(f->CustoMP, 100);
    EXPECT_EQ(f->CustoTrat, 0) << "the customer supplies the outside services";
    EXPECT_EQ(f->CustoAgre, 3);
    EXPECT_EQ(f->CustoIN, 2.01) << "2,005 rounded half away from zero";
    EXPECT_EQ(f->Custo, 120.01);
    EXPECT_EQ(f->Cliente, 77);
    EXPECT_EQ(f->Desenho, "D-1");
    EXPECT_EQ(f->ICMS, 18);
    EXPECT_EQ(f->IPI, 5.5);
    EXPECT_EQ(f->Tipo, 1);
    EXPECT_EQ(f->Margem, 1.35);
    EXPECT_EQ(f->MargemPT + 10 * f->MargemMP + 100 * f->MargemTrat + 1000 * f->MargemAgre + 10000 * f->MargemIN, 54321);
    EXPECT_EQ(f->AjustePT + 10 * f->AjusteMP + 100 * f->AjusteTrat, 876);
    EXPECT_EQ(f->AjusteAgre, 9);
    EXPECT_EQ(f->AjusteIN, 10);
    EXPECT_EQ(f->OutrosImpostos, 11);
    EXPECT_EQ(f->Adicional, 12);
    EXPECT_EQ(f->Comissao, 13);
    EXPECT_TRUE(f->TresPorcento);
    EXPECT_EQ(f->VlrNeg, 250);

    Sql("UPDATE cadficha SET mpcli = 1, tratcli = 0 WHERE nrorc = 10");
    f = ModuloProjeto::CarregaFicha(ctx->ctx, 10);
    EXPECT_EQ(f->CustoMP, 0);
    EXPECT_EQ(f->CustoTrat, 20);

    // A missing sheet: only the margin type.
    f = ModuloProjeto::CarregaFicha(ctx->ctx, 12);
    EXPECT_EQ(f->TipoMargem, 3);
    EXPECT_EQ(f->Custo, 0);
    EXPECT_EQ(f->Desenho, "");
}

TEST_F(FichaNucleo, CarregaFichaPlasticos)
{
    Sql("INSERT INTO cadposto (codigo, rendmaq) VALUES ('INJ1', 2), ('INJ2', 3)");
    Sql("INSERT INTO cadficha (nrorc, mpcli, tratcli) VALUES (20, 0, 0), (21, 1, 0), (22, 0, 0)");
    Linha(20, "PT", 4, "a", {}, {}, "INJ1");
    Linha(20, "PT", 6, "b", {}, {}, "INJ2");
    Linha(20, "MP", 100, "c");
    Linha(21, "PT", 4, "a", {}, {}, "INJ1");
    Linha(21, "PT", 6, "b", {}, {}, "INJ2");
    Linha(21, "MP", 100, "c");
    Linha(22, "MP", 100, "c");
    ctx->ctx.TipoProducaoAtiva = 1;
    auto f = ModuloProjeto::CarregaFicha(ctx->ctx, 20);
    EXPECT_EQ(f->CustoPT, 115);
    EXPECT_EQ(f->Custo, 215) << "the material once in the operations with the yield and once as itself";
    f = ModuloProjeto::CarregaFicha(ctx->ctx, 21);
    EXPECT_EQ(f->CustoPT, 10) << "material supplied by the customer: no share in the operations";
    EXPECT_EQ(f->Custo, 10);
    f = ModuloProjeto::CarregaFicha(ctx->ctx, 22);
    EXPECT_EQ(f->CustoPT, 0) << "no operation lines";
    EXPECT_EQ(f->Custo, 100);
}

TEST_F(FichaNucleo, PegaICMSEGancho32)
{
    Sql("DELETE FROM cadest WHERE descricao IN ('QA', 'QB', 'QX')");
    Sql("DELETE FROM cademp WHERE codigo IN (71, 72)");
    Sql("INSERT INTO cadest (descricao, icms, icmsinterno) VALUES ('QA', 12, 18), ('QB', 7, 17.5)");
    Sql("INSERT INTO cademp (codigo, empest, regtributario, aliqcredicmssn) VALUES (71, 'QA', 3, 0), (72, 'QA', 1, "
        "2.5)");
    Sql("INSERT INTO cadcli (codicli, nomecli, estacli) VALUES (10, 'A', 'QA'), (11, 'B', 'QB'), (12, 'C', 'QX')");
    struct Caso {
        int cliente, empresa;
        bool mpcli;
        int tipo;
        const char* esperado;
    };
    // clang-format off
    const Caso casos[] = {
        {10, 71, false, 0, "18"},   // same state: internal rate
        {11, 71, false, 0, "7"},    // interstate rate
        {10, 71, true,  0, "0"},    // same state, customer's material
        {11, 71, true,  0, "7"},
        {10, 72, true,  0, "0"},    // even in Simples Nacional
        {11, 72, false, 0, "2,5"},  // Simples Nacional: the company's credit rate
        {12, 71, false, 0, ""},     // a state without rates
        {12, 71, false, 3, "4"},    // ... until the hook sets one
    };
    // clang-format on
    Script(32,
           "If Campo.Text = \"\" And Campo.Name = \"12\" And Campo.Descricao = \"71\" And Campo2.Text = \"3\""
           " And Not Campo2.Visivel And Not Campo.Visivel And Campo.Campo = \"900\" Then Campo.Text = \"4\"");
    for (const Caso& c : casos)
        EXPECT_EQ(ModuloProjeto::PegaICMS(ctx->ctx, c.cliente, 900, c.mpcli, c.empresa, c.tipo),
                  QString::fromUtf8(c.esperado))
            << c.cliente << "/" << c.empresa << "/" << c.mpcli;
    // The hook overrides whatever was found.
    Script(32, "If Campo2.Visivel Then Campo.Text = Campo.Text + 1");
    EXPECT_EQ(ModuloProjeto::PegaICMS(ctx->ctx, 10, 900, false, 71, 0), "19");
    EXPECT_EQ(ModuloProjeto::PegaICMS(ctx->ctx, 11, 900, false, 71, 0), "7");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

TEST_F(FichaNucleo, SituacaoAliquotaECodigos)
{
    Sql("INSERT INTO cadsitcli (codigo, inativo, inadimplente, fixo) VALUES (1, 1, 1, 1), (2, 0, 1, 1), (3, 0, 0, 1),"
        " (4, 0, 0, 0)");
    Sql("INSERT INTO cadcli (codicli, nomecli, codsitcli) VALUES (1, 'a', 1), (2, 'b', 2), (3, 'c', 3), (4, 'd', 4),"
        " (5, 'e', 0), (6, 'f', 99), (7, 'g', NULL)");
    const int esperado[] = {0, 3, 2, 1, 0, 0, 0, 0, 0};
    for (int cliente = 1; cliente <= 8; ++cliente)
        EXPECT_EQ(ModuloProjeto::PegaSituacaoCliente(ctx->ctx, cliente), esperado[cliente]) << cliente;

    Sql("DELETE FROM cadclafis WHERE codigo IN ('7308.90', '7308.91')");
    Sql("INSERT INTO cadclafis (codigo, aliqipi) VALUES ('7308.90', 5.2), ('7308.91', NULL)");
    EXPECT_EQ(ModuloProjeto::PegaAliquotaIPI(ctx->ctx, "7308.90"), 5.2);
    EXPECT_EQ(ModuloProjeto::PegaAliquotaIPI(ctx->ctx, "7308.91"), 0);
    EXPECT_EQ(ModuloProjeto::PegaAliquotaIPI(ctx->ctx, "0000"), 0);

    const qint32 n = ModuloProjeto::PegaNovoCodFicha(ctx->ctx);
    EXPECT_GT(n, 0);
    EXPECT_EQ(ModuloProjeto::PegaNovoCodFicha(ctx->ctx), n + 1);
    EXPECT_FALSE(ModuloProjeto::PegaNovoCodigoProduto(ctx->ctx).isEmpty());
}

TEST_F(FichaNucleo, DuplicaFichaReligaALinhas)
{
    ctx->ctx.NomeUsuario = "ANA";
    ctx->ctx.IdUsuario = 7;
    Sql("INSERT INTO cadcli (codicli, nomecli) VALUES (9, 'CLIENTE')");
    Sql("INSERT INTO cadficha (nrorc, cliente, desenho, aprovado, criadopor, id_usu, obs, valorneg) VALUES"
        " (500, 9, 'D''9', 1, 'OUTRO', 3, 'nota', 12.5)");
    Sql("INSERT INTO cadfichadim (nrficha, item, especificacao) VALUES (500, 1, 'largura'), (500, 2, 'altura')");
    // Lines in an order the copy must not follow: a link written before the line it points at.
    const qint64 lkFt = Linha(500, "LK", 0, "lk-ft");
    const qint64 pt1 = Linha(500, "PT", 1, "pt1");
    const qint64 pt2 = Linha(500, "PT", 2, "pt2");
    const qint64 mp = Linha(500, "MP", 3, "mp", pt1);
    const qint64 ag = Linha(500, "AG", 4, "ag", pt2);
    Linha(500, "MZ", 5, "mz", pt1);
    Linha(500, "TT", 6, "tt", pt1, mp); // other kinds keep their values
    Linha(500, "LK", 0, "lk-pj", pt2, ag, "PJ");
    Linha(500, "MP", 7, "mp-solto", 999999);
    Sql(QStringLiteral("UPDATE caditemorc SET autoitempt = %1, codfor = %2, par1 = 'FT' WHERE auto = %3")
            .arg(pt2)
            .arg(mp)
            .arg(lkFt));
    Script(65,
           "DadosADO.ExecutaComando \"UPDATE cadficha SET obs = 'copia de \" & Col(\"Antiga\") & \"/\" & "
           "Col(\"Tela\") & \"' WHERE nrorc = \" & Col(\"Nova\")");

    const qint32 nova = ModuloProjeto::DuplicaFicha(ctx->ctx, 500, 1);
    ASSERT_GT(nova, 0);
    ASSERT_NE(nova, 500);
    EXPECT_EQ(Texto(QStringLiteral("SELECT concat_ws('/', cliente, desenho, aprovado, criadopor, id_usu, obs, valorneg,"
                                   " data IS NOT NULL) FROM cadficha WHERE nrorc = %1")
                        .arg(nova)),
              "9/D`9/0/ANA/7/copia de 500/1/12.5/t")
        << "apostrophes become grave accents in the copy, as the record copy always did";
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(item || especificacao, ',' ORDER BY item) FROM cadfichadim"
                                   " WHERE nrficha = %1")
                        .arg(nova)),
              "1largura,2altura");
    // Each copied line by its label, with the labels of the lines it points at (or the value kept).
    const QString copia = Texto(
        QStringLiteral("SELECT string_agg(concat_ws(':', l.partxt1, coalesce(o.partxt1, l.autoitempt::text, '-'),"
                       " coalesce(m.partxt1, l.codfor::text, '-')), ' ' ORDER BY l.auto) FROM caditemorc l"
                       " LEFT JOIN caditemorc o ON o.auto = l.autoitempt AND o.nrorc = l.nrorc"
                       " LEFT JOIN caditemorc m ON m.auto = l.codfor AND m.nrorc = l.nrorc WHERE l.nrorc = %1")
            .arg(nova));
    EXPECT_EQ(copia,
              QStringLiteral("pt1:-:- pt2:-:- mp:pt1:- ag:pt2:- mp-solto:999999:- lk-ft:pt2:mp mz:pt1:- "
                             "tt:%1:%2 lk-pj:pt2:%3")
                  .arg(pt1)
                  .arg(mp)
                  .arg(ag));
    EXPECT_EQ(Conta("caditemorc", "nrorc = 500"), 9) << "the source is left as it was";
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

TEST_F(FichaNucleo, DuplicaFichaNumaTransacao)
{
    Sql("INSERT INTO cadcli (codicli, nomecli) VALUES (9, 'CLIENTE')");
    Sql("INSERT INTO cadficha (nrorc, cliente) VALUES (600, 9)");
    Linha(600, "PT", 1, "pt");
    Linha(600, "MP", 2, "falha");
    Sql("CREATE OR REPLACE FUNCTION recusa_linha() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " IF NEW.partxt1 = 'falha' AND NEW.nrorc <> 600 THEN RAISE EXCEPTION 'linha recusada'; END IF;"
        " RETURN NEW; END $$");
    Sql("CREATE TRIGGER trg_recusa_linha BEFORE INSERT ON caditemorc FOR EACH ROW EXECUTE FUNCTION recusa_linha()");
    const qint32 antes = ModuloProjeto::PegaNovoCodFicha(ctx->ctx);
    EXPECT_THROW(ModuloProjeto::DuplicaFicha(ctx->ctx, 600, 0), ErroSistema);
    EXPECT_EQ(Conta("cadficha", QStringLiteral("nrorc = %1").arg(antes + 1)), 0) << "no half copy";
    EXPECT_EQ(Conta("caditemorc", "nrorc <> 600"), 0);
    EXPECT_FALSE(db->TransacaoAtiva());
    EXPECT_EQ(ModuloProjeto::PegaNovoCodFicha(ctx->ctx), antes + 2) << "the copy's number stays used";
    Sql("DROP TRIGGER trg_recusa_linha ON caditemorc");
    ctx->dialogos.caixas.clear();

    // A missing source: the message, the hook, and a number all the same.
    Script(65,
           "DadosADO.ExecutaComando \"INSERT INTO cadficha (nrorc, obs) VALUES (\" & Col(\"Nova\") & \", '\" & "
           "Col(\"Antiga\") & \"')\"");
    const qint32 nova = ModuloProjeto::DuplicaFicha(ctx->ctx, 601, 2);
    EXPECT_EQ(nova, antes + 3);
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{"Orçamento não encontrado."});
    EXPECT_EQ(Texto(QStringLiteral("SELECT obs FROM cadficha WHERE nrorc = %1").arg(nova)), "601");
}

// The drawing's picture: a JPEG stored and read back at the asked size, a second one in its place,
// a text file named .jpg and a picture over 10 MB refused with nothing written.
TEST_F(FichaNucleo, IconeDoDesenhoGravadoELido)
{
    Sql("DELETE FROM cadicone");
    semente->ParametrosTez({{"UsarDesenhoRevisao", 0}});
    QTemporaryDir pasta;
    QImage vermelha(40, 20, QImage::Format_RGB32);
    vermelha.fill(QColor(255, 0, 0));
    ASSERT_TRUE(vermelha.save(pasta.filePath("a.jpg"), "JPG"));
    QImage azul(20, 20, QImage::Format_RGB32);
    azul.fill(QColor(0, 0, 255));
    ASSERT_TRUE(azul.save(pasta.filePath("b.jpg"), "JPG"));
    {
        QFile f(pasta.filePath("texto.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nao sou imagem");
    }
    {
        QFile f(pasta.filePath("grande.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(12 * 1024 * 1024, '\0'));
    }
    EXPECT_TRUE(ModuloProjeto::CarregaIconePicture(ctx->ctx, 5, "AB'12", "A", 1500).isNull()) << "no picture yet";
    ASSERT_TRUE(SalvaIconeArquivoDesenho(*db, pasta.filePath("a.jpg"), 5, "AB'12", "A"));
    const QImage lida = ModuloProjeto::CarregaIconePicture(ctx->ctx, 5, "AB'12", "A", 1500);
    ASSERT_FALSE(lida.isNull());
    EXPECT_EQ(lida.width(), 100) << "1500 twips";
    EXPECT_GT(qRed(lida.pixel(50, 50)), 200);
    ASSERT_TRUE(SalvaIconeArquivoDesenho(*db, pasta.filePath("b.jpg"), 5, "AB'12", "A"));
    EXPECT_EQ(Conta("cadicone"), 1) << "the second picture replaces the first";
    EXPECT_GT(qBlue(ModuloProjeto::CarregaIconePicture(ctx->ctx, 5, "AB'12", "A", 1500).pixel(50, 50)), 200);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
    EXPECT_FALSE(SalvaIconeArquivoDesenho(*db, pasta.filePath("texto.jpg"), 5, "AB'12", "A"));
    EXPECT_FALSE(SalvaIconeArquivoDesenho(*db, pasta.filePath("grande.jpg"), 6, "X", ""));
    EXPECT_EQ(ctx->dialogos.Textos(),
              (QStringList{"O arquivo \"texto.jpg\" não é uma imagem que possa ser lida e não foi gravado.",
                           "A imagem \"grande.jpg\" tem mais de 10 MB e não foi gravada."}));
    EXPECT_EQ(Conta("cadicone"), 1);
    EXPECT_GT(qBlue(ModuloProjeto::CarregaIconePicture(ctx->ctx, 5, "AB'12", "A", 1500).pixel(50, 50)), 200);
}

TEST_F(FichaNucleo, AddArquivoManualAutomaticoEComApostrofo)
{
    Sql("INSERT INTO cadcli (codicli, nomecli) VALUES (5, 'CLIENTE')");
    Sql("INSERT INTO cadficha (nrorc, cliente, desenho) VALUES (1, 5, 'D-1')");
    const QString caminho = QStringLiteral("\\clientes\\o'brien\\D-1.dxf");
    auto linhas = [&] {
        return Texto("SELECT string_agg(concat_ws('|', desenho, revisao, caminho, descricao, mntinsercao IS NOT NULL),"
                     " ' ' ORDER BY auto) FROM caddesenho");
    };
    ModuloProjeto::AddArquivo(ctx->ctx, 5, "D-1", "A", "corte", caminho, 0, true);
    EXPECT_EQ(linhas(), "D-1|A|\\clientes\\o'brien\\D-1.dxf|corte|t");
    ModuloProjeto::AddArquivo(ctx->ctx, 5, "D-1", "A", "corte", caminho, 0, false);
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty()) << "an automatic caller is told nothing";
    ModuloProjeto::AddArquivo(ctx->ctx, 5, "D-1", "B", "outro", caminho, 0, true);
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{"Arquivo já na lista"});
    EXPECT_EQ(Conta("caddesenho"), 1);

    // By revision, another revision of the same path is another link.
    semente->ParametrosTez({{"UsarDesenhoRevisao", 1}});
    ModuloProjeto::AddArquivo(ctx->ctx, 5, "D-1", "B", "rev B", caminho, 0, true);
    EXPECT_EQ(Conta("caddesenho"), 2);
    // A row given is updated; its revision only while drawings go without revisions.
    const int id = Valor("SELECT max(auto) FROM caddesenho").toInt();
    ModuloProjeto::AddArquivo(ctx->ctx, 5, "D-1", "C", "nova", "\\x.dxf", id, false);
    EXPECT_EQ(Texto(QStringLiteral("SELECT concat_ws('|', revisao, caminho, descricao) FROM caddesenho WHERE auto = %1")
                        .arg(id)),
              "B|\\x.dxf|nova");
    semente->ParametrosTez({{"UsarDesenhoRevisao", 0}});
    ModuloProjeto::AddArquivo(ctx->ctx, 5, "D-1", "C", "nova", "\\x.dxf", id, false);
    EXPECT_EQ(Texto(QStringLiteral("SELECT revisao FROM caddesenho WHERE auto = %1").arg(id)), "C");
    EXPECT_EQ(ctx->dialogos.Textos().size(), 1);
}

class ProjetosFalsos : public ProjetosFicha {
public:
    bool JanelaAberta() override { return true; }
    bool NovaFicha() override { return false; }
    qint32 ItemRaizSelecionado() override { return 0; }
    double MargemMinimaProjeto() override { return 0; }
    bool Add_Orc(qint32 NrOrc, qint32 IdProOrc) override
    {
        pedidos << QStringLiteral("%1/%2").arg(NrOrc).arg(IdProOrc);
        return true;
    }
    void MostraIguais() override {}
    void AtualizaProjetoItem() override {}
    QStringList pedidos;
};

TEST_F(FichaNucleo, ExclusaoEProjeto)
{
    Sql("INSERT INTO cadficha (nrorc, criadopor) VALUES (1, 'ANA'), (2, NULL)");
    ctx->ctx.NomeUsuario = "ANA";
    EXPECT_TRUE(ModuloProjeto::PermiteExcluirFicha(ctx->ctx, 2)) << "without the special permission any sheet";
    ctx->ctx.BloqueiaAltFichaOutroUsu = true;
    EXPECT_TRUE(ModuloProjeto::PermiteExcluirFicha(ctx->ctx, 1));
    EXPECT_FALSE(ModuloProjeto::PermiteExcluirFicha(ctx->ctx, 2));
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{"Não é permitido excluir ficha técnica criada por outro usuario."});

    ctx->dialogos.caixas.clear();
    EXPECT_FALSE(ModuloProjeto::AddOrcProjeto(ctx->ctx, 1, 0));
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{"Disponível quando o módulo Projetos for instalado."});
    auto projetos = std::make_shared<ProjetosFalsos>();
    ctx->ctx.Servicos().Registra<ProjetosFicha>(projetos);
    EXPECT_TRUE(ModuloProjeto::AddOrcProjeto(ctx->ctx, 1, 44));
    EXPECT_EQ(projetos->pedidos, QStringList{"1/44"});
}

} // namespace
