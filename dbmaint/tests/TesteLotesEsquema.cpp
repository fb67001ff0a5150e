// The schema upgrade's batches on the data-access object's own connection, against a real
// PostgreSQL server.
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTempoComando.h"
#include "dbmaint/LotesEsquema.h"
#include "dbmaint/SessaoLonga.h"
#include "testkit/ContextoTeste.h"
#include "testkit/SuiteBanco.h"

#include <QFile>
#include <QThread>

#include <functional>
#include <memory>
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

// The file database: a table's new columns after the first are written into its text in one go
// (SQLite reads its whole schema again after every added column). The file ends as the same
// columns added one statement each leave it: the same schema text, rows, defaults and identity
// fill; and a batch that fails leaves the file as it was.
TEST(LotesEsquemaArquivo, ColunasJuntasComoUmaAUma)
{
    testkit::ContextoTeste ctx;
    auto abre = [&](const char* nome) {
        auto db = std::make_unique<DBFunc>(&ctx.ctx);
        const QString arquivo = ctx.ctx.Caminho(QStringLiteral("Banco de Dados/%1.db").arg(nome));
        EXPECT_TRUE(db->CriaBanco(1, "", arquivo, "", ""));
        EXPECT_EQ(db->AbreConexao(1, false, 0, "Access", arquivo, "", "", true, 60, 30), 1);
        for (const char* sql : {
                 "CREATE TABLE CadJa (Codigo INTEGER, Nome VARCHAR(255) COLLATE NOCASE)",
                 "INSERT INTO CadJa VALUES (1, 'um'), (2, 'dois')",
                 "CREATE TABLE CadChave (A INTEGER, B INTEGER, PRIMARY KEY (A, B))",
                 "INSERT INTO CadChave VALUES (1, 1)",
                 "CREATE TABLE \"CadAspas\" ( \"x y\" INTEGER /* ) , */ ,  Z TEXT  -- fim )\n )",
                 "CREATE TABLE CadCheca (V INTEGER CHECK (V > 0))",
                 "CREATE TABLE CadUma (V INTEGER)",
             })
            EXPECT_TRUE(db->ExecutaComando(QString::fromUtf8(sql))) << sql;
        return db;
    };
    auto col = [](const char* nome, int tipo, bool naoNulo = false, const char* padrao = "", bool identidade = false) {
        DBFunc::ColunaNova c;
        c.Campo = QString::fromLatin1(nome);
        c.TipoADO = tipo;
        c.NaoNulo = naoNulo;
        c.Default = QString::fromLatin1(padrao);
        c.Identidade = identidade;
        return c;
    };
    const QVector<LotesEsquema::ColunasDeTabela> lote{
        {"CadJa",
         {col("Valor", 5, true, "0"), col("Obs", 203), col("Tipo", 202, false, "'A'"), col("Auto", 3, false, "", true),
          col("Desconto", 14, false, "-1.5"), col("Quando", 135, false, "getdate()")},
         true},
        {"CadChave", {col("C", 3), col("D", 202, true, "''")}, true},
        {"CadAspas", {col("Primeiro", 3), col("Segundo", 3), col("Terceiro", 11, false, "1")}, true},
        {"CadCheca", {col("W", 3), col("X", 3)}, true},
        {"CadUma", {col("W", 3)}, true},
        {"CadNova", {col("Auto", 3, false, "", true), col("Nome", 202)}, false},
    };
    auto juntas = abre("juntas");
    auto umaAUma = abre("uma");
    ASSERT_TRUE(LotesEsquema::CriaColunasDeTabelas(*juntas, lote, false));
    for (const auto& t : lote) {
        bool existe = t.tabelaExiste;
        for (const auto& c : t.colunas) {
            ASSERT_TRUE(umaAUma->CriaColunas(t.Tabela, {c}, existe, false)) << qPrintable(t.Tabela + "." + c.Campo);
            existe = true;
        }
    }
    for (DBFunc* d : {juntas.get(), umaAUma.get()})
        for (const char* sql : {"INSERT INTO CadJa (Codigo) VALUES (3)", "INSERT INTO CadChave (A, B) VALUES (2, 2)",
                                "INSERT INTO CadNova (Nome) VALUES ('n')"})
            EXPECT_TRUE(d->ExecutaComando(QString::fromUtf8(sql))) << sql;
    auto linhas = [](DBFunc& d, const char* sql) {
        QStringList texto;
        const RecordsetPtr rs = d.ConsultaRecordset(QString::fromUtf8(sql), {}, false).ValorOuLanca();
        for (const auto& l : rs->Linhas()) {
            QStringList campos;
            for (const QVariant& v : l)
                campos << (v.isNull() ? QStringLiteral("<nulo>") : v.toString());
            texto << campos.join(QLatin1Char('|'));
        }
        return texto;
    };
    const char* esquema = "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name";
    EXPECT_EQ(linhas(*juntas, esquema), linhas(*umaAUma, esquema));
    for (const char* sql : {"SELECT * FROM CadJa ORDER BY Codigo", "SELECT * FROM CadChave ORDER BY A",
                            "SELECT * FROM CadAspas", "SELECT * FROM CadNova"})
        EXPECT_EQ(linhas(*juntas, sql), linhas(*umaAUma, sql)) << sql;
    EXPECT_EQ(linhas(*juntas, "PRAGMA integrity_check"), QStringList{"ok"});
    // the columns spliced in are there for the next statements of the same connection
    EXPECT_EQ(linhas(*juntas, "SELECT Valor, Tipo, Auto, Desconto FROM CadJa WHERE Codigo = 3"),
              QStringList{"0|A|3|-1.5"});

    // the second table's column exists already: the first table gets nothing either
    const QStringList antes = linhas(*juntas, esquema);
    const QVector<LotesEsquema::ColunasDeTabela> falha{
        {"CadJa", {col("Mais", 3), col("Outra", 3)}, true},
        {"CadChave", {col("E", 3), col("C", 3)}, true},
    };
    EXPECT_FALSE(LotesEsquema::CriaColunasDeTabelas(*juntas, falha, false));
    EXPECT_EQ(linhas(*juntas, esquema), antes);
    EXPECT_TRUE(ctx.dialogos.caixas.isEmpty()) << qPrintable(ctx.dialogos.Textos().join("\n"));
}

} // namespace
