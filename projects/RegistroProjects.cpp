#include "projects/RegistroProjects.h"

#include "core/base/ContextoSistema.h"

void RegistraProjects(ContextoSistema&)
{
    // Nothing yet: the routines of ModuloProjeto need no registration, and FrmProjeto (which
    // enables mnuProjetos) and the interfaces it fills come with the window.
}
