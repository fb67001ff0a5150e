#include "core/dados/CompatSqlite.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QTime>
#include <QUuid>
#include <QVariant>
#include <QtDebug>

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>

// Each function here mirrors its namesake in core/sql/compatibilidade.sql; the tests run one
// table of cases against both, so a change to one side goes to the other.

namespace {

enum class Intervalo { Ano, Trimestre, Mes, DiaDoAno, Dia, Semana, DiaDaSemana, Hora, Minuto, Segundo, Milissegundo };

// A date and time without zone, as timestamp(3).
struct Momento {
    QDate data;
    int msDoDia = 0;
};

constexpr qint64 kMsPorDia = 86400000;

QString AparaEspacos(const QString& s)
{
    qsizetype i = 0, f = s.size();
    while (i < f && s.at(i) == QLatin1Char(' '))
        ++i;
    while (f > i && s.at(f - 1) == QLatin1Char(' '))
        --f;
    return s.mid(i, f - i);
}

bool Nulo(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

QString Texto(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    return QString::fromUtf8(p, n);
}

void DevolveTexto(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void DevolveErro(sqlite3_context* ctx, const QString& mensagem)
{
    const QByteArray u = mensagem.toUtf8();
    sqlite3_result_error(ctx, u.constData(), int(u.size()));
}

// An integer argument as PostgreSQL's integer parameter takes it; false (with the error set)
// when it does not fit.
bool LeInteiro(sqlite3_context* ctx, sqlite3_value* v, int& valor)
{
    const double d = sqlite3_value_type(v) == SQLITE_INTEGER ? double(sqlite3_value_int64(v))
                                                             : std::nearbyint(sqlite3_value_double(v));
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())) {
        DevolveErro(ctx, QStringLiteral("integer out of range"));
        return false;
    }
    valor = int(d);
    return true;
}

std::optional<Intervalo> LeIntervalo(sqlite3_context* ctx, sqlite3_value* v)
{
    static const QHash<QString, Intervalo> nomes = {
        {QStringLiteral("year"), Intervalo::Ano},
        {QStringLiteral("yy"), Intervalo::Ano},
        {QStringLiteral("yyyy"), Intervalo::Ano},
        {QStringLiteral("quarter"), Intervalo::Trimestre},
        {QStringLiteral("qq"), Intervalo::Trimestre},
        {QStringLiteral("q"), Intervalo::Trimestre},
        {QStringLiteral("month"), Intervalo::Mes},
        {QStringLiteral("mm"), Intervalo::Mes},
        {QStringLiteral("m"), Intervalo::Mes},
        {QStringLiteral("dayofyear"), Intervalo::DiaDoAno},
        {QStringLiteral("dy"), Intervalo::DiaDoAno},
        {QStringLiteral("y"), Intervalo::DiaDoAno},
        {QStringLiteral("day"), Intervalo::Dia},
        {QStringLiteral("dd"), Intervalo::Dia},
        {QStringLiteral("d"), Intervalo::Dia},
        {QStringLiteral("week"), Intervalo::Semana},
        {QStringLiteral("wk"), Intervalo::Semana},
        {QStringLiteral("ww"), Intervalo::Semana},
        {QStringLiteral("weekday"), Intervalo::DiaDaSemana},
        {QStringLiteral("dw"), Intervalo::DiaDaSemana},
        {QStringLiteral("w"), Intervalo::DiaDaSemana},
        {QStringLiteral("hour"), Intervalo::Hora},
        {QStringLiteral("hh"), Intervalo::Hora},
        {QStringLiteral("minute"), Intervalo::Minuto},
        {QStringLiteral("mi"), Intervalo::Minuto},
        {QStringLiteral("n"), Intervalo::Minuto},
        {QStringLiteral("second"), Intervalo::Segundo},
        {QStringLiteral("ss"), Intervalo::Segundo},
        {QStringLiteral("s"), Intervalo::Segundo},
        {QStringLiteral("millisecond"), Intervalo::Milissegundo},
        {QStringLiteral("ms"), Intervalo::Milissegundo},
    };
    const QString nome = Texto(v);
    const auto it = nomes.constFind(AparaEspacos(nome).toLower());
    if (it == nomes.constEnd()) {
        DevolveErro(ctx, QStringLiteral("Intervalo de data desconhecido: \"%1\".").arg(nome));
        return std::nullopt;
    }
    return *it;
}

// The old server's reading of a date text, as vk_analisa_data.
std::optional<Momento> AnalisaData(const QString& texto)
{
    static const QString hora = QStringLiteral(
        "([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2})(?:[.]([0-9]{1,3}))?)?(?: *([AaPp][Mm]))?");
    static const QRegularExpression iso(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{4})[-/.]([0-9]{1,2})[-/.]([0-9]{1,2})(?:(?: +|T)") + hora + QStringLiteral(")?")));
    static const QRegularExpression compacta(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{4})([0-9]{2})([0-9]{2})(?: +") + hora + QStringLiteral(")?")));
    static const QRegularExpression dma(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{1,2})[-/.]([0-9]{1,2})[-/.]([0-9]{4}|[0-9]{2})(?: +") + hora + QStringLiteral(")?")));
    static const QRegularExpression soHora(QRegularExpression::anchoredPattern(QStringLiteral("()()()") + hora));

    const QString t = AparaEspacos(texto);
    int ano = 0, mes = 0, dia = 0;
    QRegularExpressionMatch m = iso.match(t);
    if (m.hasMatch()) {
        ano = m.captured(1).toInt();
        mes = m.captured(2).toInt();
        dia = m.captured(3).toInt();
    } else if ((m = compacta.match(t)).hasMatch()) {
        ano = m.captured(1).toInt();
        mes = m.captured(2).toInt();
        dia = m.captured(3).toInt();
    } else if ((m = dma.match(t)).hasMatch()) {
        dia = m.captured(1).toInt();
        mes = m.captured(2).toInt();
        ano = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            ano += ano < 50 ? 2000 : 1900;
    } else if ((m = soHora.match(t)).hasMatch()) {
        ano = 1900;
        mes = 1;
        dia = 1;
    } else {
        return std::nullopt;
    }
    int h = 0, mi = 0, s = 0, ms = 0;
    if (m.hasCaptured(4)) {
        h = m.captured(4).toInt();
        mi = m.captured(5).toInt();
        s = m.captured(6).toInt();
        if (m.hasCaptured(7))
            ms = m.captured(7).leftJustified(3, QLatin1Char('0')).toInt();
        if (m.hasCaptured(8)) {
            if (h > 12)
                return std::nullopt;
            h = h % 12 + (m.captured(8).compare(QLatin1String("pm"), Qt::CaseInsensitive) == 0 ? 12 : 0);
        }
    }
    if (ano < 1753 || ano > 9999 || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    const QDate data(ano, mes, dia);
    if (!data.isValid())
        return std::nullopt;
    return Momento{data, ((h * 60 + mi) * 60 + s) * 1000 + ms};
}

enum class Leitura { Lida, Nula, Erro };

// A date argument; text that is not a date is the conversion error of vk_converte_data.
Leitura LeData(sqlite3_context* ctx, sqlite3_value* v, Momento& m)
{
    if (Nulo(v))
        return Leitura::Nula;
    const QString t = Texto(v);
    const auto lido = AnalisaData(t);
    if (!lido) {
        DevolveErro(ctx, QStringLiteral("Falha na conversão de data e/ou hora a partir do texto \"%1\".").arg(t));
        return Leitura::Erro;
    }
    m = *lido;
    return Leitura::Lida;
}

// Reads the date arguments; false when the result is already set (NULL or an error).
bool LeDatas(sqlite3_context* ctx, std::initializer_list<std::pair<sqlite3_value*, Momento*>> datas)
{
    bool nula = false;
    for (const auto& [v, m] : datas) {
        const Leitura r = LeData(ctx, v, *m);
        if (r == Leitura::Erro)
            return false;
        nula = nula || r == Leitura::Nula;
    }
    if (nula)
        sqlite3_result_null(ctx);
    return !nula;
}

QString TextoData(const Momento& m)
{
    return m.data.toString(QStringLiteral("yyyy-MM-dd "))
        + QTime::fromMSecsSinceStartOfDay(m.msDoDia).toString(QStringLiteral("hh:mm:ss.zzz"));
}

qint64 MsAbsoluto(const Momento& m)
{
    return m.data.toJulianDay() * kMsPorDia + m.msDoDia;
}

QDate Domingo(const QDate& d)
{
    return d.addDays(-(d.dayOfWeek() % 7));
}

qint64 Diferenca(Intervalo i, const Momento& a, const Momento& b)
{
    switch (i) {
    case Intervalo::Ano: return b.data.year() - a.data.year();
    case Intervalo::Trimestre:
        return (b.data.year() * 4 + (b.data.month() - 1) / 3) - (a.data.year() * 4 + (a.data.month() - 1) / 3);
    case Intervalo::Mes: return (b.data.year() * 12 + b.data.month()) - (a.data.year() * 12 + a.data.month());
    case Intervalo::DiaDoAno:
    case Intervalo::Dia:
    case Intervalo::DiaDaSemana: return a.data.daysTo(b.data);
    case Intervalo::Semana: return Domingo(a.data).daysTo(Domingo(b.data)) / 7;
    case Intervalo::Hora: return MsAbsoluto(b) / 3600000 - MsAbsoluto(a) / 3600000;
    case Intervalo::Minuto: return MsAbsoluto(b) / 60000 - MsAbsoluto(a) / 60000;
    case Intervalo::Segundo: return MsAbsoluto(b) / 1000 - MsAbsoluto(a) / 1000;
    case Intervalo::Milissegundo: return MsAbsoluto(b) - MsAbsoluto(a);
    }
    return 0;
}

int Parte(Intervalo i, const Momento& m)
{
    const QDate& d = m.data;
    switch (i) {
    case Intervalo::Ano: return d.year();
    case Intervalo::Trimestre: return (d.month() - 1) / 3 + 1;
    case Intervalo::Mes: return d.month();
    case Intervalo::DiaDoAno: return d.dayOfYear();
    case Intervalo::Dia: return d.day();
    case Intervalo::Semana: return (d.dayOfYear() - 1 + QDate(d.year(), 1, 1).dayOfWeek() % 7) / 7 + 1;
    case Intervalo::DiaDaSemana: return d.dayOfWeek() % 7 + 1;
    case Intervalo::Hora: return m.msDoDia / 3600000;
    case Intervalo::Minuto: return m.msDoDia / 60000 % 60;
    case Intervalo::Segundo: return m.msDoDia / 1000 % 60;
    case Intervalo::Milissegundo: return m.msDoDia % 1000;
    }
    return 0;
}

std::optional<Momento> Soma(Intervalo i, qint64 n, const Momento& m)
{
    Momento r = m;
    qint64 unidade = 0;
    // beyond 10000 years the result is out of range anyway; QDate takes months and years as int
    const qint64 meses = i == Intervalo::Ano ? n * 12 : i == Intervalo::Trimestre ? n * 3 : n;
    if ((i == Intervalo::Ano || i == Intervalo::Trimestre || i == Intervalo::Mes) && std::abs(meses) > 120000)
        return std::nullopt;
    switch (i) {
    case Intervalo::Ano: r.data = m.data.addYears(int(n)); break;
    case Intervalo::Trimestre:
    case Intervalo::Mes: r.data = m.data.addMonths(int(meses)); break;
    case Intervalo::DiaDoAno:
    case Intervalo::Dia:
    case Intervalo::DiaDaSemana: r.data = m.data.addDays(n); break;
    case Intervalo::Semana: r.data = m.data.addDays(n * 7); break;
    case Intervalo::Hora: unidade = 3600000; break;
    case Intervalo::Minuto: unidade = 60000; break;
    case Intervalo::Segundo: unidade = 1000; break;
    case Intervalo::Milissegundo: unidade = 1; break;
    }
    if (unidade) {
        const qint64 total = MsAbsoluto(m) + n * unidade;
        const qint64 dia = total >= 0 ? total / kMsPorDia : -((-total + kMsPorDia - 1) / kMsPorDia);
        r.data = QDate::fromJulianDay(dia);
        r.msDoDia = int(total - dia * kMsPorDia);
    }
    if (!r.data.isValid() || r.data.year() < 1 || r.data.year() > 9999)
        return std::nullopt;
    return r;
}

// A float as PostgreSQL turns it into numeric (15 significant digits), rounded (half away from
// zero) or cut to 'casas' decimals; the text has max(casas, 0) decimals, as round(numeric, casas).
QByteArray DecimalArredondado(double v, int casas, bool corta)
{
    casas = qBound(-2000, casas, 2000);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", v); // [-]d.dddddddddddddde±xx
    const bool negativo = buf[0] == '-';
    const char* p = buf + (negativo ? 1 : 0);
    qint64 mantissa = p[0] - '0';
    for (int k = 2; k < 16; ++k)
        mantissa = mantissa * 10 + (p[k] - '0');
    const int expoente = std::atoi(p + 17);

    // v = mantissa × 10^(expoente - 14) = r × 10^-casas
    const int deslocamento = expoente - 14 + casas;
    QByteArray r;
    if (deslocamento >= 0) {
        r = QByteArray::number(mantissa) + QByteArray(deslocamento, '0');
    } else if (deslocamento < -15) {
        r = "0";
    } else {
        qint64 divisor = 1;
        for (int k = 0; k < -deslocamento; ++k)
            divisor *= 10;
        qint64 q = mantissa / divisor;
        if (!corta && (mantissa % divisor) * 2 >= divisor)
            ++q;
        r = QByteArray::number(q);
    }
    const bool zero = r.count('0') == r.size();
    if (casas > 0) {
        if (r.size() <= casas)
            r = QByteArray(casas + 1 - r.size(), '0') + r;
        r.insert(r.size() - casas, '.');
    } else if (!zero) {
        r += QByteArray(-casas, '0');
    } else {
        r = "0";
    }
    return negativo && !zero ? '-' + r : r;
}

QString TextoFloat(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.5e", v); // [-]d.ddddde±xx, correctly rounded to six digits
    const bool negativo = buf[0] == '-';
    const QString c = QString::fromLatin1(buf + (negativo ? 1 : 0));
    const QString digitos = c.left(1) + c.mid(2, 5);
    const int expoente = c.mid(8).toInt();
    const QString sinal = negativo ? QStringLiteral("-") : QString();
    auto semZeros = [](QString s) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
        return s;
    };
    if (expoente < -4 || expoente >= 6)
        return sinal + semZeros(digitos.left(1) + QLatin1Char('.') + digitos.mid(1)) + QLatin1Char('e')
            + (expoente < 0 ? QLatin1Char('-') : QLatin1Char('+'))
            + QString::number(std::abs(expoente)).rightJustified(3, QLatin1Char('0'));
    if (expoente >= 0)
        return sinal + semZeros(digitos.left(expoente + 1) + QLatin1Char('.') + digitos.mid(expoente + 1));
    return sinal + QStringLiteral("0.") + QString(-expoente - 1, QLatin1Char('0')) + semZeros(digitos);
}

// Guards a text result against SQLite's length limit.
bool CabeNoLimite(sqlite3_context* ctx, qint64 bytes)
{
    if (bytes > sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1)) {
        sqlite3_result_error_toobig(ctx);
        return false;
    }
    return true;
}

void Repete(sqlite3_context* ctx, const QString& texto, sqlite3_value* vezes)
{
    int n = 0;
    if (!LeInteiro(ctx, vezes, n))
        return;
    if (n < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!CabeNoLimite(ctx, qint64(texto.toUtf8().size()) * n))
        return;
    DevolveTexto(ctx, texto.repeated(n));
}

// --- the functions ---

void FnDateDiff(sqlite3_context* ctx, int, sqlite3_value** a, bool grande)
{
    if (Nulo(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto i = LeIntervalo(ctx, a[0]);
    if (!i)
        return;
    Momento inicio, fim;
    if (!LeDatas(ctx, {{a[1], &inicio}, {a[2], &fim}}))
        return;
    const qint64 r = Diferenca(*i, inicio, fim);
    if (!grande && (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())) {
        DevolveErro(ctx, QStringLiteral("integer out of range"));
        return;
    }
    sqlite3_result_int64(ctx, r);
}

void FnDateDiffInt(sqlite3_context* ctx, int n, sqlite3_value** a)
{
    FnDateDiff(ctx, n, a, false);
}
void FnDateDiffBig(sqlite3_context* ctx, int n, sqlite3_value** a)
{
    FnDateDiff(ctx, n, a, true);
}

void FnDateAdd(sqlite3_context* ctx, int, sqlite3_value** a)
{
    // the interval name and the date are checked even when the number is NULL, as in SQL
    if (Nulo(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto i = LeIntervalo(ctx, a[0]);
    Momento m;
    if (!i || !LeDatas(ctx, {{a[2], &m}}))
        return;
    if (Nulo(a[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const double numero = sqlite3_value_type(a[1]) == SQLITE_INTEGER ? double(sqlite3_value_int64(a[1]))
                                                                     : std::trunc(sqlite3_value_double(a[1]));
    if (!(numero >= std::numeric_limits<int>::min() && numero <= std::numeric_limits<int>::max())) {
        DevolveErro(ctx, QStringLiteral("integer out of range"));
        return;
    }
    const auto r = Soma(*i, qint64(numero), m);
    if (!r) {
        DevolveErro(ctx, QStringLiteral("timestamp out of range"));
        return;
    }
    DevolveTexto(ctx, TextoData(*r));
}

void FnDatePart(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (Nulo(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto i = LeIntervalo(ctx, a[0]);
    if (!i)
        return;
    Momento m;
    if (LeDatas(ctx, {{a[1], &m}}))
        sqlite3_result_int(ctx, Parte(*i, m));
}

template <Intervalo I>
void FnParte(sqlite3_context* ctx, int, sqlite3_value** a)
{
    Momento m;
    if (LeDatas(ctx, {{a[0], &m}}))
        sqlite3_result_int(ctx, Parte(I, m));
}

void FnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QDateTime agora = QDateTime::currentDateTime();
    DevolveTexto(ctx, TextoData(Momento{agora.date(), agora.time().msecsSinceStartOfDay()}));
}

void FnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** a)
{
    static const QRegularExpression numero(QRegularExpression::anchoredPattern(
        QStringLiteral("[ \\t\\r\\n]*(?=[^ \\t\\r\\n])(?:(?:[+-]?[$]?|[$][+-])[0-9,]*[.]?[0-9]*"
                       "|[+-]?(?:[0-9]+[.]?[0-9]*|[.][0-9]+)[eEdD][+-]?[0-9]+)[ \\t\\r\\n]*")));
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: sqlite3_result_int(ctx, 0); break;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: sqlite3_result_int(ctx, 1); break;
    default: sqlite3_result_int(ctx, numero.match(Texto(a[0])).hasMatch() ? 1 : 0);
    }
}

void FnIsDate(sqlite3_context* ctx, int, sqlite3_value** a)
{
    sqlite3_result_int(ctx, !Nulo(a[0]) && AnalisaData(Texto(a[0])) ? 1 : 0);
}

void FnLen(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (Nulo(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString t = Texto(a[0]);
    qsizetype f = t.size();
    while (f > 0 && t.at(f - 1) == QLatin1Char(' '))
        --f;
    int n = 0; // characters, not UTF-16 units
    for (qsizetype k = 0; k < f; ++k)
        if (!t.at(k).isLowSurrogate())
            ++n;
    sqlite3_result_int(ctx, n);
}

void FnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    for (int k = 0; k < argc; ++k)
        if (Nulo(a[k])) {
            sqlite3_result_null(ctx);
            return;
        }
    int inicio = 1;
    if (argc == 3 && !LeInteiro(ctx, a[2], inicio))
        return;
    const QString procura = Texto(a[0]);
    const QString em = Texto(a[1]);
    if (procura.isEmpty()) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const qsizetype de = qMax(inicio, 1) - 1;
    sqlite3_result_int(ctx, de > em.size() ? 0 : int(em.indexOf(procura, de, Qt::CaseInsensitive) + 1));
}

void FnIsNull(sqlite3_context* ctx, int, sqlite3_value** a)
{
    sqlite3_result_value(ctx, Nulo(a[0]) ? a[1] : a[0]);
}

void FnRound3(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (Nulo(a[0]) || Nulo(a[1]) || Nulo(a[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    int casas = 0, funcao = 0;
    if (!LeInteiro(ctx, a[1], casas) || !LeInteiro(ctx, a[2], funcao))
        return;
    const double v = sqlite3_value_double(a[0]);
    if (!std::isfinite(v)) {
        sqlite3_result_double(ctx, v);
        return;
    }
    sqlite3_result_double(ctx, std::strtod(DecimalArredondado(v, casas, funcao != 0).constData(), nullptr));
}

void FnReplicate(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (Nulo(a[0]) || Nulo(a[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    Repete(ctx, Texto(a[0]), a[1]);
}

void FnSpace(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (Nulo(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    Repete(ctx, QStringLiteral(" "), a[0]);
}

void FnNewId(sqlite3_context* ctx, int, sqlite3_value**)
{
    DevolveTexto(ctx, QUuid::createUuid().toString(QUuid::WithoutBraces));
}

void FnStr(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    for (int k = 0; k < argc; ++k)
        if (Nulo(a[k])) {
            sqlite3_result_null(ctx);
            return;
        }
    int comprimento = 10, decimais = 0;
    if ((argc > 1 && !LeInteiro(ctx, a[1], comprimento)) || (argc > 2 && !LeInteiro(ctx, a[2], decimais)))
        return;
    if (comprimento < 1 || decimais < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    const double v = sqlite3_value_double(a[0]);
    if (std::isfinite(v))
        for (int k = qMin(decimais, 16); k >= 0; --k) {
            const QByteArray s = DecimalArredondado(v, k, false);
            if (s.size() <= comprimento) {
                if (!CabeNoLimite(ctx, comprimento))
                    return;
                DevolveTexto(ctx, QString::fromLatin1(s).rightJustified(comprimento, QLatin1Char(' ')));
                return;
            }
        }
    if (!CabeNoLimite(ctx, comprimento))
        return;
    DevolveTexto(ctx, QString(comprimento, QLatin1Char('*')));
}

void FnTextoFloat(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (Nulo(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    DevolveTexto(ctx, TextoFloat(sqlite3_value_double(a[0])));
}

using Funcao = void (*)(sqlite3_context*, int, sqlite3_value**);

struct Registro {
    const char* nome;
    int argumentos;
    Funcao funcao;
    bool determinista;
};

} // namespace

void RegistraFuncoesCompatSqlite(QSqlDatabase& db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) {
        qWarning("RegistraFuncoesCompatSqlite: a conexão não é de um banco SQLite.");
        return;
    }
    sqlite3* nativo = *static_cast<sqlite3* const*>(h.data());
    if (!nativo) {
        qWarning("RegistraFuncoesCompatSqlite: a conexão SQLite não está aberta.");
        return;
    }
    // clang-format off
    static const Registro funcoes[] = {
        {"datediff", 3, FnDateDiffInt, true},
        {"datediff_big", 3, FnDateDiffBig, true},
        {"dateadd", 3, FnDateAdd, true},
        {"datepart", 2, FnDatePart, true},
        {"year", 1, FnParte<Intervalo::Ano>, true},
        {"month", 1, FnParte<Intervalo::Mes>, true},
        {"day", 1, FnParte<Intervalo::Dia>, true},
        {"getdate", 0, FnGetDate, false},
        {"isnumeric", 1, FnIsNumeric, true},
        {"isdate", 1, FnIsDate, true},
        {"len", 1, FnLen, true},
        {"charindex", 2, FnCharIndex, true},
        {"charindex", 3, FnCharIndex, true},
        {"isnull", 2, FnIsNull, true},
        {"round", 3, FnRound3, true},
        {"replicate", 2, FnReplicate, true},
        {"space", 1, FnSpace, true},
        {"newid", 0, FnNewId, false},
        {"str", 1, FnStr, true},
        {"str", 2, FnStr, true},
        {"str", 3, FnStr, true},
        {"vk_texto_float", 1, FnTextoFloat, true},
    };
    // clang-format on
    for (const Registro& f : funcoes) {
        const int flags = SQLITE_UTF8 | (f.determinista ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0);
        const int r = sqlite3_create_function_v2(nativo, f.nome, f.argumentos, flags, nullptr, f.funcao, nullptr,
                                                 nullptr, nullptr);
        if (r != SQLITE_OK)
            qWarning("RegistraFuncoesCompatSqlite: %s: %s", f.nome, sqlite3_errmsg(nativo));
    }
}
