#pragma once
// A real SMTP server on loopback for one test (Python's aiosmtpd): it parses each message with its
// own MIME reader and writes what it received as JSON (sender, recipients, subject, the HTML body,
// each attachment's name, size and SHA-256). Stopped when it goes.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace testkit {

// clang-format off
inline const char* const kServidorSmtp = R"PY(
import asyncio, email, email.policy, hashlib, json, os, sys
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

pasta = sys.argv[1]
usuario = sys.argv[2].encode() if len(sys.argv) > 2 else None
senha = sys.argv[3].encode() if len(sys.argv) > 3 else None

class Recebe:
    def __init__(self):
        self.n = 0
    async def handle_DATA(self, server, session, envelope):
        msg = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        corpo, anexos = None, []
        for parte in msg.walk():
            if parte.is_multipart():
                continue
            if parte.get_filename():
                dados = parte.get_payload(decode=True)
                anexos.append({"nome": parte.get_filename(), "sha256": hashlib.sha256(dados).hexdigest(),
                               "tamanho": len(dados)})
            elif parte.get_content_type() == "text/html":
                corpo = parte.get_content()
        self.n += 1
        saida = {"de": envelope.mail_from, "para": envelope.rcpt_tos, "assunto": str(msg["subject"]),
                 "cabecalho_para": str(msg["to"]), "cabecalho_de": str(msg["from"]),
                 "tem_bcc": msg["bcc"] is not None, "corpo": corpo, "anexos": anexos,
                 "cabecalhos": list(msg.keys())}
        with open(os.path.join(pasta, "msg%d.json" % self.n), "w") as f:
            json.dump(saida, f)
        return "250 OK"

def autentica(server, session, envelope, mechanism, auth_data):
    if isinstance(auth_data, LoginPassword) and auth_data.login == usuario and auth_data.password == senha:
        return AuthResult(success=True)
    return AuthResult(success=False, handled=False)

async def main():
    loop = asyncio.get_running_loop()
    fabrica = lambda: SMTP(Recebe.instancia, authenticator=autentica if usuario else None,
                           auth_required=usuario is not None, auth_require_tls=False)
    srv = await loop.create_server(fabrica, "127.0.0.1", 0)
    print(srv.sockets[0].getsockname()[1], flush=True)
    await srv.serve_forever()

Recebe.instancia = Recebe()
asyncio.run(main())
)PY";
// clang-format on

// The loopback server of one test; stopped when it goes.
class ServidorSmtp {
public:
    explicit ServidorSmtp(const QStringList& credenciais = {"operador", "segredo-smtp"})
    {
        const QString script = m_pasta.filePath("servidor_smtp.py");
        QFile f(script);
        if (f.open(QIODevice::WriteOnly))
            f.write(kServidorSmtp);
        f.close();
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's interpreter, which has the package's aiosmtpd (another python3 may come first
        // in PATH).
        const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        m_proc.start(python, QStringList{"-W", "ignore", script, m_pasta.path()} + credenciais);
        if (m_proc.waitForStarted(10000) && m_proc.waitForReadyRead(20000))
            m_porta = QString::fromLatin1(m_proc.readLine()).trimmed().toInt();
    }
    ~ServidorSmtp()
    {
        m_proc.kill();
        m_proc.waitForFinished(5000);
    }
    int Porta() const { return m_porta; }
    // The n-th message received (1-based); empty when none came.
    QJsonObject Mensagem(int n) const
    {
        QFile f(m_pasta.filePath(QStringLiteral("msg%1.json").arg(n)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    int Recebidas() const { return QDir(m_pasta.path()).entryList({"msg*.json"}, QDir::Files).size(); }

private:
    QTemporaryDir m_pasta;
    QProcess m_proc;
    int m_porta = 0;
};

} // namespace testkit
