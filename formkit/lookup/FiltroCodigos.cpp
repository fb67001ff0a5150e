/*
 * Turns a typed list of codes into one SQL condition on a column. Numero and Texto let Negado take
 * the "<>" off, split the list at ";", make one parenthesised piece per item and pass the pieces
 * to Envolve. Envolve joins them with OR and puts Not before the group when it was negated; no
 * pieces give an empty text, not "()". AdicionaAnd then helps chain such texts.
 */
#include "formkit/lookup/FiltroCodigos.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

bool Negado(QString& codigos)
{
    if (!codigos.trimmed().startsWith(QLatin1String("<>")))
        return false;
    // Taken out wherever it stands, so "<>1;<>2" reads as "1;2" under a single Not.
    codigos.remove(QStringLiteral("<>"));
    return true;
}

// A typed number in SQL form ("1.234,5" -> "1234.5"); empty when it is not a number.
QString NumeroSql(QString item)
{
    item = item.trimmed();
    // The dots go first: done after the comma's replacement, this would drop the new decimal point
    // too and make 15 of "1,5".
    item.remove(QLatin1Char('.'));
    item.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression numero(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    return numero.match(item).hasMatch() ? item : QString();
}

QString Envolve(const QStringList& partes, bool negado)
{
    if (partes.isEmpty())
        return QString();
    const QString corpo = partes.join(QStringLiteral(" OR "));
    return negado ? QString(QStringLiteral(" Not (") + corpo + QLatin1Char(')'))
                  : QString(QLatin1Char('(') + corpo + QLatin1Char(')'));
}

} // namespace

namespace FiltroCodigos {

QString Numero(const QString& coluna, const QString& codigosDigitados, bool)
{
    QString codigos = codigosDigitados;
    const bool negado = Negado(codigos);
    QStringList partes;
    for (const QString& item : codigos.split(QLatin1Char(';'))) {
        const int traco = item.indexOf(QLatin1Char('-'));
        // A dash after the first character means a range: "10-20" gives >=10 AND <=20. A range
        // with a bad end adds no piece.
        if (traco > 0) {
            const QString a = NumeroSql(item.left(traco)), b = NumeroSql(item.mid(traco + 1));
            if (!a.isEmpty() && !b.isEmpty())
                partes << QStringLiteral("(%1>=%2 AND %1<=%3)").arg(coluna, a, b);
            continue;
        }
        if (traco == 0)
            continue; // "-5": neither a number nor a range with both ends
        if (const QString n = NumeroSql(item); !n.isEmpty())
            partes << QStringLiteral("(%1=%2)").arg(coluna, n);
    }
    return Envolve(partes, negado);
}

QString Texto(const QString& coluna, const QString& codigosDigitados, bool crystal)
{
    QString codigos = codigosDigitados;
    if (codigos.isEmpty())
        return QString();
    const bool negado = Negado(codigos);
    QStringList partes;
    for (QString item : codigos.split(QLatin1Char(';'))) {
        if (crystal) {
            item.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            partes << QStringLiteral("(%1 like \"%2\")").arg(coluna, item);
        } else {
            item.replace(QLatin1Char('\''), QStringLiteral("''"));
            item.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
            partes << QStringLiteral("(%1 like '%2')").arg(coluna, item);
        }
    }
    return Envolve(partes, negado);
}

void AdicionaAnd(QString& texto)
{
    if (!texto.isEmpty())
        texto += QStringLiteral(" AND ");
}

} // namespace FiltroCodigos
