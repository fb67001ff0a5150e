#include "dbmaint/SessaoLonga.h"

#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"

SessaoLonga::SessaoLonga(DBFunc* db) : m_db(db)
{
    if (!m_db)
        return;
    if (m_db->TipoBanco == kBancoArquivo) {
        m_db->ExecutaInstrucao(QStringLiteral("PRAGMA synchronous = OFF"), {}, false);
        return;
    }
    m_tempo.emplace(*m_db, 600);
    m_db->ExecutaInstrucao(QStringLiteral("SET synchronous_commit = off"), {}, false);
}

SessaoLonga::~SessaoLonga()
{
    // after a grave failure the connection is sent nothing more: the start-up ends
    if (!m_db || !m_db->Conectado() || m_db->TemFalhaGrave())
        return;
    // a failure is logged by the data-access object (no transaction is open between steps)
    try {
        m_db->ExecutaInstrucao(m_db->TipoBanco == kBancoArquivo ? QStringLiteral("PRAGMA synchronous = FULL")
                                                                : QStringLiteral("SET synchronous_commit TO DEFAULT"),
                               {}, false);
    } catch (const ErroSistema& e) {
        // raised inside a transaction that a failed step left open
        LogSistema(m_db->Contexto(), QStringLiteral("A sessão da atualização não pôde ser restaurada: ") + e.Descricao);
    }
    m_tempo.reset();
}
