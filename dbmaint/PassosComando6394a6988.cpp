// Statement steps 6394 to 6988 of the schema script.
#include "dbmaint/PassosComando.h"

void RegistraPassos6394a6988(TabelaPassosComando& t)
{
    Q_UNUSED(t);
}
