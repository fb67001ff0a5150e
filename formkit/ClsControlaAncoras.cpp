#include "formkit/ClsControlaAncoras.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Twips.h"
#include "core/telas/EstadoJanela.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

ClsControlaAncoras::ClsControlaAncoras(const ContextoSistema& ctx, QObject* parent)
    : QObject(parent), m_ctx(ctx), m_titulo(ctx.TituloPrograma)
{}

ClsControlaAncoras::~ClsControlaAncoras() = default;

bool ClsControlaAncoras::TipoAncoravel(const QWidget* c)
{
    if (!c || c->isWindow())
        return false;
    // QFrame covers labels, pictures, frames and the item views; QAbstractScrollArea the text
    // editors, grids, trees, charts and browsers.
    if (qobject_cast<const QLineEdit*>(c) || qobject_cast<const QFrame*>(c) || qobject_cast<const QAbstractButton*>(c)
        || qobject_cast<const QComboBox*>(c) || qobject_cast<const QGroupBox*>(c) || qobject_cast<const QScrollBar*>(c)
        || qobject_cast<const QAbstractScrollArea*>(c) || qobject_cast<const QTabWidget*>(c)
        || qobject_cast<const QToolBar*>(c) || qobject_cast<const QStatusBar*>(c)
        || qobject_cast<const QProgressBar*>(c))
        return true;
    // The system's own controls.
    for (const char* classe :
         {"CtrlText", "CtrlSeq", "CtrlGrid", "CtrlAnotacao", "VisAtividade", "GabaritoView", "CtrlFormula"})
        if (c->inherits(classe))
            return true;
    return false;
}

void ClsControlaAncoras::Add(QWidget* Controle, bool Superior, bool Inferior, bool Esquerda, bool Direita)
{
    if (!TipoAncoravel(Controle))
        return;
    auto ancora = std::make_unique<ClsAncora>();
    ancora->Inicializa(Controle, Superior, Inferior, Esquerda, Direita);
    m_ancoras.push_back(std::move(ancora));
}

void ClsControlaAncoras::Inicializa(QWidget* Form, double LarguraMinima, double AlturaMinima)
{
    if (m_form)
        m_form->removeEventFilter(this);
    m_form = Form;
    if (!Form)
        return;
    if (!parent())
        setParent(Form);
    Form->installEventFilter(this);
    // The platform holds the form at its minimum in the normal state.
    const QSize minimo(LarguraMinima > 0 ? PixelsDeTwips(LarguraMinima) : 0,
                       AlturaMinima > 0 ? PixelsDeTwips(AlturaMinima) : 0);
    if (!minimo.isNull())
        Form->setMinimumSize(minimo);
}

ClsAncora* ClsControlaAncoras::getAncora(const QWidget* Controle) const
{
    for (const auto& a : m_ancoras)
        if (a->Objeto() == Controle)
            return a.get();
    return nullptr;
}

void ClsControlaAncoras::ConcluiConfiguracao()
{
    EstadoJanela::Restaura(m_ctx, m_form);
    Redimensiona();
}

void ClsControlaAncoras::Redimensiona()
{
    Q_EMIT AntesDoResize();
    for (const auto& a : m_ancoras)
        a->Atualiza();
    Q_EMIT DepoisDoResize();
}

bool ClsControlaAncoras::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == m_form) {
        if (e->type() == QEvent::Resize)
            Redimensiona();
        else if (e->type() == QEvent::Close)
            EstadoJanela::Salva(m_titulo, m_form);
    }
    return QObject::eventFilter(objeto, e);
}
