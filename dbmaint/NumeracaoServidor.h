#pragma once
#include <QString>
#include <QVariant>

class DBFunc;

// The client's calls of the numbering procedures on the server. Inside the caller's transaction
// the counter stays locked until that transaction ends. A failure goes through the data-access
// object's error path: raised inside a transaction, else reported and answered with 0 / empty.
namespace NumeracaoServidor {
int NovoCodFicha(DBFunc& db);
int NovoCodOS(DBFunc& db);
QString NOVOCODPRO(DBFunc& db);
// After a new finished product is saved: moves the product-code counter up to its code.
bool ATUALIZA_ULTCODPRO(DBFunc& db, const QString& Codigo);
} // namespace NumeracaoServidor
