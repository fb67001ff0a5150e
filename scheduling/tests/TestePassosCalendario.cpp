// The calendar tests and backward steps of the scheduling over a small calendar held in memory:
// weekends and a half day on A, B without calendar rows, C that does not count its load, D with
// a planned load, the minimum start. No database.
#include "scheduling/agruseq/CalendarioProgramacao.h"

#include <gtest/gtest.h>

namespace {

using C = CalendarioProgramacao;

// Accepts either a full "yyyy-MM-dd HH:mm" or a bare date. A text such as "2026-03-09" fails the
// first format and falls back to the start of that day, so the tables below can leave the time out
// when it is midnight.
QDateTime Momento(const char* texto)
{
    QDateTime m = QDateTime::fromString(QString::fromLatin1(texto), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!m.isValid())
        m = QDate::fromString(QString::fromLatin1(texto), Qt::ISODate).startOfDay();
    return m;
}

// March 2026: the 2nd is a Monday.
C Calendario()
{
    // Only March gets calendar rows, and B gets none at all, so B falls back to its 8 hours on
    // weekends too. The load is added under "d" although the workstation is defined as "D", and in
    // minutes: the 18th takes 7 * 60 = 420 of its 480, which leaves one hour free.
    C cal;
    cal.DefinePosto(QStringLiteral("A"), {8, false, false});
    cal.DefinePosto(QStringLiteral("B"), {8, false, false});
    cal.DefinePosto(QStringLiteral("C"), {8, true, false});
    cal.DefinePosto(QStringLiteral("D"), {8, false, false});
    cal.DefinePosto(QStringLiteral("TT"), {8, false, true});
    for (int d = 1; d <= 31; ++d) {
        const QDate dia(2026, 3, d);
        if (dia.dayOfWeek() >= 6)
            for (const char* p : {"A", "C", "D", "TT"})
                cal.DefineDia(QString::fromLatin1(p), dia, 0);
    }
    cal.DefineDia(QStringLiteral("A"), QDate(2026, 3, 4), 4); // a half day still works
    cal.DefineDia(QStringLiteral("A"), QDate(2026, 3, 5), 0); // a holiday of A only
    // D: the 19th full, the 18th with room, the 12th to 17th full
    for (int d = 12; d <= 19; ++d)
        cal.SomaCarga(QStringLiteral("d"), QDate(2026, 3, d), d == 18 ? 7 * 60 : 8 * 60);
    // These are the workstations asked when a step names none. B works every day, so A alone
    // decides which days the order loses. The lower-case "b" must find the same workstation as
    // "B".
    cal.DefinePostosOS({QStringLiteral("A"), QStringLiteral("b")});
    return cal;
}

TEST(PassosCalendario, PassosParaTras)
{
    // Each row is one step back from "data" by "dias". Three days from Wednesday the 11th count
    // the 10th, the 9th and, over the weekend, Friday the 6th; 1.5 days give the 10th and then
    // half a day more, the 9th at 12:00.
    struct Caso {
        const char* nome;
        const char* data;
        double dias;
        const char* posto;
        bool carga; // the load-based step of the time mode
        bool externo;
        // Where the search for a working day stops, not a lower bound on the result: with the
        // minimum on Sunday the 8th, a step from the 9th passes it and ends on Saturday the 7th,
        // although A does not work then.
        const char* minimo;
        const char* esperado;
    };
    // clang-format off
    const Caso casos[] = {
        {"um dia útil pula o fim de semana",          "2026-03-09", 1, "A", false, false, "2026-03-02", "2026-03-06 00:00"},
        {"feriado de A",                              "2026-03-06", 1, "A", false, false, "2026-03-02", "2026-03-04 00:00"},
        {"meio dia conta como dia útil",              "2026-03-05", 1, "A", false, false, "2026-03-02", "2026-03-04 00:00"},
        {"sem linhas de calendário trabalha sempre",  "2026-03-09", 1, "B", false, false, "2026-03-02", "2026-03-08 00:00"},
        {"sem posto: todos os postos da O.S.",        "2026-03-09", 1, "",  false, false, "2026-03-02", "2026-03-06 00:00"},
        {"três dias úteis",                           "2026-03-11", 3, "A", false, false, "2026-03-02", "2026-03-06 00:00"},
        {"passo zero é um minuto: véspera útil",      "2026-03-11", 0, "A", false, false, "2026-03-02", "2026-03-10 23:59"},
        {"passo zero na segunda vai à sexta",         "2026-03-09", 0, "A", false, false, "2026-03-02", "2026-03-06 23:59"},
        {"um minuto dentro do mesmo dia",             "2026-03-10 23:59", 0, "A", false, false, "2026-03-02", "2026-03-10 23:58"},
        {"fração de dia",                             "2026-03-11", 1.5, "A", false, false, "2026-03-02", "2026-03-09 12:00"},
        {"para no início mínimo num dia parado",      "2026-03-09", 1, "A", false, false, "2026-03-08", "2026-03-07 00:00"},
        {"CargaMaquina: o próprio dia útil",          "2026-03-11", 5, "C", true,  false, "2026-03-02", "2026-03-11 00:00"},
        {"CargaMaquina: do sábado à sexta",           "2026-03-07 10:00", 5, "C", true, false, "2026-03-02", "2026-03-06 10:00"},
        {"carga: primeiro dia com folga",             "2026-03-20", 1, "D", true,  false, "2026-03-02", "2026-03-18 00:00"},
        {"carga cheia anda até o início mínimo",      "2026-03-18", 1, "D", true,  false, "2026-03-13", "2026-03-13 00:00"},
        {"carga cheia além do mínimo e dia parado",   "2026-03-17", 1, "D", true,  false, "2026-03-02", "2026-03-11 00:00"},
        {"carga sem posto usa dias úteis",            "2026-03-09", 1, "",  true,  false, "2026-03-02", "2026-03-06 00:00"},
        {"carga de externo usa dias úteis",           "2026-03-11", 2, "TT", true, true,  "2026-03-02", "2026-03-09 00:00"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // A new calendar for each row keeps the minimum start of one case out of the next. The
        // minimum has to be set before the step, which reads it.
        C cal = Calendario();
        cal.DefineMinimo(C::ParaInstante(Momento(c.minimo)));
        const QString posto = QString::fromLatin1(c.posto);
        const C::Instante de = C::ParaInstante(Momento(c.data));
        // The load step uses "dias" only when it falls back to working days, for an outside step
        // or one without workstation. For C the 5 days are ignored: a working day stays as it is,
        // and Saturday 10:00 moves to Friday 10:00 with its time kept.
        const C::Instante r = c.carga ? cal.VoltaDiasPorCarga(de, c.dias, c.externo, posto)
                                      : cal.VoltaDiasUteis(de, c.dias, posto);
        EXPECT_EQ(C::ParaDataHora(r).toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString(), c.esperado) << c.nome;
    }
}

TEST(PassosCalendario, DiaUtilEHorasDoDia)
{
    C cal = Calendario();
    EXPECT_DOUBLE_EQ(cal.RetornaHorasPosto(QStringLiteral("a"), QDate(2026, 3, 4)), 4) << "the code without case";
    // The 7th is a Saturday: a known workstation without a row for the day gives its default
    // hours, while the unknown X below gives 0.
    EXPECT_DOUBLE_EQ(cal.RetornaHorasPosto(QStringLiteral("B"), QDate(2026, 3, 7)), 8);
    EXPECT_DOUBLE_EQ(cal.RetornaHorasPosto(QStringLiteral("X"), QDate(2026, 3, 4)), 0) << "no such workstation";
    // Loads go in as minutes and come back as hours: 420 minutes read as 7.
    EXPECT_DOUBLE_EQ(cal.RetornaCargaPosto(QStringLiteral("D"), QDate(2026, 3, 18)), 7);
    // With an empty workstation every one of the order must work, so A's holiday on the 5th stops
    // the day even though B works.
    EXPECT_FALSE(cal.DiaUtil(C::ParaInstante(QDate(2026, 3, 5)), QString())) << "A has its holiday";
    EXPECT_TRUE(cal.DiaUtil(C::ParaInstante(QDate(2026, 3, 5)), QStringLiteral("B")));
    // An empty list must not pass as "all of them work": the 4th is a working day for A and B, yet
    // the answer is no.
    cal.DefinePostosOS({});
    EXPECT_FALSE(cal.DiaUtil(C::ParaInstante(QDate(2026, 3, 4)), QString())) << "an order without workstations";
    // B works on the 4th, so the refusal can come only from the empty code in the list.
    cal.DefinePostosOS({QStringLiteral("B"), QString()});
    EXPECT_FALSE(cal.DiaUtil(C::ParaInstante(QDate(2026, 3, 4)), QString()))
        << "a step without workstation never works";
}

// Counting starts on the day after the order date. Five days from the 2nd are the 3rd, 4th, 6th,
// 9th and 10th; the half day on the 4th counts as a whole one. Delivery cuts the count short, so
// nine days with delivery on the 3rd give the 3rd.
TEST(PassosCalendario, InicioMinimoContaDiasEmQueTodosTrabalham)
{
    struct Caso {
        int dias;
        const char* dataOS;
        const char* entrega;
        const char* esperado;
    };
    // clang-format off
    const Caso casos[] = {
        {5, "2026-03-02", "2026-04-30", "2026-03-10"}, // the 5th (A's holiday) and the weekend do not count
        {5, "2026-03-02", "2026-03-04", "2026-03-04"}, // capped at delivery
        {1, "2026-03-02", "2026-03-03", "2026-03-03"},
        {9, "2026-03-02", "2026-03-03", "2026-03-03"},
        {1, "2026-03-06", "2026-04-30", "2026-03-09"},
    };
    // clang-format on
    const C cal = Calendario();
    // One calendar serves all the rows here because the calculation is const and takes its limits
    // as arguments, with no minimum to set.
    for (const Caso& c : casos) {
        const C::Instante r = cal.CalculaDataInicioMinimo(c.dias, C::ParaInstante(Momento(c.dataOS)),
                                                          C::ParaInstante(Momento(c.entrega)));
        EXPECT_EQ(C::Dia(r).toString(Qt::ISODate).toStdString(), c.esperado) << c.dias << " " << c.dataOS;
    }
}

} // namespace
