// The VBScript interpreter: expressions with the runtime's Variant rules, statements, host
// objects, the data bridges over a real query, errors, interruption and hostile input.
#include "core/base/vbscript/FormulaVB.h"
#include "core/base/vbscript/InterpretadorVB.h"
#include "core/dados/vbscript/ObjetoDBFuncVB.h"
#include "testkit/SuiteBanco.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QThread>

#include <cmath>
#include <gtest/gtest.h>
#include <thread>

using testkit::ContextoTeste;

namespace {

// What an expression must give: a value of a VarType, or a script error.
struct Caso {
    const char* expressao;
    QVariant esperado; // compared by VarType below (numbers with a tolerance)
    int tipo = -1;     // VarType expected (-1: not checked)
    long erro = 0;
};

ResultadoVB Avalia(const QString& expressao)
{
    InterpretadorVB vb;
    return vb.Avalia(expressao);
}

TEST(VBScriptExpressoes, TabelaDeCasos)
{
    ContextoTeste ctx;
    const QVariant nulo = QVariant::fromValue(nullptr);
    // clang-format off
    const Caso casos[] = {
        {"2^3^2", 64.0, ValorVB::Double},
        {"-3^2", 9.0, ValorVB::Double},   // the sign binds tighter than ^
        {"2^-1", 0.5},
        {"7.5 \\ 2", 4, ValorVB::Long},
        {"7 \\ 2", 3, ValorVB::Integer},
        {"-7 Mod 3", -1, ValorVB::Integer},
        {"5.5 Mod 2", 0, ValorVB::Long},  // 5.5 rounds to 6 (half to even)
        {"Round(2.5)", 2.0, ValorVB::Double},
        {"Round(3.5)", 4.0},
        {"Round(2.675, 2)", 2.68},
        {"\"2\" + 3", 5.0, ValorVB::Double},
        {"\"2\" + \"3\"", QStringLiteral("23"), ValorVB::String},
        {"\"2\" & 3", QStringLiteral("23"), ValorVB::String},
        {"\"a\" + 1", {}, -1, 13},
        {"1/0", {}, -1, 11},
        {"0/0", {}, -1, 6},
        {"5 \\ 0", {}, -1, 11},
        {"Null + 1", nulo, ValorVB::Null},
        {"Null & \"a\"", QStringLiteral("a")},
        {"Null = Null", nulo, ValorVB::Null},
        {"Null And False", false, ValorVB::Boolean},
        {"Null Or True", true, ValorVB::Boolean},
        {"CInt(2.5)", 2, ValorVB::Integer},
        {"CInt(3.5)", 4, ValorVB::Integer},
        {"CInt(40000)", {}, -1, 6},
        {"CLng(\"1.234,5\")", 1234, ValorVB::Long}, // pt_BR text: 1234,5 → half to even
        {"32767 + 1", 32768, ValorVB::Long},
        {"2147483647 + 1", 2147483648.0, ValorVB::Double},
        {"100 * 1000", 100000, ValorVB::Long},
        {"1 + 2 * 3 - 4 / 2", 5.0},
        {"(1 + 2) * 3", 9},
        {"1 < 2 And 3 > 2", true},
        {"Not 1 = 2", true},
        {"Not 0", -1, ValorVB::Integer},
        {"6 And 3", 2, ValorVB::Integer},
        {"True Xor True", false},
        {"False Imp False", true},
        {"True Eqv False", false},
        {"1 = \"1\"", true},           // a text beside a number literal is read as a number
        {"\"abc\" < \"abd\"", true},
        {"\"a\" = \"A\"", false},
        {"Empty = 0", true},
        {"Empty = \"\"", true},
        {"#1/31/2024# + 1", QDateTime(QDate(2024, 2, 1), QTime(0, 0)), ValorVB::Date},
        {"#2024-03-05# - #2024-03-01#", 4.0, ValorVB::Double},
        {"&HFF + &O10", 263},
        {"&HFFFF", -1, ValorVB::Integer},
        {"9^9^9^9", {}, -1, 6},
        {"Abs(-3)", 3, ValorVB::Integer},
        {"Fix(-2.5) + Int(-2.5)", -5.0},
        {"Sgn(-0.1)", -1},
        {"Sqr(16)", 4.0},
        {"Sqr(-1)", {}, -1, 5},
        {"Log(0)", {}, -1, 5},
        {"4 * Atn(1)", M_PI},
        {"Exp(1000)", {}, -1, 6},
        {"CStr(1.5)", QStringLiteral("1,5")},
        {"CDbl(\"2,5\") * 2", 5.0},
        {"CBool(\"Verdadeiro\")", true},
        {"CStr(True)", QStringLiteral("Verdadeiro")},
        {"CCur(1.23456)", 1.2346, ValorVB::Currency},
        {"CByte(256)", {}, -1, 6},
        {"CDate(\"05/03/2024\")", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"TypeName(1)", QStringLiteral("Integer")},
        {"TypeName(100000)", QStringLiteral("Long")},
        {"TypeName(1.5)", QStringLiteral("Double")},
        {"TypeName(Nothing)", QStringLiteral("Nothing")},
        {"TypeName(Array(1, 2))", QStringLiteral("Variant()")},
        {"VarType(\"x\")", 8},
        {"IsNumeric(\"1.234,5\")", true},
        {"IsNumeric(\"abc\")", false},
        {"IsDate(\"31/12/2024\")", true},
        {"IsEmpty(Empty) And IsNull(Null) And IsArray(Array())", true},
        {"IsObject(Nothing)", true},
        {"Len(\"abc\") + Len(Null & \"\")", 3},
        {"Left(\"abcdef\", 2) & Right(\"abcdef\", 2) & Mid(\"abcdef\", 3, 2)", QStringLiteral("abefcd")},
        {"Mid(\"abc\", 0)", {}, -1, 5},
        {"InStr(\"abcabc\", \"c\") + InStr(4, \"abcabc\", \"c\") * 10", 63},
        {"InStr(1, \"ABC\", \"b\", vbTextCompare)", 2},
        {"InStrRev(\"abcabc\", \"b\")", 5},
        {"Replace(\"abcabc\", \"b\", \"x\")", QStringLiteral("axcaxc")},
        {"UCase(\"ação\") & LCase(\"ÇÃ\")", QStringLiteral("AÇÃOçã")},
        {"\"[\" & Trim(\"  a  \") & LTrim(\" b\") & RTrim(\"c \") & \"]\"", QStringLiteral("[abc]")},
        {"Space(2) & String(3, \"xy\") & String(2, 65)", QStringLiteral("  xxxAA")},
        {"Join(Split(\"a;b;c\", \";\"), \"-\")", QStringLiteral("a-b-c")},
        {"UBound(Split(\"\", \";\"))", -1},
        {"UBound(Split(\"a,b,c\", \",\", 2))", 1},
        {"StrComp(\"a\", \"B\", 1) & StrComp(\"a\", \"B\")", QStringLiteral("-11")},
        {"Asc(\"A\") + Asc(Chr(200))", 265},
        {"Chr(300)", {}, -1, 5},
        {"UBound(Array(1, 2, 3)) + LBound(Array(1))", 2},
        {"UBound(1)", {}, -1, 13},
        {"Day(#3/5/2024#) & \"/\" & Month(#3/5/2024#) & \"/\" & Year(#3/5/2024#)", QStringLiteral("5/3/2024")},
        {"Hour(#3/5/2024 13:45:10#) * 10000 + Minute(#3/5/2024 13:45:10#) * 100 + Second(#3/5/2024 13:45:10#)", 134510},
        {"Weekday(#3/3/2024#)", 1},
        {"DateAdd(\"m\", 1, #1/31/2024#)", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"DateDiff(\"d\", #3/1/2024#, #3/5/2024#)", 4},
        {"DatePart(\"q\", #8/1/2024#)", 3},
        {"DateSerial(2024, 13, 1)", QDateTime(QDate(2025, 1, 1), QTime(0, 0))},
        {"CStr(TimeSerial(13, 30, 0))", QStringLiteral("13:30:00")},
        {"Date", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"Now", QDateTime(QDate(2024, 3, 5), QTime(10, 0))},
        {"FormatNumber(1234.567)", QStringLiteral("1.234,57")},
        {"FormatNumber(-1234.5, 0, , -1)", QStringLiteral("(1.235)")},
        {"FormatNumber(0.5, 1, 0)", QStringLiteral(",5")},
        {"FormatDateTime(#3/5/2024 13:45:10#, vbShortDate)", QStringLiteral("05/03/2024")},
        {"FormatDateTime(#3/5/2024 13:45:10#, 4)", QStringLiteral("13:45")},
        {"CreateObject(\"Excel.Application\")", {}, -1, 429},
        {"vbCrLf = Chr(13) & Chr(10)", true},
        {"Nada(1)", {}, -1, 13},
        {"1 +", {}, -1, 1023},
        {"(1 + 2", {}, -1, 1006},
        {"\"abc", {}, -1, 1033},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.expressao);
        const ResultadoVB r = Avalia(QString::fromUtf8(c.expressao));
        ASSERT_EQ(r.Numero, c.erro) << qPrintable(r.Descricao);
        if (c.erro)
            continue;
        if (c.tipo >= 0) {
            EXPECT_EQ(r.Valor.tipo(), c.tipo) << qPrintable(r.Valor.NomeTipo());
        }
        const QVariant obtido = r.Valor.ParaQVariant();
        if (!c.esperado.isValid()) {
            EXPECT_FALSE(obtido.isValid());
        } else if (c.esperado.isNull()) {
            EXPECT_TRUE(r.Valor.EhNull());
        } else if (c.esperado.typeId() == QMetaType::Double || c.esperado.typeId() == QMetaType::Int) {
            EXPECT_NEAR(obtido.toDouble(), c.esperado.toDouble(), 1e-9) << qPrintable(r.Valor.TextoOuVazio());
        } else if (c.esperado.typeId() == QMetaType::Bool) {
            EXPECT_EQ(r.Valor.tipo(), ValorVB::Boolean);
            EXPECT_EQ(obtido.toBool(), c.esperado.toBool());
        } else if (c.esperado.typeId() == QMetaType::QDateTime) {
            EXPECT_EQ(obtido.toDateTime(), c.esperado.toDateTime());
        } else {
            EXPECT_EQ(obtido.toString(), c.esperado.toString());
        }
    }
}

// The six built-in formulas with the numbers their register gives.
TEST(VBScriptExpressoes, FormulasPadrao)
{
    ContextoTeste ctx;
    const QString chapa = QStringLiteral("( V1 * V2 * V3 * V4 ) / 1000000");
    const QString tubo = QStringLiteral(
        "((((((V1 / 2) ^ 2) * V3) - (((V2 / 2) ^ 2) * V3)) * (4 * Atn(1))) * V4) / 1000000");
    struct Formula {
        QString expressao;
        QVector<QVariant> valores;
        double esperado;
        // clang-format off
    } formulas[] = {
        {chapa, {3, 1000, 2000, 7.85}, 47.1},
        {QStringLiteral("V1 / V2"), {1500, 6000}, 0.25},
        {QStringLiteral("( V1 * V2 ) / ( V3 * V4 )"), {500, 400, 1000, 2000}, 0.1},
        {tubo, {50, 40, 1000, 7.85}, 5.548838},
        {QStringLiteral("(V1 * V2) / 1000"), {6000, 2.5}, 15},
        {chapa, {3, 1000, 2000, 7.85}, 47.1},
    };
    // clang-format on
    const QStringList nomes = {"V1", "V2", "V3", "V4", "V5", "V6", "V7"};
    for (const Formula& f : formulas) {
        SCOPED_TRACE(qPrintable(f.expressao));
        FormulaVB formula(f.expressao, nomes);
        const ResultadoVB r = formula.Avalia(f.valores);
        ASSERT_TRUE(r.Ok()) << qPrintable(r.Descricao);
        EXPECT_NEAR(r.Valor.ParaDouble(), f.esperado, 1e-6);
    }
    // The values substituted as text, as the engine does ("7,85" became "7.85").
    const ResultadoVB texto = Avalia(QStringLiteral("( 3 * 1000 * 2000 * 7.85 ) / 1000000"));
    EXPECT_NEAR(texto.Valor.ParaDouble(), 47.1, 1e-9);
    // "1.234,5" reaches the script as 1.234.5: a syntax error.
    EXPECT_NE(Avalia(QStringLiteral("1.234.5 * 2")).Numero, 0);
    // A formula evaluated again with new values; a missing value is Empty (0).
    FormulaVB f(QStringLiteral("V1 * 2 + V2"), {"V1", "V2"});
    EXPECT_EQ(f.Avalia(QVector<QVariant>{3, 1}).Valor.ParaDouble(), 7);
    EXPECT_EQ(f.Avalia(QVector<QVariant>{10}).Valor.ParaDouble(), 20);
    EXPECT_EQ(f.Avalia(QVector<QVariant>{QStringLiteral("a"), 1}).Numero, 13);
    EXPECT_EQ(FormulaVB(QStringLiteral("V1 *"), {"V1"}).Compilacao().Numero, 1023);
    EXPECT_EQ(FormulaVB::Avalia(QStringLiteral("v1 + V2"), {{"V1", 2}, {"V2", 3}}).Valor.ParaDouble(), 5);
}

// ---- Scripts ----------------------------------------------------------------------------------

ResultadoVB Roda(InterpretadorVB& vb, const char* codigo)
{
    return vb.Executa(QString::fromUtf8(codigo));
}

QString Texto(InterpretadorVB& vb, const char* nome)
{
    return vb.Variavel(QString::fromLatin1(nome)).TextoOuVazio();
}

TEST(VBScriptInstrucoes, CadaConstrucao)
{
    ContextoTeste ctx;
    struct Script {
        const char* codigo;
        const char* esperado; // value of r after the run
        // clang-format off
    } scripts[] = {
        {"If 1 > 2 Then\n r = \"a\"\nElseIf 2 > 1 Then\n r = \"b\"\nElse\n r = \"c\"\nEnd If", "b"},
        {"If False Then r = 1 Else r = 2 : r = r * 10", "20"},
        {"x = 5 : If x = 5 Then r = \"sim\" : s = 1", "sim"},
        {"Select Case 7\n Case 1, 2\n r = \"a\"\n Case 5 To 8\n r = \"b\"\n Case Else\n r = \"c\"\nEnd Select", "b"},
        {"Select Case \"z\"\n Case Is < \"m\"\n r = \"menor\"\n Case Else\n r = \"outro\"\nEnd Select", "outro"},
        {"For i = 1 To 10 Step 3\n r = r & i\nNext", "14710"},
        {"For i = 3 To 1 Step -1 : r = r & i : Next", "321"},
        {"For i = 1 To 10\n If i = 4 Then Exit For\n r = i\nNext", "3"},
        {"For Each x In Array(\"a\", \"b\", \"c\")\n r = x & r\nNext", "cba"},
        {"i = 0\nDo While i < 5\n i = i + 1\nLoop\nr = i", "5"},
        {"i = 0\nDo\n i = i + 2\nLoop Until i >= 7\nr = i", "8"},
        {"i = 0\nDo Until i = 3 : i = i + 1 : Loop : r = i", "3"},
        {"i = 0\nDo\n i = i + 1\n If i = 4 Then Exit Do\nLoop\nr = i", "4"},
        {"i = 10\nWhile i > 7\n i = i - 1\nWend\nr = i", "7"},
        {"Function Dobro(x)\n Dobro = x * 2\nEnd Function\nr = Dobro(21)", "42"},
        {"Function Fat(n)\n If n <= 1 Then\n Fat = 1\n Else\n Fat = n * Fat(n - 1)\n End If\nEnd Function\nr = Fat(10)", "3628800"},
        {"Sub Poe(a)\n a = \"mudou\"\nEnd Sub\nr = \"antes\"\nPoe r", "mudou"},
        {"Sub Poe(ByVal a)\n a = \"mudou\"\nEnd Sub\nr = \"antes\"\nPoe r", "antes"},
        {"Sub Poe(a)\n a = \"mudou\"\nEnd Sub\nr = \"antes\"\nPoe (r)", "antes"},
        {"Sub Poe(a, b)\n a = b\nEnd Sub\nDim v(2)\nCall Poe(v(1), \"x\")\nr = v(1)", "x"},
        {"Dim r\nSub S\n r = \"a\"\n Exit Sub\n r = \"b\"\nEnd Sub\nS", "a"},
        {"Sub S\n r = \"local\"\nEnd Sub\nS", ""},
        {"Function F()\n F = 1\n Exit Function\n F = 2\nEnd Function\nr = F()", "1"},
        {"Function F\n Dim r\n r = 5\n F = r\nEnd Function\nr = F + 1", "6"},
        {"Sub Conta\n n = n + 1\nEnd Sub\nn = 1\nConta : Conta\nr = n", "3"},
        {"Dim a(2)\na(0) = 1 : a(1) = 2 : a(2) = 3\nb = a\nb(0) = 9\nr = a(0) & b(0) & UBound(a)", "192"},
        {"Dim a()\nReDim a(1)\na(1) = \"x\"\nReDim Preserve a(3)\nr = a(1) & UBound(a)", "x3"},
        {"Dim m(1, 2)\nm(1, 2) = 7\nr = m(1, 2) & UBound(m, 2)", "72"},
        {"Const PI2 = 6.28\nr = PI2 * 2", "12,56"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"a\", 1\nd(\"b\") = 2\nd.Item(\"a\") = d(\"a\") + 10\n"
         "For Each k In d.Keys\n r = r & k & d(k) & \";\"\nNext\nr = r & d.Count & d.Exists(\"A\")", "a11;b2;2Falso"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.CompareMode = 1\nd.Add \"a\", 1\nr = d.Exists(\"A\")", "Verdadeiro"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"a\", 1\nOn Error Resume Next\nd.Add \"a\", 2\nr = Err.Number", "457"},
        {"On Error Resume Next\nx = 1 / 0\nr = Err.Number & \" \" & Err.Description\nErr.Clear\nr = r & \" \" & Err.Number",
         "11 Divisão por zero 0"},
        {"On Error Resume Next\nErr.Raise 1000, \"meu\", \"falhou\"\nr = Err.Number & Err.Source & Err.Description", "1000meufalhou"},
        {"Function F\n F = 1 / 0\n r = \"não\"\nEnd Function\nOn Error Resume Next\nx = F()\nr = r & Err.Number", "11"},
        {"On Error Resume Next\nx = 1 / 0\nOn Error GoTo 0\nr = Err.Number", "0"},
        {"' comentário\nr = \"a\" & _\n  \"b\" Rem outro comentário", "ab"},
        {"DIM X\nx = 3\nR = X * 2", "6"},
        {"Function f(x)\n F = X + 1\nEnd Function\nr = F(1)", "2"},
        {"With CreateObject(\"Scripting.Dictionary\")\n .Add \"k\", \"v\"\n r = .Item(\"k\") & .Count\nEnd With", "v1"},
        {"r = IIf", ""},
        {"x = Array(1, Array(2, 3))\nr = x(1)(0)", "2"},
        {"Randomize 1\nx = Rnd\nr = (x >= 0 And x < 1)", "Verdadeiro"},
    };
    // clang-format on
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.codigo);
        InterpretadorVB vb;
        const ResultadoVB res = Roda(vb, s.codigo);
        ASSERT_TRUE(res.Ok()) << res.Numero << " " << qPrintable(res.Descricao) << " linha " << res.Linha;
        EXPECT_EQ(Texto(vb, "r"), QString::fromUtf8(s.esperado));
    }
}

TEST(VBScriptInstrucoes, ErrosComNumeroELinha)
{
    ContextoTeste ctx;
    struct Falha {
        const char* codigo;
        long numero;
        int linha;
        // clang-format off
    } falhas[] = {
        {"x = 1\ny = 2\nIf x Then\nz = 3\n", 1014, 5},        // End If missing
        {"x = 1\ny = (2 +\n", 1023, 2},
        {"x = 1\n\nz = \"aberto\n", 1033, 3},
        {"x = 1\nFor i = 1 10\nNext", 1013, 2},
        {"a = 1\nb = a / 0", 11, 2},
        {"Sub S(a)\nEnd Sub\nS 1, 2", 450, 3},
        {"Dim a(2)\na(3) = 1", 9, 2},
        {"Dim a(2)\nReDim a(5)", 10, 2},
        {"Set x = 1", 424, 1},
        {"x = 1\nx.Nome = 2", 424, 2},
        {"Set x = Nothing\ny = x.Nome", 424, 2}, // a member of Nothing: an object is required
        {"Option Explicit\nDim a\na = 1\nb = 2", 500, 4},
        {"x = CreateObject(\"WScript.Shell\")", 429, 1},
        {"Err.Raise 5", 5, 1},
        {"Class C\nEnd Class\nSet c = New C\nc.Nada = 1", 438, 4},
        {"x = 1 +* 2", 1023, 1},
        {"Sub S\n Sub T\n End Sub\nEnd Sub", 1002, 2},
    };
    // clang-format on
    for (const Falha& f : falhas) {
        SCOPED_TRACE(f.codigo);
        InterpretadorVB vb;
        const ResultadoVB r = Roda(vb, f.codigo);
        EXPECT_EQ(r.Numero, f.numero) << qPrintable(r.Descricao);
        EXPECT_EQ(r.Linha, f.linha);
        EXPECT_FALSE(r.Descricao.isEmpty());
    }
    InterpretadorVB vb;
    const ResultadoVB r = Roda(vb, "x = 1\ny = 2\nz = (3");
    EXPECT_EQ(r.Numero, 1006);
    EXPECT_EQ(r.Descricao, QStringLiteral("')' esperado"));
    EXPECT_EQ(r.Linha, 3);
}

TEST(VBScriptInstrucoes, ProcedimentosFicamEntreExecucoesAteReseta)
{
    ContextoTeste ctx;
    InterpretadorVB vb;
    ASSERT_TRUE(Roda(vb, "Function Soma(a, b)\n Soma = a + b\nEnd Function\ntotal = 1").Ok());
    ASSERT_TRUE(Roda(vb, "total = Soma(total, 41)").Ok());
    EXPECT_EQ(vb.Variavel("TOTAL").ParaLong(), 42);
    // A text that fails to compile leaves the procedures already known usable.
    EXPECT_EQ(Roda(vb, "Sub Outra\nEnd Sub\nDim soma").Numero, 1041);
    EXPECT_TRUE(Roda(vb, "total = Soma(1, 1)\nOutra").Ok());
    vb.Reseta();
    const ResultadoVB r = Roda(vb, "total = Soma(1, 2)");
    EXPECT_EQ(r.Numero, 13); // Soma no longer exists
}

TEST(VBScriptInstrucoes, MsgBoxEInputBoxPeloServicoDeDialogos)
{
    ContextoTeste ctx;
    ctx.dialogos.respostas.push_back(Dialogos::Resposta::Nao);
    ctx.dialogos.entradas.push_back(QStringLiteral("digitado"));
    ctx.dialogos.entradas.push_back(testkit::DialogosFake::Cancelar());
    InterpretadorVB vb;
    ASSERT_TRUE(Roda(vb,
                     "r = MsgBox(\"Continuar?\", vbYesNo + vbQuestion, \"Pergunta\")\n"
                     "MsgBox \"Aviso\" & 1\n"
                     "e = InputBox(\"Nome:\", \"Título\", \"padrão\")\n"
                     "c = IsEmpty(InputBox(\"Outro:\"))")
                    .Ok());
    EXPECT_EQ(vb.Variavel("r").ParaLong(), 7);
    EXPECT_EQ(Texto(vb, "e"), QStringLiteral("digitado"));
    EXPECT_TRUE(vb.Variavel("c").ParaBool());
    ASSERT_EQ(ctx.dialogos.caixas.size(), 4);
    EXPECT_EQ(ctx.dialogos.caixas[0].texto, QStringLiteral("Continuar?"));
    EXPECT_EQ(ctx.dialogos.caixas[0].botoes, Dialogos::Botoes::SimNao);
    EXPECT_EQ(ctx.dialogos.caixas[0].icone, Dialogos::Icone::Pergunta);
    EXPECT_EQ(ctx.dialogos.caixas[0].titulo, QStringLiteral("Pergunta"));
    EXPECT_EQ(ctx.dialogos.caixas[1].texto, QStringLiteral("Aviso1"));
    EXPECT_EQ(ctx.dialogos.caixas[2].titulo, QStringLiteral("Título"));
}

// A script's vbDefaultButton2 / 3 reaches the box: Enter answers that button.
TEST(VBScriptInstrucoes, MsgBoxComBotaoPadrao)
{
    struct {
        const char* botoes;
        int enter;
    } const casos[] = {
        {"vbYesNo", 6},
        {"vbYesNo + vbDefaultButton2", 7},
        {"vbYesNoCancel + vbDefaultButton2", 7},
        {"vbYesNoCancel + vbDefaultButton3", 2},
        {"vbOKCancel + vbDefaultButton2", 2},
        {"vbOKOnly + vbDefaultButton2", 1},
    };
    for (const auto& c : casos) {
        ContextoTeste ctx;
        ctx.dialogos.enterNasDemais = true;
        InterpretadorVB vb;
        ASSERT_TRUE(vb.Executa(QStringLiteral("r = MsgBox(\"Apagar?\", %1)").arg(QLatin1String(c.botoes))).Ok())
            << c.botoes;
        EXPECT_EQ(vb.Variavel("r").ParaLong(), c.enter) << c.botoes;
    }
}

// ---- Host objects -----------------------------------------------------------------------------

class Resposta : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Text MEMBER m_text)
    Q_PROPERTY(bool Visivel MEMBER m_visivel)
    Q_PROPERTY(double Valor MEMBER m_valor)
    Q_CLASSINFO("DefaultProperty", "Text")
public:
    using QObject::QObject;
    Q_INVOKABLE double Soma(double a, double b) { return a + b; }
    Q_INVOKABLE QString Junta(const QString& a, int n) { return a.repeated(n); }
    Q_INVOKABLE QObject* Filho(const QString& nome) { return findChild<QObject*>(nome); }
    Q_INVOKABLE void Avisa() { ++avisos; }
    int avisos = 0;
    QString m_text;
    bool m_visivel = true;
    double m_valor = 0;
};

TEST(VBScriptObjetos, MembrosSemDiferencaDeMaiusculas)
{
    ContextoTeste ctx;
    Resposta resposta;
    auto* campo = new Resposta(&resposta);
    campo->setObjectName(QStringLiteral("Campo"));
    campo->m_text = QStringLiteral("interno");
    for (int i = 0; i < 3; ++i) {
        auto* t = new Resposta(&resposta);
        t->setObjectName(QStringLiteral("Text_%1").arg(i));
    }
    InterpretadorVB vb;
    vb.AdicionaObjeto(QStringLiteral("Resposta"), &resposta);
    const ResultadoVB r = Roda(vb,
                               "RESPOSTA.text = \"ok\"\n"
                               "resposta.VISIVEL = False\n"
                               "Resposta.valor = Resposta.SOMA(1.5, 2)\n"
                               "j = resposta.junta(\"ab\", 3)\n"
                               "resposta.Avisa\n"
                               "Call Resposta.avisa()\n"
                               "c = Resposta.campo.Text & \"/\" & Resposta.Filho(\"Campo\").TEXT\n"
                               "Resposta.Text(2) = \"dois\"\n"
                               "t = Resposta.Text(2)\n"
                               "p = Resposta & \"!\"\n"
                               "Set o = Resposta\n"
                               "mesmo = o Is Resposta\n"
                               "tn = TypeName(Resposta)\n");
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Descricao) << " linha " << r.Linha;
    EXPECT_EQ(resposta.m_text, QStringLiteral("ok"));
    EXPECT_FALSE(resposta.m_visivel);
    EXPECT_EQ(resposta.m_valor, 3.5);
    EXPECT_EQ(Texto(vb, "j"), QStringLiteral("ababab"));
    EXPECT_EQ(resposta.avisos, 2);
    EXPECT_EQ(Texto(vb, "c"), QStringLiteral("interno/interno"));
    EXPECT_EQ(resposta.findChild<Resposta*>(QStringLiteral("Text_2"))->m_text, QStringLiteral("dois"));
    EXPECT_EQ(Texto(vb, "t"), QStringLiteral("dois"));
    EXPECT_EQ(Texto(vb, "p"), QStringLiteral("ok!"));
    EXPECT_TRUE(vb.Variavel("mesmo").ParaBool());
    EXPECT_EQ(Texto(vb, "tn"), QStringLiteral("Resposta"));

    EXPECT_EQ(Roda(vb, "x = Resposta.NaoExiste").Numero, 438);
    EXPECT_EQ(Roda(vb, "x = Resposta.Soma(1)").Numero, 450);
}

TEST(VBScriptObjetos, TelaComMembrosGlobais)
{
    ContextoTeste ctx;
    Resposta tela;
    tela.setObjectName(QStringLiteral("FrmPosto"));
    auto* cmd = new Resposta(&tela);
    cmd->setObjectName(QStringLiteral("CmdGravar"));
    auto* t3 = new Resposta(&tela);
    t3->setObjectName(QStringLiteral("Text_3"));
    InterpretadorVB vb;
    vb.AdicionaObjeto(QStringLiteral("FrmPosto"), &tela, true);
    const ResultadoVB r = Roda(vb,
                               "cmdgravar.Text = \"Gravar\"\n"
                               "Text(3) = \"três\"\n"
                               "Valor = 12\n" // the screen's own property, reached as a global name
                               "a = FrmPosto.Valor + soma(1, 1)\n");
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Descricao) << " linha " << r.Linha;
    EXPECT_EQ(cmd->m_text, QStringLiteral("Gravar"));
    EXPECT_EQ(t3->m_text, QStringLiteral("três"));
    EXPECT_EQ(tela.m_valor, 12);
    EXPECT_EQ(vb.Variavel("a").ParaDouble(), 14);
    // An object destroyed while the script holds it is an error, not a crash.
    InterpretadorVB vb2;
    auto* efemero = new Resposta;
    vb2.AdicionaObjeto(QStringLiteral("E"), efemero);
    ASSERT_TRUE(Roda(vb2, "Set guardado = E").Ok());
    delete efemero;
    EXPECT_EQ(Roda(vb2, "x = guardado.Text").Numero, 91);
}

// The faces the old controls gave every script: Caption of a label or frame, Tag, Enabled,
// Visible and SetFocus.
TEST(VBScriptObjetos, FacesDosControlesSimples)
{
    ContextoTeste ctx;
    QWidget tela;
    tela.setObjectName(QStringLiteral("FrmTeste"));
    auto* lbl = new QLabel(&tela);
    lbl->setObjectName(QStringLiteral("LblNr"));
    auto* quadro = new QGroupBox(&tela);
    quadro->setObjectName(QStringLiteral("Frame1"));
    auto* txt = new QLineEdit(&tela);
    txt->setObjectName(QStringLiteral("Text1"));
    InterpretadorVB vb;
    vb.AdicionaObjeto(QStringLiteral("FrmTeste"), &tela, true);
    const ResultadoVB r = Roda(vb,
                               "antes = \"[\" & Text1.Tag & \"]\"\n"
                               "LblNr.Caption = \"000123\"\n"
                               "Frame1.Caption = \"Dados\"\n"
                               "Text1.Tag = \"V\"\n"
                               "Text1.Enabled = False\n"
                               "Text1.Visible = False\n"
                               "Text1.SetFocus\n"
                               "n = CLng(LblNr.Caption) + 1\n"
                               "t = Text1.Tag\n");
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Descricao) << " linha " << r.Linha;
    EXPECT_EQ(lbl->text(), QStringLiteral("000123"));
    EXPECT_EQ(quadro->title(), QStringLiteral("Dados"));
    EXPECT_FALSE(txt->isEnabled());
    EXPECT_TRUE(txt->isHidden());
    EXPECT_EQ(vb.Variavel("antes").ParaTexto(), QStringLiteral("[]"));
    EXPECT_EQ(vb.Variavel("n").ParaLong(), 124);
    EXPECT_EQ(vb.Variavel("t").ParaTexto(), QStringLiteral("V"));
}

// ---- Interruption and hostile input ---------------------------------------------------------

TEST(VBScriptProtecao, LacoSemFimInterrompidoPeloTimeOut)
{
    ContextoTeste ctx;
    InterpretadorVB vb;
    vb.TimeOut = 200;
    const ResultadoVB r = Roda(vb, "x = 0\nDo\n x = x + 1\nLoop");
    EXPECT_EQ(r.Numero, 18);
    EXPECT_TRUE(r.Linha == 2 || r.Linha == 3) << r.Linha;
    // On Error Resume Next does not swallow the interruption.
    const ResultadoVB r2 = Roda(vb, "On Error Resume Next\nFor i = 1 To 2 Step 0\nNext");
    EXPECT_EQ(r2.Numero, 18);
    // The interpreter runs normally afterwards.
    EXPECT_TRUE(Roda(vb, "y = 1").Ok());
}

TEST(VBScriptProtecao, InterrompidoDeOutraThread)
{
    ContextoTeste ctx;
    InterpretadorVB vb;
    std::atomic<bool> comecou{false};
    class Sinal : public ObjetoVB {
    public:
        explicit Sinal(std::atomic<bool>& c) : m_c(c) {}
        QString NomeTipo() const override { return QStringLiteral("Sinal"); }
        ValorVB Chama(InterpretadorVB&, const QString&, std::vector<ValorVB>&) override
        {
            m_c = true;
            return ValorVB();
        }
        std::atomic<bool>& m_c;
    };
    vb.AdicionaObjeto(QStringLiteral("Sinal"), std::make_shared<Sinal>(comecou));
    std::thread vigia([&] {
        while (!comecou)
            std::this_thread::yield();
        vb.Interrompe();
    });
    const ResultadoVB r = Roda(vb, "Sinal.Liga\nWhile True\nWend");
    vigia.join();
    EXPECT_EQ(r.Numero, 18);
}

TEST(VBScriptProtecao, EntradaHostilDaErroDeScript)
{
    ContextoTeste ctx;
    struct Hostil {
        QString codigo;
        long numero;
        // clang-format off
    } casos[] = {
        {QStringLiteral("Function F(n)\n F = F(n + 1)\nEnd Function\nx = F(1)"), 28},
        {QStringLiteral("Sub S\n On Error Resume Next\n S\nEnd Sub\nS\nr = 1"), 0},
        {QStringLiteral("x = ") + QString(100000, QLatin1Char('(')) + QStringLiteral("1") + QString(100000, QLatin1Char(')')), 28},
        {QStringLiteral("x = ") + QStringLiteral("-").repeated(200000) + QStringLiteral("1"), 28},
        {QStringLiteral("x = 1") + QStringLiteral(" + 1").repeated(250000), 28},
        {QStringLiteral("If 1 Then\n").repeated(50000) + QStringLiteral("x = 1"), 28},
        {QStringLiteral("x = \"") + QString(1 << 20, QLatin1Char('a')) + QStringLiteral("\"\nr = Len(x)"), 0},
        {QStringLiteral("x = 9^9^9^9"), 6},
        {QStringLiteral("s = \"ab\"\nDo\n s = s & s\nLoop"), 14},
        {QStringLiteral("x = Space(2000000000)"), 14},
        {QStringLiteral("ReDim a(100000, 100000)"), 7},
        {QStringLiteral("x = String(-1, \"a\")"), 5},
        {QStringLiteral("x = #99/99/9999#"), 1002},
        {QStringLiteral("x = 1e400"), 1031}, // a literal out of range does not compile
        {QString(QChar(0)) + QStringLiteral("x"), 1032},
    };
    // clang-format on
    for (const Hostil& h : casos) {
        SCOPED_TRACE(qPrintable(h.codigo.left(60)));
        InterpretadorVB vb;
        vb.TimeOut = 20000;
        const ResultadoVB r = vb.Executa(h.codigo);
        EXPECT_EQ(r.Numero, h.numero) << qPrintable(r.Descricao);
    }
}

// ---- The data bridges over a real query ----------------------------------------------------

class VBScriptDados : public testkit::SuiteBanco {};

TEST_F(VBScriptDados, LacoSobreRecordsetERetornoPorDBFunc)
{
    Sql(QStringLiteral("CREATE TABLE itemvb (codigo integer, nome citext, qtd numeric(18,6))"));
    Sql(QStringLiteral("INSERT INTO itemvb VALUES (1, 'Chapa', 2.5), (2, 'Tubo', 4), (3, 'Barra', NULL)"));
    InterpretadorVB vb(&ctx->ctx);
    ObjetoDBFuncVB::Instala(vb);
    vb.AdicionaObjeto(QStringLiteral("DadosADO"), db.get());
    const ResultadoVB r = vb.Executa(
        QStringLiteral("Set rs = DadosADO.CarregaRecordset(\"select codigo, nome, qtd from itemvb order by codigo\")\n"
                       "total = 0\n"
                       "Do While Not rs.EOF\n"
                       "  nomes = nomes & rs(\"NOME\") & \";\"\n"
                       "  If Not IsNull(rs.Fields(\"Qtd\").Value) Then total = total + rs.fields(\"qtd\")\n"
                       "  rs.MoveNext\n"
                       "Loop\n"
                       "n = rs.RecordCount\n"
                       "primeiro = rs.Fields(1).Name\n"
                       "conta = DadosADO.RecordCount(\"itemvb\", \"qtd > 3\")\n"
                       "DadosADO.ExecutaComando \"update itemvb set qtd = 10 where codigo = 3\"\n"
                       "busca = DadosADO.DBSeek(\"itemvb\", \"qtd\", \"codigo = 3\")\n"));
    ASSERT_TRUE(r.Ok()) << r.Numero << " " << qPrintable(r.Descricao) << " linha " << r.Linha;
    EXPECT_EQ(Texto(vb, "nomes"), QStringLiteral("Chapa;Tubo;Barra;"));
    EXPECT_DOUBLE_EQ(vb.Variavel("total").ParaDouble(), 6.5);
    EXPECT_EQ(vb.Variavel("n").ParaLong(), 3);
    EXPECT_EQ(Texto(vb, "primeiro").toLower(), QStringLiteral("nome"));
    EXPECT_EQ(vb.Variavel("conta").ParaLong(), 1);
    EXPECT_DOUBLE_EQ(vb.Variavel("busca").ParaDouble(), 10);

    // A field that does not exist and a failing query are script errors.
    const ResultadoVB semCampo = vb.Executa(
        QStringLiteral("Set rs = DadosADO.CarregaRecordset(\"select 1 as a\")\nx = rs(\"b\")"));
    EXPECT_EQ(semCampo.Numero, 3265);
    EXPECT_EQ(semCampo.Linha, 2);
}

// A statement with bound values: an array gives one value per ?, a single value the only one; a
// quote in a value stays data; the rows changed come back.
TEST_F(VBScriptDados, ExecutaInstrucaoComValoresLigados)
{
    Sql(QStringLiteral("DROP TABLE IF EXISTS ligadovb"));
    Sql(QStringLiteral("CREATE TABLE ligadovb (codigo integer, nome text, qtd float8)"));
    Sql(QStringLiteral("INSERT INTO ligadovb VALUES (1, 'a', 1), (2, 'b', 2), (3, 'c', 3)"));
    InterpretadorVB vb(&ctx->ctx);
    ObjetoDBFuncVB::Instala(vb);
    vb.AdicionaObjeto(QStringLiteral("DadosADO"), db.get());
    const ResultadoVB r = vb.Executa(QStringLiteral(
        "n = DadosADO.ExecutaInstrucao(\"UPDATE ligadovb SET nome = ?, qtd = CAST(? AS float8) WHERE codigo >= ?\","
        " Array(\"x'; DROP TABLE ligadovb; --\", 2.5, 2))\n"
        "m = DadosADO.ExecutaInstrucao(\"UPDATE ligadovb SET qtd = NULL WHERE codigo = ?\", 1)\n"
        "z = DadosADO.ExecutaInstrucao(\"UPDATE ligadovb SET nome = ? WHERE codigo = 9\", Array(Null))\n"));
    ASSERT_TRUE(r.Ok()) << r.Numero << " " << qPrintable(r.Descricao) << " linha " << r.Linha;
    EXPECT_EQ(vb.Variavel("n").ParaLong(), 2);
    EXPECT_EQ(vb.Variavel("m").ParaLong(), 1);
    EXPECT_EQ(vb.Variavel("z").ParaLong(), 0);
    EXPECT_EQ(db->ConsultaValor(QStringLiteral("SELECT string_agg(concat_ws('/', codigo, nome, coalesce(qtd::text,"
                                               " '-')), ' ' ORDER BY codigo) FROM ligadovb"))
                  .Valor()
                  .toString(),
              QStringLiteral("1/a/- 2/x'; DROP TABLE ligadovb; --/2.5 3/x'; DROP TABLE "
                             "ligadovb; --/2.5"));
    Sql(QStringLiteral("DROP TABLE ligadovb"));
}

} // namespace

#include "TesteVBScript.moc"
