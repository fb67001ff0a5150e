/*
 * Runs a private PostgreSQL server for one folder: finds the installed programs, creates the
 * cluster on first use, writes its settings, and starts, probes and stops it through a Unix socket
 * only. Inicia drives the whole path: folder ownership, launcher lock, clean-up, probe, cluster,
 * configuration, socket folder, then pg_ctl. External programs go through Executa, which changes
 * to the postgres account when the process is root, because the server refuses to run as root.
 * Objects that must stop their server are kept in a process-wide registry guarded by a mutex, so
 * both the destructor and a termination request can stop it.
 */
#include "core/dados/ServidorLocal.h"

#include <QRandomGenerator>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPortaPadrao = 5432;
// sun_path holds 108 bytes with the final NUL; the server refuses longer socket paths.
constexpr int kMaximoCaminhoSocket = 107;
const char* const kArquivoParametros = "servidor_local.conf";
const char* const kArquivoLog = "servidor.log";
// 10 MiB. Inicia checks this only before it starts the server, so a log can grow past it while the
// server runs.
constexpr qint64 kTamanhoMaximoLog = 10 * 1024 * 1024;

// Test existe before using the ids: when it is false they are 0, which is root.
struct UsuarioSistema {
    bool existe = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

UsuarioSistema UsuarioPostgres()
{
    UsuarioSistema u;
    // getpwnam returns a pointer to static storage that a later lookup may overwrite, so the ids
    // are copied out at once.
    if (const passwd* pw = ::getpwnam("postgres")) {
        u.existe = true;
        u.uid = pw->pw_uid;
        u.gid = pw->pw_gid;
    }
    return u;
}

// Reads the owner with lstat, so a symbolic link reports its own owner and not its target's. On
// failure *uid is left untouched; PreparaPasta relies on this by giving each variable a meaningful
// starting value.
bool Dono(const QString& caminho, uid_t* uid)
{
    struct stat st;
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        return false;
    *uid = st.st_uid;
    return true;
}

// A value in postgresql.conf syntax: single-quoted, quotes doubled, backslashes escaped.
QString ValorConf(const QString& valor)
{
    // For example, the value it's C:\x becomes 'it''s C:\\x', which the server reads back as the
    // original text.
    QString v = valor;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') % v % QLatin1Char('\'');
}

// Parameter names are written to the configuration without quotes, so a space, quote or line break
// in one could add or alter a setting. Names such as work_mem or extension.setting pass.
bool NomeParametroValido(const QString& nome)
{
    // all_of is true for an empty range, so an empty name needs its own test.
    if (nome.isEmpty())
        return false;
    return std::all_of(nome.begin(), nome.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('.');
    });
}

// Searches fixed system folders instead of PATH, which for some sessions lacks the sbin folders.
// The result is empty when the program is absent, and Executa reports that.
QString ProgramaRunuser()
{
    return QStandardPaths::findExecutable(
        QStringLiteral("runuser"),
        {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
}

} // namespace

namespace {
// The objects that will stop their server on leaving, for a termination request that ends the
// process before they unwind.
std::mutex& TravaRegistro()
{
    // A static inside a function is built on first use, so the registry and its mutex work
    // whatever the order in which other static objects are initialised.
    static std::mutex m;
    return m;
}
// Holds plain pointers that own nothing; touch it only with TravaRegistro locked. An object must
// leave it before it is destroyed, which the destructor does through DefineIniciou(false).
std::vector<ServidorLocal*>& Registro()
{
    static std::vector<ServidorLocal*> r;
    return r;
}
// The lock file lives in the cluster's parent folder, beside dados, so it can be taken before any
// cluster exists.
const char* const kArquivoPosse = ".lancador.lock";
const char* const kSufixoNovo = ".novo";
} // namespace

// The folder is made absolute and normalised once, so a later change of working directory does not
// move the cluster, and PastaSocket hashes the same text for /a/b and /a/x/../b.
ServidorLocal::ServidorLocal(QString pasta, QString senhaSuperusuario)
    : m_pasta(QDir::cleanPath(QDir(pasta).absolutePath())), m_senha(std::move(senhaSuperusuario))
{}

ServidorLocal::~ServidorLocal()
{
    // Must be read before DefineIniciou(false), which clears m_iniciou.
    const bool parar = m_iniciou && m_pararAoSair;
    // Leaves the registry before stopping, so a termination request does not call Para on an
    // object that is being destroyed. If one is already running, this waits for its mutex.
    DefineIniciou(false);
    if (parar)
        Para();
    // Released last: while the server is still shutting down, another launcher must not take the
    // folder for abandoned.
    LiberaPosse();
}

// Sets the flag and brings the registry into line with it. The object is registered only when it
// both started (or adopted) the server and has to stop it on leaving.
void ServidorLocal::DefineIniciou(bool iniciou)
{
    m_iniciou = iniciou;
    std::lock_guard<std::mutex> trava(TravaRegistro());
    auto& r = Registro();
    // Erasing first keeps at most one entry per object, even when this is called with true twice.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    if (iniciou && m_pararAoSair)
        r.push_back(this);
}

// Stops the registered servers one after another with the registry locked throughout, so no object
// can be added or destroyed meanwhile. A server that fails to stop does not keep the next ones
// from being tried.
void ServidorLocal::ParaServidoresDoProcesso()
{
    std::lock_guard<std::mutex> trava(TravaRegistro());
    for (ServidorLocal* s : Registro())
        s->Para();
    Registro().clear();
}

// Tries to become the launcher responsible for this folder, without waiting. Calling it again
// while the lock is held succeeds. False means that the lock could not be taken, and Inicia then
// neither cleans up nor adopts a running server.
bool ServidorLocal::TomaPosse()
{
    if (m_posse && m_posse->isLocked())
        return true;
    m_posse = std::make_unique<QLockFile>(m_pasta + QLatin1Char('/') + QLatin1String(kArquivoPosse));
    // Only a live launcher keeps it: the lock of a killed one is stale at once.
    m_posse->setStaleLockTime(0);
    if (m_posse->tryLock(0))
        return true;
    // Dropping the object keeps the rule that a non-null m_posse left by this method is a lock
    // actually held.
    m_posse.reset();
    return false;
}

void ServidorLocal::LiberaPosse()
{
    if (m_posse)
        m_posse->unlock();
    m_posse.reset();
}

// Call only while holding the lock: another launcher could be in the middle of CriaCluster, and
// this would delete its password file and its half-made cluster.
void ServidorLocal::RemoveSobras()
{
    // initdb's password file holds the superuser password in clear.
    const QStringList senhas = QDir(m_pasta).entryList({QStringLiteral(".senha-*")}, QDir::Files | QDir::Hidden);
    for (const QString& a : senhas)
        QFile::remove(m_pasta + QLatin1Char('/') + a);
    QDir novo(PastaDados() + QLatin1String(kSufixoNovo));
    if (novo.exists())
        novo.removeRecursively();
}

QString ServidorLocal::DiretorioBinarios()
{
    // Looked up once per process; a PostgreSQL installed afterwards is not seen until the program
    // restarts, even if the first search found nothing.
    static const QString diretorio = [] {
        QDir raiz(QStringLiteral("/usr/lib/postgresql"));
        QStringList versoes = raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Newest first, compared as numbers: 15 comes before 9.6, which a text comparison would
        // reverse. Names that are not numbers count as 0 and go last.
        std::sort(versoes.begin(), versoes.end(),
                  [](const QString& a, const QString& b) { return a.toDouble() > b.toDouble(); });
        for (const QString& v : versoes) {
            const QString bin = raiz.filePath(v + QStringLiteral("/bin"));
            // Both programs are required, since a folder left with only part of the server tools
            // could not create a cluster.
            if (QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable()
                && QFileInfo(bin + QStringLiteral("/initdb")).isExecutable())
                return bin;
        }
        const QString noPath = QStandardPaths::findExecutable(QStringLiteral("pg_ctl"));
        // The pg_ctl in PATH may be a symbolic link; the other programs are expected beside the
        // real file, so the link is resolved before taking its folder.
        if (!noPath.isEmpty())
            return QFileInfo(QFileInfo(noPath).canonicalFilePath()).absolutePath();
        return QString();
    }();
    return diretorio;
}

QString ServidorLocal::PastaDados() const
{
    return m_pasta + QStringLiteral("/dados");
}

// The port only names the socket file, as TCP is turned off. A value that is not a number from 1
// to 65535, such as 70000, falls back to 5432 without an error.
int ServidorLocal::Porta() const
{
    for (const auto& p : m_parametros) {
        if (p.first.compare(QLatin1String("port"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int porta = p.second.toInt(&ok);
            if (ok && porta > 0 && porta < 65536)
                return porta;
        }
    }
    return kPortaPadrao;
}

QString ServidorLocal::PastaSocket() const
{
    // The length is measured in encoded bytes, so an accented letter in UTF-8 counts as two. With
    // port 5432 the suffix takes 14 bytes: a folder of 93 bytes gives 107 and is used, one of 94
    // goes to /tmp. A longer port number can therefore change the folder too.
    const QString socket = m_pasta + QStringLiteral("/.s.PGSQL.") + QString::number(Porta());
    if (QFile::encodeName(socket).size() <= kMaximoCaminhoSocket)
        return m_pasta;
    // The folder's path is too long for a Unix socket: use a private folder under /tmp, one per
    // server user and cluster folder (a short hash of the path keeps clusters apart).
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(m_pasta), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("/tmp/tornavo-pg-%1-%2").arg(UidServidor()).arg(QString::fromLatin1(hash.left(12)));
}

// Replaces an existing entry whatever its case, so each name occurs once. It changes only the list
// in memory; the server sees the value when GravaConfiguracao has written it and the server starts
// afterwards.
void ServidorLocal::DefineParametro(const QString& nome, const QString& valor)
{
    for (auto& p : m_parametros) {
        if (p.first.compare(nome, Qt::CaseInsensitive) == 0) {
            p.second = valor;
            return;
        }
    }
    m_parametros.append({nome, valor});
}

bool ServidorLocal::ComoRoot() const
{
    return ::geteuid() == 0;
}

// The account the server runs under: postgres when the process is root and that account exists,
// otherwise the process's own user.
unsigned ServidorLocal::UidServidor() const
{
    if (ComoRoot()) {
        const UsuarioSistema pg = UsuarioPostgres();
        if (pg.existe)
            return pg.uid;
    }
    return ::geteuid();
}

// Runs a program to its end and returns its exit code with standard output and error merged in
// saida, so callers can put the cause in their message. It blocks the calling thread for up to
// timeoutMs, plus the waits for starting and killing. comoServidor matters only when the process
// is root.
ServidorLocal::Resultado ServidorLocal::Executa(const QString& programa, const QStringList& argumentos, int timeoutMs,
                                                bool comoServidor, const QByteArray& entrada) const
{
    Resultado r;
    QProcess p;
    QString executavel = programa;
    QStringList args = argumentos;
    if (comoServidor && ComoRoot()) {
        executavel = ProgramaRunuser();
        if (executavel.isEmpty()) {
            r.saida = QStringLiteral("O programa runuser não foi encontrado.");
            return r;
        }
        // The -- ends runuser's own options, so arguments such as -D reach the program: initdb -D
        // x becomes runuser -u postgres -- initdb -D x.
        args = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), programa}
            + argumentos;
    }
    // PGDATA in the environment rather than -D: pg_ctl hands -D to a shell command line, and the
    // folder's name is not ours to trust there.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PGDATA"), PastaDados());
    // The probe must never log in: a password or user of the caller's environment would make it
    // try one (an authentication failure in the server's log at every start).
    for (const char* v : {"PGPASSWORD", "PGUSER", "PGDATABASE", "PGSERVICE", "PGSERVICEFILE", "PGHOST", "PGPORT"})
        ambiente.remove(QString::fromLatin1(v));
    ambiente.insert(QStringLiteral("PGPASSFILE"), QProcess::nullDevice());
    p.setProcessEnvironment(ambiente);
    // pg_ctl gets the log's name relative to this folder. A missing folder is skipped because
    // QProcess would fail to start in it.
    if (QFileInfo(m_pasta).isDir())
        p.setWorkingDirectory(m_pasta);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Without input the program gets the null device, so one that reads standard input sees its
    // end at once instead of waiting.
    if (entrada.isEmpty())
        p.setStandardInputFile(QProcess::nullDevice());
    p.start(executavel, args);
    if (!p.waitForStarted(10000)) {
        r.saida = QStringLiteral("Não foi possível executar %1: %2").arg(executavel, p.errorString());
        return r;
    }
    if (!entrada.isEmpty()) {
        p.write(entrada);
        // Closing the channel sends end of input, which is what makes the single-user server in
        // RedefineSenha finish.
        p.closeWriteChannel();
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        r.saida = QString::fromLocal8Bit(p.readAll())
            + QStringLiteral("\n%1 não terminou em %2 s.").arg(programa).arg(timeoutMs / 1000);
        return r;
    }
    r.saida = QString::fromLocal8Bit(p.readAll()).trimmed();
    // After a crash exitCode means nothing, so -1 makes the callers' test for 0 fail.
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// Does nothing unless the process is root; otherwise files it creates already belong to the
// server's user. Whatever root creates for the server has to pass through here, or postgres could
// not read it.
bool ServidorLocal::EntregaAoServidor(const QString& caminho, QString* erro) const
{
    if (!ComoRoot())
        return true;
    const UsuarioSistema pg = UsuarioPostgres();
    // lchown changes a symbolic link itself and not the file it points to, so a link inside the
    // folder does not give away something outside it.
    if (::lchown(QFile::encodeName(caminho).constData(), pg.uid, pg.gid) != 0) {
        if (erro)
            *erro = QStringLiteral("Não foi possível passar %1 ao usuário postgres: %2")
                        .arg(caminho, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

// Must come before TomaPosse and the other steps, as they need the folder to exist. As root it
// also hands the folder to postgres and checks that postgres can reach it.
bool ServidorLocal::PreparaPasta(QString* erro)
{
    if (!QDir().mkpath(m_pasta)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível criar a pasta do banco de dados %1.").arg(m_pasta);
        return false;
    }
    ::chmod(QFile::encodeName(m_pasta).constData(), 0700);
    if (!ComoRoot())
        return true;

    const UsuarioSistema pg = UsuarioPostgres();
    if (!pg.existe) {
        if (erro)
            *erro = QStringLiteral("O usuário postgres do sistema não existe; o servidor do banco "
                                   "não roda como root. Instale o pacote postgresql-15.");
        return false;
    }
    // The folder belongs to the server user; hand over everything when it does not yet
    // (first start, or a cluster made by another user).
    uid_t donoPasta = 0, donoDados = pg.uid;
    Dono(m_pasta, &donoPasta);
    Dono(PastaDados(), &donoDados);
    // donoDados starts as the postgres id, so a cluster that does not exist yet is no reason for
    // the handover. Only these two owners are compared, which avoids walking the whole cluster at
    // every start.
    if (donoPasta != pg.uid || donoDados != pg.uid) {
        if (!EntregaAoServidor(m_pasta, erro))
            return false;
        QDirIterator it(m_pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            if (!EntregaAoServidor(it.next(), erro))
                return false;
        }
    }
    // Run as postgres because root passes nearly every permission check. It catches a parent
    // folder that postgres cannot cross, for example one of root with mode 0700, which changing
    // the owner of m_pasta does not cure.
    const Resultado acesso = Executa(
        QStringLiteral("/usr/bin/test"),
        {QStringLiteral("-x"), m_pasta, QStringLiteral("-a"), QStringLiteral("-w"), m_pasta}, 10000, true);
    if (acesso.codigo != 0) {
        if (erro)
            *erro = QStringLiteral("O usuário postgres não consegue entrar na pasta %1 (o servidor "
                                   "do banco não roda como root). Permita a passagem (x) nas pastas "
                                   "acima dela ou use uma pasta do programa fora delas.")
                        .arg(m_pasta);
        return false;
    }
    return true;
}

// Has work to do only when PastaSocket had to choose a folder under /tmp. The server does not
// create its socket folder, so this must run before pg_ctl.
bool ServidorLocal::PreparaPastaSocket(QString* erro)
{
    const QString pasta = PastaSocket();
    if (pasta == m_pasta)
        return true;
    const QByteArray c = QFile::encodeName(pasta);
    // An existing folder is normal, left by an earlier start; the checks below decide whether it
    // can be used.
    if (::mkdir(c.constData(), 0700) != 0 && errno != EEXIST) {
        if (erro)
            *erro = QStringLiteral("Não foi possível criar a pasta do socket %1: %2")
                        .arg(pasta, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat st;
    // A folder just made by root belongs to root and is handed to postgres. lstat does not follow
    // links, so a symbolic link fails the S_ISDIR test.
    if (::lstat(c.constData(), &st) == 0 && S_ISDIR(st.st_mode) && ComoRoot() && st.st_uid == 0) {
        if (!EntregaAoServidor(pasta, erro))
            return false;
        ::lstat(c.constData(), &st);
    }
    // /tmp is shared: use the folder only when it is a real folder of the server user, closed to
    // everyone else.
    if (::lstat(c.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != UidServidor()
        || (st.st_mode & 077) != 0) {
        if (erro)
            *erro = QStringLiteral("A pasta do socket %1 não pertence ao usuário do servidor ou está "
                                   "aberta a outros usuários.")
                        .arg(pasta);
        return false;
    }
    return true;
}

// Builds a new cluster with initdb under a temporary name and renames it. Inicia calls it only
// when PG_VERSION is missing, and the postgres account must already be able to enter m_pasta.
bool ServidorLocal::CriaCluster(QString* erro)
{
    if (m_senha.isEmpty()) {
        if (erro)
            *erro = QStringLiteral("A senha do superusuário do banco não foi definida.");
        return false;
    }
    // The password goes to initdb in a file of the server user only, removed right after.
    QTemporaryFile arquivoSenha(m_pasta + QStringLiteral("/.senha-XXXXXX"));
    if (!arquivoSenha.open()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível criar o arquivo temporário da senha em %1.").arg(m_pasta);
        return false;
    }
    arquivoSenha.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    arquivoSenha.write(m_senha.toUtf8() + '\n');
    // initdb opens the file by name in another process, so the buffered text has to be written out
    // first.
    arquivoSenha.flush();
    // On an early return the QTemporaryFile destructor deletes the password file.
    if (!EntregaAoServidor(arquivoSenha.fileName(), erro))
        return false;

    // Made beside the final folder and renamed when complete: a cluster that initdb did not
    // finish is never taken for one.
    const QString novo = PastaDados() + QLatin1String(kSufixoNovo);
    QDir(novo).removeRecursively();
    // -D is given here because Executa's PGDATA names the final folder, not the temporary one.
    // Local connections need the password and network ones are rejected.
    QStringList args{QStringLiteral("-D"),
                     novo,
                     QStringLiteral("-U"),
                     Superusuario(),
                     QStringLiteral("--encoding=UTF8"),
                     QStringLiteral("--locale=C.UTF-8"),
                     QStringLiteral("--auth-local=scram-sha-256"),
                     QStringLiteral("--auth-host=reject"),
                     QStringLiteral("--pwfile=") + arquivoSenha.fileName(),
                     QStringLiteral("--no-instructions")};
    // A cluster that runs without fsync (tests) gains nothing from initdb's final sync.
    for (const auto& p : m_parametros) {
        if (p.first.compare(QLatin1String("fsync"), Qt::CaseInsensitive) == 0
            && p.second.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0)
            args << QStringLiteral("--no-sync");
    }
    const Resultado r = Executa(DiretorioBinarios() + QStringLiteral("/initdb"), args, 300000, true);
    arquivoSenha.remove();
    // The rename runs only if initdb succeeded, and stays inside one parent folder, so dados
    // appears complete or not at all.
    if (r.codigo != 0 || !QDir().rename(novo, PastaDados())) {
        if (erro)
            *erro = QStringLiteral("Não foi possível criar o banco de dados em %1:\n%2").arg(PastaDados(), r.saida);
        QDir(novo).removeRecursively();
        return false;
    }
    return true;
}

// Writes the program's settings into a file of their own and leaves the rest of postgresql.conf as
// it is. The server reads them when it starts, so this runs before a start and before the
// single-user run.
bool ServidorLocal::GravaConfiguracao(QString* erro)
{
    // postgresql.conf includes our file once; the file is rewritten at every start.
    const QString inclusao = QStringLiteral("include_if_exists = '%1'").arg(QLatin1String(kArquivoParametros));
    QFile conf(PastaDados() + QStringLiteral("/postgresql.conf"));
    if (!conf.open(QIODevice::ReadWrite | QIODevice::Text)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível abrir %1.").arg(conf.fileName());
        return false;
    }
    const QString atual = QString::fromUtf8(conf.readAll());
    if (!atual.contains(inclusao)) {
        // Added at the end because the last occurrence of a setting wins, so the program's values
        // override those above. The relative name is resolved against the folder of
        // postgresql.conf.
        conf.seek(conf.size());
        conf.write(
            QStringLiteral("\n# Settings of the program, rewritten at each start.\n%1\n").arg(inclusao).toUtf8());
    }
    conf.close();

    // An empty listen_addresses opens no TCP port; the socket is the only way in.
    QString texto = QStringLiteral("listen_addresses = ''\n")
        + QStringLiteral("unix_socket_directories = %1\n").arg(ValorConf(PastaSocket()))
        + QStringLiteral("port = %1\n").arg(Porta());
    for (const auto& p : m_parametros) {
        if (!NomeParametroValido(p.first)) {
            if (erro)
                *erro = QStringLiteral("Nome de parâmetro do servidor inválido: %1").arg(p.first);
            // Returning here leaves the previous settings file untouched, as nothing has been
            // written to it yet.
            return false;
        }
        const QString nome = p.first.toLower();
        // These three were written above from checked values. Repeating them here would let the
        // raw value win, for example a port of 70000 that Porta had replaced by 5432.
        if (nome == QLatin1String("port") || nome == QLatin1String("listen_addresses")
            || nome == QLatin1String("unix_socket_directories"))
            continue;
        texto += nome + QStringLiteral(" = ") + ValorConf(p.second) + QLatin1Char('\n');
    }
    const QString caminho = PastaDados() + QLatin1Char('/') + QLatin1String(kArquivoParametros);
    // QSaveFile replaces the old file only on commit, so an interrupted write leaves the previous
    // settings whole. The replacement is a new file, hence permissions and owner are set again
    // each time.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(texto.toUtf8()) < 0 || !arquivo.commit()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar %1.").arg(caminho);
        return false;
    }
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return EntregaAoServidor(caminho, erro);
}

// The last 20 lines found in the final 8 KiB, for the error message of Inicia. The first line may
// be cut where the reading began; the result is empty if the log cannot be opened.
QString ServidorLocal::FinalDoLog() const
{
    QFile log(m_pasta + QLatin1Char('/') + QLatin1String(kArquivoLog));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    if (log.size() > 8192)
        log.seek(log.size() - 8192);
    QStringList linhas = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty())
        linhas.removeLast();
    if (linhas.size() > 20)
        linhas = linhas.mid(linhas.size() - 20);
    return linhas.join(QLatin1Char('\n'));
}

// True only when the server accepts connections; one still starting up or shutting down counts as
// not running. No login takes place, so no password is needed.
bool ServidorLocal::EmExecucao() const
{
    const QString pasta = PastaSocket();
    // A cheap test that spares a process when there is no socket. A file left by a crash passes
    // it, and pg_isready then gives the real answer.
    if (!QFile::exists(pasta + QStringLiteral("/.s.PGSQL.") + QString::number(Porta())))
        return false;
    const Resultado r = Executa(DiretorioBinarios() + QStringLiteral("/pg_isready"),
                                {QStringLiteral("-q"), QStringLiteral("-h"), pasta, QStringLiteral("-p"),
                                 QString::number(Porta()), QStringLiteral("-U"), Superusuario(), QStringLiteral("-d"),
                                 QStringLiteral("postgres"), QStringLiteral("-t"), QStringLiteral("5")},
                                15000, false);
    return r.codigo == 0;
}

// Succeeds when the server is ready, whether started here or found running. The order matters: the
// lock before the clean-up, the cluster before its configuration, and everything before pg_ctl.
bool ServidorLocal::Inicia(QString* erro)
{
    if (DiretorioBinarios().isEmpty()) {
        if (erro)
            *erro = QStringLiteral("Os programas do PostgreSQL não foram encontrados "
                                   "(/usr/lib/postgresql/*/bin). Instale o pacote postgresql-15.");
        return false;
    }
    if (!PreparaPasta(erro))
        return false;
    // No live launcher holds the folder: what a killed one left is ours to clean up, and a
    // server it left running is ours to stop.
    const bool dono = TomaPosse();
    if (dono)
        RemoveSobras();
    // A server already running keeps the settings it started with, since this returns before
    // GravaConfiguracao. It is adopted, to be stopped on leaving, only if this object holds the
    // lock and must stop its server; otherwise the lock is given back.
    if (EmExecucao()) {
        if (dono && m_pararAoSair)
            DefineIniciou(true);
        else
            LiberaPosse();
        return true;
    }
    if (!QFile::exists(PastaDados() + QStringLiteral("/PG_VERSION")) && !CriaCluster(erro))
        return false;
    if (!GravaConfiguracao(erro) || !PreparaPastaSocket(erro))
        return false;

    const QString log = m_pasta + QLatin1Char('/') + QLatin1String(kArquivoLog);
    // Done while the server is down, because a running one would go on writing to the renamed
    // file. One old log is kept, and it is removed first because QFile::rename does not overwrite.
    // A missing log has size 0.
    if (QFileInfo(log).size() > kTamanhoMaximoLog) {
        QFile::remove(log + QStringLiteral(".1"));
        QFile::rename(log, log + QStringLiteral(".1"));
    }
    // The log is named relative to the folder (the working directory): pg_ctl puts it in a shell
    // command line.
    const Resultado r = Executa(DiretorioBinarios() + QStringLiteral("/pg_ctl"),
                                {QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-t"),
                                 QStringLiteral("60"), QStringLiteral("-l"), QLatin1String(kArquivoLog)},
                                90000, true);
    bool pronto = r.codigo == 0;
    // Another launcher may have started the same cluster a moment earlier.
    if (!pronto && EmExecucao()) {
        // The server belongs to the launcher that holds the lock, so this object does not register
        // itself to stop it.
        if (!dono)
            return true;
        DefineIniciou(true);
        return true;
    }
    // pg_ctl's success is confirmed through the socket the program will use. There are 50 pauses
    // of 100 ms, about 5 s plus the time of the probes, before the start counts as failed.
    for (int i = 0; pronto && !EmExecucao(); ++i) {
        if (i == 50)
            pronto = false;
        else
            QThread::msleep(100);
    }
    if (!pronto) {
        if (erro)
            *erro = QStringLiteral("Não foi possível iniciar o servidor do banco de dados em %1.\n%2\n"
                                   "Final de %3:\n%4")
                        .arg(PastaDados(), r.saida, log, FinalDoLog());
        return false;
    }
    DefineIniciou(true);
    return true;
}

bool ServidorLocal::ClusterExiste() const
{
    return QFile::exists(PastaDados() + QStringLiteral("/PG_VERSION"));
}

// Sets the superuser's password to m_senha without knowing the old one, through PostgreSQL's
// single-user mode, which asks for none. The server is left stopped, so Inicia has to be called
// afterwards.
bool ServidorLocal::RedefineSenha(QString* erro)
{
    // Only letters and digits (GeraSenha), so the literal needs no escaping.
    static const QRegularExpression kSoLetrasDigitos(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!kSoLetrasDigitos.match(m_senha).hasMatch()) {
        if (erro)
            *erro = QStringLiteral("A nova senha do superusuário do banco não é válida.");
        return false;
    }
    // Single-user mode needs the data folder to itself, so a running server is stopped first and
    // its clients lose their connections.
    if (EmExecucao() && !Para(erro))
        return false;
    if (!GravaConfiguracao(erro))
        return false;
    const QByteArray comando = "ALTER ROLE " + Superusuario().toUtf8() + " PASSWORD '" + m_senha.toUtf8() + "';\n";
    const Resultado r = Executa(DiretorioBinarios() + QStringLiteral("/postgres"),
                                {QStringLiteral("--single"), QStringLiteral("postgres")}, 120000, true, comando);
    // The single-user server can report a failed statement and still exit with 0, so its output is
    // searched as well.
    if (r.codigo != 0 || r.saida.contains(QLatin1String("ERROR"))) {
        if (erro)
            *erro = QStringLiteral("Não foi possível refazer o acesso ao banco de dados em %1:\n%2")
                        .arg(PastaDados(), r.saida);
        return false;
    }
    return true;
}

// Stops the server whoever started it; without postmaster.pid there is nothing to stop and it
// succeeds.
bool ServidorLocal::Para(QString* erro)
{
    const QString pid = PastaDados() + QStringLiteral("/postmaster.pid");
    if (!QFile::exists(pid)) {
        // Set directly and not through DefineIniciou: ParaServidoresDoProcesso calls this with the
        // registry's mutex held, and locking it again would deadlock.
        m_iniciou = false;
        return true;
    }
    // Fast mode disconnects clients and rolls back their open transactions instead of waiting for
    // them. pg_ctl gives up after 60 s, before the 90 s at which Executa would kill it, so its own
    // message is kept.
    const Resultado r = Executa(DiretorioBinarios() + QStringLiteral("/pg_ctl"),
                                {QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast"),
                                 QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60")},
                                90000, true);
    // A stale postmaster.pid after a crash makes pg_ctl fail although nothing runs.
    if (r.codigo != 0 && EmExecucao()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível parar o servidor do banco de dados em %1.\n%2")
                        .arg(PastaDados(), r.saida);
        return false;
    }
    m_iniciou = false;
    return true;
}

// Draws each character from the system's secure random source. The alphabet stays within letters
// and digits because RedefineSenha puts the password in an SQL literal unescaped and refuses
// anything else. A length of 0 or less gives an empty text, which CriaCluster rejects.
QString ServidorLocal::GeraSenha(int tamanho)
{
    // sizeof counts the final NUL, so 1 is subtracted below: 62 characters, indexes 0 to 61.
    static const char caracteres[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString senha;
    for (int i = 0; i < tamanho; ++i)
        senha += QLatin1Char(caracteres[QRandomGenerator::system()->bounded(int(sizeof(caracteres) - 1))]);
    return senha;
}
