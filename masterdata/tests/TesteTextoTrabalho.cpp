// The work text built from a stored work description and the position's measures.
#include "masterdata/producao/TextoTrabalho.h"

#include <gtest/gtest.h>

namespace {

// Runs MontaTextoTrabalho over a table of descriptions and compares each result with the text
// expected. The cases fix the marker rules: names match without regard to case, an unknown name
// leaves nothing behind, and a brace left open drops the rest of the text.
struct Caso {
    const char* nome;
    const char* descricao;
    // In "x{{largura}y" the name runs from the first opening brace to the closing one, so it is
    // "{largura", which is unknown, and "xy" remains.
    const char* esperado;
};

// Thickness "2,00", width "150", length "3000" on every case.
// clang-format off
const Caso kCasos[] = {
    {"espessura em caixa mista",      "Dobrar chapa {EsPeSsUra} mm",                 "Dobrar chapa 2,00 mm"},
    {"largura e comprimento",         "Cortar {largura}x{COMPRIMENTO} fim",          "Cortar 150x3000 fim"},
    {"nome desconhecido some",        "Furo {diametro} passante",                    "Furo  passante"},
    {"chave aberta no fim cai",       "Soldar ponta {compri",                        "Soldar ponta "},
    {"fecha-chave solto fica",        "a } b {largura}}",                            "a } b 150}"},
    {"abre-chave dentro do nome",     "x{{largura}y",                                "xy"},
    {"sem marcadores",                "Rebarbar",                                    "Rebarbar"},
    {"vazio",                         "",                                            ""},
};
// clang-format on

TEST(TextoTrabalho, SubstituiMarcadores)
{
    for (const Caso& c : kCasos)
        EXPECT_EQ(MontaTextoTrabalho(QString::fromUtf8(c.descricao), "2,00", "150", "3000"),
                  QString::fromUtf8(c.esperado))
            << c.nome;
}

} // namespace
