// The formula engine on the run's server: the formula object bound to sheet and service-order
// lines, the script-facing evaluation with its cache, the test row and the built-in formulas.
#include "SuiteFormulas.h"
#include "sheets/formulas/ClsFormula.h"
#include "sheets/formulas/IconeFormula.h"
#include "sheets/formulas/SementesFormulas.h"

#include <QFile>
#include <QImage>
#include <QThread>
#include <libpq-fe.h>
#include <thread>

#include <QRandomGenerator>
#include <QSignalSpy>

using namespace ModuloFormatoCalculo;

namespace {

// Each test stores its own formulas with Formula, evaluates them and reads the message boxes
// through Caixas. Reading also empties the list: in the comma case Calcula raises a script error,
// and the next read, after CalculaFormula, must find none.
class FormulasTeste : public SuiteFormulas {};

// clang-format off
struct CasoCalculo {
    const char* nome;
    int codigo;          // a built-in formula, or one of the test's own (100+)
    const char* expressao;
    // Decimal places stored with the test's own formulas. Only the Calcula column shows them:
    // 1234,56 times 1000 with one place is "1.234.560,0" there and "1234560" from CalculaFormula.
    // For codes 0 to 5 this field is not used, because the seeded row has its own setting.
    int casas;
    // Text as a user types it, with a decimal comma. A case may give fewer than seven values.
    QStringList valores;
    const char* calcula;        // Resultado after Calcula
    bool erroCalcula;           // a script error was shown
    const char* calculaFormula; // nullptr: not compared
    bool erroCalculaFormula;
};
// clang-format on

TEST_F(FormulasTeste, CalculaECalculaFormulaDiferemComoNoSistemaAntigo)
{
    // clang-format off
    const CasoCalculo casos[] = {
        {"chapa", 0, nullptr, 3, {"3", "1000", "2000", "7,85"}, "47,100", false, "47,1", false},
        {"tubo", 3, nullptr, 3, {"50", "40", "1000", "7,85"}, "5,549", false, nullptr, false},
        {"virgula entre argumentos", 101, "Round(V1, 2)", 3, {"3,14159"}, "", true, "3,14", false},
        {"variavel minuscula", 102, "v1 * 2", 0, {"3"}, "6", false, "0", false},
        {"agrupamento de milhar", 103, "V1 * 2", 2, {"1.234,5"}, "", true, "", true},
        {"Round do VBScript, metade para o par", 104, "Round(V1 + 0.5) + V2", 0, {"2", "0"}, "2", false, "2", false},
        {"resultado arredonda metade para longe do zero", 105, "V1 / 8", 2, {"0,2"}, "0,03", false, "0,025", false},
        {"negativo", 106, "V1 - V2", 2, {"0", "0,125"}, "-0,13", false, "-0,125", false},
        {"agrupamento no resultado", 107, "V1 * 1000", 1, {"1234,56"}, "1.234.560,0", false, "1234560", false},
        {"divisao por zero", 108, "V1 / V2", 2, {"1", "0"}, "", true, "", true},
    };
    // clang-format on
    for (const CasoCalculo& c : casos) {
        SCOPED_TRACE(c.nome);
        // Codes 0 to 5 are already seeded, so only the test's own codes are inserted.
        if (c.codigo > 5) {
            QList<Param> ps;
            for (int i = 0; i < c.valores.size(); ++i)
                ps << Param{QStringLiteral("P%1").arg(i + 1), {}, {}, {}};
            Formula(c.codigo, c.expressao, ps, false, c.casas);
        }
        ClsFormula f(ctx->ctx);
        f.Carrega(c.codigo, QString(), true, 0, 0);
        QStringList v = c.valores;
        // DefineValores and CalculaFormula take seven values, and v[6] would be out of range on a
        // shorter list.
        while (v.size() < 7)
            v << QString();
        f.DefineValores(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        ASSERT_TRUE(f.CamposValidos());
        f.Calcula();
        // Calcula formats to the stored places and rounds halves away from zero: 0,2 / 8 = 0,025
        // gives "0,03", and -0,125 gives "-0,13". Round inside the expression follows the script
        // instead, so Round(2.5) is 2.
        EXPECT_EQ(f.Resultado(), c.calcula);
        const QStringList caixas = Caixas();
        EXPECT_EQ(ErroScript(caixas), c.erroCalcula) << qPrintable(caixas.join('|'));
        // Same formula and values through the script-facing path, which returns the unrounded
        // number. It replaces V1 with case respected, so in "v1 * 2" the name stays an undefined
        // variable and the result is 0, where Calcula gives 6.
        const QString r = CalculaFormula(ctx->ctx, c.codigo, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        if (c.calculaFormula) {
            EXPECT_EQ(r, c.calculaFormula);
        }
        const QStringList caixasCF = Caixas();
        EXPECT_EQ(ErroScript(caixasCF), c.erroCalculaFormula) << qPrintable(caixasCF.join('|'));
    }
}

TEST_F(FormulasTeste, ParametroSemLegendaNaoESubstituidoNemValidado)
{
    // The second parameter has no caption and so is not in use. The text "V2" remains in the
    // expression, and its value takes no part in the result.
    Formula(110, "V1 + V2 * 10 + V3", {{"A", {}, "Par3", {}}, {"", {}, "Par4", {}}, {"C", {}, "Par5", {}}}, false, 0);
    ClsFormula f(ctx->ctx);
    f.Carrega(110, QString(), true, 0, 0);
    ASSERT_EQ(f.Count(), 2);
    EXPECT_EQ(f.CampoIndex(2)->Nome, "Ds_Par3"); // positions count only parameters in use
    EXPECT_EQ(f.Campo("Ds_Par2"), nullptr);
    // Values go by original slot, so "3" still reaches V3 although V2 is unused. "abc" lands on
    // the unused slot and does not make the fields invalid.
    f.DefineValores("1", "abc", "3", "", "", "", "");
    EXPECT_TRUE(f.CamposValidos());
    f.Calcula();
    EXPECT_EQ(f.Resultado(), "4"); // V2 stays a name: Empty
    // 1 + Empty * 10 + 3 = 4. If V2 were replaced by its 5, the result would be 54.
    EXPECT_EQ(CalculaFormula(ctx->ctx, 110, "1", "5", "3", "", "", "", ""), "4");
    // Setting an unused parameter by name throws, while DefineValores passes over it silently.
    EXPECT_THROW(f.DefineValor("Ds_Par2", "1", false), ErroSistema);
}

TEST_F(FormulasTeste, ValorInvalidoMantemOAnterior)
{
    Formula(111, "V1", {{"A", {}, {}, {}}}, false, 0);
    ClsFormula f(ctx->ctx);
    f.Carrega(111, QString(), true, 0, 0);
    // Attached after Carrega, so that only the calls below are counted.
    QSignalSpy mudou(&f, &ClsFormula::Change);
    f.DefineValor("Ds_Par1", "7,5", false);
    EXPECT_TRUE(f.CamposValidos());
    // The field is found whatever the case of its name. The rejected text leaves "7,5" in place
    // but marks the field invalid, which is what stops Calcula.
    f.DefineValor("ds_par1", "7x", false);
    EXPECT_EQ(f.CampoIndex(1)->Valor(), "7,5");
    EXPECT_FALSE(f.CamposValidos());
    f.Calcula(); // invalid: nothing, no event
    EXPECT_EQ(f.Resultado(), "");
    // One Change for each DefineValor, the rejected one included.
    EXPECT_EQ(mudou.count(), 2);
}

// The compiled form of CalculaFormula against its literal definition (substitute the values into
// the text, evaluate the text with a new interpreter) on generated expressions and values.
TEST_F(FormulasTeste, CalculaFormulaIgualASubstituicaoNoTexto)
{
    // Chosen for places where text replacement and binding a variable disagree. With V1 = 3, "V12"
    // becomes 32 and "V1e2" becomes 3e2. With V1 = -2, "-V1^2" becomes --2^2, which is 4, while a
    // bound value would give -4. Others put V1 inside a string, after a dot or before a comment,
    // or do not parse at all.
    const QStringList expressoes = {
        "V1 + V2",
        "V1*V2-V3/V4",
        "-V1^2",
        "2^-V1",
        "V1V2 + V1",
        "V12 + V1",
        "V1 & V2",
        "\"V1\" & V1",
        "Round(V1, 2)",
        "Int(V1) Mod 3",
        "V1 Mod V2",
        "v1 * 2 + V1",
        "V1(2)",
        "x.V1 + 1",
        "V1.5 + V2",
        "Sqr(Abs(V1))+V2",
        "V1 > V2",
        "V1 = 3",
        "V1\\V2",
        "CStr(V1) & V2",
        "Atn(1)*V1",
        "V1 + V7",
        "V1e2 + V1",
        "2V1",
        "V1 V2",
        "(V1 + V2) * (V3 - V1) / 7",
        "V1 ' V2",
        "V1+V1+V1",
        "Fix(V1 * 100) / 100",
        "V3 + V4",
    };
    // Mixes decimal commas, grouping, spaces, exponents, empty and non-numeric text with numbers
    // around the 16-bit and 32-bit integer limits, where the script changes type or overflows.
    const QStringList valores = {"3",     "7,85", "1.234,5",    "-2",  " 4",    "1e3",        "abc",          "",
                                 "40000", "0",    "3000000000", "0,5", "32767", "2147483648", "12345678901,5", "1.5", "5,", "007", "1.000"};
    // The fixed seed makes a failure repeatable. All expressions draw from one sequence, so
    // inserting one in the middle changes the values of those after it, while appending one does
    // not.
    QRandomGenerator gerador(27);
    int codigo = 200;
    for (const QString& e : expressoes) {
        QList<Param> ps;
        QString legendas[7];
        for (int n = 0; n < 7; ++n) {
            // About one caption in five is empty, so unused parameters are covered too. Both
            // evaluations receive the same captions.
            legendas[n] = gerador.bounded(5) == 0 ? QString() : QStringLiteral("P%1").arg(n + 1);
            ps << Param{legendas[n], {}, {}, {}};
        }
        Formula(codigo, e, ps, false);
        for (int rodada = 0; rodada < 25; ++rodada) {
            QString v[7];
            for (QString& x : v)
                x = valores[gerador.bounded(valores.size())];
            const QString rapido = CalculaFormula(ctx->ctx, codigo, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
            // Read before the literal evaluation runs, otherwise the boxes of both would be mixed.
            const QStringList caixasRapido = Caixas();
            const QString literal = CalculaFormulaTexto(ctx->ctx, e, v, legendas);
            const QStringList caixasLiteral = Caixas();
            ASSERT_EQ(rapido, literal) << qPrintable(e) << " " << qPrintable(QStringList(v, v + 7).join('|'));
            // Error messages must match as well as results, since a failed evaluation shows itself
            // mainly there.
            ASSERT_EQ(caixasRapido, caixasLiteral)
                << qPrintable(e) << " " << qPrintable(QStringList(v, v + 7).join('|'));
        }
        // A new code for each expression is required: the cache is keyed by code and would keep
        // serving the previous expression.
        ++codigo;
    }
}

TEST_F(FormulasTeste, CacheGuardaAExpressaoPor300Segundos)
{
    Formula(120, "V1 * 2", {{"A", {}, {}, {}}}, false);
    EXPECT_EQ(CalculaFormula(ctx->ctx, 120, "2", "", "", "", "", "", ""), "4");
    // Written straight to the table, so the cache is not told of the change.
    Sql("UPDATE tb_formula SET formula = 'V1 * 3', ds_par1 = NULL WHERE codigo = 120");
    // Exactly 300 seconds is still within the lifetime; the entry expires only beyond it, as the
    // extra second below shows.
    ctx->relogio.Avanca(300000);
    EXPECT_EQ(CalculaFormula(ctx->ctx, 120, "2", "", "", "", "", "", ""), "4");
    EXPECT_EQ(CarregaFormulaCache(ctx->ctx, 120).Formula, "V1 * 2");
    ctx->relogio.Avanca(1000);
    // read again: the new expression, and V1 without caption is no longer replaced
    EXPECT_EQ(CalculaFormula(ctx->ctx, 120, "2", "", "", "", "", "", ""), "0");
    EXPECT_EQ(CarregaFormulaCache(ctx->ctx, 120).Formula, "V1 * 3");
    EXPECT_TRUE(CarregaFormulaCache(ctx->ctx, 120).V[0].isEmpty());

    // a missing code is looked up on every call
    const EntradaFormula vazia = CarregaFormulaCache(ctx->ctx, 121);
    // An invalid Timer marks an entry that was not found. Because it is not kept, the formula
    // inserted next is seen without advancing the clock.
    EXPECT_FALSE(vazia.Timer.isValid());
    EXPECT_TRUE(vazia.Formula.isEmpty());
    Formula(121, "V1 + 1", {{"A", {}, {}, {}}}, false);
    EXPECT_EQ(CalculaFormula(ctx->ctx, 121, "1", "", "", "", "", "", ""), "2");
}

TEST_F(FormulasTeste, GradeDeTesteUsaAPosicaoDasColunas)
{
    // clang-format off
    struct Caso {
        const char* nome;
        QStringList campos;
        QVariantList valores;
        // A null QVariant means Retorno must end up null. In the non-numeric case it starts at 9,
        // so the old result has to be cleared, and without a script error.
        QVariant retorno;
        bool erro;
    };
    const Caso casos[] = {
        {"posicoes certas", {"Formula", "V1", "V2", "Retorno"}, {"x", 7.85, 2, {}}, 15.7, false},
        {"lacuna: V3 na posicao 2 fica", {"Formula", "V1", "V3", "Retorno"}, {"x", 2, 5, {}}, 2.0, false},
        {"minusculas trocadas", {"Formula", "V1", "Retorno"}, {"x", 3, {}}, 6.0, false},
        {"valor nao numerico", {"Formula", "V1", "V2", "Retorno"}, {"x", 1, "abc", 9}, QVariant(), false},
        {"virgula vira ponto", {"Formula", "V1", "Retorno"}, {"x", 2, {}}, QVariant(), true},
    };
    // Paired with casos by position; the two lists must keep the same order and length.
    const char* expressoes[] = {"V1 * V2", "V1 + V3 * 0 + V1 * 0", "v1 * 2", "V1 + V2", "Round(V1, 2)"};
    // clang-format on
    int i = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QVector<Recordset::Campo> campos;
        for (const QString& n : c.campos)
            campos.append({n, n == "Formula" ? 202 : 5});
        Recordset grade(campos, {c.valores.toVector()});
        grade.DefineEdicaoLocal(true);
        grade.MoveFirst();
        CalculaFormulaGrid(ctx->ctx, grade, expressoes[i++]);
        const QVariant r = grade.Value("Retorno");
        EXPECT_EQ(r.isNull(), c.retorno.isNull());
        if (!c.retorno.isNull()) {
            EXPECT_DOUBLE_EQ(r.toDouble(), c.retorno.toDouble());
        }
        EXPECT_EQ(ErroScript(Caixas()), c.erro);
    }
}

TEST_F(FormulasTeste, FormulasPadraoSemeadasEPreservadas)
{
    // The coalesce is needed: joining a NULL with || gives NULL, and string_agg would then drop
    // the whole row of code 3.
    EXPECT_EQ(Texto("SELECT string_agg(codigo || ':' || descricao || ':' || coalesce(formatoimportacao, '-') || ':' || "
                    "casasdecimais || ':' || tabelafk, ' ' ORDER BY codigo) FROM tb_formula"),
              "0:Chapa(Peso):## x V2 x V3:3:CadPro 1:Perfil Comprimento:##xV1:3:CadPro 2:Chapa Area:V1 x V2:3:CadPro "
              "3:Perfil Diametro:-:3:CadPro 4:Perfil Peso:## x V1:3:CadPro 5:Bloco:V1 x V2 x V3:3:CadPro");
    // Turns the seven caption columns into rows to count the parameters in use over all six
    // formulas.
    EXPECT_EQ(Texto("SELECT count(*) FROM tb_formula f, LATERAL (VALUES (ds_par1), (ds_par2), (ds_par3), (ds_par4), "
                    "(ds_par5), (ds_par6), (ds_par7)) AS p (c) WHERE p.c IS NOT NULL"),
              "20");
    EXPECT_EQ(Texto("SELECT concat_ws('|', ds_par2, def_par2, ft_par2, os_par2, ft_resultado, os_resultado) FROM "
                    "tb_formula WHERE codigo = 1"),
              "Comprimento perfil(mm)|cadpro.comprimento|Par4|Comprimento|Par6|Quant");

    // an installation's own code 2 stays; the missing codes come back
    Sql("UPDATE tb_formula SET descricao = 'Minha', formula = 'V1' WHERE codigo = 2");
    Sql("DELETE FROM tb_formula WHERE codigo IN (0, 5)");
    // Seeding goes by missing code: 0 and 5 are inserted again, while the edited code 2 keeps
    // "Minha".
    SementesFormulas::InsereFormulasPadrao(*db);
    EXPECT_EQ(Texto("SELECT string_agg(codigo || descricao, ',' ORDER BY codigo) FROM tb_formula"),
              "0Chapa(Peso),1Perfil Comprimento,2Minha,3Perfil Diametro,4Perfil Peso,5Bloco");
}

TEST_F(FormulasTeste, DuasEstacoesSemeandoAoMesmoTempo)
{
    // With the table empty, both sessions have all six rows to insert and truly compete.
    Sql("DELETE FROM tb_formula");
    QFile f(":/sheets/sql/SEMENTE_TB_FORMULA.sql");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    const testkit::ConexaoCluster c = Banco().Conexao();
    const QByteArray info = QStringLiteral("host='%1' port=%2 user='%3' password='%4' dbname='%5'")
                                .arg(c.pastaSocket)
                                .arg(c.porta)
                                .arg(c.usuario, c.senha, Banco().Nome())
                                .toUtf8();
    // the first workstation seeds inside a transaction it has not committed yet
    db->BenginTrans();
    SementesFormulas::InsereFormulasPadrao(*db);
    QString outra;
    // Uses its own connection, since the race needs a second transaction. The error text is copied
    // into outra before PQfinish frees it, and outra is read only after the join.
    std::thread segunda([&] {
        PGconn* conexao = PQconnectdb(info.constData());
        PGresult* r = PQexec(conexao, texto.constData());
        outra = PQresultStatus(r) == PGRES_COMMAND_OK ? QStringLiteral("ok")
                                                      : QString::fromUtf8(PQerrorMessage(conexao));
        PQclear(r);
        PQfinish(conexao);
    });
    bool esperou = false;
    // Polls for up to about 10 seconds until a lock request on tb_formula is waiting. This proves
    // the second session really met the uncommitted seed and did not merely run after it.
    for (int i = 0; i < 2000 && !esperou; ++i) {
        esperou = Valor("SELECT count(*) FROM pg_locks WHERE relation = 'tb_formula'::regclass AND NOT granted").toInt()
            > 0;
        if (!esperou)
            QThread::msleep(5);
    }
    db->CommitTrans();
    // No ASSERT may stand between starting the thread and this join: it would return early and
    // destroy a joinable std::thread, which terminates the process.
    segunda.join();
    EXPECT_TRUE(esperou);
    EXPECT_EQ(outra, "ok");
    // Six rows, not twelve: once released, the second session adds nothing.
    EXPECT_EQ(Conta("tb_formula"), 6);
}

TEST_F(FormulasTeste, ImagemSoQuandoLegivelEAte10MB)
{
    const QString pasta = ctx->pasta.path();
    QImage imagem(4, 3, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    ASSERT_TRUE(imagem.save(pasta + "/boa.jpg", "JPEG"));
    QFile texto(pasta + "/texto.jpg");
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    // Text under a .jpg name, so the refusal has to come from the content and not the extension.
    texto.write("não sou imagem");
    texto.close();
    QFile grande(pasta + "/grande.jpg");
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    QFile boa(pasta + "/boa.jpg");
    ASSERT_TRUE(boa.open(QIODevice::ReadOnly));
    grande.write(boa.readAll());
    // The file begins with a valid JPEG and exceeds the limit by that JPEG's size, so only the
    // size check can explain its refusal.
    grande.write(QByteArray(kTamanhoMaximoIconeFormula, '\0'));
    grande.close();

    EXPECT_FALSE(SalvaIconeFormula(*db, 1, pasta + "/texto.jpg"));
    EXPECT_FALSE(SalvaIconeFormula(*db, 1, pasta + "/grande.jpg"));
    QStringList caixas = Caixas();
    // Must be an ASSERT, because the lines below index both boxes.
    ASSERT_EQ(caixas.size(), 2);
    EXPECT_TRUE(caixas[0].contains("não é uma imagem"));
    EXPECT_TRUE(caixas[1].contains("mais de 10 MB"));
    // A refused file must leave the column untouched.
    EXPECT_EQ(Conta("tb_formula", "imagem IS NOT NULL"), 0);

    EXPECT_TRUE(SalvaIconeFormula(*db, 1, pasta + "/boa.jpg"));
    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_EQ(Conta("tb_formula", "imagem IS NOT NULL AND codigo = 1"), 1);
}

} // namespace
