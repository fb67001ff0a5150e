#include "formkit/grade/ExportacaoGridPadrao.h"

#include "formkit/ExportacaoGrid.h"
#include "formkit/grade/ModeloPaginado.h"

#include <QTableView>

namespace {
// A grid that pages from the server is read to its end first: the export and the printout take
// every row, not the pages seen so far.
ModuloImpressao::GradeExportacao GradeCompleta(QTableView* grade)
{
    if (auto* paginado = qobject_cast<ModeloPaginado*>(grade->model()))
        if (paginado->Total() > 0)
            paginado->GaranteLinha(paginado->Total() - 1);
    return ModuloImpressao::DescreveGrid(*grade);
}
} // namespace

void ExportaGridPadrao(ContextoSistema& ctx, QWidget* dono, QTableView* grade, const QString&)
{
    if (!grade || !grade->model())
        return;
    ModuloImpressao::ExportaGridExcel(ctx, dono, GradeCompleta(grade));
}

void ExportaGridTextoPadrao(ContextoSistema& ctx, QWidget*, QTableView* grade, const QString&)
{
    if (!grade || !grade->model())
        return;
    bool delimitado = false;
    ModuloImpressao::ExportaGridExcelTexto(ctx, GradeCompleta(grade), QString(), delimitado);
}

void ImprimeGridPadrao(ContextoSistema& ctx, QWidget*, QTableView* grade, const QString& titulo)
{
    if (!grade || !grade->model())
        return;
    QString subtitulo;
    ModuloImpressao::ImprimeGrid(ctx, GradeCompleta(grade), titulo, subtitulo, 1, QString(), 9);
}
