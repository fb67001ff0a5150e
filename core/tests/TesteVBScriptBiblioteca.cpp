// The function and constant library of the VBScript interpreter: each function added to it,
// each group of intrinsic constants with its values and types, and the pt_BR formats.
#include "core/base/vbscript/InterpretadorVB.h"
#include "testkit/SuiteBanco.h"

#include <gtest/gtest.h>

using testkit::ContextoTeste;

namespace {

// An expression, the text CStr gives of its value (or the error it raises) and its VarType.
struct CasoBiblioteca {
    const char* expressao;
    const char* texto;
    int tipo = -1; // -1: not checked
    long erro = 0;
};

void Confere(InterpretadorVB& vb, const CasoBiblioteca& c)
{
    SCOPED_TRACE(c.expressao);
    const ResultadoVB r = vb.Avalia(QString::fromUtf8(c.expressao));
    if (c.erro) {
        EXPECT_EQ(r.Numero, c.erro) << qPrintable(r.Descricao);
        EXPECT_FALSE(r.Descricao.isEmpty());
        return;
    }
    ASSERT_TRUE(r.Ok()) << r.Numero << " " << qPrintable(r.Descricao);
    EXPECT_EQ(r.Valor.TextoOuVazio(), QString::fromUtf8(c.texto));
    if (c.tipo >= 0) {
        EXPECT_EQ(r.Valor.tipo(), c.tipo);
    }
}

TEST(VBScriptBiblioteca, FuncoesNovas)
{
    ContextoTeste ctx;
    // clang-format off
    const CasoBiblioteca casos[] = {
        {"RGB(255, 0, 0)", "255", ValorVB::Long},
        {"RGB(1, 2, 3)", "197121", ValorVB::Long},
        {"RGB(300, 0, 256)", "16711935"},          // above 255 counts as 255
        {"RGB(0, 0, 255) = vbBlue", "Verdadeiro"},
        {"RGB(-1, 0, 0)", nullptr, -1, 5},
        {"Join(Filter(Array(\"abc\", \"xbz\", \"q\"), \"b\"), \",\")", "abc,xbz"},
        {"Join(Filter(Array(\"abc\", \"xbz\", \"q\"), \"b\", False), \",\")", "q"},
        {"Join(Filter(Array(\"abc\", \"XBZ\"), \"b\", True, vbTextCompare), \",\")", "abc,XBZ"},
        {"UBound(Filter(Array(\"a\"), \"z\"))", "-1"},
        {"Filter(\"abc\", \"a\")", nullptr, -1, 13},
        {"Escape(\"a b&\" & ChrW(231) & ChrW(8364) & \"@*_+-./\")", "a%20b%26%E7%u20AC@*_+-./"},
        {"Unescape(\"a%20b%26%E7%u20AC\") = \"a b&\" & ChrW(231) & ChrW(8364)", "Verdadeiro"},
        {"Unescape(\"%zz%4%u12\")", "%zz%4%u12"},
        {"ScriptEngine & ScriptEngineMajorVersion & \".\" & ScriptEngineMinorVersion", "VBScript5.8"},
        {"ScriptEngineBuildVersion > 0", "Verdadeiro"},
        {"GetLocale", "1046", ValorVB::Long},
        {"SetLocale(1033) & GetLocale", "10461033"},
        {"SetLocale(\"xx-yy\")", nullptr, -1, 5},
        {"LenB(\"ab\") & AscB(\"A\") & LeftB(\"abcd\", 4) & MidB(\"abcd\", 3, 2) & RightB(\"abcd\", 2)", "465abbd"},
        {"InStrB(\"abc\", \"b\") & \" \" & InStrB(\"abc\", \"z\")", "3 0"},
        {"Len(ChrB(65))", "1"},
        {"LoadPicture(\"logo.bmp\")", nullptr, -1, 5},
        {"GetObject(\"winmgmts:\")", nullptr, -1, 429},
        {"TypeName(GetRef)", nullptr, -1, 450},
        {"NaoExiste(1)", nullptr, -1, 13},
    };
    // clang-format on
    for (const CasoBiblioteca& c : casos) {
        InterpretadorVB vb;
        Confere(vb, c);
    }
}

// Every intrinsic constant, group by group, with the value VBScript gives.
TEST(VBScriptBiblioteca, ConstantesPorGrupo)
{
    ContextoTeste ctx;
    struct Constante {
        const char* nome;
        qint64 valor;
    };
    struct Grupo {
        const char* nome;
        std::vector<Constante> constantes;
        int tipo; // VarType of each (-1: not checked)
    };
    // clang-format off
    const Grupo grupos[] = {
        {"cor", {{"vbBlack", 0}, {"vbRed", 0xFF}, {"vbGreen", 0xFF00}, {"vbYellow", 0xFFFF}, {"vbBlue", 0xFF0000},
                 {"vbMagenta", 0xFF00FF}, {"vbCyan", 0xFFFF00}, {"vbWhite", 0xFFFFFF}}, ValorVB::Long},
        {"comparação", {{"vbBinaryCompare", 0}, {"vbTextCompare", 1}}, -1},
        {"data e hora", {{"vbSunday", 1}, {"vbMonday", 2}, {"vbTuesday", 3}, {"vbWednesday", 4}, {"vbThursday", 5},
                         {"vbFriday", 6}, {"vbSaturday", 7}, {"vbUseSystemDayOfWeek", 0}, {"vbUseSystem", 0},
                         {"vbFirstJan1", 1}, {"vbFirstFourDays", 2}, {"vbFirstFullWeek", 3}}, -1},
        {"formato de data", {{"vbGeneralDate", 0}, {"vbLongDate", 1}, {"vbShortDate", 2}, {"vbLongTime", 3},
                             {"vbShortTime", 4}}, -1},
        {"caixa de mensagem", {{"vbOKOnly", 0}, {"vbOKCancel", 1}, {"vbAbortRetryIgnore", 2}, {"vbYesNoCancel", 3},
                               {"vbYesNo", 4}, {"vbRetryCancel", 5}, {"vbCritical", 16}, {"vbQuestion", 32},
                               {"vbExclamation", 48}, {"vbInformation", 64}, {"vbDefaultButton1", 0},
                               {"vbDefaultButton2", 256}, {"vbDefaultButton3", 512}, {"vbDefaultButton4", 768},
                               {"vbApplicationModal", 0}, {"vbSystemModal", 4096}, {"vbMsgBoxHelpButton", 16384},
                               {"vbMsgBoxSetForeground", 65536}, {"vbMsgBoxRight", 524288},
                               {"vbMsgBoxRtlReading", 1048576}, {"vbOK", 1}, {"vbCancel", 2}, {"vbAbort", 3},
                               {"vbRetry", 4}, {"vbIgnore", 5}, {"vbYes", 6}, {"vbNo", 7}}, -1},
        {"tristate", {{"vbUseDefault", -2}, {"vbTrue", -1}, {"vbFalse", 0}}, -1},
        {"tipo", {{"vbEmpty", 0}, {"vbNull", 1}, {"vbInteger", 2}, {"vbLong", 3}, {"vbSingle", 4}, {"vbDouble", 5},
                  {"vbCurrency", 6}, {"vbDate", 7}, {"vbString", 8}, {"vbObject", 9}, {"vbError", 10},
                  {"vbBoolean", 11}, {"vbVariant", 12}, {"vbDataObject", 13}, {"vbDecimal", 14}, {"vbByte", 17},
                  {"vbArray", 8192}}, -1},
        {"erro", {{"vbObjectError", -2147221504}}, -1},
    };
    // clang-format on
    InterpretadorVB vb;
    for (const Grupo& g : grupos)
        for (const Constante& c : g.constantes) {
            SCOPED_TRACE(std::string(g.nome) + ": " + c.nome);
            const ResultadoVB r = vb.Avalia(QString::fromLatin1(c.nome));
            ASSERT_TRUE(r.Ok()) << qPrintable(r.Descricao);
            ASSERT_TRUE(r.Valor.EhNumerico() && !r.Valor.EhEmpty()) << "sem valor";
            EXPECT_EQ(r.Valor.ParaLong(), c.valor);
            if (g.tipo >= 0) {
                EXPECT_EQ(r.Valor.tipo(), g.tipo);
            }
            // In lower case too: names are found without regard to case.
            EXPECT_EQ(vb.Avalia(QString::fromLatin1(c.nome).toLower()).Valor.ParaLong(), c.valor);
        }
    // The texts, by their character codes.
    const std::pair<const char*, const char*> textos[] = {
        {"vbCr", "13"},       {"vbLf", "10"},          {"vbCrLf", "13 10"}, {"vbNewLine", "13 10"}, {"vbTab", "9"},
        {"vbFormFeed", "12"}, {"vbVerticalTab", "11"}, {"vbNullChar", "0"}, {"vbNullString", ""}};
    ASSERT_TRUE(vb.Executa(QStringLiteral("Function Codigos(t)\n Dim i\n For i = 1 To Len(t)\n"
                                          "  If i > 1 Then Codigos = Codigos & \" \"\n"
                                          "  Codigos = Codigos & AscW(Mid(t, i, 1))\n Next\n"
                                          " Codigos = \"\" & Codigos\nEnd Function"))
                    .Ok());
    for (const auto& [nome, codigos] : textos) {
        SCOPED_TRACE(nome);
        const QString n = QString::fromLatin1(nome);
        const ResultadoVB s = vb.Avalia(QStringLiteral("Codigos(%1)").arg(n));
        ASSERT_TRUE(s.Ok()) << qPrintable(s.Descricao);
        EXPECT_EQ(s.Valor.TextoOuVazio(), QString::fromLatin1(codigos));
        EXPECT_EQ(vb.Avalia(QStringLiteral("VarType(%1)").arg(n)).Valor.ParaLong(), ValorVB::String);
    }
}

// The formats as a Windows set to Portuguese (Brazil) shows them.
TEST(VBScriptBiblioteca, FormatosPtBR)
{
    ContextoTeste ctx;
    // clang-format off
    const CasoBiblioteca casos[] = {
        {"FormatNumber(1234.567)", "1.234,57", ValorVB::String},
        {"FormatNumber(-1234.567, 1)", "-1.234,6"},
        {"FormatNumber(0.5, 2, 0)", ",50"},
        {"FormatNumber(-5, 0, , -1)", "(5)"},
        {"FormatNumber(1234567, 0, , , 0)", "1234567"},
        {"FormatNumber(\"2,5\")", "2,50"},
        {"FormatNumber(Null)", nullptr, -1, 94},
        {"FormatCurrency(1234.5)", "R$ 1.234,50"},
        {"FormatCurrency(-1234.5)", "-R$ 1.234,50"},
        {"FormatCurrency(-2, 0, , vbTrue)", "(R$ 2)"},
        {"FormatCurrency(0.5, 2, vbFalse)", "R$ ,50"},
        {"FormatCurrency(1000000, 2, , , vbFalse)", "R$ 1000000,00"},
        {"FormatPercent(0.1234)", "12,34%"},
        {"FormatPercent(0.5, 0)", "50%"},
        {"FormatPercent(-0.015, 1)", "-1,5%"},
        {"FormatPercent(12.5, 0)", "1.250%"},
        {"FormatDateTime(DateSerial(2026, 12, 17) + TimeSerial(14, 5, 9))", "17/12/2026 14:05:09"},
        {"FormatDateTime(DateSerial(2026, 12, 17))", "17/12/2026"},
        {"FormatDateTime(TimeSerial(14, 5, 9))", "14:05:09"},
        {"FormatDateTime(DateSerial(2026, 12, 17), vbLongDate)", "quinta-feira, 17 de dezembro de 2026"},
        {"FormatDateTime(DateSerial(2026, 3, 1), vbShortDate)", "01/03/2026"},
        {"FormatDateTime(TimeSerial(8, 5, 9), vbLongTime)", "08:05:09"},
        {"FormatDateTime(TimeSerial(8, 5, 9), vbShortTime)", "08:05"},
        {"FormatDateTime(\"17/12/2026\", 5)", nullptr, -1, 5},
        {"CStr(1234.5)", "1234,5"},
        {"CStr(0.1 + 0.2)", "0,3"},
        {"CStr(1E+20)", "1E+20"},
        {"CStr(-1 / 4)", "-0,25"},
        {"CStr(CCur(1.5))", "1,5"},
        {"CStr(True) & \" \" & CStr(False)", "Verdadeiro Falso"},
        {"CStr(DateSerial(2026, 12, 17))", "17/12/2026"},
        {"CStr(DateSerial(2026, 12, 17) + TimeSerial(8, 0, 0))", "17/12/2026 08:00:00"},
        {"CStr(TimeSerial(23, 59, 59))", "23:59:59"},
        {"1.5 & \"\"", "1,5"},
    };
    // clang-format on
    InterpretadorVB vb;
    for (const CasoBiblioteca& c : casos)
        Confere(vb, c);
}

} // namespace
