// Booking and completion of sequences: the states of sequences and positions from the
// executions that the shop floor records.
#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "serviceorders/modulo/ApoioModuloOS.h"
#include "serviceorders/modulo/ModuloOS.h"

#include <QVector>

namespace ModuloOS {

using namespace Apoio;

namespace {

// The switch OSQtdApontada picks who decides. Off, the system-wide ApontaQuantidade answers and
// the order's value is ignored; on, only the order's value counts, so an order holding 0 or null
// books by time even while ApontaQuantidade is on.
bool ModoDaOrdem(ContextoSistema& ctx, const QVariant& usaQtdApon)
{
    if (!ctx.OSQtdApontada)
        return ctx.ApontaQuantidade;
    // an order not found counts as booking by time
    return !usaQtdApon.isNull() && usaQtdApon.toInt() != 0;
}

// Per sequence of the positions the filter selects (over cadpos p): whether it has open and
// finished executions and whether its finished executions conclude it. Quantities are summed as
// decimals, so 0.1 + 0.2 meets 0.3. The target of booking by quantity is the larger of the
// position's quantity and all that its first step booked, less, with rejects on, what was
// rejected at this step and the earlier ones.
QString EstadoSequencias(ContextoSistema& ctx, const QString& filtro, bool porQuantidade)
{
    const bool refugo = ctx.UsaRefugo;
    // The filter carries one placeholder and stands first in the text, so callers must bind its
    // key before any other value. An execution whose executando is null counts as finished. The
    // first step is the lowest sequencia, ties going to the lowest key, and its total takes in
    // open executions too, unlike feito, which sums finished ones only.
    QString sql =
        QStringLiteral(
            "WITH seqs AS ("
            "  SELECT s.auto, s.posicao, s.sequencia, p.quant AS qpos"
            "  FROM cadseq s JOIN cadpos p ON p.auto = s.posicao WHERE %1),"
            " ex AS ("
            "  SELECT e.programa, bool_or(e.executando = 1) AS aberta,"
            "         bool_or(e.executando IS DISTINCT FROM 1) AS fechada,"
            "         coalesce(sum(e.quant::numeric) FILTER (WHERE e.executando IS DISTINCT FROM 1), 0) AS feito,"
            "         coalesce(sum(e.quant::numeric), 0) AS total"
            "  FROM cadexe e JOIN seqs q ON q.auto = e.programa GROUP BY e.programa),"
            " primeira AS ("
            "  SELECT DISTINCT ON (q.posicao) q.posicao, coalesce(x.total, 0) AS total"
            "  FROM seqs q LEFT JOIN ex x ON x.programa = q.auto"
            "  ORDER BY q.posicao, q.sequencia, q.auto)")
            .arg(filtro);
    // The rej step, the subtraction in the target and the join that supplies alias r all hang on
    // the same two conditions. Change one without the others and the statement names a table that
    // is not there.
    if (refugo && porQuantidade)
        sql += QStringLiteral(", rej AS ("
                              "  SELECT q.auto, sum(r.qtdrejeitada::numeric) AS rejeitado"
                              "  FROM seqs q JOIN seqs q2 ON q2.posicao = q.posicao AND q2.sequencia <= q.sequencia"
                              "  JOIN cadsolrefugo r ON r.programa = q2.auto GROUP BY q.auto)");
    QString concluida;
    // With a position of 10, 12 booked at the first step and 3 rejected up to this step, the
    // target is 12 - 3 = 9, so 9 finished pieces conclude the step. A target of zero is met with
    // nothing booked; AtualizaEstados asks for a finished execution as well, SequenciaConcluida
    // does not.
    if (porQuantidade)
        concluida = QStringLiteral(
                        "coalesce(x.feito, 0) >= greatest(coalesce(q.qpos, 0)::numeric, coalesce(pr.total, 0))%1")
                        .arg(refugo ? QStringLiteral(" - coalesce(r.rejeitado, 0)") : QString());
    else
        concluida = QStringLiteral("coalesce(x.fechada, false)");
    // The left joins keep sequences without executions, which come out as neither open nor
    // finished. AtualizaEstados relies on this to set a sequence back once its last execution is
    // gone.
    sql += QStringLiteral(", estado AS ("
                          "  SELECT q.auto, coalesce(x.aberta, false) AS aberta, coalesce(x.fechada, false) AS fechada,"
                          "         %1 AS concluida"
                          "  FROM seqs q LEFT JOIN ex x ON x.programa = q.auto"
                          "  LEFT JOIN primeira pr ON pr.posicao = q.posicao%2)")
               .arg(concluida,
                    refugo && porQuantidade ? QStringLiteral(" LEFT JOIN rej r ON r.auto = q.auto") : QString());
    // The text ends after the last WITH step, so it is no statement by itself: the caller appends
    // the UPDATE or SELECT that reads estado.
    return sql;
}

// Rule of the executions for every sequence the filter selects, then the completion of the
// selected positions. Only rows whose values change are written.
void AtualizaEstados(ContextoSistema& ctx, const QString& filtro, const QVariant& chave, bool porQuantidade)
{
    // An open execution holds back completion whatever was finished: one finished and one open
    // give concluido 0, status EX and apont2 O. With nothing finished the stored status stays, so
    // BL and LB survive here, and so does an EX set earlier. IS DISTINCT FROM lets a stored null
    // be compared and replaced.
    Executa(ctx,
            EstadoSequencias(ctx, filtro, porQuantidade)
                + QStringLiteral(
                    " UPDATE cadseq s SET concluido = n.concluido, status = coalesce(n.status, s.status),"
                    " apont2 = n.apont2"
                    " FROM (SELECT e.auto,"
                    "        CASE WHEN e.fechada AND NOT e.aberta AND e.concluida THEN 1 ELSE 0 END AS concluido,"
                    "        CASE WHEN e.fechada THEN 'EX' END AS status,"
                    "        CASE WHEN e.aberta THEN 'O' WHEN e.fechada THEN 'X' ELSE '' END AS apont2"
                    "       FROM estado e) n"
                    " WHERE s.auto = n.auto AND (s.concluido IS DISTINCT FROM n.concluido"
                    "   OR s.status IS DISTINCT FROM coalesce(n.status, s.status)"
                    "   OR s.apont2 IS DISTINCT FROM n.apont2::citext)"),
            {chave});
    // Runs second because it reads the concluido values just written to the sequences. A sequence
    // with null concluido keeps its position open, and a position without sequences counts as
    // concluded.
    Executa(
        ctx,
        QStringLiteral(
            "UPDATE cadpos c SET concluido = v.concluido"
            " FROM (SELECT p.auto, CASE WHEN EXISTS (SELECT 1 FROM cadseq s WHERE s.posicao = p.auto"
            "                                        AND coalesce(s.concluido, 0) = 0) THEN 0 ELSE 1 END AS concluido"
            "       FROM cadpos p WHERE %1) v"
            " WHERE c.auto = v.auto AND c.concluido IS DISTINCT FROM v.concluido")
            .arg(filtro),
        {chave});
}

} // namespace

// The early return spares the query when the order's own value would not be used; the position and
// sequence variants below do the same.
bool UsaQtdAponOS(ContextoSistema& ctx, qint32 NrServ)
{
    if (!ctx.OSQtdApontada)
        return ctx.ApontaQuantidade;
    return ModoDaOrdem(ctx, Valor(ctx, QStringLiteral("SELECT usaqtdapon FROM cados WHERE nrserv = ?"), {NrServ}));
}

bool UsaQtdAponPosicao(ContextoSistema& ctx, qint32 Posicao)
{
    if (!ctx.OSQtdApontada)
        return ctx.ApontaQuantidade;
    return ModoDaOrdem(
        ctx,
        Valor(ctx,
              QStringLiteral("SELECT o.usaqtdapon FROM cadpos p JOIN cados o ON o.nrserv = p.nrserv WHERE p.auto = ?"),
              {Posicao}));
}

// The order is reached through the sequence's own nrserv, not through its position, so this agrees
// with UsaQtdAponPosicao only while both rows name the same order.
bool UsaQtdAponPrograma(ContextoSistema& ctx, qint32 Programa)
{
    if (!ctx.OSQtdApontada)
        return ctx.ApontaQuantidade;
    return ModoDaOrdem(
        ctx,
        Valor(ctx,
              QStringLiteral("SELECT o.usaqtdapon FROM cadseq s JOIN cados o ON o.nrserv = s.nrserv WHERE s.auto = ?"),
              {Programa}));
}

// Works on the whole position even when one step changed: a booking at the first step can raise
// the target of every step, and a reject lowers that of the later ones.
void AtualizaStatusSequencias(ContextoSistema& ctx, qint32 Posicao, bool PorQuantidade)
{
    AtualizaEstados(ctx, QStringLiteral("p.auto = ?"), Posicao, PorQuantidade);
}

// Selects by the position's nrserv and handles all positions of the order in the same two
// statements, so no loop over positions is needed.
void AtualizaStatusSequenciasOS(ContextoSistema& ctx, qint32 NrServ, bool PorQuantidade)
{
    AtualizaEstados(ctx, QStringLiteral("p.nrserv = ?"), NrServ, PorQuantidade);
}

// Answers from the executions as they stand, not from the stored concluido, and does not look at
// whether an execution is still open.
bool SequenciaConcluida(ContextoSistema& ctx, qint32 Posicao, qint32 Programa, bool PorQuantidade)
{
    // The whole position is evaluated because the target depends on its first step; the outer
    // WHERE then picks one sequence. Posicao binds to the filter and Programa to that WHERE, in
    // this order.
    const QVariant v = Banco(ctx)
                           .ConsultaValor(EstadoSequencias(ctx, QStringLiteral("p.auto = ?"), PorQuantidade)
                                              + QStringLiteral(" SELECT concluida FROM estado WHERE auto = ?"),
                                          {Posicao, Programa})
                           .ValorOuLanca();
    // A sequence that does not belong to the position yields no row, and the empty value reads as
    // false.
    return v.toBool();
}

// Applies the position rule of AtualizaEstados to the stored flags of the sequences without
// recomputing them, so those must be current before the call.
void AtualizaConclusaoPosicao(ContextoSistema& ctx, qint32 Posicao)
{
    Executa(ctx,
            QStringLiteral("UPDATE cadpos SET concluido = CASE WHEN EXISTS (SELECT 1 FROM cadseq s"
                           " WHERE s.posicao = ? AND coalesce(s.concluido, 0) = 0) THEN 0 ELSE 1 END WHERE auto = ?"),
            {Posicao, Posicao});
}

// The same test as a question, writing nothing; a position without sequences answers true.
bool PosicaoSemSequenciaAberta(ContextoSistema& ctx, qint32 Posicao)
{
    return !Banco(ctx)
                .ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadseq WHERE posicao = ?"
                                              " AND coalesce(concluido, 0) = 0)"),
                               {Posicao})
                .ValorOuLanca()
                .toBool();
}

// Works out the status without storing it. Own completion is tested first, then the step before,
// or the child positions when there is none. It reads the stored concluido and apont2, so
// AtualizaEstados has to run first for the answer to reflect new bookings.
QString RetornaStatusSequencia(ContextoSistema& ctx, qint32 Programa, bool PorQuantidade)
{
    DBFunc& db = Banco(ctx);
    const QString EX = QStringLiteral("EX"), LB = QStringLiteral("LB");
    QString padrao = QStringLiteral("BL");
    // By quantity, one finished execution with a positive quantity is enough for EX, even if the
    // target is not reached: 3 booked of 10 gives EX. By time, EX comes only from the stored
    // concluido further down.
    if (PorQuantidade) {
        if (db.ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadexe WHERE programa = ?"
                                            " AND executando IS DISTINCT FROM 1 AND quant > 0)"),
                             {Programa})
                .ValorOuLanca()
                .toBool())
            return EX;
    } else if (Ligado(ctx, QStringLiteral("StatusLBPadrao"))) {
        // From here on the waiting answer is LB too, so a sequence booked by time is never held at
        // BL under this setting.
        padrao = LB;
    }
    // fields first, rows second
    const auto seq = db.ConsultaArray(QStringLiteral("SELECT s.posicao, s.sequencia, coalesce(s.concluido, 0),"
                                                     " coalesce(t.antex, 0), coalesce(s.qtdliberada, 0)"
                                                     " FROM cadseq s LEFT JOIN cadposto t ON t.codigo = s.posto"
                                                     " WHERE s.auto = ?"),
                                      {Programa})
                         .ValorOuLanca();
    if (seq.isEmpty() || seq[0].isEmpty())
        return padrao;
    if (seq[2][0].toInt() != 0)
        return EX;
    const QVariant posicao = seq[0][0];
    const bool antEx = seq[3][0].toInt() != 0;
    const double qtdLiberada = seq[4][0].toDouble();

    // the previous step: the largest Sequencia below this one
    const auto ant = db.ConsultaArray(QStringLiteral("SELECT auto, coalesce(concluido, 0), coalesce(apont2, '')"
                                                     " FROM cadseq WHERE posicao = ? AND sequencia < ?"
                                                     " ORDER BY sequencia DESC, auto LIMIT 1"),
                                      {posicao, seq[1][0]})
                         .ValorOuLanca();
    // Steps sharing the lowest number all land here, since none is below them, and so does a step
    // with a null number, for which the comparison finds no row.
    if (ant.isEmpty() || ant[0].isEmpty()) {
        // first step: a parent waits for all its children
        const bool filhoAberto = db.ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadpos WHERE pai = ?"
                                                                 " AND coalesce(concluido, 0) = 0)"),
                                                  {posicao})
                                     .ValorOuLanca()
                                     .toBool();
        // A position without children has no open child and is released at once.
        return filhoAberto ? padrao : LB;
    }
    const bool anteriorConcluido = ant[1][0].toInt() != 0;
    if (antEx) {
        // Either stored value settles the answer and saves the query on the executions of the
        // previous step.
        if (qtdLiberada > 0 || anteriorConcluido)
            return LB;
        // On such a workstation partial output is enough: 3 finished pieces of 10 at the previous
        // step release this one. A previous step that has merely been started does not.
        const bool produziu = db.ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadexe WHERE programa = ?"
                                                              " AND executando IS DISTINCT FROM 1 AND quant > 0)"),
                                               {ant[0][0]})
                                  .ValorOuLanca()
                                  .toBool();
        return produziu ? LB : padrao;
    }
    // Without antex a started previous step does release this one, because AtualizaEstados sets
    // apont2 to O as soon as an execution is open and to X when only finished ones exist.
    return anteriorConcluido || !ant[2][0].toString().isEmpty() ? LB : padrao;
}

void AtualizaLiberacaoPosicao(ContextoSistema& ctx, qint32 Posicao, bool PorQuantidade)
{
    DBFunc& db = Banco(ctx);
    const auto seqs = db.ConsultaArray(QStringLiteral("SELECT auto FROM cadseq WHERE posicao = ?"
                                                      " ORDER BY sequencia, auto"),
                                       {Posicao})
                          .ValorOuLanca();
    if (seqs.isEmpty())
        return;
    // Results come as fields first, so seqs[0] holds the keys of all the steps, in step order.
    for (const QVariant& programa : seqs[0]) {
        // Must be written before the status: RetornaStatusSequencia reads qtdliberada back from
        // the row, and an old value could release or hold the step wrongly.
        Executa(ctx, QStringLiteral("UPDATE cadseq SET qtdliberada = GET_QTD_LIBERADA_PROGRAMA(auto) WHERE auto = ?"),
                {programa});
        // Replaces whatever status was stored, including an EX that the rule no longer gives.
        Executa(ctx, QStringLiteral("UPDATE cadseq SET status = ? WHERE auto = ?"),
                {RetornaStatusSequencia(ctx, programa.toInt(), PorQuantidade), programa});
    }
}

// The first step of each position is chosen before its status is tested. If the test moved inside
// the DISTINCT ON, a position whose first step is already released would offer its second step
// instead.
void LiberaPrimeirasSequencias(ContextoSistema& ctx, qint32 NrServ)
{
    // Unless the setting is on, positions with children in the same order are left out and their
    // first steps stay BL. With it on they become LB too, though with a released quantity of 0
    // while nothing is booked. For a childless position in a whole-piece unit, 7.5 releases 7.
    const QString semPais = Ligado(ctx, QStringLiteral("IniAponMontSemConj"))
        ? QString()
        : QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM cadpos c WHERE c.nrserv = p.nrserv AND c.pai = p.auto)");
    // The released quantity is GET_QTD_LIBERADA_PROGRAMA's. A first step on which nothing is
    // booked (no execution, outside-service line or scrap request), whose position's children
    // have no execution on any step, gets what that function gives it then, worked out here
    // without calling it (a new order's first steps are all of this kind): nothing when the
    // position has children, else the position's quantity (whole pieces for a whole-piece unit,
    // never negative). Any booking and the function answers. Keep the two in step.
    Executa(
        ctx,
        QStringLiteral(
            "UPDATE cadseq s SET status = 'LB', qtdliberada = CASE"
            " WHEN (SELECT 1 FROM cadexe x WHERE x.programa = s.auto LIMIT 1) IS NULL"
            "  AND (SELECT 1 FROM cadsolservitem i WHERE i.programa = s.auto LIMIT 1) IS NULL"
            "  AND (SELECT 1 FROM cadsolrefugo r WHERE r.programa = s.auto LIMIT 1) IS NULL"
            "  AND (SELECT 1 FROM cadpos c JOIN cadseq u ON u.posicao = c.auto JOIN cadexe x ON x.programa = u.auto"
            "       WHERE c.pai = f.posicao LIMIT 1) IS NULL"
            " THEN CASE WHEN (SELECT 1 FROM cadpos c WHERE c.pai = f.posicao LIMIT 1) IS NOT NULL THEN 0::numeric(18,6)"
            "  WHEN (SELECT u.inteiro = 1 FROM cadunidade u WHERE u.unidade = f.unidade LIMIT 1)"
            "  THEN floor(greatest(f.quant::numeric(18,6), 0)) ELSE greatest(f.quant::numeric(18,6), 0) END"
            " ELSE GET_QTD_LIBERADA_PROGRAMA(s.auto) END"
            " FROM (SELECT DISTINCT ON (q.posicao) q.auto, q.status, p.auto AS posicao, p.quant, p.unidade"
            "       FROM cadseq q JOIN cadpos p ON p.auto = q.posicao"
            "       WHERE p.nrserv = ?%1 ORDER BY q.posicao, q.sequencia, q.auto) f"
            " WHERE s.auto = f.auto AND f.status = 'BL'")
            .arg(semPais),
        {NrServ});
}

} // namespace ModuloOS
