// What a typed text counts as: the number and date rules of the boxes and filters.
#include "formkit/TextoDigitado.h"
#include "testkit/ContextoTeste.h"

#include <gtest/gtest.h>

namespace {

// Every accepted text is checked twice, as a double and as the literal that goes into SQL, and
// both must agree on what is refused. A point counts only as a thousands mark in full groups of
// three, so "1.234,57" is 1234.57 while "1.5" and "12.34,5" are refused.
TEST(TextoDigitado, Numeros)
{
    testkit::ContextoTeste ctx;
    struct Caso {
        const char* texto;
        std::optional<double> valor;
        const char* sql; // "" when refused
        // clang-format off
    } casos[] = {
        {"1234", 1234, "1234"},
        {" 1234,5 ", 1234.5, "1234.5"},
        {"1.234,57", 1234.57, "1234.57"},
        {"1.234.567", 1234567, "1234567"},
        {"-3,5", -3.5, "(-3.5)"},
        {"+7", 7, "7"},
        {",5", 0.5, "0.5"},
        {"5,", 5, "5"},
        {"0,10", 0.1, "0.10"},
        // the runtime's readings that nobody meant
        {"1.5", std::nullopt, ""},
        {"1234.56", std::nullopt, ""},
        {"12.34,5", std::nullopt, ""},
        {"1e3", std::nullopt, ""},
        {"&H1F", std::nullopt, ""},
        {"(5)", std::nullopt, ""},
        {"R$ 5", std::nullopt, ""},
        {"5-", std::nullopt, ""},
        {"", std::nullopt, ""},
        {",", std::nullopt, ""},
        {"-", std::nullopt, ""},
        {"1 2", std::nullopt, ""},
        {"12abc", std::nullopt, ""},
        {"1;DROP", std::nullopt, ""},
        {"١٢", std::nullopt, ""}, // other scripts' digits are no digits here
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto v = TextoDigitado::Numero(QString::fromUtf8(c.texto));
        // ASSERT ends the whole test at the first mismatch, which keeps the dereferences below
        // from touching an empty optional.
        ASSERT_EQ(v.has_value(), c.valor.has_value());
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.valor);
        }
        // The literal keeps the digits as typed, not as the double would print them: "0,10" gives
        // 0.10. A negative comes in parentheses, so "-3,5" gives (-3.5).
        EXPECT_EQ(TextoDigitado::NumeroSql(QString::fromUtf8(c.texto)), QString::fromUtf8(c.sql));
    }
    // Beyond a double is no number either.
    EXPECT_FALSE(TextoDigitado::Numero(QString(400, QLatin1Char('9'))));
}

// One table drives four readers: DataHora, Data, Hora and DataOuHora. A row whose data and hora
// are both invalid must be refused by all of them.
TEST(TextoDigitado, DatasEHoras)
{
    testkit::ContextoTeste ctx;
    // The clock is fixed because a date without a year takes the current one: "01/02" must read as
    // 1 February 2023.
    ctx.relogio.Define(QDateTime(QDate(2023, 6, 15), QTime(9, 0)));
    const QDateTime nada;
    struct Caso {
        const char* texto;
        QDateTime data; // DataHora; invalid when refused
        QTime hora;     // Hora; invalid when refused
        // clang-format off
    } casos[] = {
        {"01/02/2024", {QDate(2024, 2, 1), QTime(0, 0)}, {}},
        {" 1/2/2024 ", {QDate(2024, 2, 1), QTime(0, 0)}, {}},
        {"01/02/24", {QDate(2024, 2, 1), QTime(0, 0)}, {}},
        {"01/02/30", {QDate(1930, 2, 1), QTime(0, 0)}, {}},
        {"01/02", {QDate(2023, 2, 1), QTime(0, 0)}, {}},
        {"29/02/2024", {QDate(2024, 2, 29), QTime(0, 0)}, {}},
        {"01/02/2024 10:30", {QDate(2024, 2, 1), QTime(10, 30)}, {}},
        {"01/02/2024  23:59:59", {QDate(2024, 2, 1), QTime(23, 59, 59)}, {}},
        {"10:30", nada, QTime(10, 30)},
        {"8:5:7", nada, QTime(8, 5, 7)},
        // refused
        {"29/02/2023", nada, {}},
        {"31/04/2024", nada, {}},
        {"02/13/2024", nada, {}}, // never read month first
        {"2024-02-01", nada, {}},
        {"01.02.2024", nada, {}},
        {"01/02/202", nada, {}},
        {"1 de fevereiro de 2024", nada, {}},
        {"01/02/2024 24:00", nada, {}},
        {"01/02/2024 10:60", nada, {}},
        {"01/02/2024 10:30 pm", nada, {}},
        {"25:00", nada, {}},
        {"", nada, {}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString t = QString::fromUtf8(c.texto);
        const auto d = TextoDigitado::DataHora(ctx.ctx, t);
        ASSERT_EQ(d.has_value(), c.data.isValid());
        if (d) {
            EXPECT_EQ(*d, c.data);
        }
        // Data takes a date alone. The colon test matters for a text with a time of 00:00, which
        // the midnight comparison by itself would let through.
        EXPECT_EQ(TextoDigitado::Data(ctx.ctx, t).has_value(),
                  c.data.isValid() && c.data.time() == QTime(0, 0) && !t.contains(QLatin1Char(':')));
        const auto h = TextoDigitado::Hora(t);
        ASSERT_EQ(h.has_value(), c.hora.isValid());
        if (h) {
            EXPECT_EQ(*h, c.hora);
        }
        // DataOuHora accepts exactly what DataHora or Hora accepts: "01/02/2024" and "10:30" pass,
        // "25:00" does not.
        EXPECT_EQ(TextoDigitado::DataOuHora(ctx.ctx, t).has_value(), c.data.isValid() || c.hora.isValid());
    }
}

} // namespace
