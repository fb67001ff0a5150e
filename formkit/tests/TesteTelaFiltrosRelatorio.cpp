// The filter screen base through the real report launcher: the rows typed become the template's
// selection formula, whose values stay values; the preview (the viewer's PDF) and the PDF the
// screen writes itself, both read back with pdftotext, hold exactly the rows selected.
#include "core/base/RegistroFormularios.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/filtros/FormularioFiltros.h"
#include "formkit/relatorios/FrmViewer.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

using testkit::TelaTeste;

namespace {

QString TextoPdfFiltros(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// The products' example template filtered by code (a list, the user's wildcards) and by
// description (found as typed).
class FrmTesteRelatorioFiltros : public FormularioFiltros {
public:
    explicit FrmTesteRelatorioFiltros(ContextoSistema& ctx) : FormularioFiltros(ctx, Tabelas()) { Carrega(); }

private:
    static const filtros::Definicao& Tabelas()
    {
        static const filtros::Definicao d = [] {
            filtros::Definicao t;
            t.nome = QStringLiteral("FrmTesteRelatorioFiltros");
            t.titulo = QStringLiteral("Produtos");
            t.relatorio = QStringLiteral("ExemploProdutos");
            t.filtros = {
                {.nome = "Text(0)", .legenda = "Código:", .construtor = filtros::Construtor::Texto,
                 .campo = "CadPro.CODIGO"},
                {.nome = "Text(1)", .legenda = "Descrição:", .construtor = filtros::Construtor::Contem,
                 .campo = "CadPro.DESCRICAO"},
            };
            return t;
        }();
        return d;
    }
};

void RegistraTesteRelatorioFiltros(ContextoSistema& ctx)
{
    ctx.Formularios->Registra("FrmTesteRelatorioFiltros",
                              [](ContextoSistema& c) -> QWidget* { return new FrmTesteRelatorioFiltros(c); });
}

class TelaFiltrosRelatorio : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Esvazia("cadpro");
        Sql("INSERT INTO cadpro (codigo, descricao, precus, tipoproduto) VALUES ('P-1', 'EIXO', 10, 1),"
            " ('P-2', 'O''BRIEN \"X\" 50%', 20, 1), ('Q-3', 'BUCHA', 30, 1), ('P-4', 'O''BRIEN', 40, 1)");
    }
};

TEST_F(TelaFiltrosRelatorio, FormulaDosFiltrosNaVisualizacaoENoPdf)
{
    QTemporaryDir pasta;
    auto tela = TelaTeste::Abre(*ctx, "FrmTesteRelatorioFiltros", {RegistraFormkit, RegistraTesteRelatorioFiltros});
    auto& f = tela.Form<FrmTesteRelatorioFiltros>();
    struct Caso {
        const char* codigo;
        const char* descricao;
        QStringList impressos, fora;
    };
    // clang-format off
    const Caso casos[] = {
        {"P-*", "", {"EIXO", "O'BRIEN"}, {"BUCHA"}},                    // the report's wildcard typed by the user
        {"P-1;Q-3", "", {"EIXO", "BUCHA"}, {"O'BRIEN"}},               // a list
        {"", "BRIEN \"X\" 50%", {"O'BRIEN \"X\" 50%"}, {"EIXO", "BUCHA"}}, // quotes and "%" found as typed
        {"<>P-1;Q-3", "BRIEN", {"O'BRIEN"}, {"EIXO", "BUCHA"}},
    };
    // clang-format on
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " / " + c.descricao);
        f.Caixa("Text(0)")->setText(QString::fromUtf8(c.codigo));
        f.Caixa("Text(1)")->setText(QString::fromUtf8(c.descricao));
        const QString pdf = pasta.filePath(QString("p%1.pdf").arg(++n));
        ASSERT_TRUE(f.GeraPdf(f.Formula(), pdf));
        const QString texto = TextoPdfFiltros(pdf);
        for (const QString& p : c.impressos)
            EXPECT_TRUE(texto.contains(p)) << p.toStdString() << ": " << texto.toStdString();
        for (const QString& p : c.fora)
            EXPECT_FALSE(texto.contains(p + " ")) << p.toStdString() << ": " << texto.toStdString();
    }
    // The preview: the viewer of the screen's template with the rows' formula, its PDF read back.
    f.Caixa("Text(0)")->setText("Q-3");
    f.Caixa("Text(1)")->clear();
    const QString vista = pasta.filePath("vista.pdf");
    int vistas = 0;
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmViewer", [&](TelaTeste& viewer) {
        ++vistas;
        auto* v = dynamic_cast<FrmViewer*>(&viewer.Form());
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->ExportaPdf(vista));
        viewer.Form().close();
    });
    EXPECT_TRUE(f.Visualiza(f.Formula()));
    ASSERT_EQ(vistas, 1);
    const QString texto = TextoPdfFiltros(vista);
    EXPECT_TRUE(texto.contains("BUCHA")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("EIXO"));
    EXPECT_EQ(tela.Mensagens(), QStringList{});
}

} // namespace
