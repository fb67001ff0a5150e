// The internal order's rules without the form: strict numbers, the customer's-unit quantity in
// decimal, the price-table price, line numbering under the order's lock, moving and renumbering
// lines in one statement, the after-save releases of one order only, and the order's
// cancellation as one unit.
#include "SuitePedido.h"

#include "commercial/pedidos/ModuloPedido.h"
#include "testkit/Concorrente.h"

#include <QThread>
#include <cmath>

namespace {

using testkit::Concorrente;

// Calls ModuloPedido's functions straight on the test connection and reads the outcome back with
// SQL, so a test shows both what a call changed and what it left alone. The two number tests are
// plain TESTs and touch no database; the others use this fixture, where Pedido and Linha insert
// the rows a test starts from. The moving and release tests keep a second, similar order beside
// the one being changed, which must come out untouched. The numbering test runs a second
// connection against the first and depends on the order of insert and commit.
class PedidoInterno : public SuitePedido {};

TEST(PedidoInternoNumeros, SoNumerosComoOClienteDigita)
{
    struct Caso {
        const char* texto;
        bool aceito;
        // The 0 in the refused rows is filler: the value is compared only for accepted texts.
        double valor;
    };
    // clang-format off
    const Caso casos[] = {
        {"7,5", true, 7.5}, {"10", true, 10}, {"1.234,5", true, 1234.5}, {"-2", true, -2}, {" 3 ", true, 3},
        {"1e5", false, 0}, {"(5)", false, 0}, {"5-", false, 0}, {"", false, 0}, {"1,2,3", false, 0},
        {"1.23", false, 0}, {"&H10", false, 0}, {"5 OR 1=1", false, 0},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // Starts at a value no accepted case has, so a call that returned true without storing a
        // number would fail the comparison.
        double v = -99;
        EXPECT_EQ(ModuloPedido::LeNumero(QString::fromUtf8(c.texto), v), c.aceito) << c.texto;
        if (c.aceito) {
            EXPECT_DOUBLE_EQ(v, c.valor) << c.texto;
        }
    }
}

TEST(PedidoInternoNumeros, QuantidadeDaUnidadeDoClienteEmDecimal)
{
    struct Caso {
        double qtdPed, fator;
        // When true, a fraction goes up to the next whole number: 7 x 0.3 = 2.1 gives 3, while 4 x
        // 0.25 = 1 stays 1. When false, 3 x 0.5 stays 1.5.
        bool inteira;
        double esperado;
    };
    // clang-format off
    const Caso casos[] = {
        {2, 12, true, 24}, {3, 0.5, true, 2}, {3, 0.5, false, 1.5}, {30, 0.1, true, 3}, {7, 0.3, true, 3},
        {4, 0.25, true, 1}, {4, 0.25, false, 1}, {50, 1.1, true, 55},
    };
    // clang-format on
    for (const Caso& c : casos)
        EXPECT_EQ(
            ModuloPedido::CalculaQtd(ValorDecimal::De(c.qtdPed), ValorDecimal::De(c.fator), c.inteira).ParaDouble(),
            c.esperado)
            << c.qtdPed << " x " << c.fator;
    // In doubles 50 x 1,1 lands just above 55, and rounding it up would give 56.
    EXPECT_GT(std::ceil(50 * 1.1), 55.0);
}

TEST_F(PedidoInterno, PrecoDaTabelaOuAVista)
{
    // P2 is priced only in table 8, so a lookup that ignored the table code would return 1 instead
    // of the cash price.
    Sql("INSERT INTO cadprotp (codigotp, codigopro, valor) VALUES (7, 'P1', 25.5), (8, 'P2', 1)");
    EXPECT_DOUBLE_EQ(ModuloPedido::RetornaPrecoTabela(*db, 7, "P1"), 25.5);
    EXPECT_DOUBLE_EQ(ModuloPedido::RetornaPrecoTabela(*db, 7, "P2"), 100);    // not in table 7: cash price
    EXPECT_DOUBLE_EQ(ModuloPedido::RetornaPrecoTabela(*db, -1, "P1"), 33.33); // no table
    // A code holding quotes is compared as plain text; it matches no product and the price is 0.
    EXPECT_DOUBLE_EQ(ModuloPedido::RetornaPrecoTabela(*db, 7, "X' OR '1'='1"), 0);
}

TEST_F(PedidoInterno, MoverLinhaDeslocaAsDoMeio)
{
    Pedido(10);
    Pedido(11);
    // Slot 0 stays unused, so autos[i] is the key of the line first numbered i.
    int autos[6] = {};
    for (int i = 1; i <= 5; ++i)
        autos[i] = Linha(10, i, {{"desenho", QString("L%1").arg(i)}});
    Linha(11, 2, {{"desenho", "OUTRO"}});
    const QString ordem = "SELECT string_agg(desenho || '=' || item::int, ' ' ORDER BY item) FROM cadpeditem";
    // From 5 to 2: L5 takes 2 and the lines at 2, 3 and 4 each go up by one.
    ModuloPedido::MoveItem(*db, 10, autos[5], 5, 2);
    EXPECT_EQ(Linhas(ordem + " WHERE nrped = 10"), "L1=1 L5=2 L2=3 L3=4 L4=5");
    // Downwards, from 2 to 4: the lines at 3 and 4 go back by one, while L4 at 5 lies outside the
    // range and stays.
    ModuloPedido::MoveItem(*db, 10, autos[5], 2, 4);
    EXPECT_EQ(Linhas(ordem + " WHERE nrped = 10"), "L1=1 L2=2 L3=3 L5=4 L4=5");
    EXPECT_EQ(Linhas(ordem + " WHERE nrped = 11"), "OUTRO=2");

    // Leaves items 1, 3, 4 and 5. Renumbering closes the gap in item order, not key order, so L5
    // stays ahead of L4.
    Sql(QString("DELETE FROM cadpeditem WHERE auto = %1").arg(autos[2]));
    ModuloPedido::RenumeraItens(*db, 10);
    EXPECT_EQ(Linhas(ordem + " WHERE nrped = 10"), "L1=1 L3=2 L5=3 L4=4");
    EXPECT_EQ(Linhas(ordem + " WHERE nrped = 11"), "OUTRO=2");
}

TEST_F(PedidoInterno, LiberacoesSoDoPedidoGravado)
{
    // Two orders alike of a type without service orders and invoiced: only the saved one is released.
    Pedido(20, {{"tipomov", 2}, {"codcli", 2}});
    Pedido(21, {{"tipomov", 2}, {"codcli", 2}});
    Linha(20, 1, {{"quant", 5}});
    Linha(21, 1, {{"quant", 6}});
    // Two orders of a type with service orders: a released line without service order loses it.
    Pedido(22, {{"tipomov", 1}});
    Pedido(23, {{"tipomov", 1}});
    Linha(22, 1, {{"quant", 7}, {"qtdlib", 7}});
    Linha(23, 1, {{"quant", 8}, {"qtdlib", 8}});
    // The service orders follow the order's customer, only this order's.
    const int os1 = f->Ordem({{"cliente", 1}});
    const int os2 = f->Ordem({{"cliente", 1}});
    Linha(20, 2, {{"nrserv", os1}, {"quant", 1}, {"qtdlib", 1}});
    Linha(21, 2, {{"nrserv", os2}, {"quant", 1}, {"qtdlib", 1}});

    ModuloPedido::AtualizaLiberacoes(*db, 20);
    ModuloPedido::AtualizaLiberacoes(*db, 22);
    // Order 20 gets its 5 from quant and order 22 loses its 7; orders 21 and 23, not passed to the
    // call, keep what they had.
    EXPECT_EQ(Linhas("SELECT nrped || ':' || qtdlib::float8 FROM cadpeditem WHERE item = 1 ORDER BY nrped"),
              "20:5 21:0 22:0 23:8");
    // Order 20 belongs to customer 2, so its service order moves from 1 to 2; the one on order 21
    // stays with 1.
    EXPECT_EQ(Linhas(QString("SELECT cliente FROM cados WHERE nrserv IN (%1, %2) ORDER BY nrserv").arg(os1).arg(os2)),
              "2 1");
}

TEST_F(PedidoInterno, DuasEstacoesAdicionandoTomamDoisNumeros)
{
    Pedido(30);
    Linha(30, 1);
    db->BenginTrans();
    // Takes the lock, which lasts until this transaction ends. With one line stored, the number is
    // 2.
    const qint32 meu = ModuloPedido::ProximoItem(*db, 30);
    Concorrente outro([this] {
        auto d = AbreOutro();
        d->BenginTrans();
        const qint32 n = ModuloPedido::ProximoItem(*d, 30);
        d->ExecutaInstrucao("INSERT INTO cadpeditem (nrped, item, descricao, quant) VALUES (30, ?, 'B', 1)", {n});
        d->CommitTrans();
        return QVariant(n);
    });
    testkit::EsperaTravar(*db, outro);
    EXPECT_FALSE(outro.Pronto());
    // The line has to be stored before the commit: the other station reads the items once the lock
    // is free and would otherwise take 2 as well.
    db->ExecutaInstrucao("INSERT INTO cadpeditem (nrped, item, descricao, quant) VALUES (30, ?, 'A', 1)", {meu});
    db->CommitTrans();
    EXPECT_EQ(meu, 2);
    EXPECT_EQ(outro.Espera().toInt(), 3);
}

TEST_F(PedidoInterno, CancelamentoQueFalhaNoMeioDeixaTudoComoEstava)
{
    Pedido(40);
    const int os = f->Ordem({{"situacao", 1}});
    Linha(40, 1, {{"nrserv", os}});
    Linha(40, 2);
    // The order's dating is refused by a trigger, after the lines and the service order were cancelled.
    Sql("CREATE FUNCTION recusa_conclusao() RETURNS trigger LANGUAGE plpgsql AS"
        " $$ BEGIN RAISE EXCEPTION 'recusado'; END $$");
    Sql("CREATE TRIGGER recusa_conclusao BEFORE UPDATE OF concluidoem ON cadped FOR EACH ROW"
        " EXECUTE FUNCTION recusa_conclusao()");
    EXPECT_ANY_THROW(ModuloPedido::CancelaPedido(*db, 40, QString()));
    // The failed call must have ended its own transaction, or the reads below would run inside an
    // aborted one.
    EXPECT_FALSE(db->TransacaoAtiva());
    EXPECT_EQ(Linhas("SELECT situacao FROM cadpeditem WHERE nrped = 40 ORDER BY item"), "0 0");
    EXPECT_EQ(Linhas(QString("SELECT situacao FROM cados WHERE nrserv = %1").arg(os)), "1");
    // Without the coalesce, joining a NULL date with || would make the whole text NULL.
    EXPECT_EQ(Linhas("SELECT situacao || '/' || coalesce(concluidoem::text, '-') FROM cadped WHERE nrped = 40"), "0/-");

    Sql("DROP TRIGGER recusa_conclusao ON cadped");
    ModuloPedido::CancelaPedido(*db, 40, QString());
    EXPECT_EQ(Linhas("SELECT situacao FROM cadpeditem WHERE nrped = 40 ORDER BY item"), "2 2");
    EXPECT_EQ(Linhas(QString("SELECT situacao FROM cados WHERE nrserv = %1").arg(os)), "2");
    EXPECT_EQ(
        Linhas("SELECT (dataconclusao IS NOT NULL AND concluidoem IS NOT NULL)::text FROM cadped WHERE nrped = 40"),
        "true");
    // Dropped after its trigger, since PostgreSQL refuses to drop a function that a trigger still
    // uses.
    Sql("DROP FUNCTION recusa_conclusao()");
}

} // namespace

namespace {

TEST_F(PedidoInterno, ExcluirLinhasDaInstalacao21LevaOsVinculos)
{
    Pedido(50);
    const int a = Linha(50, 1);
    const int b = Linha(50, 2);
    const int c = Linha(50, 3);
    Sql(QString("INSERT INTO cadpeditemven (autopeditem, autopedven) VALUES (%1, 7), (%2, 8)").arg(a).arg(c));
    // The item left at the end tells the two calls apart: the first renumbers, so b becomes 1 and
    // c becomes 2; the second does not, so c keeps 2. Renumbering in both would leave 1, in
    // neither 3.
    ModuloPedido::ExcluiItens(*db, 50, {a}, true, true);
    ModuloPedido::ExcluiItens(*db, 50, {b}, false, false);
    EXPECT_EQ(Linhas("SELECT string_agg(autopedven::text, ' ') FROM cadpeditemven"), "8");
    EXPECT_EQ(Linhas("SELECT string_agg(item::int::text, ' ' ORDER BY item) FROM cadpeditem"), "2");
}

} // namespace
