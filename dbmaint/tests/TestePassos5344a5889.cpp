// Statement steps 5344 to 5889 of the schema script.
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComando.h"
#include "dbmaint/tests/SuitePassos.h"
#include "testkit/SuiteBanco.h"

#include <QSqlQuery>

namespace {

// Runs schema steps against a PostgreSQL database and checks the rows, column types and catalog
// objects they leave behind. A test first puts its tables in a known state through Sql, executes
// steps by number with Roda, then reads the result back with RecordCount, Valor or Tipo. Most
// tests repeat the run and its checks in a two-pass loop, so a step must give the same result when
// it meets its own output. Each test ends in SemMensagens, which fails if a dialog was recorded
// along the way.
class Passos5344 : public SuitePassos {
protected:
    // Gives the first column of the first row as text, so one string comparison covers value, Null
    // and absence. A query that fails and one that finds nothing both come back as "<sem linha>",
    // which keeps them apart from a row holding Null.
    QString Valor(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        if (!q.exec(sql) || !q.next())
            return QStringLiteral("<sem linha>");
        return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
    }
    // Reads the declared type from the catalog, modifiers included, so numeric(18,6) and
    // numeric(18,0) compare as different. The column name is lowered because PostgreSQL stores
    // unquoted names that way. An unknown table makes to_regclass Null, which matches no row and
    // yields "<sem linha>".
    QString Tipo(const QString& t, const QString& c)
    {
        return Valor(QStringLiteral(
                         "SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = to_regclass('%1') "
                         "AND attname = lower('%2') AND NOT attisdropped")
                         .arg(t, c));
    }
    void SemMensagens()
    {
        EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    }
};

TEST_F(Passos5344, CodigosDeRetornoDosTresBancos)
{
    struct Caso {
        int passo, banco, linhas;
        int ocoBan, oco; // one row to look at
    };
    // clang-format off
    const Caso casos[] = {
        {5390, 104, 28, 7, 27},
        {5530, 33, 24, 17, 7},  // "033" is the number 33
        {5750, 1, 22, 45, 4},   // "001" is the number 1
    };
    // clang-format on
    Sql("DELETE FROM CadRetAuxBan WHERE Banco IN (104, 33, 1)");
    // bank 104 already translates its code 2 for this layout (changed by the user), and its code
    // 3 for the other layout only
    Sql("INSERT INTO CadRetAuxBan (Banco, IDOcoBan, IdOco, Rem240) VALUES (104, 2, 5, 1), (104, 3, 9, 0)");
    // The second pass finds the codes already there; the same exact counts must hold, so a step
    // that inserted blindly would fail here.
    for (int volta = 0; volta < 2; ++volta) {
        for (const Caso& c : casos) {
            Roda(c.passo);
            const QString banco = QString::number(c.banco);
            // For bank 104 the 28 include the user's own row for code 2, which already has Rem240
            // = 1. The seeded row for code 3 has Rem240 = 0 and is not counted.
            EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = " + banco + " AND Rem240 = 1"), c.linhas) << c.passo;
            EXPECT_EQ(db->RecordCount("CadRetAuxBan",
                                      QStringLiteral("Banco = %1 AND IDOcoBan = %2 AND IdOco = %3 AND Rem240 = 1")
                                          .arg(banco)
                                          .arg(c.ocoBan)
                                          .arg(c.oco)),
                      1)
                << c.passo;
        }
    }
    // the user's translation stays the only one of its code; the other layout keeps its own
    EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 104 AND IDOcoBan = 2"), 1);
    EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 104 AND IDOcoBan = 2 AND IdOco = 5"), 1);
    // Code 3 ends with two rows, one per layout: a translation counts as present only when bank,
    // code and Rem240 all match.
    EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 104 AND IDOcoBan = 3 AND Rem240 = 1 AND IdOco = 2"), 1);
    EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 104 AND IDOcoBan = 3 AND Rem240 = 0 AND IdOco = 9"), 1);
    SemMensagens();
}

// Each fill of a new column: every row gets the step's value, or only the empty ones where the
// step says so.
TEST_F(Passos5344, PreenchimentosDasColunasNovas)
{
    struct Caso {
        int passo;
        const char* tabela;
        // When named, the column receives 1 for the empty row and 2 for the written one.
        const char* chave; // a key column the table needs, else empty
        const char* coluna;
        // Goes into the SQL as it stands, so a text carries its own quotes ('N'), while the value
        // in novo is plain and passes through LiteralTexto.
        const char* escrito; // a value the program wrote
        const char* novo;    // what the step puts into an empty one
        bool todas;          // every row takes it
    };
    // clang-format off
    const Caso casos[] = {
        {5428, "CadMVA", "", "IcmsInternoAplicavel", "7.5", "0", true},
        {5453, "CadMVA", "", "RegSimples", "'N'", "S", true},
        {5453, "CadMVA", "", "RegNormal", "'N'", "S", true},
        {5464, "CadCli", "CodiCli", "TipoCliForFat", "2", "0", false},
        {5464, "CadFor", "Codigo", "TipoCliForFat", "2", "0", false},
        {5531, "CadNfei", "", "CustoReal", "3.25", "0", false},
        {5540, "CadLocal", "", "IdEmpresa", "4", "1", false},
        {5745, "CadMva", "", "Perc2", "12", "0", true},
    };
    // clang-format on
    for (const Caso& c : casos) {
        const QString t = QString::fromLatin1(c.tabela), col = QString::fromLatin1(c.coluna);
        // Emptying the table leaves just the two seeded rows, which is what makes the exact counts
        // below valid.
        Sql("DELETE FROM " + t);
        if (*c.chave)
            Sql(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (1, NULL), (2, %4)").arg(t, c.chave, col, c.escrito));
        else
            Sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (NULL), (%3)").arg(t, col, c.escrito));
        for (int volta = 0; volta < 2; ++volta) {
            Roda(c.passo);
            EXPECT_EQ(db->RecordCount(t, col + " IS NULL"), 0) << c.passo << " " << c.coluna;
            // With todas both rows end at the new value: step 5453 turns Null and 'N' into S and
            // S, giving 2 here and 0 for the old value. Without it step 5464 turns Null and 2 into
            // 0 and 2, giving 1 and 1.
            EXPECT_EQ(db->RecordCount(t, col + " = " + db->LiteralTexto(c.novo)), c.todas ? 2 : 1)
                << c.passo << " " << c.coluna;
            EXPECT_EQ(db->RecordCount(t, col + " = " + c.escrito), c.todas ? 0 : 1) << c.passo << " " << c.coluna;
        }
    }
    SemMensagens();
}

TEST_F(Passos5344, TipoDaPesagemPelaCompra)
{
    Sql("DELETE FROM CadPesMov");
    // The row 'mudada' contradicts its flag, Compra 0 with type C, so a step that filled only
    // Nulls would leave it wrong.
    Sql("INSERT INTO CadPesMov (Placa, Compra, TipoMov) VALUES ('venda', 0, NULL), ('compra', 1, NULL), "
        "('mudada', 0, 'C')");
    for (int volta = 0; volta < 2; ++volta) {
        Roda(5558);
        Roda(5559);
        EXPECT_EQ(Valor("SELECT TipoMov FROM CadPesMov WHERE Placa = 'venda'"), "V");
        EXPECT_EQ(Valor("SELECT TipoMov FROM CadPesMov WHERE Placa = 'compra'"), "C");
        // the kind follows the purchase flag on every row
        EXPECT_EQ(Valor("SELECT TipoMov FROM CadPesMov WHERE Placa = 'mudada'"), "V");
    }
    SemMensagens();
}

TEST_F(Passos5344, DataDeFechamentoDosPedidosDesde2011)
{
    Sql("DELETE FROM CadPedVen");
    // Order 1 lies one hour before 2011 and must stay open, while order 2 sits exactly on the
    // limit and is included. Orders 2 and 3 take their own Data as closing date; order 4 already
    // has one and keeps it.
    Sql("INSERT INTO CadPedVen (NrPed, Data, DataFech) VALUES (1, '2010-12-31 23:00', NULL), (2, '2011-01-01', NULL), "
        "(3, '2015-06-10', NULL), (4, '2015-06-10', '2015-07-01')");
    // the long time-out of the step must not replace the one in force around it
    QSqlQuery q(banco->Principal()->VariavelADODBConnection());
    // A plain SET lasts for the whole session, so the value can still be compared after both runs.
    ASSERT_TRUE(q.exec("SET statement_timeout = '45s'"));
    for (int volta = 0; volta < 2; ++volta) {
        Roda(5389);
        EXPECT_EQ(Valor("SELECT DataFech FROM CadPedVen WHERE NrPed = 1"), "<null>");
        EXPECT_EQ(Valor("SELECT DataFech::date::text FROM CadPedVen WHERE NrPed = 2"), "2011-01-01");
        EXPECT_EQ(Valor("SELECT DataFech::date::text FROM CadPedVen WHERE NrPed = 3"), "2015-06-10");
        EXPECT_EQ(Valor("SELECT DataFech::date::text FROM CadPedVen WHERE NrPed = 4"), "2015-07-01");
    }
    ASSERT_TRUE(q.exec("SHOW statement_timeout") && q.next());
    EXPECT_EQ(q.value(0).toString(), "45s");
    EXPECT_FALSE(banco->Principal()->TransacaoAtiva());
    SemMensagens();
}

// A failure inside the step's transaction ends the run; the transaction does not stay open.
TEST_F(Passos5344, FalhaNoFechamentoDesfazATransacao)
{
    // Hiding the column makes the step's UPDATE fail in the database.
    Sql("ALTER TABLE CadPedVen RENAME COLUMN DataFech TO DataFech_x");
    EXPECT_ANY_THROW(Roda(5389));
    EXPECT_FALSE(banco->Principal()->TransacaoAtiva());
    // PostgreSQL rejects every statement in an aborted transaction until it is rolled back. This
    // update changes no row but must still execute, which shows that the connection is usable
    // again.
    EXPECT_TRUE(banco->Principal()->ExecutaComando("UPDATE CadPedVen SET NrPed = NrPed WHERE 1 = 0", true));
    // The checks above are EXPECT and not ASSERT, so a failed one still reaches this line and the
    // column gets its name back.
    Sql("ALTER TABLE CadPedVen RENAME COLUMN DataFech_x TO DataFech");
    SemMensagens();
}

TEST_F(Passos5344, EmpresaDosMovimentosELocaisDeEstoque)
{
    Sql("DELETE FROM CadEmp");
    Sql("DELETE FROM CadMovEst");
    Sql("DELETE FROM CadLocEst");
    Sql("INSERT INTO CadMovEst (IdEmpresa) VALUES (NULL), (7)");
    Sql("INSERT INTO CadLocEst (IdLocal, IdEmpresa) VALUES (1, NULL), (2, 7)");
    // no company: nothing changes
    Roda(5481);
    Roda(5483);
    EXPECT_EQ(db->RecordCount("CadMovEst", "IdEmpresa IS NULL"), 1);
    EXPECT_EQ(db->RecordCount("CadLocEst", "IdEmpresa IS NULL"), 1);

    // The lower code is inserted second, so taking the first company stored would give 5 and not
    // the expected 3.
    Sql("INSERT INTO CadEmp (Codigo) VALUES (5), (3)");
    for (int volta = 0; volta < 2; ++volta) {
        Roda(5481);
        Roda(5483);
        for (const char* t : {"CadMovEst", "CadLocEst"}) {
            EXPECT_EQ(db->RecordCount(t, "IdEmpresa = 3"), 1) << t;
            // Company 7 is not in CadEmp, yet the row keeps it: only the Null is filled.
            EXPECT_EQ(db->RecordCount(t, "IdEmpresa = 7"), 1) << t;
        }
    }
    SemMensagens();
}

// The sales-order counter is emptied whatever it held, so the next number comes from the orders.
TEST_F(Passos5344, ContadorDosPedidosDeVenda)
{
    Sql("DELETE FROM CadPedVen");
    Sql("INSERT INTO CadPedVen (NrPed) VALUES (3), (20)");
    // The UPDATE in the loop needs a row to act on; without one Valor would return "<sem linha>"
    // instead of "<null>".
    if (db->RecordCount("CadPar") == 0)
        Sql("INSERT INTO CadPar (Id_PedVen) VALUES (NULL)");
    // The highest order is 20, so the counter is tried below it, equal to it, above it and already
    // empty.
    for (const char* contador : {"12", "20", "25", "NULL"}) {
        Sql(QStringLiteral("UPDATE CadPar SET Id_PedVen = %1").arg(contador));
        Roda(5529);
        EXPECT_EQ(Valor("SELECT Id_PedVen FROM CadPar"), "<null>") << contador;
    }
    SemMensagens();
}

TEST_F(Passos5344, TrocasDeTipoGuardamOsValores)
{
    // PostgreSQL refuses a text longer than a column's limit, so 300 characters fit only if the
    // observation columns have none that short.
    const QString longo(300, QLatin1Char('x'));
    Sql("DELETE FROM CadConRec");
    Sql("DELETE FROM CadConApa");
    Sql("DELETE FROM CadPro");
    Sql("DELETE FROM CadTemp");
    // The bank number exceeds the 32-bit integer range, so a narrower type on the way would lose
    // it.
    Sql("INSERT INTO CadConRec (ObsCheque2, IdentBanco) VALUES ('cheque a', 123456789012)");
    Sql("INSERT INTO CadConApa (ObsCheque2) VALUES ('cheque b')");
    Sql("INSERT INTO CadPro (Codigo, EstMin, EstMax) VALUES ('P1', 1.5, 10.25)");
    Sql("INSERT INTO CadTemp (Texto01, Texto10) VALUES ('um', 'dez')");
    for (int volta = 0; volta < 2; ++volta) {
        for (int passo : {5416, 5419, 5567, 5624})
            Roda(passo);
        for (const char* c : {"Texto01", "Texto05", "Texto10"})
            EXPECT_EQ(Tipo("cadtemp", c), "citext") << c;
        EXPECT_EQ(Tipo("cadconrec", "IdentBanco"), "numeric(18,0)");
        EXPECT_EQ(Tipo("cadconrec", "ObsCheque2"), "citext");
        EXPECT_EQ(Tipo("cadconapa", "ObsCheque2"), "citext");
        EXPECT_EQ(Tipo("cadpro", "EstMin"), "numeric(18,6)");
        EXPECT_EQ(Tipo("cadpro", "EstMax"), "numeric(18,6)");
        EXPECT_EQ(Valor("SELECT Texto01 || '/' || Texto10 FROM CadTemp"), "um/dez");
        EXPECT_EQ(Valor("SELECT ObsCheque2 || '/' || IdentBanco FROM CadConRec"), "cheque a/123456789012");
        EXPECT_EQ(Valor("SELECT ObsCheque2 FROM CadConApa"), "cheque b");
        // A numeric prints with its full scale, so 1.5 reads back as 1.500000 once the column is
        // numeric(18,6).
        EXPECT_EQ(Valor("SELECT EstMin || '/' || EstMax FROM CadPro WHERE Codigo = 'P1'"), "1.500000/10.250000");
    }
    // the observations take long texts now
    Sql("UPDATE CadConRec SET ObsCheque2 = '" + longo + "'");
    Sql("UPDATE CadConApa SET ObsCheque2 = '" + longo + "'");
    SemMensagens();
}

TEST_F(Passos5344, RemocoesProtegidas)
{
    // CREATE VIEW fails if the name is taken, so an existing view goes first; the function below
    // uses OR REPLACE instead.
    Sql("DROP VIEW IF EXISTS lista_Produtos_compra");
    Sql("CREATE VIEW lista_Produtos_compra AS SELECT 1 AS x");
    Sql("CREATE OR REPLACE FUNCTION NovoCodPedCom() RETURNS integer LANGUAGE sql AS 'SELECT 1'");
    for (int volta = 0; volta < 2; ++volta) {
        Roda(5570);
        Roda(5815);
        // The catalog holds unquoted names in lower case, hence the spelling here. On the second
        // pass both objects are already gone and the steps must accept that.
        EXPECT_EQ(db->RecordCount("pg_proc", "proname = 'novocodpedcom'"), 0);
        EXPECT_EQ(db->RecordCount("pg_class", "relname = 'lista_produtos_compra'"), 0);
    }
    SemMensagens();
}

TEST_F(Passos5344, CentroDeCustoViraPlanoDeConta)
{
    // The phrase is replaced wherever it stands and the rest of the text survives: "Centro de
    // Custos" keeps its final s and becomes "Plano de Contas". The last case has the same words in
    // another order and must not change.
    struct Caso {
        int id;
        const char* antes;
        const char* depois;
    };
    // clang-format off
    const Caso casos[] = {
        {90001, "Centro de Custo", "Plano de Conta"},
        {90002, "Relatório por Centro de Custo", "Relatório por Plano de Conta"},
        {90003, "Centro de Custos", "Plano de Contas"},
        {90004, "CENTRO DE CUSTO - Resumo", "Plano de Conta - Resumo"}, // the old collation ignored case
        {90005, "Custos por centro", "Custos por centro"},
    };
    // clang-format on
    for (const Caso& c : casos)
        Sql(QStringLiteral("INSERT INTO CadMenus (ID_Menu, Descricao, Objeto) VALUES (%1, %2, 'mnTeste%1')")
                .arg(c.id)
                .arg(db->LiteralTexto(QString::fromUtf8(c.antes))));
    for (int volta = 0; volta < 2; ++volta) {
        Roda(5817);
        for (const Caso& c : casos)
            EXPECT_EQ(Valor(QStringLiteral("SELECT Descricao FROM CadMenus WHERE ID_Menu = %1").arg(c.id)),
                      QString::fromUtf8(c.depois));
    }
    SemMensagens();
}

} // namespace
