#include "commercial/RegistroCommercial.h"

#include "commercial/SementesCRM.h"
#include "core/base/ContextoSistema.h"
#include "dbmaint/InstaladorObjetos.h"

#include <QtGlobal>

void RegistraCommercial(ContextoSistema& ctx)
{
    Q_UNUSED(ctx);
    // The server-object texts :/commercial/sql/<name>.sql that the installer reads. Registering
    // them twice is harmless: Qt keeps one copy.
    static const bool recursos = [] {
        Q_INIT_RESOURCE(commercial_dados);
        return true;
    }();
    Q_UNUSED(recursos);
    InstaladorObjetos::RegistraSemente(48, &SementesCRM::InsereTiposRegraUsuario);
    InstaladorObjetos::RegistraSemente(158, &SementesCRM::InsereCadastrosCRM);
}
