// The schema script as a whole: how many column and statement steps each range holds, as its
// description gives them, and no step both missing and expected.
#include "dbmaint/BancoDados.h"
#include "dbmaint/CatalogoPassos.h"
#include "dbmaint/PassosComando.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ContagemPassos, CadaFaixaTemOsPassosDaSuaDescricao)
{
    struct Faixa {
        int inicio, fim;
        int colunas;  // column steps
        int comandos; // statement steps (a step may be both)
    };
    // clang-format off
    const Faixa faixas[] = {
        {1, 2170, 1516, 0},       {2171, 2727, 443, 9},    {2728, 3352, 543, 41},   {3353, 4040, 661, 6},
        {4041, 4635, 565, 23},    {4636, 5343, 627, 45},   {5344, 5889, 508, 22},   {5890, 6393, 440, 45},
        {6394, 6988, 388, 110},   {6989, 7475, 373, 80},   {7476, 7932, 352, 93},   {7933, 8428, 423, 62},
        {8429, 8885, 412, 39},    {8886, 9008, 109, 13},
    };
    // clang-format on
    const auto& catalogo = CatalogoPassos::Instancia();
    const auto& comandos = PassosComando();
    int totalColunas = 0;
    for (const auto& f : faixas) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(f.inicio).arg(f.fim).toStdString());
        int colunas = 0, passos = 0;
        for (int i = f.inicio; i <= f.fim; ++i) {
            DefinicaoPasso d;
            colunas += catalogo.Coluna(i, d);
            passos += comandos.contains(i);
        }
        EXPECT_EQ(colunas, f.colunas);
        EXPECT_EQ(passos, f.comandos);
        totalColunas += colunas;
    }
    EXPECT_EQ(totalColunas, catalogo.Quantidade());
    // the script ends at its last step, whichever kind it is
    int ultimo = catalogo.MaiorPasso();
    EXPECT_LE(ultimo, BancoDados::kUltimoPasso);
    for (auto it = comandos.begin(); it != comandos.end(); ++it) {
        EXPECT_GT(it.key(), 2170);
        EXPECT_LE(it.key(), BancoDados::kUltimoPasso);
        EXPECT_TRUE(bool(it->Executa)) << it.key();
        ultimo = std::max(ultimo, it.key());
    }
    EXPECT_EQ(ultimo, BancoDados::kUltimoPasso);
}

} // namespace
