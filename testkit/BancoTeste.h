#pragma once
#include "testkit/ClusterTeste.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A fresh database of the test cluster for one test suite, dropped when the object goes.
// Named <prefix>_<pid>_<n>, so test programs running in parallel never meet.
class BancoTeste {
public:
    // Empty (only citext), or a clone of the run's template database at the last schema step
    // (with its keys, or as the upgrade alone leaves it); with a template, the auxiliary database
    // is cloned too, as Nome() + "_Aux".
    enum class Modelo { Vazio, Atualizado, Estrutura };
    explicit BancoTeste(const QString& prefixo, Modelo modelo = Modelo::Vazio);
    // Closes the connections opened through AbreConexaoQt and drops the database.
    ~BancoTeste();
    BancoTeste(const BancoTeste&) = delete;
    BancoTeste& operator=(const BancoTeste&) = delete;

    QString Nome() const { return m_nome; }
    testkit::ConexaoCluster Conexao() const { return m_conexao; }
    // An open QPSQL connection to this database, registered under nomeConexao; throws when it
    // cannot be opened.
    QSqlDatabase AbreConexaoQt(const QString& nomeConexao) const;
    // "<socket folder>:<port>", the server name the data-access object takes.
    QString Servidor() const;

private:
    void Cria();
    void Remove();

    testkit::ConexaoCluster m_conexao;
    QString m_nome;
    Modelo m_modelo = Modelo::Vazio;
    mutable QStringList m_conexoesAbertas;
};
