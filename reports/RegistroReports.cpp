#include "reports/RegistroReports.h"

#include "core/base/ContextoSistema.h"
#include "dbmaint/InstaladorObjetos.h"
#include "reports/SementesRelatorios.h"

void RegistraReports(ContextoSistema& ctx)
{
    // The installer's seed rows: the built-in query lists and the BI schedule modes.
    InstaladorObjetos::RegistraSemente(ctx, 159, &SementesRelatorios::InsereListasConsulta);
    InstaladorObjetos::RegistraSemente(ctx, 172, &SementesRelatorios::InsereModosAgendaBI);
}
