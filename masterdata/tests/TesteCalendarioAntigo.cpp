// The older shift calendar over a file database (SQLite) holding the old planning tables, driven
// through the form fixture: the month's marks, the day made from the weekday shifts once, a shift
// added from the list, the grid's edits and the scheduled shift that cannot change.
#include "core/dados/DBFunc.h"
#include "formkit/cadastro/DetalheCadastro.h"
#include "formkit/cadastro/GradeDetalhe.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/FrmCale2.h"
#include "masterdata/RegistroMasterdata.h"
#include "testkit/ContextoTeste.h"
#include "testkit/TelaTeste.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using testkit::TelaTeste;

namespace {

QDateTime Hora(int h, int m = 0)
{
    return QDateTime(QDate(1899, 12, 30), QTime(h, m));
}

class CalendarioAntigo : public ::testing::Test {
protected:
    void SetUp() override
    {
        arquivo = ctx.ctx.Caminho("Banco de Dados/antigo.db");
        ASSERT_TRUE(db.CriaBanco(1, "", arquivo, "", ""));
        ASSERT_EQ(db.AbreConexao(1, false, 0, "", arquivo, "", "", true, 60, 30), 1);
        ctx.ctx.DBPrincipal = &db;
        // March 2026 starts on a Sunday: its first day is box 7.
        ctx.relogio.Define(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    }
    void TearDown() override { ctx.ctx.DBPrincipal = nullptr; }

    void Sql(const QString& sql, const QVariantList& valores = {})
    {
        ASSERT_TRUE(db.ExecutaInstrucao(sql, valores)) << qPrintable(sql);
    }
    // The old file database's planning tables, with two workstations and three shifts: shift 1
    // works Monday to Friday, shift 2's Saturday row has no times, shift 3 works Mondays only and
    // is not linked to P1.
    void Tabelas()
    {
        Sql("CREATE TABLE CadPosto (Codigo TEXT COLLATE NOCASE, Descricao TEXT COLLATE NOCASE)");
        Sql("CREATE TABLE CadTur (Turno INTEGER, Dia INTEGER, IniTur, IniInter, FimInter, FimTur)");
        Sql("CREATE TABLE CadPostoTurno (Posto TEXT COLLATE NOCASE, Turno INTEGER)");
        Sql("CREATE TABLE CadCale2 (Auto INTEGER PRIMARY KEY AUTOINCREMENT, Posto TEXT COLLATE NOCASE, Data)");
        Sql("CREATE TABLE CadCale2Item (cd_Cale2 INTEGER, Turno INTEGER, IniTur, IniInter, FimInter, FimTur, "
            "Ativo INTEGER, Programado INTEGER)");
        Sql("INSERT INTO CadPosto VALUES ('P1', 'PRENSA 1'), ('P2', 'PRENSA 2')");
        for (int dia = 2; dia <= 6; ++dia)
            Sql("INSERT INTO CadTur VALUES (1, ?, ?, ?, ?, ?)", {dia, Hora(7), Hora(12), Hora(13), Hora(17)});
        Sql("INSERT INTO CadTur VALUES (2, 7, NULL, NULL, NULL, NULL)");
        Sql("INSERT INTO CadTur VALUES (3, 2, ?, NULL, NULL, ?)", {Hora(18), Hora(22)});
        Sql("INSERT INTO CadPostoTurno VALUES ('P1', 1), ('P1', 2)");
    }
    // A planned day with its shifts (active or not).
    void Planeja(const QString& posto, const QDate& dia, const QList<bool>& ativos)
    {
        Sql("INSERT INTO CadCale2 (Posto, Data) VALUES (?, ?)", {posto, dia.startOfDay()});
        const int id = db.ConsultaValor("SELECT max(Auto) FROM CadCale2").Valor().toInt();
        int turno = 1;
        for (bool a : ativos)
            Sql("INSERT INTO CadCale2Item VALUES (?, ?, ?, NULL, NULL, ?, ?, 0)",
                {id, turno++, Hora(6), Hora(14), a ? 1 : 0});
    }
    int Valor(const QString& sql, const QVariantList& valores = {})
    {
        return db.ConsultaValor(sql, valores).Valor().toInt();
    }
    static void Posto(TelaTeste& tela, const QString& codigo)
    {
        tela.Controle<CtrlText>("CtrlPosto").setCodigo(codigo);
        tela.Form<FrmCale2>().MostraMes();
    }
    static void DuploClique(QWidget& w)
    {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &e);
    }
    // A row of the grid as it shows it.
    static QStringList Linha(QTableView& g, int l)
    {
        QStringList r;
        for (int c = 0; c < 6; ++c)
            r << g.model()->index(l, c).data().toString();
        return r;
    }
    // A cell typed into through the grid's keys: F2, the text, Enter.
    static void DigitaCelula(QTableView& g, int l, int c, const QString& texto)
    {
        g.setFocus();
        g.setCurrentIndex(g.model()->index(l, c));
        QTest::keyClick(&g, Qt::Key_F2);
        auto* editor = g.viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor) << "no cell editor open";
        editor->selectAll();
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the editor goes
    }

    testkit::ContextoTeste ctx;
    DBFunc db{&ctx.ctx};
    QString arquivo;
};

TEST_F(CalendarioAntigo, MesMarcaOsDiasComTurnos)
{
    Tabelas();
    Planeja("P1", QDate(2026, 3, 8), {true});         // a Sunday: marked all the same
    Planeja("P1", QDate(2026, 3, 9), {false, false}); // a Monday whose shifts are all off
    Planeja("P1", QDate(2026, 3, 10), {false, true}); // one on is enough
    Planeja("P1", QDate(2026, 4, 5), {true});         // another month
    Planeja("P2", QDate(2026, 3, 14), {true});        // a Saturday of the workstation without shifts
    auto tela = TelaTeste::Abre(ctx, "FrmCale2", {RegistraMasterdata});
    auto& f = tela.Form<FrmCale2>();
    struct Caso {
        const char* posto;
        QSet<int> marcados;
    };
    QSet<int> p1;
    for (int i = 0; i < 42; ++i)
        if (i % 7 >= 1 && i % 7 <= 5)
            p1.insert(i); // Monday to Friday; the Saturday shift has no times
    p1.insert(7 + 8 - 1);
    p1.remove(7 + 9 - 1);
    const Caso casos[] = {{"P1", p1}, {"P2", {7 + 14 - 1}}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.posto);
        Posto(tela, k.posto);
        QSet<int> vistos;
        for (int i = 0; i < 42; ++i)
            if (f.Marcado(i))
                vistos.insert(i);
        EXPECT_EQ(vistos, k.marcados);
        // Only the month's days are shown, each with its date.
        EXPECT_FALSE(f.Dia(6)->isVisibleTo(&f));
        EXPECT_TRUE(f.Dia(7)->isVisibleTo(&f));
        EXPECT_EQ(f.Dia(7)->property("Tag").toString(), "01/03/2026");
        EXPECT_EQ(f.Dia(37)->property("Tag").toString(), "31/03/2026");
        EXPECT_FALSE(f.Dia(38)->isVisibleTo(&f));
    }
    EXPECT_TRUE(ctx.dialogos.Textos().isEmpty()) << qPrintable(ctx.dialogos.Textos().join("\n"));
    // A picture of the form on a workstation's month, to look at under Xvfb (VK_CAPTURA names the
    // folder).
    if (!TelaTeste::PastaCaptura().isEmpty()) {
        Posto(tela, "P1");
        tela.Captura("FrmCale2");
    }
}

TEST_F(CalendarioAntigo, DiaCriadoUmaVezTurnoInseridoEEdicoes)
{
    Tabelas();
    // Another day with the same shift: a row is known by its shift within its own day.
    Planeja("P1", QDate(2026, 3, 23), {true});
    auto tela = TelaTeste::Abre(ctx, "FrmCale2", {RegistraMasterdata});
    Posto(tela, "P1");
    const int segunda = 7 + 16 - 1; // Monday, 16 March

    // The first opening makes the day from the weekday's shifts; the second adds nothing.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        auto vigia = TelaTeste::QuandoAbrir(ctx, "FrmCale2Item", [&](TelaTeste& d) {
            auto& g = d.Controle<GradeDetalhe>("DBGrid1");
            ASSERT_EQ(g.model()->rowCount(), 1);
            EXPECT_EQ(Linha(g, 0), QStringList({"1", "07:00", "12:00", "13:00", "17:00", "1"}));
            EXPECT_TRUE(g.isColumnHidden(6));
            EXPECT_FALSE(g.model()->flags(g.model()->index(0, 0)) & Qt::ItemIsEditable);
            if (vez == 0 && !TelaTeste::PastaCaptura().isEmpty()) {
                d.Captura("FrmCale2Item");
                d.Form().resize(1024, 720);
                d.Captura("FrmCale2Item_1024", TelaTeste::Tamanho::Atual);
            }
            d.Clica("cmdSair");
        });
        DuploClique(*tela.Form<FrmCale2>().Dia(segunda));
        EXPECT_EQ(vigia.Aberturas(), 1);
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCale2 WHERE Posto = 'P1'"), 2);
    const int dia = Valor("SELECT Auto FROM CadCale2 WHERE Data = ?", {QDate(2026, 3, 16).startOfDay()});
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCale2Item WHERE cd_Cale2 = ?", {dia}), 1);

    // Inserir, and Insert in the grid, offer the Monday shifts not planned yet; the chosen one is
    // added. Delete removes none.
    {
        auto vigia = TelaTeste::QuandoAbrir(ctx, "FrmCale2Item", [&](TelaTeste& d) {
            int listas = 0;
            auto lista = TelaTeste::QuandoAbrir(ctx, "FrmListar2", [&](TelaTeste& l) {
                EXPECT_EQ(l.Form().windowTitle(), "Inserir Turno em P1 para 16/03/2026");
                auto& g = l.Controle<QTableView>("DBGrid1");
                QCoreApplication::processEvents();
                ASSERT_EQ(g.model()->rowCount(), 1);
                EXPECT_EQ(g.model()->index(0, 0).data().toString(), "3");
                // The first time given up, the second the shift chosen.
                if (listas++ == 0)
                    l.Tecla("DBGrid1", Qt::Key_Escape);
                else
                    l.Tecla("DBGrid1", Qt::Key_Return);
            });
            auto& g = d.Controle<GradeDetalhe>("DBGrid1");
            d.Tecla("DBGrid1", Qt::Key_Insert);
            EXPECT_EQ(g.model()->rowCount(), 1);
            d.Clica("CmdInserir");
            EXPECT_EQ(lista.Aberturas(), 2);
            ASSERT_EQ(g.model()->rowCount(), 2);
            EXPECT_EQ(Linha(g, 1), QStringList({"3", "18:00", "", "", "22:00", "1"}));
            g.setCurrentIndex(g.model()->index(1, 1));
            d.Tecla("DBGrid1", Qt::Key_Delete);
            EXPECT_EQ(g.model()->rowCount(), 2);

            // Edits: a typed time, a time that is none, an Ativo that is no number; each written
            // at once, without a message.
            struct Edicao {
                int coluna;
                const char* digitado;
                const char* mostrado;
            };
            const Edicao edicoes[] = {{1, "0730", "07:30"}, {2, "25:99", ""}, {5, "x", "0"}};
            for (const Edicao& e : edicoes) {
                SCOPED_TRACE(e.digitado);
                DigitaCelula(g, 0, e.coluna, e.digitado);
                EXPECT_EQ(g.model()->index(0, e.coluna).data().toString(), e.mostrado);
            }
            EXPECT_EQ(d.Mensagens(), QStringList());
            d.Clica("cmdSair");
        });
        DuploClique(*tela.Form<FrmCale2>().Dia(segunda));
        EXPECT_EQ(vigia.Aberturas(), 1);
    }
    const auto linha = db.ConsultaRecordset("SELECT IniTur, IniInter, Ativo FROM CadCale2Item WHERE Turno = 1 AND "
                                            "cd_Cale2 = ?",
                                            {dia})
                           .Valor()
                           ->Linhas()
                           .value(0);
    EXPECT_EQ(linha.value(0).toDateTime().time(), QTime(7, 30));
    EXPECT_TRUE(linha.value(1).isNull());
    EXPECT_EQ(linha.value(2).toInt(), 0);
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCale2Item WHERE cd_Cale2 = ?", {dia}), 2);
    // The other day's shift 1 is untouched.
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCale2Item WHERE cd_Cale2 <> ? AND Turno = 1 AND IniTur = ? AND "
                    "Ativo = 1",
                    {dia, Hora(6)}),
              1);
    // Shift 1 is off now, shift 3 keeps the day marked.
    EXPECT_TRUE(tela.Form<FrmCale2>().Marcado(segunda));

    // A scheduled shift keeps its times.
    Sql("UPDATE CadCale2Item SET Programado = 1 WHERE Turno = 3");
    auto programado = TelaTeste::QuandoAbrir(ctx, "FrmCale2Item", [&](TelaTeste& d) {
        auto& g = d.Controle<GradeDetalhe>("DBGrid1");
        DigitaCelula(g, 1, 1, "0900");
        EXPECT_EQ(g.model()->index(1, 1).data().toString(), "18:00");
        EXPECT_EQ(d.Mensagens(), QStringList({"Este turno ja esta programado não é possivel alterar."}));
        d.Clica("cmdSair");
    });
    DuploClique(*tela.Form<FrmCale2>().Dia(segunda));
    EXPECT_EQ(programado.Aberturas(), 1);
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCale2Item WHERE Turno = 3 AND IniTur = ?", {Hora(18)}), 1);
}

TEST_F(CalendarioAntigo, BancoSemAsTabelasAntigasDizPorque)
{
    // A file database as the schema upgrade makes it has no CadPostoTurno nor CadCale2Item.
    Sql("CREATE TABLE CadPosto (Codigo TEXT, Descricao TEXT)");
    auto tela = TelaTeste::Abre(ctx, "FrmCale2", {RegistraMasterdata});
    EXPECT_EQ(tela.Mensagens(),
              QStringList({"O calendário de turnos antigo só existe no banco de dados local, com as "
                           "tabelas CadPostoTurno e CadCale2Item; este banco de dados não as tem."}));
    EXPECT_FALSE(tela.Form().isEnabled());
}

} // namespace
