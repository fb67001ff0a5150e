#pragma once
#include "core/dados/Recordset.h"

#include <QDateTime>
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

// ---- Generation support (file: ModuloOSGeracao.cpp)

// The next order number (the numbering procedure); a failure is raised.
qint32 PegaNovoCodOS();
// False, after listing them, when lines not cancelled name an inactive product.
bool ValidaProdutosInativosPedido(qint32 NrPed);
// The order has a delivery date, or every line has its own.
bool PedidoTemDataEntrega(qint32 NrPed);
// An open line without service order is due before the server's today.
bool PedidoTemItemAtrasado(qint32 NrPed);
// Hook 950: true when the user script vetoes the generation.
bool ExecutaScriptAntesGerarOS(const QVariant& Cliente, qint32 NrPed);
// Splits the open lines between stock (QtdLib) and production (QtdOS) by what is available.
void ReservaEstoquePedido(qint32 NrPed);
// Inicio marks the connection while an order is generated; the end recomputes the production
// commitment of the order's products once and clears the mark.
void AdiaComprometidoOS(bool Inicio, qint32 NrServ);
// The matrix order of a drawing (LIKE) and customer, by revision too with GerarOSRev; 0 when none.
qint32 RetornaOSMatriz(const QString& Desenho, const QVariant& Cliente, const QString& Revisao);
// Hook 955 after the generation.
void ExecutaScriptAposGerarOS(qint32 NrPed);
// Hook 999 for an imported position: the script may change the order, the position, the step
// number and the day.
void ExecutaScriptPosicaoImportada(qint32& NrServ, qint32& NrPos, qint32& NrSeq, QVariant& Data, qint32 Auto);
// Hook 1000 after a sequence is made from an operation line of a sheet; TipoGrupo is the
// machine-group kind of the line's workstation when the caller knows it (else it is read).
void ExecutaScriptOperacaoImportada(qint32 Programa, const RecordsetPtr& Item, qint32 TipoGrupo = -1);
// Hook 1002 after a linked sequence is inserted.
void ExecutaScriptSequenciaImportada(qint32 NrServ, qint32 NrPos, qint32 NrSeq, const RecordsetPtr& Item);
// Stages, for the material line being written, the formula's result and parameter columns from
// the sheet line. A column the material lines lack is refused with a message (false).
bool CopiaCamposFormula(const Recordset& Linha);
// With PosicaoProgramadaGerarOS: marks the positions programmed and refreshes the purchase needs.
void NecComAoGerarOS(qint32 NrServ);
// The check of one order before an internal order takes it: told when the order is already linked
// to an internal-order line, or when none of its top positions has a registered product. Writes
// no order line.
void GeraItemOS(qint32 NrServ, qint32 NrPed);
// Renumbers the order's position paths (pMontaHierarquiaPosicao with OrdemPosicao).
void MontaHierarquiaPosicao(qint32 NrServ);
// Tempo of every sequence from its setup, the position's quantity and its unit time. Leaves the
// hourglass on for the caller to restore.
void RecalculaTempoSequenciasOS(qint32 NrServ);

inline bool VerificaProdutosInativos(qint32 NrPed)
{
    return ValidaProdutosInativosPedido(NrPed);
}
inline bool VerificaDataEntregaPedido(qint32 NrPed)
{
    return PedidoTemDataEntrega(NrPed);
}
inline bool TemItemEntregaVencida(qint32 NrPed)
{
    return PedidoTemItemAtrasado(NrPed);
}
inline bool ExecutaScript950(const QVariant& Cliente, qint32 NrPed)
{
    return ExecutaScriptAntesGerarOS(Cliente, NrPed);
}
inline void ExecutaScript955(qint32 NrPed)
{
    ExecutaScriptAposGerarOS(NrPed);
}
inline void ExecutaScript999(qint32& NrServ, qint32& NrPos, qint32& NrSeq, QVariant& Data, qint32 Auto)
{
    ExecutaScriptPosicaoImportada(NrServ, NrPos, NrSeq, Data, Auto);
}
inline void ExecutaScript1000(qint32 Programa, const RecordsetPtr& Item, qint32 TipoGrupo = -1)
{
    ExecutaScriptOperacaoImportada(Programa, Item, TipoGrupo);
}
inline void ExecutaScript1002(qint32 NrServ, qint32 NrPos, qint32 NrSeq, const RecordsetPtr& Item)
{
    ExecutaScriptSequenciaImportada(NrServ, NrPos, NrSeq, Item);
}
inline void CalculaQtdOSPorEstoque(qint32 NrPed)
{
    ReservaEstoquePedido(NrPed);
}
inline void MarcaComprometido(bool Inicio, qint32 NrServ)
{
    AdiaComprometidoOS(Inicio, NrServ);
}
inline qint32 PegaOSMatriz(const QString& Desenho, const QVariant& Cliente, const QString& Revisao)
{
    return RetornaOSMatriz(Desenho, Cliente, Revisao);
}
inline bool AplicaFormulaGrade(const Recordset& Linha)
{
    return CopiaCamposFormula(Linha);
}

// ---- Position support (file: ModuloOSPosicao.cpp)

// Quantities of the position's sub-tree and its sequences' times and released quantities.
void AtualizaQuantidadePosicao(qint32 Posicao);
double CalculaTempoPorPeca(double TempoPreparo, double TempoPorPeca, double Quantidade);
// Gives the positions without a number the next ones, in path order.
void NumeraAcabadas(qint32 NrServ);
bool PostoExpedicao(const QString& Posto);
// The machine-group kind of the workstation; 0 when it is not registered.
qint32 RetornaTipoGrupoPosto(const QString& Posto);
// The tree's image, 1 to 8.
int RetornaImagemPosicao(bool PosicaoTopo, bool MaterialCliente, bool ServicoTerceiro);
// The semi-finished and the service product of a drawing, found or created by the generation's
// product routines; empty when there is none.
QString getCodProSemi(const QVariant& Cliente, const QString& Desenho, const QString& Revisao, const QString& Descricao,
                      const QString& Unidade);
QString getCodProServico(const QVariant& Cliente, const QString& Desenho, const QString& Revisao,
                         const QString& Descricao, const QVariant& CodTrat, double Custo);
// A position with an outside service and no product gets its semi-finished product.
void AtualizaCodProSemiPosicao(qint32 Posicao);
// The same for every such position of the order.
void AtualizaCodProSemiOS(qint32 NrServ);
// The position's outside-service steps get their service products.
void AtualizaDesenhoProdutoServico(qint32 Posicao);
// The change log of a deleted position.
void GravaLogExclusaoPosicao(qint32 NrServ, qint32 Posicao, const QString& Tela);
// Whether the product is the product of the parent or of a position above it.
bool ProdutoEmPosicaoAcima(qint32 Pai, const QString& CodPro);

// Appends the standard routing to the end of the position's sequences (its steps, or a copy of
// its template position's sequences), planned evenly from today to the delivery date, then the
// position's statuses, links and marks. In the caller's transaction when one is open, else in its
// own; an error reaches the caller.
void InsereSequenciaPadrao(qint32 NrServ, qint32 Posicao, qint32 Rota, qint32 Funcionario, const QString& Status,
                           const QDateTime& Entrega, qint32 Intervalo);

inline bool VerificaReferenciaCircular(qint32 Pai, const QString& CodPro)
{
    return ProdutoEmPosicaoAcima(Pai, CodPro);
}
inline bool VerificaPostoExpedicao(const QString& Posto)
{
    return PostoExpedicao(Posto);
}

} // namespace ModuloOS
