#pragma once
#include "core/base/AberturaDesktop.h"
#include "core/base/ContextoSistema.h"
#include "core/base/LogSistemaOperacional.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace testkit {

// Registered in the context while it lives, and removed with it.
template <class I>
class ServicoDoTeste : public I {
public:
    explicit ServicoDoTeste(ContextoSistema& ctx) : m_ctx(ctx) { ctx.Servicos().RegistraSemPosse<I>(*this); }
    ~ServicoDoTeste() override { m_ctx.Servicos().RemoveSe<I>(this); }
    ServicoDoTeste(const ServicoDoTeste&) = delete;
    ServicoDoTeste& operator=(const ServicoDoTeste&) = delete;

private:
    ContextoSistema& m_ctx;
};

// The operating system's log of a test: the lines the program would have sent to syslog.
class LogSistemaTeste : public ServicoDoTeste<LogSistemaOperacional> {
public:
    using ServicoDoTeste::ServicoDoTeste;
    void Registra(const QString& texto) override { linhas << texto; }
    QStringList linhas;
};

// The desktop of a test: the addresses the program asked to open, and nothing started.
class DesktopTeste : public ServicoDoTeste<AberturaDesktop> {
public:
    using ServicoDoTeste::ServicoDoTeste;
    bool Abre(const QUrl& url) override
    {
        abertas << url;
        return true;
    }
    QList<QUrl> abertas;
};

// The same for a fixture that registers it once: the local files asked for go to arquivos.
class DesktopArquivos : public AberturaDesktop {
public:
    explicit DesktopArquivos(QStringList& arquivos) : m_arquivos(arquivos) {}
    bool Abre(const QUrl& url) override
    {
        m_arquivos << url.toLocalFile();
        return true;
    }

private:
    QStringList& m_arquivos;
};

} // namespace testkit
