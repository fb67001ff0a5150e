// Statement steps 3353 to 4040 of the schema script.
#include "dbmaint/PassosComando.h"

void RegistraPassos3353a4040(TabelaPassosComando& t)
{
    Q_UNUSED(t);
}
