#pragma once
// A reader login for one test, granted as the installer grants it and set in the context, so the
// user's own SQL runs as it. Roles belong to the whole cluster, which suites share while they
// run: the name carries the process id.
#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "core/dados/ServidorLocal.h"
#include "dbmaint/InstaladorObjetos.h"
#include "dbmaint/LoginsLocais.h"

#include <gtest/gtest.h>
#include <unistd.h>

class LeitorTeste {
public:
    LeitorTeste(ContextoSistema& ctx, DBFunc& db)
        : m_ctx(ctx), m_db(db), m_nome(QStringLiteral("vk_leitor_%1_%2").arg(::getpid()).arg(++s_n))
    {
        const QString senha = ServidorLocal::GeraSenha();
        Remove();
        EXPECT_TRUE(m_db.ExecutaInstrucao(QStringLiteral("CREATE ROLE %1 LOGIN NOINHERIT PASSWORD %2")
                                              .arg(m_nome, m_db.LiteralTexto(senha)),
                                          {}, false));
        EXPECT_TRUE(InstaladorObjetos::ConcedeLeitura(m_db, m_nome));
        EXPECT_TRUE(LoginsLocais::FechaObjetosGrandes(m_db, m_nome, m_db.Usuario));
        m_ctx.UsuarioLeitura = m_nome;
        m_ctx.SenhaLeitura = senha;
    }
    ~LeitorTeste()
    {
        m_ctx.UsuarioLeitura.clear();
        m_ctx.SenhaLeitura.clear();
        Remove();
    }
    LeitorTeste(const LeitorTeste&) = delete;
    LeitorTeste& operator=(const LeitorTeste&) = delete;
    const QString& Nome() const { return m_nome; }
    // Large objects in the database (none may appear).
    int ObjetosGrandes() { return m_db.ConsultaValor("SELECT count(*) FROM pg_largeobject_metadata").Valor().toInt(); }

private:
    void Remove()
    {
        if (m_db.ConsultaValor("SELECT count(*) FROM pg_roles WHERE rolname = ?", {m_nome}).Valor().toInt() == 0)
            return;
        m_db.ExecutaInstrucao(QStringLiteral("DROP OWNED BY %1").arg(m_nome), {}, false);
        m_db.ExecutaInstrucao(QStringLiteral("DROP ROLE %1").arg(m_nome), {}, false);
    }

    ContextoSistema& m_ctx;
    DBFunc& m_db;
    QString m_nome;
    static inline int s_n = 0;
};
