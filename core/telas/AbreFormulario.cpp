/*
 * Opens screens by their registered name and hands them their arguments. A modal form is created,
 * given its arguments and then shown; a modeless one is found or created, shown and then given
 * them. The main window does the modeless opening when there is one; otherwise the loaded forms
 * are searched by object name.
 */
#include "core/telas/AbreFormulario.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/RegistroFormularios.h"
#include "core/telas/ModuloForm.h"
#include "core/telas/Principal.h"

#include <QApplication>
#include <QWidget>

QString MensagemFormularioIndisponivel(const QString& nome)
{
    return QStringLiteral("A tela %1 não está disponível nesta instalação.").arg(nome);
}

bool FormularioDisponivel(const QString& nome, const ContextoSistema& ctx)
{
    // A context without a registry counts as having no forms.
    return ctx.Formularios && ctx.Formularios->Registrado(nome);
}

namespace {
// Whether the form is registered; tells the user when it is not.
bool DisponivelOuDiz(const QString& nome, ContextoSistema& ctx)
{
    if (FormularioDisponivel(nome, ctx))
        return true;
    if (ctx.dialogos)
        ctx.dialogos->Mensagem(MensagemFormularioIndisponivel(nome), Dialogos::Icone::Informacao, ctx.TituloPrograma);
    return false;
}
} // namespace

QWidget* CriaFormulario(const QString& nome, ContextoSistema& ctx)
{
    if (!DisponivelOuDiz(nome, ctx))
        return nullptr;
    QWidget* form = ctx.Formularios->Cria(nome, ctx);
    if (!form) // refused by the rights, which said so
        return nullptr;
    // MostraFormularioRegistrado finds open forms by this name; one that the form set itself is
    // kept.
    if (form->objectName().isEmpty())
        form->setObjectName(nome);
    form->setAttribute(Qt::WA_DeleteOnClose);
    return form;
}

QWidget* AbreFormulario(const QString& nome, ContextoSistema& ctx, int Modal,
                        const std::function<void(QWidget&)>& entrega)
{
    if (Modal == 1) {
        QWidget* form = CriaFormulario(nome, ctx);
        if (!form)
            return nullptr;
        // The arguments must go in first, because the modal call below returns only after the form
        // closes.
        if (entrega)
            entrega(*form);
        MostraForm(form, 1);
        return nullptr;
    }
    if (!DisponivelOuDiz(nome, ctx))
        return nullptr;
    QWidget* form = MostraFormularioRegistrado(nome, ctx);
    // This also runs for a form that was already open, which then receives the new arguments.
    if (form && entrega)
        entrega(*form);
    return form;
}

QWidget* AbreFormularioRegistrado(const QString& nome, ContextoSistema& ctx, int Modal)
{
    return AbreFormulario(nome, ctx, Modal);
}

QWidget* MostraFormularioRegistrado(const QString& nome, ContextoSistema& ctx)
{
    // The main window's answer is final, even when it is nullptr; the search below runs only
    // without one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<Principal*>(w))
            return p->MostraFormulario(nome);
    QWidget* form = nullptr;
    for (QWidget* w : FormsCarregados())
        if (w->objectName() == nome) {
            form = w;
            break;
        }
    if (!form) {
        form = ctx.Formularios ? ctx.Formularios->Cria(nome, ctx) : nullptr;
        if (!form)
            return nullptr;
        if (form->objectName().isEmpty())
            form->setObjectName(nome);
        // Closing deletes the form, so a returned pointer must not be used after that.
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    MostraForm(form, 0, true);
    form->raise();
    form->activateWindow();
    return form;
}
