#include "masterdata/RegistroCadastrosAuxiliares.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "masterdata/comercial/FrmCadClaFis.h"
#include "masterdata/comercial/FrmCadCond.h"
#include "masterdata/comercial/FrmCadDesRev.h"
#include "masterdata/comercial/FrmCadEmp.h"
#include "masterdata/comercial/FrmCadGruOS.h"
#include "masterdata/comercial/FrmCadTipoMov.h"
#include "masterdata/comercial/FrmCadTrat.h"
#include "masterdata/producao/FrmCadAponParada.h"
#include "masterdata/producao/FrmCadDescAtraso.h"
#include "masterdata/producao/FrmCadDif.h"
#include "masterdata/producao/FrmCadRefDefeito.h"
#include "masterdata/producao/FrmCadRefMotivo.h"

namespace {

template <class F>
void RegistraForm(RegistroFormularios& registro, const char* nome)
{
    const QString n = QString::fromLatin1(nome);
    if (!registro.Registrado(n))
        registro.Registra(n, [](ContextoSistema& ctx) -> QWidget* { return new F(ctx); });
}

} // namespace

void RegistraCadastrosAuxiliares(ContextoSistema& ctx)
{
    if (!ctx.Formularios)
        return;
    RegistroFormularios& r = *ctx.Formularios;
    RegistraForm<FrmCadEmp>(r, "FrmCadEmp");
    RegistraForm<FrmCadCond>(r, "FrmCadCond");
    RegistraForm<FrmCadClaFis>(r, "FrmCadClaFis");
    RegistraForm<FrmCadTipoMov>(r, "FrmCadTipoMov");
    RegistraForm<FrmCadGruOS>(r, "FrmCadGruOS");
    RegistraForm<FrmCadDesRev>(r, "FrmCadDesRev");
    RegistraForm<FrmCadTrat>(r, "FrmCadTrat");
    RegistraForm<FrmCadAponParada>(r, "FrmCadAponParada");
    RegistraForm<FrmCadDescAtraso>(r, "FrmCadDescAtraso");
    RegistraForm<FrmCadDif>(r, "FrmCadDif");
    RegistraForm<FrmCadRefMotivo>(r, "FrmCadRefMotivo");
    RegistraForm<FrmCadRefDefeito>(r, "FrmCadRefDefeito");
}
