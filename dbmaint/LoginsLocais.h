#pragma once
#include "core/dados/ResultadoBanco.h"

#include <QString>

class ContextoSistema;
class DBFunc;

// The logins of the program's own server. The program works as a login of its own that owns its
// databases and is neither superuser nor allowed to create roles; the user's own SQL runs as a
// login that may only read. Both are made, and given their kept passwords again, through the
// superuser, whose password serves nothing else. The passwords are kept beside the superuser's in
// the installation settings.
class LoginsLocais {
public:
    LoginsLocais(ContextoSistema& ctx, QString servidor, QString superusuario, QString senhaSuperusuario);

    // Before the program's databases are opened: both logins exist with their kept passwords (a
    // password that was lost is made anew), and a database of the program made before them (owned
    // by the superuser) passes to the program's login with every object in it. False, with the
    // message in erro, when that could not be done.
    bool Prepara(const QString& banco, QString* erro);
    // Once the databases exist: functions that make large objects are closed to the reader.
    bool Restringe(const QString& banco, QString* erro);

    QString SenhaPrograma() const { return m_senhaPrograma; }
    QString SenhaLeitura() const { return m_senhaLeitura; }

    // A password kept in the installation settings under chave, made and kept when missing.
    // Empty, with the message in erro, when a new one could not be kept. nova tells whether it
    // was made now.
    // On the database of adm (a superuser's connection): the functions that make a large object
    // are closed to everyone but programa, so leitor cannot write one. True when it was done now.
    static ResultadoBanco<bool> FechaObjetosGrandes(DBFunc& adm, const QString& leitor, const QString& programa);
    static QString SenhaGuardada(ContextoSistema& ctx, const QString& chave, QString* erro, bool* nova = nullptr);

private:
    bool TransfereBanco(const QString& banco, QString* erro);

    ContextoSistema& m_ctx;
    QString m_servidor, m_superusuario, m_senhaSuperusuario;
    QString m_senhaPrograma, m_senhaLeitura;
};
