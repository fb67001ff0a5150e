#include "commercial/RegistroCommercial.h"

#include "core/ContextoSistema.h"

#include <QtGlobal>

// Q_INIT_RESOURCE cannot sit inside a namespace or a function of one.
static void CarregaRecursosCommercial()
{
    Q_INIT_RESOURCE(commercial_dados);
}

void RegistraCommercial(ContextoSistema& ctx)
{
    Q_UNUSED(ctx);
    static const bool carregado = (CarregaRecursosCommercial(), true);
    Q_UNUSED(carregado);
}
