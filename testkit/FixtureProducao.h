#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Builds the production rows the server objects read: orders, positions, sequences,
// workstations and machine groups, executions (as the shop-floor program writes them),
// outside-service and reject requests. Every failure fails the running test.
class FixtureProducao {
public:
    explicit FixtureProducao(QSqlDatabase conexao) : m_conexao(conexao) {}

    // The first value of the first row (an invalid QVariant when there is none).
    QVariant Valor(const QString& sql, const QVariantList& valores = {});
    void Sql(const QString& sql, const QVariantList& valores = {});
    // One row with bound values; answers the value of the key column.
    QVariant Insere(const QString& tabela, const QVariantMap& campos, const QString& chave = QStringLiteral("auto"));

    // A service order (situation 1 unless given) of company 1.
    int Ordem(QVariantMap campos = {});
    // A workstation of a machine group of that kind (the group is created once per kind).
    QString Posto(const QString& codigo, int tipoGrupo = 1, QVariantMap campos = {});
    int Posicao(int nrserv, int pai, double quant, QVariantMap campos = {});
    int Sequencia(int posicao, int sequencia, const QString& posto, QVariantMap campos = {});
    // A finished execution (Executando 0) unless the fields say otherwise.
    int Execucao(int programa, int quant, QVariantMap campos = {});
    // An outside-service request item on a sending (envio 1) or return (0) document.
    int ItemServico(int programa, int quant, int envio, int qrlfat = 0);
    void Refugo(int programa, int situacao, double qtd, double qtdRejeitada);
    void Unidade(const QString& unidade, int inteiro);

    int GrupoMaquina(int tipo);
    QSqlDatabase Conexao() const { return m_conexao; }

private:
    QSqlDatabase m_conexao;
};
