// The schema upgrade's batches on the data-access object's own connection, against a real
// PostgreSQL server.
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTempoComando.h"
#include "dbmaint/LotesEsquema.h"
#include "dbmaint/SessaoLonga.h"
#include "testkit/SuiteBanco.h"

#include <QFile>
#include <QThread>

#include <functional>
#include <optional>

namespace {

class LotesEsquemaTeste : public testkit::SuiteBanco {
protected:
    static DBFunc::ColunaNova Coluna(const char* nome, int tipo, bool identidade = false, const char* padrao = "")
    {
        DBFunc::ColunaNova c;
        c.Campo = QString::fromLatin1(nome);
        c.TipoADO = tipo;
        c.Identidade = identidade;
        c.Default = QString::fromLatin1(padrao);
        return c;
    }
    int Colunas(const QString& tabela)
    {
        return db->RecordCount("information_schema.columns", "table_name = '" + tabela.toLower() + "'");
    }
};

// The new columns of several tables go as one unit: all of them, or none when one fails.
TEST_F(LotesEsquemaTeste, ColunasDeVariasTabelasNumaUnidade)
{
    Sql("CREATE TABLE CadLoteA (Codigo integer)");
    const QVector<LotesEsquema::ColunasDeTabela> lote{
        {"CadLoteA", {Coluna("Nome", 202), Coluna("Valor", 5, false, "0")}, true},
        {"CadLoteB", {Coluna("Auto", 3, true), Coluna("Obs", 203)}, false},
    };
    ASSERT_TRUE(LotesEsquema::CriaColunasDeTabelas(*db, lote, false));
    EXPECT_EQ(Colunas("CadLoteA"), 3);
    EXPECT_EQ(Colunas("CadLoteB"), 2);
    // the data-access object sees the new columns at once
    db->Add("Nome", "x", true);
    db->Add("Valor", 2, true);
    db->Insert("CadLoteA");
    EXPECT_EQ(db->RecordCount("CadLoteA", "Nome = 'x' AND Valor = 2"), 1);

    // the second table's column exists already: the first table gets nothing either
    const QVector<LotesEsquema::ColunasDeTabela> falha{
        {"CadLoteA", {Coluna("Outra", 202)}, true},
        {"CadLoteB", {Coluna("Obs", 203)}, true},
    };
    EXPECT_FALSE(LotesEsquema::CriaColunasDeTabelas(*db, falha, false));
    EXPECT_EQ(Colunas("CadLoteA"), 3);
    EXPECT_TRUE(LotesEsquema::CriaColunasDeTabelas(*db, {}, false)) << "nothing to do";
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

// Display names loaded into an empty table: the rows and the key as a batch write leaves them;
// nothing is written when a row is already stored or a transaction is open.
TEST_F(LotesEsquemaTeste, PropriedadesNovasNumaTabelaVazia)
{
    Sql("DELETE FROM tb_PropriedadeCampo");
    QVector<LotesEsquema::PropriedadeCampo> linhas;
    for (int i = 0; i < 1500; ++i)
        linhas.append({"CadZ", QString("Campo%1").arg(i), QString("Nome %1").arg(i), ""});
    linhas.append({" CadZ ", "Aspas", "Código d'Água \\ fim", QString(300, 'd')});
    linhas.append({"CadZ", "Longo", QString(60, 'n'), ""});
    ASSERT_TRUE(LotesEsquema::SalvaPropriedadesNovas(*db, linhas));
    EXPECT_EQ(db->RecordCount("tb_PropriedadeCampo"), 1502);
    EXPECT_EQ(db->RetornaPropriedadesCampo("cadz", "ASPAS", true), "Código d'Água \\ fim");
    EXPECT_EQ(db->RetornaPropriedadesCampo("CadZ", "Aspas", false).size(), 255);
    EXPECT_EQ(db->RetornaPropriedadesCampo("CadZ", "Longo", true).size(), 50);
    EXPECT_EQ(db->RecordCount("pg_constraint", "conname = 'tb_propriedadecampo_pkey' AND contype = 'p'"), 1);

    // one of the rows is there now: nothing changes, the batches are the caller's way
    const QVector<LotesEsquema::PropriedadeCampo> outra{{"CadW", "Novo", "Novo", ""}, {"cadz", "campo7", "Outro", ""}};
    EXPECT_FALSE(LotesEsquema::SalvaPropriedadesNovas(*db, outra));
    EXPECT_EQ(db->RecordCount("tb_PropriedadeCampo"), 1502);
    EXPECT_EQ(db->RecordCount("pg_constraint", "conname = 'tb_propriedadecampo_pkey' AND contype = 'p'"), 1);
    LotesEsquema::SalvaPropriedadesEmLote(*db, outra);
    EXPECT_EQ(db->RetornaPropriedadesCampo("CadZ", "Campo7", true), "Outro");
    EXPECT_EQ(db->RecordCount("tb_PropriedadeCampo"), 1503);

    db->BenginTrans();
    EXPECT_FALSE(LotesEsquema::SalvaPropriedadesNovas(*db, {{"CadV", "X", "X", ""}}));
    db->RollBackTrans();
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

// The server out of disk during the start-up's upgrade and then gone (a full disk under its log
// makes it end every connection): whatever runs on the connection afterwards raises the first
// reason again, the clean-ups and the log's clock send it nothing, one entry goes to the log and
// no box is shown (the start-up shows its one message).
TEST_F(LotesEsquemaTeste, FalhaGraveLevantadaSemCaixas)
{
    auto outro = AbreOutro();
    ASSERT_TRUE(outro);
    outro->LevantaFalhaGrave = true;
    const QString pid = outro->ConsultaValor("SELECT pg_backend_pid()", {}, false).Valor().toString();
    ASSERT_FALSE(pid.isEmpty());
    // what was raised: the SQLSTATE and the text, or "nada"
    auto levantado = [](const std::function<void()>& f) -> QString {
        try {
            f();
        } catch (const ErroSistema& e) {
            return e.EstadoSql + QLatin1Char(' ') + e.Descricao;
        }
        return QStringLiteral("nada");
    };
    const QString cheio = "53100 could not extend file";
    std::optional<SessaoLonga> sessao(std::in_place, outro.get());
    {
        GuardaTempoComando tempo(*outro, 900);
        EXPECT_EQ(levantado([&] {
                      outro->ExecutaInstrucao("DO $$BEGIN RAISE EXCEPTION 'could not extend file' USING ERRCODE = "
                                              "'53100'; END$$",
                                              {}, false);
                  }),
                  cheio);
        Sql("SELECT pg_terminate_backend(" + pid + ")");
        for (int i = 0; i < 50 && db->RecordCount("pg_stat_activity", "pid = " + pid) > 0; ++i)
            QThread::msleep(20);
    }
    ctx->ctx.DBPrincipal = outro.get();
    LogSistema(ctx->ctx, "depois da falha");
    ctx->ctx.DBPrincipal = db.get();
    EXPECT_EQ(levantado([&] {
                  LotesEsquema::SalvaPropriedadesEmLote(*outro, {{"CadZ", "Campo", "Nome", ""}});
              }),
              cheio);
    EXPECT_EQ(levantado([&] { outro->CarregaArray("SELECT 1"); }), cheio);
    EXPECT_EQ(levantado([&] { outro->BenginTrans(); }), cheio);
    EXPECT_EQ(levantado([&] { sessao.reset(); }), "nada");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    QFile log(ctx->ctx.Caminho("Util/ErroDBFunc.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QString(139, QLatin1Char('-'))), 1);
}

} // namespace
