// Shifts with their weekly bands and workstation links, and the workstation calendars, driven
// through the forms on the real server.
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/CalendarioPosto.h"
#include "masterdata/FrmPosCal.h"
#include "masterdata/HorarioTurno.h"
#include "masterdata/RegistroMasterdata.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

// Checks the shift and calendar rules at two levels: plain tests call HorarioTurno and
// CalendarioPosto with fixed values, and fixture tests drive FrmCadTur2, FrmAltCal and FrmPosCal
// on the database. Turnos seeds two active workstations and an inactive one; Calendarios inherits
// that setup. FrmAltCal writes exceptions to CadCale, and FrmPosCal shows them as a month of
// boxes, using a workstation's standard hours where a day has no row. Most calendar form tests
// take a year after the server's current one, because past days are left unchanged.
class Turnos : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        // The order runs from the rows that name a shift or a workstation to the shifts and
        // workstations themselves, so no delete leaves rows pointing at something already gone.
        for (const char* t : {"CadCale2", "CadCale", "CadPostoTur", "CadTur2Item", "CadTur2", "CadPosto", "CadGruMaq"})
            Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The workstations below belong to company 1. It is not among the cleared tables, so it
        // may remain from an earlier test and is added only when missing.
        if (!Valor("SELECT 1 FROM CadEmp WHERE Codigo = 1").isValid()
            || Valor("SELECT 1 FROM CadEmp WHERE Codigo = 1").isNull())
            semente->Empresa(1, "FABRICA");
        Sql("INSERT INTO CadGruMaq (Codigo, Descricao) VALUES (1, 'PRENSAS')");
        // The differing hours matter later: P2's 7.5 tells its days from P1's and makes half a
        // shift need rounding. P3 is the inactive one that bulk changes must leave out.
        Sql("INSERT INTO CadPosto (Codigo, Descricao, Horas, Inativo, Tipo, Empresa) VALUES "
            "('P1', 'PRENSA 1', 8, 0, 1, 1), ('P2', 'PRENSA 2', 7.5, 0, 1, 1), ('P3', 'PRENSA VELHA', 8, 1, 1, 1)");
    }
    TelaTeste Abre(const QString& nome) { return TelaTeste::Abre(*ctx, nome, {RegistraMasterdata}); }
    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        return db->ConsultaValor(sql, valores).Valor();
    }
    // A day list set as the user chooses it.
    static void Escolhe(TelaTeste& tela, int momento, int dia)
    {
        // The moments 0 to 3 are start, break start, break end and end. Days are weekday numbers
        // with 1 for Sunday, so 2 is Monday; the entry is found by that number and not by its
        // position in the list.
        auto& cb = tela.Controle<QComboBox>(QStringLiteral("cbDia_%1").arg(momento));
        cb.setCurrentIndex(cb.findData(dia));
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand for the form to react as it would to a click.
        Q_EMIT cb.activated(cb.currentIndex());
    }
    static void Horas(TelaTeste& tela, const QStringList& horas)
    {
        // Moment i has its time in Text_(i + 2), so the four times fill Text_2 to Text_5. The list
        // must hold four entries; an empty one leaves its box empty.
        for (int i = 0; i < 4; ++i)
            tela.Digita(QStringLiteral("Text_%1").arg(i + 2),
                        QString(horas[i]).remove(QLatin1Char(':'))); // the mask adds ":"
    }
    // A shift saved through the form; the form stays on it.
    static void NovoTurno(TelaTeste& tela, const QString& nome)
    {
        // The first click opens a new record and the second saves it, so the form must be browsing
        // when this is called.
        tela.Clica("CmdAdicionar");
        tela.Digita("Text_1", nome);
        tela.Clica("CmdAdicionar");
    }
};

TEST(HorarioTurno, OrdemESobreposicao)
{
    // Builds a band from four pairs of weekday and time, in the order start, break start, break
    // end, end.
    auto banda = [](int d0, const char* h0, int d1, const char* h1, int d2, const char* h2, int d3, const char* h3) {
        HorarioTurno b;
        const int d[4] = {d0, d1, d2, d3};
        const char* h[4] = {h0, h1, h2, h3};
        for (int i = 0; i < 4; ++i) {
            b.dia[i] = d[i];
            b.hora[i] = QTime::fromString(QString::fromLatin1(h[i]), QStringLiteral("HH:mm"));
        }
        return b;
    };
    const HorarioTurno manha = banda(2, "07:00", 2, "12:00", 2, "13:00", 2, "17:00");
    const HorarioTurno noite = banda(3, "22:00", 4, "02:00", 4, "03:00", 4, "06:00");
    EXPECT_TRUE(manha.EmOrdem());
    // The break is not counted: 07:00 to 12:00 is 300 minutes and 13:00 to 17:00 is 240, together
    // 540.
    EXPECT_EQ(manha.Minutos(), 540);
    EXPECT_TRUE(noite.EmOrdem()) << "past midnight the later moments carry the next weekday";
    // 22:00 to 02:00 is 240 minutes across midnight and 03:00 to 06:00 is 180, together 420.
    EXPECT_EQ(noite.Minutos(), 420);
    EXPECT_TRUE(banda(2, "07:00", 2, "12:00", 2, "12:00", 2, "17:00").EmOrdem()) << "a band without a break";
    EXPECT_FALSE(banda(2, "07:00", 2, "06:00", 2, "13:00", 2, "17:00").EmOrdem());
    EXPECT_FALSE(banda(2, "07:00", 2, "12:00", 2, "13:00", 2, "12:30").EmOrdem());
    EXPECT_FALSE(banda(3, "22:00", 3, "02:00", 3, "03:00", 3, "06:00").EmOrdem()) << "the same day past midnight";
    // Equal times are fine for a break of no length, as above, but a band whose four moments
    // coincide holds no work and is refused.
    EXPECT_FALSE(banda(2, "07:00", 2, "07:00", 2, "07:00", 2, "07:00").EmOrdem());

    EXPECT_FALSE(manha.Sobrepoe(noite));
    // A single shared minute, 16:59 to 17:00, is enough to overlap; the next check starts at 17:00
    // itself and is not an overlap.
    EXPECT_TRUE(manha.Sobrepoe(banda(2, "16:59", 2, "18:00", 2, "18:00", 2, "19:00")));
    EXPECT_FALSE(manha.Sobrepoe(banda(2, "17:00", 2, "18:00", 2, "18:00", 2, "19:00")))
        << "one ends as the next starts";
    EXPECT_TRUE(noite.Sobrepoe(banda(4, "05:00", 4, "07:00", 4, "07:00", 4, "09:00"))) << "the night's tail";
    HorarioTurno igual = manha;
    // auto_ identifies the stored band. Conflito passes over the entry with the same auto_, which
    // lets a band be saved again over its own old times.
    igual.auto_ = 7;
    std::vector<HorarioTurno> guardadas{igual};
    HorarioTurno mesma = manha;
    mesma.auto_ = 7;
    EXPECT_EQ(mesma.Conflito(guardadas), nullptr) << "a band changed in place is not compared with itself";
    // manha has the same times but not the auto_ of 7, so it counts as another band and clashes.
    EXPECT_NE(manha.Conflito(guardadas), nullptr);
}

TEST_F(Turnos, FaixasSobrepostasOuInvertidasSaoRecusadas)
{
    auto tela = Abre("FrmCadTur2");
    EXPECT_EQ(tela.Form().windowTitle(), "Cadastro de Turnos");
    EXPECT_FALSE(tela.Controle<QGroupBox>("fmHorarios").isEnabled()) << "no shift shown yet";
    NovoTurno(tela, "MANHA");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    ASSERT_EQ(tela.Texto("Text_0"), "1");
    // Bands hang on the shift's code, so their group opens once the shift is saved. The inner
    // group with the days and times stays closed until a band is shown or being added.
    EXPECT_TRUE(tela.Controle<QGroupBox>("fmHorarios").isEnabled());
    EXPECT_FALSE(tela.Controle<QGroupBox>("fmTurno_0").isEnabled()) << "a shift without bands";

    // The two band buttons change roles: while a band is in the editor the first saves and the
    // second cancels. The steps below use the same button names for both meanings.
    tela.Clica("CmdAddHorario");
    EXPECT_EQ(tela.Texto("CmdAddHorario"), "Salvar");
    EXPECT_EQ(tela.Texto("CmdExcluirHorario"), "Cancelar");
    EXPECT_TRUE(tela.Controle<QGroupBox>("fmTurno_0").isEnabled());
    Escolhe(tela, 0, 2);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(tela.Controle<QComboBox>(QStringLiteral("cbDia_%1").arg(i)).currentData().toInt(), 2)
            << "the start day carried to moment " << i;
    Horas(tela, {"07:00", "12:00", "13:00", "17:00"});
    tela.Clica("CmdAddHorario");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(tela.Texto("CmdAddHorario"), "Adicionar");
    // The query that follows has no WHERE and reads one value, so it needs exactly this one row in
    // the table.
    ASSERT_EQ(Valor("SELECT count(*) FROM CadTur2Item WHERE Turno = 1").toInt(), 1);
    // What the time-keeping report counts from the stored band.
    EXPECT_EQ(Valor("SELECT datediff('mi', horainicio + diainicio * interval '1 day', horainiciointervalo + "
                    "diainiciointervalo * interval '1 day') + datediff('mi', horafimintervalo + diafimintervalo * "
                    "interval '1 day', horafim + diafim * interval '1 day') FROM CadTur2Item")
                  .toInt(),
              540);
    auto& lista = tela.Controle<QListWidget>("LsHorarios");
    ASSERT_EQ(lista.count(), 1);
    // Four right-aligned columns of 15, 16, 16 and 15 characters.
    const QString linha = lista.item(0)->text();
    // The columns add up to 15 + 16 + 16 + 15 = 62 characters, and three gaps of one make 65. The
    // first column ends at position 14, so its time starts at 10; the last covers 50 to 64, so its
    // time starts at 60.
    EXPECT_EQ(linha.size(), 65) << linha.toStdString();
    EXPECT_EQ(linha.mid(10, 5), "07:00");
    EXPECT_EQ(linha.mid(60, 5), "17:00");

    struct Caso {
        const char* nome;
        int dias[4];
        QStringList horas;
        // The stored band is Monday 07:00 to 17:00. "covers the whole band" runs from 06:00 to
        // 18:00, so neither of its ends lies inside the stored one; comparing only the ends of the
        // new band would miss it.
        const char* mensagem;
    };
    // clang-format off
    const Caso recusados[] = {
        {"overlaps the afternoon", {2, 2, 2, 2}, {"16:00", "18:00", "18:30", "20:00"},
         "Este horário coincide com outro horário já cadastrado neste turno."},
        {"covers the whole band", {2, 2, 2, 2}, {"06:00", "10:00", "10:00", "18:00"},
         "Este horário coincide com outro horário já cadastrado neste turno."},
        {"break before the start", {2, 2, 2, 2}, {"18:00", "17:00", "19:00", "20:00"},
         "Os momentos do horário devem seguir esta ordem: início do turno, início do intervalo, fim do intervalo e fim do turno."},
        {"night on one weekday", {4, 4, 4, 4}, {"22:00", "02:00", "03:00", "06:00"},
         "Os momentos do horário devem seguir esta ordem: início do turno, início do intervalo, fim do intervalo e fim do turno."},
        {"end missing", {3, 3, 3, 3}, {"07:00", "12:00", "13:00", ""},
         "É necessário definir o horario de cada momento do turno."},
    };
    // clang-format on
    for (const Caso& c : recusados) {
        SCOPED_TRACE(c.nome);
        // This click opens an empty editor only while the button reads "Adicionar". The cancel at
        // the end of each pass brings that back, since a refused band stays in the editor.
        tela.Clica("CmdAddHorario");
        for (int i = 0; i < 4; ++i)
            Escolhe(tela, i, c.dias[i]);
        Horas(tela, c.horas);
        tela.Clica("CmdAddHorario");
        EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(tela.Texto("CmdAddHorario"), "Salvar") << "the band stays in the editor";
        EXPECT_EQ(Valor("SELECT count(*) FROM CadTur2Item").toInt(), 1);
        tela.Clica("CmdExcluirHorario");
        EXPECT_EQ(tela.Texto("CmdAddHorario"), "Adicionar");
    }

    // A night band into the next weekday is accepted; so is the first band changed in place.
    tela.Clica("CmdAddHorario");
    Escolhe(tela, 0, 3);
    // The start day is chosen before these, because choosing it can carry its day to the later
    // moments, as seen above.
    for (int i = 1; i < 4; ++i)
        Escolhe(tela, i, 4);
    Horas(tela, {"22:00", "02:00", "03:00", "06:00"});
    tela.Clica("CmdAddHorario");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(lista.count(), 2);
    // The first line (Monday) is loaded; a key in a time box turns the save into an update.
    EXPECT_EQ(tela.Texto("Text_5"), "17:00");
    tela.Digita("Text_5", "1600");
    EXPECT_EQ(tela.Texto("CmdAddHorario"), "Salvar");
    tela.Clica("CmdAddHorario");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // Still two rows: the change was written over the Monday band and not added as a third.
    EXPECT_EQ(Valor("SELECT count(*) FROM CadTur2Item").toInt(), 2);
    EXPECT_EQ(Valor("SELECT to_char(HoraFim, 'HH24:MI') FROM CadTur2Item WHERE DiaInicio = 2").toString(), "16:00");
    tela.Captura();
}

TEST_F(Turnos, F7CopiaOsHorariosDoUltimoDia)
{
    auto tela = Abre("FrmCadTur2");
    NovoTurno(tela, "NOITE");
    // The band with the later weekday is inserted first, so taking the last row inserted would
    // give 21:00 and fail. The weekday is kept in its own column; the time columns carry the fixed
    // date 1899-12-30, of which the form shows only the time.
    Sql("INSERT INTO CadTur2Item (Turno, DiaInicio, HoraInicio, DiaInicioIntervalo, HoraInicioIntervalo, "
        "DiaFimIntervalo, HoraFimIntervalo, DiaFim, HoraFim) VALUES "
        "(1, 3, '1899-12-30 22:00', 4, '1899-12-30 02:00', 4, '1899-12-30 03:00', 4, '1899-12-30 06:00'), "
        "(1, 2, '1899-12-30 21:00', 3, '1899-12-30 01:00', 3, '1899-12-30 02:00', 3, '1899-12-30 05:00')");
    tela.Clica("CmdAddHorario");
    tela.Responde("Deseja puxar horarios dos ultimo turno cadastrado?", R::Sim);
    tela.Tecla("Text_2", Qt::Key_F7);
    // The band with the latest start weekday (Tuesday), whichever is selected.
    EXPECT_EQ(tela.Texto("Text_2"), "22:00");
    EXPECT_EQ(tela.Texto("Text_3"), "02:00");
    EXPECT_EQ(tela.Texto("Text_4"), "03:00");
    EXPECT_EQ(tela.Texto("Text_5"), "06:00");
    // Wednesday's night: the later moments into Thursday, as the user sets them.
    Escolhe(tela, 0, 4);
    // F7 fills in the times, but the days still have to fit: with all four moments on day 4, 02:00
    // would come before 22:00 and the band would be refused as out of order.
    for (int i = 1; i < 4; ++i)
        Escolhe(tela, i, 5);
    tela.Clica("CmdAddHorario");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Deseja puxar horarios dos ultimo turno cadastrado?"});
    EXPECT_EQ(Valor("SELECT count(*) FROM CadTur2Item WHERE Turno = 1 AND DiaInicio = 4 AND DiaFim = 5 AND "
                    "to_char(HoraInicio, 'HH24:MI') = '22:00' AND to_char(HoraFim, 'HH24:MI') = '06:00'")
                  .toInt(),
              1);
}

TEST_F(Turnos, PostosLigadosESuaRemocaoComOCalendario)
{
    auto tela = Abre("FrmCadTur2");
    NovoTurno(tela, "A");
    NovoTurno(tela, "B");
    ASSERT_EQ(tela.Texto("Text_0"), "2");
    // P1 is already linked to shift 1. A workstation may belong to several shifts, so this must
    // not keep it out of shift 2 below.
    Sql("INSERT INTO CadPostoTur (Posto, Turno) VALUES ('P1', 1)");
    // All active workstations at once: the inactive one stays out.
    tela.Responde("Deseja Inserir todos os postos neste turno?", R::Sim);
    // With no workstation chosen in CtrlPosto the button offers to add them all; with one chosen,
    // as further down, it adds that one and asks nothing.
    tela.Clica("CmdAddPosto");
    EXPECT_EQ(Valor("SELECT string_agg(Posto, ',' ORDER BY Posto) FROM CadPostoTur WHERE Turno = 2").toString(),
              "P1,P2");
    auto& grade = tela.Controle<QTableWidget>("GridPosto");
    ASSERT_EQ(grade.rowCount(), 2);
    tela.Responde("Deseja Inserir todos os postos neste turno?", R::Sim);
    tela.Clica("CmdAddPosto");
    EXPECT_EQ(grade.rowCount(), 2) << "nothing left to add, and no error";
    tela.Controle<CtrlText>("CtrlPosto").setCodigo("P2");
    tela.Clica("CmdAddPosto");
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Deseja Inserir todos os postos neste turno?", "Deseja Inserir todos os postos neste turno?",
                           "Esse posto ja esta ligado a esse turno"}));

    // Four planned intervals: two for shift 2 with P1, and one each that shares only the
    // workstation or only the shift. Removing the link must match on both; matching on one alone
    // would also take 1P1 or 2P2.
    Sql("INSERT INTO CadCale2 (Turno, Posto, Inicio) VALUES (2, 'P1', '2027-01-04 07:00'), "
        "(2, 'P1', '2027-01-05 07:00'), (1, 'P1', '2027-01-04 07:00'), (2, 'P2', '2027-01-04 07:00')");
    grade.setCurrentCell(0, 0);
    // Stops the test before the Delete key if the first line is not P1, since the results below
    // hold only for that link.
    ASSERT_EQ(grade.item(0, 0)->text(), "P1");
    tela.Responde("Deseja Excluir este posto deste turno?", R::Sim);
    tela.Tecla("GridPosto", Qt::Key_Delete);
    EXPECT_EQ(grade.rowCount(), 1);
    EXPECT_EQ(Valor("SELECT string_agg(Turno || Posto, ',' ORDER BY Turno, Posto) FROM CadPostoTur").toString(),
              "1P1,2P2");
    EXPECT_EQ(Valor("SELECT string_agg(Turno || Posto, ',' ORDER BY Turno, Posto) FROM CadCale2").toString(), "1P1,2P2")
        << "the planned intervals of that link go with it, the others stay";
}

TEST_F(Turnos, NomeRepetidoSoNaCriacao)
{
    auto tela = Abre("FrmCadTur2");
    NovoTurno(tela, "MANHA");
    NovoTurno(tela, "TARDE");
    tela.Clica("CmdAdicionar");
    // Differs from the stored MANHA only in case and still counts as the same name.
    tela.Digita("Text_1", "manha");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Já existe um Turno cadastrado com esse nome no sistema!"});
    EXPECT_EQ(tela.Foco(), "Text_1");
    EXPECT_FALSE(tela.Controle<QGroupBox>("fmHorarios").isEnabled()) << "no code for bands while a shift is new";
    // The refusal left the form on the new record, so the name is simply typed over and saved
    // again, without another click to start one.
    tela.Digita("Text_1", "   ");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"É necessário informar uma descrição para o Turno!"});
    EXPECT_EQ(Valor("SELECT count(*) FROM CadTur2").toInt(), 2);
}

// ---------------------------------------------------------------- calendars

TEST(CalendarioPosto, CaixasEDiasDeUmaAlteracao)
{
    // Boxes are numbered from Monday as 1, so a month starting on a Sunday begins at box 7, not 0.
    // A day's box is the first box plus the day less one: 7 + 30 - 1 = 36 for 30 November 2026.
    EXPECT_EQ(CalendarioPosto::PrimeiraCaixa(2026, 11), 7) << "November 2026 starts on a Sunday";
    EXPECT_EQ(CalendarioPosto::PrimeiraCaixa(2027, 2), 1) << "February 2027 starts on a Monday";
    EXPECT_EQ(CalendarioPosto::PrimeiraCaixa(2027, 1), 5) << "a Friday";
    EXPECT_EQ(CalendarioPosto::Caixa(QDate(2026, 11, 30)), 36);
    // Adding a month and taking a day off gives the last day of each month. The highest box any
    // month can reach is 7 + 31 - 1 = 37, well within the limit.
    for (int m = 1; m <= 12; ++m)
        EXPECT_LE(CalendarioPosto::Caixa(QDate(2030, m, 1).addMonths(1).addDays(-1)), 41) << m;

    using M = CalendarioPosto::Modo;
    // Today is passed in, so these results do not depend on the clock.
    const QDate hoje(2027, 3, 10);
    EXPECT_EQ(CalendarioPosto::DiasAlterados(M::Data, "15/03/2027", 0, hoje), std::vector<QDate>{QDate(2027, 3, 15)});
    EXPECT_TRUE(CalendarioPosto::DiasAlterados(M::Data, "09/03/2027", 0, hoje).empty()) << "before today";
    // A date that does not exist gives the same empty list as a past one. The form tells them
    // apart: it reports a past date as done and asks for a date when there is none.
    EXPECT_TRUE(CalendarioPosto::DiasAlterados(M::Data, "31/02/2027", 0, hoje).empty());
    // Mondays of March 2027 from the 10th on: 15, 22, 29.
    EXPECT_EQ(CalendarioPosto::DiasAlterados(M::Mes, "03/2027", 2, hoje),
              (std::vector<QDate>{QDate(2027, 3, 15), QDate(2027, 3, 22), QDate(2027, 3, 29)}));
    // A common year is 52 weeks and one day. 2027 starts on a Friday, so the extra day is a Friday
    // and there are 52 Mondays.
    EXPECT_EQ(CalendarioPosto::DiasAlterados(M::Ano, "2027", 2, QDate(2027, 1, 1)).size(), 52u);
    // 2028 is a leap year starting on a Saturday, so its two extra days are a Saturday and a
    // Sunday.
    EXPECT_EQ(CalendarioPosto::DiasAlterados(M::Ano, "2028", 1, QDate(2027, 1, 1)).size(), 53u) << "53 Sundays";
    EXPECT_TRUE(CalendarioPosto::DiasAlterados(M::Ano, "20x7", 2, hoje).empty());
    // Half of 7.5 is 3.75, rounded to one decimal as 3.8.
    EXPECT_DOUBLE_EQ(CalendarioPosto::MeioTurno(7.5), 3.8);
    EXPECT_DOUBLE_EQ(CalendarioPosto::MeioTurno(8), 4);
}

class Calendarios : public Turnos {
protected:
    // Reads a workstation's day through the month view.
    static QString Dia(TelaTeste& tela, const QDate& d)
    {
        auto& form = tela.Form<FrmPosCal>();
        // The month has to be shown before the box is read, since a box stands for a different
        // date in each month. The form stays on this month afterwards, and tests that then type
        // into a box count on that.
        form.MostraData(QDate(d.year(), d.month(), 1));
        return form.Caixa(CalendarioPosto::Caixa(d))->text();
    }
    static void EscolhePosto(TelaTeste& tela, const QString& descricao)
    {
        auto& cb = tela.Controle<QComboBox>("DbPosto");
        // findText gives -1 for a description not in the list, which would leave no workstation
        // selected.
        cb.setCurrentIndex(cb.findText(descricao));
    }
};

TEST_F(Calendarios, TodaSegundaDeUmAnoLidaDiaADia)
{
    // The year is at least 2027 and always after the server's current one, so none of its days is
    // past and every Monday can be changed.
    const int ano = std::max(2027, db->Data().date().year() + 1);
    auto alt = Abre("FrmAltCal");
    EXPECT_EQ(alt.Form().windowTitle(), "Alterar Calendário");
    EXPECT_FALSE(alt.Controle<QWidget>("OptMes").isEnabled());
    // Month and year can be chosen only together with a weekday; the form then starts on the
    // month, hence "Mes/Ano". This button stands for Monday, as the reading below confirms.
    alt.Clica("OptDiaSemana_1");
    EXPECT_TRUE(alt.Controle<QWidget>("OptAno").isEnabled());
    EXPECT_EQ(alt.Texto("L1"), "Mes/Ano");
    alt.Clica("OptAno");
    EXPECT_EQ(alt.Texto("L1"), "Ano");
    alt.Digita("Text_0", QString::number(ano));
    alt.Digita("Text_1", "4");
    // No workstation was chosen, so the change goes to all the active ones.
    alt.Clica("CmdAlterar");
    EXPECT_EQ(alt.Mensagens(), QStringList{"Alteração realizada com sucesso!"});
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCale WHERE Posto = 'P3'").toInt(), 0) << "inactive: left out";

    auto cal = Abre("FrmPosCal");
    for (const char* posto : {"PRENSA 1", "PRENSA 2"}) {
        SCOPED_TRACE(posto);
        EscolhePosto(cal, posto);
        const QString padrao = QString::fromLatin1(posto) == "PRENSA 1" ? "8,0" : "7,5";
        int segundas = 0;
        for (QDate d(ano, 1, 1); d.year() == ano; d = d.addDays(1)) {
            const bool segunda = d.dayOfWeek() == Qt::Monday;
            segundas += segunda;
            // An ASSERT stops at the first wrong day, where an EXPECT could report hundreds.
            ASSERT_EQ(Dia(cal, d), segunda ? "4,0" : padrao) << d.toString(Qt::ISODate).toStdString();
        }
        // The rows must equal the Mondays counted: the other days show the standard hours because
        // they have no row, not because those hours were stored.
        EXPECT_EQ(
            Valor("SELECT count(*) FROM CadCale c JOIN CadPosto p ON p.Codigo = c.Posto WHERE p.Descricao = ?", {posto})
                .toInt(),
            segundas);
    }
    cal.Captura();
    alt.Captura();

    // The same change again updates the rows in place.
    alt.Digita("Text_1", "5");
    alt.Clica("CmdAlterar");
    alt.Mensagens();
    // Both counts agree only if each date has one row and every row now holds 5. A second row for
    // a date, or one left at 4, would make the first count larger.
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCale WHERE Posto = 'P1'").toInt(),
              Valor("SELECT count(DISTINCT Data) FROM CadCale WHERE Posto = 'P1' AND Tempo = 5").toInt());
}

TEST_F(Calendarios, FeriadoMeioTurnoEDiaSemLinha)
{
    const int ano = std::max(2027, db->Data().date().year() + 1);
    const QDate feriado(ano, 9, 7);
    auto cal = Abre("FrmPosCal");
    EscolhePosto(cal, "PRENSA 1");
    EXPECT_EQ(Dia(cal, feriado), "8,0") << "no row: the standard hours";
    auto& form = cal.Form<FrmPosCal>();
    // The name is tied to the box, not to the date: in another month the same Text_ box is another
    // day. Its Tag holds the date it stands for at the moment.
    const QString caixa = QStringLiteral("Text_%1").arg(CalendarioPosto::Caixa(feriado));
    EXPECT_EQ(form.Caixa(CalendarioPosto::Caixa(feriado))->property("Tag").toString(), feriado.toString("dd/MM/yyyy"));

    // Standard hours typed into a day without a row write nothing.
    cal.Digita(caixa, "8,0");
    cal.Tecla(caixa, Qt::Key_Return);
    // CadCale holds only the days that differ from the standard, so 8,0 for P1 needs no row.
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCale").toInt(), 0);
    // A holiday: 0 hours stored, shown again after another month.
    cal.Digita(caixa, "0");
    cal.Tecla(caixa, Qt::Key_Return);
    EXPECT_EQ(Valor("SELECT Tempo FROM CadCale WHERE Posto = 'P1' AND Data = ?", {feriado.startOfDay()}).toDouble(),
              0.0);
    EXPECT_EQ(Dia(cal, feriado.addMonths(1)), "8,0");
    // A stored 0 must be kept apart from a missing row, which would show 8,0. Going to October and
    // back makes the form load the day again.
    EXPECT_EQ(Dia(cal, feriado), "0,0");
    // Letters are discarded; the standard hours typed back remove the exception.
    cal.Digita(caixa, "abc");
    cal.Tecla(caixa, Qt::Key_Return);
    EXPECT_EQ(cal.Texto(caixa), "8,0");
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCale").toInt(), 1);
    // "1.5" is no number (never 15 hours): refused with the message, the day as it was.
    cal.Mensagens();
    cal.Digita(caixa, "1.5");
    cal.Tecla(caixa, Qt::Key_Return);
    EXPECT_EQ(cal.Mensagens(), QStringList{"Valor Inválido!"});
    EXPECT_EQ(cal.Texto(caixa), "8,0");
    EXPECT_EQ(Valor("SELECT Tempo::text FROM CadCale WHERE Posto = 'P1' AND Data = ?", {feriado.startOfDay()}).toString(),
              "0");
    cal.Digita(caixa, "8,0");
    cal.Tecla(caixa, Qt::Key_Return);
    // With a row present, typing the standard hours deletes it; earlier, without one, the same
    // text wrote nothing.
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCale").toInt(), 0);

    // Past days and the inactive workstation are shown but not editable.
    const QDate hoje = db->Data().date();
    form.MostraData(hoje);
    EXPECT_TRUE(form.Caixa(CalendarioPosto::Caixa(hoje))->isEnabled());
    // On the first of a month yesterday belongs to the month before and has no box in the month
    // shown, so the check is left out on that day.
    if (hoje.day() > 1) {
        EXPECT_FALSE(form.Caixa(CalendarioPosto::Caixa(hoje.addDays(-1)))->isEnabled());
    }
    EscolhePosto(cal, "PRENSA VELHA");
    form.MostraData(feriado);
    EXPECT_TRUE(form.Caixa(CalendarioPosto::Caixa(feriado))->isVisible());
    EXPECT_FALSE(form.Caixa(CalendarioPosto::Caixa(feriado))->isEnabled());

    // Half a shift on one date: 7.5 hours give 3.8; a past date changes nothing and says it is done.
    auto alt = Abre("FrmAltCal");
    alt.Clica("OptMeio");
    // Half a shift is worked out from each workstation's standard hours, so there are no hours to
    // type.
    EXPECT_FALSE(alt.Controle<QWidget>("Text_1").isEnabled());
    alt.Controle<CtrlText>("CtrlPosto").setCodigo("P2");
    alt.Digita("Text_0", feriado.toString("dd/MM/yyyy"));
    alt.Clica("CmdAlterar");
    EXPECT_EQ(alt.Mensagens(), QStringList{"Alteração realizada com sucesso!"});
    EXPECT_EQ(Valor("SELECT string_agg(Posto || '=' || Tempo, ',') FROM CadCale").toString(), "P2=3.8");
    alt.Clica("OptData");
    alt.Digita("Text_0", "01/01/2001");
    alt.Clica("CmdAlterar");
    EXPECT_EQ(alt.Mensagens(), QStringList{"Alteração realizada com sucesso!"});
    // Only P2's row from the step before is there: the past date was reported as done but wrote
    // nothing.
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCale").toInt(), 1);
    alt.Digita("Text_0", "");
    alt.Clica("CmdAlterar");
    EXPECT_EQ(alt.Mensagens(), QStringList{"Necessário informar uma data"});
}

// The hours and the date as a clerk types them, "Alterar Tempo" pressed with the hours still in
// their box: "1.5" is refused (never 15 hours), letters count 0,0, a month-first date is none.
TEST_F(Calendarios, HorasEDataComoDigitadas)
{
    const int ano = std::max(2027, db->Data().date().year() + 1);
    const QDate dia(ano, 3, 10);
    struct Caso {
        const char* data;
        const char* horas;
        // The rows run in sequence on one form and one table, so hours written by one case remain
        // for the next. That is why the last two still expect the 7.5 of the third.
        const char* mensagem;
        const char* gravado; // P2's hours on the day afterwards, "-" for none
    };
    // clang-format off
    const Caso casos[] = {
        {"10/03/%1", "1.5", "Valor Inválido!",                  "-"},
        {"10/03/%1", "abc", "Alteração realizada com sucesso!", "0"},
        {"1003%1",   "7,5", "Alteração realizada com sucesso!", "7.5"},  // no separators typed
        {"03/10/%1", "2",   "Alteração realizada com sucesso!", "7.5"},  // day first: 3 October, not this day
        {"03/13/%1", "2",   "Necessário informar uma data",     "7.5"},  // month first is no date
    };
    // clang-format on
    auto alt = Abre("FrmAltCal");
    alt.Controle<CtrlText>("CtrlPosto").setCodigo("P2");
    // the hours as the form opens with them, untouched: none
    EXPECT_EQ(alt.Texto("Text_1"), "0.0");
    alt.Digita("Text_0", dia.toString("dd/MM/yyyy"));
    alt.Clica("CmdAlterar");
    EXPECT_EQ(alt.Mensagens(), QStringList{"Alteração realizada com sucesso!"});
    EXPECT_EQ(Valor("SELECT Tempo::text FROM CadCale WHERE Posto = 'P2' AND Data = ?", {dia.startOfDay()}).toString(),
              "0");
    // The check above stored a 0 for this day; the first case expects no row at all.
    Sql("DELETE FROM CadCale");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.data) + " " + c.horas);
        alt.Digita("Text_0", QString::fromLatin1(c.data).arg(ano));
        alt.Digita("Text_1", c.horas);
        // The hours are typed without Enter, so this click has to take them over from the box
        // itself.
        alt.Clica("CmdAlterar");
        EXPECT_EQ(alt.Mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
        // max without a matching row still returns one row holding null, which coalesce turns into
        // "-". The 7.5 equals P2's standard hours, yet it is stored: this form keeps the row where
        // the month view would delete it.
        EXPECT_EQ(Valor("SELECT coalesce(max(Tempo)::text, '-') FROM CadCale WHERE Posto = 'P2' AND Data = ?",
                        {dia.startOfDay()})
                      .toString(),
                  c.gravado);
    }
}

TEST_F(Calendarios, FalhaNaAlteracaoParaNaPrimeiraESoElaEDita)
{
    // The server refuses P2's days: the change stops there, the error is reported once, P1's days
    // stay written, and no success is claimed.
    const int ano = std::max(2027, db->Data().date().year() + 1);
    Sql("CREATE OR REPLACE FUNCTION vk_teste_recusa_cale() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.Posto = 'P2' THEN RAISE EXCEPTION 'dia recusado'; END IF; RETURN NEW; END $$");
    // The trigger fires on inserts only. That is enough because CadCale starts empty, so each day
    // written here is a new row.
    Sql("CREATE TRIGGER vk_teste_recusa BEFORE INSERT ON CadCale FOR EACH ROW EXECUTE FUNCTION "
        "vk_teste_recusa_cale()");
    auto alt = Abre("FrmAltCal");
    alt.Clica("OptDiaSemana_1");
    alt.Digita("Text_0", QStringLiteral("03/%1").arg(ano));
    alt.Digita("Text_1", "4");
    alt.Clica("CmdAlterar");
    const auto caixas = alt.Caixas();
    // The trigger and its function go before the first ASSERT, which would leave the test on
    // failure and keep P2 refused for later tests. The trigger comes first because PostgreSQL will
    // not drop a function a trigger still uses.
    Sql("DROP TRIGGER vk_teste_recusa ON CadCale");
    Sql("DROP FUNCTION vk_teste_recusa_cale()");
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].icone, Dialogos::Icone::Critico);
    EXPECT_TRUE(caixas[0].texto.contains("dia recusado")) << caixas[0].texto.toStdString();
    int segundas = 0;
    for (QDate d(ano, 3, 1); d.month() == 3; d = d.addDays(1))
        segundas += d.dayOfWeek() == Qt::Monday;
    // P1's Mondays stay written although P2 failed, so the workstations are not saved as one unit
    // that is undone together.
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCale WHERE Posto = 'P1' AND Tempo = 4").toInt(), segundas);
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCale WHERE Posto = 'P2'").toInt(), 0);
    EXPECT_TRUE(alt.Form().isEnabled());
}

} // namespace
