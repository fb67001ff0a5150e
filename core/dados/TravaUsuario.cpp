#include "core/dados/TravaUsuario.h"

#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TravaUsuario::~TravaUsuario()
{
    Libera();
}

TravaUsuario::Resultado TravaUsuario::TravaServidor(DBFunc& db, int idUsuario)
{
    // a failure is logged by the data-access object; the caller reports the lock as not taken
    const ResultadoBanco<QVariant> r = db.ConsultaValor(QStringLiteral("SELECT pg_try_advisory_lock(?, ?)"),
                                                        {kClasseTrava, idUsuario}, false);
    if (!r || r.Valor().isNull())
        return Resultado::Falhou;
    return r.Valor().toBool() ? Resultado::Travado : Resultado::EmUso;
}

TravaUsuario::Resultado TravaUsuario::Trava(DBFunc& db, int idUsuario, const QString& nomeUsuario, const QString& pasta)
{
    Libera();
    if (db.TipoBanco == kBancoServidor) {
        const Resultado r = TravaServidor(db, idUsuario);
        if (r != Resultado::Travado)
            return r;
        m_db = &db;
        m_conexaoViva = &db;
        m_idUsuario = idUsuario;
        // A new session after a lost connection does not hold the lock: take it again.
        m_reconexao = QObject::connect(&db, &DBFunc::Reconectou, &db, [this] {
            Resultado r = Resultado::Falhou;
            try {
                r = TravaServidor(*m_db, m_idUsuario);
            } catch (const ErroSistema&) {
                // raised inside a transaction: the lock is reported below like any other failure
            }
            if (r != Resultado::Travado)
                LogSistema(m_db->Contexto(),
                           QStringLiteral("A trava do usuário não pôde ser retomada após a reconexão."));
        });
        return Resultado::Travado;
    }

    // The name comes from data: it must stay a file inside the lock folder.
    QString caminho = pasta;
    if (!caminho.isEmpty() && !caminho.endsWith(QLatin1Char('/')))
        caminho += QLatin1Char('/');
    caminho += NomeArquivoSeguro(nomeUsuario) + QStringLiteral(".usu");
    const QByteArray nativo = QFile::encodeName(caminho);
    const int fd = ::open(nativo.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return Resultado::Falhou;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int erro = errno;
        ::close(fd);
        return erro == EWOULDBLOCK ? Resultado::EmUso : Resultado::Falhou;
    }
    [[maybe_unused]] const int r = ::ftruncate(fd, 0);
    m_arquivo = fd;
    m_caminhoArquivo = caminho;
    return Resultado::Travado;
}

void TravaUsuario::Libera()
{
    QObject::disconnect(m_reconexao);
    if (m_conexaoViva) {
        if (m_db->Conectado()) {
            // The session's lock goes with the session in any case; a failed release is logged.
            try {
                m_db->ConsultaValor(QStringLiteral("SELECT pg_advisory_unlock(?, ?)"), {kClasseTrava, m_idUsuario},
                                    false);
            } catch (const ErroSistema& e) {
                LogSistema(m_db->Contexto(),
                           QStringLiteral("A trava do usuário não pôde ser liberada: ") + e.Descricao);
            }
        }
    }
    m_db = nullptr;
    m_conexaoViva.clear();
    if (m_arquivo >= 0) {
        QFile::remove(m_caminhoArquivo);
        ::close(m_arquivo);
        m_arquivo = -1;
        m_caminhoArquivo.clear();
    }
}
