#include "formkit/GravaPorFiltro.h"

#include "core/dados/DBFunc.h"

bool GravaPorFiltro(DBFunc& db, const QString& tabela, const QString& filtro)
{
    bool ok = false;
    try {
        if (db.RecordCount(tabela, filtro) != 0)
            ok = db.Update(tabela, filtro);
        else
            ok = db.Insert(tabela).toLongLong() != 0;
    } catch (...) {
        db.RemoveAll();
        throw;
    }
    db.RemoveAll();
    return ok;
}
