/*
 * Pins down the VB-style semantics of the RuntimeVB functions (rounding, conversions, dates,
 * formatting, text) with tables of literal inputs and expected results. Table rows run in a loop
 * that labels them with SCOPED_TRACE and checks them with EXPECT macros, so a failing row is named
 * and the rows after it still run. Calls that may raise go through NumeroDoErro, which turns the
 * exception into a number a row can state, with 0 for success. The tests share constants and small
 * helpers but no mutable state, so they can run in any order. Cases that omit the year without
 * giving a clock depend on the workstation's date.
 */
#include "core/base/ErroSistema.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace RuntimeVB;

namespace {

// The number of the ErroSistema the call raises, 0 when it raises none.
long NumeroDoErro(const std::function<void()>& chamada)
{
    // Only ErroSistema becomes a number. Any other exception passes through and fails the test by
    // itself, so an unexpected exception type is not mistaken for an expected error.
    try {
        chamada();
    } catch (const ErroSistema& e) {
        return e.Numero;
    }
    return 0;
}

// The variant has a type but no value, which keeps it distinct from the invalid variant used for
// Empty. The tests rely on that difference: CDbl raises for Null and gives 0 for Empty.
const QVariant kNulo{QMetaType::fromType<double>()}; // a typed Null, as the SQL driver gives
const QVariant kVazio;                               // Empty

// The omitted time parts mean midnight, so DH(2024, 3, 5) equals a date without an hour. A default
// constructed QDateTime, written {} in the tables, is the invalid value that marks a text as no
// date.
QDateTime DH(int ano, int mes, int dia, int h = 0, int n = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(ano, mes, dia), QTime(h, n, s, ms));
}

// Decodes as UTF-8 because the source literals carry accents, as in "5 de março". The result holds
// a QString, so the conversions take their text path.
QVariant T(const char* texto)
{
    return QString::fromUtf8(texto);
}

} // namespace

TEST(RuntimeVB, RoundAoParEArredondaAfastadoSobreOTextoDe15Digitos)
{
    // The decision between up and down is made on the 15-digit decimal text, not on the binary
    // value. 2.675 is stored slightly below 2.675 and would give 2.67, but its text is an exact
    // tie and the even neighbour is 2.68. 1.005 is also stored slightly low: as a tie it goes to
    // 1.00 in Round and to 1.01 in ArredondaAfastado.
    struct Caso {
        const char* nome;
        double valor;
        int casas;
        double esperado;
        double afastado; // halves away from zero
        // clang-format off
    } casos[] = {
        {"2,5 vai ao par de baixo", 2.5, 0, 2, 3},
        {"3,5 vai ao par de cima", 3.5, 0, 4, 4},
        {"0,5 vai a zero", 0.5, 0, 0, 1},
        {"negativo meio", -2.5, 0, -2, -3},
        {"acima do meio sobe", 2.5000001, 0, 3, 3},
        {"vai e vem no nove", 999.5, 0, 1000, 1000},
        {"2,675 visto como 2,67500000000000", 2.675, 2, 2.68, 2.68},
        {"1,005 empata e fica no par", 1.005, 2, 1.0, 1.01},
        {"0,125 a duas casas", 0.125, 2, 0.12, 0.13},
        {"0,375 a duas casas", 0.375, 2, 0.38, 0.38},
        {"casas a mais nao mudam", 1234.5678, 2, 1234.57, 1234.57},
        {"0,1+0,2 vira 0,3", 0.1 + 0.2, 2, 0.3, 0.3},
        {"pequeno", 2.5e-7, 7, 2e-7, 3e-7},
        {"valor ja curto", 7, 3, 7, 7},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both functions take the same row so that their difference stays visible: they part at
        // exact halves whose lower neighbour is even, as in 2.5, which gives 2 here and 3 below.
        // The 3.5 row gives 4 in both.
        EXPECT_DOUBLE_EQ(Round(c.valor, c.casas), c.esperado);
        EXPECT_DOUBLE_EQ(ArredondaAfastado(c.valor, c.casas), c.afastado);
    }
    // Negative zero compares equal to zero, so the table's equality checks would accept it. The
    // sign bit has to be read separately.
    EXPECT_FALSE(std::signbit(Round(-0.4))); // no negative zero leaks into texts
    EXPECT_FALSE(std::signbit(ArredondaAfastado(-0.4)));
    // A negative number of places is an invalid argument, not a request to round to tens or
    // hundreds.
    EXPECT_EQ(NumeroDoErro([] { Round(1.5, -1); }), ErroChamadaInvalida);
}

TEST(RuntimeVB, IntFixSgnAbs)
{
    // Int goes down to the next lower integer and Fix drops the decimals, so they differ for
    // negative fractions: -2.5 gives -3 with Int and -2 with Fix. Positive values and whole
    // numbers give the same result in both.
    struct Caso {
        double valor, intEsperado, fixEsperado;
        int sgn;
    } casos[] = {
        {2.5, 2, 2, 1}, {-2.5, -3, -2, -1}, {-0.5, -1, 0, -1}, {0, 0, 0, 0}, {7, 7, 7, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_DOUBLE_EQ(Int(c.valor), c.intEsperado);
        EXPECT_DOUBLE_EQ(Fix(c.valor), c.fixEsperado);
        // Dropping the decimals of -0.5 naturally leaves negative zero, which the equality above
        // cannot detect. The condition matters only in the rows that expect 0 and requires a plain
        // zero there.
        EXPECT_FALSE(std::signbit(Fix(c.valor)) && c.fixEsperado == 0);
        EXPECT_EQ(Sgn(c.valor), c.sgn);
        EXPECT_DOUBLE_EQ(Abs(c.valor), std::fabs(c.valor));
    }
}

TEST(RuntimeVB, CIntCLngArredondamBancarioEEstouram)
{
    // The range is checked after the rounding, and the rounding takes halves to the even side.
    // 32767.5 becomes 32768 and overflows, while -32768.5 becomes -32768 and still fits. For the
    // same reason 32767.4 is accepted. CLng behaves alike at its own limit: 2147483647.5 becomes
    // 2147483648 and overflows.
    struct Caso {
        const char* nome;
        // The type held by the variant chooses the path: True converts to -1, Empty to 0, Null
        // raises, and a text is read with a comma for decimals and dots for thousands, so
        // "1.234,5" is 1234.5 and rounds to the even 1234.
        QVariant valor;
        bool longo; // CLng instead of CInt
        int esperado;
        long erro;
        // clang-format off
    } casos[] = {
        {"2,5", 2.5, false, 2, 0},
        {"3,5", 3.5, false, 4, 0},
        {"-2,5", -2.5, false, -2, 0},
        {"-3,5", -3.5, false, -4, 0},
        {"2,51", 2.51, false, 3, 0},
        {"limite de cima", 32767.4, false, 32767, 0},
        {"arredonda para fora do limite", 32767.5, false, 0, ErroEstouro},
        {"limite de baixo, par", -32768.5, false, -32768, 0},
        {"abaixo do limite", -32769, false, 0, ErroEstouro},
        {"texto regional", T("2,5"), false, 2, 0},
        {"texto com milhar", T("1.234,5"), false, 1234, 0},
        {"verdadeiro", true, false, -1, 0},
        {"Empty", kVazio, false, 0, 0},
        {"Null", kNulo, false, 0, ErroUsoInvalidoNull},
        {"texto invalido", T("abc"), false, 0, ErroTiposIncompativeis},
        {"CLng acima de 16 bits", 40000.5, true, 40000, 0},
        {"CLng limite", 2147483647.4, true, 2147483647, 0},
        {"CLng estouro", 2147483647.5, true, 0, ErroEstouro},
        {"CLng negativo meio", -4.5, true, -4, 0},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Stays 0 when the call raises, because the assignment inside the lambda is then not
        // reached. That is why the value is compared only in rows that expect no error.
        int r = 0;
        const long erro = NumeroDoErro([&] { r = c.longo ? CLng(c.valor) : CInt(c.valor); });
        EXPECT_EQ(erro, c.erro);
        if (!c.erro) {
            EXPECT_EQ(r, c.esperado);
        }
    }
}

TEST(RuntimeVB, CDblLeNumerosDatasETextosRegionais)
{
    // Dates become a serial number: whole days from 30/12/1899 plus the time as a fraction of a
    // day, so noon on 05/03/2024 is 45356.5. Before the base date the day is negative but the
    // fraction still counts forward from midnight and is written as added magnitude: 29/12/1899
    // 06:00 is day -1 with a quarter, hence -1.25 and not -0.75.
    struct Caso {
        const char* nome;
        // In texts the dot is a thousands separator wherever it stands, so "1.5" reads as 15.
        // Parentheses and a trailing minus both negate, and a currency sign and surrounding blanks
        // are accepted. The whole text has to be consumed: "12abc" raises instead of giving 12,
        // unlike Val.
        QVariant valor;
        double esperado;
        // A well-formed number too large for a double, such as "1e400", is an overflow, while a
        // text that is no number is a type mismatch. An empty text is a mismatch too, although
        // Empty converts to 0.
        long erro;
        // clang-format off
    } casos[] = {
        {"inteiro", 5, 5, 0},
        {"verdadeiro e -1", true, -1, 0},
        {"data com meio-dia", DH(2024, 3, 5, 12), 45356.5, 0},
        {"data sem hora", QDate(2024, 3, 5), 45356, 0},
        {"antes da data base conta a hora para frente", DH(1899, 12, 29, 6), -1.25, 0},
        {"so hora", QTime(18, 0), 0.75, 0},
        {"milhar e decimal", T("1.234,57"), 1234.57, 0},
        {"brancos em volta", T("  12 "), 12, 0},
        {"expoente", T("1e3"), 1000, 0},
        {"negativo com virgula", T("-3,5"), -3.5, 0},
        {"ponto e milhar, nao decimal", T("1.5"), 15, 0},
        {"so decimais", T(",5"), 0.5, 0},
        {"parenteses", T("(5)"), -5, 0},
        {"sinal no fim", T("5-"), -5, 0},
        {"moeda", T("R$ 1.234,57"), 1234.57, 0},
        {"hexadecimal", T("&HFF"), 255, 0},
        {"vazio", T(""), 0, ErroTiposIncompativeis},
        {"so brancos", T("   "), 0, ErroTiposIncompativeis},
        {"letras", T("abc"), 0, ErroTiposIncompativeis},
        {"letras depois", T("12abc"), 0, ErroTiposIncompativeis},
        {"duas virgulas", T("1,2,3"), 0, ErroTiposIncompativeis},
        {"expoente sem digitos", T("1e"), 0, ErroTiposIncompativeis},
        {"texto de data", T("05/03/2024"), 0, ErroTiposIncompativeis},
        {"nao cabe", T("1e400"), 0, ErroEstouro},
        {"Null", kNulo, 0, ErroUsoInvalidoNull},
        {"Empty", kVazio, 0, 0},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        double r = 0;
        EXPECT_EQ(NumeroDoErro([&] { r = CDbl(c.valor); }), c.erro);
        if (!c.erro) {
            EXPECT_DOUBLE_EQ(r, c.esperado);
        }
    }
}

TEST(RuntimeVB, CStrETextoDe)
{
    // Doubles are written with at most 15 significant digits, which turns 0.1 + 0.2 into "0,3". Up
    // to 15 integer digits stay in fixed notation, so 1e15, with 16 digits, becomes "1E+15"; on
    // the small side 0.0001 is fixed and 0.00001 is scientific. A single uses 7 digits, and a
    // 64-bit integer keeps all its digits because it does not pass through a double.
    struct Caso {
        const char* nome;
        // A date shows only the parts that say something: midnight drops the time, and the base
        // date 30/12/1899 drops the date unless the time is midnight too. Milliseconds are rounded
        // before that choice, so 23:59:59.600 on 05/03 becomes midnight of the next day and prints
        // just "06/03/2024".
        QVariant valor;
        const char* esperado;
        // clang-format off
    } casos[] = {
        {"double inteiro sem decimais", 5.0, "5"},
        {"coluna numeric lida como double", QVariant(5.000000), "5"},
        {"15 digitos significativos", 0.1 + 0.2, "0,3"},
        {"um terco", 1.0 / 3, "0,333333333333333"},
        {"dois tercos arredonda", 2.0 / 3, "0,666666666666667"},
        {"virgula e sem milhar", -1234.5, "-1234,5"},
        {"15 digitos inteiros", 123456789012345.0, "123456789012345"},
        {"10^15 ja e cientifico", 1e15, "1E+15"},
        {"10^16", 1e16, "1E+16"},
        {"cientifico com decimais", 1.5e300, "1,5E+300"},
        {"0,0001 ainda fixo", 0.0001, "0,0001"},
        {"0,00001 cientifico", 0.00001, "1E-05"},
        {"zero negativo", -0.0, "0"},
        {"single com 7 digitos", QVariant(0.1f), "0,1"},
        {"inteiro", 42, "42"},
        {"inteiro longo exato", QVariant(qlonglong(12345678901234567)), "12345678901234567"},
        {"verdadeiro", true, "Verdadeiro"},
        {"falso", false, "Falso"},
        {"data a meia-noite", DH(2024, 3, 5), "05/03/2024"},
        {"QDate", QDate(2024, 3, 5), "05/03/2024"},
        {"hora na data base", DH(1899, 12, 30, 10, 20, 30), "10:20:30"},
        {"QTime", QTime(10, 20, 30), "10:20:30"},
        {"data zero", DH(1899, 12, 30), "00:00:00"},
        {"data e hora", DH(2024, 3, 5, 10, 20, 30), "05/03/2024 10:20:30"},
        {"milissegundos arredondam", DH(2024, 3, 5, 23, 59, 59, 600), "06/03/2024"},
        {"texto", T("abc"), "abc"},
        {"Empty", kVazio, ""},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(CStr(c.valor), QString::fromUtf8(c.esperado));
        // For values that are not Null the two functions must agree. They part in the loop below,
        // where CStr raises and TextoDe returns an empty text.
        EXPECT_EQ(TextoDe(c.valor), QString::fromUtf8(c.esperado));
    }
    // Null arrives in several shapes: typed variants without a value, a held nullptr, and an
    // invalid QDateTime inside a variant that does have a value. Testing for one shape alone would
    // let another through as ordinary text.
    for (const QVariant& nulo :
         {kNulo, QVariant(QMetaType::fromType<QString>()), QVariant::fromValue(nullptr), QVariant(QDateTime())}) {
        SCOPED_TRACE(nulo.metaType().name());
        EXPECT_EQ(NumeroDoErro([&] { CStr(nulo); }), ErroUsoInvalidoNull);
        EXPECT_EQ(TextoDe(nulo), QString());
    }
}

TEST(RuntimeVB, IsNumeric)
{
    // The answer does not always follow what CDbl can convert: a date gives False although CDbl
    // turns it into a serial. Empty counts as numeric while an empty text and Null do not. A
    // separator needs at least one digit beside it, and a percent sign is not accepted.
    struct Caso {
        const char* nome;
        QVariant valor;
        bool esperado;
        // clang-format off
    } casos[] = {
        {"milhar e decimal", T("1.234,57"), true},
        {"brancos", T("  12 "), true},
        {"expoente", T("1e3"), true},
        {"negativo", T("-3,5"), true},
        {"parenteses", T("(5)"), true},
        {"sinal no fim", T("5-"), true},
        {"moeda", T("R$ 5"), true},
        {"hexadecimal", T("&H1F"), true},
        {"vazio", T(""), false},
        {"letras", T("abc"), false},
        {"duas virgulas", T("1,2,3"), false},
        {"so ponto", T("."), false},
        {"so virgula", T(","), false},
        {"expoente sem digitos", T("1e"), false},
        {"percentual", T("5%"), false},
        {"texto de data", T("05/03/2024"), false},
        {"numero", 3.5, true},
        {"booleano", true, true},
        {"Empty", kVazio, true},
        {"Null", kNulo, false},
        {"data", QDate(2024, 3, 5), false},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(IsNumeric(c.valor), c.esperado);
    }
}

TEST(RuntimeVB, IsDateECDate)
{
    const int anoAtual = QDate::currentDate().year(); // no clock given: the workstation's year
    // Day comes first, and the order is swapped only when the second number cannot be a month:
    // "05/13/2024" is 13 May, while "13/13/2024" fails both ways. Two-digit years up to 29 fall in
    // the 2000s and from 30 on in the 1900s. A time alone lands on the base date 30/12/1899, and
    // 12 AM is hour 0. A plain number in a text, such as "45000", is no date.
    struct Caso {
        const char* nome;
        QVariant valor;
        QDateTime esperado; // invalid: no date
        // clang-format off
    } casos[] = {
        {"dia primeiro", T("05/03/2024"), DH(2024, 3, 5)},
        {"sem zeros e ano curto", T("5/3/24"), DH(2024, 3, 5)},
        {"data e hora", T("05/03/2024 10:20:30"), DH(2024, 3, 5, 10, 20, 30)},
        {"hora sem segundos", T("05/03/2024 10:20"), DH(2024, 3, 5, 10, 20)},
        {"so hora", T("10:20"), DH(1899, 12, 30, 10, 20)},
        {"PM", T("10:20 PM"), DH(1899, 12, 30, 22, 20)},
        {"12 AM", T("12:05 AM"), DH(1899, 12, 30, 0, 5)},
        {"ISO", T("2024-03-05"), DH(2024, 3, 5)},
        {"ISO com hora", T("2024-03-05 10:20:30"), DH(2024, 3, 5, 10, 20, 30)},
        {"pontos", T("05.03.2024"), DH(2024, 3, 5)},
        {"por extenso", T("5 de março de 2024"), DH(2024, 3, 5)},
        {"mes abreviado", T("05-mar-2024"), DH(2024, 3, 5)},
        {"mes treze troca a ordem", T("05/13/2024"), DH(2024, 5, 13)},
        {"janela de ano: 29", T("01/01/29"), DH(2029, 1, 1)},
        {"janela de ano: 30", T("01/01/30"), DH(1930, 1, 1)},
        {"mes e ano", T("03/2024"), DH(2024, 3, 1)},
        {"dia e mes no ano atual", T("05/03"), DH(anoAtual, 3, 5)},
        {"brancos", T("  05/03/2024  "), DH(2024, 3, 5)},
        {"31 de fevereiro", T("31/02/2024"), {}},
        {"mes 13 dos dois lados", T("13/13/2024"), {}},
        {"hora 25", T("25:00"), {}},
        {"minuto 60", T("10:60"), {}},
        {"letras", T("abc"), {}},
        {"vazio", T(""), {}},
        {"numero em texto", T("45000"), {}},
        {"so o ano", T("2024"), {}},
        {"lixo no fim", T("05/03/2024x"), {}},
        {"data colada na hora", T("05/03/202410:20"), {}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // One expected value drives both functions: where it is invalid, IsDate must say False and
        // CDate must raise. A text accepted by one and refused by the other breaks the row.
        EXPECT_EQ(IsDate(c.valor), c.esperado.isValid());
        QDateTime r;
        const long erro = NumeroDoErro([&] { r = CDate(c.valor); });
        if (c.esperado.isValid()) {
            EXPECT_EQ(erro, 0);
            EXPECT_EQ(r, c.esperado);
        } else {
            EXPECT_EQ(erro, ErroTiposIncompativeis);
        }
    }
    // Values that are not texts.
    EXPECT_TRUE(IsDate(QDate(2024, 3, 5)));
    // IsDate refuses a number even though CDate converts it as a serial, as the checks below show.
    // A False from IsDate therefore does not mean that CDate will raise.
    EXPECT_FALSE(IsDate(45356));
    EXPECT_FALSE(IsDate(kNulo));
    EXPECT_EQ(CDate(45356.5), DH(2024, 3, 5, 12));
    // The day is -1, which is 29/12/1899, and the quarter counts forward from its midnight to
    // 06:00. Simply adding -1.25 days to the base date would give 18:00 on 28/12/1899.
    EXPECT_EQ(CDate(-1.25), DH(1899, 12, 29, 6));
    // Empty behaves as serial 0, the base date itself, while Null raises.
    EXPECT_EQ(CDate(kVazio), DH(1899, 12, 30));
    EXPECT_EQ(NumeroDoErro([] { CDate(kNulo); }), ErroUsoInvalidoNull);
    // A serial outside the range of dates is an overflow, not a type mismatch, because the value
    // is numeric.
    EXPECT_EQ(NumeroDoErro([] { CDate(1e10); }), ErroEstouro);
    // The serial round trip on both sides of the base date.
    for (double serial : {45356.75, -1.25, -657434.0, 2958465.5, 0.5}) {
        // The two conversions must be exact inverses, and negative serials with a fraction are the
        // delicate ones: -1.25 gives 29/12/1899 06:00, and plain day plus fraction on the way back
        // would give -0.75.
        SCOPED_TRACE(serial);
        EXPECT_DOUBLE_EQ(SerialDaData(DataDoSerial(serial)), serial);
    }
}

// A date without its year takes the year of the clock the caller gives; the rest of the text
// reads as without one.
TEST(RuntimeVB, DataSemAnoNoAnoDoRelogio)
{
    // A fixed clock makes the year predictable on any day the test runs. It overrides Agora alone;
    // Hoje, used for the trace label, comes from the base class.
    struct RelogioParado : Relogio {
        QDateTime agora;
        QDateTime Agora() const override { return agora; }
    };
    RelogioParado bissexto, comum;
    // 2028 is a leap year and 2027 is not, so "29/02" is a date with one clock and no date with
    // the other. The instants are the last minute and the first of their years, where a shift in
    // time could change the year.
    bissexto.agora = QDateTime(QDate(2028, 12, 31), QTime(23, 59));
    comum.agora = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
    struct Caso {
        const char* texto;
        // Points at the local clocks above, which outlive the table. The clock matters only for a
        // text without a year: "05/03/2024" keeps its own year, and "10:20" stays on the base
        // date.
        const RelogioParado* relogio;
        QDateTime esperado; // invalid: no date
        // clang-format off
    } casos[] = {
        {"05/03", &bissexto, DH(2028, 3, 5)},
        {"05/03", &comum, DH(2027, 3, 5)},
        {"5 de março", &comum, DH(2027, 3, 5)},
        {"05/03 10:20", &bissexto, DH(2028, 3, 5, 10, 20)},
        {"29/02", &bissexto, DH(2028, 2, 29)},
        {"29/02", &comum, {}},
        {"05/03/2024", &comum, DH(2024, 3, 5)},
        {"10:20", &comum, DH(1899, 12, 30, 10, 20)},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // The same text appears with both clocks, so the label needs the year to tell those rows
        // apart.
        SCOPED_TRACE(std::string(c.texto) + " / " + std::to_string(c.relogio->Hoje().year()));
        EXPECT_EQ(IsDate(T(c.texto), c.relogio), c.esperado.isValid());
        QDateTime r;
        const long erro = NumeroDoErro([&] { r = CDate(T(c.texto), c.relogio); });
        EXPECT_EQ(erro, c.esperado.isValid() ? 0 : ErroTiposIncompativeis);
        if (c.esperado.isValid()) {
            EXPECT_EQ(r, c.esperado);
        }
    }
    // An explicit null clock has the same effect as giving none: the year comes from the
    // workstation.
    EXPECT_EQ(CDate(T("05/03"), nullptr), DH(QDate::currentDate().year(), 3, 5));
}

TEST(RuntimeVB, Val)
{
    // Reads the longest numeric prefix and ignores the rest, so "12abc34" is 12 and a text without
    // one is 0 instead of an error. Blanks, tabs and line feeds between digits are skipped. The
    // decimal separator is always the dot, so "1,5" stops at the comma and gives 1, unlike CDbl.
    struct Caso {
        const char* texto;
        // Hexadecimal values are signed by their size: up to 16 bits they read as a 16-bit
        // integer, so &HFFFF is -1 and &H8000 is -32768. &H10000 no longer fits there and is a
        // plain 65536, and &HFFFFFFFF is -1 again as a 32-bit integer.
        double esperado;
        // clang-format off
    } casos[] = {
        {"1 2 3", 123},       {"  -1.5e2xyz", -150}, {"1,5", 1},      {".5", 0.5},
        {"+.5", 0.5},         {"1e", 1},             {"12abc34", 12}, {"1.2.3", 1.2},
        {"--5", 0},           {"abc", 0},            {"", 0},         {"&HFF", 255},
        {"&HFFFF", -1},       {"&H8000", -32768},    {"&H10000", 65536},
        {"&HFFFFFFFF", -1},   {"&O17", 15},          {"&Hxyz", 0},    {"1\t2\n3", 123},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.texto)), c.esperado);
    }
    // Unreadable text is tolerated, but a readable number that does not fit still raises: 1e400
    // exceeds a double, and nine hexadecimal digits exceed 32 bits.
    EXPECT_EQ(NumeroDoErro([] { Val(QStringLiteral("1e400")); }), ErroEstouro);
    EXPECT_EQ(NumeroDoErro([] { Val(QStringLiteral("&H123456789")); }), ErroEstouro);
}

TEST(RuntimeVB, DateAdd)
{
    // Month, quarter and year steps keep the day and cut it to the length of the target month:
    // 31/01/2024 plus one month is 29/02, and 30/11/2024 plus one quarter is 28/02/2025. The time
    // of day is kept. "w" and "y" add plain days, the same as "d"; weeks are "ww".
    struct Caso {
        const char* nome;
        const char* intervalo;
        // Fractions are rounded to the even side before use, so 1.5 and 2.5 both move the date by
        // 2 days.
        double numero;
        QDateTime data;
        QDateTime esperado;
        // clang-format off
    } casos[] = {
        {"fim de mes em ano bissexto", "m", 1, DH(2024, 1, 31), DH(2024, 2, 29)},
        {"fim de mes em ano comum", "m", 1, DH(2023, 1, 31), DH(2023, 2, 28)},
        {"mes para tras", "m", -1, DH(2024, 3, 31), DH(2024, 2, 29)},
        {"maiusculas", "M", 13, DH(2024, 1, 15, 8), DH(2025, 2, 15, 8)},
        {"29 de fevereiro mais um ano", "yyyy", 1, DH(2024, 2, 29), DH(2025, 2, 28)},
        {"trimestre", "q", 1, DH(2024, 11, 30), DH(2025, 2, 28)},
        {"dia vira o ano", "d", 1, DH(2024, 12, 31, 10), DH(2025, 1, 1, 10)},
        {"w soma dias", "w", 1, DH(2024, 3, 8), DH(2024, 3, 9)},
        {"y soma dias", "y", 1, DH(2024, 3, 8), DH(2024, 3, 9)},
        {"semanas", "ww", 2, DH(2024, 3, 5), DH(2024, 3, 19)},
        {"horas passam do dia", "h", 25, DH(2024, 3, 5, 10), DH(2024, 3, 6, 11)},
        {"minutos para tras do dia", "n", -30, DH(2024, 3, 5, 0, 10), DH(2024, 3, 4, 23, 40)},
        {"segundos", "s", 90, DH(2024, 3, 5, 10), DH(2024, 3, 5, 10, 1, 30)},
        {"numero 1,5 arredonda para 2", "d", 1.5, DH(2024, 3, 5), DH(2024, 3, 7)},
        {"numero 2,5 arredonda para 2", "d", 2.5, DH(2024, 3, 5), DH(2024, 3, 7)},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(DateAdd(QString::fromUtf8(c.intervalo), c.numero, c.data), c.esperado);
    }
    // A QDate is accepted in place of a QDateTime and counts as midnight.
    EXPECT_EQ(DateAdd(QStringLiteral("m"), 1, QDate(2024, 1, 31)), DH(2024, 2, 29));
    EXPECT_EQ(NumeroDoErro([] { DateAdd(QStringLiteral("x"), 1, DH(2024, 1, 1)); }), ErroChamadaInvalida);
    // A result past the year 9999 raises the same error as an unknown interval, not the overflow
    // that CDate raises for an oversized serial.
    EXPECT_EQ(NumeroDoErro([] { DateAdd(QStringLiteral("yyyy"), 1, DH(9999, 12, 31)); }), ErroChamadaInvalida);
}

TEST(RuntimeVB, DateDiffContaFronteiras)
{
    // 2024-03-02 is a Saturday, 03 a Sunday, 04 a Monday.
    struct Caso {
        // Except for "w", the result is the number of boundaries crossed, not the elapsed time:
        // 31/12/2023 to 01/01/2024 is one year, and 01/01/2024 to 31/12/2024 is none. Likewise
        // 10:59 to 11:00 is one hour and 10:00 to 10:59 is zero.
        const char* nome;
        const char* intervalo;
        QDateTime de, ate;
        // "w" counts whole blocks of seven days and drops the remainder toward zero, so eight days
        // back is -1. "ww" counts week starts: the starting date is left out and the end date
        // included, so Sunday 03/03 to Sunday 10/03 is 1. Going back from 10/03 to Saturday 02/03
        // leaves the weeks that begin on 10/03 and 03/03, which gives -2.
        qint64 esperado;
        // Affects the "ww" rows by moving the boundary: from Sunday 03/03 to Monday 04/03 is 1
        // when weeks begin on Monday, but crosses nothing when they begin on Sunday.
        int primeiroDia = vbSunday;
        // clang-format off
    } casos[] = {
        {"virada de ano", "yyyy", DH(2023, 12, 31), DH(2024, 1, 1), 1},
        {"ano inteiro sem virada", "yyyy", DH(2024, 1, 1), DH(2024, 12, 31), 0},
        {"virada de trimestre", "q", DH(2024, 3, 31), DH(2024, 4, 1), 1},
        {"virada de mes", "m", DH(2024, 1, 31), DH(2024, 2, 1), 1},
        {"mes inteiro sem virada", "m", DH(2024, 1, 1), DH(2024, 1, 31), 0},
        {"meses para tras", "m", DH(2024, 3, 1), DH(2023, 12, 31), -3},
        {"dia pela meia-noite", "d", DH(2024, 3, 5, 23, 59), DH(2024, 3, 6, 0, 1), 1},
        {"mesmo dia", "d", DH(2024, 3, 5, 0, 1), DH(2024, 3, 5, 23, 59), 0},
        {"dias para tras", "d", DH(2024, 3, 6), DH(2024, 3, 5), -1},
        {"y igual a d", "y", DH(2024, 1, 1), DH(2024, 3, 1), 60},
        {"virada de hora", "h", DH(2024, 3, 5, 10, 59), DH(2024, 3, 5, 11, 0), 1},
        {"hora sem virada", "h", DH(2024, 3, 5, 10, 0), DH(2024, 3, 5, 10, 59), 0},
        {"horas de dias", "h", DH(2024, 3, 5, 23), DH(2024, 3, 7, 1), 26},
        {"virada de minuto", "n", DH(2024, 3, 5, 10, 0, 59), DH(2024, 3, 5, 10, 1, 0), 1},
        {"segundos", "s", DH(2024, 3, 5, 23, 59, 59), DH(2024, 3, 6, 0, 0, 1), 2},
        {"w: seis dias", "w", DH(2024, 3, 2), DH(2024, 3, 8), 0},
        {"w: sete dias", "w", DH(2024, 3, 2), DH(2024, 3, 9), 1},
        {"w: para tras", "w", DH(2024, 3, 9), DH(2024, 3, 1), -1},
        {"ww: sabado a domingo cruza um domingo", "ww", DH(2024, 3, 2), DH(2024, 3, 3), 1},
        {"ww: domingo inicial nao conta", "ww", DH(2024, 3, 3), DH(2024, 3, 9), 0},
        {"ww: domingo final conta", "ww", DH(2024, 3, 3), DH(2024, 3, 10), 1},
        {"ww: semana comecando na segunda", "ww", DH(2024, 3, 3), DH(2024, 3, 4), 1, vbMonday},
        {"ww: para tras", "ww", DH(2024, 3, 10), DH(2024, 3, 2), -2},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(DateDiff(QString::fromUtf8(c.intervalo), c.de, c.ate, c.primeiroDia), c.esperado);
    }
    EXPECT_EQ(DateDiff(QStringLiteral("d"), QDate(2024, 1, 1), QDate(2025, 1, 1)), 366);
    // "dd" is a valid token in Format but no interval here. Interval names must match as a whole.
    EXPECT_EQ(NumeroDoErro([] { DateDiff(QStringLiteral("dd"), DH(2024, 1, 1), DH(2024, 1, 2)); }),
              ErroChamadaInvalida);
}

TEST(RuntimeVB, WeekdayDatePartDateSerial)
{
    // Weekday: Sunday = 1 unless told otherwise.
    EXPECT_EQ(Weekday(QDate(2024, 3, 3)), 1);
    EXPECT_EQ(Weekday(QDate(2024, 3, 5)), 3);
    EXPECT_EQ(Weekday(QDate(2024, 3, 9)), 7);
    // The number is a position in the week that starts on the given day: Tuesday 05/03 is 3
    // counted from Sunday and 2 counted from Monday.
    EXPECT_EQ(Weekday(QDate(2024, 3, 5), vbMonday), 2);
    EXPECT_EQ(Weekday(QDate(2024, 3, 3), vbMonday), 7);
    // The system setting is taken as a week that starts on Sunday, so the result equals the
    // default.
    EXPECT_EQ(Weekday(QDate(2024, 3, 3), vbUseSystemDayOfWeek), 1);
    EXPECT_EQ(NumeroDoErro([] { Weekday(QDate(2024, 3, 3), 8); }), ErroChamadaInvalida);

    // The trailing fields have defaults, so rows spell out the week rules only where they matter.
    // They change "ww" near the turn of the year, where a date can belong to a week of the
    // neighbouring year.
    struct Parte {
        const char* nome;
        const char* intervalo;
        QDateTime data;
        int esperado;
        int primeiroDia = vbSunday;
        // With vbFirstFourDays, 01/01/2021 is a Friday, so its Monday week has three days in 2021
        // and stays week 53 of 2020; the week of 30/12/2024 has five days in 2025 and is already
        // week 1. With vbFirstFullWeek and Sunday weeks, the first full week of 2024 begins on
        // 07/01, so 01/01 still belongs to week 53 of 2023.
        int primeiraSemana = vbFirstJan1;
        // clang-format off
    } partes[] = {
        {"ano", "yyyy", DH(2024, 3, 5), 2024},
        {"trimestre", "q", DH(2024, 8, 5), 3},
        {"dia do ano", "y", DH(2024, 3, 5), 65},
        {"dia da semana", "w", DH(2024, 3, 5), 3},
        {"hora", "h", DH(2024, 3, 5, 14, 7, 9), 14},
        {"minuto", "n", DH(2024, 3, 5, 14, 7, 9), 7},
        {"segundo", "s", DH(2024, 3, 5, 14, 7, 9), 9},
        {"semana de 1 de janeiro", "ww", DH(2024, 1, 1), 1},
        {"semana 53 no fim do ano", "ww", DH(2024, 12, 31), 53},
        {"quatro dias: 30/12/2024 ja e semana 1", "ww", DH(2024, 12, 30), 1, vbMonday, vbFirstFourDays},
        {"quatro dias: 01/01/2021 ainda e 53", "ww", DH(2021, 1, 1), 53, vbMonday, vbFirstFourDays},
        {"semana cheia: 01/01/2024 (segunda)", "ww", DH(2024, 1, 1), 53, vbSunday, vbFirstFullWeek},
    };
    // clang-format on
    for (const Parte& p : partes) {
        SCOPED_TRACE(p.nome);
        EXPECT_EQ(DatePart(QString::fromUtf8(p.intervalo), p.data, p.primeiroDia, p.primeiraSemana), p.esperado);
    }

    // Months and days out of range roll over instead of raising: month 13 is January of the next
    // year, month 0 is the previous December, and day 0 is the last day of the previous month, so
    // (2024, 3, 0) is 29/02/2024. Two-digit years get a century: 24 is 2024 and 99 is 1999.
    struct Serial {
        int ano, mes, dia;
        QDate esperado;
        // clang-format off
    } seriais[] = {
        {2024, 13, 1, QDate(2025, 1, 1)},  {2024, 3, 0, QDate(2024, 2, 29)},
        {2024, 0, 1, QDate(2023, 12, 1)},  {2024, -1, 1, QDate(2023, 11, 1)},
        {2024, 1, -1, QDate(2023, 12, 30)}, {2024, 2, 30, QDate(2024, 3, 1)},
        {2024, 1, 366, QDate(2024, 12, 31)}, {24, 1, 1, QDate(2024, 1, 1)},
        {99, 1, 1, QDate(1999, 1, 1)},
    };
    // clang-format on
    for (const Serial& s : seriais) {
        SCOPED_TRACE(QStringLiteral("%1-%2-%3").arg(s.ano).arg(s.mes).arg(s.dia).toStdString());
        EXPECT_EQ(DateSerial(s.ano, s.mes, s.dia), s.esperado);
    }
    // Rolling over stops at the year 9999. A year beyond it is an invalid argument.
    EXPECT_EQ(NumeroDoErro([] { DateSerial(10000, 1, 1); }), ErroChamadaInvalida);

    EXPECT_EQ(MonthName(3), QStringLiteral("março"));
    EXPECT_EQ(MonthName(2, true), QStringLiteral("fev"));
    EXPECT_EQ(WeekdayName(1), QStringLiteral("domingo"));
    // The number is a position counted from the given first day, so 1 means Monday here and Sunday
    // in the check above.
    EXPECT_EQ(WeekdayName(1, true, vbMonday), QStringLiteral("seg"));
}

TEST(RuntimeVB, FormatNumeros)
{
    // Format rounds halves away from zero, unlike Round, and also decides on the decimal text: 2.5
    // with "0" is 3, and 1.005 with "0.00" is "1,01". Percentages are scaled first, so 0.125
    // becomes 12.5 and then "13%". A comma after the last digit position divides by a thousand:
    // 1234567 with "#,##0," becomes 1234.567 and prints "1.235".
    struct Caso {
        const char* nome;
        // The type matters before the format does: Empty gives an empty text even with "0.00", a
        // text that is no number comes back unchanged, True counts as -1 and a date as its serial.
        // A 64-bit integer has to keep its 17 digits, more than the 15 a double is written with.
        QVariant valor;
        // Sections are positive;negative;zero;Null. A negative section receives the magnitude
        // without a sign, so -5 with "0;(0)" is "(5)"; when it is empty the first section is used
        // and the minus returns. Digits fill the positions from the right around literals, which
        // is how 1133334444 becomes "(11) 3333-4444". Surplus digits are kept at the left.
        const char* formato;
        // The sign is decided before rounding, so -0.001 prints as "-0,00". "#" prints nothing for
        // a missing digit, which yields ",5" for 0.5, while the decimal comma stays even with
        // nothing after it, as in "1,".
        const char* esperado;
        // clang-format off
    } casos[] = {
        {"meio para longe do zero, nao para o par", 2.5, "0", "3"},
        {"negativo meio", -2.5, "0", "-3"},
        {"1,005 sobe (Round fica em 1)", 1.005, "0.00", "1,01"},
        {"2,675", 2.675, "0.00", "2,68"},
        {"inteiro", 1234.567, "0", "1235"},
        {"decimais completados", 1234.5, "0.00", "1234,50"},
        {"tres casas", 1.2345, "0.000", "1,235"},
        {"milhar", 1234567.891, "#,##0.00", "1.234.567,89"},
        {"milhar negativo", -1234567.891, "#,##0.00", "-1.234.567,89"},
        {"milhar com vai-um", 999.999, "#,##0.00", "1.000,00"},
        {"zero com milhar", 0, "#,##0.00", "0,00"},
        {"milhar sem decimais", 1234567, "#,##0", "1.234.567"},
        {"milhar pequeno", 12, "#,##0", "12"},
        {"milhar de grande", 1e20, "#,##0", "100.000.000.000.000.000.000"},
        {"escala por mil", 1234567, "#,##0,", "1.235"},
        {"zeros a esquerda", 42, "00000", "00042"},
        {"zeros a esquerda negativo", -42, "00000", "-00042"},
        {"mais digitos que posicoes", 123456, "00000", "123456"},
        {"sustenido com zero", 0, "#", ""},
        {"sustenido", 5.4, "#", "5"},
        {"sem zero antes da virgula", 0.5, "#.##", ",5"},
        {"virgula fica sem decimais", 1, "0.##", "1,"},
        {"percentual arredonda", 0.125, "0%", "13%"},
        {"percentual", 0.5, "0%", "50%"},
        {"literais entre digitos", 1133334444LL, "(00) 0000-0000", "(11) 3333-4444"},
        {"inteiro longo exato", QVariant(qlonglong(12345678901234567)), "0", "12345678901234567"},
        {"cientifico", 0.00012, "0.00E+00", "1,20E-04"},
        {"cientifico sem sinal positivo", 12345, "0.0E-0", "1,2E4"},
        {"secao negativa", -5, "0;(0)", "(5)"},
        {"secao zero", 0, "0;(0);\"zero\"", "zero"},
        {"secao negativa vazia usa a primeira", -5, "0;;\"zero\"", "-5"},
        {"sinal de antes do arredondamento", -0.001, "0.00", "-0,00"},
        {"secao de Null", kNulo, "0;-0;0;\"nulo\"", "nulo"},
        {"Null sem secao", kNulo, "0.00", ""},
        {"texto numerico", T("1234,5"), "#,##0.00", "1.234,50"},
        {"texto nao numerico fica", T("abc"), "0.00", "abc"},
        {"verdadeiro", true, "0", "-1"},
        {"data vira serial", QDate(2024, 3, 5), "0", "45356"},
        {"Standard", 1234.567, "Standard", "1.234,57"},
        {"Fixed", 1234.567, "Fixed", "1234,57"},
        {"Currency", 1234.567, "Currency", "R$ 1.234,57"},
        {"Currency negativo", -1234.567, "Currency", "-R$ 1.234,57"},
        {"Percent", 0.12345, "Percent", "12,35%"},
        {"Scientific", 1234.5, "Scientific", "1,23E+03"},
        {"General Number", 1234.5, "General Number", "1234,5"},
        {"Yes/No", 3, "Yes/No", "Sim"},
        {"sem formato", 0.1 + 0.2, "", "0,3"},
        {"sem formato inteiro", 5.0, "", "5"},
        {"Empty", kVazio, "0.00", ""},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Format(c.valor, QString::fromUtf8(c.formato)), QString::fromUtf8(c.esperado));
    }
}

TEST(RuntimeVB, FormatDatasETextos)
{
    // A Tuesday whose day, month, minute and second are different single digits, so missing zeros
    // or swapped parts show in the text. The hour is past noon, so 24-hour and AM/PM output
    // differ: 14:07 against 02:07 PM.
    const QDateTime terca = DH(2024, 3, 5, 14, 7, 9);
    // "mm" is the month unless it follows the hour, where it means minutes: "mm/yyyy" gives
    // "03/2024" and "hh:mm" gives "14:07". "nn" is always minutes. The case of the letters does
    // not matter, and quoted parts are copied as they are.
    struct Caso {
        const char* nome;
        // A date format also applies to a serial number and to a text that reads as a date; other
        // text comes back unchanged and Null gives an empty text. Milliseconds are rounded into
        // the seconds first, which can carry through to the day: 23:59:59.600 on 05/03 prints as
        // midnight of 06/03.
        QVariant valor;
        // In text formats each "@" takes one character, filling from the right and leaving blanks
        // at the left, so "5" with "@@@" is "  5". A leading "!" fills from the left instead. An
        // empty text uses the second section when there is one.
        const char* formato;
        const char* esperado;
        // clang-format off
    } casos[] = {
        {"data", terca, "dd/mm/yyyy", "05/03/2024"},
        {"sem zeros", terca, "d/m/yy", "5/3/24"},
        {"ano curto", terca, "dd/mm/yy", "05/03/24"},
        {"mes e ano", terca, "mm/yyyy", "03/2024"},
        {"ISO", terca, "yyyy-mm-dd", "2024-03-05"},
        {"compacto", terca, "yyyymmdd", "20240305"},
        {"mm depois de hh e minuto", terca, "hh:mm", "14:07"},
        {"nn", terca, "hh:nn:ss", "14:07:09"},
        {"hh:mm:ss", terca, "hh:mm:ss", "14:07:09"},
        {"data e hora", terca, "dd/mm/yyyy hh:nn:ss", "05/03/2024 14:07:09"},
        {"maiusculas", terca, "DD/MM/YYYY HH:NN", "05/03/2024 14:07"},
        {"dia abreviado", terca, "ddd", "ter"},
        {"dia por extenso", terca, "dddd", "terça-feira"},
        {"mes abreviado", terca, "mmm", "mar"},
        {"mes por extenso", terca, "mmmm", "março"},
        {"literal entre aspas", terca, "d \"de\" mmmm", "5 de março"},
        {"domingo", DH(2024, 3, 3), "ddd dddd", "dom domingo"},
        {"janeiro", DH(2024, 1, 3), "mmm mmmm", "jan janeiro"},
        {"AM/PM", terca, "hh:nn AM/PM", "02:07 PM"},
        {"trimestre, dia do ano, semana", terca, "q y w ww", "1 65 3 10"},
        {"Short Date", terca, "Short Date", "05/03/2024"},
        {"Long Date", terca, "Long Date", "terça-feira, 5 de março de 2024"},
        {"Short Time", terca, "Short Time", "14:07"},
        {"Long Time", terca, "Long Time", "14:07:09"},
        {"General Date", terca, "General Date", "05/03/2024 14:07:09"},
        {"numero como data", 45356.5, "dd/mm/yyyy hh:nn", "05/03/2024 12:00"},
        {"texto de data", T("05/03/2024"), "yyyy-mm-dd", "2024-03-05"},
        {"milissegundos arredondam o segundo", DH(2024, 3, 5, 23, 59, 59, 600),
         "dd/mm/yyyy hh:nn:ss", "06/03/2024 00:00:00"},
        {"texto que nao e data fica", T("abc"), "dd/mm/yyyy", "abc"},
        {"Null", kNulo, "dd/mm/yyyy", ""},
        {"maiusculas de texto", T("abc"), ">", "ABC"},
        {"minusculas de texto", T("ABC"), "<", "abc"},
        {"mascara de CEP", T("12345678"), "@@@@@-@@@", "12345-678"},
        {"arroba completa com brancos", T("5"), "@@@", "  5"},
        {"da esquerda para a direita", T("ab"), "!@@@", "ab "},
        {"texto vazio usa a segunda secao", T(""), "@;\"(vazio)\"", "(vazio)"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Format(c.valor, QString::fromUtf8(c.formato)), QString::fromUtf8(c.esperado));
    }
}

TEST(RuntimeVB, FuncoesDeTexto)
{
    const QString s = QStringLiteral("  \tabc  ");
    EXPECT_EQ(Trim(s), QStringLiteral("\tabc")); // spaces only, the tab stays
    EXPECT_EQ(LTrim(s), QStringLiteral("\tabc  "));
    EXPECT_EQ(RTrim(s), QStringLiteral("  \tabc"));

    // Positions count from 1, and InStr returns 0 for absent. An empty search text is found at the
    // start position, unless the searched text is empty too, which gives 0. InStrRev needs the
    // whole match to end by the start position: from 5 in "abcabc", "bc" at 5 would end at 6, so
    // the answer is 2.
    struct Caso {
        const char* nome;
        // Wrapping the call lets functions returning texts and integers share one table, and
        // delays it until the loop runs it inside NumeroDoErro. Calling it while building the
        // table would raise outside that catch.
        std::function<QVariant()> chamada;
        // Replace returns the text from the start position on, so starting at 3 in "abcabc" drops
        // "ab" and gives "cxbc". Chr and Asc use the Windows-1252 codes, where the euro is 128; a
        // character outside them gives 63, the question mark. AscW is a signed 16-bit number, so
        // 0xFFFF is -1 and ChrW accepts -1 back.
        QVariant esperado; // Int: an error number expected instead when erro is set
        long erro = 0;
        // clang-format off
    } casos[] = {
        {"Left", [] { return Left(QStringLiteral("abcdef"), 2); }, QStringLiteral("ab")},
        {"Left alem", [] { return Left(QStringLiteral("ab"), 5); }, QStringLiteral("ab")},
        {"Right", [] { return Right(QStringLiteral("abcdef"), 2); }, QStringLiteral("ef")},
        {"Mid", [] { return Mid(QStringLiteral("abcdef"), 2, 3); }, QStringLiteral("bcd")},
        {"Mid ate o fim", [] { return Mid(QStringLiteral("abcdef"), 3); }, QStringLiteral("cdef")},
        {"Mid alem", [] { return Mid(QStringLiteral("abc"), 10); }, QString()},
        {"InStr", [] { return InStr(QStringLiteral("abcabc"), QStringLiteral("c")); }, 3},
        {"InStr com inicio", [] { return InStr(4, QStringLiteral("abcabc"), QStringLiteral("c")); }, 6},
        {"InStr ausente", [] { return InStr(QStringLiteral("abc"), QStringLiteral("x")); }, 0},
        {"InStr binario distingue caixa", [] { return InStr(QStringLiteral("ABC"), QStringLiteral("b")); }, 0},
        {"InStr texto ignora caixa",
         [] { return InStr(1, QStringLiteral("ABC"), QStringLiteral("b"), vbTextCompare); }, 2},
        {"InStr procurado vazio", [] { return InStr(2, QStringLiteral("abc"), QString()); }, 2},
        {"InStr em texto vazio", [] { return InStr(QString(), QString()); }, 0},
        {"InStrRev", [] { return InStrRev(QStringLiteral("abcabc"), QStringLiteral("bc")); }, 5},
        {"InStrRev com inicio", [] { return InStrRev(QStringLiteral("abcabc"), QStringLiteral("bc"), 5); }, 2},
        {"Replace", [] { return Replace(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("+")); },
         QStringLiteral("a+b+c")},
        {"Replace comeca no inicio",
         [] { return Replace(QStringLiteral("abcabc"), QStringLiteral("a"), QStringLiteral("x"), 3); },
         QStringLiteral("cxbc")},
        {"Replace com limite",
         [] { return Replace(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("b"), 1, 2); },
         QStringLiteral("bba")},
        {"Replace sem caixa",
         [] { return Replace(QStringLiteral("AbA"), QStringLiteral("a"), QStringLiteral("x"), 1, -1, vbTextCompare); },
         QStringLiteral("xbx")},
        {"StrComp texto", [] { return StrComp(QStringLiteral("abc"), QStringLiteral("ABC"), vbTextCompare); }, 0},
        {"StrComp binario", [] { return StrComp(QStringLiteral("a"), QStringLiteral("b")); }, -1},
        {"UCase", [] { return UCase(QStringLiteral("ação")); }, QStringLiteral("AÇÃO")},
        {"Len", [] { return Len(QStringLiteral("ação")); }, 4},
        {"Space", [] { return Space(3); }, QStringLiteral("   ")},
        {"String", [] { return String(3, QStringLiteral("xy")); }, QStringLiteral("xxx")},
        {"String por codigo", [] { return String(2, 128); }, QStringLiteral("€€")},
        {"Asc do euro", [] { return Asc(QStringLiteral("€")); }, 128},
        {"Asc de e agudo", [] { return Asc(QStringLiteral("é")); }, 233},
        {"Asc fora do codigo", [] { return Asc(QStringLiteral("Ā")); }, 63},
        {"Chr 150", [] { return Chr(150); }, QStringLiteral("–")},
        {"Chr 231", [] { return Chr(231); }, QStringLiteral("ç")},
        {"AscW com sinal", [] { return AscW(QString(QChar(0xFFFF))); }, -1},
        {"ChrW negativo", [] { return ChrW(-1); }, QString(QChar(0xFFFF))},
        {"Mid inicio zero", [] { return Mid(QStringLiteral("abc"), 0); }, {}, ErroChamadaInvalida},
        {"Left negativo", [] { return Left(QStringLiteral("abc"), -1); }, {}, ErroChamadaInvalida},
        {"InStr inicio zero", [] { return InStr(0, QStringLiteral("abc"), QStringLiteral("a")); }, {}, ErroChamadaInvalida},
        {"Chr 256", [] { return Chr(256); }, {}, ErroChamadaInvalida},
        {"Asc vazio", [] { return Asc(QString()); }, {}, ErroChamadaInvalida},
        {"Space negativo", [] { return Space(-1); }, {}, ErroChamadaInvalida},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QVariant r;
        // The error is compared in every row, so a row that expects a value also fails when the
        // call raises. In rows that expect an error, r stays an invalid variant and is not
        // compared.
        EXPECT_EQ(NumeroDoErro([&] { r = c.chamada(); }), c.erro);
        if (!c.erro) {
            EXPECT_EQ(r, c.esperado);
        }
    }
}

TEST(RuntimeVB, ErrosTemNumeroEDescricaoDoRuntime)
{
    // The error numbers are written as literals here, while the other tests use the named
    // constants. A changed constant would still match itself there, but not these rows.
    struct Caso {
        // Most rows reach the error through a real conversion or text function. Division by zero
        // is raised directly through Erro, which checks the number and description without a
        // function that divides.
        std::function<void()> chamada;
        long numero;
        const char* descricao;
        // clang-format off
    } casos[] = {
        {[] { Mid(QStringLiteral("a"), 0); }, 5, "Chamada de procedimento ou argumento inválido"},
        {[] { CInt(40000); }, 6, "Estouro"},
        {[] { Erro(ErroDivisaoPorZero); }, 11, "Divisão por zero"},
        {[] { CDbl(T("abc")); }, 13, "Tipos incompatíveis"},
        {[] { CStr(kNulo); }, 94, "Uso inválido de Null"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        // NumeroDoErro keeps just the number, so the exception is caught here to read its
        // description as well.
        try {
            c.chamada();
            // Without this line a call that raises nothing would skip the catch block, and the row
            // would pass without having checked anything.
            ADD_FAILURE() << "no error raised";
        } catch (const ErroSistema& e) {
            EXPECT_EQ(e.Numero, c.numero);
            EXPECT_EQ(e.Descricao, QString::fromUtf8(c.descricao));
        }
    }
}
