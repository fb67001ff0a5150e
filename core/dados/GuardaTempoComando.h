#pragma once
#include <QString>

class DBFunc;

// The statement time-out of a connection for a scope: set on construction, and the value in
// force before it restored on exit, so a routine called inside a longer run (the schema upgrade
// runs with 10 minutes) leaves the run's value in place. Nothing on the file database.
class GuardaTempoComando {
public:
    // 0 seconds: no limit.
    GuardaTempoComando(DBFunc& db, int segundos);
    ~GuardaTempoComando();
    GuardaTempoComando(const GuardaTempoComando&) = delete;
    GuardaTempoComando& operator=(const GuardaTempoComando&) = delete;

    // False when the value could not be set (the failure has been logged, or raised inside a
    // transaction).
    bool Definido() const { return m_definido; }

private:
    DBFunc& m_db;
    QString m_anterior;
    bool m_definido = false;
    quint64 m_transacao = 0; // the transaction it was set in, 0 for none
    qint64 m_guardadoAntes = -1; // what the session knew before this guard
    bool m_marcou = false;
};
