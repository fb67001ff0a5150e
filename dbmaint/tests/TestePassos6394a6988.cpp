// Statement steps 6394 to 6988 of the schema script.
#include "dbmaint/PassosComando.h"
