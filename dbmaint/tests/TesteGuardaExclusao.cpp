// The delete guard: the registry, the search in its order, the special filters and messages.
#include "core/base/ErroSistema.h"
#include "core/dados/Parametros.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/GuardaExclusao.h"
#include "testkit/SuiteBanco.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Fixture that gives every test a guard with the full registry loaded. The message boxes the guard
// raises are collected in ctx->dialogos, so a test can compare the answer with what the user would
// have seen. Tests delete the rows they insert before they end.
class GuardaExclusaoTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the guard is built from ctx, which this class
        // inherits.
        SuiteBancoAtualizado::SetUp();
        guarda = std::make_unique<GuardaExclusao>(ctx->ctx);
        guarda->CarregaRelacionamentos();
    }
    // The answer and the boxes shown for one deletion.
    QStringList Exclui(const char* tabela, const QString& codigo, int tipoCodigo, bool* existe = nullptr)
    {
        // Earlier boxes are dropped so that the check and the returned texts concern this call
        // alone, as tests call Exclui several times in a row.
        ctx->dialogos.Limpa();
        const bool r = guarda->ExisteRelacionamento(QString::fromLatin1(tabela), codigo, tipoCodigo);
        if (existe)
            *existe = r;
        // A hit must show a box and a miss must show none. An expected empty list therefore also
        // proves that no error box appeared.
        EXPECT_EQ(r, !ctx->dialogos.caixas.isEmpty());
        return ctx->dialogos.Textos();
    }
    std::unique_ptr<GuardaExclusao> guarda;
};

TEST_F(GuardaExclusaoTeste, RegistroCompletoSobreTabelasQueExistem)
{
    const auto& r = guarda->Relacionamentos();
    // ASSERT ends the test here on a wrong size, so first() and last() below never run on an empty
    // list. Adding or removing a registry entry means changing this number and perhaps the 46
    // below.
    ASSERT_EQ(r.size(), 131);
    QSet<QString> mestres;
    for (const auto& e : r) {
        // Upper case merges spellings of one table that differ only in case, so the set counts
        // distinct masters.
        mestres.insert(e.TabelaOrigem.toUpper());
        EXPECT_TRUE(db->CampoExiste(e.TabelaRelacionada, e.CampoRelacionado))
            << qPrintable(e.TabelaRelacionada + "." + e.CampoRelacionado);
    }
    EXPECT_EQ(mestres.size(), 46);
    // The two ends of the list are pinned because the order of entries decides which message a
    // deletion gets.
    EXPECT_EQ(r.first().TabelaOrigem, "CadTipoC");
    EXPECT_EQ(r.last().Descricao, "Existem solicitações de refugo ligadas a esse motivo.");
    // Nothing clears the boxes in this test, so one raised while SetUp loaded the registry fails
    // here too, with its text printed.
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(GuardaExclusaoTeste, ClienteReferenciadoPorPedidoNaoSeExclui)
{
    Sql("INSERT INTO CadCli (CodiCli, NomeCli) VALUES (15, 'REFERIDO'), (16, 'LIVRE')");
    Sql("INSERT INTO CadPedVen (Cliente) VALUES (15)");
    bool existe = false;
    // In this suite numeric codes go with type 3 and text codes such as A-10 with type 2.
    EXPECT_EQ(Exclui("CadCli", "15", 3, &existe), QStringList{"Existem pedidos de venda utilizando este cliente."});
    EXPECT_TRUE(existe);
    // These read the box left by the Exclui call above, so they must stay before the next call,
    // which clears it.
    EXPECT_EQ(ctx->dialogos.caixas.first().icone, Dialogos::Icone::Informacao);
    EXPECT_EQ(ctx->dialogos.caixas.first().botoes, Dialogos::Botoes::OK);
    // the form's table is compared without regard to case
    EXPECT_EQ(Exclui("CADCLI", "15", 3).size(), 1);
    EXPECT_TRUE(Exclui("CadCli", "16", 3, &existe).isEmpty());
    EXPECT_FALSE(existe);
    // a table with no entry, and a code that is no number where numbers are expected
    EXPECT_TRUE(Exclui("CadTabelaSemEntrada", "15", 3).isEmpty());
    // Client 15 still has an order at this point, so reading only the leading digits would produce
    // a hit. The empty result shows that the code is taken as a whole.
    EXPECT_TRUE(Exclui("CadCli", "15 or 1=1", 3).isEmpty());
    Sql("DELETE FROM CadPedVen");
    Sql("DELETE FROM CadCli WHERE CodiCli IN (15, 16)");
}

// A BI address still among a schedule's recipients stays: its recipient rows would point at nothing.
TEST_F(GuardaExclusaoTeste, EmailDoBIEmUsoNaoSeExclui)
{
    // RETURNING hands back the generated key, so the test does not depend on which numbers the
    // table gives out.
    const int usado = db->ConsultaValor("INSERT INTO CadBIEmail (Email) VALUES ('a@b.com') RETURNING IdEmail").Valor().toInt();
    const int livre = db->ConsultaValor("INSERT INTO CadBIEmail (Email) VALUES ('c@d.com') RETURNING IdEmail").Valor().toInt();
    Sql(QStringLiteral("INSERT INTO CadBIAgendaEmail (idAgenda, idEmail) VALUES (1, %1)").arg(usado));
    EXPECT_EQ(Exclui("CadBIEmail", QString::number(usado), 3), QStringList{"Existem agendamentos do BI com este E-Mail."});
    EXPECT_TRUE(Exclui("cadbiemail", QString::number(livre), 3).isEmpty());
    Sql("DELETE FROM CadBIAgendaEmail");
    Sql("DELETE FROM CadBIEmail");
}

TEST_F(GuardaExclusaoTeste, FiltrosEspeciaisEPrimeiraEntradaQueAcha)
{
    // The note cases share one column: CodCli 15 with clifo 'F' holds supplier 15 but not client
    // 15, and with 'C' it holds the client. Likewise a CadItemOrc row holds product A-10 when its
    // Tipo is 'MP' but not when it is 'PT'. The code a-10 finding A-10 shows that text codes match
    // without regard to case.
    struct Caso {
        const char* nome;
        const char* preparo;
        const char* tabela;
        const char* codigo;
        int tipo;
        const char* mensagem; // empty: no hit
    };
    // clang-format off
    const Caso casos[] = {
        {"nota de fornecedor não prende o cliente", "INSERT INTO CadNotDad (CodCli, clifo) VALUES (15, 'F')", "CadCli", "15", 3, ""},
        {"nota de fornecedor prende o fornecedor", "INSERT INTO CadNotDad (CodCli, clifo) VALUES (15, 'F')", "CadFor", "15", 3,
         "Existem notas fiscais de saída utilizando este fornecedor."},
        {"nota de cliente prende o cliente", "INSERT INTO CadNotDad (CodCli, clifo) VALUES (15, 'C')", "CadCli", "15", 3,
         "Existem notas fiscais de saída utilizando este cliente."},
        {"operação na ficha não prende o produto", "INSERT INTO CadItemOrc (Par1, Tipo) VALUES ('A-10', 'PT')", "CadPro", "A-10", 2, ""},
        {"matéria-prima na ficha prende o produto", "INSERT INTO CadItemOrc (Par1, Tipo) VALUES ('A-10', 'MP')", "CadPro", "a-10", 2,
         "Existem Fichas Técnicas utilizando este produto."},
        {"a primeira entrada que acha",
         "INSERT INTO CadMovEst (Produto) VALUES ('A-10'); INSERT INTO CadCom (Produto) VALUES ('A-10')", "CadPro", "A-10", 2,
         "Existem movimentações de estoque relacionadas a este produto."},
        {"código com apóstrofo", "INSERT INTO CadCom (Produto) VALUES ('D''AGUA 1')", "CadPro", "D'AGUA 1", 2,
         "Existem pedidos de compra utilizando este produto."},
    };
    // clang-format on
    // the products the moves and purchases point to (the keys hold them to existing products)
    Sql("INSERT INTO CadPro (Codigo) VALUES ('A-10'), ('D''AGUA 1')");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts with these four tables empty, otherwise a row from an earlier case
        // could answer in place of its own. CadPro is left alone because its products serve all
        // the cases.
        for (const char* t : {"CadNotDad", "CadItemOrc", "CadMovEst", "CadCom"})
            Sql(QStringLiteral("DELETE FROM ") + t);
        // Statements are split at a semicolon followed by a space and run one by one, so a case's
        // data must not contain that pair.
        for (const QString& comando : QString::fromUtf8(c.preparo).split(QStringLiteral("; ")))
            Sql(comando);
        const QString mensagem = QString::fromUtf8(c.mensagem);
        // The whole list is compared, not just its first text. With A-10 in both CadMovEst and
        // CadCom only the stock message may appear, so the search stops at its first hit.
        EXPECT_EQ(Exclui(c.tabela, QString::fromUtf8(c.codigo), c.tipo),
                  mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    }
    // The referring rows go before the products, whose deletion the keys would otherwise refuse.
    for (const char* t : {"CadNotDad", "CadItemOrc", "CadMovEst", "CadCom"})
        Sql(QStringLiteral("DELETE FROM ") + t);
    Sql("DELETE FROM CadPro WHERE Codigo IN ('A-10', 'D''AGUA 1')");
}

TEST_F(GuardaExclusaoTeste, CodigoDaInstalacaoEscolheAPalavraDoConvenio)
{
    // This one client is the hit in all three rounds. Only the Empresa parameter changes, and with
    // it the wording: 78 and 38 say Ramo de Atividade, 0 says Convênio.
    Sql("INSERT INTO CadCli (CodiCli, NomeCli, Convenio) VALUES (21, 'CONVENIADO', 3)");
    const struct {
        const char* empresa;
        const char* mensagem;
        // clang-format off
    } casos[] = {
        {"78", "Existem Clientes utilizando este Ramo de Atividade."},
        {"38", "Existem Clientes utilizando este Ramo de Atividade."},
        {"0", "Existem Clientes utilizando este Convênio."},
    };
    // clang-format on
    for (const auto& c : casos) {
        SCOPED_TRACE(c.empresa);
        GravaParametro(ctx->ctx, "Empresa", QString::fromLatin1(c.empresa));
        // This belongs between the write and the new guard, so that the registry is filled with
        // this round's value and not one remembered from the round before.
        EsqueceParametros();
        // The fixture's guard was filled in SetUp, before the parameter was written, so each round
        // builds and fills its own.
        GuardaExclusao g(ctx->ctx);
        g.CarregaRelacionamentos();
        ctx->dialogos.Limpa();
        EXPECT_TRUE(g.ExisteRelacionamento("CadConvenio", "3", 3));
        EXPECT_EQ(ctx->dialogos.Textos(), QStringList{QString::fromUtf8(c.mensagem)});
    }
    // an empty registry finds nothing
    GuardaExclusao vazio(ctx->ctx);
    // Client 21 still refers to 3, so the answer is false because the guard has no entries, not
    // because there are no rows.
    EXPECT_FALSE(vazio.ExisteRelacionamento("CadConvenio", "3", 3));
    Sql("DELETE FROM CadCli WHERE CodiCli = 21");
}

TEST_F(GuardaExclusaoTeste, ErroNaLeituraDentroDeTransacaoVoltaAoFormulario)
{
    GuardaExclusao g(ctx->ctx);
    g.AdicionaRelacionamento("CadTeste", "CadTabelaQueNaoExiste", "Codigo", "nunca");
    // The second entry shares the master of the first, whose table does not exist. It can only be
    // reached if the search goes on after the failed read. The hit needs a client with code 1,
    // which must already be in the database as this test inserts none.
    g.AdicionaRelacionamento("CadTeste", "CadCli", "CodiCli", "Existem clientes.");
    // outside a transaction the failed read is shown and counts as no hit
    EXPECT_TRUE(g.ExisteRelacionamento("CadTeste", "1", 3));
    // One box is for the failed read and one for the hit that follows it.
    EXPECT_EQ(ctx->dialogos.caixas.size(), 2);
    EXPECT_EQ(ctx->dialogos.caixas.last().texto, "Existem clientes.");
    // inside one it goes back to the caller
    ctx->dialogos.Limpa();
    db->BenginTrans();
    EXPECT_THROW(g.ExisteRelacionamento("CadTeste", "1", 3), ErroSistema);
    // The exception leaves the transaction open, so the caller has to end it.
    db->RollBackTrans();
}

TEST_F(GuardaExclusaoTeste, OInicioLigaORegistroAoContexto)
{
    Sql("INSERT INTO CadCli (CodiCli, NomeCli) VALUES (31, 'COM PEDIDO')");
    Sql("INSERT INTO CadPedVen (Cliente) VALUES (31)");
    {
        // The inner block sets the life of banco, and the guard belongs to it. The pointer taken
        // below must not be used after the closing brace.
        BancoDados banco(ctx->ctx);
        banco.DefineConexoes(AbreOutro(), nullptr);
        const GuardaExclusao* guarda = ctx->ctx.Servicos().Procura<GuardaExclusao>();
        // ASSERT is used because the next lines dereference the pointer. Comparing addresses shows
        // that the context offers banco's own guard and not a copy.
        ASSERT_EQ(guarda, &banco.Relacionamentos());
        EXPECT_FALSE(guarda->ExisteRelacionamento("CadCli", "31", 3)); // not filled yet
        // The same question is asked before and after the fill with the order already in place, so
        // only the fill can turn the answer from false to true.
        banco.CarregaRelacionamentos();
        EXPECT_TRUE(guarda->ExisteRelacionamento("CadCli", "31", 3));
    }
    // Destroying banco must also withdraw the guard from the context, or later lookups would get a
    // dangling pointer.
    EXPECT_FALSE(ctx->ctx.Servicos().Tem<GuardaExclusao>());
    // The context's main connection is set to the fixture's own db again before the clean-up, now
    // that banco is gone.
    ctx->ctx.DBPrincipal = db.get();
    Sql("DELETE FROM CadPedVen");
    Sql("DELETE FROM CadCli WHERE CodiCli = 31");
}

} // namespace
