// The formula object bound to the lines of sheets and service orders, on the run's server.
#include "SuiteFormulas.h"
#include "core/base/vbscript/InterpretadorVB.h"
#include "sheets/formulas/ClsFormula.h"

#include <QSignalSpy>

using namespace ModuloFormatoCalculo;

namespace {

// Drives one ClsFormula at a time through Carrega, DefineValor and Salva against real tables, then
// reads the stored row back as one text. The third argument of Carrega picks the target: true
// writes to caditemorc, false to cadositem. The products seeded in SetUp supply the thickness,
// coefficient and price that the expected numbers rest on. Reading Caixas() also empties it, so
// each read covers only the boxes shown since the read before.
class FormulasLinhasTeste : public SuiteFormulas {
protected:
    void SetUp() override
    {
        // The base set-up must come first: the updates and inserts below run on what it prepares.
        SuiteFormulas::SetUp();
        // the built-in sheet formula, used bound to lines
        Sql("UPDATE tb_formula SET modogrid = 1 WHERE codigo = 0");
        // CH3 is 3 thick at 12.5 and CH4 is 4 thick at 2, both with coefficient 7.85. Changing any
        // of these changes the expected results of nearly every test here.
        Produto("CH3", {{"tipoproduto", 1}, {"altura", 3}, {"coeficiente", 7.85}, {"avista", 12.5}});
        Produto("CH4", {{"tipoproduto", 3}, {"altura", 4}, {"coeficiente", 7.85}, {"avista", 2}});
        // positions that service-order lines belong to
        Sql("INSERT INTO cados (nrserv) VALUES (1)");
        // OVERRIDING SYSTEM VALUE lets the insert fix the identity values, because the tests pass
        // 9 and 31 literally to Carrega as the owning position.
        Sql("INSERT INTO cadpos (auto, nrserv) OVERRIDING SYSTEM VALUE VALUES (9, 1), (31, 1)");
    }
    // concat_ws skips nulls, so a null column shortens the text instead of leaving an empty slot.
    // par9 is listed before par6 to keep the four parameters together, followed by result, value
    // and unit cost.
    QString Linha(int autoLinha)
    {
        return Texto(
            QStringLiteral("SELECT concat_ws('|', nrorc, tipo, par1, par2, par3, par4, par5, par9, par6, par7, "
                           "par8) FROM caditemorc WHERE auto = %1")
                .arg(autoLinha));
    }
};

TEST_F(FormulasLinhasTeste, NovaLinhaLePadroesDoProdutoEGravaUmaVez)
{
    ClsFormula f(ctx->ctx);
    // The spies are attached before Carrega, because loading already emits Change once.
    QSignalSpy mudou(&f, &ClsFormula::Change), antes(&f, &ClsFormula::AntesInserir),
        inseriu(&f, &ClsFormula::AposInserir), salvou(&f, &ClsFormula::AposSalvar);
    // Row number 0 means a new line; 77 is the sheet it will belong to.
    f.Carrega(0, "CH3", true, 0, 77);
    EXPECT_EQ(mudou.count(), 1);
    ASSERT_EQ(f.Count(), 4);
    EXPECT_EQ(f.FormulaGrid(), "( Espessura(mm) * Largura(mm) * Comprimento(mm) * Peso Especifico ) / 1000000");
    // The product supplies thickness and coefficient, so these two are read-only, while width and
    // length start empty and keep CamposValidos false.
    EXPECT_EQ(f.CampoIndex(1)->Valor(), "3");
    EXPECT_TRUE(f.CampoIndex(1)->SomenteLeitura);
    EXPECT_EQ(f.CampoIndex(4)->Valor(), "7,85");
    EXPECT_FALSE(f.CampoIndex(2)->SomenteLeitura);
    EXPECT_FALSE(f.CamposValidos());
    EXPECT_DOUBLE_EQ(f.VlrCusto(), 12.5);
    EXPECT_TRUE(f.Novo());

    f.Salva(); // parameters missing: nothing
    EXPECT_EQ(Conta("caditemorc"), 0);

    f.DefineValor("Ds_Par2", "1000", false);
    f.DefineValor("Ds_Par3", "2000", true);
    // 3 x 1000 x 2000 x 7.85 / 1000000 = 47.1, shown with three decimals; 47.1 x 12.5 = 588.75 is
    // the value.
    EXPECT_EQ(f.Resultado(), "47,100");
    EXPECT_DOUBLE_EQ(f.VlrUnit(), 588.75);
    f.Salva();
    ASSERT_EQ(inseriu.count(), 1);
    EXPECT_EQ(antes.count(), 1);
    ASSERT_GT(f.Auto(), 0);
    EXPECT_EQ(Linha(f.Auto()), "77|MP|CH3|0|3|1000|2000|7.85|47.1|588.75|12.5");

    // a second save updates the row it inserted
    f.DefineValor("Ds_Par2", "500", true);
    // Salva now finds the row number kept from the insert. Two saves give one AposInserir and one
    // AposSalvar, so the two signals do not both fire on each save.
    f.Salva();
    EXPECT_EQ(Conta("caditemorc"), 1);
    EXPECT_EQ(salvou.count(), 1);
    EXPECT_EQ(inseriu.count(), 1);
    // Half the width gives 23.55, and 23.55 x 12.5 = 294.375 is stored rounded to 294.38.
    EXPECT_EQ(Linha(f.Auto()), "77|MP|CH3|0|3|500|2000|7.85|23.55|294.38|12.5");

    // loading the line again reads its own columns
    ClsFormula g(ctx->ctx);
    g.Carrega(0, "CH3", true, f.Auto(), 77);
    EXPECT_FALSE(g.Novo());
    EXPECT_EQ(g.CampoIndex(2)->Valor(), "500");
    // A loaded result is shown as stored, "23,55", without the three decimals a fresh calculation
    // gives.
    EXPECT_EQ(g.Resultado(), "23,55");
    EXPECT_DOUBLE_EQ(g.VlrUnit(), 294.38);
    EXPECT_TRUE(g.CampoIndex(4)->SomenteLeitura);
    EXPECT_TRUE(g.CamposValidos());
    EXPECT_TRUE(Caixas().isEmpty());
}

TEST_F(FormulasLinhasTeste, TipoDaNovaLinhaDaFicha)
{
    // clang-format off
    struct Caso { const char* produto; int desativaMP; const char* tipo; };
    // A product of type 1 becomes MP and one of type 3 becomes AG; with DesativaMP at 1 the type 1
    // product becomes AG as well.
    const Caso casos[] = {{"CH3", 0, "MP"}, {"CH4", 0, "AG"}, {"CH3", 1, "AG"}};
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.produto) + " " + std::to_string(c.desativaMP));
        semente->ParametrosTez({{"DesativaMP", c.desativaMP}});
        ClsFormula f(ctx->ctx);
        f.Carrega(0, c.produto, true, 0, 5);
        // Both open dimensions must be filled, or Salva would insert nothing and there would be no
        // type to read.
        f.DefineValor("Ds_Par2", "10", false);
        f.DefineValor("Ds_Par3", "10", true);
        f.Salva();
        EXPECT_EQ(Texto(QStringLiteral("SELECT tipo FROM caditemorc WHERE auto = %1").arg(f.Auto())), c.tipo);
    }
}

TEST_F(FormulasLinhasTeste, LinhaDaOrdemDeServico)
{
    ClsFormula f(ctx->ctx);
    f.Carrega(0, "CH4", false, 0, 31);
    f.DefineValor("Ds_Par2", "1000", false);
    f.DefineValor("Ds_Par3", "2000", true);
    // 4 x 1000 x 2000 x 7.85 / 1000000 = 62.8.
    EXPECT_EQ(f.Resultado(), "62,800");
    EXPECT_DOUBLE_EQ(f.VlrUnit(), 0); // only sheet lines carry a value
    f.Salva();
    ASSERT_GT(f.Auto(), 0) << qPrintable(Caixas().join('|'));
    // The column valor holds 2, the product's price, even though VlrUnit is 0 for this kind of
    // line.
    EXPECT_EQ(Texto(QStringLiteral("SELECT concat_ws('|', autopos, tipoproduto, codigo, valor, altura, largura, "
                                   "comprimento, coeficiente, quant) FROM cadositem WHERE auto = %1")
                        .arg(f.Auto())),
              "31|3|CH4|2|4|1000|2000|7.85|62.8");
    // Half the length halves the quantity to 31.4, and the row count of 1 shows an update rather
    // than a second insert.
    f.DefineValor("Ds_Par3", "1000", true);
    f.Salva();
    EXPECT_EQ(Conta("cadositem"), 1);
    EXPECT_EQ(Texto(QStringLiteral("SELECT quant FROM cadositem WHERE auto = %1").arg(f.Auto())), "31.4");
}

TEST_F(FormulasLinhasTeste, ImportacaoDeDimensoes)
{
    // clang-format off
    struct Caso { const char* produto; const char* dimensoes; const char* mensagem; const char* resultado; };
    // Three parts are expected although the formula has four parameters, since the coefficient is
    // not a dimension. The separator is accepted in either case and with spaces around it; a part
    // that is no number counts as missing.
    const Caso casos[] = {
        {"CH3", "10x20", "Essa formula espera 3 variavéis no campo de dimensões", ""},
        {"CH3", "3 x 1000 x 2000", "", "47,100"},
        {"CH3", "3 X 1000 X 2000", "", "47,100"},
        {"CH3", "3 x abc x ", "O campo Largura(mm) é obrigatório, O campo Comprimento(mm) é obrigatório, ", ""},
        // the product has no thickness: the read-only parameter is not named
        {"SEM", "3 x abc x 2000", "O campo Largura(mm) é obrigatório, ", ""},
    };
    // clang-format on
    Produto("SEM", {{"tipoproduto", 1}, {"coeficiente", 7.85}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dimensoes);
        // A new object for each case keeps the values of one import from satisfying the next.
        ClsFormula f(ctx->ctx);
        f.Carrega(0, c.produto, true, 0, 5);
        // Attached after Carrega, whose own Change would otherwise be counted.
        QSignalSpy mudou(&f, &ClsFormula::Change);
        QString msg;
        f.DefineValoresImportacao(c.dimensoes, msg, true);
        EXPECT_EQ(msg, c.mensagem);
        EXPECT_EQ(f.Resultado(), c.resultado);
        // Change is emitted just when the import was accepted; a refused one stays silent and
        // leaves the result empty.
        EXPECT_EQ(mudou.count() > 0, QString(c.mensagem).isEmpty());
    }
}

TEST_F(FormulasLinhasTeste, ErroDeScriptContraResultadoNaoNumerico)
{
    Formula(130, "V1 * 2", {{"A", {}, "Par3", {}}}, true, 0);
    // Joining "x" to the value runs without a script error but yields text, the second kind of
    // failure compared here.
    Formula(131, "\"x\" & V1", {{"A", {}, "Par3", {}}}, true, 0);
    Sql("INSERT INTO caditemorc (auto, nrorc, tipo, par1, par2, par3, par6, par7, par8) OVERRIDING SYSTEM VALUE "
        "VALUES (501, 9, 'AG', 'CH3', 130, 1, 5, 50, 10), (502, 9, 'AG', 'CH3', 131, 1, 5, 50, 10)");

    ClsFormula erro(ctx->ctx);
    erro.Carrega(130, "CH3", true, 501, 9);
    EXPECT_EQ(erro.Resultado(), "5");
    erro.DefineValor("Ds_Par1", "1.234,5", true);
    EXPECT_TRUE(ErroScript(Caixas()));
    // A script error clears result and value, and Salva still updates the row, storing a null par6
    // and a par7 of 0.
    EXPECT_EQ(erro.Resultado(), "");
    EXPECT_DOUBLE_EQ(erro.VlrUnit(), 0);
    erro.Salva();
    // The coalesce makes the null visible; concat_ws alone would drop it and hide the difference.
    EXPECT_EQ(Texto("SELECT concat_ws('|', par3, coalesce(par6::text, 'nulo'), par7) FROM caditemorc WHERE auto = 501"),
              "1234.5|nulo|0");

    ClsFormula texto(ctx->ctx);
    texto.Carrega(131, "CH3", true, 502, 9);
    texto.DefineValor("Ds_Par1", "2", true);
    const QStringList caixas = Caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].startsWith("Erro: 13 - "));
    EXPECT_TRUE(caixas[0].endsWith("ClsFormula.Calcula"));
    EXPECT_TRUE(ctx->Arquivo("Util/Erro.txt").contains("ClsFormula.Calcula"));
    // Unlike a script error, a result that is not numeric is reported and logged but leaves the
    // previous result of 5 and value of 50 in place.
    EXPECT_EQ(texto.Resultado(), "5");
    EXPECT_DOUBLE_EQ(texto.VlrUnit(), 50); // from the previous result
}

TEST_F(FormulasLinhasTeste, NomesDoCadastroConferidosAntesDoSql)
{
    // a mapping that is no column of the line: a clear message and nothing written
    Formula(140, "V1 + V2", {{"A", {}, "Par3", "Altura"}, {"B", {}, "Par4; DELETE FROM cadpro", "Largura"}}, true, 0);
    ClsFormula f(ctx->ctx);
    f.Carrega(140, "CH3", true, 0, 9);
    f.DefineValores("1", "2", "", "", "", "", "");
    f.Calcula();
    // Drops the boxes shown so far, so that the count below covers Salva alone.
    Caixas();
    f.Salva();
    QStringList caixas = Caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].contains("\"Par4; DELETE FROM cadpro\""));
    EXPECT_TRUE(caixas[0].endsWith("Nada foi gravado."));
    EXPECT_EQ(Conta("caditemorc"), 0);
    EXPECT_EQ(Conta("cadpro"), 2);
    // the same formula on a service-order line maps to real columns
    ClsFormula os(ctx->ctx);
    // With false the last name of each parameter is used, Altura and Largura, so the unusable
    // third name does not matter.
    os.Carrega(140, "CH3", false, 0, 9);
    os.DefineValores("1", "2", "", "", "", "", "");
    os.Calcula();
    os.Salva();
    EXPECT_EQ(Conta("cadositem"), 1) << qPrintable(Caixas().join('|'));

    // defaults and the price column that name no column of the source table
    semente->ParametrosTez({{"CampoValorAgregado", "avista where false --"}});
    Formula(141, "V1 + V2", {{"A", "cadpro.altura", "Par3", {}}, {"B", "CadPro.naoexiste", "Par4", {}}}, true, 0);
    ClsFormula g(ctx->ctx);
    g.Carrega(141, "CH3", true, 0, 9);
    caixas = Caixas();
    // Both unusable names are reported in one box, not one box each.
    ASSERT_EQ(caixas.size(), 1) << qPrintable(caixas.join('|'));
    EXPECT_TRUE(caixas[0].contains("\"avista where false --\""));
    EXPECT_TRUE(caixas[0].contains("\"naoexiste\""));
    EXPECT_EQ(g.CampoIndex(1)->Valor(), "3"); // the good name is still read
    EXPECT_EQ(g.CampoIndex(2)->Valor(), "");
    EXPECT_DOUBLE_EQ(g.VlrCusto(), 0);
    // B has no default to read and stays empty, so the fields are not valid.
    EXPECT_FALSE(g.CamposValidos());

    // a source table that does not exist
    Formula(142, "V1", {{"A", "cadpro; x.altura", "Par3", {}}}, true, 0, "Par6", "Quant", {}, "cadpro; x");
    ClsFormula h(ctx->ctx);
    h.Carrega(142, "CH3", true, 0, 9);
    caixas = Caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].contains("\"cadpro; x\""));
}

// The object that the re-pricing scripts receive as "Formula".
TEST_F(FormulasLinhasTeste, ScriptUsaOObjetoFormula)
{
    ClsFormula f(ctx->ctx);
    f.Carrega(0, "CH3", true, 0, 77);
    InterpretadorVB vb(&ctx->ctx);
    // The script works on f itself, not on a copy, so its Salva inserts the row counted below.
    vb.AdicionaObjeto("Formula", &f);
    // The second line is written in lower case: names in VBScript ignore case, and the object's
    // members must be found that way too.
    const ResultadoVB r = vb.Executa("Formula.DefineValor \"Ds_Par2\", \"1000\", False\n"
                                     "formula.definevalor \"Ds_Par3\", \"2000\", True\n"
                                     "r = Formula.Resultado & \"|\" & Formula.CampoIndex(1).Valor & \"|\" & "
                                     "Formula.Campo(\"Ds_Par4\").Descricao & \"|\" & Formula.Count & \"|\" & "
                                     "Formula.VlrUnit\n"
                                     "Formula.Salva");
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Descricao);
    EXPECT_EQ(vb.Variavel("r").ParaTexto(), "47,100|3|Peso Especifico|4|588,75");
    EXPECT_EQ(Conta("caditemorc"), 1);
}

TEST_F(FormulasLinhasTeste, ValidaGravarCancelaSemGravar)
{
    ClsFormula f(ctx->ctx);
    f.Carrega(0, "CH3", true, 0, 9);
    f.DefineValor("Ds_Par2", "10", false);
    f.DefineValor("Ds_Par3", "10", true);
    ASSERT_TRUE(f.CamposValidos());
    // The signal hands over a bool by reference, and Salva reads it after the slot has run. The
    // fields were asserted valid just before, so the cancellation is the only reason for the
    // missing row.
    QObject::connect(&f, &ClsFormula::ValidaGravar, [](bool& cancelar) { cancelar = true; });
    f.Salva();
    EXPECT_EQ(Conta("caditemorc"), 0);
    EXPECT_EQ(Caixas(), QStringList());
}

} // namespace
