#include "masterdata/RegistroMasterdata.h"

#include "core/base/ContextoSistema.h"
#include "masterdata/RegistroTransportes.h"

void RegistraMasterdata(ContextoSistema& ctx)
{
    RegistraTransportesFornecedores(ctx);
}
