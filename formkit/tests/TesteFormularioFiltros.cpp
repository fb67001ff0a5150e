// The report-and-filter screen base on the real server: filter rows typed as a clerk types them
// become one condition with bound values that the grid's query reads, and the report's formula
// with escaped literals; the per-user memory of the last values; the grid printed to a PDF read
// back with pdftotext.
#include "LeituraPdf.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/RegistroFormularios.h"
#include "core/dados/DBFunc.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/filtros/FormularioFiltros.h"
#include "formkit/grade/ModeloPaginado.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

using filtros::Construtor;
using filtros::Controle;

const filtros::Definicao& TabelasTesteFiltros()
{
    static const filtros::Definicao d = [] {
        filtros::Definicao t;
        t.nome = QStringLiteral("FrmTesteFiltros");
        t.titulo = QStringLiteral("Relatório de Peças");
        t.relatorio = QStringLiteral("Pecas");
        t.molduras = {{QStringLiteral("FraPeriodo"), QStringLiteral("Período")}};
        // clang-format off
        t.filtros = {
            {.nome = "Text(0)", .legenda = "Código:", .construtor = Construtor::Numero, .coluna = "codigo",
             .campo = "tb_pecas_filtro.codigo", .memoria = "Codigo"},
            {.nome = "Text(1)", .legenda = "Nome:", .construtor = Construtor::Texto, .coluna = "nome",
             .campo = "tb_pecas_filtro.nome", .curingaDepois = true},
            {.nome = "Text(2)", .legenda = "Desenho:", .construtor = Construtor::Comeca, .coluna = "desenho",
             .campo = "tb_pecas_filtro.desenho"},
            {.nome = "Text(3)", .legenda = "Grupo:", .construtor = Construtor::Igual, .coluna = "grupo",
             .campo = "tb_pecas_filtro.grupo"},
            {.nome = "Text(4)", .legenda = "De:", .tipo = "D", .construtor = Construtor::DataDe, .coluna = "data",
             .campo = "tb_pecas_filtro.data", .moldura = "FraPeriodo"},
            {.nome = "Text(5)", .legenda = "Até:", .tipo = "D", .construtor = Construtor::DataAte, .coluna = "data",
             .campo = "tb_pecas_filtro.data", .moldura = "FraPeriodo", .mesmaLinha = true},
            {.nome = "Text(6)", .legenda = "Datas:", .construtor = Construtor::Data, .coluna = "data",
             .campo = "tb_pecas_filtro.data"},
            {.nome = "CbOrdem", .legenda = "Ordem:", .controle = Controle::Combo, .itens = {"Código", "Nome"},
             .padraoIndice = 1, .memoria = "Ordem", .padrao = 1},
            {.nome = "OptA", .legenda = "Analítico", .controle = Controle::Opcao, .memoria = "Tipo",
             .valorOpcao = "A", .grupo = "Tipo"},
            {.nome = "OptS", .legenda = "Sintético", .controle = Controle::Opcao, .memoria = "Tipo",
             .valorOpcao = "S", .mesmaLinha = true, .grupo = "Tipo"},
            {.nome = "ChkTotais", .legenda = "Com totais", .controle = Controle::Marca, .memoria = "Totais",
             .padrao = 0, .memoriaTitulo = true, .abaixo = true},
        };
        // clang-format on
        t.comandos = {{QStringLiteral("CmdVisualizar"), QStringLiteral("&Visualizar")}};
        t.grade.existe = true;
        t.grade.excel = QStringLiteral("CmdExcel");
        t.grade.imprimir = QStringLiteral("CmdImprimir");
        t.tab = QStringLiteral("CmdTab");
        return t;
    }();
    return d;
}

// A screen of the base: its tables, its query and one handler.
class FrmTesteFiltros : public FormularioFiltros {
public:
    explicit FrmTesteFiltros(ContextoSistema& ctx) : FormularioFiltros(ctx, TabelasTesteFiltros()) { Carrega(); }
    QVariantList valores;
    QString condicao;

protected:
    void Comando_Click(const QString& nome) override
    {
        if (nome != QLatin1String("CmdVisualizar"))
            return;
        valores.clear();
        condicao = Condicao(valores);
        AbreGrade(QStringLiteral("SELECT codigo, nome FROM tb_pecas_filtro")
                      + (condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao),
                  valores, QStringLiteral("codigo"));
    }
};

void RegistraTesteFiltros(ContextoSistema& ctx)
{
    ctx.Formularios->Registra("FrmTesteFiltros", [](ContextoSistema& c) -> QWidget* { return new FrmTesteFiltros(c); });
}

class TelaFiltros : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("CREATE TABLE IF NOT EXISTS tb_pecas_filtro (codigo integer, nome citext, desenho citext, grupo citext, "
            "data timestamp(3))");
        Sql("DELETE FROM tb_pecas_filtro");
        Sql("INSERT INTO tb_pecas_filtro VALUES (1, 'EIXO', 'D-100', 'A', '2024-01-31 00:00'), "
            "(2, 'EIXO LONGO', 'D-100\\A', 'B', '2024-02-01 15:30'), (3, 'O''BRIEN', 'X_9', 'A''B', "
            "'2024-02-01 00:00'), (4, 'BUCHA', 'D%1', 'A', '2024-02-02 00:00'), (5, 'PORCA', 'E-1', 'C', NULL)");
        ConfiguracaoUsuario::Abre("VadrenkII")->remove("FrmTesteFiltros");
        ConfiguracaoUsuario::Grava(ctx->ctx.TituloPrograma, "FrmTesteFiltros", "Totais", 0);
    }
    static QList<int> Codigos(testkit::TelaTeste& tela)
    {
        QList<int> r;
        auto* m = tela.Form<FrmTesteFiltros>().Modelo();
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->Valor(i, 0).toInt();
        return r;
    }
};

// Each box typed as a clerk types it: the rows the grid reads, the values bound (never in the
// text), and the selection formula the report would get.
TEST_F(TelaFiltros, FiltrosDigitadosViramCondicaoComValoresEFormula)
{
    auto tela = testkit::TelaTeste::Abre(*ctx, "FrmTesteFiltros", {RegistraTesteFiltros});
    auto& form = tela.Form<FrmTesteFiltros>();
    struct Caso {
        const char* caixa;
        const char* digitado;
        QList<int> codigos;
        const char* formula;
    };
    // clang-format off
    const Caso casos[] = {
        {"Text_0", "1-2;4", {1, 2, 4}, "(({tb_pecas_filtro.codigo}>=1 AND {tb_pecas_filtro.codigo}<=2) OR ({tb_pecas_filtro.codigo}=4))"},
        {"Text_0", "<>1;2", {3, 4, 5}, " Not (({tb_pecas_filtro.codigo}=1) OR ({tb_pecas_filtro.codigo}=2))"},
        {"Text_0", "1.5;3", {3}, "(({tb_pecas_filtro.codigo}=3))"},                // "1.5" is no number, never 15
        {"Text_1", "eixo", {1, 2}, "(({tb_pecas_filtro.nome} like \"eixo*\"))"},   // case ignored, a wildcard after
        {"Text_1", "O'BRIEN", {3}, "(({tb_pecas_filtro.nome} like \"O'BRIEN*\"))"}, // the quote a part of the value
        {"Text_1", "x' OR '1'='1", {}, "(({tb_pecas_filtro.nome} like \"x' OR '1'='1*\"))"},
        {"Text_2", "D-100\\", {2}, "{tb_pecas_filtro.desenho} like \"D-100\\*\""},   // "\" is itself
        {"Text_2", "D%", {1, 2, 4}, "{tb_pecas_filtro.desenho} like \"D%*\""},
        {"Text_3", "A'B", {3}, "{tb_pecas_filtro.grupo}=\"A'B\""},
        {"Text_3", "a\"b", {}, "{tb_pecas_filtro.grupo}=\"a\"\"b\""},
        {"Text_4", "01022024", {2, 3, 4}, "{tb_pecas_filtro.data}>=date(2024,02,01)"}, // a date without separators
        {"Text_5", "01/02/2024", {1, 2, 3}, "{tb_pecas_filtro.data}<date(2024,02,02)"}, // the whole day
        {"Text_6", "31/02/2024", {1, 2, 3, 4, 5}, ""},                                 // no date: no condition
        {"Text_6", "31/01/2024-01/02/2024;02/02/2024", {1, 3, 4},
         "(({tb_pecas_filtro.data}>= DateTime(2024,01,31,00,00,00) AND {tb_pecas_filtro.data}<= DateTime(2024,02,01,00,00,00)) OR ({tb_pecas_filtro.data}= DateTime(2024,02,02,00,00,00)))"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.caixa) + " " + c.digitado);
        for (int i = 0; i <= 6; ++i)
            form.Caixa(QString("Text(%1)").arg(i))->clear();
        tela.Digita(c.caixa, QString::fromUtf8(c.digitado));
        tela.Clica("CmdVisualizar");
        EXPECT_EQ(Codigos(tela), c.codigos);
        // every typed value a bound one: nothing of the text reaches the statement
        for (const char* parte : {"BRIEN", "OR '1'", "D-100", "2024", "A'B"})
            EXPECT_FALSE(form.condicao.contains(QLatin1String(parte))) << form.condicao.toStdString();
        EXPECT_EQ(form.Formula(), QString::fromUtf8(c.formula));
    }
    EXPECT_EQ(db->ConsultaValor("SELECT count(*) FROM tb_pecas_filtro").Valor().toInt(), 5);
    // Several rows at once: one condition joined with AND, the values in the order of the rows.
    for (int i = 0; i <= 6; ++i)
        form.Caixa(QString("Text(%1)").arg(i))->clear();
    tela.Digita("Text_0", "1-4");
    tela.Digita("Text_1", "EIXO");
    tela.Digita("Text_5", "31/01/2024");
    tela.Clica("CmdVisualizar");
    EXPECT_EQ(Codigos(tela), QList<int>{1});
    EXPECT_EQ(form.valores, (QVariantList{"1", "4", "EIXO%", QDateTime(QDate(2024, 2, 1), QTime(0, 0))}));
    EXPECT_EQ(form.Formula().count(" AND "), 3);
    EXPECT_TRUE(tela.Mensagens().isEmpty());
}

// The last values come back for the user when the screen opens again: a box, a combo, an option
// group (by its value), a check kept under the program's title; a kept combo index out of range
// gives the row's default; a row without memory starts empty.
TEST_F(TelaFiltros, MemoriaDosUltimosValoresPorUsuario)
{
    {
        auto tela = testkit::TelaTeste::Abre(*ctx, "FrmTesteFiltros", {RegistraTesteFiltros});
        EXPECT_EQ(tela.Controle<QComboBox>("CbOrdem").currentIndex(), 1);
        EXPECT_TRUE(tela.Controle<QRadioButton>("OptA").isChecked()); // the group's first
        tela.Digita("Text_0", "3;5");
        tela.Digita("Text_1", "EIXO");
        tela.Controle<QComboBox>("CbOrdem").setCurrentIndex(0);
        tela.Clica("OptS");
        tela.Clica("ChkTotais");
        tela.Form().close();
    }
    EXPECT_EQ(ConfiguracaoUsuario::Le("VadrenkII", "FrmTesteFiltros", "Tipo", QString()).toString(), "S");
    EXPECT_EQ(ConfiguracaoUsuario::Le(ctx->ctx.TituloPrograma, "FrmTesteFiltros", "Totais", 0).toInt(), 1);
    {
        auto tela = testkit::TelaTeste::Abre(*ctx, "FrmTesteFiltros", {RegistraTesteFiltros});
        EXPECT_EQ(tela.Texto("Text_0"), "3;5");
        EXPECT_EQ(tela.Texto("Text_1"), "");
        EXPECT_EQ(tela.Controle<QComboBox>("CbOrdem").currentIndex(), 0);
        EXPECT_TRUE(tela.Controle<QRadioButton>("OptS").isChecked());
        EXPECT_FALSE(tela.Controle<QRadioButton>("OptA").isChecked());
        EXPECT_TRUE(tela.Controle<QCheckBox>("ChkTotais").isChecked());
    }
    ConfiguracaoUsuario::Grava("VadrenkII", "FrmTesteFiltros", "Ordem", 7);
    ConfiguracaoUsuario::Grava("VadrenkII", "FrmTesteFiltros", "Tipo", "X");
    auto tela = testkit::TelaTeste::Abre(*ctx, "FrmTesteFiltros", {RegistraTesteFiltros});
    EXPECT_EQ(tela.Controle<QComboBox>("CbOrdem").currentIndex(), 1);
    EXPECT_TRUE(tela.Controle<QRadioButton>("OptA").isChecked());
}

// The grid's print: the rows shown, titled by the screen, in a PDF read back; the command row
// ends with the exit button, Enter moves on through the hidden default button.
TEST_F(TelaFiltros, GradeImpressaEmPdf)
{
    auto tela = testkit::TelaTeste::Abre(*ctx, "FrmTesteFiltros", {RegistraTesteFiltros});
    tela.Digita("Text_0", "2-4");
    tela.Clica("CmdVisualizar");
    QTemporaryDir pasta;
    const QString pdf = QDir(pasta.path()).filePath("pecas.pdf");
    {
        auto destino = ObjetoImpressora::ParaPdf(pdf);
        tela.Form<FrmTesteFiltros>().ImprimeGrade(destino.get());
    }
    QStringList palavras;
    for (const PalavraPdf& w : LePalavrasPdf(pdf))
        palavras << w.texto;
    const QString texto = palavras.join(' ');
    EXPECT_TRUE(texto.contains("Relatório de Peças")) << texto.toStdString();
    for (const char* nome : {"EIXO LONGO", "O'BRIEN", "BUCHA"})
        EXPECT_TRUE(texto.contains(QLatin1String(nome))) << nome;
    EXPECT_FALSE(texto.contains("PORCA"));
    EXPECT_EQ(tela.Controle<QPushButton>("CmdImprimir").text(), "Imprimir &Lista");
    EXPECT_TRUE(tela.Controle<QPushButton>("CmdTab").isDefault());
    tela.Clica("CmdSair");
    EXPECT_FALSE(tela.Aberta());
}

} // namespace
