#pragma once
#include "core/dados/DBFunc.h"

#include <QString>

// A savepoint inside the caller's transaction, so a routine that reports its own failure and
// goes on leaves that transaction usable: Desfaz rolls back to it what the routine wrote since.
// Outside a transaction it does nothing (each statement commits by itself).
class PontoSalvamentoOS {
public:
    PontoSalvamentoOS(DBFunc& db, const QString& nome) : m_db(db), m_nome(nome), m_ativo(db.TransacaoAtiva())
    {
        if (m_ativo)
            m_db.ExecutaInstrucao(QStringLiteral("SAVEPOINT ") + m_nome).ValorOuLanca();
    }
    void Desfaz()
    {
        if (m_ativo && m_db.TransacaoAtiva())
            m_db.ExecutaInstrucao(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_nome, {}, false);
    }
    // Lets go of what was kept so far and sets the savepoint again, in one round trip: the next
    // piece of work rolls back to here.
    void Renova()
    {
        if (m_ativo && m_db.TransacaoAtiva())
            m_db.ExecutaInstrucao(QStringLiteral("RELEASE SAVEPOINT ") + m_nome + QStringLiteral("; SAVEPOINT ")
                                  + m_nome)
                .ValorOuLanca();
    }
    bool Ativo() const { return m_ativo; }
    void Libera()
    {
        if (m_ativo && m_db.TransacaoAtiva())
            m_db.ExecutaInstrucao(QStringLiteral("RELEASE SAVEPOINT ") + m_nome).ValorOuLanca();
        m_ativo = false;
    }

private:
    DBFunc& m_db;
    QString m_nome;
    bool m_ativo;
};
