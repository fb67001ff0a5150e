// Generation support and position support: checks before a generation, the stock split, the
// deferred committed quantities, the matrix order, the hooks, the formula columns, the finishing
// steps, and the small position routines.
#include "ApoioTesteOS.h"
#include "core/dados/DBFunc.h"
#include "core/dados/DBFuncCol.h"
#include "core/dados/Parametros.h"
#include "core/dados/Recordset.h"
#include "serviceorders/modulo/ModuloOS.h"

#include <QGuiApplication>
#include <QSqlQuery>

#include <functional>

namespace {

class GeracaoOS : public SuiteModuloOS {
protected:
    void Script(int id, const QString& fonte)
    {
        f->Sql("DELETE FROM cadscript WHERE id_script = ?", {id});
        f->Sql("INSERT INTO cadscript (id_script, fonte) VALUES (?, ?)", {id, fonte});
    }
    int Linha(int nrped, QVariantMap campos)
    {
        campos.insert("nrped", nrped);
        if (!campos.contains("situacao"))
            campos.insert("situacao", 0);
        return f->Insere("cadpeditem", campos).toInt();
    }
};

TEST_F(GeracaoOS, ItensInativosSoOsNaoCancelados)
{
    Produto("INA", {{"inativo", 1}});
    Produto("ATI", {{"inativo", 0}});
    f->Insere("cadped", {{"nrped", 10}});
    Linha(10, {{"item", 2}, {"codpro", "INA"}, {"desenho", "D-2"}, {"descricao", "Suporte"}});
    Linha(10, {{"item", 1}, {"codpro", "ATI"}, {"desenho", "D-1"}, {"descricao", "Base"}});
    Linha(10, {{"item", 3}, {"codpro", "INA"}, {"desenho", "D-3"}, {"descricao", "Tampa"}, {"situacao", 2}});
    EXPECT_FALSE(ModuloOS::ValidaProdutosInativosPedido(ctx->ctx, 10));
    EXPECT_EQ(
        ctx->dialogos.Textos(),
        QStringList{"Os seguintes itens estão inativos, cancele o item ou ative no cadastro de produtos para poder "
                    "gerar O.S.\r\nItem: 2 - D-2 - Suporte\r\n"});
    EXPECT_EQ(ctx->dialogos.caixas[0].icone, Dialogos::Icone::Critico);
    ctx->dialogos.Limpa();
    f->Sql("UPDATE cadpeditem SET situacao = 2 WHERE nrped = 10 AND item = 2");
    EXPECT_TRUE(ModuloOS::VerificaProdutosInativos(ctx->ctx, 10));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

TEST_F(GeracaoOS, DatasDeEntregaDoPedido)
{
    f->Insere("cadped", {{"nrped", 20}});
    Linha(20, {{"dataentr", "2030-01-10"}});
    EXPECT_TRUE(ModuloOS::PedidoTemDataEntrega(ctx->ctx, 20)) << "every line has its date";
    Linha(20, {});
    EXPECT_FALSE(ModuloOS::PedidoTemDataEntrega(ctx->ctx, 20));
    f->Sql("UPDATE cadped SET praent = '2030-01-12' WHERE nrped = 20");
    EXPECT_TRUE(ModuloOS::VerificaDataEntregaPedido(ctx->ctx, 20)) << "the header's date covers the lines";

    // due yesterday at 23:59 is late, due today at 00:00 is not (the server's date)
    f->Insere("cadped", {{"nrped", 21}});
    const int hoje = Linha(21, {});
    f->Sql("UPDATE cadpeditem SET dataentr = date_trunc('day', getdate()) WHERE auto = ?", {hoje});
    EXPECT_FALSE(ModuloOS::PedidoTemItemAtrasado(ctx->ctx, 21));
    const int ontem = Linha(21, {});
    f->Sql("UPDATE cadpeditem SET dataentr = date_trunc('day', getdate()) - interval '1 minute' WHERE auto = ?",
           {ontem});
    EXPECT_TRUE(ModuloOS::TemItemEntregaVencida(ctx->ctx, 21));
    f->Sql("UPDATE cadpeditem SET nrserv = 5 WHERE auto = ?", {ontem});
    EXPECT_FALSE(ModuloOS::PedidoTemItemAtrasado(ctx->ctx, 21)) << "a line with its order made does not count";
    f->Sql("UPDATE cadpeditem SET nrserv = NULL, dataentr = NULL WHERE auto = ?", {ontem});
    f->Sql("UPDATE cadped SET praent = date_trunc('day', getdate()) - interval '1 day' WHERE nrped = 21");
    EXPECT_TRUE(ModuloOS::PedidoTemItemAtrasado(ctx->ctx, 21)) << "without its own date a line takes the order's";
}

TEST_F(GeracaoOS, DivisaoEntreEstoqueEProducao)
{
    struct Caso {
        const char* nome;
        double saldo, venda;
        const char* esperado; // qtdos/qtdlib
    };
    const std::vector<Caso> casos = {
        {"3 disponíveis de 5: produz 2", 10, 12, "2/0"},
        {"tudo disponível: libera do estoque", 20, 12, "0/5"},
        {"nada disponível: produz tudo", 5, 12, "5/0"},
        {"decimais exatos: 5 disponíveis", 7.3, 7.3, "0/5"},
    };
    int nrped = 30;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++nrped;
        const QString codigo = QString("E" + QString::number(nrped));
        Produto(codigo);
        f->Insere("cadped", {{"nrped", nrped}});
        const int linha = Linha(nrped, {{"codpro", codigo}, {"quant", 5}, {"qtdos", 0}, {"qtdlib", 0}});
        f->Sql("UPDATE cadpro SET saldo = ?, venda = ?, ordem = 0, compra = 0 WHERE codigo = ?",
               {c.saldo, c.venda, codigo});
        ModuloOS::ReservaEstoquePedido(ctx->ctx, nrped);
        EXPECT_EQ(Linhas("SELECT qtdos, qtdlib FROM cadpeditem WHERE auto = ?", {linha}), c.esperado);
    }
    // a product not found has nothing available
    f->Insere("cadped", {{"nrped", 40}});
    const int semProduto = Linha(40, {{"codpro", "NAOEXISTE"}, {"quant", 4}, {"qtdos", 0}, {"qtdlib", 0}});
    ModuloOS::CalculaQtdOSPorEstoque(ctx->ctx, 40);
    EXPECT_EQ(Linhas("SELECT qtdos, qtdlib FROM cadpeditem WHERE auto = ?", {semProduto}), "4/0");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

TEST_F(GeracaoOS, ComprometidoAdiadoERecalculadoNoFim)
{
    Produto("MPA");
    const int os = f->Ordem({{"situacao", 0}});
    const int pos = f->Posicao(os, 0, 3);
    ModuloOS::AdiaComprometidoOS(ctx->ctx, true, os);
    EXPECT_EQ(Valor("SELECT current_setting('tornavo.adia_comprometido', true)").toString(), "1");
    f->Insere("cadositem", {{"autopos", pos}, {"codigo", "MPA"}, {"quant", 2}});
    f->Sql("UPDATE cadpro SET ordem = 999 WHERE codigo = 'MPA'");
    ModuloOS::AdiaComprometidoOS(ctx->ctx, false, os);
    EXPECT_EQ(Valor("SELECT ordem = GET_COMPROMETIDO_TORNAVO(codigo) FROM cadpro WHERE codigo = 'MPA'").toBool(), true);
    EXPECT_EQ(Valor("SELECT ordem FROM cadpro WHERE codigo = 'MPA'").toDouble(),
              Valor("SELECT GET_COMPROMETIDO_TORNAVO('MPA')").toDouble());
    EXPECT_NE(Valor("SELECT ordem FROM cadpro WHERE codigo = 'MPA'").toDouble(), 999);
    EXPECT_EQ(Valor("SELECT coalesce(current_setting('tornavo.adia_comprometido', true), '')").toString(), "");

    // a rollback of the generation's transaction takes the mark with it: the end does nothing
    db->BenginTrans();
    ModuloOS::MarcaComprometido(ctx->ctx, true, os);
    db->RollBackTrans();
    EXPECT_EQ(Valor("SELECT coalesce(current_setting('tornavo.adia_comprometido', true), '')").toString(), "");
    f->Sql("UPDATE cadpro SET ordem = 999 WHERE codigo = 'MPA'");
    ModuloOS::AdiaComprometidoOS(ctx->ctx, false, os);
    EXPECT_EQ(Valor("SELECT ordem FROM cadpro WHERE codigo = 'MPA'").toDouble(), 999);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

// The committed quantity of a product counts the lines of every open order whose code is the
// product's in any case (accented letters too), less what was booked out, and no line of a closed
// order or of a longer code; the sum of doubles is the one a scan of the lines gives, in their
// physical order (0.1 + 0.2 + 0.3 + 0.05 in that order is not 0.65), after the mark's end and at
// once without the mark.
TEST_F(GeracaoOS, ComprometidoSomaOsCodigosEmQualquerCaixa)
{
    Produto("MPQ");
    Produto("MPQ-2");
    Produto("TUBO-Ç");
    const int os = f->Ordem({{"situacao", 0}});
    const int outra = f->Ordem({{"situacao", 1}});
    const int fechada = f->Ordem({{"situacao", 2}});
    const int pos = f->Posicao(os, 0, 1);
    const int pos2 = f->Posicao(outra, 0, 2);
    const int pos3 = f->Posicao(fechada, 0, 1);
    // the client's left fold of the lines in their physical order, as the server's scan adds them
    auto soma = [&](const QString& codigo) {
        QSqlQuery q(db->VariavelADODBConnection());
        q.prepare("SELECT i.quant * p.quant - coalesce(i.quantbaixada, 0) FROM cadositem i"
                  " JOIN cadpos p ON p.auto = i.autopos JOIN cados o ON o.nrserv = p.nrserv"
                  " WHERE i.codigo = ?::citext AND o.situacao IN (0, 1) ORDER BY i.ctid");
        q.addBindValue(codigo);
        double s = 0;
        if (q.exec())
            while (q.next())
                s += q.value(0).toDouble();
        return s;
    };
    auto ordem = [&](const QString& codigo) {
        return Valor("SELECT ordem FROM cadpro WHERE codigo = ?", {codigo}).toDouble();
    };
    db->BenginTrans();
    ModuloOS::MarcaComprometido(ctx->ctx, true, os);
    f->Insere("cadositem", {{"autopos", pos}, {"codigo", "MPQ"}, {"quant", 0.1}});
    f->Insere("cadositem", {{"autopos", pos}, {"codigo", "mpq"}, {"quant", 0.2}});
    f->Insere("cadositem", {{"autopos", pos}, {"codigo", "Mpq"}, {"quant", 0.3}});
    f->Insere("cadositem", {{"autopos", pos2}, {"codigo", "mPQ"}, {"quant", 0.025}});
    f->Insere("cadositem", {{"autopos", pos2}, {"codigo", "MPQ"}, {"quant", 1.5}, {"quantbaixada", 3}});
    f->Insere("cadositem", {{"autopos", pos3}, {"codigo", "mpq"}, {"quant", 100}});
    f->Insere("cadositem", {{"autopos", pos}, {"codigo", "mpq-2"}, {"quant", 7}});
    f->Insere("cadositem", {{"autopos", pos}, {"codigo", "tubo-ç"}, {"quant", 2}});
    f->Insere("cadositem", {{"autopos", pos2}, {"codigo", "TUBO-Ç"}, {"quant", 0.5}});
    f->Sql("UPDATE cadpro SET ordem = 999 WHERE codigo IN ('MPQ', 'MPQ-2', 'TUBO-Ç')");
    ModuloOS::MarcaComprometido(ctx->ctx, false, os);
    db->CommitTrans();
    const double esperado = (((0.1 + 0.2) + 0.3) + 0.025 * 2) + (1.5 * 2 - 3);
    EXPECT_EQ(soma("MPQ"), esperado);
    EXPECT_NE(esperado, 0.65) << "the order of the sum shows";
    EXPECT_EQ(Valor("SELECT GET_COMPROMETIDO_TORNAVO('mpQ')").toDouble(), esperado);
    // the stored figure is that sum as the column keeps it
    auto guardado = [&](const QString& codigo, double valor) {
        return Valor("SELECT ordem = CAST(? AS float8)::numeric FROM cadpro WHERE codigo = ?", {valor, codigo})
            .toBool();
    };
    EXPECT_TRUE(guardado("MPQ", esperado)) << ordem("MPQ");
    EXPECT_TRUE(guardado("mpq-2", 7)) << ordem("MPQ-2");
    EXPECT_TRUE(guardado("TUBO-ç", 3)) << ordem("TUBO-Ç");

    // without the mark, at once
    f->Insere("cadositem", {{"autopos", pos2}, {"codigo", "MPq"}, {"quant", 0.7}});
    EXPECT_EQ(soma("mpq"), esperado + 0.7 * 2);
    EXPECT_TRUE(guardado("MPQ", soma("mpq"))) << ordem("MPQ");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

TEST_F(GeracaoOS, ComprometidoDasLinhasEsperaOFimDaMarca)
{
    for (const char* p : {"MLA", "MLB", "MLC", "MLD"})
        Produto(p);
    const int os = f->Ordem({{"situacao", 0}});
    const int outra = f->Ordem({{"situacao", 0}});
    const int pos = f->Posicao(os, 0, 3);
    const int posOutra = f->Posicao(outra, 0, 2);
    const int b = f->Insere("cadositem", {{"autopos", posOutra}, {"codigo", "MLB"}, {"quant", 4}}).toInt();
    const int c = f->Insere("cadositem", {{"autopos", posOutra}, {"codigo", "MLC"}, {"quant", 5}}).toInt();
    const QString iguais = "SELECT string_agg(codigo || ':' || (ordem = GET_COMPROMETIDO_TORNAVO(codigo))::text, ' '"
                           " ORDER BY codigo) FROM cadpro WHERE codigo IN ('MLA', 'MLB', 'MLC', 'MLD')";
    EXPECT_EQ(Valor(iguais).toString(), "MLA:true MLB:true MLC:true MLD:true");

    // under the mark the lines' trigger leaves the figures alone, also for lines of other orders
    // and for a product a line leaves
    db->BenginTrans();
    ModuloOS::MarcaComprometido(ctx->ctx, true, os);
    f->Insere("cadositem", {{"autopos", pos}, {"codigo", "MLA"}, {"quant", 2}});
    f->Sql("DELETE FROM cadositem WHERE auto = ?", {b});
    f->Sql("UPDATE cadositem SET codigo = 'MLD' WHERE auto = ?", {c});
    EXPECT_EQ(Valor(iguais).toString(), "MLA:false MLB:false MLC:false MLD:false");
    // the end recomputes the order's products and every product the trigger noted, once
    ModuloOS::MarcaComprometido(ctx->ctx, false, os);
    EXPECT_EQ(Valor(iguais).toString(), "MLA:true MLB:true MLC:true MLD:true");
    EXPECT_EQ(Valor("SELECT coalesce(current_setting('tornavo.adia_produtos', true), '')").toString(), "");
    db->CommitTrans();

    // without the mark the trigger recomputes at once
    f->Insere("cadositem", {{"autopos", posOutra}, {"codigo", "MLB"}, {"quant", 1}});
    EXPECT_EQ(Valor(iguais).toString(), "MLA:true MLB:true MLC:true MLD:true");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

// The end of a generation's mark adds the order's new lines to each product's kept sum; at every
// step the stored figure is the one the sum over all open lines stores, through several orders on
// one product, a piece count changed, an issued quantity changed alone (the figure waits, as
// before, and the kept sum is dropped), a position deleted, an order cancelled, a line of another
// order changed during a generation, and a figure on a rounding boundary (summed in full).
TEST_F(GeracaoOS, ComprometidoGuardadoIgualASomaCompleta)
{
    Produto("MGX");
    Produto("MGY");
    // the stored figure against the full sum's, for both products
    auto iguais = [&] {
        return Valor(
                   "SELECT string_agg(codigo || ':' || (ordem = GET_COMPROMETIDO_TORNAVO(codigo)::numeric(18,6))::text,"
                   " ' ' ORDER BY codigo) FROM cadpro WHERE codigo IN ('MGX', 'MGY')")
            .toString();
    };
    auto ordem = [&](const QString& codigo) {
        return Valor("SELECT ordem::text FROM cadpro WHERE codigo = ?", {codigo}).toString();
    };
    auto guardada = [&](const QString& codigo) {
        return Valor("SELECT coalesce((SELECT linhas::text FROM cadproordemsoma WHERE codigo = ?), '-')", {codigo})
            .toString();
    };
    // a generation: one order, its positions (pieces) and lines (position index, product, quantity);
    // the number of full sums its end took
    struct LinhaOS {
        int posicao;
        const char* codigo;
        double quant;
    };
    auto gera = [&](int situacao, const QList<double>& pecas, const QList<LinhaOS>& linhas,
                    const std::function<void()>& durante = {}) {
        db->BenginTrans();
        f->Sql("SET LOCAL track_functions = 'pl'");
        ModuloOS::MarcaComprometido(ctx->ctx, true, 0);
        const int os = f->Ordem({{"situacao", situacao}});
        QList<int> posicoes;
        for (double p : pecas)
            posicoes << f->Posicao(os, 0, p);
        for (const LinhaOS& l : linhas)
            f->Insere("cadositem", {{"autopos", posicoes[l.posicao]}, {"codigo", l.codigo}, {"quant", l.quant}});
        if (durante)
            durante();
        // the counts of the transaction's calls (they may include earlier transactions' not yet
        // reported, so the difference)
        const QString chamadas = "SELECT coalesce(pg_stat_get_xact_function_calls('vk_ordem_completa'::regproc), 0)";
        const int antes = Valor(chamadas).toInt();
        ModuloOS::MarcaComprometido(ctx->ctx, false, os);
        const int completas = Valor(chamadas).toInt() - antes;
        db->CommitTrans();
        return std::make_pair(os, completas);
    };

    // the first order: no kept sum yet, summed in full
    const auto a = gera(0, {3, 7}, {{0, "MGX", 0.1}, {0, "mgx", 0.2}, {1, "MGX", 0.3}, {1, "MGY", 1.5}});
    EXPECT_EQ(a.second, 1);
    EXPECT_EQ(iguais(), "MGX:true MGY:true");
    EXPECT_EQ(guardada("MGX"), "3");
    // more orders on the same products: the kept sums plus the new lines, never a full sum
    const auto b = gera(1, {11}, {{0, "MGX", 0.7}, {0, "MGY", 0.35}});
    const auto c = gera(0, {1, 2, 3}, {{0, "MGX", 1.1}, {1, "MGX", 2.2}, {2, "MGY", 3.3}});
    EXPECT_EQ(b.second + c.second, 0);
    EXPECT_EQ(iguais(), "MGX:true MGY:true");
    EXPECT_EQ(guardada("MGX"), "6");
    EXPECT_EQ(ordem("MGX"), QString::number(0.1 * 3 + 0.2 * 3 + 0.3 * 7 + 0.7 * 11 + 1.1 + 2.2 * 2, 'f', 6));

    // a piece count changed: the positions' trigger sums in full, the next end adds to that
    const int posA = Valor("SELECT min(auto) FROM cadpos WHERE nrserv = ?", {a.first}).toInt();
    f->Sql("UPDATE cadpos SET quant = 5 WHERE auto = ?", {posA});
    EXPECT_EQ(iguais(), "MGX:true MGY:true");
    EXPECT_EQ(gera(0, {2}, {{0, "MGX", 0.45}}).second, 0);
    EXPECT_EQ(iguais(), "MGX:true MGY:true");

    // an issued quantity changed alone: no recomputation (the figure waits), the kept sum is
    // dropped, so the next end sums in full and takes the issue in
    const QString antes = ordem("MGX");
    f->Sql("UPDATE cadositem SET quantbaixada = 0.25 WHERE autopos = ? AND quant = 0.1", {posA});
    EXPECT_EQ(ordem("MGX"), antes);
    EXPECT_EQ(guardada("MGX"), "-");
    EXPECT_EQ(guardada("MGY"), "3") << "another product's kept sum stays";
    EXPECT_EQ(gera(0, {4}, {{0, "MGX", 0.05}, {0, "MGY", 0.5}}).second, 1);
    EXPECT_EQ(iguais(), "MGX:true MGY:true");

    // a position deleted, as the deletion form does, under the mark: its products summed in full
    const int posB = Valor("SELECT max(auto) FROM cadpos WHERE nrserv = ?", {a.first}).toInt();
    db->BenginTrans();
    ModuloOS::MarcaComprometido(ctx->ctx, true, a.first);
    f->Sql("DELETE FROM cadositem WHERE autopos = ?", {posB});
    f->Sql("DELETE FROM cadpos WHERE auto = ?", {posB});
    ModuloOS::MarcaComprometido(ctx->ctx, false, a.first);
    db->CommitTrans();
    EXPECT_EQ(iguais(), "MGX:true MGY:true");
    EXPECT_EQ(gera(1, {6}, {{0, "MGX", 0.15}, {0, "MGY", 0.6}}).second, 0);
    EXPECT_EQ(iguais(), "MGX:true MGY:true");

    // an order cancelled: the orders' trigger sums in full; its lines count no more
    f->Sql("UPDATE cados SET situacao = 3 WHERE nrserv = ?", {b.first});
    EXPECT_EQ(iguais(), "MGX:true MGY:true");
    EXPECT_EQ(gera(0, {9}, {{0, "MGX", 0.8}}).second, 0);
    EXPECT_EQ(iguais(), "MGX:true MGY:true");

    // a line of another order changed during a generation: that product summed in full at the end
    const auto d = gera(0, {2}, {{0, "MGX", 0.9}, {0, "MGY", 0.2}}, [&] {
        f->Sql("UPDATE cadositem SET quant = 4 WHERE autopos IN (SELECT auto FROM cadpos WHERE nrserv = ?)"
               " AND codigo = 'MGY'",
               {c.first});
    });
    EXPECT_EQ(d.second, 1);
    EXPECT_EQ(iguais(), "MGX:true MGY:true");
    EXPECT_EQ(Valor("SELECT count(*) FROM cadproordemsoma s JOIN cadpro p ON p.codigo = s.codigo"
                    " WHERE p.codigo IN ('MGX', 'MGY') AND s.linhas = (SELECT count(*) FROM cadositem i"
                    " JOIN cadpos q ON q.auto = i.autopos JOIN cados o ON o.nrserv = q.nrserv"
                    " WHERE i.codigo = p.codigo AND o.situacao IN (0, 1))")
                  .toInt(),
              2)
        << "each kept sum counts the open lines";

    // a piece count of another order's position changed during a generation (a hook script can):
    // its lines' products summed in full at the end
    const auto e = gera(0, {2}, {{0, "MGX", 0.3}},
                        [&] { f->Sql("UPDATE cadpos SET quant = 13 WHERE nrserv = ?", {c.first}); });
    EXPECT_EQ(iguais(), "MGX:true MGY:true") << e.first;

    // a figure next to a rounding boundary (a hundred million and a half millionth): what the
    // bound leaves open the end sums in full; a figure clear of one it does not
    Produto("MGZ");
    auto mgz = [&] {
        return Valor("SELECT ordem = GET_COMPROMETIDO_TORNAVO(codigo)::numeric(18,6) FROM cadpro WHERE codigo = 'MGZ'")
            .toBool();
    };
    EXPECT_EQ(gera(0, {1}, {{0, "MGZ", 1e8}}).second, 1);
    EXPECT_EQ(gera(0, {1}, {{0, "MGZ", 0.25}}).second, 0);
    EXPECT_TRUE(mgz());
    EXPECT_EQ(gera(0, {1}, {{0, "MGZ", 0.0000005}}).second, 1);
    EXPECT_TRUE(mgz()) << qPrintable(ordem("MGZ"));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

// A plate held by thousands of open lines of halves and whole pieces (what a shop's quantities
// are): the end of each generation's mark adds its lines to the kept sum, which is exact, and
// never sums the thousands again, where the rounding bound of so many terms would leave most ends
// on a boundary; the figure stays the full sum's. A line of tenths on the same plate makes the
// sum inexact: the bound decides again, and its figure is the full sum's too.
TEST_F(GeracaoOS, ComprometidoDeMeiosSomadoSemRefazerAsLinhas)
{
    Produto("MHA");
    const int grande = f->Ordem({{"situacao", 1}});
    const int pos = f->Posicao(grande, 0, 7);
    f->Sql("INSERT INTO cadositem (autopos, codigo, quant) SELECT ?, 'MHA', 1.5 + (g % 4) * 0.25"
           " FROM generate_series(1, 20000) g",
           {pos});
    auto igual = [&] {
        return Valor("SELECT ordem = GET_COMPROMETIDO_TORNAVO(codigo)::numeric(18,6) FROM cadpro WHERE codigo = 'MHA'")
            .toBool();
    };
    auto gera = [&](double quant) {
        db->BenginTrans();
        f->Sql("SET LOCAL track_functions = 'pl'");
        ModuloOS::MarcaComprometido(ctx->ctx, true, 0);
        const int os = f->Ordem({{"situacao", 0}});
        f->Insere("cadositem", {{"autopos", f->Posicao(os, 0, 3)}, {"codigo", "MHA"}, {"quant", quant}});
        const QString chamadas = "SELECT coalesce(pg_stat_get_xact_function_calls('vk_ordem_completa'::regproc), 0)";
        const int antes = Valor(chamadas).toInt();
        ModuloOS::MarcaComprometido(ctx->ctx, false, os);
        const int completas = Valor(chamadas).toInt() - antes;
        db->CommitTrans();
        return completas;
    };
    EXPECT_TRUE(igual());
    int completas = 0;
    for (int i = 0; i < 20; ++i)
        completas += gera(0.5 + i * 0.25);
    EXPECT_EQ(completas, 0);
    EXPECT_TRUE(igual()) << qPrintable(Valor("SELECT ordem::text FROM cadpro WHERE codigo = 'MHA'").toString());
    EXPECT_EQ(Valor("SELECT erro FROM cadproordemsoma WHERE codigo = 'MHA'").toDouble(), 0.0);
    // tenths: no longer exact; whatever the bound decides, the figure is the full sum's
    for (int i = 0; i < 5; ++i) {
        gera(0.1 * (i + 1));
        EXPECT_TRUE(igual()) << i;
    }
    EXPECT_GT(Valor("SELECT coalesce((SELECT erro FROM cadproordemsoma WHERE codigo = 'MHA'), 1)").toDouble(), 0.0);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

TEST_F(GeracaoOS, OrdemMatrizPorDesenhoClienteERevisao)
{
    f->Insere("cadcli", {{"codicli", 12}}, "codicli");
    const int matriz = f->Ordem({{"matriz", 1}, {"interno", "D'12-A"}, {"cliente", 12}, {"revisao", "B"}});
    f->Ordem({{"matriz", 0}, {"interno", "X-9"}, {"cliente", 12}});
    EXPECT_EQ(ModuloOS::RetornaOSMatriz(ctx->ctx, "d'12-a", 12, "A"), matriz) << "the drawing as a value, case ignored";
    EXPECT_EQ(ModuloOS::PegaOSMatriz(ctx->ctx, "D'12-%", 12, "A"), matriz) << "LIKE kept";
    EXPECT_EQ(ModuloOS::RetornaOSMatriz(ctx->ctx, "D'12-A", 13, "B"), 0);
    EXPECT_EQ(ModuloOS::RetornaOSMatriz(ctx->ctx, "X-9", 12, ""), 0) << "not a matrix";
    Parametros({{"gerarosrev", 1}});
    EXPECT_EQ(ModuloOS::RetornaOSMatriz(ctx->ctx, "D'12-A", 12, "A"), 0);
    EXPECT_EQ(ModuloOS::RetornaOSMatriz(ctx->ctx, "D'12-A", 12, "B"), matriz);
}

TEST_F(GeracaoOS, GanchosDaGeracaoEDoPreenchimento)
{
    ctx->ctx.DBPrincipal = db.get();
    Script(950,
           "If Resposta.Name = \"12\" And Resposta.Campo = \"300\" And Resposta.Text = \"0\" Then "
           "Resposta.Text = \"Não\"");
    EXPECT_TRUE(ModuloOS::ExecutaScriptAntesGerarOS(ctx->ctx, 12, 300)) << "the script vetoes";
    EXPECT_FALSE(ModuloOS::ExecutaScript950(ctx->ctx, 13, 300));

    Script(955,
           "DadosADO.ExecutaComando \"UPDATE cadped SET obs = 'gerado ' || \" & Col(\"NrPed\") & \" WHERE nrped = \" "
           "& Col(\"NrPed\")");
    f->Insere("cadped", {{"nrped", 300}});
    ModuloOS::ExecutaScriptAposGerarOS(ctx->ctx, 300);
    EXPECT_EQ(Valor("SELECT obs FROM cadped WHERE nrped = 300").toString(), "gerado 300");

    // hook 999 moves the filling to another step and day
    Script(999,
           "If obj.Auto = 77 Then obj.NrSeq = obj.NrSeq + 5: obj.Data = \"2024-06-01\": obj.NrPos = obj.NrPos * 2");
    qint32 nrserv = 1, nrpos = 4, nrseq = 10;
    QVariant data = QStringLiteral("2024-05-01");
    ModuloOS::ExecutaScriptPosicaoImportada(ctx->ctx, nrserv, nrpos, nrseq, data, 77);
    EXPECT_EQ(nrseq, 15);
    EXPECT_EQ(nrpos, 8);
    EXPECT_EQ(nrserv, 1);
    EXPECT_EQ(data.toString(), "2024-06-01");

    // hook 1000: the workstation's kind and the new sequence; the sheet line as "Item"
    f->Posto("LZ1", 5);
    Script(1000,
           "DadosADO.ExecutaComando \"UPDATE cadped SET obs = '\" & Col(1) & \"/\" & Col(2) & \"/\" & "
           "Item(\"Par1\") & \"' WHERE nrped = 300\"");
    auto linha = db->ConsultaRecordset("SELECT 'LZ1'::text AS par1, 4 AS par2").ValorOuLanca();
    ModuloOS::ExecutaScriptOperacaoImportada(ctx->ctx, 555, linha);
    EXPECT_EQ(Valor("SELECT obs FROM cadped WHERE nrped = 300").toString(), "5/555/LZ1");

    Script(1002,
           "DadosADO.ExecutaComando \"UPDATE cadped SET obs = '\" & obj.NrServ & \"/\" & obj.NrPos & \"/\" & "
           "obj.NrSeq & \"/\" & Item(\"Par2\") & \"' WHERE nrped = 300\"");
    ModuloOS::ExecutaScriptSequenciaImportada(ctx->ctx, 9, 8, 30, linha);
    EXPECT_EQ(Valor("SELECT obs FROM cadped WHERE nrped = 300").toString(), "9/8/30/4");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

TEST_F(GeracaoOS, ColunasDaFormulaConferidasNoCatalogo)
{
    auto formula = [&](int codigo, const QString& osPar2) {
        f->Sql("DELETE FROM tb_formula WHERE codigo = ?", {codigo});
        f->Sql(
            "INSERT INTO tb_formula (codigo, descricao, formula, ds_resultado, ft_resultado, os_resultado,"
            " ds_par1, ft_par1, os_par1, ds_par2, ft_par2, os_par2)"
            " VALUES (?, 'Chapa', 'V1*V2', 'Peso', 'Par5', 'Quant', 'Comp', 'Par6', 'Comprimento', 'Larg', 'Par7', ?)",
            {codigo, osPar2});
    };
    formula(901, "Largura");
    auto linha = db->ConsultaRecordset("SELECT 0 AS auto, 'MP1'::text AS par1, 901 AS par2, 2.5 AS par5,"
                                       " 1200 AS par6, 300 AS par7")
                     .ValorOuLanca();
    db->RemoveAll();
    EXPECT_TRUE(ModuloOS::CopiaCamposFormula(ctx->ctx, *linha));
    ASSERT_EQ(db->Count(), 3);
    EXPECT_EQ(db->Item("quant")->Valor().toDouble(), 2.5);
    EXPECT_EQ(db->Item("comprimento")->Valor().toInt(), 1200);
    EXPECT_EQ(db->Item("largura")->Valor().toInt(), 300);

    formula(902, "largura = 0, quant");
    auto ruim = db->ConsultaRecordset("SELECT 0 AS auto, 'MP1'::text AS par1, 902 AS par2, 2.5 AS par5,"
                                      " 1200 AS par6, 300 AS par7")
                    .ValorOuLanca();
    db->RemoveAll();
    EXPECT_FALSE(ModuloOS::AplicaFormulaGrade(ctx->ctx, *ruim));
    EXPECT_EQ(
        ctx->dialogos.Textos(),
        QStringList{"A fórmula 902 grava na coluna \"largura = 0, quant\", que não existe nos materiais da O.S."});
    db->RemoveAll();

    // no formula: nothing staged
    auto sem = db->ConsultaRecordset("SELECT 0 AS auto, 'MP1'::text AS par1, NULL::integer AS par2").ValorOuLanca();
    EXPECT_TRUE(ModuloOS::CopiaCamposFormula(ctx->ctx, *sem));
    EXPECT_EQ(db->Count(), 0);
}

TEST_F(GeracaoOS, PassosFinaisDoPreenchimento)
{
    const int os = f->Ordem({{"situacao", 0}});
    const QString posto = f->Posto("PF1", 0);
    const int raiz = f->Posicao(os, 0, 4);
    const int zero = f->Posicao(os, raiz, 0);
    const int a = f->Sequencia(raiz, 10, posto, {{"tempopreparo", 20}, {"tempounitario", 3}, {"tempo", 1}});
    const int b = f->Sequencia(zero, 10, posto, {{"tempopreparo", 20}, {"tempounitario", 3}, {"tempo", 1}});
    ModuloOS::RecalculaTempoSequenciasOS(ctx->ctx, os);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(Linhas("SELECT tempo FROM cadseq WHERE auto IN (?, ?) ORDER BY auto", {a, b}), "8 1")
        << "a position of quantity 0 is skipped, the rest are updated";
    f->Sql("UPDATE cadseq SET tempounitario = 1.2345 WHERE auto = ?", {a});
    f->Sql("UPDATE cadpos SET quant = 3 WHERE auto = ?", {raiz});
    ModuloOS::RecalculaTempoSequenciasOS(ctx->ctx, os);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(Linhas("SELECT tempo FROM cadseq WHERE auto = ?", {a}), "7.901");

    ModuloOS::MontaHierarquiaPosicao(ctx->ctx, os);
    EXPECT_EQ(Linhas("SELECT hierarquia FROM cadpos WHERE nrserv = ? ORDER BY auto", {os}), "1 1.1");

    // with the option the positions are marked programmed and the order's needs refreshed; a
    // purchase-need procedure missing on the server is said once per login, and the step goes on
    Parametros({{"posicaoprogramadageraros", 1}, {"autogeraneccom", 1}, {"autogeraneccomserv", 1}});
    f->Sql("INSERT INTO cadpro (codigo, descricao, tipoproduto) VALUES ('AGX', 'Parafuso', 2)");
    f->Sql("INSERT INTO cadositem (autopos, codigo, quant, tipoproduto) VALUES (?, 'AGX', 2, '2')", {raiz});
    f->Sql("DROP FUNCTION pAtualizaNecComServNrServ");
    ModuloOS::NecComAoGerarOS(ctx->ctx, os);
    ModuloOS::NecComAoGerarOS(ctx->ctx, os);
    EXPECT_EQ(Linhas("SELECT programado FROM cadpos WHERE nrserv = ? ORDER BY auto", {os}), "1 1");
    EXPECT_EQ(Linhas("SELECT qtd::float8 FROM cadneccom WHERE nros = ?::text AND idpedcom IS NULL", {os}), "6");
    EXPECT_EQ(ctx->dialogos.Textos(),
              (QStringList{"A atualização das necessidades de compra de serviços da O.S. não está disponível nesta "
                           "instalação."}));
}

TEST_F(GeracaoOS, NumeroDaOS)
{
    const int a = ModuloOS::PegaNovoCodOS(ctx->ctx);
    const int b = ModuloOS::PegaNovoCodOS(ctx->ctx);
    EXPECT_EQ(b, a + 1);
}

} // namespace
