#include "masterdata/clientes/RegistroClientes.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "masterdata/clientes/FrmCadCli.h"

void RegistraClientes(ContextoSistema& ctx)
{
    if (!ctx.Formularios)
        return;
    if (!ctx.Formularios->Registrado(QStringLiteral("FrmCadCli")))
        ctx.Formularios->Registra(QStringLiteral("FrmCadCli"),
                                  [](ContextoSistema& c) -> QWidget* { return new FrmCadCli(c); });
}
