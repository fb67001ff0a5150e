#pragma once
#include <QtGlobal>

class DBFunc;

// A unit of work for a scope: BenginTrans on construction; Confirma commits; leaving the scope
// any other way (an early return, an error raised) rolls back. Transactions do not nest: a guard
// opened inside another unit joins it, and its commit or rollback ends that unit, as the
// members of the data-access object do.
class GuardaTransacao {
public:
    explicit GuardaTransacao(DBFunc& db);
    ~GuardaTransacao();
    GuardaTransacao(const GuardaTransacao&) = delete;
    GuardaTransacao& operator=(const GuardaTransacao&) = delete;

    // True when the unit was committed (or had already ended); a refused commit has gone to
    // TrataErro.
    bool Confirma();
    void Desfaz();
    // Whether the unit opened here is still open.
    bool Aberta() const;

private:
    DBFunc& m_db;
    quint64 m_numero = 0;
    bool m_terminada = false;
};
