// The quote status types: each type's texts and what a quote in a status of that type may do,
// as a table of every type (and two that are none).
#include "masterdata/auxiliares/TipoStatusOrc.h"

#include <gtest/gtest.h>

namespace {

using T = TipoStatusOrc;
using Tr = TipoStatusOrc::Transicao;

TEST(TipoStatusOrc, TextosEMovimentosDeCadaTipo)
{
    const char* const enviado = "Não é possivel alterar um orçamento enviado, gere uma revisão.";
    const char* const aprovado =
        "Não é possivel alterar um orçamento Aprovado, só é possivel duplicar, ou gerar pedido.";
    const struct {
        int tipo;
        const char* lista;    // the status register's list
        const char* mensagem; // the missing-types message
        bool novo;            // a new quote may have it
        const char* recusa;   // editing a quote saved in it
        bool final;           // no revision, no new "sent" mark
        bool dias;            // the days since issue are shown
        Tr transicao;         // saving a quote moved into it from another type
    } casos[] = {
        {1, "Desenvolvimento", "Desenvolvimento", true, "", false, true, Tr::Nenhuma},
        {4, "Aprovado", "Aprovado", false, aprovado, true, false, Tr::Aprova},
        {5, "Reprovado", "Reprovado", false, "", false, false, Tr::Reprova},
        {6, "Enviado", "Enviado", false, enviado, false, true, Tr::MarcaEnviado},
        {7, "Em Espera", "Em espera", false, "", false, true, Tr::Nenhuma},
        {8, "Cancelado", "Cancelado", false, "", false, true, Tr::Cancela},
        {2, "", "", false, "", false, true, Tr::Nenhuma},
        {0, "", "", false, "", false, true, Tr::Nenhuma},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(T::Valido(c.tipo), *c.lista != '\0');
        EXPECT_EQ(T::Texto(c.tipo), QString::fromUtf8(c.lista));
        EXPECT_EQ(T::NomeMensagem(c.tipo), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(T::PermitidoNoNovo(c.tipo), c.novo);
        EXPECT_EQ(T::RecusaAlteracao(c.tipo), QString::fromUtf8(c.recusa));
        EXPECT_EQ(T::Final(c.tipo), c.final);
        EXPECT_EQ(T::ContaDiasEmAberto(c.tipo), c.dias);
        EXPECT_EQ(T::TransicaoDaMudanca(T::EmEspera == c.tipo ? T::Desenvolvimento : T::EmEspera, c.tipo),
                  c.transicao);
        // Saving without a change of type runs nothing.
        EXPECT_EQ(T::TransicaoDaMudanca(c.tipo, c.tipo), Tr::Nenhuma);
    }
    EXPECT_EQ(T::Todos(), (QList<int>{1, 4, 5, 6, 7, 8}));
    EXPECT_EQ(T::OrdemConferencia(), (QList<int>{4, 8, 1, 7, 6, 5}));
}

} // namespace
