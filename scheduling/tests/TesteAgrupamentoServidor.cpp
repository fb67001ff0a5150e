// The grouping, bulk booking and machine-load procedures on the run's cluster.
#include "testkit/Concorrente.h"
#include "testkit/FixtureProducao.h"
#include "testkit/SuiteBanco.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <tuple>

namespace {

using testkit::Concorrente;
using testkit::EsperaTravar;

// Each test starts with two workstations, P1 and P2, and one order with one position of quantity
// 10. The tests call the server's procedures directly and compare the rows they leave.
class AgrupamentoServidorTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        f = std::make_unique<FixtureProducao>(db->VariavelADODBConnection());
        // The rebuild procedures work over whole tables and the load report lists all workstations
        // that qualify, so rows left from other data would change the expected lists and their
        // numbering.
        semente->Esvazia({"cadexe",       "cadseqlk",         "cadsolrefugo", "cadsolservitem", "cadsolserv",
                          "cadositem",    "cadseq",           "cadpos",       "cados",          "cadprogcargaseq",
                          "cadprogcarga", "cadcaleagrupado",  "cadcale2",     "cadposto",       "cadgrumaq",
                          "cadmovest",    "cadlocestdefault", "cadlocest",    "cadpro",         "tb_erro",
                          "cadfilacarga"});
        posto1 = f->Posto(QStringLiteral("P1"), 1, {{"tipoapon", 1}});
        posto2 = f->Posto(QStringLiteral("P2"), 1, {{"tipoapon", 1}});
        os = f->Ordem();
        pos = f->Posicao(os, 0, 10);
    }
    void TearDown() override
    {
        // The fixture was built on the suite's connection, so it is released before the suite
        // takes its own things down.
        f.reset();
        SuiteBancoAtualizado::TearDown();
    }
    // (retorno, mensagem) of one of the two list procedures
    std::pair<int, QString> Lista(const QString& procedimento, const QString& lista)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        // A procedure name cannot be a bound value, so it is put into the text; the list itself is
        // bound. A refusal is an ordinary row with retorno 0 and a message, so a failed exec here
        // is a real SQL error.
        q.prepare(QStringLiteral("SELECT retorno, mensagem FROM %1(?)").arg(procedimento));
        q.addBindValue(lista);
        EXPECT_TRUE(q.exec() && q.next()) << qPrintable(q.lastError().text());
        return {q.value(0).toInt(), q.value(1).toString()};
    }
    // An ungrouped sequence gives a null QVariant, whose toInt would read 0; tests for "no group"
    // therefore use isNull.
    QVariant Grupo(int seq) { return f->Valor(QStringLiteral("SELECT autoagru FROM cadseq WHERE auto = ?"), {seq}); }
    static QString Junta(std::initializer_list<int> v)
    {
        QStringList l;
        for (int i : v)
            l << QString::number(i);
        return l.join(QLatin1Char(','));
    }
    std::unique_ptr<FixtureProducao> f;
    QString posto1, posto2;
    int os = 0, pos = 0;
};

// Grouping works per workstation, not over the whole list: the P1 sequences all join the highest
// group number already among them, and the P2 ones, which have none, get a new group named after a
// sequence key.
TEST_F(AgrupamentoServidorTeste, AgrupaTodasJuntaOMaiorGrupoPorPosto)
{
    // Two different groups on P1, so the call has to merge them: 700 wins over 500, and the
    // sequences without a group take 700 too.
    const int a = f->Sequencia(pos, 10, posto1, {{"autoagru", 500}});
    const int b = f->Sequencia(pos, 20, posto1, {{"autoagru", 700}});
    const int c = f->Sequencia(pos, 30, posto1);
    const int d = f->Sequencia(pos, 40, posto2);
    const int e = f->Sequencia(pos, 50, posto2);
    const int fora = f->Sequencia(pos, 60, posto2);
    // the workstation spelled in other case is the same workstation
    const int minuscula = f->Sequencia(pos, 70, posto1.toLower());
    // a repeated key and a key that is no sequence change nothing
    const auto r = Lista("pSequenciaAgrupaTodas", Junta({e, a, b, minuscula, c, d, e, 999999}));
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.second, QString());
    for (int s : {a, b, c, minuscula})
        EXPECT_EQ(Grupo(s).toInt(), 700) << s;
    // The new group's number is d, although e comes before d in the list: the order of the list
    // does not decide it.
    EXPECT_EQ(Grupo(d).toInt(), d);
    EXPECT_EQ(Grupo(e).toInt(), d);
    // On the same workstation as d and e but not listed, so it must stay out of their group.
    EXPECT_TRUE(Grupo(fora).isNull());

    // ungrouping clears the listed ones only
    EXPECT_EQ(Lista("pSequenciaDesagrupaTodas", Junta({a, d})).first, 1);
    EXPECT_TRUE(Grupo(a).isNull());
    EXPECT_TRUE(Grupo(d).isNull());
    EXPECT_EQ(Grupo(b).toInt(), 700);
    // The group keeps the number d although the sequence d itself has just left it.
    EXPECT_EQ(Grupo(e).toInt(), d);

    // an empty list does nothing and succeeds
    EXPECT_EQ(Lista("pSequenciaAgrupaTodas", QString()).first, 1);
}

// One unsuitable sequence refuses the whole list. Each case pairs the same free sequence with one
// offender, so a partial write would show up as a group on the free one.
TEST_F(AgrupamentoServidorTeste, RecusasNaoGravamNada)
{
    // Two orders that differ only in usaqtdapon, needed for the refusal to mix orders that book
    // quantities with orders that do not.
    const int os0 = f->Ordem({{"usaqtdapon", 0}});
    const int os1 = f->Ordem({{"usaqtdapon", 1}});
    const int p0 = f->Posicao(os0, 0, 5), p1 = f->Posicao(os1, 0, 5);
    const int livre = f->Sequencia(p0, 10, posto1);
    const int rodando = f->Sequencia(pos, 10, posto1);
    // Running means executando 1 and no end; the paused one further down is marked by pausado
    // alone. Both lead to the same message.
    f->Execucao(rodando, 1, {{"executando", 1}, {"fim", QVariant()}});
    const int pausada = f->Sequencia(pos, 20, posto1);
    f->Execucao(pausada, 1, {{"pausado", 1}});
    const int concluida = f->Sequencia(pos, 30, posto1, {{"concluido", 1}});
    const int modo1 = f->Sequencia(p1, 10, posto1);

    const QString emAndamento = QStringLiteral(
        "Não é possivel agrupar sequências que estão pausados ou sendo apontados, finalize o apontamento.");
    const QString modos = QStringLiteral("Não é possivel agrupar sequências de ordens de serviço que ira apontar "
                                         "quantidade com as que não iram apontar quantidade.");
    // The check on mixed booking modes applies only while this setting is 1; the same pair is
    // accepted further down with it at 0.
    semente->ParametrosTez({{"OSQtdApon", 1}});
    const struct {
        QString lista;
        QString mensagem;
        // clang-format off
    } casos[] = {
        {Junta({livre, rodando}), emAndamento},
        {Junta({livre, pausada}), emAndamento},
        {Junta({livre, concluida}), QStringLiteral("Não é possivel agrupar sequências que estão concluidas.")},
        {Junta({livre, modo1}), modos},
        // clang-format on
    };
    for (const auto& c : casos) {
        const auto r = Lista("pSequenciaAgrupaTodas", c.lista);
        EXPECT_EQ(r.first, 0) << qPrintable(c.lista);
        EXPECT_EQ(r.second, c.mensagem) << qPrintable(c.lista);
    }
    // Counted over the whole table after the four refusals, so it covers the free sequence and the
    // offenders alike.
    EXPECT_EQ(f->Valor("SELECT count(*) FROM cadseq WHERE autoagru IS NOT NULL").toInt(), 0);

    // With the setting off, the pair refused above passes. Ungrouping it first also shows that
    // sequences without a group are no error.
    semente->ParametrosTez({{"OSQtdApon", 0}});
    EXPECT_EQ(Lista("pSequenciaDesagrupaTodas", Junta({livre, modo1})).first, 1);
    EXPECT_EQ(Lista("pSequenciaAgrupaTodas", Junta({livre, modo1})).first, 1);
    // The group is written straight into the table because the grouping procedure would refuse a
    // running sequence, and the ungrouping check needs one that is already in a group.
    f->Sql("UPDATE cadseq SET autoagru = ? WHERE auto = ?", {livre, rodando});
    EXPECT_EQ(Lista("pSequenciaDesagrupaTodas", Junta({rodando})),
              std::make_pair(0,
                             QStringLiteral("Não é possivel desagrupar sequências que estão pausados ou sendo "
                                            "apontados, finalize o apontamento.")));

    // a list item that is no integer stops the call as the splitter does
    QSqlQuery q(db->VariavelADODBConnection());
    q.prepare("SELECT retorno FROM pSequenciaAgrupaTodas(?)");
    q.addBindValue(QStringLiteral("%1,drop").arg(livre));
    // Bad text in the list is an SQL error, not a row with retorno 0, so callers have to handle
    // both kinds of failure.
    EXPECT_FALSE(q.exec());
}

// With BloqAgruApontado on, a booking on any member closes the group to removals: a has no
// execution of its own and is held only by the one on c.
TEST_F(AgrupamentoServidorTeste, DesagruparComBloqueioDeAgrupamentoApontado)
{
    const int a = f->Sequencia(pos, 10, posto1);
    const int b = f->Sequencia(pos, 20, posto1);
    const int c = f->Sequencia(pos, 30, posto1);
    ASSERT_EQ(Lista("pSequenciaAgrupaTodas", Junta({a, b, c})).first, 1);
    f->Execucao(c, 2); // a finished execution on another member of the group
    semente->ParametrosTez({{"BloqAgruApontado", 1}});
    EXPECT_EQ(Lista("pSequenciaDesagrupaTodas", Junta({a})),
              std::make_pair(0, QStringLiteral("Não é permitido remover sequências de um agrupamento já apontado.")));
    // The refused call must leave a in the group, whose number is a's own key.
    EXPECT_EQ(Grupo(a).toInt(), a);
    semente->ParametrosTez({{"BloqAgruApontado", 0}});
    EXPECT_EQ(Lista("pSequenciaDesagrupaTodas", Junta({a})).first, 1);
    EXPECT_TRUE(Grupo(a).isNull());
}

// Books what is still missing on each listed sequence and returns the positions it touched. The
// remainder is the position's quantity less the finished executions: 10 - 4 = 6 for a, and the
// full 3 for b.
TEST_F(AgrupamentoServidorTeste, ApontaTelaPrioridadesLancaORestante)
{
    // The order's responsible is expected back as both funcionario and finalizadopor in the new
    // rows.
    f->Sql("UPDATE cados SET responsavel = 7 WHERE nrserv = ?", {os});
    // A fixed server clock makes the booked day and times predictable: the day is stored at
    // midnight, and start and end are both 14:30.
    f->Sql("SELECT set_config('tornavo.agora', '2024-05-06 14:30:00', false)");
    // Types 2 and 3 are listed next to the ordinary workstations to show that no booking is made
    // on them.
    const QString expedicao = f->Posto(QStringLiteral("EXP"), 2);
    const QString terceiro = f->Posto(QStringLiteral("TER"), 3);
    const int pos2 = f->Posicao(os, 0, 3);
    const int a = f->Sequencia(pos, 10, posto1);
    f->Execucao(a, 4);
    f->Execucao(a, 3, {{"executando", 1}, {"fim", QVariant()}}); // a running one books nothing yet
    const int feita = f->Sequencia(pos, 20, posto1);
    // The full quantity of 10 is already finished, so nothing remains and no row may appear.
    f->Execucao(feita, 10);
    const int exp = f->Sequencia(pos, 30, expedicao);
    const int ter = f->Sequencia(pos, 40, terceiro);
    const int b = f->Sequencia(pos2, 10, posto2);

    QSqlQuery q(db->VariavelADODBConnection());
    q.prepare("SELECT posicao FROM pApontaTelaPrioridades(?)");
    // The list is out of creation order and holds an unknown key; neither changes the result.
    q.addBindValue(Junta({b, feita, exp, ter, a, 999999}));
    ASSERT_TRUE(q.exec()) << qPrintable(q.lastError().text());
    QList<int> posicoes;
    while (q.next())
        posicoes << q.value(0).toInt();
    // Several listed sequences share pos, which is returned once.
    EXPECT_EQ(posicoes, (QList<int>{pos, pos2}));

    // The obs text separates the procedure's rows from the executions inserted above, which are in
    // the same table.
    q.exec("SELECT programa, quant, posto, funcionario, finalizadopor, empresa, obs, "
           "to_char(data, 'YYYY-MM-DD HH24:MI'), to_char(inicio, 'HH24:MI'), to_char(fim, 'HH24:MI'), executando "
           "FROM cadexe WHERE obs = 'Apontado via Tornavo' ORDER BY auto");
    QStringList linhas;
    while (q.next()) {
        QStringList l;
        for (int i = 0; i < 11; ++i)
            l << q.value(i).toString();
        linhas << l.join(QLatin1Char('|'));
    }
    EXPECT_EQ(linhas,
              (QStringList{
                  QStringLiteral("%1|6|P1|7|7|1|Apontado via Tornavo|2024-05-06 00:00|14:30|14:30|0").arg(a),
                  QStringLiteral("%1|3|P2|7|7|1|Apontado via Tornavo|2024-05-06 00:00|14:30|14:30|0").arg(b),
              }));
}

// Follows one day through the three steps, each reading what the one before stored: shifts merged
// into working intervals, programs cut at those intervals, and the load report built from both.
TEST_F(AgrupamentoServidorTeste, TurnosCortesECargaMaquina)
{
    // Runs before P3 is created, so P3 is left without a company and must be missing from the
    // report even when no company is asked for.
    f->Sql("UPDATE cadposto SET empresa = 1, inativo = 0");
    const QString semEmpresa = f->Posto(QStringLiteral("P3"), 1, {{"inativo", 0}});
    const QString expedicao = f->Posto(QStringLiteral("EXP"), 2, {{"empresa", 1}, {"inativo", 0}});
    // A shift is two pieces around its break, inicio to iniciointervalo and fimintervalo to fim;
    // programado 1 marks a shift that the merge has to leave out.
    auto turno = [&](const QString& posto, const char* ini, const char* ii, const char* fi, const char* fim,
                     int programado = 0) {
        f->Insere("cadcale2",
                  {{"posto", posto},
                   {"inicio", ini},
                   {"iniciointervalo", ii},
                   {"fimintervalo", fi},
                   {"fim", fim},
                   {"programado", programado}});
    };
    // Inserted in reverse order of time. The early shift's 12:00-15:00 piece meets the late one's
    // 15:00-18:00 and they become one interval, 12:00-18:00, while both breaks remain as gaps.
    turno(posto1, "2024-03-04 15:00", "2024-03-04 18:00", "2024-03-04 19:00", "2024-03-04 22:00");
    turno(posto1, "2024-03-04 06:00", "2024-03-04 11:00", "2024-03-04 12:00", "2024-03-04 15:00");
    turno(posto1, "2024-03-05 06:00", "2024-03-05 11:00", "2024-03-05 12:00", "2024-03-05 15:00", 1);
    // a shift lying inside another is absorbed, not counted twice
    turno(posto2, "2024-03-04 06:00", "2024-03-04 10:00", "2024-03-04 10:00", "2024-03-04 22:00");
    turno(posto2, "2024-03-04 07:00", "2024-03-04 08:00", "2024-03-04 09:00", "2024-03-04 10:00");
    // A shipping workstation with an ordinary shift: no interval may come out of it.
    turno(expedicao, "2024-03-04 06:00", "2024-03-04 11:00", "2024-03-04 12:00", "2024-03-04 15:00");
    f->Sql("SELECT AGRUPATURNOS()");
    // a second run throws the first away and numbers from 1 again
    f->Sql("SELECT AGRUPATURNOS()");

    auto linhas = [&](const QString& sql) {
        QSqlQuery q(db->VariavelADODBConnection());
        EXPECT_TRUE(q.exec(sql)) << qPrintable(q.lastError().text());
        QStringList r;
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < q.record().count(); ++i)
                l << q.value(i).toString();
            r << l.join(QLatin1Char('|'));
        }
        return r;
    };
    // Ordering by auto checks the numbering as well as the content. The programado shift of the
    // 5th and the EXP one have no row.
    EXPECT_EQ(linhas("SELECT auto, posto, to_char(inicio, 'DD HH24:MI'), to_char(fim, 'DD HH24:MI') "
                     "FROM cadcaleagrupado ORDER BY auto"),
              (QStringList{"1|P1|04 06:00|04 11:00", "2|P1|04 12:00|04 18:00", "3|P1|04 19:00|04 22:00",
                           "4|P2|04 06:00|04 22:00"}));

    const int s1 = f->Sequencia(pos, 10, posto1), s2 = f->Sequencia(pos, 20, posto1);
    const int s3 = f->Sequencia(pos, 30, posto1), s4 = f->Sequencia(pos, 40, expedicao);
    auto programa = [&](int seq, const QString& posto, const char* ini, const char* fim) {
        f->Insere("cadprogcarga", {{"seqauto", seq}, {"posto", posto}, {"inicio", ini}, {"fim", fim}});
    };
    // Inserted before s1 with the same start, so its pieces are expected first: 10:00-20:00 is cut
    // into 10-11, 12-18 and 19-20.
    programa(s2, posto1, "2024-03-04 10:00", "2024-03-04 20:00");
    programa(s1, posto1, "2024-03-04 10:00", "2024-03-04 14:00");
    // Lies inside a single interval and therefore stays in one piece.
    programa(s3, posto1, "2024-03-04 13:00", "2024-03-04 14:00");
    programa(s4, expedicao, "2024-03-04 13:00", "2024-03-04 14:00");
    f->Sql("SELECT SEPARAPROGCARGA()");
    EXPECT_EQ(linhas("SELECT programa, to_char(inicio, 'HH24:MI'), to_char(fim, 'HH24:MI') "
                     "FROM cadprogcargaseq ORDER BY auto"),
              (QStringList{QStringLiteral("%1|10:00|11:00").arg(s2), QStringLiteral("%1|12:00|18:00").arg(s2),
                           QStringLiteral("%1|19:00|20:00").arg(s2), QStringLiteral("%1|10:00|11:00").arg(s1),
                           QStringLiteral("%1|12:00|14:00").arg(s1), QStringLiteral("%1|13:00|14:00").arg(s3)}));
    EXPECT_EQ(f->Valor("SELECT min(auto) FROM cadprogcargaseq").toInt(), 1);

    // P1 holds 14 working hours and 12 hours of load pieces that day
    const QString carga = "SELECT codigo, cargaalocada::float8, disponivel::float8, horas::float8 "
                          "FROM CargaMaquina('%1', '%2', %3)";
    // P1 works 5 + 6 + 3 = 14 hours and carries 8 + 3 + 1 = 12, which gives 2 free and 24 - 14 =
    // 10 outside its shifts. The end has an earlier time than the start, yet the whole day is
    // counted: only the dates matter.
    EXPECT_EQ(linhas(carga.arg("2024-03-04 10:00", "2024-03-04 09:00", "NULL")),
              (QStringList{"P1|12|2|10", "P2|0|16|8"}));
    // The third argument filters by company; all the workstations that have one belong to company
    // 1.
    EXPECT_EQ(linhas(carga.arg("2024-03-04", "2024-03-04", "2")), QStringList());
    Q_UNUSED(semEmpresa);
}

// Fills the interval and piece tables by hand, without the rebuilds, so that the report's limits
// can be tested with amounts the rebuilds would not readily give.
TEST_F(AgrupamentoServidorTeste, CargaLimitadaACapacidadeEAoPeriodo)
{
    f->Sql("UPDATE cadposto SET empresa = 1, inativo = 0");
    // Has a company and an interval of its own, so only inativo can keep it out of the report.
    const QString inativo = f->Posto(QStringLiteral("P9"), 1, {{"inativo", 1}, {"empresa", 1}});
    auto intervalo = [&](const QString& posto, const char* ini, const char* fim) {
        f->Insere("cadcaleagrupado", {{"posto", posto}, {"inicio", ini}, {"fim", fim}});
    };
    auto peca = [&](int seq, const char* ini, const char* fim) {
        f->Insere("cadprogcargaseq", {{"programa", seq}, {"inicio", ini}, {"fim", fim}});
    };
    // 16 working hours; 20 hours of pieces (one program planned in two spans counts its pieces once)
    intervalo(posto1, "2024-03-04 04:00", "2024-03-04 20:00");
    const int s1 = f->Sequencia(pos, 10, posto1);
    f->Insere("cadprogcarga",
              {{"seqauto", s1}, {"posto", posto1}, {"inicio", "2024-03-04 00:00"}, {"fim", "2024-03-04 20:00"}});
    f->Insere("cadprogcarga",
              {{"seqauto", s1}, {"posto", posto1}, {"inicio", "2024-03-04 20:00"}, {"fim", "2024-03-04 21:00"}});
    peca(s1, "2024-03-04 00:00", "2024-03-04 20:00");
    // 10 hours of pieces; an interval across the whole period counts whole, then limited to 24 h
    intervalo(posto2, "2024-03-04 08:00", "2024-03-04 18:00");
    intervalo(posto2, "2024-03-04 20:00", "2024-03-04 21:00");
    const int s2 = f->Sequencia(pos, 20, posto2);
    f->Insere("cadprogcarga",
              {{"seqauto", s2}, {"posto", posto2}, {"inicio", "2024-03-04 08:00"}, {"fim", "2024-03-04 18:00"}});
    peca(s2, "2024-03-04 08:00", "2024-03-04 18:00");
    intervalo(inativo, "2024-03-04 08:00", "2024-03-04 18:00");
    QSqlQuery q(db->VariavelADODBConnection());
    ASSERT_TRUE(q.exec("SELECT codigo, descricao, cargaalocada::float8, disponivel::float8, horas::float8 "
                       "FROM CargaMaquina('2024-03-04', '2024-03-04', 1)"));
    QStringList r;
    while (q.next())
        r << QStringLiteral("%1|%2|%3|%4|%5")
                 .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                      q.value(4).toString());
    // P1 has 20 hours of pieces but 16 of work, so its load stops at 16, nothing is free and 24 -
    // 16 = 8 remain. P2 works 10 + 1 = 11 hours with 10 loaded, so 1 is free and 13 remain.
    EXPECT_EQ(r, (QStringList{"P1|Posto P1|16|0|8", "P2|Posto P2|10|1|13"}));

    // Three days long, so it adds 72 hours to the 11 of P2. The total is limited to the period's
    // 24, leaving no hours outside work and 24 - 10 = 14 free.
    intervalo(posto2, "2024-03-03 00:00", "2024-03-06 00:00");
    ASSERT_TRUE(q.exec("SELECT horas::float8, disponivel::float8 FROM CargaMaquina('2024-03-04', '2024-03-04', 1) "
                       "WHERE codigo = 'P2'")
                && q.next());
    EXPECT_EQ(q.value(0).toDouble(), 0);
    EXPECT_EQ(q.value(1).toDouble(), 14);
}

// A rebuild replaces the table's content, so two running together could each add a full set of
// rows. The second has to wait until the first commits.
TEST_F(AgrupamentoServidorTeste, DuasReconstrucoesAoMesmoTempoNaoDobramAsLinhas)
{
    f->Insere("cadcale2",
              {{"posto", posto1},
               {"inicio", "2024-03-04 06:00"},
               {"iniciointervalo", "2024-03-04 11:00"},
               {"fimintervalo", "2024-03-04 12:00"},
               {"fim", "2024-03-04 15:00"},
               {"programado", 0}});
    // The transaction stays open after the rebuild, which keeps its locks while the other
    // connection tries.
    db->BenginTrans();
    ASSERT_TRUE(db->ExecutaInstrucao("SELECT AGRUPATURNOS()", {}));
    Concorrente outro([this] {
        // Opened inside the concurrent job, since a Qt database connection may be used only by the
        // thread that created it.
        auto d = AbreOutro();
        return QVariant(bool(d->ExecutaInstrucao("SELECT AGRUPATURNOS()", {})));
    });
    EsperaTravar(*db, outro);
    // Still waiting before the commit; had it finished here, the two rebuilds would not exclude
    // each other.
    EXPECT_FALSE(outro.Pronto());
    db->CommitTrans();
    EXPECT_TRUE(outro.Espera().toBool());
    // One shift split by its break gives two intervals; a doubled rebuild would give four.
    EXPECT_EQ(f->Valor("SELECT count(*) FROM cadcaleagrupado").toInt(), 2);
}

// A rebuild over what is already stored writes only the rows that differ: after shifts and
// programs change, the rows, their order and numbering and the next identity value are those of a
// rebuild from empty tables, and the rows before the first change are the same row versions.
TEST_F(AgrupamentoServidorTeste, ReconstrucaoSoReescreveOQueMudou)
{
    f->Sql("UPDATE cadposto SET empresa = 1, inativo = 0");
    // The break begins three hours after the start and lasts one, so a shift from 6 to 14 gives
    // 6-9 and 10-14.
    auto turno = [&](const QString& posto, int dia, int inicio, int fim) {
        auto hora = [&](int h) { return QStringLiteral("2024-03-%1 %2:00").arg(dia, 2, 10, QLatin1Char('0')).arg(h); };
        f->Insere("cadcale2",
                  {{"posto", posto},
                   {"inicio", hora(inicio)},
                   {"iniciointervalo", hora(inicio + 3)},
                   {"fimintervalo", hora(inicio + 4)},
                   {"fim", hora(fim)},
                   {"programado", 0}});
    };
    int n = 0;
    auto programa = [&](const QString& posto, const char* ini, const char* fim) {
        f->Insere("cadprogcarga",
                  {{"seqauto", f->Sequencia(pos, ++n * 10, posto)}, {"posto", posto}, {"inicio", ini}, {"fim", fim}});
    };
    for (int dia = 4; dia <= 7; ++dia)
        for (const QString& p : {posto1, posto2}) {
            turno(p, dia, 6, 14);
            turno(p, dia, 15, 22);
        }
    programa(posto1, "2024-03-04 07:00", "2024-03-05 08:00");
    programa(posto2, "2024-03-05 10:00", "2024-03-05 20:00");
    programa(posto1, "2024-03-06 16:00", "2024-03-07 12:00");
    programa(posto2, "2024-03-07 05:00", "2024-03-07 23:00");
    auto reconstroi = [&] {
        f->Sql("SELECT AGRUPATURNOS()");
        f->Sql("SELECT SEPARAPROGCARGA()");
    };
    const QString intervalos =
        "SELECT auto, posto, to_char(inicio, 'DD HH24:MI'), to_char(fim, 'DD HH24:MI') FROM cadcaleagrupado";
    const QString pedacos = "SELECT auto, programa, to_char(inicio, 'DD HH24:MI'), to_char(fim, 'DD HH24:MI') "
                            "FROM cadprogcargaseq";
    auto linhas = [&](const QString& sql) {
        QSqlQuery q(db->VariavelADODBConnection());
        EXPECT_TRUE(q.exec(sql + " ORDER BY auto")) << qPrintable(q.lastError().text());
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1|%2|%3|%4")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
        return r;
    };
    // the row versions, and the key the next row of each table gets (taken back at once)
    auto versoes = [&](const char* tabela) {
        // xmin is PostgreSQL's mark of the transaction that wrote a row version. A row rewritten
        // with equal values gets a new xmin, so comparing these texts tells rows left alone from
        // rows written again.
        return f
            ->Valor(QStringLiteral("SELECT string_agg(auto || ':' || xmin, ' ' ORDER BY auto) FROM %1")
                        .arg(QLatin1String(tabela)))
            .toString();
    };
    auto proximas = [&] {
        // An identity value is used up even when its row is deleted, so after this call the next
        // rebuild has to set the counter back itself.
        const QString r = f->Valor("INSERT INTO cadcaleagrupado (posto, inicio, fim) VALUES ('P1', now(), now()) "
                                   "RETURNING auto")
                              .toString()
            + "/"
            + f->Valor("INSERT INTO cadprogcargaseq (programa, inicio, fim) VALUES (0, now(), now()) "
                       "RETURNING auto")
                  .toString();
        // The probe rows are recognised by a start at the current time, while the shifts lie in
        // 2024, and by programa 0, which is no sequence's key.
        f->Sql("DELETE FROM cadcaleagrupado WHERE inicio > '2025-01-01'");
        f->Sql("DELETE FROM cadprogcargaseq WHERE programa = 0");
        return r;
    };
    auto vazias = [&] {
        f->Sql("TRUNCATE cadcaleagrupado, cadprogcargaseq RESTART IDENTITY");
        reconstroi();
        // The arguments may be evaluated in any order; that is harmless because proximas removes
        // its rows before it returns.
        return std::tuple(linhas(intervalos), linhas(pedacos), proximas());
    };

    reconstroi();
    const QString calendario = versoes("cadcaleagrupado"), cortes = versoes("cadprogcargaseq");
    // Two workstations, four days, two shifts, two pieces each, and none of them touch: 32
    // intervals.
    ASSERT_EQ(linhas(intervalos).size(), 32);
    reconstroi();
    EXPECT_EQ(versoes("cadcaleagrupado"), calendario) << "nothing changed: nothing written";
    EXPECT_EQ(versoes("cadprogcargaseq"), cortes);
    // The rebuild that wrote nothing must still leave the counters right after the last row: 33
    // for the 32 intervals.
    EXPECT_EQ(proximas(), "33/" + QString::number(linhas(pedacos).size() + 1));

    // a shift of the second day moved, the last day of P2 gone, a program longer, one more
    f->Sql("UPDATE cadcale2 SET fim = '2024-03-05 23:00' WHERE posto = 'P1' AND inicio = '2024-03-05 15:00'");
    f->Sql("DELETE FROM cadcale2 WHERE posto = 'P2' AND inicio >= '2024-03-07'");
    f->Sql("UPDATE cadprogcarga SET fim = '2024-03-06 21:00' WHERE inicio = '2024-03-06 16:00'");
    programa(posto2, "2024-03-04 13:00", "2024-03-04 16:00");
    reconstroi();
    const auto agora = std::tuple(linhas(intervalos), linhas(pedacos), proximas());
    const QStringList antes = calendario.split(' ');
    // P1 has four intervals a day. The moved end belongs to the fourth of the second day, row 8,
    // so rows 1 to 7 must be the same versions as before.
    EXPECT_EQ(versoes("cadcaleagrupado").split(' ').mid(0, 7), antes.mid(0, 7))
        << "P1's rows before the moved end stay";
    EXPECT_NE(versoes("cadcaleagrupado"), calendario);
    // Called only after agora is stored, because it truncates both tables before rebuilding them.
    const auto refeitas = vazias();
    EXPECT_EQ(std::get<0>(agora), std::get<0>(refeitas));
    EXPECT_EQ(std::get<1>(agora), std::get<1>(refeitas));
    EXPECT_EQ(std::get<2>(agora), std::get<2>(refeitas));
    // The last day of P2 took four intervals away from the 32.
    EXPECT_EQ(std::get<0>(agora).size(), 28);

    // no shift left: both tables empty, the next key 1
    f->Sql("DELETE FROM cadcale2");
    f->Sql("DELETE FROM cadprogcarga");
    reconstroi();
    EXPECT_EQ(linhas(intervalos), QStringList{});
    EXPECT_EQ(linhas(pedacos), QStringList{});
    EXPECT_EQ(proximas(), "1/1");
}

// The two rebuilds against their statement-by-statement description on generated shifts and
// programs: per workstation in description order, the pieces numbered by start and each joined
// with the next ones it reaches; per program in description and start order, the intervals it
// touches and its pieces. Codes in another case name the same workstation.
TEST_F(AgrupamentoServidorTeste, ReconstrucoesComoADescricaoPassoAPasso)
{
    // A fixed seed repeats the same shifts and programs on every run with the same standard
    // library, so a failure can be reproduced.
    std::mt19937 sorteio(20261219);
    auto entre = [&](int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(sorteio); };
    const QDateTime base(QDate(2024, 3, 4), QTime(0, 0));
    // Times are handled as minutes since the base midnight and turned into text only for the
    // database and the comparison; 1500 becomes 2024-03-05 01:00.
    auto texto = [&](qint64 minuto) { return base.addSecs(minuto * 60).toString("yyyy-MM-dd HH:mm"); };
    // workstations by code, with descriptions in another order than the codes, and one shipping
    struct Posto {
        QString codigo, descricao;
        bool carga;
    };
    // Sorted by description the order is P2, P4, P1, so a rebuild that sorted by code would number
    // the rows differently.
    const QVector<Posto> postos{{"P1", "Torno", true},
                                {"P2", "Corte", true},
                                {"PX", "Expedição", false},
                                {"P4", "Dobra", true}};
    semente->Esvazia({"cadposto"});
    for (const Posto& p : postos)
        f->Posto(p.codigo, p.carga ? 1 : 2, {{"descricao", p.descricao}});
    struct Intervalo {
        qint64 s, e;
    };
    QHash<QString, QVector<Intervalo>> pecas;
    for (const Posto& p : postos) {
        for (int dia = 0; dia < 12; ++dia) {
            // the second shift may start before the first ends, never inside the first's last piece
            const qint64 i1 = dia * 1440 + entre(300, 420), ii1 = i1 + entre(180, 300), fi1 = ii1 + entre(0, 60);
            const qint64 f1 = fi1 + entre(60, 240);
            // i2 is at most 60 minutes before f1, and f1 at least 60 after fi1, so an early second
            // shift starts no sooner than fi1. Its first piece runs at least 60 minutes beyond f1,
            // so it can overlap the piece before it but never lie within it.
            const qint64 i2 = f1 + entre(-60, 90), ii2 = std::max(i2, f1) + entre(60, 200), fi2 = ii2 + entre(0, 60);
            // At the latest this is minute 1670 of the day, 03:50 of the next, before the earliest
            // following start at 05:00, so shifts of different days never join.
            const qint64 f2 = fi2 + entre(30, 300);
            for (auto [i, ii, fi, fim] : {std::array<qint64, 4>{i1, ii1, fi1, f1}, {i2, ii2, fi2, f2}}) {
                const bool programado = entre(0, 19) == 0;
                // every other day the shifts are kept under the code written in lower case
                const QString posto = dia % 2 ? p.codigo.toLower() : p.codigo;
                f->Insere("cadcale2",
                          {{"posto", posto},
                           {"inicio", texto(i)},
                           {"iniciointervalo", texto(ii)},
                           {"fimintervalo", texto(fi)},
                           {"fim", texto(fim)},
                           {"programado", int(programado)}});
                // Shifts marked programado and those of the shipping workstation are still stored
                // above; leaving them out only here checks that the rebuild ignores them.
                if (!programado && p.carga)
                    pecas[p.codigo] << Intervalo{i, ii} << Intervalo{fi, fim};
            }
        }
    }
    f->Sql("SELECT AGRUPATURNOS()");

    QVector<Posto> ordem;
    for (const Posto& p : postos)
        if (p.carga)
            ordem << p;
    std::sort(ordem.begin(), ordem.end(), [](const Posto& a, const Posto& b) { return a.descricao < b.descricao; });
    QStringList esperado;
    QHash<QString, QVector<Intervalo>> intervalos;
    for (const Posto& p : ordem) {
        QVector<Intervalo> v = pecas.value(p.codigo);
        std::stable_sort(v.begin(), v.end(), [](const Intervalo& a, const Intervalo& b) { return a.s < b.s; });
        for (int i = 0; i < v.size(); ++i) {
            // Extends piece i with the first later one that starts no later than i ends and ends
            // no earlier, then searches again from the new end: 360-600 and 600-700 become
            // 360-700. The joined piece is removed so it is not listed itself.
            for (;;) {
                int achou = -1;
                for (int j = i + 1; j < v.size() && achou < 0; ++j)
                    if (v[j].s <= v[i].e && v[i].e <= v[j].e)
                        achou = j;
                if (achou < 0)
                    break;
                v[i].e = v[achou].e;
                v.remove(achou);
            }
            esperado << QStringLiteral("%1|%2|%3").arg(p.codigo, texto(v[i].s), texto(v[i].e));
        }
        // Kept by workstation, because the programs further down are cut at these same intervals.
        intervalos[p.codigo] = v;
    }
    auto linhas = [&](const QString& sql) {
        QSqlQuery q(db->VariavelADODBConnection());
        EXPECT_TRUE(q.exec(sql)) << qPrintable(q.lastError().text());
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return r;
    };
    const QStringList agrupado = linhas("SELECT posto, to_char(inicio, 'YYYY-MM-DD HH24:MI'), "
                                        "to_char(fim, 'YYYY-MM-DD HH24:MI') FROM cadcaleagrupado ORDER BY auto");
    // Guards against a comparison of two nearly empty lists, which would prove little.
    EXPECT_GT(agrupado.size(), 60);
    EXPECT_EQ(agrupado, esperado);

    // programs of up to two days, some ending before they start, on every workstation
    struct Programa {
        int seq;
        QString posto;
        qint64 p1, p2;
    };
    QVector<Programa> programas;
    QSet<qint64> comecos;
    for (int n = 0; n < 240; ++n) {
        const Posto& p = postos[entre(0, postos.size() - 1)];
        qint64 p1 = entre(0, 12 * 1440);
        // Starts are made unique, so sorting by description and start leaves no ties and the
        // expected order is fully determined.
        while (comecos.contains(p1))
            ++p1;
        comecos.insert(p1);
        // About one program in ten ends before it starts; the others last up to 2880 minutes,
        // which is two days.
        const qint64 p2 = entre(0, 9) == 0 ? p1 - entre(1, 300) : p1 + entre(0, 2880);
        const int seq = f->Sequencia(pos, n + 1, p.codigo);
        f->Insere("cadprogcarga",
                  {{"seqauto", seq},
                   {"posto", n % 3 ? p.codigo : p.codigo.toLower()},
                   {"inicio", texto(p1)},
                   {"fim", texto(p2)}});
        // Programs on the shipping workstation are stored but not expected, so any piece made from
        // them fails the comparison.
        if (p.carga)
            programas << Programa{seq, p.codigo, p1, p2};
    }
    f->Sql("SELECT SEPARAPROGCARGA()");
    QHash<QString, QString> descricao;
    for (const Posto& p : postos)
        descricao[p.codigo] = p.descricao;
    std::sort(programas.begin(), programas.end(), [&](const Programa& a, const Programa& b) {
        return std::pair(descricao[a.posto], a.p1) < std::pair(descricao[b.posto], b.p1);
    });
    esperado.clear();
    for (const Programa& p : programas) {
        QVector<Intervalo> tocados;
        // An interval is touched when the program starts in it, ends in it or spans it completely;
        // both limits count as inside.
        for (const Intervalo& a : intervalos.value(p.posto))
            if ((p.p1 >= a.s && p.p1 <= a.e) || (p.p1 < a.s && p.p2 > a.e) || (p.p2 >= a.s && p.p2 <= a.e))
                tocados << a;
        auto peca = [&](qint64 s, qint64 e) {
            esperado << QStringLiteral("%1|%2|%3").arg(p.seq).arg(texto(s), texto(e));
        };
        // With no interval or just one touched there is nothing to cut, and the program is kept
        // exactly as given, even if it ends before it starts.
        if (tocados.size() < 2) {
            peca(p.p1, p.p2);
            continue;
        }
        // The outer ends are the program's own, also when they fall in a gap: from 05:00 with a
        // first interval of 06:00-09:00, the first piece is 05:00-09:00. Intervals in the middle
        // are taken whole.
        peca(p.p1, tocados.first().e);
        for (int i = 1; i + 1 < tocados.size(); ++i)
            peca(tocados[i].s, tocados[i].e);
        peca(tocados.last().s, p.p2);
    }
    const QStringList cortado = linhas("SELECT programa, to_char(inicio, 'YYYY-MM-DD HH24:MI'), "
                                       "to_char(fim, 'YYYY-MM-DD HH24:MI') FROM cadprogcargaseq ORDER BY auto");
    // More pieces than programs means that at least some were really cut.
    EXPECT_GT(cortado.size(), programas.size());
    EXPECT_EQ(cortado, esperado);
}

// Night shifts and shifts over several days, and codes spelled in any case in the shifts and the
// programs: the merged intervals cross midnight and span days, and programs start on a later day
// of an interval they touch. Both rebuilds against their description: a workstation's pieces in
// start order, each one joining the interval before it when it starts before that one has ended.
TEST_F(AgrupamentoServidorTeste, ReconstrucoesComTurnosDaNoiteEDeVariosDias)
{
    std::mt19937 sorteio(20261220);
    auto entre = [&](int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(sorteio); };
    const QDateTime base(QDate(2024, 3, 4), QTime(0, 0));
    auto texto = [&](qint64 minuto) { return base.addSecs(minuto * 60).toString("yyyy-MM-dd HH:mm"); };
    // the code as the workstation has it, and a spelling of it in another case
    auto grafia = [&](const QString& codigo) {
        // The shifts and programs below each draw their own spelling, so rows of one workstation
        // differ in case and have to be matched without regard to it.
        switch (entre(0, 2)) {
        case 0: return codigo.toUpper();
        case 1: return codigo.toLower();
        default: return codigo;
        }
    };
    struct Posto {
        QString codigo, descricao;
        bool carga;
    };
    const QVector<Posto> postos{{"Ab1", "Torno", true},
                                {"cD2", "Corte", true},
                                {"Ex", "Expedição", false},
                                {"q4", "Dobra", true}};
    semente->Esvazia({"cadposto"});
    for (const Posto& p : postos)
        f->Posto(p.codigo, p.carga ? 1 : 2, {{"descricao", p.descricao}});
    struct Intervalo {
        qint64 s, e;
    };
    QHash<QString, QVector<Intervalo>> pecas;
    for (const Posto& p : postos) {
        for (int dia = 0; dia < 10; ++dia) {
            // a night shift across midnight, and every third day one that runs for two or three days
            qint64 i = dia * 1440 + entre(1080, 1320);
            qint64 ii = i + entre(120, 360), fi = ii + entre(0, 90), fim = fi + entre(60, 400);
            if (dia % 3 == 1) {
                // A long shift can last almost four days and so cover later night shifts
                // completely, a case the previous test's shifts do not produce.
                ii = i + entre(600, 2400);
                fi = ii + entre(0, 120);
                fim = fi + entre(300, 1800);
            }
            const bool programado = entre(0, 14) == 0;
            f->Insere("cadcale2",
                      {{"posto", grafia(p.codigo)},
                       {"inicio", texto(i)},
                       {"iniciointervalo", texto(ii)},
                       {"fimintervalo", texto(fi)},
                       {"fim", texto(fim)},
                       {"programado", int(programado)}});
            if (!programado && p.carga)
                pecas[p.codigo] << Intervalo{i, ii} << Intervalo{fi, fim};
        }
    }
    f->Sql("SELECT AGRUPATURNOS()");

    QVector<Posto> ordem;
    for (const Posto& p : postos)
        if (p.carga)
            ordem << p;
    std::sort(ordem.begin(), ordem.end(), [](const Posto& a, const Posto& b) { return a.descricao < b.descricao; });
    QStringList esperado;
    QHash<QString, QVector<Intervalo>> intervalos;
    int variosDias = 0;
    for (const Posto& p : ordem) {
        QVector<Intervalo> v = pecas.value(p.codigo);
        // Ordered by start and then end, which fixes the order of pieces that begin together.
        std::sort(v.begin(), v.end(),
                  [](const Intervalo& a, const Intervalo& b) { return std::pair(a.s, a.e) < std::pair(b.s, b.e); });
        QVector<Intervalo> juntos;
        for (const Intervalo& x : v) {
            if (!juntos.isEmpty() && x.s <= juntos.last().e)
                juntos.last().e = std::max(juntos.last().e, x.e);
            else
                juntos << x;
        }
        for (const Intervalo& x : juntos) {
            esperado << QStringLiteral("%1|%2|%3").arg(p.codigo, texto(x.s), texto(x.e));
            // Counts intervals that reach at least the second day after the one they start on:
            // 1200-3000 goes from day 0 to day 2 and counts, 1200-2000 ends on day 1 and does not.
            variosDias += x.e / 1440 > x.s / 1440 + 1;
        }
        intervalos[p.codigo] = juntos;
    }
    auto linhas = [&](const QString& sql) {
        QSqlQuery q(db->VariavelADODBConnection());
        EXPECT_TRUE(q.exec(sql)) << qPrintable(q.lastError().text());
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return r;
    };
    // Makes sure the random shifts really produced the long intervals this test is about.
    EXPECT_GT(variosDias, 3) << "intervals over three days or more";
    EXPECT_EQ(linhas("SELECT posto, to_char(inicio, 'YYYY-MM-DD HH24:MI'), "
                     "to_char(fim, 'YYYY-MM-DD HH24:MI') FROM cadcaleagrupado ORDER BY auto"),
              esperado);

    // programs of up to three days, some ending before they start, under any spelling
    struct Programa {
        int seq;
        QString posto;
        qint64 p1, p2;
    };
    QVector<Programa> programas;
    QSet<qint64> comecos;
    for (int n = 0; n < 200; ++n) {
        const Posto& p = postos[entre(0, postos.size() - 1)];
        qint64 p1 = entre(0, 11 * 1440);
        while (comecos.contains(p1))
            ++p1;
        comecos.insert(p1);
        const qint64 p2 = entre(0, 9) == 0 ? p1 - entre(1, 600) : p1 + entre(0, 4320);
        const int seq = f->Sequencia(pos, n + 1, p.codigo);
        f->Insere("cadprogcarga",
                  {{"seqauto", seq}, {"posto", grafia(p.codigo)}, {"inicio", texto(p1)}, {"fim", texto(p2)}});
        if (p.carga)
            programas << Programa{seq, p.codigo, p1, p2};
    }
    f->Sql("SELECT SEPARAPROGCARGA()");
    QHash<QString, QString> descricao;
    for (const Posto& p : postos)
        descricao[p.codigo] = p.descricao;
    std::sort(programas.begin(), programas.end(), [&](const Programa& a, const Programa& b) {
        return std::pair(descricao[a.posto], a.p1) < std::pair(descricao[b.posto], b.p1);
    });
    esperado.clear();
    int depoisDoPrimeiroDia = 0;
    for (const Programa& p : programas) {
        QVector<Intervalo> tocados;
        for (const Intervalo& a : intervalos.value(p.posto))
            if ((p.p1 >= a.s && p.p1 <= a.e) || (p.p1 < a.s && p.p2 > a.e) || (p.p2 >= a.s && p.p2 <= a.e)) {
                tocados << a;
                // Counts pairs of program and touched interval. The smaller of the two ends is
                // used because a program may end before it starts.
                depoisDoPrimeiroDia += std::min(p.p1, p.p2) / 1440 > a.s / 1440;
            }
        auto peca = [&](qint64 s, qint64 e) {
            esperado << QStringLiteral("%1|%2|%3").arg(p.seq).arg(texto(s), texto(e));
        };
        if (tocados.size() < 2) {
            peca(p.p1, p.p2);
            continue;
        }
        peca(p.p1, tocados.first().e);
        for (int i = 1; i + 1 < tocados.size(); ++i)
            peca(tocados[i].s, tocados[i].e);
        peca(tocados.last().s, p.p2);
    }
    EXPECT_GT(depoisDoPrimeiroDia, 5) << "programs starting on a later day of an interval they touch";
    EXPECT_EQ(linhas("SELECT programa, to_char(inicio, 'YYYY-MM-DD HH24:MI'), "
                     "to_char(fim, 'YYYY-MM-DD HH24:MI') FROM cadprogcargaseq ORDER BY auto"),
              esperado);

    // the load report counts each workstation under whichever spelling its rows have
    f->Sql("UPDATE cadposto SET empresa = 1, inativo = 0");
    QStringList carga;
    // from the first day's midnight to the midnight after the last day
    const qint64 de = 2 * 1440, ate = 6 * 1440;
    const QStringList pedacos = linhas("SELECT programa, to_char(inicio, 'YYYY-MM-DD HH24:MI'), "
                                       "to_char(fim, 'YYYY-MM-DD HH24:MI') FROM cadprogcargaseq ORDER BY auto");
    for (const Posto& p : ordem) {
        qint64 c = 0, l = 0;
        // An interval that touches the period adds its whole length, including the part outside
        // it.
        for (const Intervalo& a : intervalos.value(p.codigo))
            if ((a.s >= de && a.s <= ate) || (a.e >= de && a.e <= ate) || (a.s < de && a.e > ate))
                c += a.e - a.s;
        for (const Programa& x : programas) {
            if (x.posto != p.codigo)
                continue;
            for (const QString& pedaco : pedacos) {
                const QStringList c3 = pedaco.split('|');
                // Each program has a sequence of its own, so the sequence key alone finds its
                // pieces.
                if (c3.at(0).toInt() != x.seq)
                    continue;
                const qint64 s = base.secsTo(QDateTime::fromString(c3.at(1), "yyyy-MM-dd HH:mm")) / 60;
                const qint64 e = base.secsTo(QDateTime::fromString(c3.at(2), "yyyy-MM-dd HH:mm")) / 60;
                if ((s >= de && s <= ate) || (e >= de && e <= ate) || (s < de && e > ate))
                    l += e - s;
            }
        }
        // Working hours are limited to the period's 96, and the load to those working hours, so
        // neither the free hours nor the hours outside work can become negative through excess
        // load or long intervals.
        const double h = 24.0 * 4, cc = std::min(double(c) / 60.0, h), ll = std::min(std::min(double(l) / 60.0, h), cc);
        // Four fixed decimals on both sides hide the last-digit differences between the division
        // by 60 here and the one on the server.
        carga << QStringLiteral("%1|%2|%3|%4")
                     .arg(p.codigo)
                     .arg(ll, 0, 'f', 4)
                     .arg(cc - ll, 0, 'f', 4)
                     .arg(h - cc, 0, 'f', 4);
    }
    QSqlQuery q(db->VariavelADODBConnection());
    ASSERT_TRUE(q.exec("SELECT codigo, cargaalocada::float8, disponivel::float8, horas::float8 "
                       "FROM CargaMaquina('2024-03-06 10:00', '2024-03-09 08:00', 1)"))
        << qPrintable(q.lastError().text());
    QStringList obtido;
    while (q.next())
        obtido << QStringLiteral("%1|%2|%3|%4")
                      .arg(q.value(0).toString())
                      .arg(q.value(1).toDouble(), 0, 'f', 4)
                      .arg(q.value(2).toDouble(), 0, 'f', 4)
                      .arg(q.value(3).toDouble(), 0, 'f', 4);
    // The rows are also compared in order, which is by workstation description as in the rebuilds.
    EXPECT_EQ(obtido, carga);
}

} // namespace
