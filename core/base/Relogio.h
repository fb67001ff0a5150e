#pragma once
#include <QDateTime>

// Today, now and waits for the whole program; tests and benchmarks put a fixed clock in its place.
class Relogio {
public:
    virtual ~Relogio() = default;
    virtual QDateTime Agora() const { return QDateTime::currentDateTime(); }
    QDate Hoje() const { return Agora().date(); }
    // Seconds since midnight on the workstation, as the old runtime's Timer.
    double SegundosDesdeMeiaNoite() const { return Agora().time().msecsSinceStartOfDay() / 1000.0; }
    // Blocks the caller for the given time (the deadlock retry waits here).
    virtual void Espera(int milissegundos);
};
