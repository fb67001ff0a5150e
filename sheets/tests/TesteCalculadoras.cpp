// The six material calculators on products of the run's server, every edge case in one table.
#include "SuiteFormulas.h"

#include <functional>

using namespace ModuloFormatoCalculo;

namespace {

class CalculadorasTeste : public SuiteFormulas {};

// What the caller put in the outputs before the call; the quantity shows whether it was left
// alone (kQ), rounded to 3 places (-1) or to 6 (kQ6).
constexpr double kInicial = -1;
constexpr double kQ = -1.0004567;
constexpr double kQ6 = -1.000457;

// clang-format off
struct Caso {
    const char* nome;
    int formato;
    const char* unidade;
    double largura, comprimento, altura, coeficiente, diametro1, diametro2;
    int calculadora;   // the format whose calculator is called
    double a, b, c;    // the part's dimensions, in the calculator's order
    double peso, quantidade;
    bool mensagem;
};
const Caso kCasos[] = {
    {"chapa KG",                  0, "KG",  0, 0, 0, 7.85, 0, 0,       0, 3, 1000, 2000,  47.1, 47.1, false},
    {"chapa peça",                0, "PÇ",  1000, 2000, 3, 7.85, 0, 0, 0, 3, 1000, 2000,  47.1, 1, false},
    {"chapa pç minúsculo",        0, "pç",  1000, 2000, 3, 7.85, 0, 0, 0, 3, 500, 2000,   23.55, 0.5, false},
    {"chapa peça sem estoque",    0, "UN",  0, 2000, 3, 7.85, 0, 0,    0, 3, 1000, 2000,  47.1, 0, false},
    {"chapa M2: só arredonda",    0, "M2",  0, 0, 0, 7.85, 0, 0,       0, 3, 1000, 2000,  47.1, -1, false},
    {"chapa de outro formato",    1, "KG",  0, 0, 0, 7.85, 0, 0,       0, 3, 1000, 2000,  kInicial, -1, false},
    {"perfil MT",                 1, "MT",  0, 6000, 0, 0, 0, 0,       1, 1500, 0, 0,     kInicial, 1.5, false},
    {"perfil MM",                 1, "MM",  0, 6000, 0, 0, 0, 0,       1, 1500.25, 0, 0,  kInicial, 1500.25, false},
    {"perfil PC",                 1, "PC",  0, 6000, 0, 0, 0, 0,       1, 1500, 0, 0,     kInicial, 0.25, false},
    {"perfil PC 6 casas",         1, "PC",  0, 7000, 0, 0, 0, 0,       1, 1, 0, 0,        kInicial, 0.000143, false},
    {"perfil PC sem comprimento", 1, "PC",  0, 0, 0, 0, 0, 0,          1, 1500, 0, 0,     kInicial, kQ, false},
    {"perfil KG fica",            1, "KG",  0, 6000, 0, 0, 0, 0,       1, 1500, 0, 0,     kInicial, kQ, false},
    {"area M²",                   2, "M²",  0, 0, 0, 0, 0, 0,          2, 500, 400, 0,    kInicial, 0.2, false},
    {"area UN",                   2, "UN",  1000, 2000, 0, 0, 0, 0,    2, 500, 400, 0,    kInicial, 0.1, false},
    {"area UN sem largura",       2, "UN",  0, 2000, 0, 0, 0, 0,       2, 500, 400, 0,    kInicial, 0, true},
    {"area KG: só arredonda",     2, "KG",  0, 0, 0, 0, 0, 0,          2, 500, 400, 0,    kInicial, kQ6, false},
    {"area de outro formato",     0, "UN",  0, 0, 0, 0, 0, 0,          2, 500, 400, 0,    kInicial, kQ6, false},
    {"tubo KG",                   3, "KG",  0, 0, 0, 7.85, 50, 40,     3, 1000, 0, 0,     5.549, 5.549, false},
    {"barra maciça MTS",          3, "MTS", 0, 0, 0, 7.85, 50, 0,      3, 2500, 0, 0,     38.534, 2.5, false},
    {"tubo PÇS",                  3, "PÇS", 0, 3000, 0, 7.85, 50, 40,  3, 1000, 0, 0,     5.549, 0.333333, false},
    {"tubo unidade outra",        3, "L",   0, 0, 0, 7.85, 50, 40,     3, 1000, 0, 0,     5.549, kQ, false},
    {"perfil peso",               4, "KG",  0, 0, 0, 2.5, 0, 0,        4, 6000, 0, 0,     15, 15, false},
    {"perfil peso PC 3 casas",    4, "PC",  0, 6000, 0, 2.5, 0, 0,     4, 6000, 0, 0,     15, 1, false},
    {"perfil peso PC terço",      4, "PC",  0, 3000, 0, 2.5, 0, 0,     4, 1000, 0, 0,     2.5, 0.333, false},
    {"perfil peso M",             4, "M",   0, 0, 0, 2.5, 0, 0,        4, 1234, 0, 0,     3.085, 1.234, false},
    {"perfil peso de outro",      3, "KG",  0, 0, 0, 2.5, 0, 0,        4, 6000, 0, 0,     kInicial, kQ, false},
    {"bloco KG",                  5, "K",   0, 0, 0, 7.85, 0, 0,       5, 100, 200, 300,  47.1, 47.1, false},
    {"bloco UNI",                 5, "UNI", 200, 300, 100, 7.85, 0, 0, 5, 100, 100, 300,  23.55, 0.5, false},
    {"bloco sem estoque",         5, "UNI", 0, 0, 0, 7.85, 0, 0,       5, 100, 100, 300,  23.55, 0, false},
    {"bloco de outro formato",    0, "KG",  0, 0, 0, 7.85, 0, 0,       5, 100, 200, 300,  kInicial, -1, false},
    {"produto que não existe",   -1, "KG",  0, 0, 0, 0, 0, 0,          0, 3, 1000, 2000,  kInicial, -1, false},
    {"metade para longe do zero", 0, "KG",  0, 0, 0, 1, 0, 0,          0, 0.05, 100, 100, 0.0005, 0.001, false},
};
// clang-format on

TEST_F(CalculadorasTeste, TodosOsCasos)
{
    int n = 0;
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        const QString codigo = QStringLiteral("P%1").arg(++n);
        if (c.formato >= 0)
            Produto(codigo,
                    {{"formato", c.formato},
                     {"unidade", c.unidade},
                     {"largura", c.largura},
                     {"comprimento", c.comprimento},
                     {"altura", c.altura},
                     {"coeficiente", c.coeficiente},
                     {"diametro1", c.diametro1},
                     {"diametro2", c.diametro2}});
        double peso = kInicial, quantidade = kQ;
        switch (c.calculadora) {
        case 0: CalculaChapaPeso(ctx->ctx, codigo, c.a, c.b, c.c, peso, quantidade); break;
        case 1: CalculaPerfilComprimento(ctx->ctx, codigo, c.a, quantidade); break;
        case 2: CalculaChapaArea(ctx->ctx, codigo, c.a, c.b, quantidade); break;
        case 3: CalculaPerfilDiametroPeso(ctx->ctx, codigo, c.a, peso, quantidade); break;
        case 4: CalculaPerfilPeso(ctx->ctx, codigo, c.a, peso, quantidade); break;
        case 5: CalculaBlocoPeso(ctx->ctx, codigo, c.a, c.b, c.c, peso, quantidade); break;
        }
        EXPECT_NEAR(peso, c.peso, 1e-9);
        EXPECT_NEAR(quantidade, c.quantidade, 1e-9);
        if (c.mensagem && !ctx->dialogos.caixas.isEmpty()) {
            EXPECT_EQ(ctx->dialogos.caixas[0].titulo, "Calculo de chapa por area");
            EXPECT_EQ(ctx->dialogos.caixas[0].icone, Dialogos::Icone::Critico);
        }
        const QStringList caixas = Caixas();
        EXPECT_EQ(caixas.size(), c.mensagem ? 1 : 0);
        if (c.mensagem) {
            EXPECT_EQ(caixas.value(0),
                      "O produto código " + codigo
                          + " esta usando a formula de area e precisa ter os campos largura e "
                            "comprimento maiores que zero para poder calcular a quantidade de "
                            "material.");
        }
    }
}

TEST_F(CalculadorasTeste, FuncoesAritmeticas)
{
    EXPECT_DOUBLE_EQ(CalculaPesoVolume(3, 1000, 2000, 7.85), 47.1);
    EXPECT_DOUBLE_EQ(CalculaPesoComprimento(6000, 2.5), 15);
    EXPECT_NEAR(CalculaPesoTubo(40, 50, 7.85, 1000), 5.548838, 1e-6);
    EXPECT_DOUBLE_EQ(Arredonda(2.5, 0), 3);
    EXPECT_DOUBLE_EQ(Arredonda(-2.5, 0), -3);
    EXPECT_DOUBLE_EQ(Arredonda(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(Arredonda(0.0005, 3), 0.001);
}

TEST_F(CalculadorasTeste, ErroDoBancoVaiAoRelatorioCentral)
{
    Sql("ALTER TABLE cadpro RENAME COLUMN diametro2 TO diametro2_x");
    double peso = 7, quantidade = 8;
    CalculaPerfilDiametroPeso(ctx->ctx, "X", 1000, peso, quantidade);
    Sql("ALTER TABLE cadpro RENAME COLUMN diametro2_x TO diametro2");
    EXPECT_EQ(peso, 7);
    EXPECT_EQ(quantidade, 8);
    const QStringList caixas = Caixas();
    ASSERT_FALSE(caixas.isEmpty());
    EXPECT_TRUE(caixas.last().endsWith("CalculaPerfilDiametroPeso"));
}

} // namespace
