#include "formkit/RegistroFormkit.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "formkit/listagem/FrmListar2.h"

void RegistraFormkit(ContextoSistema& ctx)
{
    // The listing dialog, which scripts open by name; the caller fills its members before showing it.
    if (ctx.Formularios)
        ctx.Formularios->Registra(QStringLiteral("FrmListar2"),
                                  [](ContextoSistema&) -> QWidget* { return new FrmListar2; });
}
