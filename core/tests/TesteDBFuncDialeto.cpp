// SQL pieces of the dialect helpers and the literal helpers, for both engines (no connection).
#include "core/dados/DBFunc.h"
#include "testkit/ContextoTeste.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Checks the exact SQL text that DBFunc builds, its index naming rules and the staging of column
// values before a write. Most tests are tables: a row holds an input and the text expected per
// engine, and a loop runs it against two DBFunc objects told apart by TipoBanco. Nothing is
// executed on a database, so what is compared is text, down to the blanks around each piece. The
// staging test works on one DBFunc object and goes from adding an item to reading it, adding it
// again and removing it.
struct Caso {
    const char* nome;
    // Takes the object as a parameter so that one lambda serves both engines.
    std::function<QString(const DBFunc&)> chamada;
    const char* servidor; // PostgreSQL text
    const char* arquivo;  // SQLite text
};

TEST(DBFuncDialeto, TextoDeCadaAjudante)
{
    // Day, month and time parts are all different and mostly below ten, so a swapped order or a
    // lost leading zero shows in the text.
    const QDateTime data(QDate(2024, 3, 5), QTime(14, 7, 9));
    // clang-format off
    const Caso casos[] = {
        {"CondicaoYem", [](const DBFunc& d) { return d.CondicaoYem("a", "b", "c"); },
         " CASE WHEN a THEN b ELSE c END ", " IIF(a,b,c) "},
        {"DateDiffYEM", [](const DBFunc& d) { return d.DateDiffYEM("day", "x", "y"); },
         " DateDiff('day',x,y) ", " DateDiff('day',x,y) "},
        {"DateDiffYEM já entre aspas", [](const DBFunc& d) { return d.DateDiffYEM("'d'", "x", "y"); },
         " DateDiff('d',x,y) ", " DateDiff('d',x,y) "},
        {"DateAddYEM", [](const DBFunc& d) { return d.DateAddYEM("mm", "2", "x"); },
         " DateAdd('mm',2,x) ", " DateAdd('mm',2,x) "},
        {"CDblYem", [](const DBFunc& d) { return d.CDblYem("v"); }, " CAST(v AS DOUBLE PRECISION) ",
         " CAST(v AS REAL) "},
        {"CStrYem", [](const DBFunc& d) { return d.CStrYem("v"); }, " CAST(v AS CITEXT) ", " CAST(v AS TEXT) "},
        {"IntYem", [](const DBFunc& d) { return d.IntYem("v"); }, " Round(v,0) ", " Int(v) "},
        {"UPPER", [](const DBFunc& d) { return d.UPPER("t"); }, " UPPER(t) ", " UPPER(t) "},
        {"LOWER", [](const DBFunc& d) { return d.LOWER("t"); }, " LOWER(t) ", " LOWER(t) "},
        {"NowYem", [](const DBFunc& d) { return d.NowYem(); }, "LOCALTIMESTAMP", "datetime('now','localtime')"},
        {"FormataData", [&](const DBFunc& d) { return d.FormataData(data); }, " '2024-03-05' ",
         " '2024-03-05 00:00:00.000' "},
        {"FormataHora", [&](const DBFunc& d) { return d.FormataHora(data.time()); }, " '14:07:09' ", " '14:07:09' "},
        {"Formata dd/mm/yyyy", [](const DBFunc& d) { return d.Formata("v", "DD/MM/YYYY"); },
         " to_char(v,'DD/MM/YYYY') ", " strftime('%d/%m/%Y',v) "},
        {"Formata mm/dd/yyyy também dia primeiro", [](const DBFunc& d) { return d.Formata("v", "mm/dd/yyyy"); },
         " to_char(v,'DD/MM/YYYY') ", " strftime('%d/%m/%Y',v) "},
        {"Formata dd/mm/yy", [](const DBFunc& d) { return d.Formata("v", "dd/mm/yy"); }, " to_char(v,'DD/MM/YY') ",
         " substr(strftime('%d/%m/%Y',v),1,6) || substr(strftime('%Y',v),3,2) "},
        {"Formata hh:nn:ss", [](const DBFunc& d) { return d.Formata("v", "hh:nn:ss"); },
         " to_char(v,'HH24:MI:SS') ", " strftime('%H:%M:%S',v) "},
        {"Formata hh:mm", [](const DBFunc& d) { return d.Formata("v", "hh:mm"); }, " to_char(v,'HH24:MI') ",
         " strftime('%H:%M',v) "},
        {"Formata 0.00", [](const DBFunc& d) { return d.Formata("v", "0.00"); }, " CAST(v AS NUMERIC(18,2)) ",
         " ROUND(v,2) "},
        {"Formata #", [](const DBFunc& d) { return d.Formata("v", "#"); }, "", ""},
        {"LiteralTexto com apóstrofo", [](const DBFunc& d) { return d.LiteralTexto("D'Ávila"); }, "'D''Ávila'",
         "'D''Ávila'"},
        {"LiteralNumero negativo", [](const DBFunc& d) { return d.LiteralNumero(-1.5); }, "(-1.5)", "(-1.5)"},
        {"LiteralNumero", [](const DBFunc& d) { return d.LiteralNumero(1234.25); }, "1234.25", "1234.25"},
        {"LiteralValor nulo", [](const DBFunc& d) { return d.LiteralValor(QVariant()); }, "NULL", "NULL"},
        {"LiteralValor verdadeiro", [](const DBFunc& d) { return d.LiteralValor(true); }, "1", "1"},
        {"LiteralDataHora", [&](const DBFunc& d) { return d.LiteralDataHora(data); }, "'2024-03-05 14:07:09.000'",
         "'2024-03-05 14:07:09.000'"},
        {"NomeSql palavra reservada", [](const DBFunc& d) { return d.NomeSql("Desc"); }, "\"desc\"", "\"desc\""},
        {"NomeSql entre colchetes", [](const DBFunc& d) { return d.NomeSql("[Group]"); }, "\"group\"", "\"group\""},
        {"NomeSql comum", [](const DBFunc& d) { return d.NomeSql("NomeCli"); }, "NomeCli", "NomeCli"},
        {"NomeSql começando por dígito", [](const DBFunc& d) { return d.NomeSql("3Por"); }, "\"3por\"", "\"3por\""},
    };
    // clang-format on
    testkit::ContextoTeste ctx;
    // Both objects keep a pointer to the same context, so ctx is declared before them and
    // destroyed after them.
    DBFunc servidor(&ctx.ctx), arquivo(&ctx.ctx);
    // TipoBanco picks the dialect: 0 gives the PostgreSQL texts and 1 the SQLite ones. It can be
    // set by hand here because these helpers need no open connection.
    servidor.TipoBanco = 0;
    arquivo.TipoBanco = 1;
    for (const auto& c : casos) {
        // EXPECT_EQ does not stop the loop, so the row's name is needed to tell which case failed.
        SCOPED_TRACE(c.nome);
        // The expected texts hold accented letters, as in 'D''Ávila', so they must be read as
        // UTF-8.
        EXPECT_EQ(c.chamada(servidor), QString::fromUtf8(c.servidor));
        EXPECT_EQ(c.chamada(arquivo), QString::fromUtf8(c.arquivo));
    }
}

TEST(DBFuncDialeto, TiposDasColunas)
{
    struct Tipo {
        // Column type code. Different codes may share a type: 7 and 135 both give TIMESTAMP(3) on
        // the server and DATETIME in the file.
        int ado;
        const char* servidor;
        const char* arquivo;
    };
    // clang-format off
    const Tipo tipos[] = {
        {2, "SMALLINT", "SMALLINT"},     {3, "INTEGER", "INTEGER"},
        {4, "REAL", "REAL"},             {5, "DOUBLE PRECISION", "DOUBLE"},
        {6, "NUMERIC(19,4)", "NUMERIC(19,4)"}, {7, "TIMESTAMP(3)", "DATETIME"},
        {135, "TIMESTAMP(3)", "DATETIME"}, {11, "SMALLINT", "SMALLINT"},
        {14, "NUMERIC(18,6)", "NUMERIC(18,6)"}, {17, "SMALLINT", "SMALLINT"},
        {72, "UUID", "VARCHAR(38)"},     {128, "BYTEA", "BLOB"},
        {131, "NUMERIC(18,0)", "NUMERIC(18,0)"}, {200, "CITEXT", "VARCHAR(255) COLLATE NOCASE"},
        {202, "CITEXT", "VARCHAR(255) COLLATE NOCASE"}, {201, "CITEXT", "TEXT COLLATE NOCASE"},
        {203, "CITEXT", "TEXT COLLATE NOCASE"}, {205, "BYTEA", "BLOB"},
    };
    // clang-format on
    testkit::ContextoTeste ctx;
    // TipoBanco is left untouched on servidor, so the table also depends on PostgreSQL being the
    // default dialect.
    DBFunc servidor(&ctx.ctx), arquivo(&ctx.ctx);
    arquivo.TipoBanco = 1;
    for (const auto& t : tipos) {
        SCOPED_TRACE(t.ado);
        EXPECT_EQ(servidor.RetornaTipoSQL(t.ado), QString::fromLatin1(t.servidor));
        EXPECT_EQ(arquivo.RetornaTipoSQL(t.ado), QString::fromLatin1(t.arquivo));
    }
    // Checked before the unknown code below, so that the single box counted afterwards can only
    // come from that code.
    EXPECT_TRUE(ctx.dialogos.caixas.isEmpty());
    // An unknown code yields an empty type and a critical message, not a substitute type; a caller
    // has to cope with the empty text.
    EXPECT_EQ(servidor.RetornaTipoSQL(999), QString());
    // ASSERT, because the next lines read the first box and would index an empty list.
    ASSERT_EQ(ctx.dialogos.caixas.size(), 1);
    EXPECT_EQ(ctx.dialogos.caixas[0].texto, QStringLiteral("TIPO NÃO REGISTRADO"));
    EXPECT_EQ(ctx.dialogos.caixas[0].icone, Dialogos::Icone::Critico);
}

TEST(DBFuncDialeto, NomesDeIndices)
{
    // The normal form is upper case, without blanks around the comma, and with the sort direction
    // always written out.
    EXPECT_EQ(DBFunc::NormalizaColunasIndice("NrServ, Posicao desc"), "NRSERV ASC,POSICAO DESC");
    // An implied and a written ASC must give the same text, or one index would get two names.
    EXPECT_EQ(DBFunc::NormalizaColunasIndice("NRSERV ASC, POSICAO ASC"),
              DBFunc::NormalizaColunasIndice("NrServ,Posicao"));
    // The name is built from the normalized columns, with commas and blanks turned into
    // underscores.
    EXPECT_EQ(DBFunc::NomeIndice("CADPOS", "NRSERV ASC,POSICAO ASC", false), "IX_CADPOS_NRSERV_ASC_POSICAO_ASC");
    // Written in full, this name would take 74 characters: 26 up to the table name and 48 for the
    // three columns.
    const QString longo = DBFunc::NomeIndice(
        "CADITEMORCAMENTOPROJETO", DBFunc::NormalizaColunasIndice("CodigoProjeto,CodigoFicha,Sequencia"), false);
    // PostgreSQL limits identifiers to 63 bytes, hence the size of the UTF-8 form and not the
    // count of characters.
    EXPECT_LE(longo.toUtf8().size(), 63);
    // The first 54 characters stay readable, which leaves at most 9 for whatever tells long names
    // apart.
    EXPECT_TRUE(longo.startsWith("IX_CADITEMORCAMENTOPROJETO_CODIGOPROJETO_ASC_CODIGOFIC"));
    // These lists differ only in the direction of the last column, beyond the 63rd character.
    // Plain cutting would give both the same name, and the second index would clash with the
    // first.
    EXPECT_NE(longo,
              DBFunc::NomeIndice("CADITEMORCAMENTOPROJETO",
                                 DBFunc::NormalizaColunasIndice("CodigoProjeto,CodigoFicha,Sequencia DESC"), false));
}

} // namespace

namespace {

// Staging needs no connection.
TEST(DBFuncEstagio, RegrasDoAdd)
{
    testkit::ContextoTeste ctx;
    DBFunc d(&ctx.ctx);
    // Hides the outer Caso inside this test.
    struct Caso {
        const char* nome;
        QVariant valor;
        bool removeAspas;
        // An invalid QVariant here means that the item must hold null.
        QVariant esperado;
    };
    // clang-format off
    const Caso casos[] = {
        {"texto vazio", QString(), false, QVariant()},
        {"só brancos", QString("   "), false, QVariant()},
        {"nada", QVariant(), false, QVariant()},
        {"zero", 0, false, 0},
        {"falso", false, false, false},
        {"apóstrofo trocado e aparado", QString(" D'Ávila "), true, QString("D`Ávila")},
        {"apóstrofo mantido", QString(" D'Ávila "), false, QString(" D'Ávila ")},
    };
    // clang-format on
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without this the second row would find "Campo" already staged, and Add would return
        // nullptr.
        d.RemoveAll();
        ASSERT_NE(d.Add("Campo", c.valor, true, false, c.removeAspas), nullptr);
        // Item counts from 1, not from 0.
        const QVariant v = d.Item(1)->Valor();
        // Null and invalid count as the same here. Zero and false must not fall into that group:
        // only blank text and a missing value become null.
        EXPECT_EQ(v.isNull() || !v.isValid(), c.esperado.isNull() || !c.esperado.isValid());
        if (c.esperado.isValid()) {
            EXPECT_EQ(v, c.esperado);
        }
    }
    // the same column twice: one item, the second value, the first Atualiza
    d.RemoveAll();
    EXPECT_NE(d.Add("Qtd", 1, false), nullptr);
    // nullptr means that no new item was made, not that the call failed: the value 2 has been
    // taken. Names match without regard to case.
    EXPECT_EQ(d.Add("QTD", 2, true), nullptr);
    EXPECT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Item("qtd")->Valor().toInt(), 2);
    // The first call passed false and the second true; the flag stays as first given.
    EXPECT_FALSE(d.Item(1)->Atualiza);
    // a boolean item given Null holds False
    d.Item(1)->Tipo = 11;
    // Tipo has to be set before the value, since it decides what a null turns into.
    d.Item(1)->setValor(QVariant());
    EXPECT_EQ(d.Item(1)->Valor(), QVariant(false));
    d.Remove(1);
    EXPECT_EQ(d.Count(), 0);
}

} // namespace
