#pragma once
#include "core/dados/DBFunc.h"

#include <QStringList>
#include <QVector>

#include <memory>

// A few more connections of the upgrade's session, each with a data-access object of its own in a
// thread of its own (a connection is used only by the thread that opened it), for the columns of
// many tables at once: the server adds columns table by table, and a first start spends most of
// its time there. They open as the session's connection, with its statement time-out and commit
// mode; none opening is no failure, the work then runs on the session's connection alone.
class ConexoesParalelas {
public:
    ConexoesParalelas(DBFunc& principal, int quantas);
    ~ConexoesParalelas();
    ConexoesParalelas(const ConexoesParalelas&) = delete;
    ConexoesParalelas& operator=(const ConexoesParalelas&) = delete;

    int Quantas() const;

    // The tables shared out among the session's connection and these, each part one unit of its
    // own; they touch different tables, so none waits for another. Outside a transaction only (a
    // table the session created in an open one is not seen by the others): inside, or with no
    // extra connection, one text on the session's connection. falharam receives the tables of
    // each part that failed, left as they were; the other parts stay done.
    bool CriaColunasDeTabelas(const QVector<DBFunc::ColunasDeTabela>& tabelas, QStringList* falharam);

private:
    struct Trabalhador;
    DBFunc& m_principal;
    std::vector<std::unique_ptr<Trabalhador>> m_trabalhadores;
};
