// Statement steps 4041 to 4635 of the schema script.
#include "dbmaint/PassosComando.h"
