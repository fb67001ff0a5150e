// The standard page header of the code-drawn printouts on a real database, read back from the PDF.
#include "core/dados/Parametros.h"
#include "formkit/ExportacaoGrid.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/tests/LeituraPdf.h"
#include "testkit/SuiteBanco.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QStandardItemModel>
#include <QThread>
#include <QUrl>

namespace {

// Prints the page header into a PDF and reads the words back with their positions, so text and
// layout are checked on the finished page. SetUp leaves one company, a named user and a fixed
// clock; a test then changes company data or parameters, prints through Imprime or a whole grid,
// and looks words up with Procura. The last test exports a grid to HTML instead and follows the
// path handed to a script.
class Cabecalho : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        EsqueceParametros();
        Sql("DELETE FROM CadEmp");
        semente->Empresa(1, "Fantasia");
        Sql("UPDATE CadEmp SET empnom = 'Metalurgica Modelo', EmpCid = 'Caxias' WHERE Codigo = 1");
        ctx->ctx.NomeUsuario = "MARIA";
        // The header prints the date, so the fixed clock is what lets a test expect "março" and
        // "2026".
        ctx->relogio.Define(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        pdf = ctx->pasta.path() + "/cabecalho.pdf";
    }
    void TearDown() override
    {
        EsqueceParametros();
        SuiteBancoAtualizado::TearDown();
    }
    QVector<PalavraPdf> Imprime(int empresa, const QString& titulo)
    {
        auto imp = ObjetoImpressora::ParaPdf(pdf);
        ModuloImpressao::ImprimeCabecalho(ctx->ctx, *imp, empresa, titulo, false, false);
        // Fim comes before the reading: the words are taken from the file on disk, not from the
        // printer object.
        imp->Fim();
        return LePalavrasPdf(pdf);
    }
    static const PalavraPdf* Procura(const QVector<PalavraPdf>& ws, const QString& t)
    {
        // The whole word must match, punctuation included, hence "Caxias," and "Página:" in the
        // tests. The first match wins, and the pointer is valid only as long as the list searched.
        for (const PalavraPdf& w : ws)
            if (w.texto == t)
                return &w;
        return nullptr;
    }
    QString pdf;
};

TEST_F(Cabecalho, NomeUsuarioDataETitulo)
{
    const auto ws = Imprime(1, "Relatorio");
    ASSERT_NE(Procura(ws, "Metalurgica"), nullptr) << "the name when no logo is asked for";
    // The user line ends 1000 twips before the right edge (the scale origin is 100 left of it).
    const PalavraPdf* pagina = Procura(ws, "Página:");
    ASSERT_TRUE(Procura(ws, "MARIA") && pagina);
    // The right end of the user line is the largest xMax among words within half a point of the
    // height of "Página:".
    double direita = 0;
    for (const PalavraPdf& w : ws)
        if (std::abs(w.yMin - pagina->yMin) < 0.5)
            direita = std::max(direita, w.xMax);
    // Twips become points by dividing by 20: (11906 - 1000 + 100) / 20 = 550.3.
    EXPECT_NEAR(direita, (11906 - 1000 + 100) / 20.0, 1.0);
    EXPECT_NEAR(pagina->yMin, 400 / 20.0, 1.0);
    // City and date at X 3500, Y 979.
    const PalavraPdf* cidade = Procura(ws, "Caxias,");
    ASSERT_NE(cidade, nullptr);
    EXPECT_NEAR(cidade->xMin, (3500 + 100) / 20.0, 1.0);
    EXPECT_NEAR(cidade->yMin, 979 / 20.0, 1.0);
    EXPECT_NE(Procura(ws, "março"), nullptr);
    EXPECT_NE(Procura(ws, "2026"), nullptr);
    // The title centred on the page.
    const PalavraPdf* titulo = Procura(ws, "Relatorio");
    ASSERT_NE(titulo, nullptr);
    // Half the page width in points: 11906 / 20 / 2 = 297.65.
    EXPECT_NEAR((titulo->xMin + titulo->xMax) / 2, 11906 / 40.0, 1.0);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

TEST_F(Cabecalho, LogoNoLugarDoNome)
{
    const QString logo = ctx->pasta.path() + "/logo.png";
    QImage img(30, 9, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(logo));
    Sql("UPDATE CadEmp SET EmpURLLogo = '" + logo + "' WHERE Codigo = 1");
    semente->ParametrosTez({{"LogoCabecalho", 1}});
    // The parameter was written after SetUp, so values already read are dropped before printing.
    EsqueceParametros();
    const auto ws = Imprime(1, QString());
    EXPECT_EQ(Procura(ws, "Metalurgica"), nullptr);
    EXPECT_NE(Procura(ws, "MARIA"), nullptr);

    // A logo file that is gone prints the name again.
    QFile::remove(logo);
    // LogoCabecalho is still 1 here, so only the missing file brings the name back.
    EXPECT_NE(Procura(Imprime(1, QString()), "Metalurgica"), nullptr);
}

TEST_F(Cabecalho, EmpresaInexistente)
{
    // SetUp emptied CadEmp and added only company 1, so 77 has no row.
    const auto ws = Imprime(77, "Nada");
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
    EXPECT_EQ(ctx->dialogos.caixas[0].texto, "Empresa Excluída do Cadastro de Empresas. Código 77");
    EXPECT_TRUE(ws.isEmpty()) << "nothing printed";
}

// Installation 42 adds the user to the subtitle once, and every page prints it.
TEST_F(Cabecalho, ImprimeGridDaInstalacao42)
{
    semente->Parametros({{"Empresa", 42}});
    QStandardItemModel m(150, 1);
    m.setHeaderData(0, Qt::Horizontal, "Codigo");
    for (int r = 0; r < 150; ++r)
        m.setData(m.index(r, 0), r);
    QString subtitulo = "Filtro";
    auto imp = ObjetoImpressora::ParaPdf(pdf);
    // The subtitle variable itself is changed by the call, which the next check relies on.
    ModuloImpressao::ImprimeGrid(ctx->ctx, ModuloImpressao::DescreveModelo(m), "Lista", subtitulo, 2, QString(), 9,
                                 imp.get());
    EXPECT_EQ(subtitulo, "Filtro\nUsuário: MARIA");
    const auto ws = LePalavrasPdf(pdf);
    int paginas = 0, usuarios = 0;
    for (const PalavraPdf& w : ws) {
        paginas = std::max(paginas, w.pagina);
        // The comparison adds 1 or 0. A total equal to the highest page number means the user
        // appears once per page, not added again on each.
        usuarios += w.texto == "Usuário:";
    }
    EXPECT_GE(paginas, 3) << "landscape pages hold fewer rows";
    EXPECT_EQ(usuarios, paginas);
}

// With the parameter ExportaGridHTML the grid goes to an HTML file handed to the program it
// names, as one argument.
TEST_F(Cabecalho, ExportaHtmlPeloParametro)
{
    qputenv("HOME", ctx->pasta.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (ctx->pasta.path() + "/xdg").toUtf8());
    const QString marca = ctx->pasta.path() + "/recebido";
    // A program that records its argument: the file's path.
    const QString programa = ctx->pasta.path() + "/abre.sh";
    {
        // The inner block closes the script before it is run, so its text is fully written and no
        // write handle remains.
        QFile f(programa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\nprintf '%s' \"$1\" > '" + marca + "'\n").toUtf8());
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    semente->ParametrosTez({{"ExportaGridHTML", programa}});
    QStandardItemModel m(2, 1);
    m.setHeaderData(0, Qt::Horizontal, "Nome");
    m.setData(m.index(0, 0), "<Zé & cia>");
    m.setData(m.index(1, 0), "segundo");
    EXPECT_TRUE(ModuloImpressao::ExportaGridExcel(ctx->ctx, nullptr, ModuloImpressao::DescreveModelo(m)));
    // The script runs on its own, so the test waits up to 100 × 50 ms = 5 s. A missing file also
    // has size 0, and a new QFileInfo each turn avoids a remembered size.
    for (int i = 0; i < 100 && QFileInfo(marca).size() == 0; ++i)
        QThread::msleep(50);
    QFile f(marca);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString arquivo = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(arquivo.endsWith(".html"));
    QFile h(arquivo);
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(h.readAll()).contains("&lt;Zé &amp; cia&gt;"));
}

} // namespace
