// The situations of a service order: conclude, reopen, cancel, return to production, and what
// they do to positions, sequences, executions, the internal order, purchase needs and the
// shop floor's load queue.
#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "serviceorders/modulo/ApoioModuloOS.h"
#include "serviceorders/modulo/ApoioServicosOS.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/SituacaoOS.h"

namespace ModuloOS {

using namespace Apoio;

namespace {

// Subquery with one placeholder for the order number. Whoever embeds it must bind NrServ at the
// matching place in the argument list.
const QString kSeqDaOS = QStringLiteral("SELECT auto FROM cadseq WHERE nrserv = ?");

// A raised error ends the routine: inside the caller's transaction it goes on to the caller,
// otherwise to the central error report.
void RelataErro(ContextoSistema& ctx, const QString& rotina)
{
    DBFunc& db = Banco(ctx);
    // The bare throw passes on the exception being handled, so this function may only be called
    // from inside a catch block. Outside one, the throw would end the program.
    if (db.TransacaoAtiva())
        throw;
    TrataErro(db.Contexto(), rotina, &db);
}

} // namespace

// Concludes the order. With AlteraSituacao false everything is closed and totalled just the same,
// but the order's situacao column stays as it is.
void FechaOS(ContextoSistema& ctx, qint32 NrServ, bool AlteraSituacao)
{
    Ampulheta ampulheta;
    // Executions and steps are closed before the totals further down are taken, so the GET_
    // functions run on the finished state of the order.
    Executa(ctx,
            QStringLiteral("UPDATE cadexe SET fim = getdate(), executando = 0"
                           " WHERE executando = 1 AND programa IN (")
                + kSeqDaOS + QStringLiteral(")"),
            {NrServ});
    Executa(ctx, QStringLiteral("UPDATE cadpos SET concluido = 1 WHERE nrserv = ?"), {NrServ});
    Executa(ctx, QStringLiteral("UPDATE cadseq SET concluido = 1, status = 'EX' WHERE nrserv = ?"), {NrServ});
    // 'O' is the mark IniciaApontamentosOS puts on a step when it opens an execution. Steps with
    // another mark, or none, keep it.
    Executa(ctx, QStringLiteral("UPDATE cadseq SET apont2 = 'X' WHERE nrserv = ? AND apont2 = 'O'"), {NrServ});
    // The placeholder takes either the whole assignment with its trailing comma or an empty
    // string, so the SET list stays valid in both cases.
    Executa(ctx,
            QStringLiteral("UPDATE cados SET %1lbfat = 0, valorprogramado = GET_CUSTO_PROGRAMADO(nrserv),"
                           " valorexecutado = GET_CUSTO_EXECUTADO(nrserv),"
                           " tempoprogramado = GET_TEMPO_PROGRAMADO(nrserv),"
                           " tempoexecutado = GET_TEMPO_EXECUTADO(nrserv),"
                           " concluidaem = getdate(), dataconclusao = date_trunc('day', getdate())"
                           " WHERE nrserv = ?")
                .arg(AlteraSituacao ? QStringLiteral("situacao = %1, ").arg(SituacaoOS::Concluida) : QString()),
            {NrServ});
    // A planning order is not the order that fulfils an internal order line. It stamps the
    // internal orders that name it in nrservpcp and leaves line situations alone; the other kind
    // concludes its own lines.
    const bool planejamento =
        Valor(ctx, QStringLiteral("SELECT coalesce(os_pcp, 0) FROM cados WHERE nrserv = ?"), {NrServ}).toInt() != 0;
    if (planejamento) {
        // the server's date and time to the minute, as the text the planning screens compare
        const QString agora = Banco(ctx).DataHora().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        // The text has no seconds, so a conclusion at 14:37:52 is stored as 14:37:00. The same
        // value goes to the internal orders and, as earliest start, to the service orders of their
        // lines, so the two match exactly.
        Executa(ctx, QStringLiteral("UPDATE cadped SET pcp_concluidaem = ?::timestamp WHERE nrservpcp = ?"),
                {agora, NrServ});
        Executa(ctx,
                QStringLiteral("UPDATE cados SET datainiciominimo = ?::timestamp WHERE nrserv IN"
                               " (SELECT i.nrserv FROM cadpeditem i JOIN cadped p ON p.nrped = i.nrped"
                               "  WHERE p.nrservpcp = ?)"),
                {agora, NrServ});
    } else {
        // The line must leave situacao 0 before the internal order is recalculated, because
        // AtualizaSituacaoPedido stops as long as it counts one open line.
        Executa(ctx, QStringLiteral("UPDATE cadpeditem SET situacao = 1 WHERE nrserv = ?"), {NrServ});
        AtualizaSituacaoPedido(ctx, RetornaPedidoOS(ctx, NrServ));
    }
    RetiraFilaCarga(ctx, NrServ);
}

// Puts the internal order and its lines back to open and refreshes the statuses of the steps. This
// function itself writes nothing to cados, so the order's own situacao is not set here.
void ReabreOS(ContextoSistema& ctx, qint32 NrServ)
{
    try {
        const bool porQuantidade = UsaQtdAponOS(ctx, NrServ);
        Executa(ctx, QStringLiteral("UPDATE cadpeditem SET situacao = 0 WHERE nrserv = ?"), {NrServ});
        // Reaches each internal order that has a line for this service order, unlike
        // RetornaPedidoOS, which picks only the first.
        Executa(ctx,
                QStringLiteral("UPDATE cadped SET situacao = 0"
                               " WHERE nrped IN (SELECT nrped FROM cadpeditem WHERE nrserv = ?)"),
                {NrServ});
        // every position of the order, in one pass
        AtualizaStatusSequenciasOS(ctx, NrServ, porQuantidade);
    } catch (...) {
        RelataErro(ctx, QString());
    }
}

// Brings an order back to production: reopens its internal order, refreshes step statuses and
// purchase needs, reschedules the steps and, if so configured, starts the executions. Errors
// follow the rule of RelataErro.
void VoltaPraProducaoOS(ContextoSistema& ctx, qint32 NrServ)
{
    try {
        DBFunc& db = Banco(ctx);
        const bool porQuantidade = UsaQtdAponOS(ctx, NrServ);
        // Rows already at 0 are not rewritten. A null situacao does not satisfy the comparison
        // either and stays null, whereas ReabreOS sets it to 0.
        Executa(ctx, QStringLiteral("UPDATE cadpeditem SET situacao = 0 WHERE nrserv = ? AND situacao <> 0"), {NrServ});
        Executa(ctx,
                QStringLiteral("UPDATE cadped SET situacao = 0 WHERE situacao <> 0"
                               " AND nrped IN (SELECT nrped FROM cadpeditem WHERE nrserv = ?)"),
                {NrServ});
        AtualizaStatusSequenciasOS(ctx, NrServ, porQuantidade);
        NecComOSEmProducao(ctx, NrServ);
        const auto os = db.ConsultaArray(QStringLiteral("SELECT dtentr, empresa, responsavel, coalesce(ossemprog, 0)"
                                                        " FROM cados WHERE nrserv = ?"),
                                         {NrServ})
                            .ValorOuLanca();
        // The result is indexed by column, so an empty first column means the order has no row.
        // The routine then ends without rescheduling, and the updates already made above stay.
        if (os.isEmpty() || os[0].isEmpty())
            return;
        // Rescheduling comes before the executions are opened. An order without a delivery date
        // passes an invalid QDate here.
        ReprogramaSequenciasOS(ctx, NrServ, os[0][0].toDate(), false);
        if (Ligado(ctx, QStringLiteral("ApontEsp")))
            IniciaApontamentosOS(ctx, NrServ, os[1][0].toInt(), os[2][0], os[3][0].toInt() != 0);
    } catch (...) {
        RelataErro(ctx, QStringLiteral("ModuloOS.VoltaPraProducaoOS"));
    }
}

// Cancels the order with its executions, open purchase needs, internal order lines and load queue.
// It opens no transaction and catches nothing, so a caller that needs all of it or none must
// supply the transaction and will receive any exception thrown on the way.
void CancelaOS(ContextoSistema& ctx, qint32 NrServ, bool AlteraSituacao, const QString& Motivo)
{
    const bool necCom = Ligado(ctx, QStringLiteral("AutoGeraNecCom"));
    const bool necComServ = Ligado(ctx, QStringLiteral("AutoGeraNecComServ"));

    // the last step of the top positions, when it runs on an outside service: its open execution
    // is closed and its expedition bookings go
    const QVariant ultima = Valor(ctx,
                                  QStringLiteral("SELECT s.auto FROM cadseq s JOIN cadpos p ON p.auto = s.posicao"
                                                 " WHERE p.nrserv = ? AND p.pai = 0"
                                                 " ORDER BY s.sequencia DESC, s.auto DESC LIMIT 1"),
                                  {NrServ});
    // Three things must hold: a last step was found, BuscaPostoPadrao returns a workplace for 3
    // and this order, and that step has an execution running. Otherwise the expedition rows of the
    // step are left in place.
    if (!ultima.isNull() && !BuscaPostoPadrao(ctx, 3, NrServ).isEmpty()
        && Valor(ctx, QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadexe WHERE programa = ? AND executando = 1)"),
                 {ultima})
               .toBool()) {
        Executa(
            ctx,
            QStringLiteral("UPDATE cadexe SET executando = 0, fim = getdate() WHERE programa = ? AND executando = 1"),
            {ultima});
        Executa(ctx, QStringLiteral("DELETE FROM cadexp WHERE autoseq = ?"), {ultima});
    }
    // Only needs not yet tied to a purchase order are removed. Those with idpedcom filled remain,
    // and TemPedidoCompraOS is the check that detects them beforehand.
    if (necComServ)
        Executa(ctx,
                QStringLiteral("DELETE FROM cadneccom WHERE idpedcom IS NULL AND programa IN (") + kSeqDaOS
                    + QStringLiteral(")"),
                {NrServ});
    if (necCom)
        Executa(
            ctx,
            QStringLiteral("DELETE FROM cadneccom WHERE idpedcom IS NULL AND autoositem IN"
                           " (SELECT i.auto FROM cadositem i JOIN cadpos p ON p.auto = i.autopos WHERE p.nrserv = ?)"),
            {NrServ});
    // Unlike the conclusion in FechaOS, this also requires fim to be null, so an end time already
    // recorded is not overwritten. The execution closed above for the last step no longer matches.
    Executa(ctx,
            QStringLiteral("UPDATE cadexe SET fim = getdate(), executando = 0"
                           " WHERE fim IS NULL AND executando = 1 AND programa IN (")
                + kSeqDaOS + QStringLiteral(")"),
            {NrServ});
    Executa(ctx, QStringLiteral("UPDATE cadseq SET apont2 = 'X' WHERE nrserv = ? AND apont2 = 'O'"), {NrServ});
    if (AlteraSituacao)
        Executa(ctx, QStringLiteral("UPDATE cados SET situacao = ? WHERE nrserv = ?"), {SituacaoOS::Cancelada, NrServ});
    // The reason is appended to the existing text: "Urgente" with the reason "sem material"
    // becomes "Urgente Cancelado: sem material". The coalesce matters because joining text to a
    // null would give null and lose the reason.
    if (!Motivo.isEmpty())
        Executa(
            ctx,
            QStringLiteral("UPDATE cados SET obs = coalesce(obs, '') || ' Cancelado: ' || ?::text WHERE nrserv = ?"),
            {Motivo, NrServ});
    // The lines must carry 2 before the recalculation that follows, which compares the cancelled
    // count with the total. nrserv is kept on the line, so RetornaPedidoOS can still find the
    // internal order through it.
    Executa(ctx, QStringLiteral("UPDATE cadpeditem SET situacao = 2, autopedven = NULL WHERE nrserv = ?"), {NrServ});
    AtualizaSituacaoPedido(ctx, RetornaPedidoOS(ctx, NrServ));
    // Taken after the executions were closed above. Unlike FechaOS, only the two cost columns are
    // refreshed, not the times or the conclusion dates.
    Executa(ctx,
            QStringLiteral("UPDATE cados SET valorprogramado = GET_CUSTO_PROGRAMADO(nrserv),"
                           " valorexecutado = GET_CUSTO_EXECUTADO(nrserv) WHERE nrserv = ?"),
            {NrServ});
    const auto solicitacoes =
        Banco(ctx)
            .ConsultaArray(QStringLiteral("SELECT auto FROM cadsolrnc WHERE nrservrnc = ? ORDER BY auto"), {NrServ})
            .ValorOuLanca();
    // The outer list holds columns and may be empty, so it is tested before its first column is
    // read. Each rework request linked to this order is then concluded one at a time, which also
    // updates the marks of its position.
    if (!solicitacoes.isEmpty())
        for (const QVariant& s : solicitacoes[0])
            ConcluiSolicitacaoRNC(ctx, s.toInt());
    RetiraFilaCarga(ctx, NrServ);
}

// The first delete finds its rows through the order's steps, so it must run while those steps
// still exist in cadseq. The second goes by order number. Running it again for the same order just
// deletes nothing.
void RetiraFilaCarga(ContextoSistema& ctx, qint32 NrServ)
{
    Executa(ctx, QStringLiteral("DELETE FROM cadprogcarga WHERE seqauto IN (") + kSeqDaOS + QStringLiteral(")"),
            {NrServ});
    Executa(ctx, QStringLiteral("DELETE FROM cadfilacarga WHERE nrserv = ?"), {NrServ});
}

// Tells whether some step of the order has an execution running. Outside a transaction a failed
// query is reported and answered with false as well, so false alone does not prove that nothing is
// running.
bool TemExecucaoAbertaOS(ContextoSistema& ctx, qint32 NrServ)
{
    try {
        return Banco(ctx)
            .ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadexe e JOIN cadseq s ON s.auto = e.programa"
                                          " WHERE s.nrserv = ? AND e.executando = 1)"),
                           {NrServ})
            .ValorOuLanca()
            .toBool();
    } catch (...) {
        RelataErro(ctx, QString());
        return false;
    }
}

// Returns true when a purchase order is tied to the service order. The checks run from materials
// to services to direct purchase links, and the first hit decides the text; the later ones are not
// queried.
bool TemPedidoCompraOS(ContextoSistema& ctx, qint32 NrServ, bool MostraMensagem)
{
    DBFunc& db = Banco(ctx);
    const QString numero = QString::number(NrServ);
    const QString itensDaOS = QStringLiteral(
        "SELECT i.auto FROM cadositem i JOIN cadpos p ON p.auto = i.autopos WHERE p.nrserv = ?");
    // Each of the first two checks counts only when its parameter is on, since those parameters
    // govern the needs in cadneccom. The third binds the order twice, as text for nros and as a
    // number for the item subquery, in that order.
    QString achado;
    if (Ligado(ctx, QStringLiteral("AutoGeraNecCom"))
        && db.ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadneccom WHERE idpedcom IS NOT NULL"
                                           " AND autoositem IN (")
                                + itensDaOS + QStringLiteral("))"),
                            {NrServ})
               .ValorOuLanca()
               .toBool())
        achado = QStringLiteral("Não é possivel cancelar a O.S. ") + numero
            + QStringLiteral(", existem materiais com pedido de compra, cancele os pedidos de compras para poder "
                             "cancelar a O.S.");
    else if (Ligado(ctx, QStringLiteral("AutoGeraNecComServ"))
             && db.ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadneccom WHERE idpedcom IS NOT NULL"
                                                " AND programa IN (")
                                     + kSeqDaOS + QStringLiteral("))"),
                                 {NrServ})
                    .ValorOuLanca()
                    .toBool())
        achado = QStringLiteral("Não é possivel excluir a O.S. ") + numero
            + QStringLiteral(", existem serviços com pedido de compra, cancele os pedidos de compras para poder "
                             "cancelar a O.S.");
    else if (LeParametro(db.Contexto(), QStringLiteral("Empresa"), QStringLiteral("0")).toString().trimmed()
                 == QLatin1String("133")
             && db.ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadcom WHERE nros = ?"
                                                " OR idcadositem IN (")
                                     + itensDaOS + QStringLiteral("))"),
                                 {numero, NrServ})
                    .ValorOuLanca()
                    .toBool())
        achado = QStringLiteral("Não é possivel excluir a O.S. ") + numero
            + QStringLiteral(", existem Pedido de Compra ligados a ele, cancele os pedidos de compras para poder "
                             "cancelar a O.S.");
    if (achado.isEmpty())
        return false;
    // The flag only chooses between showing the text and writing it to the log. The result is true
    // in both cases.
    if (MostraMensagem)
        Mensagem(ctx, achado, Dialogos::Icone::Informacao);
    else
        LogSistema(db.Contexto(), achado);
    return true;
}

// Recalculates the billed quantities of an internal order and closes it once no line is open. It
// never reopens one; ReabreOS and VoltaPraProducaoOS do that directly.
void AtualizaSituacaoPedido(ContextoSistema& ctx, qint32 NrPed)
{
    DBFunc& db = Banco(ctx);
    // The EXISTS limits the update to lines with billing rows. A line without them keeps its
    // qtdfat instead of having it set to zero by the coalesce.
    Executa(ctx,
            QStringLiteral("UPDATE cadpeditem i SET qtdfat = (SELECT coalesce(sum(f.quant), 0) FROM cadfattez f"
                           " WHERE f.autopeditem = i.auto)"
                           " WHERE i.nrped = ? AND EXISTS (SELECT 1 FROM cadfattez f WHERE f.autopeditem = i.auto)"),
            {NrPed});
    // An aggregate without GROUP BY yields one row even when no line matches, so the three values
    // can be read without testing for an empty result.
    const auto n = db.ConsultaArray(QStringLiteral("SELECT count(*), count(*) FILTER (WHERE situacao = 0),"
                                                   " count(*) FILTER (WHERE situacao = 2)"
                                                   " FROM cadpeditem WHERE nrped = ?"),
                                    {NrPed})
                       .ValorOuLanca();
    const qint64 linhas = n[0][0].toLongLong(), abertas = n[1][0].toLongLong(), canceladas = n[2][0].toLongLong();
    // The zero count also covers NrPed 0, which RetornaPedidoOS gives for a service order without
    // an internal order line. Without this test, 0 lines and 0 cancelled would be equal and the
    // order would count as cancelled.
    if (linhas == 0 || abertas > 0)
        return;
    // Three lines, all cancelled, give 2. Two cancelled and one concluded give 1.
    const int situacao = linhas == canceladas ? 2 : 1;
    // A cancelled internal order is never changed here, and one already in the target situation
    // keeps its original conclusion dates. IS DISTINCT FROM lets a null situacao through, which <>
    // would exclude.
    Executa(ctx,
            QStringLiteral("UPDATE cadped SET situacao = ?, dataconclusao = date_trunc('day', getdate()),"
                           " concluidoem = getdate()"
                           " WHERE nrped = ? AND situacao IS DISTINCT FROM 2 AND situacao IS DISTINCT FROM ?"),
            {situacao, NrPed, situacao});
}

// When several lines name the service order, the one with the lowest auto decides. With no line
// the empty value converts to 0.
qint32 RetornaPedidoOS(ContextoSistema& ctx, qint32 NrServ)
{
    return Banco(ctx)
        .ConsultaValor(QStringLiteral("SELECT nrped FROM cadpeditem WHERE nrserv = ? ORDER BY auto LIMIT 1"), {NrServ})
        .ValorOuLanca()
        .toInt();
}

// Concludes one rework request and clears the marks on its position once no other request there
// still justifies them.
void ConcluiSolicitacaoRNC(ContextoSistema& ctx, qint32 Auto)
{
    const QVariant posicao = Valor(
        ctx,
        QStringLiteral("SELECT s.posicao FROM cadsolrnc r JOIN cadseq s ON s.auto = r.programa"
                       " WHERE r.auto = ?"),
        {Auto});
    // Must be written before the marks are tested below. Otherwise this request would still count
    // as pending and keep comsolrnc set on its own position.
    Executa(ctx, QStringLiteral("UPDATE cadsolrnc SET situacao = 1, dataacaocorretiva = getdate() WHERE auto = ?"),
            {Auto});
    // A request whose programa matches no step has no position to update, but it has been
    // concluded all the same.
    if (posicao.isNull())
        return;
    // The situation is filled in as text and the position is bound twice, once for the row to
    // update and once inside the subquery. With two requests at 0 on one position, concluding the
    // first leaves comsolrnc set and concluding the second clears it.
    const QString restante = QStringLiteral("NOT EXISTS (SELECT 1 FROM cadsolrnc r JOIN cadseq s ON s.auto = r.programa"
                                            " WHERE s.posicao = ? AND r.situacao = %1)");
    Executa(ctx, QStringLiteral("UPDATE cadpos SET comsolrnc = 0 WHERE auto = ? AND ") + restante.arg(0),
            {posicao, posicao});
    // comrnc depends on requests at situation 2, so it can stay set after comsolrnc has been
    // cleared, and the reverse.
    Executa(ctx, QStringLiteral("UPDATE cadpos SET comrnc = 0 WHERE auto = ? AND ") + restante.arg(2),
            {posicao, posicao});
}

// Opens an execution on the first step of each position and releases the step after it. With
// OSSemProg each position first receives a step of its own to run.
void IniciaApontamentosOS(ContextoSistema& ctx, qint32 NrServ, qint32 Empresa, const QVariant& Responsavel,
                          bool OSSemProg)
{
    DBFunc& db = Banco(ctx);
    const auto posicoes =
        db.ConsultaArray(QStringLiteral("SELECT posicao FROM cadpos WHERE nrserv = ? ORDER BY pai, auto"), {NrServ})
            .ValorOuLanca();
    if (posicoes.isEmpty() || posicoes[0].isEmpty()) {
        Mensagem(ctx, QStringLiteral("Não foi possivel encontrar a posições, processo de inicio cancelado"),
                 Dialogos::Icone::Critico);
        return;
    }
    const QDate hoje = ctx.relogio->Hoje();
    // Looked up once for all positions, and only when steps are to be created. An empty answer is
    // stored as a null workplace.
    const QString postoProgramacao = OSSemProg ? BuscaPostoPadrao(ctx, 4, NrServ) : QString();
    for (const QVariant& posicao : posicoes[0]) {
        if (OSSemProg)
            Executa(ctx,
                    QStringLiteral("INSERT INTO cadseq (nrserv, posicao, sequencia, posto, funcionario, data, tempo,"
                                   " tempopreparo, tempounitario, status) VALUES (?, ?, 10, ?, ?, ?, 0, 0, 0, 'LB')"),
                    {NrServ, posicao, postoProgramacao.isEmpty() ? QVariant() : QVariant(postoProgramacao), Responsavel,
                     hoje.startOfDay()});
        // Two rows are enough: the first step is started and the second released. The result is by
        // column, so seqs[0] holds the keys and seqs[1] the workplaces.
        const auto seqs = db.ConsultaArray(QStringLiteral("SELECT auto, posto FROM cadseq WHERE posicao = ?"
                                                          " ORDER BY sequencia, auto LIMIT 2"),
                                           {posicao})
                              .ValorOuLanca();
        // A position without steps is passed over and the remaining ones are still started.
        if (seqs.isEmpty() || seqs[0].isEmpty())
            continue;
        // data holds midnight of the current day and inicio the moment itself, both from the
        // context's clock. The closing routines write fim with the database's getdate().
        Executa(ctx,
                QStringLiteral("INSERT INTO cadexe (empresa, programa, posto, funcionario, data, inicio, executando)"
                               " VALUES (?, ?, ?, ?, ?, ?, 1)"),
                {Empresa, seqs[0][0], seqs[1][0], Responsavel, hoje.startOfDay(), ctx.relogio->Agora()});
        // Clearing concluido lets a step that was finished earlier run again.
        Executa(ctx, QStringLiteral("UPDATE cadseq SET apont2 = 'O', concluido = 0 WHERE auto = ?"), {seqs[0][0]});
        // With steps 10, 20 and 30, step 10 gets the execution, step 20 gets 'LB' and step 30 is
        // not touched. A position with a single step has nothing to release.
        if (seqs[0].size() > 1)
            Executa(ctx, QStringLiteral("UPDATE cadseq SET status = 'LB' WHERE auto = ?"), {seqs[0][1]});
    }
}

void NecComOSEmProducao(ContextoSistema& ctx, qint32 NrServ)
{
    try {
        // With the parameter off neither the marks nor the purchase needs are touched.
        if (!Ligado(ctx, QStringLiteral("MarcaPosProgOSEmProducao")))
            return;
        // The marks are written first, so the needs are refreshed with these positions already set
        // as programmed.
        Executa(ctx, QStringLiteral("UPDATE cadpos SET programado = 1 WHERE nrserv = ? AND programado = 0"), {NrServ});
        AtualizaNecessidadesOS(ctx, NrServ);
    } catch (...) {
        RelataErro(ctx, QStringLiteral("NecComOSEmProducao ") + QString::number(NrServ));
    }
}

// Derives the start date of the order's material lines by counting the lead time back from the
// delivery date.
void AtualizaLeadTimeOS(ContextoSistema& ctx, qint32 NrServ)
{
    try {
        Ampulheta ampulheta;
        DBFunc& db = Banco(ctx);
        const auto os = db.ConsultaArray(QStringLiteral("SELECT leadtime, dtentr FROM cados WHERE nrserv = ?"),
                                         {NrServ})
                            .ValorOuLanca();
        // The order of the tests matters: columns may only be indexed when the result is not
        // empty. A missing order and an order with a null delivery date both end in the same
        // message.
        const QVariant dtEntr = os.isEmpty() || os[1].isEmpty() ? QVariant() : os[1][0];
        if (dtEntr.isNull()) {
            Mensagem(ctx,
                     QStringLiteral("O.S.: ") + QString::number(NrServ)
                         + QStringLiteral(" sem Data de Entrega. Não é possivel atualizar Lead Time."),
                     Dialogos::Icone::Informacao);
            return;
        }
        // A null lead time reads as 0, which makes the start equal to the delivery date.
        const int leadTime = os[0][0].toInt();
        // These are calendar days, with no allowance for weekends: delivery on the 20th with a
        // lead time of 5 gives the 15th.
        const QDateTime inicio = dtEntr.toDateTime().addDays(-leadTime);
        // only the lines whose start changes are written (a filling writes its lines with it)
        Executa(ctx,
                QStringLiteral("UPDATE cadositem SET leadtimedatainicio = ?"
                               " WHERE autopos IN (SELECT auto FROM cadpos WHERE nrserv = ?)"
                               " AND leadtimedatainicio IS DISTINCT FROM ?"),
                {inicio, NrServ, inicio});
        // With a lead time of zero, or the parameter off, the order keeps the earliest start it
        // already has.
        if (leadTime > 0 && Ligado(ctx, QStringLiteral("OSInicioLead")))
            Executa(ctx, QStringLiteral("UPDATE cados SET datainiciominimo = ? WHERE nrserv = ?"), {inicio, NrServ});
    } catch (...) {
        RelataErro(ctx, QString());
    }
}

} // namespace ModuloOS
