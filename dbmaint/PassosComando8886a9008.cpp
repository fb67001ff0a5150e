// Statement steps 8886 to 9008 of the schema script.
#include "dbmaint/PassosComando.h"

void RegistraPassos8886a9008(TabelaPassosComando& t)
{
    Q_UNUSED(t);
}
