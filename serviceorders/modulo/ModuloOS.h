#pragma once
#include "core/dados/Recordset.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QtGlobal>

// The service-order module: the rules and actions that the order editor, the positions editor,
// the generation, the copies and the mass change share. Every routine that reaches the database
// takes the context first and works on its main data-access object. Outside a transaction each
// statement commits by itself and a failed one is reported by the data-access object while the
// routine goes on; inside the caller's transaction a failure is raised to the caller.
class ContextoSistema;

namespace ModuloOS {

// ---- Booking and completion of sequences (files: ModuloOSApontamento.cpp)

// Whether the order books its executions by quantity: the order's UsaQtdApon when the booking
// mode is chosen per order, else the global mode. An order not found books by time.
bool UsaQtdAponOS(ContextoSistema& ctx, qint32 NrServ);
bool UsaQtdAponPosicao(ContextoSistema& ctx, qint32 Posicao);
bool UsaQtdAponPrograma(ContextoSistema& ctx, qint32 Programa);
// Concluido, Status and Apont2 of the position's sequences from their executions, then the
// position's Concluido.
void AtualizaStatusSequencias(ContextoSistema& ctx, qint32 Posicao, bool PorQuantidade);
// The same for every position of the order at once.
void AtualizaStatusSequenciasOS(ContextoSistema& ctx, qint32 NrServ, bool PorQuantidade);
// Whether the sequence's executions conclude it.
bool SequenciaConcluida(ContextoSistema& ctx, qint32 Posicao, qint32 Programa, bool PorQuantidade);
// CadPos.Concluido: 1 when no sequence of the position is open.
void AtualizaConclusaoPosicao(ContextoSistema& ctx, qint32 Posicao);
bool PosicaoSemSequenciaAberta(ContextoSistema& ctx, qint32 Posicao);
// "BL", "LB" or "EX": the status the sequence should have.
QString RetornaStatusSequencia(ContextoSistema& ctx, qint32 Programa, bool PorQuantidade);
// QtdLiberada and Status of the position's sequences, step by step.
void AtualizaLiberacaoPosicao(ContextoSistema& ctx, qint32 Posicao, bool PorQuantidade);
// Releases the first step of the order's positions (only those still blocked).
void LiberaPrimeirasSequencias(ContextoSistema& ctx, qint32 NrServ);

// Other names the same routines are called by.
inline QString CalculaStatusSequencia(ContextoSistema& ctx, qint32 Programa, bool PorQuantidade)
{
    return RetornaStatusSequencia(ctx, Programa, PorQuantidade);
}
inline void AtualizaLiberacaoSequencias(ContextoSistema& ctx, qint32 Posicao, bool PorQuantidade)
{
    AtualizaLiberacaoPosicao(ctx, Posicao, PorQuantidade);
}
inline void AtualizaConcluidoPosicao(ContextoSistema& ctx, qint32 Posicao)
{
    AtualizaConclusaoPosicao(ctx, Posicao);
}

// ---- Situations of an order and their actions (file: ModuloOSSituacao.cpp)

// Conclude: closes open executions, concludes positions and sequences, stores the planned and
// booked cost and time, concludes the internal-order lines (or, for a planning order, stamps
// its internal orders) and takes the order out of the load queue. AlteraSituacao also writes
// situation 3.
void FechaOS(ContextoSistema& ctx, qint32 NrServ, bool AlteraSituacao);
// Reopen: reopens the internal-order lines and orders and recomputes the sequence states.
void ReabreOS(ContextoSistema& ctx, qint32 NrServ);
// Cancel: closes executions, drops uncovered purchase needs, cancels the internal-order lines and
// the rework requests the order answered. AlteraSituacao also writes situation 2; a reason is
// appended to Obs.
void CancelaOS(ContextoSistema& ctx, qint32 NrServ, bool AlteraSituacao, const QString& Motivo);
// Return to production: as reopening, then purchase needs, rescheduling and, with ApontEsp, the
// automatic start of executions.
void VoltaPraProducaoOS(ContextoSistema& ctx, qint32 NrServ);
// Deletes the order's rows from the shop floor's load queue and load programs.
void RetiraFilaCarga(ContextoSistema& ctx, qint32 NrServ);
bool TemExecucaoAbertaOS(ContextoSistema& ctx, qint32 NrServ);
// True, after showing (or logging) why, when a purchase order stands in the way of a cancel.
bool TemPedidoCompraOS(ContextoSistema& ctx, qint32 NrServ, bool MostraMensagem);
// Invoiced quantities of the internal order's lines, and its situation once no line is open.
void AtualizaSituacaoPedido(ContextoSistema& ctx, qint32 NrPed);
// NrPed of the first internal-order line of the order; 0 when none.
qint32 RetornaPedidoOS(ContextoSistema& ctx, qint32 NrServ);
// Cancels a non-conformity request and clears its position's marks when nothing else holds them.
void ConcluiSolicitacaoRNC(ContextoSistema& ctx, qint32 Auto);
// Opens an execution on the first step of every position (with OSSemProg, on a generic step 10
// inserted first) and releases the second step.
void IniciaApontamentosOS(ContextoSistema& ctx, qint32 NrServ, qint32 Empresa, const QVariant& Responsavel,
                          bool OSSemProg);
// With MarcaPosProgOSEmProducao: marks the positions programmed and refreshes the purchase needs.
void NecComOSEmProducao(ContextoSistema& ctx, qint32 NrServ);
// Start dates of the material lines (and the order's minimum start) from the delivery date less
// the lead time.
void AtualizaLeadTimeOS(ContextoSistema& ctx, qint32 NrServ);

inline void RetiraFilaCargaOS(ContextoSistema& ctx, qint32 NrServ)
{
    RetiraFilaCarga(ctx, NrServ);
}

// ---- Generation support (file: ModuloOSGeracao.cpp)

// The next order number (the numbering procedure); a failure is raised.
qint32 PegaNovoCodOS(ContextoSistema& ctx);
// False, after listing them, when lines not cancelled name an inactive product.
bool ValidaProdutosInativosPedido(ContextoSistema& ctx, qint32 NrPed);
// The order has a delivery date, or every line has its own.
bool PedidoTemDataEntrega(ContextoSistema& ctx, qint32 NrPed);
// An open line without service order is due before the server's today.
bool PedidoTemItemAtrasado(ContextoSistema& ctx, qint32 NrPed);
// Hook 950: true when the user script vetoes the generation.
bool ExecutaScriptAntesGerarOS(ContextoSistema& ctx, const QVariant& Cliente, qint32 NrPed);
// Splits the open lines between stock (QtdLib) and production (QtdOS) by what is available.
void ReservaEstoquePedido(ContextoSistema& ctx, qint32 NrPed);
// Inicio marks the connection while an order is generated; the end recomputes the production
// commitment of the order's products once and clears the mark.
void AdiaComprometidoOS(ContextoSistema& ctx, bool Inicio, qint32 NrServ);
// The matrix order of a drawing (LIKE) and customer, by revision too with GerarOSRev; 0 when none.
qint32 RetornaOSMatriz(ContextoSistema& ctx, const QString& Desenho, const QVariant& Cliente, const QString& Revisao);
// Hook 955 after the generation.
void ExecutaScriptAposGerarOS(ContextoSistema& ctx, qint32 NrPed);
// Hook 999 for an imported position: the script may change the order, the position, the step
// number and the day.
void ExecutaScriptPosicaoImportada(ContextoSistema& ctx, qint32& NrServ, qint32& NrPos, qint32& NrSeq, QVariant& Data,
                                   qint32 Auto);
// Hook 1000 after a sequence is made from an operation line of a sheet; TipoGrupo is the
// machine-group kind of the line's workstation when the caller knows it (else it is read).
void ExecutaScriptOperacaoImportada(ContextoSistema& ctx, qint32 Programa, const RecordsetPtr& Item,
                                    qint32 TipoGrupo = -1);
// Hook 1002 after a linked sequence is inserted.
void ExecutaScriptSequenciaImportada(ContextoSistema& ctx, qint32 NrServ, qint32 NrPos, qint32 NrSeq,
                                     const RecordsetPtr& Item);
// Stages, for the material line being written, the formula's result and parameter columns from
// the sheet line. A column the material lines lack is refused with a message (false).
bool CopiaCamposFormula(ContextoSistema& ctx, const Recordset& Linha);
// With PosicaoProgramadaGerarOS: marks the positions programmed and refreshes the purchase needs.
void NecComAoGerarOS(ContextoSistema& ctx, qint32 NrServ);
// The check of one order before an internal order takes it: told when the order is already linked
// to an internal-order line, or when none of its top positions has a registered product. Writes
// no order line. True when the order passed.
bool GeraItemOS(ContextoSistema& ctx, qint32 NrServ, qint32 NrPed);
// Renumbers the order's position paths (pMontaHierarquiaPosicao with OrdemPosicao), holding the
// order's tree (TravaArvoreOS) first.
void MontaHierarquiaPosicao(ContextoSistema& ctx, qint32 NrServ);
// Holds the order's position tree until the caller's transaction ends: two workstations adding
// positions to one order renumber one after the other, the second seeing the first's positions,
// so no two positions get one path or one finished-position number. Outside a transaction it
// holds nothing.
void TravaArvoreOS(ContextoSistema& ctx, qint32 NrServ);
// Tempo of every sequence from its setup, the position's quantity and its unit time. Leaves the
// hourglass on for the caller to restore.
void RecalculaTempoSequenciasOS(ContextoSistema& ctx, qint32 NrServ);

inline bool VerificaProdutosInativos(ContextoSistema& ctx, qint32 NrPed)
{
    return ValidaProdutosInativosPedido(ctx, NrPed);
}
inline bool VerificaDataEntregaPedido(ContextoSistema& ctx, qint32 NrPed)
{
    return PedidoTemDataEntrega(ctx, NrPed);
}
inline bool TemItemEntregaVencida(ContextoSistema& ctx, qint32 NrPed)
{
    return PedidoTemItemAtrasado(ctx, NrPed);
}
inline bool ExecutaScript950(ContextoSistema& ctx, const QVariant& Cliente, qint32 NrPed)
{
    return ExecutaScriptAntesGerarOS(ctx, Cliente, NrPed);
}
inline void ExecutaScript955(ContextoSistema& ctx, qint32 NrPed)
{
    ExecutaScriptAposGerarOS(ctx, NrPed);
}
inline void ExecutaScript999(ContextoSistema& ctx, qint32& NrServ, qint32& NrPos, qint32& NrSeq, QVariant& Data,
                             qint32 Auto)
{
    ExecutaScriptPosicaoImportada(ctx, NrServ, NrPos, NrSeq, Data, Auto);
}
inline void ExecutaScript1000(ContextoSistema& ctx, qint32 Programa, const RecordsetPtr& Item, qint32 TipoGrupo = -1)
{
    ExecutaScriptOperacaoImportada(ctx, Programa, Item, TipoGrupo);
}
inline void ExecutaScript1002(ContextoSistema& ctx, qint32 NrServ, qint32 NrPos, qint32 NrSeq, const RecordsetPtr& Item)
{
    ExecutaScriptSequenciaImportada(ctx, NrServ, NrPos, NrSeq, Item);
}
inline void CalculaQtdOSPorEstoque(ContextoSistema& ctx, qint32 NrPed)
{
    ReservaEstoquePedido(ctx, NrPed);
}
inline void MarcaComprometido(ContextoSistema& ctx, bool Inicio, qint32 NrServ)
{
    AdiaComprometidoOS(ctx, Inicio, NrServ);
}
inline qint32 PegaOSMatriz(ContextoSistema& ctx, const QString& Desenho, const QVariant& Cliente,
                           const QString& Revisao)
{
    return RetornaOSMatriz(ctx, Desenho, Cliente, Revisao);
}
inline bool AplicaFormulaGrade(ContextoSistema& ctx, const Recordset& Linha)
{
    return CopiaCamposFormula(ctx, Linha);
}

// ---- Position support (file: ModuloOSPosicao.cpp)

// Quantities of the position's sub-tree and its sequences' times and released quantities.
void AtualizaQuantidadePosicao(ContextoSistema& ctx, qint32 Posicao);
double CalculaTempoPorPeca(double TempoPreparo, double TempoPorPeca, double Quantidade);
// Gives the positions without a number the next ones, in path order.
void NumeraAcabadas(ContextoSistema& ctx, qint32 NrServ);
bool PostoExpedicao(ContextoSistema& ctx, const QString& Posto);
// The machine-group kind of the workstation; 0 when it is not registered.
qint32 RetornaTipoGrupoPosto(ContextoSistema& ctx, const QString& Posto);
// The tree's image, 1 to 8.
int RetornaImagemPosicao(bool PosicaoTopo, bool MaterialCliente, bool ServicoTerceiro);
// The semi-finished and the service product of a drawing, found or created by the generation's
// product routines; empty when there is none.
QString getCodProSemi(ContextoSistema& ctx, const QVariant& Cliente, const QString& Desenho, const QString& Revisao,
                      const QString& Descricao, const QString& Unidade);
QString getCodProServico(ContextoSistema& ctx, const QVariant& Cliente, const QString& Desenho, const QString& Revisao,
                         const QString& Descricao, const QVariant& CodTrat, double Custo);
// A position with an outside service and no product gets its semi-finished product.
void AtualizaCodProSemiPosicao(ContextoSistema& ctx, qint32 Posicao);
// The same for every such position of the order.
void AtualizaCodProSemiOS(ContextoSistema& ctx, qint32 NrServ);
// The position's outside-service steps get their service products.
void AtualizaDesenhoProdutoServico(ContextoSistema& ctx, qint32 Posicao);
// The change log of a deleted position.
void GravaLogExclusaoPosicao(ContextoSistema& ctx, qint32 NrServ, qint32 Posicao, const QString& Tela);
// Whether the product is the product of the parent or of a position above it.
bool ProdutoEmPosicaoAcima(ContextoSistema& ctx, qint32 Pai, const QString& CodPro);

// Appends the standard routing to the end of the position's sequences (its steps, or a copy of
// its template position's sequences), planned evenly from today to the delivery date, then the
// position's statuses, links and marks. In the caller's transaction when one is open, else in its
// own; an error reaches the caller.
void InsereSequenciaPadrao(ContextoSistema& ctx, qint32 NrServ, qint32 Posicao, qint32 Rota, qint32 Funcionario,
                           const QString& Status, const QDateTime& Entrega, qint32 Intervalo);

inline bool VerificaReferenciaCircular(ContextoSistema& ctx, qint32 Pai, const QString& CodPro)
{
    return ProdutoEmPosicaoAcima(ctx, Pai, CodPro);
}
inline bool VerificaPostoExpedicao(ContextoSistema& ctx, const QString& Posto)
{
    return PostoExpedicao(ctx, Posto);
}

} // namespace ModuloOS
