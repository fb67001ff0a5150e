// The language beyond expressions: classes and their properties, Execute, ExecuteGlobal, Eval and
// GetRef scopes, and the array errors, each as a table of scripts with the value of r or the
// error number they must give.
#include "core/base/vbscript/InterpretadorVB.h"
#include "testkit/SuiteBanco.h"

#include <gtest/gtest.h>

using testkit::ContextoTeste;

namespace {

struct Script {
    const char* codigo;
    const char* esperado; // r after the run (ignored when erro is set)
    long erro = 0;
};

void ConfereClasse(const Script& s)
{
    SCOPED_TRACE(s.codigo);
    InterpretadorVB vb;
    const ResultadoVB r = vb.Executa(QString::fromUtf8(s.codigo));
    if (s.erro) {
        EXPECT_EQ(r.Numero, s.erro) << qPrintable(r.Descricao);
        EXPECT_FALSE(r.Descricao.isEmpty());
        return;
    }
    ASSERT_TRUE(r.Ok()) << r.Numero << " " << qPrintable(r.Descricao) << " linha " << r.Linha;
    EXPECT_EQ(vb.Variavel(QStringLiteral("r")).TextoOuVazio(), QString::fromUtf8(s.esperado));
}

// A class with a field, a private helper, properties with and without arguments and a default.
const char* const kConta = "Class Conta\n"
                           " Public Titular\n"
                           " Private m_saldo, m_hist(2)\n"
                           " Private Sub Class_Initialize\n  m_saldo = 0 : Titular = \"?\"\n End Sub\n"
                           " Public Property Get Saldo\n  Saldo = m_saldo\n End Property\n"
                           " Public Property Let Saldo(v)\n  If v < 0 Then Err.Raise 5\n  m_saldo = v\n End Property\n"
                           " Public Property Get Hist(i)\n  Hist = m_hist(i)\n End Property\n"
                           " Public Property Let Hist(i, v)\n  m_hist(i) = v\n End Property\n"
                           " Public Function Deposita(ByVal valor)\n  Saldo = Saldo + Soma1(valor) - 1\n"
                           "  Deposita = Me.Saldo\n End Function\n"
                           " Private Function Soma1(x)\n  Soma1 = x + 1\n End Function\n"
                           " Public Default Property Get Nome\n  Nome = \"Conta de \" & Titular\n End Property\n"
                           "End Class\n";

std::string ComConta(const char* resto)
{
    return std::string(kConta) + resto;
}

TEST(VBScriptClasses, MembrosPropriedadesEventos)
{
    ContextoTeste ctx;
    const std::string s[] = {
        ComConta("Set c = New Conta\nc.Titular = \"Ana\"\nr = c.Deposita(10) & \"|\" & c.Saldo & \"|\" & c"),
        ComConta("Set c = New Conta\nc.Saldo = 7\nc.Hist(1) = \"x\"\nr = c.Saldo & c.Hist(1) & TypeName(c)"),
        ComConta("Set c = New Conta\nr = c.Titular"),
        ComConta("Set c = New Conta\nSet d = c\nSet e = New Conta\nr = (c Is d) & (c Is e) & (Nothing Is Nothing)"),
        ComConta("Set c = New Conta\nr = IsObject(c) & VarType(c) & (c Is Nothing)"),
        ComConta("Set c = New Conta\nWith c\n .Titular = \"Bia\"\n .Saldo = 3\n r = .Saldo & \" \" & c\nEnd With"),
        ComConta("Set c = New Conta\nOn Error Resume Next\nc.Saldo = -1\nr = Err.Number & c.Saldo"),
        ComConta("Set c = New Conta\nOn Error Resume Next\nx = c.m_saldo\nr = Err.Number"),
        ComConta("Set c = New Conta\nOn Error Resume Next\nc.Soma1 1\nr = Err.Number"),
    };
    const char* const esperados[] = {"10|10|Conta de Ana",
                                     "7xConta",
                                     "?",
                                     "VerdadeiroFalsoVerdadeiro",
                                     "Verdadeiro8Falso",
                                     "3 Conta de Bia",
                                     "50",
                                     "438",
                                     "438"};
    for (size_t i = 0; i < std::size(s); ++i)
        ConfereClasse({s[i].c_str(), esperados[i]});

    // clang-format off
    const Script casos[] = {
        // Property Set and Get of an object; Set inside the Get.
        {"Class Caixa\n Private m_o\n Property Set Obj(o)\n  Set m_o = o\n End Property\n"
         " Property Get Obj\n  Set Obj = m_o\n End Property\nEnd Class\n"
         "Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"k\", 5\nSet c = New Caixa\nSet c.Obj = d\n"
         "r = c.Obj(\"k\") & TypeName(c.Obj)", "5Dictionary"},
        // The default member with arguments; o(i) = v through the default Let is not VBScript's,
        // but o(i) reads through Default.
        {"Class L\n Private a(3)\n Public Default Function Item(i)\n  Item = i * 10\n End Function\nEnd Class\n"
         "Set o = New L\nr = o(4) + o.Item(1)", "50"},
        // Initialise and terminate, the latter when the last reference goes.
        {"Class T\n Sub Class_Initialize\n  r = r & \"i\"\n End Sub\n Sub Class_Terminate\n  r = r & \"t\"\n End Sub\nEnd Class\n"
         "Set a = New T\nSet b = a\nr = r & \"1\"\nSet a = Nothing\nr = r & \"2\"\nSet b = Nothing\nr = r & \"3\"", "i12t3"},
        {"Class T\n Sub Class_Terminate\n  r = r & \"t\"\n End Sub\nEnd Class\n"
         "Sub Usa\n Dim x\n Set x = New T\n r = r & \"u\"\nEnd Sub\nUsa\nr = r & \"f\"", "utf"},
        // Me handed out, compared, and a method called through it.
        {"Class N\n Public v\n Function Proprio\n  Set Proprio = Me\n End Function\n"
         " Sub Dobra\n  v = v * 2\n End Sub\n Sub DobraDuas\n  Dobra\n  Me.Dobra\n End Sub\nEnd Class\n"
         "Set n = New N\nn.v = 3\nn.DobraDuas\nr = n.v & (n.Proprio Is n)", "12Verdadeiro"},
        // Members shadow globals inside methods; implicit names there are locals.
        {"x = \"global\"\nClass C\n Public x\n Sub Poe\n  x = \"campo\"\n  y = 1\n End Sub\nEnd Class\n"
         "Set c = New C\nc.Poe\nr = x & \" \" & c.x & \" \" & IsEmpty(y)", "global campo Verdadeiro"},
        // ByRef arguments of a method called on an instance.
        {"Class C\n Sub Incr(n)\n  n = n + 1\n End Sub\nEnd Class\nSet c = New C\nk = 1\nc.Incr k\nCall c.Incr(k)\nr = k", "3"},
        // Instances in an array and in a dictionary, with objects built inside methods.
        {"Class No\n Public valor, proximo\nEnd Class\n"
         "Function Lista(n)\n Dim i, p, c\n Set p = Nothing\n For i = 1 To n\n  Set c = New No\n  c.valor = i\n"
         "  Set c.proximo = p\n  Set p = c\n Next\n Set Lista = p\nEnd Function\n"
         "Set l = Lista(4)\nDo Until l Is Nothing\n r = r & l.valor\n Set l = l.proximo\nLoop", "4321"},
        // A class used before its text.
        {"Set p = New Depois\nr = p.Ola\nClass Depois\n Function Ola\n  Ola = \"oi\"\n End Function\nEnd Class", "oi"},
        // Exit Property.
        {"Class E\n Property Get P\n  P = 1\n  Exit Property\n  P = 2\n End Property\nEnd Class\nSet e = New E\nr = e.P", "1"},
    };
    // clang-format on
    for (const Script& c : casos)
        ConfereClasse(c);
}

TEST(VBScriptClasses, Erros)
{
    ContextoTeste ctx;
    // clang-format off
    const Script casos[] = {
        {"Set x = New NaoExiste", nullptr, 506},
        {"Class C\nEnd Class\nSet c = New C\nx = c", nullptr, 438},
        {"Class C\nEnd Class\nSet c = New C\nc.Nada = 1", nullptr, 438},
        {"Class C\n Property Get P\n End Property\nEnd Class\nSet c = New C\nc.P = 1", nullptr, 450},
        {"Class C\n Private Default Function F\n End Function\nEnd Class", nullptr, 1057},
        {"Class C\n Default Function F\n End Function\nEnd Class", nullptr, 1057},
        {"Class C\n Public Default Function F\n End Function\n Public Default Function G\n End Function\nEnd Class", nullptr, 1052},
        {"Class C\n Sub Class_Initialize(a)\n End Sub\nEnd Class", nullptr, 1053},
        {"Class C\n Property Let P\n End Property\nEnd Class", nullptr, 1054},
        {"Class C\n Property Put P(v)\n End Property\nEnd Class", nullptr, 1049},
        {"Class C\n Sub S\n End Sub\nEnd Sub", nullptr, 1047},
        {"Class C\n Property Get P\n End Function\nEnd Class", nullptr, 1050},
        {"Property Get P\nEnd Property", nullptr, 1048},
        {"Class C\n Public x\n Sub x\n End Sub\nEnd Class", nullptr, 1041},
        {"If True Then\n Class C\n End Class\nEnd If", nullptr, 1002},
        {"x = Me", nullptr, 1037},
    };
    // clang-format on
    for (const Script& c : casos)
        ConfereClasse(c);
}

// Class_Terminate that never ends is stopped by the time limit like any other loop.
TEST(VBScriptClasses, TerminoSemFimInterrompidoPeloTimeOut)
{
    ContextoTeste ctx;
    InterpretadorVB vb;
    vb.TimeOut = 200;
    const ResultadoVB r = vb.Executa(QStringLiteral(
        "Class T\n Sub Class_Terminate\n  Do\n  Loop\n End Sub\nEnd Class\nSet a = New T\nSet a = Nothing\n"
        "r = \"depois\""));
    EXPECT_EQ(r.Numero, 18);
    EXPECT_TRUE(vb.Variavel(QStringLiteral("r")).EhEmpty());
    // Also when the last reference goes at Reseta.
    ASSERT_TRUE(vb.Executa(QStringLiteral("Set b = New T")).Ok());
    vb.Reseta();
    EXPECT_TRUE(vb.Executa(QStringLiteral("r = 1")).Ok());
}

// An instance kept by the host after a Reseta no longer runs code of the forgotten class.
TEST(VBScriptClasses, InstanciaDepoisDeResetaNaoRoda)
{
    ContextoTeste ctx;
    InterpretadorVB vb;
    ASSERT_TRUE(
        vb.Executa(QStringLiteral("Class C\n Function F\n  F = 1\n End Function\nEnd Class\nSet o = New C")).Ok());
    const ValorVB o = vb.Variavel(QStringLiteral("o"));
    vb.Reseta();
    vb.DefineVariavel(QStringLiteral("o"), o);
    EXPECT_EQ(vb.Executa(QStringLiteral("x = o.F")).Numero, 91);
}

TEST(VBScriptEscopos, ExecuteExecuteGlobalEvalGetRef)
{
    ContextoTeste ctx;
    // clang-format off
    const Script casos[] = {
        {"x = 2\nExecute \"x = x * 5\"\nr = x", "10"},
        {"Execute \"Function Tri(n) : Tri = n * 3 : End Function\"\nr = Tri(4)", "12"},
        {"ExecuteGlobal \"Class K : Public v : End Class\"\nSet k = New K\nk.v = 9\nr = k.v", "9"},
        // Execute inside a procedure sees and changes its locals; new names stay local to it.
        {"x = \"g\"\nSub S\n Dim x\n x = \"l\"\n Execute \"x = x & \"\"!\"\" : novo = 1\"\n r = x & Eval(\"novo + 1\")\nEnd Sub\nS\n"
         "r = r & x & IsEmpty(novo)", "l!2gVerdadeiro"},
        // ExecuteGlobal inside a procedure works on the globals.
        {"x = \"g\"\nSub S\n Dim x\n x = \"l\"\n ExecuteGlobal \"x = x & \"\"!\"\"\"\nEnd Sub\nS\nr = x", "g!"},
        // Eval: = compares; the current scope's names.
        {"a = 3\nr = Eval(\"a = 3\") & Eval(\"a * 2\")", "Verdadeiro6"},
        {"Function F(p)\n F = Eval(\"p + 1\")\nEnd Function\nr = F(41)", "42"},
        {"Class C\n Private v\n Sub Class_Initialize : v = 5 : End Sub\n Function Le : Le = Eval(\"v * 2\") : End Function\n"
         "End Class\nSet c = New C\nr = c.Le", "10"},
        // A text that does not compile is a syntax error, whatever its fault.
        {"On Error Resume Next\nExecute \"x = (1\"\nr = Err.Number", "1002"},
        {"On Error Resume Next\nx = Eval(\"1 +\")\nr = Err.Number", "1002"},
        {"Function Soma(a, b)\n Soma = a + b\nEnd Function\nSet f = GetRef(\"soma\")\nr = f(2, 3) & TypeName(f)", "5Object"},
        {"Dim r\nSub Marca(x)\n r = \"chamou \" & x\nEnd Sub\nSet f = GetRef(\"Marca\")\nf 1", "chamou 1"},
        {"On Error Resume Next\nSet f = GetRef(\"NaoHa\")\nr = Err.Number", "5"},
        // A function that ExecuteGlobal defined after this text compiled: its argument runs once.
        {"Function Conta\n n = n + 1\n Conta = n\nEnd Function\nn = 0\n"
         "ExecuteGlobal \"Function Dobro(x) : Dobro = x * 2 : End Function\"\nr = Dobro(Conta()) & n", "21"},
        {"Option Explicit\nDim r\nExecute \"r = 1\"\nOn Error Resume Next\nExecute \"z = 2\"\nr = r & Err.Number", "1500"},
    };
    // clang-format on
    for (const Script& c : casos)
        ConfereClasse(c);
}

TEST(VBScriptObjetos, RegExp)
{
    ContextoTeste ctx;
    // clang-format off
    const Script casos[] = {
        {"Set re = New RegExp\nre.Pattern = \"(\\d+)-(\\d+)\"\nre.Global = True\nSet ms = re.Execute(\"a 12-34 b 5-6\")\n"
         "r = ms.Count & ms(0).Value & ms(1).FirstIndex & ms(0).SubMatches(1) & ms.Item(1).Length", "212-3410343"},
        {"Set re = New RegExp\nre.Pattern = \"\\d\"\nFor Each m In re.Execute(\"1a2\")\n r = r & m & \";\"\nNext", "1;"},
        {"Set re = New RegExp\nre.Pattern = \"(\\w+)@(\\w+)\"\nr = re.Replace(\"ana@x, bia@y\", \"$2 em $1 ($&) $$\")",
         "x em ana (ana@x) $, bia@y"},
        {"Set re = New RegExp\nre.Pattern = \"a\"\nr = re.Replace(\"banana\", \"x\")\nre.Global = True\nr = r & \" \" & re.Replace(\"banana\", \"x\")",
         "bxnana bxnxnx"},
        {"Set re = New RegExp\nre.Pattern = \"ABC\"\nr = re.Test(\"xabcx\")\nre.IgnoreCase = True\nr = r & re.Test(\"xabcx\")",
         "FalsoVerdadeiro"},
        {"Set re = New RegExp\nre.Pattern = \"^b\"\nre.Global = True\nr = re.Execute(\"a\" & vbLf & \"b\").Count\n"
         "re.Multiline = True\nr = r & re.Execute(\"a\" & vbLf & \"b\").Count", "01"},
        {"r = TypeName(New RegExp)", "IRegExp2"},
        {"Set re = New RegExp\nre.Pattern = \"(\"\nx = re.Test(\"a\")", nullptr, 5017},
    };
    // clang-format on
    for (const Script& c : casos)
        ConfereClasse(c);
}

TEST(VBScriptMatrizes, ErrosDeLimite)
{
    ContextoTeste ctx;
    // clang-format off
    const Script casos[] = {
        {"Dim a()\nx = UBound(a)", nullptr, 9},
        {"Dim a()\nx = LBound(a)", nullptr, 9},
        {"Dim a()\nReDim a(2)\nErase a\nx = UBound(a)", nullptr, 9},
        {"Dim a()\nx = a(0)", nullptr, 9},
        {"Dim a()\nReDim a(2, 3)\nReDim Preserve a(3, 3)", nullptr, 9},
        {"Dim a()\nReDim a(2, 3)\nReDim Preserve a(2)", nullptr, 9},
        {"r = UBound(Array()) & \" \" & UBound(Split(\"\"))", "-1 -1"},
        {"Dim a()\nReDim Preserve a(1)\na(1) = \"x\"\nr = UBound(a) & a(1)", "1x"},
        {"Dim a()\nReDim a(2, 3)\na(1, 2) = 7\nReDim Preserve a(2, 5)\nr = a(1, 2) & UBound(a, 2)", "75"},
        {"Dim a()\nReDim a(4)\na(1) = 1\nReDim Preserve a(1)\nr = a(1) & UBound(a)", "11"},
        {"Dim a()\nr = IsArray(a)", "Verdadeiro"},
        {"Dim a(2)\nErase a\nr = UBound(a) & IsEmpty(a(0))", "2Verdadeiro"},
    };
    // clang-format on
    for (const Script& c : casos)
        ConfereClasse(c);
}

} // namespace
