/*
 * Reads the routing of one position from the database and turns its figures into the short texts
 * shown for each sequence. Le does the database work, in three steps: the position's totals, then
 * its sequences, then their executions, which are attached to the sequences in memory through a
 * hash keyed by cadseq.auto. The remaining functions read nothing and keep no state, so they can
 * be called in any order on the values Le returned. Numbers that may have decimals go through one
 * conversion, so the texts agree with each other.
 */
#include "scheduling/chao/DadosCtrlSeq.h"

#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"

#include <QHash>

namespace DadosCtrlSeq {

namespace {

// CStr decides how the number is written, decimal separator included. The whole reject counts of
// SufixoRefugo use QString::number instead.
QString Numero(double v)
{
    return RuntimeVB::CStr(QVariant(v));
}

// A NULL column becomes an empty text, so the isEmpty test in Estado holds for a NULL apont2 as
// well as for a blank one.
QString TextoCampo(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// ValorOuLanca raises on a failed query, so a caller gets either a complete Posicao or an
// exception, not one filled halfway.
Posicao Le(DBFunc& db, qint64 posicao)
{
    Posicao p;
    // The same id is bound five times, once per placeholder. The select has no FROM of its own, so
    // it yields one row even for a position without invoices, rejects or sequences, and the
    // coalesces turn missing sums into 0.
    const RecordsetPtr t = db.ConsultaRecordset(
                                 QStringLiteral("SELECT get_posicao_percentual(?, 0), get_posicao_percentual(?, 1), "
                                                "(SELECT count(*) FROM cadfattez WHERE autopos = ?), "
                                                "(SELECT coalesce(sum(r.qtdrejeitada), 0) FROM cadsolrefugo r "
                                                " INNER JOIN cadseq s ON s.auto = r.programa WHERE s.posicao = ?), "
                                                "(SELECT coalesce(quant, 0) FROM cadpos WHERE auto = ?)"),
                                 {posicao, posicao, posicao, posicao, posicao}, false)
                               .ValorOuLanca();
    if (!t->Eof()) {
        p.PercentualQtd = t->Value(0).toDouble();
        p.PercentualTempo = t->Value(1).toDouble();
        p.Faturada = t->Value(2).toLongLong() > 0;
        p.RefugoTotal = t->Value(3).toDouble();
        p.QuantPosicao = t->Value(4).toDouble();
    }

    // The routing with every per-sequence figure, in one query.
    const RecordsetPtr rs =
        db.ConsultaRecordset(
              QStringLiteral(
                  "SELECT cadseq.auto, cadseq.apont2, cadseq.posto, cadposto.descricao, cadgrumaq.tipo, "
                  "cadseq.trabalho, coalesce(cadpos.quant, 0) * coalesce(cadseq.tempo, 0) AS tempoprogramado, "
                  "coalesce(cadpos.quant, 0), coalesce(cados.usaqtdapon, 0), "
                  "coalesce(e.minutos, 0), coalesce(e.todas, 0), coalesce(e.finalizadas, 0), "
                  "coalesce(sv.fornecedor, 0), coalesce(-sv.retorno, 0), "
                  "coalesce(r.rejeitada, 0), coalesce(r.pendente, 0), "
                  "coalesce(get_qtd_liberada_programa(cadseq.auto), 0) "
                  "FROM cadposto INNER JOIN cadseq ON cadposto.codigo = cadseq.posto "
                  "INNER JOIN cadgrumaq ON cadposto.tipo = cadgrumaq.codigo "
                  "INNER JOIN cadpos ON cadseq.posicao = cadpos.auto AND cadseq.nrserv = cadpos.nrserv "
                  "INNER JOIN cados ON cadpos.nrserv = cados.nrserv "
                  "LEFT JOIN LATERAL (SELECT "
                  "  sum(datediff('s', x.inicio, coalesce(x.fim, getdate()))::float / 60) AS minutos, "
                  "  sum(x.quant) AS todas, sum(x.quant) FILTER (WHERE x.executando = 0) AS finalizadas "
                  "  FROM cadexe x WHERE x.programa = cadseq.auto) e ON true "
                  "LEFT JOIN LATERAL (SELECT "
                  "  sum(i.quant) FILTER (WHERE coalesce(i.qrlfat, 0) = 0 "
                  "    AND NOT (coalesce(sol.envio, 0) = 1 AND i.quant < 0)) AS fornecedor, "
                  "  sum(CASE WHEN coalesce(sol.envio, 0) = 0 AND coalesce(i.qrlfat, 0) = 0 THEN i.quant "
                  "           WHEN sol.envio = 1 AND i.quant < 0 THEN -i.quant ELSE 0 END) AS retorno "
                  "  FROM cadsolservitem i INNER JOIN cadsolserv sol ON sol.codigo = i.codsol "
                  "  WHERE i.programa = cadseq.auto) sv ON true "
                  "LEFT JOIN LATERAL (SELECT "
                  "  sum(f.qtdrejeitada) FILTER (WHERE f.situacao = 1) AS rejeitada, "
                  "  sum(f.qtd) FILTER (WHERE f.situacao = 0) AS pendente "
                  "  FROM cadsolrefugo f WHERE f.programa = cadseq.auto) r ON true "
                  "WHERE cadseq.posicao = ? ORDER BY cadseq.sequencia, cadseq.auto"),
              {posicao}, false)
            .ValorOuLanca();
    // Maps cadseq.auto to the index in p.Sequencias. Indexes are stored rather than pointers
    // because the vector may move its elements as it grows.
    QHash<qint64, int> indice;
    for (; !rs->Eof(); rs->MoveNext()) {
        Sequencia s;
        // The column numbers follow the select list above; a column added in its middle shifts all
        // the reads after it.
        s.Auto = rs->Value(0).toLongLong();
        s.Apont2 = TextoCampo(rs->Value(1));
        s.Posto = TextoCampo(rs->Value(2));
        s.DescricaoPosto = TextoCampo(rs->Value(3));
        s.TipoGrupo = rs->Value(4).toInt();
        s.Trabalho = TextoCampo(rs->Value(5));
        // The query has already multiplied the position's quantity by cadseq.tempo: 40 pieces at
        // 1.5 give 60.
        s.TempoProgramado = rs->Value(6).toDouble();
        s.QuantPosicao = rs->Value(7).toDouble();
        s.UsaQtdApon = rs->Value(8).toInt() != 0;
        // The query sums seconds and divides by 60, so 90 seconds count as 1.5. An execution
        // without an end is measured up to getdate().
        s.TempoExecutado = rs->Value(9).toDouble();
        s.QtdTodas = rs->Value(10).toDouble();
        s.QtdFinalizadas = rs->Value(11).toDouble();
        s.QtdFornecedor = rs->Value(12).toDouble();
        // The query negates this sum. An item of -4 whose request has envio 0 and whose qrlfat is
        // 0 adds 4 here, while an item of -3 whose request has envio 1 takes 3 off, leaving 1.
        s.QtdRetornada = rs->Value(13).toDouble();
        s.Rejeitada = RuntimeVB::CLng(rs->Value(14));
        s.Pendente = RuntimeVB::CLng(rs->Value(15));
        s.Liberada = rs->Value(16).toDouble();
        // Must come before the push_back: the size at this moment is the index the sequence is
        // about to take.
        indice.insert(s.Auto, p.Sequencias.size());
        p.Sequencias.push_back(std::move(s));
    }
    // Without sequences there is nothing to attach executions to, so the third query is skipped;
    // the totals read above are still returned.
    if (p.Sequencias.isEmpty())
        return p;

    // The left joins keep an execution whose employee or workstation has no register; its
    // description is then empty. The order by start within each programa is the order in which the
    // executions end up in each sequence.
    const RecordsetPtr ex =
        db.ConsultaRecordset(QStringLiteral("SELECT x.programa, cadfuntez.descricao, x.posto, cadposto.descricao, "
                                            "x.inicio, x.fim, x.quant FROM cadexe x "
                                            "INNER JOIN cadseq ON cadseq.auto = x.programa "
                                            "LEFT JOIN cadfuntez ON cadfuntez.codigo = x.funcionario "
                                            "LEFT JOIN cadposto ON cadposto.codigo = x.posto "
                                            "WHERE cadseq.posicao = ? ORDER BY x.programa, x.inicio DESC, x.auto DESC"),
                             {posicao}, false)
            .ValorOuLanca();
    for (; !ex->Eof(); ex->MoveNext()) {
        // The sequence query uses inner joins, so a sequence without a matching cadposto or
        // cadgrumaq row is not in the index. Its executions are passed over here.
        const auto it = indice.constFind(ex->Value(0).toLongLong());
        if (it == indice.cend())
            continue;
        Execucao e;
        e.Funcionario = TextoCampo(ex->Value(1));
        e.Posto = TextoCampo(ex->Value(2));
        e.DescricaoPosto = TextoCampo(ex->Value(3));
        // A NULL start or end leaves the QDateTime invalid, which lets a reader tell an execution
        // still open from a finished one.
        if (!ex->Value(4).isNull())
            e.Inicio = ex->Value(4).toDateTime();
        if (!ex->Value(5).isNull())
            e.Fim = ex->Value(5).toDateTime();
        // Kept as a QVariant, so a NULL quantity stays distinct from 0.
        e.Quant = ex->Value(6);
        p.Sequencias[*it].Execucoes.push_back(std::move(e));
    }
    return p;
}

// The mark decides first and billing counts only when the mark is empty: "x" gives 2, "0" or "o"
// gives 3, "-" gives 1, and an empty mark gives 1 if billed and 0 if not. Any other mark gives 0,
// billed or not.
int Estado(const QString& Apont2, bool Faturada)
{
    const QString m = Apont2.toUpper();
    if (m == QLatin1String("X"))
        return 2;
    if (m == QLatin1String("0") || m == QLatin1String("O"))
        return 3;
    if (Apont2 == QLatin1String("-") || (Apont2.isEmpty() && Faturada))
        return 1;
    return 0;
}

// The default covers state 0 and any number outside 1 to 3.
QString NomeEstado(int estado)
{
    switch (estado) {
    case 1: return QStringLiteral("Entrega Parcial a Executar");
    case 2: return QStringLiteral("Executado");
    case 3: return QStringLiteral("Executando");
    default: return QStringLiteral("A Executar");
    }
}

// The unit is chosen before rounding: 150 minutes become 2.5 hours and 1728 become 1.2 days, but
// 59.97 is still below 60 and shows as 60m.
QString Duracao(double minutos)
{
    if (minutos < 60)
        return Numero(RuntimeVB::Round(minutos, 1)) + QLatin1Char('m');
    if (minutos < 1440)
        return Numero(RuntimeVB::Round(minutos / 60, 1)) + QLatin1Char('h');
    return Numero(RuntimeVB::Round(minutos / 1440, 1)) + QLatin1Char('d');
}

QString DuasCasas(double valor)
{
    return Numero(RuntimeVB::Round(valor, 2));
}

// Rejected 3 and pending 2 give "|3(2)"; with nothing rejected the result is "(2)", and with both
// at 0 it is empty.
QString SufixoRefugo(qint64 rejeitada, qint64 pendente)
{
    QString r;
    if (rejeitada != 0)
        r = QLatin1Char('|') + QString::number(rejeitada);
    if (pendente != 0)
        r += QLatin1Char('(') + QString::number(pendente) + QLatin1Char(')');
    return r;
}

// Mode 1 shows the released quantity, mode 2 a percentage, and any other mode the quantities
// themselves. The reject suffix appears only in the last case.
QString TextoQuantidade(const Sequencia& s, int modo, bool UsaRefugo)
{
    if (modo == 1)
        return Numero(s.Liberada) + QStringLiteral(" LB");
    const QString sufixo = UsaRefugo ? SufixoRefugo(s.Rejeitada, s.Pendente) : QString();
    // Group type 3 counts what came back from the supplier, type 2 counts running executions too,
    // and the others count finished executions alone.
    const double quant = s.TipoGrupo == 3 ? s.QtdRetornada : s.TipoGrupo == 2 ? s.QtdTodas : s.QtdFinalizadas;
    // A position quantity of 0 shows 0% instead of dividing by zero; 30 of 40 shows 75%.
    if (modo == 2)
        return DuasCasas(s.QuantPosicao == 0 ? 0 : quant * 100 / s.QuantPosicao) + QLatin1Char('%');
    // Type 3 shows supplier and returned quantities as a pair, such as "10/4". With both at 0 the
    // pair is dropped and a reject suffix can stand alone.
    if (s.TipoGrupo == 3) {
        if (s.QtdFornecedor == 0 && s.QtdRetornada == 0)
            return sufixo;
        return Numero(s.QtdFornecedor) + QLatin1Char('/') + Numero(s.QtdRetornada) + sufixo;
    }
    // A quantity of 0 is left blank, so an untouched sequence shows an empty box; 5 with 2
    // rejected shows "5|2".
    return (quant == 0 ? QString() : Numero(quant)) + sufixo;
}

} // namespace DadosCtrlSeq
