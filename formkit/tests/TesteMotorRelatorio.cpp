// The report engine on the test server, checked on the PDFs it writes: a grouped report with
// totals and a linked subreport read back with pdftotext -layout; a three-column label page by
// the positions of its words; barcodes read back by zbarimg; the bar chart by its pixels; and the
// launcher's options (removed group, hidden section, sort, parameter by position, no data, a
// missing template).
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "formkit/DestinoPdf.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/ClsFuncoes.h"
#include "formkit/script/clsScript.h"
#include "formkit/sistema/FrmImp.h"
#include "formkit/tests/LeituraPdf.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"
#include "formkit/relatorios/FrmViewer.h"
#include "formkit/relatorios/MotorRelatorio.h"
#include "testkit/ServicosTeste.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testkit::TelaTeste;

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Returns only the standard output. A tool that cannot start or passes the 60 seconds raises
// nothing here; the caller notices it by the text it misses.
QString Executa(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The non-blank lines of the PDF's text as pdftotext -layout lays it out, runs of blanks made one.
QStringList Linhas(const QString& pdf)
{
    QStringList r;
    for (QString l : Executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                         .split(QLatin1Char('\n'))) {
        // The form feed that pdftotext puts between pages counts as a blank for simplified(), so
        // the first line of a later page compares like the others.
        l = l.simplified();
        if (!l.isEmpty() && l != QStringLiteral("\f"))
            r << l;
    }
    return r;
}

// The main template. The detail hides orders of value zero, yet the count and the sums still take
// them in. The subreport in the report footer receives the main selection through
// {?filtroprincipal}, so it lists only items of the orders selected here.
const char* kPedidos = R"(modelo-relatorio 2
titulo "Pedidos por cliente"
pagina A4 retrato 10 10 10 10
tabela CadRelPed
junta esquerda CadRelCli CadRelCli.Codigo = CadRelPed.Cliente
ordem CadRelPed.Numero
grupo 1 CadRelCli.Nome
secao CabecalhoRelatorio altura 10
  texto 0 0 190 8 "Pedidos por cliente" tamanho 14 negrito
fim
secao CabecalhoPagina altura 6
  texto 0 0 30 5 "Numero"
  texto 150 0 40 5 "Valor" alinha direita
fim
secao CabecalhoGrupo1 altura 6
  campo 0 0 100 5 CadRelCli.Nome negrito
fim
secao Detalhe altura 5 suprime {CadRelPed.Valor} = 0
  campo 0 0 30 5 CadRelPed.Numero formato "0"
  campo 150 0 40 5 CadRelPed.Valor formato "#,##0.00"
fim
secao RodapeGrupo1 altura 6
  texto 60 0 40 5 "Total do cliente"
  contagem 110 0 20 5 CadRelPed.Numero grupo 1
  soma 150 0 40 5 CadRelPed.Valor grupo 1 formato "#,##0.00"
fim
secao RodapeRelatorio altura 30
  texto 60 0 40 5 "Total geral"
  soma 150 0 40 5 CadRelPed.Valor formato "#,##0.00"
  subrelatorio 0 8 190 10 ItensRel {?filtroprincipal}
fim
secao RodapePagina altura 6
  texto 0 0 20 5 "Página"
  numeropagina 20 0 10 5
fim
)";

// The subreport of kPedidos. Its query joins the orders and brings p.situacao, which no section
// prints, because the main report's formula on {CadRelPed.Situacao} is applied to these rows too.
// Its own formula drops the items without quantity.
const char* kItens = R"(modelo-relatorio 2
fonte principal
SELECT i.numero, i.produto, i.qtd, p.situacao
  FROM cadrelitem i JOIN cadrelped p ON p.numero = i.numero
fim
formula {CadRelItem.Qtd} > 0
ordem CadRelItem.Produto
secao CabecalhoRelatorio altura 6
  texto 0 0 60 5 "Itens"
fim
secao Detalhe altura 5
  campo 0 0 60 5 CadRelItem.Produto
  campo 60 0 20 5 CadRelItem.Qtd formato "0"
fim
)";

// Orders above a minimum value given by position.
const char* kPorValor = R"(modelo-relatorio 2
parametro 1 numero Minimo
fonte principal
SELECT p.numero, p.valor FROM cadrelped p WHERE p.valor >= ?
fim
secao Detalhe altura 5
  campo 0 0 30 5 CadRelPed.Numero formato "0"
  campo 40 0 40 5 CadRelPed.Valor formato "0.00" alinha esquerda
fim
)";

// The column width is not written but follows from the page: 210 mm less two margins of 10 leaves
// 190, less two gaps of 5 leaves 180, so 60 mm for each of the three columns.
const char* kEtiquetas = R"(modelo-relatorio 2
pagina A4 retrato 10 10 10 10
colunas 3 5
tabela CadRelCli
ordem CadRelCli.Codigo
secao Detalhe altura 30
  campo 2 2 55 5 CadRelCli.Nome
  campo 2 8 55 5 CadRelCli.Codigo formato "000"
fim
)";

// The formula keeps order 3 alone, one of the two that have an EAN. Codigo is computed by the
// database, 'PED-' joined to the number, and feeds both the Code 128 and the QR code.
const char* kCodigos = R"(modelo-relatorio 2
tabela CadRelPed
formula {CadRelPed.Numero} = 3
campo Codigo texto sql "'PED-' || cadrelped.numero"
secao Detalhe altura 80
  codigobarras 20 10 80 25 code128 Codigo
  codigobarras 120 10 40 40 qrcode Codigo
  codigobarras 20 50 60 25 ean13 CadRelPed.Ean
fim
)";

// There is no detail section: the chart sits in the report footer and adds up the values by client
// name itself.
const char* kGrafico = R"(modelo-relatorio 2
tabela CadRelPed
junta esquerda CadRelCli CadRelCli.Codigo = CadRelPed.Cliente
ordem CadRelCli.Nome
secao RodapeRelatorio altura 100
  grafico 10 10 150 80 CadRelCli.Nome CadRelPed.Valor
fim
)";

// Fixture with three small tables and six templates of its own, so the expected lines and totals
// can be worked out from the rows in SetUp and do not depend on the program's schema. Exporta runs
// a template to a PDF in a temporary directory, and the tests read that file back with outside
// tools.
class Relatorios : public testkit::SuiteBanco {
protected:
    void SetUp() override
    {
        SuiteBanco::SetUp();
        RegistraFormkit(ctx->ctx);
        // Tables left by an earlier test would make the CREATE statements fail, so they are
        // dropped first.
        Sql("DROP TABLE IF EXISTS cadrelitem");
        Sql("DROP TABLE IF EXISTS cadrelped");
        Sql("DROP TABLE IF EXISTS cadrelcli");
        Sql("CREATE TABLE cadrelcli (codigo integer PRIMARY KEY, nome citext)");
        Sql("CREATE TABLE cadrelped (numero integer PRIMARY KEY, cliente integer, valor numeric(19,4), "
            "situacao smallint, ean varchar(13))");
        Sql("CREATE TABLE cadrelitem (numero integer, produto citext, qtd integer)");
        Sql("INSERT INTO cadrelcli VALUES (1, 'Alfa'), (2, 'Beta'), (3, 'Gama'), (4, 'Delta'), (5, 'Epsilon'), "
            "(6, 'Zeta'), (7, 'Eta')");
        // The rows carry the edge cases: order 4 has value 0, order 5 is the only one with
        // situation 9 and the only one of Gama. Alfa adds up to 30 and Beta to 5.50 + 0 + 1,234.50
        // = 1,240, so the total is 1,370 with order 5 and 1,270 without it.
        Sql("INSERT INTO cadrelped VALUES (1, 1, 10, 0, '7891234567895'), (2, 1, 20, 0, NULL), (3, 2, 5.5, 0, "
            "'7891234567895'), (4, 2, 0, 0, NULL), (5, 3, 100, 9, NULL), (6, 2, 1234.5, 0, NULL)");
        // Porca has quantity 0 and is dropped by the subreport's formula; Bucha belongs to order 5
        // and appears only when that order is selected.
        Sql("INSERT INTO cadrelitem VALUES (1, 'Parafuso', 3), (2, 'Arruela', 5), (3, 'Porca', 0), (5, 'Bucha', 2)");
        // QFile creates a file but not its directory, so the folder has to exist before the first
        // Grava.
        QDir().mkpath(ctx->ctx.PastaApp + QStringLiteral("/Relatorios"));
        Grava(QStringLiteral("Pedidos"), kPedidos);
        Grava(QStringLiteral("ItensRel"), kItens);
        Grava(QStringLiteral("PorValor"), kPorValor);
        Grava(QStringLiteral("Etiquetas"), kEtiquetas);
        Grava(QStringLiteral("Codigos"), kCodigos);
        Grava(QStringLiteral("Grafico"), kGrafico);
    }

    void Grava(const QString& nome, const char* texto)
    {
        QFile f(ctx->ctx.PastaApp + QStringLiteral("/Relatorios/") + nome + QStringLiteral(".rel"));
        // A failed ASSERT leaves only this helper, not the SetUp or test that called it; the test
        // is still marked as failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }

    QString Pdf(const QString& nome) const { return m_dir.filePath(nome + QStringLiteral(".pdf")); }

    // The report exported to PDF through the launcher; the boxes it showed stay in the fake.
    QString Exporta(ClsRelatorio_Vinculado& l, const QString& nome, const QString& formula = QString(),
                    bool configArquivo = true)
    {
        const QString arquivo = Pdf(nome);
        // Several tests export the same name more than once. Removing the old file keeps a failed
        // run from being judged by the PDF of the one before.
        QFile::remove(arquivo);
        // Neither viewer nor print prompt: the report goes to the file. configArquivo chooses
        // between the paper and printer of the template (true) and the switch to the program's
        // printer (false).
        l.CarregaRelatorio(nome, formula, false, false, QString(), 1, true, QString(), true, 31, arquivo, true, true,
                           nullptr, 0, configArquivo);
        return arquivo;
    }

    QTemporaryDir m_dir;
};

// Checks the whole text of the page in order, so a section too many, one missing or one out of
// place fails as surely as a wrong total. Gama does not appear at all: its only order is filtered
// out, and a group without rows prints no header.
TEST_F(Relatorios, GruposTotaisESubrelatorioNoPdf)
{
    ClsRelatorio_Vinculado l(ctx->ctx);
    const QString pdf = Exporta(l, QStringLiteral("Pedidos"), QStringLiteral("{CadRelPed.Situacao} <> 9"));
    ASSERT_TRUE(l.UltimaExecucaoOk()) << ctx->dialogos.Textos().join(QLatin1Char('\n')).toStdString();
    // Order 4 (value 0) is hidden by the detail's condition but counted; order 5 is left out by
    // the caller's formula, and so is its item in the linked subreport (Porca has no quantity).
    EXPECT_THAT(Linhas(pdf),
                ElementsAre("Pedidos por cliente", "Numero Valor", "Alfa", "1 10,00", "2 20,00",
                            "Total do cliente 2 30,00", "Beta", "3 5,50", "6 1.234,50", "Total do cliente 3 1.240,00",
                            "Total geral 1.270,00", "Itens", "Arruela 5", "Parafuso 3", "Página 1"));
    // The launcher reports the caller's formula as it was given, without additions.
    EXPECT_EQ(l.UltimaFormula(), QStringLiteral("{CadRelPed.Situacao} <> 9"));
}

TEST_F(Relatorios, EtiquetasEmTresColunas)
{
    ClsRelatorio_Vinculado l(ctx->ctx);
    const QString pdf = Exporta(l, QStringLiteral("Etiquetas"));
    ASSERT_TRUE(l.UltimaExecucaoOk()) << ctx->dialogos.Textos().join(QLatin1Char('\n')).toStdString();
    // Words are looked up by their text. That works because the names and the three-digit codes
    // appear once each on the page; a repeated word would keep its last position only.
    QHash<QString, PalavraPdf> pos;
    for (const PalavraPdf& p : LePalavrasPdf(pdf))
        pos.insert(p.texto, p);
    // Columns 60 mm wide, 5 mm apart, from the 10 mm margin; rows of 30 mm, across then down.
    const double mm = 72.0 / 25.4;
    struct Esperado {
        const char* nome;
        int coluna, linha;
    };
    const Esperado casos[] = {{"Alfa", 0, 0},    {"Beta", 1, 0}, {"Gama", 2, 0}, {"Delta", 0, 1},
                              {"Epsilon", 1, 1}, {"Zeta", 2, 1}, {"Eta", 0, 2}};
    // Epsilon, for example, is in column 1 and row 1: its left edge is expected at 10 + 65 + 2 =
    // 77 mm and its top at 10 + 30 + 2 = 42 mm, both turned into points.
    for (const Esperado& e : casos) {
        SCOPED_TRACE(e.nome);
        ASSERT_TRUE(pos.contains(QString::fromLatin1(e.nome)));
        const PalavraPdf& p = pos.value(QString::fromLatin1(e.nome));
        EXPECT_NEAR(p.xMin, (10 + e.coluna * 65 + 2) * mm, 1.5);
        EXPECT_NEAR(p.yMin, (10 + e.linha * 30 + 2) * mm, 2.5);
        EXPECT_EQ(p.pagina, 1);
    }
    // A number is right-aligned in its box.
    EXPECT_NEAR(pos.value(QStringLiteral("005")).xMax, (10 + 65 + 2 + 55) * mm, 1.5);
}

TEST_F(Relatorios, CodigosDeBarrasLidosDeVolta)
{
    // execute() gives a negative number when the program cannot be started, so a machine without
    // the tool skips the test instead of failing it.
    if (QProcess::execute(QStringLiteral("zbarimg"), {QStringLiteral("--version")}) != 0)
        GTEST_SKIP() << "zbarimg ausente (zbar-tools)";
    ClsRelatorio_Vinculado l(ctx->ctx);
    const QString pdf = Exporta(l, QStringLiteral("Codigos"));
    ASSERT_TRUE(l.UltimaExecucaoOk()) << ctx->dialogos.Textos().join(QLatin1Char('\n')).toStdString();
    const QString base = m_dir.filePath(QStringLiteral("codigos"));
    // With -singlefile pdftoppm writes just the base name plus .png, without a page number, which
    // is the name read below. The resolution must leave the narrow bars distinct enough to be
    // decoded.
    Executa(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
             base});
    QStringList lidos = Executa(QStringLiteral("zbarimg"), {QStringLiteral("-q"), base + QStringLiteral(".png")})
                            .split(QLatin1Char('\n'));
    // The output ends in a line break, which leaves an empty piece after the split.
    lidos.removeAll(QString());
    // The order in which the symbols are found in the image is not part of what is tested, so the
    // lines are sorted before the comparison.
    lidos.sort();
    EXPECT_THAT(lidos, ElementsAre("CODE-128:PED-3", "EAN-13:7891234567895", "QR-Code:PED-3"));
}

// Measures the bars on an image of the page. Only ratios between heights are compared, so the test
// holds whatever the scale of the chart or the resolution.
TEST_F(Relatorios, GraficoDeBarrasDesenhado)
{
    ClsRelatorio_Vinculado l(ctx->ctx);
    const QString pdf = Exporta(l, QStringLiteral("Grafico"));
    ASSERT_TRUE(l.UltimaExecucaoOk()) << ctx->dialogos.Textos().join(QLatin1Char('\n')).toStdString();
    const QString base = m_dir.filePath(QStringLiteral("grafico"));
    Executa(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    const QImage img(base + QStringLiteral(".png"));
    ASSERT_FALSE(img.isNull());
    // The bars' colour, column by column: the height of each bar is its sum over the largest.
    QVector<int> alturas; // one per run of coloured columns
    bool dentro = false;
    for (int x = 0; x < img.width(); ++x) {
        int h = 0;
        for (int y = 0; y < img.height(); ++y) {
            const QColor c = img.pixelColor(x, y);
            // The tolerance on each channel lets slightly blended pixels count as the bar's colour
            // while text and background do not.
            if (std::abs(c.red() - 0x2f) < 20 && std::abs(c.green() - 0x5f) < 20 && std::abs(c.blue() - 0x9f) < 20)
                ++h;
        }
        // The first coloured column after a blank one opens a new bar; the following ones raise
        // its height to the tallest column seen. last() is reached only inside a run, when the
        // list already has an entry.
        if (h > 0 && !dentro)
            alturas << h;
        else if (h > 0)
            alturas.last() = std::max(alturas.last(), h);
        dentro = h > 0;
    }
    // Alfa 30, Beta 1240, Gama 100: the categories in name order.
    ASSERT_EQ(alturas.size(), 3);
    // Alfa's ratio is about 0.024, below the tolerance, so this line alone would accept a bar of
    // no height; the count of three above is what proves that the bar was drawn.
    EXPECT_NEAR(alturas[0] / double(alturas[1]), 30 / 1240.0, 0.03);
    // Gama's 100 comes from order 5, which is in because this template has no formula and the
    // caller gives none.
    EXPECT_NEAR(alturas[2] / double(alturas[1]), 100 / 1240.0, 0.03);
    const QStringList texto = Linhas(pdf);
    EXPECT_THAT(texto.join(QLatin1Char(' ')).toStdString(), HasSubstr("1.240"));
}

// One launcher object goes through all the runs on purpose: the collections persist after a
// success, so the steps depend on each other and on the RemoveParametro and Limpa calls between
// them.
TEST_F(Relatorios, OpcoesDoChamador)
{
    ClsRelatorio_Vinculado l(ctx->ctx);
    const QString formula = QStringLiteral("{CadRelPed.Situacao} <> 9");

    // A removed group takes its header and footer away; the totals of the report stay.
    l.RemoveGrupo.Add(1);
    QStringList linhas = Linhas(Exporta(l, QStringLiteral("Pedidos"), formula));
    EXPECT_FALSE(linhas.contains(QStringLiteral("Alfa")));
    EXPECT_FALSE(linhas.join(QLatin1Char('|')).contains(QStringLiteral("Total do cliente")));
    // 30 + 1,240; the 100 of order 5 is kept out by the formula.
    EXPECT_TRUE(linhas.contains(QStringLiteral("Total geral 1.270,00")));
    // A successful run keeps the collections for the next.
    EXPECT_EQ(l.RemoveGrupo.Count(), 1);
    // Empties the caller's collections. Without it group 1 would still be missing in the next run,
    // where Alfa's header is expected again.
    l.RemoveParametro();

    // A hidden section, by name and by number (the page header is section 2).
    l.SupressSection.Add(QStringLiteral("rodapegrupo1"));
    l.SupressSection.Add(2);
    linhas = Linhas(Exporta(l, QStringLiteral("Pedidos"), formula));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Alfa")));
    EXPECT_FALSE(linhas.contains(QStringLiteral("Numero Valor")));
    EXPECT_FALSE(linhas.join(QLatin1Char('|')).contains(QStringLiteral("Total do cliente")));
    l.RemoveParametro();

    // A sort field added by the caller, descending; a name found nowhere adds nothing.
    l.Parametro.Add(0);
    l.Ordem.Add(QStringLiteral("{cadrelped.VALOR}"));
    l.OrdemTipo.Add(1);
    // OrdemTipo is read side by side with Ordem, so the unknown field gets a type of its own to
    // keep the pairs in step.
    l.Ordem.Add(QStringLiteral("{Nada.Disso}"));
    l.OrdemTipo.Add(0);
    linhas = Linhas(Exporta(l, QStringLiteral("PorValor")));
    EXPECT_THAT(linhas, ElementsAre("6 1234,50", "5 100,00", "2 20,00", "1 10,00", "3 5,50", "4 0,00"));
    l.RemoveParametro();

    // The parameter by position reaches the source's ?.
    l.Parametro.Add(20);
    linhas = Linhas(Exporta(l, QStringLiteral("PorValor")));
    EXPECT_THAT(linhas, ElementsAre("2 20,00", "5 100,00", "6 1234,50"));
    // None of the runs so far may have shown a box, not even for the sort field that was not
    // found.
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty()) << ctx->dialogos.Textos().join(QLatin1Char('\n')).toStdString();

    // The caller's SQL takes the source's place (here without the parameter's ?).
    l.CarregaRelatorio(QStringLiteral("PorValor"), QString(), false, false, QString(), 1, true,
                       QStringLiteral("SELECT numero, valor FROM cadrelped WHERE numero IN (1, 3)"), true, 31,
                       Pdf(QStringLiteral("PorValor")));
    EXPECT_THAT(Linhas(Pdf(QStringLiteral("PorValor"))), ElementsAre("1 10,00", "3 5,50"));

    // One value more than the template's parameters fails at that step and empties the
    // collections.
    l.Parametro.Add(30);
    l.Ordem.Add(QStringLiteral("{CadRelPed.Numero}"));
    Exporta(l, QStringLiteral("PorValor"));
    EXPECT_FALSE(l.UltimaExecucaoOk());
    // ASSERT on the count, because at(0) below needs the box to exist.
    ASSERT_EQ(ctx->dialogos.Textos().size(), 1);
    EXPECT_THAT(ctx->dialogos.Textos().at(0).toStdString(), HasSubstr("Linha: 9"));
    EXPECT_THAT(ctx->dialogos.Textos().at(0).toStdString(), HasSubstr("Erro: "));
    // A failure, unlike a success, empties the collections, so nothing of the failed call reaches
    // the next.
    EXPECT_EQ(l.Parametro.Count(), 0);
    EXPECT_EQ(l.Ordem.Count(), 0);
    // The next steps count boxes from zero, so the ones already checked are cleared.
    ctx->dialogos.Limpa();

    // No rows: the preview is cancelled, nothing is shown.
    l.CarregaRelatorio(QStringLiteral("Pedidos"), QStringLiteral("{CadRelPed.Numero} = 999"), true, false, QString(), 1,
                       true, QString(), false, 0, QString(), true, false);
    EXPECT_TRUE(l.UltimaExecucaoOk());
    EXPECT_TRUE(l.UltimaSemDados());
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty());

    // A formula outside the language is refused, not run.
    Exporta(l, QStringLiteral("Pedidos"), QStringLiteral("{CadRelPed.Numero} = 1; DROP TABLE cadrelped"));
    EXPECT_FALSE(l.UltimaExecucaoOk());
    ASSERT_EQ(ctx->dialogos.Textos().size(), 1);
    // The position counts from one: the field in braces takes 18 characters, " = 1" goes up to 22,
    // and the semicolon is the 23rd.
    EXPECT_THAT(ctx->dialogos.Textos().at(0).toStdString(), HasSubstr("Fórmula de seleção inválida na posição 23"));
    ctx->dialogos.Limpa();

    // A missing template: the not-found box, then the error box; nothing is written.
    const QString ausente = Exporta(l, QStringLiteral("NaoExiste"));
    EXPECT_FALSE(QFile::exists(ausente));
    ASSERT_EQ(ctx->dialogos.Textos().size(), 2);
    EXPECT_THAT(ctx->dialogos.Textos().at(0).toStdString(),
                HasSubstr("Arquivo do relatório NaoExiste não encontrado. Entre em contato com a YEM Informática."));
    EXPECT_THAT(ctx->dialogos.Textos().at(1).toStdString(), HasSubstr("Erro: -2147206461 - "));
    EXPECT_THAT(ctx->dialogos.Textos().at(1).toStdString(), HasSubstr("Linha: 1"));
    ctx->dialogos.Limpa();
}

// The string passed by pointer holds the subreport's name, a semicolon and the formula to add. No
// main formula is given, so order 5 is in and its Bucha is printed, while Porca still falls to the
// subreport's own condition.
TEST_F(Relatorios, SubrelatorioRecebeFormulas)
{
    ClsRelatorio_Vinculado l(ctx->ctx);
    // The caller's subreport formula is appended to the subreport's own, before the link.
    QString sub = QStringLiteral("ItensRel; and {CadRelItem.Produto} <> \"Arruela\"");
    const QString pdf = Pdf(QStringLiteral("Pedidos"));
    l.CarregaRelatorio(QStringLiteral("Pedidos"), QString(), false, false, QString(), 1, true, QString(), true, 31, pdf,
                       true, true, &sub);
    ASSERT_TRUE(l.UltimaExecucaoOk()) << ctx->dialogos.Textos().join(QLatin1Char('\n')).toStdString();
    // The launcher changes the caller's string: after the run only the part behind the semicolon
    // is left. Passing the same variable again would therefore lack the subreport's name.
    EXPECT_EQ(sub, QStringLiteral(" and {CadRelItem.Produto} <> \"Arruela\""));
    const QStringList linhas = Linhas(pdf);
    EXPECT_TRUE(linhas.contains(QStringLiteral("Bucha 2")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Parafuso 3")));
    EXPECT_FALSE(linhas.contains(QStringLiteral("Arruela 5")));

    // Without ";" the run fails at its step.
    QString ruim = QStringLiteral("ItensRel");
    l.CarregaRelatorio(QStringLiteral("Pedidos"), QString(), false, false, QString(), 1, true, QString(), true, 31, pdf,
                       true, true, &ruim);
    // Only the flag and the message are checked here, since the PDF of the first run is still at
    // the same path.
    EXPECT_FALSE(l.UltimaExecucaoOk());
    EXPECT_THAT(ctx->dialogos.Textos().join(QLatin1Char('|')).toStdString(), HasSubstr("Linha: 13"));
    ctx->dialogos.Limpa();
}

// Tests the choice of printer and paper as a plain calculation: the template is parsed from a
// string and the installed printers are given as a list, so neither the database content nor a
// real printer matters.
TEST_F(Relatorios, ImpressoraEPapel)
{
    ModeloRelatorio::Resultado r = ModeloRelatorio::Le(
        QStringLiteral("modelo-relatorio 2\nimpressora \"Termica\"\npagina 100x50 paisagem\ntabela CadRelCli\n"),
        QStringLiteral("x"));
    ASSERT_TRUE(r.Ok) << r.Erro.toStdString();
    const QStringList instaladas{QStringLiteral("Termica"), QStringLiteral("Laser")};
    struct Caso {
        const char* nome;
        bool configArquivo;
        QStringList instaladas;
        const char* impressora;
        bool a4;
    };
    // clang-format off
    const Caso casos[] = {
        {"Etiqueta", true, instaladas, "Termica", false},       // the template's own printer and paper
        {"Etiqueta", true, {QStringLiteral("Laser")}, "", false}, // its printer is gone: the program's
        {"Etiqueta", false, instaladas, "Laser", true},         // switched: the program's, on A4
        {"rel1", false, instaladas, "Termica", false},          // the fixed names keep theirs
        {"Etiqueta", false, {}, "", false},                     // no printer at all: nothing switched
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Laser is passed as the program's own printer in all the rows. An empty name in the
        // result means that no particular printer was chosen.
        const EscolhaImpressao e = EscolheImpressao(r.Modelo, QString::fromLatin1(c.nome), c.configArquivo,
                                                    c.instaladas, QStringLiteral("Laser"));
        EXPECT_EQ(e.Impressora, QString::fromLatin1(c.impressora));
        // The template's 100x50 is a custom size, so the paper is A4 only where the choice has
        // replaced it.
        EXPECT_EQ(e.Papel.id() == QPageSize::A4, c.a4);
    }
}

// With no print queue every way a report prints offers the PDF file: the launcher's print prompt
// (the program's printer choice, the caption as the file's name), a print without the prompt (the
// program's printer is then the PDF file) and the viewer's "Imprimir"; each file is read back and
// handed to the viewer; a prompt given up writes nothing.
TEST_F(Relatorios, SemImpressoraRelatorioEmArquivoPdf)
{
    testkit::DesktopTeste desktop(ctx->ctx);
    // The two replaced functions are kept by the module and not by this test, which is why the end
    // of the test resets them.
    ModuloImpressao::DefineListaImpressoras([] { return QStringList{}; });
    // Returning true with an empty list says that the query worked and found no printer, which is
    // different from a query that failed.
    ModuloImpressao::DefineEnumeracaoImpressoras([](bool, QStringList& nomes) {
        nomes.clear();
        return true;
    });
    // The printer choice reads the installation's parameters: the program's own printer list.
    Sql("CREATE TABLE IF NOT EXISTS cadpar (auto integer GENERATED BY DEFAULT AS IDENTITY, "
        "filtrarimpressoras smallint)");
    Sql("INSERT INTO cadpar (filtrarimpressoras) VALUES (0)");
    const QString pasta = m_dir.filePath(QStringLiteral("relatorios em pdf"));
    DestinoPdf::DefinePasta(ctx->ctx, pasta);
    // Builds the handler that plays the user in the printer dialog. The title is captured by value
    // because the handler runs later, when the parameter no longer exists.
    const auto escolhePdf = [](const QString& titulo) {
        return [titulo](TelaTeste& t) {
            EXPECT_EQ(t.Form().windowTitle(), titulo);
            EXPECT_EQ(t.Form<FrmImp>().Impressoras(), QStringList{QStringLiteral("Arquivo PDF")});
            EXPECT_EQ(t.Texto(QStringLiteral("LblSemImpressora")), FrmImp::TextoSemImpressora());
            t.Clica(QStringLiteral("CmdOK"));
            // If OK did not close the dialog, Escape does, so that the call waiting for it can
            // return and the test fails by its checks instead of hanging.
            if (t.Aberta())
                t.Tecla(QStringLiteral("ComboI"), Qt::Key_Escape);
        };
    };
    const QStringList pedidos{"1 10,00", "2 20,00", "3 5,50", "6 1.234,50"};
    ClsRelatorio_Vinculado l(ctx->ctx);
    {
        // The watcher has to be set before the call, because the dialog opens and closes inside
        // CarregaRelatorio. Its block ends it before the next run, which must do without a prompt.
        auto vigia = TelaTeste::QuandoAbrir(
            *ctx, QStringLiteral("FrmImp"), escolhePdf(QStringLiteral("Escolha de impressora (Imprimindo Pedidos do mês)")));
        // The fourth argument asks for the print prompt; the caption appears in the dialog's title
        // and gives the PDF its name.
        l.CarregaRelatorio(QStringLiteral("Pedidos"), QString(), false, true, QStringLiteral("Pedidos do mês"));
        EXPECT_EQ(vigia.Aberturas(), 1);
    }
    ASSERT_TRUE(l.UltimaExecucaoOk()) << ctx->dialogos.Textos().join(QLatin1Char('\n')).toStdString();
    const QString mes = QDir(pasta).filePath(QStringLiteral("Pedidos do mês.pdf"));
    for (const QString& linha : pedidos)
        EXPECT_TRUE(Linhas(mes).contains(linha)) << linha.toStdString();
    ASSERT_EQ(desktop.abertas.size(), 1);
    EXPECT_EQ(desktop.abertas.at(0).toLocalFile(), mes);

    // No prompt: on the program's printer, the PDF file when there is no queue.
    l.CarregaRelatorio(QStringLiteral("Pedidos"), QString(), false, false);
    ASSERT_TRUE(l.UltimaExecucaoOk()) << ctx->dialogos.Textos().join(QLatin1Char('\n')).toStdString();
    const QString semPrompt = QDir(pasta).filePath(QStringLiteral("Pedidos.pdf"));
    // No formula here, so order 5 counts: 30 + 1,240 + 100.
    EXPECT_TRUE(Linhas(semPrompt).contains(QStringLiteral("Total geral 1.370,00")));
    ASSERT_EQ(desktop.abertas.size(), 2);
    EXPECT_EQ(desktop.abertas.at(1).toLocalFile(), semPrompt);

    // The prompt given up: nothing written, nothing opened.
    {
        auto vigia = TelaTeste::QuandoAbrir(*ctx, QStringLiteral("FrmImp"), [](TelaTeste& t) {
            t.Tecla(QStringLiteral("ComboI"), Qt::Key_Escape);
        });
        l.CarregaRelatorio(QStringLiteral("Pedidos"), QString(), false, true, QStringLiteral("Desistido"));
        EXPECT_EQ(vigia.Aberturas(), 1);
    }
    EXPECT_FALSE(QFile::exists(QDir(pasta).filePath(QStringLiteral("Desistido.pdf"))));
    // Still the two files of the runs before.
    EXPECT_EQ(desktop.abertas.size(), 2);

    // The viewer's "Imprimir".
    MotorRelatorio::Falha f;
    // The opened report is moved from its single owner to a shared pointer, the form in which the
    // viewer takes it.
    std::shared_ptr<MotorRelatorio::Relatorio> rel(
        MotorRelatorio::Relatorio::Abre(ctx->ctx.PastaApp, QStringLiteral("Pedidos"), &f).release());
    ASSERT_TRUE(rel);
    // The report must be prepared with its data before a viewer can show it; f carries the reason
    // when either step fails.
    ASSERT_TRUE(rel->Prepara(*db, {}, &f)) << f.Mensagem.toStdString();
    FrmViewer v(ctx->ctx, rel, QStringLiteral("Pedidos"));
    v.GuardaZoom = false;
    TelaTeste tela(v, *ctx);
    tela.Mostra();
    {
        auto vigia = TelaTeste::QuandoAbrir(*ctx, QStringLiteral("FrmImp"),
                                            escolhePdf(QStringLiteral("Escolha de impressora (Imprimindo Pedidos)")));
        tela.Clica(QStringLiteral("CmdImprimir"));
        EXPECT_EQ(vigia.Aberturas(), 1);
    }
    // Pedidos.pdf already exists from the run without a prompt, so the new file gets a number and
    // the old one is not overwritten.
    const QString doViewer = QDir(pasta).filePath(QStringLiteral("Pedidos (2).pdf"));
    EXPECT_TRUE(Linhas(doViewer).contains(QStringLiteral("Total geral 1.370,00")));
    ASSERT_EQ(desktop.abertas.size(), 3);
    EXPECT_EQ(desktop.abertas.at(2).toLocalFile(), doViewer);
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty()) << ctx->dialogos.Textos().join(QLatin1Char('\n')).toStdString();
    // Gives the module back its own printer functions, so that the tests that follow do not see an
    // empty list.
    ModuloImpressao::DefineListaImpressoras({});
    ModuloImpressao::DefineEnumeracaoImpressoras({});
}

// Follows one prepared report through three viewers, checking that pages are built on demand, that
// the zoom is kept between sessions under the report's name, and that a viewer opened by the
// launcher frees itself when closed.
TEST_F(Relatorios, VisualizadorMontaAsPaginasAosPoucos)
{
    // 2001 more orders, spread over clients 1 to 5. A page has room for at most 53 detail lines of
    // 5 mm, (297 - 20 - 12) / 5, so even without the twenty orders of value zero the report runs
    // past the 20 pages asked for below.
    Sql("INSERT INTO cadrelped SELECT g, 1 + g % 5, g % 97, 0, NULL FROM generate_series(100, 2100) g");
    MotorRelatorio::Falha f;
    std::shared_ptr<MotorRelatorio::Relatorio> rel(
        MotorRelatorio::Relatorio::Abre(ctx->ctx.PastaApp, QStringLiteral("Pedidos"), &f).release());
    ASSERT_TRUE(rel);
    ASSERT_TRUE(rel->Prepara(*db, {}, &f)) << f.Mensagem.toStdString();
    // Stored before the viewer exists, since the viewer shows this zoom right after it is built.
    ConfiguracaoUsuario::Grava(QStringLiteral("VadrenkII"), QStringLiteral("Crystal"),
                               QStringLiteral("ZoomLevel_Pedidos"), QStringLiteral("75"));
    {
        FrmViewer v(ctx->ctx, rel, QStringLiteral("Pedidos"));
        EXPECT_EQ(v.PaginasMontadas(), 1);
        EXPECT_FALSE(v.Completo());
        EXPECT_EQ(v.Zoom(), 75);
        // Page 3 is not built yet at this point; going to it has to build the pages up to there.
        v.VaiPara(3);
        EXPECT_EQ(v.PaginaAtual(), 3);
        v.MontaTudo();
        EXPECT_TRUE(v.Completo());
        EXPECT_GT(v.PaginasMontadas(), 20);
        v.DefineZoom(120);
        // Esc closes it.
        v.show();
        // The key is sent straight to the viewer, so the test does not depend on which window has
        // the focus.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&v, &esc);
        EXPECT_FALSE(v.isVisible());
        EXPECT_EQ(v.result(), QDialog::Rejected);
    }
    // Read after the block, when the viewer is closed and destroyed: the last zoom set has
    // replaced the 75 stored above.
    EXPECT_EQ(ConfiguracaoUsuario::Le(QStringLiteral("VadrenkII"), QStringLiteral("Crystal"),
                                      QStringLiteral("ZoomLevel_Pedidos"))
                  .toString(),
              QStringLiteral("120"));
    // Modeless through the launcher: the call returns with the viewer open, captioned as asked;
    // its export writes every page.
    {
        ClsRelatorio_Vinculado l(ctx->ctx);
        // A QPointer turns null when its widget is deleted, which is how the end of this block
        // sees that the viewer is gone.
        QPointer<QWidget> aberto;
        // The hook receives the viewer in place of the normal opening, so the test has to show it
        // itself.
        l.AoAbrirVisualizador = [&aberto](QWidget* w) {
            aberto = w;
            w->show();
        };
        l.CarregaRelatorio(QStringLiteral("Pedidos"), QString(), true, false, QStringLiteral("Pedidos do mês"), 1, true,
                           QString(), false, 0, QString(), true, false);
        ASSERT_TRUE(aberto);
        auto* v = qobject_cast<FrmViewer*>(aberto.data());
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(v->isModal());
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Pedidos do mês"));
        QTemporaryDir dir;
        ASSERT_TRUE(v->ExportaPdf(dir.filePath(QStringLiteral("v.pdf"))));
        const QString info = Executa(QStringLiteral("pdfinfo"), {dir.filePath(QStringLiteral("v.pdf"))});
        // The viewer had not been asked to build everything, so equal counts mean that the export
        // completed the pages first.
        EXPECT_EQ(QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt(),
                  v->PaginasMontadas());
        v->close();
        // The deletion after close() is only queued, and no event loop is running here to carry it
        // out, so the queue is run by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(aberto);
    }
    // An empty name keeps its zoom under "Padrao"; the first view stores the computed default.
    {
        FrmViewer v(ctx->ctx, rel, QString());
        EXPECT_EQ(v.NomeRelatorio, QStringLiteral("Padrao"));
    }
    EXPECT_TRUE(ConfiguracaoUsuario::Le(QStringLiteral("VadrenkII"), QStringLiteral("Crystal"),
                                        QStringLiteral("ZoomLevel_Padrao"))
                    .isValid());
    EXPECT_EQ(FrmViewer::ZoomPadrao(1280, false), 152);
    EXPECT_EQ(FrmViewer::ZoomPadrao(1280, true), 110);
}

} // namespace

// The shipped examples run on the program's own schema.
class ExemplosEmbutidos : public testkit::SuiteBancoAtualizado {};

TEST_F(ExemplosEmbutidos, RodamNoEsquemaDoPrograma)
{
    RegistraFormkit(ctx->ctx);
    // The products are chosen for the totals: P001 and P002 make a group of two worth 12.50, all
    // four add up to 122.50, and P002, with cost 0, is the one expected in the list of products
    // without cost.
    Sql("INSERT INTO cadpro (codigo, descricao, precus, tipoproduto) VALUES ('P001', 'Chapa 2 mm', 12.5, 1), "
        "('P002', 'Perfil U', 0, 1), ('P003', 'Suporte soldado', 80, 3), ('P004', 'Tinta', 30, 2)");
    Sql("INSERT INTO cadcli (codicli, nomecli, endcli, cidacli, estacli, cepcli) VALUES "
        "(901, 'Metalúrgica Alfa', 'Rua Um, 10', 'Campinas', 'SP', '13000-000'), "
        "(902, 'Moldes Beta', 'Av. Dois, 200', 'Joinville', 'SC', '89200-000'), "
        "(903, 'Móveis Gama', 'Rua Três, 3', 'Bento Gonçalves', 'RS', '95700-000')");
    QTemporaryDir dir;
    ClsRelatorio_Vinculado l(ctx->ctx);
    l.CarregaRelatorio(QStringLiteral("ExemploProdutos"), QString(), false, false, QString(), 1, true, QString(), true,
                       31, dir.filePath(QStringLiteral("p.pdf")));
    ASSERT_TRUE(l.UltimaExecucaoOk()) << ctx->dialogos.Textos().join(QLatin1Char('\n')).toStdString();
    const QStringList produtos = Linhas(dir.filePath(QStringLiteral("p.pdf")));
    EXPECT_TRUE(produtos.contains(QStringLiteral("Produtos do tipo 2 12,50")));
    EXPECT_TRUE(produtos.contains(QStringLiteral("Total geral 122,50")));
    EXPECT_TRUE(produtos.contains(QStringLiteral("Produtos sem custo")));
    EXPECT_TRUE(produtos.contains(QStringLiteral("P002 Perfil U")));

    // The labels template takes a client code; 902 has to leave out client 901, Alfa. The products
    // report before it ran with no parameter.
    l.Parametro.Add(902);
    l.CarregaRelatorio(QStringLiteral("ExemploEtiquetas"), QString(), false, false, QString(), 1, true, QString(), true,
                       31, dir.filePath(QStringLiteral("e.pdf")));
    ASSERT_TRUE(l.UltimaExecucaoOk()) << ctx->dialogos.Textos().join(QLatin1Char('\n')).toStdString();
    const QString etiquetas = Linhas(dir.filePath(QStringLiteral("e.pdf"))).join(QLatin1Char('|'));
    EXPECT_TRUE(etiquetas.contains(QStringLiteral("Moldes Beta")));
    EXPECT_FALSE(etiquetas.contains(QStringLiteral("Alfa")));

    // The template's fields as callers list them: database, formula, SQL-expression fields.
    using Campo = QPair<QString, QString>;
    EXPECT_THAT(l.CarregaCampos(QStringLiteral("ExemploProdutos")),
                ElementsAre(Campo{"Codigo", "texto"}, Campo{"Descricao", "texto"}, Campo{"Custo", "numero"},
                            Campo{"SemCusto", "logico"}, Campo{"CustoDobrado", "numero"}));

    // The installation's copy takes the shipped one's place.
    QDir().mkpath(ctx->ctx.PastaApp + QStringLiteral("/Relatorios"));
    // The file name is all lower case while the report is asked for as ExemploEtiquetas, so the
    // search has to ignore case besides preferring this folder.
    QFile f(ctx->ctx.PastaApp + QStringLiteral("/Relatorios/exemploetiquetas.rel"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("modelo-relatorio 2\ntabela CadCli\nsecao RodapeRelatorio altura 10\n"
            "  texto 0 0 100 5 \"Copia da instalacao\"\nfim\n");
    // Closed before the run so that the buffered text is on the disk when the template is read.
    f.close();
    // The copy declares no parameter, and the 902 still in the collection would be one value too
    // many and make the run fail.
    l.RemoveParametro();
    l.CarregaRelatorio(QStringLiteral("ExemploEtiquetas"), QString(), false, false, QString(), 1, true, QString(), true,
                       31, dir.filePath(QStringLiteral("i.pdf")));
    // With only a report footer in the template, the client rows print nothing of their own.
    EXPECT_THAT(Linhas(dir.filePath(QStringLiteral("i.pdf"))), ElementsAre("Copia da instalacao"));
}

// The scripts' printing members: text at a place in millimetres and the word wrap between two
// left edges and a right one, 4 mm a line.
TEST(ImprimeTexto, QuebraEntreAsMargens)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
    auto canvas = ObjetoImpressora::ParaPdf(pdf);
    ContextoSistema ctx;
    ClsRelatorio_Vinculado l(ctx);
    // The launcher keeps a function that refers to canvas, so canvas is declared first and
    // outlives it.
    l.DefineCanvas([&canvas]() -> ObjetoImpressora& { return *canvas; });
    l.ConfiguraImpressora(0, 0);
    l.Imprime(100, 200, QStringLiteral("Assinatura"));
    // The first line starts at 10 mm and the wrapped ones at 20, all ending by 80; printing begins
    // 30 mm from the top. The result is the top of the last line written.
    const double ultima = l.ImprimeTexto(
        10, 20, 80, 30,
        QStringLiteral("  Peças cortadas a laser conforme desenho do cliente, com rebarbas removidas\r\n"
                       "Embalar em caixas de madeira  "));
    // The document has to be finished before the file can be read back.
    ASSERT_TRUE(canvas->Fim());
    const QVector<PalavraPdf> palavras = LePalavrasPdf(pdf);
    const double mm = 72.0 / 25.4;
    QMap<int, QStringList> linhas; // by top in whole millimetres
    QMap<int, double> esquerda;
    for (const PalavraPdf& p : palavras) {
        // The separately placed word would otherwise count as one more line of the wrapped text.
        if (p.texto == QStringLiteral("Assinatura")) {
            EXPECT_NEAR(p.xMin, 100 * mm, 1);
            continue;
        }
        const int y = static_cast<int>(std::lround(p.yMin / mm));
        linhas[y] << p.texto;
        esquerda[y] = esquerda.contains(y) ? std::min(esquerda[y], p.xMin) : p.xMin;
        EXPECT_LT(p.xMax, 82 * mm) << p.texto.toStdString();
    }
    ASSERT_GE(linhas.size(), 3);
    const QList<int> ys = linhas.keys();
    // QMap gives its keys in ascending order, so index 0 is the top line, the only one with the
    // first left edge. It starting at 10 also shows that the leading blanks of the text are not
    // printed.
    for (int i = 0; i < ys.size(); ++i) {
        EXPECT_NEAR(esquerda[ys[i]], (i == 0 ? 10 : 20) * mm, 1) << i;
        if (i > 0) {
            EXPECT_NEAR(ys[i] - ys[i - 1], 4, 1);
        }
    }
    // With three lines, for example, 30 + 4 * 2 = 38.
    EXPECT_NEAR(ultima, 30 + 4 * (ys.size() - 1), 0.001);
    // The line break of the text starts a line of its own.
    EXPECT_EQ(linhas[ys.last()].join(QLatin1Char(' ')), QStringLiteral("Embalar em caixas de madeira"));
}

// A script reaches the launcher through Funcoes: its collections, and a run by name.
TEST_F(ExemplosEmbutidos, ScriptUsaOLancador)
{
    RegistraFormkit(ctx->ctx);
    RegistraFormkit(ctx->ctx);
    // Clears the scripts first, so that the insert of number 951 cannot meet a row with the same
    // key.
    Sql("delete from cadscript");
    auto r = db->ExecutaInstrucao(
        QStringLiteral("insert into cadscript (id_script, fonte) values (?, ?)"),
        {951,
         QStringLiteral("Funcoes.CrystalCriaRelatorio\n"
                        "Set r = Funcoes.CrystalRelatorio\n"
                        "r.Parametro.Add 902\n"
                        "r.Ordem.Add \"{CadCli.NOMECLI}\"\n"
                        "r.OrdemTipo.Add 1\n"
                        "Resposta.Text = r.Parametro.Count & \"/\" & r.Parametro.Item(1) & \"/\" & r.Ordem.Count\n"
                        "Funcoes.CrystalVisualiza \"ExemploEtiquetas\", \"{CadCli.CODICLI} = 99999\"\n"
                        "r.RemoveParametro\n"
                        "Resposta.Campo = r.Parametro.Count\n"
                        "r.CarregaRelatorio \"NaoExiste\", \"\"\n")});
    ASSERT_TRUE(r.Ok());
    // Stands in for a screen field: the script writes its answers to it and the test reads them
    // after the run.
    ClsCampo resposta;
    clsScript host(&ctx->ctx);
    // The names given here are the ones the script text uses to reach the objects.
    host.Add(ClsFuncoes::Instancia(ctx->ctx), QStringLiteral("Funcoes"));
    host.Add(&resposta, QStringLiteral("Resposta"));
    EXPECT_TRUE(host.ExecutaScript(951));
    // One parameter, its value 902 and one sort field, joined by the script; Item counts from one.
    EXPECT_EQ(resposta.Text, QStringLiteral("1/902/1"));
    // Read after RemoveParametro, so the emptied collection is seen through the same object that
    // the script holds.
    EXPECT_EQ(resposta.Campo, QStringLiteral("0"));
    // The preview without rows showed nothing; the missing template its two boxes.
    ASSERT_EQ(ctx->dialogos.Textos().size(), 2);
    EXPECT_THAT(ctx->dialogos.Textos().at(0).toStdString(),
                HasSubstr("Arquivo do relatório NaoExiste não encontrado."));
    ctx->dialogos.Limpa();
}

// The template's paper reaches the PDF: a custom size in both orientations, and A5 landscape; with
// the printer switched a custom paper prints on A4.
TEST_F(Relatorios, PapelDoModeloNoPdf)
{
    struct Caso {
        const char* pagina;
        bool configArquivo;
        double largura, altura; // points
    };
    const double mm = 72.0 / 25.4;
    // clang-format off
    const Caso casos[] = {
        {"100x50 retrato", true, 100 * mm, 50 * mm},
        {"50x100 paisagem", true, 100 * mm, 50 * mm},
        {"A5 paisagem", true, 210 * mm, 148 * mm},
        {"100x50 retrato", false, 210 * mm, 297 * mm},
    };
    // clang-format on
    ModuloImpressao::DefineListaImpressoras([] { return QStringList{QStringLiteral("Laser")}; });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pagina);
        // The same template is written again for each row, with only the paper line changed. It
        // has one word in the report footer, so the size of the page and the place of the word are
        // all there is to check.
        Grava(QStringLiteral("Papel"),
              QStringLiteral("modelo-relatorio 2\npagina %1 5 5 5 5\ntabela CadRelCli\n"
                             "secao RodapeRelatorio altura 10\n  texto 0 0 40 5 \"Fim\"\nfim\n")
                  .arg(QString::fromLatin1(c.pagina))
                  .toUtf8()
                  .constData());
        ClsRelatorio_Vinculado l(ctx->ctx);
        const QString pdf = Exporta(l, QStringLiteral("Papel"), QString(), c.configArquivo);
        ASSERT_TRUE(l.UltimaExecucaoOk()) << ctx->dialogos.Textos().join(QLatin1Char('\n')).toStdString();
        const QString info = Executa(QStringLiteral("pdfinfo"), {pdf});
        const QRegularExpression re(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
        const auto m = re.match(info);
        ASSERT_TRUE(m.hasMatch()) << info.toStdString();
        // Portrait leaves 100x50 as written, wider than tall; landscape turns 50x100 into the same
        // page and A5 into 210 by 148 mm. The switched case gives A4, 210 by 297 mm, about 595 by
        // 842 points.
        EXPECT_NEAR(m.captured(1).toDouble(), c.largura, 1.5);
        EXPECT_NEAR(m.captured(2).toDouble(), c.altura, 1.5);
        // The text sits at the margin of the paper as printed.
        const QVector<PalavraPdf> w = LePalavrasPdf(pdf);
        ASSERT_EQ(w.size(), 1);
        // The 5 mm margin of the template holds on the replaced A4 paper too.
        EXPECT_NEAR(w.at(0).xMin, 5 * mm, 1.5);
        EXPECT_NEAR(w.at(0).yMin, 5 * mm, 2);
    }
    // Restores the module's own list, which otherwise would keep answering Laser in later tests.
    ModuloImpressao::DefineListaImpressoras({});
}

// The sheets that use a raw material, as the raw-material register asks for them: the lines
// selected by the material's code, one group per material.
TEST_F(ExemplosEmbutidos, FichasDaMateriaPrima)
{
    RegistraFormkit(ctx->ctx);
    Sql("INSERT INTO cadpro (codigo, descricao, tipoproduto) VALUES ('MP1', 'CHAPA 2MM ACO', 1), "
        "('MP2', 'TUBO 1POL', 1)");
    // The schema may already have clients with these codes, and their rows are then left as they
    // are. The checks below use the client's number and not the name.
    Sql("INSERT INTO cadcli (codicli, nomecli) VALUES (5, 'ALFA'), (6, 'BETA'), (7, 'GAMA') ON CONFLICT DO NOTHING");
    Sql("INSERT INTO cadficha (nrorc, cliente, desenho, revisao, denominacao) VALUES "
        "(71001, 5, 'DES-10', 'A', 'SUPORTE'), (71002, 6, 'DES-20', 'B', 'TAMPA'), (71003, 7, 'DES-30', 'C', 'EIXO')");
    // Two sheets use MP1 and one uses MP2, so a selection that ignored the material would show the
    // third sheet and a count of 3.
    Sql("INSERT INTO caditemorc (nrorc, tipo, par1) VALUES (71001, 'MP', 'MP1'), (71002, 'MP', 'MP1'), "
        "(71003, 'MP', 'MP2')");
    QTemporaryDir dir;
    ClsRelatorio_Vinculado l(ctx->ctx);
    // The template prints this value as the user's name in the page footer.
    l.Parametro.Add(QStringLiteral("JOANA"));
    // The code is text, so the formula has it in double quotes, unlike the numeric keys of other
    // reports.
    l.CarregaRelatorio(QStringLiteral("RelMPFicha"), QStringLiteral("{CadItemOrc.Par1} = \"MP1\""), false, false,
                       QString(), 1, true, QString(), true, 31, dir.filePath(QStringLiteral("f.pdf")));
    ASSERT_TRUE(l.UltimaExecucaoOk()) << ctx->dialogos.Textos().join(QLatin1Char('\n')).toStdString();
    const QStringList linhas = Linhas(dir.filePath(QStringLiteral("f.pdf")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("MP1 CHAPA 2MM ACO"))) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("71001 5 DES-10 A SUPORTE")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("71002 6 DES-20 B TAMPA")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Fichas: 2")));
    // EIXO is the name on sheet 71003, the one that uses MP2.
    EXPECT_FALSE(linhas.join(QLatin1Char('|')).contains(QStringLiteral("EIXO")));
    // the user's name that the launcher passes, on every page
    EXPECT_TRUE(linhas.contains(QStringLiteral("Página 1 Usuário: JOANA")))
        << linhas.join(QLatin1Char('\n')).toStdString();
}
