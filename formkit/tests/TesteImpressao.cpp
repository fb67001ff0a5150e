// The printer-object canvas against real PDFs read back with poppler, and the printing helpers.
#include "formkit/ClsColuna.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/tests/LeituraPdf.h"
#include "testkit/ContextoTeste.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testkit::ContextoTeste;

const PalavraPdf* Procura(const QVector<PalavraPdf>& ws, const QString& texto, int ocorrencia = 0)
{
    for (const PalavraPdf& w : ws)
        if (w.texto == texto && ocorrencia-- == 0)
            return &w;
    return nullptr;
}

class Impressao : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ctx.pasta.path() + "/config");
        // The documents folder of the temporary files inside the test's folder.
        qputenv("HOME", ctx.pasta.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (ctx.pasta.path() + "/xdg").toUtf8());
        pdf = ctx.pasta.path() + "/saida.pdf";
    }
    ContextoTeste ctx;
    QString pdf;
};

// Text drawn at given twips lands there: the left of the first glyph and the top of the line box
// within one point, for the metric-compatible fonts the printouts use.
TEST_F(Impressao, TextoNasPosicoesEmTwips)
{
    struct Caso {
        QString fonte;
        double tamanho;
        double x, y;
        QString texto;
    };
    // clang-format off
    const QVector<Caso> casos = {
        {"Arial",           12, 1440,  2880, "Alfa"},
        {"Courier New",     8,  5000,  7200, "Beta"},
        {"Times New Roman", 14, 720,   10000, "Gama"},
        {"Arial",           6,  9000,  400,  "Delta"},
    };
    // clang-format on
    auto imp = ObjetoImpressora::ParaPdf(pdf);
    for (const Caso& c : casos) {
        imp->DefineFontName(c.fonte);
        imp->DefineFontSize(c.tamanho);
        imp->CurrentX = c.x;
        imp->CurrentY = c.y;
        imp->Imprime(c.texto);
        EXPECT_DOUBLE_EQ(imp->CurrentX, 0) << "a printed line ends at the left edge";
        EXPECT_NEAR(imp->CurrentY, c.y + imp->TextHeight(), 0.01);
    }
    ASSERT_TRUE(imp->Fim());
    const auto ws = LePalavrasPdf(pdf);
    for (const Caso& c : casos) {
        const PalavraPdf* w = Procura(ws, c.texto);
        ASSERT_NE(w, nullptr) << c.texto.toStdString();
        EXPECT_NEAR(w->xMin, c.x / 20, 1.0) << c.texto.toStdString();
        EXPECT_NEAR(w->yMin, c.y / 20, 1.0) << c.texto.toStdString();
        EXPECT_NEAR(w->yMax - w->yMin, c.tamanho * 1.15, 1.0) << c.texto.toStdString();
    }
}

// Printing without the line end leaves the cursor after the text; the scale origin shifts every
// position; a new page starts at the origin and the page number counts.
TEST_F(Impressao, CursorEscalaENovaPagina)
{
    auto imp = ObjetoImpressora::ParaPdf(pdf);
    imp->DefineFontName("Arial");
    imp->DefineFontSize(10);
    imp->ScaleLeft = -100;
    imp->ScaleTop = -300;
    imp->CurrentX = 1000;
    imp->CurrentY = 1000;
    imp->ImprimeSemQuebra("Um");
    const double depois = imp->CurrentX;
    EXPECT_NEAR(depois, 1000 + imp->TextWidth("Um"), 0.01);
    imp->ImprimeSemQuebra(" Dois");
    EXPECT_EQ(imp->Page(), 1);
    imp->NovaPagina();
    EXPECT_EQ(imp->Page(), 2);
    EXPECT_DOUBLE_EQ(imp->CurrentX, -100);
    EXPECT_DOUBLE_EQ(imp->CurrentY, -300);
    imp->Imprime("Tres");
    ASSERT_TRUE(imp->Fim());

    const auto ws = LePalavrasPdf(pdf);
    const PalavraPdf* um = Procura(ws, "Um");
    const PalavraPdf* dois = Procura(ws, "Dois");
    const PalavraPdf* tres = Procura(ws, "Tres");
    ASSERT_TRUE(um && dois && tres);
    EXPECT_NEAR(um->xMin, (1000 + 100) / 20.0, 1.0);
    EXPECT_NEAR(um->yMin, (1000 + 300) / 20.0, 1.0);
    EXPECT_NEAR(dois->xMin, (depois + imp->TextWidth(" ") + 100) / 20, 1.0);
    EXPECT_NEAR(dois->yMin, um->yMin, 0.1);
    EXPECT_EQ(um->pagina, 1);
    EXPECT_EQ(tres->pagina, 2);
    EXPECT_NEAR(tres->xMin, 0, 1.0);
    EXPECT_NEAR(tres->yMin, 0, 1.0);
}

// Tab(n) columns: the same column starts at the same X whatever was printed before it on the
// line; a cursor already past the column goes to the next line.
TEST_F(Impressao, TabAlinhaColunas)
{
    auto imp = ObjetoImpressora::ParaPdf(pdf);
    imp->DefineFontName("Courier New");
    imp->DefineFontSize(9);
    const QStringList primeiros = {"A", "Bbbbbbbb", "CcCcCcCcCcCc", "D d"};
    imp->CurrentY = 1440;
    for (const QString& p : primeiros) {
        imp->Tab(1);
        imp->ImprimeSemQuebra(p);
        imp->Tab(20);
        imp->ImprimeSemQuebra("col20");
        imp->Tab(35);
        imp->Imprime("col35");
    }
    const double largura = imp->LarguraTab();
    // Past column 5 already: the text goes to column 5 of the next line.
    imp->CurrentX = 0;
    imp->ImprimeSemQuebra("muito-longo-passa");
    const double linha = imp->CurrentY;
    imp->Tab(5);
    EXPECT_NEAR(imp->CurrentY, linha + imp->TextHeight(), 0.01);
    imp->Imprime("quebra");
    ASSERT_TRUE(imp->Fim());

    const auto ws = LePalavrasPdf(pdf);
    for (int i = 0; i < primeiros.size(); ++i) {
        const PalavraPdf* a = Procura(ws, "col20", i);
        const PalavraPdf* b = Procura(ws, "col35", i);
        ASSERT_TRUE(a && b);
        EXPECT_NEAR(a->xMin, 19 * largura / 20, 1.0);
        EXPECT_NEAR(b->xMin, 34 * largura / 20, 1.0);
        EXPECT_NEAR(a->yMin, Procura(ws, "col20", 0)->yMin + i * imp->TextHeight() / 20, 1.0);
    }
    // Courier's columns are its characters: 19 characters of the font before column 20.
    EXPECT_NEAR(largura, imp->TextWidth(QString(19, 'x')) / 19, 0.5);
    const PalavraPdf* q = Procura(ws, "quebra");
    ASSERT_NE(q, nullptr);
    EXPECT_NEAR(q->xMin, 4 * largura / 20, 1.0);
}

// Lines, boxes and pictures are where the twips say, read back from the rendered page.
TEST_F(Impressao, LinhasCaixasEFiguras)
{
    auto imp = ObjetoImpressora::ParaPdf(pdf);
    imp->DrawWidth = 20;
    imp->Caixa(1440, 1440, 2880, 2880);
    imp->Linha(1440, 4320, 4320, 4320);
    imp->ForeColor = Qt::black;
    imp->Caixa(4320, 5760, 5760, 7200, true);
    QImage vermelho(10, 10, QImage::Format_RGB32);
    vermelho.fill(Qt::red);
    imp->PaintPicture(vermelho, 7200, 1440, 1440, 720);
    imp->PaintPicture(QImage(), 0, 0, 100, 100);
    ASSERT_TRUE(imp->Fim());

    QProcess p;
    p.start("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, ctx.pasta.path() + "/pagina"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QImage img(ctx.pasta.path() + "/pagina.png");
    ASSERT_FALSE(img.isNull());
    const auto escuro = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    // At 72 dpi a pixel is a point, 20 twips.
    EXPECT_TRUE(escuro(108, 72)) << "top side of the box";
    EXPECT_TRUE(escuro(72, 108)) << "left side of the box";
    EXPECT_FALSE(escuro(108, 108)) << "inside of the empty box";
    EXPECT_TRUE(escuro(180, 216)) << "the line";
    EXPECT_FALSE(escuro(180, 225));
    EXPECT_TRUE(escuro(252, 324)) << "inside the filled box";
    const QRgb f = img.pixel(396, 90);
    EXPECT_GT(qRed(f), 200);
    EXPECT_LT(qGreen(f), 60) << "the picture stretched to its rectangle";
    EXPECT_EQ(img.pixel(396, 120), qRgb(255, 255, 255)) << "below the picture's 720 twips";
}

TEST_F(Impressao, AbandonaNaoDeixaArquivo)
{
    auto imp = ObjetoImpressora::ParaPdf(pdf);
    imp->Imprime("rascunho");
    imp->Abandona();
    EXPECT_FALSE(QFile::exists(pdf));
}

// A page of every kind of drawing: fonts, styles and colours, the scale origin, lines, boxes, a
// picture, and a page break that turns the page.
void DesenhaCena(ObjetoImpressora& imp)
{
    imp.DefinePapel(QPageSize(QPageSize::A4));
    imp.ScaleLeft = -100;
    const char* const fontes[] = {"Arial", "Courier New", "Times New Roman", "Bookman Old Style"};
    double y = 500;
    for (const char* f : fontes) {
        imp.DefineFontName(f);
        imp.DefineFontSize(9 + y / 1000);
        imp.CurrentY = y;
        imp.ImprimeSemQuebra(QStringLiteral("Peça %1 ação").arg(f));
        imp.DefineFontBold(true);
        imp.ImprimeSemQuebra(" negrito");
        imp.DefineFontBold(false);
        imp.DefineFontItalic(true);
        imp.ForeColor = Qt::darkBlue;
        imp.ImprimeSemQuebra(" itálico");
        imp.DefineFontItalic(false);
        imp.DefineFontUnderline(true);
        imp.Imprime(" sublinhado");
        imp.DefineFontUnderline(false);
        imp.ForeColor = Qt::black;
        y += 900;
    }
    imp.DrawWidth = 20;
    imp.Linha(0, 5000, 10850, 5000);
    imp.Caixa(1440, 5400, 2880, 6800);
    imp.DesenhaRetangulo(3000, 5400, 500, 500, Qt::yellow, Qt::red);
    QImage figura(8, 4, QImage::Format_RGB32);
    figura.fill(Qt::green);
    imp.PaintPicture(figura, 5000, 5400, 1440, 720);
    imp.ImprimeTextoQuebrado("um texto longo que quebra em mais de uma linha na largura dada", 6000, 2500);
    imp.NovaPagina();
    imp.CurrentY = 1000;
    imp.Imprime(QStringLiteral("Página %1, largura %2").arg(imp.Page()).arg(imp.ScaleWidth()));
    imp.DefineOrientacao(QPageLayout::Landscape);
    imp.NovaPagina();
    imp.Caixa(1000, 1000, 15000, 9000);
}

// Written by a batch's threads, a document is the one drawn straight into its file: the same words
// at the same places, the same pages, pixel for pixel; and the cursor and measures read back while
// drawing are the same.
TEST_F(Impressao, LoteEscreveOMesmoDocumento)
{
    const auto desenha = [](const QString& caminho, QStringList& lidos, const LoteDocumentosPdf& lote) {
        auto imp = ObjetoImpressora::ParaPdf(caminho);
        imp->EscreveNoLote(lote);
        DesenhaCena(*imp);
        lidos << QString::number(imp->CurrentX) << QString::number(imp->CurrentY) << QString::number(imp->Page())
              << QString::number(imp->ScaleHeight()) << QString::number(imp->TextWidth("largura"));
        return imp->Fim();
    };
    const QString direto = ctx.pasta.path() + "/direto.pdf";
    QStringList lidosDireto, lidosLote;
    LoteDocumentosPdf::DefineEscritores(0);
    {
        LoteDocumentosPdf lote;
        ASSERT_TRUE(desenha(direto, lidosDireto, lote));
    }
    LoteDocumentosPdf::DefineEscritores(2);
    {
        LoteDocumentosPdf lote;
        ASSERT_TRUE(desenha(pdf, lidosLote, lote));
        EXPECT_TRUE(lote.Espera());
    }
    LoteDocumentosPdf::DefineEscritores(-1);
    EXPECT_EQ(lidosLote, lidosDireto);

    const auto palavras = [](const QString& arquivo) {
        QStringList r;
        for (const PalavraPdf& w : LePalavrasPdf(arquivo))
            r << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(w.pagina)
                     .arg(w.xMin)
                     .arg(w.yMin)
                     .arg(w.xMax)
                     .arg(w.yMax)
                     .arg(w.texto);
        return r;
    };
    const QStringList esperadas = palavras(direto);
    ASSERT_GE(esperadas.size(), 30);
    EXPECT_TRUE(esperadas.last().startsWith("2 ")) << "the second page has its text";
    EXPECT_EQ(palavras(pdf), esperadas);
    for (int pagina : {1, 2, 3}) {
        QImage imagens[2];
        int i = 0;
        for (const QString& arquivo : {direto, pdf}) {
            const QString base = ctx.pasta.path() + QStringLiteral("/img%1").arg(i);
            QProcess p;
            p.start("pdftoppm",
                    {"-r", "50", "-png", "-f", QString::number(pagina), "-l", QString::number(pagina), "-singlefile",
                     arquivo, base});
            ASSERT_TRUE(p.waitForFinished(60000));
            imagens[i++] = QImage(base + ".png");
        }
        ASSERT_FALSE(imagens[0].isNull());
        EXPECT_EQ(imagens[0].width() > imagens[0].height(), pagina == 3) << "the third page lies down";
        EXPECT_TRUE(imagens[0] == imagens[1]) << "page " << pagina;
    }
}

// The batch's rules for files: a path that cannot be written fails at the end as it would drawn
// directly; documents of one file follow each other (the last one stays); one thrown away leaves
// no file; one ended after its batch is written all the same; one not handed to the batch is
// whole as soon as it ends.
// The PDF reader of the tests keeps a word whose box starts above or left of the page (text at
// its very top), and gives back the characters pdftotext escapes, an escaped text included.
TEST_F(Impressao, LeituraDePalavrasNaBordaEComEscapes)
{
    auto imp = ObjetoImpressora::ParaPdf(pdf);
    imp->DefineFontName("Arial");
    imp->DefineFontSize(24);
    imp->CurrentX = -60;
    imp->CurrentY = -120;
    imp->Imprime("Topo");
    imp->DefineFontSize(12);
    imp->CurrentY = 3000;
    imp->Imprime("a<b x&y \"q\" d'a &lt;");
    ASSERT_TRUE(imp->Fim());
    const auto ws = LePalavrasPdf(pdf);
    const PalavraPdf* topo = Procura(ws, "Topo");
    ASSERT_NE(topo, nullptr) << ws.size();
    EXPECT_LT(topo->yMin, 0);
    EXPECT_LT(topo->xMin, 0);
    EXPECT_GT(topo->yMax, 0);
    for (const char* texto : {"a<b", "x&y", "\"q\"", "d'a", "&lt;"})
        EXPECT_NE(Procura(ws, texto), nullptr) << texto;
}

TEST_F(Impressao, LoteDeDocumentosPdf)
{
    const QString semPasta = ctx.pasta.path() + "/nao-existe/folha.pdf";
    for (int escritores : {0, 3}) {
        SCOPED_TRACE(escritores);
        LoteDocumentosPdf::DefineEscritores(escritores);
        std::unique_ptr<ObjetoImpressora> tardio;
        {
            LoteDocumentosPdf lote;
            const auto paraPdf = [&lote](const QString& caminho) {
                auto imp = ObjetoImpressora::ParaPdf(caminho);
                imp->EscreveNoLote(lote);
                return imp;
            };
            auto falho = paraPdf(semPasta);
            falho->Imprime("perdido");
            EXPECT_EQ(falho->Page(), 1);
            EXPECT_FALSE(falho->Fim());

            for (const char* texto : {"primeiro", "segundo", "terceiro"}) {
                auto imp = paraPdf(pdf);
                imp->Imprime(texto);
                for (int i = 0; i < 40; ++i)
                    imp->Imprime(QString("linha %1 do %2").arg(i).arg(texto));
                EXPECT_TRUE(imp->Fim());
            }
            const QString jogado = ctx.pasta.path() + "/jogado.pdf";
            auto primeiro = paraPdf(jogado);
            primeiro->Imprime("fica?");
            EXPECT_TRUE(primeiro->Fim());
            auto segundo = paraPdf(jogado);
            segundo->Imprime("rascunho");
            segundo->Abandona();
            EXPECT_FALSE(QFile::exists(jogado));

            tardio = paraPdf(ctx.pasta.path() + "/tardio.pdf");
            tardio->Imprime("depois do lote");

            const QString proprio = ctx.pasta.path() + "/proprio.pdf";
            auto fora = ObjetoImpressora::ParaPdf(proprio);
            fora->Imprime("fora do lote");
            EXPECT_TRUE(fora->Fim());
            const auto f = LePalavrasPdf(proprio);
            ASSERT_FALSE(f.isEmpty());
            EXPECT_EQ(f.first().texto, "fora");
            EXPECT_TRUE(lote.Espera());

            // A folder gone between the first drawing and the end: a document drawn directly
            // has its file open and is written; one handed to a thread is not, and the batch
            // tells it with the file that could not be made at all.
            const QString pastaSumida = ctx.pasta.path() + "/sumida";
            ASSERT_TRUE(QDir().mkpath(pastaSumida));
            auto sumido = paraPdf(pastaSumida + "/folha.pdf");
            sumido->Imprime("sem pasta no fim");
            ASSERT_TRUE(QDir(pastaSumida).removeRecursively());
            EXPECT_TRUE(sumido->Fim());
            const QStringList naoGravados = lote.ArquivosNaoGravados();
            if (escritores == 0)
                EXPECT_EQ(naoGravados, QStringList{semPasta});
            else
                EXPECT_EQ(naoGravados, (QStringList{semPasta, pastaSumida + "/folha.pdf"}));
            EXPECT_EQ(lote.Espera(), escritores == 0);
        }
        EXPECT_FALSE(QFile::exists(semPasta));
        const auto ws = LePalavrasPdf(pdf);
        ASSERT_FALSE(ws.isEmpty());
        EXPECT_EQ(ws.first().texto, "terceiro");
        EXPECT_EQ(Procura(ws, "segundo"), nullptr);
        EXPECT_TRUE(tardio->Fim());
        const auto t = LePalavrasPdf(ctx.pasta.path() + "/tardio.pdf");
        ASSERT_FALSE(t.isEmpty());
        EXPECT_EQ(t.first().texto, "depois");
        QFile::remove(pdf);
        QFile::remove(ctx.pasta.path() + "/tardio.pdf");
    }
    LoteDocumentosPdf::DefineEscritores(-1);
}

TEST(ModuloImpressaoTexto, AlinhaTexto)
{
    struct Caso {
        QString texto;
        int n, alinhamento;
        QString esperado;
    };
    // clang-format off
    const QVector<Caso> casos = {
        {"abcde", 3, 0, "abc"}, {"abcde", 3, 1, "abc"}, {"abcde", 3, 2, "abc"}, {"abcde", 3, 7, "abc"},
        {"x", 5, 1, "    x"},
        {"ab", 5, 2, "  ab "},    // half of 3 rounds to 2 on the left
        {"abcd", 9, 2, "  abcd   "}, // half of 5 is 2.5: to even, 2
        {"ab", 5, 0, "ab   "},
        {"ab", 5, 9, "ab"},
        {"", 0, 0, ""},
        {"abc", 300, 1, QString(252, ' ') + "abc"},
    };
    // clang-format on
    for (const Caso& c : casos)
        EXPECT_EQ(ModuloImpressao::AlinhaTexto(c.texto, c.n, c.alinhamento), c.esperado)
            << c.texto.toStdString() << " " << c.n << " " << c.alinhamento;
}

TEST_F(Impressao, LarguraDeTexto)
{
    auto imp = ObjetoImpressora::ParaPdf(pdf);
    imp->DefineFontName("Courier New");
    imp->DefineFontSize(10);
    const double m = imp->TextWidth("M");
    EXPECT_EQ(ModuloImpressao::RetornaTamanhoLargura(*imp, "", 1000), 0);
    EXPECT_EQ(ModuloImpressao::RetornaTamanhoLargura(*imp, "MMMMMM", m * 2 + 0.1), 2);
    EXPECT_EQ(ModuloImpressao::RetornaTamanhoLargura(*imp, "MMMMMM", m - 1), 0);
    EXPECT_EQ(ModuloImpressao::RetornaTamanhoLargura(*imp, "MMM", 1e6), 3);
    EXPECT_EQ(ModuloImpressao::CortaTextoLargura(*imp, "abcdef", m * 4), "abcd");
    imp->Abandona();
}

// The line printer breaks the page only when the cursor is below the page height minus the
// bottom margin; the new page's header needs the company row, so without a database it warns.
TEST_F(Impressao, ImprimeLinhaQuebraPagina)
{
    auto imp = ObjetoImpressora::ParaPdf(pdf);
    ModuloImpressao::ConfiguracaoPagina pg;
    pg.Titulo = "Lista";
    pg.MargemEsquerda = 500;
    imp->CurrentY = imp->ScaleHeight() - pg.MargemInferior;
    ModuloImpressao::ImprimeLinha(ctx.ctx, *imp, "fica", pg);
    EXPECT_EQ(imp->Page(), 1);
    EXPECT_TRUE(ctx.dialogos.caixas.isEmpty());
    imp->CurrentY = imp->ScaleHeight() - pg.MargemInferior + 1;
    ModuloImpressao::ImprimeLinha(ctx.ctx, *imp, "desce", pg);
    EXPECT_EQ(imp->Page(), 2);
    ASSERT_EQ(ctx.dialogos.caixas.size(), 1);
    EXPECT_EQ(ctx.dialogos.caixas[0].texto, "Empresa Excluída do Cadastro de Empresas. Código 1");
    EXPECT_EQ(imp->FontName(), "Courier New");
    ASSERT_TRUE(imp->Fim());
    const auto ws = LePalavrasPdf(pdf);
    const PalavraPdf* desce = Procura(ws, "desce");
    ASSERT_NE(desce, nullptr);
    EXPECT_EQ(desce->pagina, 2);
    EXPECT_NEAR(desce->xMin, 500 / 20.0, 1.0);
}

// The program's own printer, per user; the switch remembers the previous one and goes back to it.
TEST_F(Impressao, TrocaImpressoraDoPrograma)
{
    ModuloImpressao::DefineListaImpressoras([] { return QStringList{"Laser", "Etiquetas"}; });
    ModuloImpressao::DefineImpressoraPrograma(ctx.ctx, "Laser");
    EXPECT_EQ(ModuloImpressao::ImpressoraPrograma(ctx.ctx), "Laser");

    ModuloImpressao::TrocaImpressoraPadrao(ctx.ctx, "", false); // nothing saved yet: nothing changes
    EXPECT_EQ(ModuloImpressao::ImpressoraPrograma(ctx.ctx), "Laser");
    ModuloImpressao::TrocaImpressoraPadrao(ctx.ctx, "", true);
    EXPECT_EQ(ModuloImpressao::ImpressoraPrograma(ctx.ctx), "Laser");

    ModuloImpressao::TrocaImpressoraPadrao(ctx.ctx, "Etiquetas", true);
    EXPECT_EQ(ModuloImpressao::ImpressoraPrograma(ctx.ctx), "Etiquetas");
    ModuloImpressao::TrocaImpressoraPadrao(ctx.ctx, "", false);
    EXPECT_EQ(ModuloImpressao::ImpressoraPrograma(ctx.ctx), "Laser");

    // An unknown printer changes nothing, but the current one is still remembered.
    ModuloImpressao::TrocaImpressoraPadrao(ctx.ctx, "Etiquetas", true);
    ModuloImpressao::TrocaImpressoraPadrao(ctx.ctx, "Nenhuma", true);
    EXPECT_EQ(ModuloImpressao::ImpressoraPrograma(ctx.ctx), "Etiquetas");
    ModuloImpressao::TrocaImpressoraPadrao(ctx.ctx, "", false);
    EXPECT_EQ(ModuloImpressao::ImpressoraPrograma(ctx.ctx), "Etiquetas");

    // A saved printer that was removed falls back to the system's default.
    ModuloImpressao::DefineListaImpressoras([] { return QStringList{"Laser"}; });
    EXPECT_NE(ModuloImpressao::ImpressoraPrograma(ctx.ctx), "Etiquetas");
    ModuloImpressao::DefineListaImpressoras({});
}

TEST_F(Impressao, ArquivoTemporario)
{
    const QString html = ModuloImpressao::RetornaArquivoTemp("html");
    const QString tmp = ModuloImpressao::RetornaArquivoTemp();
    EXPECT_TRUE(html.endsWith(".html"));
    EXPECT_TRUE(tmp.endsWith(".tmp"));
    EXPECT_NE(html.chopped(5), tmp.chopped(4));
    const QString docs = ModuloImpressao::GetMeusDocumentos();
    EXPECT_EQ(QFileInfo(html).absolutePath(), docs.isEmpty() ? QDir::tempPath() : QFileInfo(docs).absoluteFilePath());
    EXPECT_FALSE(QFile::exists(html));
    EXPECT_TRUE(ModuloImpressao::ExisteArquivo(pdf) == false);
    EXPECT_FALSE(ModuloImpressao::ExisteArquivo(ctx.pasta.path()));
    EXPECT_TRUE(ModuloImpressao::CarregaMarcador(ctx.ctx).isNull());
}

// ---- Column descriptor --------------------------------------------------------------------------

TEST(ClsColunaTeste, SemVinculoAceitaTudo)
{
    ContextoTeste ctx;
    ColecaoColunas cols(ctx.ctx);
    ClsColuna& a = cols.AdicionaSemVinculo("Codigo", "Código");
    cols.AdicionaSemVinculo("Nome", "Nome");
    EXPECT_TRUE(a.DefineNome("NOME"));
    EXPECT_TRUE(a.DefineRotulo("nome"));
    EXPECT_EQ(a.Nome(), "NOME");
    EXPECT_TRUE(ctx.dialogos.caixas.isEmpty());
}

TEST(ClsColunaTeste, VinculadaRecusaDuplicados)
{
    ContextoTeste ctx;
    ColecaoColunas cols(ctx.ctx);
    ClsColuna& a = cols.Adiciona("Codigo", "Código");
    cols.Adiciona("Nome", "Nome do cliente");
    struct Caso {
        bool nome; // else the caption
        QString valor;
        bool aceito;
        QString esperado;
    };
    // clang-format off
    const QVector<Caso> casos = {
        {true,  "nome",            false, "Codigo"},
        {true,  "CODIGO",          true,  "CODIGO"},   // its own name in another case
        {true,  "Valor",           true,  "Valor"},
        {false, "NOME DO CLIENTE", false, "Código"},
        {false, "código",          true,  "código"},
        {false, "Total",           true,  "Total"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        ctx.dialogos.caixas.clear();
        EXPECT_EQ(c.nome ? a.DefineNome(c.valor) : a.DefineRotulo(c.valor), c.aceito) << c.valor.toStdString();
        EXPECT_EQ(c.nome ? a.Nome() : a.Rotulo(), c.esperado);
        if (c.aceito) {
            EXPECT_TRUE(ctx.dialogos.caixas.isEmpty());
        } else {
            ASSERT_EQ(ctx.dialogos.caixas.size(), 1);
            EXPECT_EQ(ctx.dialogos.caixas[0].texto,
                      c.nome ? "Já existe um campo com esse nome" : "Já existe um campo com esse rótulo");
            EXPECT_EQ(ctx.dialogos.caixas[0].icone, Dialogos::Icone::Critico);
        }
    }
    EXPECT_EQ(cols.Procura("valor"), &a);
    EXPECT_EQ(cols.Procura("nada"), nullptr);
    cols.Remove(1);
    EXPECT_TRUE(a.DefineNome("Nome")) << "the other member is gone";
}

} // namespace
