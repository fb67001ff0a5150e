/*
 * Adds one factory per tool window to the context's form registry, keyed by the name of the
 * window's class. Nothing is built here: a window comes into being when its factory is called,
 * with the context handed over in that call.
 */
#include "formkit/sistema/RegistroFerramentas.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "core/servicos/ModuloAjuda.h"
#include "formkit/sistema/FrmBar.h"
#include "formkit/sistema/FrmCadUsu.h"
#include "formkit/sistema/FrmCentral.h"
#include "formkit/sistema/FrmConvHora.h"
#include "formkit/sistema/FrmEscolheArq.h"
#include "formkit/sistema/FrmImp.h"
#include "formkit/sistema/FrmSelEMailContatos.h"
#include "formkit/sistema/FrmSql.h"

#include <QWidget>

void RegistraFerramentasSistema(ContextoSistema& ctx)
{
    // A context without a registry is left as it is; the reference taken below needs a non-null
    // pointer.
    if (!ctx.Formularios)
        return;
    RegistroFormularios& r = *ctx.Formularios;
    // The lambdas capture nothing, so none holds on to this function's ctx. They pass no parent to
    // the window they return.
    r.Registra(QStringLiteral("FrmCadUsu"), [](ContextoSistema& c) -> QWidget* { return new FrmCadUsu(c); });
    r.Registra(QStringLiteral("FrmSql"), [](ContextoSistema& c) -> QWidget* { return new FrmSql(c); });
    r.Registra(QStringLiteral("FrmCentral"), [](ContextoSistema& c) -> QWidget* { return new FrmCentral(c); });
    r.Registra(QStringLiteral("FrmEscolheArq"), [](ContextoSistema& c) -> QWidget* { return new FrmEscolheArq(c); });
    r.Registra(QStringLiteral("FrmConvHora"), [](ContextoSistema& c) -> QWidget* { return new FrmConvHora(c); });
    r.Registra(QStringLiteral("FrmImp"), [](ContextoSistema& c) -> QWidget* { return new FrmImp(c); });
    // FrmBar is built without a context; the unnamed parameter only keeps the signature the other
    // factories have.
    r.Registra(QStringLiteral("FrmBar"), [](ContextoSistema&) -> QWidget* { return new FrmBar; });
    r.Registra(QStringLiteral("FrmSelEMailContatos"),
               [](ContextoSistema& c) -> QWidget* { return new FrmSelEMailContatos(c); });
}
