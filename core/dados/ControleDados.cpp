/*
 * Runs the record source on the connection it was given, refusing a closed one first and turning
 * the model's last error into an ErroSistema with the driver's own code.
 */
#include "core/dados/ControleDados.h"

#include "core/base/ErroSistema.h"

#include <QSqlError>

void ControleDados::Refresh()
{
    if (!Conexao.isOpen())
        throw ErroSistema(3704, QStringLiteral("A operação não é permitida quando o objeto está fechado."),
                          QStringLiteral("ControleDados"));
    setQuery(RecordSource, Conexao);
    const QSqlError erro = lastError();
    if (erro.isValid())
        throw ErroSistema(ErroSistema::DB_E_ERRORSINCOMMAND, erro.text(), QStringLiteral("ControleDados"),
                          erro.nativeErrorCode());
}
