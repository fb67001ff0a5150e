// Report queries on the test server: a stored query naming an old-style template file opens the
// report engine's template of that name, lists its fields as the query's columns, and the query
// grid shows the report in its place with the query's selection (template formula, extra formula,
// variables and search) compiled with bound values.
#include "core/base/ConfiguracaoInstalacao.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "formkit/consulta/ClsConsulta.h"
#include "formkit/consulta/CtrlGrid.h"
#include "formkit/relatorios/FrmViewer.h"
#include "formkit/RegistroFormkit.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Orders by customer; the template's own formula leaves cancelled ones (situation 9) out.
const char* kVendas = R"(modelo-relatorio 2
titulo "Vendas"
parametro 1 inteiro Empresa
tabela CadRelPed
junta esquerda CadRelCli CadRelCli.Codigo = CadRelPed.Cliente
formula {CadRelPed.Situacao} <> 9
campo Cliente texto banco CadRelCli.Nome
campo Aberto logico formula "{CadRelPed.Situacao} = 0"
ordem CadRelPed.Numero
ordem CadRelPed.Data
secao CabecalhoPagina altura 6
  texto 0 0 60 5 "Vendas"
fim
secao Detalhe altura 5
  campo 0 0 60 5 Cliente
  campo 70 0 20 5 CadRelPed.Numero formato "0"
  campo 100 0 30 5 CadRelPed.Valor formato "0.00"
fim
)";

// A screen that puts query list 29 on itself.
class FrmTesteRelatorios : public QWidget {
public:
    explicit FrmTesteRelatorios(ContextoSistema& ctx)
    {
        setObjectName("FrmTesteRelatorios");
        resize(1000, 600);
        auto* l = new QVBoxLayout(this);
        grade = new CtrlGrid(&ctx, this);
        grade->setObjectName("CtrlGrid1");
        l->addWidget(grade);
    }
    CtrlGrid* grade;
};

void RegistraTela(ContextoSistema& ctx)
{
    ctx.Formularios->Registra("FrmTesteRelatorios",
                              [](ContextoSistema& c) -> QWidget* { return new FrmTesteRelatorios(c); });
}

class ConsultaDeRelatorio : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        RegistraFormkit(ctx->ctx);
        Sql("DELETE FROM tb_consulta_acesso");
        Sql("DELETE FROM tb_campo");
        Sql("DELETE FROM tb_consulta");
        Sql("DROP TABLE IF EXISTS cadrelped");
        Sql("DROP TABLE IF EXISTS cadrelcli");
        Sql("CREATE TABLE cadrelcli (codigo integer PRIMARY KEY, nome citext)");
        Sql("CREATE TABLE cadrelped (numero integer PRIMARY KEY, cliente integer, valor numeric(19,4), "
            "situacao smallint, data date)");
        Sql("INSERT INTO cadrelcli VALUES (1, 'Alfa'), (2, 'Beta'), (3, 'Gama')");
        Sql("INSERT INTO cadrelped VALUES (1, 1, 10, 0, '2026-01-05'), (2, 1, 20, 1, '2026-01-06'), "
            "(3, 2, 30, 0, '2026-01-07'), (4, 3, 40, 9, '2026-01-08'), (5, 2, 50, 0, '2026-01-09')");
        // The installation's template, and the old report folder the stored queries name.
        QDir(ctx->ctx.PastaApp).mkpath("Relatorios");
        QDir(ctx->ctx.PastaApp).mkpath("Util");
        QFile f(ctx->ctx.PastaApp + "/Relatorios/Vendas.rel");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kVendas);
        f.close();
        QFile ini(ctx->ctx.Caminho("Util/Config.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Conexao]\r\nCaminhoRPT=C:\\Sistema\\Relatorios\r\n");
        ini.close();
        grupo = semente->Grupo("Vendas", {});
        ctx->ctx.GrupoUsuario = grupo;
        ctx->ctx.IdUsuario = 3;
        const QString app = ctx->ctx.TituloPrograma;
        ConfiguracaoUsuario::Grava(app, "UltimaConsulta", "29", 0);
        ConfiguracaoUsuario::Grava(app, "CtrlGrid", "Manual", 0);
    }

    qint32 Consulta(const QString& texto, const QString& titulo = "Vendas do mês")
    {
        const qint32 id = db->ConsultaValor("INSERT INTO tb_consulta (Id_Lista, DS_Consulta, Consulta, Inativa) "
                                            "VALUES (29, ?, ?, 0) RETURNING Id_Consulta",
                                            {titulo, texto})
                              .Valor()
                              .toInt();
        db->ExecutaInstrucao("INSERT INTO tb_consulta_acesso (Id_Consulta, Id_Gru) VALUES (?, ?)", {id, grupo});
        return id;
    }
    void Coluna(qint32 id, const QString& nome, const QString& rotulo, int tipo, bool pesquisa)
    {
        db->ExecutaInstrucao("INSERT INTO tb_campo (Id_Consulta, Nome, Rotulo, Largura, Visivel, Alinhamento, "
                             "CampoPesquisa, Tipo) VALUES (?, ?, ?, 1000, 1, 0, ?, ?)",
                             {id, nome, rotulo, pesquisa ? 1 : 0, tipo});
    }

    // The report the grid shows in its place (nullptr when none).
    static FrmViewer* Viewer(CtrlGrid& g) { return g.findChild<FrmViewer*>("CrwReport", Qt::FindDirectChildrenOnly); }
    // The text lines of the shown report, as pdftotext -layout reads its PDF.
    QStringList Linhas(FrmViewer& v)
    {
        const QString pdf = m_dir.filePath("vendas.pdf");
        QFile::remove(pdf);
        EXPECT_TRUE(v.ExportaPdf(pdf));
        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        p.waitForFinished(60000);
        QStringList r;
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
            if (!l.simplified().isEmpty())
                r << l.simplified();
        return r;
    }

    int grupo = 0;
    QTemporaryDir m_dir;
};

TEST_F(ConsultaDeRelatorio, CamposDoModeloComoColunas)
{
    // The old file name with its folder and in another case names the template Vendas.
    ClsConsulta c(&ctx->ctx);
    ASSERT_TRUE(c.ConsultaOK("Antigos\\Vendas.RPT {CadRelPed.Valor} >= 20"));
    ASSERT_TRUE(c.TemRelatorio()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    struct Esperado {
        const char *nome, *rotulo, *tabela, *coluna;
        int tipo;
        bool visivel;
    };
    // Declared database fields, the other references (types from the server; shown only when a
    // section draws them), formula fields, parameters.
    const Esperado esperados[] = {
        {"Cliente", "Cliente", "CadRelCli", "Nome", 1, true},
        {"CadRelPed.Numero", "Numero", "CadRelPed", "Numero", 0, true},
        {"CadRelPed.Data", "Data", "CadRelPed", "Data", 2, false},
        {"CadRelPed.Valor", "Valor", "CadRelPed", "Valor", 0, true},
        {"Aberto", "Aberto", "", "Aberto", 0, true},
        {"Empresa", "Empresa", "", "Empresa", 0, true},
    };
    ASSERT_EQ(c.Campos()->Conta(), static_cast<int>(std::size(esperados)));
    for (int i = 0; i < c.Campos()->Conta(); ++i) {
        const ClsColuna& col = c.Campos()->Item(i);
        const Esperado& e = esperados[i];
        SCOPED_TRACE(e.nome);
        EXPECT_EQ(col.Nome(), e.nome);
        EXPECT_EQ(col.Rotulo(), e.rotulo);
        EXPECT_EQ(col.TableName, e.tabela);
        EXPECT_EQ(col.ColumnName, e.coluna);
        EXPECT_EQ(col.Tipo, e.tipo);
        EXPECT_EQ(col.Visivel, e.visivel);
    }
    // The template's own selection comes first, then the query's.
    EXPECT_EQ(c.SelecaoRelatorio(), "{CadRelPed.Situacao} <> 9 AND {CadRelPed.Valor} >= 20");
}

TEST_F(ConsultaDeRelatorio, GradeMostraORelatorioNoSeuLugar)
{
    const qint32 id = Consulta("Vendas.rpt {CadRelPed.Valor} >= 20");
    Coluna(id, "Cliente", "Cliente", 1, true);
    auto tela = testkit::TelaTeste::Abre(*ctx, "FrmTesteRelatorios", {RegistraTela, RegistraFormkit});
    auto& g = tela.Controle<CtrlGrid>("CtrlGrid1");
    g.Abre(29);
    // A report query: manual refresh, no row limit, no export or grid printing, no grid.
    EXPECT_TRUE(tela.Controle<QCheckBox>("ChkManual").isChecked());
    EXPECT_FALSE(tela.Controle<QCheckBox>("ChkManual").isEnabled());
    EXPECT_FALSE(tela.Controle<QCheckBox>("ChkTop100").isEnabled());
    EXPECT_FALSE(tela.Controle<QPushButton>("CmdExcel").isEnabled());
    EXPECT_FALSE(tela.Controle<QPushButton>("CmdImprimir").isEnabled());
    EXPECT_FALSE(tela.Controle<QTableView>("DbGridVis").isVisible());
    EXPECT_EQ(Viewer(g), nullptr);

    tela.Clica("CmdVisualizar");
    FrmViewer* v = Viewer(g);
    ASSERT_NE(v, nullptr) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_FALSE(v->isWindow());
    EXPECT_TRUE(v->isVisible());
    // Order 1 is below the query's value, order 4 is cancelled (the template's formula).
    EXPECT_THAT(Linhas(*v), ElementsAre("Vendas", "Alfa 2 20,00", "Beta 3 30,00", "Beta 5 50,00"));

    // The search box over the searchable column; a new refresh replaces the viewer.
    tela.Digita("Text", "bet");
    tela.Clica("CmdVisualizar");
    ASSERT_NE(Viewer(g), nullptr);
    EXPECT_EQ(g.findChildren<FrmViewer*>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_THAT(Linhas(*Viewer(g)), ElementsAre("Vendas", "Beta 3 30,00", "Beta 5 50,00"));

    // A typed quote stays inside the text it is compared with.
    tela.Digita("Text", "x\" or \"1\"=\"1");
    tela.Clica("CmdVisualizar");
    ASSERT_NE(Viewer(g), nullptr) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_THAT(Linhas(*Viewer(g)), ElementsAre("Vendas"));

    // Slide mode: the report alone, at 130 %.
    tela.Digita("Text", "");
    g.setModoSlide(true);
    g.Atualiza();
    ASSERT_NE(Viewer(g), nullptr);
    EXPECT_EQ(Viewer(g)->Zoom(), 130);
    EXPECT_TRUE(Viewer(g)->isVisible());
    EXPECT_FALSE(Viewer(g)->findChild<QPushButton*>("CmdImprimir")->isVisible());
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));

    // An SQL query of the same list takes the grid back, without the report.
    g.setModoSlide(false);
    const qint32 clientes = Consulta("select codigo, nome from cadrelcli", "Clientes");
    g.Abre(29, clientes);
    EXPECT_EQ(Viewer(g), nullptr);
    // The slide show's zoom is not kept as the user's.
    EXPECT_NE(ConfiguracaoUsuario::Le("VadrenkII", "Crystal", "ZoomLevel_Vendas").toString(), "130");
    EXPECT_TRUE(tela.Controle<QTableView>("DbGridVis").isVisibleTo(&g));
    EXPECT_TRUE(tela.Controle<QPushButton>("CmdExcel").isEnabled());
}

TEST_F(ConsultaDeRelatorio, FormulaEVariaveisNuncaViramSql)
{
    struct Caso {
        const char* texto;    // the stored query
        const char* variavel; // the value of @Nome
        QStringList linhas;   // empty: no report
        const char* mensagem; // part of the box shown, or nullptr
    };
    const Caso casos[] = {
        {"Vendas.rpt {CadRelCli.Nome} = @Nome", "Beta", {"Vendas", "Beta 3 30,00", "Beta 5 50,00"}, nullptr},
        {"Vendas.rpt {CadRelCli.Nome} = @Nome", "Beta\" or \"1\"=\"1", {"Vendas"}, nullptr},
        {"Vendas.rpt {CadRelCli.Nome} = @Nome", "", {}, "Os Campos Nome do cliente devem ser preenchidos"},
        {"Vendas.rpt {CadRelPed.Valor} > 0; DELETE FROM cadrelped", "Beta", {}, "Fórmula de seleção inválida"},
        {"Vendas.rpt {CadRelPed.Valor} > 0 -- ", "Beta", {}, "Fórmula de seleção inválida"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto + std::string(" / ") + k.variavel);
        Sql("DELETE FROM tb_consulta_acesso");
        Sql("DELETE FROM tb_campo");
        Sql("DELETE FROM tb_consulta");
        const qint32 id = Consulta(k.texto);
        Coluna(id, "@Nome", "Nome do cliente", 1, false);
        auto tela = testkit::TelaTeste::Abre(*ctx, "FrmTesteRelatorios", {RegistraTela, RegistraFormkit});
        auto& g = tela.Controle<CtrlGrid>("CtrlGrid1");
        g.Abre(29);
        ctx->dialogos.caixas.clear();
        g.DefineFiltro("@Nome", k.variavel);
        tela.Clica("CmdVisualizar");
        const QString vistas = ctx->dialogos.Textos().join("\n");
        if (k.linhas.isEmpty()) {
            EXPECT_EQ(Viewer(g), nullptr);
            EXPECT_THAT(vistas.toStdString(), HasSubstr(k.mensagem));
        } else {
            ASSERT_NE(Viewer(g), nullptr) << qPrintable(vistas);
            EXPECT_EQ(Linhas(*Viewer(g)), k.linhas);
            EXPECT_TRUE(vistas.isEmpty()) << qPrintable(vistas);
        }
    }
    EXPECT_EQ(db->ConsultaValor("SELECT count(*) FROM cadrelped").Valor().toInt(), 5);
}

TEST_F(ConsultaDeRelatorio, ModeloAusenteDizOndeFalta)
{
    ConfiguracaoInstalacao::Grava(ctx->ctx, "TelefoneSuporte", "(11) 4000-1234");
    Consulta("Inexistente.rpt");
    auto tela = testkit::TelaTeste::Abre(*ctx, "FrmTesteRelatorios", {RegistraTela, RegistraFormkit});
    auto& g = tela.Controle<CtrlGrid>("CtrlGrid1");
    g.Abre(29);
    const QString esperado = "Não foi possível encontrar o arquivo "
        + QDir(ctx->ctx.PastaApp).filePath("Relatorios/Inexistente.rel")
        + ". Favor entrar em contato com o setor de suporte (11) 4000-1234.";
    ASSERT_FALSE(ctx->dialogos.Textos().isEmpty());
    EXPECT_EQ(ctx->dialogos.Textos().first(), esperado);
    // Nothing to show: the report engine is not asked for a template it does not have.
    tela.Clica("CmdVisualizar");
    EXPECT_EQ(Viewer(g), nullptr);
    EXPECT_TRUE(ctx->dialogos.Textos().filter("Erro").isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

} // namespace
