#pragma once
#include <QSet>
#include <QString>

class DBFunc;

// The guarded drop of a server object that steps use so the installer creates its newer version
// after the run: nothing happens when the object does not exist. The old server's procedures
// and functions are functions here (every overload of the name goes); a trigger is found by its
// name on whatever table holds it.
enum class TipoObjetoBanco { Visao, Funcao, Procedimento, Gatilho, Tabela };
bool RemoveObjetoBanco(DBFunc& db, TipoObjetoBanco tipo, const QString& nome);

// While one lives for a data-access object, the guarded drops on it of views, functions,
// procedures and triggers look their name up in one list of the schema's such objects, read at
// the first drop, instead of asking the server each time: the schema upgrade's steps create none
// of them (the installer does, after the run), so most drops of a new database find nothing and
// send nothing. A drop that finds its object runs as without the list, and the list is read again
// at the next drop (the drop may have taken dependants with it). Tables are always asked for:
// the run creates them.
class ListaObjetosRemocao {
public:
    explicit ListaObjetosRemocao(DBFunc& db);
    ~ListaObjetosRemocao();
    ListaObjetosRemocao(const ListaObjetosRemocao&) = delete;
    ListaObjetosRemocao& operator=(const ListaObjetosRemocao&) = delete;

    // Whether the schema may hold an object of that kind and name ("may": a list that cannot be
    // read answers yes, so the drop asks the server as without it).
    bool PodeExistir(TipoObjetoBanco tipo, const QString& nome);
    // After a drop that found its object.
    void Esquece() { m_lida = false; }
    // The list of db while one lives; null otherwise.
    static ListaObjetosRemocao* De(const DBFunc& db);

private:
    DBFunc& m_db;
    ListaObjetosRemocao* m_anterior = nullptr;
    bool m_lida = false;
    bool m_valida = false;
    QSet<QString> m_nomes; // kind letter (V, F, G) and lower-case name
};
