#include "core/telas/RegistroCore.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "core/telas/FrmVisLog.h"

void RegistraCore(ContextoSistema& ctx)
{
    // clang-format off
    RegistraFormularios(ctx, QStringLiteral("core"), {
        {"FrmVisLog", RegistroFormularios::Novo<FrmVisLog>},
    });
    // clang-format on
}
