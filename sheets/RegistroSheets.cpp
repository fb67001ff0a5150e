#include "sheets/RegistroSheets.h"

#include "core/ContextoSistema.h"

// The resources of a static library are registered by hand (outside any namespace, as the
// macro needs); twice is harmless.
static void CarregaRecursosSheets()
{
    static const bool feito = [] {
        Q_INIT_RESOURCE(sheets_dados);
        return true;
    }();
    Q_UNUSED(feito);
}

void RegistraSheets(ContextoSistema& ctx)
{
    Q_UNUSED(ctx);
    // The installer reads :/sheets/sql/<name>.sql; none of these objects seeds rows and the
    // subsystem has no forms yet.
    CarregaRecursosSheets();
}
