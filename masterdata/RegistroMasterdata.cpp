#include "masterdata/RegistroMasterdata.h"

#include "core/base/ContextoSistema.h"
#include "masterdata/RegistroCadastrosAuxiliares.h"
#include "masterdata/RegistroCalendarioAntigo.h"
#include "masterdata/RegistroGruposFuncionarios.h"
#include "masterdata/RegistroTransportes.h"
#include "masterdata/RegistroTurnosCalendarios.h"
#include "masterdata/clientes/RegistroClientes.h"
#include "masterdata/grupos/RegistroGrupos.h"
#include "masterdata/materiais/RegistroMateriais.h"
#include "masterdata/produtos/RegistroProdutosAcabados.h"
#include "masterdata/postos/RegistroPostos.h"

void RegistraMasterdata(ContextoSistema& ctx)
{
    RegistraTransportesFornecedores(ctx);
    RegistraCadastrosAuxiliares(ctx);
    RegistraGrupos(ctx);
    RegistraTurnosCalendarios(ctx);
    RegistraMateriais(ctx);
    RegistraCalendarioAntigo(ctx);
    RegistraProdutosAcabados(ctx);
    RegistraPostos(ctx);
    RegistraClientes(ctx);
    RegistraGruposFuncionarios(ctx);
}
