#pragma once
#include <QString>
#include <exception>

class ConexaoDados;
class QVariant;
class ContextoSistema;
class QDateTime;
class ErroSistema;

// The central error report. Called from a catch block: reports the error in flight, rolls back the
// open transaction of the data-access object given, shows "Erro: <n> - <descrição>" (and the
// routine on a new line) and appends it to Util/Erro.txt. Outside a catch block nothing is
// pending: it returns false and does nothing.
bool TrataErro(const ContextoSistema& ctx, const QString& rotina, ConexaoDados* db = nullptr);
// The same for an error held by the caller.
bool TrataErro(const ContextoSistema& ctx, const std::exception_ptr& erro, const QString& rotina,
               ConexaoDados* db = nullptr);

// Number and description of any error, as the report shows them.
ErroSistema ErroDeExcecao(const std::exception_ptr& erro);

// Appends one entry to the current user's information log (Log/Info-<user>.log) and to the
// open system-log window.
void LogSistema(const ContextoSistema& ctx, const QString& texto);
// The same entry stamped with the time given, for a caller that must not ask the server (a
// failed statement); a file that cannot take it sends it to the operating system's log.
void LogSistemaEm(ContextoSistema& ctx, const QDateTime& horario, const QString& texto);

// The value as a number when it reads as one with the regional settings ("1,5", "1.234,5", 7),
// else padrao: Null, Empty, a blank or unreadable text, a date.
double RetornaNumero(const QVariant& Valor, double padrao = 0);

// The program folder.
QString RetornaCaminhoApp(const ContextoSistema& ctx);

// Appends to a file of settings or logs of the program, created readable by its owner only
// (mode 0600) with its folder; false, with the reason in erro, when not all was written.
bool AnexaArquivoPrivado(const QString& caminho, const QByteArray& dados, QString* erro = nullptr);

// Writes one line to the operating system's log (the context's LogSistemaOperacional when registered, else
// syslog): for a failure that the program's own files could not take.
void RegistraNoSistema(const ContextoSistema& ctx, const QString& texto);

// A file name made from a name that comes from data (a user name, a code), kept inside its
// folder: path separators and other characters that could leave it become "_".
QString NomeArquivoSeguro(const QString& nome);
