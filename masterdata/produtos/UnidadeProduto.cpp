/*
 * Looks for the product's row of the given unit and, when there is none, inserts it through the
 * field list staged in DBFunc.
 */
#include "masterdata/produtos/UnidadeProduto.h"

#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"

namespace unidadeproduto {

void GaranteUnidadePropria(DBFunc& db, const QString& codigo, const QString& unidade)
{
    if (codigo.isEmpty() || unidade.isEmpty())
        return;
    // looked for as the staged write stores it, so a code with a quote finds its row again
    const QString codPro = QString(codigo).replace(QLatin1Char('\''), QLatin1Char('`')).trimmed();
    const auto existe = db.ConsultaValor(
        QStringLiteral("SELECT count(*) FROM CadProUn WHERE CodPro = ? AND Unidade = ?"), {codPro, unidade});
    // A count that failed also ends here: the row is added only when the count is known to be
    // zero.
    if (!existe.Ok() || existe.Valor().toInt() > 0)
        return;
    const QVariant descricao =
        db.ConsultaValor(QStringLiteral("SELECT Descricao FROM CadUnidade WHERE Unidade = ?"), {unidade}).Valor();
    // The staged list belongs to db, so it is emptied before use and again after the insert;
    // otherwise fields of one write would join the next. Callers must not have fields of their own
    // pending when they call this.
    db.RemoveAll();
    db.Add(QStringLiteral("Unidade"), unidade.toUpper());
    db.Add(QStringLiteral("Descricao"), RuntimeVB::TextoDe(descricao).toUpper());
    db.Add(QStringLiteral("FatorConversao"), 1);
    db.Add(QStringLiteral("Tolerancia"), 0);
    db.Add(QStringLiteral("CodPro"), codigo, true, true, true);
    db.Insert(QStringLiteral("CadProUn"));
    db.RemoveAll();
}

} // namespace unidadeproduto
