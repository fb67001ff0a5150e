// The project-item objects: renumbering, quantities, unit value, cost and time, values of a
// list, the last project of a drawing and the copy of a product's structure.
#include "SuiteSheets.h"

#include "core/base/ErroSistema.h"

#include <QRegularExpression>

namespace {

class ObjetosProjetoTeste : public SuiteSheets {
protected:
    void SetUp() override
    {
        SuiteSheets::SetUp();
        Sql("INSERT INTO cadcli (codicli) VALUES (1)");
    }
    // One item; a null text for a null value.
    void Item(int id, int projeto, int ficha, const QString& pai, const QString& quant = "1",
              const QString& final = "NULL", const QString& caminho = "NULL")
    {
        Sql(QStringLiteral(
                "INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, quant, quantfinal, hierarquia) "
                "OVERRIDING SYSTEM VALUE VALUES (%1, %2, %3, %4, %5, %6, %7)")
                .arg(id)
                .arg(projeto)
                .arg(ficha)
                .arg(pai, quant, final, caminho));
    }
    void Ficha(int nr, const QString& desenho = "NULL", double valor = 0)
    {
        Sql(QStringLiteral("INSERT INTO cadficha (nrorc, cliente, desenho, valorneg) VALUES (%1, 1, %2, %3)")
                .arg(nr)
                .arg(desenho)
                .arg(valor));
    }
    void Monta(int projeto, int ordem)
    {
        Valor(QStringLiteral("SELECT monta_hierarquia_projeto(%1, %2)::text").arg(projeto).arg(ordem));
    }
    // "id=path" of a project by id.
    QString Caminhos(int projeto)
    {
        return Texto(QStringLiteral("SELECT string_agg(id_proorc || '=' || coalesce(hierarquia::text, '-'), ' ' "
                                    "ORDER BY id_proorc) FROM cadprojetoorc WHERE id_projeto = %1")
                         .arg(projeto));
    }
};

TEST_F(ObjetosProjetoTeste, UmaDecimaRaizAlargaTodosOsCaminhos)
{
    for (int i = 1; i <= 9; ++i)
        Item(i, 5, 1, "0");
    Item(20, 5, 1, "1");
    Item(21, 5, 1, "20");
    Item(22, 5, 1, "1");
    Monta(5, 0);
    EXPECT_EQ(Caminhos(5), "1=1 2=2 3=3 4=4 5=5 6=6 7=7 8=8 9=9 20=1.1 21=1.1.1 22=1.2");
    Item(10, 5, 1, "0");
    Monta(5, 0);
    EXPECT_EQ(Caminhos(5), "1=01 2=02 3=03 4=04 5=05 6=06 7=07 8=08 9=09 10=10 20=01.01 21=01.01.01 22=01.02");
    // every item's product is the root of its sub-tree
    EXPECT_EQ(Conta("cadprojetoorc", "id_projeto = 5 AND id_proorcproduto = 1"), 4);
    EXPECT_EQ(Conta("cadprojetoorc", "id_projeto = 5 AND id_proorcproduto = id_proorc"), 10);
    EXPECT_EQ(Valor("SELECT count(*) FROM cadprojetoorc WHERE hierarquia::text LIKE '01%'").toInt(), 4);
}

TEST_F(ObjetosProjetoTeste, OrdemPorDesenhoEItemSemFicha)
{
    Ficha(1, "'B'");
    Ficha(2, "'a'");
    Ficha(3, "'C'");
    Ficha(4, "NULL");
    Item(1, 5, 1, "0", "1", "NULL", "'x'");
    Item(2, 5, 2, "0");
    Item(3, 5, 9, "0", "1", "NULL", "'velho'"); // its sheet was deleted
    Item(4, 5, 3, "1");
    Item(5, 5, 2, "1");
    Item(6, 5, 4, "1");
    Item(7, 5, 1, "1");
    Item(8, 5, 1, "1");
    Monta(5, 1);
    // roots: a, B (drawings without regard to case); children of 1: the null drawing first,
    // then a, B twice (the tie drawn by id), C
    EXPECT_EQ(Caminhos(5), "1=2 2=1 3=velho 4=2.5 5=2.2 6=2.1 7=2.3 8=2.4");
    Monta(5, 0);
    EXPECT_EQ(Caminhos(5), "1=1 2=2 3=3 4=1.1 5=1.2 6=1.3 7=1.4 8=1.5");
}

TEST_F(ObjetosProjetoTeste, CadaItemLeOCaminhoDoPaiComoEstaGravado)
{
    // 2 was moved under 3, which has a larger id: the walk by parent reaches 4 (child of 2)
    // before it reaches 2, so 4 takes 2's old path
    Item(1, 5, 1, "0", "1", "NULL", "'9'");
    Item(3, 5, 1, "1", "1", "NULL", "'9.9'");
    Item(2, 5, 1, "3", "1", "NULL", "'velho'");
    Item(4, 5, 1, "2");
    Item(5, 5, 1, "99", "1", "NULL", "'sem pai'"); // a parent that does not exist
    Item(6, 5, 1, "NULL", "1", "NULL", "'nulo'");
    Monta(5, 0);
    EXPECT_EQ(Arvore(5), "1:0:1:-:1 2:3:1.1.1:-:1 3:1:1.1:-:1 4:2:velho.1:-:- 5:99:sem pai:-:- 6:-:nulo:-:-");
    // a second walk finds the parent's new path
    Monta(5, 0);
    EXPECT_EQ(Caminhos(5), "1=1 2=1.1.1 3=1.1 4=1.1.1.1 5=sem pai 6=nulo");
}

TEST_F(ObjetosProjetoTeste, QuantidadesDescemPelaArvore)
{
    Item(1, 5, 1, "0", "2");
    Item(2, 5, 1, "1", "3");
    Item(3, 5, 1, "2", "4");
    Item(4, 5, 1, "77", "5");   // missing parent: times 1
    Item(5, 5, 1, "NULL", "6"); // no parent at all: its own quantity
    Item(6, 5, 1, "8", "7");    // a parent whose final quantity is null
    Item(8, 6, 1, "0", "NULL");
    Valor("SELECT pprojeto_atualiza_quantidade(5)::text");
    EXPECT_EQ(Texto("SELECT string_agg(id_proorc || '=' || coalesce(quantfinal::text, '-'), ' ' ORDER BY id_proorc) "
                    "FROM cadprojetoorc"),
              "1=2 2=6 3=24 4=5 5=6 6=7 8=-");
    const struct {
        int id;
        const char* esperado;
    } porProduto[] = {{3, "12"}, {2, "3"}, {1, "1"}, {5, "1"}, {4, "<nulo>"}, {999, "<nulo>"}};
    for (const auto& c : porProduto)
        EXPECT_EQ(Texto(QStringLiteral("SELECT pega_qtd_unit_proorc(%1)").arg(c.id)), c.esperado) << c.id;
}

TEST_F(ObjetosProjetoTeste, QuantidadePorProdutoNosCasosLimite)
{
    Item(1, 5, 1, "0", "1", "2");
    Item(2, 5, 1, "1", "1", "7"); // 7 over 2: the remainder goes
    Item(3, 5, 1, "0", "1", "0");
    Item(4, 5, 1, "3", "1", "5"); // root quantity 0
    Item(5, 5, 1, "6", "1", "5");
    Item(6, 5, 1, "5", "1", "5");    // a cycle
    Item(7, 5, 1, "NULL", "1", "5"); // a null parent reads as a root
    const struct {
        int id;
        const char* esperado;
    } casos[] = {{2, "3"}, {4, "<nulo>"}, {5, "<nulo>"}, {7, "1"}};
    for (const auto& c : casos)
        EXPECT_EQ(Texto(QStringLiteral("SELECT pega_qtd_unit_proorc(%1)").arg(c.id)), c.esperado) << c.id;
}

TEST_F(ObjetosProjetoTeste, ValorCustoETempoUnitarioDaSubArvore)
{
    Ficha(1, "'A'", 10);
    Ficha(2, "'B'", 5);
    Sql("INSERT INTO caditemorc (nrorc, tipo, par7, par6) VALUES (1, 'PT', 0, 1), (2, 'PT', 0.001, 1), (3, 'IN', "
        "0.002, 1)");
    Item(1, 5, 1, "0", "2", "2", "'1'");
    Item(2, 5, 2, "1", "3", "6", "'1.1'");
    Item(3, 5, 3, "1", "1", "2", "'1.2'"); // lines without a sheet row: cost and time, no value
    Item(4, 5, 1, "0", "1", "1", "'10'");  // stale: "10" begins with "1", so it counts
    Item(5, 5, 1, "0", "1", "0", "'2'");
    Item(6, 5, 1, "0", "1", "1", "NULL");
    Item(7, 6, 1, "0", "1", "1", "'1'"); // another project's "1"
    const struct {
        const char* id;
        const char* valor;
        const char* custo;
        const char* tempo;
        // clang-format off
    } casos[] = {
        {"2", "5", "0.001", "1"},
        // (10 x 2 + 5 x 6 + 10 x 1) / 2; cost (0.001 x 6 + 0.002 x 2) / 2 = 0.005; time 9 / 2
        {"1", "30", "0.005", "4.5"},
        {"3", "<nulo>", "0.002", "0"},
        {"5", "<nulo>", "<nulo>", "<nulo>"}, // final quantity 0
        {"6", "<nulo>", "<nulo>", "<nulo>"}, // no path
        {"999", "<nulo>", "<nulo>", "<nulo>"},
    };
    // clang-format on
    for (const auto& c : casos) {
        EXPECT_EQ(Texto(QStringLiteral("SELECT get_vlrunit_proorc(%1)::text").arg(c.id)), c.valor) << c.id;
        EXPECT_EQ(Texto(QStringLiteral("SELECT get_custo_unit_proorc(%1)::text").arg(c.id)), c.custo) << c.id;
        EXPECT_EQ(Texto(QStringLiteral("SELECT get_tempo_unit_proorc(%1)::text").arg(c.id)), c.tempo) << c.id;
    }
    // the unit value: (10 x 2 + 5 x 6) / 2
    Sql("UPDATE cadprojetoorc SET hierarquia = '3' WHERE id_proorc IN (3, 4)");
    EXPECT_EQ(Texto("SELECT get_vlrunit_proorc(1)::text"), "25");
    // the cost rounds halves away from zero, the time is not rounded
    Sql("UPDATE cadprojetoorc SET quantfinal = 12 WHERE id_proorc = 1");
    Sql("UPDATE cadprojetoorc SET quantfinal = 3 WHERE id_proorc = 2");
    Sql("UPDATE caditemorc SET par7 = 0.002 WHERE nrorc = 2");
    EXPECT_EQ(Texto("SELECT get_custo_unit_proorc(1)::text"), "0.001"); // 0.0005
    EXPECT_EQ(Texto("SELECT get_tempo_unit_proorc(1)::text"), "1.25");  // (1 x 12 + 1 x 3) / 12
    Sql("UPDATE cadprojetoorc SET quantfinal = 9 WHERE id_proorc = 1");
    EXPECT_EQ(Texto("SELECT round(get_tempo_unit_proorc(1)::numeric, 12)::text"), "1.333333333333");
}

TEST_F(ObjetosProjetoTeste, ValoresDeUmaListaDeItens)
{
    Ficha(1, "'A'", 10);
    Sql("UPDATE cadficha SET mpcli = 1 WHERE nrorc = 1");
    Ficha(2, "'B'", 4);
    Sql("INSERT INTO caditemorc (nrorc, tipo, par7) VALUES (1, 'PT', 1), (1, 'PT', 2), (1, 'MP', 100), (1, 'TT', 5), "
        "(1, 'AG', NULL), (1, 'IN', 1), (2, 'PT', 1), (2, 'MP', 3), (2, 'TT', 1), (2, 'AG', 2), (2, 'IN', 1), (3, "
        "'MP', 50)");
    Item(1, 5, 1, "0", "1", "2");
    Item(2, 5, 2, "1", "1", "3");
    Item(3, 5, 3, "1", "1", "1"); // no sheet row: no flags, so no material
    const struct {
        const char* lista;
        const char* esperado;
        // clang-format off
    } casos[] = {
        {"1", "20|6|0|10|0|2"},
        {"1,1", "40|12|0|20|0|4"}, // an id given twice counts twice
        {"1,2,999", "32|9|9|13|6|5"},
        {"3", "0|0|0|0|0|0"},
        {"999", "0|0|0|0|0|0"},
        {"", "0|0|0|0|0|0"},
    };
    // clang-format on
    for (const auto& c : casos)
        EXPECT_EQ(
            Texto(QStringLiteral("SELECT concat_ws('|', valor_total, custo_pt, custo_mp, custo_tt, custo_ag, custo_in) "
                                 "FROM pega_valores_id_proorcs('%1')")
                      .arg(QLatin1String(c.lista))),
            c.esperado)
            << c.lista;
    EXPECT_FALSE(Erro("SELECT * FROM pega_valores_id_proorcs('1,x')").isEmpty());
}

TEST_F(ObjetosProjetoTeste, UltimoProjetoDoDesenhoComoProduto)
{
    const QString longo = QString(60, QLatin1Char('L'));
    Ficha(1, "'D1'");
    Ficha(2, "'" + longo + "'");
    Ficha(3, "'" + longo.left(50) + "'");
    Sql("INSERT INTO cadprojeto (id_projeto) OVERRIDING SYSTEM VALUE VALUES (3), (4), (5), (6)");
    Item(1, 3, 1, "0");
    Item(2, 4, 1, "0");
    Item(3, 5, 9, "0");
    Item(4, 5, 1, "3");  // only a component here
    Item(5, 7, 1, "0");  // no project header
    Item(6, -1, 1, "0"); // a scratch copy
    Item(7, 6, 2, "0");
    Item(8, 5, 3, "0");
    const struct {
        QString desenho;
        const char* esperado;
    } casos[] = {{"d1", "4"}, {longo, "6"}, {longo.left(50), "5"}, {"D2", "<nulo>"}};
    for (const auto& c : casos)
        EXPECT_EQ(Texto(QStringLiteral("SELECT get_ult_proj_produto(1, '%1')").arg(c.desenho)), c.esperado)
            << qPrintable(c.desenho);
    EXPECT_EQ(Texto("SELECT get_ult_proj_produto(2, 'D1')"), "<nulo>");
}

// A product (project 10) whose sheet 100 is a component of projects 20, 30, a scratch copy and
// its own project.
class SincronizaTeste : public ObjetosProjetoTeste {
protected:
    void SetUp() override
    {
        ObjetosProjetoTeste::SetUp();
        Sql("INSERT INTO cadprojeto (id_projeto) OVERRIDING SYSTEM VALUE VALUES (10), (20), (30)");
        Sql("SELECT setval(pg_get_serial_sequence('cadprojetoorc', 'id_proorc'), 1000)");
        // the product: ten children, the first with a quantity of 2 and a grandchild of 3
        Item(1, 10, 100, "0", "1", "1");
        Item(2, 10, 101, "1", "2", "2");
        Item(3, 10, 102, "2", "3", "6");
        for (int i = 4; i <= 12; ++i)
            Item(i, 10, 101, "1", "1", "1");
        Item(13, 10, 300, "0", "1", "1");
        Item(14, 10, 100, "13", "1", "1"); // the product inside its own project
        Monta(10, 0);
        Sql("UPDATE cadprojetoorc SET autoitempt = 70 WHERE id_proorc = 3");

        Item(20, 20, 200, "0", "1", "1");
        Item(21, 20, 100, "20", "2", "2");
        Item(22, 20, 999, "21", "1", "2");
        Item(30, 30, 200, "0", "1", "1");
        Item(31, 30, 200, "0", "1", "1");
        Item(32, 30, 100, "30", "1", "1");
        Item(33, 30, 100, "31", "5", "5");
        Item(34, 30, 999, "32", "1", "1");
        Item(35, 30, 999, "33", "1", "5");
        Item(40, -5, 200, "0", "1", "1");
        Item(41, -5, 100, "40", "1", "1");
        Item(42, -5, 999, "41", "1", "1");
        for (int p : {20, 30, -5})
            Monta(p, 0);
        Sql("DELETE FROM tb_erro");
    }
    // A component's copied sub-tree: "sheet:quantity:final quantity:path" by path.
    QString Copia(int componente)
    {
        return Texto(
            QStringLiteral(
                "SELECT string_agg(concat_ws(':', o.nrorc, o.quant, o.quantfinal, o.hierarquia, o.autoitempt), ' ' "
                "ORDER BY o.hierarquia::text COLLATE \"C\") FROM cadprojetoorc o, cadprojetoorc c "
                "WHERE c.id_proorc = %1 AND o.id_projeto = c.id_projeto AND o.id_proorc <> c.id_proorc "
                "AND starts_with(o.hierarquia::text, c.hierarquia::text || '.')")
                .arg(componente));
    }
    static QString Esperado(const QString& caminho, int final)
    {
        QStringList r{QStringLiteral("101:2:%1:%2.01").arg(2 * final).arg(caminho),
                      QStringLiteral("102:3:%1:%2.01.01:70").arg(6 * final).arg(caminho)};
        for (int i = 2; i <= 10; ++i)
            r << QStringLiteral("101:1:%1:%2.%3").arg(final).arg(caminho).arg(i, 2, 10, QLatin1Char('0'));
        return r.join(QLatin1Char(' '));
    }
};

TEST_F(SincronizaTeste, CopiaAEstruturaParaOsComponentesDeOutrosProjetos)
{
    const QString proprio = Arvore(10), rascunho = Arvore(-5);
    // project 30 has one-digit paths until the first copy widens them: the second component's
    // path is read again at its turn
    EXPECT_EQ(Texto("SELECT hierarquia FROM cadprojetoorc WHERE id_proorc = 33"), "2.1");
    EXPECT_EQ(Valor("SELECT sincroniza_proorc(1)").toInt(), 1);
    EXPECT_EQ(Copia(21), Esperado("01.01", 2));
    EXPECT_EQ(Copia(32), Esperado("01.01", 1));
    EXPECT_EQ(Copia(33), Esperado("02.01", 5));
    EXPECT_EQ(Conta("cadprojetoorc", "nrorc = 999 AND id_projeto > 0"), 0);
    EXPECT_EQ(Conta("cadprojetoorc", "id_projeto = 20"), 13);
    EXPECT_EQ(Conta("cadprojetoorc", "id_projeto = 30"), 26);
    // the copies hang from the components and belong to their roots
    EXPECT_EQ(Conta("cadprojetoorc", "id_projeto = 20 AND id_proorcproduto = 20"), 13);
    EXPECT_EQ(Conta("cadprojetoorc", "pai = 33"), 10);
    EXPECT_EQ(Arvore(10), proprio);
    EXPECT_EQ(Arvore(-5), rascunho);
    EXPECT_EQ(Conta("tb_erro"), 0);
}

TEST_F(SincronizaTeste, ItemQueNaoERaizNaoMudaNada)
{
    const QString antes = TodosItens();
    for (int id : {2, 21, 999})
        EXPECT_EQ(Valor(QStringLiteral("SELECT sincroniza_proorc(%1)").arg(id)).toInt(), 0) << id;
    EXPECT_EQ(TodosItens(), antes);
    EXPECT_EQ(Conta("tb_erro"), 0);
}

TEST_F(SincronizaTeste, ErroVaiParaTB_ERROSemTransacaoEAoChamadorDentroDela)
{
    Sql("CREATE FUNCTION recusa_item() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.id_projeto = 30 THEN RAISE EXCEPTION 'item recusado' USING ERRCODE = '23514'; END IF; RETURN NEW; END "
        "$$");
    Sql("CREATE TRIGGER trg_recusa_item BEFORE INSERT OR UPDATE ON cadprojetoorc FOR EACH ROW EXECUTE FUNCTION "
        "recusa_item()");
    const QString antes = TodosItens();

    // no transaction open: nothing written, the error kept, the result 0
    EXPECT_EQ(Valor("SELECT sincroniza_proorc(1)").toInt(), 0);
    Monta(30, 0);
    EXPECT_EQ(TodosItens(), antes);
    ASSERT_EQ(Conta("tb_erro"), 2);
    EXPECT_EQ(Conta("tb_erro",
                    "errornumber = 23514 AND errorseverity = 16 AND errorstate = 1 AND errorline > 0 "
                    "AND errormessage LIKE 'item recusado%' AND data > localtimestamp - interval '1 hour'"),
              2);

    // inside the client's transaction the caller gets the error, with its number and line
    for (const char* sql : {"SELECT sincroniza_proorc(1)", "SELECT monta_hierarquia_projeto(30, 0)::text"}) {
        db->BenginTrans();
        try {
            db->CarregaRecordset(QLatin1String(sql));
            ADD_FAILURE() << sql << ": o erro não chegou ao chamador";
        } catch (const ErroSistema& erro) {
            EXPECT_TRUE(
                erro.Descricao.contains(QRegularExpression("item recusado Err\\. Num\\.: 23514 Err\\. Linha\\.: \\d+")))
                << qPrintable(erro.Descricao);
        }
        db->RollBackTrans();
    }
    EXPECT_EQ(Conta("tb_erro"), 2);
    EXPECT_EQ(TodosItens(), antes);
}

} // namespace
