#pragma once
#include "core/dados/DBFunc.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <thread>

namespace testkit {

// Whether another connection is waiting on a lock (the activity view is read afresh, not from the
// snapshot an open transaction keeps).
inline bool AlguemEsperaTrava(DBFunc& db)
{
    QSqlQuery q(db.VariavelADODBConnection());
    q.exec("SELECT pg_stat_clear_snapshot()");
    return q.exec(
               "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND datname = current_database()")
        && q.next() && q.value(0).toInt() > 0;
}

// Runs fn (which opens a connection of its own) in a thread; the result lands in Espera().
class Concorrente {
public:
    template <class F>
    explicit Concorrente(F fn)
        : m_thread([this, fn] {
              m_resultado = fn();
              m_pronto = true;
          })
    {}
    ~Concorrente() { Espera(); }
    bool Pronto() const { return m_pronto; }
    QVariant Espera()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_resultado;
    }

private:
    std::atomic<bool> m_pronto{false};
    QVariant m_resultado;
    std::thread m_thread;
};

// Waits (at most 10 s) until some connection waits on a lock or the other work ended.
inline void EsperaTravar(DBFunc& db, const Concorrente& outro)
{
    QElapsedTimer t;
    t.start();
    while (!AlguemEsperaTrava(db) && !outro.Pronto() && t.elapsed() < 10000)
        QThread::msleep(20);
}

} // namespace testkit
