#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <vector>

// The date rules of the workstation calendar, apart from any screen: which days a mass change
// touches, where a day of a month sits among the 42 day boxes (six weeks, Sunday first) and the
// hours a day shows (its CadCale row, else the workstation's standard hours).
class CalendarioPosto {
public:
    enum class Modo { Data, Mes, Ano };

    // The days a change writes: one date ("dd/mm/yyyy"), or every day of the month ("mm/yyyy")
    // or the year ("yyyy") whose weekday (1 Sunday to 7 Saturday) is diaSemana; days before
    // hoje are never written. An unreadable text gives no day.
    static std::vector<QDate> DiasAlterados(Modo modo, const QString& texto, int diaSemana, const QDate& hoje);

    // Box (0 to 41) of the first day of the month: its weekday counted Monday 1 to Sunday 7,
    // so a month that starts on a Sunday begins in the second row and box 0 is never used.
    static int PrimeiraCaixa(int ano, int mes);
    // Box of a day of the month.
    static int Caixa(const QDate& dia) { return PrimeiraCaixa(dia.year(), dia.month()) + dia.day() - 1; }

    // Hours of a day: the calendar row's when the day has one, else the standard hours.
    static double HorasDoDia(const QHash<QDate, double>& linhas, double padrao, const QDate& dia)
    {
        const auto it = linhas.constFind(dia);
        return it == linhas.constEnd() ? padrao : it.value();
    }

    // Half of the standard hours, rounded to one decimal as the "0.0" format shows it (7.5 → 3.8).
    static double MeioTurno(double horas);
};
