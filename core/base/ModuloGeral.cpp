#include "core/base/ModuloGeral.h"

#include "core/base/ConexaoDados.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/Relogio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <new>

namespace {
const QString kSeparador = QString(139, QLatin1Char('-'));
}

ErroSistema ErroDeExcecao(const std::exception_ptr& erro)
{
    try {
        std::rethrow_exception(erro);
    } catch (const ErroSistema& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return ErroSistema(7, QStringLiteral("Memória insuficiente"));
    } catch (const std::exception& e) {
        return ErroSistema(440, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return ErroSistema(440, QStringLiteral("Erro desconhecido"));
    }
}

bool TrataErro(const QString& rotina, ConexaoDados* db)
{
    return TrataErro(std::current_exception(), rotina, db);
}

bool TrataErro(const std::exception_ptr& erro, const QString& rotina, ConexaoDados* db)
{
    if (!erro)
        return false;
    ContextoSistema& ctx = ContextoSistema::Atual();
    const ErroSistema e = ErroDeExcecao(erro);
    QString mensagem = QStringLiteral("Erro: %1 - %2").arg(e.Numero).arg(e.Descricao);
    if (!rotina.isEmpty())
        mensagem += QStringLiteral("\r\n") + rotina;

    // The rollback comes before the message, so nothing stays locked while the box is open.
    if (db && db->TransacaoAtiva())
        db->RollBackTrans();

    if (ctx.dialogos)
        ctx.dialogos->Mensagem(mensagem, Dialogos::Icone::Critico, ctx.TituloPrograma);

    const QDateTime agora = ctx.relogio->Agora();
    const QString arquivo = ctx.Caminho(QStringLiteral("Util/Erro.txt"));
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    if (f.open(QIODevice::Append)) {
        QTextStream s(&f);
        s << kSeparador << "\r\n"
          << mensagem << " - " << agora.toString(QStringLiteral("dd/MM/yyyy")) << " - "
          << agora.toString(QStringLiteral("hh:mm:ss")) << "\r\n";
    }
    return true;
}

QString NomeArquivoSeguro(const QString& nome)
{
    QString r;
    r.reserve(nome.size());
    for (const QChar c : nome) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32)
            r += QLatin1Char('_');
        else
            r += c;
    }
    if (r == QLatin1String(".") || r == QLatin1String(".."))
        r = QString(r.size(), QLatin1Char('_'));
    return r;
}

void LogSistema(const QString& texto)
{
    ContextoSistema& ctx = ContextoSistema::Atual();
    try {
        auto horaServidor = [&]() {
            ConexaoDados* db = (ctx.DBPrincipal && ctx.ComoConexao) ? ctx.ComoConexao(ctx.DBPrincipal) : nullptr;
            return (db && db->Conectado()) ? db->DataHora() : ctx.relogio->Agora();
        };
        const QString entrada = QStringLiteral("Horario: ")
            + horaServidor().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral("\r\n") + texto
            + QStringLiteral("\r\n") + QStringLiteral("\r\n");
        if (ctx.JanelaLogAberta)
            ctx.JanelaLogAberta(entrada);

        const QString pasta = ctx.Caminho(QStringLiteral("Log"));
        if (!QDir().mkpath(pasta))
            throw ErroSistema(76, QStringLiteral("Caminho não encontrado: ") + pasta);
        const QString usuario = NomeArquivoSeguro(ctx.NomeUsuario);
        const QString arquivo = QDir(pasta).filePath(QStringLiteral("Info-%1.log").arg(usuario));
        {
            QFile f(arquivo);
            if (!f.open(QIODevice::Append))
                throw ErroSistema(75, QStringLiteral("Erro de caminho/arquivo: ") + arquivo);
            const QByteArray dados = entrada.toUtf8();
            if (f.write(dados) != dados.size())
                throw ErroSistema(61, QStringLiteral("Disco cheio: ") + arquivo);
        }
        if (QFileInfo(arquivo).size() > 99999) {
            const QString carimbo = horaServidor().toString(QStringLiteral("yyyyMMdd-hhmmss"));
            const QString arquivoMorto = QDir(pasta).filePath(QStringLiteral("Info-%1-%2.log").arg(usuario, carimbo));
            QFile::remove(arquivoMorto);
            if (QFile::copy(arquivo, arquivoMorto))
                QFile::remove(arquivo);
        }
    } catch (...) {
        TrataErro(QStringLiteral("LogSistema"), nullptr);
    }
}

QString RetornaCaminhoApp()
{
    return ContextoSistema::Atual().PastaApp;
}
