#include "core/base/ConfiguracaoUsuario.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModeloRecordset.h"
#include "formkit/grade/GridOptions.h"
#include "formkit/grade/ModeloPaginado.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using testkit::TelaTeste;

// A form "FrmGrade" with a grid "Grade" over the paging model, options attached by one call.
class GridOptionsTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        UsuarioDoSistema("um");
        Sql("DROP TABLE IF EXISTS tb_linha");
        Sql("CREATE TABLE tb_linha (id integer, nome citext, obs citext, valor numeric(19,4))");
        Sql("INSERT INTO tb_linha VALUES (1, 'B', 'x', 10), (2, 'C', 'y', 5), (3, 'A', 'z', 7)");
    }
    // The per-user store of another account of the machine.
    void UsuarioDoSistema(const QString& quem)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ctx->pasta.path() + "/home-" + quem);
    }
    struct Tela {
        std::unique_ptr<QWidget> form;
        QTableView* grade = nullptr;
        ModeloPaginado* modelo = nullptr;
        GridOptions* opcoes = nullptr;
    };
    Tela Abre(const QString& nome = QString())
    {
        Tela t;
        t.form = std::make_unique<QWidget>();
        t.form->setObjectName("FrmGrade");
        auto* l = new QVBoxLayout(t.form.get());
        t.grade = new QTableView(t.form.get());
        t.grade->setObjectName("Grade");
        l->addWidget(t.grade);
        t.modelo = new ModeloPaginado(*db, t.grade);
        t.modelo->Abre("SELECT id, nome, valor FROM tb_linha");
        t.grade->setModel(t.modelo);
        t.opcoes = GridOptions::Anexa(ctx->ctx, t.grade, nome);
        t.form->show();
        QApplication::processEvents(); // the pending sizing runs at the next paint
        return t;
    }
    QStringList Coluna(const Tela& t, int c)
    {
        QStringList r;
        for (int i = 0; i < t.modelo->rowCount(); ++i)
            r << t.modelo->Valor(i, c).toString();
        return r;
    }
};

TEST_F(GridOptionsTeste, DoisCliquesEmColunasDiferentesOrdenamAscendenteEDepoisDescendente)
{
    Tela t = Abre();
    EXPECT_EQ(t.opcoes->Chave(), "FrmGrade_Grade");
    auto* h = t.grade->horizontalHeader();
    Q_EMIT h->sectionClicked(1);
    EXPECT_EQ(Coluna(t, 0), (QStringList{"3", "1", "2"})) << "nome ascending";
    Q_EMIT h->sectionClicked(2);
    EXPECT_EQ(Coluna(t, 0), (QStringList{"1", "3", "2"})) << "valor descending";
    EXPECT_EQ(ConfiguracaoUsuario::Le(ctx->ctx.TituloPrograma, "FrmGrade_Grade", "Ordem").toString(), "[valor] DESC");
    // The saved sort comes back with the grid.
    Tela outra = Abre();
    EXPECT_EQ(Coluna(outra, 0), (QStringList{"1", "3", "2"}));
    // With a name the settings live under its own section.
    Tela nomeada = Abre("N");
    EXPECT_EQ(nomeada.opcoes->Chave(), "FrmGrade_Grade_N");
}

// A column's display format, as the listing of positions gives its hours.
TEST_F(GridOptionsTeste, FormatoDeColunaNaExibicao)
{
    Sql("UPDATE tb_linha SET valor = 1234.5 WHERE id = 1");
    auto t = Abre();
    t.modelo->OrdenaPorCampo("id", false);
    t.modelo->DefineFormato(2, "#,##0.00");
    EXPECT_EQ(t.modelo->data(t.modelo->index(0, 2)).toString(), "1.234,50");
    EXPECT_EQ(t.modelo->data(t.modelo->index(1, 2)).toString(), "5,00");
    EXPECT_EQ(t.modelo->data(t.modelo->index(0, 2), Qt::EditRole).toDouble(), 1234.5);
    t.modelo->DefineFormato(2, QString());
    EXPECT_NE(t.modelo->data(t.modelo->index(0, 2)).toString(), "1.234,50");
}

TEST_F(GridOptionsTeste, TextoLongoNaoOrdenaMasADirecaoVira)
{
    auto rs = db->ConsultaRecordset("SELECT id, obs FROM tb_linha ORDER BY id").Valor();
    QTableView grade;
    grade.setObjectName("G");
    ModeloRecordset m;
    m.DefineRecordset(rs);
    grade.setModel(&m);
    ClsOrdenaTDBGrid o;
    o.Inicializa(&grade);
    int aposReordenar = 0;
    QObject::connect(&o, &ClsOrdenaTDBGrid::AposReordenar, [&] { ++aposReordenar; });
    o.CliqueCabecalho(1); // ascending (obs follows id), or nothing on a long text
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "1");
    o.CliqueCabecalho(0); // the direction flipped either way: descending
    EXPECT_EQ(aposReordenar, 2);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "3");
    // Ctrl+C copies the current cell and the grid gets no key.
    grade.setCurrentIndex(m.index(1, 0));
    QTest::keyClick(&grade, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "2");
    EXPECT_EQ(grade.currentIndex().row(), 1);
}

TEST_F(GridOptionsTeste, LayoutDeColunasSalvoPorUmUsuarioVoltaSoParaEle)
{
    {
        Tela t = Abre();
        auto* h = t.grade->horizontalHeader();
        h->moveSection(2, 0); // valor first
        h->resizeSection(1, 200);
        QApplication::processEvents(); // the pending save runs at the next paint
        QApplication::processEvents();
    }
    {
        Tela t = Abre();
        EXPECT_EQ(t.grade->horizontalHeader()->visualIndex(2), 0);
        EXPECT_EQ(t.grade->columnWidth(1), 200);
    }
    UsuarioDoSistema("dois");
    {
        Tela t = Abre();
        EXPECT_EQ(t.grade->horizontalHeader()->visualIndex(2), 2) << "another user keeps the design order";
        EXPECT_NE(t.grade->columnWidth(1), 200);
    }
    UsuarioDoSistema("um");
    {
        Tela t = Abre();
        t.opcoes->Reseta();
        EXPECT_EQ(t.grade->horizontalHeader()->visualIndex(2), 2);
        EXPECT_FALSE(ConfiguracaoUsuario::Le(ctx->ctx.TituloPrograma, "FrmGrade_Grade", "Ordem").isValid());
    }
}

TEST_F(GridOptionsTeste, ConfigurarSoParaASessaoDoFabricante)
{
    ctx->ctx.NomeUsuario = "yem"; // merely named so
    Tela t;
    t.form = std::make_unique<QWidget>();
    t.form->setObjectName("FrmGrade");
    t.grade = new QTableView(t.form.get());
    t.grade->setObjectName("Grade");
    GridOptions g(ctx->ctx, t.form.get());
    g.Inicializa(t.grade, nullptr, QString(), "SELECT id FROM tb_linha WHERE @@filtro");
    EXPECT_FALSE(g.Menu()->findChild<QAction*>("mnuConfigurar")->isVisible());
    ctx->ctx.LoginFabricante = true;
    Sql("INSERT INTO GridOptions (Aplicativo, Nome, ConsultaSQL) VALUES (1, 'FrmGrade_Grade', "
        "'SELECT id, nome FROM tb_linha WHERE @@filtro')");
    g.Inicializa(t.grade, nullptr, QString(), "SELECT id FROM tb_linha WHERE @@filtro");
    EXPECT_TRUE(g.Menu()->findChild<QAction*>("mnuConfigurar")->isVisible());
    g.setFiltro("id > 1");
    EXPECT_EQ(g.ConsultaSQL(), "SELECT id, nome FROM tb_linha WHERE id > 1");
}
