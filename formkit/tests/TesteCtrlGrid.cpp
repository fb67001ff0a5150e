// The query grid through the form fixture (the menu of granted queries, the delayed refresh on
// the context's clock, manual mode, the row-style script) and the drill-down into a register.
#include "LeituraPdf.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/RegistroFormularios.h"
#include "core/dados/DBFunc.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/consulta/ClsConsulta.h"
#include "formkit/consulta/CtrlGrid.h"
#include "formkit/consulta/ModuloCRM.h"
#include "formkit/sistema/FrmSql.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A screen that puts query list 29 on itself.
class FrmTesteConsultas : public QWidget {
public:
    // Tests find the grid through its object name "CtrlGrid1", so the name given here and the one
    // passed to tela.Controle must stay equal.
    explicit FrmTesteConsultas(ContextoSistema& ctx)
    {
        setObjectName("FrmTesteConsultas");
        resize(1000, 600);
        auto* l = new QVBoxLayout(this);
        grade = new CtrlGrid(&ctx, this);
        grade->setObjectName("CtrlGrid1");
        l->addWidget(grade);
    }
    CtrlGrid* grade;
};

// A customer register on the record-form engine, as small as the drill-down needs.
class FrmCadCliTeste : public QWidget {
public:
    // Each box gets its object name and DataField before the ClsCadastro is tied to the form. The
    // drill-down test then reads the opened record through cadastro->Codigo() and the text of
    // nome.
    explicit FrmCadCliTeste(ContextoSistema& ctx)
    {
        setObjectName("FrmCadCli");
        auto* l = new QVBoxLayout(this);
        codigo = new QLineEdit(this);
        codigo->setObjectName("Text_0");
        codigo->setProperty("DataField", "CodiCli");
        nome = new QLineEdit(this);
        nome->setObjectName("Text_1");
        nome->setProperty("DataField", "NomeCli");
        nome->setProperty("Tag", "T");
        l->addWidget(codigo);
        l->addWidget(nome);
        cadastro = new ClsCadastro(this);
        cadastro->Inicializa(this, ctx.DBPrincipal, 0, "CadCli", "CodiCli", 1, QString(), "NomeCli");
        cadastro->BuscaCampos();
    }
    QLineEdit* codigo;
    QLineEdit* nome;
    ClsCadastro* cadastro;
};

// The SQL console the grid opens with its statement (its text box Text1).
QWidget* CriaConsoleSql(ContextoSistema& c)
{
    return new FrmSql(c);
}

// Handed to every TelaTeste::Abre below, so that the screens can be created by name. FrmCadFor is
// not registered here, and the end of the drill-down test depends on that: it expects the message
// for a form that is not available.
void RegistraTeste(ContextoSistema& ctx)
{
    ctx.Formularios->Registra("FrmSql", CriaConsoleSql);
    ctx.Formularios->Registra("FrmTesteConsultas",
                              [](ContextoSistema& c) -> QWidget* { return new FrmTesteConsultas(c); });
    ctx.Formularios->Registra("FrmCadCli", [](ContextoSistema& c) -> QWidget* { return new FrmCadCliTeste(c); });
}

// Fixture for the grid tests. It starts each one with three customers, an empty set of stored
// queries and a logged-in user of the group grupo; a test then adds the queries it needs with
// Consulta.
class Grade : public testkit::SuiteBancoAtualizado {
protected:
    // The base SetUp has to run first, since the statements after it already use the database and
    // the context. Access and field rows carry an Id_Consulta, so they are deleted before the
    // queries they belong to.
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("DELETE FROM tb_consulta_acesso");
        Sql("DELETE FROM tb_campo");
        Sql("DELETE FROM tb_consulta");
        Sql("DELETE FROM CadCli");
        // The tests count on these names: "ME" is found in ACME and BETA METAIS but not in CASA DO
        // AÇO, and ordering by name gives the same sequence as ordering by code.
        Sql("INSERT INTO CadCli (CodiCli, NomeCli) VALUES (10, 'ACME'), (20, 'BETA METAIS'), (30, 'CASA DO AÇO')");
        // MnCli lets the group open the customer register, and MnuCadFor lets it reach FrmCadFor.
        // The second group has no rights and serves as owner of queries the user must not see.
        grupo = semente->Grupo("Vendas", {"MnCli", "MnuCadFor"});
        outro = semente->Grupo("Fábrica", {});
        ctx->ctx.GrupoUsuario = grupo;
        ctx->ctx.IdUsuario = 3;
        ctx->ctx.NomeUsuario = "ANA";
        // The user's settings outlive a run: each test starts from the defaults.
        const QString app = ctx->ctx.TituloPrograma;
        ConfiguracaoUsuario::Grava(app, "UltimaConsulta", "29", 0);
        ConfiguracaoUsuario::Grava(app, "CtrlGrid", "Manual", 0);
        ConfiguracaoUsuario::Grava(app, "CtrlGrid", "Personalizado", 0);
    }
    qint32 Consulta(const QString& titulo, const QString& texto, QList<int> grupos, bool inativa = false,
                    const QString& estilo = QString())
    {
        // Stores the query in list 29 and returns the generated id. An empty style script goes in
        // as NULL rather than as an empty text.
        const qint32 id =
            db->ConsultaValor("INSERT INTO tb_consulta (Id_Lista, DS_Consulta, Consulta, Inativa, CodigoFonteRowStyle) "
                              "VALUES (29, ?, ?, ?, ?) RETURNING Id_Consulta",
                              {titulo, texto, inativa ? 1 : 0, estilo.isEmpty() ? QVariant() : QVariant(estilo)})
                .Valor()
                .toInt();
        // One access row per group; with an empty list the query is granted to nobody.
        for (int g : grupos)
            db->ExecutaInstrucao("INSERT INTO tb_consulta_acesso (Id_Consulta, Id_Gru) VALUES (?, ?)", {id, g});
        return id;
    }
    // The delayed refresh, looked at after the clock moved.
    void Passa(CtrlGrid& g, int ms)
    {
        // The clock moves first and the grid is then asked to check it, so a test waits no real
        // time. Swapping the two would make the check see the old time.
        ctx->relogio.Avanca(ms);
        g.VerificaRelogio();
    }
    // Hidden actions are skipped, so the result is what a user would see, in menu order.
    QStringList Menu(testkit::TelaTeste& tela)
    {
        QStringList r;
        for (QAction* a : tela.Controle<QMenu>("MnuLista").actions())
            if (a->isVisible())
                r << a->text();
        return r;
    }
    int grupo = 0, outro = 0;
};

TEST_F(Grade, MenuSoComConsultasDoGrupo)
{
    // Two of the four queries qualify. "Só da fábrica" is left out because its grant is for the
    // other group, and "Inativa" because of its flag even though the group has the grant.
    Consulta("Clientes", "select CodiCli, NomeCli from CadCli", {grupo});
    Consulta("Atrasos", "select CodiCli from CadCli", {grupo, outro});
    Consulta("Só da fábrica", "select CodiCli from CadCli", {outro});
    Consulta("Inativa", "select CodiCli from CadCli", {grupo}, true);
    auto tela = testkit::TelaTeste::Abre(*ctx, "FrmTesteConsultas", {RegistraTeste});
    auto& g = tela.Controle<CtrlGrid>("CtrlGrid1");
    g.Abre(29);
    // Clientes was inserted first, so this order comes from the titles and not from the ids.
    EXPECT_EQ(Menu(tela), QStringList({"Atrasos", "Clientes"}));
    // The first one in title order opens.
    EXPECT_EQ(g.Consulta()->DS_Consulta, "Atrasos");
    // Opening the list only arms the refresh; the rows are counted in the label once the 500 ms
    // are over.
    Passa(g, 500);
    EXPECT_EQ(g.NumeroAtualizacoes(), 1);
    EXPECT_EQ(tela.Texto("LblLista"), "Atrasos - Registros: 3");

    // The other group's query is not opened even when asked for by id.
    const qint32 fabrica =
        db->ConsultaValor("SELECT Id_Consulta FROM tb_consulta WHERE DS_Consulta = 'Só da fábrica'").Valor().toInt();
    // A refused id falls back to the first query the group may open instead of leaving the grid
    // empty.
    g.Abre(29, fabrica);
    EXPECT_EQ(g.Consulta()->DS_Consulta, "Atrasos");

    // A list without queries.
    g.Abre(30);
    EXPECT_EQ(tela.Texto("LblLista"), "Sem Lista");
    // The menu of an empty list still shows one action, whose text is empty, so the expected list
    // has one item and not zero.
    EXPECT_EQ(Menu(tela), QStringList({""}));

    // The design mode lists every query of the list, the inactive one too.
    g.ModoDesign = true;
    g.Abre(29);
    // Four is the two granted queries plus the other group's and the inactive one: design mode
    // looks neither at the grants nor at the flag.
    EXPECT_EQ(Menu(tela).size(), 4);
}

TEST_F(Grade, DuasTeclasEm500msFazemUmaConsulta)
{
    const qint32 id = Consulta("Clientes", "select CodiCli, NomeCli from CadCli", {grupo});
    // The 1 in CampoPesquisa marks NomeCli as a search column, which is why the text typed below
    // is looked for in the customer's name.
    Sql(QStringLiteral("INSERT INTO tb_campo (Id_Consulta, Nome, Rotulo, Largura, Visivel, Alinhamento, CampoPesquisa, "
                       "Tipo) VALUES (%1, 'NomeCli', 'Cliente', 3000, 1, 0, 1, 1)")
            .arg(id));
    auto tela = testkit::TelaTeste::Abre(*ctx, "FrmTesteConsultas", {RegistraTeste});
    auto& g = tela.Controle<CtrlGrid>("CtrlGrid1");
    g.Abre(29);
    Passa(g, 500);
    ASSERT_EQ(g.NumeroAtualizacoes(), 1);
    ASSERT_EQ(g.Modelo()->Total(), 3);

    // Each key restarts the wait. With M at 0 ms and ME at 200 ms, the first check falls at 499
    // ms, the second at 699 ms, which is 499 ms after ME, and the last 1 ms completes the 500.
    tela.Digita("Text", "M");
    Passa(g, 200);
    tela.Digita("Text", "ME");
    Passa(g, 299);
    EXPECT_EQ(g.NumeroAtualizacoes(), 1); // 500 ms after the first key, but not after the second
    Passa(g, 200);
    EXPECT_EQ(g.NumeroAtualizacoes(), 1);
    Passa(g, 1);
    EXPECT_EQ(g.NumeroAtualizacoes(), 2);
    EXPECT_EQ(g.Modelo()->Total(), 2); // ACME, BETA METAIS
    // A refresh that has run does not arm itself again, however far the clock moves.
    Passa(g, 5000);
    EXPECT_EQ(g.NumeroAtualizacoes(), 2);

    // Manual mode holds the refresh until Visualizar.
    tela.Clica("ChkManual");
    tela.Digita("Text", "BETA");
    Passa(g, 5000);
    EXPECT_EQ(g.NumeroAtualizacoes(), 2);
    // The button refreshes at once, without the clock being moved, and takes the filter typed
    // while manual mode was on: only BETA METAIS is left.
    tela.Clica("CmdVisualizar");
    EXPECT_EQ(g.NumeroAtualizacoes(), 3);
    EXPECT_EQ(g.Modelo()->Total(), 1);
    tela.Clica("ChkManual");

    // The minute clock.
    tela.Clica("ChkClock");
    // The refresh asked for by typing BETA is still pending after the button. With manual mode off
    // it runs in this step as the fourth; the minute counts from the tick of the box, so the fifth
    // needs the 60000th millisecond.
    Passa(g, 59999);
    EXPECT_EQ(g.NumeroAtualizacoes(), 4); // the pending refresh of the search box only
    Passa(g, 1);
    EXPECT_EQ(g.NumeroAtualizacoes(), 5);
}

// No timer runs while nothing waits: the delayed refresh's timer starts with the change that asks
// for a refresh and stops with it; the minute timer runs only while its box is ticked.
TEST_F(Grade, TemporizadoresSoCorremQuandoAlgoEspera)
{
    Consulta("Clientes", "select CodiCli, NomeCli from CadCli", {grupo});
    auto tela = testkit::TelaTeste::Abre(*ctx, "FrmTesteConsultas", {RegistraTeste});
    auto& g = tela.Controle<CtrlGrid>("CtrlGrid1");
    auto& atraso = tela.Controle<QTimer>("Timer1");
    auto& minuto = tela.Controle<QTimer>("TimerClock");
    EXPECT_FALSE(atraso.isActive());
    EXPECT_FALSE(minuto.isActive());
    // Opening a list is itself a change that asks for a refresh, so it starts the delay timer.
    g.Abre(29);
    EXPECT_TRUE(atraso.isActive());
    EXPECT_EQ(atraso.interval(), 500);
    Passa(g, 500);
    EXPECT_EQ(g.NumeroAtualizacoes(), 1);
    EXPECT_FALSE(atraso.isActive());
    EXPECT_FALSE(g.Armado());

    // A tick that comes before the context's clock says so waits for the time left.
    tela.Digita("Text", "A");
    ASSERT_TRUE(atraso.isActive());
    Passa(g, 100);
    EXPECT_EQ(g.NumeroAtualizacoes(), 1);
    // Stopping the timer puts it in the state it has after a tick. The check finds 100 of the 500
    // ms gone on the context's clock and must start it again for the other 400, or the refresh
    // would be lost.
    atraso.stop();
    g.VerificaRelogio();
    EXPECT_TRUE(atraso.isActive());
    EXPECT_EQ(atraso.interval(), 400);
    Passa(g, 400);
    EXPECT_EQ(g.NumeroAtualizacoes(), 2);
    EXPECT_FALSE(atraso.isActive());

    // Manual mode: the refresh waits with no timer running, and runs when manual mode goes off.
    tela.Clica("ChkManual");
    tela.Digita("Text", "AC");
    Passa(g, 5000);
    // Armado tells of a refresh that is owed, not of a running timer: here it is true while Timer1
    // stands still.
    EXPECT_TRUE(g.Armado());
    EXPECT_FALSE(atraso.isActive());
    tela.Clica("ChkManual");
    EXPECT_TRUE(atraso.isActive());
    // The 5000 ms that passed in manual mode count towards the wait, so nothing of the 500 is left
    // and the interval is 0. The check below therefore refreshes without a further move of the
    // clock.
    EXPECT_EQ(atraso.interval(), 0);
    g.VerificaRelogio();
    EXPECT_EQ(g.NumeroAtualizacoes(), 3);

    tela.Clica("ChkClock");
    EXPECT_TRUE(minuto.isActive());
    EXPECT_EQ(minuto.interval(), 60000);
    // The minute refresh, unlike the delayed one, leaves its timer running for the next round.
    Passa(g, 60000);
    EXPECT_EQ(g.NumeroAtualizacoes(), 4);
    EXPECT_TRUE(minuto.isActive()) << "the next minute";
    tela.Clica("ChkClock");
    EXPECT_FALSE(minuto.isActive());
    // A whole minute after the box is cleared brings no refresh, so the count stays at 4.
    Passa(g, 60000);
    EXPECT_EQ(g.NumeroAtualizacoes(), 4);
}

// The printout: landscape pages within margins of 400 twips (20 points), the title on the left of
// the header and the user and time on its right, the filters on the left of the footer and
// "Pag.: <n>" on its right, on every page.
TEST_F(Grade, ImpressaoComCabecalhoERodapeEmCadaPagina)
{
    // The series includes both ends, 100 to 219, which makes 120 rows; with the three of the
    // fixture the grid holds 123.
    Sql("INSERT INTO CadCli (CodiCli, NomeCli) SELECT g, 'CLIENTE ' || g FROM generate_series(100, 219) g");
    Consulta("Clientes", "select CodiCli, NomeCli from CadCli order by CodiCli", {grupo});
    auto tela = testkit::TelaTeste::Abre(*ctx, "FrmTesteConsultas", {RegistraTeste});
    auto& g = tela.Controle<CtrlGrid>("CtrlGrid1");
    g.Abre(29);
    Passa(g, 500);
    ASSERT_EQ(g.Modelo()->Total(), 123);
    // The header prints the context's clock, so it is set to a known moment after the refresh and
    // before printing.
    ctx->relogio.Define(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    const QString pdf = ctx->pasta.path() + "/consulta.pdf";
    auto imp = ObjetoImpressora::ParaPdf(pdf);
    // The PDF is read while imp still exists, so Imprime has to finish the file itself and not
    // leave that to the printer object's destruction.
    g.Imprime(imp.get());

    const QVector<PalavraPdf> ws = LePalavrasPdf(pdf);
    int paginas = 0;
    for (const PalavraPdf& w : ws)
        paginas = std::max(paginas, w.pagina);
    // Three pages give at least one that is neither first nor last, so the header and footer
    // checks cover a middle page too.
    ASSERT_GE(paginas, 3);
    // Sizes are in points: 297 mm / 25.4 * 72 = 841.89 and 210 mm / 25.4 * 72 = 595.28.
    const double largura = 841.89, altura = 595.28; // A4 lying
    for (int pg = 1; pg <= paginas; ++pg) {
        QStringList topo, base;
        const PalavraPdf *primeira = nullptr, *ultimaTopo = nullptr, *inicioBase = nullptr, *ultimaBase = nullptr;
        bool ultimoCliente = false;
        for (const PalavraPdf& w : ws) {
            if (w.pagina != pg)
                continue;
            // The margin is 20 points on both sides; the half point of slack allows for how a
            // glyph's box is measured.
            EXPECT_GE(w.xMin, 19.5) << w.texto.toStdString();
            EXPECT_LE(w.xMax, largura - 19.5) << w.texto.toStdString();
            // Words are sorted into bands by their top edge: above 28 points is the header, below
            // 595.28 - 31.5 = 563.78 is the footer, and what lies between is grid text. The
            // outermost words are found by position, not by their order in the file.
            if (w.yMin < 28) {
                topo << w.texto;
                if (!primeira || w.xMin < primeira->xMin)
                    primeira = &w;
                if (!ultimaTopo || w.xMax > ultimaTopo->xMax)
                    ultimaTopo = &w;
            } else if (w.yMin > altura - 31.5) {
                base << w.texto;
                if (!inicioBase || w.xMin < inicioBase->xMin)
                    inicioBase = &w;
                if (!ultimaBase || w.xMax > ultimaBase->xMax)
                    ultimaBase = &w;
            }
            // 219 is the code of the last row and also ends its name, so seeing it marks the page
            // on which the data ends.
            ultimoCliente |= w.texto == "219";
        }
        EXPECT_EQ(topo, QStringList({"Clientes", "Usuario:", "ANA", "-", "Data:", "05/03/24", "14:07"})) << pg;
        // No filter was set, so "Filtro:" is followed directly by the page label.
        EXPECT_EQ(base, QStringList({"Filtro:", "Pag.:", QString::number(pg)})) << pg;
        // The lines below dereference these pointers, so a page without a header or footer has to
        // stop the test here.
        ASSERT_TRUE(primeira && ultimaTopo && inicioBase && ultimaBase);
        EXPECT_EQ(primeira->texto, "Clientes");
        EXPECT_NEAR(primeira->xMin, 20, 1.5);
        EXPECT_NEAR(ultimaTopo->xMax, largura - 20, 1.5);
        EXPECT_NEAR(inicioBase->xMin, 20, 1.5);
        EXPECT_EQ(ultimaBase->texto, QString::number(pg));
        EXPECT_NEAR(ultimaBase->xMax, largura - 20, 1.5);
        // True on the last page and false on the others: the rows keep their order and no page
        // repeats the end of the data.
        EXPECT_EQ(ultimoCliente, pg == paginas);
    }
    // The comparison is exact, so the title "Clientes" does not count. Only the 120 generated
    // names contain the word, and a row lost or printed twice at a page break would change the
    // sum.
    int codigos = 0;
    for (const PalavraPdf& w : ws)
        codigos += w.texto == "CLIENTE";
    EXPECT_EQ(codigos, 120) << "every row once";
}

TEST_F(Grade, EstiloDaLinhaCompiladoUmaVez)
{
    // The script runs against a row and changes RowStyle only for BETA METAIS, which is row 1 of
    // the model when ordered by code.
    Consulta("Clientes", "select CodiCli, NomeCli from CadCli order by CodiCli", {grupo}, false,
             "If DbGridVis.Columns(\"NomeCli\").CellValue(Bookmark(1)) = \"BETA METAIS\" Then\n"
             "  RowStyle.ForeColor = 255\n  RowStyle.Bold = True\nEnd If");
    auto tela = testkit::TelaTeste::Abre(*ctx, "FrmTesteConsultas", {RegistraTeste});
    auto& g = tela.Controle<CtrlGrid>("CtrlGrid1");
    g.Abre(29);
    Passa(g, 500);
    ModeloConsulta* m = g.Modelo();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->rowCount(), 3);
    // A row the script leaves alone returns an invalid value, so the view keeps its own colour.
    EXPECT_FALSE(m->data(m->index(0, 1), Qt::ForegroundRole).isValid());
    // The script's colour number holds red in its lowest byte, so 255 becomes QColor(255, 0, 0)
    // and not blue.
    EXPECT_EQ(m->data(m->index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    // The condition reads NomeCli, yet the bold font is checked on the code column: the style
    // belongs to the whole row.
    EXPECT_TRUE(m->data(m->index(1, 0), Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

// Colours by their named constants and RGB, as users' row styles write them.
TEST_F(Grade, EstiloDaLinhaComConstantesDeCor)
{
    // Bookmark(1) gives the row's number counted from 1, so Case 1 is model row 0, Case 2 is row 1
    // and Case Else takes row 2.
    Consulta("Clientes", "select CodiCli, NomeCli from CadCli order by CodiCli", {grupo}, false,
             "Select Case Bookmark(1)\n Case 1: RowStyle.ForeColor = vbRed\n Case 2: RowStyle.BackColor = vbYellow\n"
             " Case Else: RowStyle.ForeColor = RGB(0, 128, 0)\nEnd Select");
    auto tela = testkit::TelaTeste::Abre(*ctx, "FrmTesteConsultas", {RegistraTeste});
    auto& g = tela.Controle<CtrlGrid>("CtrlGrid1");
    g.Abre(29);
    Passa(g, 500);
    ModeloConsulta* m = g.Modelo();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->data(m->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // Row 1 sets the background alone. The red of row 0 must not carry over, so each row has to
    // start from a clean RowStyle.
    EXPECT_FALSE(m->data(m->index(1, 1), Qt::ForegroundRole).isValid());
    EXPECT_EQ(m->data(m->index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(m->data(m->index(2, 0), Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(Grade, DuploCliqueAbreOCadastroNoRegistro)
{
    // The table is reached through the alias c, and the grid still has to find that CodiCli comes
    // from cadcli. Dobro is an expression and has no table behind it.
    Consulta("Clientes", "select c.CodiCli, c.NomeCli, c.CodiCli * 2 as Dobro from CadCli c order by c.NomeCli",
             {grupo});
    auto tela = testkit::TelaTeste::Abre(*ctx, "FrmTesteConsultas", {RegistraTeste});
    auto& g = tela.Controle<CtrlGrid>("CtrlGrid1");
    g.Abre(29);
    Passa(g, 500);
    ASSERT_EQ(g.Modelo()->rowCount(), 3);
    EXPECT_EQ(g.Consulta()->GetCampo("codicli")->TableName, "cadcli");

    // Looks through the visible top-level windows on each call, so it shows both a second form
    // opened by mistake and one that has gone.
    const auto abertos = [] {
        QList<FrmCadCliTeste*> r;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<FrmCadCliTeste*>(w); f && f->isVisible())
                r << f;
        return r;
    };
    // The cell is made current before the signal is sent, and the signal carries that same index;
    // no mouse position is involved.
    const auto clica = [&](int linha, int coluna) {
        g.Grade()->setCurrentIndex(g.Modelo()->index(linha, coluna));
        Q_EMIT g.Grade()->doubleClicked(g.Grade()->currentIndex());
    };
    // A computed column opens nothing.
    clica(1, 2);
    EXPECT_TRUE(abertos().isEmpty());
    // Ordered by name, row 0 is ACME (10), row 1 BETA METAIS (20) and row 2 CASA DO AÇO (30).
    clica(1, 0); // BETA METAIS
    ASSERT_EQ(abertos().size(), 1);
    FrmCadCliTeste* f = abertos().first();
    EXPECT_EQ(f->cadastro->Codigo(), "20");
    EXPECT_EQ(f->nome->text(), "BETA METAIS");
    clica(2, 1); // a name column has no drill-down
    EXPECT_EQ(f->cadastro->Codigo(), "20");
    // The form already open is moved to the new record; a second one is not created.
    clica(2, 0);
    EXPECT_EQ(abertos().size(), 1);
    EXPECT_EQ(f->cadastro->Codigo(), "30");

    // A form being edited is only brought forward.
    f->nome->setFocus();
    f->nome->setText("CASA DO AÇO LTDA");
    // setText does not emit textEdited, so the signal is sent by hand to make the register see a
    // user's edit and leave navigation mode.
    Q_EMIT f->nome->textEdited(f->nome->text());
    ASSERT_NE(f->cadastro->Modo(), ClsCadastro::Navegacao);
    clica(0, 0);
    // The click was on ACME, code 10, but the form stays on 30, so the unsaved text is not lost.
    EXPECT_EQ(f->cadastro->Codigo(), "30");
    // The form must be gone before the next step, which expects no open register at all.
    delete f;

    // Without the grant nothing opens and nothing is said.
    Sql(QStringLiteral("DELETE FROM CadNivel WHERE Grupo = %1 AND Objeto = 'MnCli'").arg(grupo));
    clica(0, 0);
    EXPECT_TRUE(abertos().isEmpty());
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty());

    // A granted form that nobody registered says so.
    ClsConsulta c(&ctx->ctx);
    ASSERT_TRUE(c.ConsultaOK("select Codigo from CadFor"));
    // The group still holds MnuCadFor, so the access check passes and the missing registration is
    // what produces the message.
    ModuloCRM::AbreCadastroTabela(c, "codigo", "1", &ctx->ctx);
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList({"A tela FrmCadFor não está disponível nesta instalação."}));
}

TEST_F(Grade, FabricanteVeAInstrucaoNoConsoleSql)
{
    Consulta("Clientes", "select CodiCli, NomeCli from CadCli where NomeCli <> @Nome", {grupo});
    // Describes @Nome as a field of the query. The SELECT has no condition because tb_consulta
    // holds just the one query inserted above.
    Sql("INSERT INTO tb_campo (Id_Consulta, Nome, Rotulo, Largura, Visivel, Alinhamento, CampoPesquisa, Tipo) "
        "SELECT Id_Consulta, '@Nome', 'Nome', 0, 1, 0, 0, 1 FROM tb_consulta");
    auto tela = testkit::TelaTeste::Abre(*ctx, "FrmTesteConsultas", {RegistraTeste});
    auto& g = tela.Controle<CtrlGrid>("CtrlGrid1");
    g.Abre(29);
    // The name is given in lower case and still matches @Nome. The value contains a line break on
    // purpose; see the expected console text.
    g.DefineFiltro("@nome", "x\n; DELETE");
    // sendEvent delivers the double click to the grid itself before it returns, so the result can
    // be checked on the next line.
    const auto duplo = [&] {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(&g, &e);
    };
    const auto consoles = [] {
        QList<QPlainTextEdit*> r;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "FrmSql" && w->isVisible())
                r << w->findChild<QPlainTextEdit*>("Text1");
        return r;
    };
    duplo();
    EXPECT_TRUE(consoles().isEmpty()); // an ordinary user
    ctx->ctx.LoginFabricante = true;
    duplo();
    ASSERT_EQ(consoles().size(), 1);
    // The value travels as a parameter and appears only in the trailing SQL comment. Its line
    // break is turned into a space, because otherwise "; DELETE" would start a new line outside
    // the comment and become part of the statement.
    EXPECT_EQ(consoles().first()->toPlainText(),
              "SELECT * FROM (select CodiCli, NomeCli from CadCli where NomeCli <> ?::citext)AS TB_CTRLGRID\n"
              "-- ? 1 = x ; DELETE");
    // The text box leads to its window through window(); deleting that keeps the console from
    // staying among the top-level windows after the test.
    delete consoles().first()->window();
}

TEST_F(Grade, SelecaoCopiaEItensSelecionados)
{
    Consulta("Clientes", "select CodiCli, NomeCli from CadCli order by NomeCli", {grupo});
    auto tela = testkit::TelaTeste::Abre(*ctx, "FrmTesteConsultas", {RegistraTeste});
    auto& g = tela.Controle<CtrlGrid>("CtrlGrid1");
    g.Abre(29);
    Passa(g, 500);
    ASSERT_EQ(g.Modelo()->rowCount(), 3);
    g.SelecionaTudo();
    // The column is asked for in capitals while the query returns it as codicli, so the name is
    // matched without regard to case.
    EXPECT_EQ(g.PegaItensSelecionados(0, "CODICLI"), "10,20,30");
    // Inverting a full selection leaves nothing, and the list of selected items is then an empty
    // text.
    g.InverteSelecao();
    EXPECT_EQ(g.PegaItensSelecionados(1), "");
    // With only BETA METAIS selected, the inversion selects rows 0 and 2.
    g.Grade()->selectionModel()->select(g.Modelo()->index(1, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    g.InverteSelecao();
    EXPECT_EQ(g.PegaItensSelecionados(1), "ACME,CASA DO AÇO");
    // A name the query does not have gives an empty text and a message with the name as it was
    // asked for.
    EXPECT_EQ(g.PegaItensSelecionados(0, "OM"), "");
    EXPECT_EQ(ctx->dialogos.caixas.last().texto, "Esta consulta exige uma coluna chamada OM");
    EXPECT_EQ(ctx->dialogos.caixas.last().titulo, "Seleção de itens");

    g.Grade()->clearSelection();
    tela.Tecla("DbGridVis", Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ctx->dialogos.Textos().last(), "Selecione algumas células para poder copiar um conteúdo.");
    // A block of two rows by two columns. With Shift held the copy begins with the column names;
    // each cell, the last one included, is followed by a tab and each line ends in CR LF.
    g.Grade()->selectionModel()->select(QItemSelection(g.Modelo()->index(0, 0), g.Modelo()->index(1, 1)),
                                        QItemSelectionModel::Select);
    tela.Tecla("DbGridVis", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "codicli\tnomecli\t\r\n10\tACME\t\r\n20\tBETA METAIS\t\r\n");
}

TEST_F(Grade, TabelaDoDrillDown)
{
    Sql("DELETE FROM CadPro");
    // For CadPro the target depends on the product's type, so Destino has to find these rows by
    // code: type 1 leads to FrmCadMP, type 3 to FrmCadProAca and type 11 to no form.
    Sql("INSERT INTO CadPro (Codigo, TipoProduto) VALUES ('MP1', 1), ('PA1', 3), ('CP1', 11)");
    // clang-format off
    struct Caso { const char* tabela; const char* coluna; const char* valor; int producao; const char* form; const char* acesso; };
    // Table and column are matched without regard to case. The two cadficha rows differ only in
    // the production type: 1 gives FrmOrcPlastico, 0 gives FrmFicha. Empty names mean that the
    // cell has no drill-down.
    const Caso casos[] = {
        {"CadCli",   "CodiCli",     "1",   0, "FrmCadCli",      "MnCli"},
        {"CADPRO",   "codigo",      "MP1", 0, "FrmCadMP",       "mnMat"},
        {"cadpro",   "codigo",      "PA1", 0, "FrmCadProAca",   "MnuProAca"},
        {"cadpro",   "codigo",      "CP1", 0, "",               ""},
        {"cadficha", "nrorc",       "5",   1, "FrmOrcPlastico", "MnAdiOrc"},
        {"cadficha", "nrorc",       "5",   0, "FrmFicha",       "MnAdiOrc"},
        {"cadtrans", "transcodigo", "2",   0, "FrmTrans",       "mnuTrans"},
        {"cadcli",   "nomecli",     "x",   0, "",               ""},
        {"",         "dobro",       "2",   0, "",               ""},
    };
    // clang-format on
    for (const Caso& k : casos) {
        // Set for every case, zero included, or the 1 of the first cadficha row would still hold
        // for the second.
        ctx->ctx.TipoProducaoAtiva = k.producao;
        const auto d = ModuloCRM::Destino(k.tabela, k.coluna, k.valor, ctx->ctx);
        EXPECT_EQ(d.formulario, k.form) << k.tabela << "." << k.coluna << " " << k.valor;
        EXPECT_EQ(d.objetoAcesso, k.acesso) << k.tabela << "." << k.coluna;
    }
}

TEST_F(Grade, ColunasDoGraficoECriaColunas)
{
    ClsConsulta c(&ctx->ctx);
    // Null both before any query has run and, below, when there are fields but none is marked for
    // the chart, so callers have to test the result.
    EXPECT_EQ(ModuloCRM::RetornaCamposGrafico(c), nullptr);
    ASSERT_TRUE(c.ConsultaOK("select CodiCli, NomeCli, CodiCli * 2 as Dobro from CadCli"));
    EXPECT_EQ(ModuloCRM::RetornaCamposGrafico(c), nullptr);
    c.GetCampo("dobro")->CampoGrafico = true;
    auto g = ModuloCRM::RetornaCamposGrafico(c);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->Conta(), 1);
    EXPECT_TRUE(g->Procura("DOBRO"));
    // The list is cut at the commas and each name is trimmed, with its case kept. Item counts from
    // 0, so Item(1) is the second name.
    auto cols = ModuloCRM::CriaColunas(ctx->ctx, " a, B ,c");
    ASSERT_TRUE(cols);
    EXPECT_EQ(cols->Conta(), 3);
    EXPECT_EQ(cols->Item(1).Nome(), "B");
    EXPECT_EQ(ModuloCRM::CriaColunas(ctx->ctx, ""), nullptr);
    // "a" and "A" count as the same column, so the list is refused with null. Together with the
    // empty list above this leaves one message, not two.
    EXPECT_EQ(ModuloCRM::CriaColunas(ctx->ctx, "a,A"), nullptr);
    EXPECT_EQ(ctx->dialogos.Textos().size(), 1);
}

} // namespace
