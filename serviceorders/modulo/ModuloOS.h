#pragma once
#include <QString>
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

} // namespace ModuloOS
