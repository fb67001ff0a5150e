// The test kit's database helpers: a text of several statements fails when any of them fails, and
// emptying orders, positions or material lines takes the kept committed-quantity sums with them.
#include "testkit/FixtureProducao.h"
#include "testkit/SuiteBanco.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

class SuiteBancoTeste : public testkit::SuiteBancoAtualizado {
protected:
    int Conta(const QString& sql) { return db->ConsultaValor(sql).ValorOuLanca().toInt(); }

    // The failures that f reports (fatal or not, and the message), caught instead of failing
    // this test.
    template <class F>
    static std::vector<std::pair<bool, QString>> Falhas(F f)
    {
        ::testing::TestPartResultArray falhas;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &falhas);
            f();
        }
        std::vector<std::pair<bool, QString>> lista;
        for (int i = 0; i < falhas.size(); ++i)
            lista.emplace_back(falhas.GetTestPartResult(i).fatally_failed(),
                               QString::fromUtf8(falhas.GetTestPartResult(i).message()));
        return lista;
    }
};

TEST_F(SuiteBancoTeste, TextoDeVariosComandosFalhaEmQualquerUm)
{
    Sql("CREATE TABLE kit_varios (n integer)");
    FixtureProducao fixture(db->VariavelADODBConnection());
    // the second statement fails: the call fails, and the whole text is taken back
    const char* falho = "INSERT INTO kit_varios VALUES (1); INSERT INTO kit_que_nao_existe VALUES (2)";
    auto falhas = Falhas([&] { Sql(falho); });
    ASSERT_EQ(falhas.size(), 1u);
    EXPECT_TRUE(falhas[0].first);
    EXPECT_TRUE(falhas[0].second.contains("kit_que_nao_existe")) << qPrintable(falhas[0].second);
    falhas = Falhas([&] { fixture.Sql(falho); });
    ASSERT_EQ(falhas.size(), 1u);
    EXPECT_TRUE(falhas[0].second.contains("kit_que_nao_existe")) << qPrintable(falhas[0].second);
    EXPECT_EQ(Conta("SELECT count(*) FROM kit_varios"), 0);
    // every statement of a text that works runs, through either helper
    Sql("INSERT INTO kit_varios VALUES (1); INSERT INTO kit_varios VALUES (2)");
    fixture.Sql("INSERT INTO kit_varios VALUES (3); INSERT INTO kit_varios VALUES (4)");
    EXPECT_EQ(Conta("SELECT sum(n) FROM kit_varios"), 10);
    // a statement with bound values is still one statement
    fixture.Sql("INSERT INTO kit_varios VALUES (?)", {5});
    EXPECT_EQ(Conta("SELECT sum(n) FROM kit_varios"), 15);
}

TEST_F(SuiteBancoTeste, EsvaziaLevaAsSomasGuardadasComOrdensPosicoesELinhas)
{
    // without the kept sums' table (an older database), emptying the orders works as before
    Sql("ALTER TABLE cadproordemsoma RENAME TO kit_somas");
    Esvazia("cados");
    Sql("ALTER TABLE kit_somas RENAME TO cadproordemsoma");
    struct Caso {
        const char* tabelas;
        bool levaSomas;
    };
    const Caso casos[] = {
        {"cados", true},
        {"cadpos", true},
        {"cadositem", true},
        {"cadcartcor, cadositem", true},
        // the products reach the material lines through their keys
        {"cadpro", true},
        {"cadcartcor", false},
    };
    for (const Caso& c : casos) {
        Sql("DELETE FROM cadproordemsoma; INSERT INTO cadproordemsoma VALUES ('P1', 2, 0, 2, 1)");
        Esvazia(QString::fromLatin1(c.tabelas));
        EXPECT_EQ(Conta("SELECT count(*) FROM cadproordemsoma"), c.levaSomas ? 0 : 1) << c.tabelas;
    }
}

} // namespace
