/*
 * Turns typed text into numbers, SQL literals, dates and times, or into an empty result when the
 * text is outside the accepted forms. A regular expression first fixes the form, calendar and
 * clock ranges are then checked on its captured groups, and only a text that passes goes to
 * RuntimeVB for its value. Runtime errors of type ErroSistema end here as empty results, so
 * callers have none of them to handle.
 */
#include "formkit/TextoDigitado.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"

#include <QRegularExpression>

namespace {

// Group 1 is the sign, 2 the integer part and 3 the decimals. Both digit parts are optional, so a
// blank text, "-" or "," also matches; Numero refuses those by looking at the groups.
const QRegularExpression& ReNumero()
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*([+-])?([0-9]+|[0-9]{1,3}(?:\\.[0-9]{3})+)?(?:,([0-9]*))?\\s*$"));
    return re;
}

// Two-digit years as the runtime reads them; none is the current year of the context's clock.
int AnoDe(const ContextoSistema& ctx, const QString& ano)
{
    if (ano.isEmpty())
        return ctx.relogio ? ctx.relogio->Hoje().year() : QDate::currentDate().year();
    const int n = ano.toInt();
    if (ano.size() > 2)
        return n;
    return n < 30 ? 2000 + n : 1900 + n;
}

// Each part has three capture groups. DataExiste and HoraExiste take the index of the first one,
// and the time's groups start at 4 when it follows a date, so one more group here would shift
// those indexes.
const QString kParteData = QStringLiteral("([0-9]{1,2})/([0-9]{1,2})(?:/([0-9]{4}|[0-9]{2}))?");
const QString kParteHora = QStringLiteral("([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?");

// A year left out is captured as empty, so 29/02 alone exists only when the clock's year is a leap
// year.
bool DataExiste(const ContextoSistema& ctx, const QRegularExpressionMatch& m, int primeiro)
{
    return QDate(AnoDe(ctx, m.captured(primeiro + 2)), m.captured(primeiro + 1).toInt(), m.captured(primeiro).toInt())
        .isValid();
}

bool HoraExiste(const QRegularExpressionMatch& m, int primeiro)
{
    // Seconds left out give an empty capture, which toInt reads as 0 and the test lets through.
    return m.captured(primeiro).toInt() <= 23 && m.captured(primeiro + 1).toInt() <= 59
        && m.captured(primeiro + 2).toInt() <= 59;
}

// A text already known to be in one of the accepted forms, read by the runtime; a time alone has
// no year to take, so it needs no clock.
std::optional<QDateTime> PeloRuntime(const QString& texto, const Relogio* relogio = nullptr)
{
    try {
        const QDateTime d = RuntimeVB::CDate(texto.trimmed(), relogio);
        if (d.isValid())
            return d;
    } catch (const ErroSistema&) {}
    return std::nullopt;
}

} // namespace

std::optional<double> TextoDigitado::Numero(const QString& texto)
{
    const auto m = ReNumero().match(texto);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    try {
        return RuntimeVB::CDbl(texto.trimmed());
    } catch (const ErroSistema&) {
        return std::nullopt; // beyond the range of a double
    }
}

QString TextoDigitado::NumeroSql(const QString& texto)
{
    // A number too large for a double has the right form and still gives no literal. Otherwise
    // "-1.234,50" becomes "(-1234.50)", ",5" becomes "0.5" and "5," becomes "5".
    if (!Numero(texto))
        return QString();
    const auto m = ReNumero().match(texto);
    QString inteiro = m.captured(2);
    inteiro.remove(QLatin1Char('.'));
    if (inteiro.isEmpty())
        inteiro = QStringLiteral("0");
    const QString decimais = m.captured(3);
    const QString numero = decimais.isEmpty() ? inteiro : inteiro + QLatin1Char('.') + decimais;
    return m.captured(1) == QLatin1String("-") ? QStringLiteral("(-") + numero + QLatin1Char(')') : numero;
}

std::optional<QDate> TextoDigitado::Data(const ContextoSistema& ctx, const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("^\\s*") + kParteData + QStringLiteral("\\s*$"));
    const auto m = re.match(texto);
    if (!m.hasMatch() || !DataExiste(ctx, m, 1))
        return std::nullopt;
    if (const auto d = PeloRuntime(texto, ctx.relogio))
        return d->date();
    return std::nullopt;
}

std::optional<QTime> TextoDigitado::Hora(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("^\\s*") + kParteHora + QStringLiteral("\\s*$"));
    const auto m = re.match(texto);
    if (!m.hasMatch() || !HoraExiste(m, 1))
        return std::nullopt;
    if (const auto d = PeloRuntime(texto))
        return d->time();
    return std::nullopt;
}

std::optional<QDateTime> TextoDigitado::DataHora(const ContextoSistema& ctx, const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("^\\s*") + kParteData + QStringLiteral("(?:\\s+") + kParteHora
                                       + QStringLiteral(")?\\s*$"));
    const auto m = re.match(texto);
    if (!m.hasMatch() || !DataExiste(ctx, m, 1) || (!m.captured(4).isEmpty() && !HoraExiste(m, 4)))
        return std::nullopt;
    return PeloRuntime(texto, ctx.relogio);
}

std::optional<QDateTime> TextoDigitado::DataOuHora(const ContextoSistema& ctx, const QString& texto)
{
    if (const auto d = DataHora(ctx, texto))
        return d;
    // The date forms were tried first; a bare time gets whatever date part the runtime gives it.
    if (Hora(texto))
        return PeloRuntime(texto, ctx.relogio);
    return std::nullopt;
}
