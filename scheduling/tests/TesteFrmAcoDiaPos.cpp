// The daily follow-up of workstation load on a real server: the three figures of each cell from
// the calendar or the daily hours and the open sequences (with quantity booking what is still to
// make), the colours, the period checks, a run stopped by closing, and a cell's list opening the
// operation editor, whose typed days are checked before they are written.
#include "ApoioProgramacao.h"
#include "core/base/RegistroFormularios.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/listagem/FrmListar2.h"
#include "scheduling/RegistroScheduling.h"
#include "scheduling/chao/FrmAcoDiaPos.h"
#include "scheduling/chao/ModeloCargaDiaria.h"
#include "testkit/TelaTeste.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QTableView>

namespace {

using testkit::TelaTeste;

// Checks the daily load grid cell by cell against sequences whose hours can be worked out by hand.
// SetUp leaves two visible workstations, A in row 0 and B in row 1, plus one that must stay
// hidden; Seq plants a sequence on a day, and Roda types the period and runs the screen. Cells are
// then read through the form by row, day offset from the start of the period, and label name. The
// last test goes on from a cell to its list and the operation editor, and confirms the edit in the
// database.
class FrmAcoDiaPosTeste : public SuiteProgramacao {
protected:
    void SetUp() override
    {
        SuiteProgramacao::SetUp();
        f->Sql("UPDATE cados SET situacao = 3"); // earlier tests' orders out of the way
        // Workstations marked this way are left out of the grid. Marking the ones already there
        // makes the rows predictable: only those created below with 0 appear.
        f->Sql("UPDATE cadposto SET cargamaquina = 1");
        if (!f->Valor("SELECT 1 FROM cadcli WHERE codicli = 78").isValid())
            f->Sql("INSERT INTO cadcli (codicli, nomecli) VALUES (78, 'Caldeiraria Beta')");
        // Quantity booking starts switched off, so sequences count their full time until a test
        // turns it on.
        Parametros({{"apontquant", 0}});
        const QString r = QString::number(++s_rodada);
        a = f->Posto("A" + r, 1, {{"descricao", "Alfa"}, {"horas", 8}, {"cargamaquina", 0}});
        b = f->Posto("B" + r, 1, {{"descricao", "Beta"}, {"horas", 7.5}, {"cargamaquina", 0}});
        f->Posto("C" + r, 1, {{"descricao", "Carga"}, {"horas", 8}, {"cargamaquina", 1}});
    }
    // An open sequence of minutes per piece x quantity on a day; its order in production.
    int Seq(const QString& posto, const char* dia, double tempo, double quant, QVariantMap os = {},
            QVariantMap seq = {})
    {
        // A delivery of 20/03 lies after the days used here, so a sequence is late only when the
        // caller gives an earlier date.
        if (!os.contains("dtentr"))
            os.insert("dtentr", "2026-03-20");
        os.insert("cliente", 78);
        const int nrserv = f->Ordem(os);
        const int p = f->Posicao(nrserv, 0, quant, {{"hierarquia", "01"}, {"bruta", "D-1"}, {"descricao", "Eixo"}});
        seq.insert("data", dia);
        seq.insert("tempo", tempo);
        // Open unless the caller says otherwise; a value already in the map is kept.
        seq.insert("concluido", seq.value("concluido", 0));
        return f->Sequencia(p, 10, posto, seq);
    }
    FrmAcoDiaPos& Roda(TelaTeste& tela, const QString& de, const QString& ate)
    {
        tela.Digita("Text_0", de);
        tela.Digita("Text_1", ate);
        tela.Clica("CmdVis");
        return tela.Form<FrmAcoDiaPos>();
    }
    static int s_rodada;
    QString a, b;
};
int FrmAcoDiaPosTeste::s_rodada = 0;

TEST_F(FrmAcoDiaPosTeste, FigurasECoresDasCelulas)
{
    Dia(a, QDate(2026, 3, 3), 4);
    // The calendar row exists but has no hours. The cell must then show the workstation's 8 hours,
    // not zero.
    f->Sql("INSERT INTO cadcale (posto, data, tempo) VALUES (?, '2026-03-04', NULL)", {a});
    Seq(a, "2026-03-02", 60, 6);                             // 6 h of 8
    Seq(a, "2026-03-02", 60, 6, {}, {{"concluido", 1}});     // concluded
    Seq(a, "2026-03-02", 60, 6, {{"situacao", 3}});          // order outside 0 and 1
    Seq(a, "2026-03-03", 300, 1, {{"situacao", 0}});         // 5 h of 4
    // 45 minutes x 2 pieces and the 30 below add up to 120 minutes, the 2,0 hours expected for B
    // on that day. This one falls a day after its order's delivery and so colours the cell.
    Seq(b, "2026-03-05", 45, 2, {{"dtentr", "2026-03-04"}}); // after the delivery
    Seq(b, "2026-03-05", 30, 1);

    auto tela = TelaTeste::Abre(*ctx, "FrmAcoDiaPos", {RegistraScheduling});
    EXPECT_EQ(tela.Form().windowTitle(), "Acompanhamento Diário da Produção");
    EXPECT_EQ(tela.Texto("Text_0"), "02/03/2026");
    EXPECT_EQ(tela.Texto("Text_1"), "17/03/2026");
    auto& form = Roda(tela, "02/03/2026", "15/03/2026");
    ModeloCargaDiaria& m = form.Modelo();
    ASSERT_EQ(m.rowCount(), 2) << "the machine-load workstation is left out";
    // Both ends of the period count: 2 to 15 March gives 14 columns, and column 5 is the 7th.
    EXPECT_EQ(m.columnCount(), 14);
    EXPECT_EQ(m.headerData(0, Qt::Vertical).toString(), "Alfa");
    EXPECT_EQ(m.headerData(5, Qt::Horizontal).toString(), "07/03/2026");
    EXPECT_EQ(m.headerData(5, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), QColor(0xE0, 0xE0, 0xE0));
    // 7 March 2026 is a Saturday and has a grey heading; column 4, the Friday, has no colour of
    // its own.
    EXPECT_FALSE(m.headerData(4, Qt::Horizontal, Qt::BackgroundRole).isValid());

    // Joins the three figures of a cell as hours available, hours planned and the difference. 8,0
    // less 6,0 gives 2,0, and a day with more work than hours goes negative.
    auto celula = [&](int linha, int dia) -> QString {
        return form.TextoCelula(linha, dia, "LblTotPos") + "|" + form.TextoCelula(linha, dia, "LblPro") + "|"
            + form.TextoCelula(linha, dia, "LblDif");
    };
    // clang-format off
    struct Caso { int linha, dia; const char* texto; } casos[] = {
        {0, 0, "8,0|6,0|2,0"},
        {0, 1, "4,0|5,0|-1,0"},  // the calendar's hours
        {0, 2, "8,0|0,0|8,0"},   // a calendar row without hours: the workstation's
        {1, 3, "7,5|2,0|5,5"},
        {1, 4, "7,5|0,0|7,5"},
    };
    // clang-format on
    for (const Caso& c : casos)
        EXPECT_EQ(celula(c.linha, c.dia), c.texto) << c.linha << "/" << c.dia;
    const QColor cinza(0xE0, 0xE0, 0xE0), branco(Qt::white);
    EXPECT_EQ(form.CorTextoCelula(0, 0, "LblDif"), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(form.CorTextoCelula(0, 1, "LblDif"), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(form.FundoCelula(0, 0, "LblPro"), branco);
    EXPECT_EQ(form.FundoCelula(1, 4, "LblPro"), cinza) << "odd rows grey";
    EXPECT_EQ(form.FundoCelula(1, 3, "LblPro"), QColor(0xFF, 0xFF, 0x00)) << "a late sequence";
    // The late colour covers only the planned figure; the other label keeps the grey of its odd
    // row.
    EXPECT_EQ(form.FundoCelula(1, 3, "LblTotPos"), cinza);
    EXPECT_FALSE(form.Ocupado());
    EXPECT_FALSE(tela.Controle<QWidget>("FrameProgresso").isVisible());
    tela.Captura("FrmAcoDiaPos", TelaTeste::Tamanho::Atual);

    // with quantity booking a half-booked sequence counts half its time
    const int s =
        f->Valor("SELECT auto FROM cadseq WHERE posto = ? AND data = '2026-03-02' AND concluido = 0", {a}).toInt();
    // 3 of the 6 pieces are booked, so 3 x 60 minutes remain: 3,0 hours planned and 5,0 free.
    f->Execucao(s, 3);
    Parametros({{"apontquant", 1}});
    tela.Clica("CmdVis");
    EXPECT_EQ(celula(0, 0), "8,0|3,0|5,0");
}

TEST_F(FrmAcoDiaPosTeste, PeriodoVazioOuInvertidoEFechamentoNoMeio)
{
    Seq(a, "2026-03-10", 60, 1);
    auto tela = TelaTeste::Abre(*ctx, "FrmAcoDiaPos", {RegistraScheduling});
    tela.Digita("Text_1", "");
    tela.Clica("CmdVis");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Necessario preencher os campos data"});
    EXPECT_EQ(tela.Foco(), "Text_1");

    // An inverted period is not refused: the grid gets a single column, headed with the start
    // date, and its cells have neither text nor query.
    auto& form = Roda(tela, "10/03/2026", "05/03/2026");
    ModeloCargaDiaria& m = form.Modelo();
    EXPECT_EQ(m.columnCount(), 1);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "10/03/2026");
    EXPECT_EQ(form.TextoCelula(0, 0, "LblPro"), "");
    EXPECT_FALSE(m.data(m.index(0, 0)).isValid()) << "no cells";
    EXPECT_TRUE(form.SqlCelula(0, 0).isEmpty());

    // Closing in the middle of a run stops it at the next workstation.
    f->Posto("D" + QString::number(s_rodada), 1, {{"descricao", "Delta"}, {"horas", 8}, {"cargamaquina", 0}});
    int passos = 0;
    QObject::connect(&form, &FrmAcoDiaPos::Progrediu, &form, [&](int) {
        // The form is closed from inside the run, at its first progress signal. The count must
        // stay at 1.
        ++passos;
        tela.Form().close();
    });
    tela.Digita("Text_1", "15/03/2026");
    form.CmdVis_Click();
    EXPECT_EQ(passos, 1);
    EXPECT_FALSE(tela.Aberta());
}

TEST_F(FrmAcoDiaPosTeste, ListaDaCelulaAbreOEditorDeOperacoes)
{
    const int s1 = Seq(a, "2026-03-04", 60, 6);
    const int nrserv = f->Valor("SELECT nrserv FROM cadseq WHERE auto = ?", {s1}).toInt();
    const int pos = f->Valor("SELECT posicao FROM cadseq WHERE auto = ?", {s1}).toInt();
    // The second step belongs to the same position but to another workstation and day. The cell's
    // list does not depend on it, yet the editor shows it, as it opens the whole position.
    const int s2 = f->Sequencia(pos, 20, b, {{"data", "2026-03-05"}, {"tempo", 15}, {"concluido", 0}});
    Seq(a, "2026-03-04", 30, 1, {{"situacao", 3}}); // not listed

    auto tela = TelaTeste::Abre(*ctx, "FrmAcoDiaPos", {RegistraScheduling});
    auto& form = Roda(tela, "02/03/2026", "08/03/2026");
    // Column 2 is two days after the start of the period, 04/03, and row 0 is workstation A.
    const QString sql = form.SqlCelula(0, 2);
    EXPECT_TRUE(sql.contains("cadseq.posto = '" + a + "'")) << qPrintable(sql);
    EXPECT_TRUE(sql.contains("'2026-03-04'")) << qPrintable(sql);

    QStringList editor;
    // Both watchers are set before AbreCelula is called, because the list opens inside that call
    // and the editor opens from the list.
    auto vigiaEditor = TelaTeste::QuandoAbrir(*ctx, "FrmAltAco", [&](TelaTeste& t) {
        editor << t.Texto("LblNrServ") << t.Texto("LblPosicao") << t.Texto("LblDataEntr") << t.Texto("LblCliente");
        auto& grade = t.Controle<QTableView>("DBGrid1");
        QAbstractItemModel* g = grade.model();
        EXPECT_EQ(g->rowCount(), 2);
        EXPECT_EQ(g->headerData(1, Qt::Horizontal).toString(), "Data Seq.");
        EXPECT_EQ(t.Texto("LblTempo"), "360,0") << "minutes per piece times the quantity";
        grade.setCurrentIndex(g->index(1, 1));
        // The time follows the current row: 15 minutes x 6 pieces for the second step, against 60
        // x 6 for the first.
        EXPECT_EQ(t.Texto("LblTempo"), "90,0");
        // February has no 31st, so the typed day is rejected and the cell goes back to the stored
        // date. The valid day typed next must still be accepted.
        g->setData(g->index(0, 1), "31/02/2024");
        EXPECT_EQ(g->data(g->index(0, 1)).toString(), "04/03/2026") << "no such day: the stored one comes back";
        g->setData(g->index(0, 1), "06/03/2026");
        t.Tecla("DBGrid1", Qt::Key_Escape);
    });
    int linhas = 0;
    auto vigiaLista = TelaTeste::QuandoAbrir(*ctx, "FrmListar2", [&](TelaTeste& t) {
        auto& lista = t.Form<FrmListar2>();
        EXPECT_EQ(lista.Tabela, "CadPos");
        linhas = lista.Modelo()->rowCount();
        EXPECT_EQ(lista.Modelo()->headerData(lista.Modelo()->IndiceCampo("NomeCli"), Qt::Horizontal).toString(),
                  "Cliente");
        // Choosing the row opens the editor, which its watcher edits and closes with Escape; the
        // list is dismissed afterwards.
        lista.Escolhe();
        lista.reject();
    });
    form.AbreCelula(0, 2);
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(editor, (QStringList{QString::number(nrserv), QString::number(pos), "20/03/2026", "Caldeiraria Beta"}));
    // Columns are joined by "/" and rows by a space. The step edited by hand has its new date and
    // the manual flag at 1; the other keeps 05/03 and 0.
    EXPECT_EQ(Linhas("SELECT to_char(data, 'DD/MM'), datasequenciamanual FROM cadseq WHERE auto IN (?, ?) "
                     "ORDER BY sequencia",
                     {s1, s2}),
              "06/03/1 05/03/0");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
}

} // namespace
