// Quote revisions and duplicates, and the value operations over the open lines, worked by hand.
#include "SuiteOrcamento.h"

#include "commercial/orcamentos/ModuloOrcamento.h"

namespace {

using namespace ModuloOrcamento;

// Runs the operations that rewrite a whole quote and compares its lines as one text in item order.
class ValoresOrcamento : public SuiteOrcamento {
protected:
    // The base SetUp runs before ctx is used. The name ANA is what the revision test expects in
    // criadopor.
    void SetUp() override
    {
        SuiteOrcamento::SetUp();
        ctx->ctx.NomeUsuario = QStringLiteral("ANA");
    }
    // Reads the lines of all quotes, so callers start from an emptied table or keep a single
    // quote. The expression must yield text for string_agg, which also drops NULLs; a caller that
    // wants them counted uses coalesce.
    QString Linhas(const char* expressao)
    {
        return Texto(QStringLiteral("SELECT string_agg(%1, ' ' ORDER BY item, auto) FROM cadorctezitem")
                         .arg(QLatin1String(expressao)));
    }
};

// A revision keeps the quote number and copies the lines as they are. A duplicate gets a new
// number and starts afresh. Both either complete or leave nothing behind.
TEST_F(ValoresOrcamento, RevisoesEDuplicatas)
{
    // Quote 15 with revisions 0..3 (3 current) and quote 42, the highest number.
    int rev2 = 0;
    for (int r = 0; r <= 3; ++r) {
        const int k = Orcamento(
            QStringLiteral("orcamento=15 revisao=%1 atual=%2 situacao=6").arg(r).arg(r == 3 ? 1 : 0));
        // The source is an old revision, so the new number has to be the highest plus one, 4, and
        // not 2 + 1, which is taken.
        if (r == 2)
            rev2 = k;
    }
    Orcamento("orcamento=42");
    // An apostrophe, an accent and trailing spaces must survive the copy. They are set by SQL
    // because the "column=value" texts are separated by spaces.
    Sql("UPDATE cadorctez SET descricao = 'D''Ávila  ' WHERE orcamento = 15");
    Linha(rev2, "descricao='AVILA' qtd=10 qtdemaberto=6 qtdperdida=4 idmotivo=1 vlrvenda=12.5");
    Linha(rev2, "descricao='OUTRA' qtd=2 qtdemaberto=2");
    Sql("UPDATE cadorctezitem SET descricao = 'D''Ávila  ' WHERE descricao = 'AVILA'");

    const int revisao = GeraRevisaoOrcTez(ctx->ctx, rev2, 15, QStringLiteral("nova"), 1);
    ASSERT_GT(revisao, 0);
    // Revision 3 gives up the current mark to 4, though the copy was made from 2: exactly one
    // revision is current.
    EXPECT_EQ(Texto("SELECT string_agg(revisao || ':' || atual, ' ' ORDER BY revisao) FROM cadorctez"
                    " WHERE orcamento = 15"),
              "0:0 1:0 2:0 3:0 4:1");
    EXPECT_EQ(Texto(QStringLiteral("SELECT concat_ws('/', situacao, obsrevisao, criadopor, descricao = 'D''Ávila  ')"
                                   " FROM cadorctez WHERE auto = %1")
                        .arg(revisao)),
              "1/nova/ANA/t");
    // The lines as they were: lost stays lost, the text unchanged, in their order.
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(concat_ws('/', item, '[' || descricao || ']', qtdemaberto,"
                                   " qtdperdida, idmotivo, vlrvenda::float8), ' ' ORDER BY auto) FROM cadorctezitem"
                                   " WHERE autoorctez = %1")
                        .arg(revisao)),
              "1/[D'Ávila  ]/6/4/1/12.5 2/[OUTRA]/2/0/0");

    // Next number after 42, revision 0, issued today and without a revision note. The 4 lost units
    // are open again, 10 of 10, and the reason for the loss is gone.
    const int copia = DuplicaOrcamento(ctx->ctx, rev2);
    ASSERT_GT(copia, 0);
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT concat_ws('/', orcamento, revisao, atual, situacao, dataemissao = current_date,"
                             " coalesce(obsrevisao, '<>')) FROM cadorctez WHERE auto = %1")
                  .arg(copia)),
        "43/0/1/1/t/<>");
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(concat_ws('/', qtd, qtdemaberto, qtdperdida,"
                                   " coalesce(idmotivo::text, '<>')), ' ' ORDER BY item) FROM cadorctezitem"
                                   " WHERE autoorctez = %1")
                        .arg(copia)),
              "10/10/0/<> 2/2/0/<>");

    // A failure while the lines are copied leaves the revisions as they were.
    Sql("CREATE FUNCTION recusa_copia() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " IF NEW.descricao = 'OUTRA' THEN RAISE EXCEPTION 'recusado'; END IF; RETURN NEW; END $$;"
        " CREATE TRIGGER trg_recusa_copia BEFORE INSERT ON cadorctezitem FOR EACH ROW EXECUTE FUNCTION recusa_copia()");
    // The trigger refuses just the line 'OUTRA', so the copy fails after its header was written.
    // Revision 4 must still be there as the current one.
    EXPECT_EQ(GeraRevisaoOrcTez(ctx->ctx, revisao, 15, QStringLiteral("falha"), 1), 0);
    EXPECT_EQ(Texto("SELECT string_agg(revisao || ':' || atual, ' ' ORDER BY revisao) FROM cadorctez"
                    " WHERE orcamento = 15"),
              "0:0 1:0 2:0 3:0 4:1");
    EXPECT_EQ(DuplicaOrcamento(ctx->ctx, revisao), 0);
    // Without undoing the header, the failed duplicate would leave a quote 44.
    EXPECT_EQ(Texto("SELECT max(orcamento) FROM cadorctez"), "43");
    Sql("DROP TRIGGER trg_recusa_copia ON cadorctezitem; DROP FUNCTION recusa_copia()");
    // The trigger is gone by now, so the 0 comes from the missing source quote.
    EXPECT_EQ(CopiaOrcamento(ctx->ctx, 99999, true, 1), 0);
}

// Fits the two margins to the real one at the kept price. The programmed margin is used first, and
// negotiation takes the rest: 23 becomes 20 and 3, 30 becomes 20 and 10. A margin of 12 is below
// the programmed 20, so it becomes 12 and 0.
TEST_F(ValoresOrcamento, MantemValorVenda)
{
    struct Caso {
        double prog, neg, margem;
        const char* depois; // programmed/negotiation
    };
    // clang-format off
    const Caso casos[] = {
        {20, 5, 23, "20/3"},
        {20, 5, 12, "12/0"},
        {20, 5, 30, "20/10"},
        {20, 5, 25, "20/5"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        Esvazia("cadorctezitem, cadorctez", true);
        const int orc = Orcamento();
        Linha(orc,
              QStringLiteral("qtd=1 qtdemaberto=1 custo=10 vlrvenda=20 permargemprog=%1 pernegociacao=%2 margem=%3")
                  .arg(c.prog)
                  .arg(c.neg)
                  .arg(c.margem));
        // Its margin of 1 would give 1/0, but without open quantity the line keeps 20/5.
        Linha(orc, "qtd=1 qtdemaberto=0 qtdaprovada=1 custo=10 vlrvenda=20 permargemprog=20 pernegociacao=5 margem=1");
        MantemValorVenda(ctx->ctx, orc);
        EXPECT_EQ(Linhas("permargemprog || '/' || pernegociacao"), QString::fromUtf8(c.depois) + " 20/5") << c.margem;
        EXPECT_EQ(Linhas("vlrvenda::float8::text"), "20 20") << c.margem;
    }
}

// Scales the open prices to a total or by a discount, rounding each price. For 1000 over 3 * 100 +
// 200 = 500 the factor is 2. For 100 over 99.99 the price 33.3333 rounds back to 33.33, so the
// total stays 99.99. When the lines add up to zero there is no factor, and the prices stay 0.
TEST_F(ValoresOrcamento, TotalEDesconto)
{
    struct Caso {
        const char* nome;
        const char* linhas; // qty x price of each open line
        bool desconto;
        double valor;
        const char* precos;
    };
    // clang-format off
    const Caso casos[] = {
        {"total 1000",        "3x100 1x200",   false, 1000,  "200 400"},
        {"total 100",         "3x33.33",       false, 100,   "33.33"},
        {"total sem aberto",  "2x0 1x0",       false, 500,   "0 0"},
        {"desconto 10",       "1x33.33 1x66.67", true, 10,   "30 60"},
        {"desconto 0",        "1x33.33 1x66.67", true, 0,    "33.33 66.67"},
        {"desconto 100",      "1x33.33 1x66.67", true, 100,  "0 0"},
        {"desconto 100,5",    "1x33.33 1x66.67", true, 100.5, "33.33 66.67"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        Esvazia("cadorctezitem, cadorctez", true);
        const int orc = Orcamento();
        for (const QString& l : QString::fromUtf8(c.linhas).split(' '))
            Linha(orc,
                  QStringLiteral("qtd=%1 qtdemaberto=%1 custo=1 vlrvenda=%2")
                      .arg(l.section('x', 0, 0), l.section('x', 1)));
        // A line without open quantity keeps its price.
        Linha(orc, "qtd=1 qtdemaberto=0 qtdaprovada=1 vlrvenda=77");
        // Both ends of 0 to 100 are accepted; 100.5 returns false and changes no price. For 10 %,
        // 33.33 * 0.9 = 29.997 is stored as 30.
        if (c.desconto)
            EXPECT_EQ(AplicaDesconto(ctx->ctx, orc, c.valor), c.valor >= 0 && c.valor <= 100) << c.nome;
        else
            DefineValorTotal(ctx->ctx, orc, c.valor);
        EXPECT_EQ(Linhas("vlrvenda::float8::text"), QString::fromUtf8(c.precos) + " 77") << c.nome;
    }
}

// Only open lines count for the minimum margin, so C with margin 1 is not reported, and B passes
// with 12 against 10.
TEST_F(ValoresOrcamento, MargemMinimaECalculo)
{
    const int orc = Orcamento("usarmargemminima=1 margemminima=10");
    Linha(orc, "desenho='A' qtd=1 qtdemaberto=1 custo=0 margem=0");
    Linha(orc, "desenho='B' qtd=1 qtdemaberto=1 custo=10 margem=12");
    Linha(orc, "desenho='C' qtd=1 qtdemaberto=0 qtdaprovada=1 custo=10 margem=1");
    EXPECT_FALSE(ValidaMargemMinima(ctx->ctx, orc));
    EXPECT_EQ(
        ctx->dialogos.Textos(),
        QStringList{"Não é permitido itens com margem inferior a 10\nos seguintes itens estão com margem inferior:\n"
                    "1 - Desenho : A, Margem: 0\n"});
    semente->ParametrosTez({{"ValidaMargemIgCustoZero", 1}});
    // With the parameter on, the zero-cost line A is left out of the check, and no other open line
    // is below 10.
    EXPECT_TRUE(ValidaMargemMinima(ctx->ctx, orc));

    // Prices from the margins; a line whose charges reach 100 % keeps every line as it was.
    Sql("UPDATE cadorctezitem SET permargemprog = 20, custo = 80");
    // A comes before B and could be priced, so the zeros expected below prove that nothing is
    // written until every line has passed.
    Sql("UPDATE cadorctezitem SET pericms = 100 WHERE desenho = 'B'");
    // Drops the message of the margin check, so that only the refusal is compared.
    ctx->dialogos.caixas.clear();
    EXPECT_FALSE(CalculaVlrVendaOrcamento(ctx->ctx, orc));
    EXPECT_EQ(Linhas("coalesce(vlrvenda, 0)::float8::text"), "0 0 0");
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{"A soma dos impostos e encargos do item 2 deve ser menor que 100%."});
    Sql("UPDATE cadorctezitem SET pericms = 0");
    EXPECT_TRUE(CalculaVlrVendaOrcamento(ctx->ctx, orc));
    // The two open lines get 80 / (1 - 0.20) = 100 and margin 20. C has the same cost and margins
    // but nothing open, so it stays without a price and with its margin of 1.
    EXPECT_EQ(Linhas("coalesce(vlrvenda, 0)::float8 || '/' || margem"), "100/20 100/20 0/1");
}

} // namespace
