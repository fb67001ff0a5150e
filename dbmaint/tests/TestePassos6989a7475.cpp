// Statement steps 6989 to 7475 of the schema script.
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComando.h"
#include "dbmaint/PassosComum.h"
#include "dbmaint/tests/SuitePassos.h"
#include "testkit/SuiteBanco.h"

namespace {

// Runs steps that seed bank codes, repair rows and drop a foreign key, each on rows prepared so
// that changed and untouched cases can be told apart by count. Steps are repeated where a second
// run could duplicate seeds or stumble over what is already gone. One test goes below the steps
// and calls PassosComum::ExecutaJuntos directly with lists of statements. That test counts the
// dialogs it expects, while the others require none.
class Passos6989 : public SuitePassos {};

TEST_F(Passos6989, CodigosDosBancos085E756)
{
    // The rows of the template are removed so that the counts below are exact.
    Sql("DELETE FROM CadRetAuxBan WHERE Banco IN (85, 756)");
    // Both rows start off the 240 layout. They have to survive beside the 24 seeds, 26 in all, and
    // move to Rem240 = 1; the row with code 6 must also lose its 33.
    Sql("INSERT INTO CadRetAuxBan (Banco, IDOcoBan, IdOco, Rem240) VALUES (85, 6, 33, 0), (85, 99, 33, 0)");
    for (int vez = 0; vez < 2; ++vez)
        for (int passo : {7162, 7167, 7181, 7420})
            Roda(passo);
    // the seeds once; every row of bank 085 on the 240 layout; its code 6 maps to 3
    EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 85"), 24 + 2);
    EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 85 AND Rem240 <> 1"), 0);
    EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 85 AND IDOcoBan = 6 AND IdOco = 33"), 0);
    // The delete above left no row of bank 756, so these 11 are seeds, and two passes have not
    // made them 22.
    EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 756 AND Rem240 = 0"), 11);
    // bank 756 on the other layout is another list of its own
    Roda(7913);
    EXPECT_EQ(db->RecordCount("CadRetAuxBan", "Banco = 756 AND Rem240 = 1"), 52);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

// A step's statements in one round trip: each sees the ones before it; when one fails they all go
// again one by one, as the step wrote them, the failure shown and the others done.
TEST_F(Passos6989, ComandosJuntosComoUmAUm)
{
    // The expected rows and boxes are those of running the statements one after the other.
    struct Caso {
        const char* nome;
        QStringList comandos;
        const char* linhas; // what the table holds afterwards
        // One box per failing statement. A 2 would mean that the failed joint run was shown as
        // well as the single one.
        int caixas;
    };
    // arg replaces both %1 marks, so insere.arg(1) adds 1 unless it is there. When the first case
    // repeats it, the third statement must see the row of the first, or the table would hold
    // "1,1,2".
    const QString insere = "INSERT INTO tb_juntos (x) SELECT %1 WHERE NOT EXISTS (SELECT 1 FROM tb_juntos WHERE x = %1)";
    // clang-format off
    const Caso casos[] = {
        {"todos passam, o repetido uma vez", {insere.arg(1), insere.arg(2), insere.arg(1)}, "1,2", 0},
        {"o do meio falha", {insere.arg(1), "INSERT INTO tb_juntos_nao_existe (x) VALUES (2)", insere.arg(3)}, "1,3", 1},
        {"o último falha", {insere.arg(1), insere.arg(2), "UPDATE tb_juntos SET y = 1"}, "1,2", 1},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh table for each case, so the guard in insere never meets rows of the case before.
        Sql("DROP TABLE IF EXISTS tb_juntos; CREATE TABLE tb_juntos (x int)");
        // Boxes pile up across cases; without this the third case would count the box of the
        // second too.
        ctx->dialogos.Limpa();
        PassosComum::ExecutaJuntos(*db, c.comandos, true);
        // The order inside string_agg makes the text independent of how the rows are stored. With
        // the middle statement failing, 1 and 3 remain: "1,3".
        EXPECT_EQ(db->ConsultaValor("SELECT string_agg(x::text, ',' ORDER BY x) FROM tb_juntos").Valor().toString(),
                  c.linhas);
        EXPECT_EQ(ctx->dialogos.caixas.size(), c.caixas) << qPrintable(ctx->dialogos.Textos().join("\n"));
    }
    Sql("DROP TABLE tb_juntos");
}

TEST_F(Passos6989, ReparosDeDados)
{
    // CadDep starts empty, so 2 means one row for each agreement inserted below, with its code
    // kept, and none added by the second run.
    Sql("DELETE FROM CadDep");
    Sql("INSERT INTO CadConvenio (Codigo, Descricao) VALUES (5, 'Unimed'), (6, 'Sesi')");
    Roda(7160);
    Roda(7160);
    EXPECT_EQ(db->RecordCount("CadDep"), 2);
    EXPECT_EQ(db->DBSeek("CadDep", "Nome", "Codigo = 6").toString(), "Sesi");

    // The empty requester takes the employee, 10; the one already set to 12 is not replaced by 11.
    Sql("INSERT INTO CadSolRNC (Funcionario, Solicitante) VALUES (10, NULL), (11, 12)");
    Roda(7193);
    EXPECT_EQ(db->RecordCount("CadSolRNC", "Funcionario = 10 AND Solicitante = 10"), 1);
    EXPECT_EQ(db->RecordCount("CadSolRNC", "Funcionario = 11 AND Solicitante = 12"), 1);

    // A count of 1 for 'FT' covers two cases: the empty 'LK' row is filled, and 'XX' is not
    // overwritten. The 'PT' row shows that other types are left alone.
    Sql("INSERT INTO CadItemOrc (Tipo, Par1) VALUES ('LK', NULL), ('lk', 'XX'), ('PT', NULL)");
    Roda(7251);
    EXPECT_EQ(db->RecordCount("CadItemOrc", "Par1 = 'FT'"), 1);
    EXPECT_EQ(db->RecordCount("CadItemOrc", "Tipo = 'PT' AND Par1 IS NULL"), 1);

    // OVERRIDING SYSTEM VALUE allows fixed numbers in an identity column, which the items below
    // need in order to point at these positions.
    Sql("INSERT INTO CadPos (Auto, MP) OVERRIDING SYSTEM VALUE VALUES (9101, 'ACO-1'), (9102, 'ACO-2')");
    // The link needs both the position number and the code. 'aco-1' matches 'ACO-1' whatever the
    // case, and 'OUTRO' leaves position 9102 without an item.
    Sql("INSERT INTO CadOSItem (AutoPos, Codigo) VALUES (9101, 'aco-1'), (9102, 'OUTRO')");
    Roda(7400);
    EXPECT_EQ(db->RecordCount("CadPos", "Auto = 9101 AND AutoOSItem IS NOT NULL"), 1);
    EXPECT_EQ(db->RecordCount("CadPos", "Auto = 9102 AND AutoOSItem IS NULL"), 1);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(Passos6989, ChaveEstrangeiraSaiPelaColuna)
{
    // A foreign key can refer only to columns under a unique or primary key, so one is added when
    // CadPro has neither.
    Sql("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conrelid = to_regclass('cadpro') AND contype IN "
        "('p','u')) "
        "THEN ALTER TABLE CadPro ADD CONSTRAINT uq_teste_cadpro UNIQUE (Codigo); END IF; END $$");
    // The name is arbitrary: the step can find this key only through the table and column it is
    // on.
    Sql("ALTER TABLE CadProCli ADD CONSTRAINT qualquer_nome FOREIGN KEY (CodPro) REFERENCES CadPro (Codigo)");
    Roda(7102);
    Roda(7102);
    EXPECT_EQ(db->RecordCount("pg_constraint", "conrelid = to_regclass('cadprocli') AND contype = 'f'"), 0);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

} // namespace
