#include "masterdata/RegistroCalendarioAntigo.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "masterdata/FrmCale2.h"

void RegistraCalendarioAntigo(ContextoSistema& ctx)
{
    if (ctx.Formularios && !ctx.Formularios->Registrado(QStringLiteral("FrmCale2")))
        ctx.Formularios->Registra(QStringLiteral("FrmCale2"),
                                  [](ContextoSistema& c) -> QWidget* { return new FrmCale2(c); });
}
