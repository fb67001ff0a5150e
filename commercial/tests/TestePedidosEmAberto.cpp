// The shipped "PedidosEmAberto" template through the real launcher, with the formulas the
// open-orders report builds: the delivery date of a line or else of its order, and a customer
// order number holding quotes and brackets selecting exactly its order.
#include "commercial/RegistroCommercial.h"
#include "commercial/pedidos/FrmPedAber.h"
#include "commercial/tests/SuitePedido.h"
#include "core/base/RegistroServicos.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"
#include "formkit/script/ServicosFuncoes.h"
#include "testkit/TelaTeste.h"

#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

using testkit::TelaTeste;

namespace {

QString TextoPdfAberto(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

class ModeloPedidosEmAberto : public SuitePedido {};

TEST_F(ModeloPedidosEmAberto, FormulasDaTelaNoModelo)
{
    Pedido(10, {{"praent", "2024-05-09"}, {"numpedcli", "A'B\"C{D]"}});
    Linha(10, 1, {{"desenho", "COM-DATA"}, {"dataentr", "2024-05-12"}});
    Linha(10, 2, {{"desenho", "SEM-DATA"}});
    Linha(10, 3, {{"desenho", "FECHADA"}, {"situacao", 1}});
    Pedido(11, {{"praent", "2024-05-20"}, {"numpedcli", "A'B"}});
    Linha(11, 1, {{"desenho", "OUTRO-PEDIDO"}});
    auto tela = TelaTeste::Abre(*ctx, "FrmPedAber", {RegistraCommercial});
    auto& f = tela.Form<FrmPedAber>();
    QTemporaryDir pasta;
    int n = 0;
    auto roda = [&](const QString& formula) {
        const QString pdf = pasta.filePath(QString("p%1.pdf").arg(++n));
        auto relatorio = NovoRelatorio(ctx->ctx);
        EXPECT_TRUE(relatorio->Gera("PedidosEmAberto", formula, QString(), pdf));
        return TextoPdfAberto(pdf);
    };
    const QString tudo = roda(f.MontaFormula());
    for (const char* d : {"COM-DATA", "SEM-DATA", "OUTRO-PEDIDO"})
        EXPECT_TRUE(tudo.contains(d)) << d << ": " << qPrintable(tudo);
    EXPECT_FALSE(tudo.contains("FECHADA"));

    // The line without a date takes its order's (09/05): before the 10th.
    tela.Digita("Text_0", "10/05/2024");
    tela.Digita("Text_1", "15/05/2024");
    const QString entrega = roda(f.MontaFormula());
    EXPECT_TRUE(entrega.contains("COM-DATA")) << qPrintable(entrega);
    EXPECT_FALSE(entrega.contains("SEM-DATA"));
    EXPECT_FALSE(entrega.contains("OUTRO-PEDIDO"));
    tela.Digita("Text_0", "");
    tela.Digita("Text_1", "");

    f.Text[4]->setText("A'B\"C{D]");
    const QString cliente = roda(f.MontaFormula());
    EXPECT_TRUE(cliente.contains("SEM-DATA")) << qPrintable(cliente);
    EXPECT_FALSE(cliente.contains("OUTRO-PEDIDO"));
    EXPECT_EQ(tela.Mensagens(), QStringList{});
}

} // namespace
