#pragma once
#include "core/dados/Recordset.h"
#include "formkit/consulta/ClsConsulta.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <memory>

class ContextoSistema;
namespace ModeloRelatorio {
struct Modelo;
}

// Report queries of the user-query engine on this report engine. A stored report query names an
// old-style template file under the connection's report folder ("Vendas\Pedidos.rpt"); here
// templates are known by name (Relatorios/<name>.rel, the installation's copy first), so the file
// name without folder and extension is the template's name. The query's record selection becomes
// the template's selection formula, compiled with its values bound like any caller's formula.
namespace ConsultaRelatorio {

// "Vendas\Pedidos.rpt", "/srv/rel/Pedidos.RPT" → "Pedidos".
QString NomeModelo(const QString& caminho);

// The template's fields as a report query's columns: its database fields (declared ones, then
// every other field reference, shown only when an object of a section draws them), its formula
// fields, its parameters. Tipos: the server's description of the references (DescreveCampos);
// a reference without one is text.
QVector<MotorRelatorioConsulta::Campo> Campos(const ModeloRelatorio::Modelo& modelo,
                                              const QHash<QString, Recordset::Campo>& tipos);
// The references Campos asks types for.
QStringList Referencias(const ModeloRelatorio::Modelo& modelo);

std::shared_ptr<MotorRelatorioConsulta> Cria(ContextoSistema& ctx);
// The engine a report query runs on: the one a test put in the context's services, or this
// engine's own (one per context).
MotorRelatorioConsulta& MotorDaConsulta(ContextoSistema& ctx);

} // namespace ConsultaRelatorio
