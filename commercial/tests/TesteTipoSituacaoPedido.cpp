// The internal order's and lines' situations: the words shown and the moves the order form
// allows, as tables of every pair.
#include "commercial/pedidos/SituacaoPedido.h"

#include <gtest/gtest.h>

namespace {

using P = SituacaoPedido;
using Ai = SituacaoPedido::AcaoItem;

TEST(TipoSituacaoPedido, TextosEAcoesDoItem)
{
    const struct {
        int valor;
        const char* texto;
        Ai item; // F11 on a line stored in it
    } casos[] = {
        {0, "Aberto", Ai::Cancela},    {1, "Fechado", Ai::Recusa}, {2, "Cancelado", Ai::Reabre},
        {3, "Cancelado", Ai::Nenhuma}, {-1, "Cancelado", Ai::Nenhuma},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(P::Texto(c.valor), QString::fromUtf8(c.texto));
        EXPECT_EQ(P::AcaoDoItem(c.valor), c.item);
    }
    EXPECT_EQ(P::CaseSql(QStringLiteral("i.situacao")),
              QStringLiteral("CASE i.situacao WHEN 0 THEN 'Aberto' WHEN 1 THEN 'Fechado' ELSE 'Cancelado' END"));
}

// The situation box of a stored order (rows) against the one chosen (columns): "" allowed,
// F closing by hand, X leaving closed, C leaving cancelled, K the cancellation checks.
TEST(TipoSituacaoPedido, MudancasDaCaixaDeSituacao)
{
    const char* const tabela[3][3] = {
        // to: Aberto Fechado Cancelado
        {"", "F", "K"},  // Aberto
        {"X", "", "XK"}, // Fechado (the refusal comes before the checks)
        {"C", "C", ""},  // Cancelado
    };
    const QString fecha = QStringLiteral("Não é possivel fechar um pedido manualmente.");
    const QString fechado = QStringLiteral("Não é possivel alterar a situação de um pedido Fechado.");
    const QString cancelado = QStringLiteral("Não é possivel alterar o situação de um pedido Cancelado.");
    for (int antes = 0; antes < 3; ++antes)
        for (int depois = 0; depois < 3; ++depois) {
            SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(antes).arg(depois).toStdString());
            const QString c = QString::fromLatin1(tabela[antes][depois]);
            const QString recusa = P::RecusaMudancaPedido(antes, depois);
            EXPECT_EQ(recusa, c.contains(QLatin1Char('F'))   ? fecha
                              : c.contains(QLatin1Char('X')) ? fechado
                              : c.contains(QLatin1Char('C')) ? cancelado
                                                             : QString());
            EXPECT_EQ(P::CancelaPedido(antes, depois), c.contains(QLatin1Char('K')));
        }
}

} // namespace
