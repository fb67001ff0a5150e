#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class ContextoSistema;

// E-mail for the rest of the program: straight to the SMTP server of the sending employee
// (libcurl), or as a ready message in the desktop's mail program (xdg-email), and the checks of
// addresses that users type.
namespace ModuleMail {

// Prepares one message with its SMTP settings: from the employee's CadFunTez row when Servidor is
// empty (Usuario then receives the row's user name), else from the arguments. False when the
// settings are incomplete (after the message) or anything fails.
bool ConfiguraEmail(ContextoSistema& ctx, qint32 CodFun, const QString& Servidor, const QString& Email,
                    const QString& Senha, const QString& Porta, bool UsarSSL, QString& Usuario);
// Sends the message prepared by ConfiguraEmail, with a blind copy to the sender. Empty when it was
// sent or there was nothing to send; "Email não enviado: " and the recipients when it failed (the
// server's reason goes to the system log).
QString EnviaEmail(ContextoSistema& ctx, const QString& Destinatarios, const QString& Assunto, const QString& Corpo,
                   const QString& Anexo1 = QString(), const QString& Anexo2 = QString());
// A ready message in the user's own mail program; recipients and attachments separated by ";".
// The desktop's composer cannot send by itself: EnviarAgora and Modal only open it.
void EnviaEmailOutlook(ContextoSistema& ctx, const QString& Destinatarios, const QString& Anexos,
                       const QString& Assunto, const QString& Corpo, bool EnviarAgora = false, bool Modal = false);
bool ValidaListaEmail(const QString& Lista);
bool ValidaEmail(const QString& Endereco);

// The settings in force after ConfiguraEmail (never the password), for the employee register's
// test and for tests.
struct ConfiguracaoEnvio {
    bool Configurado = false;
    QString Servidor;
    QString Porta;
    QString Usuario;
    QString Remetente;
    bool UsaSSL = false;
};
ConfiguracaoEnvio ConfiguracaoAtual(ContextoSistema& ctx);

// What the module needs from the machine; tests replace parts of it.
struct Ajustes {
    // Seconds to wait for the server to connect or answer (the old component's 30 seconds).
    int TempoLimite = 30;
    // Starts a program with its arguments, without a shell; true when it started.
    std::function<bool(const QString& programa, const QStringList& argumentos)> IniciaPrograma;
    // Where the desktop's mail composer is; empty when the machine has none.
    std::function<QString()> LocalizaCompositor;
};
Ajustes& AjustesDe(ContextoSistema& ctx);

} // namespace ModuleMail
