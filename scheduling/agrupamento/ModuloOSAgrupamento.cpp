#include "scheduling/agrupamento/ModuloOSAgrupamento.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"

namespace ModuloOS {

bool MudaHorarioApontamentoAgrupado(ContextoSistema& ctx, qint32 AutoExeAgru, const QDateTime& Inicio,
                                    const QDateTime& Fim)
{
    DBFunc* db = ctx.DBPrincipal;
    try {
        if (!db)
            return false;
        db->ExecutaInstrucao(QStringLiteral("SELECT pMudarHorarioApontamentoAgrupado(?, ?, ?)"),
                             {AutoExeAgru, Inicio, Fim}, false)
            .ValorOuLanca();
        return true;
    } catch (...) {
        if (db && db->TransacaoAtiva())
            throw;
        TrataErro(ctx, std::current_exception(), QStringLiteral("ModuloOS.MudaHorarioApontamentoAgrupado"), db);
        return false;
    }
}

} // namespace ModuloOS
