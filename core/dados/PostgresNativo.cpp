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

namespace {
PGconn* ConexaoPg(const QSqlDatabase& db)
{
    if (!db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.data());
}

void ErroDoResultado(PGconn* c, PGresult* r, QString* erro, QString* estadoSql)
{
    if (erro) {
        const char* primaria = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        *erro = QString::fromUtf8(primaria ? primaria : PQerrorMessage(c)).trimmed();
    }
    if (estadoSql) {
        const char* e = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        *estadoSql = e ? QString::fromLatin1(e) : QString();
    }
}
} // namespace

QString ErroConexaoPostgres(const QSqlDatabase& db)
{
    PGconn* c = ConexaoPg(db);
    return c ? QString::fromUtf8(PQerrorMessage(c)).trimmed() : QString();
}

QString ValorPostgres(const QSqlDatabase& db, const char* sql)
{
    PGconn* c = ConexaoPg(db);
    if (!c)
        return QString();
    PGresult* r = PQexec(c, sql);
    QString valor;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0))
        valor = QString::fromUtf8(PQgetvalue(r, 0, 0));
    PQclear(r);
    return valor;
}

bool EmTransacaoPostgres(const QSqlDatabase& db)
{
    PGconn* c = ConexaoPg(db);
    if (!c)
        return false;
    const PGTransactionStatusType s = PQtransactionStatus(c);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
}

bool DescreveInstrucaoPostgres(QSqlDatabase& db, const QString& sql, QString* erro, QString* estadoSql,
                               QVector<OrigemColunaPostgres>* origens)
{
    PGconn* c = ConexaoPg(db);
    if (!c) {
        if (erro)
            *erro = QStringLiteral("A conexão não é de um servidor PostgreSQL.");
        return false;
    }
    // The extended protocol's Parse takes exactly one statement.
    PGresult* r = PQprepare(c, "", sql.toUtf8().constData(), 0, nullptr);
    bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        ErroDoResultado(c, r, erro, estadoSql);
    PQclear(r);
    if (!ok || !origens)
        return ok;
    r = PQdescribePrepared(c, "");
    ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) {
        ErroDoResultado(c, r, erro, estadoSql);
        PQclear(r);
        return false;
    }
    const int n = PQnfields(r);
    origens->clear();
    origens->resize(n);
    QByteArray pares;
    for (int i = 0; i < n; ++i) {
        const Oid t = PQftable(r, i);
        const int col = PQftablecol(r, i);
        if (t == InvalidOid || col <= 0)
            continue;
        if (!pares.isEmpty())
            pares += ',';
        pares += QByteArrayLiteral("(") + QByteArray::number(i) + ',' + QByteArray::number(t) + ','
            + QByteArray::number(col) + ')';
    }
    PQclear(r);
    if (pares.isEmpty())
        return true;
    // Only numbers the server itself gave go into this text.
    const QByteArray nomes = QByteArrayLiteral("SELECT v.i, c.relname, a.attname FROM (VALUES ") + pares
        + QByteArrayLiteral(") v(i, t, n) JOIN pg_class c ON c.oid = v.t::oid "
                            "JOIN pg_attribute a ON a.attrelid = v.t::oid AND a.attnum = v.n");
    r = PQexecParams(c, nomes.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    if (ok) {
        for (int k = 0; k < PQntuples(r); ++k) {
            const int i = QByteArray(PQgetvalue(r, k, 0)).toInt();
            if (i >= 0 && i < n)
                (*origens)[i] = {QString::fromUtf8(PQgetvalue(r, k, 1)), QString::fromUtf8(PQgetvalue(r, k, 2))};
        }
    } else {
        ErroDoResultado(c, r, erro, estadoSql);
    }
    PQclear(r);
    return ok;
}
