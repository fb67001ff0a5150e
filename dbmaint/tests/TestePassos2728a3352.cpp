// Statement steps 2728 to 3352 of the schema script.
#include "dbmaint/PassosComando.h"
