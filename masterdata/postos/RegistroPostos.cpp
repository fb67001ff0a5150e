/*
 * Puts the workstation window and its operation dialog into the form registry, doing nothing when
 * there is no registry.
 */
#include "masterdata/postos/RegistroPostos.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "masterdata/postos/FrmCadOpe.h"
#include "masterdata/postos/FrmCadPosto.h"

void RegistraPostos(ContextoSistema& ctx)
{
    if (!ctx.Formularios)
        return;
    // Each name is checked separately, so one already registered does not keep the other out.
    auto registra = [&](const QString& nome, RegistroFormularios::Fabrica fabrica) {
        if (!ctx.Formularios->Registrado(nome))
            ctx.Formularios->Registra(nome, std::move(fabrica));
    };
    registra(QStringLiteral("FrmCadPosto"), [](ContextoSistema& c) -> QWidget* { return new FrmCadPosto(c); });
    registra(QStringLiteral("FrmCadOpe"), [](ContextoSistema& c) -> QWidget* { return new FrmCadOpe(c); });
}
