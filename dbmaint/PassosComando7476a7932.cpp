// Statement steps 7476 to 7932 of the schema script.
#include "dbmaint/PassosComando.h"

void RegistraPassos7476a7932(TabelaPassosComando& t)
{
    Q_UNUSED(t);
}
