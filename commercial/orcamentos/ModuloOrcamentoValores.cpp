// The value operations of a quote: every open line repriced at once. Each runs in one transaction,
// so a failure part-way leaves every line as it was.
#include "commercial/orcamentos/ClsOrcItem.h"
#include "commercial/orcamentos/ModuloOrcamento.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/ValorDecimal.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralRotinas.h"

#include <functional>

namespace ModuloOrcamento {

namespace {

using D = ValorDecimal;

// The open lines of the quote in item order: key and the columns asked for.
QVector<QVector<QVariant>> LinhasAbertas(DBFunc& db, qint32 AutoOrcTez, const QString& colunas)
{
    // The key is always column 0, so the requested columns start at index 1. The result is held in
    // memory, so the callers can update the lines while they loop over it.
    return db.ConsultaLinhas(QStringLiteral("SELECT auto%1 FROM cadorctezitem WHERE autoorctez = ? AND qtdemaberto > 0"
                                            " ORDER BY item, auto")
                                 .arg(colunas.isEmpty() ? QString() : QStringLiteral(", ") + colunas),
                             {AutoOrcTez});
}

// Loads the line, prices it at its kept sale price and saves it.
void Reprecifica(ContextoSistema& ctx, qint32 autoItem)
{
    // The line is loaded from the database, so callers must have written their new price or
    // percentages before calling this; a change made afterwards would not be in the margin.
    ClsOrcItem item(ctx);
    item.CarregaDados(autoItem);
    item.CalculaMargem();
    item.Salva();
}

// The sale prices scaled by k, rounded at the quote decimals.
void EscalaPrecos(ContextoSistema& ctx, qint32 AutoOrcTez, const std::function<D(const D& soma)>& fator)
{
    // All lines are read before the first update, so the total given to fator comes from the old
    // prices throughout. The caller supplies just the factor; the transaction, rounding and
    // repricing are here.
    DBFunc& db = ctx.BancoPrincipal();
    GuardaTransacao transacao(db);
    const QVector<QVector<QVariant>> linhas = LinhasAbertas(db, AutoOrcTez, QStringLiteral("qtdemaberto, vlrvenda"));
    D soma;
    for (const QVector<QVariant>& l : linhas)
        soma += D::De(RetornaNumero(l[1])) * D::De(RetornaNumero(l[2]));
    // With a total of 0, fator is not called, which spares DefineValorTotal a division by zero.
    const D k = soma.Zero() ? D(0) : fator(soma);
    const int casas = ctx.CasasDecimaisOrc;
    for (const QVector<QVariant>& l : linhas) {
        const qint32 autoItem = static_cast<qint32>(RetornaNumero(l[0]));
        // Rounding is per unit price, so the new total can miss the target slightly. With 2
        // decimals, 3 units at 10.00 and a target of 20 give 10 * 20/30 = 6.67 and a total of
        // 20.01.
        const double venda = (D::De(RetornaNumero(l[2])) * k).Arredonda(casas).ParaDouble();
        db.ExecutaInstrucao(QStringLiteral("UPDATE cadorctezitem SET vlrvenda = ? WHERE auto = ?"), {venda, autoItem},
                            false)
            .ValorOuLanca();
        Reprecifica(ctx, autoItem);
    }
    transacao.Confirma();
}

} // namespace

// A blank code returns an empty QVariant without a query. A class whose rate is NULL is filtered
// out and counts as not found, while a rate of 0 is a real value and is returned.
QVariant PerIPIClasseFiscal(ContextoSistema& ctx, const QString& CodClaFis)
{
    if (CodClaFis.trimmed().isEmpty())
        return {};
    return ctx.BancoPrincipal()
        .ConsultaValor(QStringLiteral("SELECT aliqipi FROM cadclafis WHERE codigo = ? AND aliqipi IS NOT NULL"),
                       {CodClaFis}, false)
        .ValorOuLanca();
}

// Works out the sale price of each open line with CalculaPreco, unlike Reprecifica, which keeps
// the price and works out the margin. One line without a price returns before Confirma, so lines
// already saved in this loop are undone as well.
bool CalculaVlrVendaOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez)
{
    DBFunc& db = ctx.BancoPrincipal();
    GuardaTransacao transacao(db);
    for (const QVector<QVariant>& l : LinhasAbertas(db, AutoOrcTez, QString())) {
        ClsOrcItem item(ctx);
        item.CarregaDados(static_cast<qint32>(RetornaNumero(l[0])));
        // A line whose charges reach 100 % has no price: its message was shown, nothing is kept.
        if (!item.CalculaPreco())
            return false;
        item.Salva();
    }
    return transacao.Confirma();
}

// Brings the open lines up to the current costs and percentages of the quote while keeping their
// sale prices, so it is the margin that moves. When LePercentuais finds nothing, the lines keep
// their cost and percentages and are just recalculated before the freight steps.
void AtualizaValoresOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez)
{
    const PercentuaisOrcamento p = LePercentuais(ctx, AutoOrcTez);
    DBFunc& db = ctx.BancoPrincipal();
    GuardaTransacao transacao(db);
    for (const QVector<QVariant>& l : LinhasAbertas(db, AutoOrcTez, QStringLiteral("manual, id_proorc, codclafis"))) {
        const qint32 autoItem = static_cast<qint32>(RetornaNumero(l[0]));
        if (p.Encontrado) {
            // A line marked manual keeps the cost typed into it; the others take the current unit
            // cost of their project line.
            if (RetornaNumero(l[1]) == 0) {
                const QVariant custo =
                    db.ConsultaValor(QStringLiteral("SELECT GET_CUSTO_UNIT_PROORC(?)"), {l[2]}, false).ValorOuLanca();
                db.ExecutaInstrucao(QStringLiteral("UPDATE cadorctezitem SET custo = ? WHERE auto = ?"),
                                    {RetornaNumero(custo), autoItem}, false)
                    .ValorOuLanca();
            }
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadorctezitem SET pericms = ?, percomissao = ?,"
                                               " perpiscofins = ?, perirpjcsll = ?, perencargosfin = ?,"
                                               " pergarantia = ?, perseguro = ? WHERE auto = ?"),
                                {p.PerICMS, p.PerComissao, p.PerPisCofins, p.PerIRPJCSLL, p.PerEncargosFin,
                                 p.PerGarantia, p.PerSeguro, autoItem},
                                false)
                .ValorOuLanca();
            const QVariant ipi = PerIPIClasseFiscal(ctx, RuntimeVB::TextoDe(l[3]));
            // Without a rate for the fiscal class, the line keeps the IPI it already has.
            if (!RuntimeVB::IsNull(ipi))
                db.ExecutaInstrucao(QStringLiteral("UPDATE cadorctezitem SET peripi = ? WHERE auto = ?"),
                                    {RetornaNumero(ipi), autoItem}, false)
                    .ValorOuLanca();
        }
        Reprecifica(ctx, autoItem);
    }
    // The freight steps wait until the loop has saved all the lines, and the apportioning follows
    // the freight update. Both are inside the transaction, so a failure here also undoes the
    // repricing.
    AtualizaFreteOrcamento(ctx, AutoOrcTez);
    RateiaFrete(ctx, AutoOrcTez);
    transacao.Confirma();
}

// Keeps the sale price and changes the planned margin and the negotiation allowance until their
// sum equals the margin the line really has.
void MantemValorVenda(ContextoSistema& ctx, qint32 AutoOrcTez)
{
    DBFunc& db = ctx.BancoPrincipal();
    GuardaTransacao transacao(db);
    for (const QVector<QVariant>& l :
         LinhasAbertas(db, AutoOrcTez, QStringLiteral("permargemprog, pernegociacao, margem"))) {
        D prog = D::De(RetornaNumero(l[1]));
        D neg = D::De(RetornaNumero(l[2]));
        const D margem = D::De(RetornaNumero(l[3]));
        // d is how far the two percentages exceed the real margin. With 20 planned and 5 for
        // negotiation, a margin of 30 gives d = -5 and raises negotiation to 10. A margin of 22
        // gives d = 3 and lowers it to 2. A margin of 18 gives d = 7: negotiation drops to 0 and
        // the remaining 2 come off the plan, leaving 18.
        const D d = prog + neg - margem;
        // A line that already agrees is neither written nor repriced.
        if (d.Zero())
            continue;
        if (d < D(0))
            neg = neg - d;
        else if (d < neg)
            neg = neg - d;
        else {
            prog = prog - (d - neg);
            neg = D(0);
        }
        const qint32 autoItem = static_cast<qint32>(RetornaNumero(l[0]));
        db.ExecutaInstrucao(
              QStringLiteral("UPDATE cadorctezitem SET permargemprog = ?, pernegociacao = ? WHERE auto = ?"),
              {prog.Arredonda(3).ParaDouble(), neg.Arredonda(3).ParaDouble(), autoItem}, false)
            .ValorOuLanca();
        Reprecifica(ctx, autoItem);
    }
    transacao.Confirma();
}

// The target covers the open lines alone, as EscalaPrecos sums and changes no others. Capturing
// alvo by reference is fine because the factor is used before EscalaPrecos returns.
void DefineValorTotal(ContextoSistema& ctx, qint32 AutoOrcTez, double Valor)
{
    const D alvo = D::De(Valor);
    EscalaPrecos(ctx, AutoOrcTez, [&alvo](const D& soma) { return alvo / soma; });
}

// A percentage outside 0 to 100 is refused before any line is read. A discount of 10 gives a
// factor of 0.9, so 50.00 becomes 45.00; 100 brings the prices to 0. The discount acts on the
// stored prices, so applying 10 twice takes 50.00 to 40.50.
bool AplicaDesconto(ContextoSistema& ctx, qint32 AutoOrcTez, double Percentual)
{
    if (Percentual < 0 || Percentual > 100)
        return false;
    const D p = D::De(Percentual);
    EscalaPrecos(ctx, AutoOrcTez, [&p](const D&) { return (D(100) - p) / D(100); });
    return true;
}

// Answers true when no open line is below the minimum margin; otherwise it shows and logs the
// offending lines and answers false. It changes nothing in the quote.
bool ValidaMargemMinima(ContextoSistema& ctx, qint32 AutoOrcTez)
{
    DBFunc& db = ctx.BancoPrincipal();
    double minima = 0;
    bool ignoraCustoZero = false;
    const QVector<QVector<QVariant>> orc = db.ConsultaLinhas(
        QStringLiteral("SELECT o.usarmargemminima, o.margemminima, c.margemminfichatecnica FROM cadorctez o"
                       " LEFT JOIN cadcli c ON c.codicli = o.cliente WHERE o.auto = ?"),
        {AutoOrcTez});
    if (!orc.isEmpty()) {
        // The quote's own minimum applies when usarmargemminima is set, even if it is lower than
        // the customer's; otherwise the customer's value is used.
        minima = RetornaNumero(orc[0][0]) != 0 ? RetornaNumero(orc[0][1]) : RetornaNumero(orc[0][2]);
        ignoraCustoZero =
            RetornaNumero(LeParametroTez(ctx, QStringLiteral("ValidaMargemIgCustoZero"), QStringLiteral("0"))) != 0;
    }
    // The comparison is strict, so a margin equal to the minimum passes. A line with no margin
    // counts as 0: it passes a minimum of 0 and fails a minimum of 5. With ValidaMargemIgCustoZero
    // set, lines whose cost is not above 0 are left out.
    const QVector<QVector<QVariant>> abaixo = db.ConsultaLinhas(
        QStringLiteral("SELECT item, desenho, margem FROM cadorctezitem WHERE autoorctez = ? AND qtdemaberto > 0"
                       " AND coalesce(margem, 0) < ?%1 ORDER BY item, auto")
            .arg(ignoraCustoZero ? QStringLiteral(" AND custo > 0") : QString()),
        {AutoOrcTez, minima});
    if (abaixo.isEmpty())
        return true;
    QString texto = QStringLiteral("Não é permitido itens com margem inferior a ") + RuntimeVB::CStr(minima)
        + QStringLiteral("\nos seguintes itens estão com margem inferior:\n");
    for (const QVector<QVariant>& l : abaixo)
        texto += QStringLiteral("%1 - Desenho : %2, Margem: %3\n")
                     .arg(RuntimeVB::TextoDe(l[0]), RuntimeVB::TextoDe(l[1]), RuntimeVB::CStr(RetornaNumero(l[2])));
    // The dialog is optional, but the log entry and the refusal are not: without ctx.dialogos the
    // answer is still false.
    if (ctx.dialogos)
        ctx.dialogos->Mensagem(texto, Dialogos::Icone::Critico, QStringLiteral("Validação de margem minima"));
    LogSistema(ctx, texto);
    return false;
}

} // namespace ModuloOrcamento
