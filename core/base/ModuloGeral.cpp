#include "core/base/ModuloGeral.h"

#include "core/base/MensagemRestricao.h"

#include "core/base/ConexaoDados.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/JanelaLog.h"
#include "core/base/LogSistemaOperacional.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <functional>
#include <new>
#include <syslog.h>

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

bool TrataErro(const ContextoSistema& ctx, const QString& rotina, ConexaoDados* db)
{
    return TrataErro(ctx, std::current_exception(), rotina, db);
}

bool TrataErro(const ContextoSistema& ctx, const std::exception_ptr& erro, const QString& rotina, ConexaoDados* db)
{
    if (!erro)
        return false;
    const ErroSistema e = ErroDeExcecao(erro);
    // A refusal of a key or a required column is shown as what the clerk must do; the server's
    // text and the routine go to the file.
    const QString clara = MensagemRestricao(e);
    QString mensagem = clara.isEmpty() ? QStringLiteral("Erro: %1 - %2").arg(e.Numero).arg(e.Descricao) : clara;
    if (!rotina.isEmpty())
        mensagem += QStringLiteral("\r\n") + rotina;
    if (!clara.isEmpty())
        mensagem += QStringLiteral("\r\nErro: %1 - %2").arg(e.Numero).arg(e.Descricao);

    // The rollback comes before the message, so nothing stays locked while the box is open.
    if (db && db->TransacaoAtiva())
        db->RollBackTrans();

    if (ctx.dialogos)
        ctx.dialogos->Mensagem(clara.isEmpty() ? mensagem : clara,
                               clara.isEmpty() ? Dialogos::Icone::Critico : Dialogos::Icone::Exclamacao,
                               ctx.TituloPrograma);

    const QDateTime agora = ctx.relogio->Agora();
    const QString arquivo = ctx.Caminho(QStringLiteral("Util/Erro.txt"));
    const QString registro = kSeparador + QStringLiteral("\r\n") + mensagem + QStringLiteral(" - ")
        + agora.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
        + agora.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("\r\n");
    QString falha;
    // The user has seen the message; an error file that cannot take it must still leave a trace.
    if (!AnexaArquivoPrivado(arquivo, registro.toUtf8(), &falha))
        RegistraNoSistema(ctx,
                          QStringLiteral("%1: não foi possível gravar %2 (%3). Erro não registrado: %4")
                              .arg(ctx.TituloPrograma, arquivo, falha,
                                   QString(mensagem).replace(QStringLiteral("\r\n"), QStringLiteral(" / "))));
    return true;
}

bool AnexaArquivoPrivado(const QString& caminho, const QByteArray& dados, QString* erro)
{
    const QString pasta = QFileInfo(caminho).absolutePath();
    if (!QFileInfo(pasta).isDir() && !QDir().mkpath(pasta)) {
        if (erro)
            *erro = QStringLiteral("a pasta %1 não pôde ser criada").arg(pasta);
        return false;
    }
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    if (f.write(dados) != dados.size() || !f.flush()) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    f.close();
    if (f.error() != QFileDevice::NoError) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    return true;
}

void RegistraNoSistema(const ContextoSistema& ctx, const QString& texto)
{
    if (auto* log = ctx.Servicos().Procura<LogSistemaOperacional>()) {
        log->Registra(texto);
        return;
    }
    ::syslog(LOG_USER | LOG_ERR, "%s", texto.toUtf8().constData());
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

namespace {

// One entry of the information log; raises when the file cannot take it.
void AnexaLogSistema(const ContextoSistema& ctx, const std::function<QDateTime()>& horario, const QString& texto)
{
    const QString entrada = QStringLiteral("Horario: ") + horario().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
        + QStringLiteral("\r\n") + texto + QStringLiteral("\r\n") + QStringLiteral("\r\n");
    if (auto* janela = ctx.Servicos().Procura<JanelaLog>())
        janela->AddTexto(entrada);

    const QString pasta = ctx.Caminho(QStringLiteral("Log"));
    // The notes may name customers and prices: the folder and its files are the owner's only.
    if (!QFileInfo(pasta).isDir()
        && !QDir().mkdir(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
        && !QDir().mkpath(pasta))
        throw ErroSistema(76, QStringLiteral("Caminho não encontrado: ") + pasta);
    const QString usuario = NomeArquivoSeguro(ctx.NomeUsuario);
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("Info-%1.log").arg(usuario));
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw ErroSistema(75, QStringLiteral("Erro de caminho/arquivo: ") + arquivo);
        const QByteArray dados = entrada.toUtf8();
        if (f.write(dados) != dados.size() || !f.flush())
            throw ErroSistema(61, QStringLiteral("Disco cheio: ") + arquivo);
    }
    if (QFileInfo(arquivo).size() > 99999) {
        const QString carimbo = horario().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        const QString arquivoMorto = QDir(pasta).filePath(QStringLiteral("Info-%1-%2.log").arg(usuario, carimbo));
        QFile::remove(arquivoMorto);
        if (QFile::copy(arquivo, arquivoMorto))
            QFile::remove(arquivo);
    }
}

} // namespace

void LogSistema(const ContextoSistema& ctx, const QString& texto)
{
    try {
        AnexaLogSistema(
            ctx,
            [&]() {
                ConexaoDados* db = (ctx.DBPrincipal && ctx.ComoConexao) ? ctx.ComoConexao(ctx.DBPrincipal) : nullptr;
                return (db && db->Conectado()) ? db->DataHora() : ctx.relogio->Agora();
            },
            texto);
    } catch (...) {
        TrataErro(ctx, QStringLiteral("LogSistema"), nullptr);
    }
}

void LogSistemaEm(ContextoSistema& ctx, const QDateTime& horario, const QString& texto)
{
    try {
        AnexaLogSistema(
            ctx, [&]() { return horario; }, texto);
    } catch (const ErroSistema& e) {
        RegistraNoSistema(ctx, texto + QStringLiteral(" (") + e.Descricao + QStringLiteral(")"));
    }
}

QString RetornaCaminhoApp(const ContextoSistema& ctx)
{
    return ctx.PastaApp;
}

double RetornaNumero(const QVariant& Valor, double padrao)
{
    if (RuntimeVB::IsNull(Valor) || RuntimeVB::IsEmpty(Valor))
        return padrao;
    if (Valor.typeId() == QMetaType::QString && Valor.toString().trimmed().isEmpty())
        return padrao;
    return RuntimeVB::IsNumeric(Valor) ? RuntimeVB::CDbl(Valor) : padrao;
}
