/*
 * Turns the order operations into SQL on cadped and cadpeditem, and reaches the lines' service
 * orders through ModuloOS or directly in cados. LeItens and LeTotais build on one net-price
 * expression, so both apply the same discount rule. ExcluiItens, CancelaItem and ReabreItem
 * confirm a transaction of their own as their last step; CancelaPedido opens one when none is
 * active, and the other writes leave that to the caller. A row is identified by its auto, while
 * item is a position that moving and renumbering may change.
 */
#include "commercial/pedidos/ModuloPedido.h"

#include "commercial/NumeracaoPedido.h"

#include "core/base/ErroSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "formkit/TextoDigitado.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/SituacaoOS.h"

#include <optional>

namespace ModuloPedido {

namespace {

// NULL and an unset variant both read as 0, so callers can pass on a sum over no rows without
// testing it first.
double NumeroBanco(const QVariant& v)
{
    return RuntimeVB::IsNull(v) || !v.isValid() ? 0.0 : RuntimeVB::CDbl(v);
}

// The net unit price of a line: its own discount, else the order's (the first bound value).
QString ExpressaoUnitario(int casas)
{
    // With valor 200 and a line discount of 10 the result is 200 - 2 * 10 = 180. A stored discount
    // of 0 counts as none, so an order discount of 5 then gives 190. Every use of this text brings
    // its own placeholder, to be bound with the order's discount at that position. The cast rounds
    // the price itself, before a caller multiplies it.
    return QStringLiteral("CAST(i.valor - ((i.valor / 100) * (CASE WHEN i.\"desc\" IS NULL OR i.\"desc\" = 0"
                          " THEN CAST(? AS double precision) ELSE i.\"desc\" END)) AS numeric(18,%1))")
        .arg(casas);
}

} // namespace

bool LeNumero(const QString& texto, double& valor)
{
    const std::optional<double> n = TextoDigitado::Numero(texto);
    // On text that is not a number valor keeps what it held, so the caller must look at the result
    // before using it.
    if (n)
        valor = *n;
    return n.has_value();
}

ValorDecimal CalculaQtd(const ValorDecimal& QtdPed, const ValorDecimal& Fator, bool UnidadeInteira)
{
    const ValorDecimal qtd = QtdPed * Fator;
    if (!UnidadeInteira)
        return qtd;
    // Comparing with the whole part leaves exact products alone: 2 * 6 stays 12, while 5 * 0.5 =
    // 2.5 becomes 2 + 1 = 3.
    const ValorDecimal inteiro = qtd.Int();
    return inteiro == qtd ? qtd : inteiro + ValorDecimal(1);
}

double RetornaPrecoTabela(DBFunc& db, const QVariant& Tabela, const QString& Produto)
{
    const auto linhas = db.ConsultaLinhas(
        QStringLiteral("SELECT valor FROM cadprotp WHERE codigotp = ? AND codigopro = ? LIMIT 1"),
        {static_cast<qint32>(NumeroBanco(Tabela)), Produto});
    // A row in the table decides even when its price is 0 or NULL, and 0 is then returned; the
    // cash price is read just when there is no row. A NULL Tabela is looked up as table 0.
    if (!linhas.isEmpty())
        return NumeroBanco(linhas[0][0]);
    return NumeroBanco(
        db.ConsultaValor(QStringLiteral("SELECT avista FROM cadpro WHERE codigo = ?"), {Produto}).Valor());
}

// The text goes into the statement unbound, so it has to come from these fixed strings. The i
// prefix must match the alias cadpeditem has in LeItens. An unknown option falls back to item
// order, with auto settling equal numbers.
QString OrdemItens(int opcao)
{
    switch (opcao) {
    case 0: return QStringLiteral("i.desenho, i.item");
    case 1: return QStringLiteral("i.auto");
    case 2: return QStringLiteral("i.nrorc, i.item");
    default: return QStringLiteral("i.item, i.auto");
    }
}

RecordsetPtr LeItens(DBFunc& db, qint32 NrPed, double Desconto, int Opcao, int Casas)
{
    const QString unit = ExpressaoUnitario(Casas);
    // The total multiplies the price already rounded to Casas decimals, so it agrees with the unit
    // price beside it: valor 10 less 33.333 percent is 6.67 at two decimals, and three of them
    // make 20.01, not 20.00.
    const QString sql =
        QString(QStringLiteral(
            "SELECT i.item, i.desenho, i.revisao, i.descricao, i.quant, i.valor, %1 AS unit, i.quant * %1 AS total,"
            " i.\"desc\", i.comissao, i.auto, i.nrorc, i.ipi, i.dataentr, i.nrserv, i.ordemcompra, i.observacao,"
            " i.qtdos, i.qtdlib, i.qtdfat, i.qtdped, i.umped, ")
            + SituacaoPedido::CaseSql(QStringLiteral("i.situacao"))
            + QStringLiteral(" AS situacao, i.xped, i.nitemped, f.descricao AS ncm, i.codpro"
            " FROM cadpeditem i LEFT JOIN cadpro p ON p.codigo = i.codpro"
            " LEFT JOIN cadclafis f ON f.codigo = p.clasfiscal WHERE i.nrped = ? ORDER BY %2"))
            .arg(unit, OrdemItens(Opcao));
    // The price expression stands in two columns, unit and total, so the discount is bound twice,
    // ahead of the order number.
    return db.ConsultaRecordset(sql, {Desconto, Desconto, NrPed}).ValorOuLanca();
}

Totais LeTotais(DBFunc& db, qint32 NrPed, double Desconto)
{
    // Two decimals are fixed here for the unit price, whatever Casas the listing uses, and each
    // line is rounded again before the sum. count(i.quant) passes over lines with a NULL quantity,
    // and a NULL situacao fails the comparison, which leaves that line out.
    const QString sql = QStringLiteral("SELECT count(i.quant), sum(i.quant), sum(CAST(i.quant * %1 AS numeric(18,2)))"
                                       " FROM cadpeditem i WHERE i.situacao <> ? AND i.nrped = ?")
                            .arg(ExpressaoUnitario(2));
    const auto linhas = db.ConsultaLinhas(sql, {Desconto, int(Cancelado), NrPed});
    Totais t;
    // An aggregate without GROUP BY returns a row even for an order without lines; its sums are
    // NULL there and become 0.
    if (!linhas.isEmpty()) {
        t.Linhas = static_cast<qint64>(NumeroBanco(linhas[0][0]));
        t.Quant = NumeroBanco(linhas[0][1]);
        t.Total = NumeroBanco(linhas[0][2]);
    }
    return t;
}

qint32 ProximoItem(DBFunc& db, qint32 NrPed)
{
    // The lock has to come before max(item) is read: the other way round, two sessions could both
    // see 7 and both take 8. An order without lines yields 1 through the coalesce.
    db.ExecutaInstrucao(QStringLiteral("SELECT 1 FROM cadped WHERE nrped = ? FOR UPDATE"), {NrPed}).ValorOuLanca();
    return static_cast<qint32>(NumeroBanco(
        db.ConsultaValor(QStringLiteral("SELECT coalesce(max(item), 0) + 1 FROM cadpeditem WHERE nrped = ?"), {NrPed})
            .ValorOuLanca()));
}

void MoveItem(DBFunc& db, qint32 NrPed, qint32 Auto, double Antigo, double Novo)
{
    // Antigo must be the number the line holds now, because the range to shift is computed from it
    // and not read again.
    if (Antigo == Novo)
        return;
    if (Novo < Antigo)
        db.ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem SET item = CASE WHEN auto = ? THEN ? ELSE item + 1 END"
                                           " WHERE nrped = ? AND (auto = ? OR (item >= ? AND item < ?))"),
                            {Auto, Novo, NrPed, Auto, Novo, Antigo})
            .ValorOuLanca();
    else
        db.ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem SET item = CASE WHEN auto = ? THEN ? ELSE item - 1 END"
                                           " WHERE nrped = ? AND (auto = ? OR (item > ? AND item <= ?))"),
                            {Auto, Novo, NrPed, Auto, Antigo, Novo})
            .ValorOuLanca();
}

void RenumeraItens(DBFunc& db, qint32 NrPed)
{
    // Items 2, 2, 7 become 1, 2, 3, the equal ones in order of auto. IS DISTINCT FROM skips rows
    // that already have their number and, unlike <>, still catches a NULL item.
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem i SET item = n.novo FROM (SELECT auto, row_number() OVER"
                                       " (ORDER BY item, auto) AS novo FROM cadpeditem WHERE nrped = ?) n"
                                       " WHERE i.auto = n.auto AND i.item IS DISTINCT FROM n.novo"),
                        {NrPed})
        .ValorOuLanca();
}

// The first two statements exclude each other, one asking for semos <> 0 and the other for semos =
// 0, and both need the order and the line open. The first fills in lines with nothing released
// yet, so a partial quantity already in qtdlib is kept.
void AtualizaLiberacoes(DBFunc& db, qint32 NrPed)
{
    // Each statement names the updated table once and ties it to the order in WHERE: a join
    // that repeats the table would update every line of every order.
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem i SET qtdlib = i.quant FROM cadped p"
                                       " JOIN cadtipomov t ON p.tipomov = t.auto"
                                       " WHERE i.nrped = p.nrped AND p.nrped = ? AND p.situacao = ?"
                                       " AND i.situacao = ? AND i.qtdlib = 0 AND t.semos <> 0 AND t.faturamento <> 0"),
                        {NrPed, int(Aberto), int(Aberto)})
        .ValorOuLanca();
    // A line tied to a service order keeps its released quantity; the reset applies to lines where
    // nrserv is NULL.
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem i SET qtdlib = 0 FROM cadped p"
                                       " JOIN cadtipomov t ON p.tipomov = t.auto"
                                       " WHERE i.nrped = p.nrped AND p.nrped = ? AND p.situacao = ?"
                                       " AND i.situacao = ? AND i.qtdlib <> 0 AND t.semos = 0 AND i.nrserv IS NULL"),
                        {NrPed, int(Aberto), int(Aberto)})
        .ValorOuLanca();
    // Service orders that already carry the order's customer are not rewritten, and a NULL
    // customer on either side makes the comparison unknown, which leaves the row as it is.
    db.ExecutaInstrucao(QStringLiteral("UPDATE cados o SET cliente = p.codcli FROM cadpeditem i"
                                       " JOIN cadped p ON i.nrped = p.nrped"
                                       " WHERE o.nrserv = i.nrserv AND p.nrped = ? AND p.codcli <> o.cliente"),
                        {NrPed})
        .ValorOuLanca();
}

QVector<qint32> OSAbertasPedido(DBFunc& db, qint32 NrPed)
{
    QVector<qint32> os;
    // A line with a NULL situacao counts as open, hence Aberto is bound twice.
    const auto linhas = db.ConsultaLinhas(QStringLiteral("SELECT nrserv FROM cadpeditem WHERE nrped = ?"
                                                         " AND nrserv IS NOT NULL AND coalesce(situacao, ?) = ?"
                                                         " ORDER BY item, auto"),
                                          {NrPed, int(Aberto), int(Aberto)});
    for (const auto& l : linhas) {
        const qint32 nr = static_cast<qint32>(NumeroBanco(l[0]));
        // Several lines may name the same service order; it keeps the place of its first line.
        // SELECT DISTINCT could not be ordered by columns outside its list, so duplicates are
        // dropped here.
        if (!os.contains(nr))
            os << nr;
    }
    return os;
}

void CancelaPedido(DBFunc& db, qint32 NrPed, const QString& Motivo)
{
    // Stays empty when the caller already has a transaction, so that the caller decides whether
    // this work is kept.
    std::optional<GuardaTransacao> propria;
    if (!db.TransacaoAtiva())
        propria.emplace(db);
    const auto linhas = db.ConsultaArray(QStringLiteral("SELECT nrserv FROM cadpeditem WHERE nrped = ?"
                                                        " AND nrserv IS NOT NULL ORDER BY item, auto"),
                                         {NrPed})
                            .ValorOuLanca();
    QVector<qint32> feitas;
    // ConsultaArray is indexed by column and then by row: linhas[0] holds the nrserv of every line
    // found, not the first line.
    if (!linhas.isEmpty())
        for (const QVariant& v : linhas[0]) {
            const qint32 nr = static_cast<qint32>(NumeroBanco(v));
            if (feitas.contains(nr))
                continue;
            feitas << nr;
            ModuloOS::CancelaOS(db.Contexto(), nr, true, Motivo);
        }
    // Runs over all lines, so those without a service order are cancelled as well.
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem SET situacao = ? WHERE nrped = ?"), {int(Cancelado), NrPed})
        .ValorOuLanca();
    // One reading of the clock serves both columns, so the date and the full timestamp cannot fall
    // on different days. The statement below sets just these dates; the order's situacao is not
    // part of it.
    const QDateTime agora = db.DataHora();
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadped SET dataconclusao = ?, concluidoem = ? WHERE nrped = ?"),
                        {QDateTime(agora.date(), QTime(0, 0)), agora, NrPed})
        .ValorOuLanca();
    if (propria)
        propria->Confirma();
}

void CancelaItem(DBFunc& db, qint32 Auto, const QString& Motivo)
{
    GuardaTransacao transacao(db);
    // The row lock keeps nrserv from changing between this read and the choice of branch below.
    const auto l = db.ConsultaArray(QStringLiteral("SELECT nrserv, nrped FROM cadpeditem WHERE auto = ? FOR UPDATE"),
                                    {Auto})
                       .ValorOuLanca();
    // An unknown line ends the call with nothing written.
    if (l.isEmpty() || l[0].isEmpty())
        return;
    const QVariant nrserv = l[0][0];
    const qint32 nrped = static_cast<qint32>(NumeroBanco(l[1][0]));
    if (!RuntimeVB::IsNull(nrserv)) {
        ModuloOS::CancelaOS(db.Contexto(), static_cast<qint32>(NumeroBanco(nrserv)), true, Motivo);
    } else {
        db.ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem SET situacao = ?, autopedven = NULL WHERE auto = ?"),
                            {int(Cancelado), Auto})
            .ValorOuLanca();
        // Must follow the update above, since the order's situation is worked out again after this
        // line's has changed. In the other branch no line is written here; that is left to
        // CancelaOS.
        ModuloOS::AtualizaSituacaoPedido(db.Contexto(), nrped);
    }
    transacao.Confirma();
}

void ReabreItem(DBFunc& db, qint32 Auto)
{
    GuardaTransacao transacao(db);
    const auto l = db.ConsultaArray(QStringLiteral("SELECT nrserv, nrped FROM cadpeditem WHERE auto = ? FOR UPDATE"),
                                    {Auto})
                       .ValorOuLanca();
    if (l.isEmpty() || l[0].isEmpty())
        return;
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem SET situacao = ? WHERE auto = ?"), {int(Aberto), Auto})
        .ValorOuLanca();
    // the line's service order back to planning
    if (!RuntimeVB::IsNull(l[0][0]))
        db.ExecutaInstrucao(QStringLiteral("UPDATE cados SET situacao = ? WHERE nrserv = ?"),
                            {int(SituacaoOS::EmProgramacao), l[0][0]})
            .ValorOuLanca();
    // The order opens whatever situation its other lines are in; one reopened line is enough.
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadped SET situacao = ? WHERE nrped = ?"), {int(Aberto), l[1][0]})
        .ValorOuLanca();
    transacao.Confirma();
}

void DesligaItens(DBFunc& db, const QVector<qint32>& Autos)
{
    // The sales orders' link to a line lives in a column only some versions of the shared
    // business product have.
    const bool seqCarrega =
        NumeroBanco(db.ConsultaValor(QStringLiteral("SELECT count(*) FROM pg_attribute WHERE attrelid ="
                                                    " to_regclass('cadpedven') AND attname = 'seqcarrega'"
                                                    " AND NOT attisdropped"),
                                     {}, false)
                        .ValorOuLanca())
        > 0;
    for (qint32 a : Autos) {
        if (seqCarrega)
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadpedven SET seqcarrega = NULL WHERE seqcarrega = ?"), {a})
                .ValorOuLanca();
        db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadpeditemven WHERE autopeditem = ?"), {a}).ValorOuLanca();
    }
}

void ExcluiItens(DBFunc& db, qint32 NrPed, const QVector<qint32>& Autos, bool Instalacao21, bool Renumera)
{
    GuardaTransacao transacao(db);
    if (Instalacao21)
        DesligaItens(db, Autos);
    // The order number in the condition means an auto belonging to another order deletes nothing.
    for (qint32 a : Autos)
        db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadpeditem WHERE auto = ? AND nrped = ?"), {a, NrPed})
            .ValorOuLanca();
    // Comes after the deletes so that it closes the gaps: removing 2 from 1, 2, 3 turns 3 into 2.
    if (Renumera)
        RenumeraItens(db, NrPed);
    transacao.Confirma();
}

namespace {

// The table's columns but its identity, as quoted identifiers from the catalogue.
QStringList ColunasCopia(DBFunc& db, const QString& tabela)
{
    QStringList colunas;
    // Identity and generated columns are left out because the server fills them for the new row.
    // Columns added to the table later are copied without a change here. quote_ident quotes a
    // reserved word such as desc but leaves nrped bare, which CopiaComNumero relies on when it
    // compares names.
    for (const auto& l : db.ConsultaLinhas(QStringLiteral("SELECT quote_ident(attname::text) FROM pg_attribute"
                                                          " WHERE attrelid = to_regclass(?) AND attnum > 0 AND NOT"
                                                          " attisdropped AND attidentity = '' AND attgenerated = ''"
                                                          " ORDER BY attnum"),
                                           {tabela}))
        colunas << l.value(0).toString();
    // to_regclass returns NULL for an unknown table, so the list comes back empty instead of the
    // query failing.
    if (colunas.isEmpty())
        throw ErroSistema(0, QStringLiteral("A tabela %1 não foi encontrada.").arg(tabela));
    return colunas;
}

// "INSERT INTO t (a, b, nrped) SELECT a, b, ? FROM t WHERE nrped = ?": the new order's number
// first, the source's second.
QString CopiaComNumero(const QString& tabela, const QStringList& colunas, const QString& ordem)
{
    QStringList origem;
    // The cast gives the placeholder a type, which its place in a SELECT list does not supply.
    for (const QString& c : colunas)
        origem << (c == QLatin1String("nrped") ? QStringLiteral("CAST(? AS integer)") : c);
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE nrped = ?%4")
        .arg(tabela, colunas.join(QLatin1Char(',')), origem.join(QLatin1Char(',')), ordem);
}

} // namespace

qint32 DuplicaPedido(DBFunc& db, qint32 NrPed)
{
    // Also serves as the existence check: the LEFT JOIN keeps an order without a movement type,
    // whose flag is then false, so no row means no order.
    const auto origem = db.ConsultaLinhas(
        QStringLiteral("SELECT coalesce(t.faturamento, 0) <> 0 AND coalesce(t.semos, 0) <> 0 FROM cadped p"
                       " LEFT JOIN cadtipomov t ON t.auto = p.tipomov WHERE p.nrped = ?"),
        {NrPed});
    if (origem.isEmpty())
        return 0;
    const bool liberaJa = origem[0][0].toBool();
    const qint32 novo = ProximoNrPed(db);
    auto executa = [&db](const QString& sql, const QVariantList& valores) {
        db.ExecutaInstrucao(sql, valores, false).ValorOuLanca();
    };
    executa(CopiaComNumero(QStringLiteral("cadped"), ColunasCopia(db, QStringLiteral("cadped")), QString()),
            {novo, NrPed});
    // The copy brings over every column, and this resets those that belong to the source order's
    // own course. A new column of that kind has to be added to this list, or the duplicate
    // inherits its value.
    executa(QStringLiteral("UPDATE cadped SET dataemiss = ?, dataentregainicial = NULL, praent = NULL,"
                           " numpedcli = NULL, nrservpcp = NULL, pcp_prevconclusao = NULL, pcp_concluidaem = NULL,"
                           " dataconclusao = NULL, concluidoem = NULL, situacao = ? WHERE nrped = ?"),
            {db.Data().date().startOfDay(), int(Aberto), novo});
    // Inserting in the order of auto lets the new lines keep the source's insertion sequence,
    // which the listing's option 1 sorts by.
    executa(CopiaComNumero(QStringLiteral("cadpeditem"), ColunasCopia(db, QStringLiteral("cadpeditem")),
                           QStringLiteral(" ORDER BY auto")),
            {novo, NrPed});
    // When liberaJa is set, a line of 12 starts with 12 released, otherwise with 0.
    executa(QStringLiteral("UPDATE cadpeditem SET nrserv = NULL, dataentr = NULL, qtdos = 0,"
                           " qtdlib = CASE WHEN CAST(? AS integer) <> 0 THEN quant ELSE 0 END, qtdfat = 0, situacao = "
                           "0 WHERE nrped = ?"),
            {liberaJa ? 1 : 0, novo});
    return novo;
}

} // namespace ModuloPedido
