#pragma once
#include <QString>

class ContextoSistema;
class DBFunc;

// One workstation at a time brings a database up to date: the schema upgrade, the keys script,
// the server-object installer and the catalogues run while this lock is held. It is an advisory
// lock of the main database's session, so a program that dies loses it with its connection. A
// second workstation waits, saying so in the progress display, and then finds nothing to do.
class TravaAtualizacao {
public:
    // Classes of the two-key advisory locks; the user locks of the logins use another.
    static constexpr int kClasse = 0x41747561;
    static constexpr int kChave = 1;
    // What the progress display shows while another workstation holds the lock.
    static QString TextoEspera();

    // Takes the lock, waiting as long as another workstation holds it (the window keeps being
    // painted). A failed statement is raised (ErroSistema). The file database takes none.
    TravaAtualizacao(ContextoSistema& ctx, DBFunc& db);
    // Releases it (the connection may be gone: then the server has released it already).
    ~TravaAtualizacao();
    TravaAtualizacao(const TravaAtualizacao&) = delete;
    TravaAtualizacao& operator=(const TravaAtualizacao&) = delete;

    // Whether another workstation held the lock when this one asked.
    bool Esperou() const { return m_esperou; }

private:
    DBFunc* m_db = nullptr;
    bool m_esperou = false;
};
