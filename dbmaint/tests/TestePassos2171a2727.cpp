// Statement steps 2171 to 2727 of the schema script.
#include "dbmaint/PassosComando.h"
