#pragma once
#include <QSqlDatabase>
#include <QString>

// Runs a whole text of statements on a PostgreSQL connection and reports the first failure.
// (Qt's driver reports only how the first statement of a text went.)
bool ExecutaScriptPostgres(QSqlDatabase& db, const QString& sql, QString* erro, QString* estadoSql);
