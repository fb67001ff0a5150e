#pragma once
#include "masterdata/auxiliares/TipoStatusOrc.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

class ClsOrcItem;
class ContextoSistema;
class DBFunc;

// Quotes (CadOrcTez with its lines CadOrcTezItem): the freight and its spread over the lines, the
// percentages a line takes from its quote, the status catalogue and the four transitions. Every
// statement runs on the main data-access object; a database error reaches the caller.
namespace ModuloOrcamento {

// ---- Freight and percentages -------------------------------------------------------------------

// The quote's freight value at the quote decimals: 0 when the recipient pays, the special value
// when there is one, else the distance times the cost per km (twice when charged both ways).
double CalculaFrete(ContextoSistema& ctx, bool Frete, bool FreteEspecial, double VlrFreteEspecial,
                    double DistanciaFrete, double CustoKM, bool CobrarIdaVolta);
// Stores the current cost per km and the freight value it gives into the quote.
void AtualizaFreteOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez);
// Spreads the quote's freight over its open lines by unit cost and reprices them at their kept
// sale prices.
void RateiaFrete(ContextoSistema& ctx, qint32 AutoOrcTez);

// The percentages a line takes from its quote (company, payment term, customer, salesmen and
// parameters); Encontrado false when the quote is missing.
struct PercentuaisOrcamento {
    bool Encontrado = false;
    double PerICMS = 0;
    double PerComissao = 0;
    double PerPisCofins = 0;
    double PerIRPJCSLL = 0;
    double PerEncargosFin = 0;
    double PerGarantia = 0;
    double PerSeguro = 0; // by the freight payer: 0 when the recipient pays
};
PercentuaisOrcamento LePercentuais(ContextoSistema& ctx, qint32 AutoOrcTez);

// A line typed in by hand, numbered after the quote's last under a lock of the quote row; its
// key, 0 when the quote is missing.
qint32 AdicionaItemManual(ContextoSistema& ctx, qint32 AutoOrcTez, const QString& CodPro, const QString& Desenho,
                          const QString& Revisao, const QString& Descricao, double Qtd, double Custo);

// The number of a new quote: the highest plus one, taken under a lock that lasts until the
// caller's transaction ends, so two saves at once get two numbers. Call it inside a transaction.
qint32 ProximoNumeroOrcamento(DBFunc& db);

// ---- Revisions and duplicates ----------------------------------------------------------------

// A copy of the quote row and its lines, every value as stored (the creation stamp and user aside;
// the status when not 0). Duplicar: a new quote number under its lock, revision 0, issued today,
// current, with every quantity open again. The new key; 0 when the source is missing.
qint32 CopiaOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez, bool Duplicar, qint32 Situacao);
void CopiaItensOrcamento(ContextoSistema& ctx, qint32 AutoOrigem, qint32 AutoNovo, bool Duplicar);
// The next revision of the quote number in one transaction, under a lock of that number: the only
// current one. The new key; 0 after an error, which was reported.
qint32 GeraRevisaoOrcTez(ContextoSistema& ctx, qint32 AutoOrcTez, qint32 Orcamento, const QString& ObsRevisao,
                         qint32 Situacao);
// A new quote copied from this one in the Desenvolvimento status; 0 after an error.
qint32 DuplicaOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez);

// ---- An internal order from a quote ----------------------------------------------------------

// "Gerar Pedido": the minimum margin, the question, the prospect customer, hook 760, then the
// order, shown in the internal-order window. The new order number; 0 when none was made.
qint32 GeraPedidoOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez);
// The products of the lines, then in one transaction the approval and the order of the approved
// lines; the number, 0 when no order was made (an error was reported; nothing of it stays).
qint32 CriaPedidoOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez);
// Every line (and each outside-service component of a project line) registered as a finished
// product through the projects' registration; false at the first refusal, or without lines.
bool GravaProdutosOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez, bool Mensagem);

// ---- Value operations over the open lines (QtdEmAberto > 0), each in one transaction --------------

// Sale prices from the margins; false, with nothing kept, when a line's charges reach 100 %.
bool CalculaVlrVendaOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez);
// Costs of project lines, the percentages and the IPI rate reloaded, margins at the kept prices;
// then the freight recomputed and spread.
void AtualizaValoresOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez);
// The margins moved so that they give the kept sale prices (the negotiation first).
void MantemValorVenda(ContextoSistema& ctx, qint32 AutoOrcTez);
// The sale prices scaled so that the open total reaches Valor (0 when the open total is 0).
void DefineValorTotal(ContextoSistema& ctx, qint32 AutoOrcTez, double Valor);
// The sale prices lowered by the percentage; false, with nothing changed, outside 0..100.
bool AplicaDesconto(ContextoSistema& ctx, qint32 AutoOrcTez, double Percentual);
// True when no open line sells below the minimum margin; otherwise the box naming them (also in
// the user's information log).
bool ValidaMargemMinima(ContextoSistema& ctx, qint32 AutoOrcTez);
// The IPI rate of a fiscal class; Null when the class has none or does not exist.
QVariant PerIPIClasseFiscal(ContextoSistema& ctx, const QString& CodClaFis);

// ---- Statuses ----------------------------------------------------------------------------------

// The status types this system gives a meaning to (TipoStatusOrc, by the names the quote code
// calls them).
enum TipoStatusOrcamento {
    StatusDesenvolvimento = TipoStatusOrc::Desenvolvimento,
    StatusAprovado = TipoStatusOrc::Aprovado,
    StatusReprovado = TipoStatusOrc::Reprovado,
    StatusEnviado = TipoStatusOrc::Enviado,
    StatusEmEspera = TipoStatusOrc::EmEspera,
    StatusCancelado = TipoStatusOrc::Cancelado,
};

// The first status of the type by pipeline order, from a cache re-read after 60 seconds of the
// context's clock (or when asked, or while no Desenvolvimento status was found); 0 for another
// type or a type without a status.
qint32 RetornaStatusOrcamento(ContextoSistema& ctx, int Tipo, bool Recarregar = false);
// The type of a status, 0 when it does not exist.
int RetornaTipoStatus(ContextoSistema& ctx, qint32 IdCadStatusOrc);
// True when every type has a status; else the error box naming the missing ones.
bool ValidaStatusCadastrados(ContextoSistema& ctx);

// The transitions: one statement on the quote row and, when it ran, one on the lines with open
// quantity. Approval, rejection and cancellation answer the line statement's success.
// An approved quote is final: marking it sent leaves it as it is, and the answer is false (also
// after a failed statement); true when the quote is now sent.
bool MarcaOrcamentoEnviado(ContextoSistema& ctx, qint32 AutoOrcTez);
bool AprovaOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez, bool AlteraSituacao);
bool ReprovaOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez, bool AlteraSituacao);
bool CancelaOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez, bool AlteraSituacao);

} // namespace ModuloOrcamento
