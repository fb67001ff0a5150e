#pragma once
#include <QSqlDatabase>
#include <QString>

// Runs a whole text of statements on an SQLite connection (Qt's driver runs one per call).
bool ExecutaScriptSqlite(QSqlDatabase& db, const QString& sql, QString* erro);
