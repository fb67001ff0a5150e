#include "formkit/EntradaTipada.h"

#include "core/base/ModuloGeral.h"
#include "formkit/ModuloTextBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
// The character a key types, as the old key events gave it (8 for Backspace); 0 for a key that
// types nothing (arrows, Tab, Enter, shortcuts).
int CodigoTecla(const QKeyEvent* k)
{
    if (k->key() == Qt::Key_Backspace)
        return 8;
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const QString t = k->text();
    if (t.isEmpty() || t.at(0).unicode() < 32 || t.at(0).unicode() == 127)
        return 0;
    return t.at(0).unicode();
}
} // namespace

EntradaTipada::EntradaTipada(QLineEdit* caixa) : QObject(caixa)
{
    caixa->installEventFilter(this);
}

EntradaTipada* EntradaTipada::Aplica(QLineEdit* Caixa, const QString& Tag)
{
    if (!Caixa)
        return nullptr;
    Caixa->setProperty("Tag", Tag);
    return Aplica(Caixa);
}

EntradaTipada* EntradaTipada::Aplica(QLineEdit* Caixa)
{
    if (!Caixa)
        return nullptr;
    if (auto* existente = Caixa->findChild<EntradaTipada*>(QString(), Qt::FindDirectChildrenOnly))
        return existente;
    return new EntradaTipada(Caixa);
}

void EntradaTipada::AplicaNoForm(QWidget* Form)
{
    if (!Form)
        return;
    for (QLineEdit* caixa : Form->findChildren<QLineEdit*>())
        if (!ModuloTextBox::Tag(caixa).isEmpty())
            Aplica(caixa);
}

bool EntradaTipada::eventFilter(QObject* objeto, QEvent* e)
{
    auto* caixa = qobject_cast<QLineEdit*>(objeto);
    if (!caixa)
        return false;
    try {
        switch (e->type()) {
        case QEvent::KeyPress: {
            int codigo = CodigoTecla(static_cast<QKeyEvent*>(e));
            if (codigo && !caixa->isReadOnly())
                ModuloTextBox::AplicaMascaraTecla(caixa, codigo);
            break;
        }
        case QEvent::FocusOut: {
            // Leaving the window (another program, a menu, a message box) or closing it is not
            // leaving the box; a read-only box the user cannot mend.
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
            if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason || !caixa->isVisible()
                || caixa->isReadOnly())
                break;
            const QWidget* destino = QApplication::focusWidget();
            if (destino && destino != caixa && destino->property(ModuloTextBox::kVoltandoFoco).toBool())
                break;
            ModuloTextBox::ValidaCampoTag(caixa);
            break;
        }
        default: break;
        }
    } catch (...) {
        // An event must not carry an error out into the window system.
        TrataErro(QStringLiteral("EntradaTipada ") + caixa->objectName());
    }
    return false;
}
