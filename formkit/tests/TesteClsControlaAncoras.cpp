// Resize anchors and the per-user window state: controls that follow the edges, the minimum
// size, a form that comes back where the same user left it (and not for another user), a saved
// position off the screen, a form closed maximised; the system-log and change-log windows.
#include "core/base/ConfiguracaoUsuario.h"
#include "core/telas/FrmVisLog.h"
#include "core/telas/FrmVisLogAlt.h"
#include "core/telas/ModuloForm.h"
#include "formkit/ClsControlaAncoras.h"
#include "testkit/ContextoTeste.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// A form as the old program built them: controls at fixed places, a grid on all four edges, a
// button at the lower right, a label at the upper left and a slider (a kind that is not anchored).
class FrmAncorado : public QWidget {
public:
    // The minimum size is in twips and 0 means none. The controls get their design geometry first,
    // then Inicializa, the Add calls and ConcluiConfiguracao run in that order. When the
    // constructor returns, a saved position or maximised state is already in place: tests below
    // read pos() and windowState() without calling show().
    explicit FrmAncorado(const ContextoSistema& ctx, double larguraMinima = 0, double alturaMinima = 0)
        : QWidget(nullptr, Qt::Window), ancoras(ctx)
    {
        // The saved values are read back under this name, so the tests' "FrmAncorado" section
        // depends on it.
        setObjectName(QStringLiteral("FrmAncorado"));
        // With this size the grid keeps margins of 10 pixels at the left, top and right and 50 at
        // the bottom (300 - 10 - 240); the expected geometries below are worked out from them.
        resize(400, 300);
        TDBGrid1 = new QTableView(this);
        TDBGrid1->setGeometry(10, 10, 380, 240);
        CmdSair = new QPushButton(QStringLiteral("&Sair"), this);
        CmdSair->setGeometry(310, 260, 80, 30);
        Label1 = new QLabel(QStringLiteral("Filtro"), this);
        Label1->setGeometry(10, 260, 60, 20);
        Slider1 = new QSlider(Qt::Horizontal, this);
        Slider1->setGeometry(100, 260, 100, 20);
        ancoras.Inicializa(this, larguraMinima, alturaMinima);
        // The first and third flags hold a control to the upper left, the second and fourth to the
        // lower right. All four together stretch it.
        ancoras.Add(TDBGrid1, true, true, true, true);
        ancoras.Add(CmdSair, false, true, false, true);
        ancoras.Add(Label1, true, false, true, false);
        ancoras.Add(Slider1, false, true, false, true);
        ancoras.ConcluiConfiguracao();
    }
    QTableView* TDBGrid1;
    QPushButton* CmdSair;
    QLabel* Label1;
    QSlider* Slider1;
    // Held by value, so it is destroyed before the QWidget base deletes the child controls it was
    // given.
    ClsControlaAncoras ancoras;
};

class Ancoras : public ::testing::Test {
protected:
    void SetUp() override { Usuario(usuario1); }
    // The per-user store of one user of the workstation.
    void Usuario(const QTemporaryDir& pasta)
    {
        // QSettings applies a new path only to objects created afterwards, so switch users before
        // building the form that should read the other store. The setting is process-wide, which
        // is why SetUp sets it again for each test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, pasta.path());
    }
    QRect Tela() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // The centred position of a window of this size.
    QPoint Centro(QSize tamanho) const
    {
        // Integer halves of the free space, offset by the origin of the available area: a 400 ×
        // 300 window in a 1920 × 1040 area at (0, 0) lands at (760, 370).
        const QRect t = Tela();
        return {t.x() + (t.width() - tamanho.width()) / 2, t.y() + (t.height() - tamanho.height()) / 2};
    }
    QString Guardado(const QString& secao, const QString& chave)
    {
        return ConfiguracaoUsuario::Le(ctx.ctx.TituloPrograma, secao, chave).toString();
    }

    testkit::ContextoTeste ctx;
    QTemporaryDir usuario1, usuario2;
};

TEST_F(Ancoras, ControlesSeguemAsBordas)
{
    FrmAncorado form(ctx.ctx);
    int antes = 0, depois = 0;
    QSize gradeAntes, gradeDepois;
    QObject::connect(&form.ancoras, &ClsControlaAncoras::AntesDoResize, [&] {
        ++antes;
        gradeAntes = form.TDBGrid1->size();
    });
    QObject::connect(&form.ancoras, &ClsControlaAncoras::DepoisDoResize, [&] {
        ++depois;
        gradeDepois = form.TDBGrid1->size();
    });
    form.show();
    form.resize(600, 500);
    QApplication::processEvents();
    // The number of resize events is left open, but each signal before must have its partner
    // after. The two sizes hold what the last pair saw.
    EXPECT_GE(antes, 1);
    EXPECT_EQ(antes, depois);
    EXPECT_EQ(gradeAntes, QSize(380, 240)) << "AntesDoResize comes before the controls move";
    // The form grew by 200 on both axes, from 400 × 300 to 600 × 500, so the grid goes from 380 ×
    // 240 to 580 × 440 and the button moves from (310, 260) to (510, 460).
    EXPECT_EQ(gradeDepois, QSize(580, 440));
    EXPECT_EQ(form.TDBGrid1->geometry(), QRect(10, 10, 580, 440));
    EXPECT_EQ(form.CmdSair->geometry(), QRect(510, 460, 80, 30)) << "the same distance to the lower right corner";
    EXPECT_EQ(form.Label1->geometry(), QRect(10, 260, 60, 20));
    EXPECT_EQ(form.Slider1->geometry(), QRect(100, 260, 100, 20)) << "a slider is no kind that is anchored";
    EXPECT_NE(form.ancoras.getAncora(form.TDBGrid1), nullptr);
    EXPECT_EQ(form.ancoras.getAncora(form.TDBGrid1)->Objeto(), form.TDBGrid1);
    EXPECT_EQ(form.ancoras.getAncora(form.Slider1), nullptr);

    // Smaller than the margins: the grid keeps 15 twips (one pixel), never less.
    form.resize(15, 40);
    QApplication::processEvents();
    EXPECT_EQ(form.size(), QSize(15, 40)) << "no minimum: as small as the platform allows";
    // The margins alone would give 15 - 20 = -5 by 40 - 60 = -20, hence the floor of one pixel.
    EXPECT_EQ(form.TDBGrid1->geometry(), QRect(10, 10, 1, 1));
    // Positions have no such floor: the button's left edge stays 90 from the right side, 15 - 90 =
    // -75, and its top 40 from the bottom, 40 - 40 = 0.
    EXPECT_EQ(form.CmdSair->geometry(), QRect(-75, 0, 80, 30));
    // Growing back must restore the exact design geometry, so the squeeze to one pixel may not
    // become the new basis for the margins.
    form.resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(form.TDBGrid1->geometry(), QRect(10, 10, 380, 240));
    EXPECT_EQ(form.CmdSair->geometry(), QRect(310, 260, 80, 30));
}

TEST_F(Ancoras, TamanhoMinimo)
{
    FrmAncorado form(ctx.ctx, 6000, 4500); // twips: 400 × 300 pixels
    form.show();
    form.resize(100, 100);
    QApplication::processEvents();
    EXPECT_EQ(form.size(), QSize(400, 300));
}

TEST_F(Ancoras, MesmoUsuarioReencontraAJanelaOutroTemOPadrao)
{
    {
        FrmAncorado form(ctx.ctx);
        form.show();
        EXPECT_EQ(form.pos(), Centro(form.size())) << "first use: centred at the design size";
        form.resize(500, 350);
        form.move(Tela().topLeft() + QPoint(30, 40));
        QApplication::processEvents();
        // Closing writes the state. The block then destroys this form before the next one reads
        // the store.
        form.close();
    }
    EXPECT_EQ(Guardado("FrmAncorado", "WindowState"), "0");
    EXPECT_EQ(Guardado("FrmAncorado", "Width"), QString::number(500 * 15)) << "twips";
    {
        FrmAncorado form(ctx.ctx);
        form.show();
        EXPECT_EQ(form.size(), QSize(500, 350));
        EXPECT_EQ(form.pos(), Tela().topLeft() + QPoint(30, 40));
        // 500 - 20 = 480 wide and 350 - 60 = 290 high, from the design margins.
        EXPECT_EQ(form.TDBGrid1->geometry(), QRect(10, 10, 480, 290)) << "the anchors follow the restored size";
        // MostraForm leaves a form that came back to its place there.
        MostraForm(&form, 0, true);
        EXPECT_EQ(form.pos(), Tela().topLeft() + QPoint(30, 40));
    }
    // The second user's store is still empty, so the form must fall back to its design size and
    // the centre.
    Usuario(usuario2);
    FrmAncorado outro(ctx.ctx);
    outro.show();
    EXPECT_EQ(outro.size(), QSize(400, 300));
    EXPECT_EQ(outro.pos(), Centro(outro.size()));
}

TEST_F(Ancoras, PosicaoForaDaTelaVoltaAoCentro)
{
    const QRect t = Tela();
    // Each axis is judged on its own: a bad x is centred while a good y is kept, and the reverse.
    // The form is 400 wide, so a left edge at width - 399 sticks out by one pixel and is centred,
    // while width - 400 just touches the edge and is kept.
    struct Caso {
        const char* nome;
        QPoint salva;
        QPoint esperada; // x or y of -1: centred
        // clang-format off
    } casos[] = {
        {"à direita da tela", {t.right() + 100, t.y() + 20}, {-1, t.y() + 20}},
        {"cortada à direita", {t.x() + t.width() - 399, t.y() + 20}, {-1, t.y() + 20}},
        {"à esquerda", {t.x() - 1, t.y() + 20}, {-1, t.y() + 20}},
        {"abaixo", {t.x() + 20, t.bottom() + 1}, {t.x() + 20, -1}},
        {"acima", {t.x() + 20, t.y() - 50}, {t.x() + 20, -1}},
        {"encostada no canto", {t.x() + t.width() - 400, t.y() + t.height() - 300},
         {t.x() + t.width() - 400, t.y() + t.height() - 300}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto s = ConfiguracaoUsuario::Abre(ctx.ctx.TituloPrograma);
        s->setValue("FrmAncorado/WindowState", "0");
        s->setValue("FrmAncorado/Width", "6000");
        s->setValue("FrmAncorado/Height", "4500");
        s->setValue("FrmAncorado/Left", QString::number(c.salva.x() * 15));
        s->setValue("FrmAncorado/Top", QString::number(c.salva.y() * 15));
        // Releasing the settings object writes out its pending values before the form is built and
        // reads them.
        s.reset();
        FrmAncorado form(ctx.ctx);
        const QPoint centro = Centro(QSize(400, 300));
        EXPECT_EQ(
            form.pos(),
            QPoint(c.esperada.x() < 0 ? centro.x() : c.esperada.x(), c.esperada.y() < 0 ? centro.y() : c.esperada.y()));
    }
}

TEST_F(Ancoras, FechadaMaximizadaAbreMaximizadaEGuardaOTamanhoNormal)
{
    {
        FrmAncorado form(ctx.ctx);
        form.show();
        form.resize(450, 320);
        form.move(Tela().topLeft() + QPoint(5, 6));
        form.close();
    }
    {
        FrmAncorado form(ctx.ctx);
        // This close happens while maximised: it must record state 2 but leave the size and
        // position of the earlier normal close alone, so Width stays 450 * 15 = 6750.
        form.showMaximized();
        QApplication::processEvents();
        form.close();
    }
    EXPECT_EQ(Guardado("FrmAncorado", "WindowState"), "2");
    EXPECT_EQ(Guardado("FrmAncorado", "Width"), QString::number(450 * 15)) << "kept from the last normal close";
    EXPECT_EQ(Guardado("FrmAncorado", "Left"), QString::number((Tela().x() + 5) * 15));
    {
        FrmAncorado form(ctx.ctx);
        // Checked before show(), since the constructor already restores the maximised state.
        EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
        form.show();
        form.showNormal();
        form.close();
    }
    EXPECT_EQ(Guardado("FrmAncorado", "WindowState"), "0");
}

TEST_F(Ancoras, FormNaAreaMdiVoltaAoMesmoLugarDaArea)
{
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    // Both the form and its subwindow delete themselves on close, so each call builds a new pair
    // that can only learn its place from the store.
    const auto abre = [&] {
        auto* form = new FrmAncorado(ctx.ctx);
        form->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* janela = area.addSubWindow(form);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->show();
        QApplication::processEvents();
        return janela;
    };
    QPointer<QMdiSubWindow> janela = abre();
    janela->move(120, 80);
    janela->widget()->resize(420, 310);
    janela->resize(janela->size() + QSize(20, 10));
    // Read back rather than computed, because the subwindow's frame and layout decide how much
    // room the form really gets.
    const QSize tamanhoForm = janela->widget()->size();
    janela->close();
    // No event loop is running here, so the deferred deletes are sent by hand. The QPointer then
    // shows that the first window is gone before a second one opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(janela.isNull());
    EXPECT_EQ(Guardado("FrmAncorado", "Left"), QString::number(120 * 15)) << "within the area";

    janela = abre();
    EXPECT_EQ(janela->pos(), QPoint(120, 80));
    EXPECT_EQ(janela->widget()->size(), tamanhoForm);
    janela->close();
}

TEST_F(Ancoras, JanelasDeLogGuardamTamanhoEPosicao)
{
    ctx.ctx.NomeUsuario = "ana";
    for (const QString nome : {"FrmVisLog", "FrmVisLogAlt"}) {
        SCOPED_TRACE(nome.toStdString());
        // The return type is spelled out because the two branches return different pointer types,
        // which a lambda cannot deduce into one.
        const auto cria = [&]() -> QWidget* {
            if (nome == "FrmVisLog")
                return new FrmVisLog(ctx.ctx);
            return new FrmVisLogAlt(ctx.ctx);
        };
        QSize padrao;
        {
            QPointer<QWidget> janela = cria();
            // Taken while this user has nothing saved for this window, so it is the design size
            // the later checks build on.
            padrao = janela->size();
            janela->show();
            EXPECT_EQ(janela->pos(), Centro(janela->size()));
            janela->resize(padrao + QSize(60, 40));
            janela->move(Tela().topLeft() + QPoint(11, 12));
            janela->close(); // deleted on close
            QApplication::processEvents();
            EXPECT_TRUE(janela.isNull());
        }
        {
            QPointer<QWidget> janela = cria();
            janela->show();
            EXPECT_EQ(janela->size(), padrao + QSize(60, 40));
            EXPECT_EQ(janela->pos(), Tela().topLeft() + QPoint(11, 12));
            janela->close();
        }
        Usuario(usuario2);
        {
            QPointer<QWidget> janela = cria();
            EXPECT_EQ(janela->size(), padrao) << "another user: the design size";
            // This window is never closed, so delete on close does not apply and it is deleted by
            // hand.
            delete janela;
        }
        // Back to the first user for the next window. Otherwise FrmVisLogAlt would save into the
        // second user's store, and its last check would find the enlarged size instead of the
        // design size.
        Usuario(usuario1);
    }
}

} // namespace
