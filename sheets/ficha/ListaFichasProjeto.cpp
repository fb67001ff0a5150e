#include "core/telas/AbreFormulario.h"
#include "sheets/ServicosFicha.h"
#include "sheets/ficha/FrmFiltroOrc.h"

QWidget* AbreListaFichasProjeto(ContextoSistema& ctx, const QString& Cliente)
{
    return AbreFormularioComo<FrmFiltroOrc>(QStringLiteral("FrmFiltroOrc"), ctx, 0, [&Cliente](FrmFiltroOrc& lista) {
        lista.setModo(2);
        lista.DefineCliente(Cliente);
    });
}
