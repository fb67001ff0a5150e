#include "formkit/EntradaTipada.h"

#include "core/base/ModuloGeral.h"
#include "formkit/CodigoTecla.h"
#include "formkit/ModuloTextBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

// The kinds whose text is a value typed whole; free text keeps the caret where the clerk puts it.
bool SelecionaAoEntrar(const QString& tag)
{
    static const QStringList tipos = {QStringLiteral("V"), QStringLiteral("VE"), QStringLiteral("VS"),
                                      QStringLiteral("N"), QStringLiteral("D"),  QStringLiteral("H"),
                                      QStringLiteral("HMS"), QStringLiteral("DH"), QStringLiteral("F"),
                                      QStringLiteral("CPF")};
    return tipos.contains(tag);
}

// Never narrower than its kind and length need, whatever width the form gave it.
void GuardaLargura(QLineEdit* caixa)
{
    const int largura = ModuloTextBox::LarguraNecessaria(caixa);
    if (caixa->maximumWidth() < largura)
        caixa->setMaximumWidth(largura);
    if (caixa->minimumWidth() < largura)
        caixa->setMinimumWidth(largura);
}

} // namespace

EntradaTipada::EntradaTipada(const ContextoSistema& ctx, QLineEdit* caixa) : QObject(caixa), m_ctx(ctx)
{
    caixa->installEventFilter(this);
}

EntradaTipada* EntradaTipada::Aplica(const ContextoSistema& ctx, QLineEdit* Caixa, const QString& Tag)
{
    if (!Caixa)
        return nullptr;
    Caixa->setProperty("Tag", Tag);
    return Aplica(ctx, Caixa);
}

EntradaTipada* EntradaTipada::Aplica(const ContextoSistema& ctx, QLineEdit* Caixa)
{
    if (!Caixa)
        return nullptr;
    // A box polished already (a form that measured its layout) gets its room now.
    GuardaLargura(Caixa);
    if (auto* existente = Caixa->findChild<EntradaTipada*>(QString(), Qt::FindDirectChildrenOnly))
        return existente;
    return new EntradaTipada(ctx, Caixa);
}

void EntradaTipada::AplicaNoForm(const ContextoSistema& ctx, QWidget* Form)
{
    if (!Form)
        return;
    for (QLineEdit* caixa : Form->findChildren<QLineEdit*>())
        if (!ModuloTextBox::Tag(caixa).isEmpty())
            Aplica(ctx, caixa);
}

bool EntradaTipada::eventFilter(QObject* objeto, QEvent* e)
{
    auto* caixa = qobject_cast<QLineEdit*>(objeto);
    if (!caixa)
        return false;
    try {
        switch (e->type()) {
        case QEvent::KeyPress: {
            int codigo = codigotecla::KeyPress(static_cast<QKeyEvent*>(e));
            if (codigo && !caixa->isReadOnly())
                ModuloTextBox::AplicaMascaraTecla(caixa, codigo);
            break;
        }
        case QEvent::Polish:
        case QEvent::FontChange: GuardaLargura(caixa); break;
        case QEvent::FocusIn: {
            // A value, a date or a time is typed over: "0,00" chosen whole, so the first key
            // replaces it. After the click that brought the focus, which would place the caret.
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
            if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason || caixa->isReadOnly()
                || !SelecionaAoEntrar(ModuloTextBox::Tag(caixa)))
                break;
            QTimer::singleShot(0, caixa, [c = QPointer<QLineEdit>(caixa)] {
                if (c && c->hasFocus())
                    c->selectAll();
            });
            break;
        }
        case QEvent::FocusOut: {
            // Leaving the window (another program, a menu, a message box) or closing it is not
            // leaving the box; a read-only box the user cannot mend.
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
            if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason || !caixa->isVisible()
                || caixa->isReadOnly() || caixa->property(ModuloTextBox::kConfereNoForm).toBool())
                break;
            const QWidget* destino = QApplication::focusWidget();
            if (destino && destino != caixa && destino->property(ModuloTextBox::kVoltandoFoco).toBool())
                break;
            ModuloTextBox::ValidaCampoTag(m_ctx, caixa);
            break;
        }
        default: break;
        }
    } catch (...) {
        // An event must not carry an error out into the window system.
        TrataErro(m_ctx, QStringLiteral("EntradaTipada ") + caixa->objectName());
    }
    return false;
}
