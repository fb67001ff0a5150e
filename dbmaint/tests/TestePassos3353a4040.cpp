// Statement steps 3353 to 4040 of the schema script.
#include "dbmaint/PassosComando.h"
