#pragma once
#include <QDateTime>
#include <QtGlobal>

class ContextoSistema;

// The user script of hook 2500, after a scheduling run: the main window as "Principal" (when
// there is one, with its controls as global names), "Col" (the order, the delivery date, the
// force flag and today, without keys) and "DadosADO". Its answer is not used.
void ExecutaGancho2500(ContextoSistema& ctx, qint32 NrServ, const QDateTime& DtEntr, bool Forcar,
                       const QDateTime& Hoje);
