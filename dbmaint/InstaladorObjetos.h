#pragma once
#include "core/dados/ServicoObjetosBanco.h"
#include "dbmaint/RemocaoObjetos.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class ContextoSistema;
class DBFunc;

// The server-object installer: one fixed, ordered list of entries, each creating its objects
// (functions, procedures, views, triggers) when they are missing, or installing the seed rows
// that screens expect. An existing object is never altered: a schema step drops an outdated
// one and the next run creates the current version.
//
// The list holds numbers, order and names only. Each object's text is <name>.sql in the folder of
// server-object texts of the library that owns it, which that library hands over at start-up
// (TextosInstalador; this library's own folder is always read); the seed rows of other
// subsystems are routines those subsystems add to the context's services the same way
// (RotinaInstalador, one per entry or object). An entry whose text or routine no registration
// gives is skipped and named in the system log.
class InstaladorObjetos;

// One routine a subsystem gives the installer, kept among the context's services beside the
// others (RegistroServicos::Adiciona): the seed rows of a seed-row entry (entrada), or what runs
// right after an object was created (objeto).
struct RotinaInstalador {
    static QString Funcao() { return QStringLiteral("A rotina de instalação do banco"); }
    int entrada = 0;
    QString objeto;
    std::function<void(DBFunc&)> rotina;
};

// The server-object texts of one library: the resource folder that holds its <name>.sql files
// (":/<library>/sql"), handed over by the library's registration (InstaladorObjetos::RegistraTextos).
struct TextosInstalador {
    static QString Funcao() { return QStringLiteral("Os textos dos objetos do banco"); }
    QString pasta;
};

class InstaladorObjetos {
public:
    struct Objeto {
        const char* nome;
        TipoObjetoBanco tipo;
        const char* tabela = nullptr; // the table of a trigger
    };
    struct Entrada {
        int numero;
        QVector<Objeto> objetos;         // empty: a seed-row entry
        const char* descricao = nullptr; // what a seed-row entry installs
        bool dependeTipoPed = false;     // runs only when the parameter TipoPed is not 0
        bool linhaUnica = false;         // one line through ExecutaComando, errors shown and not raised
    };
    using Rotina = std::function<void(DBFunc&)>;

    // What one run did.
    struct Resultado {
        QStringList criados;   // objects created
        QStringList sementes;  // seed-row entries run
        QStringList ignorados; // entries whose text or routine is not built in
    };

    static const QVector<Entrada>& Entradas();

    // Runs every entry in order on the database, with the routines registered in its context. The
    // first error ends the run and goes to the caller (ErroSistema); what was created before it
    // stays.
    // avanco, when given, hears of each entry before it runs (its place from 0 and the count).
    using Avanco = std::function<void(int feitas, int total)>;
    static Resultado CriaObjetosBanco(DBFunc& db, const Avanco& avanco = {});
    // The data-access object's retry on a missing object: false when the run failed (the error
    // is written to the system log and the statement's own error path reports the statement).
    static bool CriaObjetosBancoDBFunc(DBFunc& db);
    // The reader login of the user's own SQL may read every table and view of the schema (also
    // those made later by this login), call functions and make temporary tables, and nothing
    // else. Done when some table is not readable to it yet; false, the error logged, when the
    // login may not grant.
    static bool ConcedeLeitura(DBFunc& db, const QString& leitor);
    // The main menu's command: asks, then runs under the hourglass with a progress window, and
    // says what it did; a failure goes to the central error report.
    static void VerificaBase(ContextoSistema& ctx);
    // The two above as the service the lower layers ask for (the database start-up registers it).
    static std::shared_ptr<ServicoObjetosBanco> Servico(ContextoSistema& ctx);

    // The seed rows of an entry of another subsystem, registered by it at start-up; registering an
    // entry again replaces its routine.
    static void RegistraSemente(ContextoSistema& ctx, int entrada, Rotina rotina);
    // What an owner runs right after one of its objects was created (existing data the new
    // object must see).
    static void RegistraAposCriar(ContextoSistema& ctx, const QString& objeto, Rotina rotina);
    // Forgets a registration (tests).
    static void RemoveSemente(ContextoSistema& ctx, int entrada);
    static void RemoveAposCriar(ContextoSistema& ctx, const QString& objeto);
    // The routine registered for a seed-row entry or after an object (any case); empty when none.
    static Rotina RotinaDaSemente(const ContextoSistema& ctx, int entrada);
    static Rotina RotinaAposCriar(const ContextoSistema& ctx, const QString& objeto);

    // A library's folder of server-object texts, from its registration; registering a folder
    // again does nothing.
    static void RegistraTextos(ContextoSistema& ctx, const QString& pasta);
    // The folders the installer reads, this library's own first, then the registered ones in
    // the order of registration.
    static QStringList PastasTextos(const ContextoSistema& ctx);
    // The folder that gives the text of an object or a helper file (named as in the list);
    // empty when none does.
    static QString PastaDoTexto(const ContextoSistema& ctx, const QString& nome);
    // The text of an object as the installer sends it (lines joined by CR LF), from the first
    // folder that has it; empty when none does.
    static QString TextoObjeto(const ContextoSistema& ctx, const QString& nome);
    // The text of <nome>.sql in one folder, the same way.
    static QString TextoDoArquivo(const QString& pasta, const QString& nome);
};
