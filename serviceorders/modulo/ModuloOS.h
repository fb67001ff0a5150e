#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>

// The service-order module: the rules and actions that the order editor, the positions editor,
// the generation, the copies and the mass change share. Every routine works on the current
// context's main data-access object. Outside a transaction each statement commits by itself and
// a failed one is reported by the data-access object while the routine goes on; inside the
// caller's transaction a failure is raised to the caller.
namespace ModuloOS {

// ---- Booking and completion of sequences (files: ModuloOSApontamento.cpp)

// Whether the order books its executions by quantity: the order's UsaQtdApon when the booking
// mode is chosen per order, else the global mode. An order not found books by time.
bool UsaQtdAponOS(qint32 NrServ);
bool UsaQtdAponPosicao(qint32 Posicao);
bool UsaQtdAponPrograma(qint32 Programa);
// Concluido, Status and Apont2 of the position's sequences from their executions, then the
// position's Concluido.
void AtualizaStatusSequencias(qint32 Posicao, bool PorQuantidade);
// The same for every position of the order at once.
void AtualizaStatusSequenciasOS(qint32 NrServ, bool PorQuantidade);
// Whether the sequence's executions conclude it.
bool SequenciaConcluida(qint32 Posicao, qint32 Programa, bool PorQuantidade);
// CadPos.Concluido: 1 when no sequence of the position is open.
void AtualizaConclusaoPosicao(qint32 Posicao);
bool PosicaoSemSequenciaAberta(qint32 Posicao);
// "BL", "LB" or "EX": the status the sequence should have.
QString RetornaStatusSequencia(qint32 Programa, bool PorQuantidade);
// QtdLiberada and Status of the position's sequences, step by step.
void AtualizaLiberacaoPosicao(qint32 Posicao, bool PorQuantidade);
// Releases the first step of the order's positions (only those still blocked).
void LiberaPrimeirasSequencias(qint32 NrServ);

// Other names the same routines are called by.
inline QString CalculaStatusSequencia(qint32 Programa, bool PorQuantidade)
{
    return RetornaStatusSequencia(Programa, PorQuantidade);
}
inline void AtualizaLiberacaoSequencias(qint32 Posicao, bool PorQuantidade)
{
    AtualizaLiberacaoPosicao(Posicao, PorQuantidade);
}
inline void AtualizaConcluidoPosicao(qint32 Posicao)
{
    AtualizaConclusaoPosicao(Posicao);
}

// ---- Situations of an order and their actions (file: ModuloOSSituacao.cpp)

// Conclude: closes open executions, concludes positions and sequences, stores the planned and
// booked cost and time, concludes the internal-order lines (or, for a planning order, stamps
// its internal orders) and takes the order out of the load queue. AlteraSituacao also writes
// situation 3.
void FechaOS(qint32 NrServ, bool AlteraSituacao);
// Reopen: reopens the internal-order lines and orders and recomputes the sequence states.
void ReabreOS(qint32 NrServ);
// Cancel: closes executions, drops uncovered purchase needs, cancels the internal-order lines and
// the rework requests the order answered. AlteraSituacao also writes situation 2; a reason is
// appended to Obs.
void CancelaOS(qint32 NrServ, bool AlteraSituacao, const QString& Motivo);
// Return to production: as reopening, then purchase needs, rescheduling and, with ApontEsp, the
// automatic start of executions.
void VoltaPraProducaoOS(qint32 NrServ);
// Deletes the order's rows from the shop floor's load queue and load programs.
void RetiraFilaCarga(qint32 NrServ);
bool TemExecucaoAbertaOS(qint32 NrServ);
// True, after showing (or logging) why, when a purchase order stands in the way of a cancel.
bool TemPedidoCompraOS(qint32 NrServ, bool MostraMensagem);
// Invoiced quantities of the internal order's lines, and its situation once no line is open.
void AtualizaSituacaoPedido(qint32 NrPed);
// NrPed of the first internal-order line of the order; 0 when none.
qint32 RetornaPedidoOS(qint32 NrServ);
// Cancels a non-conformity request and clears its position's marks when nothing else holds them.
void ConcluiSolicitacaoRNC(qint32 Auto);
// Opens an execution on the first step of every position (with OSSemProg, on a generic step 10
// inserted first) and releases the second step.
void IniciaApontamentosOS(qint32 NrServ, qint32 Empresa, const QVariant& Responsavel, bool OSSemProg);
// With MarcaPosProgOSEmProducao: marks the positions programmed and refreshes the purchase needs.
void NecComOSEmProducao(qint32 NrServ);
// Start dates of the material lines (and the order's minimum start) from the delivery date less
// the lead time.
void AtualizaLeadTimeOS(qint32 NrServ);

inline void RetiraFilaCargaOS(qint32 NrServ)
{
    RetiraFilaCarga(NrServ);
}

} // namespace ModuloOS
