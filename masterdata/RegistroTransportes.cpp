#include "masterdata/RegistroTransportes.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "masterdata/FrmCadFor.h"
#include "masterdata/FrmTrans.h"

void RegistraTransportesFornecedores(ContextoSistema& ctx)
{
    if (!ctx.Formularios)
        return;
    if (!ctx.Formularios->Registrado(QStringLiteral("FrmTrans")))
        ctx.Formularios->Registra(QStringLiteral("FrmTrans"),
                                  [](ContextoSistema& c) -> QWidget* { return new FrmTrans(c); });
    if (!ctx.Formularios->Registrado(QStringLiteral("FrmCadFor")))
        ctx.Formularios->Registra(QStringLiteral("FrmCadFor"),
                                  [](ContextoSistema& c) -> QWidget* { return new FrmCadFor(c); });
}
