// Statement steps 8429 to 8885 of the schema script.
#include "dbmaint/PassosComando.h"

void RegistraPassos8429a8885(TabelaPassosComando& t)
{
    Q_UNUSED(t);
}
