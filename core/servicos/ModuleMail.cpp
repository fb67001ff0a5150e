#include "core/servicos/ModuleMail.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/base/SenhaEmail.h"
#include "core/dados/DBFunc.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace ModuleMail {

namespace {

// The message prepared by ConfiguraEmail (one configuration serves one message) and the sender,
// which stays until the next configuration.
struct EstadoMail {
    bool configurado = false;
    QString servidor, porta, usuario, senha, remetente;
    bool ssl = false;
    Ajustes ajustes;
};

EstadoMail& Estado(ContextoSistema& ctx)
{
    return ctx.EstadoBiblioteca<EstadoMail>();
}

void IniciaCurl()
{
    static std::once_flag feito;
    std::call_once(feito, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Header values never carry a line break (a break would start a header of the caller's text).
QString SemQuebras(QString texto)
{
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto;
}

// A header text outside ASCII as RFC 2047 encoded words (UTF-8, Base64), folded.
QByteArray CodificaCabecalho(const QString& texto)
{
    bool ascii = true;
    for (QChar c : texto)
        if (c.unicode() > 126 || c.unicode() < 32)
            ascii = false;
    if (ascii)
        return texto.toLatin1();
    QByteArrayList palavras;
    QByteArray pedaco;
    auto fecha = [&] {
        if (!pedaco.isEmpty())
            palavras << "=?UTF-8?B?" + pedaco.toBase64() + "?=";
        pedaco.clear();
    };
    for (int i = 0; i < texto.size(); ++i) {
        QString c(texto.at(i));
        if (texto.at(i).isHighSurrogate() && i + 1 < texto.size())
            c += texto.at(++i);
        const QByteArray b = c.toUtf8();
        if (pedaco.size() + b.size() > 45) // 45 bytes are 60 in Base64: a word stays under 75
            fecha();
        pedaco += b;
    }
    fecha();
    return palavras.join("\r\n ");
}

// The date of a header (RFC 5322): "Thu, 17 Dec 2026 09:30:00 -0300".
QByteArray DataCabecalho(const QDateTime& momento)
{
    const int deslocamento = momento.offsetFromUtc() / 60;
    const int absoluto = qAbs(deslocamento);
    return QLocale::c().toString(momento, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1()
        + (deslocamento < 0 ? '-' : '+')
        + QByteArray::number(absoluto / 60 * 100 + absoluto % 60).rightJustified(4, '0');
}

// The addresses of a list separated by ";" or ",", without blanks and line breaks around them.
QStringList Enderecos(const QString& lista)
{
    QStringList r;
    const QStringList partes = QString(lista).replace(QLatin1Char(','), QLatin1Char(';')).split(QLatin1Char(';'));
    for (const QString& p : partes) {
        const QString e = p.trimmed();
        if (!e.isEmpty())
            r << e;
    }
    return r;
}

// An address that can stand in the envelope and in a header as it is.
bool EnderecoUtilizavel(const QString& e)
{
    if (!e.contains(QLatin1Char('@')))
        return false;
    for (QChar c : e)
        if (c.unicode() <= 32 || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('"'))
            return false;
    return true;
}

// Letters, digits and the few signs of ordinary addresses, not beginning with a sign.
bool EnderecoSimples(const QString& e)
{
    if (!EnderecoUtilizavel(e) || !e.at(0).isLetterOrNumber())
        return false;
    for (QChar c : e)
        if (!c.isLetterOrNumber() && !QStringLiteral("@._%+-").contains(c))
            return false;
    return true;
}

struct Envio {
    CURL* curl = nullptr;
    curl_mime* mime = nullptr;
    curl_slist* destinatarios = nullptr;
    curl_slist* cabecalhos = nullptr;
    QByteArray respostaServidor; // the server's last reply lines (never what the client sent)
    ~Envio()
    {
        curl_slist_free_all(destinatarios);
        curl_slist_free_all(cabecalhos);
        if (mime)
            curl_mime_free(mime);
        if (curl)
            curl_easy_cleanup(curl);
    }
};

// Only what the server says is kept: the client's lines hold the login and the password.
int Depuracao(CURL*, curl_infotype tipo, char* dados, size_t tamanho, void* usuario)
{
    if (tipo == CURLINFO_HEADER_IN) {
        auto* resposta = static_cast<QByteArray*>(usuario);
        *resposta += QByteArray(dados, static_cast<qsizetype>(tamanho));
        if (resposta->size() > 4000)
            *resposta = resposta->right(2000);
    }
    return 0;
}

// The window is repainted while the server answers.
int Progresso(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return 0;
}

// The last complete reply of the server, for the log.
QString UltimaResposta(const QByteArray& respostas)
{
    QList<QByteArray> linhas = respostas.trimmed().split('\n');
    QStringList ultimas;
    for (int i = qMax(0, linhas.size() - 3); i < linhas.size(); ++i)
        ultimas << QString::fromUtf8(linhas.at(i)).trimmed();
    return ultimas.join(QStringLiteral(" | "));
}

struct Falha {
    long numero = 0;
    QString descricao;
};

// Sends the message; the failure when it was not sent.
std::optional<Falha> EnviaSmtp(const ContextoSistema& ctx, EstadoMail& e, const QStringList& para,
                               const QString& assunto, const QString& corpo, const QStringList& anexos,
                               QString* respostaServidor)
{
    IniciaCurl();
    Envio envio;
    envio.curl = curl_easy_init();
    if (!envio.curl)
        return Falha{7, QStringLiteral("Memória insuficiente")};
    CURL* c = envio.curl;

    bool portaOk = false;
    const int porta = e.porta.toInt(&portaOk);
    if (!portaOk || porta <= 0 || porta > 65535)
        return Falha{CURLE_URL_MALFORMAT, QStringLiteral("Porta inválida: ") + e.porta};
    for (QChar ch : e.servidor)
        if (ch.unicode() <= 32 || ch == QLatin1Char('/') || ch == QLatin1Char('@') || ch == QLatin1Char('?')
            || ch == QLatin1Char('#'))
            return Falha{CURLE_URL_MALFORMAT, QStringLiteral("Servidor inválido: ") + e.servidor};
    // Port 465 speaks TLS from the first byte; any other port with SSL must switch with STARTTLS.
    const bool tlsDireto = e.ssl && porta == 465;
    const QByteArray host = QUrl::toAce(e.servidor);
    if (host.isEmpty())
        return Falha{CURLE_URL_MALFORMAT, QStringLiteral("Servidor inválido: ") + e.servidor};
    const QByteArray url = QByteArray(tlsDireto ? "smtps://" : "smtp://") + host + ':' + QByteArray::number(porta);

    for (const QString& a : anexos)
        if (!QFileInfo(a).isFile() || !QFileInfo(a).isReadable())
            return Falha{CURLE_READ_ERROR, QStringLiteral("Arquivo de anexo não encontrado: ") + a};

    char erro[CURL_ERROR_SIZE] = {0};
    const QByteArray usuario = e.usuario.toUtf8();
    const QByteArray senha = e.senha.toUtf8();
    const QByteArray remetente = '<' + e.remetente.toUtf8() + '>';
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(e.ssl ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, remetente.constData());
    const long limite = qMax(1, e.ajustes.TempoLimite);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limite);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, limite);
    // A transfer that stalls (no byte in the time-out) ends too; a large attachment may take longer.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limite);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Depuracao);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &envio.respostaServidor);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progresso);

    // The sender receives a blind copy: in the envelope, never in a header.
    QStringList envelope = para;
    envelope << e.remetente;
    for (const QString& d : envelope)
        envio.destinatarios = curl_slist_append(envio.destinatarios, QByteArray('<' + d.toUtf8() + '>').constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, envio.destinatarios);

    const QDateTime agora = ctx.relogio ? ctx.relogio->Agora() : QDateTime::currentDateTime();
    const QString dominio = e.remetente.section(QLatin1Char('@'), 1);
    const QByteArrayList cabecalhos{
        "Date: " + DataCabecalho(agora),
        "From: " + e.remetente.toUtf8(),
        "To: " + para.join(QStringLiteral(", ")).toUtf8(),
        "Subject: " + CodificaCabecalho(SemQuebras(assunto)),
        "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' + dominio.toUtf8() + '>',
    };
    for (const QByteArray& h : cabecalhos)
        envio.cabecalhos = curl_slist_append(envio.cabecalhos, h.constData());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, envio.cabecalhos);

    // The body is HTML: its line breaks become <BR>.
    QString html = corpo;
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<BR>"));
    html.replace(QLatin1Char('\r'), QStringLiteral("<BR>"));
    const QByteArray htmlUtf8 = html.toUtf8();
    envio.mime = curl_mime_init(c);
    curl_mimepart* parte = curl_mime_addpart(envio.mime);
    curl_mime_data(parte, htmlUtf8.constData(), static_cast<size_t>(htmlUtf8.size()));
    curl_mime_type(parte, "text/html; charset=UTF-8");
    curl_mime_encoder(parte, "quoted-printable");
    for (const QString& a : anexos) {
        curl_mimepart* p = curl_mime_addpart(envio.mime);
        const QByteArray caminho = QFile::encodeName(a);
        curl_mime_filedata(p, caminho.constData());
        curl_mime_filename(p, QFileInfo(a).fileName().toUtf8().constData());
        curl_mime_type(p, "application/octet-stream");
        curl_mime_encoder(p, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, envio.mime);

    const CURLcode r = curl_easy_perform(c);
    *respostaServidor = UltimaResposta(envio.respostaServidor);
    if (r == CURLE_OK)
        return std::nullopt;
    QString descricao = QString::fromUtf8(curl_easy_strerror(r));
    const QString detalhe = QString::fromUtf8(erro).trimmed();
    if (!detalhe.isEmpty() && detalhe != descricao)
        descricao += QStringLiteral(": ") + detalhe;
    return Falha{static_cast<long>(r), descricao};
}

} // namespace

Ajustes& AjustesDe(ContextoSistema& ctx)
{
    return Estado(ctx).ajustes;
}

ConfiguracaoEnvio ConfiguracaoAtual(ContextoSistema& ctx)
{
    const EstadoMail& e = Estado(ctx);
    return {e.configurado, e.servidor, e.porta, e.usuario, e.remetente, e.ssl};
}

bool ConfiguraEmail(ContextoSistema& ctx, qint32 CodFun, const QString& Servidor, const QString& Email,
                    const QString& Senha, const QString& Porta, bool UsarSSL, QString& Usuario)
{
    EstadoMail& e = Estado(ctx);
    try {
        QString servidor, remetente, senha, porta;
        bool ssl = false;
        if (Servidor.isEmpty()) {
            DBFunc& db = ctx.BancoPrincipal();
            auto rs = db.ConsultaRecordset(
                QStringLiteral("Select Servidor,email,senha,Porta,UsarSSL,Usuario from cadfuntez where codigo = ?"),
                {CodFun});
            if (!rs.Ok())
                return false;
            const RecordsetPtr& linhas = rs.Valor();
            if (linhas && linhas->RecordCount() > 0) {
                linhas->MoveFirst();
                servidor = RuntimeVB::TextoDe(linhas->Value(QStringLiteral("Servidor")));
                remetente = RuntimeVB::TextoDe(linhas->Value(QStringLiteral("email")));
                // stored sealed by the employee register (or in clear by older versions)
                senha = SenhaEmail::Desprotege(ctx, RuntimeVB::TextoDe(linhas->Value(QStringLiteral("senha"))));
                porta = RuntimeVB::TextoDe(linhas->Value(QStringLiteral("Porta")));
                ssl = RuntimeVB::CBool(linhas->Value(QStringLiteral("UsarSSL")));
                Usuario = RuntimeVB::TextoDe(linhas->Value(QStringLiteral("Usuario")));
            }
        } else {
            servidor = Servidor;
            remetente = Email;
            senha = Senha;
            porta = Porta;
            ssl = UsarSSL;
        }
        if (Usuario.isEmpty())
            Usuario = remetente;
        if (porta.trimmed().isEmpty())
            porta = QStringLiteral("25");
        e.remetente = remetente.trimmed();
        if (e.remetente.isEmpty() || servidor.isEmpty() || senha.isEmpty()) {
            e.configurado = false;
            ctx.dialogos->Mensagem(
                QStringLiteral("Configurações inválidas do E-Mail! Favor verificar servidor, usuário e senha!"),
                Dialogos::Icone::Informacao, QString());
            return false;
        }
        e.servidor = servidor.trimmed();
        e.porta = porta.trimmed();
        e.usuario = Usuario;
        e.senha = senha;
        e.ssl = ssl || e.servidor.toUpper().contains(QStringLiteral("GMAIL"));
        e.configurado = true;
        return true;
    } catch (...) {
        e.configurado = false;
        return false;
    }
}

QString EnviaEmail(ContextoSistema& ctx, const QString& Destinatarios, const QString& Assunto, const QString& Corpo,
                   const QString& Anexo1, const QString& Anexo2)
{
    EstadoMail& e = Estado(ctx);
    if (Destinatarios.isEmpty() || e.remetente.isEmpty())
        return QString();

    std::optional<Falha> falha;
    QString resposta;
    const QStringList para = Enderecos(Destinatarios);
    QStringList anexos;
    for (const QString& a : {Anexo1, Anexo2})
        if (!a.isEmpty())
            anexos << a;
    if (!e.configurado) {
        falha = Falha{91, QStringLiteral("Variável de objeto não definida (mensagem não configurada)")};
    } else if (!EnderecoUtilizavel(e.remetente)) {
        falha = Falha{501, QStringLiteral("Endereço do remetente inválido: ") + e.remetente};
    } else {
        for (const QString& d : para)
            if (!falha && !EnderecoUtilizavel(d))
                falha = Falha{501, QStringLiteral("Endereço inválido: ") + d};
        if (!falha && para.isEmpty())
            falha = Falha{501, QStringLiteral("Nenhum destinatário")};
        if (!falha)
            falha = EnviaSmtp(ctx, e, para, Assunto, Corpo, anexos, &resposta);
    }
    if (!falha) {
        e.configurado = false; // the message is gone; the sender stays
        e.senha.clear();
        return QString();
    }
    // The reason for whoever looks after the server; never the password.
    LogSistema(ctx,
               QStringLiteral("Email não enviado para %1 pelo servidor %2:%3 (usuário %4): %5 - %6%7")
                   .arg(para.join(QStringLiteral("; ")), e.servidor, e.porta, e.usuario)
                   .arg(falha->numero)
                   .arg(falha->descricao,
                        resposta.isEmpty() ? QString() : QStringLiteral(". Resposta do servidor: ") + resposta));
    ctx.dialogos->Mensagem(QStringLiteral("Erro: %1 - %2").arg(falha->numero).arg(falha->descricao),
                           Dialogos::Icone::Nenhum, QString());
    return QStringLiteral("Email não enviado: ") + Destinatarios;
}

void EnviaEmailOutlook(ContextoSistema& ctx, const QString& Destinatarios, const QString& Anexos,
                       const QString& Assunto, const QString& Corpo, bool EnviarAgora, bool Modal)
{
    Q_UNUSED(EnviarAgora);
    Q_UNUSED(Modal);
    const Ajustes& a = Estado(ctx).ajustes;
    const QString compositor = a.LocalizaCompositor ? a.LocalizaCompositor()
                                                    : QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (compositor.isEmpty()) {
        ctx.dialogos->Mensagem(QStringLiteral("Não foi encontrado um programa de e-mail nesta estação (xdg-email). "
                                              "A mensagem não foi criada; use o envio direto pelo servidor de e-mail."),
                               Dialogos::Icone::Informacao, QString());
        return;
    }
    QStringList argumentos{QStringLiteral("--utf8"), QStringLiteral("--subject"), SemQuebras(Assunto),
                           QStringLiteral("--body"), Corpo};
    for (const QString& anexo : Anexos.split(QLatin1Char(';'))) {
        const QString caminho = anexo.trimmed();
        if (caminho.isEmpty())
            continue;
        // Absolute, so a name beginning with "-" is never taken for an option.
        argumentos << QStringLiteral("--attach") << QFileInfo(caminho).absoluteFilePath();
    }
    // Only plain addresses go to the composer (a text beginning with "-" would be an option).
    for (const QString& d : Enderecos(Destinatarios))
        if (EnderecoSimples(d))
            argumentos << d;
    const bool iniciou = a.IniciaPrograma ? a.IniciaPrograma(compositor, argumentos)
                                          : QProcess::startDetached(compositor, argumentos);
    if (!iniciou)
        ctx.dialogos->Mensagem(QStringLiteral("Não foi possível abrir o programa de e-mail desta estação (")
                                   + compositor + QStringLiteral(")."),
                               Dialogos::Icone::Critico, QString());
}

bool ValidaEmail(const QString& Endereco)
{
    const QString& e = Endereco;
    if (e.contains(QLatin1Char('"')) || e.contains(QStringLiteral("..")))
        return false;
    static const QString proibidos = QStringLiteral("!#$%^&*()=+{}[]|\\;:'/?>,< ");
    for (QChar c : e)
        if (proibidos.contains(c))
            return false;
    const qsizetype arroba = e.indexOf(QLatin1Char('@'));
    if (arroba < 1)
        return false;
    const QString dominio = e.mid(arroba + 1);
    if (dominio.contains(QLatin1Char('@')))
        return false;
    const qsizetype ponto = dominio.indexOf(QLatin1Char('.'));
    if (ponto < 0)
        return false;
    return !dominio.left(ponto).isEmpty() && !dominio.mid(ponto + 1).isEmpty();
}

bool ValidaListaEmail(const QString& Lista)
{
    QString t = Lista;
    t.remove(QStringLiteral("\r\n"));
    t.remove(QLatin1Char(' '));
    if (t.endsWith(QLatin1Char(';')))
        t.chop(1);
    if (t.isEmpty())
        return true;
    for (const QString& p : t.split(QLatin1Char(';')))
        if (!ValidaEmail(p.trimmed()))
            return false;
    return true;
}

} // namespace ModuleMail
