#include "masterdata/RegistroMasterdata.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "masterdata/FrmAltCal.h"
#include "masterdata/FrmCadFor.h"
#include "masterdata/FrmCadTur2.h"
#include "masterdata/FrmCale2.h"
#include "masterdata/FrmPosCal.h"
#include "masterdata/FrmTrans.h"
#include "masterdata/auxiliares/FrmCadClaFis.h"
#include "masterdata/auxiliares/FrmCadCond.h"
#include "masterdata/auxiliares/FrmCadDesRev.h"
#include "masterdata/auxiliares/FrmCadEmp.h"
#include "masterdata/auxiliares/FrmCadGruOS.h"
#include "masterdata/auxiliares/FrmCadStatusOrc.h"
#include "masterdata/auxiliares/FrmCadTipoMov.h"
#include "masterdata/auxiliares/FrmCadTrat.h"
#include "masterdata/auxiliares/FrmCadUnidade.h"
#include "masterdata/clientes/FrmCadCli.h"
#include "masterdata/funcionarios/FrmCadVend.h"
#include "masterdata/grupos/FrmAtuValorCadGrupoH.h"
#include "masterdata/grupos/FrmCadGrupoH.h"
#include "masterdata/materiais/FrmCadMP.h"
#include "masterdata/postos/FrmCadOpe.h"
#include "masterdata/postos/FrmCadPosto.h"
#include "masterdata/producao/FrmCadAponParada.h"
#include "masterdata/producao/FrmCadDescAtraso.h"
#include "masterdata/producao/FrmCadDif.h"
#include "masterdata/producao/FrmCadGrupo.h"
#include "masterdata/producao/FrmCadRefDefeito.h"
#include "masterdata/producao/FrmCadRefMotivo.h"
#include "masterdata/produtos/FrmCadCompMP.h"
#include "masterdata/produtos/FrmCadOpeProAca.h"
#include "masterdata/produtos/FrmCadProAca.h"

void RegistraMasterdata(ContextoSistema& ctx)
{
    using R = RegistroFormularios;
    // clang-format off
    RegistraFormularios(ctx, QStringLiteral("masterdata"), {
        // transports and suppliers
        {"FrmTrans", R::Novo<FrmTrans>},
        {"FrmCadFor", R::Novo<FrmCadFor>},
        // auxiliary registers
        {"FrmCadEmp", R::Novo<FrmCadEmp>},
        {"FrmCadCond", R::Novo<FrmCadCond>},
        {"FrmCadClaFis", R::Novo<FrmCadClaFis>},
        {"FrmCadTipoMov", R::Novo<FrmCadTipoMov>},
        {"FrmCadGruOS", R::Novo<FrmCadGruOS>},
        {"FrmCadDesRev", R::Novo<FrmCadDesRev>},
        {"FrmCadTrat", R::Novo<FrmCadTrat>},
        {"FrmCadAponParada", R::Novo<FrmCadAponParada>},
        {"FrmCadDescAtraso", R::Novo<FrmCadDescAtraso>},
        {"FrmCadDif", R::Novo<FrmCadDif>},
        {"FrmCadRefMotivo", R::Novo<FrmCadRefMotivo>},
        {"FrmCadRefDefeito", R::Novo<FrmCadRefDefeito>},
        {"FrmCadUnidade", R::Novo<FrmCadUnidade>},
        {"FrmCadStatusOrc", R::Novo<FrmCadStatusOrc>},
        // product groups; FrmAtuValorCadGrupoH is opened by the raw-material register's "Altera Valores"
        {"FrmCadGrupoH", R::Novo<FrmCadGrupoH>},
        {"FrmAtuValorCadGrupoH", R::Novo<FrmAtuValorCadGrupoH>},
        // shifts and calendars
        {"FrmCadTur2", R::Novo<FrmCadTur2>},
        {"FrmPosCal", R::Novo<FrmPosCal>},
        {"FrmAltCal", R::Novo<FrmAltCal>},
        // raw materials
        {"FrmCadMP", R::Novo<FrmCadMP>},
        // the old calendar
        {"FrmCale2", R::Novo<FrmCale2>},
        // finished products; FrmCadOpeProAca is opened with F10 from them on plastics installations
        {"FrmCadProAca", R::Novo<FrmCadProAca>},
        {"FrmCadOpeProAca", R::Novo<FrmCadOpeProAca>},
        {"FrmCadCompMP", R::Novo<FrmCadCompMP>},
        // work centres and operations
        {"FrmCadPosto", R::Novo<FrmCadPosto>},
        {"FrmCadOpe", R::Novo<FrmCadOpe>},
        // customers
        {"FrmCadCli", R::Novo<FrmCadCli>},
        // staff groups and salespeople
        {"FrmCadGrupo", R::Novo<FrmCadGrupo>},
        {"FrmCadVend", R::Novo<FrmCadVend>},
    });
    // clang-format on
}
