#pragma once
#include <QString>
#include <QtGlobal>

class ContextoSistema;

// Look-ups of the project tree's top items by drawing, for the service-order generation. With the
// setting GerarOSRev the sheet's revision (empty when none) must match too. 0 when none is found.
namespace ModuloProjeto {

// The top item (Pai 0) of the project whose sheet has the drawing.
qint32 PegaId_ProOrcDesenhoProjeto(ContextoSistema& ctx, const QString& Desenho, qint32 Projeto,
                                   const QString& Revisao);
// The top item of the customer's most recent project (highest id) whose sheet has the drawing and
// the customer.
qint32 PegaId_ProOrcDesenhoCliente(ContextoSistema& ctx, const QString& Desenho, qint32 Cliente,
                                   const QString& Revisao);

} // namespace ModuloProjeto
