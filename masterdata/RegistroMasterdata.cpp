#include "masterdata/RegistroMasterdata.h"

#include "core/base/ContextoSistema.h"
#include "masterdata/grupos/RegistroGrupos.h"

void RegistraMasterdata(ContextoSistema& ctx)
{
    RegistraGrupos(ctx);
}
