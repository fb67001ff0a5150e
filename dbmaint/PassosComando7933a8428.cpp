// Statement steps 7933 to 8428 of the schema script.
#include "dbmaint/PassosComando.h"

void RegistraPassos7933a8428(TabelaPassosComando& t)
{
    Q_UNUSED(t);
}
