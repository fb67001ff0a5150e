#pragma once
#include <QDateTime>
#include <QtGlobal>

class ContextoSistema;

// The service-order module's call for grouped bookings, kept here beside the grouping screens
// and the spread procedure it runs.
namespace ModuloOS {

// Shares a new start and end of a grouped booking out among its executions
// (pMudarHorarioApontamentoAgrupado) on the main connection, with the connection's command
// time-out. False after an error, which has gone to the central error report; inside the
// caller's transaction the error is raised to the caller instead.
bool MudaHorarioApontamentoAgrupado(ContextoSistema& ctx, qint32 AutoExeAgru, const QDateTime& Inicio,
                                    const QDateTime& Fim);

} // namespace ModuloOS
