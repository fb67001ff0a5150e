// The company logo: its shown frame and the picture files the register refuses.
#include "masterdata/auxiliares/LogoEmpresa.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks how a logo is scaled to its shown frame and which picture files are loaded or refused.
// The scaling test passes plain sizes; the loading tests pass real files that the Arquivos fixture
// keeps in a temporary directory. Carrega answers in two ways that are checked together: the
// returned image, null on refusal, and the error text, empty on success.
TEST(LogoEmpresa, LadoMaiorVira1700Twips)
{
    struct Caso {
        QSizeF natural, esperado;
    };
    // clang-format off
    const Caso casos[] = {
        {{3000, 1500}, {1700, 850}},
        {{1000, 2000}, {850, 1700}},
        {{1200, 1200}, {1700, 1700}},   // square: the width rule
        {{850, 425},   {1700, 850}},    // a small picture grows
    };
    // clang-format on
    for (const Caso& c : casos) {
        // The longer side becomes 1700 and the other follows in proportion: 3000 x 1500 is scaled
        // by 1700/3000, so the height is 1500 * 1700 / 3000 = 850.
        const QSizeF r = LogoEmpresa::Escala(c.natural);
        EXPECT_DOUBLE_EQ(r.width(), c.esperado.width()) << c.natural.width() << "x" << c.natural.height();
        EXPECT_DOUBLE_EQ(r.height(), c.esperado.height()) << c.natural.width() << "x" << c.natural.height();
    }
}

class Arquivos : public ::testing::Test {
protected:
    QString Caminho(const QString& nome) const { return pasta.filePath(nome); }
    QString Escreve(const QString& nome, const QByteArray& bytes)
    {
        QFile f(Caminho(nome));
        // An EXPECT, because a fatal ASSERT compiles only in functions that return void, and this
        // one returns the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // Removed with the fixture, which googletest builds anew for each test, so no file reaches the
    // next test.
    QTemporaryDir pasta;
};

TEST_F(Arquivos, ImagemLegivelCarrega)
{
    QImage img(300, 150, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(Caminho("logo.bmp")));
    ASSERT_TRUE(img.save(Caminho("logo.jpg")));
    for (const char* nome : {"logo.bmp", "logo.jpg"}) {
        // Starts non-empty, so the check below proves that a successful load clears an old
        // message.
        QString erro = "x";
        const QImage lida = LogoEmpresa::Carrega(Caminho(nome), &erro);
        EXPECT_EQ(lida.size(), QSize(300, 150)) << nome;
        EXPECT_TRUE(erro.isEmpty()) << nome;
    }
}

TEST_F(Arquivos, RecusaComMensagemClara)
{
    // One pixel too wide while the height is well within the limit: a single side over it is
    // enough. One bit per pixel keeps the picture small.
    QImage largo(LogoEmpresa::kLadoMaximoPixels + 1, 2, QImage::Format_Mono);
    largo.fill(0);
    ASSERT_TRUE(largo.save(Caminho("largo.png")));
    QFile grande(Caminho("grande.bmp"));
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    // Grows the file to one byte over the limit without any picture in it. The expected message
    // speaks of the size, not of an unreadable image, so the size has to be checked before
    // decoding.
    ASSERT_TRUE(grande.resize(LogoEmpresa::kTamanhoMaximoBytes + 1));
    grande.close();
    Escreve("texto.jpg", "isto não é uma imagem");
    // The BMP signature and ten more bytes make 12, fewer than the 14 of a BMP file header.
    Escreve("cortado.bmp", QByteArray("BM") + QByteArray(10, '\0'));

    struct Caso {
        const char* arquivo;
        const char* mensagem;
    };
    // clang-format off
    const Caso casos[] = {
        {"texto.jpg",   "O arquivo \"texto.jpg\" não é uma imagem que o sistema consiga ler."},
        {"cortado.bmp", "O arquivo \"cortado.bmp\" não é uma imagem que o sistema consiga ler."},
        {"largo.png",   "A imagem \"largo.png\" é grande demais para um logotipo. "
                        "O logotipo pode ter no máximo 20 MB e 10.000 pixels de lado."},
        {"grande.bmp",  "O arquivo \"grande.bmp\" é grande demais para um logotipo. "
                        "O logotipo pode ter no máximo 20 MB e 10.000 pixels de lado."},
        {"sumiu.jpg",   "O arquivo \"sumiu.jpg\" não foi encontrado."},
    };
    // clang-format on
    for (const Caso& c : casos) {
        QString erro;
        EXPECT_TRUE(LogoEmpresa::Carrega(Caminho(c.arquivo), &erro).isNull()) << c.arquivo;
        // The messages name the file alone, although Carrega receives the whole path.
        EXPECT_EQ(erro, QString::fromUtf8(c.mensagem)) << c.arquivo;
    }
}

} // namespace
