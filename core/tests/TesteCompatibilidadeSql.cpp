// The old server's functions, installed on PostgreSQL from core/sql/compatibilidade.sql and
// registered on SQLite by RegistraFuncoesCompatSqlite: the same tables of cases run on both.
#include "core/dados/CompatSqlite.h"
#include "testkit/BancoTeste.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Evaluates SQL expressions that call the compatibility functions and compares each result, as
// text, with the text written beside it. The suite opens one PostgreSQL and one SQLite connection
// before its first test, installs or registers the functions there, and keeps any preparation
// error for the individual tests to report. The shared tables go through Avalia and TextoValor on
// both engines, so both must give the same text. Later tests cover what belongs to one engine:
// overload resolution, inlining and reinstallation on PostgreSQL, and dates stored by Qt on
// SQLite. Temporary tables created by a test stay on the shared connection, so their names must
// not collide.
struct Caso {
    const char* expressao;
    // Compared as exact text in the value tables, so trailing spaces and milliseconds count. In
    // kCasosErros it is only a fragment that the error message has to contain.
    const char* esperado; // "NULL" for NULL
};

// Dates: boundaries crossed, month-end clamp, Sunday weeks, text in the old server's forms.
// clang-format off
const Caso kCasosDatas[] = {
    {"datediff('year', '2023-12-31', '2024-01-01')", "1"},
    {"datediff('yyyy', '2024-01-01', '2024-12-31 23:59:59.997')", "0"},
    {"datediff('YEAR', '2024-01-01', '2023-12-31 23:59')", "-1"},
    {"datediff('quarter', '2024-03-31', '2024-04-01')", "1"},
    {"datediff('qq', '2024-01-01', '2023-12-31')", "-1"},
    {"datediff('month', '2024-01-31', '2024-02-01')", "1"},
    {"datediff('m', '2024-02-29', '2025-02-28')", "12"},
    {"datediff('day', '2024-03-05 23:59', '2024-03-06 00:01')", "1"},
    {"datediff('dd', '2024-02-28', '2024-03-01')", "2"}, // leap day between
    {"datediff('d', '2023-02-28', '2023-03-01')", "1"},
    {"datediff('dy', '2024-12-31', '2025-01-01')", "1"},
    {"datediff('dw', '2024-03-06', '2024-03-05')", "-1"},
    {"datediff('week', '2024-03-09', '2024-03-10')", "1"},       // Saturday to Sunday
    {"datediff('wk', '2024-03-10', '2024-03-16 23:59')", "0"},   // Sunday to Saturday
    {"datediff('ww', '2024-03-17', '2024-03-09')", "-2"},
    {"datediff('week', '2024-12-28', '2025-01-05')", "2"},       // across the year end
    {"datediff('hour', '10:59', '11:00')", "1"},                 // time alone: 1900-01-01
    {"datediff('hh', '2024-03-05 10:00', '2024-03-05 10:59:59.999')", "0"},
    {"datediff('mi', '2024-03-05 10:00:59', '2024-03-05 10:01:00')", "1"},
    {"datediff('n', '2024-03-05 10:01', '2024-03-05 10:00:59')", "-1"},
    {"datediff('ss', '2024-03-05 10:00:00.999', '2024-03-05 10:00:01.000')", "1"},
    {"datediff('ms', '2024-03-05 10:00:00.250', '2024-03-05 10:00:01')", "750"},
    {"datediff('ms', '2024-01-01', '2024-01-02')", "86400000"},
    {"datediff_big('ms', '2000-01-01', '2024-01-01')", "757382400000"},
    {"datediff('Day', '2024-03-05T10:20:30.000', '06/03/2024')", "1"}, // Qt's ISO text, dd/mm/yyyy
    {"datediff(' day ', '20240305', '05.03.24 23:00')", "0"},
    {"datediff('day', NULL, '2024-01-01')", "NULL"},

    {"dateadd('month', 1, '2024-01-31')", "2024-02-29 00:00:00.000"},
    {"dateadd('mm', -1, '2024-03-31 08:15')", "2024-02-29 08:15:00.000"},
    {"dateadd('m', 1, '2023-01-31')", "2023-02-28 00:00:00.000"},
    {"dateadd('quarter', 1, '2023-11-30')", "2024-02-29 00:00:00.000"},
    {"dateadd('year', 1, '2024-02-29')", "2025-02-28 00:00:00.000"},
    {"dateadd('yy', -4, '2024-02-29')", "2020-02-29 00:00:00.000"},
    {"dateadd('day', 1.9, '2024-02-28')", "2024-02-29 00:00:00.000"}, // the fraction is dropped
    {"dateadd('dd', -1.9, '2024-03-01')", "2024-02-29 00:00:00.000"},
    {"dateadd('wk', 1, '2024-12-28')", "2025-01-04 00:00:00.000"},
    {"dateadd('hour', 25, '2024-12-31 23:30')", "2025-01-02 00:30:00.000"},
    {"dateadd('mi', -1, '2024-01-01')", "2023-12-31 23:59:00.000"},
    {"dateadd('ss', 86400, '2024-02-28 12:00')", "2024-02-29 12:00:00.000"},
    {"dateadd('ms', 1500, '2024-03-05 10:00:00.250')", "2024-03-05 10:00:01.750"},
    {"dateadd('ms', -251, '2024-03-05 10:00:00.250')", "2024-03-05 09:59:59.999"},
    {"dateadd('s', 1, NULL)", "NULL"},
    {"dateadd('s', NULL, '2024-01-01')", "NULL"},

    {"datepart('week', '2022-01-01')", "1"}, // a Saturday: Jan 1 is always week 1
    {"datepart('week', '2022-01-02')", "2"},
    {"datepart('wk', '2024-12-31')", "53"},
    {"datepart('ww', '2023-01-07')", "1"},
    {"datepart('weekday', '2024-03-10')", "1"}, // Sunday
    {"datepart('dw', '2024-03-16')", "7"},
    {"datepart('dayofyear', '2024-12-31')", "366"},
    {"datepart('y', '2023-12-31')", "365"},
    {"datepart('quarter', '2024-04-01')", "2"},
    {"datepart('month', '31/12/2024')", "12"},
    {"datepart('day', '29/02/2024')", "29"},
    {"datepart('hh', '2024-03-05 23:59:58.997')", "23"},
    {"datepart('mi', '2024-03-05 23:59:58.997')", "59"},
    {"datepart('ss', '2024-03-05 23:59:58.997')", "58"},
    {"datepart('ms', '2024-03-05 23:59:58.997')", "997"},
    {"datepart('ms', '2024-03-05 23:59:58.5')", "500"},
    {"datepart('hour', '10:30 PM')", "22"},
    {"datepart('year', NULL)", "NULL"},
    {"year('2024-03-05')", "2024"},
    {"month('05/03/2024')", "3"},
    {"day('05/03/2024 10:00')", "5"},
    {"year('01/01/49')", "2049"},
    {"year('01/01/50')", "1950"},
};
// clang-format on

// isnumeric, round, str and the float text.
// clang-format off
const Caso kCasosNumeros[] = {
    {"isnumeric('123')", "1"},
    {"isnumeric('  12 ')", "1"},
    {"isnumeric('\t1\r\n')", "1"},
    {"isnumeric('-1.5')", "1"},
    {"isnumeric('+.5')", "1"},
    {"isnumeric('1.')", "1"},
    {"isnumeric('1,000')", "1"},
    {"isnumeric('1,000.50')", "1"},
    {"isnumeric('$12')", "1"},
    {"isnumeric('-$1')", "1"},
    {"isnumeric('1e5')", "1"},
    {"isnumeric('1E-5')", "1"},
    {"isnumeric('1d5')", "1"},
    {"isnumeric('.')", "1"}, // the old server's odd ones
    {"isnumeric('-')", "1"},
    {"isnumeric('+')", "1"},
    {"isnumeric('$')", "1"},
    {"isnumeric(',')", "1"},
    {"isnumeric('')", "0"},
    {"isnumeric('   ')", "0"},
    {"isnumeric(NULL)", "0"},
    {"isnumeric('abc')", "0"},
    {"isnumeric('1.2.3')", "0"},
    {"isnumeric('1e')", "0"},
    {"isnumeric('e5')", "0"},
    {"isnumeric('1-')", "0"},
    {"isnumeric('1 2')", "0"},
    {"isnumeric('0x1A')", "0"},
    {"isnumeric('++1')", "0"},
    {"isnumeric('1,000e3')", "0"},
    {"isnumeric('R$ 5')", "0"},
    {"isnumeric(12)", "1"},
    {"isnumeric(1.5)", "1"},

    {"round(cast(2.5 as double precision), 0)", "3"},
    {"round(cast(-2.5 as double precision), 0)", "-3"},
    {"round(cast(0.125 as double precision), 2)", "0.13"},
    {"round(cast(-0.125 as double precision), 2)", "-0.13"},
    {"round(cast(3.5 as double precision), 0)", "4"},
    {"round(cast(2.567 as double precision), 2, 1)", "2.56"},
    {"round(cast(-2.567 as double precision), 2, 1)", "-2.56"},
    {"round(cast(2.565 as double precision), 2, 0)", "2.57"},
    {"round(cast(0.125 as double precision), 2, 0)", "0.13"},
    {"round(2.567, 2, 1)", "2.56"},

    {"'[' || str(123.456) || ']'", "[       123]"},
    {"'[' || str(123.456, 10, 2) || ']'", "[    123.46]"},
    {"'[' || str(-1.5) || ']'", "[        -2]"},
    {"'[' || str(0.5, 3) || ']'", "[  1]"},
    {"'[' || str(2.5, 3) || ']'", "[  3]"},
    {"'[' || str(12345678901) || ']'", "[**********]"},
    {"'[' || str(123.45, 5, 2) || ']'", "[123.5]"}, // decimals give way first
    {"'[' || str(123.45, 3, 2) || ']'", "[123]"},
    {"'[' || str(999.96, 5, 2) || ']'", "[ 1000]"},
    {"'[' || str(1234.5, 3) || ']'", "[***]"},
    {"'[' || str(-123, 3) || ']'", "[***]"},
    {"'[' || str(1.5, 20, 20) || ']'", "[  1.5000000000000000]"}, // at most 16 decimals
    {"str(NULL)", "NULL"},

    {"vk_texto_float(1234.5)", "1234.5"},
    {"vk_texto_float(0.1)", "0.1"},
    {"vk_texto_float(1e16)", "1e+016"},
    {"vk_texto_float(1234567)", "1.23457e+006"},
    {"vk_texto_float(123456)", "123456"},
    {"vk_texto_float(123456.7)", "123457"},
    {"vk_texto_float(999999.5)", "1e+006"},
    {"vk_texto_float(-1234.5678)", "-1234.57"},
    {"vk_texto_float(0.0001)", "0.0001"},
    {"vk_texto_float(0.00001)", "1e-005"},
    {"vk_texto_float(0.000123456789)", "0.000123457"},
    {"vk_texto_float(100)", "100"},
    {"vk_texto_float(0)", "0"},
    {"vk_texto_float(NULL)", "NULL"},
};
// clang-format on

// isdate, len, charindex, isnull, replicate, space.
// clang-format off
const Caso kCasosTextos[] = {
    {"isdate('2024-03-05')", "1"},
    {"isdate(' 2024-3-5 ')", "1"},
    {"isdate('2024-02-29')", "1"},
    {"isdate('2023-02-29')", "0"},
    {"isdate('2024-13-01')", "0"},
    {"isdate('2024-03-05T10:20:30.123')", "1"},
    {"isdate('2024-03-05 10:20:30.1234')", "0"}, // more than milliseconds
    {"isdate('20240305')", "1"},
    {"isdate('20240305 10:20')", "1"},
    {"isdate('05/03/2024')", "1"},
    {"isdate('31/12/2024 23:59:59.997')", "1"},
    {"isdate('31/04/2024')", "0"},
    {"isdate('12/31/2024')", "0"}, // day-month-year
    {"isdate('05-03-24')", "1"},
    {"isdate('10:30')", "1"},
    {"isdate('12:00 AM')", "1"},
    {"isdate('13:00 PM')", "0"},
    {"isdate('24:00')", "0"},
    {"isdate('10:60')", "0"},
    {"isdate('1752-12-31')", "0"}, // before the old server's range
    {"isdate('1753-01-01')", "1"},
    {"isdate('abc')", "0"},
    {"isdate('')", "0"},
    {"isdate(NULL)", "0"},

    {"len('abc  ')", "3"},
    {"len('  abc')", "5"},
    {"len('   ')", "0"},
    {"len('')", "0"},
    {"len('ação ')", "4"},
    {"len(NULL)", "NULL"},

    {"charindex('B', 'abc')", "2"},
    {"charindex('bC', 'xABCabc')", "3"},
    {"charindex('x', 'abc')", "0"},
    {"charindex('', 'abc')", "0"},
    {"charindex('c ', 'abc')", "0"},
    {"charindex('bc', 'ABCABC', 3)", "5"},
    {"charindex('a', 'abc', 0)", "1"},
    {"charindex('a', 'abc', -5)", "1"},
    {"charindex('a', 'abc', 9)", "0"},
    {"charindex('a', NULL)", "NULL"},
    {"charindex(NULL, 'abc')", "NULL"},

    {"\"isnull\"(NULL, 'x')", "x"},
    {"\"isnull\"('a', 'x')", "a"},
    {"\"isnull\"(NULL, NULL)", "NULL"},

    {"replicate('ab', 3)", "ababab"},
    {"replicate('ab', 0)", ""},
    {"replicate('ab', -1)", "NULL"},
    {"'[' || space(3) || ']'", "[   ]"},
    {"space(-1)", "NULL"},
};
// clang-format on

// Calls that fail on both engines, with a piece of the message.
// clang-format off
const Caso kCasosErros[] = {
    {"datediff('fortnight', '2024-01-01', '2024-01-02')", "fortnight"},
    {"datediff('fortnight', NULL, NULL)", "Intervalo de data desconhecido"},
    {"dateadd('xx', 1, '2024-01-01')", "Intervalo de data desconhecido"},
    {"datepart('', '2024-01-01')", "Intervalo de data desconhecido"},
    {"datediff('day', '31/02/2024', '2024-03-01')", "31/02/2024"},
    {"year('2024-03-05 25:00')", "Falha na conversão de data"},
    {"datediff('ms', '2000-01-01', '2024-01-01')", "out of range"}, // the integer overflows
};
// clang-format on

QString TextoValor(const QVariant& v)
{
    // Null has to be tested first, because toString() turns a null value into an empty string.
    // Without this, replicate('ab', -1), which is NULL, would look the same as replicate('ab', 0),
    // which is ''.
    if (v.isNull())
        return QStringLiteral("NULL");
    // A PostgreSQL timestamp arrives as a QDateTime, while the SQLite functions return text.
    // Writing it in this pattern lets one expected string, such as "2024-02-29 00:00:00.000",
    // serve both engines.
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    // Numbers lose their type here: an integer 3 and a double 3.0 both become "3", so the tables
    // do not check the result type. A boolean becomes "true" or "false".
    return v.toString();
}

// A failed query is a result like any other, so callers must look at ok before reading texto as a
// value. An error message could otherwise pass for an answer.
struct Resultado {
    bool ok = false;
    QString texto; // the value, or the error
};

// Reads only the first column of the first row, so a query must put its answer there. SQL errors
// come back in the result instead of stopping the test, which lets the error cases use the same
// path as the value cases.
Resultado Avalia(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        return {false, q.lastError().text()};
    // An empty result set counts as a failure, which keeps it apart from a row whose value is
    // NULL; that one returns ok with the text "NULL".
    if (!q.next())
        return {false, QStringLiteral("(sem linha)")};
    return {true, TextoValor(q.value(0))};
}

// All state is static because GoogleTest builds a new fixture object for each test, while the
// database and both connections are prepared once for the whole suite.
class CompatibilidadeSql : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. Problems are stored in s_erroPreparo and not
    // asserted here, so that SetUp can show the reason in each test that could not run.
    static void SetUpTestSuite()
    {
        try {
            // The database object must exist before a connection is asked of it, and it is held in
            // a static member because s_pg is used until the suite ends.
            s_banco = std::make_unique<BancoTeste>(QStringLiteral("compat"));
            s_pg = s_banco->AbreConexaoQt(QStringLiteral("compat"));
        } catch (const std::exception& e) {
            s_erroPreparo = e.what();
            // Leaves SQLite unopened as well. TearDownTestSuite still runs after this and copes
            // with it: closing a default QSqlDatabase and removing an unknown connection name both
            // do nothing.
            return;
        }
        // Needs s_pg already open, since the installation runs on that connection. An empty string
        // means success. There is no return on failure, so the SQLite side is prepared either way.
        const QString erro = InstalaNoPostgres();
        if (!erro.isEmpty())
            s_erroPreparo = erro.toStdString();

        s_sqlite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("compat_sqlite"));
        // An in-memory database lives only as long as its connection, so the suite leaves no file
        // behind, and a table created by one test stays visible to the others until the connection
        // closes.
        s_sqlite.setDatabaseName(QStringLiteral(":memory:"));
        // SQLite keeps user functions per open connection, not in the database. They can therefore
        // be registered only after open() succeeds, and would have to be registered again if the
        // connection were reopened.
        if (!s_sqlite.open())
            s_erroPreparo = s_sqlite.lastError().text().toStdString();
        else
            RegistraFuncoesCompatSqlite(s_sqlite);
    }

    // Order matters here: handles go before what they refer to. s_pg is dropped before the
    // database object behind it is destroyed.
    static void TearDownTestSuite()
    {
        s_pg = QSqlDatabase();
        s_banco.reset();
        s_sqlite.close();
        // removeDatabase warns that the connection is still in use while any QSqlDatabase copy of
        // it exists, so the static handle is replaced with an empty one first. The name must match
        // the one given to addDatabase.
        s_sqlite = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("compat_sqlite"));
    }

    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to query a
    // connection that was never prepared.
    void SetUp() override
    {
        if (!s_erroPreparo.empty())
            FAIL() << s_erroPreparo;
    }

    // Runs the file as the program does when it creates a database: one text, simple protocol.
    // Qt's driver reports only the first statement's error (a later one rolls the whole text back
    // in silence), so the functions are looked up afterwards.
    static QString InstalaNoPostgres()
    {
        QFile f(QStringLiteral(":/core/sql/compatibilidade.sql"));
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("o recurso :/core/sql/compatibilidade.sql não está no programa");
        QSqlQuery q(s_pg);
        if (!q.exec(QString::fromUtf8(f.readAll())))
            return q.lastError().text();
        // to_regprocedure returns NULL for an unknown signature instead of raising an error, so
        // the query collects the missing ones by name. A signature lists every argument type,
        // including those with defaults: str appears only with three arguments although the cases
        // also call it with one. A function added to the SQL file is checked here only if its
        // signature joins this array.
        const Resultado faltam = Avalia(
            s_pg,
            QStringLiteral(
                "SELECT string_agg(s, ', ') FROM unnest(ARRAY["
                "'datediff(text,timestamp,timestamp)', 'datediff(text,text,text)', "
                "'datediff_big(text,timestamp,timestamp)', 'datediff_big(text,text,text)', "
                "'dateadd(text,double precision,timestamp)', 'dateadd(text,double precision,text)', "
                "'datepart(text,timestamp)', 'datepart(text,text)', 'year(timestamp)', 'year(text)', "
                "'month(timestamp)', 'month(text)', 'day(timestamp)', 'day(text)', 'getdate()', "
                "'isnumeric(text)', 'isnumeric(double precision)', 'isdate(text)', 'len(text)', "
                "'charindex(text,text)', 'charindex(text,text,integer)', 'isnull(anycompatible,anycompatible)', "
                "'round(double precision,integer)', 'round(double precision,integer,integer)', "
                "'round(numeric,integer,integer)', 'replicate(text,integer)', 'space(integer)', 'newid()', "
                "'str(double precision,integer,integer)', 'vk_texto_float(double precision)']) s "
                "WHERE to_regprocedure(s) IS NULL"));
        if (!faltam.ok)
            return faltam.texto;
        // string_agg over no rows gives NULL, so the text "NULL" means nothing is missing and
        // becomes the empty success string. If only newid() were absent, texto would be "newid()"
        // and the result "a instalação não criou: newid()".
        return faltam.texto == QLatin1String("NULL") ? QString()
                                                     : QStringLiteral("a instalação não criou: ") + faltam.texto;
    }

    // Takes a half-open range, with fim one past the last case. The check is an EXPECT, so one run
    // reports all the mismatches on both engines and does not stop at the first.
    static void ConfereNosDois(const Caso* inicio, const Caso* fim)
    {
        for (const Caso* c = inicio; c != fim; ++c) {
            const QString sql = QStringLiteral("SELECT ") + QString::fromUtf8(c->expressao);
            // The pairs hold copies of the QSqlDatabase handles, which still refer to the same
            // open connections. The registered functions and session tables therefore remain
            // available.
            for (const auto& [nome, db] : {std::pair{"PostgreSQL", s_pg}, std::pair{"SQLite", s_sqlite}}) {
                const Resultado r = Avalia(db, sql);
                // ok is part of the condition so that an error whose text happened to equal the
                // expected value could not pass. The "(erro)" suffix tells a failed query from a
                // wrong value.
                EXPECT_TRUE(r.ok && r.texto == QString::fromUtf8(c->esperado))
                    << nome << ": " << c->expressao << "\n  esperado: [" << c->esperado << "]\n  obtido:   ["
                    << r.texto.toStdString() << "]" << (r.ok ? "" : " (erro)");
            }
        }
    }

    static inline std::unique_ptr<BancoTeste> s_banco;
    static inline QSqlDatabase s_pg;
    static inline QSqlDatabase s_sqlite;
    // Empty means that both engines are ready. Any other content makes SetUp fail each test with
    // this text.
    static inline std::string s_erroPreparo;
};

TEST_F(CompatibilidadeSql, Datas)
{
    // datediff counts boundaries crossed, not elapsed time: from 23:59 to 00:01 the next day is 1
    // day. With 'ww', going from Sunday 2024-03-17 back to Saturday 2024-03-09 passes the Sundays
    // 17 and 10, hence -2. dateadd instead keeps the day of the month where it can and clamps it
    // otherwise, so 2024-01-31 plus one month is 2024-02-29.
    ConfereNosDois(std::begin(kCasosDatas), std::end(kCasosDatas));
}

TEST_F(CompatibilidadeSql, Numeros)
{
    // str fits the number to its width by giving up decimals. For str(999.96, 5, 2) three digits
    // and the point leave room for one decimal, but rounding gives 1000.0, six characters, so the
    // decimal goes too and the result is " 1000". When the integer part alone does not fit,
    // asterisks fill the width. vk_texto_float keeps six significant digits and writes a
    // three-digit exponent: 1234567 becomes 1.23457e+006.
    ConfereNosDois(std::begin(kCasosNumeros), std::end(kCasosNumeros));
}

TEST_F(CompatibilidadeSql, Textos)
{
    // len ignores trailing spaces but counts leading ones, whereas charindex takes them literally:
    // 'c ' is not found in 'abc'. The table writes isnull in double quotes because SQLite reads
    // the bare word as its ISNULL operator; the PostgreSQL-only tests call it unquoted.
    ConfereNosDois(std::begin(kCasosTextos), std::end(kCasosTextos));
}

// The unit is checked even when the dates are NULL, so an unknown unit must fail instead of
// returning NULL. The overflow case is 8766 days of 86400000 ms, or 757382400000, far above the
// 32-bit limit of 2147483647; datediff_big returns that same span in kCasosDatas.
TEST_F(CompatibilidadeSql, ErrosComMensagemClara)
{
    for (const Caso& c : kCasosErros) {
        const QString sql = QStringLiteral("SELECT ") + QString::fromUtf8(c.expressao);
        for (const auto& [nome, db] : {std::pair{"PostgreSQL", s_pg}, std::pair{"SQLite", s_sqlite}}) {
            const Resultado r = Avalia(db, sql);
            // Only a fragment is compared, since each driver adds its own words around the
            // message. The query must also have failed: a returned value containing the fragment
            // does not count.
            EXPECT_TRUE(!r.ok && r.texto.contains(QString::fromUtf8(c.esperado)))
                << nome << ": " << c.expressao << " deu [" << r.texto.toStdString() << "]";
        }
    }
}

TEST_F(CompatibilidadeSql, GetDateENewId)
{
    // Anchored at both ends and lower case only. The 4 opening the third group is the UUID version
    // (random), and the fourth group must begin with 8, 9, a or b, the standard variant.
    const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    for (const auto& [nome, db] : {std::pair{"PostgreSQL", s_pg}, std::pair{"SQLite", s_sqlite}}) {
        SCOPED_TRACE(nome);
        QSqlQuery q(db);
        // newid() is called twice in a single statement so that the last check can show it is
        // evaluated per call and not once per query.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT getdate(), newid(), newid()")) && q.next())
            << q.lastError().text().toStdString();
        // SQLite gives the text the program stores; PostgreSQL a timestamp.
        const QDateTime agora = q.value(0).metaType().id() == QMetaType::QDateTime
            ? q.value(0).toDateTime()
            : QDateTime::fromString(q.value(0).toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        // This has to come before the time comparison: secsTo returns 0 when either side is
        // invalid, so text that could not be parsed would otherwise look like a perfect match.
        ASSERT_TRUE(agora.isValid()) << q.value(0).toString().toStdString();
        // Accepts up to two minutes of difference in either direction between the server's clock
        // and this machine's. The comparison is with local time, so getdate() must give local time
        // as well.
        EXPECT_LT(qAbs(agora.secsTo(QDateTime::currentDateTime())), 120);
        EXPECT_TRUE(uuid.match(q.value(1).toString()).hasMatch()) << q.value(1).toString().toStdString();
        EXPECT_NE(q.value(1).toString(), q.value(2).toString());
    }
}

// Columns and expressions of every type the program passes: the overloads must resolve, not
// clash, and keep citext where a result is compared.
TEST_F(CompatibilidadeSql, PostgresArgumentosDeCadaTipo)
{
    QSqlQuery q(s_pg);
    // One row is enough, because Avalia reads only the first. The values -2.5 and 0.125 are exact
    // in binary, so rounding them tests real ties: -3 and 0.13. The fractional ones also show
    // dateadd dropping the fraction: adding re, 0.125 hours, leaves ts unchanged, and adding nu,
    // 2.5 days, moves dt by 2.
    ASSERT_TRUE(q.exec(
        QStringLiteral("CREATE TEMP TABLE tipos (i citext, tx text, ct citext, cd citext, ts timestamp(3), dt date, "
                       "nu numeric(19,4), db double precision, re real, it integer, bi bigint); "
                       "INSERT INTO tipos VALUES ('Day', 'abc  ', 'Abc  ', '06/03/2024', '2024-03-05 10:20:30.123', "
                       "'2024-03-05', 2.5, -2.5, 0.125, 3, 7)")))
        << q.lastError().text().toStdString();
    // clang-format off
    const Caso casos[] = {
        {"datediff(i, ts, dt)", "0"},
        {"datediff('day', ts, '2024-03-10')", "5"},
        {"datediff('day', dt, '2024-03-10 08:00')", "5"},
        {"datediff('day', dt, ts)", "0"},
        {"datediff('d', cd, cd || ' 10:00')", "0"},
        {"datediff_big('hour', dt, ts)", "10"},
        {"dateadd(i, it, ts)", "2024-03-08 10:20:30.123"},
        {"dateadd('day', nu, dt)", "2024-03-07 00:00:00.000"},
        {"dateadd('day', db, ts)", "2024-03-03 10:20:30.123"},
        {"dateadd('d', bi, cd)", "2024-03-13 00:00:00.000"},
        {"dateadd('hour', re, ts)", "2024-03-05 10:20:30.123"},
        {"dateadd('month', 1, current_date) > current_date", "true"},
        {"datepart(i, ts)", "5"},
        {"datepart('d', cd)", "6"},
        {"year(dt)", "2024"},
        {"month(cd)", "3"},
        {"day(ts)", "5"},
        {"isnumeric(nu) + isnumeric(it) + isnumeric(bi) + isnumeric(db) + isnumeric(re)", "5"},
        {"isnumeric(ct) + isnumeric(tx) + isnumeric(tx || '1')", "0"},
        {"isdate(cd) + isdate(tx)", "1"},
        {"len(ct)", "3"},
        {"len(tx || 'x')", "6"},
        {"charindex('B', ct)", "2"},
        {"charindex(ct, 'xxABC  ')", "3"},
        {"charindex(tx, ct)", "1"},
        {"charindex('c', ct, it)", "3"},
        {"isnull(ct, 'x') = 'ABC  '", "true"}, // stays citext
        {"isnull(NULL, it)", "3"},
        {"isnull(it, nu)", "3"},
        {"round(db, 0)", "-3"},
        {"round(re, 2)", "0.13"},
        {"round(nu, 0)", "3"},
        {"round(bi, -1)", "10"},
        {"round(cast(1234.5 as double precision), -2)", "1200"},
        {"round(cast(1.005 as double precision), 2)", "1.01"}, // as written, not its binary value
        {"round(nu, 1, 1)", "2.5"},
        {"round(2.5, 0)", "3"},
        {"str(nu)", "         3"},
        {"str(it, 5)", "    3"},
        {"str(bi, 5, 1)", "  7.0"},
        {"vk_texto_float(nu)", "2.5"},
        {"vk_texto_float(re)", "0.125"},
        {"vk_texto_float(it)", "3"},
        {"replicate(ct, it)", "Abc  Abc  Abc  "},
        {"replicate('0', it) || bi", "0007"},
        {"space(it) || '|'", "   |"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // Selecting from the table gives each argument its declared column type. A bare quoted
        // literal has no fixed type in PostgreSQL, so literals alone would not show whether the
        // overloads can be told apart. The temporary table exists only in this session, so the
        // query must use s_pg.
        const Resultado r = Avalia(
            s_pg, QStringLiteral("SELECT ") + QString::fromUtf8(c.expressao) + QStringLiteral(" FROM tipos"));
        EXPECT_TRUE(r.ok && r.texto == QString::fromUtf8(c.esperado))
            << c.expressao << "\n  esperado: [" << c.esperado << "]\n  obtido:   [" << r.texto.toStdString() << "]";
    }
}

// The planner inlines the SQL functions (no call left in the plan) and they can be indexed.
TEST_F(CompatibilidadeSql, PostgresInlineEIndexavel)
{
    QSqlQuery q(s_pg);
    ASSERT_TRUE(q.exec(
        QStringLiteral("CREATE TEMP TABLE inline_t (ts timestamp(3), ct citext, db double precision, it integer)")));
    // VERBOSE prints the output expressions, where a function that was not inlined would still
    // appear by name. The last datediff takes its unit from a column, so the planner cannot settle
    // it in advance and inlining must work without a constant. EXPLAIN does not run the query, so
    // the table can stay empty.
    ASSERT_TRUE(q.exec(QStringLiteral("EXPLAIN (VERBOSE) SELECT datediff('day', ts, ts), dateadd('month', it, ts), "
                                      "datepart('week', ts), year(ts), isnumeric(ct), len(ct), charindex('a', ct), "
                                      "isnull(ct, 'x'), round(db, 2), datediff(ct, ts, ts) FROM inline_t")))
        << q.lastError().text().toStdString();
    QString plano;
    // EXPLAIN returns the plan as one row per line, so the lines are joined before searching.
    while (q.next())
        plano += q.value(0).toString() + QLatin1Char('\n');
    // The parenthesis in "year(" keeps the quoted unit 'year' from matching, and the space before
    // "len(" excludes longer names ending in len. vk_intervalo is not called in the query, so it
    // could appear only through the body of another function that was inlined.
    for (const char* nome :
         {"datediff", "dateadd", "datepart", "year(", "isnumeric", " len(", "charindex", "isnull", "vk_intervalo"})
        EXPECT_FALSE(plano.contains(QLatin1String(nome))) << nome << " ficou no plano:\n" << plano.toStdString();
    // PostgreSQL accepts only immutable functions in an index expression, so this statement fails
    // if one of these overloads is declared with a weaker volatility.
    EXPECT_TRUE(q.exec(QStringLiteral(
        "CREATE INDEX ON inline_t (datepart('year', ts), len(ct), isnumeric(ct), datediff('day', '2000-01-01', ts))")))
        << q.lastError().text().toStdString();
}

// The functions are already there from SetUpTestSuite, so the SQL file must run a second time over
// its own objects without an error, and the functions must still answer afterwards.
TEST_F(CompatibilidadeSql, PostgresInstalaDeNovo)
{
    ASSERT_EQ(InstalaNoPostgres().toStdString(), "");
    EXPECT_EQ(Avalia(s_pg, QStringLiteral("SELECT datediff('day', '2024-01-01', '2024-01-02')")).texto,
              QStringLiteral("1"));
}

// Dates as the program stores them in SQLite: Qt writes "yyyy-mm-ddThh:mm:ss.zzz".
TEST_F(CompatibilidadeSql, SqliteDatasGravadasPeloQt)
{
    QSqlQuery q(s_sqlite);
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE datas (d TEXT, n TEXT COLLATE NOCASE)")));
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO datas VALUES (?, ?)")));
    // Bound as a QDateTime so that the driver itself chooses the stored text. The instant lies
    // 1.003 s before midnight on a leap day: adding 1003 ms reaches 2024-03-01 and crosses one
    // day, and adding a year clamps to 2025-02-28.
    q.addBindValue(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 997)));
    // The two trailing spaces bring len down from 6 to 4. The ç takes two bytes in UTF-8, so
    // finding 'ÇA' at position 3 requires counting characters and folding case beyond ASCII, which
    // SQLite's own NOCASE does not do.
    q.addBindValue(QStringLiteral("Peça  "));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    // clang-format off
    const Caso casos[] = {
        {"d", "2024-02-29T23:59:58.997"},
        {"datediff('day', d, '2024-03-01')", "1"},
        {"datediff('day', d, dateadd('ms', 1003, d))", "1"},
        {"dateadd('year', 1, d)", "2025-02-28 23:59:58.997"},
        {"datepart('ms', d) + datepart('dw', d)", "1002"}, // a Thursday
        {"len(n)", "4"},
        {"charindex('ÇA', n)", "3"},
        {"isdate(d)", "1"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // Selecting d directly returns the stored text with its T, because the column is TEXT and
        // TextoValor leaves strings as they are. That case fixes the form the other cases start
        // from, while dateadd answers with a space instead of the T.
        const Resultado r = Avalia(
            s_sqlite, QStringLiteral("SELECT ") + QString::fromUtf8(c.expressao) + QStringLiteral(" FROM datas"));
        EXPECT_TRUE(r.ok && r.texto == QString::fromUtf8(c.esperado))
            << c.expressao << "\n  esperado: [" << c.esperado << "]\n  obtido:   [" << r.texto.toStdString() << "]";
    }
}

} // namespace
