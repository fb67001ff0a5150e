#include "core/dados/ServidorLocal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Opens a connection of its own, runs one statement, keeps the first value, and closes.
struct Resposta {
    bool conectou = false;
    QString valor;
    QString erro;
};

Resposta Consulta(const ServidorLocal& s, const QString& senha, const QString& sql)
{
    static int n = 0;
    const QString nome = QStringLiteral("teste_servidor_local_%1").arg(++n);
    Resposta r;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
        db.setHostName(s.PastaSocket());
        db.setPort(s.Porta());
        db.setUserName(s.Superusuario());
        db.setPassword(senha);
        db.setDatabaseName(QStringLiteral("postgres"));
        r.conectou = db.open();
        if (r.conectou) {
            QSqlQuery q(db);
            if (!q.exec(sql))
                r.erro = q.lastError().text();
            else if (q.isSelect() && q.next())
                r.valor = q.value(0).toString();
        } else {
            r.erro = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return r;
}

int Modo(const QString& caminho)
{
    struct stat st;
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return -1;
    return st.st_mode & 07777;
}

void ParametrosDeTeste(ServidorLocal& s)
{
    s.DefineParametro(QStringLiteral("fsync"), QStringLiteral("off"));
    s.DefineParametro(QStringLiteral("synchronous_commit"), QStringLiteral("off"));
    s.DefineParametro(QStringLiteral("full_page_writes"), QStringLiteral("off"));
}

} // namespace

// One cluster through its life: created on first start, password checked, a second start left
// alone, stopped, started again on the data it kept.
TEST(ServidorLocal, CriaIniciaAutenticaParaEReinicia)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    // A name with blanks, as the program folder's "Banco de Dados".
    const QString pasta = raiz.path() + QStringLiteral("/Banco de Dados");
    const QString senha = QStringLiteral("senha 'com' \"aspas\" e ç");
    ServidorLocal s(pasta, senha);
    ParametrosDeTeste(s);
    QString erro;

    if (::geteuid() == 0) {
        // QTemporaryDir is 0700: the postgres user cannot get in, and the message says so.
        EXPECT_FALSE(s.Inicia(&erro));
        EXPECT_TRUE(erro.contains(QStringLiteral("postgres"))) << qPrintable(erro);
        ASSERT_EQ(::chmod(QFile::encodeName(raiz.path()).constData(), 0711), 0);
    }

    ASSERT_TRUE(s.Inicia(&erro)) << qPrintable(erro);
    EXPECT_TRUE(s.EmExecucao());
    EXPECT_TRUE(QFileInfo::exists(pasta + QStringLiteral("/dados/PG_VERSION")));
    if (QFile::encodeName(pasta + QStringLiteral("/.s.PGSQL.5432")).size() <= 107) {
        EXPECT_EQ(s.PastaSocket(), QDir::cleanPath(pasta));
    }
    EXPECT_EQ(s.Porta(), 5432);
    EXPECT_EQ(Modo(s.PastaSocket()), 0700);
    EXPECT_TRUE(QFileInfo::exists(s.PastaSocket() + QStringLiteral("/.s.PGSQL.5432")));
    const auto arquivos = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
    for (const QString& a : arquivos)
        EXPECT_FALSE(a.startsWith(QStringLiteral(".senha"))) << qPrintable(a); // password file gone

    // Settings of the server as configured: no TCP, the test parameters, the encoding and locale.
    Resposta r = Consulta(s, senha,
                          QStringLiteral("SELECT current_setting('listen_addresses') || '|' || "
                                         "current_setting('fsync') || '|' || "
                                         "current_setting('server_encoding') || '|' || "
                                         "current_setting('lc_collate') || '|' || current_user"));
    ASSERT_TRUE(r.conectou) << qPrintable(r.erro);
    EXPECT_EQ(r.valor, QStringLiteral("|off|UTF8|C.UTF-8|postgres"));

    r = Consulta(s, QStringLiteral("errada"), QStringLiteral("SELECT 1"));
    EXPECT_FALSE(r.conectou);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("password authentication failed"))) << qPrintable(r.erro);
    r = Consulta(s, QString(), QStringLiteral("SELECT 1"));
    EXPECT_FALSE(r.conectou);

    r = Consulta(s, senha, QStringLiteral("CREATE TABLE guardada(x int)"));
    ASSERT_TRUE(r.conectou && r.erro.isEmpty()) << qPrintable(r.erro);
    const QString inicio = Consulta(s, senha, QStringLiteral("SELECT pg_postmaster_start_time()")).valor;

    {
        // A second launcher on a running server does nothing, and does not stop it on leaving.
        ServidorLocal outro(pasta, senha);
        ASSERT_TRUE(outro.Inicia(&erro)) << qPrintable(erro);
        ASSERT_TRUE(s.Inicia(&erro)) << qPrintable(erro);
    }
    EXPECT_TRUE(s.EmExecucao());
    EXPECT_EQ(Consulta(s, senha, QStringLiteral("SELECT pg_postmaster_start_time()")).valor, inicio);

    ASSERT_TRUE(s.Para(&erro)) << qPrintable(erro);
    EXPECT_FALSE(s.EmExecucao());
    EXPECT_FALSE(Consulta(s, senha, QStringLiteral("SELECT 1")).conectou);
    EXPECT_TRUE(s.Para(&erro)) << qPrintable(erro); // stopping a stopped server is no error

    // Started again: no new initdb, the data is there.
    ASSERT_TRUE(s.Inicia(&erro)) << qPrintable(erro);
    r = Consulta(s, senha, QStringLiteral("SELECT to_regclass('guardada')::text"));
    ASSERT_TRUE(r.conectou) << qPrintable(r.erro);
    EXPECT_EQ(r.valor, QStringLiteral("guardada"));
    ASSERT_TRUE(s.Para(&erro)) << qPrintable(erro);
}

// A folder whose socket path would not fit a Unix socket gets a private socket folder under
// /tmp; the launcher that started the server stops it when it goes.
TEST(ServidorLocal, PastaLongaUsaSocketEmTmpEParaAoSair)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(raiz.path()).constData(), 0711), 0);
    QString pasta = raiz.path();
    while (QFile::encodeName(pasta).size() < 120)
        pasta += QStringLiteral("/pasta-de-nome-comprido");
    const QString senha = QStringLiteral("outra senha");
    QString erro;
    QString socket;
    {
        ServidorLocal s(pasta, senha);
        ParametrosDeTeste(s);
        ASSERT_TRUE(s.Inicia(&erro)) << qPrintable(erro);
        socket = s.PastaSocket();
        EXPECT_TRUE(socket.startsWith(QStringLiteral("/tmp/"))) << qPrintable(socket);
        EXPECT_LE(QFile::encodeName(socket + QStringLiteral("/.s.PGSQL.5432")).size(), 107);
        EXPECT_EQ(Modo(socket), 0700);
        const Resposta r = Consulta(s, senha, QStringLiteral("SELECT current_setting('unix_socket_directories')"));
        ASSERT_TRUE(r.conectou) << qPrintable(r.erro);
        EXPECT_EQ(r.valor, socket);
    }
    ServidorLocal depois(pasta, senha);
    EXPECT_EQ(depois.PastaSocket(), socket); // the same folder names the same socket
    EXPECT_FALSE(depois.EmExecucao());
    QDir(socket).removeRecursively();
}

// After a launcher was killed its server keeps running: the next launcher of the folder takes
// it over and stops it when it goes, while a second launcher beside a live one leaves it alone.
// What a kill during initdb leaves (the password file in clear, an unfinished cluster) is
// removed at the next start.
TEST(ServidorLocal, ServidorDeLancadorMortoETomadoEParadoNaSaida)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(raiz.path()).constData(), 0711), 0);
    const QString pasta = raiz.path() + QStringLiteral("/Banco de Dados");
    const QString senha = QStringLiteral("senha");
    ASSERT_TRUE(QDir().mkpath(pasta + QStringLiteral("/dados.novo/base")));
    {
        QFile sobra(pasta + QStringLiteral("/.senha-Ab12Cd"));
        ASSERT_TRUE(sobra.open(QIODevice::WriteOnly));
        sobra.write("senha em claro\n");
    }
    QString erro;
    {
        // started by a launcher that does not stop it: the state a kill leaves
        ServidorLocal primeiro(pasta, senha);
        ParametrosDeTeste(primeiro);
        primeiro.DefinePararAoSair(false);
        ASSERT_TRUE(primeiro.Inicia(&erro)) << qPrintable(erro);
    }
    ASSERT_TRUE(ServidorLocal(pasta, senha).EmExecucao());
    EXPECT_TRUE(QDir(pasta).entryList({QStringLiteral(".senha-*")}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("/dados.novo")));

    // a launcher killed while holding the folder: its lock stays behind with a dead process
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        QLockFile trava(pasta + QStringLiteral("/.lancador.lock"));
        trava.tryLock(0);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(QFileInfo::exists(pasta + QStringLiteral("/.lancador.lock")));

    {
        ServidorLocal herdeiro(pasta, senha);
        ASSERT_TRUE(herdeiro.Inicia(&erro)) << qPrintable(erro);
        {
            ServidorLocal vizinho(pasta, senha);
            ASSERT_TRUE(vizinho.Inicia(&erro)) << qPrintable(erro);
        }
        EXPECT_TRUE(herdeiro.EmExecucao()) << "o segundo lançador não pára o servidor do primeiro";
    }
    EXPECT_FALSE(ServidorLocal(pasta, senha).EmExecucao()) << "quem tomou o servidor o pára ao sair";

    // a termination request stops every server the process would stop on leaving
    ServidorLocal outro(pasta, senha);
    ParametrosDeTeste(outro);
    ASSERT_TRUE(outro.Inicia(&erro)) << qPrintable(erro);
    // asking whether the server runs never tries a login, whatever the environment holds
    qputenv("PGPASSWORD", "falsa");
    qputenv("PGUSER", "root");
    EXPECT_TRUE(ServidorLocal(pasta, senha).EmExecucao());
    qunsetenv("PGPASSWORD");
    qunsetenv("PGUSER");
    {
        QFile log(pasta + QStringLiteral("/servidor.log"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_FALSE(log.readAll().contains("authentication failed"));
    }

    ServidorLocal::ParaServidoresDoProcesso();
    EXPECT_FALSE(outro.EmExecucao());
}

// The kept password lost, the cluster stays: a new one is given to it (the server stopped or
// still running) and only the new one logs in, on the data it kept.
TEST(ServidorLocal, SenhaPerdidaEhRedefinidaNoClusterExistente)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(raiz.path()).constData(), 0711), 0);
    const QString pasta = raiz.path() + QStringLiteral("/Banco de Dados");
    const QString antiga = ServidorLocal::GeraSenha();
    QString erro;
    {
        ServidorLocal s(pasta, antiga);
        ParametrosDeTeste(s);
        EXPECT_FALSE(s.ClusterExiste());
        ASSERT_TRUE(s.Inicia(&erro)) << qPrintable(erro);
        ASSERT_TRUE(Consulta(s, antiga, QStringLiteral("CREATE TABLE guardada(x int)")).conectou);
    }
    struct Caso {
        const char* nome;
        bool emExecucao; // the server left running when the password is given
    };
    const Caso casos[] = {{"parado", false}, {"em execução", true}};
    QString anterior = antiga;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nova = ServidorLocal::GeraSenha();
        ServidorLocal s(pasta, nova);
        ParametrosDeTeste(s);
        ASSERT_TRUE(s.ClusterExiste());
        if (c.emExecucao) {
            ServidorLocal outro(pasta, anterior);
            ParametrosDeTeste(outro);
            outro.DefinePararAoSair(false);
            ASSERT_TRUE(outro.Inicia(&erro)) << qPrintable(erro);
        }
        ASSERT_TRUE(s.RedefineSenha(&erro)) << qPrintable(erro);
        ASSERT_TRUE(s.Inicia(&erro)) << qPrintable(erro);
        const Resposta r = Consulta(s, nova, QStringLiteral("SELECT count(*) FROM guardada"));
        EXPECT_TRUE(r.conectou) << qPrintable(r.erro);
        EXPECT_EQ(r.valor, QStringLiteral("0"));
        EXPECT_FALSE(Consulta(s, anterior, QStringLiteral("SELECT 1")).conectou);
        anterior = nova;
    }
}
