// Two workstations on one project: the renumbering and the structure copy queue on the
// project's lock and end as if they had run one after the other.
#include "SuiteSheets.h"

#include <libpq-fe.h>

#include <QThread>
#include <thread>

namespace {

class ConcorrenciaProjetoTeste : public SuiteSheets {
protected:
    void SetUp() override
    {
        SuiteSheets::SetUp();
        Sql("INSERT INTO cadcli (codicli) VALUES (1)");
        Sql("INSERT INTO cadficha (nrorc, cliente, desenho) VALUES (1, 1, 'C'), (2, 1, 'B'), (3, 1, 'A'), (100, 1, "
            "'P')");
        Sql("SELECT setval(pg_get_serial_sequence('cadprojetoorc', 'id_proorc'), 1000)");
        // project 5: two roots with three children each, drawings against the id order
        Sql("INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, quant, quantfinal) OVERRIDING SYSTEM VALUE "
            "VALUES (1, 5, 1, 0, 1, 1), (2, 5, 3, 0, 1, 1), (3, 5, 1, 1, 1, 1), (4, 5, 2, 1, 1, 1), (5, 5, 3, 1, 1, "
            "1), "
            "(6, 5, 100, 2, 2, 2), (7, 5, 2, 2, 1, 1), (8, 5, 1, 2, 1, 1)");
        // project 3: the product of sheet 100 with two children
        Sql("INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, quant, quantfinal) OVERRIDING SYSTEM VALUE "
            "VALUES (20, 3, 100, 0, 1, 1), (21, 3, 1, 20, 3, 3), (22, 3, 2, 20, 1, 1)");
        Valor("SELECT monta_hierarquia_projeto(3, 0)::text");
        Sql("DELETE FROM tb_erro");
    }

    // Runs a statement on a connection of its own in another thread; returns its first value
    // (or the error) when it ends.
    class Outra {
    public:
        Outra(const testkit::ConexaoCluster& c, const QString& banco, const QString& sql)
        {
            const QByteArray info = QStringLiteral("host='%1' port=%2 user='%3' password='%4' dbname='%5'")
                                        .arg(c.pastaSocket)
                                        .arg(c.porta)
                                        .arg(c.usuario, c.senha, banco)
                                        .toUtf8();
            m_thread = std::thread([this, info, sql = sql.toUtf8()] {
                PGconn* conexao = PQconnectdb(info.constData());
                PGresult* r = PQexec(conexao, sql.constData());
                m_resultado = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0
                    ? QString::fromUtf8(PQgetvalue(r, 0, 0))
                    : QStringLiteral("erro: ") + QString::fromUtf8(PQerrorMessage(conexao));
                PQclear(r);
                PQfinish(conexao);
            });
        }
        ~Outra()
        {
            if (m_thread.joinable())
                m_thread.join();
        }
        QString Resultado()
        {
            m_thread.join();
            return m_resultado;
        }

    private:
        std::thread m_thread;
        QString m_resultado;
    };

    // Waits until some session waits for a lock of the project items (bounded: a test never
    // depends on a time, the loop only ends once the other connection has queued).
    bool EsperaFila()
    {
        for (int i = 0; i < 2000; ++i) {
            if (Valor("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted").toInt() > 0)
                return true;
            QThread::msleep(5);
        }
        return false;
    }
    QString Caminhos(int projeto)
    {
        return Texto(QStringLiteral("SELECT string_agg(concat_ws('=', nrorc, quantfinal, hierarquia), ' ' "
                                    "ORDER BY hierarquia::text COLLATE \"C\") FROM cadprojetoorc WHERE id_projeto = %1")
                         .arg(projeto));
    }
};

TEST_F(ConcorrenciaProjetoTeste, DuasRenumeracoesDoMesmoProjetoEmFila)
{
    // what the two give one after the other
    db->BenginTrans();
    Valor("SELECT monta_hierarquia_projeto(5, 0)::text");
    Valor("SELECT monta_hierarquia_projeto(5, 1)::text");
    const QString serial = Caminhos(5);
    db->RollBackTrans();

    db->BenginTrans();
    Valor("SELECT monta_hierarquia_projeto(5, 0)::text");
    Outra outra(Banco().Conexao(), Banco().Nome(), "SELECT monta_hierarquia_projeto(5, 1)::text");
    // (no ASSERT here: the other connection must not be left waiting on an open transaction)
    EXPECT_TRUE(EsperaFila());
    db->CommitTrans();
    EXPECT_EQ(outra.Resultado(), "");
    EXPECT_EQ(Caminhos(5), serial);
    EXPECT_EQ(Caminhos(5), "3=1=1 2=1=1.1 1=1=1.2 100=2=1.3 1=1=2 3=1=2.1 2=1=2.2 1=1=2.3");
    EXPECT_EQ(Conta("tb_erro"), 0);
}

TEST_F(ConcorrenciaProjetoTeste, CopiaDaEstruturaEsperaARenumeracaoDoAlvo)
{
    db->BenginTrans();
    Valor("SELECT monta_hierarquia_projeto(5, 1)::text");
    Outra outra(Banco().Conexao(), Banco().Nome(), "SELECT sincroniza_proorc(20)");
    // (no ASSERT here: the other connection must not be left waiting on an open transaction)
    EXPECT_TRUE(EsperaFila());
    // the copy waits: the target still has no copied rows
    EXPECT_EQ(Conta("cadprojetoorc", "id_projeto = 5"), 8);
    db->CommitTrans();
    EXPECT_EQ(outra.Resultado(), "1");
    // the component (sheet 100, path 2.3 after the renumbering by drawing) got the product's
    // children, scaled by its final quantity 2, and the project was renumbered by id
    EXPECT_EQ(Caminhos(5), "1=1=1 1=1=1.1 2=1=1.2 3=1=1.3 3=1=2 100=2=2.1 1=6=2.1.1 2=2=2.1.2 2=1=2.2 1=1=2.3");
    EXPECT_EQ(Conta("tb_erro"), 0);
}

} // namespace
