#include "dbmaint/TravaAtualizacao.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Progresso.h"
#include "core/base/Relogio.h"
#include "core/dados/DBFunc.h"

#include <QThread>

QString TravaAtualizacao::TextoEspera()
{
    return QStringLiteral("Outra estação está atualizando o banco de dados. Aguardando o término...");
}

TravaAtualizacao::TravaAtualizacao(ContextoSistema& ctx, DBFunc& db)
{
    if (db.TipoBanco != kBancoServidor)
        return;
    // Asked again and again rather than waited for in one statement: the window breathes, and
    // the command time-out does not cut a long upgrade of the other workstation short.
    auto tenta = [&] {
        return db.ConsultaValor(QStringLiteral("SELECT pg_try_advisory_lock(?, ?)"), {kClasse, kChave}, false)
            .ValorOuLanca()
            .toBool();
    };
    QString anterior;
    while (!tenta()) {
        if (!m_esperou) {
            m_esperou = true;
            LogSistema(ctx, TextoEspera());
            if (ctx.progresso)
                anterior = ctx.progresso->Texto();
        }
        if (ctx.progresso) {
            ctx.progresso->DefineTexto(TextoEspera());
            ctx.progresso->Processa();
        }
        if (ctx.relogio)
            ctx.relogio->Espera(250);
        else
            QThread::msleep(250);
    }
    if (m_esperou && ctx.progresso) {
        ctx.progresso->DefineTexto(anterior);
        ctx.progresso->Processa();
    }
    m_db = &db;
}

TravaAtualizacao::~TravaAtualizacao()
{
    if (!m_db || !m_db->Conectado() || m_db->TemFalhaGrave())
        return;
    try {
        m_db->ConsultaValor(QStringLiteral("SELECT pg_advisory_unlock(?, ?)"), {kClasse, kChave}, false);
    } catch (const ErroSistema&) {
        // inside a transaction that a failure left open: the lock goes with the session
    }
}
