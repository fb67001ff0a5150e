// The label mail merge into a DOCX sheet, and the data control on the data-access object's
// connection.
#include "core/base/ErroSistema.h"
#include "core/dados/ControleDados.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "testkit/ServicosTeste.h"
#include "testkit/SuiteBanco.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QUrl>

#include <zip.h>

#include <cmath>

namespace {

QByteArray LeDoZip(const QString& arquivo, const char* entrada)
{
    int erro = 0;
    zip_t* zip = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!zip)
        return {};
    QByteArray dados;
    zip_stat_t st;
    if (zip_stat(zip, entrada, 0, &st) == 0)
        if (zip_file_t* f = zip_fopen(zip, entrada, 0)) {
            dados.resize(static_cast<qsizetype>(st.size));
            dados.resize(static_cast<qsizetype>(std::max<zip_int64_t>(0, zip_fread(f, dados.data(), st.size))));
            zip_fclose(f);
        }
    zip_discard(zip);
    return dados;
}

int Atributo(const QString& xml, const QString& elemento, const QString& atributo)
{
    const QRegularExpression re("<w:" + elemento + "\\b[^>]*\\bw:" + atributo + "=\"(\\d+)\"");
    return re.match(xml).captured(1).toInt();
}

// Texts of the document's runs, unescaped, in document order.
QStringList Textos(const QString& xml)
{
    QStringList r;
    const QRegularExpression re("<w:t[^>]*>([^<]*)</w:t>");
    for (auto it = re.globalMatch(xml); it.hasNext();)
        r << it.next()
                 .captured(1)
                 .replace("&lt;", "<")
                 .replace("&gt;", ">")
                 .replace("&quot;", "\"")
                 .replace("&amp;", "&");
    return r;
}

class Etiquetas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctx.ctx.Servicos().Registra<AberturaDesktop>(std::make_shared<testkit::DesktopArquivos>(abertos));
    }
    void TearDown() override
    {
        for (const QString& a : abertos)
            QFile::remove(a);
    }
    QString DadosEmArquivo(const QString& texto, bool ansi = false)
    {
        const QString arquivo = ctx.pasta.filePath("etiquetas.txt");
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QStringEncoder enc(ansi ? "windows-1252" : "UTF-8");
        f.write(enc.encode(texto));
        return arquivo;
    }
    static QString Dados(int linhas)
    {
        QString t = "Cabecalho\tNrServ\tDesenho\tLotes\tData\r\n";
        for (int i = 1; i <= linhas; ++i)
            t += QString("Caldeiraria Ação\t%1\tPeça <A&B> %1\tL%1\t16/12/2026\r\n").arg(i);
        return t;
    }

    testkit::ContextoTeste ctx;
    QStringList abertos;
};

TEST_F(Etiquetas, DocumentoComAsEtiquetasPorFolha)
{
    // A sheet of the user's own, with gaps between labels, next to a shipped one.
    const QString colecao = ArquivoColecaoEtiquetas(ctx.ctx);
    QFile f(colecao);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("\n[Minha 2 x 4]\nLarguraPagina=100\nAlturaPagina=150\nMargemSuperior=5\nMargemEsquerda=3\n"
            "Colunas=2\nLinhas=4\nLarguraEtiqueta=45\nAlturaEtiqueta=30\nPassoHorizontal=48.5\nPassoVertical=34\n");
    f.close();

    struct Caso {
        const char* etiqueta;
        bool ansi;
        int colunas, linhas;
        double passoVertical;
        int colunasGrade;
    };
    for (const Caso& c : {Caso{"a4 3 x 8 - 70 X 36 MM", true, 3, 8, 36, 3}, Caso{"Minha 2 x 4", false, 2, 4, 34, 3}}) {
        SCOPED_TRACE(c.etiqueta);
        for (const QString& a : abertos)
            QFile::remove(a);
        abertos.clear();
        ctx.dialogos.Limpa();
        const int total = c.colunas * c.linhas + 1; // a second page with one label
        const QString dados = DadosEmArquivo(Dados(total), c.ansi);
        ImprimeEtiquetasWord(ctx.ctx, c.etiqueta, dados);

        EXPECT_TRUE(ctx.dialogos.caixas.isEmpty()) << ctx.dialogos.Textos().join('|').toStdString();
        EXPECT_FALSE(QFile::exists(dados)) << "the data file is deleted";
        ASSERT_EQ(abertos.size(), 1);
        EXPECT_TRUE(abertos[0].endsWith(".docx"));
        EXPECT_FALSE(LeDoZip(abertos[0], "[Content_Types].xml").isEmpty());
        EXPECT_FALSE(LeDoZip(abertos[0], "_rels/.rels").isEmpty());
        const QString xml = QString::fromUtf8(LeDoZip(abertos[0], "word/document.xml"));
        ASSERT_FALSE(xml.isEmpty());

        // One label: the four lines, then the date after the tab stop at 110 points.
        const QStringList textos = Textos(xml);
        ASSERT_EQ(textos.size(), total * 5);
        EXPECT_EQ(textos.mid(0, 5), QStringList({"Caldeiraria Ação", "1", "Peça <A&B> 1", "L1", "16/12/2026"}));
        EXPECT_EQ(textos[5 * c.colunas + 1], QString::number(c.colunas + 1)) << "labels run along the row first";
        EXPECT_TRUE(xml.contains("<w:tab w:val=\"left\" w:pos=\"2200\"/>"));
        EXPECT_TRUE(xml.contains("<w:tab/><w:t xml:space=\"preserve\">16/12/2026</w:t>"));
        EXPECT_TRUE(xml.contains("w:ascii=\"Courier New\""));
        EXPECT_TRUE(xml.contains("<w:sz w:val=\"20\"/>"));

        // Rows of one vertical pitch, and a page body that holds exactly the sheet's rows.
        const int alturaLinha = Atributo(xml, "trHeight", "val");
        EXPECT_EQ(alturaLinha, std::lround(c.passoVertical * 1440 / 25.4));
        const int corpo = Atributo(xml, "pgSz", "h") - Atributo(xml, "pgMar", "top") - Atributo(xml, "pgMar", "bottom");
        EXPECT_EQ(corpo / alturaLinha, c.linhas);
        EXPECT_EQ(xml.count("<w:tr>"), c.linhas + 1);
        EXPECT_EQ(xml.count("<w:gridCol "), c.colunasGrade) << "gaps are columns of their own";
    }
}

TEST_F(Etiquetas, FalhasMostradasEArquivoMantido)
{
    const QString semCampo = "Cabecalho\tNrServ\tDesenho\tData\r\nA\t1\tB\t16/12/2026\r\n";
    struct Caso {
        const char* etiqueta;
        QString dados; // empty: no data file
        QString mensagem;
        Dialogos::Icone icone;
    };
    const QString naoExiste = QString::fromUtf8(
        "Verifique se o Nome da Etiqueta existe na Coleção de \nEtiquetas do Microsoft Word.");
    for (const Caso& c : {
             Caso{"Folha que não existe", Dados(2), naoExiste, Dialogos::Icone::Critico},
             Caso{"A4 3 x 8 - 70 x 36 mm", Dados(0), "Erro: 3021 - ", Dialogos::Icone::Nenhum},
             Caso{"A4 3 x 8 - 70 x 36 mm", semCampo, "Erro: 5 - O arquivo de dados não tem o campo \"Lotes\"",
                  Dialogos::Icone::Nenhum},
             Caso{"A4 3 x 8 - 70 x 36 mm", QString(), "Erro: 53 - ", Dialogos::Icone::Nenhum},
         }) {
        SCOPED_TRACE(c.mensagem.toStdString());
        ctx.dialogos.Limpa();
        QString arquivo = ctx.pasta.filePath("ausente.txt");
        if (!c.dados.isEmpty())
            arquivo = DadosEmArquivo(c.dados);
        ImprimeEtiquetasWord(ctx.ctx, c.etiqueta, arquivo);
        ASSERT_EQ(ctx.dialogos.caixas.size(), 1);
        EXPECT_TRUE(ctx.dialogos.caixas[0].texto.startsWith(c.mensagem)) << ctx.dialogos.caixas[0].texto.toStdString();
        EXPECT_EQ(ctx.dialogos.caixas[0].icone, c.icone);
        EXPECT_EQ(ctx.dialogos.caixas[0].botoes, Dialogos::Botoes::OK);
        EXPECT_TRUE(abertos.isEmpty());
        if (!c.dados.isEmpty()) {
            EXPECT_TRUE(QFile::exists(arquivo)) << "kept when nothing was merged";
        }
    }
}

class ControleDadosPg : public testkit::SuiteBanco {};

TEST_F(ControleDadosPg, LeNaConexaoDoObjeto)
{
    // A temporary table and an uncommitted row exist only in the object's own session.
    ASSERT_TRUE(db->ExecutaComando("CREATE TEMP TABLE tb_controle (Codigo integer, Nome citext)"));
    db->BenginTrans();
    ASSERT_TRUE(db->ExecutaComando("INSERT INTO tb_controle VALUES (1, 'Ação'), (2, 'Bê')"));
    ControleDados controle;
    ConectaControleDados(controle, *db);
    controle.RecordSource = "SELECT Codigo, Nome FROM tb_controle ORDER BY Codigo";
    controle.Refresh();
    ASSERT_EQ(controle.rowCount(), 2);
    EXPECT_EQ(controle.data(controle.index(0, 1)).toString(), "Ação");
    EXPECT_FALSE(controle.flags(controle.index(0, 1)) & Qt::ItemIsEditable);
    db->RollBackTrans();

    controle.RecordSource = "SELECT * FROM tb_nao_existe";
    EXPECT_THROW(controle.Refresh(), ErroSistema);

    DBFunc fechado(&ctx->ctx);
    ControleDados outro;
    try {
        ConectaControleDados(outro, fechado);
        ADD_FAILURE() << "no open connection";
    } catch (const ErroSistema& e) {
        EXPECT_EQ(e.Numero, 91);
    }
}

} // namespace
