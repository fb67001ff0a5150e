// The customer status light: the situation rule on the server and the lamp it shows.
#include "core/dados/DBFunc.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/clientes/CtrlSemafaro.h"
#include "testkit/SuiteBanco.h"

#include <QLabel>
#include <QWidget>

namespace {

class Semafaro : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("DELETE FROM CadCliCon");
        Sql("DELETE FROM CadCli");
        Sql("DELETE FROM CadSitCli");
        // clang-format off
        Sql("INSERT INTO CadSitCli (Codigo, Descricao, Inativo, Inadimplente, Fixo) VALUES "
            "(1, 'PRAZO',     0, 0, 1), "
            "(2, 'DEVEDOR',   0, 1, 1), "
            "(3, 'FECHADO',   1, 1, 0), "
            "(4, 'COMUM',     0, 0, 0)");
        Sql("INSERT INTO CadCli (CodiCli, NomeCli, CodSitCli, IsCliente) VALUES "
            "(10, 'SEM SITUACAO', NULL, 1), (11, 'ZERO', 0, 1), (12, 'PRAZO', 1, 1), (13, 'DEVEDOR', 2, 1), "
            "(14, 'FECHADO', 3, 1), (15, 'COMUM', 4, 1), (16, 'SITUACAO APAGADA', 9, 1)");
        // clang-format on
    }
    // Which lamps the user sees, and their tooltip.
    static QString Visiveis(const CtrlSemafaro& s)
    {
        QString r;
        for (int i = 0; i < 4; ++i) {
            const auto* p = s.findChild<QLabel*>(QStringLiteral("pSinal_%1").arg(i));
            if (p && !p->isHidden())
                r += QString::number(i) + ":" + p->toolTip();
        }
        return r;
    }
};

TEST_F(Semafaro, SituacaoDoCliente)
{
    struct Caso {
        int cliente;
        int sinal;
    };
    // clang-format off
    const Caso casos[] = {
        {10, 0}, {11, 0},     // no situation
        {12, 1}, {13, 2},     // defaulting over fixed terms
        {14, 3},              // inactive over defaulting
        {15, 0}, {16, 0},     // nothing set; a situation row that is gone
        {99, 0},              // no such customer
    };
    // clang-format on
    for (const Caso& c : casos)
        EXPECT_EQ(CtrlSemafaro::SituacaoCliente(*db, c.cliente), c.sinal) << c.cliente;
}

TEST_F(Semafaro, LampadaETextoDoSinal)
{
    CtrlSemafaro s;
    EXPECT_EQ(Visiveis(s), "0:Normal");
    EXPECT_EQ(s.size(), QSize(32, 32));
    // clang-format off
    const std::pair<int, const char*> casos[] = {
        {1, "1:Prazo Fixo"}, {2, "2:Inadimplente"}, {3, "3:Inativo"}, {7, ""}, {-1, ""}, {0, "0:Normal"},
    };
    // clang-format on
    for (const auto& [sinal, visto] : casos) {
        s.setSinal(sinal);
        EXPECT_EQ(Visiveis(s), visto) << sinal;
    }
    // A border keeps the pictures whole; a resize does not change the control's size.
    s.setBorderStyle(1);
    const QSize comBorda = s.size();
    EXPECT_GT(comBorda.width(), 32);
    s.resize(200, 10);
    EXPECT_EQ(s.size(), comBorda);
}

TEST_F(Semafaro, SegueOLookupDeClientes)
{
    QWidget host;
    auto* lookup = new CtrlText(ctx->ctx, &host, "CtrlCliente");
    lookup->Abre("Select codicli as Codigo, nomecli as Nome From CadCli order by nome", db.get(), "Codigo", "Nome",
                 "Nome");
    auto* s = new CtrlSemafaro(&host);
    s->setCtrlCliente(lookup);
    lookup->setCodigo("14");
    EXPECT_EQ(s->Sinal(), 3);
    EXPECT_EQ(Visiveis(*s), "3:Inativo");
    lookup->setCodigo("12");
    EXPECT_EQ(s->Sinal(), 1);
    // An emptied lookup keeps the last lamp.
    lookup->Clear();
    EXPECT_EQ(s->Sinal(), 1);
    lookup->setCodigo("10");
    EXPECT_EQ(Visiveis(*s), "0:Normal");
}

TEST_F(Semafaro, PropriedadesGuardadas)
{
    QWidget host;
    auto* lookup = new CtrlText(ctx->ctx, &host, "CtrlCliente");
    auto* s = new CtrlSemafaro(&host);
    QStringList alteradas;
    QObject::connect(s, &CtrlSemafaro::PropertyChanged, [&](const QString& n) { alteradas << n; });

    // Defaults are not written.
    QVariantMap bag;
    s->WriteProperties(bag);
    EXPECT_TRUE(bag.isEmpty());

    s->setSinal(2);
    s->setBorderStyle(1);
    s->setEnabled(false);
    s->setCtrlCliente(lookup);
    EXPECT_EQ(alteradas, (QStringList{"Sinal", "BorderStyle", "Enabled", "CtrlCliente"}));
    s->WriteProperties(bag);
    EXPECT_EQ(bag, (QVariantMap{{"Sinal", 2}, {"BorderStyle", 1}, {"Enabled", false}, {"CtrlCliente", "CtrlCliente"}}));

    auto* outro = new CtrlSemafaro(&host);
    outro->ReadProperties(bag);
    EXPECT_EQ(outro->Sinal(), 2);
    EXPECT_EQ(outro->BorderStyle(), 1);
    EXPECT_FALSE(outro->isEnabled());
    EXPECT_EQ(outro->CtrlCliente(), lookup);
    EXPECT_EQ(Visiveis(*outro), "2:Inadimplente");
    outro->InitProperties();
    EXPECT_EQ(outro->Sinal(), 0);
    outro->ReadProperties({});
    EXPECT_TRUE(outro->isEnabled());
    EXPECT_EQ(outro->CtrlCliente(), nullptr);
}

} // namespace
