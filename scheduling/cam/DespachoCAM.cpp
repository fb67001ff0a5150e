/*
 * Chooses by the active CAM program whether to export, to say the export is unavailable, or to do
 * nothing, and reports whether a file was written.
 */
#include "scheduling/cam/DespachoCAM.h"

#include "core/base/ContextoSistema.h"
#include "core/dados/Parametros.h"
#include "scheduling/cam/ExportaCAM.h"

bool DespachoCAM::ExportaCAM(ContextoSistema& ctx, qint32 Codigo, bool Posicao, bool UsaQtdProjeto)
{
    Q_UNUSED(UsaQtdProjeto)
    switch (ctx.SoftwareCAMAtivo) {
    case 1:
        if (LeParametro(ctx, QStringLiteral("Empresa"), QStringLiteral("0")).toInt() == 49) {
            ctx.AvisaIndisponivel(QStringLiteral("A gravação própria dos arquivos WOL"));
            return false;
        }
        // An empty list of written paths, whether from a refusal, an error or no files, gives
        // false.
        return !ExportaCAM::Exporta(ctx, Posicao ? ExportaCAM::Origem::Posicao : ExportaCAM::Origem::Ficha, {Codigo})
                    .isEmpty();
    case 2: ctx.AvisaIndisponivel(QStringLiteral("A exportação para o Libellula")); return false;
    default: return false;
    }
}
