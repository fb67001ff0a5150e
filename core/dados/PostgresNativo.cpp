#include "core/dados/PostgresNativo.h"

#include <QSqlDriver>
#include <QVariant>
#include <libpq-fe.h>

bool ExecutaScriptPostgres(QSqlDatabase& db, const QString& sql, QString* erro, QString* estadoSql)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0)) {
        if (erro)
            *erro = QStringLiteral("A conexão não é de um servidor PostgreSQL.");
        return false;
    }
    PGconn* conexao = *static_cast<PGconn* const*>(h.data());
    PGresult* r = PQexec(conexao, sql.toUtf8().constData());
    const ExecStatusType s = PQresultStatus(r);
    const bool ok = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_EMPTY_QUERY;
    if (!ok) {
        if (erro) {
            const char* primaria = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
            *erro = QString::fromUtf8(primaria ? primaria : PQerrorMessage(conexao)).trimmed();
        }
        if (estadoSql) {
            const char* e = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
            *estadoSql = e ? QString::fromLatin1(e) : QString();
        }
    }
    PQclear(r);
    return ok;
}

QString ParametroSessaoPostgres(const QSqlDatabase& db, const char* nome)
{
    if (!db.driver())
        return QString();
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return QString();
    PGconn* conexao = *static_cast<PGconn* const*>(h.data());
    const char* v = conexao ? PQparameterStatus(conexao, nome) : nullptr;
    return v ? QString::fromLatin1(v) : QString();
}
