// Registration of the scheduling subsystem.
#include "scheduling/RegistroScheduling.h"

#include "core/ContextoSistema.h"

#include <QtGlobal>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's function where it is used.
static void CarregaRecursosScheduling()
{
    // Registering the resources twice is harmless: Qt keeps one copy.
    static const bool carregados = [] {
        Q_INIT_RESOURCE(scheduling_dados);
        return true;
    }();
    Q_UNUSED(carregados);
}

void RegistraScheduling(ContextoSistema& ctx)
{
    Q_UNUSED(ctx);
    CarregaRecursosScheduling();
}
