// Statement steps 6989 to 7475 of the schema script.
#include "dbmaint/PassosComando.h"

void RegistraPassos6989a7475(TabelaPassosComando& t)
{
    Q_UNUSED(t);
}
