// The internal order through its shipped template "RelPedido" and the real launcher: the order
// selected by number, the user's name as the parameter, hook 960 before the report.
#include "commercial/RegistroCommercial.h"
#include "commercial/pedidos/FrmPedIntII.h"
#include "commercial/tests/SuitePedido.h"
#include "formkit/script/clsScript.h"
#include "testkit/TelaTeste.h"

#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using testkit::TelaTeste;

namespace {

// Collapsing whitespace with simplified() lets the contains() checks ignore the column padding
// that -layout produces and the line breaks. If pdftotext cannot start, the text is empty and the
// checks for expected words fail.
QString TextoPdfPedido(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

class ModeloRelPedido : public SuitePedido {};

TEST_F(ModeloRelPedido, PedidoPeloModelo)
{
    // A row left by a run that stopped at an ASSERT would still be here, because the cleanup at
    // the end is then skipped.
    Sql("DELETE FROM cadscript WHERE id_script = 960");
    Sql("UPDATE cademp SET empnom = 'ACME INDUSTRIA' WHERE codigo = 1");
    // Order 11 is the decoy: its DO-ONZE must stay out of the text, which shows that the report
    // selects by number.
    Pedido(11, {{"numpedcli", "PC-11"}});
    Linha(11, 1, {{"desenho", "DO-ONZE"}});
    // The discount turns 33.33 into 33.33 × 0.925 = 30.83. The key carries its own quotes because
    // DESC is a reserved word in SQL.
    Pedido(12, {{"numpedcli", "PC-12"}, {"\"desc\"", 7.5}});
    Linha(12, 1, {{"desenho", "DO-DOZE"}, {"quant", 3}, {"valor", 33.33}});
    semente->ParametrosTez({{"ImpPedCrystal", 1}});
    EsqueceParametros();
    ctx->ctx.NomeUsuario = QStringLiteral("ANA MARIA");
    // The hook runs first, with the form's controls.
    clsScript(&ctx->ctx).SalvaScript(
        960, "DadosADO.ExecutaComando \"update cadped set contato = 'VIA \" & Text_0.Text & \"' where nrped = 12\"");
    auto tela = TelaTeste::Abre(*ctx, "FrmPedIntII", {RegistraCommercial});
    auto& form = tela.Form<FrmPedIntII>();
    ASSERT_EQ(form.NrPed(), 12);
    EXPECT_TRUE(form.Botao("CmdImprimir")->isVisibleTo(&form));
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath("pedido.pdf");
    ASSERT_TRUE(form.RelatorioViaCristal(pdf));
    const QString texto = TextoPdfPedido(pdf);
    EXPECT_TRUE(texto.contains("DO-DOZE")) << qPrintable(texto);
    EXPECT_FALSE(texto.contains("DO-ONZE"));
    EXPECT_TRUE(texto.contains("ANA MARIA"));
    EXPECT_TRUE(texto.contains("92,49")); // 3 × 30,83
    EXPECT_TRUE(texto.contains("VIA 12")) << "hook 960 runs before the report";
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // Both the script and the parameter live in the database, so they are put back for the tests
    // that follow.
    Sql("DELETE FROM cadscript WHERE id_script = 960");
    semente->ParametrosTez({{"ImpPedCrystal", 0}});
}

} // namespace
