// Binary fields, pictures, redrawing at a size and the digest.
#include "core/base/MD5.h"
#include "core/servicos/ModuloBlob.h"
#include "core/servicos/modGDIPlusResize.h"
#include "testkit/SuiteBanco.h"

#include "core/base/ErroSistema.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Encodes in memory: QBuffer writes straight into r, so it must be open before save and r must
// outlive it.
QByteArray Png(const QImage& imagem)
{
    QByteArray r;
    QBuffer b(&r);
    b.open(QIODevice::WriteOnly);
    imagem.save(&b, "PNG");
    return r;
}

// RGB32 has no transparency, so a pixel read back compares equal to the plain colour.
QImage Quadro(int w, int h, QColor cor)
{
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(cor);
    return i;
}

TEST(RedimensionaImagem, ProporcaoMantidaCentraNoFundo)
{
    const QImage origem = Quadro(100, 50, Qt::red);
    const QImage r = RedimensionaImagem(origem, 64, 64, Qt::white, true);
    ASSERT_EQ(r.size(), QSize(64, 64));
    // Drawn 64 x 32 at vertical offset 16; background above and below.
    EXPECT_EQ(QColor(r.pixel(32, 15)), QColor(Qt::white));
    // The picture covers rows 16 to 47. The probes sit one row away from each edge, at 15 and 17
    // and at 46 and 48, which leaves rows 16 and 47 free to blend with the background.
    EXPECT_EQ(QColor(r.pixel(32, 17)), QColor(Qt::red));
    EXPECT_EQ(QColor(r.pixel(0, 30)), QColor(Qt::red));
    EXPECT_EQ(QColor(r.pixel(32, 46)), QColor(Qt::red));
    EXPECT_EQ(QColor(r.pixel(32, 48)), QColor(Qt::white));

    // Without the proportion the picture fills the whole square, so the first and last rows are
    // red too.
    const QImage esticada = RedimensionaImagem(origem, 64, 64, Qt::white, false);
    EXPECT_EQ(QColor(esticada.pixel(32, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(esticada.pixel(32, 63)), QColor(Qt::red));

    // Taller than wide: centred across.
    const QImage alta = RedimensionaImagem(Quadro(10, 40, Qt::blue), 40, 40, Qt::white, true);
    // 10 x 40 already fits the height, so the scale is 1 and the offset (40 - 10) / 2 = 15: column
    // 14 is still background.
    EXPECT_EQ(QColor(alta.pixel(14, 20)), QColor(Qt::white));
    EXPECT_EQ(QColor(alta.pixel(20, 20)), QColor(Qt::blue));
    // A null source gives a null image, not a square of background.
    EXPECT_TRUE(RedimensionaImagem(QImage(), 10, 10, Qt::white, true).isNull());
}

TEST(MD5, VetoresDaRfcEAnsi)
{
    MD5 md5;
    // Digests come in upper-case hex, which is why the value computed with Qt below is raised to
    // upper case before comparing.
    EXPECT_EQ(md5.DigestStrToHexStr(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(md5.DigestStrToHexStr("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(md5.DigestStrToHexStr("message digest"), "F96B697D7CB7938D525A2F31AAF161D0");
    // One byte per character in Windows-1252: "é" is E9, "€" is 80, a character outside is "?".
    EXPECT_EQ(md5.DigestStrToHexStr(QString::fromUtf8("é€")),
              QString::fromLatin1(
                  QCryptographicHash::hash(QByteArray("\xE9\x80"), QCryptographicHash::Md5).toHex().toUpper()));
    // Since such characters become "?", texts that differ only in them share one digest.
    EXPECT_EQ(md5.DigestStrToHexStr(QString::fromUtf8("a\u4E2D")), md5.DigestStrToHexStr("a?"));
}

TEST(ModuloBlob, FiguraDeBytes)
{
    EXPECT_FALSE(CarregaFiguraBlob(Png(Quadro(3, 2, Qt::green))).isNull());
    EXPECT_EQ(CarregaFiguraBlob(Png(Quadro(3, 2, Qt::green))).size(), QSize(3, 2));
    // Bytes that are no picture, and a null field value, both give a null image instead of an
    // exception.
    EXPECT_TRUE(CarregaFiguraBlob(QByteArray("not a picture")).isNull());
    EXPECT_TRUE(CarregaFiguraBlob(QVariant()).isNull());
    // The length is given because the first byte is zero: without it the array would end there and
    // be empty.
    EXPECT_EQ(ConverteBlobEmBytes(QByteArray("\x00\x01", 2)), QByteArray("\x00\x01", 2));
}

class ModuloBlobPg : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        // The base must run first, since Sql needs the database it prepares. The DELETE then makes
        // codes 1 and 2 the only formulas.
        SuiteBancoAtualizado::SetUp();
        Sql("DELETE FROM tb_formula");
        Sql("INSERT INTO tb_formula (Codigo, Descricao, Formula) VALUES (1, 'com icone', 'V1'), (2, 'sem icone', "
            "'V1')");
    }
};

TEST_F(ModuloBlobPg, ArquivoEBase64NoCampoEIconeDaFormula)
{
    QTemporaryDir pasta;
    const QByteArray png = Png(Quadro(100, 50, Qt::red));
    const QString arquivo = pasta.filePath("icone.png");
    {
        // The inner block closes the file, so its bytes are on disk before GravaArquivoNoCampo
        // reads them.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png);
    }
    {
        RecordsetPtr rs = db->CarregaObjeto("select * from tb_formula where codigo = 1", false);
        ASSERT_TRUE(rs);
        GravaArquivoNoCampo(arquivo, *rs, "Imagem");
        rs->Update();
    }
    const QByteArray lido = ConverteBlobEmBytes(db->DBSeek("tb_formula", "Imagem", "Codigo = 1"));
    EXPECT_EQ(lido, png);

    // 960 x 960 twips: 64 x 64 pixels, the picture drawn 64 x 32 on white.
    const QImage icone = CarregaIconeFormula(ctx->ctx, 1, 960, 960);
    // A pixel is 15 twips here: 960 / 15 = 64.
    ASSERT_EQ(icone.size(), QSize(64, 64));
    EXPECT_EQ(QColor(icone.pixel(32, 10)), QColor(Qt::white));
    EXPECT_EQ(QColor(icone.pixel(32, 32)), QColor(Qt::red));

    EXPECT_TRUE(CarregaIconeFormula(ctx->ctx, 2, 960, 960).isNull()) << "Null imagem";
    EXPECT_TRUE(CarregaIconeFormula(ctx->ctx, 99, 960, 960).isNull()) << "no row";
    // A missing picture is no error: neither the null field nor the absent row shows a box.
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());

    {
        RecordsetPtr rs = db->CarregaObjeto("select * from tb_formula where codigo = 2", false);
        // The line break put in after four characters must be ignored, as encoded text often comes
        // wrapped. The blank after \x10 ends the hex escape, which would otherwise take in the b.
        GravaBase64NoCampo(QString::fromLatin1(QByteArray("\x00\xFF\x10 bin", 7).toBase64()).insert(4, "\r\n"), *rs,
                           "Imagem");
        rs->Update();
        // Comes after Update, so the stored value read below is that of the valid text whatever
        // the failing call does to the field.
        EXPECT_THROW(GravaBase64NoCampo("%%%", *rs, "Imagem"), ErroSistema);
    }
    EXPECT_EQ(ConverteBlobEmBytes(db->DBSeek("tb_formula", "Imagem", "Codigo = 2")), QByteArray("\x00\xFF\x10 bin", 7));
}

} // namespace
