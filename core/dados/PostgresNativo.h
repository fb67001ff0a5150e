#pragma once
#include <QSqlDatabase>
#include <QString>

// Runs a whole text of statements on a PostgreSQL connection and reports the first failure.
// (Qt's driver reports only how the first statement of a text went.)
bool ExecutaScriptPostgres(QSqlDatabase& db, const QString& sql, QString* erro, QString* estadoSql);

// A setting as the server last reported it on this connection (libpq keeps them, no round trip);
// empty when the connection is not PostgreSQL's.
QString ParametroSessaoPostgres(const QSqlDatabase& db, const char* nome);
