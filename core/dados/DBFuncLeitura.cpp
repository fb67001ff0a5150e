// The data-access object's second connections: the read-only mode for stored SQL that is the
// user's own job, and the plain copy of a connection (the machine-status board's own).
#include "core/dados/DBFunc.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/dados/PostgresNativo.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {
// The statement as the driver sends it: each ? outside quotes becomes $n.
QString ComParametrosNumerados(const QString& sql)
{
    QString r;
    r.reserve(sql.size() + 8);
    QChar aspas;
    int n = 0;
    for (const QChar ch : sql) {
        if (!aspas.isNull()) {
            if (ch == aspas)
                aspas = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            aspas = ch;
        } else if (ch == QLatin1Char('?')) {
            r += QLatin1Char('$') + QString::number(++n);
            continue;
        }
        r += ch;
    }
    return r;
}

ErroSistema ErroLeitura(const QString& texto)
{
    return ErroSistema(ErroSistema::E_FAIL, texto, QString(), QStringLiteral("25006"));
}
} // namespace

void DBFunc::VerificaLeitura(const QString& sql, bool preparando) const
{
    QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
    // A text may end the transaction (COMMIT AND CHAIN opens the next one, which SET TRANSACTION
    // READ WRITE could then open up): nothing runs outside the one this mode began.
    if (!EmTransacaoPostgres(db)
        || ValorPostgres(db, "SELECT pg_catalog.current_setting('tornavo.leitura', true)") != m_marcaLeitura)
        throw ErroLeitura(QStringLiteral("A transação somente leitura da consulta foi encerrada; "
                                         "nada mais é executado nela."));
    if (!preparando)
        return;
    QString erro, estado;
    if (!DescreveInstrucaoPostgres(db, ComParametrosNumerados(sql), &erro, &estado)) {
        if (estado == QLatin1String("42601") && erro.contains(QLatin1String("multiple commands")))
            throw ErroSistema(ErroSistema::E_FAIL,
                              QStringLiteral("O texto tem mais de uma instrução; execute uma de cada vez."), QString(),
                              estado);
        QSqlError e(QString(), erro, QSqlError::StatementError, estado);
        throw ErroDe(e);
    }
}

std::unique_ptr<DBFunc> DBFunc::AbreLeitura(int TimeOut) const
{
    if (!m_conectado)
        return nullptr;
    ContextoSistema& ctx = Contexto();
    const bool leitor = EhPostgres() && !ctx.UsuarioLeitura.isEmpty();
    auto novo = std::make_unique<DBFunc>(&ctx);
    if (novo->AbreConexao(TipoBanco, false, TipoConexao, servidor, BancoDados, leitor ? ctx.UsuarioLeitura : Usuario,
                          leitor ? ctx.SenhaLeitura : Senha, true, 10, TimeOut)
        != 1)
        return nullptr;
    novo->m_loginLeitura = leitor;
    return novo;
}

std::unique_ptr<DBFunc> DBFunc::AbreCopia() const
{
    if (!m_conectado)
        return nullptr;
    auto novo = std::make_unique<DBFunc>(&Contexto());
    novo->TipoBanco = TipoBanco;
    novo->TipoConexao = TipoConexao;
    novo->servidor = servidor;
    novo->BancoDados = BancoDados;
    novo->Usuario = Usuario;
    novo->m_timeoutComando = m_timeoutComando;
    novo->m_tempoEspera = m_tempoEspera;
    novo->m_fechaAoLiberar = true;
    const QSqlDatabase origem = QSqlDatabase::database(m_nomeConexao, false);
    QSqlDatabase copia = QSqlDatabase::cloneDatabase(origem, novo->m_nomeConexao);
    if (!copia.open()) {
        copia = QSqlDatabase();
        QSqlDatabase::removeDatabase(novo->m_nomeConexao);
        return nullptr;
    }
    novo->m_conectado = true;
    novo->ConfiguraSessao();
    if (EhPostgres()) {
        QSqlQuery le(origem);
        if (le.exec(QStringLiteral("SELECT current_setting('tornavo.agora', true)")) && le.next()
            && !le.value(0).toString().isEmpty()) {
            QSqlQuery grava(copia);
            grava.prepare(QStringLiteral("SELECT set_config('tornavo.agora', ?, false)"));
            grava.addBindValue(le.value(0).toString());
            grava.exec();
        }
    }
    return novo;
}

bool DBFunc::IniciaSomenteLeitura(bool MostraErro, bool Temporarias)
{
    Falha f;
    f.origem = QStringLiteral("YemDB.IniciaSomenteLeitura");
    f.tag = QStringLiteral("INICIASOMENTELEITURA");
    f.mensagem = QStringLiteral("Ocorreu um erro ao abrir a transação de leitura");
    f.icone = Dialogos::Icone::Critico;
    f.numeroNaMensagem = true;
    f.mostra = MostraErro;
    m_somenteLeitura = false;
    if (!EhPostgres()) {
        MostraMensagem(QStringLiteral("Consultas somente leitura exigem o servidor PostgreSQL."),
                       Dialogos::Icone::Critico);
        return false;
    }
    const bool ok = Protegido(f, [&] {
        QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
        QSqlQuery q(db);
        if (EmTransacaoPostgres(db))
            Executa(q, QStringLiteral("ROLLBACK"));
        Executa(q, Temporarias && m_loginLeitura
                       ? QStringLiteral("BEGIN TRANSACTION ISOLATION LEVEL REPEATABLE READ READ WRITE")
                       : QStringLiteral("BEGIN TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY"));
        // The snapshot taken now: SET TRANSACTION READ WRITE is refused after it. The mark lives
        // as long as this transaction.
        m_marcaLeitura = QUuid::createUuid().toString(QUuid::WithoutBraces);
        Executa(q, QStringLiteral("SELECT pg_catalog.set_config('tornavo.leitura', '%1', true)").arg(m_marcaLeitura));
    });
    m_somenteLeitura = ok;
    return ok;
}

void DBFunc::EncerraSomenteLeitura()
{
    m_somenteLeitura = false;
    if (!m_conectado || !EhPostgres())
        return;
    QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
    if (EmTransacaoPostgres(db)) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

ResultadoBanco<QVector<DBFunc::OrigemColuna>> DBFunc::OrigemColunas(const QString& Consulta, bool MostraErro)
{
    QVector<OrigemColuna> r;
    Falha f;
    f.origem = QStringLiteral("YemDB.OrigemColunas - Consulta: ") + Consulta;
    f.tag = QStringLiteral("ORIGEMCOLUNAS - SQL: ") + Consulta;
    f.mensagem = QStringLiteral("Ocorreu um erro ao executar uma consulta SQL");
    f.icone = Dialogos::Icone::Critico;
    f.numeroNaMensagem = true;
    f.mostra = MostraErro;
    ErroSistema erro;
    const bool ok = Protegido(
        f,
        [&] {
            if (!m_conectado)
                throw ErroSistema(3709, QStringLiteral("A conexão não está aberta."), QString(),
                                  QStringLiteral("08003"));
            if (m_somenteLeitura)
                VerificaLeitura(Consulta, false);
            QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
            QVector<OrigemColunaPostgres> o;
            QString texto, estado;
            if (!DescreveInstrucaoPostgres(db, ComParametrosNumerados(Consulta), &texto, &estado, &o)) {
                QSqlError e(QString(), texto, QSqlError::StatementError, estado);
                throw ErroDe(e);
            }
            r.clear();
            for (const auto& c : o)
                r.append({c.tabela, c.coluna});
        },
        &erro);
    if (!ok)
        return erro;
    return r;
}
