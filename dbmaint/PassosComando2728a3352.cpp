// Statement steps 2728 to 3352 of the schema script.
#include "dbmaint/PassosComando.h"

void RegistraPassos2728a3352(TabelaPassosComando& t)
{
    Q_UNUSED(t);
}
