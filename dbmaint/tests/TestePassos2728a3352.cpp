// Statement steps 2728 to 3352 of the schema script.
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComando.h"
#include "dbmaint/tests/SuitePassos.h"
#include "testkit/SuiteBanco.h"

#include <QSqlQuery>
#include <algorithm>
#include <vector>

namespace {

// Runs single statement steps of the schema script on a PostgreSQL server and checks what they
// leave in columns, rows, indexes and message boxes. A test first puts the tables into the state
// an old database had, calls Roda with the step number, and reads the result through Tipo, Valores
// or a count. Most tests run a step twice, because a repeated upgrade must neither duplicate rows
// nor repair values again. The steps work through banco, which has connections of its own, while
// the tests prepare and check the data through db.
class Passos2728 : public SuitePassos {
protected:
    void SetUp() override
    {
        // Calls SuiteBancoEstrutura directly, so a SetUp of SuitePassos does not run and the
        // preparation is done here, with an auxiliary connection as well.
        SuiteBancoEstrutura::SetUp();
        Sql("DROP VIEW IF EXISTS nfs_itens, nfs"); // as SuitePassos does
        banco = std::make_unique<BancoDados>(ctx->ctx);
        banco->DefineConexoes(AbreOutro(), AbreAuxiliar());
        EsqueceParametros();
    }
    // Describes a column in one text: the type, then " not null" if it is required, then " (255)"
    // if its table has the check named after the column with _tam255. Examples are "integer not
    // null" and "citext (255)". A missing table or column gives an empty string, since to_regclass
    // returns Null for an unknown table.
    QString Tipo(const QString& t, const QString& c)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        q.exec(QStringLiteral(
                   "SELECT format_type(atttypid, atttypmod) || CASE WHEN attnotnull THEN ' not null' ELSE '' END "
                   "|| CASE WHEN EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conrelid = attrelid "
                   "AND k.conname = lower('%2') || '_tam255') THEN ' (255)' ELSE '' END "
                   "FROM pg_attribute WHERE attrelid = to_regclass('%1') AND attname = lower('%2') "
                   "AND NOT attisdropped")
                   .arg(t, c));
        return q.next() ? q.value(0).toString() : QString();
    }
    // The column's values as text, "<null>" for Null, in a fixed order.
    QStringList Valores(const QString& t, const QString& c)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT coalesce(%2::text, '<null>') FROM %1").arg(t, c)));
        QStringList v;
        while (q.next())
            v << q.value(0).toString();
        // Sorted here and not in SQL, so the order does not depend on the database's collation and
        // matches that of Ordenada.
        std::sort(v.begin(), v.end());
        return v;
    }
    QString Dialogos() const { return ctx->dialogos.Textos().join(QStringLiteral("\n")); }
};

// Sorts its own copy the way Valores does. Lists compared through both are equal when they hold
// the same values the same number of times, whatever the row order.
QStringList Ordenada(QStringList l)
{
    std::sort(l.begin(), l.end());
    return l;
}

// Every statement step of the range is there, and only those.
TEST_F(Passos2728, RegistraOsPassosDeComandoDaFaixa)
{
    // A step added to or taken from the range 2728 to 3352, both ends included, must be changed in
    // this list too.
    const QList<int> esperados{2735, 2738, 2740, 2755, 2756, 2774, 2776, 2818, 2840, 2848, 2906, 2941, 2942, 2943,
                               2944, 2945, 2946, 2947, 2948, 2949, 2950, 2951, 2952, 2953, 2954, 2955, 2956, 2957,
                               2958, 2959, 2964, 2966, 2968, 2971, 2983, 2984, 3008, 3009, 3014, 3051, 3343};
    QList<int> registrados;
    for (auto it = PassosComando().constBegin(); it != PassosComando().constEnd(); ++it)
        if (it.key() >= 2728 && it.key() <= 3352)
            registrados << it.key();
    // Sorting makes the comparison independent of the registry's iteration order.
    std::sort(registrados.begin(), registrados.end());
    EXPECT_EQ(registrados, esperados);
}

// A seed row is skipped only when its whole key is there. Comparing less than that would drop rows
// that share a bank and code but differ in layout or occurrence.
TEST_F(Passos2728, SementesEntramUmaVezEPelaChaveInteira)
{
    Sql("DELETE FROM CadRetAuxBan WHERE Banco IN (1, 399, 356)");
    // the CNAB 400 translation of bank 001 from an earlier step is another row than the 240 one
    Sql("INSERT INTO CadRetAuxBan (Banco, IDOcoBan, IdOco, Rem240) VALUES (1, 2, 1, 0)");
    Sql("DELETE FROM CadCartCor");
    // Code 5 exists beforehand and counts among the 30 rows expected below, so the step must add
    // 29 and not a second 5.
    Sql("INSERT INTO CadCartCor (Cod, Des) VALUES (5, 'CNPJ do emitente')");
    // The second round expects the same counts as the first, so nothing is inserted twice.
    for (int vez = 0; vez < 2; ++vez) {
        for (int passo : {2735, 2740, 2755, 2906})
            Roda(passo);
        EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 1 AND Rem240 = 1"), 22);
        EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 1 AND Rem240 = 0"), 1);
        // The two rows differ only in Rem240: the one inserted above with 0 and the seeded one
        // with 1.
        EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 1 AND IDOcoBan = 2 AND IdOco = 1"), 2);
        EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 399 AND Rem240 = 0"), 32);
        EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 356 AND Rem240 = 0"), 31);
        // Bank 356 translates its code 12 into two occurrences, 13 and 14. A check on bank and
        // code alone would lose the second.
        EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 356 AND IDOcoBan = 12 AND IdOco IN (13, 14)"), 2);
        EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 399 AND IDOcoBan = 74 AND IdOco = 29"), 1);
        EXPECT_EQ(db->RecordCount("CadCartCor"), 30);
        EXPECT_EQ(db->DBSeek("CadCartCor", "Des", "Cod = 5").toString(), "CNPJ do emitente");
        EXPECT_EQ(db->DBSeek("CadCartCor", "Des", "Cod = 28").toString(),
                  QString::fromUtf8("Volumes - marca/núm./quant."));
        EXPECT_EQ(db->DBSeek("CadCartCor", "Des", "Cod = 30").toString(), "Outros");
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(Dialogos());
}

// Type changes with their repairs: each column starts as the text an old database held.
TEST_F(Passos2728, ConversoesReparamOQueONovoTipoNaoGuardaEUmaSoVez)
{
    // Both texts are longer than the 255 characters the limited columns take, so the change of
    // type has to cut them.
    const QString longo300(300, QLatin1Char('a')), longo260(260, QLatin1Char('d'));
    // One column change: the old type and values, the type and values expected after the step, and
    // a value written afterwards to show that a second run repairs nothing.
    struct Caso {
        int passo;
        const char* tabela;
        const char* campo;
        const char* antes;    // the type the column has first (citext alone: an old VARCHAR(MAX))
        QVariantList valores; // Null as an invalid QVariant
        // In the form Tipo returns, including the suffixes for not null and the length limit.
        const char* tipo;
        // One entry for each element of valores; the order does not matter, as both sides are
        // sorted.
        QStringList esperados;
        QVariant novo; // written after the change: a re-run leaves it alone
    };
    // As an old value, Null may be repaired: in natope it becomes 999991. As the value written
    // later it must stay Null, because the column already has its new type.
    const QVariant nulo;
    // clang-format off
    const std::vector<Caso> casos{
        {2945, "cadpedven", "natope", "citext", {"5102", "abc", "", nulo, "2.5", " 12 "}, "integer",
         {"5102", "999991", "999991", "999991", "999991", "12"}, nulo},
        {2943, "cadpedorc", "desconto", "citext", {"1.5", "x", nulo, "1e3", "1,5"}, "double precision",
         {"1.5", "0", "0", "1000", "0"}, nulo},
        {2942, "cadvis", "funcionario", "citext", {"7", QString::fromUtf8("joão"), "99999999999"}, "integer",
         {"7", "<null>", "<null>"}, 8},
        {2949, "cadnfei", "quantida", "citext", {"3.1234567", "-2", "abc"}, "numeric(18,6)",
         {"3.123457", "-2.000000", "0.000000"}, nulo},
        {2948, "cadnotdad", "nature", "citext", {"4", "x"}, "integer", {"4", "<null>"}, 5},
        {2941, "cadequip", "codigo", "citext", {"15", "3"}, "integer not null", {"15", "3"}, 9},
        {2956, "cadnotdad", "obs", "citext", {longo300, "curta"}, "citext (255)", {QString(200, QLatin1Char('a')), "curta"},
         QString(230, QLatin1Char('b'))},
        // the memo column that the later step creating the table gives stays as it is, so a re-run
        // of the script gives the schema of a first run; an old limited text column is changed
        {3343, "cadlansev", "descricao", "citext", {longo260}, "citext", {longo260}, QString(254, QLatin1Char('e'))},
        {3343, "cadlansev", "descricao", "varchar(300)", {longo260}, "citext (255)", {QString(250, QLatin1Char('d'))},
         QString(254, QLatin1Char('e'))},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // The replacement differs by column: "abc" becomes 999991 in natope and 0 in quantida,
        // while 99999999999, too large for an integer, becomes Null in funcionario. Valid texts
        // are converted, such as " 12 " to 12 and 1e3 to 1000.
        SCOPED_TRACE(c.passo);
        const QString t = QString::fromLatin1(c.tabela), col = QString::fromLatin1(c.campo);
        Sql("DELETE FROM " + t);
        // With the limit still in place, the 300-character text could not be inserted, and Tipo
        // could report a limit that the step did not create.
        Sql(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT IF EXISTS %2_tam255").arg(t, col));
        // PostgreSQL refuses to change the type of a column that a view uses.
        DerrubaVisoes();
        // Going through text gives a conversion path whatever type the column has now. The table
        // is empty at this point, so no value can fail.
        Sql(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %2::text::%3").arg(t, col, c.antes));
        for (const QVariant& v : c.valores)
            Sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, col, db->LiteralValor(v)));
        Roda(c.passo);
        EXPECT_EQ(Tipo(t, col), c.tipo);
        EXPECT_EQ(Valores(t, col), Ordenada(c.esperados));

        // Chosen so that a repeated repair would show: step 2956 cuts long texts to 200
        // characters, so a 230-character one keeps its length only if the second run leaves the
        // rows alone.
        Sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, col, db->LiteralValor(c.novo)));
        QStringList comNovo = c.esperados;
        comNovo << (c.novo.isNull() ? QStringLiteral("<null>") : c.novo.toString());
        Roda(c.passo);
        EXPECT_EQ(Tipo(t, col), c.tipo);
        // The earlier values must be unchanged too, now together with the one added between the
        // runs.
        EXPECT_EQ(Valores(t, col), Ordenada(comNovo));
    }
    // the conversion nature goes in once
    EXPECT_EQ(db->RecordCount("cadnatope", "natureza = 999991 AND descricao = 'CONVERSÃO'"), 1);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(Dialogos());

    // without the table (it comes with a later step) the silent step changes nothing and says nothing
    Sql("DROP TABLE cadlansev");
    Roda(3343);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(Dialogos());
}

// When old texts are replaced by code 999991, the customer and payment-term tables need a row with
// that code. The steps create these rows, and a second run must find them and add none.
TEST_F(Passos2728, ConversoesCriamAsLinhasDoCodigoDeConversaoSemDuplicar)
{
    // Rows left by an earlier upgrade are removed, so those counted below come from this test's
    // runs.
    Sql("DELETE FROM CadCli WHERE CodiCli = 999991");
    Sql("DELETE FROM Cadpra WHERE CodPrazo = 999991");
    Sql("DELETE FROM cadnotdad");
    Sql("ALTER TABLE cadnotdad ALTER COLUMN codpgto TYPE citext USING codpgto::text");
    // "30 dias" is not a number, so the change to integer has to replace it with 999991.
    Sql("INSERT INTO cadnotdad (codpgto) VALUES ('30 dias')");
    for (int vez = 0; vez < 2; ++vez) {
        Roda(2946);
        Roda(2955);
    }
    EXPECT_EQ(db->RecordCount("CadCli", "CodiCli = 999991 AND NomeCli = 'CONVERSÃO'"), 1);
    EXPECT_EQ(db->RecordCount("Cadpra", "CodPrazo = 999991 AND DesPrazo = 'CONVERSÃO'"), 1);
    EXPECT_EQ(Tipo("cadnotdad", "codpgto"), "integer");
    EXPECT_EQ(Valores("cadnotdad", "codpgto"), QStringList{"999991"});
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(Dialogos());
}

// Old indexes go only from their own table: index names are shared by the whole schema here.
TEST_F(Passos2728, IndicesAntigosSaemSoDaSuaTabela)
{
    // Quoted, so the index keeps its capital letter and is looked up as 'Cliente'; the unquoted
    // Funcionario below is stored in lower case. It sits on CadEquip although step 2946 looks for
    // that name on CadNotDad.
    Sql("CREATE INDEX \"Cliente\" ON CadEquip (codigo)");
    Sql("CREATE INDEX Funcionario ON CadVis (Funcionario)");
    Roda(2946); // Cliente of CadNotDad: none there
    EXPECT_EQ(db->RecordCount("pg_class", "relname = 'Cliente'"), 1);
    Roda(2942);
    EXPECT_EQ(db->RecordCount("pg_class", "relname = 'funcionario'"), 0);
    // This step works on CadEquip, the table that has the index, so now it goes.
    Roda(2941);
    EXPECT_EQ(db->RecordCount("pg_class", "relname = 'Cliente'"), 0);
    // The indexes are gone by now, and running the steps again must not raise a message.
    Roda(2941);
    Roda(2942);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(Dialogos());
}

// Old truth values become letters: 1 and -1 turn into S, 0 into N, and other texts such as 'x'
// stay. Null stays Null in the first five columns but becomes X in Alcool and Cor.
TEST_F(Passos2728, MarcasDeQualidadeViramLetras)
{
    Sql("DELETE FROM CadApoQua");
    // Mek as a BIT column (true is 1 here); the others as texts of the old truth values
    Sql("ALTER TABLE CadApoQua DROP CONSTRAINT IF EXISTS mek_tam255");
    // The table was emptied above, so there is nothing to convert and NULL serves for a type
    // change that has no direct cast.
    Sql("ALTER TABLE CadApoQua ALTER COLUMN Mek TYPE smallint USING NULL");
    Sql("INSERT INTO CadApoQua (Mek, Aderencia, Limpeza, Impacto, Visual, Alcool, Cor) VALUES "
        "(1, '-1', '0', 'S', NULL, NULL, 'azul'), (0, '0', '-1', 'N', '-1', 'Y', NULL), (NULL, 'x', '0', '0', '0', "
        "NULL, NULL)");
    // In the second round the columns already hold letters, which must come through unchanged.
    for (int vez = 0; vez < 2; ++vez) {
        Roda(2968);
        Roda(2971);
        for (const char* c : {"Mek", "Aderencia", "Limpeza", "Impacto", "Visual"})
            EXPECT_EQ(Tipo("cadapoqua", c), "citext (255)") << c;
        EXPECT_EQ(Valores("cadapoqua", "Mek"), Ordenada({"S", "N", "<null>"}));
        EXPECT_EQ(Valores("cadapoqua", "Aderencia"), Ordenada({"S", "N", "x"}));
        EXPECT_EQ(Valores("cadapoqua", "Limpeza"), Ordenada({"N", "S", "N"}));
        EXPECT_EQ(Valores("cadapoqua", "Impacto"), Ordenada({"S", "N", "N"}));
        EXPECT_EQ(Valores("cadapoqua", "Visual"), Ordenada({"<null>", "S", "N"}));
        // The two Nulls become X and the existing Y is kept.
        EXPECT_EQ(Valores("cadapoqua", "Alcool"), Ordenada({"X", "Y", "X"}));
        EXPECT_EQ(Valores("cadapoqua", "Cor"), Ordenada({"azul", "X", "X"}));
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(Dialogos());
}

// Only installation 11 runs the statement, in the old form that no server takes: it fails with
// its message every time and changes nothing.
TEST_F(Passos2728, LinhaDoApontamentoSoNaInstalacao11)
{
    Sql("DELETE FROM cadapon");
    Sql("DELETE FROM cadpedven");
    Sql("INSERT INTO cadpedven (Auto, Linha) VALUES (501, 'L1'), (502, NULL)");
    // These rows cover an order with a line, an entry with a line of its own, an order without a
    // line and an order that does not exist, so a change to any of them would show in the
    // comparison with antes.
    Sql("INSERT INTO cadapon (AutoPedVen, Linha) VALUES (501, NULL), (501, 'L9'), (502, NULL), (503, NULL)");
    // The updates of Empresa below need a row to act on.
    if (db->RecordCount("CadPar") == 0)
        Sql("INSERT INTO CadPar (Empresa) VALUES (NULL)");
    const QStringList antes = Valores("cadapon", "linha");

    Sql("UPDATE CadPar SET Empresa = 5");
    // Called after each change of Empresa and before the step, so that the step goes by the new
    // installation number.
    EsqueceParametros();
    Roda(2776);
    EXPECT_EQ(Valores("cadapon", "linha"), antes);

    Sql("UPDATE CadPar SET Empresa = 11");
    EsqueceParametros();
    // No box may be open yet, so the one counted below comes from the run as installation 11.
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(Dialogos());
    Roda(2776);
    EXPECT_EQ(Valores("cadapon", "linha"), antes);
    // Stops the test unless there is exactly one box, because the next check reads the first
    // element.
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1) << qPrintable(Dialogos());
    EXPECT_TRUE(ctx->dialogos.caixas[0].texto.startsWith(
        "Ocorreu um erro ao executar o comando ''update cadapon as a, cadpedven as b set a.linha = b.linha"))
        << qPrintable(Dialogos());
}

TEST_F(Passos2728, KitsSoFicamDeNotaPedidoOuOrcamento)
{
    Sql("DELETE FROM cadkitven");
    // The type is compared whole and without regard to case: 'pv' stays, while 'nfe' goes although
    // it starts like NF. The row with Null stays as well.
    Sql("INSERT INTO cadkitven (Tipo) VALUES ('NF'), ('pv'), ('ORC'), (NULL), ('OS'), ('nfe')");
    Roda(3051);
    EXPECT_EQ(Valores("cadkitven", "tipo"), Ordenada({"NF", "pv", "ORC", "<null>"}));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(Dialogos());
}

} // namespace
