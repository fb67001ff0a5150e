#include "core/dados/GuardaTransacao.h"

#include "core/dados/DBFunc.h"

GuardaTransacao::GuardaTransacao(DBFunc& db) : m_db(db)
{
    m_db.BenginTrans();
    m_numero = m_db.NumeroTransacao();
    m_terminada = !m_db.TransacaoAtiva(); // the begin failed and has been reported
}

GuardaTransacao::~GuardaTransacao()
{
    if (Aberta())
        m_db.RollBackTrans(); // reports its own failure, never raises
}

bool GuardaTransacao::Aberta() const
{
    return !m_terminada && m_db.TransacaoAtiva() && m_db.NumeroTransacao() == m_numero;
}

bool GuardaTransacao::Confirma()
{
    const bool aberta = Aberta();
    m_terminada = true;
    return aberta ? m_db.CommitTrans() : true;
}

void GuardaTransacao::Desfaz()
{
    if (Aberta())
        m_db.RollBackTrans();
    m_terminada = true;
}
