// Scripts written for the old Windows program must run here unchanged: each table holds scripts
// with the value of r as CStr shows it (or the error the run must stop with), as the Windows
// script engine gives them under the pt_BR locale. One table per kind of fault: loops and
// recursion that never ended or stopped too early, statement forms the parser refused, On Error
// Resume Next in statement headers, value subtypes, error numbers, objects and classes.
#include "core/base/vbscript/InterpretadorVB.h"
#include "core/base/vbscript/ObjetoVB.h"
#include "testkit/SuiteBanco.h"

#include <QHash>

#include <gtest/gtest.h>

using testkit::ContextoTeste;

namespace compatibilidade {

struct Caso {
    const char* codigo;
    const char* esperado; // r after the run, as CStr shows it (ignored when erro is set)
    long erro = 0;
};

void Confere(const Caso& c)
{
    SCOPED_TRACE(c.codigo);
    InterpretadorVB vb;
    vb.TimeOut = 20000; // a script that never ends fails with 18 instead of hanging the suite
    const ResultadoVB r = vb.Executa(QString::fromUtf8(c.codigo));
    if (c.erro) {
        EXPECT_EQ(r.Numero, c.erro) << qPrintable(r.Descricao) << " linha " << r.Linha;
        EXPECT_FALSE(r.Descricao.isEmpty());
        return;
    }
    ASSERT_TRUE(r.Ok()) << r.Numero << " " << qPrintable(r.Descricao) << " linha " << r.Linha;
    EXPECT_EQ(vb.Variavel(QStringLiteral("r")).TextoOuVazio(), QString::fromUtf8(c.esperado));
}

void ConfereTodos(std::initializer_list<Caso> casos)
{
    for (const Caso& c : casos)
        Confere(c);
}

// For bounds taken once as numbers, recursion of procedures, constants known before their line.
TEST(VBScriptCompatibilidade, LacosRecursaoEConstantes)
{
    ContextoTeste ctx;
    // clang-format off
    ConfereTodos({
        // A text bound used to be compared as text on every turn: the loop never ended.
        {"For x = 1 To \"2\"\n r = r & x\nNext", "12"},
        {"For x = 1 To \"2\" : Next\nr = x", "3"},
        {"For x = \"1\" To 3 Step \"1\"\n r = r & x\nNext", "123"},
        {"For x = 1 To \"2,5\"\n r = r & x\nNext", "12"},
        {"r = 0\nFor x = 3 To \"1\" Step -1\n r = r + x\nNext", "6"},
        {"For x = 1 To \"abc\"\n r = \"entrou\"\nNext", nullptr, 92},
        {"For x = \"\" To 2\n r = \"entrou\"\nNext", nullptr, 92},
        {"For x = 1 To Null\nNext", nullptr, 94},
        // A Sub calling itself by its name, with and without Call, by value and by reference.
        {"Dim r\nSub RecurseN(n)\n If n > 0 Then RecurseN n - 1\n r = r + 1\nEnd Sub\nRecurseN 3", "4"},
        {"Dim r\nSub RecurseN(n)\n If n > 0 Then RecurseN n - 1\n r = r + 1\nEnd Sub\nRecurseN 1000", "1001"},
        {"Dim r\nSub Rec(ByVal n)\n If n > 0 Then Call Rec(n - 1)\n r = r + 1\nEnd Sub\nRec 1000", "1001"},
        {"Dim r\nSub Desce(ByRef n)\n If n > 0 Then\n  n = n - 1\n  Desce n\n End If\nEnd Sub\nr = 1000\nDesce r", "0"},
        {"Function Soma(ByVal n)\n If n = 0 Then Soma = 0 Else Soma = n + Soma(n - 1)\nEnd Function\nr = Soma(1000)",
         "500500"},
        {"Function Conta(ByRef n)\n If n = 0 Then\n  Conta = 0\n Else\n  n = n - 1\n  Conta = 1 + Conta(n)\n End If\n"
         "End Function\nk = 1000\nr = Conta(k) & \" \" & k", "1000 0"},
        {"Class C\n Public n\n Function F(k)\n  If k = 0 Then F = 0 Else F = 1 + F(k - 1)\n End Function\n"
         " Sub S(k)\n  n = n + 1\n  If k > 0 Then S k - 1\n End Sub\nEnd Class\nSet o = New C\no.S 300\nr = o.F(500) & \" \" & o.n",
         "500 301"},
        {"Sub S\n S\nEnd Sub\nS", nullptr, 28},
        {"Sub S\n S = 1\nEnd Sub\nS", nullptr, 501},
        {"Sub S\nEnd Sub\nS = 1", nullptr, 501},
        // Const: known before its line, also when its statement is in a branch never taken.
        {"r = X\nConst X = 5", "5"},
        {"If False Then\n Const Y = \"a\"\nEnd If\nr = Y & \"b\"", "ab"},
        {"Dim r\nSub S\n r = K * 2\n Const K = -4\nEnd Sub\nS", "-8"},
        {"Const A = 2, B = 3\nConst C = A * B\nr = C", "6"},
        {"Const A = 2\nDim r\nSub S\n Dim A\n A = 7\n r = A\nEnd Sub\nS\nr = r & A", "72"},
        {"Function F\n F = N + 1\nEnd Function\nr = F()\nConst N = 41", "42"},
        {"Const Z = 2\nZ = 3", nullptr, 501},
        {"Sub S\n Const L = 1\n L = 2\nEnd Sub\nS", nullptr, 501},
    });
    // clang-format on
}

// Statement forms a whole user script failed to compile on.
TEST(VBScriptCompatibilidade, FormasDeInstrucao)
{
    ContextoTeste ctx;
    // clang-format off
    ConfereTodos({
        // A call without Call whose first argument begins with a parenthesis.
        {"Dim r\nFunction NpS(x)\n r = x\nEnd Function\nNpS(10)+5", "15"},
        {"Dim r\nSub Sub1(a, b)\n r = a & \",\" & b\nEnd Sub\nSub1 (2) * 8, 7", "16,7"},
        {"Dim r\nSub Sub1(a, b)\n a = 9\n r = b\nEnd Sub\nk = 1\nSub1 (k), 7\nr = r & k", "71"},
        {"Dim r\nSub Poe(a)\n a = 5\nEnd Sub\nk = 1\nPoe (k)\nr = k", "1"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add (\"a\") & \"b\", 1\nr = d.Exists(\"ab\")", "Verdadeiro"},
        // A callee in parentheses.
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"a\", 3\nr = (d)(\"a\")", "3"},
        {"x = Array(4, 5)\nr = ((x))(1)", "5"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\n(d)(\"k\") = 2\nr = d(\"k\")", "2"},
        // Else and ElseIf with End If on their line.
        {"If False Then\n r = 1\nElse r = 2 End If", "2"},
        {"If False Then\n r = 1\nElseIf True Then r = 3 End If", "3"},
        {"If False Then\n r = 1\nElse End If\nr = r & \"x\"", "x"},
        {"If False Then r = 1 Else r = 2 End If", "2"},
        {"If False Then r = 1 : Else r = 2 : End If", "2"},
        {"If True Then r = 1 End If", "1"},
        // A procedure defined inside an If block, whichever branch runs.
        {"If True Then\n Sub Dentro\n  r = \"d\"\n End Sub\nEnd If\nDim r\nDentro", "d"},
        {"If False Then\n Function Nunca(x)\n  Nunca = x * 2\n End Function\nEnd If\nr = Nunca(4)", "8"},
        {"For i = 1 To 2\n Sub S\n End Sub\nNext", nullptr, 1002},
        // Not after a comparison; =>, =< and ><.
        {"a = True\nr = (False <> Not a)", "Falso"},
        {"r = (-1 = Not 0)", "Verdadeiro"},
        {"r = (3 => 2) & (2 =< 1) & (1 >< 2) & (2 >< 2)", "VerdadeiroFalsoVerdadeiroFalso"},
        {"If 2 => 2 Then r = \"sim\"", "sim"},
        // A number literal out of range does not compile.
        {"x = 1e400", nullptr, 1031},
        {"r = 1\nx = 2E+999", nullptr, 1031},
        // A text given to Execute, ExecuteGlobal or Eval that does not compile.
        {"On Error Resume Next\nExecute \"x = (1\"\nr = Err.Number", "1002"},
        {"On Error Resume Next\nx = Eval(\"1 +\")\nr = Err.Number", "1002"},
        {"On Error Resume Next\nExecuteGlobal \"r = \"\"abc\"\nr = Err.Number", "1002"},
        {"Execute \"If\"", nullptr, 1002},
    });
    // clang-format on
}

// On Error Resume Next takes an error raised in a statement's header and goes on inside it.
TEST(VBScriptCompatibilidade, ResumeNextNosCabecalhos)
{
    ContextoTeste ctx;
    // clang-format off
    ConfereTodos({
        {"On Error Resume Next\nIf 1 / 0 Then\n r = \"then\"\nElse\n r = \"else\"\nEnd If\nr = r & Err.Number", "then11"},
        {"On Error Resume Next\nIf False Then\n r = 1\nElseIf 1 / 0 Then\n r = \"elseif\"\nElse\n r = \"else\"\nEnd If",
         "elseif"},
        {"On Error Resume Next\nIf x.y Then r = \"sim\" Else r = \"não\"", "sim"},
        {"On Error Resume Next\ni = 0\nDo While 1 / i\n i = i + 1\n r = r & i\n If i > 2 Then Exit Do\nLoop", "123"},
        {"On Error Resume Next\nDo Until 1 / 0\n r = r & \"x\"\n Exit Do\nLoop", "x"},
        {"On Error Resume Next\nDo\n r = r & \"x\"\nLoop While 1 / 0\nr = r & Err.Number", "x11"},
        {"On Error Resume Next\nd = 0\nWhile n < 1 / d\n n = n + 1\n d = 1\nWend\nr = n & Err.Number", "111"},
        {"On Error Resume Next\nSelect Case 1 / 0\n Case 1\n  r = \"um\"\n Case Else\n  r = \"outro\"\nEnd Select\n"
         "r = r & Err.Number", "um11"},
        {"On Error Resume Next\nSelect Case 2\n Case 1 / 0\n  r = \"a\"\n Case 2\n  r = \"b\"\nEnd Select", "a"},
        {"On Error Resume Next\nWith CreateObject(\"Nada.Disso\")\n r = \"corpo\"\n .Membro = 1\nEnd With\n"
         "r = r & Err.Number", "corpo424"},
        {"On Error Resume Next\nWith 5\n r = \"c\"\nEnd With\nr = r & Err.Number", "c424"},
        {"On Error Resume Next\nFor i = 1 To 1 / 0\n r = r & \"x\"\nNext\nr = r & Err.Number", "x11"},
        {"On Error Resume Next\nFor i = 1 To \"abc\"\n r = r & \"x\"\nNext\nr = r & Err.Number", "x92"},
        {"On Error Resume Next\nFor Each x In 5\n r = r & \"x\"\nNext\nr = r & Err.Number", "x451"},
        {"On Error Resume Next\nFor Each x In Nada.Disso\n r = r & \"x\"\n Exit For\n r = r & \"y\"\nNext\nr = r & \"!\"", "x!"},
        // Without it the header's error stops the run.
        {"If 1 / 0 Then r = 1", nullptr, 11},
        {"Do While 1 / 0\nLoop", nullptr, 11},
        {"Select Case 1 / 0\n Case 1\nEnd Select", nullptr, 11},
        {"For Each x In 5\nNext", nullptr, 451},
    });
    // clang-format on
}

// Values and their subtypes.
TEST(VBScriptCompatibilidade, ValoresESubtipos)
{
    ContextoTeste ctx;
    // clang-format off
    ConfereTodos({
        {"r = TypeName(DateDiff(\"d\", #1/1/2024#, #1/5/2024#)) & DateDiff(\"d\", #1/1/2024#, #1/5/2024#)", "Long4"},
        {"r = TypeName(DateDiff(\"yyyy\", #1/1/2000#, #1/1/2024#))", "Long"},
        // A text against a number or Boolean literal is read as a number (or Boolean).
        {"r = (\"42\" = 42) & (42 = \"42\") & (1 = \"1\") & (\"2,5\" = 2.5)", "VerdadeiroVerdadeiroVerdadeiroVerdadeiro"},
        {"r = (\"True\" = True) & (\"-1\" = True) & (\"0\" = False)", "VerdadeiroVerdadeiroVerdadeiro"},
        {"x = \"42\"\nr = (x = 42) & (x > 5) & (x = 42.0) & (x <> -42) & (x < (100))", "VerdadeiroVerdadeiroVerdadeiroVerdadeiroVerdadeiro"},
        {"Const N = 10\nx = \"10\"\nr = (x = N)", "Verdadeiro"},
        {"x = \"abc\"\nr = (x = 42)", nullptr, 13},
        {"r = (\"abc\" > 1)", nullptr, 13},
        // Between two variables a number is still less than any text.
        {"x = \"42\" : y = 42\nr = (x = y) & (y < x)", "FalsoVerdadeiro"},
        {"r = (\"a\" = \"a\") & (#1/1/2024# = \"01/01/2024\")", "VerdadeiroFalso"},
        // The subtypes of And, Or, Xor, Eqv, Imp and Not with Empty, Byte and Null.
        {"r = TypeName(Empty And Empty) & TypeName(Empty Or True) & TypeName(Not Empty) & (Not Empty)", "IntegerIntegerInteger-1"},
        {"r = TypeName(CByte(1) And CByte(3)) & (CByte(1) And CByte(3)) & TypeName(CByte(5) Xor CByte(1))", "Byte1Byte"},
        {"r = TypeName(Not CByte(0)) & (Not CByte(0)) & TypeName(CByte(1) Eqv CByte(1)) & (CByte(1) Eqv CByte(1))",
         "Byte255Byte255"},
        {"r = TypeName(CByte(2) Or Empty) & TypeName(True And CByte(1)) & TypeName(CByte(1) Or 1000)", "IntegerIntegerInteger"},
        {"r = TypeName(Null And CByte(0)) & TypeName(Null And False) & TypeName(Null Or Empty) & TypeName(Null And Empty)",
         "ByteBooleanNullInteger"},
        {"r = TypeName(Null Imp True) & TypeName(False Imp Null) & TypeName(Null Xor True) & TypeName(Not Null)",
         "BooleanBooleanNullNull"},
        {"r = TypeName(CLng(1) And 1) & TypeName(1.5 Or 0) & TypeName(True Xor False)", "LongLongBoolean"},
        // &H literals: Integer up to 4 digits, a trailing & makes a Long.
        {"r = TypeName(&H8000) & &H8000 & \" \" & TypeName(&hFFFF&) & &hFFFF& & \" \" & &HFFFFFFFF& & \" \" & &H8000&",
         "Integer-32768 Long65535 -1 32768"},
        {"r = TypeName(&H10000) & \" \" & &O177777 & \" \" & &O177777&", "Long -1 65535"},
        // For Each over an array of two dimensions: the first subscript fastest; Empty after.
        {"Dim m(1, 2)\nFor i = 0 To 1\n For j = 0 To 2\n  m(i, j) = i & j\n Next\nNext\n"
         "For Each x In m\n r = r & x & \" \"\nNext\nr = r & IsEmpty(x)", "00 10 01 11 02 12 Verdadeiro"},
        {"For Each x In Array(1, 2)\nNext\nr = TypeName(x)", "Empty"},
        {"For Each x In Array(1, 2)\n If x = 1 Then Exit For\nNext\nr = x", "1"},
        // A sign binds tighter than ^, which associates to the left.
        {"r = -3^2 & \" \" & 2^3^2 & \" \" & -2^2 & \" \" & 2^-2 & \" \" & -(3^2) & \" \" & 2 * -3^2", "9 64 4 0,25 -9 18"},
        {"x = 3\nr = -x^2 & \" \" & 10 - 2^2", "9 6"},
        // Round and Abs keep Boolean and Byte.
        {"r = TypeName(Round(True)) & Round(True) & TypeName(Abs(True)) & Abs(True) & TypeName(Abs(False))",
         "BooleanVerdadeiroBooleanVerdadeiroBoolean"},
        {"r = TypeName(Round(CByte(3))) & TypeName(Abs(CByte(3))) & Abs(CByte(3)) & TypeName(Round(2.5)) & Abs(-3)",
         "ByteByte3Double3"},
        // Conversions.
        {"r = CByte(True) & \" \" & TypeName(CByte(True)) & \" \" & CByte(False)", "255 Byte 0"},
        {"r = CDate(\"1\") & \" \" & TypeName(CDate(\"1\")) & \" \" & CDate(\"0\")", "31/12/1899 Date 00:00:00"},
        {"r = CBool(\"#TRUE#\") & CBool(\"#false#\") & CBool(\"Verdadeiro\")", "VerdadeiroFalsoVerdadeiro"},
        {"r = (CSng(0.1) = 0.1) & (CSng(0.1) < 0.1) & (0.1 = CSng(0.1)) & (CSng(1.5) = 1.5)",
         "VerdadeiroFalsoVerdadeiroVerdadeiro"},
        {"r = (CSng(0.1) = CDbl(CSng(0.1))) & (CSng(1) / 3 = 1 / 3)", "VerdadeiroVerdadeiro"},
        // The time of day to the nearest second.
        {"t = #1/1/2024 10:29:59# + 0.6 / 86400\nr = Minute(t) & \":\" & Second(t)", "30:0"},
        {"r = Second(TimeSerial(0, 0, 59) + 0.4 / 86400) & \" \" & Second(TimeSerial(0, 0, 58) + 0.5001 / 86400) & \" \" & "
         "Hour(#1/1/2024 23:59:59# + 0.7 / 86400)", "59 59 0"},
    });
    // clang-format on
}

// The error numbers scripts test in Err.Number.
TEST(VBScriptCompatibilidade, NumerosDeErro)
{
    ContextoTeste ctx;
    // clang-format off
    ConfereTodos({
        {"Call CInt(1)", nullptr, 458},
        {"Call CStr(1)", nullptr, 458},
        {"Call Len(\"a\")\nr = \"ok\"", "ok"},
        {"r = CInt(\"TRUE\")", nullptr, 13},
        {"r = CLng(\"Verdadeiro\")", nullptr, 13},
        {"r = CDbl(\"false\")", nullptr, 13},
        {"r = CInt(\" 12 \") + CBool(\"True\")", "11"},
        {"Set x = Nothing\nr = x.Nome", nullptr, 424},
        {"Set x = Nothing\nx.Nome = 1", nullptr, 424},
        {"On Error Resume Next\nSet x = Nothing\nr = x.Nome\nr = Err.Number", "424"},
        {"x = 5\ny = x(0)", nullptr, 13},
        {"x = 5\nx(0) = 1", nullptr, 13},
        {"x(0) = 1", nullptr, 13},
        {"Dim a(2)\nDim a(3)", nullptr, 13},
        {"Sub S\n Dim a(1)\n Dim a(2)\nEnd Sub\nS", nullptr, 13},
        {"For i = 1 To 2\n Dim b(3)\n b(i) = i\nNext\nr = b(2) & UBound(b)", "23"},
        {"Execute 123", nullptr, 13},
        {"ExecuteGlobal Empty", nullptr, 13},
        {"r = Eval(True) & TypeName(Eval(Null)) & TypeName(Eval(Empty)) & Eval(12)", "VerdadeiroNullEmpty12"},
        // Arguments out of a function's range.
        {"r = Weekday(#1/1/2024#, 8)", nullptr, 5},
        {"r = Weekday(\"abc\")", nullptr, 13},
        {"r = IsNull(Weekday(Null))", "Verdadeiro"},
        {"r = MonthName(13)", nullptr, 5},
        {"r = MonthName(Null)", nullptr, 94},
        {"r = WeekdayName(8)", nullptr, 5},
        {"r = WeekdayName(1, False, 9)", nullptr, 5},
        {"r = DatePart(\"x\", #1/1/2024#)", nullptr, 5},
        {"r = DatePart(\"d\", #1/1/2024#, 8)", nullptr, 5},
        {"r = DatePart(\"d\", \"abc\")", nullptr, 13},
        {"r = DateAdd(\"x\", 1, #1/1/2024#)", nullptr, 5},
        {"r = DateAdd(\"yyyy\", 10000, #1/1/2024#)", nullptr, 5},
        {"r = DateAdd(\"d\", Null, #1/1/2024#)", nullptr, 94},
        {"r = DateValue(\"abc\")", nullptr, 13},
        {"r = TimeValue(\"25:00\")", nullptr, 13},
        {"r = InStrRev(\"abc\", \"b\", 0)", nullptr, 5},
        {"r = InStrRev(\"abc\", \"b\", 1, 5)", nullptr, 5},
        {"r = InStrRev(\"abc\", \"b\", Null)", nullptr, 94},
        {"r = Join(5)", nullptr, 13},
        {"r = Join(Array(1), Null)", nullptr, 94},
        {"r = Split(\"a,b\", \",\", -2)", nullptr, 5},
        {"r = Split(\"a,b\", \",\", 1, 5)", nullptr, 5},
        {"r = Split(Null)", nullptr, 94},
        {"r = ChrB(256)", nullptr, 5},
        {"r = ChrB(Null)", nullptr, 94},
        {"r = ChrB(\"a\")", nullptr, 13},
        {"r = Escape(Array(1))", nullptr, 13},
        {"r = Weekday(#1/1/2024#, Null)", nullptr, 94},
        {"r = DateAdd(\"m\", 1, \"abc\")", nullptr, 13},
        // A number past the argument's type overflows.
        {"r = ChrB(1E10)", nullptr, 6},
        {"r = Weekday(1E10)", nullptr, 6},
        {"r = MonthName(1E10)", nullptr, 6},
        {"r = InStrRev(\"a\", \"a\", 1E10)", nullptr, 6},
        {"r = Split(\"a\", \",\", 1E10)", nullptr, 6},
        {"r = DateAdd(\"d\", 1E10, #1/1/2024#)", nullptr, 6},
        {"r = DatePart(\"d\", 1E10)", nullptr, 6},
        {"r = DateValue(1E10)", nullptr, 6},
        // IsNumeric, IsDate, IsEmpty, IsNull, IsArray of an object look at its default value;
        // without one they are False.
        {"Class C\nEnd Class\nSet o = New C\nr = IsNumeric(o) & IsDate(o) & IsEmpty(o) & IsNull(o) & IsArray(o) & IsNumeric(Nothing)",
         "FalsoFalsoFalsoFalsoFalsoFalso"},
        {"Class C\n Public Default Property Get V\n  V = \"12\"\n End Property\nEnd Class\nSet o = New C\nr = IsNumeric(o) & IsEmpty(o)",
         "VerdadeiroFalso"},
        {"Class C\n Public Default Property Get V\n  V = Null\n End Property\nEnd Class\nSet o = New C\nr = IsNull(o) & IsNumeric(o)",
         "VerdadeiroFalso"},
        // Err.Raise of an HRESULT; the help file and context kept.
        {"On Error Resume Next\nErr.Raise &H8007000E&\nr = Err.Number", "7"},
        {"On Error Resume Next\nErr.Raise &H800A0035&\nr = Err.Number", "53"},
        {"On Error Resume Next\nErr.Raise &H80070057&\nr = Err.Number", "5"},
        {"On Error Resume Next\nErr.Raise vbObjectError + 1\nr = (Err.Number = vbObjectError + 1)", "Verdadeiro"},
        {"On Error Resume Next\nErr.Raise 5, \"fonte\", \"desc\", \"ajuda.hlp\", 12\nr = Err.HelpFile & Err.HelpContext & Err.Source",
         "ajuda.hlp12fonte"},
        {"Err.HelpFile = \"a.chm\"\nErr.HelpContext = 3\nr = Err.HelpFile & Err.HelpContext\nErr.Clear\nr = r & Err.HelpFile & Err.HelpContext",
         "a.chm30"},
    });
    // clang-format on
}

// Objects and classes.
TEST(VBScriptCompatibilidade, ObjetosEClasses)
{
    ContextoTeste ctx;
    // clang-format off
    ConfereTodos({
        {"Set re = CreateObject(\"VBScript.RegExp\")\nre.Pattern = \"b\"\nr = re.Replace(\"abc\", \"x\") & TypeName(re)", "axcIRegExp2"},
        {"Class RegExp\n Public x\nEnd Class\nSet re = New RegExp\nre.Pattern = \"b\"\nr = re.Test(\"abc\") & TypeName(re)",
         "VerdadeiroIRegExp2"},
        {"Set re = New RegExp\nre.Pattern = \"(a)(x)?(c)?\"\nSet m = re.Execute(\"ab\")\n"
         "r = m(0).SubMatches.Count & IsEmpty(m(0).SubMatches(1)) & IsEmpty(m(0).SubMatches(2)) & m(0).SubMatches(0)",
         "3VerdadeiroVerdadeiroa"},
        {"Set re = New RegExp\nre.Pattern = \"(x)?b\"\nSet m = re.Execute(\"b\")\nr = m(0).SubMatches.Count & \"[\" & m(0).SubMatches(0) & \"]\"",
         "1[]"},
        {"Set re = New RegExp\nre.Pattern = \"b\"\nr = re.Replace(\"abc\", True) & re.Replace(\"abc\", False)", "a-1ca0c"},
        // A Property Let receives an object as it is; a variable of the class takes its default value.
        {"Class Caixa\n Public recebido\n Public Property Let Valor(v)\n  recebido = TypeName(v)\n End Property\nEnd Class\n"
         "Set d = CreateObject(\"Scripting.Dictionary\")\nSet c = New Caixa\nc.Valor = d\nr = c.recebido", "Dictionary"},
        {"Class Caixa\n Public Default Property Get Nome\n  Nome = \"padrão\"\n End Property\nEnd Class\n"
         "Class Outra\n Public campo\nEnd Class\nSet c = New Caixa\nSet o = New Outra\no.campo = c\nr = TypeName(o.campo) & o.campo",
         "Stringpadrão"},
        // Elements of nested arrays and of a class's array variables.
        {"x = Array(Array(1, 2), Array(3, 4))\nx(0)(1) = 9\nr = x(0)(1) & x(1)(0)", "93"},
        {"x = Array(Array(1, Array(5, 6)), 2)\nx(0)(1)(0) = \"a\"\ny = x\ny(1) = 3\nr = x(0)(1)(0) & x(1) & y(1)", "a23"},
        {"x = Array(Array(1))\nx(0)(5) = 1", nullptr, 9},
        {"Class C\n Public arr(2)\n Public lista\n Sub Class_Initialize\n  ReDim lista(1)\n End Sub\nEnd Class\n"
         "Set o = New C\no.arr(0) = 1\no.lista(1) = \"z\"\nr = o.arr(0) & o.lista(1) & UBound(o.lista)", "1z1"},
        {"Class C\n Public m(1)\nEnd Class\nSet o = New C\no.m(0) = Array(1, 2)\no.m(0)(1) = 7\nr = o.m(0)(1)", "7"},
        // A Dim inside Execute in a procedure is a variable of that call.
        {"Dim r\nSub S\n Execute \"Dim x : x = 5\"\n r = x\nEnd Sub\nS\nr = r & IsEmpty(x)", "5Verdadeiro"},
        {"Dim r\nSub S\n Execute \"Dim x\"\n x = 7\n r = x\nEnd Sub\nS", "7"},
        // An object variable alone as a statement calls its default member.
        {"Class C\n Public Default Sub Faz\n  r = r & \"chamou\"\n End Sub\nEnd Class\nDim r\nSet o = New C\no\no", "chamouchamou"},
        {"Class C\nEnd Class\nSet o = New C\no", nullptr, 438},
    });
    // clang-format on
}

// A host object whose members are any name, keywords included; it keeps what is assigned.
class MembrosLivres : public ObjetoVB {
public:
    QString NomeTipo() const override { return QStringLiteral("Livre"); }
    ValorVB Chama(InterpretadorVB&, const QString& nome, std::vector<ValorVB>&) override
    {
        return valores.value(nome.toLower(), ValorVB::Texto(nome));
    }
    void Atribui(InterpretadorVB&, const QString& nome, std::vector<ValorVB>&, const ValorVB& v) override
    {
        valores.insert(nome.toLower(), v);
    }
    QHash<QString, ValorVB> valores;
};

TEST(VBScriptCompatibilidade, PalavrasReservadasComoMembros)
{
    ContextoTeste ctx;
    InterpretadorVB vb;
    vb.AdicionaObjeto(QStringLiteral("obj"), std::make_shared<MembrosLivres>());
    const ResultadoVB r = vb.Executa(QStringLiteral("obj.rem = 1\n"
                                                    "obj.step = 2\n"
                                                    "obj.Explicit = 3\n"
                                                    "r = obj.rem + obj.step + obj.explicit & obj.end & obj.Rem ' comentário\n"
                                                    "For i = 1 To 4 Step obj.step\n s = s & i\nNext"));
    ASSERT_TRUE(r.Ok()) << r.Numero << " " << qPrintable(r.Descricao) << " linha " << r.Linha;
    EXPECT_EQ(vb.Variavel(QStringLiteral("r")).TextoOuVazio(), QStringLiteral("6end1"));
    EXPECT_EQ(vb.Variavel(QStringLiteral("s")).TextoOuVazio(), QStringLiteral("13"));
}

} // namespace compatibilidade
