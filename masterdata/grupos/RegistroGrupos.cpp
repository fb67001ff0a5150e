/*
 * Gives the form registry in the context a name and a factory for each of the two group windows,
 * so that other code can open them by name.
 */
#include "masterdata/grupos/RegistroGrupos.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "masterdata/grupos/FrmAtuValorCadGrupoH.h"
#include "masterdata/grupos/FrmCadGrupoH.h"

void RegistraGrupos(ContextoSistema& ctx)
{
    // The first name answers for both: once it is registered, a second call adds nothing.
    if (!ctx.Formularios || ctx.Formularios->Registrado(QStringLiteral("FrmCadGrupoH")))
        return;
    ctx.Formularios->Registra(QStringLiteral("FrmCadGrupoH"),
                              [](ContextoSistema& c) -> QWidget* { return new FrmCadGrupoH(c); });
    // opened by the raw-material register's "Altera Valores"
    ctx.Formularios->Registra(QStringLiteral("FrmAtuValorCadGrupoH"),
                              [](ContextoSistema& c) -> QWidget* { return new FrmAtuValorCadGrupoH(c); });
}
