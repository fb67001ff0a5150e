// The grouped-booking time spread and the time-keeping and forecast-hour report procedures.
#include "testkit/FixtureProducao.h"
#include "testkit/SuiteBanco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <memory>

namespace {

// The one function of the technical sheets these reports call, as specified, until its owner
// installs it: how many of a project item one finished product needs.
const char* const kQtdUnitProOrc = R"SQL(
CREATE FUNCTION pega_qtd_unit_proorc(p_id_proorc integer) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
    atual integer := p_id_proorc;
    v_pai integer;
    quant integer;
    raiz integer;
BEGIN
    SELECT coalesce(pai, 0), quantfinal INTO v_pai, quant FROM cadprojetoorc WHERE id_proorc = p_id_proorc;
    IF NOT FOUND THEN RETURN NULL; END IF;
    IF v_pai = 0 THEN RETURN 1; END IF;
    WHILE v_pai <> 0 LOOP
        atual := v_pai;
        SELECT coalesce(pai, 0), quantfinal INTO v_pai, raiz FROM cadprojetoorc WHERE id_proorc = atual;
    END LOOP;
    RETURN quant / raiz;
END
$$;
)SQL";

// Fixture for tests that call stored procedures on a database and compare the rows they return or
// leave behind. Test rows go in through f, while Executa and Linhas open their own query on the
// same connection and so see the same data. Linhas turns a result into one line of text, which
// lets a single comparison check values, nulls, decimals and row order together.
class ApontamentoRelatoriosTeste : public testkit::SuiteBancoAtualizado {
protected:
    // f takes its connection from the inherited db, so the base set-up has to run before f is
    // built.
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        f = std::make_unique<FixtureProducao>(db->VariavelADODBConnection());
    }
    // Undoes SetUp in reverse order: f works on the connection of db and is released before the
    // base class tears down.
    void TearDown() override
    {
        f.reset();
        SuiteBancoAtualizado::TearDown();
    }
    // For statements a test expects to be refused: the failure comes back as false instead of
    // failing the test. The text in erro is written only on failure and only if the caller passed
    // a pointer; after a success it keeps its old content.
    bool Executa(const QString& sql, QString* erro = nullptr)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        const bool ok = q.exec(sql);
        if (!ok && erro)
            *erro = q.lastError().databaseText();
        return ok;
    }
    // Rows of a query, columns joined by "|", rows by "; ".
    QString Linhas(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        // A failed query is reported here but does not end the test. The loop below then finds no
        // row, and the caller gets an empty text.
        EXPECT_TRUE(q.exec(sql)) << qPrintable(sql) << qPrintable(q.lastError().text());
        QStringList linhas;
        while (q.next()) {
            QStringList c;
            // A null column is written as "-", so an expected text can tell null from 0 and from
            // an empty string. The productivity test relies on this for days without an operating
            // time.
            for (int i = 0; i < q.record().count(); ++i)
                c << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
            linhas << c.join(QLatin1Char('|'));
        }
        return linhas.join(QStringLiteral("; "));
    }

    // The shop-floor program's side of a grouped booking: one execution per member sequence, all
    // pointing to one grouped booking.
    int ApontaAgrupado(const QVector<std::pair<int, int>>& membros, const QString& inicio, const QString& fim)
    {
        // The group row comes first because its key goes into autoexeagru of each execution, which
        // is how the procedure and Horarios find the members.
        const int agrupado = f->Insere(QStringLiteral("cadexeagru"), {{"autoagru", 0}}).toInt();
        // Each pair is a sequence key and a booked quantity, and 0 is a valid quantity. The day in
        // data is the first ten characters of the start, so "2024-01-01 00:00:00" gives
        // "2024-01-01".
        for (const auto& [programa, quant] : membros)
            f->Execucao(programa, quant,
                        {{"autoexeagru", agrupado}, {"inicio", inicio}, {"fim", fim}, {"data", inicio.left(10)}});
        return agrupado;
    }
    // Gives one entry per member in key order, for example "04 08:00:00-08:22:30 1": day of data,
    // start, end and the corrigido mark. In SQL, joining with a null gives null, so a member with
    // a missing part would show as "-".
    QString Horarios(int agrupado)
    {
        return Linhas(QStringLiteral("SELECT to_char(data, 'DD') || ' ' || to_char(inicio, 'HH24:MI:SS') || '-' "
                                     "|| to_char(fim, 'HH24:MI:SS') || ' ' || corrigido FROM cadexe "
                                     "WHERE autoexeagru = %1 ORDER BY auto")
                          .arg(agrupado));
    }
    // Runs the procedure for its effect on cadexe; the result is read afterwards with Horarios.
    // The moments are placed between quotes, so a NULL can't be passed this way and the refused
    // calls further down write their own SQL.
    void Espalha(int agrupado, const char* inicio, const char* fim)
    {
        f->Sql(QStringLiteral("SELECT pmudarhorarioapontamentoagrupado(%1, '%2', '%3')")
                   .arg(agrupado)
                   .arg(QLatin1String(inicio), QLatin1String(fim)));
    }
    std::unique_ptr<FixtureProducao> f;
};

// Checks how a time window is divided among the members of a group. A member weighs its pieces ×
// minutes a piece plus an equal part of the key sequence's setup, and it starts where the one
// before it ended. With 10 pieces at 1 minute and 5 at 2 minutes, both weigh 10 + 10 / 2 = 15, so
// 45 minutes become 22 min 30 s each.
TEST_F(ApontamentoRelatoriosTeste, TempoDoApontamentoAgrupado)
{
    const QString posto = f->Posto(QStringLiteral("G1"));
    const int os = f->Ordem();
    const int pa = f->Posicao(os, 0, 10);
    // The position quantities 10 and 5 equal the pieces booked in the first case. When the
    // bookings are 0 they take their place, which is why the second case expects the same times.
    const int pb = f->Posicao(os, pa, 5);
    // the group's key sequence carries the setup
    const int sa = f->Sequencia(pa, 10, posto, {{"tempopreparo", 10}, {"tempounitario", 1}});
    // The key sequence points to itself, so its autoagru can be filled only after the insert has
    // given it a key.
    f->Sql(QStringLiteral("UPDATE cadseq SET autoagru = %1 WHERE auto = %1").arg(sa));
    // The setup of 3 must not enter the division. If members counted their own setup, sa would
    // weigh 20 and sb 13, and the window would no longer split into halves.
    const int sb = f->Sequencia(pb, 10, posto, {{"tempopreparo", 3}, {"tempounitario", 2}, {"autoagru", sa}});
    // A time of 0 a piece still weighs a little, 0.017 minutes, so ten pieces add 0.17 to this
    // member's half of the setup.
    const int sc = f->Sequencia(pb, 20, posto, {{"tempopreparo", 3}, {"tempounitario", 0}, {"autoagru", sa}});
    // Null times follow the same path as 0: the weight is 10 × 0.017 + 5 = 5.17 against 15 for sa.
    // Of 30 minutes sa gets 15 / 20.17, about 22 min 18 s, and this member the rest up to the end.
    const int semDados = f->Sequencia(pb, 30, posto,
                                      {{"tempopreparo", QVariant()}, {"tempounitario", QVariant()}, {"autoagru", sa}});

    const struct {
        const char* nome;
        QVector<std::pair<int, int>> membros;
        const char *inicio, *fim;
        QString esperado;
        // clang-format off
    } casos[] = {
        {"45 minutos: 22 min 30 s e o resto", {{sa, 10}, {sb, 5}}, "2024-03-04 08:00:00", "2024-03-04 08:45:00",
         "04 08:00:00-08:22:30 1; 04 08:22:30-08:45:00 1"},
        {"nenhuma peça apontada: as quantidades das posições", {{sa, 0}, {sb, 0}}, "2024-03-04 08:00:00", "2024-03-04 08:45:00",
         "04 08:00:00-08:22:30 1; 04 08:22:30-08:45:00 1"},
        // (10 + 5) × 60 / (10 + 10 × 0.017 + 10) minutes = 2677.2 s
        {"0 minuto por peça", {{sa, 10}, {sc, 10}}, "2024-03-04 08:00:00", "2024-03-04 09:00:00",
         "04 08:00:00-08:44:37 1; 04 08:44:37-09:00:00 1"},
        {"janela de duração zero", {{sa, 10}, {sb, 5}}, "2024-03-04 08:00:00", "2024-03-04 08:00:00",
         "04 08:00:00-08:00:00 1; 04 08:00:00-08:00:00 1"},
        {"atravessa a meia-noite", {{sa, 10}, {sb, 5}}, "2024-03-04 23:50:00", "2024-03-05 00:20:00",
         "04 23:50:00-00:05:00 1; 05 00:05:00-00:20:00 1"},
        // no setup, no time a piece: counted as 0, the window stays whole
        {"tempos nulos contam 0", {{sa, 10}, {semDados, 10}}, "2024-03-04 08:00:00", "2024-03-04 08:30:00",
         "04 08:00:00-08:22:18 1; 04 08:22:18-08:30:00 1"},
    };
    // clang-format on
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own booking with times on 1 January, far from the windows used, so a
        // member the procedure did not rewrite shows up as day 01.
        const int agrupado = ApontaAgrupado(c.membros, QStringLiteral("2024-01-01 00:00:00"),
                                            QStringLiteral("2024-01-01 01:00:00"));
        // The day in data has to follow each member's own start. From 23:50 to 00:20 the halves
        // are 15 minutes: the first stays on day 04 although it ends on day 05, the second starts
        // at 00:05 and moves to day 05.
        Espalha(agrupado, c.inicio, c.fim);
        EXPECT_EQ(Horarios(agrupado), c.esperado);
    }

    // a member whose workstation is missing keeps its times but takes its share
    const int agrupado = ApontaAgrupado({{sa, 10}, {sb, 5}}, QStringLiteral("2024-01-01 00:00:00"),
                                        QStringLiteral("2024-01-01 01:00:00"));
    // Only sb loses its workstation. The window is still divided by two, so sa ends at 08:22:30
    // and not at 08:45.
    f->Sql(QStringLiteral("UPDATE cadexe SET posto = NULL WHERE autoexeagru = %1 AND programa = %2")
               .arg(agrupado)
               .arg(sb));
    Espalha(agrupado, "2024-03-04 08:00:00", "2024-03-04 08:45:00");
    // The corrigido mark separates the two outcomes: 1 on the member that was rewritten, 0 on the
    // one that kept its January times.
    EXPECT_EQ(Horarios(agrupado), "04 08:00:00-08:22:30 1; 01 00:00:00-01:00:00 0");

    // refused, nothing written: a missing moment, an end before the start; an unknown booking writes nothing
    const QString antes = Horarios(agrupado);
    const struct {
        QString chamada;
        const char* mensagem;
        // clang-format off
    } recusas[] = {
        {QStringLiteral("pmudarhorarioapontamentoagrupado(%1, NULL, '2024-03-04 09:00')").arg(agrupado), "Informe o início e o fim"},
        {QStringLiteral("pmudarhorarioapontamentoagrupado(%1, '2024-03-04 09:00', NULL)").arg(agrupado), "Informe o início e o fim"},
        {QStringLiteral("pmudarhorarioapontamentoagrupado(%1, '2024-03-04 09:00', '2024-03-04 08:00')").arg(agrupado),
         "é anterior ao início"},
    };
    // clang-format on
    for (const auto& r : recusas) {
        QString erro;
        // Executa is used here because the failure is the expected result and its message is
        // needed for the next check.
        EXPECT_FALSE(Executa(QStringLiteral("SELECT ") + r.chamada, &erro));
        // Only a fragment is compared, so the message may carry more text around it, such as the
        // two moments of the third call.
        EXPECT_TRUE(erro.contains(QString::fromUtf8(r.mensagem))) << qPrintable(erro);
    }
    EXPECT_EQ(Horarios(agrupado), antes);
    // The sum covers the whole table. The member without a workstation still has corrigido 0, so
    // marking it by mistake would raise the sum.
    const QString todas = Linhas(QStringLiteral("SELECT count(*), sum(corrigido) FROM cadexe"));
    Espalha(-99, "2024-03-04 08:00:00", "2024-03-04 08:45:00");
    EXPECT_EQ(Linhas(QStringLiteral("SELECT count(*), sum(corrigido) FROM cadexe")), todas);
}

// Checks the report that lists an employee's executions and stoppages per day next to the
// operating time of the shift. Rows come by employee, day and start, with whole minutes, a
// stoppage flag and a description taken from the workstation or from the stoppage reason.
TEST_F(ApontamentoRelatoriosTeste, ProdutividadeDoFuncionario)
{
    f->Ordem(); // company 1
    f->Sql(QStringLiteral(
        "INSERT INTO cademp (codigo) SELECT 2 WHERE NOT EXISTS (SELECT 1 FROM cademp WHERE codigo = 2)"));
    // Each employee covers one case: Ana has shift 1, Bruno a shift that is not a number and
    // therefore no operating time, and Caio belongs to company 2 and must be absent from the
    // report for company 1.
    f->Sql(QStringLiteral("INSERT INTO cadfuntez (codigo, descricao, empresa, turno) VALUES "
                          "(7, 'Ana', 1, '1'), (8, 'Bruno', 1, 'A'), (9, 'Caio', 2, '1')"));
    // shift 1 on Monday (weekday 2): 07:00-12:00 and 13:00-17:00
    f->Sql(QStringLiteral(
        "INSERT INTO cadtur2item (turno, diainicio, horainicio, diainiciointervalo, horainiciointervalo, "
        "diafimintervalo, horafimintervalo, diafim, horafim) VALUES "
        "(1, 2, '1899-12-30 07:00', 2, '1899-12-30 12:00', 2, '1899-12-30 13:00', 2, '1899-12-30 17:00'), "
        // Tuesday night into Wednesday: 22:00-02:00 and 03:00-06:00
        "(1, 3, '1899-12-30 22:00', 4, '1899-12-30 02:00', 4, '1899-12-30 03:00', 4, '1899-12-30 06:00')"));
    // The description "Prensa" is what the report prints for executions, while stoppages print
    // "Ajuste" from the reason inserted below.
    const QString posto = f->Posto(QStringLiteral("F1"), 1, {{"descricao", "Prensa"}});
    const int s = f->Sequencia(f->Posicao(f->Ordem(), 0, 1), 10, posto);
    const int motivo = f->Insere(QStringLiteral("cadaponparada"), {{"descricao", "Ajuste"}}).toInt();
    // The day in data comes from the start, so the night execution from 23:00 to 01:00 is reported
    // whole, with 120 minutes, on day 05.
    auto exe = [&](int funcionario, const char* inicio, const char* fim, int executando = 0) {
        f->Execucao(s, 1,
                    {{"funcionario", funcionario},
                     {"data", QString::fromLatin1(inicio).left(10)},
                     {"inicio", inicio},
                     {"fim", fim},
                     {"executando", executando}});
    };
    exe(7, "2024-03-04 08:00:00", "2024-03-04 09:30:00");
    // Seconds beyond the last full minute are dropped: 45 min 59 s is reported as 45.
    exe(7, "2024-03-04 10:00:00", "2024-03-04 10:45:59");
    exe(7, "2024-03-04 11:00:00", "2024-03-04 11:30:00", 1); // still running
    exe(7, "2024-03-05 23:00:00", "2024-03-06 01:00:00");
    // The shift has no row for Sunday, so this day keeps its 60 minutes but shows "-" as operating
    // time.
    exe(7, "2024-03-03 08:00:00", "2024-03-03 09:00:00"); // Sunday
    exe(8, "2024-03-04 08:00:00", "2024-03-04 08:10:00");
    exe(9, "2024-03-04 08:00:00", "2024-03-04 08:10:00");
    exe(7, "2024-03-09 08:00:00", "2024-03-09 08:10:00"); // after the period
    // The stoppage fills the gap between the first two executions, which shows that both kinds of
    // row are merged by start time.
    f->Insere(QStringLiteral("cadexeparada"),
              {{"funcionario", 7},
               {"autoaponparada", motivo},
               {"data", "2024-03-04"},
               {"inicio", "2024-03-04 09:30:00"},
               {"fim", "2024-03-04 10:00:00"}});

    // The operating times follow from the shift rows: Monday has 5 + 4 hours = 540 minutes, and
    // Tuesday night 4 + 3 hours = 420, including the part after midnight. The running execution
    // and the one on day 09 must not appear.
    EXPECT_EQ(
        Linhas(QStringLiteral("SELECT codfun, funcionario, to_char(data, 'DD'), tempooperacional::text, "
                              "to_char(inicio, 'HH24:MI'), minutos, parada, descricao "
                              "FROM prelfunexeparada(1, '2024-03-03', '2024-03-08')")),
        "7|Ana|03|-|08:00|60|0|Prensa; "
        "7|Ana|04|540.00|08:00|90|0|Prensa; 7|Ana|04|540.00|09:30|30|1|Ajuste; 7|Ana|04|540.00|10:00|45|0|Prensa; "
        "7|Ana|05|420.00|23:00|120|0|Prensa; "
        "8|Bruno|04|-|08:00|10|0|Prensa");
}

// Checks three reports that compare work with workstation capacity, first for existing orders and
// then with the hours of a project or an internal order added. The tests build on each other: the
// orders inserted first still count as due work in the two forecasts.
TEST_F(ApontamentoRelatoriosTeste, HorasProgramadasEPrevistasPorPosto)
{
    f->Ordem();
    f->Sql(QStringLiteral(
        "INSERT INTO cademp (codigo) SELECT 2 WHERE NOT EXISTS (SELECT 1 FROM cademp WHERE codigo = 2)"));
    f->Sql(QStringLiteral(
        "INSERT INTO cadgrumaq (codigo, descricao, tipo) VALUES (11, 'Corte', 1), (12, 'Dobra', 1), (13, 'Solda', 1)"));
    // The company is a QVariant so that W5 can be stored without one.
    struct P {
        const char* codigo;
        int grupo;
        double horas;
        QVariant empresa;
        int inativo, carga;
    };
    // W3 is inactive, W4 has cargamaquina 1, W5 has no company and W9 belongs to company 2, so the
    // report for company 1 must leave out these four. W7 has no work and must still be listed,
    // with zeros.
    for (const P& p : {P{"W1", 11, 8, 1, 0, 0}, P{"W2", 11, 8, 1, 0, 0}, P{"W8", 11, 8, 1, 0, 0},
                       P{"W3", 11, 8, 1, 1, 0}, P{"W4", 11, 8, 1, 0, 1}, P{"W5", 11, 8, QVariant(), 0, 0},
                       P{"W9", 11, 8, 2, 0, 0}, P{"W6", 12, 10, 1, 0, 0}, P{"W7", 13, 8, 1, 0, 0}})
        f->Posto(QLatin1String(p.codigo), 1,
                 {{"tipo", p.grupo},
                  {"horas", p.horas},
                  {"empresa", p.empresa},
                  {"inativo", p.inativo},
                  {"cargamaquina", p.carga},
                  {"descricao", QStringLiteral("Posto %1").arg(QLatin1String(p.codigo))}});
    // A calendar entry replaces the normal hours of its day: W1 has 4 × 8 + 4 = 36 hours in the
    // five days. The entry for 20 March lies outside the period and must change nothing.
    f->Insere(QStringLiteral("cadcale"), {{"posto", "W1"}, {"data", "2024-03-05"}, {"tempo", 4}},
              QStringLiteral("posto"));
    f->Insere(QStringLiteral("cadcale"), {{"posto", "W1"}, {"data", "2024-03-20"}, {"tempo", 1}},
              QStringLiteral("posto"));

    // Creates one order with one position and one sequence. The order's delivery date decides
    // whether the work is due, the sequence's own day whether it is planned in the period. The
    // time is in minutes a piece, and with feito 0 no execution is written.
    auto seq = [&](int situacao, const char* entrega, const char* posto, const char* dia, double tempo, double quant,
                   int feito, int concluido = 0) {
        const int os = f->Ordem({{"situacao", situacao}, {"dtentr", entrega}});
        const int s = f->Sequencia(f->Posicao(os, 0, quant), 10, QLatin1String(posto),
                                   {{"data", dia}, {"tempo", tempo}, {"concluido", concluido}});
        if (feito)
            f->Execucao(s, feito);
    };
    // W2: 6 hours planned in the period (also due), 4 more due; left 40 - 10 = 30
    seq(1, "2024-03-07", "W2", "2024-03-05", 60, 8, 2);
    // Due but planned for April, so its 30 × 8 minutes = 4 hours raise the hours to deliver and
    // not the planned hours.
    seq(0, "2024-03-06", "W2", "2024-04-01", 30, 8, 0);
    seq(1, "2024-03-07", "W2", "2024-03-05", 60, 8, 0, 1); // concluded
    seq(2, "2024-03-07", "W2", "2024-03-05", 60, 8, 0);    // cancelled
    seq(0, "2024-03-20", "W2", "2024-04-01", 60, 8, 0);    // due after the period
    // 0.14 hours due on W1 and on W8: the group sums the rounded 0.1s
    seq(0, "2024-03-06", "W1", "2024-04-01", 8.4, 1, 0);
    seq(0, "2024-03-06", "W8", "2024-04-01", 8.4, 1, 0);
    // W6: more than it can do
    seq(1, "2024-03-07", "W6", "2024-03-05", 600, 10, 0);

    // Casting to text keeps the decimals as the procedure returns them, so 36.0 is checked as
    // "36.0" and not as "36".
    const QString colunas = QStringLiteral(
        "grupomaquina, codigo, aentregar::text, programado::text, capacidade::text, "
        "disponivel::text, totalhoras::text, aentregargrupo::text, programadogrupo::text, "
        "capacidadegrupo::text, disponivelgrupo::text, totalhorasgrupo::text");
    // Hours left are capacity less hours due and may go below zero, as for W6 with 50 - 100. Total
    // hours are 24 a day, 120 for five days. The group adds 0.1 + 10.0 + 0.1 = 10.2; adding before
    // rounding would give 10.3.
    EXPECT_EQ(
        Linhas(QStringLiteral("SELECT %1 FROM prelhorasprogramadasposto('2024-03-04', '2024-03-08', 1)").arg(colunas)),
        "Corte|W1|0.1|0.0|36.0|35.9|120.0|10.2|6.0|116.0|105.8|360.0; "
        "Corte|W2|10.0|6.0|40.0|30.0|120.0|10.2|6.0|116.0|105.8|360.0; "
        "Corte|W8|0.1|0.0|40.0|39.9|120.0|10.2|6.0|116.0|105.8|360.0; "
        "Dobra|W6|100.0|100.0|50.0|-50.0|120.0|100.0|100.0|50.0|-50.0|120.0; "
        "Solda|W7|0.0|0.0|40.0|40.0|120.0|0.0|0.0|40.0|40.0|120.0");
    // every company: still no workstation without one
    EXPECT_EQ(Linhas(QStringLiteral("SELECT string_agg(codigo, ',' ORDER BY codigo) FROM "
                                    "prelhorasprogramadasposto('2024-03-04', '2024-03-08')")),
              "W1,W2,W6,W7,W8,W9");
    // Both ends of the period count: the same day as start and end gives one day, 8 hours of
    // capacity out of 24.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT codigo, capacidade::text, totalhoras::text FROM "
                                    "prelhorasprogramadasposto('2024-03-04', '2024-03-04', 1) "
                                    "WHERE codigo = 'W2'")),
              "W2|8.0|24.0");

    // the new work: project items (no setup) and an internal order (setup once per line and item)
    if (!f->Valor(QStringLiteral("SELECT to_regproc('pega_qtd_unit_proorc') IS NOT NULL")).toBool())
        f->Sql(QLatin1String(kQtdUnitProOrc));
    f->Sql(QStringLiteral("INSERT INTO cadficha (nrorc) VALUES (5001), (5002)"));
    for (const auto& [nrorc, posto, setup, minutos] :
         {std::tuple{5001, "W1", 20, 3}, std::tuple{5001, "W2", 20, 30}, std::tuple{5002, "W2", 30, 10}})
        f->Insere(QStringLiteral("caditemorc"),
                  {{"nrorc", nrorc}, {"tipo", "PT"}, {"par1", posto}, {"par2", setup}, {"par6", minutos}});
    // This item is not of type PT and must be ignored. If it counted, the group Dobra would appear
    // in the forecast.
    f->Insere(QStringLiteral("caditemorc"), {{"nrorc", 5001}, {"tipo", "MP"}, {"par1", "W6"}, {"par6", 600}});
    // A root item needs one unit per product, so the hours are 10 × 3 minutes = 0.5 on W1 and 10 ×
    // 30 minutes = 5 on W2, without the setup of 20.
    const int item = f->Insere(QStringLiteral("cadprojetoorc"), {{"nrorc", 5001}, {"quantfinal", 10}, {"pai", 0}},
                               QStringLiteral("id_proorc"))
                         .toInt();
    const int raiz = f->Insere(QStringLiteral("cadprojetoorc"), {{"nrorc", 5003}, {"quantfinal", 2}, {"pai", 0}},
                               QStringLiteral("id_proorc"))
                         .toInt();
    // With 4 pieces under a root of 2, each finished product needs 4 / 2 = 2 of this item. The
    // value 8800 in id_proorcproduto is what ties it to the order lines below.
    f->Insere(QStringLiteral("cadprojetoorc"),
              {{"nrorc", 5002}, {"quantfinal", 4}, {"pai", raiz}, {"id_proorcproduto", 8800}},
              QStringLiteral("id_proorc"));
    f->Sql(QStringLiteral("INSERT INTO cadped (nrped) VALUES (77)"));
    f->Insere(QStringLiteral("cadpeditem"), {{"nrped", 77}, {"quant", 3}, {"id_proorc", 8800}});
    // A second line for the same item shows that the setup of 30 minutes is counted again for each
    // line.
    f->Insere(QStringLiteral("cadpeditem"), {{"nrped", 77}, {"quant", 1}, {"id_proorc", 8800}});

    // W2: 5 new hours, left 40 - 10 - 5 = 25; W8 of the same group at 0; Dobra and Solda not needed;
    // the forecast does not filter by company
    EXPECT_EQ(
        Linhas(QStringLiteral("SELECT grupomaquina, codigo, horasprojeto::text, aentregar::text, disponivel::text, "
                              "horasprojetogrupo::text, disponivelgrupo::text, totalhorasgrupo::text "
                              "FROM prelhorasprevprojeto('%1', '2024-03-04', '2024-03-08')")
                   .arg(item)),
        "Corte|W1|0.5|0.1|35.4|5.5|180.3|600.0; Corte|W2|5.0|10.0|25.0|5.5|180.3|600.0; "
        "Corte|W5|0.0|0.0|40.0|5.5|180.3|600.0; Corte|W8|0.0|0.1|39.9|5.5|180.3|600.0; "
        "Corte|W9|0.0|0.0|40.0|5.5|180.3|600.0");
    // (30 + 3 × 2 × 10) / 60 + (30 + 1 × 2 × 10) / 60 = 2.33 on W2
    EXPECT_EQ(Linhas(QStringLiteral("SELECT codigo, horaspedido::text, disponivel::text FROM prelhorasprevposto(77, "
                                    "'2024-03-04', '2024-03-08') "
                                    "WHERE codigo IN ('W2', 'W8')")),
              "W2|2.3|27.7; W8|0.0|39.9");
    // An unknown order gives no rows at all, not workstations with zero hours.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT count(*) FROM prelhorasprevposto(78, '2024-03-04', '2024-03-08')")), "0");
}

} // namespace
