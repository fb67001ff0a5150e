#include "masterdata/RegistroMasterdata.h"

#include "core/base/ContextoSistema.h"
#include "masterdata/RegistroTransportes.h"
#include "masterdata/RegistroTurnosCalendarios.h"

void RegistraMasterdata(ContextoSistema& ctx)
{
    RegistraTransportesFornecedores(ctx);
    RegistraTurnosCalendarios(ctx);
}
