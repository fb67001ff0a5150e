/*
 * Sleeps only for a positive time, since a negative one would become a huge unsigned wait.
 */
#include "core/base/Relogio.h"

#include <QThread>

void Relogio::Espera(int milissegundos)
{
    if (milissegundos > 0)
        QThread::msleep(static_cast<unsigned long>(milissegundos));
}
