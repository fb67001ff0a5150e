#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// Runs a whole text of statements on a PostgreSQL connection and reports the first failure.
// (Qt's driver reports only how the first statement of a text went.)
bool ExecutaScriptPostgres(QSqlDatabase& db, const QString& sql, QString* erro, QString* estadoSql);

// A setting as the server last reported it on this connection (libpq keeps them, no round trip);
// empty when the connection is not PostgreSQL's.
QString ParametroSessaoPostgres(const QSqlDatabase& db, const char* nome);

// What the driver last said about the connection itself (why it is closed, for one): libpq's
// message, empty when the connection is not PostgreSQL's.
QString ErroConexaoPostgres(const QSqlDatabase& db);

// The first value of one statement run straight on the connection; empty on a failure or no row.
QString ValorPostgres(const QSqlDatabase& db, const char* sql);

// Whether the connection is inside an open transaction block (an aborted one counts as open).
bool EmTransacaoPostgres(const QSqlDatabase& db);
// Asks the server to parse sql as one statement (unnamed, nothing executed): false, with the
// server's message and SQLSTATE, for a text of several statements or one that does not parse.
// With origens, the base table and column of each result column ("" when computed).
struct OrigemColunaPostgres {
    QString tabela, coluna;
};
bool DescreveInstrucaoPostgres(QSqlDatabase& db, const QString& sql, QString* erro, QString* estadoSql,
                               QVector<OrigemColunaPostgres>* origens = nullptr);
