/*
 * Works out which days a calendar change touches, where a month starts among the boxes and what
 * half a shift is, without screen or database. DiasAlterados turns a month or year text into a
 * first and last day, then walks that span keeping the wanted weekday from hoje on.
 */
#include "masterdata/CalendarioPosto.h"

#include "core/base/RuntimeVB.h"

#include <cmath>

std::vector<QDate> CalendarioPosto::DiasAlterados(Modo modo, const QString& texto, int diaSemana, const QDate& hoje)
{
    std::vector<QDate> dias;
    const QString t = texto.trimmed();
    if (modo == Modo::Data) {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid() && d >= hoje)
            dias.push_back(d);
        return dias;
    }
    QDate inicio, fim;
    if (modo == Modo::Mes) {
        inicio = QDate::fromString(QStringLiteral("01/") + t, QStringLiteral("dd/MM/yyyy"));
        // Going through the next month's first day gets month lengths right: "02/2024" runs from
        // 01/02/2024 to 29/02/2024.
        fim = inicio.isValid() ? inicio.addMonths(1).addDays(-1) : QDate();
    } else {
        inicio = QDate::fromString(QStringLiteral("01/01/") + t, QStringLiteral("dd/MM/yyyy"));
        fim = inicio.isValid() ? inicio.addYears(1).addDays(-1) : QDate();
    }
    if (!inicio.isValid())
        return dias;
    for (QDate d = inicio; d <= fim; d = d.addDays(1))
        if (RuntimeVB::Weekday(d) == diaSemana && d >= hoje)
            dias.push_back(d);
    return dias;
}

int CalendarioPosto::PrimeiraCaixa(int ano, int mes)
{
    return QDate(ano, mes, 1).dayOfWeek(); // Qt counts Monday 1 to Sunday 7
}

double CalendarioPosto::MeioTurno(double horas)
{
    // Half away from zero, as the display format rounds.
    return std::round(horas / 2.0 * 10.0) / 10.0;
}
