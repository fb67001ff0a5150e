// E-mail through a real SMTP server started on loopback (Python's aiosmtpd), which parses each
// message with its own MIME reader and writes what it received as JSON; the address checks; the
// desktop composer's argument list.
#include "core/servicos/ModuleMail.h"
#include "testkit/ServidorSmtp.h"
#include "testkit/SuiteBanco.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using testkit::ServidorSmtp;

// toHex gives lower-case digits, the form compared below with the sha256 values in the server's
// JSON.
QByteArray Sha256(const QByteArray& dados)
{
    return QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex();
}

class Email : public ::testing::Test {
protected:
    // The byte formula steps by 7, which shares no factor with 256, so each full run of 256 bytes
    // holds each value once. The term i / 256 shifts each following run by one, so the runs
    // differ: byte 0 is 0, byte 1 is 7 and byte 256 is 1.
    void SetUp() override
    {
        // Two attachments: a binary one with every byte value and line ends of all kinds, and a
        // text one with an accented name.
        for (int i = 0; i < 70000; ++i)
            binario.append(static_cast<char>((i * 7 + i / 256) % 256));
        // A lone dot on a line ends a message in SMTP, and bare CR or LF are easily rewritten on
        // the way. With these bytes at the end, the digest comparison shows any change made in
        // transport.
        binario.append("\r\n\n\r.\r\n.\n");
        texto = QStringLiteral("Orçamento nº 12\r\nLinha 2\n").toUtf8();
        anexo1 = ctx.pasta.filePath("desenho.pdf");
        anexo2 = ctx.pasta.filePath("orçamento.txt");
        QFile a(anexo1), b(anexo2);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
        // Both files are flushed and closed when a and b go out of scope at the end of SetUp, so
        // the tests read complete attachments.
        a.write(binario);
        b.write(texto);
    }
    // Sets up the next message from arguments alone: employee code 0 means that no record is
    // looked up. Tests change just the port, the password or the SSL flag.
    bool Configura(int porta, const QString& senha = "segredo-smtp", bool ssl = false)
    {
        // A named variable is needed because ConfiguraEmail takes the user name by reference and
        // fills it in when it is empty.
        QString usuario = "operador";
        return ModuleMail::ConfiguraEmail(ctx.ctx, 0, "127.0.0.1", "vendas@metalforte.com.br", senha,
                                          QString::number(porta), ssl, usuario);
    }
    QString Log() const { return ctx.Arquivo("Log/Info-.log"); }

    testkit::ContextoTeste ctx;
    QByteArray binario, texto;
    QString anexo1, anexo2;
};

TEST_F(Email, ChegaAoServidorComAssuntoCorpoAnexosECopiaOculta)
{
    ServidorSmtp smtp;
    ASSERT_GT(smtp.Porta(), 0);
    ASSERT_TRUE(Configura(smtp.Porta()));

    // The two recipients are separated by a semicolon and a blank, the form a user types; the
    // header checked below has them separated by a comma.
    const QString r = ModuleMail::EnviaEmail(ctx.ctx, "cliente@acme.com.br; compras@acme.com.br",
                                             "Orçamento 1234 – revisão B", "Prezado cliente,\r\nsegue o orçamento.",
                                             anexo1, anexo2);
    // Empty text is the success result. A failure returns "Email não enviado: " followed by the
    // recipients.
    EXPECT_EQ(r, QString());
    EXPECT_THAT(ctx.dialogos.Textos(), ::testing::IsEmpty());
    ASSERT_EQ(smtp.Recebidas(), 1);
    const QJsonObject m = smtp.Mensagem(1);
    EXPECT_EQ(m["assunto"].toString(), QStringLiteral("Orçamento 1234 – revisão B"));
    EXPECT_EQ(m["de"].toString(), "vendas@metalforte.com.br");
    // The sender is in the envelope (blind copy) but in no header.
    EXPECT_EQ(m["para"].toArray(),
              QJsonArray({"cliente@acme.com.br", "compras@acme.com.br", "vendas@metalforte.com.br"}));
    EXPECT_EQ(m["cabecalho_para"].toString(), "cliente@acme.com.br, compras@acme.com.br");
    EXPECT_FALSE(m["tem_bcc"].toBool());
    EXPECT_THAT(m["cabecalhos"].toVariant().toStringList(), ::testing::IsSupersetOf({"Date", "Message-ID"}));
    // The CR LF of the body arrives as <BR>. The trim leaves blanks and line ends around the body
    // out of the comparison.
    EXPECT_EQ(m["corpo"].toString().trimmed(), "Prezado cliente,<BR>segue o orçamento.");
    const QJsonArray anexos = m["anexos"].toArray();
    ASSERT_EQ(anexos.size(), 2);
    EXPECT_EQ(anexos[0]["nome"].toString(), "desenho.pdf");
    EXPECT_EQ(anexos[0]["sha256"].toString().toLatin1(), Sha256(binario));
    EXPECT_EQ(anexos[1]["nome"].toString(), QStringLiteral("orçamento.txt"));
    EXPECT_EQ(anexos[1]["sha256"].toString().toLatin1(), Sha256(texto));

    // One configuration serves one message; the sender stays.
    EXPECT_FALSE(ModuleMail::ConfiguracaoAtual(ctx.ctx).Configurado);
    // A successful send uses up the configuration, so a caller must configure again before the
    // next message. A send stopped by a missing attachment does not, as AnexoAusenteNaoEnviaNada
    // checks.
    EXPECT_EQ(ModuleMail::ConfiguracaoAtual(ctx.ctx).Remetente, "vendas@metalforte.com.br");
}

TEST_F(Email, LinhaDoAssuntoNaoAbreCabecalhoNovo)
{
    ServidorSmtp smtp;
    ASSERT_GT(smtp.Porta(), 0);
    ASSERT_TRUE(Configura(smtp.Porta()));
    // If the line break reached the message as it is, the text after it would be read as a header
    // of its own. The envelope is checked as well as the headers, since a blind copy would show up
    // there as a third recipient.
    EXPECT_EQ(ModuleMail::EnviaEmail(ctx.ctx, "cliente@acme.com.br", "Pedido\r\nBcc: outro@fora.com", "x"), QString())
        << ctx.dialogos.Textos().join("|").toStdString();
    const QJsonObject m = smtp.Mensagem(1);
    EXPECT_FALSE(m["tem_bcc"].toBool());
    EXPECT_EQ(m["para"].toArray(), QJsonArray({"cliente@acme.com.br", "vendas@metalforte.com.br"}));
}

TEST_F(Email, FalhasDaoOTextoDaParteEORazaoVaiAoLogSemASenha)
{
    // This server accepts only the given user and password, so the first case, which logs in with
    // another password, is refused at login.
    ServidorSmtp smtp({"operador", "a-certa"});
    ASSERT_GT(smtp.Porta(), 0);
    QTcpServer fechado;
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost));
    const int portaFechada = fechado.serverPort();
    // Listening and closing at once yields a port number on which nothing answers, so the
    // connection is refused without relying on a fixed port.
    fechado.close();

    struct Caso {
        const char* nome;
        int porta;
        bool ssl;
        const char* codigo; // of the message box
        const char* noLog;  // the reason in the system log
    };
    // clang-format off
    const Caso casos[] = {
        {"senha recusada",      smtp.Porta(), false, "Erro: 67 - ", "535"},
        {"servidor inalcançável", portaFechada, false, "Erro: 7 - ", "127.0.0.1"},
        {"SSL pedido e o servidor não tem", smtp.Porta(), true, "Erro: 64 - ", "STARTTLS"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The fake dialogs keep the boxes of earlier cases; without this the count of one below
        // would fail from the second case on.
        ctx.dialogos.Limpa();
        ASSERT_TRUE(Configura(c.porta, "segredo-errado", c.ssl));
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(ModuleMail::EnviaEmail(ctx.ctx, "cliente@acme.com.br", "Assunto", "Corpo", anexo1),
                  "Email não enviado: cliente@acme.com.br");
        // A wide bound: it catches a send that hangs, not one that is slow.
        EXPECT_LT(t.elapsed(), 30000);
        ASSERT_EQ(ctx.dialogos.caixas.size(), 1);
        EXPECT_THAT(ctx.dialogos.caixas[0].texto.toStdString(), ::testing::StartsWith(c.codigo));
        EXPECT_THAT(Log().toStdString(), HasSubstr(c.noLog));
    }
    // The server runs through all three cases, so zero here covers the refused login and the
    // missing STARTTLS alike.
    EXPECT_EQ(smtp.Recebidas(), 0);
    // The log was not cleared between cases, so this single check covers the password in all three
    // failures. The recipient must be there, which shows that the log has the details of the send.
    EXPECT_THAT(Log().toStdString(), Not(HasSubstr("segredo-errado")));
    EXPECT_THAT(Log().toStdString(), HasSubstr("cliente@acme.com.br"));
}

TEST_F(Email, ServidorMudoTerminaNoTempoLimite)
{
    // A server that accepts the connection and never greets.
    QTcpServer mudo;
    // The system completes the connection for a listening socket even though the test never takes
    // it, so the client connects and then waits for a greeting.
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    // AjustesDe returns a reference to this context's settings, so the assignment is what
    // EnviaEmail sees. The short limit keeps the test quick.
    ModuleMail::AjustesDe(ctx.ctx).TempoLimite = 2;
    ASSERT_TRUE(Configura(mudo.serverPort()));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(ModuleMail::EnviaEmail(ctx.ctx, "cliente@acme.com.br", "Assunto", "Corpo"),
              "Email não enviado: cliente@acme.com.br");
    EXPECT_LT(t.elapsed(), 15000);
    EXPECT_THAT(ctx.dialogos.Textos().join("|").toStdString(), ::testing::StartsWith("Erro: 28 - "));
}

TEST_F(Email, AnexoAusenteNaoEnviaNada)
{
    ServidorSmtp smtp;
    ASSERT_GT(smtp.Porta(), 0);
    ASSERT_TRUE(Configura(smtp.Porta()));
    // A missing attachment stops the whole message: it is not sent without the file.
    EXPECT_EQ(ModuleMail::EnviaEmail(ctx.ctx, "cliente@acme.com.br", "A", "B", ctx.pasta.filePath("nao-existe.pdf")),
              "Email não enviado: cliente@acme.com.br");
    EXPECT_EQ(smtp.Recebidas(), 0);
    // The message stays configured: the caller may send again.
    EXPECT_TRUE(ModuleMail::ConfiguracaoAtual(ctx.ctx).Configurado);
    // No second call to Configura: this send works with the configuration that the failed one left
    // in place.
    EXPECT_EQ(ModuleMail::EnviaEmail(ctx.ctx, "cliente@acme.com.br", "A", "B", anexo1), QString());
    EXPECT_EQ(smtp.Recebidas(), 1);
}

TEST_F(Email, NadaAEnviarDevolveTextoVazio)
{
    ASSERT_TRUE(Configura(25));
    // With no recipient the result is the same empty text as after a successful send, and no box
    // appears. A caller that must tell the two apart has to check the recipients itself.
    EXPECT_EQ(ModuleMail::EnviaEmail(ctx.ctx, "", "A", "B"), QString());
    EXPECT_THAT(ctx.dialogos.Textos(), ::testing::IsEmpty());
}

TEST_F(Email, ConfiguracaoPelosArgumentos)
{
    QString usuario;
    // The mixed case of the server name checks that it is recognised whatever its letters. SSL is
    // passed as false and the port as empty text, so the values read back are those that
    // ConfiguraEmail chose.
    ASSERT_TRUE(ModuleMail::ConfiguraEmail(ctx.ctx, 0, "smtp.GMail.com", "a@b.com", "x", "", false, usuario));
    const auto c = ModuleMail::ConfiguracaoAtual(ctx.ctx);
    EXPECT_TRUE(c.UsaSSL); // the server's name forces SSL
    EXPECT_EQ(c.Porta, "25");
    EXPECT_EQ(usuario, "a@b.com"); // an empty user name is the sender
    EXPECT_EQ(c.Usuario, "a@b.com");

    ASSERT_TRUE(ModuleMail::ConfiguraEmail(ctx.ctx, 0, "mail.acme.com", "a@b.com", "x", "587", false, usuario));
    // For another server name the flag stays as passed; port 587 alone does not turn SSL on.
    EXPECT_FALSE(ModuleMail::ConfiguracaoAtual(ctx.ctx).UsaSSL);

    for (auto [email, senha] : {std::pair{"", "x"}, std::pair{"a@b.com", ""}}) {
        ctx.dialogos.Limpa();
        // An earlier call may have filled the user name, so it is emptied to start each case from
        // the same state.
        usuario.clear();
        EXPECT_FALSE(ModuleMail::ConfiguraEmail(ctx.ctx, 0, "mail.acme.com", email, senha, "25", false, usuario));
        EXPECT_EQ(ctx.dialogos.Textos(),
                  QStringList{"Configurações inválidas do E-Mail! Favor verificar servidor, usuário e senha!"});
    }
}

TEST(ValidaEmail, Casos)
{
    // clang-format off
    const std::pair<const char*, bool> listas[] = {
        {"a@b.com; c@d.com.br;", true},
        {"", true},
        {"a@b.com;;c@d.com", false},
        {"a @b.com", true},            // the list check removes blanks first
        {"a@b.com\r\nc@d.com", false}, // the line break goes and the two run together
        {"a@b.com;\r\nc@d.com", true},
    };
    const std::pair<const char*, bool> enderecos[] = {
        {"a@b.com", true},
        {"a@b.c.", true},              // two dots, the second at the end
        {"a@bcom", false},
        {"a@.com", false},
        {"a@com.", false},
        {"@b.com", false},
        {"a..b@c.com", false},
        {"a@b@c.com", false},
        {"a @b.com", false},
        {"a\"b@c.com", false},
        {"a+b@c.com", false},
    };
    // clang-format on
    for (auto [l, ok] : listas)
        EXPECT_EQ(ModuleMail::ValidaListaEmail(QString::fromUtf8(l)), ok) << l;
    for (auto [e, ok] : enderecos)
        EXPECT_EQ(ModuleMail::ValidaEmail(QString::fromUtf8(e)), ok) << e;
}

TEST_F(Email, CompositorDaAreaDeTrabalho)
{
    QString programa;
    QStringList argumentos;
    auto& a = ModuleMail::AjustesDe(ctx.ctx);
    // Both hooks are replaced, so the test needs no composer installed and starts no program. The
    // second one holds references to the local variables, so it must not be called after this
    // test's body ends.
    a.LocalizaCompositor = [] { return QStringLiteral("/usr/bin/xdg-email"); };
    a.IniciaPrograma = [&](const QString& p, const QStringList& args) {
        programa = p;
        argumentos = args;
        return true;
    };
    // An address that starts with a dash could be read as an option and one with shell characters
    // as a command; both are dropped and the plain one stays. The double semicolon gives an empty
    // attachment name, which is skipped.
    ModuleMail::EnviaEmailOutlook(ctx.ctx, "cliente@acme.com.br; -x@y.com;$(reboot)@a.com", anexo1 + ";;" + anexo2,
                                  "Orçamento", "Texto\r\nlinha 2", true, false);
    EXPECT_EQ(programa, "/usr/bin/xdg-email");
    EXPECT_EQ(argumentos,
              QStringList({"--utf8", "--subject", QStringLiteral("Orçamento"), "--body", "Texto\r\nlinha 2", "--attach",
                           anexo1, "--attach", anexo2, "cliente@acme.com.br"}));

    // An empty path means that no composer was found: the user gets one message that names the
    // program.
    a.LocalizaCompositor = [] { return QString(); };
    ModuleMail::EnviaEmailOutlook(ctx.ctx, "cliente@acme.com.br", "", "A", "B", false, false);
    ASSERT_EQ(ctx.dialogos.Textos().size(), 1);
    EXPECT_THAT(ctx.dialogos.Textos()[0].toStdString(), HasSubstr("xdg-email"));
}

// The employee's own settings in CadFunTez.
class EmailFuncionario : public testkit::SuiteBancoAtualizado {};

TEST_F(EmailFuncionario, ConfiguraPeloCadastroDoFuncionario)
{
    ServidorSmtp smtp({"op.smtp", "s3nh@"});
    ASSERT_GT(smtp.Porta(), 0);
    // The context receives a plain pointer; the fixture's db keeps ownership and must outlive its
    // use here. ConfiguraEmail reads the employee's row through it.
    ctx->ctx.DBPrincipal = db.get();
    // Row 7 is complete and carries the port the server got at start. Row 8 has a null password,
    // and code 99, tried below, has no row at all.
    Sql(QStringLiteral("insert into CadFunTez (Codigo, Descricao, Servidor, Email, Senha, Porta, UsarSSL, Usuario) "
                       "values (7, 'Vendedor', '127.0.0.1', 'vendas@metalforte.com.br', 's3nh@', '%1', 0, 'op.smtp'), "
                       "(8, 'Sem senha', '127.0.0.1', 'x@metalforte.com.br', null, '25', 0, null)")
            .arg(smtp.Porta()));
    QString usuario;
    ASSERT_TRUE(ModuleMail::ConfiguraEmail(ctx->ctx, 7, "", "", "", "", false, usuario));
    EXPECT_EQ(usuario, "op.smtp");
    // The server accepts only op.smtp with s3nh@, so a delivered message proves that user,
    // password, server and port came from the row, all four having been passed empty.
    EXPECT_EQ(ModuleMail::EnviaEmail(ctx->ctx, "cliente@acme.com.br", "Teste", "Corpo"), QString());
    EXPECT_EQ(smtp.Recebidas(), 1);

    for (int codigo : {8, 99}) {
        ctx->dialogos.Limpa();
        usuario.clear();
        EXPECT_FALSE(ModuleMail::ConfiguraEmail(ctx->ctx, codigo, "", "", "", "", false, usuario)) << codigo;
        EXPECT_EQ(ctx->dialogos.Textos(),
                  QStringList{"Configurações inválidas do E-Mail! Favor verificar servidor, usuário e senha!"});
    }
}

} // namespace
