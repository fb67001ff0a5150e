#pragma once
#include <QString>

class DBFunc;

// The guarded drop of a server object that steps use so the installer creates its newer version
// after the run: nothing happens when the object does not exist. The old server's procedures
// and functions are functions here (every overload of the name goes); a trigger is found by its
// name on whatever table holds it.
enum class TipoObjetoBanco { Visao, Funcao, Procedimento, Gatilho, Tabela };
bool RemoveObjetoBanco(DBFunc& db, TipoObjetoBanco tipo, const QString& nome);
