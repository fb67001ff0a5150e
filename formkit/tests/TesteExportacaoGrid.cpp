// Grid export: the XLSX read back from its zip (values, types, number formats, title, totals and
// chart), the row limit and its fallbacks, CSV, HTML and tab-delimited text, cancelling, and the
// grid printed to a PDF.
#include "formkit/ClsColuna.h"
#include "formkit/ExportacaoGrid.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/tests/LeituraPdf.h"
#include "testkit/ContextoTeste.h"
#include "testkit/ServicosTeste.h"

#include <QDir>
#include <QHeaderView>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QUrl>
#include <QXmlStreamReader>
#include <map>
#include <zip.h>

#include <gtest/gtest.h>

namespace {

using namespace ModuloImpressao;
using testkit::ContextoTeste;

// ---- Reading an XLSX back --------------------------------------------------------------------

QByteArray LeDoZip(const QString& arquivo, const char* nome)
{
    int e = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &e);
    if (!z)
        return {};
    QByteArray r;
    zip_stat_t st;
    if (zip_stat(z, nome, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, nome, 0)) {
            r.resize(static_cast<qsizetype>(st.size));
            zip_fread(f, r.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_close(z);
    return r;
}

struct Celula {
    QString tipo;    // t attribute: "", "n", "s", "inlineStr", "b", "str"
    int estilo = 0;  // s attribute
    QString valor;   // <v> or the inline text
    QString formula; // <f>
};

struct Planilha {
    std::map<QString, Celula> celulas; // by reference ("A1")
    QStringList mesclas;
    QVector<QString> formatos; // number format of each cell style
    const Celula* operator[](const QString& ref) const
    {
        auto it = celulas.find(ref);
        return it == celulas.end() ? nullptr : &it->second;
    }
    QString Formato(const QString& ref) const
    {
        const Celula* c = (*this)[ref];
        return c && c->estilo < formatos.size() ? formatos[c->estilo] : QString("?");
    }
};

QVector<QString> LeFormatos(const QByteArray& estilos)
{
    // The built-in codes libxlsxwriter uses for the formats it knows.
    std::map<int, QString> codigos = {{0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {49, "@"}};
    QVector<QString> r;
    QXmlStreamReader x(estilos);
    bool emXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"numFmt")
            codigos[x.attributes().value("numFmtId").toInt()] = x.attributes().value("formatCode").toString();
        else if (x.isStartElement() && x.name() == u"cellXfs")
            emXfs = true;
        else if (x.isEndElement() && x.name() == u"cellXfs")
            emXfs = false;
        else if (emXfs && x.isStartElement() && x.name() == u"xf")
            r.append(codigos[x.attributes().value("numFmtId").toInt()]);
    }
    return r;
}

Planilha LePlanilha(const QString& arquivo, const char* folha = "xl/worksheets/sheet1.xml")
{
    Planilha p;
    p.formatos = LeFormatos(LeDoZip(arquivo, "xl/styles.xml"));
    QXmlStreamReader x(LeDoZip(arquivo, folha));
    QString ref;
    Celula c;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == u"c") {
                ref = x.attributes().value("r").toString();
                c = Celula();
                c.tipo = x.attributes().value("t").toString();
                c.estilo = x.attributes().value("s").toInt();
            } else if (x.name() == u"v" || x.name() == u"t") {
                c.valor = x.readElementText();
            } else if (x.name() == u"f") {
                c.formula = x.readElementText();
            } else if (x.name() == u"mergeCell") {
                p.mesclas << x.attributes().value("ref").toString();
            }
        } else if (x.isEndElement() && x.name() == u"c") {
            p.celulas[ref] = c;
        }
    }
    return p;
}

// ---- Fixture ---------------------------------------------------------------------------------

class Exportacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ctx.pasta.path() + "/config");
        // The temporary export files go to the documents folder: the test's own.
        qputenv("HOME", ctx.pasta.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (ctx.pasta.path() + "/xdg").toUtf8());
        ctx.ctx.Servicos().Registra<AberturaDesktop>(std::make_shared<testkit::DesktopArquivos>(abertos));
        pasta = ctx.pasta.path() + "/saida";
        QDir().mkpath(pasta);
    }

    // Codigo (integer), Nome (text), Valor (decimal), Preco (money), Quando (date and time),
    // Ativo (bit), Dia (date).
    void Preenche(QStandardItemModel& m, int linhas)
    {
        m.setColumnCount(7);
        const QStringList cab = {"Codigo", "Nome", "Valor", "Preco", "Quando", "Ativo", "Dia"};
        for (int i = 0; i < cab.size(); ++i)
            m.setHeaderData(i, Qt::Horizontal, cab[i]);
        m.setHeaderData(3, Qt::Horizontal, 6, kPapelTipoADO);
        m.setHeaderData(6, Qt::Horizontal, 133, kPapelTipoADO);
        m.setRowCount(linhas);
        for (int r = 0; r < linhas; ++r) {
            m.setData(m.index(r, 0), r + 1);
            m.setData(m.index(r, 1), QString("Item ;\"%1\"").arg(r + 1));
            m.setData(m.index(r, 2), (r + 1) * 1.5);
            m.setData(m.index(r, 3), (r + 1) * 10.25);
            m.setData(m.index(r, 4),
                      r % 2 == 0 ? QDateTime(QDate(2026, 3, 1 + r % 28), QTime(0, 0))
                                 : QDateTime(QDate(2026, 3, 1 + r % 28), QTime(14, 30)));
            m.setData(m.index(r, 5), r % 3 == 0);
            m.setData(m.index(r, 6), QDate(2026, 4, 1 + r % 28));
        }
    }

    QStringList Parciais() const { return QDir(pasta).entryList(QStringList{"*parcial*"}, QDir::Files | QDir::Hidden); }

    ContextoTeste ctx;
    QString pasta;
    QStringList abertos;
};

// Cancels at the first progress report.
class Cancela : public ProgressoExportacao {
public:
    QString Texto() const override { return texto; }
    void DefineTexto(const QString& t) override
    {
        texto = t;
        ++vezes;
    }
    bool Cancelado() const override { return vezes >= limite; }
    QString texto;
    int vezes = 0;
    int limite = 1;
};

TEST(LetrasDeColuna, ComoAPlanilha)
{
    // clang-format off
    const std::vector<std::pair<int, QString>> casos = {
        {0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {77, "BZ"}, {78, "CA"}, {103, "CZ"},
        {104, "DA"}, {701, "ZZ"}, {702, "AAA"},
    };
    // clang-format on
    for (const auto& [n, l] : casos)
        EXPECT_EQ(LetraColuna(n), l) << n;
}

// Values keep their types and get the number format of their column's type; the title is merged
// over the columns; the total sums the first data row down to the row above it; the chart reads
// the descriptors' range and its descriptors learn their cells.
TEST_F(Exportacao, XlsxFormatadoLidoDeVolta)
{
    QStandardItemModel m;
    Preenche(m, 5);
    ColecaoColunas grafico(ctx.ctx);
    grafico.Adiciona("Nome");
    grafico.Adiciona("Valor");
    OpcoesExcel o;
    o.Titulo = "Vendas do mês";
    o.ColunasTotal = "2,3,40";
    o.Nota = "Primeira nota\r\nSegunda nota";
    o.Grafico = &grafico;
    const QString arq = pasta + "/vendas.xlsx";
    QString erro;
    ASSERT_EQ(GravaXlsx(DescreveModelo(m), arq, o, nullptr, &erro), ResultadoExportacao::Gravado) << erro.toStdString();
    const Planilha p = LePlanilha(arq);

    ASSERT_NE(p["A1"], nullptr);
    EXPECT_EQ(p["A1"]->valor, "Vendas do mês");
    EXPECT_TRUE(p.mesclas.contains("A1:G1"));
    EXPECT_EQ(p["A2"]->valor, "Codigo");
    EXPECT_EQ(p["G2"]->valor, "Dia");

    struct Caso {
        QString ref, tipo, valor, formato;
    };
    // clang-format off
    const QVector<Caso> casos = {
        {"A3", "",          "1",        "0"},
        {"B3", "inlineStr", "Item ;\"1\"", "@"},
        {"C3", "",          "1.5",      "#,##0.00"},
        {"D4", "",          "20.5",     "_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)"},
        {"E3", "",          "46082",    "dd/mm/yyyy"},              // midnight: the date
        {"E4", "",          "46083.604166666664", "[$-F400]h:mm:ss AM/PM"}, // 14:30: the time
        {"F3", "b",         "1",        "@"},
        {"F4", "b",         "0",        "@"},
        {"G3", "",          "46113",    "dd/mm/yyyy"},
        {"A7", "",          "5",        "0"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        const Celula* x = p[c.ref];
        ASSERT_NE(x, nullptr) << c.ref.toStdString();
        EXPECT_EQ(x->tipo, c.tipo) << c.ref.toStdString();
        if (c.tipo.isEmpty()) {
            EXPECT_NEAR(x->valor.toDouble(), c.valor.toDouble(), 1e-6) << c.ref.toStdString();
        } else {
            EXPECT_EQ(x->valor, c.valor) << c.ref.toStdString();
        }
        EXPECT_EQ(p.Formato(c.ref), c.formato) << c.ref.toStdString();
    }
    EXPECT_EQ(p["A8"], nullptr) << "one blank row between the data and the totals";

    // Totals of columns 2 and 3 (C and D); 40 has no letter and is left out.
    ASSERT_NE(p["C9"], nullptr);
    EXPECT_EQ(p["C9"]->formula, "SUM(C3:C8)");
    EXPECT_NEAR(p["C9"]->valor.toDouble(), 1.5 * 15, 1e-9);
    EXPECT_EQ(p.Formato("C9"), "#,##0.00");
    EXPECT_EQ(p["D9"]->formula, "SUM(D3:D8)");
    EXPECT_EQ(p["A10"]->valor, "Primeira nota");
    EXPECT_EQ(p["A11"]->valor, "Segunda nota");

    // The chart: Nome (text) gives the categories, Valor the series, on Plan2.
    EXPECT_EQ(grafico.Item(0).ExcelColuna, "B");
    EXPECT_EQ(grafico.Item(1).ExcelColuna, "C");
    EXPECT_EQ(grafico.Item(1).ExcelLinhaInicio, 2);
    EXPECT_EQ(grafico.Item(1).ExcelLinhaFim, 7);
    const QByteArray livro = LeDoZip(arq, "xl/workbook.xml");
    EXPECT_TRUE(livro.contains("name=\"Plan1\"") && livro.contains("name=\"Plan2\""));
    const QByteArray chart = LeDoZip(arq, "xl/charts/chart1.xml");
    ASSERT_FALSE(chart.isEmpty()) << "the chart part";
    EXPECT_TRUE(chart.contains("<c:barDir val=\"col\"/>"));
    EXPECT_TRUE(chart.contains("<c:grouping val=\"clustered\"/>"));
    EXPECT_TRUE(chart.contains("Plan1!$C$3:$C$7"));
    EXPECT_TRUE(chart.contains("Plan1!$B$3:$B$7"));
    EXPECT_TRUE(chart.contains("Plan1!$C$2"));
    EXPECT_TRUE(LeDoZip(arq, "xl/drawings/drawing1.xml").contains("chart"));
    EXPECT_TRUE(Parciais().isEmpty());
}

// Without a title the captions are row 1 and the data start on row 2; hidden descriptors leave
// their column out; the 27th visible column is AA.
TEST_F(Exportacao, SemTituloEColunasLargas)
{
    QStandardItemModel m(2, 30);
    for (int c = 0; c < 30; ++c) {
        m.setHeaderData(c, Qt::Horizontal, QString("C%1").arg(c));
        m.setData(m.index(0, c), c);
        m.setData(m.index(1, c), QString("t%1").arg(c));
    }
    ColecaoColunas cols(ctx.ctx);
    for (int c = 0; c < 30; ++c) {
        ClsColuna& d = cols.Adiciona(QString("c%1").arg(c), QString("Coluna %1").arg(c));
        d.Visivel = c != 1;
    }
    const QString arq = pasta + "/largo.xlsx";
    ASSERT_EQ(GravaXlsx(DescreveModelo(m, &cols), arq, OpcoesExcel()), ResultadoExportacao::Gravado);
    const Planilha p = LePlanilha(arq);
    EXPECT_EQ(p["A1"]->valor, "Coluna 0");
    EXPECT_EQ(p["B1"]->valor, "Coluna 2");
    EXPECT_EQ(p["AA1"]->valor, "Coluna 27");
    EXPECT_EQ(p["AA2"]->valor, "27");
    EXPECT_EQ(p.Formato("AA2"), "0") << "integers sampled from the values";
    EXPECT_EQ(p["AA3"]->valor, "t27");
    EXPECT_EQ(p["A4"], nullptr);
}

// The row limit: exactly the limit exports as asked; one more row asks whether to take the plain
// table (captions and values only) and a no goes on with the formatted export.
TEST_F(Exportacao, LimiteDeLinhas)
{
    ctx.ctx.MaxLinhasExcel = 20;
    const QString pergunta = "Relatório muito extenso, deseja gerar um arquivo Xlsx?";
    QStandardItemModel m;
    OpcoesExcel o;
    o.Titulo = "Título";

    Preenche(m, 20);
    ASSERT_TRUE(ExportaGridExcel(ctx.ctx, nullptr, DescreveModelo(m), o));
    EXPECT_TRUE(ctx.dialogos.caixas.isEmpty());
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(LePlanilha(abertos[0])["A1"]->valor, "Título");

    Preenche(m, 21);
    ctx.dialogos.respostas.push_back(Dialogos::Resposta::Sim);
    ASSERT_TRUE(ExportaGridExcel(ctx.ctx, nullptr, DescreveModelo(m), o));
    ASSERT_EQ(ctx.dialogos.caixas.size(), 1);
    EXPECT_EQ(ctx.dialogos.caixas[0].texto, pergunta);
    EXPECT_EQ(ctx.dialogos.caixas[0].titulo, "Arquivo muito grande");
    ASSERT_EQ(abertos.size(), 2);
    const Planilha simples = LePlanilha(abertos[1]);
    EXPECT_EQ(simples["A1"]->valor, "Codigo") << "the plain table has no title";
    EXPECT_EQ(simples["A22"]->valor, "21");
    EXPECT_EQ(simples["A24"], nullptr);

    ctx.dialogos.respostas.push_back(Dialogos::Resposta::Nao);
    ASSERT_TRUE(ExportaGridExcel(ctx.ctx, nullptr, DescreveModelo(m), o));
    ASSERT_EQ(abertos.size(), 3);
    EXPECT_EQ(LePlanilha(abertos[2])["A1"]->valor, "Título");
    EXPECT_TRUE(abertos[2].endsWith(".xlsx"));
}

TEST_F(Exportacao, GradeVaziaOuSemModelo)
{
    EXPECT_FALSE(ExportaGridExcel(ctx.ctx, nullptr, GradeExportacao()));
    EXPECT_TRUE(ctx.dialogos.caixas.isEmpty());
    QStandardItemModel m(0, 3);
    EXPECT_FALSE(ExportaGridExcel(ctx.ctx, nullptr, DescreveModelo(m)));
    ASSERT_EQ(ctx.dialogos.caixas.size(), 1);
    EXPECT_EQ(ctx.dialogos.caixas[0].texto, "Não existe informação disponível para mandar para o Excel.");
    QString sub;
    ImprimeGrid(ctx.ctx, DescreveModelo(m), "T", sub, 1, QString(), 9);
    EXPECT_EQ(ctx.dialogos.caixas.last().texto, "Não existe informação disponível para imprimir.");
    EXPECT_TRUE(abertos.isEmpty());
}

// The fast export: within the limit every cell is the grid's text; above it the delimited mode
// is switched on with its message and a tab-delimited file (caption, captions, rows, footers).
TEST_F(Exportacao, ExportacaoRapidaEModoDelimitado)
{
    QStandardItemModel m;
    Preenche(m, 3);
    m.setHeaderData(2, Qt::Horizontal, "Soma: 9", kPapelRodape);
    GradeExportacao g = DescreveModelo(m);
    g.Legenda = "Pedidos";
    ctx.ctx.MaxLinhasExcel = 3;
    bool delimitado = false;
    ExportaGridExcelTexto(ctx.ctx, g, QString(), delimitado);
    EXPECT_FALSE(delimitado);
    ASSERT_EQ(abertos.size(), 1);
    const Planilha p = LePlanilha(abertos[0]);
    EXPECT_EQ(p["A2"]->tipo, "inlineStr");
    EXPECT_EQ(p["A2"]->valor, "1");
    EXPECT_EQ(p["C2"]->valor, m.index(0, 2).data().toString());

    ctx.ctx.MaxLinhasExcel = 2;
    ExportaGridExcelTexto(ctx.ctx, g, QString(), delimitado);
    EXPECT_TRUE(delimitado);
    ASSERT_EQ(ctx.dialogos.caixas.size(), 1);
    EXPECT_EQ(ctx.dialogos.caixas[0].texto,
              "Relatório muito grande, modo CSV será ativado, para poder exportar essa "
              "quantidade de registros.");
    ASSERT_EQ(abertos.size(), 2);
    ASSERT_TRUE(abertos[1].endsWith(".txt"));
    QFile f(abertos[1]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(f.readAll()).split("\r\n");
    ASSERT_GE(linhas.size(), 6);
    EXPECT_EQ(linhas[0], "Pedidos");
    EXPECT_EQ(linhas[1], "Codigo\tNome\tValor\tPreco\tQuando\tAtivo\tDia\t");
    EXPECT_EQ(linhas[2].split('\t').value(1), "Item ;\"1\"");
    EXPECT_EQ(linhas[5], "\t\tSoma: 9\t\t\t\t\t");
}

// CSV quotes what needs quoting; HTML escapes; both written whole or not at all.
TEST_F(Exportacao, CsvEHtml)
{
    QStandardItemModel m(2, 2);
    m.setHeaderData(0, Qt::Horizontal, "Nome; completo");
    m.setHeaderData(1, Qt::Horizontal, "Obs");
    m.setData(m.index(0, 0), "O'Brien \"Zé\"");
    m.setData(m.index(0, 1), "<b>negrito</b>\nduas linhas");
    m.setData(m.index(1, 0), "simples");
    m.setData(m.index(1, 1), "a&b");
    const GradeExportacao g = DescreveModelo(m);
    ASSERT_EQ(GravaCsv(g, pasta + "/a.csv"), ResultadoExportacao::Gravado);
    QFile c(pasta + "/a.csv");
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    const QByteArray csv = c.readAll();
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(csv.mid(3)),
              "\"Nome; completo\";Obs\r\n"
              "\"O'Brien \"\"Zé\"\"\";\"<b>negrito</b>\nduas linhas\"\r\n"
              "simples;a&b\r\n");
    ASSERT_EQ(GravaHtml(g, pasta + "/a.html"), ResultadoExportacao::Gravado);
    QFile h(pasta + "/a.html");
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(h.readAll());
    EXPECT_TRUE(html.contains("<th>Nome; completo</th>"));
    EXPECT_TRUE(html.contains("&lt;b&gt;negrito&lt;/b&gt;"));
    EXPECT_TRUE(html.contains("<td>a&amp;b</td>"));
    EXPECT_FALSE(html.contains("<b>"));
}

// A cancelled export leaves neither a new file nor a partial one, and an older file of that name
// is kept as it was.
TEST_F(Exportacao, CancelarNaoDeixaArquivo)
{
    QStandardItemModel m;
    Preenche(m, 2500);
    const GradeExportacao g = DescreveModelo(m);
    struct Caso {
        QString nome;
        std::function<ResultadoExportacao(const QString&, Progresso*)> grava;
    };
    const QVector<Caso> casos = {
        {"x.xlsx", [&](const QString& a, Progresso* p) { return GravaXlsx(g, a, OpcoesExcel(), p); }},
        {"x.csv", [&](const QString& a, Progresso* p) { return GravaCsv(g, a, p); }},
        {"x.txt", [&](const QString& a, Progresso* p) { return GravaTextoTabulado(g, a, p); }},
        {"x.html", [&](const QString& a, Progresso* p) { return GravaHtml(g, a, p); }},
    };
    for (const Caso& c : casos) {
        const QString novo = pasta + "/novo-" + c.nome;
        const QString velho = pasta + "/velho-" + c.nome;
        {
            QFile f(velho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("anterior");
        }
        Cancela p1, p2;
        p2.limite = 2;
        EXPECT_EQ(c.grava(novo, &p1), ResultadoExportacao::Cancelado) << c.nome.toStdString();
        EXPECT_EQ(p1.texto, "Registro 1000  de  2500");
        EXPECT_FALSE(QFile::exists(novo)) << c.nome.toStdString();
        EXPECT_EQ(c.grava(velho, &p2), ResultadoExportacao::Cancelado);
        QFile f(velho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "anterior") << c.nome.toStdString();
        EXPECT_TRUE(Parciais().isEmpty()) << c.nome.toStdString();

        Cancela nunca;
        nunca.limite = 1000;
        EXPECT_EQ(c.grava(velho, &nunca), ResultadoExportacao::Gravado);
        EXPECT_EQ(nunca.texto, "Registro 2500  de  2500");
        EXPECT_GT(QFileInfo(velho).size(), 1000);
    }
}

// A view's export follows what it shows: hidden columns out, moved columns in their new place,
// widths from the view.
TEST_F(Exportacao, DescreveAVisao)
{
    QStandardItemModel m;
    Preenche(m, 2);
    QTableView v;
    v.setModel(&m);
    v.setColumnHidden(1, true);
    v.horizontalHeader()->moveSection(3, 0);
    v.setColumnWidth(3, 100);
    const GradeExportacao g = DescreveGrid(v);
    ASSERT_EQ(g.Colunas.size(), 6);
    EXPECT_EQ(g.Colunas[0].Rotulo, "Preco");
    EXPECT_EQ(g.Colunas[0].TipoADO, 6);
    EXPECT_DOUBLE_EQ(g.Colunas[0].Largura, 1500);
    EXPECT_EQ(g.Colunas[1].Rotulo, "Codigo");
    EXPECT_EQ(g.Colunas[2].Rotulo, "Valor");
    EXPECT_EQ(g.Colunas[2].TipoADO, 5);
    EXPECT_EQ(g.Colunas[3].TipoADO, 135);

    ASSERT_TRUE(ExportaGrid(ctx.ctx, v, nullptr, "Pela visão"));
    ASSERT_EQ(abertos.size(), 1);
    const Planilha p = LePlanilha(abertos[0]);
    EXPECT_EQ(p["A2"]->valor, "Preco");
    EXPECT_EQ(p["B2"]->valor, "Codigo");
}

// Printing a grid of several pages: the captions head every page, rows are ruled, the total ends
// the document.
TEST_F(Exportacao, ImprimeGridEmVariasPaginas)
{
    QStandardItemModel m(200, 3);
    m.setHeaderData(0, Qt::Horizontal, "Codigo");
    m.setHeaderData(1, Qt::Horizontal, "Descricao");
    m.setHeaderData(2, Qt::Horizontal, "Valor");
    m.setHeaderData(2, Qt::Horizontal, "#,##0.00", kPapelFormatoNumero);
    for (int r = 0; r < 200; ++r) {
        m.setData(m.index(r, 0), r + 1);
        m.setData(m.index(r, 1), QString("Linha%1-com-um-texto-longo-demais-para-a-coluna").arg(r + 1));
        m.setData(m.index(r, 2), 1234.5 + r);
    }
    ColecaoColunas cols(ctx.ctx);
    cols.Adiciona("Codigo", "Código").Largura = 1000;
    cols.Adiciona("Descricao", "Descrição").Largura = 2000;
    ClsColuna& valor = cols.Adiciona("Valor", "Valor");
    valor.Largura = 1500;
    valor.Alinhamento = 1;
    const QString pdf = pasta + "/grade.pdf";
    auto imp = ObjetoImpressora::ParaPdf(pdf);
    QString subtitulo = "Filtro: todos";
    ImprimeGrid(ctx.ctx, DescreveModelo(m, &cols), "Relação de itens", subtitulo, 1, "Total geral", 9, imp.get());
    EXPECT_EQ(subtitulo, "Filtro: todos") << "only installation 42 adds the user";

    const auto ws = LePalavrasPdf(pdf);
    int paginas = 0;
    for (const PalavraPdf& w : ws)
        paginas = std::max(paginas, w.pagina);
    EXPECT_GE(paginas, 3);
    for (int pg = 1; pg <= paginas; ++pg) {
        int cabecalhos = 0;
        for (const PalavraPdf& w : ws)
            if (w.pagina == pg && (w.texto == "Código" || w.texto == "Descrição" || w.texto == "Filtro:"))
                ++cabecalhos;
        EXPECT_EQ(cabecalhos, 3) << "page " << pg;
    }
    const PalavraPdf* pag = nullptr;
    for (const PalavraPdf& w : ws)
        if (w.texto == "Pág:" && w.pagina == 2)
            pag = &w;
    ASSERT_NE(pag, nullptr);
    // Right-aligned values end at their slot's right edge: 1100 + 2100 + 1600 twips.
    int valores = 0;
    for (const PalavraPdf& w : ws) {
        if (w.texto.startsWith("1.2")) {
            ++valores;
            EXPECT_NEAR(w.xMax, (1100 + 2100 + 1600) / 20.0, 1.0) << w.texto.toStdString();
        }
    }
    EXPECT_GT(valores, 10);
    // Long descriptions are cut to their column.
    for (const PalavraPdf& w : ws) {
        if (w.texto.startsWith("Linha")) {
            EXPECT_LT(w.xMax, (1100 + 2000) / 20.0) << w.texto.toStdString();
        }
    }
    // The total text below everything else on the last page.
    const PalavraPdf* geral = nullptr;
    double maisBaixo = 0;
    for (const PalavraPdf& w : ws) {
        if (w.texto == "geral")
            geral = &w;
        else if (w.pagina == paginas && w.texto != "Total")
            maisBaixo = std::max(maisBaixo, w.yMin);
    }
    ASSERT_NE(geral, nullptr);
    EXPECT_EQ(geral->pagina, paginas);
    EXPECT_GT(geral->yMin, maisBaixo);
}

} // namespace
