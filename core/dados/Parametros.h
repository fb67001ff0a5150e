#pragma once
#include <QString>
#include <QVariant>

class ContextoSistema;

// The system parameters: the single-row tables CadParTez (this system's options) and CadPar
// (options shared with the business product, and the upgrade counters), each read by column with
// a caller's default through a cache that is loaded again after 300 seconds.
QVariant LeParametroTez(const ContextoSistema& ctx, const QString& Campo, const QString& Padrao,
                        bool Recarregar = false);
QVariant LeParametro(const ContextoSistema& ctx, const QString& Campo, const QString& Padrao, bool Recarregar = false);
// Writes one column of CadPar (updating every row, or inserting the first one).
void GravaParametro(const ContextoSistema& ctx, const QString& Campo, const QVariant& Valor);
// The production type from CadParTez.TipoProducao (0 metal, 1 plastics, 2 general).
void CarregaTipoProducao(ContextoSistema& ctx);
// The CadCli column that screens show as the customer's name.
QString RetornaCampoNomeCliente(const ContextoSistema& ctx);
// Forgets both caches (a new database, a test).
void EsqueceParametros();
