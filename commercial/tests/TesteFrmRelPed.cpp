// The internal-order report: its condition, three views, totals, printing and the double-click
// into the order form.
#include "SuitePedido.h"

#include "commercial/RegistroCommercial.h"
#include "commercial/pedidos/FrmPedIntII.h"
#include "commercial/pedidos/FrmRelPed.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/tests/LeituraPdf.h"
#include "testkit/ServicosTeste.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

using testkit::TelaTeste;

namespace {

// The words of a PDF joined by blanks.
QString TextoPdf(const QString& pdf)
{
    QStringList w;
    for (const PalavraPdf& p : LePalavrasPdf(pdf))
        w << p.texto;
    return w.join(' ');
}

// True when the first page is wider than high (pdfinfo's "Page size: w x h").
bool Paisagem(const QString& pdf)
{
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(30000);
    const QRegularExpression re("Page size:\\s+([\\d.]+) x ([\\d.]+)");
    const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() && m.captured(1).toDouble() > m.captured(2).toDouble();
}

class RelatorioPedido : public SuitePedido {
protected:
    void SetUp() override
    {
        SuitePedido::SetUp();
        // Order 1: discount 7,5; 3 × 33,33 with 1 invoiced; 2 × 100 at 10 %; 4 × 50 cancelled.
        Pedido(1, {{"\"desc\"", 7.5}, {"numpedcli", "PC-1"}, {"praent", "2024-05-20"}, {"dataemiss", "2024-05-02"}});
        Linha(1, 1, {{"quant", 3}, {"valor", 33.33}, {"qtdfat", 1}, {"desenho", "D-100"}});
        Linha(1, 2, {{"quant", 2}, {"valor", 100}, {"\"desc\"", 10}, {"desenho", "D-200"}});
        Linha(1, 3, {{"quant", 4}, {"valor", 50}, {"situacao", 2}, {"desenho", "D-300"}});
    }
    void TearDown() override
    {
        if (semNulo) {
            Sql("UPDATE cadpeditem SET situacao = 0 WHERE situacao IS NULL");
            Sql("ALTER TABLE cadpeditem ALTER situacao SET NOT NULL");
        }
        SuitePedido::TearDown();
    }
    bool semNulo = false;
    TelaTeste Abre()
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmRelPed", {RegistraCommercial});
        tela.Mostra();
        return tela;
    }
    // The grid's rows: the shown texts of the columns given, "|" between, " / " between rows.
    // The row count the totals line gave the grid is checked against the rows read.
    static QString Grade(FrmRelPed& f, const QList<int>& colunas)
    {
        EXPECT_FALSE(f.DataGeral->canFetchMore(QModelIndex()));
        EXPECT_EQ(f.DataGeral->Total(), f.DataGeral->rowCount());
        QStringList linhas;
        for (int r = 0; r < f.DataGeral->rowCount(); ++r) {
            QStringList c;
            for (int k : colunas)
                c << f.DataGeral->data(f.DataGeral->index(r, k)).toString();
            linhas << c.join('|');
        }
        return linhas.join(" / ");
    }
};

TEST_F(RelatorioPedido, TotaisDaVisaoDePedidos)
{
    auto tela = Abre();
    auto& f = tela.Form<FrmRelPed>();
    EXPECT_EQ(f.windowTitle(), "Relatório de Pedido Interno");
    EXPECT_EQ(f.CbSit->currentText(), "Abertos");
    EXPECT_EQ(f.DataGeral->rowCount(), 0);
    f.ChkVisFat->setChecked(true);
    tela.Clica("CmdVisualizar");
    EXPECT_EQ(tela.Texto("LblTotal"), "Total Geral: R$ 272,49 - Faturado: R$ 30,83 - Pendente: R$ 241,66");
    EXPECT_EQ(Grade(f, {0, 3, 7, 8, 9}), "1|PC-1|272,49|30,83|241,66");
    EXPECT_EQ(f.DataGeral->headerData(7, Qt::Horizontal).toString(), "Total Geral");
    // The invoiced total is the net price at 4 decimals, in decimal: 30.83025 rounds up.
    EXPECT_EQ(Linhas("SELECT " + FrmRelPed::ExpressaoTotFat() + ", " + FrmRelPed::ExpressaoTotPend() + FrmRelPed::De(2)
                     + " WHERE cadpeditem.situacao = 0"),
              "30.8303/241.6606");
    tela.Captura("FrmRelPed");

    // Printed: landscape, the label last.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath("relped.pdf");
    {
        auto destino = ObjetoImpressora::ParaPdf(pdf);
        f.DestinoImpressao = destino.get();
        tela.Clica("CmdImprimir");
        f.DestinoImpressao = nullptr;
    }
    const QString texto = TextoPdf(pdf);
    EXPECT_TRUE(texto.contains("Relatório de Pedido Interno")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("Total Geral: R$ 272,49 - Faturado: R$ 30,83 - Pendente: R$ 241,66"))
        << qPrintable(texto);
    EXPECT_TRUE(Paisagem(pdf));
}

TEST_F(RelatorioPedido, SituacoesEVisoes)
{
    // Order 2 closed, its line without a situation of its own; order 3 cancelled likewise (the
    // schema has the column not null; rows written by other programs may have none).
    Sql("ALTER TABLE cadpeditem ALTER situacao DROP NOT NULL");
    semNulo = true;
    Pedido(2, {{"situacao", 1}, {"codcli", 2}});
    Linha(2, 1, {{"situacao", QVariant()}, {"desenho", "D-400"}});
    Pedido(3, {{"situacao", 2}});
    Linha(3, 1, {{"situacao", QVariant()}, {"desenho", "D-500"}});
    auto tela = Abre();
    auto& f = tela.Form<FrmRelPed>();
    f.CbSit->setCurrentIndex(3); // "Abertos e Fechados"
    f.chkVerItem->setChecked(true);
    f.ChkAgruCli->setChecked(true); // no effect under "Visualizar Itens"
    tela.Clica("CmdVisualizar");
    EXPECT_EQ(f.VisaoAtual(), FrmRelPed::Itens);
    EXPECT_EQ(f.DataGeral->columnCount(), 14);
    EXPECT_EQ(Grade(f, {0, 2}), "1|D-100 / 1|D-200 / 2|D-400");
    // The customer view: one row per customer.
    f.chkVerItem->setChecked(false);
    tela.Clica("CmdVisualizar");
    EXPECT_EQ(f.VisaoAtual(), FrmRelPed::Clientes);
    EXPECT_EQ(Grade(f, {0, 1, 2}), "1|CLIENTE|272,49 / 2|OUTRO|10,00");
    EXPECT_EQ(tela.Texto("LblTotal"), "Total Geral: R$ 282,49 - Faturado: R$ 30,83 - Pendente: R$ 251,66");
    tela.Captura("FrmRelPedClientes");
    // Cancelled alone.
    f.CbSit->setCurrentIndex(2);
    f.ChkAgruCli->setChecked(false);
    tela.Clica("CmdVisualizar");
    EXPECT_EQ(Grade(f, {0, 7}), "1|185,00 / 3|10,00");
    // The period and the customer.
    f.CbSit->setCurrentIndex(3);
    tela.Digita("Text_0", "02/05/2024");
    tela.Digita("Text_1", "02/05/2024");
    tela.Clica("CmdVisualizar");
    EXPECT_EQ(Grade(f, {0}), "1");
    tela.Digita("Text_0", "");
    tela.Digita("Text_1", "");
    f.CtrlCli->setCodigo("2");
    tela.Clica("CmdVisualizar");
    EXPECT_EQ(Grade(f, {0}), "2");
}

TEST_F(RelatorioPedido, TextosContidosComoDigitados)
{
    Linha(1, 4, {{"desenho", "P-50%_x'-1"}, {"ordemcompra", "OC_1"}});
    Linha(1, 5, {{"desenho", "P-50 9x'"}, {"ordemcompra", "OCX1"}});
    auto tela = Abre();
    auto& f = tela.Form<FrmRelPed>();
    f.chkVerItem->setChecked(true);
    struct Caso {
        const char* caixa;
        const char* texto;
        const char* linhas;
    };
    const Caso casos[] = {
        {"Text_2", "50%_x'", "P-50%_x'-1"},
        {"Text_2", "p-50", "P-50 9x' / P-50%_x'-1"},
        {"Text_2", "\\", ""},
        {"Text_4", "C_1", "P-50%_x'-1"},
        {"Text_3", "pc-", "D-100 / D-200 / P-50 9x' / P-50%_x'-1"},
    };
    for (const Caso& c : casos) {
        for (const char* b : {"Text_2", "Text_3", "Text_4"})
            tela.Digita(b, "");
        tela.Digita(c.caixa, QString::fromUtf8(c.texto));
        tela.Clica("CmdVisualizar");
        EXPECT_EQ(Grade(f, {2}), c.linhas) << c.caixa << " " << c.texto;
    }
    // By description.
    for (const char* b : {"Text_2", "Text_3", "Text_4"})
        tela.Digita(b, "");
    tela.Controle<QRadioButton>("OptIt_1").click();
    EXPECT_EQ(tela.Texto("LblItem"), "Descrição do item:");
    tela.Digita("Text_2", "peca");
    tela.Clica("CmdVisualizar");
    EXPECT_EQ(f.DataGeral->rowCount(), 4);
}

// The totals line and the customer view sum whole numbers where a line's price and discount
// allow it; their results are those of the report's own expressions to the last digit and scale,
// for prices and discounts on both sides of those limits and every number of output decimals.
TEST_F(RelatorioPedido, SomasIguaisAsExpressoesDoRelatorio)
{
    Pedido(2, {{"\"desc\"", QVariant()}, {"codcli", 2}});
    Pedido(3, {{"\"desc\"", 33.3333}});
    Pedido(4, {{"\"desc\"", -5}});
    // Orders without lines: a row of their own with the order's situation.
    Pedido(5, {{"codcli", 2}});
    Pedido(6, {{"situacao", 2}});
    struct L {
        int pedido;
        QVariant valor, desc, quant, qtdfat;
    };
    const QVariant nulo;
    const L linhas[] = {
        {1, 0.125, 0, 3, 1},         {1, 2.675, nulo, 1, 0.5}, {1, -19.99, 0, 7, 2},
        {1, 12.34565, 0, 2, 0},      {1, 9999999.99, 0, 1, 1}, {1, 1234.5678, 12.5, 4, 0.3333},
        {1, nulo, 0, 1, 1},          {1, 0.005, 100, 5, 1},    {1, -0.005, 0, 1, 1},
        {2, 10, nulo, 1, 1},         {2, 0.005, 0, 1, 0},      {2, 1.00005, 0, 2000000, 1},
        {2, 100, 10.25, 2000000, 3}, {2, 100, 10.25, -3, 2.5}, {3, 7.77, 0, 3, 1},
        {3, 45.5, 0.001, 2, 2},      {4, 19.9999, 0, 9, 4},    {4, 1e6, 999.99, 1, 1},
    };
    int item = 10;
    for (const L& l : linhas)
        Linha(l.pedido, item++, {{"valor", l.valor}, {"\"desc\"", l.desc}, {"quant", l.quant}, {"qtdfat", l.qtdfat}});
    // Every row of a query as the server prints it.
    auto texto = [this](const QString& sql) { return Linhas("SELECT row(vk_q.*)::text FROM (" + sql + ") vk_q"); };
    const QString condicao = " WHERE coalesce(CadPeditem.situacao,CadPed.situacao) in(0,1) ";
    for (int casas : {0, 1, 2, 4, 5}) {
        ctx->ctx.CasasDecimais = casas;
        FrmRelPed f(ctx->ctx);
        f.ChkVisFat->setChecked(true);
        const QString somas = f.ExpressaoTotal() + ", " + FrmRelPed::ExpressaoTotFat() + ", "
            + FrmRelPed::ExpressaoTotPend();
        const QString esperado = texto("SELECT " + somas + ", count(*)" + FrmRelPed::De(casas) + condicao);
        EXPECT_EQ(texto(f.ConsultaTotais(FrmRelPed::Itens, condicao)), esperado) << casas;
        // The orders view's, over the orders' sums.
        const QString arredonda = "SELECT t, round(f::numeric, 6), p, c FROM (%1) x(t, f, p, c)";
        EXPECT_EQ(texto(arredonda.arg(f.ConsultaTotais(FrmRelPed::Pedidos, condicao))),
                  texto(arredonda.arg("SELECT " + somas + ", count(DISTINCT CadPed.NrPed)" + FrmRelPed::De(casas)
                                      + condicao)))
            << casas;
        const QString clientes = f.ConsultaVisao(FrmRelPed::Clientes, condicao);
        EXPECT_EQ(texto("SELECT codicli, nomecli, total, totfat, totpend FROM (" + clientes + ") v ORDER BY codicli"),
                  texto("SELECT CadCli.codicli, CadCli.NomeCli, " + somas + FrmRelPed::De(casas) + condicao
                        + " GROUP BY CadCli.codicli, CadCli.NomeCli ORDER BY 1"))
            << casas;
        // Its totals line, over the customers' sums: the invoiced total is a sum of doubles, here
        // added customer by customer, so only its last bits may differ.
        EXPECT_EQ(texto("SELECT DISTINCT round(vk_fg::numeric, 6), vk_tg, vk_pg FROM (" + clientes + ") v"),
                  texto("SELECT round(" + FrmRelPed::ExpressaoTotFat() + "::numeric, 6), " + f.ExpressaoTotal() + ", "
                        + FrmRelPed::ExpressaoTotPend() + FrmRelPed::De(casas) + condicao))
            << casas;
    }
    ctx->ctx.CasasDecimais = 2;
}

TEST_F(RelatorioPedido, DuploCliqueAbreOPedido)
{
    Pedido(2);
    Linha(2, 1);
    auto tela = Abre();
    auto& f = tela.Form<FrmRelPed>();
    tela.Clica("CmdVisualizar");
    ASSERT_EQ(Grade(f, {0}), "1 / 2");
    // Without the internal orders' right nothing opens.
    f.DBGridGeral_DblClick(0);
    ctx->ctx.GrupoUsuario = semente->Grupo(81, "Pedidos", 1, {testkit::Direito("MnPedInt")});
    auto aberto = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<FrmPedIntII*>(w); p && p->isVisible())
                return p;
        return static_cast<FrmPedIntII*>(nullptr);
    };
    EXPECT_EQ(aberto(), nullptr);
    // The customer view: nothing.
    f.ChkAgruCli->setChecked(true);
    tela.Clica("CmdVisualizar");
    f.DBGridGeral_DblClick(0);
    EXPECT_EQ(aberto(), nullptr);
    // Browsing: the order form opens on the row's order.
    f.ChkAgruCli->setChecked(false);
    tela.Clica("CmdVisualizar");
    f.DBGridGeral_DblClick(0);
    FrmPedIntII* form = aberto();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->NrPed(), 1);
    f.DBGridGeral_DblClick(1);
    EXPECT_EQ(aberto(), form);
    EXPECT_EQ(form->NrPed(), 2);
    // Editing: untouched.
    form->Text(5)->setText("MUDOU");
    form->Cadastro().Check_Click();
    ASSERT_EQ(form->Cadastro().Modo(), ClsCadastro::Edicao);
    f.DBGridGeral_DblClick(0);
    EXPECT_EQ(form->NrPed(), 2);
    EXPECT_EQ(form->Cadastro().Modo(), ClsCadastro::Edicao);
    EXPECT_EQ(form->Text(5)->text(), "MUDOU");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    form->Cadastro().Excluir();
    form->close();
    // The form works in this test's context, which goes with the test.
    delete form;
}

// "&Excel": the grid as shown goes to a workbook in the user's documents folder, which is opened;
// the captions, the rows and the values as numbers.
TEST_F(RelatorioPedido, ExportaParaExcel)
{
    QTemporaryDir casa;
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", casa.path().toUtf8());
    QStringList abertos;
    ctx->ctx.Servicos().Registra<AberturaDesktop>(std::make_shared<testkit::DesktopArquivos>(abertos));
    auto tela = Abre();
    auto& f = tela.Form<FrmRelPed>();
    f.ChkVisFat->setChecked(true);
    tela.Clica("CmdVisualizar");
    tela.Clica("CmdExcel");
    ctx->ctx.Servicos().Remove<AberturaDesktop>();
    qputenv("HOME", home);
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_TRUE(abertos[0].endsWith(".xlsx")) << qPrintable(abertos[0]);
    QProcess unzip;
    unzip.start("unzip", {"-p", abertos[0], "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    for (const char* texto : {"Nr. Ped.", "Nome do Cliente", "Nr. Pedido do Cliente", "Total Geral", "Total Faturado",
                              "Total Pendente", "CLIENTE", "PC-1", "272.49", "30.83", "241.66"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(texto))) << texto << "\n" << qPrintable(xml.left(3000));
}

} // namespace
