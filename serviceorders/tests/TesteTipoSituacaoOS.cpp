// The service-order situations: each value's texts and the moves the order editor and the mass
// change make between them, as tables of every pair.
#include "serviceorders/modulo/SituacaoOS.h"

#include <gtest/gtest.h>

namespace {

using S = SituacaoOS;
using A = SituacaoOS::Acao;

TEST(TipoSituacaoOS, TextosDeCadaValor)
{
    const struct {
        QVariant valor;
        const char* texto;      // editor's list, empty outside the six
        const char* relatorio;  // reports and query grids
        const char* lista;      // the mass change's list
    } casos[] = {
        {0, "Em Programação", "Em Programação", "Em Programação"},
        {1, "Em Produção", "Em Produção", "Em Produção"},
        {2, "Cancelada", "Cancelada", "Cancelada"},
        {3, "Concluida", "Concluida", "Concluida"},
        {4, "Manutenção", "O.S. Manutenção", "Manutenção"},
        {5, "Em Espera", "Em Espera", "Em Espera"},
        {6, "", "", "Sem Situação"},
        {-1, "", "", "Sem Situação"},
        {QVariant(), "", "", "Sem Situação"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        const int v = c.valor.isValid() ? c.valor.toInt() : -1;
        EXPECT_EQ(S::Texto(v), QString::fromUtf8(c.texto));
        EXPECT_EQ(S::TextoRelatorio(v), QString::fromUtf8(c.relatorio));
        EXPECT_EQ(S::TextoOuSem(c.valor), QString::fromUtf8(c.lista));
    }
    // A stored Null is a new order's planning; the mass change's fifth choice is "Em Espera".
    EXPECT_EQ(S::De(QVariant()), S::EmProgramacao);
    EXPECT_EQ(S::De(QVariant(QStringLiteral("3"))), S::Concluida);
    EXPECT_EQ(S::EscolhasMassa(), (QList<int>{0, 1, 2, 3, 5}));
    // closed: concluded or cancelled, and nothing else (a Null order is in planning)
    for (int v = -1; v <= 6; ++v)
        EXPECT_EQ(S::Encerrada(v), v == 2 || v == 3) << v;
    EXPECT_FALSE(S::Encerrada(S::De(QVariant())));
    EXPECT_EQ(S::Textos({0, 1, 3}), (QStringList{QStringLiteral("Em Programação"), QStringLiteral("Em Produção"),
                                                 QStringLiteral("Concluida")}));
    EXPECT_EQ(S::CaseSql(QStringLiteral("c.situacao")),
              QStringLiteral("CASE c.situacao WHEN 0 THEN 'Em Programação' WHEN 1 THEN 'Em Produção' WHEN 2 THEN "
                             "'Cancelada' WHEN 3 THEN 'Concluida' WHEN 4 THEN 'O.S. Manutenção' WHEN 5 THEN "
                             "'Em Espera' END"));
}

// The editor's moves, old situation by new: the action that runs after the save and the checks
// the move asks for. P = positions needed, C = ConcluiOS needed, E = delivery date checked (not
// for an order on hold), X = cancellation checks, R = back to planning refused (r: refused only
// with MudarOSProgramacao off).
TEST(TipoSituacaoOS, MudancasDoEditor)
{
    const char* const checagens[6][6] = {
        // new: 0     1      2     3     4     5        old
        {"", "PE", "X", "C", "", ""},      // 0
        {"r", "", "X", "C", "", ""},       // 1
        {"R", "E", "", "C", "", ""},       // 2
        {"", "E", "X", "", "", ""},        // 3
        {"", "E", "X", "C", "", ""},       // 4
        {"", "", "X", "C", "", ""},        // 5 (into production without the date check)
    };
    const A acoes[6][6] = {
        {A::Nenhuma, A::VoltaPraProducao, A::Cancela, A::Conclui, A::Nenhuma, A::Nenhuma},
        {A::Nenhuma, A::Nenhuma, A::Cancela, A::Conclui, A::Nenhuma, A::Nenhuma},
        {A::Nenhuma, A::VoltaPraProducao, A::Nenhuma, A::Conclui, A::Nenhuma, A::Nenhuma},
        {A::Reabre, A::VoltaPraProducao, A::Cancela, A::Nenhuma, A::Nenhuma, A::Nenhuma},
        {A::Nenhuma, A::VoltaPraProducao, A::Cancela, A::Conclui, A::Nenhuma, A::Nenhuma},
        {A::Nenhuma, A::VoltaPraProducao, A::Cancela, A::Conclui, A::Nenhuma, A::Nenhuma},
    };
    for (int antiga = 0; antiga < S::Quantidade; ++antiga)
        for (int nova = 0; nova < S::Quantidade; ++nova) {
            SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(antiga).arg(nova).toStdString());
            const QString c = QString::fromLatin1(checagens[antiga][nova]);
            EXPECT_EQ(S::AcaoDaMudanca(antiga, nova), acoes[antiga][nova]);
            EXPECT_EQ(S::ExigePosicoes(antiga, nova), c.contains(QLatin1Char('P')));
            EXPECT_EQ(S::ExigeConcluiOS(antiga, nova), c.contains(QLatin1Char('C')));
            const bool entra = S::EntraEmProducao(antiga, nova);
            EXPECT_EQ(entra && S::ConfereEntregaPassada(antiga), c.contains(QLatin1Char('E')));
            EXPECT_EQ(entra, c.contains(QLatin1Char('E')) || (antiga == S::EmEspera && nova == S::EmProducao));
            EXPECT_EQ(S::Cancela(antiga, nova), c.contains(QLatin1Char('X')));
            EXPECT_EQ(S::VoltaProgramacaoRecusada(antiga, nova, false), c.contains(QLatin1Char('R'), Qt::CaseInsensitive));
            EXPECT_EQ(S::VoltaProgramacaoRecusada(antiga, nova, true), c.contains(QLatin1Char('R')));
        }
}

// The mass change's table (choice down, old situation across); cancelled and concluded orders
// never move. "y" moves, "m" moves only with MudarOSProgramacao on, "n" never.
TEST(TipoSituacaoOS, MudancasEmMassa)
{
    const int escolhas[] = {S::EmProgramacao, S::EmProducao, S::Cancelada, S::EmEspera};
    const char* const tabela[4] = {
        // old: 0 1 2 3 4 5
        "nmnnny", // "Em Programação"
        "ynnnyy", // "Em Produção"
        "yynnyy", // "Cancelada"
        "ymnnyy", // "Em Espera"
    };
    for (int e = 0; e < 4; ++e)
        for (int antiga = -1; antiga <= S::Quantidade; ++antiga) {
            SCOPED_TRACE(QStringLiteral("%1 de %2").arg(escolhas[e]).arg(antiga).toStdString());
            const char c = S::Valida(antiga) ? tabela[e][antiga] : 'n';
            EXPECT_EQ(S::MudancaEmMassaPermitida(escolhas[e], antiga, false), c == 'y');
            EXPECT_EQ(S::MudancaEmMassaPermitida(escolhas[e], antiga, true), c != 'n');
        }
    // "Concluida" and "Manutenção" are no choice of this table.
    for (int antiga = 0; antiga < S::Quantidade; ++antiga) {
        EXPECT_FALSE(S::MudancaEmMassaPermitida(S::Concluida, antiga, true));
        EXPECT_FALSE(S::MudancaEmMassaPermitida(S::Manutencao, antiga, true));
    }
}

} // namespace
