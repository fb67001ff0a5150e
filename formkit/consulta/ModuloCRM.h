#pragma once
#include "formkit/ClsColuna.h"

#include <QString>
#include <memory>

class ClsConsulta;
class ContextoSistema;
class QWidget;

// The drill-down of the query grid into the register or document form that owns a clicked code,
// chosen by the base table and column the query engine recorded for the column; and the chart
// columns of a query.
namespace ModuloCRM {

// One row of the drill-down table: base table and column (lower case), the access object whose
// grant the group needs, and the form.
struct DestinoDrillDown {
    QString tabela, coluna, objetoAcesso, formulario;
};
// The row for a base table and column, resolved for the value where the form depends on it (a
// product's type, the production type); nullptr-like (empty formulario) when nothing opens.
DestinoDrillDown Destino(const QString& tabela, const QString& coluna, const QString& valor, ContextoSistema& ctx);

// The drill-down of the cell of field `campo` with the clicked value.
void AbreCadastroTabela(ClsConsulta& consulta, const QString& campo, const QString& valor, ContextoSistema* ctx);
// Opens the record form named form after the access check and puts it on the code; an open form
// being edited is only brought forward. A form nobody registered says which form is missing.
// Returns the form shown (nullptr when none).
QWidget* AbreCadastroCodigo(const QString& objetoAcesso, const QString& form, const QString& codigo,
                            ContextoSistema* ctx);
// The query's chart columns (copies, by Nome); nullptr when there is none.
std::unique_ptr<ColecaoColunas> RetornaCamposGrafico(ClsConsulta& consulta);
// One descriptor per trimmed name of a ","-separated list; nullptr for an empty list, and, after
// the error message, for a name given twice.
std::unique_ptr<ColecaoColunas> CriaColunas(ContextoSistema& ctx, const QString& lista);

} // namespace ModuloCRM
