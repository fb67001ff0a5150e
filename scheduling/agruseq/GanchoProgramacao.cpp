#include "scheduling/agruseq/GanchoProgramacao.h"

#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "formkit/script/ObjetosScript.h"
#include "formkit/script/clsScript.h"

#include <QApplication>
#include <QWidget>

void ExecutaGancho2500(ContextoSistema& ctx, qint32 NrServ, const QDateTime& DtEntr, bool Forcar, const QDateTime& Hoje)
{
    clsScript script(&ctx);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("Principal")) {
                script.AddTela(*w);
                script.Define_hWnd(w);
                break;
            }
    auto col = std::make_shared<ColecaoVB>();
    col->Adiciona(NrServ);
    col->Adiciona(DtEntr);
    col->Adiciona(Forcar);
    col->Adiciona(Hoje);
    script.Add(col, QStringLiteral("Col"));
    script.Add(ctx.DBPrincipal, QStringLiteral("DadosADO"));
    script.ExecutaScript(2500);
}
