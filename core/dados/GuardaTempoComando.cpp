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
// connection, and the upgrade sets the time-out around every batch. A guard nested in one that set
// its value outside a transaction knows the value in force without asking the server.
GuardaTempoComando::GuardaTempoComando(DBFunc& db, int segundos) : m_db(db)
{
    if (m_db.TipoBanco == kBancoArquivo)
        return;
    const qint64 pedido = qint64(qMax(0, segundos)) * 1000;
    m_guardadoAntes = m_db.m_tempoGuardado;
    QString anterior;
    if (m_guardadoAntes >= 0) {
        anterior = ComoOServidorMostra(m_guardadoAntes);
    } else {
        const auto lido = m_db.ConsultaValor(QStringLiteral("SELECT current_setting('statement_timeout')"), {}, false);
        if (!lido)
            return;
        anterior = lido.Valor().toString();
    }
    // Already in force (a routine inside the upgrade's run): nothing to set, nothing to put back
    // (no value before).
    if (anterior == ComoOServidorMostra(pedido)) {
        m_definido = true;
        return;
    }
    if (!m_db.ExecutaInstrucao(QStringLiteral("SET statement_timeout = %1").arg(pedido), {}, false))
        return;
    m_anterior = anterior;
    m_definido = true;
    m_transacao = m_db.TransacaoAtiva() ? m_db.NumeroTransacao() : 0;
    // a value set inside a transaction goes with its rollback: the guards inside ask again
    m_db.m_tempoGuardado = m_transacao == 0 ? pedido : -1;
    m_marcou = true;
}

GuardaTempoComando::~GuardaTempoComando()
{
    if (m_marcou)
        m_db.m_tempoGuardado = m_guardadoAntes;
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
