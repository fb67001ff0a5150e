#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

class ContextoSistema;

// What a text typed into a box or a filter counts as. The old runtime took far more than people
// meant ("1.5" was 15, "1e3", "(5)", "R$ 5" and "&H1F" were numbers, "02/13/2024" was a date read
// month first), so the boxes and the filters accept only the forms below; the value itself is
// then read through RuntimeVB, so it is the value the rest of the program computes with.
//
// Number: blanks around; an optional "+" or "-"; the integer part either plain digits ("1234")
//   or grouped by "." in threes ("1.234.567"); then optionally "," and decimal digits ("1,5",
//   "1.234,57", ",5", "5,"). At least one digit. Nothing else: no exponent, currency sign,
//   parentheses, trailing sign or hexadecimal.
// Date: blanks around; day/month/year with "/", day first: day and month of one or two digits,
//   year of four digits, or of two read by the runtime's window (00-29 → 2000s, 30-99 → 1900s);
//   day/month alone is in the current year of the context's clock. The day must exist in that
//   month (31/02 is no date).
// Time: hours:minutes or hours:minutes:seconds, one or two digits each, hours 0-23, minutes and
//   seconds 0-59.
// Date and time: a date, then one or more blanks and a time; or a date alone (midnight).
class TextoDigitado {
public:
    static std::optional<double> Numero(const QString& texto);
    // The number as an SQL numeric literal written from its own digits, exact (1.234,5 → 1234.5,
    // a negative in parentheses); empty when the text is no number.
    static QString NumeroSql(const QString& texto);
    // Dates take the year of a day/month alone from the context's clock.
    static std::optional<QDate> Data(const ContextoSistema& ctx, const QString& texto);
    static std::optional<QTime> Hora(const QString& texto);
    static std::optional<QDateTime> DataHora(const ContextoSistema& ctx, const QString& texto);
    // A date and time, a date, or a time alone (the time-of-day boxes take any of them).
    static std::optional<QDateTime> DataOuHora(const ContextoSistema& ctx, const QString& texto);
};
