// Statement steps 4636 to 5343 of the schema script.
#include "dbmaint/PassosComando.h"
