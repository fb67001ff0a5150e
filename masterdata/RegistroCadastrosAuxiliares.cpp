#include "masterdata/RegistroCadastrosAuxiliares.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "masterdata/auxiliares/FrmCadClaFis.h"
#include "masterdata/auxiliares/FrmCadCond.h"
#include "masterdata/auxiliares/FrmCadDesRev.h"
#include "masterdata/auxiliares/FrmCadEmp.h"
#include "masterdata/auxiliares/FrmCadGruOS.h"
#include "masterdata/auxiliares/FrmCadStatusOrc.h"
#include "masterdata/auxiliares/FrmCadTipoMov.h"
#include "masterdata/auxiliares/FrmCadTrat.h"
#include "masterdata/auxiliares/FrmCadUnidade.h"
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
    RegistraForm<FrmCadUnidade>(r, "FrmCadUnidade");
    RegistraForm<FrmCadStatusOrc>(r, "FrmCadStatusOrc");
}
