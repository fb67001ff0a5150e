#include "core/dados/GuardaTempoComando.h"

#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"

namespace {
// A time in milliseconds as the server shows a time setting: in the largest unit that divides it.
QString ComoOServidorMostra(qint64 ms)
{
    if (ms == 0)
        return QStringLiteral("0");
    const std::pair<qint64, const char*> unidades[] = {{86400000, "d"},
                                                       {3600000, "h"},
                                                       {60000, "min"},
                                                       {1000, "s"},
                                                       {1, "ms"}};
    for (const auto& [fator, nome] : unidades)
        if (ms % fator == 0)
            return QString::number(ms / fator) + QLatin1String(nome);
    return QString();
}
} // namespace

// Plain statements, not prepared ones: a column batch forgets the prepared statements of the
// connection, and the upgrade sets the time-out around every batch.
GuardaTempoComando::GuardaTempoComando(DBFunc& db, int segundos) : m_db(db)
{
    if (m_db.TipoBanco == kBancoArquivo)
        return;
    const auto anterior = m_db.ConsultaValor(QStringLiteral("SELECT current_setting('statement_timeout')"), {}, false);
    if (!anterior)
        return;
    // Already in force (a routine inside the upgrade's run): nothing to set, nothing to put back
    // (no value before).
    if (anterior.Valor().toString() == ComoOServidorMostra(qint64(qMax(0, segundos)) * 1000)) {
        m_definido = true;
        return;
    }
    if (!m_db.ExecutaInstrucao(QStringLiteral("SET statement_timeout = %1").arg(qint64(qMax(0, segundos)) * 1000), {},
                               false))
        return;
    m_anterior = anterior.Valor().toString();
    m_definido = true;
    m_transacao = m_db.TransacaoAtiva() ? m_db.NumeroTransacao() : 0;
}

GuardaTempoComando::~GuardaTempoComando()
{
    // after a grave failure the session is not worth putting back (the start-up ends)
    if (!m_definido || m_anterior.isNull() || !m_db.Conectado() || m_db.TemFalhaGrave())
        return;
    try {
        // outside a transaction a failure is logged by the data-access object
        m_db.ExecutaInstrucao(QStringLiteral("SET statement_timeout = ") + m_db.LiteralTexto(m_anterior), {}, false);
    } catch (const ErroSistema& e) {
        // Inside one it is raised, which a destructor must not pass on. A value set inside the
        // same transaction goes back with its rollback; any other is written to the log.
        if (m_transacao == 0 || m_db.NumeroTransacao() != m_transacao)
            LogSistema(m_db.Contexto(),
                       QStringLiteral("O tempo limite dos comandos não pôde ser restaurado: ") + e.Descricao);
    }
}
