#include "masterdata/HorarioTurno.h"

bool HorarioTurno::EmOrdem() const
{
    for (int i = 0; i < 4; ++i)
        if (dia[i] < 1 || dia[i] > 7 || !hora[i].isValid())
            return false;
    return Minuto(0) < Minuto(1) && Minuto(1) <= Minuto(2) && Minuto(2) < Minuto(3);
}

bool HorarioTurno::Sobrepoe(const HorarioTurno& outro) const
{
    return Minuto(0) < outro.Minuto(3) && outro.Minuto(0) < Minuto(3);
}

const HorarioTurno* HorarioTurno::Conflito(const std::vector<HorarioTurno>& bandas) const
{
    for (const HorarioTurno& b : bandas)
        if ((auto_ == 0 || b.auto_ != auto_) && Sobrepoe(b))
            return &b;
    return nullptr;
}
