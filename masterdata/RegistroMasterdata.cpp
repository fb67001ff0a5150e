#include "masterdata/RegistroMasterdata.h"

#include "core/base/ContextoSistema.h"
#include "masterdata/RegistroCadastrosAuxiliares.h"

void RegistraMasterdata(ContextoSistema& ctx)
{
    RegistraCadastrosAuxiliares(ctx);
}
