#include "formkit/RegistroFormkit.h"

#include "core/base/ContextoSistema.h"

void RegistraFormkit(ContextoSistema& ctx)
{
    Q_UNUSED(ctx);
}
