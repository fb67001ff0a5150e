#pragma once
#include <QList>
#include <QLockFile>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

// The program's private PostgreSQL cluster (the embedded default) and the test harness's cluster.
// The cluster lives in one folder: data in <pasta>/dados, log in <pasta>/servidor.log, Unix socket
// in <pasta> (TCP off). Run by root, the server runs as the system user postgres, which
// PostgreSQL requires.
class ServidorLocal {
public:
    ServidorLocal(QString pasta, QString senhaSuperusuario);
    // Stops the server only when this object started it and PararAoSair() is set.
    ~ServidorLocal();
    ServidorLocal(const ServidorLocal&) = delete;
    ServidorLocal& operator=(const ServidorLocal&) = delete;

    // Creates the cluster on first use, starts it unless it already runs, and waits until it
    // accepts connections. On failure returns false and, when erro is given, a message.
    // A cluster found running whose launcher is gone (a program that was killed) is taken over:
    // this object stops it on leaving, as if it had started it.
    bool Inicia(QString* erro);
    // Stops the server of this folder (fast shutdown); true when it is not running afterwards.
    bool Para(QString* erro = nullptr);
    // A server of this folder accepts connections on its socket.
    bool EmExecucao() const;
    // Whether the folder already holds a cluster.
    bool ClusterExiste() const;
    // Gives the cluster's superuser this object's password, the server stopped (a single-user
    // start that owns the files needs none): the way back in when the kept password was lost.
    bool RedefineSenha(QString* erro);

    QString Pasta() const { return m_pasta; }
    QString PastaDados() const;
    QString PastaSocket() const;
    int Porta() const;
    QString Superusuario() const { return QStringLiteral("postgres"); }
    // The program's own login, which owns its databases (no superuser, no role creation), and
    // the login that may only read, for the user's own SQL.
    static QString LoginPrograma() { return QStringLiteral("tornavo"); }
    static QString LoginLeitura() { return QStringLiteral("tornavo_leitura"); }

    // Extra server settings, written before each start (tests: fsync=off, ...).
    void DefineParametro(const QString& nome, const QString& valor);
    bool PararAoSair() const { return m_pararAoSair; }
    void DefinePararAoSair(bool parar) { m_pararAoSair = parar; }

    // Stops (fast, clean) every server that an object of this process would stop on leaving.
    // For a termination request that cannot wait for those objects to unwind; any thread.
    static void ParaServidoresDoProcesso();

    // Folder of the newest installed PostgreSQL binaries (/usr/lib/postgresql/<n>/bin).
    static QString DiretorioBinarios();
    // A new superuser password (letters and digits from the system's random source).
    static QString GeraSenha(int tamanho = 32);

private:
    struct Resultado {
        int codigo = -1;
        QString saida;
    };
    bool ComoRoot() const;
    unsigned UidServidor() const;
    Resultado Executa(const QString& programa, const QStringList& argumentos, int timeoutMs, bool comoServidor,
                      const QByteArray& entrada = QByteArray()) const;
    bool PreparaPasta(QString* erro);
    bool PreparaPastaSocket(QString* erro);
    bool CriaCluster(QString* erro);
    bool GravaConfiguracao(QString* erro);
    bool EntregaAoServidor(const QString& caminho, QString* erro) const;
    QString FinalDoLog() const;
    // The launcher's lock in the folder: held by the live object that will stop the server.
    bool TomaPosse();
    void LiberaPosse();
    // What a launcher killed half-way left behind: the password file of initdb, a cluster that
    // initdb did not finish.
    void RemoveSobras();
    void DefineIniciou(bool iniciou);

    QString m_pasta;
    QString m_senha;
    QList<QPair<QString, QString>> m_parametros;
    bool m_pararAoSair = true;
    bool m_iniciou = false;
    std::unique_ptr<QLockFile> m_posse;
};
