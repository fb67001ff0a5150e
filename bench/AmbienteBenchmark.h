#pragma once
#include "core/base/ContextoSistema.h"
#include "core/base/DialogosConsole.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

class BancoDados;
class DBFunc;
class ServidorLocal;

// What the benchmarks run on: a private PostgreSQL cluster in a temporary folder (settings of
// the test cluster: no fsync) and a context whose boxes go to stderr and are counted. The context
// is current while the object lives; the cluster stops with it.
//
// bench_dbfunc uses Prepara: one database made by DBFunc::CriaBanco, a DBFunc open on it and the
// tables filled. bench_atualizacao uses IniciaServidor and makes, copies and drops databases of
// its own. A benchmark on a database of its own uses PreparaBanco (empty) or
// PreparaBancoAtualizado (as a start-up leaves it), then fills it through Sql; one whose cases
// open forms describes its database in a BancoDoBenchmark and hands it to ExecutaPrograma.
class AmbienteBenchmark;

// A benchmark's own database, as the start-up leaves it and filled for its cases.
struct BancoDoBenchmark {
    QString nome = {};
    // Registers the subsystems the cases use; it runs before the upgrade, whose installer
    // routines of those subsystems then run too.
    std::function<void(ContextoSistema&)> registra = {};
    // The rows: each statement in turn on the upgraded database, then VACUUM ANALYZE.
    std::span<const char* const> dados = {};
    // true: the maker's login (EntraComoFabricante); false: user 1 "BENCH" with the rights the
    // tables give it.
    bool fabricante = true;
    // What is still to do after the login (optional).
    std::function<bool(AmbienteBenchmark&, QString*)> completa = {};
};

class AmbienteBenchmark {
public:
    static constexpr int kLinhas = 100000;
    // Read by the seek, count and recordset cases; kLinhas rows, Auto 1 to kLinhas.
    static constexpr const char* kTabelaLeitura = "tb_bench";
    // Same columns, emptied before each round of the insert cases.
    static constexpr const char* kTabelaInsercao = "tb_bench_ins";

    // The main of a benchmark program: Google Benchmark's options padroes go before the command
    // line's (the last one given wins); under an offscreen QApplication an environment is made,
    // atual points at it, prepara readies it (a failure's message goes to stderr, exit code 1)
    // and the cases run; with versoes the report's context names the server's and Qt's versions.
    static int ExecutaPrograma(int argc, char** argv, std::initializer_list<const char*> padroes,
                               AmbienteBenchmark*& atual,
                               const std::function<bool(AmbienteBenchmark&, QString*)>& prepara, bool versoes = false);

    // The main of a benchmark on a database of its own: as above, with the program's locale
    // (pt_BR), the user's settings in a temporary folder of their own, and the database made by
    // PreparaBancoDoBenchmark.
    static int ExecutaPrograma(int argc, char** argv, std::initializer_list<const char*> padroes,
                               AmbienteBenchmark*& atual, const BancoDoBenchmark& banco);

    AmbienteBenchmark();
    ~AmbienteBenchmark();
    AmbienteBenchmark(const AmbienteBenchmark&) = delete;
    AmbienteBenchmark& operator=(const AmbienteBenchmark&) = delete;

    // Starts the cluster; false with a message when something fails.
    bool IniciaServidor(QString* erro);
    // Starts the cluster and builds bench_dbfunc's database.
    bool Prepara(QString* erro);
    // Start the cluster and make the benchmark's database nome, then open Db() on it as the
    // context's main database with no statement limit (a long set-up statement is not cut short).
    // PreparaBanco: an empty database as the program makes one. PreparaBancoAtualizado: the pair
    // taken through the whole schema upgrade and the keys script by the engine, with the
    // subsystems registered in the context beforehand (on the cluster already started, if it was).
    bool PreparaBanco(const QString& nome, QString* erro);
    bool PreparaBancoAtualizado(const QString& nome, QString* erro);
    // The subsystems registered, the database made by PreparaBancoAtualizado and filled, the
    // login, then banco.completa.
    bool PreparaBancoDoBenchmark(const BancoDoBenchmark& banco, QString* erro);
    // Runs one statement on Db()'s connection (raw Qt: nothing of DBFunc's own in the time, so it
    // may run inside a timed part); on failure, with erro given, the statement's start and the
    // server's message.
    bool Sql(const QString& sql, QString* erro = nullptr);
    // Each statement in turn, up to the first that fails.
    bool Sql(std::span<const QString> sqls, QString* erro);
    bool Sql(std::span<const char* const> sqls, QString* erro);

    // Closes Db() (so the database can be copied) and leaves the context without a main database;
    // UsaBanco opens Db() on a database of the cluster as the context's main one.
    void FechaDb();
    bool UsaBanco(const QString& nome, QString* erro);

    // An empty database as the program makes one (DBFunc::CriaBanco).
    bool CriaBanco(const QString& nome, QString* erro);
    // A copy of a database nobody is connected to (the server copies the files).
    bool CopiaBanco(const QString& modelo, const QString& nome, QString* erro);
    // Whether the cluster holds a database of that name; its comment (empty when none), and a
    // comment given to it (what a kept database says it holds).
    bool ExisteBanco(const QString& nome);
    QString ComentarioBanco(const QString& nome);
    bool ComentaBanco(const QString& nome, const QString& texto, QString* erro);
    // Drops the database when it exists; nobody may be connected to it.
    bool ApagaBanco(const QString& nome, QString* erro);
    // Writes out what the server holds dirty (a copied database), so the writes do not land in
    // the timed part.
    bool Checkpoint(QString* erro);
    // A new DBFunc with a connection of its own to the database; nullptr with a message.
    std::unique_ptr<DBFunc> AbreBanco(const QString& nome, QString* erro);

    // A database and its auxiliary one ("<banco>_Aux"), as the start-up makes, copies and
    // drops them.
    static QString Auxiliar(const QString& banco) { return banco + QStringLiteral("_Aux"); }
    bool CriaPar(const QString& banco, QString* erro);
    bool CopiaPar(const QString& modelo, const QString& banco, QString* erro);
    bool ApagaPar(const QString& banco, QString* erro);
    // A plain-text dump of a database (schema and rows, pg_dump of the cluster's version) into
    // arquivo; and a database made from such a dump: created empty from template0, the file run
    // by psql as one transaction, stopping at the first error.
    bool DespejaBanco(const QString& nome, const QString& arquivo, QString* erro);
    bool RestauraBanco(const QString& nome, const QString& arquivo, QString* erro);
    // The engine over the pair, as the start-up leaves it before the upgrade.
    std::unique_ptr<BancoDados> AbreMotor(const QString& banco, QString* erro);

    ContextoSistema& Contexto() { return m_contexto; }
    // The cluster's folder: BENCH_PASTA_CLUSTER, kept after the run, or a temporary one.
    QString PastaCluster() const;
    // How a connection file names the cluster: server ("<socket folder>:<port>"), user, password.
    QString Servidor() const;
    QString Superusuario() const;
    QString Senha() const { return m_senha; }
    // The server's version ("15.6"), empty when it cannot be read (after IniciaServidor).
    QString VersaoServidor() const;
    // CPU seconds the cluster's processes have used so far: the server process and its live
    // children, plus the children that have ended (counted in the server process). The
    // difference between two readings is the server's work in between.
    double CpuServidor() const;
    // The benchmark's database (after Prepara, PreparaBanco or PreparaBancoAtualizado); it closes
    // with the environment, before the cluster stops.
    DBFunc& Db() { return *m_db; }
    // The DBFunc's own connection, for the raw Qt side of each pair.
    QSqlDatabase Conexao() const;
    // Boxes shown so far (each one is a failure).
    int Caixas() const { return m_dialogos.Caixas(); }
    // The context as the maker's login leaves it: the benchmark's database as the main one, user 1
    // "BENCH", every right (after PreparaBanco or PreparaBancoAtualizado).
    void EntraComoFabricante();
    // Wall seconds since inicio, for the cases that time their own part of an iteration.
    static double SegundosDesde(std::chrono::steady_clock::time_point inicio);

private:
    bool Executa(const QString& sql, QString* erro);
    // Opens Db() on the database, with no statement limit.
    bool AbreDb(const QString& nome, QString* erro);
    // Runs a statement on the server's maintenance database.
    bool ExecutaMestre(const QString& sql, QString* erro);
    // With BENCH_ESTATISTICAS, the server's statement counts and times into that file.
    void EscreveEstatisticas();

    QTemporaryDir m_pastaApp;
    QTemporaryDir m_pastaCluster;
    // The kept cluster's folder (BENCH_PASTA_CLUSTER), empty for a temporary one.
    QString m_pastaFixa;
    QString m_senha;
    DialogosConsole m_dialogos;
    ContextoSistema m_contexto;
    std::unique_ptr<ServidorLocal> m_servidor;
    std::unique_ptr<DBFunc> m_mestre;
    std::unique_ptr<DBFunc> m_db;
};
