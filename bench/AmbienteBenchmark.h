#pragma once
#include "testkit/DialogosConsole.h"
#include "core/ContextoSistema.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class DBFunc;
class ServidorLocal;

// What the benchmarks run on: a private PostgreSQL cluster in a temporary folder (settings of
// the test cluster: no fsync), one database made by DBFunc::CriaBanco, a DBFunc open on it and
// the tables filled. The context is current while the object lives; the cluster stops with it.
class AmbienteBenchmark {
public:
    static constexpr int kLinhas = 100000;
    // Read by the seek, count and recordset cases; kLinhas rows, Auto 1 to kLinhas.
    static constexpr const char* kTabelaLeitura = "tb_bench";
    // Same columns, emptied before each round of the insert cases.
    static constexpr const char* kTabelaInsercao = "tb_bench_ins";

    AmbienteBenchmark();
    ~AmbienteBenchmark();
    AmbienteBenchmark(const AmbienteBenchmark&) = delete;
    AmbienteBenchmark& operator=(const AmbienteBenchmark&) = delete;

    // Starts the cluster and builds the database; false with a message when something fails.
    bool Prepara(QString* erro);

    DBFunc& Db() { return *m_db; }
    // The DBFunc's own connection, for the raw Qt side of each pair.
    QSqlDatabase Conexao() const;
    // Boxes the data-access object has shown so far (each one is a failure).
    int Caixas() const { return m_dialogos.Caixas(); }

private:
    bool Executa(const QString& sql, QString* erro);

    QTemporaryDir m_pastaApp;
    QTemporaryDir m_pastaCluster;
    DialogosConsole m_dialogos;
    ContextoSistema m_contexto;
    std::unique_ptr<ServidorLocal> m_servidor;
    std::unique_ptr<DBFunc> m_db;
};
