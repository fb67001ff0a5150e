// The PDF file as a printer: its place in the printer choice (with and without print queues), the
// folder each login keeps, the file names made from documents, and the files written, read back
// with pdftotext and handed to the desktop's viewer at the end of their print run.
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/telas/Principal.h"
#include "formkit/DestinoPdf.h"
#include "formkit/ExportacaoGrid.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/script/ImpressoraScriptsCanvas.h"
#include "formkit/sistema/FrmImp.h"
#include "formkit/tests/LeituraPdf.h"
#include "testkit/ServicosTeste.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QUrl>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testkit::TelaTeste;

namespace {

QString TextoPdf(const QString& arquivo)
{
    QStringList palavras;
    for (const PalavraPdf& p : LePalavrasPdf(arquivo))
        palavras << p.texto;
    return palavras.join(QLatin1Char(' '));
}

QStringList Abertas(const testkit::DesktopTeste& desktop)
{
    QStringList r;
    for (const QUrl& u : desktop.abertas)
        r << u.toLocalFile();
    return r;
}

// A picture of the dialog where a clerk meets it: centred over the main window at 1024×720.
void CapturaSobrePrincipal(QWidget& dialogo, const QString& nome)
{
    if (TelaTeste::PastaCaptura().isEmpty())
        return;
    ContextoSistema ctxPrincipal;
    ctxPrincipal.NomeUsuario = QStringLiteral("ANA");
    Principal principal(ctxPrincipal);
    principal.Encerra = [] {};
    principal.IniciaProcesso = [](const QString&, const QStringList&, bool) { return true; };
    principal.resize(1024, 720);
    principal.show();
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QPixmap quadro = principal.grab();
    QPainter pintor(&quadro);
    const QPixmap janela = dialogo.grab();
    const QPoint canto((quadro.width() - janela.width()) / 2, (quadro.height() - janela.height()) / 3);
    pintor.fillRect(QRect(canto - QPoint(1, 1), janela.size() + QSize(2, 2)), Qt::darkGray);
    pintor.drawPixmap(canto, janela);
    pintor.end();
    TelaTeste::Captura(quadro, nome);
}

class DestinoPdfTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        ASSERT_TRUE(raiz.isValid());
        ctx->ctx.NomeUsuario = QStringLiteral("ANA");
        // No print queue, as on the test machine, unless a test gives some (the program's list,
        // not the platform's enumeration).
        semente->Parametros({{"FiltrarImpressoras", 0}});
        ModuloImpressao::DefineListaImpressoras([this] { return filas; });
        ConfiguracaoUsuario::Grava(QStringLiteral("VadRenkII"), QStringLiteral("Impressora"), QStringLiteral("Ultima"),
                                   QString());
        ModuloImpressao::DefineImpressoraPrograma(ctx->ctx, QString());
    }
    void TearDown() override
    {
        ModuloImpressao::DefineListaImpressoras({});
        SuiteBancoAtualizado::TearDown();
    }
    QString Pasta(const QString& nome) const { return raiz.filePath(nome); }
    // The choice shown by ClsEscolheImpressora, driven by acao; whether it was confirmed.
    bool Escolhe(ClsEscolheImpressora& escolha, std::function<void(TelaTeste&)> acao)
    {
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmImp", std::move(acao));
        const bool r = escolha.EscolheImpressora(QStringLiteral("Escolha de impressora (Imprimindo Teste)"));
        EXPECT_EQ(vigia.Aberturas(), 1);
        return r;
    }
    // Chooses the PDF file with the folder typed into its box.
    static std::function<void(TelaTeste&)> EscolhePdf(const QString& pasta)
    {
        return [pasta](TelaTeste& t) {
            t.Controle<QComboBox>("ComboI").setCurrentText("Arquivo PDF");
            t.Controle<QLineEdit>("TxtPastaPdf").setText(pasta);
            t.Clica("CmdOK");
            if (t.Aberta())
                t.Tecla("ComboI", Qt::Key_Escape);
        };
    }
    // One document of a few lines on the program's current printer.
    bool ImprimeDocumento(const QString& documento, const QString& texto)
    {
        auto imp = ObjetoImpressora::ParaImpressora(ctx->ctx, QString(), QPageLayout::Portrait, documento);
        imp->DefineFontSize(12);
        imp->Imprime(texto);
        imp->Imprime(QStringLiteral("Segunda linha"));
        return imp->Fim();
    }

    QTemporaryDir raiz;
    QStringList filas;
};

TEST(NomeArquivoPdf, DoDocumento)
{
    // clang-format off
    const std::pair<QString, QString> casos[] = {
        {"O.S. 12 - Posição 3",         "O.S. 12 - Posição 3"},
        {"Pedido Interno 45",           "Pedido Interno 45"},
        {"../../etc/passwd",            "_.._etc_passwd"},
        {"C:\\Windows\\win.ini",        "C__Windows_win.ini"},
        {"  Relatório: A/B  ",          "Relatório_ A_B"},
        {"linha\tcom\ncontrole\x01",    "linha_com_controle_"},
        {"orçamento.PDF",               "orçamento"},
        {"<?*|\">",                     "______"},
        {"",                            "Documento"},
        {" ... ",                       "Documento"},
        {QString(300, 'x'),             QString(120, 'x')},
    };
    // clang-format on
    for (const auto& [documento, nome] : casos)
        EXPECT_EQ(DestinoPdf::NomeArquivo(documento), nome) << documento.toStdString();
}

// A new name beside the files already there, never through a link of that name, never outside the
// folder; a folder that cannot be used gives no path.
TEST_F(DestinoPdfTeste, CaminhoNaPastaSemRepetir)
{
    const QString pasta = Pasta("pdf");
    DestinoPdf::DefinePasta(ctx->ctx, pasta);
    const QString primeiro = DestinoPdf::Caminho(ctx->ctx, "Pedido 7");
    EXPECT_EQ(primeiro, QDir(pasta).filePath("Pedido 7.pdf"));
    EXPECT_TRUE(QFileInfo(pasta).isDir()) << "the folder is made when missing";
    QFile(primeiro).open(QIODevice::WriteOnly);
    QFile::link(Pasta("fora.pdf"), QDir(pasta).filePath("Pedido 7 (2).pdf"));
    EXPECT_EQ(DestinoPdf::Caminho(ctx->ctx, "Pedido 7"), QDir(pasta).filePath("Pedido 7 (3).pdf"));
    EXPECT_EQ(DestinoPdf::Caminho(ctx->ctx, "../Pedido 7"), QDir(pasta).filePath("_Pedido 7.pdf"));

    QFile(Pasta("arquivo")).open(QIODevice::WriteOnly);
    DestinoPdf::DefinePasta(ctx->ctx, Pasta("arquivo"));
    EXPECT_EQ(DestinoPdf::Caminho(ctx->ctx, "Pedido 7"), QString());
}

// No queue at all: the window says so, the PDF file is the only entry and is chosen, and OK works;
// the program's printer is the PDF file even before any choice.
TEST_F(DestinoPdfTeste, SemImpressoraOfereceOPdf)
{
    EXPECT_EQ(ModuloImpressao::ImpressoraPrograma(ctx->ctx), "Arquivo PDF");
    DestinoPdf::DefinePasta(ctx->ctx, Pasta("ana"));
    {
        FrmImp f(ctx->ctx);
        TelaTeste t(f, *ctx);
        t.Mostra();
        EXPECT_EQ(f.Impressoras(), QStringList{"Arquivo PDF"});
        EXPECT_EQ(t.Controle<QComboBox>("ComboI").currentText(), "Arquivo PDF");
        EXPECT_FALSE(t.Controle<QLabel>("LblSemImpressora").isHidden());
        EXPECT_EQ(t.Texto("LblSemImpressora"), FrmImp::TextoSemImpressora());
        EXPECT_THAT(FrmImp::TextoSemImpressora().toStdString(), ::testing::HasSubstr("Nenhuma impressora"));
        EXPECT_EQ(t.Texto("TxtPastaPdf"), Pasta("ana"));
        EXPECT_TRUE(t.Controle<QLineEdit>("TxtPastaPdf").isEnabled());
        t.Captura("FrmImp-sem-impressora");
        CapturaSobrePrincipal(f, "FrmImp-sem-impressora-principal");
        t.Clica("CmdOK");
        EXPECT_TRUE(f.Resultado);
        EXPECT_EQ(f.Retorno, "Arquivo PDF");
    }
    // With queues the window says nothing of it; the folder box waits for the PDF file to be chosen.
    filas = {"Laser", "Etiquetas"};
    ModuloImpressao::DefineImpressoraPrograma(ctx->ctx, "Laser");
    ConfiguracaoUsuario::Grava(QStringLiteral("VadRenkII"), QStringLiteral("Impressora"), QStringLiteral("Ultima"),
                               QString());
    FrmImp f(ctx->ctx);
    TelaTeste t(f, *ctx);
    t.Mostra();
    EXPECT_EQ(f.Impressoras(), QStringList({"Laser", "Etiquetas", "Arquivo PDF"}));
    EXPECT_EQ(t.Controle<QComboBox>("ComboI").currentText(), "Laser");
    EXPECT_TRUE(t.Controle<QLabel>("LblSemImpressora").isHidden());
    EXPECT_FALSE(t.Controle<QLineEdit>("TxtPastaPdf").isEnabled());
    EXPECT_FALSE(t.Controle<QPushButton>("CmdPastaPdf").isEnabled());
    t.Captura("FrmImp-laser");
    t.Controle<QComboBox>("ComboI").setCurrentIndex(2);
    EXPECT_TRUE(t.Controle<QLineEdit>("TxtPastaPdf").isEnabled());
    EXPECT_TRUE(t.Controle<QPushButton>("CmdPastaPdf").isEnabled());
    t.Captura("FrmImp-pdf");
}

// Each login keeps its own folder; the picker opens at the folder shown and fills the box; a
// folder that cannot be used is told and the window stays.
TEST_F(DestinoPdfTeste, PastaLembradaPorUsuario)
{
    ctx->dialogos.pastas.push_back(Pasta("da ana"));
    ClsEscolheImpressora escolhaAna(ctx->ctx);
    EXPECT_TRUE(Escolhe(escolhaAna, [this](TelaTeste& t) {
        const QString inicial = t.Texto("TxtPastaPdf");
        t.Clica("CmdPastaPdf");
        EXPECT_THAT(ctx->dialogos.pastasIniciais, ElementsAre(inicial));
        EXPECT_EQ(t.Texto("TxtPastaPdf"), Pasta("da ana"));
        t.Clica("CmdOK");
    }));
    EXPECT_EQ(DestinoPdf::Pasta(ctx->ctx), Pasta("da ana"));

    ctx->ctx.NomeUsuario = QStringLiteral("BIA");
    EXPECT_NE(DestinoPdf::Pasta(ctx->ctx), Pasta("da ana"));
    QFile(Pasta("um arquivo")).open(QIODevice::WriteOnly);
    ctx->dialogos.Limpa();
    ClsEscolheImpressora escolhaBia(ctx->ctx);
    EXPECT_TRUE(Escolhe(escolhaBia, [this](TelaTeste& t) {
        EXPECT_NE(t.Texto("TxtPastaPdf"), Pasta("da ana"));
        // clang-format off
        const std::pair<QString, QString> recusadas[] = {
            {"   ",                 "Informe a pasta onde o arquivo PDF será gravado."},
            {Pasta("um arquivo"),   QStringLiteral("\"%1\" não é uma pasta.").arg(Pasta("um arquivo"))},
        };
        // clang-format on
        for (const auto& [pasta, mensagem] : recusadas) {
            t.Controle<QLineEdit>("TxtPastaPdf").setText(pasta);
            t.Clica("CmdOK");
            EXPECT_TRUE(t.Aberta()) << pasta.toStdString();
            EXPECT_THAT(t.Mensagens(), ElementsAre(mensagem));
            EXPECT_EQ(t.Foco(), "TxtPastaPdf");
        }
        t.Controle<QLineEdit>("TxtPastaPdf").setText(Pasta("da bia/nova"));
        t.Clica("CmdOK");
    }));
    EXPECT_TRUE(QFileInfo(Pasta("da bia/nova")).isDir());
    EXPECT_EQ(DestinoPdf::Pasta(ctx->ctx), Pasta("da bia/nova"));

    ctx->ctx.NomeUsuario = QStringLiteral("ana");
    EXPECT_EQ(DestinoPdf::Pasta(ctx->ctx), Pasta("da ana"));
    FrmImp f(ctx->ctx);
    EXPECT_EQ(f.findChild<QLineEdit*>("TxtPastaPdf")->text(), Pasta("da ana"));
}

// Printing on the PDF file writes the document into the folder under its name; the viewer gets it
// when the run ends (several files: their folder), or at once outside a run; the printer chosen
// holds for the run only.
TEST_F(DestinoPdfTeste, ImpressaoGravaOPdfEAbreNoFim)
{
    testkit::DesktopTeste desktop(ctx->ctx);
    filas = {"Laser"};
    ModuloImpressao::DefineImpressoraPrograma(ctx->ctx, "Laser");
    const QString pasta = Pasta("saida");
    {
        ClsEscolheImpressora escolha(ctx->ctx);
        ASSERT_TRUE(Escolhe(escolha, EscolhePdf(pasta)));
        EXPECT_EQ(ModuloImpressao::ImpressoraPrograma(ctx->ctx), "Arquivo PDF");
        ASSERT_TRUE(ImprimeDocumento("Pedido Interno 45", "PEDIDO 45 CLIENTE ALFA"));
        EXPECT_THAT(desktop.abertas, IsEmpty()) << "opened only when the run ends";
    }
    const QString pedido = QDir(pasta).filePath("Pedido Interno 45.pdf");
    EXPECT_THAT(Abertas(desktop), ElementsAre(pedido));
    EXPECT_THAT(TextoPdf(pedido).toStdString(), ::testing::HasSubstr("PEDIDO 45 CLIENTE ALFA Segunda linha"));
    EXPECT_EQ(ModuloImpressao::ImpressoraPrograma(ctx->ctx), "Laser");

    desktop.abertas.clear();
    {
        ClsEscolheImpressora escolha(ctx->ctx);
        ASSERT_TRUE(Escolhe(escolha, EscolhePdf(pasta)));
        ASSERT_TRUE(ImprimeDocumento("Pedido Interno 45", "segunda via"));
        ASSERT_TRUE(ImprimeDocumento("Pedido Interno 46", "outro"));
    }
    EXPECT_THAT(Abertas(desktop), ElementsAre(QFileInfo(pasta).absoluteFilePath()));
    EXPECT_THAT(TextoPdf(QDir(pasta).filePath("Pedido Interno 45 (2).pdf")).toStdString(),
                ::testing::HasSubstr("segunda via"));
    EXPECT_THAT(TextoPdf(pedido).toStdString(), ::testing::HasSubstr("PEDIDO 45")) << "the first file is kept";

    // Outside a run (the scripts' printer, a report printed without a prompt): at its end.
    desktop.abertas.clear();
    ModuloImpressao::DefineImpressoraPrograma(ctx->ctx, "Arquivo PDF");
    ImpressoraScriptsCanvas& canvas = ImpressoraDosScripts(ctx->ctx);
    canvas.DefineFabrica({});
    canvas.DefineDocumento("Etiqueta 9");
    canvas.Imprime("ETIQUETA NOVE");
    EXPECT_THAT(desktop.abertas, IsEmpty());
    ASSERT_TRUE(canvas.Fim());
    const QString etiqueta = QDir(pasta).filePath("Etiqueta 9.pdf");
    EXPECT_THAT(Abertas(desktop), ElementsAre(etiqueta));
    EXPECT_THAT(TextoPdf(etiqueta).toStdString(), ::testing::HasSubstr("ETIQUETA NOVE"));
    // The name was for that document only.
    canvas.Imprime("sem nome");
    ASSERT_TRUE(canvas.Fim());
    EXPECT_EQ(Abertas(desktop).last(), QDir(pasta).filePath("Documento.pdf"));

    // A folder that cannot be written: the print fails and nothing is opened.
    desktop.abertas.clear();
    QFile(Pasta("bloqueio")).open(QIODevice::WriteOnly);
    DestinoPdf::DefinePasta(ctx->ctx, Pasta("bloqueio"));
    EXPECT_FALSE(ImprimeDocumento("Pedido Interno 47", "perdido"));
    EXPECT_THAT(desktop.abertas, IsEmpty());
}

// A grid printed without a destination shows the printer choice first; with no queue its OK
// writes the grid under its title, and Esc keeps the current printer (here the PDF file) and
// prints all the same.
TEST_F(DestinoPdfTeste, GradeImpressaSemImpressora)
{
    testkit::DesktopTeste desktop(ctx->ctx);
    const QString pasta = Pasta("grades");
    DestinoPdf::DefinePasta(ctx->ctx, pasta);
    QStandardItemModel m(2, 2);
    m.setHorizontalHeaderLabels({"Desenho", "Quant."});
    m.setItem(0, 0, new QStandardItem("CHAPA-1"));
    m.setItem(0, 1, new QStandardItem("3"));
    m.setItem(1, 0, new QStandardItem("CHAPA-2"));
    m.setItem(1, 1, new QStandardItem("5"));
    const auto imprime = [&](bool confirma) {
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmImp", [confirma](TelaTeste& t) {
            EXPECT_EQ(t.Form().windowTitle(), "Escolha de impressora (Imprimindo Lista de peças)");
            EXPECT_EQ(t.Form<FrmImp>().Impressoras(), QStringList{"Arquivo PDF"});
            if (confirma)
                t.Clica("CmdOK");
            if (t.Aberta())
                t.Tecla("ComboI", Qt::Key_Escape);
        });
        QString subtitulo;
        ModuloImpressao::ImprimeGrid(ctx->ctx, ModuloImpressao::DescreveModelo(m), "Lista de peças", subtitulo, 1,
                                     QString(), 9);
        EXPECT_EQ(vigia.Aberturas(), 1);
    };
    imprime(true);
    const QString pdf = QDir(pasta).filePath("Lista de peças.pdf");
    EXPECT_THAT(Abertas(desktop), ElementsAre(pdf));
    const std::string texto = TextoPdf(pdf).toStdString();
    EXPECT_THAT(texto, ::testing::HasSubstr("Lista de peças"));
    for (const char* palavra : {"Desenho", "Quant.", "CHAPA-1", "CHAPA-2"})
        EXPECT_THAT(texto, ::testing::HasSubstr(palavra));
    imprime(false);
    EXPECT_THAT(Abertas(desktop), ElementsAre(pdf, QDir(pasta).filePath("Lista de peças (2).pdf")));
}

} // namespace
