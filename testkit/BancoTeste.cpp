#include "testkit/BancoTeste.h"

#include "core/dados/DBFunc.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <cstdio>
#include <stdexcept>

namespace {

std::atomic<int> g_contador{0};
// Cleared once CREATE DATABASE with the ICU provider has failed, so later suites go straight to
// the plain form.
std::atomic<bool> g_icuDisponivel{true};

QString NomeBanco(const QString& prefixo)
{
    QString base;
    for (QChar c : prefixo.toLower()) {
        const bool valido = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
        base += valido ? c : QLatin1Char('_');
    }
    if (base.isEmpty() || !(base.at(0) >= QLatin1Char('a') && base.at(0) <= QLatin1Char('z')))
        base.prepend(QLatin1Char('t'));
    const QString sufixo =
        QStringLiteral("_%1_%2").arg(QCoreApplication::applicationPid()).arg(g_contador.fetch_add(1) + 1);
    // Identifiers stop at 63 bytes.
    return base.left(63 - sufixo.size()) + sufixo;
}

QSqlDatabase Configura(QSqlDatabase db, const testkit::ConexaoCluster& c, const QString& banco)
{
    db.setHostName(c.pastaSocket);
    db.setPort(c.porta);
    db.setUserName(c.usuario);
    db.setPassword(c.senha);
    db.setDatabaseName(banco);
    return db;
}

// A short-lived connection of its own, removed from Qt's registry when it goes.
class ConexaoAdministrativa {
public:
    ConexaoAdministrativa(const testkit::ConexaoCluster& c, const QString& banco)
        : m_nome(QStringLiteral("bancoteste_adm_%1").arg(g_contador.fetch_add(1) + 1))
    {
        QSqlDatabase db = Configura(QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_nome), c, banco);
        if (!db.open())
            m_erro = db.lastError().text();
    }
    ~ConexaoAdministrativa()
    {
        QSqlDatabase::database(m_nome, false).close();
        QSqlDatabase::removeDatabase(m_nome);
    }
    ConexaoAdministrativa(const ConexaoAdministrativa&) = delete;
    ConexaoAdministrativa& operator=(const ConexaoAdministrativa&) = delete;

    const QString& Erro() const { return m_erro; }
    // Runs one statement; returns the error text, empty on success.
    QString Executa(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_nome, false));
        return q.exec(sql) ? QString() : q.lastError().text();
    }

private:
    QString m_nome;
    QString m_erro;
};

} // namespace

BancoTeste::BancoTeste(const QString& prefixo, Modelo modelo)
    : m_conexao(testkit::LeConexaoCluster()), m_nome(NomeBanco(prefixo)), m_modelo(modelo)
{
    Cria();
}

BancoTeste::~BancoTeste()
{
    for (const QString& nome : std::as_const(m_conexoesAbertas)) {
        QSqlDatabase::database(nome, false).close();
        QSqlDatabase::removeDatabase(nome);
    }
    Remove();
}

void BancoTeste::Cria()
{
    {
        ConexaoAdministrativa adm(m_conexao, QStringLiteral("postgres"));
        if (!adm.Erro().isEmpty())
            throw std::runtime_error(
                QStringLiteral("Não foi possível conectar ao cluster de teste: %1").arg(adm.Erro()).toStdString());
        QString erro;
        // Copied file by file: the default strategy reads every page of the template through the
        // buffers and writes it to the log, about twice the server's CPU time for a copy and its
        // drop (the two checkpoints a file copy asks for cost little without fsync).
        if (m_modelo != Modelo::Vazio) {
            const QString modelo = QString::fromLatin1(m_modelo == Modelo::Atualizado ? testkit::kBancoModelo
                                                                                      : testkit::kBancoModeloEstrutura);
            const QString aux = QStringLiteral("_Aux");
            const QList<std::pair<QString, QString>> copias{{m_nome, modelo}, {m_nome + aux, modelo + aux}};
            for (const auto& [nome, origem] : copias) {
                erro = adm.Executa(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY")
                                       .arg(DBFunc::Identificador(nome), DBFunc::Identificador(origem)));
                if (!erro.isEmpty())
                    throw std::runtime_error(QStringLiteral("Não foi possível copiar o banco modelo para %1: %2")
                                                 .arg(nome, erro)
                                                 .toStdString());
            }
            return;
        }
        const QString cria = QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' STRATEGY FILE_COPY")
                                 .arg(DBFunc::Identificador(m_nome));
        if (g_icuDisponivel) {
            erro = adm.Executa(cria + QStringLiteral(" LOCALE_PROVIDER icu ICU_LOCALE 'pt-BR' LOCALE 'C.UTF-8'"));
            if (!erro.isEmpty())
                g_icuDisponivel = false;
        }
        if (!g_icuDisponivel)
            erro = adm.Executa(cria + QStringLiteral(" LOCALE 'C.UTF-8'"));
        if (!erro.isEmpty())
            throw std::runtime_error(
                QStringLiteral("Não foi possível criar o banco de teste %1: %2").arg(m_nome, erro).toStdString());
    }
    ConexaoAdministrativa banco(m_conexao, m_nome);
    QString erro = banco.Erro();
    if (erro.isEmpty())
        erro = banco.Executa(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    if (!erro.isEmpty())
        throw std::runtime_error(
            QStringLiteral("Não foi possível preparar o banco de teste %1: %2").arg(m_nome, erro).toStdString());
}

void BancoTeste::Remove()
{
    ConexaoAdministrativa adm(m_conexao, QStringLiteral("postgres"));
    QString erro = adm.Erro();
    if (erro.isEmpty())
        erro = adm.Executa(
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(DBFunc::Identificador(m_nome)));
    if (erro.isEmpty() && m_modelo != Modelo::Vazio)
        erro = adm.Executa(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                               .arg(DBFunc::Identificador(m_nome + QStringLiteral("_Aux"))));
    if (!erro.isEmpty())
        std::fprintf(stderr, "Banco de teste %s não removido: %s\n", qPrintable(m_nome), qPrintable(erro));
}

QSqlDatabase BancoTeste::AbreConexaoQt(const QString& nomeConexao) const
{
    QSqlDatabase db = Configura(QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nomeConexao), m_conexao, m_nome);
    if (!m_conexoesAbertas.contains(nomeConexao))
        m_conexoesAbertas.append(nomeConexao);
    if (!db.open())
        throw std::runtime_error(QStringLiteral("Não foi possível abrir o banco de teste %1: %2")
                                     .arg(m_nome, db.lastError().text())
                                     .toStdString());
    return db;
}

QString BancoTeste::Servidor() const
{
    return m_conexao.pastaSocket + QLatin1Char(':') + QString::number(m_conexao.porta);
}
