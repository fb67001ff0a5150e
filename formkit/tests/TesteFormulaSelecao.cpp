// The selection-formula compiler: each formula's SQL and bound values, the refusals with their
// place, the AND-join with a template's formula, and the compiled conditions run on the test
// server against a small table.
#include "formkit/relatorios/FormulaSelecao.h"
#include "testkit/SuiteBanco.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Resolver for fields written {%name}. The name matches in any case, and the text returned goes
// into the SQL as it stands inside parentheses, so {%Dobro} > 10 becomes (cadrel.valor * 2) > ?.
// Returning nullopt makes the compiler refuse the field as unknown, which the {%Nada} row relies
// on.
std::optional<QString> Expressoes(const QString& nome)
{
    if (nome.compare(QLatin1String("Dobro"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("cadrel.valor * 2");
    return std::nullopt;
}

// One accepted formula. The SQL is compared as whole text, so spacing, parentheses and the
// lower-cased quoted names all count.
struct Caso {
    const char* formula;
    const char* sql;
    // In the order of the ? marks. QVariant compares numbers by value across numeric types, so an
    // int 1 here equals a qlonglong 1.
    QVariantList valores;
};

// Literals leave the text and become bound values; a doubled quote inside a literal counts as one.
// In a like pattern * turns into % and ? into _, while a typed % or _ gets a backslash: ab*c?%_ is
// bound as ab%c_\%\_. An empty list compiles to IN (NULL), which is true for no row, and a blank
// formula is accepted with empty SQL.
TEST(FormulaSelecao, CompilaParaSqlComValoresLigados)
{
    // clang-format off
    const Caso casos[] = {
        {"{CadPed.Situacao} = 1", R"("cadped"."situacao" = ?)", {qlonglong(1)}},
        {"{CadPed.Situacao}<>-2", R"("cadped"."situacao" <> ?)", {qlonglong(-2)}},
        {"{Data} >= 2.5", R"("data" >= ?)", {2.5}},
        {"{A.B} = \"x' or 1=1 --\"", R"("a"."b" = ?)", {QStringLiteral("x' or 1=1 --")}},
        {"{A.B} = 'it''s'", R"("a"."b" = ?)", {QStringLiteral("it's")}},
        {"{A.B} = \"di\"\"z\"", R"("a"."b" = ?)", {QStringLiteral("di\"z")}},
        {"{A.B} = true or {A.C} = FALSE", R"("a"."b" = ? OR "a"."c" = ?)", {1, 0}},
        {"{A.D} >= Date(2024,2,29)", R"("a"."d" >= ?)", {QDate(2024, 2, 29)}},
        {"{A.D} <= DateTime(2024,12,31,23,59,59)", R"("a"."d" <= ?)",
         {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))}},
        {"{tbTemp.Tipo} in [\"4\",\"5\"] And {tbTemp.N} = 7",
         R"("tbtemp"."tipo" IN (?, ?) AND "tbtemp"."n" = ?)", {QStringLiteral("4"), QStringLiteral("5"), qlonglong(7)}},
        {"{A.B} in []", R"("a"."b" IN (NULL))", {}},
        {"{A.B} like \"ab*c?%_\"", R"("a"."b" LIKE ?)", {QStringLiteral("ab%c_\\%\\_")}},
        {"{A.B} LIKE ['x*', 'y*']", R"(("a"."b" LIKE ? OR "a"."b" LIKE ?))", {QStringLiteral("x%"), QStringLiteral("y%")}},
        {"IsNull({CadPos.NrServ}) AND {CadPos.Auto} > 0", R"("cadpos"."nrserv" IS NULL AND "cadpos"."auto" > ?)",
         {qlonglong(0)}},
        {"not ({A.B} = 1 OR {A.C} = 2) and NOT {A.Ativo}", R"(NOT ("a"."b" = ? OR "a"."c" = ?) AND NOT ("a"."ativo" <> 0))",
         {qlonglong(1), qlonglong(2)}},
        {"{%Dobro} > 10", R"((cadrel.valor * 2) > ?)", {qlonglong(10)}},
        {"{A.B} = {A.C}", R"("a"."b" = "a"."c")", {}},
        {"true", "TRUE", {}},
        {"   ", "", {}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formula);
        const FormulaSelecao::Resultado r = FormulaSelecao::Compila(QString::fromUtf8(c.formula), &Expressoes);
        // ASSERT leaves the test at the first refused formula, so the rows after it do not run;
        // the two EXPECTs below let the loop go on.
        ASSERT_TRUE(r.Ok) << r.Erro.toStdString();
        EXPECT_EQ(r.Sql.toStdString(), c.sql);
        EXPECT_EQ(r.Valores, c.valores);
    }
}

// The place is where the faulty piece starts, not where the compiler gave up. In {A.B} = 'x the
// opening quote is character 9, so the answer is 9. An impossible date points at the word Date,
// but a DateTime short of arguments points at the parenthesis found where a comma was due,
// character 26.
TEST(FormulaSelecao, RecusaOQueNaoEDaLinguagemNomeandoOLugar)
{
    struct Recusa {
        const char* formula;
        // Counted from 1. A formula that stops too early gets the place just past its end: {A.B} =
        // has 7 characters and reports 8.
        int posicao;
        // Only a part of the message. It holds accented UTF-8 text, hence the fromUtf8 in the
        // comparison.
        const char* trecho;
    };
    // clang-format off
    const Recusa casos[] = {
        {"{A.B} = 'x", 9, "texto sem as aspas de fechamento"},
        {"{A.B} = \"x' or 1=1 --", 9, "texto sem as aspas de fechamento"},
        {"Shell(\"rm\") = 1", 1, "função ou palavra desconhecida: Shell"},
        {"{A.B} = 1; DROP TABLE cadrel", 10, "caractere inesperado \";\""},
        {"{A.B} = 1 -- comentário", 11, "caractere inesperado \"-\""},
        {"{A.B'} = 1", 1, "nome de campo inválido"},
        {"{A.B.C.D} = 1", 1, "nome de campo inválido"},
        {"{A.B = 1", 1, "campo sem a chave de fechamento"},
        {"{%Nada} = 1", 1, "campo de expressão SQL desconhecido: {%Nada}"},
        {"{%x;y} = 1", 1, "nome de campo de expressão SQL inválido"},
        {"({A.B} = 1", 11, "esperado \")\""},
        {"{A.B} =", 8, "a fórmula termina"},
        {"{A.B} = 1 {A.C}", 11, "texto inesperado"},
        {"1", 1, "um valor sozinho não é uma condição"},
        {"{A.D} = Date(2024,2,30)", 9, "data inválida"},
        {"{A.D} = DateTime(2024,1,1)", 26, "esperado \",\""},
        {"{A.B} like 5", 12, "like aceita só um texto"},
        {"{A.B} in [{A.C}]", 11, "esperado um valor da lista"},
        {"IsNull(1)", 8, "IsNull aceita só um campo"},
        {"{A.B} = 12abc", 11, "depois do número"},
    };
    // clang-format on
    for (const Recusa& c : casos) {
        SCOPED_TRACE(c.formula);
        const FormulaSelecao::Resultado r = FormulaSelecao::Compila(QString::fromUtf8(c.formula), &Expressoes);
        ASSERT_FALSE(r.Ok) << r.Sql.toStdString();
        // A refusal leaves no half-built SQL behind. Empty SQL alone does not mean refusal, since
        // a blank formula gives it too; Ok is what tells them apart.
        EXPECT_TRUE(r.Sql.isEmpty());
        EXPECT_EQ(r.Posicao, c.posicao);
        EXPECT_TRUE(r.Erro.startsWith(QStringLiteral("Fórmula de seleção inválida na posição %1: ").arg(c.posicao)))
            << r.Erro.toStdString();
        EXPECT_TRUE(r.Erro.contains(QString::fromUtf8(c.trecho))) << r.Erro.toStdString();
    }
}

// Covers a long list, the join of two formulas in both forms, and the ceiling on bound values.
TEST(FormulaSelecao, ListaDeMilharesDeItensEAJuncaoComOModelo)
{
    QString lista;
    for (int i = 1; i <= 5000; ++i)
        lista += (i > 1 ? QStringLiteral(",") : QString()) + QString::number(i);
    const FormulaSelecao::Resultado r = FormulaSelecao::CompilaJuntas(
        QStringLiteral("{A.S} = 1"), QStringLiteral("{A.Id} in [") + lista + QLatin1Char(']'));
    ASSERT_TRUE(r.Ok) << r.Erro.toStdString();
    // One value from the first formula plus 5000 from the list. The marks are positional, so their
    // count has to agree with the values, and the first formula's value has to come first.
    EXPECT_EQ(r.Valores.size(), 5001);
    EXPECT_EQ(r.Sql.count(QLatin1Char('?')), 5001);
    // With both sides present each is wrapped in parentheses, so an OR inside one cannot take in
    // the other. The last parenthesis of the literal closes the raw string; the expected prefix
    // ends at the second mark.
    EXPECT_TRUE(r.Sql.startsWith(QStringLiteral(R"(("a"."s" = ?) AND ("a"."id" IN (?, ?)")));
    EXPECT_EQ(r.Valores.first(), qlonglong(1));
    EXPECT_EQ(r.Valores.last(), qlonglong(5000));

    // Either side may be blank; an error says whose formula holds it.
    EXPECT_EQ(FormulaSelecao::CompilaJuntas(QString(), QStringLiteral("{A.S} = 2")).Sql,
              QStringLiteral(R"("a"."s" = ?)"));
    EXPECT_EQ(FormulaSelecao::CompilaJuntas(QStringLiteral("{A.S} = 2"), QString()).Sql,
              QStringLiteral(R"("a"."s" = ?)"));
    const FormulaSelecao::Resultado e = FormulaSelecao::CompilaJuntas(QStringLiteral("{A.S} = 2"),
                                                                      QStringLiteral("x()"));
    EXPECT_FALSE(e.Ok);
    // The position counts within the requested formula itself, not within the two joined.
    EXPECT_TRUE(e.Erro.startsWith(QStringLiteral("Na fórmula pedida: Fórmula de seleção inválida na posição 1")))
        << e.Erro.toStdString();

    // Too many values for one statement are refused, not sent.
    QString enorme;
    // The <= gives kMaximoValores + 1 items, the smallest list that is over the limit.
    for (int i = 0; i <= FormulaSelecao::kMaximoValores; ++i)
        enorme += QStringLiteral("1,");
    // Drops the last comma, so the list is well formed and only its size can cause the refusal.
    enorme.chop(1);
    const FormulaSelecao::Resultado g = FormulaSelecao::Compila(QStringLiteral("{A.Id} in [") + enorme
                                                                + QLatin1Char(']'));
    EXPECT_FALSE(g.Ok);
    EXPECT_TRUE(g.Erro.contains(QStringLiteral("valores demais"))) << g.Erro.toStdString();

    // JuntaTexto joins the formulas as text, before compiling. A side of nothing but spaces counts
    // as blank and adds no AND.
    EXPECT_EQ(FormulaSelecao::JuntaTexto(QStringLiteral("  "), QStringLiteral("{A.S} = 1")),
              QStringLiteral("{A.S} = 1"));
    EXPECT_EQ(FormulaSelecao::JuntaTexto(QStringLiteral("{B.T} = 2"), QStringLiteral("{A.S} = 1")),
              QStringLiteral("{B.T} = 2 AND {A.S} = 1"));
}

// Runs compiled conditions against a cadrel table that is built again for each test.
class FormulaNoServidor : public testkit::SuiteBanco {
protected:
    void SetUp() override
    {
        SuiteBanco::SetUp();
        Sql("DROP TABLE IF EXISTS cadrel");
        // Unquoted names are stored in lower case, which is what the compiler's quoted lower-case
        // names need to match. The column order is a reserved word, so it has to be quoted here
        // and in the queries.
        Sql("CREATE TABLE cadrel (id integer PRIMARY KEY, nome citext, valor numeric(19,4), "
            "data timestamp(3), ativo smallint, \"order\" integer)");
        // Each row serves some case: 2 has a literal % and the last second of 29 February, 3 has
        // NULLs that comparisons must skip, 4 has a quote and SQL text in its name.
        Sql("INSERT INTO cadrel VALUES "
            "(1, 'Parafuso', 10, '2024-01-10 08:00', 1, 5), "
            "(2, 'parafuso 50%', 25.5, '2024-02-29 23:59:59', 0, 6), "
            "(3, 'Porca', NULL, NULL, 1, 7), "
            "(4, 'x'' or 1=1 --', 3, '2024-03-01', 0, 8)");
    }

    // Compiles the formula, runs it as the WHERE and returns the ids in ascending order. The SQL
    // follows WHERE directly, so the formula must not be blank; "true" selects the whole table.
    std::vector<int> Ids(const QString& formula)
    {
        const FormulaSelecao::Resultado r = FormulaSelecao::Compila(
            formula, [](const QString& nome) -> std::optional<QString> {
                if (nome.compare(QLatin1String("Dobro"), Qt::CaseInsensitive) == 0)
                    return QStringLiteral("cadrel.valor * 2");
                return std::nullopt;
            });
        // ASSERT cannot be used in a function that returns a value, so a refusal is recorded here
        // and the query still runs.
        EXPECT_TRUE(r.Ok) << r.Erro.toStdString();
        const auto rs = db->ConsultaArray(
            QStringLiteral("SELECT id FROM CadRel WHERE ") + r.Sql + QStringLiteral(" ORDER BY id"), r.Valores, false);
        EXPECT_TRUE(rs.Ok()) << r.Sql.toStdString();
        std::vector<int> ids;
        // The outer index is the column and the inner one the row, so at(0) holds the id of every
        // row found. A result without rows may be an empty list, hence the test before at(0).
        if (!rs.Valor().isEmpty())
            for (const QVariant& v : rs.Valor().at(0))
                ids.push_back(v.toInt());
        return ids;
    }
};

// Worked from the rows: {%Dobro} >= 20 sees 20, 51, NULL and 6 and keeps 1 and 2. The negated case
// keeps the rows with ativo 0, 2 and 4, and both have a valor.
TEST_F(FormulaNoServidor, CondicoesCompiladasSelecionamAsLinhasCertas)
{
    using V = std::vector<int>;
    struct Linha {
        const char* formula;
        // In ascending order, as Ids returns them.
        V ids;
    };
    // clang-format off
    const Linha casos[] = {
        {"{CadRel.Id} = 2", V{2}},
        {"{CadRel.Nome} = \"PORCA\"", V{3}},                       // citext ignores case
        {"{CadRel.Nome} = \"x' or 1=1 --\"", V{4}},                // bound, matches only itself
        {"{CadRel.Nome} like 'PARA*'", V{1, 2}},
        {"{CadRel.Nome} like '*50%'", V{2}},                       // % is a character, not a wildcard
        {"{CadRel.Nome} like 'P?rca'", V{3}},
        {"{CadRel.Id} in [1, 3, 99]", V{1, 3}},
        {"{CadRel.Id} in []", V{}},
        {"{CadRel.Valor} > 5.5 and {CadRel.Valor} < 30", V{1, 2}},
        {"{CadRel.Data} >= Date(2024,2,29) AND {CadRel.Data} <= DateTime(2024,2,29,23,59,59)", V{2}},
        {"IsNull({CadRel.Data}) or {CadRel.Ativo} = false", V{2, 3, 4}},
        {"{CadRel.Ativo}", V{1, 3}},
        {"not {CadRel.Ativo} AND NOT IsNull({CadRel.Valor})", V{2, 4}},
        {"{%Dobro} >= 20", V{1, 2}},
        {"{CadRel.Order} = 7", V{3}},                              // a field named like a keyword
        {"true", V{1, 2, 3, 4}},
    };
    // clang-format on
    for (const Linha& c : casos) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(Ids(QString::fromUtf8(c.formula)), c.ids);
    }
    // The table is still whole after the hostile text ran.
    EXPECT_EQ(Ids(QStringLiteral("true")).size(), 4u);
}

} // namespace
