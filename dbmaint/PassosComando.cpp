#include "dbmaint/PassosComando.h"

const QHash<int, PassoComando>& PassosComando()
{
    static const QHash<int, PassoComando> passos;
    return passos;
}
