// Quote line pricing in decimal, the freight of a quote and its spread over the open lines.
#include "SuiteOrcamento.h"

#include "commercial/orcamentos/ClsOrcItem.h"
#include "commercial/orcamentos/ModuloOrcamento.h"
#include "core/base/ConfiguracaoUsuario.h"

#include <QSettings>

#include <vector>

namespace {

// Prices quote lines in the test database and reads the stored columns back. Tests set rows up
// from "column=value" texts, run ClsOrcItem or ModuloOrcamento on them, and compare the table
// rather than the object, so a value that is calculated but not saved fails.
class PrecoOrcamento : public SuiteOrcamento {
protected:
    // Every column of a line that the named ones list, compared as numbers.
    void Confere(int linha, const QString& esperado, const QString& caso)
    {
        // Pairs are split at spaces and then at "=", so an expected value can hold neither. The
        // left side goes straight into the SELECT and must be a column name of cadorctezitem.
        for (const QString& par : esperado.split(' ', Qt::SkipEmptyParts)) {
            const QString coluna = par.section('=', 0, 0);
            const double valor =
                Valor(QStringLiteral("SELECT %1 FROM cadorctezitem WHERE auto = %2").arg(coluna).arg(linha))
                    .toString()
                    .toDouble();
            // The tolerance of 1e-7 only absorbs the conversion to double. A last stored digit
            // that differs, such as 33.333334 for 33.333333, is off by 1e-6 and still fails.
            EXPECT_NEAR(valor, par.section('=', 1).toDouble(), 1e-7)
                << qPrintable(caso) << ", linha " << linha << ": " << qPrintable(coluna);
        }
    }
};

// The worked example: cost 100, margins 20 and 5, ICMS 12 and PIS/COFINS 9.25.
const char* const kExemplo = "custo=100 permargemprog=20 pernegociacao=5 pericms=12 perpiscofins=9.25";

// Every value the save writes, with the ones that must stay as they were.
const char* const kExemploSalvo =
    "precobruto=133.33 perpiscofinsajuste=8.14 vlrvenda=166.95 vlricms=20.034 vlrpiscofinsajuste=13.58973"
    " preconet=133.33 lucro=33.33 margem=24.998 vlrnegociacao=6.6665 vlrmargemprog=26.666 vlrpiscofins=15.442875"
    " vlrirpjcsll=0 vlrencargosfin=0 vlrgarantia=0 vlrcomissao=0 vlrdifal=0 vlrseguro=0"
    " custo=100 permargemprog=20 pernegociacao=5 pericms=12 perpiscofins=9.25 vlrfrete=0 perfrete=0";

// Prices are rounded at each step. For the worked example the gross is 100 / (1 - 0.25) = 133.33,
// the adjusted PIS/COFINS is 9.25 * (1 - 0.12) = 8.14, and the sale price is 133.33 / (1 - 0.12 -
// 0.0814) = 166.95. Going back, 166.95 less 20.034 and 13.58973 gives the net 133.33, the profit
// 33.33 and the margin 33.33 / 133.33 = 24.998, not the 25 asked for.
TEST_F(PrecoOrcamento, TabelaDeCasos)
{
    // One row of the table. With all charges the freight joins the cost, (50 + 2.5) / 0.9 = 58.33,
    // and the charges add up to 29.273 %, so the price is 58.33 / 0.70727 = 82.47. The net 65.16
    // leaves out ICMS and PIS/COFINS only, while the profit also loses the other 8.28 %: 58.33 -
    // 52.5 = 5.83, a margin of 9.995 on 58.33.
    struct Caso {
        const char* nome;
        // Decimal places for prices: the same line gives a gross of 133.33 with 2 and 133.333 with
        // 3. The adjusted rate and the margin do not follow it and keep three places even with 2,
        // as in 24.998.
        int casas;
        const char* orcamento;             // quote columns
        // Margins that reach 100 % together are left out of the gross: 80 + 30 keeps it at the
        // cost of 100, though 80 and 30 are still written as their values. A negative margin
        // counts as zero, so -5 with 5 gives 100 / 0.95 = 105.26 and not 100.
        std::vector<const char*> linhas;   // line columns
        // M leaves vlrvenda alone and works downwards: at ICMS 18 the adjusted rate is 9.25 * 0.82
        // = 7.585, the net 166.95 - 30.051 - 12.663 = 124.24 and the margin 24.24 / 124.24 =
        // 19.511. R weighs each line by unit cost over the sum A of cost times open quantity: A =
        // 10 * 4 + 30 * 2 = 100, so the shares are 0.1 and 0.3, and 10 * 4 + 30 * 2 returns the
        // whole freight of 100.
        char operacao;                     // P price from margins, M margin at the kept price, R spread the freight
        // Runs parallel to linhas: entry i is checked against line i, so there must be at least as
        // many entries as lines.
        std::vector<const char*> esperado; // per line
    };
    // clang-format off
    const Caso casos[] = {
        {"exemplo", 2, "", {kExemplo}, 'P', {kExemploSalvo}},
        {"três casas", 3, "", {kExemplo}, 'P',
         {"precobruto=133.333 vlrvenda=166.958 preconet=133.333 lucro=33.333 margem=25"}},
        {"todos os encargos", 2, "",
         {"custo=50 vlrfrete=2.5 permargemprog=10 pericms=18 perpiscofins=3.65 perirpjcsll=2.28 perencargosfin=1.5"
          " pergarantia=1 percomissao=3 perseguro=0.5"}, 'P',
         {"precobruto=58.33 perpiscofinsajuste=2.993 vlrvenda=82.47 preconet=65.16 lucro=5.83 margem=9.995"
          " vlricms=14.8446 vlrpiscofins=3.010155 vlrirpjcsll=1.880316 vlrencargosfin=1.23705 vlrgarantia=0.8247"
          " vlrcomissao=2.4741 vlrseguro=0.41235 vlrmargemprog=5.833 vlrnegociacao=0"}},
        // In doubles 10.005 is just below the half: gross 10.00 and margin 0.
        {"meio centavo", 2, "", {"custo=10.005"}, 'P',
         {"precobruto=10.01 vlrvenda=10.01 preconet=10.01 lucro=0.01 margem=0.1"}},
        {"margens somam 110", 2, "",
         {"custo=100 permargemprog=80 pernegociacao=30 pericms=12 perpiscofins=9.25"}, 'P',
         {"precobruto=100 vlrvenda=125.22 margem=0 lucro=0 vlrmargemprog=80 vlrnegociacao=30"}},
        {"margem negativa", 2, "",
         {"custo=100 permargemprog=-5 pernegociacao=5 pericms=12 perpiscofins=9.25"}, 'P',
         {"precobruto=105.26 vlrnegociacao=5.263 vlrmargemprog=0"}},
        // The adjustment loaded for ICMS 12 follows the new rate.
        {"preço mantido, ICMS 12 para 18", 2, "",
         {"custo=100 permargemprog=20 pernegociacao=5 pericms=18 perpiscofins=9.25 perpiscofinsajuste=8.14"
          " vlrvenda=166.95"}, 'M',
         {"perpiscofinsajuste=7.585 vlrvenda=166.95 preconet=124.24 lucro=24.24 margem=19.511 vlricms=30.051"
          " precobruto=133.33"}},
        {"custo zero", 2, "", {"custo=0"}, 'M', {"lucro=0 margem=0 preconet=0 precobruto=0"}},
        {"rateio 10/30", 2, "valorfrete=100",
         {"custo=10 qtd=4 qtdemaberto=4 vlrvenda=30 pericms=12 perpiscofins=9.25",
          "custo=30 qtd=2 qtdemaberto=2 vlrvenda=60"}, 'R',
         {"perfrete=0.1 vlrfrete=10 preconet=23.96 lucro=3.96 margem=16.528 perpiscofinsajuste=8.14",
          "perfrete=0.3 vlrfrete=30 lucro=0 margem=0"}},
        {"rateio em três", 2, "valorfrete=100",
         {"custo=1 qtdemaberto=1", "custo=1 qtdemaberto=1", "custo=1 qtdemaberto=1"}, 'R',
         {"vlrfrete=33.333333", "vlrfrete=33.333333", "vlrfrete=33.333333"}},
        // A = 0, and a line without open quantity keeps its freight.
        {"custos zero", 2, "valorfrete=100",
         {"custo=0 qtdemaberto=3 perfrete=0.5 vlrfrete=7", "custo=0 qtdemaberto=1",
          "custo=5 qtdemaberto=0 perfrete=0.2 vlrfrete=9"}, 'R',
         {"perfrete=0 vlrfrete=0", "perfrete=0 vlrfrete=0", "perfrete=0.2 vlrfrete=9"}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        Esvazia("cadorctezitem, cadorctez", true);
        // Must be set before the pricing below, which rounds to it. Each case sets it again, so
        // the three places of one case do not reach the next.
        ctx->ctx.CasasDecimaisOrc = c.casas;
        const int orc = Orcamento(QString::fromUtf8(c.orcamento));
        std::vector<int> linhas;
        for (const char* l : c.linhas)
            linhas.push_back(Linha(orc, QString::fromUtf8(l)));
        if (c.operacao == 'R') {
            // Works on the stored lines of the whole quote and saves them itself, so no ClsOrcItem
            // is needed here. It also recalculates the margin at the kept price: 30 less the taxes
            // is 23.96, less cost 10 and freight 10 leaves 3.96.
            ModuloOrcamento::RateiaFrete(ctx->ctx, orc);
        } else {
            for (int l : linhas) {
                ClsOrcItem item(ctx->ctx);
                item.CarregaDados(l);
                // A key that was not found leaves Auto() at 0. Stopping here keeps a failed load
                // from showing up as wrong prices.
                ASSERT_EQ(item.Auto(), l);
                if (c.operacao == 'P')
                    ASSERT_TRUE(item.CalculaPreco()) << c.nome;
                else
                    item.CalculaMargem();
                // Both calculations change only the object; without this call Confere would read
                // the values the line was inserted with.
                item.Salva();
            }
        }
        // The check waits until every line is done, because the spread changes all open lines of
        // the quote in one call.
        for (size_t i = 0; i < linhas.size(); ++i)
            Confere(linhas[i], QString::fromUtf8(c.esperado[i]), QString::fromUtf8(c.nome));
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

// The limit applies to the sum with the adjusted PIS/COFINS, not the nominal rate: 50 + 40 + 20 *
// (1 - 0.5) is exactly 100 and is refused, since the divisor would be zero.
TEST_F(PrecoOrcamento, EncargosDeCemPorCentoRecusados)
{
    const int orc = Orcamento();
    Linha(orc, "custo=1");
    Linha(orc, "custo=1");
    // Third line of the quote, so the message has to name item 3 and not the key of the row. The
    // price 7 and gross 3 are marks that a refused calculation must leave in place.
    const int l = Linha(orc, "custo=100 pericms=50 percomissao=40 perpiscofins=20 vlrvenda=7 precobruto=3");
    ClsOrcItem item(ctx->ctx);
    item.CarregaDados(l);
    EXPECT_FALSE(item.CalculaPreco());
    ASSERT_EQ(ctx->dialogos.Textos(), QStringList{"A soma dos impostos e encargos do item 3 deve ser menor que 100%."});
    // The object keeps what it had; the row was not written.
    EXPECT_EQ(item.VlrVenda, 7);
    EXPECT_EQ(item.PrecoBruto, 3);
    EXPECT_EQ(item.PerPisCofinsAjuste, 0);
    Confere(l, "vlrvenda=7 precobruto=3 perpiscofinsajuste=0 margem=0", "recusado");

    // Just below 100 % prices.
    Sql(QStringLiteral("UPDATE cadorctezitem SET percomissao = 39.99 WHERE auto = %1").arg(l));
    // Loads the same object again to pick up the changed rate. The sum is now 50 + 39.99 + 10 =
    // 99.99, so the cost of 100 is divided by 0.0001 and gives 1000000.
    item.CarregaDados(l);
    EXPECT_TRUE(item.CalculaPreco());
    // Still the one box of the refusal: the second calculation adds none.
    EXPECT_EQ(ctx->dialogos.caixas.size(), 1);
    EXPECT_EQ(item.PerPisCofinsAjuste, 10);
    EXPECT_EQ(item.VlrVenda, 1000000);

    // A key that no longer exists: nothing loaded, nothing saved.
    ClsOrcItem perdido(ctx->ctx);
    perdido.CarregaDados(999);
    EXPECT_EQ(perdido.Auto(), 0);
    perdido.VlrVenda = 5;
    // With Auto() at 0 the save must neither insert a row nor update another one; the count over
    // the whole table covers both.
    perdido.Salva();
    EXPECT_EQ(Valor("SELECT count(*) FROM cadorctezitem WHERE vlrvenda = 5").toInt(), 0);
}

// Follows the freight from the plain calculation to the stored quote and on to its lines. The
// order matters: RateiaFrete spreads the stored valorfrete, so AtualizaFreteOrcamento has to run
// before it.
TEST_F(PrecoOrcamento, FreteDoOrcamento)
{
    // The rules are tried in order: recipient pays, special value, then distance times cost per
    // km, doubled for both ways. So 120 * 2.5 is 300 one way and 600 both ways, and the first row
    // gives 0 although it has a special value.
    struct Caso {
        bool destinatario, especial;
        double vlrEspecial, distancia, custoKm;
        bool idaVolta;
        double esperado;
    };
    // clang-format off
    const Caso casos[] = {
        {true,  true,  350, 120, 2.5, true,  0},     // the recipient pays
        {false, true,  350, 120, 2.5, true,  350},   // special value, whatever the distance
        {false, false, 350, 120, 2.5, true,  600},   // both ways
        {false, false, 350, 120, 2.5, false, 300},
        {false, false, 0,   10.5, 0.333, false, 3.5}, // 3.4965 at two places
    };
    // clang-format on
    for (const Caso& c : casos)
        EXPECT_EQ(ModuloOrcamento::CalculaFrete(ctx->ctx, c.destinatario, c.especial, c.vlrEspecial, c.distancia,
                                                c.custoKm, c.idaVolta),
                  c.esperado)
            << c.destinatario << c.especial << c.idaVolta;

    // The stored freight takes the current cost per km.
    semente->ParametrosTez({{"OrcCustoKM", 2.5}, {"OrcSeguro", 0.8}});
    // The cost of 9 on the quote is out of date on purpose: using it would give 120 * 9 * 2 = 2160
    // instead of 600.
    const int orc = Orcamento("distanciafrete=120 cobraridavolta=1 custokm=9");
    // Here the recipient pays. The cost per km is refreshed all the same, but the freight stays 0
    // despite the distance.
    const int dest = Orcamento("distanciafrete=120 frete=1");
    ModuloOrcamento::AtualizaFreteOrcamento(ctx->ctx, orc);
    ModuloOrcamento::AtualizaFreteOrcamento(ctx->ctx, dest);
    // A key without a quote must pass quietly and leave the two quotes above as they are.
    ModuloOrcamento::AtualizaFreteOrcamento(ctx->ctx, 999);
    EXPECT_EQ(Texto(QStringLiteral("SELECT custokm || '/' || valorfrete FROM cadorctez WHERE auto = %1").arg(orc)),
              "2.500000/600.000000");
    EXPECT_EQ(Texto(QStringLiteral("SELECT custokm || '/' || valorfrete FROM cadorctez WHERE auto = %1").arg(dest)),
              "2.500000/0.000000");

    // The spread gives every open line the insurance of an issuer-paid freight, none otherwise.
    const int a = Linha(orc, "custo=10 qtdemaberto=1 perseguro=3");
    const int b = Linha(dest, "custo=10 qtdemaberto=1 perseguro=3");
    const int fechada = Linha(dest, "custo=10 qtdemaberto=0 perseguro=3");
    ModuloOrcamento::RateiaFrete(ctx->ctx, orc);
    ModuloOrcamento::RateiaFrete(ctx->ctx, dest);
    // The only open line carries the whole cost, so its share is 10 / 10 = 1 and it takes all 600.
    // The insurance changes from 3 to the parameter's 0.8.
    Confere(a, "perseguro=0.8 vlrfrete=600 perfrete=1", "emitente");
    // The share is still 1; only the freight it multiplies is 0.
    Confere(b, "perseguro=0 vlrfrete=0 perfrete=1", "destinatário");
    Confere(fechada, "perseguro=3 perfrete=0", "sem quantidade em aberto");
}

// Each percentage has its own chain of sources, and the seeded numbers differ within a chain so
// that the result tells which source answered.
TEST_F(PrecoOrcamento, PercentuaisDoOrcamento)
{
    // PIS and COFINS are added to 9.25. The NULL CSLL has to count as zero, or the sum with IRPJ
    // would not be 1.2.
    Sql("UPDATE cademp SET perpis = 1.65, percofins = 7.6, empirpj = 1.2, empcsll = NULL, empest = 'QA' WHERE codigo = "
        "1");
    // Leaves QA with a single row and QB with none, so customer 2 has no state rate and falls back
    // to the user's setting.
    Sql("DELETE FROM cadest WHERE descricao IN ('QA', 'QB')");
    Sql("INSERT INTO cadest (descricao, icms, icmsinterno) VALUES ('QA', 12, 18)");
    Sql("UPDATE cadcli SET estacli = 'QA', vendedor = 2 WHERE codicli = 1");
    Sql("UPDATE cadcli SET estacli = 'QB', vendedor = NULL WHERE codicli = 2");
    Sql("UPDATE cadpra SET percencargoorctez = 2.5 WHERE codprazo = 1");
    Sql("INSERT INTO cadven (codigo, comissao) VALUES (1, 4), (2, 6)");
    // The commission 2.46 is not a one-decimal number, so the 2.5 expected further down proves the
    // rounding. TipoProducao 0 together with ComissaoPorMaquina 1 is what brings the salesmen into
    // play.
    semente->ParametrosTez({{"OrcGarantia", 1.5},
                            {"OrcSeguro", 0.7},
                            {"OrcComissao", 2.46},
                            {"TipoProducao", 0},
                            {"ComissaoPorMaquina", 1}});
    // User settings live outside the database tables, so they are removed by hand at the end of
    // the test.
    ConfiguracaoUsuario::Grava("VadrenkII", "Orcamento", "ICMS", 11);
    ConfiguracaoUsuario::Grava("VadrenkII", "Orcamento", "Comissao", 3);

    struct Caso {
        const char* orcamento;
        double icms, comissao, seguro;
    };
    // clang-format off
    const Caso casos[] = {
        {"vendedor=1",                     18, 4, 0.7},  // the quote's salesman, same state
        {"frete=1",                        18, 6, 0},    // the customer's salesman; recipient pays
        {"cliente=2",                      11, 3, 0.7},  // no state rate: the user's ICMS; the user's commission
    };
    // clang-format on
    for (const Caso& c : casos) {
        const ModuloOrcamento::PercentuaisOrcamento p = ModuloOrcamento::LePercentuais(ctx->ctx,
                                                                                       Orcamento(c.orcamento));
        // Stops before the comparisons, which mean nothing for a quote that was not read.
        ASSERT_TRUE(p.Encontrado);
        EXPECT_EQ(p.PerICMS, c.icms) << c.orcamento;
        EXPECT_EQ(p.PerComissao, c.comissao) << c.orcamento;
        EXPECT_EQ(p.PerSeguro, c.seguro) << c.orcamento;
        EXPECT_EQ(p.PerPisCofins, 9.25);
        EXPECT_EQ(p.PerIRPJCSLL, 1.2);
        EXPECT_EQ(p.PerGarantia, 1.5);
    }
    // Only term 1 was given a charge of 2.5 above, so term 2 yields 0.
    EXPECT_EQ(ModuloOrcamento::LePercentuais(ctx->ctx, Orcamento("codpra=2")).PerEncargosFin, 0);
    EXPECT_EQ(ModuloOrcamento::LePercentuais(ctx->ctx, Orcamento()).PerEncargosFin, 2.5);
    // Encontrado is what tells a missing quote from one whose percentages are all zero.
    EXPECT_FALSE(ModuloOrcamento::LePercentuais(ctx->ctx, 999).Encontrado);

    // Without salesmen in plastics the parameter with one decimal.
    semente->ParametrosTez({{"TipoProducao", 1}});
    EXPECT_EQ(ModuloOrcamento::LePercentuais(ctx->ctx, Orcamento("cliente=2")).PerComissao, 2.5);
    semente->ParametrosTez({{"TipoProducao", 0}, {"ComissaoPorMaquina", 0}});
    // Switching off ComissaoPorMaquina is enough on its own to ignore the user's commission of 3
    // and use 2.46 rounded to 2.5.
    EXPECT_EQ(ModuloOrcamento::LePercentuais(ctx->ctx, Orcamento("cliente=2")).PerComissao, 2.5);
    ConfiguracaoUsuario::Abre("VadrenkII")->remove("Orcamento/ICMS");
    ConfiguracaoUsuario::Abre("VadrenkII")->remove("Orcamento/Comissao");
}

// A manual line takes its defaults from the parameters and stays unpriced, with price and margin
// 0. Its insurance is the plain 0.7 even though the recipient pays the freight here.
TEST_F(PrecoOrcamento, LinhaManual)
{
    semente->ParametrosTez({{"OrcSeguro", 0.7}, {"ClaFis", "7308.90"}, {"OrcGarantia", 2}});
    const int orc = Orcamento("frete=1");
    // Item 4 is the quote's only line: the new one must become 5, the highest number plus one, and
    // not 2 from counting.
    Linha(orc, "item=4");
    const int l = ModuloOrcamento::AdicionaItemManual(ctx->ctx, orc, QString(), "D-9", "B", "CHAPA", 3, 12.5);
    ASSERT_GT(l, 0);
    // concat_ws skips NULLs, hence the coalesce: the empty product code is stored as NULL and
    // shows as "-". The quantity 3 goes into both qtd and qtdemaberto, so the whole line starts
    // open.
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT concat_ws('/', item, coalesce(codpro, '-'), desenho, revisao, descricao, custo,"
                             " qtd, qtdemaberto, manual, codclafis, perseguro, pergarantia, vlrvenda, margem)"
                             " FROM cadorctezitem WHERE auto = %1")
                  .arg(l)),
        "5/-/D-9/B/CHAPA/12.500000/3/3/1/7308.90/0.7/2/0.000000/0");
    // An unknown quote gives key 0, and without a message box, as the next check shows.
    EXPECT_EQ(ModuloOrcamento::AdicionaItemManual(ctx->ctx, 999, QString(), "D", "", "X", 1, 1), 0);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

} // namespace
