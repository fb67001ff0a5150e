#pragma once
// Every subsystem's start-up registration, in level order. The program calls it before the
// database start-up, the test cluster's tool before it builds the template databases (so every
// suite's clone holds what a start-up installs) and the start-up benchmark before it times one.
// A new subsystem adds its line here, at its level; no library includes this file.
#include "commercial/RegistroCommercial.h"
#include "core/base/ContextoSistema.h"
#include "core/telas/RegistroCore.h"
#include "dbmaint/RegistroDbmaint.h"
#include "formkit/RegistroFormkit.h"
#include "masterdata/RegistroMasterdata.h"
#include "projects/RegistroProjects.h"
#include "reports/RegistroReports.h"
#include "scheduling/RegistroScheduling.h"
#include "serviceorders/RegistroServiceorders.h"
#include "sheets/RegistroSheets.h"
#include "stock/RegistroStock.h"

// What each subsystem brings (forms, commands, server-object texts, seed rows). Safe to call more
// than once.
inline void RegistraSubsistemas(ContextoSistema& ctx)
{
    RegistraCore(ctx);
    RegistraDbmaint(ctx);
    RegistraFormkit(ctx);
    RegistraMasterdata(ctx);
    RegistraSheets(ctx);
    RegistraServiceorders(ctx);
    RegistraScheduling(ctx);
    RegistraCommercial(ctx);
    RegistraProjects(ctx);
    RegistraReports(ctx);
    RegistraStock(ctx);
}
