// Statement steps 5890 to 6393 of the schema script.
#include "dbmaint/PassosComando.h"
