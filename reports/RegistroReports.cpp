#include "reports/RegistroReports.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "dbmaint/InstaladorObjetos.h"
#include "reports/SementesRelatorios.h"
#include "reports/queries/FrmBIAgenda.h"
#include "reports/queries/FrmCadBIEmail.h"

void RegistraReports(ContextoSistema& ctx)
{
    using R = RegistroFormularios;
    // clang-format off
    RegistraFormularios(ctx, QStringLiteral("reports"), {
        {"FrmCadBIEmail", R::Novo<FrmCadBIEmail>},
        // the query editor opens it modally on one query, setting its id_consulta first
        {"FrmBIAgenda", R::Novo<FrmBIAgenda>},
    });
    // clang-format on
    // The installer's seed rows: the built-in query lists and the BI schedule modes.
    InstaladorObjetos::RegistraSemente(ctx, 159, &SementesRelatorios::InsereListasConsulta);
    InstaladorObjetos::RegistraSemente(ctx, 172, &SementesRelatorios::InsereModosAgendaBI);
}
