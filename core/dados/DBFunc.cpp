// Connection, commands, reads and the failure protocol of the data-access object.
#include "core/dados/DBFunc.h"
#include "core/dados/TiposDados.h"

#include "core/base/ArquivoIni.h"
#include "core/base/ConfiguracaoInstalacao.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/MensagemRestricao.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/base/XArrayDB.h"
#include "core/dados/CompatSqlite.h"
#include "core/dados/PainelStatus.h"
#include "core/dados/PostgresNativo.h"
#include "core/dados/SegredosSql.h"
#include "core/dados/ServicoObjetosBanco.h"
#include "core/dados/SqliteNativo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <atomic>

namespace {
// Numbers the connections of the process. Qt's connection names are shared by the whole process,
// so each DBFunc needs its own, and the atomic increment keeps two objects built at the same
// moment from getting the same number.
std::atomic<int> g_proximaConexao{1};

// The connection behind a failure without a server code is gone.
bool PQstatusPerdido(QSqlDatabase& db)
{
    // ExecutaLote asks this only when an error came without an SQLSTATE. If even this statement
    // fails, the error is marked as a connection error, which ErroSemInstrucao turns into E_FAIL.
    QSqlQuery q(db);
    return !q.exec(QStringLiteral("SELECT 1"));
}

const QString kSeparador = QString(139, QLatin1Char('-'));

// 40P01 is PostgreSQL's detected deadlock and 40001 its serialization failure; SQLITE_BUSY is the
// state ErroSemInstrucao gives to SQLite's codes 5 and 6. In these cases the same work may succeed
// when it is run again, which is what Protegido does.
bool EhDeadlock(const ErroSistema& e)
{
    return e.EstadoSql == QLatin1String("40P01") || e.EstadoSql == QLatin1String("40001")
        || e.Descricao.contains(QLatin1String("Rerun the transaction."), Qt::CaseInsensitive)
        || e.EstadoSql == QLatin1String("SQLITE_BUSY");
}

// 42P01 is an undefined table or view and 42883 an undefined function. ErroSemInstrucao gives
// SQLite's "no such table" and "no such function" the same states, so the test serves both
// databases.
bool EhObjetoFaltando(const ErroSistema& e)
{
    return e.EstadoSql == QLatin1String("42P01") || e.EstadoSql == QLatin1String("42883");
}

// A lost or broken connection: the provider's generic failure of the old system.
bool EhConexaoPerdida(const ErroSistema& e)
{
    return e.Numero == ErroSistema::E_FAIL;
}

} // namespace

// Tells a failure of the server as a whole from the failure of one statement: 53100 (disk full)
// and 58030 (I/O error) count, 23505 (duplicate key) does not. When LevantaFalhaGrave is set,
// Protegido and RelancaFalhaGrave keep the first such error in m_falhaGrave and raise it again at
// later failures.
bool DBFunc::EhFalhaGrave(const ErroSistema& e)
{
    // classes 53 (insufficient resources), 58 (system error: I/O), 57P (shutdown, crash, starting)
    const QString& s = e.EstadoSql;
    return EhConexaoPerdida(e) || s.startsWith(QLatin1String("53")) || s.startsWith(QLatin1String("58"))
        || s.startsWith(QLatin1String("57P"));
}

namespace {
// Splits "host[:porta]" or "/pasta/do/socket[:porta]".
void SeparaServidor(const QString& servidor, QString& host, int& porta)
{
    host = servidor.trimmed();
    porta = -1;
    // The last colon counts, and only with a number after it: "srv01:5433" gives "srv01" and 5433,
    // while "srv01:abc" stays whole with port -1, so AbreConexao sets no port and the driver's
    // default applies.
    const int p = host.lastIndexOf(QLatin1Char(':'));
    if (p > 0) {
        bool ok = false;
        const int n = host.mid(p + 1).toInt(&ok);
        if (ok) {
            porta = n;
            host = host.left(p);
        }
    }
    // "SERVIDOR,1433" was the old way of naming a port
    const int v = host.lastIndexOf(QLatin1Char(','));
    if (porta < 0 && v > 0) {
        bool ok = false;
        const int n = host.mid(v + 1).toInt(&ok);
        if (ok) {
            porta = n;
            host = host.left(v);
        }
    }
}
} // namespace

DBFunc::DBFunc(ContextoSistema* contexto, QObject* parent) : QObject(parent), m_contexto(contexto)
{
    // The name stays the same for the object's whole life. Methods look the connection up by it
    // when they need it instead of keeping a QSqlDatabase copy, because a live copy makes Qt
    // complain when the name is removed.
    m_nomeConexao = QStringLiteral("DBFunc_%1").arg(g_proximaConexao++);
    // The error report and the system log reach the context's data-access objects through this.
    if (m_contexto)
        m_contexto->ComoConexao = [](DBFunc* db) -> ConexaoDados* { return db; };
}

DBFunc::~DBFunc()
{
    // The connection goes with the object when it was opened to do so; otherwise the
    // connection name is still released so Qt does not keep it for ever.
    FechaConexao();
}

// Raises error 91 when the object was built without a context, so callers can use the reference
// without testing it.
ContextoSistema& DBFunc::Contexto() const
{
    if (!m_contexto)
        throw ErroSistema(91, QStringLiteral("Variável de objeto não definida (contexto do acesso a dados)"));
    return *m_contexto;
}

bool DBFunc::Conectado() const
{
    return m_conectado;
}

// Codes outside 0 to 4 give a null string. AbreConexao does not consult this name when it opens a
// connection.
QString DBFunc::BibliotecaRede() const
{
    switch (TipoConexao) {
    case 0: return QStringLiteral("dbnmpntw");
    case 1: return QStringLiteral("dbmssocn");
    case 2: return QStringLiteral("dbmsspxn");
    case 3: return QStringLiteral("dbmsvinn");
    case 4: return QStringLiteral("dbmsrpcn");
    default: return QString();
    }
}

QSqlDatabase DBFunc::VariavelADODBConnection() const
{
    // An invalid QSqlDatabase stands for "not connected". The false in the lookup below keeps Qt
    // from opening a closed connection as a side effect.
    if (!m_conectado)
        return QSqlDatabase();
    return QSqlDatabase::database(m_nomeConexao, false);
}

void DBFunc::setVariavelADODBConnection(const QSqlDatabase& conexao)
{
    if (!conexao.isValid()) {
        FechaConexao();
        return;
    }
    // The clone is opened under this object's own name, so the old connection has to give the name
    // up first. It takes over the settings of the given connection, not its session: an open
    // transaction there is not shared.
    FechaConexao();
    QSqlDatabase::cloneDatabase(conexao, m_nomeConexao).open();
    m_conectado = QSqlDatabase::database(m_nomeConexao, false).isOpen();
}

// ---------------------------------------------------------------- connection

int DBFunc::AbreConexao(int vTipoBanco, bool Automatico, int vTipoConexao, const QString& vServidor,
                        const QString& vBancoDados, const QString& vUsuario, const QString& vSenha,
                        bool FechaConexaoAuto, int TempoEspera, int TimeOut)
{
    // The result is 1 when connected, 2 when the database file or the server's database does not
    // exist, and 0 for another failure, after a message. On an object already connected the
    // arguments are ignored.
    if (m_conectado)
        return 1;
    m_fechaAoLiberar = FechaConexaoAuto;
    ContextoSistema& ctx = Contexto();

    QString servidorUsado = vServidor;
    BancoDados = vBancoDados;
    Usuario = vUsuario;
    Senha = vSenha;
    TipoConexao = vTipoConexao;
    // In automatic mode the connection type, the server and the database come from the "Conexao"
    // section of the program's .ini file, and the arguments for them and for the login are
    // ignored. vTipoBanco and the two timeouts still come from the caller. A file that cannot be
    // read is raised by GetIni.
    if (Automatico) {
        const QString ini = ctx.Caminho(ctx.TituloPrograma + QStringLiteral(".ini"));
        TipoConexao = GetIni(QStringLiteral("Conexao"), QStringLiteral("TipoConexao"), ini).toInt();
        servidorUsado = GetIni(QStringLiteral("Conexao"), QStringLiteral("Servidor"), ini);
        BancoDados = GetIni(QStringLiteral("Conexao"), QStringLiteral("BancoDados"), ini);
        Usuario = QStringLiteral("sa");
        Senha = ConfiguracaoInstalacao::Le(ctx, QStringLiteral("SenhaAdministradorAutomatico"),
                                           QStringLiteral("tavelbin6190"));
    }
    // Stored before the connection is opened, because ConfiguraSessao turns m_timeoutComando, in
    // seconds, into the server's statement_timeout.
    m_timeoutComando = TimeOut;
    m_tempoEspera = TempoEspera;

    if (vTipoBanco != kBancoServidor && vTipoBanco != kBancoArquivo) {
        MostraMensagem(QStringLiteral("Tipo de Banco de Dados não encontrado."), Dialogos::Icone::Exclamacao);
        return 0;
    }

    // A name still registered from an earlier connection goes first, since adding it again makes
    // Qt warn about a duplicate.
    if (QSqlDatabase::contains(m_nomeConexao))
        QSqlDatabase::removeDatabase(m_nomeConexao);

    if (vTipoBanco == kBancoArquivo) {
        servidor = QStringLiteral("Access");
        // SQLite creates a missing file on opening it, so without this test a wrong path would end
        // in an empty database instead of result 2.
        if (!QFileInfo::exists(BancoDados))
            return 2; // the file is missing: the start-up offers to create it
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nomeConexao);
            db.setDatabaseName(BancoDados);
            // The driver wants milliseconds: a TimeOut of 30 becomes 30000. The lower limit of one
            // second keeps a TimeOut of 0 from making a briefly locked file fail at once.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(1, TimeOut) * 1000));
            if (!db.open()) {
                const QSqlError e = db.lastError();
                MostraMensagem(QStringLiteral("Erro: %1 - %2").arg(ErroSistema::E_FAIL).arg(e.text()),
                               Dialogos::Icone::Critico);
                // The local handle must let go of the connection before its name is removed; Qt
                // otherwise reports that the connection is still in use. On the other paths the
                // enclosing block ends the handle's life.
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(m_nomeConexao);
                return 0;
            }
            // SQLite keeps such functions in the connection, not in the file, so they have to be
            // registered again after a reopening and before any SQL that calls them.
            RegistraFuncoesCompatSqlite(db);
        }
        TipoBanco = 1;
        m_conectado = true;
        ConfiguraSessao();
        return 1;
    }

    servidor = servidorUsado;
    QString host;
    int porta = -1;
    SeparaServidor(servidorUsado, host, porta);
    QString textoErro;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_nomeConexao);
        db.setHostName(host);
        if (porta > 0)
            db.setPort(porta);
        db.setDatabaseName(BancoDados);
        db.setUserName(Usuario);
        db.setPassword(Senha);
        // Backslashes plain in literals from the session's first statement: the driver decides
        // how it writes bound values into its statements when it connects.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=%2;"
                                            "options='-c standard_conforming_strings=on'")
                                 .arg(qMax(2, TempoEspera))
                                 .arg(ctx.TituloPrograma));
        // NUMERIC columns are read as double, which holds 15 significant decimal digits; longer
        // values are rounded when they are read.
        db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (db.open()) {
            TipoBanco = 0;
            m_conectado = true;
            // A new connection starts without the remembered grave failure; otherwise Protegido
            // could answer the next ordinary error with the reason of the old one.
            m_falhaGrave.reset();
        } else {
            textoErro = db.lastError().text();
        }
    }
    if (m_conectado) {
        ConfiguraSessao();
        return 1;
    }
    QSqlDatabase::removeDatabase(m_nomeConexao);

    // The server gives no code for a missing database at connection time: ask its maintenance
    // database whether the server answers and lacks this one.
    bool bancoFaltando = false;
    {
        // The test uses a second name, such as "DBFunc_3_teste", and the same login. When that
        // login cannot open the maintenance database either, bancoFaltando stays false and the
        // user sees the error of the first attempt.
        const QString nomeTeste = m_nomeConexao + QStringLiteral("_teste");
        {
            QSqlDatabase t = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nomeTeste);
            t.setHostName(host);
            if (porta > 0)
                t.setPort(porta);
            t.setDatabaseName(QStringLiteral("postgres"));
            t.setUserName(Usuario);
            t.setPassword(Senha);
            t.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(qMax(2, TempoEspera)));
            if (t.open()) {
                QSqlQuery q(t);
                q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
                q.addBindValue(BancoDados);
                // Missing means that the query ran and found no row. A query that failed proves
                // nothing about the database and must not lead to result 2.
                bancoFaltando = q.exec() && !q.next();
            }
        }
        QSqlDatabase::removeDatabase(nomeTeste);
    }
    if (bancoFaltando)
        return 2;
    MostraMensagem(QStringLiteral("Erro: %1 - %2").arg(ErroSistema::E_FAIL).arg(textoErro.trimmed()),
                   Dialogos::Icone::Critico);
    return 0;
}

void DBFunc::ConfiguraSessao()
{
    m_tempoGuardado = -1;
    QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
    QSqlQuery q(db);
    // These settings belong to the session, so a reopened connection needs them again.
    // statement_timeout is in milliseconds: 30 seconds become 30000, and zero or a negative value
    // becomes 0, which means no limit to PostgreSQL. The product is taken in 64 bits because large
    // values in seconds would overflow an int.
    if (EhPostgres()) {
        // Backslashes in plain literals are plain characters whatever the server or the database
        // was configured with: a session that read them as escapes would let a value end its
        // literal. Day-month-year texts as the installation's regional settings; ISO for output.
        // The server's notices ("… does not exist, skipping") are not for the user's terminal.
        q.exec(QStringLiteral("SET standard_conforming_strings = on; SET DateStyle = ISO, DMY; "
                              "SET client_encoding = 'UTF8'; SET client_min_messages = warning; "
                              "SET statement_timeout = %1")
                   .arg(qint64(qMax(0, m_timeoutComando)) * 1000));
    } else {
        // SQLite does not enforce foreign keys by default; each connection has to ask for it.
        q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
}

void DBFunc::GaranteBarraComum()
{
    // The driver writes bound values into its statements as it found the session when it
    // connected (backslashes plain); a session turned otherwise since (a SET of someone's own
    // SQL) is turned back before anything is sent, so no value can end its literal.
    if (!m_conectado || !EhPostgres())
        return;
    QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
    if (ParametroSessaoPostgres(db, "standard_conforming_strings") != QLatin1String("off"))
        return;
    QSqlQuery q(db);
    // A refused SET is raised, so Protegido does not go on to its body in a session that still
    // reads backslashes as escapes. An aborted transaction is one case where the server refuses
    // it.
    if (!q.exec(QStringLiteral("SET standard_conforming_strings = on")))
        LancaErro(q);
}

void DBFunc::FechaConexao()
{
    // What was prepared on the connection goes before the connection itself, and the remembered
    // columns go too, because the next connection may reach another database.
    m_preparadas.clear();
    m_colunas.clear();
    if (!QSqlDatabase::contains(m_nomeConexao))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_nomeConexao);
    m_conectado = false;
    m_loteAberto = false;
}

// Reconectar only skips the waiting time below. The connection is still probed first and is
// reopened only when the probe fails.
void DBFunc::TestaConexao(bool Reconectar)
{
    ContextoSistema& ctx = Contexto();
    const double agora = ctx.relogio->SegundosDesdeMeiaNoite();
    const double decorrido = agora - m_ultimoTeste;
    // A call within 60 seconds of the last successful probe does nothing. The clock counts from
    // midnight, so the difference turns negative after it: a last test at 86390 and a call at 5
    // give -86385, which leads to a new probe.
    if (!Reconectar && decorrido >= 0 && decorrido <= 60)
        return;

    bool ok = false;
    if (m_conectado) {
        QSqlQuery q(QSqlDatabase::database(m_nomeConexao, false));
        // pg_backend_pid is the number of the server process behind this connection, so the panel
        // shows a different one after a reconnection. The panel is optional, hence the null test
        // below.
        const QString sql = EhPostgres() ? QStringLiteral("SELECT pg_backend_pid() AS ID")
                                         : QStringLiteral("SELECT 1 AS ID");
        if (q.exec(sql) && q.next()) {
            ok = true;
            if (auto* status = ctx.Servicos().Procura<PainelStatus>())
                status->DefinePainel(
                    9, QStringLiteral("ID: %1 - Reconectou: %2").arg(q.value(0).toString()).arg(m_reconexoes));
            m_ultimoTeste = agora;
        }
    }
    if (ok)
        return;

    // The probe failed: open the connection again with the same fields.
    const bool transacao = m_transacao;
    const bool levanta = m_levantaErros;
    const QString senha = Senha;
    FechaConexao();
    // FechaConexao has to come first, since AbreConexao returns at once on a connected object. The
    // new connection waits up to 60 seconds to connect and gives commands 30, whatever the first
    // opening was given.
    const int r = AbreConexao(TipoBanco, false, TipoConexao, servidor, BancoDados, Usuario, senha, true, 60, 30);
    ++m_reconexoes;
    // A transaction of the old connection is lost with it; the flags keep their values.
    m_transacao = transacao;
    m_levantaErros = levanta;
    // Listeners hear only of a reopening that worked. Otherwise the object stays disconnected and
    // the next Executa or ExecutaLote raises 3709.
    if (r == 1)
        Q_EMIT Reconectou();
}

// ---------------------------------------------------------------- failure protocol

ErroSistema DBFunc::ErroDe(const QSqlError& erro, const QString& sql, const QVariantList& valores) const
{
    // The error is built in two layers: ErroSemInstrucao classifies it, then the statement and its
    // values are added. ExecutaLote and the transaction helpers pass no statement of their own.
    ErroSistema r = ErroSemInstrucao(erro);
    // The server's text may quote the refused row or the statement with its values.
    const QStringList segredos = SegredosDe(sql, valores);
    if (!segredos.isEmpty())
        r = ErroSistema(r.Numero, OcultaSegredos(r.Descricao, segredos), r.Origem, r.EstadoSql);
    // The statement is kept as it was sent, and LinhaFalha passes it through SqlParaLog when it is
    // written. The values below are put into their log form here already.
    r.Instrucao = sql;
    if (!valores.isEmpty())
        r.Valores = ValoresParaLog(sql, valores);
    return r;
}

// Reduces the driver's error to a number and a state that the rest of the class can test. SQLite's
// codes and messages are given the SQLSTATE of their PostgreSQL counterpart where one is used
// here, so Protegido decides on retries without asking which database it has.
ErroSistema DBFunc::ErroSemInstrucao(const QSqlError& erro) const
{
    QString estado = erro.nativeErrorCode();
    long numero = ErroSistema::DB_E_ERRORSINCOMMAND;
    QString descricao = erro.databaseText().trimmed();
    if (descricao.isEmpty())
        descricao = erro.text().trimmed();
    if (!EhPostgres()) {
        // SQLite's result codes: 5 busy, 6 locked, 19 constraint
        const int codigo = estado.toInt();
        if (codigo == 5 || codigo == 6)
            estado = QStringLiteral("SQLITE_BUSY");
        else if (codigo == 19)
            numero = ErroSistema::DB_E_INTEGRITYVIOLATION;
        // SQLite reports a missing table or function with its general error code, so only the
        // message tells these two apart from other mistakes in a statement.
        if (descricao.contains(QLatin1String("no such table"), Qt::CaseInsensitive))
            estado = QStringLiteral("42P01");
        else if (descricao.contains(QLatin1String("no such function"), Qt::CaseInsensitive))
            estado = QStringLiteral("42883");
        return ErroSistema(numero, descricao, QString(), estado);
    }
    const QSqlDatabase conexao = QSqlDatabase::database(m_nomeConexao, false);
    // An empty state alone does not prove a lost connection, because the driver also reports
    // errors of its own without one. It counts only together with a connection known to be closed.
    const bool fechada = estado.isEmpty() && !(m_conectado && conexao.isOpen());
    if (descricao.isEmpty() && fechada) {
        // The driver refuses a statement on a connection it found closed without saying why: a
        // statement it freed on its own between two of ours met the server gone. The reason is
        // the connection's own.
        descricao = ErroConexaoPostgres(conexao);
        if (descricao.isEmpty())
            descricao = QStringLiteral("A conexão com o servidor do banco de dados foi encerrada.");
    }
    // Class 08 covers connection errors; 57P01, 57P02 and 57P03 are a shutdown, a crash and a
    // server still starting. E_FAIL is the number EhConexaoPerdida looks for, so it opens the way
    // to reconnecting or to the grave failure. Class 23 holds the refused constraints, such as
    // 23505 for a duplicate key.
    if (erro.type() == QSqlError::ConnectionError || estado.startsWith(QLatin1String("08"))
        || estado == QLatin1String("57P01") || estado == QLatin1String("57P02") || estado == QLatin1String("57P03")
        || fechada)
        numero = ErroSistema::E_FAIL;
    else if (estado.startsWith(QLatin1String("23")))
        numero = ErroSistema::DB_E_INTEGRITYVIOLATION;
    else if (estado.isEmpty() && descricao.contains(QLatin1String("server closed the connection")))
        numero = ErroSistema::E_FAIL;
    return ErroSistema(numero, descricao, QString(), estado);
}

// The statement and its values are read from the query itself, so this has to be called before the
// query is run again or cleared.
void DBFunc::LancaErro(const QSqlQuery& q) const
{
    throw ErroDe(q.lastError(), q.lastQuery(), q.boundValues());
}

// The gate for single statements: an open connection, no null character, nothing but reading on a
// read-only object, then the run. Failures leave as ErroSistema, so the callers here run it inside
// Protegido or a try of their own.
void DBFunc::Executa(QSqlQuery& q, const QString& sql) const
{
    if (!m_conectado)
        throw ErroSistema(3709, QStringLiteral("A conexão não está aberta."), QString(), QStringLiteral("08003"));
    RecusaCaractereNulo(sql);
    if (m_somenteLeitura)
        VerificaLeitura(sql, true);
    if (!q.exec(sql))
        LancaErro(q);
}

// Runs corpo under one failure protocol. A failure is first undone through antesDeRepetir; then it
// is raised if the object raises errors, raised as a grave failure, or answered by a retry, the
// installer or a reconnection. What remains is logged, shown if asked, and returned as false.
// corpo may run several times, so it must not add to the result of an earlier run.
bool DBFunc::Protegido(const Falha& falha, const std::function<void()>& corpo, ErroSistema* erro)
{
    ContextoSistema& ctx = Contexto();
    bool instaladorTentado = false;
    int reconexoes = 0;
    for (int tentativa = 1;; ++tentativa) {
        try {
            GaranteBarraComum();
            corpo();
            return true;
        } catch (const ErroSistema& e) {
            // Comes before any decision, because the branches below may raise, wait or run the
            // body again. A transaction still open from the failed run would keep its locks during
            // the wait.
            if (falha.antesDeRepetir)
                falha.antesDeRepetir();
            // With levantaSoDeadlock only deadlocks are raised and other errors go on below. The
            // origin becomes that of the calling method, while the number, state, statement and
            // values stay. Nothing has been logged at this point, so that is left to whoever
            // catches the error.
            if (m_levantaErros && (!falha.levantaSoDeadlock || EhDeadlock(e))) {
                ErroSistema r = e;
                r.Origem = falha.origem;
                if (!falha.descricaoLevantada.isEmpty())
                    r.Descricao = falha.descricaoLevantada + QStringLiteral("\r\n") + e.Descricao;
                throw r;
            }
            if (LevantaFalhaGrave && EhPostgres() && (EhFalhaGrave(e) || m_falhaGrave)) {
                // Logged once; whatever fails after it raises the first reason again, and a lost
                // connection counts as closed, so clean-ups and the log leave it alone.
                if (!m_falhaGrave) {
                    RegistraErroDBFunc(falha.tag, e);
                    m_falhaGrave = std::make_shared<ErroSistema>(e);
                }
                // With the flag off, Executa and ExecutaLote refuse at once with 3709 instead of
                // using a dead connection. A full disk, for example, leaves the flag alone, since
                // the server still answers.
                if (EhConexaoPerdida(*m_falhaGrave))
                    m_conectado = false;
                ErroSistema r = *m_falhaGrave;
                r.Origem = falha.origem;
                throw r;
            }
            // Attempts 1 to 3 wait and run the body again; the fourth waits too, then goes on to
            // the message and returns false. deadlockCadaTentativa chooses between logging each
            // attempt and logging only the fourth.
            if (EhDeadlock(e)) {
                if (falha.deadlockCadaTentativa || tentativa >= 4)
                    RegistraDeadlock(tentativa, falha.tag, e);
                ctx.relogio->Espera(2000);
                if (tentativa < 4)
                    continue;
            } else if (falha.tentaInstalador && EhObjetoFaltando(e) && !instaladorTentado && tentativa < 4
                       && ctx.Servicos().Tem<ServicoObjetosBanco>()) {
                // A view or function that the installer creates may be missing: create, then try again.
                instaladorTentado = true;
                // The flag is set before the call, so an object that the installer does not create
                // costs one extra attempt and not an endless loop. The new run still counts
                // towards the limit of four.
                ctx.Servico<ServicoObjetosBanco>().CriaObjetosBanco(*this);
                continue;
            } else if (falha.reconecta && EhConexaoPerdida(e) && reconexoes < 3) {
                // Reconnections have their own limit of three and give the attempt back, so they
                // do not use up the runs meant for deadlocks. If the reopening fails, the next run
                // raises 3709, which does not count as a lost connection, and the loop ends in the
                // log.
                ++reconexoes;
                --tentativa;
                TestaConexao(true);
                continue;
            } else {
                RegistraErroDBFunc(falha.tag, e);
            }
            if (falha.mostra) {
                // a refused key or required column as what is missing (the server's text is in the log)
                const QString clara = MensagemRestricao(e);
                const QString texto = clara.isEmpty() ? e.Descricao : clara;
                const QString detalhe = falha.numeroNaMensagem ? QStringLiteral("%1 - %2").arg(e.Numero).arg(texto)
                                                               : texto;
                MostraMensagem(falha.mensagem + QStringLiteral("\r\n") + detalhe, falha.icone);
            }
            if (erro) {
                *erro = ErroSistema(e.Numero, e.Descricao, falha.origem, e.EstadoSql);
                // The constructor call above takes no statement or values, so they are copied
                // here; without them the caller could not log what failed.
                erro->Instrucao = e.Instrucao;
                erro->Valores = e.Valores;
            }
            return false;
        }
    }
}

// To be called only inside a catch block: the bare throw raises the current exception again so
// that its type can be examined, and without one it would end the program. It returns normally
// when the error is not grave, and the caller then goes on with its own handling.
void DBFunc::RelancaFalhaGrave()
{
    if (!LevantaFalhaGrave || !EhPostgres())
        return;
    try {
        throw;
    } catch (const ErroSistema& e) {
        if (!m_falhaGrave && !EhFalhaGrave(e))
            return;
        if (!m_falhaGrave) {
            RegistraErroDBFunc(QString(), e);
            m_falhaGrave = std::make_shared<ErroSistema>(e);
        }
        if (EhConexaoPerdida(*m_falhaGrave))
            m_conectado = false;
        // An exception thrown inside a handler leaves the whole try, so the catch-all below does
        // not swallow it.
        throw *m_falhaGrave;
    } catch (...) {
        // not a failure of the server
    }
}

void DBFunc::AnexaLog(const QString& arquivo, const QString& linha) const
{
    // A log that cannot be written must not hide the error being reported.
    AnexaArquivoPrivado(Contexto().Caminho(arquivo),
                        (kSeparador + QStringLiteral("\r\n") + linha + QStringLiteral("\r\n")).toUtf8());
}

QString DBFunc::LinhaFalha(const QString& tag, const ErroSistema& erro) const
{
    const QDateTime agora = Contexto().relogio->Agora();
    QString linha = QStringLiteral("%1 - %2 - %3  Erro: %4 - %5")
                        .arg(SqlParaLog(tag), agora.toString(QStringLiteral("dd/MM/yyyy")),
                             agora.toString(QStringLiteral("hh:mm:ss")))
                        .arg(erro.Numero)
                        .arg(erro.Descricao);
    if (!erro.EstadoSql.isEmpty())
        linha += QStringLiteral(" - SQLSTATE ") + erro.EstadoSql;
    // The tag names the statement of most members; the rest (staged writes, commits) get it here.
    const QString instrucao = erro.Instrucao.trimmed();
    if (!instrucao.isEmpty() && !tag.contains(instrucao))
        linha += QStringLiteral(" - Instrução: ") + SqlParaLog(instrucao);
    if (!erro.Valores.isEmpty())
        linha += QStringLiteral(" - Valores: ") + erro.Valores;
    return linha;
}

// Writes one line to two places, the file of this class and the system log. Deadlocks go through
// RegistraDeadlock instead, which leaves the system log alone.
void DBFunc::RegistraErroDBFunc(const QString& tag, const ErroSistema& erro) const
{
    const QString linha = LinhaFalha(tag, erro);
    AnexaLog(QStringLiteral("Util/ErroDBFunc.txt"), linha);
    // The system log takes the same entry, on the workstation's clock: the connection that failed
    // is not asked for the time.
    LogSistemaEm(Contexto(), Contexto().relogio->Agora(), QStringLiteral("Falha no banco de dados: ") + linha);
}

// The entry begins with the attempt and whether an explicit transaction is open: "4 - 1 " is the
// fourth attempt inside one.
void DBFunc::RegistraDeadlock(int tentativa, const QString& tag, const ErroSistema& erro) const
{
    AnexaLog(QStringLiteral("Util/ErroDeadLock.txt"),
             QStringLiteral("%1 - %2 ").arg(tentativa).arg(m_transacao ? 1 : 0) + LinhaFalha(tag, erro));
}

// Without a dialogs object the text is dropped and the caller goes on.
void DBFunc::MostraMensagem(const QString& texto, Dialogos::Icone icone) const
{
    ContextoSistema& ctx = Contexto();
    if (ctx.dialogos)
        ctx.dialogos->Mensagem(texto, icone, ctx.TituloPrograma);
}

// ---------------------------------------------------------------- commands

void DBFunc::ExecutaLote(const QString& sql)
{
    QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
    if (!m_conectado)
        throw ErroSistema(3709, QStringLiteral("A conexão não está aberta."), QString(), QStringLiteral("08003"));
    RecusaCaractereNulo(sql);
    // A text of several statements is refused whole on a read-only object, where Executa checks
    // its single statement instead. 25006 is PostgreSQL's own state for a write in a read-only
    // transaction.
    if (m_somenteLeitura)
        throw ErroSistema(ErroSistema::E_FAIL,
                          QStringLiteral("Uma consulta do usuário não pode enviar vários comandos de uma vez."),
                          QString(), QStringLiteral("25006"));
    if (EhPostgres()) {
        // The simple-query protocol runs every statement of the text, as one implicit
        // transaction when no explicit one is open.
        QString erro, estado;
        // The error comes back as plain texts, so a QSqlError is put together for ErroDe. An empty
        // state does not say whether the statement or the connection failed; the probe decides
        // that, and it runs only in this case.
        if (!ExecutaScriptPostgres(db, sql, &erro, &estado)) {
            const bool perdida = estado.isEmpty() && PQstatusPerdido(db);
            QSqlError e(QString(), erro, perdida ? QSqlError::ConnectionError : QSqlError::StatementError, estado);
            throw ErroDe(e);
        }
        return;
    }
    // SQLite's driver runs one statement per call: go through the library for a whole text.
    QString erro;
    if (!ExecutaScriptSqlite(db, sql, &erro)) {
        QSqlError e(QString(), erro, QSqlError::StatementError, QString());
        throw ErroDe(e);
    }
}

bool DBFunc::ExecutaComando(const QString& Comando, bool MostraErro, bool Rotina)
{
    Q_UNUSED(Rotina);
    const bool ok = ExecutaComandoSemEsquecer(Comando, MostraErro);
    // Runs after a failure that was returned as false too. Forgetting too much costs only a new
    // read of the columns, while keeping an outdated list could not be noticed later.
    EsqueceAposComando(Comando);
    return ok;
}

bool DBFunc::ExecutaComandoSemEsquecer(const QString& Comando, bool MostraErro)
{
    Falha f;
    f.origem = QStringLiteral("YemDB.ExecutaComando - SQL: ") + Comando;
    f.tag = QStringLiteral("EXECUTACOMANDO - SQL: ") + Comando;
    f.mensagem = QStringLiteral("Ocorreu um erro ao executar o comando ''") + Comando + QStringLiteral("''");
    f.mostra = MostraErro;
    bool propria = false;
    // Only a transaction begun by this call is rolled back, so the next run starts from the
    // beginning. With a transaction of the caller propria is false, and undoing it stays the
    // caller's decision.
    f.antesDeRepetir = [&] {
        TerminaTransacaoPropria(propria, false);
        propria = false;
    };
    const bool ok = Protegido(f, [&] {
        // PostgreSQL already runs the text as one implicit transaction. SQLite commits statement
        // by statement, so without this a failure in the third statement would leave the first two
        // applied.
        if (!EhPostgres())
            ComecaTransacaoPropria(propria);
        ExecutaLote(Comando);
        TerminaTransacaoPropria(propria, true);
        propria = false;
    });
    return ok;
}

void DBFunc::EsqueceAposComando(const QString& Comando)
{
    const QString c = Comando.trimmed();
    const bool ddl = c.startsWith(QLatin1String("alter"), Qt::CaseInsensitive)
        || c.startsWith(QLatin1String("create"), Qt::CaseInsensitive)
        || c.startsWith(QLatin1String("drop"), Qt::CaseInsensitive);
    if (!ddl)
        return;
    // A key, an index or a NOT NULL changes one table at most (the keys script runs hundreds
    // of them between its writes to the wide CadPar); anything else may change any table.
    static const QRegularExpression umaTabela(
        QStringLiteral("^\\s*(?:alter\\s+table\\s+([A-Za-z_][A-Za-z0-9_$]*)\\s+(?:(?:add|drop)\\s+constraint\\s"
                       "|alter\\s+column\\s+\\S+\\s+set\\s+not\\s+null\\s*$)"
                       "|create\\s+(?:unique\\s+)?index\\s+[A-Za-z0-9_$]+\\s+on\\s+([A-Za-z_][A-Za-z0-9_$]*)[\\s(])"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = umaTabela.match(Comando);
    // "alter table CadPar add constraint ..." names its table in the first group, "create index ix
    // on CadPar (...)" in the second. "alter table CadPar add x int" does not match and forgets
    // the columns of all tables, as does any text with a semicolon, since another statement may
    // follow it.
    if (m.hasMatch() && !Comando.contains(QLatin1Char(';')))
        EsqueceColunas(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    else
        EsqueceColunas();
}

void DBFunc::ComecaTransacaoPropria(bool& propria)
{
    // Cleared before anything can fail, so a begin that is refused does not leave the caller
    // rolling back a transaction it never had. It stays false when an explicit transaction or a
    // batch is already open: SQLite does not nest them.
    propria = false;
    if (m_transacao || m_loteAberto)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
    if (!db.transaction())
        throw ErroDe(db.lastError());
    propria = true;
}

void DBFunc::TerminaTransacaoPropria(bool propria, bool sucesso)
{
    if (!propria)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
    if (sucesso) {
        if (!db.commit()) {
            // The error is read before the rollback, which could replace it on the same
            // connection.
            const QSqlError e = db.lastError();
            db.rollback();
            throw ErroDe(e);
        }
    } else {
        db.rollback();
    }
}

// ---------------------------------------------------------------- reads

QVariant DBFunc::PrimeiroValor(const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database(m_nomeConexao, false));
    // Must be set before the statement runs. It tells the driver that rows are read once, in
    // order, so it need not keep them for moving back.
    q.setForwardOnly(true);
    Executa(q, sql);
    // No row gives an invalid QVariant. Converted to a number, that and an SQL NULL both become 0,
    // which is how RecordMax and RecordSum answer 0 for an empty table.
    if (!q.next())
        return QVariant();
    return q.value(0);
}

QVariant DBFunc::DBSeek(const QString& Tabela, const QString& CampoPesquisa, const QString& Filtro,
                        bool RetornaValorCampo, bool RetornaZero, const QString& Ordem)
{
    QString sql = QStringLiteral("SELECT ") + CampoPesquisa + QStringLiteral(" FROM ") + Tabela;
    if (!Filtro.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + Filtro;
    if (!Ordem.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + Ordem;
    sql += QStringLiteral(" LIMIT 1");

    QVariant resultado;
    Falha f;
    f.origem = QStringLiteral("YemDB.DBSeek - Consulta: ") + sql;
    f.tag = QStringLiteral("DBSEEK - SQL: ") + sql;
    f.mensagem = QStringLiteral("Ocorreu um erro ao executar o DBSeek");
    const bool ok = Protegido(f, [&] {
        QSqlQuery q(QSqlDatabase::database(m_nomeConexao, false));
        q.setForwardOnly(true);
        Executa(q, sql);
        // With RetornaValorCampo the answer is the field, or an empty string when there is no row;
        // without it, only whether a row exists. After a failure that was not raised it is an
        // invalid QVariant.
        if (!q.next())
            resultado = RetornaValorCampo ? QVariant(QString()) : QVariant(false);
        else
            resultado = RetornaValorCampo ? q.value(0) : QVariant(true);
    });
    if (!ok)
        resultado = QVariant();
    // A blank text becomes 0, for instance the empty string set above when no row was found, so
    // the caller can calculate with the result.
    if (RetornaZero && RuntimeVB::TextoDe(resultado).trimmed().isEmpty())
        resultado = QVariant(0);
    return resultado;
}

qint32 DBFunc::RecordCount(const QString& Tabela, const QString& Filtro)
{
    QString sql = QStringLiteral("SELECT COUNT(*) AS QtdCount FROM ") + Tabela;
    if (!Filtro.isEmpty())
        sql += QStringLiteral(" WHERE ") + Filtro;
    qint32 r = 0;
    Falha f;
    f.origem = QStringLiteral("YemDB.RecordCount - Consulta: ") + sql;
    f.tag = QStringLiteral("RECORDCOUNT - SQL: ") + sql;
    f.mensagem = QStringLiteral("Ocorreu um erro ao executar o RecordCount");
    // COUNT(*) arrives in 64 bits and is cut to 32, so counts up to 2147483647 fit. A failure that
    // is not raised also returns 0, the same answer as an empty table.
    if (!Protegido(f, [&] { r = static_cast<qint32>(PrimeiroValor(sql).toLongLong()); }))
        return 0;
    return r;
}

double DBFunc::RecordSum(const QString& Tabela, const QString& Campo, const QString& Filtro,
                         const QString& StrComplemento)
{
    QString sql = QStringLiteral("SELECT SUM(") + Campo + QStringLiteral(") AS SumCampo FROM ") + Tabela;
    if (!Filtro.isEmpty())
        sql += QStringLiteral(" WHERE ") + Filtro;
    // The complement follows the WHERE, so it can hold a GROUP BY or HAVING; only the sum of the
    // first row is returned.
    sql += QStringLiteral(" ") + StrComplemento;
    double r = 0;
    Falha f;
    f.origem = QStringLiteral("YemDB.RecordSum - Consulta: ") + sql;
    f.tag = QStringLiteral("RECORDSUM - SQL: ") + sql;
    f.mensagem = QStringLiteral("Ocorreu um erro ao executar o RecordSum");
    if (!Protegido(f, [&] { r = PrimeiroValor(sql).toDouble(); }))
        return 0;
    return r;
}

double DBFunc::RecordMax(const QString& Tabela, const QString& Campo, const QString& Filtro)
{
    QString sql = QStringLiteral("SELECT MAX(") + Campo + QStringLiteral(") AS MaxCampo FROM ") + Tabela;
    if (!Filtro.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + Filtro;
    double r = 0;
    Falha f;
    f.origem = QStringLiteral("YemDB.RecordMax - Consulta: ") + sql;
    f.tag = QStringLiteral("RECORDMAX - SQL: ") + sql;
    f.mensagem = QStringLiteral("Ocorreu um erro ao executar o RecordMax");
    // The maximum is converted to double: a text column whose greatest value is "0012" gives 12,
    // and one that is not a number gives 0.
    if (!Protegido(f, [&] { r = PrimeiroValor(sql).toDouble(); }))
        return 0;
    return r;
}

double DBFunc::RecordMin(const QString& Tabela, const QString& Campo, const QString& Filtro)
{
    QString sql = QStringLiteral("SELECT MIN(") + Campo + QStringLiteral(") AS MinCampo FROM ") + Tabela;
    if (!Filtro.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + Filtro;
    double r = 0;
    Falha f;
    f.origem = QStringLiteral("YemDB.RecordMin - Consulta: ") + sql;
    f.tag = QStringLiteral("RECORDMIN - SQL: ") + sql;
    f.mensagem = QStringLiteral("Ocorreu um erro ao executar o RecordMin");
    // With false, Protegido logs a deadlock only on the fourth attempt.
    f.deadlockCadaTentativa = false;
    if (!Protegido(f, [&] { r = PrimeiroValor(sql).toDouble(); }))
        return 0;
    return r;
}

bool DBFunc::RecordExists(const QString& Tabela, const QString& Filtro)
{
    QString sql = QStringLiteral("SELECT EXISTS(SELECT 1 FROM ") + Tabela;
    if (!Filtro.isEmpty())
        sql += QStringLiteral(" WHERE ") + Filtro;
    sql += QStringLiteral(") AS R");
    bool r = false;
    Falha f;
    f.origem = QStringLiteral("YemDB.RecordExists - Consulta: ") + sql;
    f.tag = QStringLiteral("RECORDEXISTS : ") + sql;
    f.mensagem = QStringLiteral("Ocorreu um erro ao executar o RECORDEXISTS");
    if (!Protegido(f, [&] {
            const QVariant v = PrimeiroValor(sql);
            // The answer may come as a boolean, as SQLite's integer 0 or 1, or as text. In text,
            // "t" and "1" are true, while "f" and "0" convert to 0 and are false.
            r = v.typeId() == QMetaType::QString ? (v.toString() == QLatin1String("t") || v.toInt() != 0) : v.toBool();
        }))
        return false;
    return r;
}

namespace {
// ADO type code of a column as the old providers reported it.
int TipoAdoDoCampo(const QSqlField& campo, bool postgres)
{
    if (postgres) {
        // typeID is the type's OID, which is fixed for PostgreSQL's built-in types. Others, such
        // as citext, whose OID differs from database to database, leave the switch and are judged
        // by the type Qt gives them.
        switch (campo.typeID()) {
        case 16: return TipoAdo::adBoolean;  // bool
        case 20: return TipoAdo::adBigInt;   // int8
        case 21: return TipoAdo::adSmallInt; // int2
        case 23: return TipoAdo::adInteger;  // int4
        case 700: return TipoAdo::adSingle;  // float4
        case 701: return TipoAdo::adDouble;  // float8
        case 1700: return campo.precision() == 19 && campo.length() == 19 ? TipoAdo::adCurrency : TipoAdo::adNumeric;
        case 1082: return TipoAdo::adDBDate;
        case 1083: return TipoAdo::adDBTime;
        case 1114:
        case 1184: return TipoAdo::adDBTimeStamp;
        case 17: return TipoAdo::adLongVarBinary; // bytea
        case 2950: return TipoAdo::adGUID;        // uuid
        case 25: return TipoAdo::adLongVarWChar;  // text
        default: break;
        }
    }
    switch (campo.metaType().id()) {
    case QMetaType::Bool: return TipoAdo::adBoolean;
    case QMetaType::Short: return TipoAdo::adSmallInt;
    case QMetaType::Int: return TipoAdo::adInteger;
    case QMetaType::LongLong: return TipoAdo::adBigInt;
    case QMetaType::Double: return TipoAdo::adDouble;
    case QMetaType::QDate: return TipoAdo::adDBDate;
    case QMetaType::QTime: return TipoAdo::adDBTime;
    case QMetaType::QDateTime: return TipoAdo::adDBTimeStamp;
    case QMetaType::QByteArray: return TipoAdo::adLongVarBinary;
    case QMetaType::QUuid: return TipoAdo::adGUID;
    default: return TipoAdo::adVarWChar;
    }
}
} // namespace

RecordsetPtr DBFunc::LeRecordset(QSqlQuery& q) const
{
    // The columns are described before the first row is read, so a result without rows still has
    // its fields. The rows are then copied into memory, and the Recordset no longer needs the
    // query.
    const QSqlRecord reg = q.record();
    QVector<Recordset::Campo> campos;
    campos.reserve(reg.count());
    for (int i = 0; i < reg.count(); ++i) {
        const QSqlField f = reg.field(i);
        Recordset::Campo c;
        c.Name = f.name();
        c.Type = TipoAdoDoCampo(f, EhPostgres());
        c.DefinedSize = f.length();
        c.Precision = f.precision();
        campos.append(c);
    }
    const int n = campos.size();
    QVector<QVector<QVariant>> linhas;
    // size() is -1 when the driver cannot tell the number of rows in advance, as with SQLite; the
    // list then simply grows.
    if (q.isSelect() && q.size() > 0)
        linhas.reserve(q.size());
    while (q.next()) {
        QVector<QVariant> linha(n);
        for (int i = 0; i < n; ++i)
            linha[i] = q.value(i);
        linhas.append(std::move(linha));
    }
    // A server failure part-way through the rows ends the loop like the last row: never hand
    // back a cut result as if it were whole.
    if (q.lastError().isValid())
        LancaErro(q);
    return std::make_shared<Recordset>(std::move(campos), std::move(linhas));
}

namespace {
// The table of a single-table SELECT, for the write-back of updatable recordsets.
QString TabelaDoSelect(const QString& sql)
{
    // "select a, b from CadPar p where x = 1" gives CadPar. A simple list of tables or a GROUP BY
    // right after the table does not match, and the empty result leaves the recordset without a
    // table to write back to.
    static const QRegularExpression re(
        QStringLiteral("^\\s*select\\s+.+?\\s+from\\s+([A-Za-z_][A-Za-z0-9_\\.]*)\\s*(?:(?:as\\s+)?[A-Za-z_][A-Za-z0-9_"
                       "]*\\s*)?(?:$|\\s+where\\b|\\s+order\\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return QString();
    // The rest is searched as plain text, so a join inside a subquery of the WHERE also gives up
    // the write-back.
    const QString resto = sql.mid(m.capturedEnd(1));
    if (resto.contains(QLatin1String(" join "), Qt::CaseInsensitive))
        return QString();
    return m.captured(1);
}
} // namespace

RecordsetPtr DBFunc::CarregaObjeto(const QString& Tabela, bool ReadOnly, bool Server)
{
    Q_UNUSED(Server);
    RecordsetPtr rs;
    Falha f;
    f.origem = QStringLiteral("YemDB.CarregaObjeto - Consulta: ") + Tabela;
    f.tag = QStringLiteral("CONSULTA - Tabela: (") + Tabela + QStringLiteral(")");
    f.mensagem = QStringLiteral("Ocorreu um erro ao executar uma consulta SQL");
    f.icone = Dialogos::Icone::Critico;
    f.numeroNaMensagem = true;
    f.tentaInstalador = true;
    // When the read fails without raising, rs stays null and is returned so. A statement that
    // finds nothing gives a Recordset without rows instead, so the caller can tell the two apart.
    Protegido(f, [&] {
        QSqlQuery q(QSqlDatabase::database(m_nomeConexao, false));
        q.setForwardOnly(true);
        // Despite its name, Tabela holds a whole statement, which is run as it stands.
        // TabelaDoSelect then takes the table out of it when the recordset is to be updatable.
        Executa(q, Tabela);
        rs = LeRecordset(q);
    });
    if (rs && !ReadOnly) {
        const QString t = TabelaDoSelect(Tabela);
        if (!t.isEmpty())
            rs->DefineFonte(t, this);
    }
    return rs;
}

RecordsetPtr DBFunc::CarregaRecordset(const QString& Tabela, bool Desconectado)
{
    RecordsetPtr rs;
    Falha f;
    f.origem = QStringLiteral("YemDB.CarregaRecordset - Consulta: ") + Tabela;
    f.tag = QStringLiteral("CONSULTA_RECORDSET - Tabela: (") + Tabela + QStringLiteral(")");
    f.mensagem = QStringLiteral("Ocorreu um erro ao executar uma consulta SQL RECORDSET");
    f.icone = Dialogos::Icone::Critico;
    f.numeroNaMensagem = true;
    // A lost connection is reopened up to three times and the read repeated. CarregaObjeto does
    // not ask for this, but has the installer create missing objects instead.
    f.reconecta = true;
    Protegido(f, [&] {
        QSqlQuery q(QSqlDatabase::database(m_nomeConexao, false));
        q.setForwardOnly(true);
        Executa(q, Tabela);
        rs = LeRecordset(q);
    });
    if (rs) {
        if (Desconectado) {
            rs->DefineEdicaoLocal(true); // a detached copy takes edits in memory only
        } else {
            const QString t = TabelaDoSelect(Tabela);
            if (!t.isEmpty())
                rs->DefineFonte(t, this);
        }
    }
    return rs;
}

QVector<QVector<QVariant>> DBFunc::CarregaArray(const QString& Consulta)
{
    QVector<QVector<QVariant>> r;
    try {
        QSqlQuery q(QSqlDatabase::database(m_nomeConexao, false));
        q.setForwardOnly(true);
        Executa(q, Consulta);
        const int n = q.record().count();
        // The outer list holds the columns and the inner ones the rows: three rows of two fields
        // give two lists of three, and r[1][2] is the second field of the third row.
        r.resize(n);
        while (q.next())
            for (int i = 0; i < n; ++i)
                r[i].append(q.value(i));
        if (q.lastError().isValid())
            LancaErro(q);
        // Without rows the result would be a list of empty columns; clearing it lets the caller
        // test for nothing found with isEmpty().
        if (!r.isEmpty() && r.first().isEmpty())
            r.clear();
    } catch (...) {
        // This read does not go through Protegido, so nothing is retried. A grave failure leaves
        // from here; any other error goes to TrataErro, and the rows read so far are dropped.
        RelancaFalhaGrave();
        TrataErro(Contexto(), QString(), nullptr);
        r.clear();
    }
    return r;
}

void DBFunc::CarregaXArrayDB(XArrayDB& XArray, const QString& Tabela)
{
    try {
        // Read before Clear, so that the width the array had can be given to ReDim.
        const int colunas = XArray.Count(2);
        XArray.Clear();
        XArray.ReDim(0, colunas);
        QSqlQuery q(QSqlDatabase::database(m_nomeConexao, false));
        q.setForwardOnly(true);
        Executa(q, Tabela);
        const int n = q.record().count();
        QVector<QVector<QVariant>> linhas;
        while (q.next()) {
            QVector<QVariant> l(n);
            for (int i = 0; i < n; ++i)
                l[i] = q.value(i);
            linhas.append(std::move(l));
        }
        if (q.lastError().isValid())
            LancaErro(q);
        // The rows are gathered first and loaded in one step after the error check, so a read cut
        // short does not leave part of the result in the array.
        XArray.LoadRows(std::move(linhas));
    } catch (const ErroSistema& e) {
        // The error goes to the caller with this method's name before the text; the number and
        // state are kept, so the kinds of failure can still be told apart.
        throw ErroSistema(e.Numero, QStringLiteral("YemDB.CarregaXArrayDB - ") + e.Descricao,
                          QStringLiteral("YemDB.CarregaXArrayDB"), e.EstadoSql);
    }
}

bool DBFunc::FindFirst(Recordset& AdoRst, const QString& Consulta)
{
    // A condition with '%' alone, such as "nome like '%'", is an empty search and counts as not
    // found, without moving the current row.
    if (Consulta.contains(QLatin1String("'%'")))
        return false;
    // The search starts from the first row, so that a match before the current one is not missed.
    // An empty recordset has no row to move to.
    if (AdoRst.RecordCount() > 0)
        AdoRst.MoveFirst();
    AdoRst.Find(Consulta);
    return !AdoRst.Eof() && !AdoRst.Bof();
}

double DBFunc::PercentPosition(const Recordset& rs) const
{
    const int n = rs.RecordCount();
    if (n <= 0)
        return 0;
    // Row 5 of 20 gives 25. The factor is a double, so row 1 of 3 gives 33.33 and not 33; the test
    // above keeps an empty recordset from dividing by zero.
    return rs.AbsolutePosition() * 100.0 / n;
}

// ---------------------------------------------------------------- server date and time

QDateTime DBFunc::DataHora()
{
    // after a grave failure the connection is asked nothing more (the log's clock asks it)
    if (m_falhaGrave)
        return Contexto().relogio->Agora();
    // the rule of vk_agora(), written out so it also answers before the compatibility is installed
    const QString sql = EhPostgres() ? QStringLiteral("SELECT coalesce(nullif(current_setting('tornavo.agora', true),"
                                                      " '')::timestamp(3), LOCALTIMESTAMP(3)) AS D")
                                     : QStringLiteral("SELECT strftime('%Y-%m-%d %H:%M:%f','now','localtime') AS D");
    // asked on every printed page and change-log entry: prepared once for the connection
    QSqlQuery& q = ExecutaComValores(sql, {});
    const QVariant v = q.next() ? q.value(0) : QVariant();
    // q refers to the statement kept for the connection, so its result is released for the next
    // call. The value has been copied out before.
    q.finish();
    if (v.isNull() || !v.isValid())
        return Contexto().relogio->Agora();
    // SQLite returns text. Its %f writes the seconds with three decimals, such as "07.123", which
    // is what ss.zzz reads here.
    if (v.typeId() == QMetaType::QString)
        return QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return v.toDateTime();
}

QDateTime DBFunc::Data()
{
    // Data and Hora each ask the server anew, so midnight can fall between two calls. Code that
    // needs both parts of one moment has to take them from a single DataHora.
    return QDateTime(DataHora().date(), QTime(0, 0));
}

QTime DBFunc::Hora()
{
    const QTime t = DataHora().time();
    // Rebuilt from its parts to drop the milliseconds, so times can be compared by the second.
    return QTime(t.hour(), t.minute(), t.second());
}

QString DBFunc::GetIni(const QString& Section, const QString& Key, const QString& ArqIni)
{
    QString valor, erro;
    // A failed read becomes error 75, the old runtime's path or file access error, so an automatic
    // AbreConexao stops here instead of going on with empty fields.
    if (!ArquivoIni::Le(ArqIni, Section, Key, QString(), 255, &valor, &erro))
        throw ErroSistema(75, QStringLiteral("YemDB.GetIni - ") + erro, QStringLiteral("YemDB.GetIni"));
    return valor;
}

bool DBFunc::CalculaCampo(const QString&)
{
    return false;
}

bool DBFunc::ValidaCampo(const QString&, const QString&)
{
    return false;
}
