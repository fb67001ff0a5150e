// The text-box module's routines that need no database: telephones, CPF and CNPJ, the second
// validator, display forms of labels and the small text routines.
#include "formkit/ModuloTextBox.h"
#include "testkit/ContextoTeste.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

using namespace ModuloTextBox;

// Validity and display are checked apart, because they do not follow each other: eight digits are
// refused and still shown with a blank area code, while a text with a letter in it is shown as
// nothing. The twelve digits 551133334444 lose the leading 5 and become 51133334444, hence area
// code 51.
TEST(ModuloTextBox, Telefones)
{
    struct Caso {
        const char* texto;
        bool valido;
        const char* exibicao;
        // clang-format off
    } casos[] = {
        {"1133334444", true, "(11) 3333-4444"},
        {"(11) 3333-4444", true, "(11) 3333-4444"},
        {"11987654321", true, "(11) 98765-4321"},
        {"33334444", false, "(  ) 3333-4444"},        // eight digits: no area code
        {"987654321", true, "(  ) 98765-4321"},       // nine: a mobile without its area code
        {"551133334444", true, "(51) 13333-4444"},    // twelve keep the last eleven
        {"123", false, "123"},
        {"12a456789", false, ""},
        {"", false, ""},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(ValidaTelefone(QString::fromUtf8(c.texto)), c.valido);
        EXPECT_EQ(FormataTelefone(QString::fromUtf8(c.texto)), QString::fromUtf8(c.exibicao));
    }
}

TEST(ModuloTextBox, CpfECnpj)
{
    // With false the punctuation is stripped; with true the digit count picks the mask: 11 for a
    // CPF, 14 for a CNPJ, 13 padded with a zero, and 8 for the base of a CNPJ.
    EXPECT_EQ(FormataCPFCNPJ("529.982.247-25", false), "52998224725");
    EXPECT_EQ(FormataCPFCNPJ("52998224725", true), "529.982.247-25");
    EXPECT_EQ(FormataCPFCNPJ("11222333000181", true), "11.222.333/0001-81");
    EXPECT_EQ(FormataCPFCNPJ("1222333000181", true), "01.222.333/0001-81") << "a CNPJ that lost its leading zero";
    EXPECT_EQ(FormataCPFCNPJ("11222338", true), "11.222.338");

    // The near misses spoil one check digit at a time. For 529982247 the weights 10 to 2 sum to
    // 295, remainder 9 by 11, digit 2; with that 2 added, weights 11 to 2 give 347, remainder 6,
    // digit 5. So ...26 fails on the second digit and ...15 on the first. Fourteen zeros satisfy
    // the arithmetic and must be refused anyway, and thirteen digits are not padded here as the
    // formatter does.
    struct Caso {
        const char* digitos;
        bool cpf, cnpj;
        // clang-format off
    } casos[] = {
        {"52998224725", true, false},
        {"52998224726", false, false},
        {"52998224715", false, false},
        {"11144477735", true, false},
        {"11222333000181", false, true},
        {"11222333000182", false, false},
        {"11222333000171", false, false},
        {"00000000000000", false, false},
        {"1122233300018", false, false},
        {"", false, false},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitos);
        EXPECT_EQ(ValidaCPF(c.digitos), c.cpf);
        EXPECT_EQ(ValidaCNPJ(c.digitos), c.cnpj);
    }
    // The base of a CNPJ: only its modulus-10 check digit passes (1,1,2,2,2,3,3 → 8).
    for (int ultimo = 0; ultimo <= 9; ++ultimo)
        EXPECT_EQ(ValidaCNPJ(QStringLiteral("1122233") + QString::number(ultimo)), ultimo == 8) << ultimo;
    // A product above 9 adds its digits: 9 doubled is 18, counted 1 + 8; four of them make 36 → 4.
    EXPECT_TRUE(ValidaCNPJ("90909094"));
    // Without splitting the products, four times 18 would be 72 and the check digit 8, so this
    // number would pass if the digits of a product were not added.
    EXPECT_FALSE(ValidaCNPJ("90909098"));
}

// The validator rewrites the box in its canonical form when the text is good, and empties it and
// shows one exclamation box when it is not. An empty text passes untouched, and a type it does not
// know, such as X, accepts the text as it is. In the M rows -0,005 becomes -0,01: the half is
// rounded away from zero.
TEST(ModuloTextBox, ValidaFormato)
{
    testkit::ContextoTeste ctx;
    struct Caso {
        const char* tipo;
        const char* texto;
        bool resultado;
        const char* depois;
        const char* mensagem; // "" when none
        // clang-format off
    } casos[] = {
        {"D", "5/3/2024", true, "05/03/2024", ""},
        {"D", "05/03/2024 14:07", true, "05/03/2024", ""},
        {"D", "32/01/2024", false, "", "Data Inválida."},
        {"H", "8:5", true, "08:05", ""},
        {"H", "05/03/2024 14:07", true, "14:07", ""},
        {"H", "8h05", false, "", "Hora Inválida."},
        {"HMS", "14:07", true, "14:07:00", ""},
        {"M", "1234,5", true, "1.234,50", ""},
        {"M", "-0,005", true, "-0,01", ""},
        {"M", "abc", false, "", "Valor Inválido."},
        {"N", "12,5", true, "12,5", ""},
        {"N", "1e3", false, "", "Número Inválido."},
        {"DH", "05/03/2024 14:07", true, "05/03/2024 14:07:00", ""},
        {"DH", "14:07", false, "", "Momento Inválido."},
        {"X", "abc", true, "abc", ""},
        {"D", "", true, "", ""},
        {"N", "", true, "", ""},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.texto);
        QLineEdit caixa;
        caixa.setText(QString::fromUtf8(c.texto));
        EXPECT_EQ(ValidaFormato(ctx.ctx, &caixa, c.tipo), c.resultado);
        EXPECT_EQ(caixa.text(), QString::fromUtf8(c.depois));
        // The boxes are copied before the fake is emptied, so that a row counts its own boxes
        // only; a reference would be empty by the time it is read.
        const auto caixas = ctx.dialogos.caixas;
        ctx.dialogos.Limpa();
        if (*c.mensagem) {
            // ASSERT, since caixas[0] below needs an element.
            ASSERT_EQ(caixas.size(), 1);
            EXPECT_EQ(caixas[0].texto, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(caixas[0].icone, Dialogos::Icone::Exclamacao);
        } else {
            EXPECT_TRUE(caixas.isEmpty());
        }
    }
}

// The format comes from the label's Tag property. Text that cannot be read differs by tag: V shows
// 0,00, while D leaves it alone. DH completes a bare date with midnight.
TEST(ModuloTextBox, ExibicaoEmRotulos)
{
    testkit::ContextoTeste ctx;
    struct Caso {
        const char* tag;
        const char* texto;
        const char* exibicao;
        // clang-format off
    } casos[] = {
        {"V", "1234,567", "1.234,57"},
        {"V", "-1234,5", "-1.234,50"},
        {"V", "abc", "0,00"},
        {"D", "05/03/2024 14:07:09", "05/03/2024"},
        {"D", "abc", "abc"},
        {"H", "05/03/2024 14:07:09", "14:07"},
        {"HMS", "14:07", "14:07:00"},
        {"DH", "05/03/2024", "05/03/2024 00:00:00"},
        {"F", "1133334444", "(11) 3333-4444"},
        {"N", "1234,5", "1234,5"},
        {"T", "abc", "abc"},
        {"", "abc", "abc"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.texto);
        QLabel rotulo;
        rotulo.setProperty("Tag", QString::fromUtf8(c.tag));
        rotulo.setText(QString::fromUtf8(c.texto));
        FormataExibicao(ctx.ctx, &rotulo);
        EXPECT_EQ(rotulo.text(), QString::fromUtf8(c.exibicao));
    }
    // Formatting a label is silent even for unreadable text, unlike the validator of the text
    // boxes.
    EXPECT_TRUE(ctx.dialogos.caixas.isEmpty());
}

TEST(ModuloTextBox, RotinasDeTexto)
{
    testkit::ContextoTeste ctx;
    QString s;
    AdicionaAnd(s);
    EXPECT_EQ(s, "") << "nothing before: nothing added";
    s = "a=1";
    // The routines look only at whether the string is empty, not at how it ends, so AND followed
    // by OR is written as is, with the two blanks between them.
    AdicionaAnd(s);
    AdicionaOr(s);
    EXPECT_EQ(s, "a=1 AND  OR ");
    // The thousands point has to go before the comma becomes the decimal point.
    EXPECT_EQ(ConverteDecimalSQL("1.234,5"), "1234.5");
    EXPECT_EQ(MontaListaColecao({"1", "2", "3"}), "1,2,3");
    // Repeats are dropped with the first appearance keeping its place, and case counts: a and A
    // are two entries.
    EXPECT_EQ(CriaDicionarioLista("b,a,b,A"), (QStringList{"b", "a", "A"}));
    // Only the breaks at both ends go; the one between the two lines stays.
    EXPECT_EQ(RemoveQuebraLinha("\r\n\r\nab\r\ncd\r\n"), "ab\r\ncd");

    // Two parts are hours and minutes, a third is seconds. The hour part is rounded to a whole
    // number first: 1,6 counts as 2 hours, plus 30 minutes gives 150, and 2,5 goes to the even 2,
    // giving 120. A part that is no number counts as zero, and one part or four give 0.
    struct Caso {
        const char* texto;
        double minutos;
        // clang-format off
    } casos[] = {
        {"1:30", 90}, {"01:30:30", 90.5}, {"1,6:30", 150}, {"2,5:0", 120}, // half to even
        {"a:30", 30}, {"130", 0}, {"1:2:3:4", 0}, {"", 0},
    };
    // clang-format on
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(ConverteHoraMinutos(c.texto), c.minutos) << c.texto;

    QPlainTextEdit caixa;
    // Without wrapping, the line count depends on the text's own breaks and not on the width of
    // the widget.
    caixa.setLineWrapMode(QPlainTextEdit::NoWrap);
    caixa.setPlainText("um\ndois\ntrês");
    caixa.show();
    // The pending events are run so that the editor has been laid out before its lines are
    // counted.
    QApplication::processEvents();
    EXPECT_EQ(ContaLinhas(&caixa), 3);
    QTextCursor c = caixa.textCursor();
    c.setPosition(4);
    caixa.setTextCursor(c);
    EXPECT_EQ(RetornaLinhaAtual(&caixa), 2);
    DefineTabulacao(&caixa, 8);
    EXPECT_DOUBLE_EQ(caixa.tabStopDistance(), 8.0 * caixa.fontMetrics().averageCharWidth());
}

} // namespace
