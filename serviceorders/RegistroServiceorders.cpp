#include "serviceorders/RegistroServiceorders.h"

#include "core/base/ContextoSistema.h"

void RegistraServiceorders(ContextoSistema& ctx)
{
    // Nothing of its own to install yet: the server objects the order module runs belong to the
    // subsystems that own them; the upper subsystems' services are wired by the program.
    Q_UNUSED(ctx);
}
