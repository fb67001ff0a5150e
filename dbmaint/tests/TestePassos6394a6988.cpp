// Statement steps 6394 to 6988 of the schema script.
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComando.h"
#include "dbmaint/tests/SuitePassos.h"
#include "testkit/SuiteBanco.h"

namespace {

// Runs statement steps of the schema script on a test database and checks the catalog and the rows
// they leave behind. A test first builds the old state with Sql, because the template may hold the
// real object in another form, then calls Roda with a step number and counts the result. Several
// tests run their steps a second time, since a step has to bear meeting a database it has already
// changed. The tests that run steps end with SemMensagens, so an error a step reports in a dialog
// fails the test even when the counts are right.
class Passos6394 : public SuitePassos {
protected:
    int Conta(const QString& tabela, const QString& filtro) { return db->RecordCount(tabela, filtro); }
    // pg_class also lists tables, indexes and sequences, so relkind 'v' keeps the count to views.
    // The name is compared exactly and PostgreSQL folds unquoted names, so pass it in lower case.
    int Visoes(const char* nome)
    {
        return Conta("pg_class", QStringLiteral("relname = '%1' AND relkind = 'v'").arg(nome));
    }
    // pg_proc has one row per signature: f() and f(int) count as 2, and 0 means that no overload
    // is left.
    int Rotinas(const char* nome) { return Conta("pg_proc", QStringLiteral("proname = '%1'").arg(nome)); }
    // Gives the type as format_type spells it, "double precision" and not float8, so expected
    // values must use that spelling. Names are lowered because the catalog holds them folded, and
    // attisdropped is tested because a dropped column keeps its row in pg_attribute.
    QString Tipo(const char* tabela, const char* coluna)
    {
        return db
            ->DBSeek("pg_attribute", "format_type(atttypid, atttypmod)",
                     QStringLiteral("attrelid = to_regclass('%1') AND attname = '%2' AND NOT attisdropped")
                         .arg(QString::fromLatin1(tabela).toLower(), QString::fromLatin1(coluna).toLower()))
            .toString();
    }
    // On failure the texts of the boxes are printed, which tells which statement was refused.
    void SemMensagens()
    {
        EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    }
};

TEST_F(Passos6394, TodosOsPassosDeComandoDaFaixa)
{
    // Of the 595 numbers in the range, both ends included, 110 have a statement step; adding or
    // removing one in this range changes that total.
    int n = 0;
    for (int p = 6394; p <= 6988; ++p)
        n += PassosComando().contains(p) ? 1 : 0;
    EXPECT_EQ(n, 110);
    // column steps and steps that do nothing are not statement steps
    for (int p : {6394, 6400, 6456, 6538, 6786, 6897, 6987, 6988})
        EXPECT_FALSE(PassosComando().contains(p)) << p;
}

TEST_F(Passos6394, RemocoesGuardadas)
{
    struct Caso {
        int passo;
        const char* nome;
        bool visao;
    };
    // one step per kind of object, and the last guard of an object dropped many times
    // clang-format off
    const Caso casos[] = {
        {6395, "cancela_nf", false},         {6424, "nfs_itens", true},
        {6553, "nfs", true},                 {6826, "get_cliente_atividade", false},
        {6963, "salva_pedpro", false},       {6957, "get_comprometido_pedven_empresa", false},
        {6949, "crm_grafico_orcamentos_em_aberto_mes", false}, {6896, "verifica_lk_sequencia", false},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.passo);
        if (c.visao) {
            // CASCADE takes along the views that read this one; without it PostgreSQL refuses the
            // drop while they exist.
            Sql(QStringLiteral("DROP VIEW IF EXISTS %1 CASCADE").arg(c.nome));
            Sql(QStringLiteral("CREATE VIEW %1 AS SELECT 1 AS x").arg(c.nome));
            ASSERT_EQ(Visoes(c.nome), 1);
        } else {
            // the template may hold the real object, of another result type
            Sql(QStringLiteral("DROP FUNCTION IF EXISTS %1(int)").arg(c.nome));
            // CREATE OR REPLACE cannot change the result type of an existing function, so both
            // signatures used below are dropped before they are created as int.
            Sql(QStringLiteral("DROP FUNCTION IF EXISTS %1()").arg(c.nome));
            Sql(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS int LANGUAGE sql AS 'SELECT 1'").arg(c.nome));
            // With a second overload in place, a step that drops just one signature leaves Rotinas
            // at 1 and fails the check.
            Sql(QStringLiteral("CREATE OR REPLACE FUNCTION %1(a int) RETURNS int LANGUAGE sql AS 'SELECT a'")
                    .arg(c.nome));
        }
        Roda(c.passo);
        EXPECT_EQ(c.visao ? Visoes(c.nome) : Rotinas(c.nome), 0);
        // A plain DROP would raise an error here, and SemMensagens would find its box.
        Roda(c.passo); // nothing left to drop
    }
    SemMensagens();
}

TEST_F(Passos6394, GuardaDeVisaoNaoRemoveTabelaDoMesmoNome)
{
    // Tables and views share one set of names in a schema, so the view has to go before a table
    // can take its name.
    Sql("DROP VIEW IF EXISTS lista_produtos_compra CASCADE");
    Sql("CREATE TABLE lista_produtos_compra (x int)");
    // DROP VIEW on a table is an error even with IF EXISTS, so the step must look at the kind of
    // the object before dropping it.
    Roda(6888);
    EXPECT_EQ(Conta("pg_class", "relname = 'lista_produtos_compra' AND relkind = 'r'"), 1);
    SemMensagens();
}

TEST_F(Passos6394, PreenchimentosDeColunasNovas)
{
    // activities: finished (2) without and with a finishing time, and one still open (the
    // customer trigger of the template calls a function that another test of this suite drops)
    Sql("DROP TRIGGER IF EXISTS TRG_CADATIVIDADE_CLIENTE ON CadAtividade");
    Sql("INSERT INTO CadAtividade (Responsavel, Assunto, TipoAtividade, StatusAtividade, DataConclusao, FinalizadoEm, "
        "Exclusiva) VALUES "
        "(1, 'a', 1, 2, '2024-05-02 10:00', NULL, 0), (1, 'b', 1, 2, '2024-05-03 10:00', '2024-05-04 08:00', 0), (1, "
        "'c', 1, 1, '2024-05-05', NULL, 0)");
    // The two rows differ in the filter alone: '<>0' is to be rewritten and '>0' left as it is.
    Sql("INSERT INTO CadConfigRelCampos (Campo, Filtro, Visivel) VALUES ('TotFat', '<>0', 1), ('TotFat', '>0', 1)");
    Sql("INSERT INTO CadApoQua (Dogs) VALUES (NULL), (7)");
    Sql("INSERT INTO CadReqVei (DtSaida, DtRetorno) VALUES ('2024-06-01', NULL), ('2024-06-02', '2024-06-09')");
    Sql("INSERT INTO CadNotMde (IdEmpresa) VALUES (NULL), (3)");
    // The second pass expects the same counts, so a step that changes its own earlier result fails
    // with vez = 1 in the trace.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        for (int p : {6401, 6553, 6566, 6581, 6775})
            Roda(p);
        // every finished activity takes its conclusion date
        EXPECT_EQ(Conta("CadAtividade", "StatusAtividade = 2 AND FinalizadoEm = DataConclusao"), 2);
        // Row 'b' began with this time. None left means that the step overwrites a time already
        // filled: 'b' now has 2024-05-03 10:00.
        EXPECT_EQ(Conta("CadAtividade", "FinalizadoEm = '2024-05-04 08:00'"), 0);
        // Row 'c' has a conclusion date as well, yet stays empty: the status decides, not the
        // date.
        EXPECT_EQ(Conta("CadAtividade", "StatusAtividade = 1 AND FinalizadoEm IS NULL"), 1);
        // the field name matches whatever its case
        EXPECT_EQ(Conta("CadConfigRelCampos", "Campo = 'SomaFat' AND Filtro = 'S' AND Visivel = 0"), 1);
        EXPECT_EQ(Conta("CadConfigRelCampos", "Campo = 'TotFat' AND Filtro = '>0' AND Visivel = 1"), 1);
        // the dog counts start at 0 on every row
        EXPECT_EQ(Conta("CadApoQua", "Dogs IS NULL OR Dogs <> 0"), 0);
        // No product is inserted by this test, so this looks at the rows CadPro already has and
        // also passes when there are none.
        EXPECT_EQ(Conta("CadPro", "MinDogs IS NULL OR MaxDogs IS NULL OR MinDogs <> 0 OR MaxDogs <> 0"), 0);
        // The row without a return date takes its departure date, 2024-06-01; the next check shows
        // that a return date already given is kept.
        EXPECT_EQ(Conta("CadReqVei", "DtRetorno = '2024-06-01'"), 1);
        EXPECT_EQ(Conta("CadReqVei", "DtRetorno = '2024-06-09'"), 1);
        // A missing company becomes 1, while company 3 keeps its number.
        EXPECT_EQ(Conta("CadNotMde", "IdEmpresa = 1"), 1);
        EXPECT_EQ(Conta("CadNotMde", "IdEmpresa = 3"), 1);
    }
    SemMensagens();
}

// A listed column that the template lacks is added first, so that the steps really have something
// to drop.
TEST_F(Passos6394, ColunasAntigasSaemEmSilencio)
{
    // clang-format off
    const std::pair<const char*, const char*> colunas[] = {
        {"CadPar", "LogoCte"},           {"CadPro", "PercCI_FCI_Externo"}, {"CadPro", "NumFCI_Externo"},
        {"CadPar", "DtUltRecalculoFCI"}, {"CadPro", "VlrParcImportado"},   {"CadPro", "PercParcImportado"},
        {"CadPro", "NumFCI"},            {"CadPro", "FCIFixo"},            {"CadPro", "VlrVendaFCI"},
        {"CadEmp", "DtUltRecalculoFCI"},
    };
    // clang-format on
    for (const auto& [tabela, coluna] : colunas)
        if (!db->CampoExiste(tabela, coluna))
            Sql(QStringLiteral("ALTER TABLE %1 ADD %2 citext").arg(tabela, coluna));
    // a column some are missing already, and one a view reads: the drop refused stays silent
    // and the others still go
    Sql("ALTER TABLE CadPro DROP COLUMN NumFCI_Externo");
    // PostgreSQL refuses to drop a column that a view reads unless CASCADE is given, so this view
    // makes exactly one of the drops fail.
    Sql("CREATE VIEW v_teste_fcifixo AS SELECT FCIFixo FROM CadPro");
    Roda(6765);
    Roda(6870);
    for (const auto& [tabela, coluna] : colunas) {
        SCOPED_TRACE(coluna);
        // Both sides are booleans: FCIFixo must still exist, and the other nine must be gone.
        EXPECT_EQ(db->CampoExiste(tabela, coluna), QLatin1String(coluna) == QLatin1String("FCIFixo"));
    }
    // The column of the same name in another table is not part of the removal.
    EXPECT_TRUE(db->CampoExiste("CadProEmp", "NumFCI_Externo"));
    // This run meets nine missing columns and the refused one again, and still may not show a box.
    Roda(6765);
    Roda(6870);
    SemMensagens();
}

TEST_F(Passos6394, TrocasDeTipo)
{
    // These rows go in before the conversion, so that the type change has values to carry over;
    // they are compared as text further down.
    Sql("INSERT INTO CadNotNfe (ProtEnvNFSE, ProtRetNFSE) VALUES (123456789, 2.5)");
    Sql("INSERT INTO CadConViagens (KmIni, KmFim) VALUES (1200, 1350)");
    Sql("INSERT INTO CadEquip (Codigo, Obs) VALUES (1, 'revisado')");
    // Step 6920 covers two columns and runs once, at its KmIni row. Step 6965 has three rows and
    // runs for each, so its later runs meet columns that are already converted.
    struct Caso {
        int passo;
        const char* tabela;
        const char* coluna;
        const char* tipo;
    };
    // clang-format off
    const Caso casos[] = {
        {6576, "CadPra", "DIAPGTO", "citext"},           {6778, "CadDep", "Codigo", "integer"},
        {6836, "CadEquip", "Obs", "citext"},             {6837, "CadEquip", "ObsOrigem", "citext"},
        {6838, "CadConRecIII", "Obs", "citext"},         {6841, "CadNatOpe", "Texto", "citext"},
        {6916, "CadPro", "OBSERVACAO", "citext"},        {6920, "CadConViagens", "KmIni", "double precision"},
        {6920, "CadConViagens", "KmFim", "double precision"}, {6936, "CadOrdSev", "Servico", "citext"},
        {6965, "CadNotNfe", "ProtEnvNFSE", "citext"},    {6965, "CadNotNfe", "ProtRetNFSE", "citext"},
        {6965, "CadNotNfe", "ProtCanNFSE", "citext"},    {6977, "CadConRec", "ObsFin", "citext"},
    };
    // clang-format on
    for (const Caso& c : casos)
        if (c.passo != 6920 || QLatin1String(c.coluna) == QLatin1String("KmIni"))
            Roda(c.passo);
    // The types are read after all the steps have run, so a later step that undid an earlier one
    // would show here.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        EXPECT_EQ(Tipo(c.tabela, c.coluna), QString::fromLatin1(c.tipo));
    }
    // a short text (VARCHAR(255)) keeps its length limit, a long one has none
    EXPECT_EQ(Conta("pg_constraint", "conrelid = to_regclass('cadnotnfe') AND conname = 'protenvnfse_tam255'"), 1);
    EXPECT_EQ(Conta("pg_constraint", "conrelid = to_regclass('cadequip') AND conname = 'obs_tam255'"), 0);
    EXPECT_EQ(Conta("CadNotNfe", "ProtEnvNFSE = '123456789' AND ProtRetNFSE = '2.5'"), 1);
    // The sum runs over the whole table: 1350 - 1200 = 150, with no other row adding to it.
    EXPECT_EQ(db->RecordSum("CadConViagens", "KmFim - KmIni"), 150);
    // The stored text is 'revisado'. It equals 'REVISADO' because citext compares without regard
    // to case; a varchar column would give 0.
    EXPECT_EQ(Conta("CadEquip", "Obs = 'REVISADO'"), 1);
    SemMensagens();
}

} // namespace
