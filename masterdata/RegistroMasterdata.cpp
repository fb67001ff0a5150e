#include "masterdata/RegistroMasterdata.h"

#include "core/base/ContextoSistema.h"

void RegistraMasterdata(ContextoSistema& ctx)
{
    Q_UNUSED(ctx);
}
