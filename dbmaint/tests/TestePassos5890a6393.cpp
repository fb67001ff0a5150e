// Statement steps 5890 to 6393 of the schema script.
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComando.h"
#include "dbmaint/RemocaoObjetos.h"
#include "dbmaint/tests/SuitePassos.h"
#include "testkit/SuiteBanco.h"

#include <QSqlQuery>

namespace {

class Passos5890 : public SuitePassos {
protected:
    // One column of the rows of a query, in order, as texts ("<null>" for Null).
    QStringList Valores(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        EXPECT_TRUE(q.exec(sql)) << qPrintable(sql);
        QStringList r;
        while (q.next())
            r << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
        return r;
    }
    void SemMensagens()
    {
        EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    }
    int Objetos(TipoObjetoBanco tipo, const QString& nome)
    {
        const QString n = db->LiteralTexto(nome.toLower());
        switch (tipo) {
        case TipoObjetoBanco::Visao: return db->RecordCount("pg_class", "relname = " + n + " AND relkind = 'v'");
        case TipoObjetoBanco::Gatilho: return db->RecordCount("pg_trigger", "tgname = " + n);
        default: return db->RecordCount("pg_proc", "proname = " + n);
        }
    }
    void Cria(TipoObjetoBanco tipo, const QString& nome)
    {
        switch (tipo) {
        case TipoObjetoBanco::Visao:
            // the template may hold the installed view already
            Sql("DROP VIEW IF EXISTS " + nome + " CASCADE; CREATE VIEW " + nome + " AS SELECT 1 AS x");
            break;
        case TipoObjetoBanco::Gatilho:
            Sql("CREATE OR REPLACE FUNCTION tg_passos5890() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NEW; "
                "END'");
            Sql("CREATE TRIGGER " + nome + " AFTER INSERT ON CadPro FOR EACH ROW EXECUTE FUNCTION tg_passos5890()");
            break;
        case TipoObjetoBanco::Procedimento:
            // the installer writes the old procedures as functions; either form must go
            Sql("CREATE PROCEDURE " + nome + "() LANGUAGE plpgsql AS 'BEGIN END'");
            Sql("CREATE FUNCTION " + nome + "(p integer) RETURNS integer LANGUAGE sql AS 'SELECT 1'");
            break;
        default: Sql("CREATE FUNCTION " + nome + "(p citext) RETURNS integer LANGUAGE sql AS 'SELECT 1'"); break;
        }
    }
};

// Every guarded drop of the range: the object of that name goes (every overload of a function),
// and the step run again, with the object missing, does nothing and shows nothing.
TEST_F(Passos5890, RemocoesProtegidas)
{
    using T = TipoObjetoBanco;
    struct Caso {
        int passo;
        T tipo;
        QStringList nomes;
    };
    // clang-format off
    const Caso casos[] = {
        {6087, T::Funcao, {"GET_TEMPO"}},
        {6216, T::Visao, {"CADPEDSEV_COM_TOTAIS"}},
        {6223, T::Funcao, {"GET_COMPROMETIDO"}},
        {6224, T::Funcao, {"GET_COMPROMETIDO_PEDCOM"}},
        {6225, T::Funcao, {"GET_COMPROMETIDO_PEDCOM_EMPRESA"}},
        {6226, T::Funcao, {"GET_COMPROMETIDO_PEDVEN"}},
        {6227, T::Funcao, {"GET_COMPROMETIDO_PEDVEN_EMPRESA"}},
        {6228, T::Funcao, {"GET_COMPROMETIDO_TORNAVO"}},
        {6229, T::Funcao, {"GET_COMPROMETIDO_TORNAVO_EMPRESA"}},
        {6230, T::Gatilho, {"TRG_CADPEDVEN_CADPRO"}},
        {6231, T::Gatilho, {"TRG_CADKITVEN_CADPRO"}},
        {6232, T::Gatilho, {"TRG_CADCOM_CADPRO"}},
        {6233, T::Gatilho, {"TRG_CADPEDCOM_CADPRO"}},
        {6234, T::Procedimento, {"TrocaCodigoProduto"}},
        {6255, T::Visao, {"CADPEDSEV_COM_TOTAIS"}},
        {6262, T::Procedimento, {"TrocaCodigoProduto"}},
        {6274, T::Procedimento, {"SALVA_PEDPRO"}},
        {6279, T::Procedimento, {"CALCULAIMPOSTOS_PED_ORC"}},
        {6288, T::Procedimento, {"Fat_AtualizaPedVen"}},
        {6295, T::Procedimento, {"MONTA_HIERARQUIA_PROJETO"}},
        {6296, T::Procedimento, {"ESTOQUE_RECALCULASALDOMOVEST"}},
        {6297, T::Procedimento, {"ESTOQUE"}},
        {6303, T::Procedimento, {"ESTOQUE"}},
        {6304, T::Visao, {"LISTA_EQUIP_CLIENTE_OUTSOURCING"}},
        {6308, T::Procedimento, {"SALVA_PEDPRO"}},
        {6309, T::Procedimento, {"ESTOQUE_RECALCULASALDOMOVEST"}},
        {6325, T::Procedimento, {"CALCULAIMPOSTOS_PED_ORC"}},
        {6329, T::Procedimento, {"CALCULAIMPOSTOS_PED_ORC"}},
        {6330, T::Procedimento, {"ESTOQUE_SALDOESTOQUE"}},
        {6333, T::Gatilho, {"TRG_CADPEDVEN_CADPRO"}},
        {6334, T::Procedimento, {"FAT_ATUALIZAPEDVEN"}},
        {6336, T::Funcao, {"GET_DESCRICAO_REFERENTE"}},
        {6337, T::Procedimento, {"CALCULAIMPOSTOS_PED_ORC"}},
        {6338, T::Gatilho, {"TRG_CADPEDVEN_CADPRO"}},
        {6352, T::Funcao, {"GET_DESCRICAO_REFERENTE", "GET_CLIENTE_REFERENTE"}},
        {6356, T::Funcao, {"GET_DESCRICAO_REFERENTE"}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.passo);
        for (const QString& n : c.nomes) {
            Cria(c.tipo, n);
            ASSERT_GT(Objetos(c.tipo, n), 0) << qPrintable(n);
        }
        Roda(c.passo);
        for (const QString& n : c.nomes)
            EXPECT_EQ(Objetos(c.tipo, n), 0) << qPrintable(n);
        Roda(c.passo);
    }
    SemMensagens();

    // step 6352's second drop runs when the first object is missing
    Cria(T::Funcao, "GET_CLIENTE_REFERENTE");
    Roda(6352);
    EXPECT_EQ(Objetos(T::Funcao, "GET_CLIENTE_REFERENTE"), 0);
    SemMensagens();
}

// Each link gets the id of the user of its name (the old collation ignores case), whatever it held
// and whether the user is active or not. A name shared by two users links neither; a link without
// a user of its name keeps what it had. Every link gets its own user, not one user for all.
TEST_F(Passos5890, VinculoVendedorUsuarioSoPorNomeInequivoco)
{
    Sql("INSERT INTO CadUsu (Id_Usu, UsuNom, Inativo) VALUES (9101, 'bruno', 0), (9102, 'carla', 0), (9103, 'Carla', "
        "0), "
        "(9104, 'dora', 1), (9105, 'DORA', 0), (9106, 'gil', 1), (9107, 'fabio', 0), (9108, '', 0)");
    Sql("INSERT INTO CadUsuVen (Usuario, Vendedor, Id_Usuario) VALUES ('Bruno', 1, NULL), ('carla', 2, NULL), "
        "('dora', 3, NULL), ('eva', 4, NULL), ('fabio', 5, 9101), ('gil', 6, NULL), ('', 7, NULL), (NULL, 8, NULL), "
        "('bruno', 9, NULL)");
    const QString consulta = "SELECT Id_Usuario FROM CadUsuVen ORDER BY Vendedor";
    const QStringList esperado{"9101", "<null>", "<null>", "<null>", "9107", "9106", "9108", "<null>", "9101"};
    Roda(6083);
    EXPECT_EQ(Valores(consulta), esperado);
    Roda(6083);
    EXPECT_EQ(Valores(consulta), esperado);
    SemMensagens();
}

// Step 6080 marks every customer row as a customer; step 6386 those that are not opportunities.
TEST_F(Passos5890, ClientesMarcados)
{
    // as the two flag columns come: every customer with both at 0
    Sql("DELETE FROM CadCli");
    Sql("INSERT INTO CadCli (CodiCli, isCliente, isClienteOportunidade) VALUES (9201, 0, 0), (9202, 0, 0)");
    Roda(6080);
    const QString consulta = "SELECT isCliente FROM CadCli WHERE CodiCli IN (9201, 9202, 9203, 9204) ORDER BY CodiCli";
    EXPECT_EQ(Valores(consulta), QStringList({"1", "1"}));

    // opportunities too
    Sql("UPDATE CadCli SET isCliente = 0, isClienteOportunidade = 1 WHERE CodiCli = 9201");
    Sql("INSERT INTO CadCli (CodiCli, isCliente, isClienteOportunidade) VALUES (9203, 0, 0), (9204, 0, 1)");
    Roda(6080);
    EXPECT_EQ(Valores(consulta), QStringList({"1", "1", "1", "1"}));

    Sql("UPDATE CadCli SET isCliente = 0");
    Roda(6386);
    EXPECT_EQ(Valores(consulta), QStringList({"0", "1", "1", "0"}));
    Roda(6386);
    EXPECT_EQ(Valores(consulta), QStringList({"0", "1", "1", "0"}));
    SemMensagens();
}

// The fills of new columns touch only the rows that have no value.
TEST_F(Passos5890, PreencheNulos)
{
    struct Caso {
        int passo;
        QString tabela, coluna, insercao, esperado;
    };
    // clang-format off
    const Caso casos[] = {
        {6328, "CadMVA", "PercImportacao", "INSERT INTO CadMVA (PercImportacao) VALUES (NULL), (4.5)", "0|4.5"},
        {6362, "CadEquip", "IdEmpresa", "INSERT INTO CadEquip (Codigo, IdEmpresa) VALUES ('58901', NULL), ('58902', 3)",
         "1|3"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.passo);
        Sql("DELETE FROM " + c.tabela);
        Sql(c.insercao);
        const QString consulta = "SELECT " + c.coluna + " FROM " + c.tabela + " ORDER BY " + c.coluna;
        Roda(c.passo);
        EXPECT_EQ(Valores(consulta).join('|'), c.esperado);
        Roda(c.passo);
        EXPECT_EQ(Valores(consulta).join('|'), c.esperado);
    }
    SemMensagens();
}

// Type changes keep the values; a second run leaves them as they are.
TEST_F(Passos5890, TrocasDeTipo)
{
    struct Caso {
        int passo;
        QString tabela, coluna;
        int tipoAntigo;
        QString insercao, tipo, esperado;
    };
    // clang-format off
    const Caso casos[] = {
        {6123, "CadContrato", "NumContrato", 3, "INSERT INTO CadContrato (NumContrato) VALUES (123)", "citext", "123"},
        {6254, "CadPedSev", "ServAuto", 202, "INSERT INTO CadPedSev (ServAuto) VALUES (' 7')", "integer", "7"},
        {6363, "CadPro", "AliqIpi", 3, "INSERT INTO CadPro (Codigo, AliqIpi) VALUES ('P5890', 12)", "double precision", "12"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.passo);
        // the column as an older program left it
        ASSERT_TRUE(banco->ConverteAddCopiaTemp(c.tabela, c.coluna, c.tipoAntigo, true, false, "", "", "").isEmpty());
        Sql("DELETE FROM " + c.tabela);
        Sql(c.insercao);
        const QString consulta = "SELECT " + c.coluna + " FROM " + c.tabela;
        for (int vez = 0; vez < 2; ++vez) {
            Roda(c.passo);
            EXPECT_EQ(Tipo(c.tabela, c.coluna), c.tipo);
            EXPECT_EQ(Valores(consulta), QStringList{c.esperado});
        }
    }
    SemMensagens();
}

// The delivery time typed as a time of day becomes that time on the old server's base date, a
// blank one that date's midnight, as the old server read them; a full date and time is read as
// it stands.
TEST_F(Passos5890, HoraEntregaDeTextoParaDataHora)
{
    ASSERT_TRUE(banco->ConverteAddCopiaTemp("CadPedVen", "HoraEntrega", 202, true, false, "", "", "").isEmpty());
    Sql("DELETE FROM CadPedVen");
    Sql("INSERT INTO CadPedVen (NrPed, HoraEntrega) VALUES (1, '14:30'), (2, ' 8:05:09 '), (3, '  '), (4, NULL), "
        "(5, '2021-03-04 10:00')");
    const QString consulta = "SELECT to_char(HoraEntrega, 'YYYY-MM-DD HH24:MI:SS') FROM CadPedVen ORDER BY NrPed";
    const QStringList esperado{"1900-01-01 14:30:00", "1900-01-01 08:05:09", "1900-01-01 00:00:00", "<null>",
                               "2021-03-04 10:00:00"};
    for (int vez = 0; vez < 2; ++vez) {
        Roda(6281);
        EXPECT_EQ(Tipo("CadPedVen", "HoraEntrega"), "timestamp(3) without time zone");
        EXPECT_EQ(Valores(consulta), esperado);
    }
    SemMensagens();
}

// A text that is no date or time stops the change; the column keeps its type and every text as
// it was, the rewritten time-only ones included, and the connection is left with no transaction.
TEST_F(Passos5890, HoraEntregaIlegivelDesfazTudo)
{
    ASSERT_TRUE(banco->ConverteAddCopiaTemp("CadPedVen", "HoraEntrega", 202, true, false, "", "", "").isEmpty());
    Sql("DELETE FROM CadPedVen");
    Sql("INSERT INTO CadPedVen (NrPed, HoraEntrega) VALUES (1, '14:30'), (2, 'amanhã'), (3, '')");
    Roda(6281);
    EXPECT_EQ(Tipo("CadPedVen", "HoraEntrega"), "citext");
    EXPECT_EQ(Valores("SELECT HoraEntrega FROM CadPedVen ORDER BY NrPed"), QStringList({"14:30", "amanhã", ""}));
    EXPECT_FALSE(banco->Principal()->TransacaoAtiva());
    EXPECT_TRUE(banco->Principal()->ExecutaComando("UPDATE CadPedVen SET HoraEntrega = '09:00' WHERE NrPed = 2", true));
    SemMensagens();
}

} // namespace
