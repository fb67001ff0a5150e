#pragma once
#include <QString>
#include <QVector>
#include <QtGlobal>

// The order module's copies and moves of positions: whole orders, one branch, the material lines,
// dimensions and sequence groups that follow a copied position, a branch moved under another
// parent, and the sheets a position needs. The copies run inside the caller's transaction (a
// failure is raised to it); only MovePosSeq opens one of its own.
namespace ModuloOS {

// One copied position: the source, its copy, and the source's Posicao.
struct PosicaoCopiada {
    qint32 Origem = 0;
    qint32 Copia = 0;
    qint32 PosicaoOrigem = 0;
};
using MapaPosicoes = QVector<PosicaoCopiada>;

// Every position of the source order (only the top ones with SomenteTopo) into the target, the
// top positions with Quantidade (0 asks for it, and the typed value comes back in it) and the
// others scaled by it; then their sequences, material lines and dimensions, the paths, the
// quantities, the times, the welding and finishing groups, and hook 1500.
bool CopiaPosicoesOS(qint32 NrServOrigem, qint32 NrServDestino, qint32& Quantidade, bool SomenteTopo);
// One position (with its branch unless SomentePosicao) under Pai of the target order; a quantity
// above 0 becomes the top copy's and multiplies down the branch.
void CopiaRamoPosicao(qint32 Posicao, qint32 Pai, qint32 NrServDestino, double Quantidade, bool SomentePosicao);
// A position and its branch under another parent, of this order or another; refused with a
// message when the branch has executions and the parents' quantities differ.
void MovePosSeq(qint32 Posicao, qint32 NovoPai, qint32 NrServDestino);
// QuantChapa of a position cut from sheets counted in pieces, from how many parts fit on a sheet
// (the sheet-usage layout of the integration subsystem).
void CalculaQuantChapa(qint32 Posicao, bool Mostra);

// The material lines of a position into another: each keeps its sequence in ProgramaAntigo until
// the sequence copy relinks it; the position's own material line follows its copy.
void CopiaItensPosicao(qint32 PosicaoOrigem, qint32 PosicaoDestino);
// The dimensions of a position into another, by Item.
void CopiaDimensoesPosicao(qint32 PosicaoOrigem, qint32 PosicaoDestino);
// The groups of the source order used by it alone, on welding (9) or finishing (15) workstations,
// rebuilt among the copies: the copy of the lead sequence is the new key.
void CopiaAgrupamentosOS(qint32 NrServOrigem, const MapaPosicoes& Mapa);
// The copy of the sequence whose Auto is Programa: the mapped position's sequence of the same
// step number; 0 when none.
qint32 RetornaSequenciaCopiada(qint32 Programa, const MapaPosicoes& Mapa);
// Whether every sequence of the group belongs to one order.
bool AgrupamentoDeUmaOS(qint32 AutoAgru);
// The distinct group keys of the order's sequences.
QVector<qint32> AgrupamentosDaOS(qint32 NrServ);

inline void CopiaAgrupamentos(qint32 NrServOrigem, qint32 NrServDestino, const MapaPosicoes& Mapa)
{
    (void)NrServDestino; // the map names the target positions
    CopiaAgrupamentosOS(NrServOrigem, Mapa);
}

} // namespace ModuloOS
