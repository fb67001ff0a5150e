// Amounts in words and the age text of the data-access object.
#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "testkit/ContextoTeste.h"

#include <gtest/gtest.h>

namespace {

struct CasoExtenso {
    double valor;
    const char* tipo;
    const char* esperado;
};

TEST(Extenso, TabelaDeCasos)
{
    testkit::ContextoTeste ctx;
    DBFunc db(&ctx.ctx);
    // clang-format off
    const CasoExtenso casos[] = {
        {1.00, "R", "um real "},
        {2.50, "R", "dois reais e cinquenta centavos"},
        {1.01, "R", "um real e um centavo"},
        {105, "R", "cento e cinco reais "},
        {110, "R", "cento e dez reais "},
        {100, "R", "cem reais "},
        {1500, "X", "um mil e quinhentos "},
        {2021, "", "dois mil e vinte e um "},
        {16, "", "dezeseis "},
        {17, "", "dezesete "},
        {21001001, "", "vinte e um milhão e um mil e um "},
        {12.5, "P", "doze vírgula cinquenta porcento"},
        {12.05, "P", "doze vírgula cinco porcento"},
        {7, "P", "sete porcento"},
        {1, "D", "um dólar "},
        {3.01, "D", "três dólares e um cent"},
        {3.99, "D", "três dólares e noventa e nove cents"},
        {2000000, "R", "dois milhões reais "},
        // The tables have no word for zero: a zero whole part says "zero", except cents alone.
        {0, "R", "zero reais "},
        {0, "", "zero "},
        {0.5, "R", "cinquenta centavos"},
        {0.01, "R", "um centavo"},
        {0.5, "P", "zero vírgula cinquenta porcento"},
        // Groups of three zeros say nothing.
        {1000000, "", "um milhão "},
        {1000500, "", "um milhão e quinhentos "},
        {1200000, "", "um milhão e duzentos mil "},
        {3000000000.0 - 900000000.0, "", "dois bilhões e cem milhões "},
        {2147483647, "", "dois bilhões e cento e quarenta e sete milhões e quatrocentos e oitenta e três mil e "
                          "seiscentos e quarenta e sete "},
        // Cents round half to even; a round-up to 100 hundredths is one unit more.
        {0.125, "R", "doze centavos"},
        {0.375, "R", "trinta e oito centavos"},
        {1.999, "R", "dois reais "},
        {-2.5, "R", "menos dois reais e cinquenta centavos"},
        // The type is compared exactly: "r" is a plain number.
        {2.5, "r", "dois vírgula cinquenta "},
    };
    // clang-format on
    for (const auto& c : casos)
        EXPECT_EQ(db.Extenso(c.valor, QString::fromUtf8(c.tipo)), QString::fromUtf8(c.esperado))
            << c.valor << " " << c.tipo;
}

TEST(Extenso, ParteInteiraAlemDe32BitsEstoura)
{
    testkit::ContextoTeste ctx;
    DBFunc db(&ctx.ctx);
    try {
        db.Extenso(2147483648.0, "R");
        FAIL() << "sem erro";
    } catch (const ErroSistema& e) {
        EXPECT_EQ(e.Numero, 6);
    }
    EXPECT_THROW(db.Extenso(2147483647.999, "R"), ErroSistema);
}

TEST(CalculaIdade, AnosEMeses)
{
    testkit::ContextoTeste ctx;
    DBFunc db(&ctx.ctx);
    struct Caso {
        QDate nascimento, hoje;
        const char* esperado;
        // clang-format off
    } casos[] = {
        {QDate(2000, 5, 20), QDate(2024, 5, 10), "24 anos e 0 meses"},
        {QDate(1990, 8, 15), QDate(2024, 3, 10), "33 anos e 7 meses"},
        {QDate(2024, 1, 1), QDate(2024, 3, 10), "2 meses"},
        {QDate(2023, 2, 1), QDate(2024, 3, 10), "1 anos e 1 mês"},
        {QDate(2024, 2, 28), QDate(2024, 3, 1), "1 mês"},
        {QDate(2024, 3, 1), QDate(2024, 3, 31), "0 meses"},
        {QDate(2020, 2, 29), QDate(2024, 3, 10), "4 anos e 1 mês"},
    };
    // clang-format on
    for (const auto& c : casos) {
        ctx.relogio.Define(QDateTime(c.hoje, QTime(9, 0)));
        EXPECT_EQ(db.CalculaIdade(c.nascimento), QString::fromUtf8(c.esperado)) << qPrintable(c.nascimento.toString());
    }
}

TEST(CalculaIdade, VinteENoveDeFevereiroEmAnoComumLevantaErro)
{
    testkit::ContextoTeste ctx;
    DBFunc db(&ctx.ctx);
    ctx.relogio.Define(QDateTime(QDate(2023, 6, 1), QTime(9, 0)));
    try {
        db.CalculaIdade(QDate(2000, 2, 29));
        FAIL() << "sem erro";
    } catch (const ErroSistema& e) {
        EXPECT_EQ(e.Origem, "YemDB.CalculaIdade");
        EXPECT_TRUE(e.Descricao.startsWith("YemDB.CalculaIdade - ")) << qPrintable(e.Descricao);
        EXPECT_EQ(e.Numero, 13);
    }
}

} // namespace
