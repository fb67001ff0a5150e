#include "stock/RegistroStock.h"

#include "core/base/ContextoSistema.h"
#include "dbmaint/InstaladorObjetos.h"
#include "stock/SementesStock.h"

// Outside any namespace: Q_INIT_RESOURCE declares the resource's function where it is used.
static void CarregaRecursosStock()
{
    // Registering the resources twice is harmless: Qt keeps one copy.
    static const bool feito = [] {
        Q_INIT_RESOURCE(stock_dados);
        return true;
    }();
    Q_UNUSED(feito);
}

void RegistraStock(ContextoSistema& ctx)
{
    Q_UNUSED(ctx);
    CarregaRecursosStock();
    InstaladorObjetos::RegistraSemente(46, &SementesStock::LocalPorEmpresa);
    InstaladorObjetos::RegistraSemente(47, &SementesStock::TiposLocalEstoque);
}
