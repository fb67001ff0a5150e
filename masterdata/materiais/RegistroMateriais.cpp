/*
 * Adds the raw-material window's factory to the form registry under its form name, doing nothing
 * without a registry or when that name is already registered.
 */
#include "masterdata/materiais/RegistroMateriais.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "masterdata/materiais/FrmCadMP.h"

void RegistraMateriais(ContextoSistema& ctx)
{
    if (!ctx.Formularios || ctx.Formularios->Registrado(QStringLiteral("FrmCadMP")))
        return;
    ctx.Formularios->Registra(QStringLiteral("FrmCadMP"),
                              [](ContextoSistema& c) -> QWidget* { return new FrmCadMP(c); });
}
