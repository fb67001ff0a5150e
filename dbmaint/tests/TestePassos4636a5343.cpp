// Statement steps 4636 to 5343 of the schema script.
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComando.h"
#include "dbmaint/tests/SuitePassos.h"
#include "testkit/SuiteBanco.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

class Passos4636 : public SuitePassos {
protected:
    // The rows of a query as one text, to compare a state before and after.
    QString Linhas(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        EXPECT_TRUE(q.exec(sql)) << qPrintable(sql);
        QStringList linhas;
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << (q.isNull(i) ? QStringLiteral("null") : q.value(i).toString());
            linhas << campos.join(QLatin1Char('|'));
        }
        return linhas.join(QLatin1Char('\n'));
    }
    QString Caixas() { return ctx->dialogos.Textos().join("\n"); }
};

TEST_F(Passos4636, TrocasDeTipoGuardamOsValores)
{
    // the old types, with values that must survive the change
    ASSERT_TRUE(banco->ConverteAddCopiaTemp("CadConRec", "NrCaixa", 3, true, false, "", "", "").isEmpty());
    ASSERT_TRUE(banco->ConverteAddCopiaTemp("CadNatOpe", "PerIcms", 3, true, false, "", "", "").isEmpty());
    ASSERT_TRUE(banco->ConverteAddCopiaTemp("CadRetOco", "AutoConRec", 5, true, false, "", "", "").isEmpty());
    Sql("INSERT INTO CadConRec (NrCaixa) VALUES (7)");
    Sql("INSERT INTO CadNatOpe (Natureza, PerIcms) VALUES (9901, 18)");
    Sql("INSERT INTO CadRetOco (AutoConRec) VALUES (12.7), (-3.5)");

    struct Caso {
        int passo;
        const char* tabela;
        const char* coluna;
        const char* tipo;
    };
    // clang-format off
    const Caso casos[] = {
        {4636, "CadPro", "Unidade", "citext"},
        {4654, "CadConRec", "NrCaixa", "citext"},
        {4661, "CadCob", "Caixa", "citext"},
        {4771, "CadNatOpe", "PerIcms", "double precision"},
        {4772, "CadNotItemT", "ComplementoNFe", "citext"},
        {4772, "CadNotItem", "ComplementoNFe", "citext"},
        {4773, "CadPedFat", "Descricao", "citext"},
        {4773, "CadNotItemT", "Descricao", "citext"},
        {4773, "CadNotItem", "descri", "citext"},
        {4832, "CadOrc", "Obs", "citext"},
        {4833, "CadPedFat", "NrPed", "citext"},
        {4834, "CadNotItemT", "Pedido", "citext"},
        {4835, "CadNotItem", "Pedido", "citext"},
        {4901, "CadPedCom", "Obs", "citext"},
        {4903, "CadRecExc", "Cliente", "double precision"},
        {5134, "CadNfe", "obs", "citext"},
        {5135, "CadNfe", "ObsNat", "citext"},
        {5142, "CadComunicacaoCliente", "ObsVersaoQuarlenII", "citext"},
        {5142, "CadComunicacaoCliente", "AvisoQuarlenII", "citext"},
        {5272, "CadRetOco", "AutoConRec", "integer"},
    };
    // clang-format on
    for (int vez = 0; vez < 2; ++vez) {
        for (const Caso& c : casos)
            Roda(c.passo);
        for (const Caso& c : casos)
            EXPECT_EQ(Tipo(c.tabela, c.coluna), c.tipo) << c.passo << " " << c.tabela << "." << c.coluna;
        EXPECT_EQ(db->RecordCount("CadConRec", "NrCaixa = '7'"), 1);
        EXPECT_EQ(db->RecordCount("CadNatOpe", "Natureza = 9901 AND PerIcms = 18"), 1);
        // fractions are cut, not rounded, as the old server stored them in an integer
        EXPECT_EQ(Linhas("SELECT AutoConRec FROM CadRetOco ORDER BY AutoConRec"), "-3\n12");
    }
    // a text column of the new kind still takes a long text
    Sql("INSERT INTO CadNotItem (Pedido, descri) VALUES (repeat('x', 300), repeat('y', 300))");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(Caixas());
}

TEST_F(Passos4636, PreenchimentosDasColunasNovas)
{
    // a row without a value and a row with one of its own, in each table
    struct Caso {
        int passo;
        const char* tabela;
        const char* coluna;
        const char* chave; // other columns the two rows need
        const char* chaveA;
        const char* chaveB;
        const char* proprio; // the value of the second row
        const char* esperado;
        bool todas; // every row takes the value, else only the rows without one
    };
    // clang-format off
    const Caso casos[] = {
        {4647, "CadApoQua", "Fosfato", "", "", "", "'Y'", "'X'", false},
        {4693, "CadConRec", "IdStatusFin", "", "", "", "7", "1", false},
        {4693, "CadConApa", "IdStatusFin", "", "", "", "7", "1", false},
        {4714, "CadApoQua", "DurezaLaps", "", "", "", "'Y'", "'X'", false},
        {4764, "CadUnidade", "Fator", "Unidade,", "'UNA',", "'UNB',", "12", "1", true},
        {4915, "CadCobMail", "Tipo", "", "", "", "'Cópia'", "'Principal'", true},
        {4944, "CadCli", "RegTributarioCli", "CodiCli,", "9001,", "9002,", "3", "0", true},
        {4944, "CadFor", "RegTributarioFor", "Codigo,", "9001,", "9002,", "3", "0", true},
        {4946, "CadClaFis", "DescMVA", "Codigo,", "'CF1',", "'CF2',", "4.5", "0", true},
        {4954, "CadPro", "MultiploComp", "Codigo,", "'P4954A',", "'P4954B',", "6", "0", true},
        {4954, "CadPro", "QtdMinComp", "Codigo,", "'P4954C',", "'P4954D',", "7", "0", true},
        {4957, "CadNotNFe", "QtdImp", "", "", "", "2", "1", true},
        {5183, "CadCor", "cCorDENATRAN", "", "", "", "-1", "Auto", true},
        {5227, "CadNotNFe", "versao", "", "", "", "3", "1", false},
    };
    // clang-format on
    for (const Caso& c : casos)
        Sql(QStringLiteral("INSERT INTO %1 (%2%3) VALUES (%4NULL), (%5%6)")
                .arg(c.tabela, c.chave, c.coluna, c.chaveA, c.chaveB, c.proprio));
    for (int vez = 0; vez < 2; ++vez) {
        for (const Caso& c : casos)
            Roda(c.passo);
        for (const Caso& c : casos) {
            const QString col = QString::fromLatin1(c.coluna);
            EXPECT_EQ(db->RecordCount(c.tabela, col + " IS NULL"), 0) << c.passo << " " << c.tabela;
            EXPECT_GE(db->RecordCount(c.tabela, col + " = " + c.esperado), 1) << c.passo << " " << c.tabela;
            EXPECT_EQ(db->RecordCount(c.tabela, col + " = " + c.proprio), c.todas ? 0 : 1)
                << c.passo << " " << c.tabela;
        }
    }
    // the not-null flag of invoices is reset on every row
    Sql("INSERT INTO CadNotDad (Auto, VlrSepNotItem) VALUES (95029, 1)");
    Roda(5029);
    EXPECT_EQ(db->RecordCount("CadNotDad", "VlrSepNotItem <> 0"), 0);

    // every cost centre takes today as its change date
    Sql("INSERT INTO CadCtrCus (Id_Gru, DT_ALT) VALUES (95091, NULL), (95092, '2020-01-02')");
    Roda(5091);
    Roda(5091);
    EXPECT_EQ(Linhas("SELECT Id_Gru, DT_ALT::date FROM CadCtrCus WHERE Id_Gru IN (95091, 95092) ORDER BY 1"),
              "95091|" + ctx->ctx.relogio->Hoje().toString(Qt::ISODate) + "\n95092|"
                  + ctx->ctx.relogio->Hoje().toString(Qt::ISODate));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(Caixas());
}

TEST_F(Passos4636, StatusPadraoUmaVez)
{
    Sql("DELETE FROM CadStatusFin");
    Roda(4641);
    Roda(4641);
    EXPECT_EQ(Linhas("SELECT Des, Padrao FROM CadStatusFin"), QStringLiteral("PADRÃO|1"));
    // another spelling of the same description is the same row
    Sql("UPDATE CadStatusFin SET Des = 'padrão'");
    Roda(4641);
    EXPECT_EQ(db->RecordCount("CadStatusFin"), 1);
}

TEST_F(Passos4636, UsuariosDesteProgramaUnidosAosDoProdutoComercial)
{
    Sql("DELETE FROM CadUsu");
    Sql("INSERT INTO CadUsu (Id_Usu, UsuNom, Id_Gru, Aplicativo, Id_GruTez) VALUES "
        "(1, 'ana', 10, 0, NULL), (2, 'Ana', 11, 0, NULL), (3, 'bruno', 12, 0, 5), (4, 'dora', 13, 0, NULL), "
        "(20, 'ANA', 3, 1, NULL), (21, 'ana', 4, 1, NULL), (22, 'Bruno', 6, 1, NULL), (23, 'carla', 7, 1, NULL), "
        "(24, 'ana', 8, 1, NULL)");
    const QString consulta = "SELECT Id_Usu, Id_Gru, Id_GruTez, Inativo FROM CadUsu ORDER BY Id_Usu";
    Roda(5033);
    const QString esperado =
        // two business users of the login, each takes the group of one user of this program
        "1|10|3|0\n2|11|4|0\n"
        // a business user with a group here already is not matched; one of another login untouched
        "3|12|5|0\n4|13|null|0\n"
        // matched users go inactive; every user of this program keeps its group as this program's only
        "20|null|3|1\n21|null|4|1\n22|null|6|0\n23|null|7|0\n"
        // a third user of the login finds no business user left
        "24|null|8|0";
    EXPECT_EQ(Linhas(consulta), esperado);
    // again: everything was merged
    Roda(5033);
    EXPECT_EQ(Linhas(consulta), esperado);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(Caixas());
}

TEST_F(Passos4636, ContasBancariasDosFornecedores)
{
    Sql("INSERT INTO CadFor (Codigo, BancoFor, AgenciaFor, ContaFor) VALUES (94936, '001', '1234', '55-6'), (94937, "
        "NULL, '9', '9')");
    Sql("INSERT INTO CadForCon (CodFor, Banco, Tipo) VALUES (94936, NULL, NULL), (94937, NULL, 'X')");
    const QString consulta = "SELECT CodFor, Banco, Agencia, Cc, Tipo FROM CadForCon WHERE CodFor IN (94936, 94937) "
                             "ORDER BY CodFor, Tipo";
    const QString esperado = "94936|001|1234|55-6|B\n94936|null|null|null|C\n94937|null|null|null|X";
    Roda(4936);
    EXPECT_EQ(Linhas(consulta), esperado);
    Roda(4936);
    EXPECT_EQ(Linhas(consulta), esperado);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(Caixas());
}

TEST_F(Passos4636, VeiculosEMovimentosDeEstoque)
{
    Sql("INSERT INTO CadVei (Codigo, Modelo, Marca, Ano, VeiCod) VALUES (94676, 'Uno', 'Fiat', 2010, NULL), "
        "(94677, 'Gol', 'VW', 2012, 555)");
    Sql("INSERT INTO CadUnidade (Unidade, Fator) VALUES ('U4765', 2.5)");
    Sql("INSERT INTO CadPro (Codigo, Unidade) VALUES ('P4765', 'u4765')");
    Sql("INSERT INTO CadMovEst (Produto, Unidade, Fator) VALUES ('p4765', NULL, NULL), ('P4765', 'CX', 4)");
    for (int vez = 0; vez < 2; ++vez) {
        Roda(4676);
        Roda(4765);
        Roda(4766);
        EXPECT_EQ(
            Linhas(
                "SELECT Codigo, VeiCod, VeiNome, VeiMarca, VeiAno, VeiPlaca FROM CadVei WHERE Codigo IN (94676, 94677) "
                "ORDER BY 1"),
            "94676|94676|Uno|Fiat|2010|AAA0000\n94677|555|null|null|null|null");
        // every movement takes its product's unit and that unit's factor; codes and units match
        // without regard to case
        EXPECT_EQ(Linhas("SELECT Unidade, Fator FROM CadMovEst WHERE Produto = 'P4765' ORDER BY Fator"),
                  "u4765|2.5\nu4765|2.5");
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(Caixas());
}

TEST_F(Passos4636, NotasFiscaisModeloCfopECancelamentos)
{
    Sql("INSERT INTO CadNotDad (Auto, CodNat, Cancelada, ModuloNF) VALUES (95301, 5102, 0, NULL), (95302, 6101, 0, "
        "NULL), "
        "(95303, 5933, 1, NULL), (95304, 5102, 0, '65')");
    Sql("INSERT INTO CadNotNFe (AutoNotDad) VALUES (95302), (95303)");
    Sql("INSERT INTO CadNotItem (AutoCadNotDad, CodPro, Cfop) VALUES (95301, 'A', NULL), (95302, 'B', ''), "
        "(95303, 'serv', '1234'), (95304, 'C', NULL)");
    Sql("INSERT INTO CadSolicCanNF (AutoNotDad, Cancelada) VALUES (95301, 0), (95303, 0), (95399, 0), (NULL, 0)");
    for (int vez = 0; vez < 2; ++vez) {
        Roda(5232);
        Roda(5306);
        Roda(5079);
        // a service item wins over an electronic invoice; every invoice gets its model again
        EXPECT_EQ(Linhas("SELECT Auto, ModuloNF FROM CadNotDad WHERE Auto BETWEEN 95301 AND 95304 ORDER BY 1"),
                  "95301|01\n95302|55\n95303|1S\n95304|01");
        EXPECT_EQ(
            Linhas("SELECT AutoCadNotDad, Cfop FROM CadNotItem WHERE AutoCadNotDad BETWEEN 95301 AND 95304 ORDER BY 1"),
            "95301|5102\n95302|6101\n95303|1234\n95304|5102");
        // requests of cancelled invoices are marked; those of missing invoices go
        EXPECT_EQ(Linhas("SELECT AutoNotDad, Cancelada FROM CadSolicCanNF ORDER BY 1"), "95301|0\n95303|1");
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(Caixas());
}

TEST_F(Passos4636, RemocoesDeObjetosChavesEColunas)
{
    Sql("CREATE FUNCTION GET_COMPROMETIDO_PEDVEN(p citext) RETURNS double precision LANGUAGE sql AS 'SELECT "
        "0::float8'");
    // the product key under the name this server gave it, and another key that is not the product's
    Sql("CREATE TABLE t4636_pro (codigo citext PRIMARY KEY)");
    Sql("CREATE TABLE t4636_aux (id integer PRIMARY KEY)");
    Sql("ALTER TABLE CadContaEst ADD FOREIGN KEY (Codigo) REFERENCES t4636_pro (codigo)");
    Sql("ALTER TABLE CadContaEst ADD CONSTRAINT fk_outra FOREIGN KEY (Auto) REFERENCES t4636_aux (id)");
    Sql("ALTER TABLE CadDIAdi ADD COLUMN AutoCadNotItem integer, ADD COLUMN Temp smallint");
    for (int vez = 0; vez < 2; ++vez) {
        Roda(4741);
        Roda(5077);
        Roda(5081);
        EXPECT_EQ(db->RecordCount("pg_proc", "proname = 'get_comprometido_pedven'"), 0);
        EXPECT_EQ(
            Linhas("SELECT conname FROM pg_constraint WHERE conrelid = 'cadcontaest'::regclass AND contype = 'f'"),
            "fk_outra");
        EXPECT_FALSE(db->CampoExiste("CadDIAdi", "AutoCadNotItem"));
        EXPECT_FALSE(db->CampoExiste("CadDIAdi", "Temp"));
        EXPECT_TRUE(db->CampoExiste("CadDIAdi", "NumAdi"));
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(Caixas());
}

TEST_F(Passos4636, ExclusoesEMarcacoes)
{
    Sql("INSERT INTO CadMenus (Id_Menu, Objeto, Aplicativo) VALUES (94872, 'mnConUltVen', 0), (94873, 'MNCONULTVEN', "
        "0), "
        "(94874, 'mnConUltVen', 1)");
    Sql("INSERT INTO CadEstIcms (EstOri, EstDes, Icms) VALUES ('SP', 'RJ', 12)");
    Sql("INSERT INTO CadAlt (Aplicativo) VALUES (0), (NULL)");
    Roda(4872);
    Roda(5330);
    Roda(5146);
    // the business product's entry goes in any spelling; this program's stays
    EXPECT_EQ(Linhas("SELECT Id_Menu FROM CadMenus WHERE Id_Menu BETWEEN 94872 AND 94874"), "94874");
    EXPECT_EQ(db->RecordCount("CadEstIcms"), 0);
    EXPECT_EQ(db->RecordCount("CadAlt", "Aplicativo IS DISTINCT FROM 1"), 0);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(Caixas());
}

} // namespace
