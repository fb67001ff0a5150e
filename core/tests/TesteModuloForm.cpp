// The shared form helpers, control tips and printed-text measuring (offscreen).
#include "core/base/ConfiguracaoUsuario.h"
#include "core/telas/FormCadastro.h"
#include "core/telas/ModuloForm.h"
#include "core/telas/clsToolTip.h"
#include "testkit/ContextoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

class ModuloForm : public ::testing::Test {
protected:
    // Sends the user's settings to the test's temporary folder, so widths and orders saved here
    // neither touch nor read the real ones. It must run before any QSettings is opened, because a
    // path set later does not affect existing objects.
    void SetUp() override { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ctx.pasta.path()); }
    testkit::ContextoTeste ctx;
};

// Stands in for a registration form: it is a real top-level window, so it can be shown and found
// by name, and it records what the helpers ask of it through FormCadastro.
class FormFake : public QWidget, public FormCadastro {
public:
    FormFake() : QWidget(nullptr, Qt::Window)
    {
        setObjectName("FrmCli");
        resize(300, 200);
    }
    // The test sets this to 1 to act as a form being edited; 0 lets a record be opened.
    int ModoCadastro() const override { return modo; }
    void DefineCodigoCadastro(const QString& c) override { codigo = c; }
    void AdicionaCadastro() override { ++novos; }
    void DefineCodigoFK(const QString& c) override { fk = c; }
    int modo = 0, novos = 0;
    QString codigo, fk;
};

TEST_F(ModuloForm, MostraFormCentraOuDeixaMaximizado)
{
    FormFake f;
    MostraForm(&f, 0, true);
    const QRect tela = f.screen()->availableGeometry();
    EXPECT_TRUE(f.isVisible());
    // Centred across only: the top edge sits at the top of the available area.
    EXPECT_EQ(f.pos(), QPoint(tela.x() + (tela.width() - f.width()) / 2, tela.y()));
    f.hide();

    FormFake m;
    m.showMaximized();
    // Hidden while maximised, the form must come back with the same geometry instead of being
    // moved or shrunk.
    const QRect antes = m.geometry();
    m.hide();
    MostraForm(&m, 0, false);
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.geometry(), antes);

    // Modal waits until the form closes.
    FormFake modal;
    bool fechou = false;
    // The timer is armed before MostraForm because the modal call does not return until the form
    // closes; it fires inside the event loop that the call runs.
    QTimer::singleShot(50, &modal, [&] {
        fechou = true;
        modal.close();
    });
    MostraForm(&modal, 1, false);
    EXPECT_TRUE(fechou);
    // The modality is put back afterwards, so the same form can later be shown without blocking.
    EXPECT_EQ(modal.windowModality(), Qt::NonModal);
}

TEST_F(ModuloForm, FormCarregadoECadastroEmEdicao)
{
    // On the heap because it is deleted midway. Loaded means that the object exists, not that it
    // is visible: the form is found before it is first shown and no longer found after the delete.
    auto* f = new FormFake;
    EXPECT_TRUE(VerificaFormCarregado("FrmCli"));
    EXPECT_FALSE(VerificaFormCarregado("frmcli")) << "case-sensitive";

    AbreCadastro(ctx.ctx, f, "42");
    EXPECT_EQ(f->codigo, "42");
    EXPECT_TRUE(f->isVisible());
    f->modo = 1;
    f->setWindowTitle("Clientes");
    // A form in edit mode keeps its record: the new code is not passed on, and the user gets one
    // message under the form's own title.
    AbreCadastro(ctx.ctx, f, "43");
    EXPECT_EQ(f->codigo, "42") << "refused while editing";
    ASSERT_EQ(ctx.dialogos.caixas.size(), 1);
    EXPECT_EQ(ctx.dialogos.caixas[0].texto, "É necessário finalizar a edição do cadastro.");
    EXPECT_EQ(ctx.dialogos.caixas[0].titulo, "Clientes");
    f->modo = 0;
    NovoCadastro(ctx.ctx, f, "7");
    EXPECT_EQ(f->novos, 1);
    EXPECT_EQ(f->fk, "7");
    delete f;
    EXPECT_FALSE(VerificaFormCarregado("FrmCli"));
}

TEST_F(ModuloForm, HabilitaSoOsControlesDoContainer)
{
    QWidget form;
    auto* quadro = new QFrame(&form);
    quadro->setObjectName("Frame1");
    auto* dentro = new QLineEdit(quadro);
    auto* fora = new QLineEdit(&form);
    HabilitaControles(&form, quadro, false);
    EXPECT_FALSE(dentro->isEnabled());
    EXPECT_TRUE(fora->isEnabled());
    // Disabling the frame itself would also disable what is inside it, so this check tells that
    // the controls are switched one by one.
    EXPECT_TRUE(quadro->isEnabled());
    HabilitaControles(&form, quadro, true);
    EXPECT_TRUE(dentro->isEnabled());
}

TEST_F(ModuloForm, AutoCompletaCombo)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"Alumínio", "Aço inox", "Bronze"});
    combo.setEditText("");
    // The key goes in and out by reference: AutoCompletaCombo sets it to 0 when it has handled it,
    // and leaves it alone when the combo should.
    int tecla = 'a';
    AutoCompletaCombo(&combo, tecla);
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(combo.currentText(), "Alumínio");
    // The typed part stays unselected and the completed rest is selected, so the next key replaces
    // the rest. That is how "A" plus "ç" gives the prefix "Aç" in the next step.
    EXPECT_EQ(combo.lineEdit()->selectedText(), "lumínio");
    tecla = QChar(u'ç').unicode();
    AutoCompletaCombo(&combo, tecla);
    EXPECT_EQ(combo.currentText(), "Aço inox") << "prefix 'aç', not case-sensitive";
    EXPECT_EQ(combo.lineEdit()->selectedText(), "o inox");
    // The prefix is now "Açz", which matches no item, so the text stays as it was.
    tecla = 'z';
    AutoCompletaCombo(&combo, tecla);
    EXPECT_EQ(tecla, 'z') << "no match: the key goes on to the combo";
    EXPECT_EQ(combo.currentText(), "Aço inox");
}

// The form owns the grid through parenthood; the model stays the caller's. The object name
// matters: it becomes part of the keys under which widths and order are saved.
QTableView* Grade(QWidget* form, QStandardItemModel* modelo)
{
    auto* g = new QTableView(form);
    g->setObjectName("TDBGrid1");
    g->setModel(modelo);
    return g;
}

TEST_F(ModuloForm, SelecionaEInverteLinhas)
{
    QWidget form;
    QStandardItemModel modelo(4, 2);
    QTableView* g = Grade(&form, &modelo);
    g->setSelectionMode(QAbstractItemView::MultiSelection);
    // The call also moves the current row to the first selected one: 0 here, and 1 after row 0 is
    // the only one left out.
    InverteSelecao(ctx.ctx, g);
    EXPECT_EQ(g->selectionModel()->selectedRows().size(), 4) << "nothing selected: all become selected";
    EXPECT_EQ(g->currentIndex().row(), 0);
    g->selectionModel()->clearSelection();
    g->selectionModel()->select(modelo.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    InverteSelecao(ctx.ctx, g);
    QList<int> linhas;
    for (const auto& i : g->selectionModel()->selectedRows())
        linhas << i.row();
    // selectedRows promises no order, so the rows are sorted before comparing.
    std::sort(linhas.begin(), linhas.end());
    EXPECT_EQ(linhas, (QList<int>{1, 2, 3}));
    EXPECT_EQ(g->currentIndex().row(), 1);
    g->setCurrentIndex(modelo.index(2, 0));
    SelecionaTudo(ctx.ctx, g);
    EXPECT_EQ(g->selectionModel()->selectedRows().size(), 4);
    EXPECT_EQ(g->currentIndex().row(), 2) << "the current row stays";
}

TEST_F(ModuloForm, LarguraEOrdemDasColunasPorUsuario)
{
    QWidget form;
    form.setObjectName("FrmCli");
    QStandardItemModel modelo(1, 3);
    QTableView* g = Grade(&form, &modelo);
    g->setColumnWidth(0, 50);
    g->setColumnWidth(1, 80);
    g->setColumnWidth(2, 120);

    // Never saved: the current widths become the defaults and the user's widths.
    EXPECT_TRUE(GetWidthDBGrid(ctx.ctx, &form, g, false, "Resumo"));
    // s refers to the object that configuracao owns, so configuracao must live as long as s is
    // used.
    const auto configuracao = ConfiguracaoUsuario::Abre(ctx.ctx.TituloPrograma);
    QSettings& s = *configuracao;
    EXPECT_EQ(s.value("FrmCli_TDBGrid1_Resumo/SalvouDefCol").toString(), "-1");
    // Widths are stored in twips, 15 to a pixel: 80 pixels give 1200. DefCol keeps the default and
    // Col the user's width, so one can change without the other.
    EXPECT_EQ(s.value("FrmCli_TDBGrid1_Resumo/DefCol1").toString(), "1200");
    EXPECT_EQ(s.value("FrmCli_TDBGrid1_Resumo/Col1").toString(), "1200");
    EXPECT_EQ(g->columnWidth(1), 80);

    g->setColumnWidth(1, 90);
    SaveWidthDBGrid(ctx.ctx, &form, g, false, "Resumo");
    // A width that was never saved, so the 90 below can only come from the settings.
    g->setColumnWidth(1, 10);
    GetWidthDBGrid(ctx.ctx, &form, g, false, "Resumo");
    EXPECT_EQ(g->columnWidth(1), 90);
    // The fourth argument chooses the defaults. Saving 90 changed only the user's width, so 80 is
    // still there.
    GetWidthDBGrid(ctx.ctx, &form, g, true, "Resumo");
    EXPECT_EQ(g->columnWidth(1), 80) << "the defaults";

    // A column added later has no key: 3000 twips.
    modelo.insertColumn(3);
    GetWidthDBGrid(ctx.ctx, &form, g, false, "Resumo");
    // 3000 / 15 = 200 pixels.
    EXPECT_EQ(g->columnWidth(3), 200);

    // The columns now stand as 2, 0, 1, 3, and this is what gets saved. The second move makes them
    // 0, 1, 3, 2, so the positions checked below can only come from the restore.
    g->horizontalHeader()->moveSection(2, 0);
    SaveOrderDBGrid(ctx.ctx, g, QString());
    g->horizontalHeader()->moveSection(0, 3);
    GetOrderDBGrid(ctx.ctx, g, QString());
    EXPECT_EQ(g->horizontalHeader()->visualIndex(2), 0);
    EXPECT_EQ(g->horizontalHeader()->visualIndex(0), 1);
    // The value is the position on screen and the number in the key is the model's column. The
    // form is not passed, yet its name starts the key, and with an empty suffix nothing follows
    // the grid's name.
    EXPECT_EQ(s.value("FrmCli_TDBGrid1/ColOrder2").toString(), "0");
}

TEST_F(ModuloForm, FechaJanelasPeloTitulo)
{
    // With WA_DeleteOnClose the widget deletes itself once closed, and QPointer then turns null,
    // which is how the test sees the closing.
    QPointer<QWidget> a = new QWidget(nullptr, Qt::Window);
    QPointer<QWidget> b = new QWidget(nullptr, Qt::Window);
    a->setAttribute(Qt::WA_DeleteOnClose);
    b->setAttribute(Qt::WA_DeleteOnClose);
    a->setWindowTitle("Relatório [1]");
    b->setWindowTitle("relatório 2");
    a->show();
    b->show();
    // The title is longer than the text given and still matches; its brackets are plain characters
    // in the title.
    FechaJanelas("Relatório");
    // Deletion on close is deferred to the event loop, which is not running here, so the pending
    // deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EXPECT_FALSE(b.isNull()) << "case-sensitive";
    delete b;

    // In the pattern # stands for one digit, ? for any one character, [A-C] for one in the range
    // and [!A-C] for one outside it. The whole text must fit: "OS 12a" fails on its last
    // character.
    EXPECT_TRUE(ComparaLike("OS 123", "OS ###"));
    EXPECT_FALSE(ComparaLike("OS 12a", "OS ###"));
    EXPECT_TRUE(ComparaLike("Banco B", "Banco [A-C]"));
    EXPECT_FALSE(ComparaLike("Banco B", "Banco [!A-C]"));
    EXPECT_TRUE(ComparaLike("a.b", "a?b"));
    EXPECT_FALSE(ComparaLike("a.b", "a?c"));
}

TEST_F(ModuloForm, TeclaTabPassaAoProximoCampoETextoSelecionado)
{
    QWidget form;
    auto* a = new QLineEdit("abc", &form);
    auto* b = new QLineEdit(&form);
    form.show();
    form.activateWindow();
    a->setFocus();
    // Window activation and focus arrive as events, so they are processed before the focus is
    // read. Where the platform gives no focus the test is skipped, since the Tab key would have no
    // field to leave.
    QCoreApplication::processEvents();
    if (QApplication::focusWidget() != a)
        GTEST_SKIP() << "no keyboard focus on this platform";
    EnviaTecla(Qt::Key_Tab);
    // No events are processed after EnviaTecla, so the key must already have been delivered when
    // it returns.
    EXPECT_EQ(QApplication::focusWidget(), b);
    SelecionaTexto(a);
    EXPECT_EQ(a->selectedText(), "abc");
}

TEST_F(ModuloForm, ImagemCabeNaCaixaCentrada)
{
    QImage vermelha(100, 50, QImage::Format_RGB32);
    vermelha.fill(Qt::red);
    const QString arquivo = ctx.pasta.filePath("figura.png");
    ASSERT_TRUE(vermelha.save(arquivo));
    QLabel trabalho, destino;
    // The target's size is the box that the picture must fit; the working label keeps the picture
    // at its full size.
    destino.resize(40, 40);
    destino.setAutoFillBackground(true);
    CarregaImagemPictureBox(ctx.ctx, &trabalho, &destino, arquivo);
    EXPECT_EQ(trabalho.pixmap().size(), QSize(100, 50));
    const QImage r = destino.pixmap().toImage();
    ASSERT_EQ(r.size(), QSize(40, 40));
    // Scaled by 0.4 to 40 x 20, centred: rows 10 to 29.
    EXPECT_EQ(QColor(r.pixel(20, 20)), QColor(Qt::red));
    // Compared with "not red" because the background colour depends on the palette.
    EXPECT_NE(QColor(r.pixel(20, 5)), QColor(Qt::red));
    EXPECT_NE(QColor(r.pixel(20, 34)), QColor(Qt::red));
    EXPECT_TRUE(ctx.dialogos.caixas.isEmpty());

    CarregaImagemPictureBox(ctx.ctx, &trabalho, &destino, ctx.pasta.filePath("nao-existe.png"));
    ASSERT_EQ(ctx.dialogos.caixas.size(), 1);
    // A file that cannot be loaded ends in one message that closes with the helper's name, not in
    // an exception.
    EXPECT_TRUE(ctx.dialogos.caixas[0].texto.endsWith("CarregaImagemPictureBox"));
}

TEST_F(ModuloForm, PedeSenhaPeloServicoDeDialogos)
{
    // The fake answers each request with the next queued entry. An empty title falls back to the
    // program's, and cancelling gives empty text.
    ctx.dialogos.entradas.push_back("segredo");
    EXPECT_EQ(PedeSenha(ctx.ctx, "Senha:", ""), "segredo");
    EXPECT_EQ(ctx.dialogos.caixas.back().titulo, ctx.ctx.TituloPrograma);
    ctx.dialogos.entradas.push_back(testkit::DialogosFake::Cancelar());
    EXPECT_EQ(PedeSenha(ctx.ctx, "Senha:", "Título"), "");
    EXPECT_EQ(ctx.dialogos.caixas.back().titulo, "Título");
}

// Ten units a character, twenty a line: widths without a printer.
MedidaTexto Monoespacada()
{
    return {[](const QString& t) { return 10.0 * t.size(); }, [](const QString&) { return 20.0; }};
}

TEST(TextoImpresso, ContaQuebraEMedeAltura)
{
    const MedidaTexto m = Monoespacada();
    EXPECT_EQ(ContaCaracteresLargura(m, "abc", 50), 3) << "fits whole";
    EXPECT_EQ(ContaCaracteresLargura(m, "abcdefgh", 50), 5);
    // Zero tells that not even one character fits, so a caller that advances by this count must
    // handle it or it would never move on.
    EXPECT_EQ(ContaCaracteresLargura(m, "abc", 5), 0) << "first character too wide";

    struct Caso {
        // At 50 units five characters fit. "abc d" goes back to its blank, which stays at the end
        // of the printed line. "defgh" fits exactly and takes the blank after it along. A line
        // break in the text always starts a new line, and empty text still prints one empty line.
        QString texto;
        QStringList linhas;
        // clang-format off
    } casos[] = {
        {"abc defgh ij", {"abc ", "defgh ", "ij"}},
        {"abcdefg", {"abcdef", "g"}}, // no blank: printed whole with the character that did not fit
        {"ab\r\ncd", {"ab", "cd"}},
        {"", {""}},
    };
    // clang-format on
    for (const auto& c : casos) {
        QStringList impressas;
        const int r = ImprimeTextoQuebrado(
            m,
            [&](double esquerda, const QString& linha) {
                // The left position is passed through unchanged, and 50 is a width, not a right
                // edge: counted from 7 it would leave 43 units, four characters, and "abcdefg"
                // would split earlier.
                EXPECT_EQ(esquerda, 7.0);
                impressas << linha;
            },
            c.texto, 7, 50);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(impressas, c.linhas) << qPrintable(c.texto);
    }
    // The height follows the same breaks as the printing: "abcdef" and "g" are two lines of 20.
    EXPECT_EQ(CalculaAlturaTexto(m, "abcdefg", 50), 40.0);
    EXPECT_EQ(CalculaAlturaTexto(m, "ab\r\ncd", 100), 40.0);
    EXPECT_EQ(CalculaAlturaTexto(m, "abc", 100), 20.0);
    // Empty text has no height, although ImprimeTextoQuebrado calls its printing function once for
    // it.
    EXPECT_EQ(CalculaAlturaTexto(m, "", 100), 0.0);
}

TEST_F(ModuloForm, DicasDosControles)
{
    QWidget form;
    auto* botao = new QPushButton("OS", &form);
    auto* outro = new QPushButton("OS 2", &form);
    clsToolTip dicas;
    EXPECT_FALSE(dicas.AddTool(botao, "antes")) << "before Create";
    EXPECT_TRUE(dicas.Create(&form));
    dicas.DelayTime(2, 20000);
    EXPECT_TRUE(dicas.AddTool(botao, "primeira linha\r\nsegunda linha"));
    EXPECT_FALSE(dicas.AddTool(botao, "outra")) << "one tip per control";
    EXPECT_EQ(dicas.TextoMostrado(botao), "primeira linha segunda linha") << "no width: one line";
    // Set after the tip was added and still effective: the text is laid out when asked for, not
    // when stored. Line breaks are kept only once a width is set.
    dicas.MaxTipWidth(240);
    EXPECT_EQ(dicas.TextoMostrado(botao), "primeira linha\nsegunda linha");
    // Removing from a control without a tip returns false and leaves the other tips alone.
    EXPECT_FALSE(dicas.RemoveTool(outro));
    EXPECT_EQ(dicas.TextoMostrado(botao), "primeira linha\nsegunda linha");
    EXPECT_EQ(dicas.TempoVisivel(), 20000);

    // A long line breaks at the width.
    EXPECT_TRUE(dicas.AddTool(outro, QString("palavra ").repeated(40).trimmed()));
    const QStringList linhas = dicas.TextoMostrado(outro).split('\n');
    EXPECT_GT(linhas.size(), 1);
    // The measuring font must be the tip's own; another font would give other widths than those
    // used for the breaks.
    const QFontMetrics medida(QToolTip::font());
    for (const QString& l : linhas)
        EXPECT_LE(medida.horizontalAdvance(l), 240);

    form.show();
    // The event is sent directly in place of a resting mouse. The button has no Qt tip text of its
    // own, so what appears comes from clsToolTip.
    QHelpEvent pedido(QEvent::ToolTip, QPoint(2, 2), botao->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(botao, &pedido);
    EXPECT_EQ(QToolTip::text(), "primeira linha\nsegunda linha");
    // Qt has one tip window for the whole application, so it is hidden rather than left to later
    // tests.
    QToolTip::hideText();

    EXPECT_TRUE(dicas.RemoveTool(botao));
    EXPECT_EQ(dicas.TextoMostrado(botao), "");
    EXPECT_FALSE(dicas.RemoveTool(botao));
}

} // namespace
