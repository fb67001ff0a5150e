// Bookings of one product from several workstations at once: each waits for the product's lock,
// so no booking recomputes the balances without another's move.
#include "ApoioEstoque.h"

#include "core/dados/DBFunc.h"

#include <QDate>
#include <QRandomGenerator>
#include <memory>
#include <thread>
#include <vector>

using stockteste::ChamadaEstoque;
using stockteste::ConexaoPg;
using stockteste::Movimento;
using stockteste::SuiteEstoque;

namespace {

class EstoqueConcorrenciaTeste : public testkit::SuiteBancoEstrutura {
protected:
    void SetUp() override
    {
        SuiteBancoEstrutura::SetUp();
        SuiteEstoque::Prepara(*this, *db);
    }
    QVariant Valor(const QString& sql) { return SuiteEstoque::Valor(*db, sql); }
};

TEST_F(EstoqueConcorrenciaTeste, SegundaReservaEsperaAPrimeiraTerminar)
{
    const struct {
        const char* produto;
        QString segunda; // what B runs while A's booking is open
        // clang-format off
    } casos[] = {
        {"P1", ChamadaEstoque({.produto = "p1", .quant = 3, .data = "2024-03-01"})},
        {"P3", ChamadaEstoque({.produto = "P3", .quant = 3, .entrada = 0, .data = "2024-03-01"})}, // no product row
        {"P1", "SELECT estoque_recalculasaldomovest('', NULL)"},                                 // the whole history
    };
    // clang-format on
    for (const auto& c : casos) {
        Sql("DELETE FROM cadmovest");
        Sql("UPDATE cadpro SET saldo = 0");
        ConexaoPg a(Banco()), b(Banco());
        ASSERT_TRUE(a.Executa("BEGIN"));
        ASSERT_EQ(a.Valor(ChamadaEstoque({.produto = c.produto, .quant = 5, .data = "2024-03-10"})), "1");
        b.Envia(c.segunda);
        EXPECT_TRUE(SuiteEstoque::EsperaBloqueio(*db, b.Pid())) << qPrintable(c.segunda);
        ASSERT_TRUE(a.Executa("COMMIT"));
        EXPECT_EQ(b.Termina(), "1");
        EXPECT_EQ(SuiteEstoque::Invariantes(*db), "") << qPrintable(c.segunda);
        EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM cadmovest WHERE produto = '%1'").arg(c.produto)).toInt(),
                  c.segunda.contains("recalcula") ? 1 : 2);
    }
    EXPECT_EQ(Valor("SELECT saldo::float8 FROM cadpro WHERE codigo = 'P1'").toDouble(), 5);
}

TEST_F(EstoqueConcorrenciaTeste, QuatroConexoesReservandoOMesmoProduto)
{
    constexpr int kConexoes = 4;
    constexpr int kReservas = 50;
    std::vector<std::unique_ptr<ConexaoPg>> conexoes;
    for (int i = 0; i < kConexoes; ++i)
        conexoes.push_back(std::make_unique<ConexaoPg>(Banco()));
    std::vector<std::thread> threads;
    std::vector<int> falhas(kConexoes, 0);
    for (int i = 0; i < kConexoes; ++i)
        threads.emplace_back([&, i] {
            QRandomGenerator gerador(1000 + i);
            for (int k = 0; k < kReservas; ++k) {
                Movimento m;
                m.quant = gerador.bounded(1, 9);
                m.entrada = gerador.bounded(2);
                m.empresa = 1 + gerador.bounded(2);
                m.data = QDate(2024, 1, 1).addDays(gerador.bounded(60)).toString(Qt::ISODate);
                if (conexoes[i]->Valor(ChamadaEstoque(m)) != QLatin1String("1"))
                    ++falhas[i];
            }
        });
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < kConexoes; ++i)
        EXPECT_EQ(falhas[i], 0) << i;
    EXPECT_EQ(Valor("SELECT count(*) FROM cadmovest").toInt(), kConexoes * kReservas);
    EXPECT_EQ(Valor("SELECT count(*) FROM tb_erro").toInt(), 0);
    EXPECT_EQ(SuiteEstoque::Invariantes(*db), "");
}

} // namespace
