// The system parameters and their 300-second caches.
#include "core/base/ErroSistema.h"
#include "core/dados/Parametros.h"
#include "testkit/SuiteBanco.h"

#include <QSqlQuery>

namespace {

// Checks when a parameter comes from the cache and when from its table. The tests change CadPar
// and CadParTez directly through Sql and then read with LeParametro or LeParametroTez: an old
// value proves the cache, a new one a reread. Time moves only through ctx->relogio, so no test
// waits. The fixture forgets the cache before and after each test and starts with CadParTez empty,
// so a test that needs a row there must insert it and then read first, force a reread or let the
// cache expire.
class Parametros : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        EsqueceParametros();
        Sql("DELETE FROM CadParTez");
        // CadPar always holds the row of the schema counter.
        Sql("UPDATE CadPar SET Proxy = NULL, PortaProxy = NULL");
    }
    void TearDown() override
    {
        EsqueceParametros();
        SuiteBancoAtualizado::TearDown();
    }
    // Reads the table itself, past the parameter cache, to show what was really stored.
    QVariant Valor(const QString& sql) { return db->CarregaArray(sql).value(0).value(0); }
};

TEST_F(Parametros, CacheDuraTrezentosSegundos)
{
    Sql("INSERT INTO CadParTez (TipoProducao) VALUES (1)");
    EXPECT_EQ(LeParametroTez(ctx->ctx, "TipoProducao", "0").toInt(), 1);
    Sql("UPDATE CadParTez SET TipoProducao = 2");
    ctx->relogio.Avanca(299 * 1000);
    EXPECT_EQ(LeParametroTez(ctx->ctx, "TipoProducao", "0").toInt(), 1) << "299 s: the cached row";
    // 299 + 2 = 301 seconds since the load: the cached read in between did not extend the row's
    // life.
    ctx->relogio.Avanca(2 * 1000);
    EXPECT_EQ(LeParametroTez(ctx->ctx, "TipoProducao", "0").toInt(), 2) << "301 s: read again";
    // Each table has its own cache: CadPar is read on its first use.
    Sql("UPDATE CadPar SET Proxy = 'p1'");
    EXPECT_EQ(LeParametro(ctx->ctx, "Proxy", "").toString(), "p1");
    Sql("UPDATE CadPar SET Proxy = 'p2'");
    EXPECT_EQ(LeParametro(ctx->ctx, "Proxy", "").toString(), "p1");
    EXPECT_EQ(LeParametro(ctx->ctx, "Proxy", "", true).toString(), "p2") << "Recarregar reads at once";
}

TEST_F(Parametros, PassagemDaMeiaNoite)
{
    Sql("INSERT INTO CadParTez (TipoProducao) VALUES (1)");
    // Ten seconds into the day, an age counted from midnight would look younger than 300 seconds;
    // a cache that was never filled must load all the same.
    ctx->relogio.Define(QDateTime(QDate(2024, 3, 5), QTime(0, 0, 10)));
    EXPECT_EQ(LeParametroTez(ctx->ctx, "TipoProducao", "0").toInt(), 1) << "the first read loads whatever the hour";
    Sql("UPDATE CadParTez SET TipoProducao = 2");
    EXPECT_EQ(LeParametroTez(ctx->ctx, "TipoProducao", "0").toInt(), 1);

    ctx->relogio.Define(QDateTime(QDate(2024, 3, 5), QTime(23, 58)));
    EXPECT_EQ(LeParametroTez(ctx->ctx, "TipoProducao", "0").toInt(), 2);
    Sql("UPDATE CadParTez SET TipoProducao = 0");
    // From 23:58 to 00:02 is 240 seconds. Subtracting times of day alone would give 120 - 86280 =
    // -86160, so the change of day has to be counted.
    ctx->relogio.Define(QDateTime(QDate(2024, 3, 6), QTime(0, 2)));
    EXPECT_EQ(LeParametroTez(ctx->ctx, "TipoProducao", "0").toInt(), 2) << "240 s across midnight";
    ctx->relogio.Define(QDateTime(QDate(2024, 3, 6), QTime(0, 3, 1)));
    EXPECT_EQ(LeParametroTez(ctx->ctx, "TipoProducao", "0").toInt(), 0) << "301 s across midnight";
}

TEST_F(Parametros, NuloOuTabelaVaziaDaOPadraoComoTexto)
{
    const QVariant vazia = LeParametroTez(ctx->ctx, "TipoProducao", "0");
    // The default comes back as the text that was passed in, even for a numeric column; callers
    // must convert it.
    EXPECT_EQ(vazia.typeId(), QMetaType::QString);
    EXPECT_EQ(vazia.toString(), "0");
    EXPECT_EQ(LeParametro(ctx->ctx, "Proxy", "nenhum").toString(), "nenhum");

    Sql("INSERT INTO CadParTez (TipoProducao) VALUES (NULL)");
    // The forced reread is needed because the table was already read while empty.
    const QVariant nulo = LeParametroTez(ctx->ctx, "TipoProducao", "0", true);
    EXPECT_EQ(nulo.typeId(), QMetaType::QString);
    EXPECT_EQ(nulo.toString(), "0");
    Sql("UPDATE CadParTez SET TipoProducao = 1");
    const QVariant v = LeParametroTez(ctx->ctx, "TipoProducao", "0", true);
    EXPECT_NE(v.typeId(), QMetaType::QString) << "the column's own type";
    EXPECT_EQ(v.toInt(), 1);
}

TEST_F(Parametros, CampoInexistenteLevantaErro)
{
    Sql("INSERT INTO CadParTez (TipoProducao) VALUES (1)");
    // A misspelt field raises an error rather than quietly giving the default.
    EXPECT_THROW(LeParametroTez(ctx->ctx, "NaoExisteEsteCampo", "0"), ErroSistema);
    EXPECT_THROW(LeParametro(ctx->ctx, "NaoExisteEsteCampo", "0"), ErroSistema);
}

TEST_F(Parametros, GravaParametroInsereOuAtualizaSemMexerNoCache)
{
    Sql("DELETE FROM CadPar");
    // This read caches the table without a row, which the stale read further down relies on.
    EXPECT_EQ(LeParametro(ctx->ctx, "Proxy", "").toString(), "");
    GravaParametro(ctx->ctx, "Ultimo", 9008);
    EXPECT_EQ(Valor("SELECT count(*) FROM CadPar").toInt(), 1) << "the first row";
    // The row now exists, so this write updates it and leaves Ultimo at 9008.
    GravaParametro(ctx->ctx, "Proxy", "proxy.local");
    EXPECT_EQ(Valor("SELECT count(*) FROM CadPar").toInt(), 1);
    EXPECT_EQ(Valor("SELECT Ultimo FROM CadPar").toInt(), 9008);
    EXPECT_EQ(Valor("SELECT Proxy FROM CadPar").toString(), "proxy.local");
    EXPECT_EQ(LeParametro(ctx->ctx, "Proxy", "").toString(), "") << "the cache is not refreshed by the write";

    GravaParametro(ctx->ctx, "Proxy", " D'Ávila ");
    GravaParametro(ctx->ctx, "PortaProxy", 3128);
    EXPECT_EQ(Valor("SELECT count(*) FROM CadPar").toInt(), 1);
    // Blanks at both ends are trimmed and the apostrophe is stored as a backtick.
    EXPECT_EQ(Valor("SELECT Proxy FROM CadPar").toString(), "D`Ávila");
    EXPECT_EQ(LeParametro(ctx->ctx, "Proxy", "", true).toString(), "D`Ávila");
    // No forced reread is needed here: the one just before loaded the whole row, PortaProxy
    // included.
    EXPECT_EQ(LeParametro(ctx->ctx, "PortaProxy", "0").toInt(), 3128);

    GravaParametro(ctx->ctx, "Proxy", "");
    EXPECT_TRUE(Valor("SELECT Proxy FROM CadPar").isNull()) << "an empty text is stored as Null";
}

TEST_F(Parametros, TipoProducaoENomeDoCliente)
{
    EXPECT_EQ(RetornaCampoNomeCliente(ctx->ctx), "NomeCli") << "no row";
    CarregaTipoProducao(ctx->ctx);
    EXPECT_EQ(ctx->ctx.TipoProducaoAtiva, 0);

    Sql("INSERT INTO CadParTez (TipoProducao, CliNmFan) VALUES (1, 0)");
    // The reads above found no row; past 300 seconds the inserted one is seen.
    ctx->relogio.Avanca(301 * 1000);
    EXPECT_EQ(RetornaCampoNomeCliente(ctx->ctx), "NomeCli");
    CarregaTipoProducao(ctx->ctx);
    EXPECT_EQ(ctx->ctx.TipoProducaoAtiva, 1);

    Sql("UPDATE CadParTez SET CliNmFan = 1");
    // RetornaCampoNomeCliente cannot be told to reread, so this call refreshes the shared row
    // first; CliNmFan 1 then selects Fantasia.
    LeParametroTez(ctx->ctx, "CliNmFan", "0", true);
    EXPECT_EQ(RetornaCampoNomeCliente(ctx->ctx), "Fantasia");
}

} // namespace
