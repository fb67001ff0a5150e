/*
 * Hands the form registry of the context a factory for each of three product windows, keyed by
 * class name. A window is built only when its factory is called, with the context given at that
 * moment.
 */
#include "masterdata/produtos/RegistroProdutosAcabados.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "masterdata/produtos/FrmCadCompMP.h"
#include "masterdata/produtos/FrmCadOpeProAca.h"
#include "masterdata/produtos/FrmCadProAca.h"

void RegistraProdutosAcabados(ContextoSistema& ctx)
{
    // The first name stands for the whole set: once it is registered, a repeated call adds
    // nothing. A context without a registry is left as it is.
    if (!ctx.Formularios || ctx.Formularios->Registrado(QStringLiteral("FrmCadProAca")))
        return;
    ctx.Formularios->Registra(QStringLiteral("FrmCadProAca"),
                              [](ContextoSistema& c) -> QWidget* { return new FrmCadProAca(c); });
    // opened with F10 from the finished products on plastics installations
    ctx.Formularios->Registra(QStringLiteral("FrmCadOpeProAca"),
                              [](ContextoSistema& c) -> QWidget* { return new FrmCadOpeProAca(c); });
    ctx.Formularios->Registra(QStringLiteral("FrmCadCompMP"),
                              [](ContextoSistema& c) -> QWidget* { return new FrmCadCompMP(c); });
}
