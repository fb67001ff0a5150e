// The position support routines: numbers, images, workstation kinds, the product above, the
// deletion log, quantities down the tree.
#include "ApoioTesteOS.h"
#include "serviceorders/modulo/ModuloOS.h"

namespace {

using PosicaoOS = SuiteModuloOS;

// Only blank values are filled, and both the NULL in 1.2 and the two spaces in 1.1.1 count as
// blank. The highest number in use is 2, since "A" is not a number, so the blanks get 3 and 4 in
// hierarchy order: 1.1.1 before 1.2, although 1.2 was created first.
TEST_F(PosicaoOS, NumeraAcabadasContinuaDoMaiorNumero)
{
    const int os = f->Ordem();
    const auto pos = [&](const char* hierarquia, const QVariant& acabada) {
        return f->Posicao(os, 0, 1, {{"hierarquia", hierarquia}, {"acabada", acabada}});
    };
    pos("1", "1");
    const int b = pos("1.2", QVariant());
    pos("1.1", "2");
    pos("1.3", "A");
    const int a = pos("1.1.1", "  ");
    ModuloOS::NumeraAcabadas(ctx->ctx, os);
    EXPECT_EQ(Linhas("SELECT acabada FROM cadpos WHERE auto IN (?, ?) ORDER BY hierarquia", {a, b}), "3 4");
    EXPECT_EQ(Linhas("SELECT acabada FROM cadpos WHERE nrserv = ? ORDER BY hierarquia", {os}), "1 2 3 4 A");

    const int outra = f->Ordem();
    f->Posicao(outra, 0, 1, {{"hierarquia", "1"}});
    ModuloOS::NumeraAcabadas(ctx->ctx, outra);
    EXPECT_EQ(Linhas("SELECT acabada FROM cadpos WHERE nrserv = ?", {outra}), "1") << "the first one is 1";
    // ModuloOS routines can report a failed statement in a dialog instead of throwing, so the
    // recorded dialogs have to be checked as well as the rows.
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

TEST_F(PosicaoOS, ImagemDaPosicao)
{
    struct Caso {
        bool topo, materialCliente, servico;
        int imagem;
    };
    // The table follows a sum: 1, plus 1 when not at the top, plus 2 for a service, plus 4 for
    // customer material. A lower position with both flags is 1 + 1 + 2 + 4 = 8.
    const Caso casos[] = {{true, false, false, 1}, {false, false, false, 2}, {true, false, true, 3},
                          {false, false, true, 4}, {true, true, false, 5},   {false, true, false, 6},
                          {true, true, true, 7},   {false, true, true, 8}};
    for (const Caso& c : casos)
        EXPECT_EQ(ModuloOS::RetornaImagemPosicao(c.topo, c.materialCliente, c.servico), c.imagem) << c.imagem;
}

TEST_F(PosicaoOS, TipoDoGrupoDoPostoETempoPorPeca)
{
    f->Posto("EXP1", 2);
    f->Posto("LAS1", 5);
    EXPECT_EQ(ModuloOS::RetornaTipoGrupoPosto(ctx->ctx, "LAS1"), 5);
    EXPECT_EQ(ModuloOS::RetornaTipoGrupoPosto(ctx->ctx, "NAOHA"), 0) << "a workstation not registered is \"Outros\"";
    // Registered as EXP1 and asked for as exp1: the lookup must ignore case. Kind 2 is the one
    // that answers true here, kind 5 answers false.
    EXPECT_TRUE(ModuloOS::PostoExpedicao(ctx->ctx, "exp1"));
    EXPECT_FALSE(ModuloOS::VerificaPostoExpedicao(ctx->ctx, "LAS1"));
    // The first value is spread over the third and the second is added per piece: 20 / 4 + 3 = 8.
    EXPECT_DOUBLE_EQ(ModuloOS::CalculaTempoPorPeca(20, 3, 4), 8);
}

TEST_F(PosicaoOS, ProdutoNumaPosicaoAcima)
{
    const int os = f->Ordem();
    // The blanks around the code are stored on purpose, so the comparison has to trim the stored
    // side too.
    const int avo = f->Posicao(os, 0, 1, {{"codpro", " ABC-1 "}});
    const int pai = f->Posicao(os, avo, 1, {{"codpro", "XYZ"}});
    EXPECT_TRUE(ModuloOS::ProdutoEmPosicaoAcima(ctx->ctx, pai, "abc-1")) << "the grandparent, case and blanks aside";
    // XYZ is the product of pai itself: the search begins at the position given, not at its
    // parent.
    EXPECT_TRUE(ModuloOS::VerificaReferenciaCircular(ctx->ctx, pai, "xyz "));
    EXPECT_FALSE(ModuloOS::ProdutoEmPosicaoAcima(ctx->ctx, pai, "OUTRO"));
    // Key 0 stands for no position, as in the parent argument of a top position, and must end the
    // search with false.
    EXPECT_FALSE(ModuloOS::ProdutoEmPosicaoAcima(ctx->ctx, 0, "abc-1"));
}

TEST_F(PosicaoOS, LogDeExclusaoDaPosicao)
{
    // The log row takes its user from the context, hence the 3 in the expected text.
    ctx->ctx.IdUsuario = 3;
    const int os = f->Ordem();
    const int p = f->Posicao(os, 0, 1, {{"hierarquia", "01.02"}});
    ModuloOS::GravaLogExclusaoPosicao(ctx->ctx, os, p, "FrmPos - Posicao");
    // The join needs both the header row and its detail row. The old value joins the position's
    // key and its hierarchy, and the new value is the word for the deletion.
    EXPECT_EQ(Linhas("SELECT a.ref, a.tela, a.usuario, a.aplicativo, a.data IS NOT NULL, d.campo, d.valant, d.valpos"
                     " FROM cadalt a JOIN cadaltdad d ON d.codalt = a.codigo WHERE a.ref = ?",
                     {QString::number(os)}),
              QStringLiteral("%1/FrmPos - Posicao/3/1/true/NrServ/%2 - 01.02/Exclusão").arg(os).arg(p));
}

TEST_F(PosicaoOS, QuantidadesEProdutosDeServico)
{
    const int os = f->Ordem();
    const int raiz = f->Posicao(os, 0, 2, {{"qtdunit", 2}, {"hierarquia", "1"}});
    const int filho = f->Posicao(os, raiz, 1, {{"qtdunit", 3}, {"hierarquia", "1.1"}});
    ModuloOS::AtualizaQuantidadePosicao(ctx->ctx, raiz);
    // The child was created with quantity 1. Its new quantity is the root's 2 times its own 3 per
    // unit, so 6.
    EXPECT_EQ(Valor("SELECT quant FROM cadpos WHERE auto = ?", {filho}).toDouble(), 6);

    // a treated position without product gets its semi-finished product, its outside-service
    // step the service product of the treatment
    f->Sql("UPDATE cadpos SET temtratamento = 1 WHERE nrserv = ?", {os});
    f->Sequencia(filho, 10, f->Posto("TT1", 3), {{"codtrat", 1}, {"custo", 10}});
    ModuloOS::AtualizaCodProSemiOS(ctx->ctx, os);
    ModuloOS::AtualizaDesenhoProdutoServico(ctx->ctx, filho);
    // The inner joins return no row if either product is missing, so this also checks that both
    // were created and linked. In the service product, codserv 1 comes from codtrat and avista 10
    // from the step's custo.
    EXPECT_EQ(Linhas("SELECT pp.tipoproduto, ps.tipoproduto, ps.codserv, ps.avista FROM cadpos p"
                     " JOIN cadseq s ON s.posicao = p.auto JOIN cadpro pp ON pp.codigo = p.codpro"
                     " JOIN cadpro ps ON ps.codigo = s.codproserv WHERE p.auto = ?",
                     {filho}),
              "11/9/1/10");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

} // namespace
