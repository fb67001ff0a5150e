#pragma once
#include <QString>

class DBFunc;

// The compatibility layer of a server database: the citext extension and the old server's
// functions of core/sql/compatibilidade.sql, versioned by the file's vk_versao_compatibilidade.
// Opening a database makes sure of both, also on a database that someone else created.
class CompatibilidadeBanco {
public:
    enum class Estado {
        Pronta,       // both in place, at least at this program's version
        SemExtensao,  // citext is missing and the login may not create it
        Indisponivel, // the server has no citext to install (its contrib package is missing)
        Falhou        // another failure (already shown by the data-access object)
    };
    // The version of the functions this program carries; 0 when the file has no marker.
    static int VersaoPrograma();
    // The version in the connected database; 0 when the functions are not there.
    static int VersaoInstalada(DBFunc& db);
    // Creates the extension when it is missing and installs the functions when the database
    // holds none or an older version. The file database needs neither: always Pronta there.
    static Estado Garante(DBFunc& db);
    // The one statement a database administrator runs where the login may not.
    static QString ComandoExtensao() { return QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext;"); }
};
