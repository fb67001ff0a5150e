#include "scheduling/agruseq/GanchoProgramacao.h"

#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ObjetosScript.h"

#include <QApplication>
#include <QWidget>

void ExecutaGancho2500(ContextoSistema& ctx, qint32 NrServ, const QDateTime& DtEntr, bool Forcar, const QDateTime& Hoje)
{
    QWidget* principal = nullptr;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("Principal")) {
                principal = w;
                break;
            }
    auto col = std::make_shared<ColecaoVB>();
    col->Adiciona(NrServ);
    col->Adiciona(DtEntr);
    col->Adiciona(Forcar);
    col->Adiciona(Hoje);
    ExecutaGancho(ctx, 2500, {.tela = principal, .extras = {{"Col", col}}, .funcoes = false});
}
