#pragma once
#include <QString>

class DBFunc;

// The server-object installer of the database-maintenance subsystem, registered by the database
// start-up: the data-access object runs it once when a query fails because a server object is
// missing, and the main menu's "verify the database" command asks for it.
class ServicoObjetosBanco {
public:
    virtual ~ServicoObjetosBanco() = default;
    static QString Funcao() { return QStringLiteral("A instalação dos objetos do banco"); }
    // False when the run failed (already logged).
    virtual bool CriaObjetosBanco(DBFunc& db) = 0;
    // Asks first, then runs; a failure goes to the central error report.
    virtual void VerificaBase() = 0;
};
