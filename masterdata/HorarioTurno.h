#pragma once
#include <QString>
#include <QTime>
#include <vector>

// One weekly time band of a shift (a CadTur2Item row): four moments, each a weekday (1 Sunday
// to 7 Saturday) and a time of day. The scheduling reports count a band's minutes from the
// weekday taken as a count of days plus the time, so the moments must follow one another in
// that reading and bands of one shift must not share a minute.
struct HorarioTurno {
    int auto_ = 0; // CadTur2Item.Auto; 0 for a band not stored yet
    int dia[4] = {0, 0, 0, 0};
    QTime hora[4];

    // Minute of the week of moment i as the readers count it.
    int Minuto(int i) const { return dia[i] * 1440 + hora[i].hour() * 60 + hora[i].minute(); }
    // Working minutes: start to break start plus break end to end.
    int Minutos() const { return (Minuto(1) - Minuto(0)) + (Minuto(3) - Minuto(2)); }
    // Every moment after the one before it (the break may be empty: break start = break end),
    // and the band lasts some time.
    bool EmOrdem() const;
    // Whether the two bands share a minute of the week.
    bool Sobrepoe(const HorarioTurno& outro) const;
    // The first band of the list (other than this one) that shares a minute with it; nullptr.
    const HorarioTurno* Conflito(const std::vector<HorarioTurno>& bandas) const;
};
