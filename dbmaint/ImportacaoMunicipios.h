#pragma once
#include <QString>

class ContextoSistema;
class DBFunc;

// Copies into the local CadMunNfe the municipality rows of the reference database that it lacks.
// The reference database is outside the system; its connection is an installation setting
// (Util/Instalacao.ini, section [Instalacao]):
//   MunicipiosServidor  host[:port] of the PostgreSQL server (empty: the import is not set up)
//   MunicipiosBanco     database name
//   MunicipiosUsuario   login
//   MunicipiosSenha     password (never logged or shown)
class ImportacaoMunicipios {
public:
    static const QString kChaveServidor, kChaveBanco, kChaveUsuario, kChaveSenha;

    // SomenteExterior false: the Brazilian municipalities (siglauf other than "ex"); true: the
    // foreign-country rows only. True when the import ran to the end (also with nothing to
    // copy); false when the reference database is not set up or cannot be reached, or after an
    // error, with the local table as it was.
    static bool ImportaMunicipios(ContextoSistema& ctx, DBFunc& local, bool SomenteExterior);
};
