#include "formkit/grade/ExportacaoGridPadrao.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"

void ExportaGridPadrao(QWidget*, QTableView*, const QString&)
{
    ContextoSistema::Atual().dialogos->Mensagem(
        QStringLiteral("Exportação disponível quando a exportação de grades estiver instalada."),
        Dialogos::Icone::Informacao, ContextoSistema::Atual().TituloPrograma);
}

void ExportaGridTextoPadrao(QWidget* dono, QTableView* grade, const QString& titulo)
{
    ExportaGridPadrao(dono, grade, titulo);
}

void ImprimeGridPadrao(QWidget*, QTableView*, const QString&)
{
    ContextoSistema::Atual().dialogos->Mensagem(
        QStringLiteral("Impressão disponível quando a impressão de grades estiver instalada."),
        Dialogos::Icone::Informacao, ContextoSistema::Atual().TituloPrograma);
}
