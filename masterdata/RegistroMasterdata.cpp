#include "masterdata/RegistroMasterdata.h"

#include "core/base/ContextoSistema.h"
#include "masterdata/RegistroCadastrosAuxiliares.h"
#include "masterdata/RegistroGruposFuncionarios.h"
#include "masterdata/RegistroTransportes.h"
#include "masterdata/RegistroTurnosCalendarios.h"
#include "masterdata/grupos/RegistroGrupos.h"

void RegistraMasterdata(ContextoSistema& ctx)
{
    RegistraTransportesFornecedores(ctx);
    RegistraCadastrosAuxiliares(ctx);
    RegistraGrupos(ctx);
    RegistraTurnosCalendarios(ctx);
    RegistraGruposFuncionarios(ctx);
}
