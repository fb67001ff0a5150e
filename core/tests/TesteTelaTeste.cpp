// The form test fixture itself: what it finds, how it types and clicks, how it tells a failure,
// and the dialog fake's script.
#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "testkit/TelaTeste.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;
using testkit::FalhaTela;
using testkit::TelaTeste;

// The text of the failure that a fixture call throws ("" when it does not throw).
template <class F>
std::string FalhaDe(F&& chamada)
{
    // Catches FalhaTela and nothing else, so another exception still reaches the test framework. A
    // call that does not throw yields an empty text, which then fails the caller's HasSubstr
    // check.
    try {
        chamada();
    } catch (const FalhaTela& e) {
        return e.what();
    }
    return {};
}

// A small form: a name box, a hidden panel with a box of its own, a save button that asks
// first, a disabled button, and a button that opens a modal dialog.
class FrmExemplo : public QWidget {
public:
    // The object names set here are what the fixture searches by. The save handler keeps a
    // reference to ctx, so the context must outlive the form.
    explicit FrmExemplo(ContextoSistema& ctx)
    {
        setObjectName(QStringLiteral("FrmExemplo"));
        auto* layout = new QVBoxLayout(this);
        Text_0 = new QLineEdit(this);
        Text_0->setObjectName(QStringLiteral("Text_0"));
        // The limit that the typing test runs into: 16 letters typed leave 12.
        Text_0->setMaxLength(12);
        // Qt emits textEdited for the user's edits and not for setText, so the counter tells
        // typing apart from a text set by the program.
        connect(Text_0, &QLineEdit::textEdited, this, [this] { ++edicoes; });
        layout->addWidget(Text_0);
        auto* painel = new QWidget(this);
        painel->setObjectName(QStringLiteral("Frame1"));
        // This box is never hidden itself; it is out of sight because its parent panel is, which
        // is the case the fixture must notice.
        auto* oculto = new QLineEdit(painel);
        oculto->setObjectName(QStringLiteral("Text_1"));
        painel->hide();
        layout->addWidget(painel);
        auto* gravar = new QPushButton(QStringLiteral("&Gravar"), this);
        gravar->setObjectName(QStringLiteral("CmdGravar"));
        connect(gravar, &QPushButton::clicked, this, [this, &ctx] {
            if (ctx.dialogos->Pergunta(QStringLiteral("Deseja gravar?"), QString()))
                ctx.dialogos->Mensagem(QStringLiteral("Gravado: ") + Text_0->text(), Dialogos::Icone::Informacao,
                                       QString());
        });
        layout->addWidget(gravar);
        auto* travado = new QPushButton(QStringLiteral("&Excluir"), this);
        travado->setObjectName(QStringLiteral("CmdExcluir"));
        travado->setEnabled(false);
        // Should stay at zero: the button is disabled, and the counter would show a click that got
        // through.
        connect(travado, &QPushButton::clicked, this, [this] { ++exclusoes; });
        layout->addWidget(travado);
        auto* busca = new QPushButton(QStringLiteral("&Buscar"), this);
        busca->setObjectName(QStringLiteral("CmdBusca"));
        connect(busca, &QPushButton::clicked, this, [this] {
            // The dialog lives on the stack and exec runs an event loop of its own, so the click
            // on CmdBusca does not return until the dialog closes. The code box is read before dlg
            // is destroyed with its children.
            QDialog dlg(this);
            dlg.setObjectName(QStringLiteral("FrmBusca"));
            auto* codigo = new QLineEdit(&dlg);
            codigo->setObjectName(QStringLiteral("TxtCodigo"));
            auto* ok = new QPushButton(QStringLiteral("OK"), &dlg);
            ok->setObjectName(QStringLiteral("CmdOK"));
            connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
            if (dlg.exec() == QDialog::Accepted)
                Text_0->setText(codigo->text());
        });
        layout->addWidget(busca);
    }
    QLineEdit* Text_0;
    int edicoes = 0;
    int exclusoes = 0;
};

class TelaTesteTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before each test body, so that TelaTeste::Abre can build the form from its name.
        ctx.ctx.Formularios->Registra(QStringLiteral("FrmExemplo"),
                                      [](ContextoSistema& c) -> QWidget* { return new FrmExemplo(c); });
    }
    // As a member it outlives the forms that are local to a test body, which the reference held by
    // FrmExemplo needs.
    testkit::ContextoTeste ctx;
};

TEST_F(TelaTesteTeste, AbrePeloNomeEAcheOsControles)
{
    auto tela = TelaTeste::Abre(ctx, "FrmExemplo");
    EXPECT_TRUE(tela.Aberta());
    // The text comes with its mnemonic mark, as it was given to the button.
    EXPECT_EQ(tela.Texto("CmdGravar"), "&Gravar");
    // Compares addresses: the lookup by name must give the form's own control.
    EXPECT_EQ(&tela.Controle<QLineEdit>("Text_0"), tela.Form<FrmExemplo>().Text_0);

    // The core's own forms are there without asking: its registration runs first.
    auto log = TelaTeste::Abre(ctx, "FrmVisLog");
    EXPECT_EQ(log.Form().windowTitle(), "Visualizando LOG do Sistema");
    log.Clica("CmdSai");
    EXPECT_FALSE(log.Aberta());
}

TEST_F(TelaTesteTeste, FalhasDizemOQueFaltouEOQueHaPorPerto)
{
    auto tela = TelaTeste::Abre(ctx, "FrmExemplo");
    // Each row is a call that must throw, with pieces its message must contain: what was looked
    // for and, for a wrong name, what exists nearby.
    struct Caso {
        const char* nome;
        std::function<void()> chamada;
        std::vector<std::string> trechos;
    };
    // clang-format off
    const Caso casos[] = {
        {"nome errado",
         [&] { tela.Controle("Text_O"); },
         {"TesteTelaTeste.cpp:", "FrmExemplo: nenhum QWidget de nome \"Text_O\"", "Text_0 (QLineEdit)"}},
        {"classe errada", [&] { tela.Controle<QLabel>("CmdGravar"); }, {"\"CmdGravar\" é QPushButton, não QLabel"}},
        {"escondido", [&] { tela.Digita("Text_1", "x"); }, {"\"Text_1\" está escondido"}},
        {"sem botão",
         [&] { tela.Clica("CmdGrava"); },
         {"nenhum botão nem ação de nome \"CmdGrava\"", "CmdGravar (QPushButton)"}},
        {"não registrado",
         [&] { TelaTeste::Abre(ctx, "FrmCadCli"); },
         {"nenhum formulário registrado como \"FrmCadCli\""}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string texto = FalhaDe(c.chamada);
        for (const std::string& t : c.trechos)
            EXPECT_THAT(texto, HasSubstr(t));
    }
}

TEST_F(TelaTesteTeste, DigitaTeclaPorTecla)
{
    auto tela = TelaTeste::Abre(ctx, "FrmExemplo");
    tela.Digita("Text_0", "Ação nº 5 €");
    EXPECT_EQ(tela.Texto("Text_0"), "Ação nº 5 €");
    // The text has 11 characters and gives 11 edits, one for each. Pasted in one go it would count
    // 1.
    EXPECT_EQ(tela.Form<FrmExemplo>().edicoes, 11);
    EXPECT_EQ(tela.Foco(), "Text_0");
    // Over what the box holds, within its length, as the user types it.
    tela.Digita("Text_0", "ABCDEFGHIJKLMNOP");
    // 16 letters typed, A to P, and the box stops at its 12th, L. The earlier text is gone, so
    // typing replaces and does not append.
    EXPECT_EQ(tela.Texto("Text_0"), "ABCDEFGHIJKL");
    tela.Digita("Text_0", "");
    EXPECT_EQ(tela.Texto("Text_0"), "");
    // A disabled button clicked does nothing.
    tela.Clica("CmdExcluir");
    EXPECT_EQ(tela.Form<FrmExemplo>().exclusoes, 0);
}

TEST_F(TelaTesteTeste, RoteiroDasCaixas)
{
    auto tela = TelaTeste::Abre(ctx, "FrmExemplo");
    tela.Digita("Text_0", "Ana");
    // The answer is queued before the click, because the box is shown and answered while the click
    // is still running.
    tela.Responde("Deseja gravar?", Dialogos::Resposta::Nao);
    tela.Clica("CmdGravar");
    // With Nao the handler stops after the question, so no "Gravado" message follows.
    EXPECT_EQ(tela.Mensagens(), QStringList{"Deseja gravar?"});
    tela.Responde("Deseja gravar?", Dialogos::Resposta::Sim);
    tela.Clica("CmdGravar");
    const auto caixas = tela.Caixas();
    // The question and the message of the second click. The question of the first click, already
    // read through Mensagens, is not in this list.
    ASSERT_EQ(caixas.size(), 2);
    EXPECT_EQ(caixas[0].botoes, Dialogos::Botoes::SimNao);
    EXPECT_EQ(caixas[1].texto, "Gravado: Ana");
    // The "Gravado" message was shown without being scripted and the check still passes: a plain
    // message needs no answer prepared.
    EXPECT_TRUE(ctx.dialogos.ConfereRoteiro());

    // Out of order, or never shown: told once, when checked or when the context goes.
    tela.Responde("Deseja excluir?", Dialogos::Resposta::Sim);
    // The script expects another question than the one shown, which gives two complaints: the box
    // out of order and the answer left unused.
    tela.Clica("CmdGravar");
    const ::testing::AssertionResult r = ctx.dialogos.ConfereRoteiro();
    EXPECT_FALSE(r);
    EXPECT_THAT(r.message(), HasSubstr("mostrada \"Deseja gravar?\" quando se esperava \"Deseja excluir?\""));
    EXPECT_THAT(r.message(), HasSubstr("esperada e não mostrada: \"Deseja excluir?\""));
    // The check above already reported and dropped the leftovers. Otherwise they would be told
    // again when the fixture's context goes.
    EXPECT_TRUE(ctx.dialogos.ConfereRoteiro());

    ::testing::TestPartResultArray falhas;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(&falhas);
        // Declared after the reporter, so it is destroyed first, and the failure its destructor
        // reports lands in falhas instead of failing this test.
        testkit::ContextoTeste outro;
        outro.dialogos.Responde("Nunca mostrada", Dialogos::Resposta::Sim);
    }
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_THAT(falhas.GetTestPartResult(0).message(), HasSubstr("esperada e não mostrada: \"Nunca mostrada\""));
}

TEST_F(TelaTesteTeste, JanelaModalConduzidaDeDentroDoSeuLaco)
{
    auto tela = TelaTeste::Abre(ctx, "FrmExemplo");
    {
        // Must be set up before the click: once exec is running, the test body gets no control
        // back until the dialog has closed.
        const auto busca = TelaTeste::QuandoAbrir(ctx, "FrmBusca", [](TelaTeste& dlg) {
            dlg.Digita("TxtCodigo", "1234");
            dlg.Clica("CmdOK");
        });
        tela.Clica("CmdBusca");
        EXPECT_EQ(busca.Aberturas(), 1);
        EXPECT_EQ(tela.Texto("Text_0"), "1234");
    }

    // A failure inside fails the test and closes the window instead of leaving the test waiting.
    ::testing::TestPartResultArray falhas;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(&falhas);
        // Object names are case-sensitive, so CmdOk does not find CmdOK and the call inside the
        // dialog's loop fails.
        const auto busca = TelaTeste::QuandoAbrir(ctx, "FrmBusca", [](TelaTeste& dlg) { dlg.Clica("CmdOk"); });
        tela.Clica("CmdBusca");
    }
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_THAT(falhas.GetTestPartResult(0).message(), HasSubstr("FrmBusca: nenhum botão nem ação de nome \"CmdOk\""));
    // The code box was empty this time, so an accepted dialog would have cleared Text_0. The old
    // 1234 shows that it was closed without being accepted.
    EXPECT_EQ(tela.Texto("Text_0"), "1234");
}

TEST_F(TelaTesteTeste, MenusComoOUsuarioOsAlcanca)
{
    QMainWindow janela;
    janela.setObjectName(QStringLiteral("Principal"));
    QMenu* cadastros = janela.menuBar()->addMenu(QStringLiteral("Cadastros"));
    cadastros->setObjectName(QStringLiteral("mnCad"));
    QMenu* seguranca = cadastros->addMenu(QStringLiteral("Segurança"));
    seguranca->setObjectName(QStringLiteral("mnuSegu"));
    // A submenu and the action that shows it in its parent are separate objects, so each gets the
    // name.
    seguranca->menuAction()->setObjectName(QStringLiteral("mnuSegu"));
    QAction* usuario = seguranca->addAction(QStringLiteral("Usuário"));
    usuario->setObjectName(QStringLiteral("mnuUsuario"));
    int aberturas = 0, preparos = 0;
    QObject::connect(usuario, &QAction::triggered, [&] { ++aberturas; });
    QObject::connect(cadastros, &QMenu::aboutToShow, [&] { ++preparos; });
    // Wraps a window that the test built itself, with no registered form behind it.
    TelaTeste tela(janela, ctx);

    tela.AbreMenu("mnCad");
    // aboutToShow fired, so the menu was really opened and not just found; code that prepares a
    // menu on opening runs in tests too.
    EXPECT_EQ(preparos, 1);
    tela.Clica("mnuUsuario");
    EXPECT_EQ(aberturas, 1);
    // Under a hidden menu the item is out of reach, even though it is not hidden itself.
    seguranca->menuAction()->setVisible(false);
    EXPECT_THAT(FalhaDe([&] { tela.Clica("mnuUsuario"); }), HasSubstr("\"mnuUsuario\" está escondido"));
    EXPECT_THAT(FalhaDe([&] { tela.AbreMenu("mnuSegu"); }), HasSubstr("o menu \"mnuSegu\" está escondido"));
    // The refused click did not trigger the action: the count is still the one from before the
    // menu was hidden.
    EXPECT_EQ(aberturas, 1);
}

// Pictures only when VK_CAPTURA names a folder: named after the form or as asked, fitted to the
// contents or left at the window's size; one that cannot be written fails the test.
TEST_F(TelaTesteTeste, CapturaSoComAPastaPedida)
{
    // Saves the variable on construction and restores it on any way out of the test. The separate
    // flag is needed because qgetenv gives an empty value both for an unset variable and for an
    // empty one.
    struct Variavel {
        QByteArray anterior = qgetenv("VK_CAPTURA");
        bool definida = qEnvironmentVariableIsSet("VK_CAPTURA");
        ~Variavel() { definida ? qputenv("VK_CAPTURA", anterior) : qunsetenv("VK_CAPTURA"); }
    } guarda;
    QTemporaryDir pasta;
    auto arquivos = [&] {
        QStringList r = QDir(pasta.path()).entryList(QDir::Files);
        // Sorted case-sensitively, so FrmExemplo.png comes before composta.png in the list
        // expected below.
        r.sort();
        return r;
    };
    auto tela = TelaTeste::Abre(ctx, "FrmExemplo");
    QPixmap composta(40, 30);
    composta.fill(Qt::white);

    // empty, then unset
    for (const char* valor : std::initializer_list<const char*>{"", nullptr}) {
        // The null entry stands for unset. Both states must turn pictures off, for a form and for
        // a loose pixmap alike.
        valor ? qputenv("VK_CAPTURA", valor) : qunsetenv("VK_CAPTURA");
        EXPECT_TRUE(TelaTeste::PastaCaptura().isEmpty());
        tela.Captura();
        TelaTeste::Captura(composta, "composta");
        EXPECT_EQ(arquivos(), QStringList{});
    }

    qputenv("VK_CAPTURA", QFile::encodeName(pasta.path()));
    EXPECT_EQ(TelaTeste::PastaCaptura(), pasta.path());
    tela.Form().resize(600, 400);
    tela.Captura();
    // Fitting resizes the form itself and not just the picture, so the size is set again before
    // the next capture.
    EXPECT_NE(tela.Form().size(), QSize(600, 400));
    EXPECT_EQ(QImage(pasta.filePath("FrmExemplo.png")).size(), tela.Form().size());
    tela.Form().resize(600, 400);
    tela.Captura("exemplo-atual", TelaTeste::Tamanho::Atual);
    // With Tamanho::Atual the picture keeps the 600 by 400 just set.
    EXPECT_EQ(QImage(pasta.filePath("exemplo-atual.png")).size(), QSize(600, 400));
    TelaTeste::Captura(composta, "composta");
    EXPECT_EQ(QImage(pasta.filePath("composta.png")).size(), QSize(40, 30));
    EXPECT_EQ(arquivos(), QStringList({"FrmExemplo.png", "composta.png", "exemplo-atual.png"}));

    // A folder that does not exist is not created. The failure is nonfatal, and this macro, unlike
    // its fatal counterpart, lets the statement use local variables such as tela.
    qputenv("VK_CAPTURA", QFile::encodeName(pasta.filePath("nao-existe")));
    EXPECT_NONFATAL_FAILURE(tela.Captura(), "não foi gravada");
}

} // namespace
