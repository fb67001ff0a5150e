#include "core/telas/EstadoJanela.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {

void RestauraEm(const QString& titulo, QWidget* form);
void SalvaEm(const QString& titulo, QWidget* form);

// The window that moves: the MDI sub-window that holds the form, or the form itself.
QWidget* Janela(QWidget* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

// Where the window may be: the MDI area, or the screen without its panels.
QRect Area(QWidget* janela)
{
    if (!janela->isWindow() && janela->parentWidget())
        return QRect(QPoint(0, 0), janela->parentWidget()->size());
    QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    return tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
}

// A stored number in twips as pixels; the default when missing or not a number.
int Pixels(const QSettings& s, const QString& chave, int padrao)
{
    const QVariant v = s.value(chave);
    if (!v.isValid() || !RuntimeVB::IsNumeric(v.toString()))
        return padrao;
    return PixelsDeTwips(RuntimeVB::CDbl(v.toString()));
}

// Re-applies the position once, when the form is first shown inside an MDI sub-window that it
// was not in when it was restored.
class VigiaExibicao : public QObject {
public:
    VigiaExibicao(const QString& titulo, QWidget* form) : QObject(form), m_titulo(titulo)
    {
        form->installEventFilter(this);
    }
    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            auto* form = static_cast<QWidget*>(objeto);
            form->removeEventFilter(this);
            deleteLater();
            if (Janela(form) != form)
                RestauraEm(m_titulo, form);
        }
        return false;
    }

private:
    const QString m_titulo;
};

class SalvaAoFechar : public QObject {
public:
    // The program title is kept, not the context: a window may outlive the context it was opened in.
    SalvaAoFechar(const ContextoSistema& ctx, QWidget* form) : QObject(form), m_titulo(ctx.TituloPrograma)
    {
        form->installEventFilter(this);
    }
    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        if (e->type() == QEvent::Close)
            SalvaEm(m_titulo, static_cast<QWidget*>(objeto));
        return false;
    }

private:
    const QString m_titulo;
};

} // namespace

void EstadoJanela::Restaura(const ContextoSistema& ctx, QWidget* form)
{
    RestauraEm(ctx.TituloPrograma, form);
}

namespace {

void RestauraEm(const QString& titulo, QWidget* form)
{
    if (!form || form->objectName().isEmpty())
        return;
    QWidget* janela = Janela(form);
    const auto s = ConfiguracaoUsuario::Abre(titulo);
    s->beginGroup(form->objectName());
    const QVariant estado = s->value(QStringLiteral("WindowState"), QStringLiteral("0"));
    const int codigo = RuntimeVB::IsNumeric(estado.toString()) ? RuntimeVB::CLng(estado.toString()) : 0;
    if (janela == form && !form->isVisible())
        new VigiaExibicao(titulo, form);
    if (codigo == 1 || codigo == 2) {
        janela->setWindowState(codigo == 2 ? Qt::WindowMaximized : Qt::WindowMinimized);
        return;
    }
    // The frame around the form counts in what must fit on the screen.
    const QSize moldura = janela == form ? QSize(0, 0) : janela->size() - form->size();
    const int largura = Pixels(*s, QStringLiteral("Width"), form->width());
    const int altura = Pixels(*s, QStringLiteral("Height"), form->height());
    const QRect area = Area(janela);
    const int larguraJanela = largura + moldura.width(), alturaJanela = altura + moldura.height();
    const int esquerdaCentro = area.x() + (area.width() - larguraJanela) / 2;
    const int topoCentro = area.y() + (area.height() - alturaJanela) / 2;
    int esquerda = Pixels(*s, QStringLiteral("Left"), esquerdaCentro);
    int topo = Pixels(*s, QStringLiteral("Top"), topoCentro);
    if (esquerda < area.x() || esquerda > area.x() + area.width() - larguraJanela)
        esquerda = esquerdaCentro;
    if (topo < area.y() || topo > area.y() + area.height() - alturaJanela)
        topo = topoCentro;
    if (janela->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        janela->setWindowState(Qt::WindowNoState);
    form->resize(largura, altura);
    if (janela != form)
        janela->resize(largura + moldura.width(), altura + moldura.height());
    janela->move(esquerda, topo);
    form->setProperty(EstadoJanela::kPosicaoRestaurada, true);
}

} // namespace

void EstadoJanela::Salva(const ContextoSistema& ctx, QWidget* form)
{
    SalvaEm(ctx.TituloPrograma, form);
}

void EstadoJanela::Salva(const QString& tituloPrograma, QWidget* form)
{
    SalvaEm(tituloPrograma, form);
}

namespace {

void SalvaEm(const QString& titulo, QWidget* form)
{
    if (!form || form->objectName().isEmpty())
        return;
    QWidget* janela = Janela(form);
    const Qt::WindowStates estado = janela->windowState();
    const int codigo = estado & Qt::WindowMinimized ? 1 : estado & (Qt::WindowMaximized | Qt::WindowFullScreen) ? 2 : 0;
    const auto s = ConfiguracaoUsuario::Abre(titulo);
    s->beginGroup(form->objectName());
    s->setValue(QStringLiteral("WindowState"), QString::number(codigo));
    if (codigo != 0)
        return;
    s->setValue(QStringLiteral("Width"), QString::number(form->width() * kTwipsPorPixel));
    s->setValue(QStringLiteral("Height"), QString::number(form->height() * kTwipsPorPixel));
    s->setValue(QStringLiteral("Top"), QString::number(janela->y() * kTwipsPorPixel));
    s->setValue(QStringLiteral("Left"), QString::number(janela->x() * kTwipsPorPixel));
}

} // namespace

void EstadoJanela::Acompanha(const ContextoSistema& ctx, QWidget* form)
{
    if (!form)
        return;
    Restaura(ctx, form);
    new SalvaAoFechar(ctx, form);
}
