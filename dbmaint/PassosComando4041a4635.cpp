// Statement steps 4041 to 4635 of the schema script.
#include "dbmaint/PassosComando.h"

void RegistraPassos4041a4635(TabelaPassosComando& t)
{
    Q_UNUSED(t);
}
