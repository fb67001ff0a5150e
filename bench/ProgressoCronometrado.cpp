/*
 * Logs timestamped texts; Inicia must run before the first DefineTexto.
 */
#include "bench/ProgressoCronometrado.h"

void ProgressoCronometrado::Inicia()
{
    m_marcas.clear();
    m_marcas.reserve(10000);
    // Started last so the allocation is not timed.
    m_relogio.start();
}

void ProgressoCronometrado::DefineTexto(const QString& texto)
{
    m_marcas.append({m_relogio.nsecsElapsed(), texto});
}
