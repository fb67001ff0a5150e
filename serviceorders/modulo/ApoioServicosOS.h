#pragma once
#include <QDate>
#include <QtGlobal>

// The order module's calls to what other subsystems provide: the rescheduling through the
// context's service registry, the purchase-need procedures of the stock subsystem on the server.
class ContextoSistema;

namespace ModuloOS::Apoio {

// Reschedules the order when the scheduling subsystem is wired; otherwise notes in the
// information log that the step was skipped.
void ReprogramaSequenciasOS(ContextoSistema& ctx, qint32 NrServ, const QDate& DtEntr, bool Forcar);
// pAtualizaNecComNrServ (with AutoGeraNecCom) and pAtualizaNecComServNrServ (with
// AutoGeraNecComServ) for the order and the logged user. A procedure the server lacks is said
// once per login, and the caller goes on.
void AtualizaNecessidadesOS(ContextoSistema& ctx, qint32 NrServ);

} // namespace ModuloOS::Apoio
