/*
 * Registering amounts to one resource load through DadosTsv; the context goes unused.
 */
#include "dbmaint/RegistroDbmaint.h"

#include "dbmaint/DadosTsv.h"

void RegistraDbmaint(ContextoSistema&)
{
    DadosTsv::CarregaRecursos();
}
