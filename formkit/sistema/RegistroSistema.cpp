/*
 * Registers the factories of three core forms, passing over a name that the registry already
 * holds, so a form registered earlier under that name stays in place.
 */
#include "formkit/sistema/RegistroSistema.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "formkit/sistema/FrmNivelAcesso.h"
#include "formkit/sistema/FrmOpcao.h"
#include "formkit/sistema/FrmParametros.h"

void RegistraSistema(ContextoSistema& ctx)
{
    if (!ctx.Formularios)
        return;
    // Dereferences ctx.Formularios without a test of its own, so it must stay below the null
    // check.
    auto registra = [&ctx](const char* nome, RegistroFormularios::Fabrica fabrica) {
        if (!ctx.Formularios->Registrado(QString::fromLatin1(nome)))
            ctx.Formularios->Registra(QString::fromLatin1(nome), std::move(fabrica));
    };
    registra("FrmNivelAcesso", [](ContextoSistema& c) -> QWidget* { return new FrmNivelAcesso(c); });
    registra("FrmOpcao", [](ContextoSistema& c) -> QWidget* { return new FrmOpcao(c); });
    registra("frmparametros", [](ContextoSistema& c) -> QWidget* { return new FrmParametros(c); });
}
