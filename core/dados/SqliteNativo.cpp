/*
 * Runs a script of several statements in one sqlite3_exec call on the handle beneath Qt's
 * connection; when a statement fails, those before it stay applied unless a transaction is open.
 */
#include "core/dados/SqliteNativo.h"

#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

bool ExecutaScriptSqlite(QSqlDatabase& db, const QString& sql, QString* erro)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) {
        if (erro)
            *erro = QStringLiteral("A conexão não é de um banco SQLite.");
        return false;
    }
    // The QVariant holds the pointer itself, so data() is its address.
    sqlite3* nativo = *static_cast<sqlite3* const*>(h.data());
    char* msg = nullptr;
    const int r = sqlite3_exec(nativo, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    if (r != SQLITE_OK) {
        if (erro)
            *erro = QString::fromUtf8(msg ? msg : sqlite3_errmsg(nativo));
        sqlite3_free(msg);
        return false;
    }
    return true;
}
