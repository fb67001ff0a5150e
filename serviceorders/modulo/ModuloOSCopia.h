#pragma once
#include <QString>
#include <QVector>
#include <QtGlobal>

// The order module's copies and moves of positions: whole orders, one branch, the material lines,
// dimensions and sequence groups that follow a copied position, a branch moved under another
// parent, and the sheets a position needs. The copies run inside the caller's transaction (a
// failure is raised to it); only MovePosSeq opens one of its own.
class ContextoSistema;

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
bool CopiaPosicoesOS(ContextoSistema& ctx, qint32 NrServOrigem, qint32 NrServDestino, qint32& Quantidade,
                     bool SomenteTopo);
// The same; TemposFinais tells whether the sequence times stand as the copy's last step recomputed
// them (no hook 1500 ran after it), so a caller need not recompute them again.
bool CopiaPosicoesOS(ContextoSistema& ctx, qint32 NrServOrigem, qint32 NrServDestino, qint32& Quantidade,
                     bool SomenteTopo, bool* TemposFinais);
// One position (with its branch unless SomentePosicao) under Pai of the target order; a quantity
// above 0 becomes the top copy's and multiplies down the branch.
void CopiaRamoPosicao(ContextoSistema& ctx, qint32 Posicao, qint32 Pai, qint32 NrServDestino, double Quantidade,
                      bool SomentePosicao);
// A position and its branch under another parent, of this order or another; refused with a
// message when the branch has executions and the parents' quantities differ.
void MovePosSeq(ContextoSistema& ctx, qint32 Posicao, qint32 NovoPai, qint32 NrServDestino);
// QuantChapa of a position cut from sheets counted in pieces, from how many parts fit on a sheet
// (the sheet-usage layout of the integration subsystem).
void CalculaQuantChapa(ContextoSistema& ctx, qint32 Posicao, bool Mostra);

// The material lines of a position into another: each keeps its sequence in ProgramaAntigo until
// the sequence copy relinks it; the position's own material line follows its copy.
void CopiaItensPosicao(ContextoSistema& ctx, qint32 PosicaoOrigem, qint32 PosicaoDestino);
// The dimensions of a position into another, by Item.
void CopiaDimensoesPosicao(ContextoSistema& ctx, qint32 PosicaoOrigem, qint32 PosicaoDestino);
// The groups of the source order used by it alone, on welding (9) or finishing (15) workstations,
// rebuilt among the copies: the copy of the lead sequence is the new key.
void CopiaAgrupamentosOS(ContextoSistema& ctx, qint32 NrServOrigem, const MapaPosicoes& Mapa);
// The copy of the sequence whose Auto is Programa: the mapped position's sequence of the same
// step number; 0 when none.
qint32 RetornaSequenciaCopiada(ContextoSistema& ctx, qint32 Programa, const MapaPosicoes& Mapa);
// Whether every sequence of the group belongs to one order.
bool AgrupamentoDeUmaOS(ContextoSistema& ctx, qint32 AutoAgru);
// The distinct group keys of the order's sequences.
QVector<qint32> AgrupamentosDaOS(ContextoSistema& ctx, qint32 NrServ);

// ---- Header copies, the tree paste and rework orders (file: ModuloOSRNC.cpp)

// Copias new orders from the source's header (every column but the key, a new number, in
// planning, unprinted, no internal-order line, RNC as given, NrServOrigem the source), without
// positions; the last new number, 0 when the source does not exist. Each copy is its own insert.
qint32 CopiaCabecalhoOS(ContextoSistema& ctx, qint32 NrServ, int Copias, bool RNC);
// The paste of the positions editor's tree: the copied position with its branch under Pai (0 for
// the top of NrServ), with the parent's quantity, or at the top the internal-order line's QtdOS
// (else the copied position's own); all of it in one transaction of its own, or nothing.
void CopiaPosicoes(ContextoSistema& ctx, qint32 Copiada, qint32 Pai, qint32 NrServ);
// The next rework reference, "RNC-" and six digits after the largest number in use. It takes a
// lock held until the caller's transaction ends: called inside the transaction that writes the
// reference, two stations never draw the same one.
QString ProximaOrdemRNC(ContextoSistema& ctx);
// Deletes the order's steps on expedition workstations (machine-group kind 2).
void ExcluiSequenciasExpedicaoOS(ContextoSistema& ctx, qint32 NrServ);
// A rework order of the position's order, inside the caller's transaction: the header flagged RNC,
// unless SemProgramacao the whole order (a top position) or the position's branch at the top (a
// child), each limited by SomenteSelecao to the top positions or the position itself, without
// expedition steps; Obs, the drawing and its revision; hook 1510. The new number; 0, with nothing
// left written, when the position does not exist or the copy's quantity box was cancelled.
qint32 CriarRNC(ContextoSistema& ctx, qint32 Posicao, double Quantidade, bool SomenteSelecao, bool SemProgramacao);

// Why the group may not change an order of this kind (BloqAltOSRNC, BloqAltOSNormal,
// BloqAltOSMatriz); empty when it may.
QString MensagemBloqueioAlteracaoOS(ContextoSistema& ctx, bool RNC, bool Matriz);

inline qint32 DuplicaCabecalhoOS(ContextoSistema& ctx, qint32 NrServ, int Copias, bool RNC)
{
    return CopiaCabecalhoOS(ctx, NrServ, Copias, RNC);
}

inline void CopiaAgrupamentos(ContextoSistema& ctx, qint32 NrServOrigem, qint32 NrServDestino, const MapaPosicoes& Mapa)
{
    (void)NrServDestino; // the map names the target positions
    CopiaAgrupamentosOS(ctx, NrServOrigem, Mapa);
}

} // namespace ModuloOS
