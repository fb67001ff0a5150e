#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <climits>

class Relogio;

// The old client runtime's conversions, dates, formats and text functions, with the installation's
// pt_BR regional settings (decimal ",", thousands ".", dd/mm/yyyy, hh:mm:ss, "Verdadeiro"/"Falso").
// Many stored results depend on them, so everything computes through here.
// Null is a null QVariant (isNull()), Empty an invalid QVariant(). Errors raise ErroSistema with the
// runtime's numbers and descriptions.
namespace RuntimeVB {

// The runtime's error numbers.
constexpr long ErroChamadaInvalida = 5;
constexpr long ErroEstouro = 6;
constexpr long ErroDivisaoPorZero = 11;
constexpr long ErroTiposIncompativeis = 13;
constexpr long ErroUsoInvalidoNull = 94;

// Raises the runtime error with its Portuguese description.
[[noreturn]] void Erro(long numero);

enum Comparacao { vbBinaryCompare = 0, vbTextCompare = 1 };
// First day of the week (0 = the system's, Sunday in pt_BR).
enum DiaSemana {
    vbUseSystemDayOfWeek = 0,
    vbSunday = 1,
    vbMonday,
    vbTuesday,
    vbWednesday,
    vbThursday,
    vbFriday,
    vbSaturday
};
// First week of the year (0 = the system's, the week of 1 January).
enum PrimeiraSemana { vbUseSystem = 0, vbFirstJan1 = 1, vbFirstFourDays = 2, vbFirstFullWeek = 3 };

bool IsNull(const QVariant& valor);
bool IsEmpty(const QVariant& valor);

// --- Numbers -------------------------------------------------------------------------------------
// Half to even at the given places. The value is first written with 15 significant digits, as the
// runtime shows a double, and that decimal text is rounded: Round(2.675, 2) = 2.68.
double Round(double valor, int casas = 0);
// The same with halves away from zero, as prices and margins round: ArredondaAfastado(2.675, 2) = 2.68,
// ArredondaAfastado(2.665, 2) = 2.67 where Round gives 2.66.
double ArredondaAfastado(double valor, int casas = 0);
double Int(double valor); // floor: Int(-2.5) = -3
double Fix(double valor); // toward zero: Fix(-2.5) = -2
int Sgn(double valor);
double Abs(double valor);

int CInt(const QVariant& valor); // 16-bit range, half to even on the double; outside: error 6
int CLng(const QVariant& valor); // 32-bit range, half to even
double CDbl(const QVariant& valor);
bool CBool(const QVariant& valor);
QDateTime CDate(const QVariant& valor);
QString CStr(const QVariant& valor);
// CStr where Null gives "" (change log, comparisons of shown values).
QString TextoDe(const QVariant& valor);

bool IsNumeric(const QVariant& valor);
bool IsDate(const QVariant& valor);
// A date written without its year ("05/03", "5 de março") is in the current year of the clock
// given (the script host's and the typed boxes' context clock); the forms above, and Format, take
// the workstation's.
QDateTime CDate(const QVariant& valor, const Relogio* relogio);
bool IsDate(const QVariant& valor, const Relogio* relogio);

// The leading number of a text, "." as decimal whatever the regional settings; blanks ignored.
double Val(const QString& texto);

// A date as the runtime's serial number: days since 30/12/1899, time as the fraction.
double SerialDaData(const QDateTime& data);
QDateTime DataDoSerial(double serial);

// --- Dates ---------------------------------------------------------------------------------------
// Intervals: "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s" (any case).
QDateTime DateAdd(const QString& intervalo, double numero, const QDateTime& data);
QDateTime DateAdd(const QString& intervalo, double numero, const QDate& data);
// Boundaries crossed from data1 to data2 ("ww": first days of the week; "w": whole weeks).
qint64 DateDiff(const QString& intervalo, const QDateTime& data1, const QDateTime& data2, int primeiroDia = vbSunday,
                int primeiraSemana = vbFirstJan1);
qint64 DateDiff(const QString& intervalo, const QDate& data1, const QDate& data2, int primeiroDia = vbSunday,
                int primeiraSemana = vbFirstJan1);
int DatePart(const QString& intervalo, const QDateTime& data, int primeiroDia = vbSunday,
             int primeiraSemana = vbFirstJan1);
int DatePart(const QString& intervalo, const QDate& data, int primeiroDia = vbSunday, int primeiraSemana = vbFirstJan1);
int Weekday(const QDate& data, int primeiroDia = vbSunday); // Sunday = 1 by default
// Months and days out of range carry over: DateSerial(2024, 13, 1) = 01/01/2025.
QDate DateSerial(int ano, int mes, int dia);
QString MonthName(int mes, bool abreviado = false);
QString WeekdayName(int dia, bool abreviado = false, int primeiroDia = vbSunday);

// --- Format --------------------------------------------------------------------------------------
// Named formats ("Standard", "Currency", "Short Date", ...) and user patterns for numbers, dates
// and texts. Numbers round half away from zero here, unlike Round.
QString Format(const QVariant& valor, const QString& formato = QString(), int primeiroDia = vbSunday,
               int primeiraSemana = vbFirstJan1);

// --- Texts ---------------------------------------------------------------------------------------
constexpr int TodoOTexto = INT_MAX; // Mid without a length

QString Trim(const QString& texto); // spaces only
QString LTrim(const QString& texto);
QString RTrim(const QString& texto);
QString Left(const QString& texto, int comprimento);
QString Right(const QString& texto, int comprimento);
QString Mid(const QString& texto, int inicio, int comprimento = TodoOTexto); // 1-based
int InStr(const QString& texto, const QString& procurado, int comparacao = vbBinaryCompare);
int InStr(int inicio, const QString& texto, const QString& procurado, int comparacao = vbBinaryCompare);
int InStrRev(const QString& texto, const QString& procurado, int inicio = -1, int comparacao = vbBinaryCompare);
// As the runtime, the result starts at inicio: Replace("abcabc", "a", "x", 3) = "cxbc".
QString Replace(const QString& texto, const QString& procurado, const QString& substituto, int inicio = 1,
                int vezes = -1, int comparacao = vbBinaryCompare);
int StrComp(const QString& texto1, const QString& texto2, int comparacao = vbBinaryCompare);
QString UCase(const QString& texto);
QString LCase(const QString& texto);
int Len(const QString& texto);
QString Space(int quantidade);
QString String(int quantidade, const QString& caracter); // first character of caracter
QString String(int quantidade, int codigo);              // Windows-1252 code
// Windows-1252 codes; a character outside the code page gives 63 ("?").
int Asc(const QString& texto);
QString Chr(int codigo);
int AscW(const QString& texto); // UTF-16 unit, signed 16-bit as the runtime
QString ChrW(int codigo);

} // namespace RuntimeVB
