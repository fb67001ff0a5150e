#include "core/dados/GuardaTempoComando.h"

#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"

namespace {
const QString kDefine = QStringLiteral("SELECT set_config('statement_timeout', ?, false)");
}

GuardaTempoComando::GuardaTempoComando(DBFunc& db, int segundos) : m_db(db)
{
    if (m_db.TipoBanco == 1)
        return;
    const auto anterior = m_db.ConsultaValor(QStringLiteral("SELECT current_setting('statement_timeout')"), {}, false);
    if (!anterior)
        return;
    const QString valor = QString::number(qint64(qMax(0, segundos)) * 1000);
    if (!m_db.ConsultaValor(kDefine, {valor}, false))
        return;
    m_anterior = anterior.Valor().toString();
    m_definido = true;
    m_transacao = m_db.TransacaoAtiva() ? m_db.NumeroTransacao() : 0;
}

GuardaTempoComando::~GuardaTempoComando()
{
    if (!m_definido || !m_db.Conectado())
        return;
    try {
        // outside a transaction a failure is logged by the data-access object
        m_db.ConsultaValor(kDefine, {m_anterior}, false);
    } catch (const ErroSistema& e) {
        // Inside one it is raised, which a destructor must not pass on. A value set inside the
        // same transaction goes back with its rollback; any other is written to the log.
        if (m_transacao == 0 || m_db.NumeroTransacao() != m_transacao)
            LogSistema(QStringLiteral("O tempo limite dos comandos não pôde ser restaurado: ") + e.Descricao);
    }
}
