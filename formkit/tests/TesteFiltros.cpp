// The filter builders: the texts they build and, run on the real server, the rows they pick;
// values that hold quotes, separators, backslashes or SQL stay values.
#include "formkit/ModuloTextBox.h"
#include "testkit/SuiteBanco.h"

#include <set>

namespace {

using namespace ModuloTextBox;

class Filtros : public testkit::SuiteBanco {
protected:
    void SetUp() override
    {
        SuiteBanco::SetUp();
        Sql("DROP TABLE IF EXISTS tb_filtro");
        Sql("CREATE TABLE tb_filtro (Cod numeric(18,4), Nome text, Data timestamp(3))");
        // clang-format off
        Sql("INSERT INTO tb_filtro VALUES "
            "(1, 'ab', '2024-03-01'), (2, 'cd', '2024-03-15 10:30'), (3, 'O''Brien', '2024-03-31'), "
            "(5, 'c:\\x', '2024-04-01'), (7, 'a;--b', '1899-12-31'), (1234.5, '50%', NULL), "
            "(0.1, 'x'';DROP TABLE tb_filtro;--', NULL), (-5, '\"aspas\"', NULL)");
        // clang-format on
    }
    // The codes of the rows the condition picks.
    std::set<double> Codigos(const QString& condicao)
    {
        const auto r = db->ConsultaArray("SELECT Cod FROM tb_filtro WHERE " + condicao, {}, false);
        EXPECT_TRUE(r.Ok()) << condicao.left(300).toStdString();
        std::set<double> codigos;
        // One column: its values, row by row.
        for (const QVariant& v : r.Valor().value(0))
            codigos.insert(v.toDouble());
        return codigos;
    }
    QString L(const QString& v) { return db->LiteralTexto(v); }
};

TEST_F(Filtros, TextoPegaOsValoresComoDigitados)
{
    const std::set<double> todos{1, 2, 3, 5, 7, 1234.5, 0.1, -5};
    struct Caso {
        const char* filtro;
        bool depois, antes;
        std::set<double> codigos;
        // clang-format off
    } casos[] = {
        {"ab", false, false, {1}},
        {"<>ab;cd", false, false, {3, 5, 7, 1234.5, 0.1, -5}},
        {"<>ab", false, false, {2, 3, 5, 7, 1234.5, 0.1, -5}},
        {"O'Brien", false, false, {3}},
        {"c:\\x", false, false, {5}},                  // a backslash is itself
        {"c:\\", true, false, {5}},                    // also at the end of the pattern
        {"\"aspas\"", false, false, {-5}},
        {"b", false, true, {1, 7}},
        {"a", true, false, {1, 7}},
        {"50%", false, false, {1234.5}},               // the user's own wildcard works
        {"a;--b", false, false, {}},                   // ";" separates: "a" or "--b"
        {"x';DROP TABLE tb_filtro;--", false, false, {}},
        {"' OR '1'='1", false, false, {}},
        {"ab;", false, false, {1}},                    // the empty item matches the empty text only
        {"zz;", true, true, todos},                     // with both wildcards every text
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filtro);
        const QString condicao = MontaFiltroTexto(ctx->ctx, "Nome", QString::fromUtf8(c.filtro), false, c.depois,
                                                  c.antes);
        EXPECT_EQ(Codigos(condicao), c.codigos) << condicao.toStdString();
    }
    EXPECT_EQ(db->ConsultaValor("SELECT count(*) FROM tb_filtro").Valor().toInt(), 8) << "the table is intact";

    EXPECT_EQ(MontaFiltroTexto(ctx->ctx, "Nome", "<>ab;cd"),
              " Not ((Nome like " + L("ab") + ") OR (Nome like " + L("cd") + "))");
    EXPECT_EQ(MontaFiltroTexto(ctx->ctx, "Nome", "ab", false, true, true), "((Nome like " + L("%ab%") + "))");
    EXPECT_EQ(MontaFiltroTexto(ctx->ctx, "Nome", "ab", true, true, false), "(({Nome} like \"ab*\"))");
    EXPECT_EQ(MontaFiltroTexto(ctx->ctx, "Nome", "<>a\"b;c", true),
              " Not (({Nome} like \"a\"\"b\") OR ({Nome} like \"c\"))");
    for (const char* vazio : {"", "  ", "<>", " <> "}) {
        EXPECT_EQ(MontaFiltroTexto(ctx->ctx, "Nome", vazio), "") << vazio;
        EXPECT_EQ(MontaFiltroNumero("Cod", vazio), "") << vazio;
        EXPECT_EQ(MontaFiltroData(ctx->ctx, "Data", vazio), "") << vazio;
    }
}

TEST_F(Filtros, NumerosEFaixas)
{
    struct Caso {
        const char* filtro;
        const char* condicao;
        std::set<double> codigos;
        // clang-format off
    } casos[] = {
        {"1-5;7;x", "((Cod>=1 AND Cod<=5) OR (Cod=7))", {1, 2, 3, 5, 7}},
        {"-5", "", {}},                                   // nothing before the "-": left out
        {"<>1;2", " Not ((Cod=1) OR (Cod=2))", {3, 5, 7, 1234.5, 0.1, -5}},
        {"1.234,5", "((Cod=1234.5))", {1234.5}},
        {"0,1", "((Cod=0.1))", {0.1}},                    // exact decimals, not 0.1000000000000000055
        {"1 - 3", "((Cod>=1 AND Cod<=3))", {1, 2, 3}},
        {"-10-0", "", {}},
        {"1--5", "((Cod>=1 AND Cod<=(-5)))", {}},
        {"1e3;1.5;(5);&H10", "", {}},
        {"7;1 OR 1=1", "((Cod=7))", {7}},
        {"3;--", "((Cod=3))", {3}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filtro);
        const QString condicao = MontaFiltroNumero("Cod", QString::fromUtf8(c.filtro));
        EXPECT_EQ(condicao, QString::fromUtf8(c.condicao));
        if (!condicao.isEmpty()) {
            EXPECT_EQ(Codigos(condicao), c.codigos);
        }
    }
    EXPECT_EQ(MontaFiltroNumero("Cod", "1-5;7", true), "(({Cod}>=1 AND {Cod}<=5) OR ({Cod}=7))");
}

TEST_F(Filtros, DatasEFaixas)
{
    ctx->relogio.Define(QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
    struct Caso {
        const char* filtro;
        std::set<double> codigos;
        // clang-format off
    } casos[] = {
        {"01/03/2024-31/03/2024", {1, 2, 3}},
        {"01/03/2024;31/03/2024", {1, 3}},
        {"15/03/2024", {}},                    // midnight only
        {"15/03/2024 10:30", {2}},
        {"01/03-01/04", {1, 2, 3, 5}},          // the current year
        {"01/04/2024;31/12/1899", {5}},         // before 1900: left out
        {"01/04/2024;x';DROP TABLE tb_filtro;--", {5}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filtro);
        const QString condicao = MontaFiltroData(ctx->ctx, "Data", QString::fromUtf8(c.filtro));
        if (c.codigos.empty()) {
            EXPECT_TRUE(Codigos(condicao).empty()) << condicao.toStdString();
        } else
            EXPECT_EQ(Codigos(condicao), c.codigos) << condicao.toStdString();
    }
    EXPECT_EQ(MontaFiltroData(ctx->ctx, "Data", "31/12/1899"), "");
    EXPECT_EQ(MontaFiltroData(ctx->ctx, "Data", "<>01/03/2024"), "") << "dates have no negation";
    EXPECT_EQ(MontaFiltroData(ctx->ctx, "Data", "01/03/2024-31/03/2024", true),
              "(({Data}>= DateTime(2024,03,01,00,00,00) AND {Data}<= DateTime(2024,03,31,00,00,00)))");
    EXPECT_EQ(MontaFiltroData(ctx->ctx, "Data", "15/03/2024 10:30;x", true),
              "(({Data}= DateTime(2024,03,15,10,30,00)))");
    EXPECT_EQ(MontaFiltroData(ctx->ctx, "Data", "15/03/2024"),
              "((Data=" + db->LiteralDataHora(QDateTime(QDate(2024, 3, 15), QTime(0, 0))) + "))");
}

TEST_F(Filtros, ListasDeDezMilItens)
{
    QStringList numeros, textos, aspas;
    for (int i = 1; i <= 10000; ++i) {
        numeros << QString::number(i);
        textos << QStringLiteral("n%1").arg(i);
        aspas << QStringLiteral("'\\");
    }
    textos << QStringLiteral("O'Brien");
    EXPECT_EQ(Codigos(MontaFiltroNumero("Cod", numeros.join(';'))), (std::set<double>{1, 2, 3, 5, 7}));
    EXPECT_EQ(Codigos(MontaFiltroTexto(ctx->ctx, "Nome", textos.join(';'))), std::set<double>{3});
    EXPECT_TRUE(Codigos(MontaFiltroTexto(ctx->ctx, "Nome", aspas.join(';'), false, true, true)).empty());
    EXPECT_EQ(Codigos(MontaFiltroNumero("Cod", "<>" + numeros.join(';'))), (std::set<double>{1234.5, 0.1, -5}));
}

} // namespace
