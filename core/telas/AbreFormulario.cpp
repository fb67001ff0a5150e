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

QWidget* AbreFormularioRegistrado(const QString& nome, ContextoSistema& ctx, int Modal)
{
    if (Modal == 1) {
        AbreFormularioModal(nome, ctx, {});
        return nullptr;
    }
    if (!ctx.Formularios || !ctx.Formularios->Registrado(nome)) {
        if (ctx.dialogos)
            ctx.dialogos->Mensagem(MensagemFormularioIndisponivel(nome), Dialogos::Icone::Informacao,
                                   ctx.TituloPrograma);
        return nullptr;
    }
    return MostraFormularioRegistrado(nome, ctx);
}

void AbreFormularioModal(const QString& nome, ContextoSistema& ctx, const std::function<void(QWidget*)>& prepara)
{
    if (!ctx.Formularios || !ctx.Formularios->Registrado(nome)) {
        if (ctx.dialogos)
            ctx.dialogos->Mensagem(MensagemFormularioIndisponivel(nome), Dialogos::Icone::Informacao,
                                   ctx.TituloPrograma);
        return;
    }
    QWidget* form = ctx.Formularios->Cria(nome, ctx);
    if (!form) // refused by the rights, which said so
        return;
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (prepara)
        prepara(form);
    MostraForm(form, 1);
}

QWidget* MostraFormularioRegistrado(const QString& nome, ContextoSistema& ctx)
{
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
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    MostraForm(form, 0, true);
    form->raise();
    form->activateWindow();
    return form;
}
