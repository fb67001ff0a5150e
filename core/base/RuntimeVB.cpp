/*
 * Reproduces the old runtime's conversions, rounding, dates, Format and text functions on QVariant
 * and Qt types, with fixed pt_BR settings. The conversions sort a variant with TipoDe; rounding
 * and printing then work on a Decimal, the digits a user sees, and not on the binary double.
 * LeNumeroRegional and LeData read text, and Format picks a number, date or text renderer from the
 * pattern. Failures end in Erro, which throws, so code after it relies on not being reached. No
 * call leaves state behind for the next one.
 */
#include "core/base/RuntimeVB.h"

#include "core/base/ErroSistema.h"
#include "core/base/Relogio.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuntimeVB {

namespace {

// ---- Values ----------------------------------------------------------------------------------

enum class Tipo { Empty, Null, Booleano, Inteiro, SemSinal, Real, Simples, Data, Texto, Outro };

// Empty has to be tested first, because isNull() is also true for a variant without any value. The
// two must stay apart: CDbl gives 0 for Empty and raises an error for Null.
Tipo TipoDe(const QVariant& v)
{
    if (!v.isValid())
        return Tipo::Empty;
    if (v.isNull())
        return Tipo::Null;
    switch (v.typeId()) {
    case QMetaType::Bool: return Tipo::Booleano;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar: return Tipo::Inteiro;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar: return Tipo::SemSinal;
    case QMetaType::Double: return Tipo::Real;
    case QMetaType::Float: return Tipo::Simples;
    // An invalid date or time inside a variant counts as Null, so code that gets Tipo::Data can
    // use the value without testing it again.
    case QMetaType::QDate: return v.toDate().isValid() ? Tipo::Data : Tipo::Null;
    case QMetaType::QTime: return v.toTime().isValid() ? Tipo::Data : Tipo::Null;
    case QMetaType::QDateTime: return v.toDateTime().isValid() ? Tipo::Data : Tipo::Null;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar: return Tipo::Texto;
    case QMetaType::Nullptr: return Tipo::Null;
    default: return Tipo::Outro;
    }
}

// Day zero of the date serials. A time without a date is placed on this day, which makes its
// serial a pure fraction: 06:00 is 0.25.
QDate DataBase()
{
    return QDate(1899, 12, 30);
}

// Meant for values that TipoDe classed as Data. A date gets midnight and a time gets the base day,
// so one QDateTime serves for all three types.
QDateTime DataDaVariante(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime: return QDateTime(DataBase(), v.toTime());
    default: return v.toDateTime();
    }
}

// The blanks skipped around numbers. A no-break space is not among them, so a number with one next
// to it is not read.
bool EhBranco(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// ASCII digits only. QChar::isDigit would also accept the digits of other scripts, which the casts
// to char in the readers would spoil.
bool EhDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// ---- Decimal digits of a value -------------------------------------------------------------------

// value = 0.digitos × 10^ponto; no leading or trailing zeros, empty digits is zero.
struct Decimal {
    bool negativo = false;
    std::string digitos;
    // Position of the decimal point counted from the first digit: 123.45 is "12345" with 3, 0.05
    // is "5" with -1, and 1200 is "12" with 4.
    int ponto = 0;
    bool zero() const { return digitos.empty(); }
};

// Restores the form that zero() and the rounding rely on. Removing a leading zero moves the point
// by one, while trailing zeros go without a change of value: "0050" with ponto 2 becomes "5" with
// ponto 0, still 0.5. The sign is left to the caller.
void Normaliza(Decimal& d)
{
    const auto i = d.digitos.find_first_not_of('0');
    if (i == std::string::npos) {
        d.digitos.clear();
        d.ponto = 0;
        return;
    }
    d.digitos.erase(0, i);
    d.ponto -= static_cast<int>(i);
    d.digitos.erase(d.digitos.find_last_not_of('0') + 1);
}

// The value written with the given significant digits, as the runtime shows a double.
Decimal DecimalDe(double v, int significativos)
{
    Decimal d;
    // NaN and the infinities also come out as zero here, which is why TextoDouble and
    // ArredondaTexto test for them before calling.
    if (v == 0 || !std::isfinite(v))
        return d;
    d.negativo = v < 0;
    // Limiting the digits hides the noise of the binary form: 0.1 + 0.2 at 15 digits is exactly
    // 0.3.
    const QString e = QString::number(std::fabs(v), 'e', significativos - 1); // "2.675e+00"
    const int posE = e.indexOf(QLatin1Char('e'));
    for (int i = 0; i < posE; ++i)
        if (EhDigito(e[i]))
            d.digitos += static_cast<char>(e[i].unicode());
    // The "e" form has one digit before its point and Decimal has none, hence the + 1: 2.675 has
    // exponent 0 and ponto 1.
    d.ponto = e.mid(posE + 1).toInt() + 1;
    Normaliza(d);
    return d;
}

// Takes the integer from its own text, so a 64-bit value keeps all its digits; through DecimalDe
// it would be cut at 15.
Decimal DecimalDeInteiro(const QString& texto)
{
    Decimal d;
    QString t = texto;
    if (t.startsWith(QLatin1Char('-'))) {
        d.negativo = true;
        t.remove(0, 1);
    }
    d.digitos = t.toStdString();
    d.ponto = static_cast<int>(d.digitos.size());
    Normaliza(d);
    return d;
}

// Rounds at the given decimal places, ties to even or away from zero.
void Arredonda(Decimal& d, int casas, bool metadeParaPar)
{
    if (d.zero())
        return;
    // How many digits stay: those before the point plus the places. 2.675 at 2 places is "2675"
    // with ponto 1, so 3 stay. The sum is made in 64 bits because casas comes from the caller and
    // may be as large as an int.
    const long long manterL = static_cast<long long>(d.ponto) + casas;
    if (manterL >= static_cast<long long>(d.digitos.size()))
        return;
    // The value starts beyond the first dropped place, so it is below half a unit and becomes
    // zero: 0.004 at 1 place gives -2 + 1 = -1.
    if (manterL < 0) {
        d.digitos.clear();
        d.ponto = 0;
        return;
    }
    const auto manter = static_cast<size_t>(manterL);
    const char proximo = d.digitos[manter];
    const bool resto = d.digitos.size() > manter + 1;
    bool sobe;
    // Only an exact half needs the tie rule; a 5 with more digits after it is already above the
    // half. At 2 places half-to-even takes 2.675 to 2.68, as 7 is odd, and 2.665 to 2.66. With no
    // digit kept, the one before counts as an even zero, so 0.05 at 1 place gives 0.
    if (proximo != '5')
        sobe = proximo > '5';
    else if (resto || !metadeParaPar)
        sobe = true;
    else
        sobe = manter > 0 && (d.digitos[manter - 1] - '0') % 2 == 1;
    d.digitos.resize(manter);
    if (sobe) {
        long long i = static_cast<long long>(manter) - 1;
        // The carry runs left through the nines. When it leaves the number a new "1" goes in front
        // and the point moves: 9.99 at 1 place goes from "99" to "00" to "100" with ponto 2, which
        // is 10.
        while (i >= 0 && d.digitos[static_cast<size_t>(i)] == '9')
            d.digitos[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
            d.digitos.insert(d.digitos.begin(), '1');
            ++d.ponto;
        } else {
            ++d.digitos[static_cast<size_t>(i)];
        }
    }
    const bool negativo = d.negativo;
    Normaliza(d);
    // A negative value that was rounded down to nothing loses its sign, so -0.4 at 0 places is a
    // plain zero.
    d.negativo = negativo && !d.zero();
}

// Converts decimal text ("123.45e-3") to the nearest double; false when it does not fit.
bool DoubleDeTexto(const std::string& texto, double& valor)
{
    // from_chars takes no notice of the process locale and accepts no leading "+"; callers leave
    // that sign out. The whole text has to be consumed, otherwise it is not a number.
    const char* fim = texto.data() + texto.size();
    const auto [ptr, ec] = std::from_chars(texto.data(), fim, valor);
    if (ec == std::errc() && ptr == fim)
        return std::isfinite(valor);
    if (ec != std::errc::result_out_of_range)
        return false;
    // Out of range: too small reads as zero, too large does not fit.
    Decimal d;
    // from_chars reports too small and too large with the same code, so the size is worked out
    // from the text: the position of the point after Normaliza plus the exponent. "1e-400" gives 1
    // - 400 = -399 and reads as 0; "1e400" gives 401 and fails.
    int expoente = 0;
    const auto posE = texto.find_first_of("eE");
    const std::string mantissa = texto.substr(0, posE);
    if (posE != std::string::npos)
        expoente = std::atoi(texto.c_str() + posE + 1);
    const auto posPonto = mantissa.find('.');
    for (char c : mantissa)
        if (c >= '0' && c <= '9')
            d.digitos += c;
    d.ponto = static_cast<int>(posPonto == std::string::npos ? mantissa.size() : posPonto);
    // A sign is one character of the mantissa but not a digit, so it must not count in the point's
    // position.
    if (!mantissa.empty() && (mantissa[0] == '-' || mantissa[0] == '+'))
        --d.ponto;
    Normaliza(d);
    if (d.zero() || static_cast<long long>(d.ponto) + expoente < 0) {
        valor = 0;
        return true;
    }
    return false;
}

// Goes back to a double through text, "268" with ponto 1 as "0.268e1", since from_chars gives the
// nearest double while multiplying by powers of ten would add errors of its own.
double ParaDouble(const Decimal& d)
{
    if (d.zero())
        return 0.0;
    double v = 0;
    const std::string t = "0." + d.digitos + "e" + std::to_string(d.ponto);
    if (!DoubleDeTexto(t, v))
        Erro(ErroEstouro);
    return d.negativo ? -v : v;
}

// The runtime's text of a number: "," decimals, no thousands, scientific from 10^precisao on
// and below 10^-4 ("1E+16", "1E-05").
QString TextoDecimal(const Decimal& d, int precisao)
{
    if (d.zero())
        return QStringLiteral("0");
    const QString dig = QString::fromLatin1(d.digitos.data(), static_cast<qsizetype>(d.digitos.size()));
    QString s = d.negativo ? QStringLiteral("-") : QString();
    // The exponent of the scientific form, one less than ponto because that form has a digit
    // before the point. 0.0001 has ponto -3 and e = -4, so it is still written out as "0,0001".
    const int e = d.ponto - 1;
    if (e < -4 || e >= precisao) {
        s += dig[0];
        if (dig.size() > 1)
            s += QLatin1Char(',') + dig.mid(1);
        s += QLatin1Char('E');
        s += QLatin1Char(e < 0 ? '-' : '+');
        s += QString::number(std::abs(e)).rightJustified(2, QLatin1Char('0'));
    } else if (d.ponto <= 0) {
        s += QStringLiteral("0,") + QString(-d.ponto, QLatin1Char('0')) + dig;
    } else if (d.ponto >= dig.size()) {
        // An integer whose trailing zeros Normaliza removed gets them back: "12" with ponto 4
        // prints "1200".
        s += dig + QString(d.ponto - dig.size(), QLatin1Char('0'));
    } else {
        s += dig.left(d.ponto) + QLatin1Char(',') + dig.mid(d.ponto);
    }
    return s;
}

QString TextoDouble(double v, int precisao)
{
    // These have to be answered before DecimalDe, which would turn them into "0".
    if (std::isnan(v))
        return QStringLiteral("-1,#IND");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-1,#INF") : QStringLiteral("1,#INF");
    return TextoDecimal(DecimalDe(v, precisao), precisao);
}

// ---- Reading numbers -----------------------------------------------------------------------------

struct Leitura {
    // False when the text is not a number at all.
    bool valido = false;
    // The text is a number but its value does not fit; valido stays true. CDbl turns this into
    // ErroEstouro, while IsNumeric looks at valido alone.
    bool estouro = false;
    double valor = 0;
};

// &H / &O as the runtime: up to 16 bits reads as Integer (&HFFFF = -1), up to 32 as Long.
bool ValorHexOctal(quint64 u, int significativos, double& valor)
{
    // LeHexOctal stops adding digits to u after 16 significant ones, so a longer number has to be
    // refused by its count, not by u.
    if (significativos > 16 || u > 0xFFFFFFFFull)
        return false;
    // The narrow cast gives the sign: &H8000 is -32768, &H10000 is 65536 and &HFFFFFFFF is -1.
    valor = u <= 0xFFFF ? static_cast<double>(static_cast<qint16>(u))
                        : static_cast<double>(static_cast<qint32>(static_cast<quint32>(u)));
    return true;
}

// Value of a hexadecimal digit, or -1. The caller compares it with the base, so an "8" ends an
// octal number.
int ValorDigito(QChar c)
{
    if (EhDigito(c))
        return c.unicode() - '0';
    const char16_t l = c.toLower().unicode();
    return l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
}

// Reads "&H1F" / "&O17" from position i (on the "&"); advances i.
std::optional<Leitura> LeHexOctal(const QString& s, int& i)
{
    // There are two kinds of failure. Without a prefix the result is nullopt and i has not moved;
    // a prefix with no digit after it gives a Leitura that is not valid. What follows the digits
    // is left for the caller to judge.
    const int n = s.size();
    if (i + 1 >= n || s[i] != QLatin1Char('&'))
        return std::nullopt;
    const QChar b = s[i + 1].toLower();
    const int base = b == QLatin1Char('h') ? 16 : b == QLatin1Char('o') ? 8 : 0;
    if (!base)
        return std::nullopt;
    i += 2;
    quint64 u = 0;
    int lidos = 0, significativos = 0;
    while (i < n) {
        const int dig = ValorDigito(s[i]);
        if (dig < 0 || dig >= base)
            break;
        // Leading zeros do not count, so a long run of them before a small number is no overflow.
        if (significativos || dig)
            ++significativos;
        // Sixteen hexadecimal digits fill the 64 bits exactly; one more would wrap round
        // unnoticed.
        if (significativos <= 16)
            u = u * static_cast<quint64>(base) + static_cast<quint64>(dig);
        ++lidos;
        ++i;
    }
    Leitura r;
    r.valido = lidos > 0;
    if (r.valido && !ValorHexOctal(u, significativos, r.valor))
        r.estouro = true;
    return r;
}

// A number in the regional settings: "1.234,57", " -3,5 ", "1e3", "(5)", "R$ 10", "5-".
// Thousands separators are skipped wherever they follow a digit, as the runtime did ("1.5" = 15).
Leitura LeNumeroRegional(const QString& s)
{
    // Reads in order: signs, "(" and "R$" in front; the digits; the fraction; the exponent; then
    // signs, ")" and "R$" behind. The digits are copied into num in the form from_chars takes.
    // "1.234,57-" becomes "1234.57" and, through the trailing sign, -1234.57.
    Leitura r;
    const int n = s.size();
    int i = 0;
    bool sinal = false, negativo = false, parenteses = false, fechou = false, moeda = false;
    const auto pulaBrancos = [&] {
        while (i < n && EhBranco(s[i]))
            ++i;
    };
    const auto ehMoeda = [&] { return s.mid(i, 2) == QLatin1String("R$"); };
    // Sign, parenthesis and currency may come in any order with blanks between them, but once
    // each. A repeated one ends the loop and then fails as a digit: "--5" is not a number.
    for (;;) {
        pulaBrancos();
        if (i >= n)
            break;
        const QChar c = s[i];
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && !sinal) {
            sinal = true;
            negativo = c == QLatin1Char('-');
            ++i;
        } else if (c == QLatin1Char('(') && !parenteses) {
            parenteses = true;
            ++i;
        } else if (!moeda && ehMoeda()) {
            moeda = true;
            i += 2;
        } else {
            break;
        }
    }
    if (i < n && s[i] == QLatin1Char('&')) {
        // A hexadecimal or octal number stands alone, with nothing but blanks around it.
        if (sinal || parenteses || moeda)
            return r;
        const auto hex = LeHexOctal(s, i);
        pulaBrancos();
        if (!hex || i != n)
            return r;
        return *hex;
    }

    std::string num;
    bool algumDigito = false;
    while (i < n) {
        const QChar c = s[i];
        if (EhDigito(c)) {
            num += static_cast<char>(c.unicode());
            algumDigito = true;
        } else if (c != QLatin1Char('.') || !algumDigito) {
            // A point is skipped only after a digit, so ".5" has no digits here and is refused,
            // whereas ",5" is 0.5.
            break;
        }
        ++i;
    }
    if (i < n && s[i] == QLatin1Char(',')) {
        num += '.';
        ++i;
        while (i < n && EhDigito(s[i])) {
            num += static_cast<char>(s[i].unicode());
            algumDigito = true;
            ++i;
        }
    }
    if (!algumDigito)
        return r;
    // "d" is an exponent letter like "e"; both are written as "e" for from_chars.
    if (i < n && QStringLiteral("eEdD").contains(s[i])) {
        int j = i + 1;
        std::string exp = "e";
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exp += static_cast<char>(s[j++].unicode());
        const int inicio = j;
        while (j < n && EhDigito(s[j]))
            exp += static_cast<char>(s[j++].unicode());
        // An exponent letter without digits makes the whole text invalid, unlike Val, which
        // ignores the letter and keeps the number.
        if (j == inicio)
            return r;
        num += exp;
        i = j;
    }
    // The marks behind the number share the flags of the first loop, so "-5-" and "R$ 5 R$" are
    // refused.
    for (;;) {
        pulaBrancos();
        if (i >= n)
            break;
        const QChar c = s[i];
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && !sinal) {
            sinal = true;
            negativo = c == QLatin1Char('-');
            ++i;
        } else if (c == QLatin1Char(')') && parenteses && !fechou) {
            fechou = true;
            ++i;
        } else if (!moeda && ehMoeda()) {
            moeda = true;
            i += 2;
        } else {
            return r;
        }
    }
    // Parentheses must be closed and already mean a negative value, so "(-5)" and "(5" are no
    // numbers.
    if (parenteses != fechou || (parenteses && sinal))
        return r;
    r.valido = true;
    // Gives a number that began with the comma a digit in front: ",5" became ".5" and is now
    // "0.5". num is not empty, because at least one digit was read.
    if (num.front() == '.')
        num.insert(num.begin(), '0');
    if (!DoubleDeTexto(num, r.valor))
        r.estouro = true;
    if (negativo || parenteses)
        r.valor = -r.valor;
    return r;
}

// ---- Reading dates -------------------------------------------------------------------------------

const char* const kMeses[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                              "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
// These are plain ASCII and may be read as Latin-1; "março" in the table above and "sáb" below
// need fromUtf8.
const char* const kMesesAbrev[] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
// Sunday comes first, so QDate::dayOfWeek() % 7 is the index: Qt numbers Sunday 7, which gives 0.
const char* const kDias[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                             "quinta-feira", "sexta-feira",   "sábado"};
const char* const kDiasAbrev[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};

// Replaces only the cedilla, the one accent in the month names, so that "marco", "Março" and
// "MARÇO" match.
QString SemAcentos(QString t)
{
    t = t.toLower();
    t.replace(QChar(0x00E7), QLatin1Char('c')); // ç
    return t;
}

// The month from 1 to 12, or 0 when the word is neither a full name nor a three-letter one; other
// shortenings are not accepted.
int MesDoNome(const QString& palavra)
{
    const QString p = SemAcentos(palavra);
    for (int m = 0; m < 12; ++m)
        if (p == SemAcentos(QString::fromUtf8(kMeses[m])) || p == QLatin1String(kMesesAbrev[m]))
            return m + 1;
    return 0;
}

// The year a date written without one is in: the caller's clock's, else the workstation's.
int AnoAtual(const Relogio* relogio)
{
    return relogio ? relogio->Hoje().year() : QDate::currentDate().year();
}

// Two-digit years as the runtime's window: 00-29 → 2000s, 30-99 → 1900s.
int AnoCompleto(int ano, int digitos)
{
    // The number of digits typed decides, not the value: "05" is 2005, but "0005" stays 5 and
    // MontaData refuses it.
    if (digitos > 2)
        return ano;
    return ano < 30 ? 2000 + ano : 1900 + ano;
}

std::optional<QDate> MontaData(int dia, int mes, int ano)
{
    // The range of years that the date functions accept. A failure is nullopt and not an error, so
    // the callers can try another reading.
    if (ano < 100 || ano > 9999)
        return std::nullopt;
    const QDate d(ano, mes, dia);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Day first; when that is no date but month first is, the runtime took the other reading.
std::optional<QDate> MontaDiaMes(int a, int b, int ano)
{
    // "05/03" is 5 March. "03/25" has no month 25, so the second call reads it as 25 March. When
    // both readings are possible the day-first one wins.
    if (auto d = MontaData(a, b, ano))
        return d;
    return MontaData(b, a, ano);
}

struct Numero {
    int valor;
    // Kept apart from the value because "05" and "2005" follow different rules for the century.
    int digitos;
    // More than two digits or a value above 31 cannot be a day: "2024" and "45" qualify, "24" does
    // not.
    bool podeSerAno() const { return digitos > 2 || valor > 31; }
};

std::optional<QDate> LeParteData(const QString& texto, const Relogio* relogio)
{
    // Blanks, slashes, points, commas and hyphens all separate, and a run of them counts as one.
    // "5 de março de 2024" gives the numbers 5 and 2024 and the month 3.
    static const QRegularExpression separadores(QStringLiteral("[\\s/.,-]+"));
    const QStringList partes = texto.split(separadores, Qt::SkipEmptyParts);
    std::vector<Numero> numeros;
    int mes = 0;
    for (const QString& p : partes) {
        if (std::all_of(p.begin(), p.end(), EhDigito)) {
            // No day, month or year has more than four digits. This also keeps "45000" from being
            // a date, so that ComoData can go on to read it as a serial.
            if (p.size() > 4)
                return std::nullopt;
            numeros.push_back({p.toInt(), static_cast<int>(p.size())});
        } else if (p.compare(QLatin1String("de"), Qt::CaseInsensitive) == 0) {
            continue;
        } else if (const int m = MesDoNome(p); m && !mes) {
            // A second month name falls through to the refusal below.
            mes = m;
        } else {
            return std::nullopt;
        }
    }
    const auto ano = [](const Numero& n) { return AnoCompleto(n.valor, n.digitos); };
    if (mes) {
        if (numeros.size() == 2) {
            // With a named month the year is whichever number can be one, the first being asked
            // first: "2024 março 5" and "5 março 2024" are the same day.
            if (numeros[0].podeSerAno())
                return MontaData(numeros[1].valor, mes, ano(numeros[0]));
            return MontaData(numeros[0].valor, mes, ano(numeros[1]));
        }
        if (numeros.size() == 1) {
            // A lone number beside the month is a year when it can be one, giving day 1: "março
            // 2024" is 01/03/2024. Otherwise it is the day in the current year.
            if (numeros[0].podeSerAno())
                return MontaData(1, mes, ano(numeros[0]));
            return MontaData(numeros[0].valor, mes, AnoAtual(relogio));
        }
        return std::nullopt;
    }
    if (numeros.size() == 3) {
        // A year in front fixes the order as year, month, day. The swapped reading of MontaDiaMes
        // is not tried, so "2024-25-03" is no date.
        if (numeros[0].podeSerAno())
            return MontaData(numeros[2].valor, numeros[1].valor, ano(numeros[0]));
        return MontaDiaMes(numeros[0].valor, numeros[1].valor, ano(numeros[2]));
    }
    // Two numbers are a month with its year, in either order and on day 1, or a day and month of
    // the current year: "03/2024" is 01/03/2024 and "05/03" is 5 March.
    if (numeros.size() == 2) {
        if (numeros[0].podeSerAno())
            return MontaData(1, numeros[1].valor, ano(numeros[0]));
        if (numeros[1].podeSerAno())
            return MontaData(1, numeros[0].valor, ano(numeros[1]));
        return MontaDiaMes(numeros[0].valor, numeros[1].valor, AnoAtual(relogio));
    }
    // A single number, no number or more than three are not a date.
    return std::nullopt;
}

// Day-first dates, times, both, and year-first ("2024-03-05").
std::optional<QDateTime> LeData(const QString& texto, const Relogio* relogio = nullptr)
{
    const QString s = texto.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // The time sits at the end and is optional; group 1 is whatever stands before it. A text that
    // does not match is tried as a date alone, at midnight.
    static const QRegularExpression reHora(
        QStringLiteral("^(.*?)(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*(am|pm|a|p)?$"),
        QRegularExpression::CaseInsensitiveOption);
    QString parteData = s;
    QTime hora(0, 0);
    const auto m = reHora.match(s);
    if (m.hasMatch()) {
        const QString antes = m.captured(1);
        // The date and the time need a blank between them. Without this test "12310:30" would be
        // split into "123" and 10:30.
        if (!antes.isEmpty() && !EhBranco(antes.back()))
            return std::nullopt;
        int h = m.captured(2).toInt();
        const int min = m.captured(3).toInt();
        const int seg = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
        const QString ampm = m.captured(5).toLower();
        if (!ampm.isEmpty()) {
            // With a suffix the hour is on the 12-hour clock: "13:00 pm" is refused, 12 am becomes
            // 0 and 12 pm stays 12.
            if (h > 12)
                return std::nullopt;
            if (ampm.startsWith(QLatin1Char('p')) && h < 12)
                h += 12;
            else if (ampm.startsWith(QLatin1Char('a')) && h == 12)
                h = 0;
        }
        if (h > 23 || min > 59 || seg > 59)
            return std::nullopt;
        hora = QTime(h, min, seg);
        parteData = antes.trimmed();
        // A time alone falls on the base day, which TextoData recognises and prints as a time
        // without a date.
        if (parteData.isEmpty())
            return QDateTime(DataBase(), hora);
    }
    const auto data = LeParteData(parteData, relogio);
    if (!data)
        return std::nullopt;
    return QDateTime(*data, hora);
}

// ---- Dates ---------------------------------------------------------------------------------------

// A date and time to the second, as the runtime decoded its dates.
struct Instante {
    QDate data;
    int segundos = 0; // since midnight
};

Instante InstanteDe(const QDateTime& dt)
{
    // An invalid QDateTime stands for Null in these functions and raises the same error.
    if (!dt.isValid())
        Erro(ErroUsoInvalidoNull);
    // Rounds to the nearest second. 23:59:59.600 becomes 86400 seconds, which is midnight of the
    // next day, so the date has to move along with it.
    Instante i{dt.date(), (dt.time().msecsSinceStartOfDay() + 500) / 1000};
    if (i.segundos >= 86400) {
        i.data = i.data.addDays(1);
        i.segundos -= 86400;
    }
    return i;
}

QDateTime DataHoraDe(const Instante& i)
{
    return QDateTime(i.data, QTime::fromMSecsSinceStartOfDay(i.segundos * 1000));
}

// Turns "use system" into Sunday and refuses whatever is not a day. The week arithmetic below
// counts on a number from 1 to 7, with Sunday as 1.
int PrimeiroDiaValido(int primeiroDia)
{
    if (primeiroDia == vbUseSystemDayOfWeek)
        return vbSunday;
    if (primeiroDia < vbSunday || primeiroDia > vbSaturday)
        Erro(ErroChamadaInvalida);
    return primeiroDia;
}

// The same for the first week of the year, where "use system" means the week that contains 1
// January.
int PrimeiraSemanaValida(int primeiraSemana)
{
    if (primeiraSemana == vbUseSystem)
        return vbFirstJan1;
    if (primeiraSemana < vbFirstJan1 || primeiraSemana > vbFirstFullWeek)
        Erro(ErroChamadaInvalida);
    return primeiraSemana;
}

int DiaDaSemana(const QDate& d, int primeiroDia)
{
    // Qt counts from Monday = 1 to Sunday = 7.
    const int domingo1 = d.dayOfWeek() % 7 + 1; // Sunday = 1
    // Place of the day in a week that begins on primeiroDia. With Monday (2) first, a Monday gives
    // 1 and a Sunday (1 - 2 + 7) % 7 + 1 = 7; the added 7 keeps the remainder from going negative.
    return (domingo1 - primeiroDia + 7) % 7 + 1;
}

// The first day of the week that contains d, which may lie in the month or year before.
QDate InicioDaSemana(const QDate& d, int primeiroDia)
{
    return d.addDays(-(DiaDaSemana(d, primeiroDia) - 1));
}

QDate InicioSemana1(int ano, int primeiroDia, int primeiraSemana)
{
    const QDate jan1(ano, 1, 1);
    const int dia = DiaDaSemana(jan1, primeiroDia);
    const QDate inicio = jan1.addDays(-(dia - 1));
    switch (primeiraSemana) {
    // 8 - dia is how many days of the week of 1 January fall in the new year. 1 January 2021 is a
    // Friday: with Monday first, dia is 5, 3 days remain, and week 1 starts on 4 January.
    case vbFirstFourDays: return 8 - dia >= 4 ? inicio : inicio.addDays(7);
    // Week 1 is the week of 1 January only when the year begins on the first weekday; otherwise it
    // is the next one.
    case vbFirstFullWeek: return dia == 1 ? inicio : inicio.addDays(7);
    default: return inicio;
    }
}

int SemanaDoAno(const QDate& d, int primeiroDia, int primeiraSemana)
{
    QDate inicio = InicioSemana1(d.year(), primeiroDia, primeiraSemana);
    // Days before week 1 carry on the numbering of the year before. With Monday first and the
    // four-day rule, 1 January 2021 is 368 days after 30/12/2019, and 368 / 7 + 1 = 53.
    if (d < inicio) {
        inicio = InicioSemana1(d.year() - 1, primeiroDia, primeiraSemana);
    } else if (primeiraSemana != vbFirstJan1) {
        // The last days of December may already be in week 1 of the next year: under the same rule
        // 30/12/2024 is. When week 1 is that of 1 January this step is left out and they keep the
        // old year's number.
        const QDate proximo = InicioSemana1(d.year() + 1, primeiroDia, primeiraSemana);
        if (d >= proximo)
            inicio = proximo;
    }
    return static_cast<int>(inicio.daysTo(d) / 7) + 1;
}

enum class Intervalo { Ano, Trimestre, Mes, DiaAno, Dia, DiaSemana, Semana, Hora, Minuto, Segundo };

// Case does not matter but blanks do: " d" raises an error. Two pairs are easily mixed up: "m" is
// the month and "n" the minute, "y" the day of the year and "yyyy" the year.
Intervalo IntervaloDe(const QString& texto)
{
    const QString t = texto.toLower();
    if (t == QLatin1String("yyyy"))
        return Intervalo::Ano;
    if (t == QLatin1String("q"))
        return Intervalo::Trimestre;
    if (t == QLatin1String("m"))
        return Intervalo::Mes;
    if (t == QLatin1String("y"))
        return Intervalo::DiaAno;
    if (t == QLatin1String("d"))
        return Intervalo::Dia;
    if (t == QLatin1String("w"))
        return Intervalo::DiaSemana;
    if (t == QLatin1String("ww"))
        return Intervalo::Semana;
    if (t == QLatin1String("h"))
        return Intervalo::Hora;
    if (t == QLatin1String("n"))
        return Intervalo::Minuto;
    if (t == QLatin1String("s"))
        return Intervalo::Segundo;
    Erro(ErroChamadaInvalida);
}

// The limits of years for calculated dates, the same as MontaData applies to dates read from text.
bool DataNoIntervalo(const QDate& d)
{
    return d.isValid() && d.year() >= 100 && d.year() <= 9999;
}

// The runtime's general date text: date only at midnight, time only on 30/12/1899.
QString TextoData(const QDateTime& dt)
{
    const Instante i = InstanteDe(dt);
    const QDateTime r = DataHoraDe(i);
    const QString data = r.date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString hora = r.time().toString(QStringLiteral("HH:mm:ss"));
    // This test comes first, so midnight on the base day prints "00:00:00" and not the date.
    if (i.data == DataBase())
        return hora;
    if (i.segundos == 0)
        return data;
    return data + QLatin1Char(' ') + hora;
}

// ---- Format --------------------------------------------------------------------------------------

QStringList Secoes(const QString& f)
{
    // Splits at the ";" outside quotes and not after a backslash. Quotes and backslashes stay in
    // the pieces, because the renderers interpret them later. The list has at least one item, even
    // for an empty pattern, so callers read item 0 without a test.
    QStringList lista;
    QString atual;
    bool aspas = false;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == QLatin1Char('"')) {
            aspas = !aspas;
            atual += c;
        } else if (!aspas && c == QLatin1Char('\\') && i + 1 < f.size()) {
            atual += c;
            atual += f[++i];
        } else if (!aspas && c == QLatin1Char(';')) {
            lista << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    lista << atual;
    return lista;
}

enum class TipoFormato { Numero, Data, Texto };

TipoFormato TipoDoFormato(const QString& f)
{
    // Looks for placeholders outside quoted and escaped text. A digit placeholder outranks the
    // rest and a text one outranks date letters, so "0 dias" is a number pattern in spite of its
    // "d". A pattern without any placeholder is also treated as a number pattern.
    bool digito = false, texto = false, data = false;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == QLatin1Char('"')) {
            const int fim = f.indexOf(QLatin1Char('"'), i + 1);
            // A quote that is not closed runs to the end of the pattern, here as in the renderers.
            i = fim < 0 ? f.size() : fim;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        // Characters beyond ASCII become 0 and match nothing.
        const char l = static_cast<char>(c.toLower().unicode() < 128 ? c.toLower().unicode() : 0);
        if (l == '0' || l == '#')
            digito = true;
        else if (l == '@' || l == '&' || l == '<' || l == '>' || l == '!')
            texto = true;
        else if (l && std::string_view("dmyhnswqct").find(l) != std::string_view::npos)
            data = true;
    }
    if (digito)
        return TipoFormato::Numero;
    if (texto)
        return TipoFormato::Texto;
    if (data)
        return TipoFormato::Data;
    return TipoFormato::Numero;
}

struct TokNum {
    enum Tipo { Zero, Sustenido, Ponto, Virgula, Porcento, Expoente, Literal } tipo;
    // The text of a literal, or for an exponent the letter as typed, so that "e+00" prints a small
    // "e".
    QString texto;
    // "E+" prints the sign of a positive exponent too; "E-" prints just a minus.
    bool expoenteMais = false;
};

// Cuts one section into placeholders, marks and literals. Quotes and backslashes disappear here:
// what they protected becomes a literal. A backslash at the very end gives nothing, and an "E"
// without a sign after it is an ordinary letter.
std::vector<TokNum> TokenizaNumero(const QString& s)
{
    std::vector<TokNum> t;
    bool temPonto = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"')) {
            const int fim = s.indexOf(QLatin1Char('"'), i + 1);
            const int f = fim < 0 ? s.size() : fim;
            t.push_back({TokNum::Literal, s.mid(i + 1, f - i - 1)});
            i = f;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < s.size())
                t.push_back({TokNum::Literal, QString(s[++i])});
        } else if (c == QLatin1Char('0')) {
            t.push_back({TokNum::Zero, {}});
        } else if (c == QLatin1Char('#')) {
            t.push_back({TokNum::Sustenido, {}});
        } else if (c == QLatin1Char('.')) {
            // Only the first one is the decimal point; the runtime prints its symbol either way.
            t.push_back({temPonto ? TokNum::Literal : TokNum::Ponto, QStringLiteral(",")});
            temPonto = true;
        } else if (c == QLatin1Char(',')) {
            t.push_back({TokNum::Virgula, {}});
        } else if (c == QLatin1Char('%')) {
            t.push_back({TokNum::Porcento, {}});
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < s.size()
                   && (s[i + 1] == QLatin1Char('+') || s[i + 1] == QLatin1Char('-'))) {
            t.push_back({TokNum::Expoente, QString(c), s[i + 1] == QLatin1Char('+')});
            ++i;
        } else {
            t.push_back({TokNum::Literal, QString(c)});
        }
    }
    return t;
}

bool EhPosicao(const TokNum& t)
{
    return t.tipo == TokNum::Zero || t.tipo == TokNum::Sustenido;
}

// One section of a number pattern applied to a value without sign.
QString RenderizaSecao(Decimal d, const QString& secao)
{
    std::vector<TokNum> t = TokenizaNumero(secao);
    // Index of the first token of a kind within [de, ate), or -1.
    const auto acha = [&](TokNum::Tipo tipo, int de, int ate) {
        for (int i = de; i < ate; ++i)
            if (t[static_cast<size_t>(i)].tipo == tipo)
                return i;
        return -1;
    };
    int total = static_cast<int>(t.size());
    // An exponent mark ends the mantissa; the decimal point and the digit places are looked for
    // before it.
    int posExp = acha(TokNum::Expoente, 0, total);
    int fimMantissa = posExp >= 0 ? posExp : total;
    const int posPonto = acha(TokNum::Ponto, 0, fimMantissa);
    const int fimInteiro = posPonto >= 0 ? posPonto : fimMantissa;

    int nInteiro = 0;
    for (int i = 0; i < fimInteiro; ++i)
        nInteiro += EhPosicao(t[static_cast<size_t>(i)]);
    // The count as the pattern has it is kept, because the scientific form sizes its mantissa by
    // it and must not count the placeholder added below.
    const int nInteiroReal = nInteiro;
    if (nInteiro == 0) {
        // No integer placeholder: the integer digits still print, before the decimal point.
        t.insert(t.begin() + fimInteiro, TokNum{TokNum::Sustenido, {}});
        nInteiro = 1;
        ++total;
        ++fimMantissa;
        if (posExp >= 0)
            ++posExp;
    }
    // posPonto was taken before the insertion above, so the borders after it move by one when a
    // placeholder was added.
    const int fimInt = fimInteiro + (nInteiroReal == 0 ? 1 : 0);
    const int inicioFracao = posPonto >= 0 ? posPonto + (nInteiroReal == 0 ? 1 : 0) + 1 : fimMantissa;

    // The first and last integer placeholders decide what a comma means: between them it asks for
    // thousands separators, after the last it divides by 1000, and before the first it does
    // nothing.
    int primeiro = -1, ultimo = -1;
    for (int i = 0; i < fimInt; ++i)
        if (EhPosicao(t[static_cast<size_t>(i)])) {
            if (primeiro < 0)
                primeiro = i;
            ultimo = i;
        }
    bool agrupa = false;
    int escala = 0, porcento = 0;
    for (int i = 0; i < total; ++i) {
        const auto& k = t[static_cast<size_t>(i)];
        if (k.tipo == TokNum::Porcento)
            ++porcento;
        if (k.tipo == TokNum::Virgula && i < fimInt) {
            if (i > primeiro && i < ultimo)
                agrupa = true;
            else if (i > ultimo)
                ++escala; // "#," and "#,." divide by a thousand
        }
    }
    // One entry per decimal place, true for "0" and false for "#"; its size is the number of
    // places to round to.
    std::vector<bool> fracaoZero;
    for (int i = inicioFracao; i < fimMantissa; ++i)
        if (EhPosicao(t[static_cast<size_t>(i)]))
            fracaoZero.push_back(t[static_cast<size_t>(i)].tipo == TokNum::Zero);
    const int nDec = static_cast<int>(fracaoZero.size());

    // Percent signs and scaling commas only move the decimal point, and this has to come before
    // the rounding: 0.126 with "0%" is 12.6 and then "13%".
    if (!d.zero())
        d.ponto += 2 * porcento - 3 * escala;

    int expoente = 0;
    if (posExp >= 0 && !d.zero()) {
        // Moves the point so that the mantissa has as many integer digits as the pattern: 12345
        // with "0.00E+00" has ponto 5, so the exponent is 5 - 1 = 4 and the result "1,23E+04".
        expoente = d.ponto - nInteiroReal;
        d.ponto = nInteiroReal;
        Arredonda(d, nDec, false);
        // Rounding may carry into a new digit: 9.999 becomes 10.00, so the point goes back by one
        // and the exponent grows, giving "1,00E+01".
        if (d.ponto > nInteiroReal) {
            --d.ponto;
            ++expoente;
        }
    } else {
        // Ties go away from zero here, unlike in Round: Format(2.5, "0") is "3" and Round(2.5, 0)
        // is 2.
        Arredonda(d, nDec, false);
    }
    std::string inteiro;
    // Digits past the stored ones are the zeros that Normaliza removed. A value below 1 has no
    // integer digits at all, so 0.5 with "#.00" prints ",50".
    for (int k = 0; k < d.ponto; ++k)
        inteiro += k < static_cast<int>(d.digitos.size()) ? d.digitos[static_cast<size_t>(k)] : '0';
    std::string fracao;
    for (int k = 0; k < nDec; ++k) {
        // The index is negative while the zeros after the point last: 0.05 has ponto -1, so the
        // first place is "0" and the second takes digit 0.
        const int idx = d.ponto + k;
        fracao += idx >= 0 && idx < static_cast<int>(d.digitos.size()) ? d.digitos[static_cast<size_t>(idx)] : '0';
    }
    int nMostrar = nDec;
    // Zeros at the end are dropped from "#" places, up to the first "0" place or other digit: 1.5
    // with "0.0#" prints "1,5".
    while (nMostrar > 0 && !fracaoZero[static_cast<size_t>(nMostrar - 1)]
           && fracao[static_cast<size_t>(nMostrar - 1)] == '0')
        --nMostrar;

    // Integer digits fill the placeholders from the right; the extra ones go at the leftmost.
    QString parteInteira;
    int restantes = static_cast<int>(inteiro.size());
    int emitidos = 0, vistos = 0;
    const auto emite = [&](char c) {
        // The separator goes in before the fourth, seventh and so on digit from the right. As
        // digits are prepended, none appears in front of the number: 1234 gives "1.234".
        if (agrupa && emitidos > 0 && emitidos % 3 == 0)
            parteInteira.prepend(QLatin1Char('.'));
        parteInteira.prepend(QLatin1Char(c));
        ++emitidos;
    };
    // Literals stay between the digits where the pattern has them: 12345 with "00-000" prints
    // "12-345" and 7 prints "00-007".
    for (int i = fimInt - 1; i >= 0; --i) {
        const auto& k = t[static_cast<size_t>(i)];
        switch (k.tipo) {
        case TokNum::Zero:
        case TokNum::Sustenido:
            ++vistos;
            if (restantes > 0)
                emite(inteiro[static_cast<size_t>(--restantes)]);
            else if (k.tipo == TokNum::Zero)
                emite('0');
            // At the leftmost placeholder whatever digits remain are written out, so a number
            // longer than its pattern is not cut: 1234 with "0" prints "1234".
            if (vistos == nInteiro)
                while (restantes > 0)
                    emite(inteiro[static_cast<size_t>(--restantes)]);
            break;
        case TokNum::Porcento: parteInteira.prepend(QLatin1Char('%')); break;
        case TokNum::Literal: parteInteira.prepend(k.texto); break;
        default: break;
        }
    }
    QString r = parteInteira;
    // The comma is printed even when no decimal digit follows it: 2 with "0.##" gives "2,".
    if (posPonto >= 0)
        r += QLatin1Char(',');
    int pos = 0;
    for (int i = inicioFracao; i < fimMantissa; ++i) {
        const auto& k = t[static_cast<size_t>(i)];
        if (EhPosicao(k)) {
            if (pos < nMostrar)
                r += QLatin1Char(fracao[static_cast<size_t>(pos)]);
            // Hidden places are counted too, so that the next placeholder still takes its own
            // digit.
            ++pos;
        } else if (k.tipo == TokNum::Literal) {
            r += k.texto;
        } else if (k.tipo == TokNum::Porcento) {
            r += QLatin1Char('%');
        }
    }
    if (posExp >= 0) {
        const auto& e = t[static_cast<size_t>(posExp)];
        r += e.texto;
        if (expoente < 0)
            r += QLatin1Char('-');
        else if (e.expoenteMais)
            r += QLatin1Char('+');
        // The number of zeros is the least width of the exponent. The first placeholder takes the
        // whole exponent and the others print nothing, so 4 with "00" is "04" and a longer
        // exponent is not cut.
        int zeros = 0;
        for (int i = posExp + 1; i < total; ++i)
            zeros += t[static_cast<size_t>(i)].tipo == TokNum::Zero;
        bool escrito = false;
        for (int i = posExp + 1; i < total; ++i) {
            const auto& k = t[static_cast<size_t>(i)];
            if (EhPosicao(k) && !escrito) {
                r += QString::number(std::abs(expoente)).rightJustified(std::max(zeros, 1), QLatin1Char('0'));
                escrito = true;
            } else if (k.tipo == TokNum::Literal) {
                r += k.texto;
            } else if (k.tipo == TokNum::Porcento) {
                r += QLatin1Char('%');
            }
        }
    }
    return r;
}

// Sections: positive; negative; zero; Null. An empty section takes the first one's pattern.
QString FormataNumero(const std::optional<Decimal>& valor, const QString& formato)
{
    const QStringList s = Secoes(formato);
    // Null prints nothing unless the pattern has a fourth section, which is then rendered with the
    // value zero.
    if (!valor)
        return s.size() >= 4 ? RenderizaSecao(Decimal{}, s[3]) : QString();
    Decimal d = *valor;
    const bool negativo = d.negativo && !d.zero();
    // The renderer works on the magnitude; the sign is put back below or left to the section for
    // negatives.
    d.negativo = false;
    if (d.zero() && s.size() >= 3 && !s[2].isEmpty())
        return RenderizaSecao(d, s[2]);
    // No minus is added here: the negative section has to show the sign in its own way, as "0;(0)"
    // does with parentheses.
    if (negativo && s.size() >= 2 && !s[1].isEmpty())
        return RenderizaSecao(d, s[1]);
    // The sign comes from the value before rounding: Format(-0.001, "0.00") = "-0,00".
    const QString r = RenderizaSecao(d, s[0]);
    return negativo ? QLatin1Char('-') + r : r;
}

// Compares without regard to case. Near the end of the pattern mid() returns fewer characters,
// which do not match.
bool Comeca(const QString& f, int i, const char* texto)
{
    return f.mid(i, static_cast<qsizetype>(qstrlen(texto))).compare(QLatin1String(texto), Qt::CaseInsensitive) == 0;
}

// Declared ahead because it and DataLonga call each other. The recursion ends after one step,
// since the long pattern has no run of six "d".
QString FormataData(const QDateTime& valor, const QString& formato, int primeiroDia, int primeiraSemana);

QString DataLonga(const QDateTime& dt, int pd, int ps)
{
    return FormataData(dt, QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy"), pd, ps);
}

QString FormataData(const QDateTime& valor, const QString& formato, int primeiroDia, int primeiraSemana)
{
    const Instante inst = InstanteDe(valor);
    const QDate d = inst.data;
    const int hora = inst.segundos / 3600, minuto = inst.segundos / 60 % 60, segundo = inst.segundos % 60;
    // Dates use the first section and ignore the others.
    const QString f = Secoes(formato).value(0);
    // The AM/PM mark usually follows the hour, so the pattern is searched before rendering to know
    // whether the hours run to 12 or 23.
    bool doze = false;
    for (int i = 0; i < f.size(); ++i)
        if (Comeca(f, i, "am/pm") || Comeca(f, i, "a/p") || Comeca(f, i, "ampm"))
            doze = true;
    const auto dois = [](int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
    // On the 12-hour clock 0 and 12 both show 12, and 13 shows 1.
    const int horaMostrada = doze ? (hora % 12 == 0 ? 12 : hora % 12) : hora;

    QString r;
    // Tells whether a following "m" means minutes: "hh:mm" prints the minute, "dd/mm" the month.
    // Separators and quoted text leave it as it is; the other date and time letters clear it.
    bool depoisDeHora = false;
    const int n = f.size();
    int i = 0;
    while (i < n) {
        const QChar c = f[i];
        if (c == QLatin1Char('"')) {
            const int fim = f.indexOf(QLatin1Char('"'), i + 1);
            const int e = fim < 0 ? n : fim;
            r += f.mid(i + 1, e - i - 1);
            i = e + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < n)
                r += f[i + 1];
            i += 2;
            continue;
        }
        // The three marks are tested before the letters, because the "m" inside them would
        // otherwise print the month.
        if (Comeca(f, i, "am/pm")) {
            const QString t = hora < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            r += c.isUpper() ? t : t.toLower();
            i += 5;
            continue;
        }
        if (Comeca(f, i, "a/p")) {
            const QString t = hora < 12 ? QStringLiteral("A") : QStringLiteral("P");
            r += c.isUpper() ? t : t.toLower();
            i += 3;
            continue;
        }
        if (Comeca(f, i, "ampm")) {
            // This mark prints in capitals whatever its case in the pattern, unlike the two above.
            r += hora < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 4;
            continue;
        }
        const QChar l = c.toLower();
        // Length of the run of the same letter. Each case takes as many as it knows, and the rest
        // starts anew on the next turn: seven "d" are read as six and one.
        int corrida = 1;
        while (i + corrida < n && f[i + corrida].toLower() == l)
            ++corrida;
        const char letra = l.unicode() < 128 ? static_cast<char>(l.unicode()) : 0;
        int usados = 1;
        switch (letra) {
        case 'd':
            usados = std::min(corrida, 6);
            switch (usados) {
            case 1: r += QString::number(d.day()); break;
            case 2: r += dois(d.day()); break;
            case 3: r += QString::fromUtf8(kDiasAbrev[d.dayOfWeek() % 7]); break;
            case 4: r += QString::fromUtf8(kDias[d.dayOfWeek() % 7]); break;
            case 5: r += d.toString(QStringLiteral("dd/MM/yyyy")); break;
            default: r += DataLonga(valor, primeiroDia, primeiraSemana); break;
            }
            depoisDeHora = false;
            break;
        case 'm':
            usados = std::min(corrida, 4);
            if (usados <= 2 && depoisDeHora)
                r += usados == 1 ? QString::number(minuto) : dois(minuto);
            else if (usados == 1)
                r += QString::number(d.month());
            else if (usados == 2)
                r += dois(d.month());
            else if (usados == 3)
                r += QLatin1String(kMesesAbrev[d.month() - 1]);
            else
                r += QString::fromUtf8(kMeses[d.month() - 1]);
            depoisDeHora = false;
            break;
        case 'y':
            // Three "y" are read as "yy" followed by "y", the day of the year.
            usados = corrida >= 4 ? 4 : std::min(corrida, 2);
            if (usados == 1)
                r += QString::number(d.dayOfYear());
            else if (usados == 2)
                r += dois(d.year() % 100);
            else
                r += QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            depoisDeHora = false;
            break;
        case 'h':
            usados = std::min(corrida, 2);
            r += usados == 1 ? QString::number(horaMostrada) : dois(horaMostrada);
            depoisDeHora = true;
            break;
        case 'n':
            usados = std::min(corrida, 2);
            r += usados == 1 ? QString::number(minuto) : dois(minuto);
            depoisDeHora = false;
            break;
        case 's':
            usados = std::min(corrida, 2);
            r += usados == 1 ? QString::number(segundo) : dois(segundo);
            depoisDeHora = false;
            break;
        case 'w':
            usados = std::min(corrida, 2);
            // The week settings are checked only when a "w" needs them, so a wrong first day goes
            // unnoticed in the other patterns.
            r += QString::number(
                usados == 1 ? DiaDaSemana(d, PrimeiroDiaValido(primeiroDia))
                            : SemanaDoAno(d, PrimeiroDiaValido(primeiroDia), PrimeiraSemanaValida(primeiraSemana)));
            depoisDeHora = false;
            break;
        case 'q':
            r += QString::number((d.month() - 1) / 3 + 1);
            depoisDeHora = false;
            break;
        case 'c':
            r += TextoData(valor);
            depoisDeHora = false;
            break;
        case 't':
            // Five "t" print the full time on the 24-hour clock; fewer are plain letters, written
            // one at a time.
            if (corrida >= 5) {
                usados = 5;
                r += dois(hora) + QLatin1Char(':') + dois(minuto) + QLatin1Char(':') + dois(segundo);
            } else {
                r += c;
            }
            break;
        default:
            r += c; // "/" and ":" are the pt_BR separators themselves
            break;
        }
        i += usados;
    }
    return r;
}

QString FormataTexto(const QString& valor, const QString& formato)
{
    const QStringList secoes = Secoes(formato);
    // The second section serves the empty text, and with it Null, which Format passes here as an
    // empty text.
    const QString f = valor.isEmpty() && secoes.size() > 1 ? secoes[1] : secoes[0];
    struct Tok {
        bool posicao;
        bool obrigatoria; // "@" prints a space when there is no character
        QString texto;
    };
    std::vector<Tok> t;
    // "!" changes from which side the characters are dealt out. Like ">" and "<" it acts on the
    // whole text, wherever it stands in the pattern.
    bool esquerdaParaDireita = false;
    int caixa = 0; // 1 upper, -1 lower
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == QLatin1Char('"')) {
            const int fim = f.indexOf(QLatin1Char('"'), i + 1);
            const int e = fim < 0 ? f.size() : fim;
            t.push_back({false, false, f.mid(i + 1, e - i - 1)});
            i = e;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < f.size())
                t.push_back({false, false, QString(f[++i])});
        } else if (c == QLatin1Char('@') || c == QLatin1Char('&')) {
            t.push_back({true, c == QLatin1Char('@'), {}});
        } else if (c == QLatin1Char('!')) {
            esquerdaParaDireita = true;
        } else if (c == QLatin1Char('>')) {
            caixa = 1;
        } else if (c == QLatin1Char('<')) {
            caixa = -1;
        } else {
            t.push_back({false, false, QString(c)});
        }
    }
    const QString s = caixa > 0 ? valor.toUpper() : caixa < 0 ? valor.toLower() : valor;
    const int nPos = static_cast<int>(std::count_if(t.begin(), t.end(), [](const Tok& k) { return k.posicao; }));
    // Without a placeholder the whole text follows the literals, so ">" alone simply gives the
    // text in capitals.
    if (nPos == 0) {
        QString r;
        for (const Tok& k : t)
            r += k.texto;
        return r + s;
    }
    // Each placeholder takes one character; the extra ones go with the first (or last) placeholder.
    std::vector<QString> atribuido(static_cast<size_t>(nPos));
    const int n = s.size();
    // "!" fills from the left: "ab" with "!@@@@" is "ab" and two spaces, and "abcde" with "!@@-@@"
    // is "ab-cde".
    if (esquerdaParaDireita) {
        for (int p = 0; p < nPos; ++p)
            atribuido[static_cast<size_t>(p)] = p < n ? QString(s[p]) : QString();
        if (n > nPos)
            atribuido.back() += s.mid(nPos);
    } else {
        for (int p = 0; p < nPos; ++p) {
            // Otherwise the text is aligned to the right and the first placeholders stay empty:
            // "ab" with "@@@@" has two spaces in front. Of "abcde" with "@@-@@", the extra "a"
            // joins the first placeholder, giving "abc-de".
            const int idx = n - nPos + p;
            atribuido[static_cast<size_t>(p)] = idx >= 0 ? QString(s[idx]) : QString();
        }
        if (n > nPos)
            atribuido.front().prepend(s.left(n - nPos));
    }
    QString r;
    int p = 0;
    for (const Tok& k : t) {
        if (!k.posicao) {
            r += k.texto;
            continue;
        }
        const QString& a = atribuido[static_cast<size_t>(p++)];
        r += a.isEmpty() && k.obrigatoria ? QStringLiteral(" ") : a;
    }
    return r;
}

// The value as digits for Format, or nullopt when it has no number: Empty, Null, unreadable text
// or text that overflows. Format then shows the value as it is instead of raising an error.
std::optional<Decimal> ComoNumero(const QVariant& v)
{
    switch (TipoDe(v)) {
    // True is -1 as a number, the same as in CDbl.
    case Tipo::Booleano: return DecimalDeInteiro(v.toBool() ? QStringLiteral("-1") : QStringLiteral("0"));
    case Tipo::Inteiro: return DecimalDeInteiro(QString::number(v.toLongLong()));
    case Tipo::SemSinal: return DecimalDeInteiro(QString::number(v.toULongLong()));
    case Tipo::Real: return DecimalDe(v.toDouble(), 15);
    // A float holds about seven digits; asking for 15 would show the noise of its binary form.
    case Tipo::Simples: return DecimalDe(static_cast<double>(v.toFloat()), 7);
    case Tipo::Data: return DecimalDe(SerialDaData(DataDaVariante(v)), 15);
    case Tipo::Texto: {
        const Leitura l = LeNumeroRegional(v.toString());
        if (!l.valido || l.estouro)
            return std::nullopt;
        return DecimalDe(l.valor, 15);
    }
    case Tipo::Outro:
        if (v.canConvert<double>())
            return DecimalDe(v.toDouble(), 15);
        return std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<QDateTime> ComoData(const QVariant& v)
{
    switch (TipoDe(v)) {
    case Tipo::Data: return DataDaVariante(v);
    case Tipo::Texto: {
        // Text is tried as a date before it is tried as a number. "45000" is no date, having five
        // digits, so it is read as a serial and gives 15/03/2023.
        if (auto d = LeData(v.toString()))
            return d;
        const Leitura l = LeNumeroRegional(v.toString());
        if (l.valido && !l.estouro)
            return DataDoSerial(l.valor);
        return std::nullopt;
    }
    case Tipo::Booleano:
    case Tipo::Inteiro:
    case Tipo::SemSinal:
    case Tipo::Real:
    // A number is taken as a serial; one outside the range of dates raises ErroEstouro in
    // DataDoSerial.
    case Tipo::Simples: return DataDoSerial(CDbl(v));
    default: return std::nullopt;
    }
}

// The named formats, as pt_BR shows them.
std::optional<QString> FormatoNumericoNomeado(const QString& nome)
{
    if (nome == QLatin1String("fixed"))
        return QStringLiteral("0.00");
    if (nome == QLatin1String("standard"))
        return QStringLiteral("#,##0.00");
    if (nome == QLatin1String("currency"))
        return QStringLiteral("\"R$ \"#,##0.00;-\"R$ \"#,##0.00");
    if (nome == QLatin1String("percent"))
        return QStringLiteral("0.00%");
    if (nome == QLatin1String("scientific"))
        return QStringLiteral("0.00E+00");
    return std::nullopt;
}

// Also expects the prepared name. The times use "n" for minutes, which does not depend on an hour
// standing before it.
std::optional<QString> FormatoDataNomeado(const QString& nome)
{
    if (nome == QLatin1String("long date"))
        return QStringLiteral("dddddd");
    if (nome == QLatin1String("medium date"))
        return QStringLiteral("dd-mmm-yy");
    if (nome == QLatin1String("short date"))
        return QStringLiteral("dd/mm/yyyy");
    if (nome == QLatin1String("long time"))
        return QStringLiteral("hh:nn:ss");
    if (nome == QLatin1String("medium time"))
        return QStringLiteral("hh:nn AMPM");
    if (nome == QLatin1String("short time"))
        return QStringLiteral("hh:nn");
    return std::nullopt;
}

// ---- Windows-1252 ------------------------------------------------------------------------------

const char16_t kCp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                              0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                              0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// -1 counts as binary, which tells upper and lower case apart. Values other than the two modes
// raise an error.
Qt::CaseSensitivity Sensibilidade(int comparacao)
{
    if (comparacao == -1 || comparacao == vbBinaryCompare)
        return Qt::CaseSensitive;
    if (comparacao == vbTextCompare)
        return Qt::CaseInsensitive;
    Erro(ErroChamadaInvalida);
}

} // namespace

// ---- Errors and values ---------------------------------------------------------------------------

void Erro(long numero)
{
    QString descricao;
    switch (numero) {
    case ErroChamadaInvalida: descricao = QStringLiteral("Chamada de procedimento ou argumento inválido"); break;
    case ErroEstouro: descricao = QStringLiteral("Estouro"); break;
    case ErroDivisaoPorZero: descricao = QStringLiteral("Divisão por zero"); break;
    case ErroTiposIncompativeis: descricao = QStringLiteral("Tipos incompatíveis"); break;
    case ErroUsoInvalidoNull: descricao = QStringLiteral("Uso inválido de Null"); break;
    default: descricao = QStringLiteral("Erro definido pelo aplicativo ou pelo objeto"); break;
    }
    throw ErroSistema(numero, descricao);
}

// Empty is not Null, but an invalid date or time inside the variant is.
bool IsNull(const QVariant& valor)
{
    return TipoDe(valor) == Tipo::Null;
}
// True only for a variant without a value; an empty text is not Empty.
bool IsEmpty(const QVariant& valor)
{
    return !valor.isValid();
}

// ---- Numbers -------------------------------------------------------------------------------------

namespace {
// The double as its 15-digit text, rounded at the places.
double ArredondaTexto(double valor, int casas, bool metadeParaPar)
{
    // Rounds the 15 digits that are shown and not the binary value. 1.005 is stored slightly below
    // itself, but here it is an exact tie at 2 places: 1 with half to even, 1.01 away from zero.
    if (casas < 0)
        Erro(ErroChamadaInvalida);
    if (!std::isfinite(valor))
        return valor;
    Decimal d = DecimalDe(valor, 15);
    Arredonda(d, casas, metadeParaPar);
    return ParaDouble(d) + 0.0; // no negative zero
}
} // namespace

// Ties go to the even digit: 2.5 gives 2 and 3.5 gives 4.
double Round(double valor, int casas)
{
    return ArredondaTexto(valor, casas, true);
}

// Ties go away from zero: 2.5 gives 3 and -2.5 gives -3, the same rule that Format follows.
double ArredondaAfastado(double valor, int casas)
{
    return ArredondaTexto(valor, casas, false);
}

// Goes down and Fix goes towards zero: for -2.5 Int gives -3 and Fix -2. Adding 0.0 in both turns
// a negative zero into a plain one.
double Int(double valor)
{
    return std::floor(valor) + 0.0;
}
double Fix(double valor)
{
    return std::trunc(valor) + 0.0;
}
int Sgn(double valor)
{
    return valor > 0 ? 1 : valor < 0 ? -1 : 0;
}
double Abs(double valor)
{
    return std::fabs(valor);
}

namespace {
// Half to even on the double itself, as the runtime's integer conversions.
double InteiroPar(const QVariant& valor, double minimo, double maximo)
{
    const double v = CDbl(valor);
    // NaN needs its own test, because both range comparisons below are false for it and the cast
    // to int would be undefined.
    if (std::isnan(v))
        Erro(ErroEstouro);
    // nearbyint follows the rounding mode in force, by default half to even. The range is tested
    // afterwards: for CInt 32767.4 passes as 32767, while 32767.5 becomes 32768 and overflows.
    const double r = std::nearbyint(v);
    if (r < minimo || r > maximo)
        Erro(ErroEstouro);
    return r;
}
} // namespace

// Returns a C++ int but keeps the 16-bit range; CLng is the one for larger numbers.
int CInt(const QVariant& valor)
{
    return static_cast<int>(InteiroPar(valor, -32768.0, 32767.0));
}

int CLng(const QVariant& valor)
{
    return static_cast<int>(InteiroPar(valor, -2147483648.0, 2147483647.0));
}

// The base of the numeric conversions. Empty is 0 and True is -1, while Null, an unreadable text
// and an empty text each raise an error.
double CDbl(const QVariant& valor)
{
    switch (TipoDe(valor)) {
    case Tipo::Empty: return 0;
    case Tipo::Null: Erro(ErroUsoInvalidoNull);
    case Tipo::Booleano: return valor.toBool() ? -1 : 0;
    case Tipo::Inteiro: return static_cast<double>(valor.toLongLong());
    case Tipo::SemSinal: return static_cast<double>(valor.toULongLong());
    case Tipo::Real:
    case Tipo::Simples: return valor.toDouble();
    case Tipo::Data: return SerialDaData(DataDaVariante(valor));
    case Tipo::Texto: {
        const Leitura l = LeNumeroRegional(valor.toString());
        // The order matters: valor and estouro mean something only when the text was a number.
        if (!l.valido)
            Erro(ErroTiposIncompativeis);
        if (l.estouro)
            Erro(ErroEstouro);
        return l.valor;
    }
    case Tipo::Outro:
        if (valor.canConvert<double>())
            return valor.toDouble();
        break;
    }
    Erro(ErroTiposIncompativeis);
}

bool CBool(const QVariant& valor)
{
    if (TipoDe(valor) == Tipo::Booleano)
        return valor.toBool();
    // The words for true and false are accepted in Portuguese and English. Another text has to
    // read as a number, so "2" is true and "abc" raises ErroTiposIncompativeis. Empty is false and
    // Null raises.
    if (TipoDe(valor) == Tipo::Texto) {
        const QString t = valor.toString().trimmed();
        if (t.compare(QLatin1String("Verdadeiro"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return CDbl(valor) != 0;
}

// Without a clock, a date typed without its year takes the year of the workstation.
QDateTime CDate(const QVariant& valor)
{
    return CDate(valor, nullptr);
}

QDateTime CDate(const QVariant& valor, const Relogio* relogio)
{
    switch (TipoDe(valor)) {
    case Tipo::Empty: return DataDoSerial(0);
    case Tipo::Null: Erro(ErroUsoInvalidoNull);
    case Tipo::Data: return DataDaVariante(valor);
    case Tipo::Texto:
        // A text has to read as a date. A number in text is not tried as a serial here, unlike in
        // ComoData, so "45000" raises an error while the number 45000 is accepted.
        if (auto d = LeData(valor.toString(), relogio))
            return *d;
        Erro(ErroTiposIncompativeis);
    default: return DataDoSerial(CDbl(valor));
    }
}

// Text in the regional form: 1234.5 is "1234,5" and True is "Verdadeiro". Doubles show at most 15
// digits, so 0.1 + 0.2 is "0,3". Null raises; TextoDe is the variant that gives an empty text for
// it.
QString CStr(const QVariant& valor)
{
    switch (TipoDe(valor)) {
    case Tipo::Empty: return {};
    case Tipo::Null: Erro(ErroUsoInvalidoNull);
    case Tipo::Booleano: return valor.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    case Tipo::Inteiro: return QString::number(valor.toLongLong());
    case Tipo::SemSinal: return QString::number(valor.toULongLong());
    case Tipo::Real: return TextoDouble(valor.toDouble(), 15);
    case Tipo::Simples: return TextoDouble(static_cast<double>(valor.toFloat()), 7);
    case Tipo::Data: return TextoData(DataDaVariante(valor));
    default: return valor.toString();
    }
}

QString TextoDe(const QVariant& valor)
{
    if (TipoDe(valor) == Tipo::Null)
        return {};
    return CStr(valor);
}

// Empty and booleans count as numbers, dates and Null do not. A text that is too large still
// counts, since overflow is reported separately, and CDbl then raises ErroEstouro for it.
bool IsNumeric(const QVariant& valor)
{
    switch (TipoDe(valor)) {
    case Tipo::Empty:
    case Tipo::Booleano:
    case Tipo::Inteiro:
    case Tipo::SemSinal:
    case Tipo::Real:
    case Tipo::Simples: return true;
    case Tipo::Texto: return LeNumeroRegional(valor.toString()).valido;
    case Tipo::Outro: return valor.canConvert<double>();
    default: return false;
    }
}

bool IsDate(const QVariant& valor)
{
    return IsDate(valor, nullptr);
}

// Uses the same reader as CDate, so with the same clock a text accepted here converts there. A
// number is not a date in this test, although CDate would take it as a serial.
bool IsDate(const QVariant& valor, const Relogio* relogio)
{
    switch (TipoDe(valor)) {
    case Tipo::Data: return true;
    case Tipo::Texto: return LeData(valor.toString(), relogio).has_value();
    default: return false;
    }
}

// Reads as much of the start as forms a number and ignores the rest, with "." as the decimal mark
// whatever the regional settings: "1.5abc" is 1.5 and "1,5" is 1. A text without a number is 0 and
// not an error.
double Val(const QString& texto)
{
    QString s;
    // Blanks are removed from the whole text and not just the ends, so "12 34" reads as 1234.
    for (QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    int i = 0;
    if (s.startsWith(QLatin1Char('&'))) {
        const auto hex = LeHexOctal(s, i);
        if (!hex || !hex->valido)
            return 0;
        if (hex->estouro)
            Erro(ErroEstouro);
        return hex->valor;
    }
    const int n = s.size();
    std::string num;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        num += static_cast<char>(s[i++].unicode());
    bool algumDigito = false;
    while (i < n && EhDigito(s[i])) {
        num += static_cast<char>(s[i++].unicode());
        algumDigito = true;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        num += '.';
        ++i;
        while (i < n && EhDigito(s[i])) {
            num += static_cast<char>(s[i++].unicode());
            algumDigito = true;
        }
    }
    // Covers texts such as "abc", "-" and "."; after this num holds at least one digit.
    if (!algumDigito)
        return 0;
    if (i < n && QStringLiteral("eEdD").contains(s[i])) {
        std::string exp = "e";
        int j = i + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exp += static_cast<char>(s[j++].unicode());
        bool digitoExp = false;
        while (j < n && EhDigito(s[j])) {
            exp += static_cast<char>(s[j++].unicode());
            digitoExp = true;
        }
        // An exponent letter without digits belongs to the ignored rest: "5e" is 5.
        if (digitoExp)
            num += exp;
    }
    // from_chars refuses a leading "+". The minus is taken off too, so that the zero can go in
    // front of a bare point: "-.5" becomes "0.5" and the sign returns at the end.
    if (num.front() == '+')
        num.erase(0, 1);
    const bool negativo = !num.empty() && num.front() == '-';
    if (negativo)
        num.erase(0, 1);
    if (num.front() == '.')
        num.insert(num.begin(), '0');
    double v = 0;
    if (!DoubleDeTexto(num, v))
        Erro(ErroEstouro);
    return negativo ? -v : v;
}

double SerialDaData(const QDateTime& data)
{
    if (!data.isValid())
        Erro(ErroUsoInvalidoNull);
    // Whole days since 30/12/1899, negative before it.
    const qint64 dias = DataBase().daysTo(data.date());
    const double fracao = data.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the base date the fraction still counts forward from the day's midnight.
    return dias >= 0 ? static_cast<double>(dias) + fracao : static_cast<double>(dias) - fracao;
}

// The reverse of SerialDaData. -1.25 splits into day -1 and a fraction whose absolute value, 0.25,
// counts forward from midnight: 29/12/1899 06:00.
QDateTime DataDoSerial(double serial)
{
    // The limits hold the years 100 to 9999. Written as a negation so that NaN, for which both
    // comparisons are false, is refused as well.
    if (!(serial >= -657434.0 && serial < 2958466.0))
        Erro(ErroEstouro);
    qint64 dias = static_cast<qint64>(std::trunc(serial));
    qint64 ms = std::llround(std::fabs(serial - static_cast<double>(dias)) * 86400000.0);
    // A fraction that rounds up to a full day belongs to midnight of the next one; QTime has no
    // 24:00.
    if (ms >= 86400000) {
        ++dias;
        ms -= 86400000;
    }
    return QDateTime(DataBase().addDays(dias), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

// ---- Dates ---------------------------------------------------------------------------------------

QDateTime DateAdd(const QString& intervalo, double numero, const QDateTime& data)
{
    const Intervalo iv = IntervaloDe(intervalo);
    if (!data.isValid())
        Erro(ErroUsoInvalidoNull);
    // The count is a Long, rounded as the runtime converts.
    const qint64 n = CLng(numero);
    QDate d = data.date();
    QTime t = data.time();
    switch (iv) {
    case Intervalo::Ano:
    case Intervalo::Trimestre:
    case Intervalo::Mes: {
        const qint64 meses = n * (iv == Intervalo::Ano ? 12 : iv == Intervalo::Trimestre ? 3 : 1);
        // Checked while still in 64 bits, so that the cast to int below does not cut the number.
        if (meses < -120000 || meses > 120000)
            Erro(ErroChamadaInvalida);
        d = d.addMonths(static_cast<int>(meses)); // month ends clamp: 31/01 + 1 = 29/02
        break;
    }
    case Intervalo::DiaAno:
    case Intervalo::Dia:
    // "y", "d" and "w" all add plain days; "w" does not skip weekends.
    case Intervalo::DiaSemana: d = d.addDays(n); break;
    case Intervalo::Semana: d = d.addDays(n * 7); break;
    case Intervalo::Hora:
    case Intervalo::Minuto:
    case Intervalo::Segundo: {
        const qint64 unidade = iv == Intervalo::Hora ? 3600000 : iv == Intervalo::Minuto ? 60000 : 1000;
        const qint64 total = t.msecsSinceStartOfDay() + n * unidade;
        qint64 dias = total / 86400000;
        qint64 resto = total % 86400000;
        // C++ division rounds towards zero, so a time before midnight leaves a negative remainder.
        // 14:00 minus 15 hours is -3600000 ms: it becomes 23:00 and takes one day off.
        if (resto < 0) {
            resto += 86400000;
            --dias;
        }
        d = d.addDays(dias);
        t = QTime::fromMSecsSinceStartOfDay(static_cast<int>(resto));
        break;
    }
    }
    if (!DataNoIntervalo(d))
        Erro(ErroChamadaInvalida);
    // Starting from a copy keeps the time zone setting of the caller's value; only date and time
    // are replaced.
    QDateTime r = data;
    r.setDate(d);
    r.setTime(t);
    return r;
}

// The result is a QDateTime even for a date, since hours, minutes or seconds may be added to its
// midnight.
QDateTime DateAdd(const QString& intervalo, double numero, const QDate& data)
{
    if (!data.isValid())
        Erro(ErroUsoInvalidoNull);
    return DateAdd(intervalo, numero, QDateTime(data, QTime(0, 0)));
}

qint64 DateDiff(const QString& intervalo, const QDateTime& data1, const QDateTime& data2, int primeiroDia,
                int primeiraSemana)
{
    const Intervalo iv = IntervaloDe(intervalo);
    const int pd = PrimeiroDiaValido(primeiroDia);
    // Called for its check alone: the calculation does not use the first week, but a wrong value
    // still raises an error.
    PrimeiraSemanaValida(primeiraSemana);
    const Instante a = InstanteDe(data1), b = InstanteDe(data2);
    const qint64 dias = a.data.daysTo(b.data);
    // A running number of the quarter, so that the difference works across years.
    const auto trimestre = [](const QDate& d) { return d.year() * 4LL + (d.month() - 1) / 3; };
    switch (iv) {
    // The units count the borders crossed, not the time elapsed: from 31/12/2023 to 01/01/2024 is
    // one year. The result is negative when data2 comes first.
    case Intervalo::Ano: return b.data.year() - a.data.year();
    case Intervalo::Trimestre: return trimestre(b.data) - trimestre(a.data);
    case Intervalo::Mes: return (b.data.year() * 12LL + b.data.month()) - (a.data.year() * 12LL + a.data.month());
    case Intervalo::DiaAno:
    case Intervalo::Dia: return dias;
    case Intervalo::DiaSemana: return dias / 7; // whole weeks
    // Counts the starts of weeks crossed, unlike "w" above. From a Saturday to the next day, with
    // Sunday first, "ww" gives 1 and "w" gives 0.
    case Intervalo::Semana: return InicioDaSemana(a.data, pd).daysTo(InicioDaSemana(b.data, pd)) / 7;
    // From 23:30 to 00:10 of the next day is 24 + (0 - 23) = 1 hour; minutes and seconds work the
    // same way.
    case Intervalo::Hora: return dias * 24 + (b.segundos / 3600 - a.segundos / 3600);
    case Intervalo::Minuto: return dias * 1440 + (b.segundos / 60 - a.segundos / 60);
    case Intervalo::Segundo: return dias * 86400 + (b.segundos - a.segundos);
    }
    return 0;
}

qint64 DateDiff(const QString& intervalo, const QDate& data1, const QDate& data2, int primeiroDia, int primeiraSemana)
{
    if (!data1.isValid() || !data2.isValid())
        Erro(ErroUsoInvalidoNull);
    return DateDiff(intervalo, QDateTime(data1, QTime(0, 0)), QDateTime(data2, QTime(0, 0)), primeiroDia,
                    primeiraSemana);
}

int DatePart(const QString& intervalo, const QDateTime& data, int primeiroDia, int primeiraSemana)
{
    const Intervalo iv = IntervaloDe(intervalo);
    // Both week settings are checked for every interval, even those that do not use them.
    const int pd = PrimeiroDiaValido(primeiroDia);
    const int ps = PrimeiraSemanaValida(primeiraSemana);
    // Goes through the rounding to seconds, so 23:59:59.700 already gives the parts of the next
    // day.
    const Instante i = InstanteDe(data);
    switch (iv) {
    case Intervalo::Ano: return i.data.year();
    case Intervalo::Trimestre: return (i.data.month() - 1) / 3 + 1;
    case Intervalo::Mes: return i.data.month();
    case Intervalo::DiaAno: return i.data.dayOfYear();
    case Intervalo::Dia: return i.data.day();
    case Intervalo::DiaSemana: return DiaDaSemana(i.data, pd);
    case Intervalo::Semana: return SemanaDoAno(i.data, pd, ps);
    case Intervalo::Hora: return i.segundos / 3600;
    case Intervalo::Minuto: return i.segundos / 60 % 60;
    case Intervalo::Segundo: return i.segundos % 60;
    }
    return 0;
}

int DatePart(const QString& intervalo, const QDate& data, int primeiroDia, int primeiraSemana)
{
    if (!data.isValid())
        Erro(ErroUsoInvalidoNull);
    return DatePart(intervalo, QDateTime(data, QTime(0, 0)), primeiroDia, primeiraSemana);
}

// Numbers the day from primeiroDia. WeekdayName takes this number back when it gets the same first
// day.
int Weekday(const QDate& data, int primeiroDia)
{
    if (!data.isValid())
        Erro(ErroUsoInvalidoNull);
    return DiaDaSemana(data, PrimeiroDiaValido(primeiroDia));
}

QDate DateSerial(int ano, int mes, int dia)
{
    // Years from 0 to 99 go through the two-digit window: 24 is 2024 and 95 is 1995.
    if (ano >= 0 && ano <= 99)
        ano = AnoCompleto(ano, 2);
    // Months and days outside their range roll over. Month 13 of 2024 gives 24300 months, which is
    // January 2025, and day 0 of March 2024 is 29/02/2024.
    const qint64 meses = static_cast<qint64>(ano) * 12 + (mes - 1);
    qint64 a = meses / 12, m = meses % 12;
    // Division rounds towards zero, so a negative month count needs its remainder brought back to
    // 0 to 11.
    if (m < 0) {
        m += 12;
        --a;
    }
    // Year 10000 is let through because the day may still lead back: month 13, day 0 of 9999 is
    // 31/12/9999. The final check is made on the finished date.
    if (a < 1 || a > 10000)
        Erro(ErroChamadaInvalida);
    const QDate d = QDate(static_cast<int>(a), static_cast<int>(m) + 1, 1).addDays(static_cast<qint64>(dia) - 1);
    if (!DataNoIntervalo(d))
        Erro(ErroChamadaInvalida);
    return d;
}

QString MonthName(int mes, bool abreviado)
{
    if (mes < 1 || mes > 12)
        Erro(ErroChamadaInvalida);
    return abreviado ? QString::fromUtf8(kMesesAbrev[mes - 1]) : QString::fromUtf8(kMeses[mes - 1]);
}

QString WeekdayName(int dia, bool abreviado, int primeiroDia)
{
    if (dia < 1 || dia > 7)
        Erro(ErroChamadaInvalida);
    // dia is a place in the week and not a fixed weekday: 1 with Monday first gives (0 + 2 - 1) %
    // 7 = 1, "segunda-feira".
    const int indice = (dia - 1 + PrimeiroDiaValido(primeiroDia) - 1) % 7; // 0 = Sunday
    return QString::fromUtf8(abreviado ? kDiasAbrev[indice] : kDias[indice]);
}

// ---- Format --------------------------------------------------------------------------------------

QString Format(const QVariant& valor, const QString& formato, int primeiroDia, int primeiraSemana)
{
    // The order of the tests matters. Empty and an empty pattern are settled first, then the
    // names, since "fixed" or "yes/no" would pass for date patterns by their letters, and last the
    // patterns by kind. A value that does not fit the kind is returned as CStr shows it.
    const Tipo tipo = TipoDe(valor);
    if (tipo == Tipo::Empty)
        return {};
    if (formato.isEmpty())
        return tipo == Tipo::Null ? QString() : CStr(valor);
    // Used to recognise names only; a pattern goes on unchanged, with its case and blanks.
    const QString nome = formato.trimmed().toLower();
    const bool nulo = tipo == Tipo::Null;

    if (nome == QLatin1String("general number")) {
        if (nulo)
            return {};
        const auto d = ComoNumero(valor);
        if (!d)
            return CStr(valor);
        if (tipo == Tipo::Booleano)
            return valor.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        // Integers go through CStr to keep all their digits; TextoDecimal would turn to the
        // scientific form from 10^15 on.
        if (tipo == Tipo::Inteiro || tipo == Tipo::SemSinal)
            return CStr(valor);
        return TextoDecimal(*d, 15);
    }
    if (nome == QLatin1String("yes/no") || nome == QLatin1String("true/false") || nome == QLatin1String("on/off")) {
        if (nulo)
            return {};
        const auto d = ComoNumero(valor);
        if (!d)
            return CStr(valor);
        // Whatever is not zero counts as yes, negative numbers included.
        const bool sim = !d->zero();
        if (nome == QLatin1String("yes/no"))
            return sim ? QStringLiteral("Sim") : QStringLiteral("Não");
        if (nome == QLatin1String("true/false"))
            return sim ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
        return sim ? QStringLiteral("Ligado") : QStringLiteral("Desligado");
    }
    if (const auto f = FormatoNumericoNomeado(nome)) {
        if (nulo)
            return {};
        const auto d = ComoNumero(valor);
        return d ? FormataNumero(d, *f) : CStr(valor);
    }
    // "general date" is the same as the pattern "c". A name found here makes the kind a date
    // without looking at the letters.
    const auto fData = nome == QLatin1String("general date") ? std::optional<QString>(QStringLiteral("c"))
                                                             : FormatoDataNomeado(nome);
    const TipoFormato tf = fData ? TipoFormato::Data : TipoDoFormato(formato);
    switch (tf) {
    case TipoFormato::Data: {
        if (nulo)
            return {};
        const auto dt = ComoData(valor);
        if (!dt)
            return CStr(valor);
        return FormataData(*dt, fData ? *fData : formato, primeiroDia, primeiraSemana);
    }
    // A text pattern also takes numbers and dates, first turned into their usual text; Null goes
    // in as an empty text.
    case TipoFormato::Texto: return FormataTexto(TextoDe(valor), formato);
    case TipoFormato::Numero: break;
    }
    // Only number patterns may have a section for Null, so this is where it gets its chance.
    if (nulo)
        return FormataNumero(std::nullopt, formato);
    const auto d = ComoNumero(valor);
    if (!d)
        return CStr(valor);
    return FormataNumero(d, formato);
}

// ---- Texts ---------------------------------------------------------------------------------------

QString LTrim(const QString& texto)
{
    int i = 0;
    while (i < texto.size() && texto[i] == QLatin1Char(' '))
        ++i;
    return texto.mid(i);
}

QString RTrim(const QString& texto)
{
    int n = texto.size();
    while (n > 0 && texto[n - 1] == QLatin1Char(' '))
        --n;
    return texto.left(n);
}

QString Trim(const QString& texto)
{
    return LTrim(RTrim(texto));
}

// A length beyond the text returns all of it, here and in Right; a negative one raises an error
// where Qt would accept it.
QString Left(const QString& texto, int comprimento)
{
    if (comprimento < 0)
        Erro(ErroChamadaInvalida);
    return texto.left(comprimento);
}

QString Right(const QString& texto, int comprimento)
{
    if (comprimento < 0)
        Erro(ErroChamadaInvalida);
    return texto.right(comprimento);
}

// Positions count from 1: Mid("abcdef", 3, 2) is "cd". A start beyond the end gives an empty text,
// not an error.
QString Mid(const QString& texto, int inicio, int comprimento)
{
    if (inicio < 1 || comprimento < 0)
        Erro(ErroChamadaInvalida);
    if (inicio > texto.size())
        return {};
    return texto.mid(inicio - 1, comprimento == TodoOTexto ? -1 : comprimento);
}

int InStr(const QString& texto, const QString& procurado, int comparacao)
{
    return InStr(1, texto, procurado, comparacao);
}

int InStr(int inicio, const QString& texto, const QString& procurado, int comparacao)
{
    if (inicio < 1)
        Erro(ErroChamadaInvalida);
    const Qt::CaseSensitivity cs = Sensibilidade(comparacao);
    // An empty text is answered before an empty search, so looking for nothing in nothing gives 0
    // and not inicio.
    if (texto.isEmpty() || inicio > texto.size())
        return 0;
    if (procurado.isEmpty())
        return inicio;
    // Qt returns -1 when nothing is found, so adding 1 gives both the position from 1 and the 0
    // for "not found". InStr(3, "abcabc", "b") starts at index 2, finds 4 and returns 5.
    return static_cast<int>(texto.indexOf(procurado, inicio - 1, cs)) + 1;
}

int InStrRev(const QString& texto, const QString& procurado, int inicio, int comparacao)
{
    if (inicio == 0 || inicio < -1)
        Erro(ErroChamadaInvalida);
    const Qt::CaseSensitivity cs = Sensibilidade(comparacao);
    // -1 stands for the end of the text, so the whole text is searched.
    if (inicio == -1)
        inicio = texto.size();
    if (texto.isEmpty() || inicio > texto.size())
        return 0;
    if (procurado.isEmpty())
        return inicio;
    // The match must end at or before inicio.
    const int de = inicio - static_cast<int>(procurado.size());
    // Qt would count a negative start from the end of the text and could find a match beyond
    // inicio. With "abcabc", "bc" and inicio 5, de is 3, and the match at index 1 gives 2.
    if (de < 0)
        return 0;
    return static_cast<int>(texto.lastIndexOf(procurado, de, cs)) + 1;
}

QString Replace(const QString& texto, const QString& procurado, const QString& substituto, int inicio, int vezes,
                int comparacao)
{
    if (inicio < 1 || vezes < -1)
        Erro(ErroChamadaInvalida);
    const Qt::CaseSensitivity cs = Sensibilidade(comparacao);
    // What stands before inicio is left out of the result: Replace("abcabc", "b", "x", 3) is
    // "caxc".
    const QString s = texto.mid(inicio - 1);
    // An empty search text would match at the same place for ever, since the loop would not
    // advance.
    if (procurado.isEmpty() || vezes == 0)
        return s;
    QString r;
    qsizetype de = 0;
    int feitas = 0;
    while (vezes < 0 || feitas < vezes) {
        const qsizetype p = s.indexOf(procurado, de, cs);
        if (p < 0)
            break;
        r += QStringView(s).mid(de, p - de);
        r += substituto;
        // The search goes on after the match in the source, not in the result, so a substitute
        // that contains the searched text is not replaced again: "a" by "aa" in "aa" gives "aaaa".
        de = p + procurado.size();
        ++feitas;
    }
    r += QStringView(s).mid(de);
    return r;
}

int StrComp(const QString& texto1, const QString& texto2, int comparacao)
{
    const int c = QString::compare(texto1, texto2, Sensibilidade(comparacao));
    // QString::compare promises only the sign, so the result is brought to -1, 0 or 1.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

QString UCase(const QString& texto)
{
    return texto.toUpper();
}
QString LCase(const QString& texto)
{
    return texto.toLower();
}
// Counts UTF-16 units, so a character outside the basic plane counts as two.
int Len(const QString& texto)
{
    return static_cast<int>(texto.size());
}

QString Space(int quantidade)
{
    if (quantidade < 0)
        Erro(ErroChamadaInvalida);
    return QString(quantidade, QLatin1Char(' '));
}

QString String(int quantidade, const QString& caracter)
{
    if (quantidade < 0 || caracter.isEmpty())
        Erro(ErroChamadaInvalida);
    // Repeats just the first character of the text given.
    return QString(quantidade, caracter[0]);
}

QString String(int quantidade, int codigo)
{
    if (quantidade < 0 || codigo < 0)
        Erro(ErroChamadaInvalida);
    // The remainder keeps the code within what Chr accepts: 321 is taken as 65 and gives "A".
    return QString(quantidade, Chr(codigo % 256)[0]);
}

int Asc(const QString& texto)
{
    if (texto.isEmpty())
        Erro(ErroChamadaInvalida);
    const char16_t c = texto[0].unicode();
    // In these ranges Windows-1252 and Unicode have the same codes.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // The 32 codes from 0x80 on are looked up in the table, where the index plus 0x80 is the code.
    // A character that the code page lacks gives the code of "?".
    for (int i = 0; i < 32; ++i)
        if (kCp1252[i] == c)
            return 0x80 + i;
    return '?';
}

QString Chr(int codigo)
{
    if (codigo < 0 || codigo > 255)
        Erro(ErroChamadaInvalida);
    // The reverse of the search in Asc, which finds the same code again.
    if (codigo >= 0x80 && codigo < 0xA0)
        return QString(QChar(kCp1252[codigo - 0x80]));
    return QString(QChar(static_cast<char16_t>(codigo)));
}

int AscW(const QString& texto)
{
    if (texto.isEmpty())
        Erro(ErroChamadaInvalida);
    // The result is a signed 16-bit number, so characters from U+8000 on come out negative: U+FFFF
    // is -1.
    return static_cast<qint16>(texto[0].unicode());
}

QString ChrW(int codigo)
{
    if (codigo < -32768 || codigo > 65535)
        Erro(ErroChamadaInvalida);
    // Accepts the negative numbers of AscW as well as the unsigned ones, so -1 and 65535 give the
    // same character.
    return QString(QChar(static_cast<char16_t>(codigo < 0 ? codigo + 65536 : codigo)));
}

} // namespace RuntimeVB
