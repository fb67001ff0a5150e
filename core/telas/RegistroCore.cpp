#include "core/telas/RegistroCore.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "core/telas/FrmVisLog.h"

void RegistraCore(ContextoSistema& ctx)
{
    if (!ctx.Formularios)
        return;
    RegistroFormularios& registro = *ctx.Formularios;
    if (!registro.Registrado(QStringLiteral("FrmVisLog")))
        registro.Registra(QStringLiteral("FrmVisLog"), [](ContextoSistema& c) -> QWidget* { return new FrmVisLog(c); });
}
