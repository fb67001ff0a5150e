// An internal order from a quote: the finished products through the projects' registration, the
// approval and the order with its lines in one transaction, and the checks that stop it first.
#include "SuiteOrcamento.h"

#include "commercial/LimiteCredito.h"
#include "commercial/NumeracaoPedido.h"
#include "commercial/orcamentos/ModuloOrcamento.h"
#include "commercial/orcamentos/ProdutoAcabadoOrcamento.h"
#include "core/base/ContextoSistema.h"
#include "core/base/RegistroServicos.h"
#include "core/dados/DBFunc.h"
#include "testkit/Concorrente.h"

#include <memory>

namespace {

using namespace ModuloOrcamento;

// Registers a product for a line that has none (as the projects library does) and notes each call.
class ProdutosFalsos : public ProdutoAcabadoOrcamento {
public:
    // Keeps only a reference, so the connection has to outlive this object.
    explicit ProdutosFalsos(DBFunc& db) : m_db(db) {}
    // One entry per call, in call order, as customer:drawing:product, with "-" where the line came
    // without a product.
    QStringList chamadas;
    // Stands in for the real registration. A line that already has a product is only noted; for
    // one without, a product is inserted and its code written back to the quote line. It reports
    // success in both cases, so a test that needs a failure has to cause it elsewhere.
    bool GravaProdutoAcabado(qint32 Cliente, const QString& Desenho, const QString&, const QString&, double, qint32,
                             const QString& CodPro, bool, qint32, qint32 AutoOrcTezItem, const QString&) override
    {
        chamadas << QStringLiteral("%1:%2:%3").arg(Cliente).arg(Desenho, CodPro.isEmpty() ? "-" : CodPro);
        if (CodPro.isEmpty()) {
            // The code is built from the drawing, so tests can predict it (D-3 gives PA-D-3), and
            // the shared PA- prefix is what SetUp and TearDown delete by.
            const QString novo = QStringLiteral("PA-") + Desenho;
            m_db.ExecutaInstrucao(QStringLiteral("INSERT INTO cadpro (codigo, ref, descricao, cliente, tipoproduto,"
                                                 " unidade, inativo) VALUES (?, ?, 'NOVO', ?, 3, 'PC', 0)"),
                                  {novo, Desenho, Cliente});
            // Without this the order could not pick up the new code: the item made from drawing
            // D-3 is expected to carry PA-D-3.
            m_db.ExecutaInstrucao(QStringLiteral("UPDATE cadorctezitem SET codpro = ? WHERE auto = ?"),
                                  {novo, AutoOrcTezItem});
        }
        return true;
    }

private:
    DBFunc& m_db;
};

class PedidoOrcamento : public SuiteOrcamento {
protected:
    void SetUp() override
    {
        // Has to come first: the statements below already use db, ctx and semente.
        SuiteOrcamento::SetUp();
        // Orders must be gone and their numbering back at the start, because the tests expect the
        // first order to be number 1.
        Esvazia("cadpeditem, cadped", true);
        // These rows have fixed keys, so leftovers of an earlier run are removed before the
        // inserts that would clash with them.
        Sql("DELETE FROM cadpro WHERE codigo = 'P-5' OR codigo LIKE 'PA-%'; DELETE FROM cadtrans WHERE transcodigo IN "
            "(3, 9);"
            " DELETE FROM cadtipomov WHERE auto IN (31, 32)");
        Sql("INSERT INTO cadpro (codigo, ref, descricao, cliente, tipoproduto, unidade, inativo)"
            " VALUES ('P-5', 'D-5', 'PECA', 1, 3, 'KG', 0)");
        Sql("INSERT INTO cadtrans (transcodigo, transnome) VALUES (9, 'NOVE'), (3, 'TRES')");
        // One type that does not invoice and one that does; an order is expected to take 32 unless
        // a test changes this.
        Sql("INSERT INTO cadtipomov (auto, descricao, faturamento) VALUES (31, 'SEM FAT', 0), (32, 'FATURA', 1)");
        // No customer has a carrier of its own, which makes carrier 3 the expected one on the
        // orders.
        Sql("UPDATE cadcli SET isclienteoportunidade = 0, codtran = NULL");
        // The margin check is off by default; the test of the stopping checks turns it on again.
        semente->ParametrosTez({{"ValidaMargemMinOrc", 0}});
        // Held by the fixture as well as the service registry, so a test can read the noted calls
        // afterwards.
        m_produtos = std::make_shared<ProdutosFalsos>(*db);
        ctx->ctx.Servicos().Registra<ProdutoAcabadoOrcamento>(m_produtos);
        Sql("DELETE FROM cadven WHERE codigo = 1; INSERT INTO cadven (codigo, descricao, tipo) VALUES (1, 'V', 'V')");
        Sql("DELETE FROM cadfuntez WHERE codigo = 1; INSERT INTO cadfuntez (codigo, descricao) VALUES (1, 'R')");
        m_orc = Orcamento("vendedor=1 responsavel=1 orcamento=57 frete=1 valorfrete=12.5 contato='ANA'");
        // The three lines cover the cases an order has to tell apart: one fully open with a
        // product, one entirely lost (open 0, lost 2) and one open with a fraction, 3.7. The last
        // two have no product yet.
        Linha(m_orc, "codpro='P-5' desenho='D-5' qtd=5 qtdemaberto=5 vlrvenda=10 percomissao=3 peripi=5");
        Linha(m_orc, "desenho='D-2' qtd=2 qtdemaberto=0 qtdperdida=2 vlrvenda=7");
        Linha(m_orc, "desenho='D-3' qtd=3.7 qtdemaberto=3.7 vlrvenda=20 ordemcompra='OC-1'");
    }
    void TearDown() override
    {
        // A test that stopped halfway may have left the refusing trigger behind; IF EXISTS makes
        // this harmless when there is none.
        Sql("DROP TRIGGER IF EXISTS trg_recusa_item ON cadpeditem; DROP FUNCTION IF EXISTS recusa_item()");
        // The products made here go, so the next test can start its customers again.
        Esvazia("cadpeditem, cadped, cadorctezitem", true);
        Sql("DELETE FROM cadpro WHERE codigo = 'P-5' OR codigo LIKE 'PA-%'");
        // Last, because the clean-up above still needs what the base fixture set up.
        SuiteOrcamento::TearDown();
    }
    // One text per order, fields joined by "/", orders by a space, and an empty text when there is
    // none. concat_ws leaves out NULL fields without a gap, so a missing value shortens the text.
    // The last field is "t" when the order is dated today.
    QString Pedidos()
    {
        return Texto("SELECT coalesce(string_agg(concat_ws('/', nrped, codcli, transp, tipomov, frete, valorfrete,"
                     " vendedor, codven, contato, conpag, orctez, autoorctez, dataemiss = current_date), ' '"
                     " ORDER BY nrped), '') FROM cadped");
    }
    // Same form for the order lines. The NULL purchase order of the first line is simply absent,
    // so that line shows 12 fields and the second one 13. quant and qtdped stand side by side: 3
    // and 3.7 for drawing D-3.
    QString Itens()
    {
        return Texto(
            "SELECT coalesce(string_agg(concat_ws('/', nrped, item, codpro, umped, desenho, quant, qtdped,"
            " valor, orc, ipi, comissao, ordemcompra, orctez), ' ' ORDER BY nrped, item), '') FROM cadpeditem");
    }
    std::shared_ptr<ProdutosFalsos> m_produtos;
    int m_orc = 0;
};

TEST_F(PedidoOrcamento, GeraPedidoDasLinhasAprovadas)
{
    EXPECT_EQ(GeraPedidoOrcamento(ctx->ctx, m_orc), 1);
    // Every line's product, the one without a product registered on the way.
    EXPECT_EQ(m_produtos->chamadas, (QStringList{"1:D-5:P-5", "1:D-2:-", "1:D-3:-"}));
    // The quote goes from 1, open, to 4 in the same call that makes the order.
    EXPECT_EQ(Texto("SELECT situacao FROM cadorctez"), "4");
    EXPECT_EQ(Pedidos(), "1/1/3/32/1/12.5/1/1/ANA/1/57/1/t");
    // Lines 5 and 3 (3.7 truncated) as items 1 and 2; the lost line gives nothing.
    EXPECT_EQ(Itens(), "1/1/P-5/KG/D-5/5/5/10/S/5/3/57 1/2/PA-D-3/PC/D-3/3/3.7/20/S/0/0/OC-1/57");
    EXPECT_EQ(ctx->dialogos.Textos().last(), "Pedido gerado com sucesso!\nPedido Nr: 1");

    // Again from the approved quote: a second order with the same lines.
    EXPECT_EQ(GeraPedidoOrcamento(ctx->ctx, m_orc), 2);
    EXPECT_EQ(Texto("SELECT count(*) FROM cadpeditem WHERE nrped = 2"), "2");
}

TEST_F(PedidoOrcamento, ChecagensQueParamAntes)
{
    struct Caso {
        const char* nome;
        const char* preparo;
        const char* mensagem; // the last box shown
        int limite = 0;       // CadPar.Limite
    };
    // clang-format off
    const Caso casos[] = {
        {"margem minima", "UPDATE cadorctez SET usarmargemminima = 1, margemminima = 50",
         "Não é permitido itens com margem inferior a 50\nos seguintes itens estão com margem inferior:\n"
         "1 - Desenho : D-5, Margem: 0\n3 - Desenho : D-3, Margem: 0\n"},
        {"cliente oportunidade", "UPDATE cadcli SET isclienteoportunidade = 1",
         "Converta o Cliente Oportunidade em cliente primeiro."},
        // Open value 124 (5 x 10 + 3.7 x 20) over a limit of 100 on a term paid in instalments.
        {"limite de credito", "UPDATE cadcli SET limcredito = 100",
         "Limite de crédito insuficiente, entre em contato com o financeiro.\nLimite: 100\nEm Aberto: 0\n"
         "Necessário: 124", 1},
        {"script cancela", "INSERT INTO cadscript (id_script, fonte) VALUES (760,"
         " 'If Col(\"AutoOrcTez\") > 0 And Col(\"Cliente\") = 1 Then Cancela.Visivel = True')",
         "Deseja realmente gerar um novo pedido deste Orçamento?"},
        {"linha recusada", "CREATE FUNCTION recusa_item() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
         " IF NEW.item = 2 THEN RAISE EXCEPTION 'item recusado'; END IF; RETURN NEW; END $$;"
         " CREATE TRIGGER trg_recusa_item BEFORE INSERT ON cadpeditem FOR EACH ROW EXECUTE FUNCTION recusa_item()",
         nullptr},
    };
    // clang-format on
    // The minimum margin is checked first (the quote has none unless a case gives it).
    semente->ParametrosTez({{"ValidaMargemMinOrc", 1}});
    // The cases share one quote, so each must leave it open and the clean-up at the end of the
    // pass must undo its preparation, or a later case would stop for an earlier one's reason.
    for (const Caso& c : casos) {
        Sql(QString::fromUtf8(c.preparo));
        semente->Parametros({{"Limite", c.limite}});
        // Emptied so that the last box can only come from this case.
        ctx->dialogos.caixas.clear();
        EXPECT_EQ(GeraPedidoOrcamento(ctx->ctx, m_orc), 0) << c.nome;
        if (c.mensagem) {
            EXPECT_EQ(ctx->dialogos.Textos().last(), QString::fromUtf8(c.mensagem)) << c.nome;
        }
        // Nothing written: the quote still open, no order.
        EXPECT_EQ(Texto("SELECT situacao || '/' || (SELECT sum(qtdemaberto) FROM cadorctezitem) FROM cadorctez"),
                  "1/8.7")
            << c.nome;
        // In the last case the trigger refuses item 2, when the order and item 1 are already
        // inserted; an empty result shows they were rolled back with it.
        EXPECT_EQ(Pedidos(), "") << c.nome;
        Sql("UPDATE cadorctez SET usarmargemminima = 0, margemminima = 0;"
            " UPDATE cadcli SET isclienteoportunidade = 0, limcredito = 0; DELETE FROM cadscript WHERE id_script = 760;"
            " DROP TRIGGER IF EXISTS trg_recusa_item ON cadpeditem; DROP FUNCTION IF EXISTS recusa_item()");
    }
}

TEST_F(PedidoOrcamento, TransportadoraETipoDeMovimento)
{
    // Expected when no type invoices: the lowest key in the table.
    const QString primeiro = Texto("SELECT min(auto) FROM cadtipomov");
    // The preparations add up, as nothing is undone between rows. By the last row no type invoices
    // any more, so 32 can only come from the parameter.
    struct Caso {
        const char* preparo;
        int tipoMov; // the parameter CadPedTipoMov; 0: none
        QString transpTipo;
    };
    // clang-format off
    const Caso casos[] = {
        {"UPDATE cadcli SET codtran = 9",         0,  "9/32"},
        {"UPDATE cadcli SET codtran = NULL",      0,  "3/32"},
        {"UPDATE cadtipomov SET faturamento = 0", 0,  "3/" + primeiro},
        {"SELECT 1",                              32, "3/32"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        Sql(QString::fromUtf8(c.preparo));
        // A 0 in the table is stored as a NULL integer, that is, as a parameter that is not set.
        semente->ParametrosTez(
            {{"CadPedTipoMov", c.tipoMov ? QVariant(c.tipoMov) : QVariant(QMetaType::fromType<int>())}});
        const qint32 nr = CriaPedidoOrcamento(ctx->ctx, m_orc);
        // Each pass makes another order from the same quote, so the check below has to look it up
        // by the number returned here.
        ASSERT_GT(nr, 0) << c.preparo;
        EXPECT_EQ(Texto(QStringLiteral("SELECT transp || '/' || tipomov FROM cadped WHERE nrped = %1").arg(nr)),
                  c.transpTipo)
            << c.preparo;
    }
}

TEST_F(PedidoOrcamento, SemCadastroDeProdutosNadaEEscrito)
{
    // Affects this test only, since SetUp registers the service again.
    ctx->ctx.Servicos().Remove<ProdutoAcabadoOrcamento>();
    EXPECT_EQ(GeraPedidoOrcamento(ctx->ctx, m_orc), 0);
    EXPECT_EQ(ctx->dialogos.Textos().last(), "O cadastro de produtos acabados não está disponível nesta instalação.");
    // Still open: the missing service must not leave an approved quote without an order.
    EXPECT_EQ(Texto("SELECT situacao FROM cadorctez"), "1");
    EXPECT_EQ(Pedidos(), "");
}

// Two workstations making orders at once: the second waits for the first's number.
TEST_F(PedidoOrcamento, DoisPedidosAoMesmoTempo)
{
    db->BenginTrans();
    const qint32 primeiro = ProximoNrPed(*db);
    // Stored before the commit, so the other station finds this number taken when it gets its
    // turn.
    Sql(QStringLiteral("INSERT INTO cadped (nrped, codcli) VALUES (%1, 1)").arg(primeiro));
    // Runs on a connection of its own: a lock held by a transaction does not block that same
    // session.
    testkit::Concorrente outro([this] {
        auto d = AbreOutro();
        d->BenginTrans();
        const qint32 n = ProximoNrPed(*d);
        d->ExecutaInstrucao(QStringLiteral("INSERT INTO cadped (nrped, codcli) VALUES (?, 1)"), {n});
        d->CommitTrans();
        return QVariant(n);
    });
    testkit::EsperaTravar(*db, outro);
    EXPECT_FALSE(outro.Pronto());
    // Only now can the other transaction go on, so its result is collected after this line.
    db->CommitTrans();
    EXPECT_EQ(outro.Espera().toInt(), primeiro + 1);
}

// The credit check "Gerar Pedido" runs (and the internal orders with it): the open amount plus the
// new value against the customer's limit, a cash term never refused.
TEST_F(PedidoOrcamento, LimiteDeCredito)
{
    // One unpaid receivable makes the open amount exactly 900.
    Sql("DELETE FROM cadconrec WHERE cliente = 1;"
        " INSERT INTO cadconrec (nrped, cliente, valor, pago) VALUES (900, 1, 900, 0)");
    Sql("UPDATE cadcli SET limcredito = 1000 WHERE codicli = 1;"
        " UPDATE cadpra SET data1 = 100, quantpar = 0 WHERE codprazo = 2;"
        " UPDATE cadpra SET data1 = 30, quantpar = 1 WHERE codprazo = 1");
    // With 900 open and a limit of 1000, a value of 100 reaches the limit exactly and passes,
    // while 101 makes 1001 and is refused.
    struct Caso {
        int limite; // CadPar.Limite
        double valor;
        int prazo;
        bool passa;
    };
    // clang-format off
    const Caso casos[] = {
        {1, 100, 1, true},
        {1, 101, 1, false},
        {1, 101, 2, true},   // cash: one instalment of 100 % at sight
        {0, 5000, 1, true},  // the check off
    };
    // clang-format on
    for (const Caso& c : casos) {
        semente->Parametros({{"Limite", c.limite}});
        // Drops the boxes of the pass before, since the counts below are for one call.
        ctx->dialogos.Limpa();
        EXPECT_EQ(LimiteCredito::ValidaLimiteCredito(ctx->ctx, 1, c.valor, c.prazo), c.passa)
            << c.valor << "/" << c.prazo;
        if (!c.passa) {
            // Stops the test here if no box was shown, as the next lines index the first one.
            ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
            EXPECT_EQ(ctx->dialogos.caixas[0].texto,
                      "Limite de crédito insuficiente, entre em contato com o financeiro.\nLimite: 1000\n"
                      "Em Aberto: 900\nNecessário: 1001");
            EXPECT_EQ(ctx->dialogos.caixas[0].titulo, "Limite de crédito");
        } else {
            EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << c.valor;
        }
    }
    // TearDown does not touch these rows or this parameter, so the test puts them back itself.
    Sql("DELETE FROM cadconrec WHERE cliente = 1");
    semente->Parametros({{"Limite", 0}});
}

} // namespace
