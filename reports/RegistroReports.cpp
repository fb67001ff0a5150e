#include "reports/RegistroReports.h"

#include "core/base/ContextoSistema.h"

#include <QtGlobal>

void RegistraReports(ContextoSistema& ctx)
{
    Q_UNUSED(ctx);
    // The shipped templates :/reports/Relatorios/<name>.rel. Registering them twice is harmless.
    static const bool recursos = [] {
        Q_INIT_RESOURCE(reports_modelos);
        return true;
    }();
    Q_UNUSED(recursos);
}
