// Statement steps 5344 to 5889 of the schema script.
#include "dbmaint/PassosComando.h"
