// The sheet editor's pages of dimensions, drawing revisions and deviations on the real server:
// the messages in their order, the duplicate revision, the revision applied to a browsed sheet
// with its change log, the notes' kinds and authors, deleting several, the next item number and
// a refused item.
#include "SuiteSheets.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/ModeloGradeEditavel.h"
#include "formkit/grade/GridOptions.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/RegistroMasterdata.h"
#include "sheets/ModuloProjeto.h"
#include "sheets/RegistroSheets.h"
#include "sheets/ficha/FrmFicha.h"
#include "sheets/ficha/ModeloLinhas.h"
#include "sheets/ficha/PaginasFicha.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

// Fixture of the tests below. SetUp leaves a user and parameters with which the editor accepts
// changes; a test that needs refusals calls SemDireito or Aprovado first, then opens the editor
// with Abre and reaches its pages through P. Changes are checked twice, in the grid through Coluna
// and in the tables through SQL.
class PaginasFichaTeste : public SuiteSheets {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the lines after it work on the database, the seeder and
        // the context.
        SuiteSheets::SetUp();
        // Several checks depend on these being empty: the change log is read without a sheet
        // filter, the first item number of a sheet is expected to be 1, and Aprovado inserts a
        // status with a fixed key.
        Esvazia("cadalt, cadaltdad, cadscript, cadfichadim, cadstatusorc");
        // The sheets made by Ficha belong to company 1. The row may already be there, hence the
        // conflict clause.
        Sql("INSERT INTO CadEmp (Codigo, EmpFan) VALUES (1, 'MATRIZ') ON CONFLICT (Codigo) DO NOTHING");
        Sql("INSERT INTO cadcli (codicli, nomecli, iscliente) VALUES (10, 'METAL FORTE', 1), (11, 'ACO BOM', 1)");
        semente->ParametrosTez({{"DesativaMP", 0}, {"TipoMargem", 0}, {"ValidaMargemMinOrc", 0}});
        ctx->ctx.IdUsuario = 3;
        // The name the tests expect as author of the revisions and notes saved on screen.
        ctx->ctx.NomeUsuario = "JOANA";
        ctx->ctx.LoginFabricante = true;
        ctx->ctx.BloqueiaAltProjAprov = false;
        // Drops the stored settings under this key, so that what the editor remembered in one test
        // does not reach the next.
        ConfiguracaoUsuario::Abre("VadrenkII")->remove("Orcamento");
    }
    // Inserts a sheet in revision 'A', the old value the change log test expects. The number is
    // used twice: Ficha(20, "D-20") stores nrorc 20 and the name 'PECA 20'. The drawing is pasted
    // between quotes, so it must hold no apostrophe.
    void Ficha(int nr, const char* desenho, int cliente = 10)
    {
        Sql(QStringLiteral("INSERT INTO cadficha (nrorc, cliente, desenho, denominacao, quant, data, frete, tipo,"
                           " empresa, revisao) VALUES (%1, %2, '%3', 'PECA %1', 1, '2026-03-04', '0', 1, 1, 'A')")
                .arg(nr)
                .arg(cliente)
                .arg(QLatin1String(desenho)));
    }
    // Puts the user in the group "Consulta" and turns off the login flag set by SetUp. Call it
    // before opening the editor. A later scene that wants only the project to block has to set the
    // flag again, as the group stays in the context.
    void SemDireito()
    {
        ctx->ctx.LoginFabricante = false;
        ctx->ctx.GrupoUsuario = semente->Grupo("Consulta", {testkit::Direito("MnAdiOrc").Alterar()});
    }
    // Ties the sheet to an approved project by three rows: the sheet to project 7, the project to
    // status 9, and the status to type 4. The keys are fixed, so a test calls it once.
    void Aprovado(int nr)
    {
        // SetUp switches this off, so a sheet of an approved project is not held back in the other
        // tests.
        ctx->ctx.BloqueiaAltProjAprov = true;
        Sql(QStringLiteral("INSERT INTO cadstatusorc (idcadstatusorc, des, tipo) VALUES (9, 'APROVADO', 4);"
                           " INSERT INTO cadprojeto (id_projeto, situacao) VALUES (7, 9);"
                           " INSERT INTO cadprojetoorc (id_projeto, nrorc, pai) VALUES (7, %1, 0)")
                .arg(nr));
    }
    // The editor on a sheet with its hidden page shown, as a user script shows it.
    TelaTeste Abre(int nr, int pagina)
    {
        // The number is left in the context before the form is built, which makes the editor open
        // on that sheet instead of one of its own choice.
        FrmFicha::DefineNrInicio(ctx->ctx, nr);
        auto t = TelaTeste::Abre(*ctx, "FrmFicha", {RegistraFormkit, RegistraMasterdata, RegistraSheets});
        t.Form<FrmFicha>().Abas()->setTabVisible(pagina, true);
        t.Form<FrmFicha>().Abas()->setCurrentIndex(pagina);
        return t;
    }
    // The pages belong to the open form, so the reference is good only while the screen object
    // lives.
    static PaginasFicha& P(TelaTeste& t) { return t.Form<FrmFicha>().Paginas(); }
    // Texts of one column from the top row down, so a single comparison checks the rows, their
    // values and their order. The cast is unchecked: the grid's model must be a ModeloLinhas. The
    // field name goes through UTF-8 because names such as "Revisão" carry accents.
    static QStringList Coluna(QTableView* grade, const char* campo)
    {
        auto* m = static_cast<ModeloLinhas*>(grade->model());
        QStringList r;
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, m->Coluna(QString::fromUtf8(campo))).data().toString();
        return r;
    }
};

// Three scenes, each in its own block so that one editor is gone before the next opens: the normal
// path on sheet 20, sheet 21 without a drawing, and a user without the right.
TEST_F(PaginasFichaTeste, RevisoesMensagensNaOrdemEGerar)
{
    Ficha(20, "D-20");
    Ficha(21, "");
    // Customer 11 has the same drawing text with revision Z. It must neither show in the list of
    // customer 10 nor count as a duplicate when customer 10 saves a Z.
    Sql("INSERT INTO caddesrev (cliente, desenho, revisao, criadapor, descritivo) VALUES"
        " (10, 'D-20', 'A', 'ANA', 'primeira'), (10, 'D-20', 'B', 'ANA', 'segunda'), (11, 'D-20', 'Z', 'ANA', "
        "'outro')");
    {
        auto t = Abre(20, FrmFicha::kAbaRevisoes);
        QTableView* grade = P(t).GradeRev();
        EXPECT_EQ(Coluna(grade, "Revisão"), (QStringList{"B", "A"})) << "this customer's drawing, newest first";
        EXPECT_TRUE(grade->isColumnHidden(0)) << "auto is hidden";
        EXPECT_EQ(grade->model()->headerData(2, Qt::Horizontal).toString(), "Criada Em");

        t.Clica("CmdGerarRev");
        // The expected text comes from the same numbering routine, so the test does not fix the
        // sequence of revisions. The check that it is not empty keeps two blank texts from passing
        // as equal.
        const QString proxima = ModuloProjeto::PegaRevisaoNova(*db, 10, "D-20");
        EXPECT_FALSE(proxima.isEmpty());
        EXPECT_EQ(t.Texto("TxtRev_1"), proxima);

        // The checks in their order: description, revision, then the duplicate.
        t.Digita("TxtRev_1", "");
        // Both boxes are empty here, yet just the description is reported: the save stops at its
        // first failed check.
        t.Clica("CmdSalvarRev");
        // Blanks alone count as an empty description.
        t.Digita("TxtRev_0", "  ");
        t.Clica("CmdSalvarRev");
        t.Digita("TxtRev_0", "terceira");
        t.Clica("CmdSalvarRev");
        // Taking the messages also clears them: three clicks give three texts here, and the next
        // check sees just the message of the duplicate.
        EXPECT_EQ(t.Mensagens(),
                  (QStringList{"O campo descritivo é obrigatório.", "O campo descritivo é obrigatório.",
                               "O campo Revisão é obrigatório."}));
        t.Digita("TxtRev_1", "B");
        t.Clica("CmdSalvarRev");
        EXPECT_EQ(t.Mensagens(), QStringList{"Já existe um cadastro para essa revisão."});
        // The focus goes back to the box that has to be corrected.
        EXPECT_EQ(t.Foco(), "TxtRev_1");
        t.Digita("TxtRev_1", "Z");
        t.Clica("CmdSalvarRev");
        EXPECT_EQ(t.Mensagens(), QStringList{}) << "the same text for another customer is accepted";
        EXPECT_EQ(Coluna(grade, "Revisão"), (QStringList{"Z", "B", "A"}));
        EXPECT_EQ(t.Texto("TxtRev_0"), "");
        EXPECT_EQ(t.Texto("TxtRev_1"), "");
        // The author is the context's user. The two date columns are compared with each other, so
        // the result does not depend on the day the test runs.
        EXPECT_EQ(Texto("SELECT criadapor || ':' || descritivo || ':' || (datacriacao = criadaem::date)::text"
                        " FROM caddesrev WHERE cliente = 10 AND revisao = 'Z'"),
                  "JOANA:terceira:true");
        EXPECT_EQ(Texto("SELECT revisao FROM cadficha WHERE nrorc = 20"), "A") << "not applied without the box";
    }
    {
        // A sheet without a drawing: customer 10 and the empty drawing, and "Gerar" does nothing.
        auto t = Abre(21, FrmFicha::kAbaRevisoes);
        EXPECT_EQ(P(t).GradeRev()->model()->rowCount(), 0);
        // With no drawing there is nothing to number, so the box stays empty and no message comes.
        t.Clica("CmdGerarRev");
        EXPECT_EQ(t.Texto("TxtRev_1"), "");
        t.Digita("TxtRev_0", "x");
        t.Digita("TxtRev_1", "C");
        t.Clica("CmdSalvarRev");
        // Description and revision are filled in, so the drawing is what remains to stop the save.
        EXPECT_EQ(t.Mensagens(), QStringList{"O campo Desenho é obrigatório."});
    }
    {
        SemDireito();
        auto t = Abre(20, FrmFicha::kAbaRevisoes);
        // The boxes are still empty, so a save that checked them before the right would complain
        // about the description instead.
        t.Clica("CmdGerarRev");
        t.Clica("CmdSalvarRev");
        EXPECT_EQ(t.Mensagens(), (QStringList{"Acesso negado.", "Acesso negado."})) << "before any other check";
    }
}

// The keys are given explicitly so that the record opened can be told from its neighbour. The test
// first has the grid's column set-up run again, then opens a row by double click.
TEST_F(PaginasFichaTeste, DuploCliqueAbreORegistroDaRevisao)
{
    Ficha(25, "D-25");
    Sql("INSERT INTO caddesrev (auto, cliente, desenho, revisao, criadapor, descritivo) VALUES"
        " (801, 10, 'D-25', 'A', 'ANA', 'primeira'), (802, 10, 'D-25', 'B', 'ANA', 'segunda')");
    auto t = Abre(25, FrmFicha::kAbaRevisoes);
    QTableView* grade = P(t).GradeRev();
    // The options control's column set-up keeps the key hidden.
    grade->setColumnHidden(0, false);
    t.Form<FrmFicha>().findChild<GridOptions*>("GridOptionsRev")->ConfiguraColunas();
    EXPECT_TRUE(grade->isColumnHidden(0));
    // Newest first puts B (802) in row 0 and A (801) in row 1, so 801 shows that the key comes
    // from the chosen row and not from the first. Column 1 is used as column 0 is hidden.
    grade->setCurrentIndex(grade->model()->index(1, 1));
    P(t).DbGridRev_DblClick();
    EXPECT_EQ(t.Mensagens(), QStringList{});
    // The record opens as a window of its own, so it is looked for among the application's
    // top-level widgets. Hidden ones are skipped, since a closed form may still exist.
    FormularioCadastro* registro = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "FrmCadDesRev" && w->isVisible())
            registro = dynamic_cast<FormularioCadastro*>(w);
    ASSERT_NE(registro, nullptr);
    EXPECT_EQ(registro->Cadastro().Codigo(), "801") << "the row's Auto";
    // Top-level windows outlive the editor, and one left open could be found by a later search.
    registro->close();
}

// The same save takes two paths. On a browsed sheet the revision is written and logged at once; on
// a sheet being edited it only goes into the revision box and waits there.
TEST_F(PaginasFichaTeste, AplicarNestaGravaAFichaNavegadaComOLog)
{
    Ficha(30, "D-30");
    auto t = Abre(30, FrmFicha::kAbaRevisoes);
    auto& cad = t.Form<FrmFicha>().Cadastro();
    ASSERT_EQ(cad.Modo(), ClsCadastro::Navegacao);
    t.Digita("TxtRev_0", "mudou o furo");
    t.Digita("TxtRev_1", "B");
    // Ticking this box makes the save change the sheet as well as add the revision.
    t.Clica("ChkRevAltera");
    t.Clica("CmdSalvarRev");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(cad.Modo(), ClsCadastro::Navegacao) << "saved at once";
    EXPECT_EQ(Texto("SELECT revisao FROM cadficha WHERE nrorc = 30"), "B");
    // Field, old and new value are joined into one text, so a second log entry for the revision
    // would show up too. 'A' is the revision Ficha gave the sheet.
    EXPECT_EQ(Texto("SELECT string_agg(campo || ':' || valant || '>' || valpos, ' ') FROM cadaltdad"
                    " WHERE campo ILIKE 'revisao'"),
              "Revisao:A>B");
    EXPECT_EQ(Conta("caddesrev", "revisao = 'B' AND desenho = 'D-30'"), 1);

    // While editing, the revision waits for the record's own save.
    t.Digita("Text_4", "OUTRA PECA");
    ASSERT_EQ(cad.Modo(), ClsCadastro::Edicao);
    t.Digita("TxtRev_0", "nova cota");
    t.Digita("TxtRev_1", "C");
    // The box is not clicked again after the first save, and the revision still reaches the
    // sheet's field.
    t.Clica("CmdSalvarRev");
    EXPECT_EQ(t.Texto("Text_34"), "C");
    EXPECT_EQ(cad.Modo(), ClsCadastro::Edicao);
    EXPECT_EQ(Texto("SELECT revisao FROM cadficha WHERE nrorc = 30"), "B");
}

// Follows two notes through insertion, a change of kind and deletion, with the messages expected
// at each stage.
TEST_F(PaginasFichaTeste, DesviosTiposAutoriaEExclusao)
{
    Ficha(40, "D-40");
    auto t = Abre(40, FrmFicha::kAbaDesvios);
    QTableView* grade = P(t).GradeDesv();
    EXPECT_EQ(grade->model()->rowCount(), 0);
    // Nothing is selected and no text is typed, so both actions end in a message.
    t.Tecla("DbGridDesv", Qt::Key_Delete);
    t.Clica("CmdSalvaDesv");
    EXPECT_EQ(t.Mensagens(),
              (QStringList{"Selecione o desvio ou exclusão que será excluído.", "Campo descritivo é obrigatório."}));

    t.Digita("TxtDesv", "rebarba aceita");
    t.Clica("CmdSalvaDesv");
    t.Clica("CmdNovoDesv");
    EXPECT_EQ(t.Texto("TxtDesv"), "");
    // The same text as before: a count of 2 can then only come from an insert, not from rewriting
    // the first note.
    t.Digita("TxtDesv", "rebarba aceita");
    t.Clica("OptTipoExc");
    t.Clica("CmdSalvaDesv");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Conta("caditemorc", "nrorc = 40 AND partxt1 = 'rebarba aceita'"), 2) << "after Novo a save inserts";
    // The first note was saved without choosing a kind, so "Desvio" is the one preselected.
    EXPECT_EQ(Coluna(grade, "Tipo"), (QStringList{"Desvio", "Exclusão"}));

    // Changing the kind of the first note keeps its author and time.
    Sql("UPDATE caditemorc SET criadopor = 'ANA', criadoem = '2025-01-02 03:04:05' WHERE tipo = 'DS'");
    // The author and time were changed by SQL behind the grid's back, so the list is read again
    // before a row is picked.
    P(t).AtualizaGridDesv();
    grade->setCurrentIndex(grade->model()->index(0, 1));
    EXPECT_EQ(t.Texto("TxtDesv"), "rebarba aceita");
    t.Clica("OptTipoExc");
    // The apostrophe shows that the text reaches the table as typed; pasted raw into a statement
    // it would end the literal early.
    t.Digita("TxtDesv", "rebarba 'leve'");
    t.Clica("CmdSalvaDesv");
    // Ordered by key, ANA's note comes first because it was inserted first. Its kind and text are
    // new while its author is the old one.
    EXPECT_EQ(Texto("SELECT string_agg(tipo || ':' || partxt1 || ':' || criadopor, ' ' ORDER BY auto)"
                    " FROM caditemorc WHERE nrorc = 40"),
              "EX:rebarba 'leve':ANA EX:rebarba aceita:JOANA");
    EXPECT_EQ(Texto("SELECT criadoem::text FROM caditemorc WHERE criadopor = 'ANA'"), "2025-01-02 03:04:05");

    // Both selected go with one question.
    grade->selectAll();
    // The answer is set before the key press, because the question opens while the key is being
    // handled.
    t.Responde("Deseja realmente excluir este(s) registro(s)?", R::Nao);
    t.Tecla("DbGridDesv", Qt::Key_Delete);
    EXPECT_EQ(Conta("caditemorc", "nrorc = 40"), 2);
    grade->selectAll();
    t.Responde("Deseja realmente excluir este(s) registro(s)?", R::Sim);
    t.Tecla("DbGridDesv", Qt::Key_Delete);
    EXPECT_EQ(Conta("caditemorc", "nrorc = 40"), 0);
    EXPECT_EQ(grade->model()->rowCount(), 0);
    // The two messages are the two questions, one for each Delete, although two rows were selected
    // each time.
    EXPECT_EQ(t.Mensagens().size(), 2);
}

// Both rounds try one insert and one delete on the same sheet, and the note 'um' must survive the
// first round for the second to use it.
TEST_F(PaginasFichaTeste, DesviosSemDireitoOuComProjetoAprovado)
{
    Ficha(41, "D-41");
    Sql("INSERT INTO caditemorc (nrorc, tipo, partxt1) VALUES (41, 'DS', 'um')");
    for (int rodada = 0; rodada < 2; ++rodada) {
        SCOPED_TRACE(rodada == 0 ? "no right" : "approved project");
        if (rodada == 0)
            SemDireito();
        else {
            // Undoes SemDireito's flag, so that what refuses in this round is the project and no
            // longer the right.
            ctx->ctx.LoginFabricante = true;
            Aprovado(41);
        }
        auto t = Abre(41, FrmFicha::kAbaDesvios);
        t.Digita("TxtDesv", "dois");
        t.Clica("CmdSalvaDesv");
        P(t).GradeDesv()->selectAll();
        t.Tecla("DbGridDesv", Qt::Key_Delete);
        const QString aprovado = "Você não tem permissão para alterar um projeto aprovado.";
        // Without the right, saving and deleting refuse with different texts; the approved project
        // gives the same text for both. No answer was prepared, so the delete is refused before
        // its question.
        EXPECT_EQ(t.Mensagens(),
                  rodada == 0 ? (QStringList{"Acesso negado.", "Você não tem permissão para modificar!"})
                              : (QStringList{aprovado, aprovado}));
        EXPECT_EQ(Texto("SELECT string_agg(partxt1, ' ') FROM caditemorc WHERE nrorc = 41"), "um");
    }
}

TEST_F(PaginasFichaTeste, DimensoesNumeraOItemEMantemALinhaRecusada)
{
    Ficha(50, "D-50");
    Ficha(51, "D-51");
    Sql("INSERT INTO cadfichadim (nrficha, item, especificacao) VALUES (51, 1, 'a'), (51, 2, 'b'), (51, 5, 'c')");
    struct Caso {
        int ficha;
        int esperado;
    };
    // The next item is the highest plus one: the empty sheet 50 starts at 1, and sheet 51 with
    // items 1, 2 and 5 goes on with 6, neither filling the gap at 3 nor counting rows to get 4.
    for (const Caso c : {Caso{50, 1}, Caso{51, 6}}) {
        SCOPED_TRACE(c.ficha);
        auto t = Abre(c.ficha, 9);
        QTableView* grade = P(t).GradeDim();
        auto* m = static_cast<ModeloGradeEditavel*>(grade->model());
        // The count of stored rows is also the index of the blank line: sheet 51 has rows 0 to 2
        // stored and row 3 blank.
        const int nova = m->LinhasGravadas();
        ASSERT_EQ(m->rowCount(), nova + 1) << "a blank line to type into";
        // Filling the description is enough to insert the row at once; the item is numbered on the
        // way.
        ASSERT_TRUE(m->setData(m->index(nova, 1), "diametro 10 +-0,1"));
        // The highest key is the row just inserted.
        EXPECT_EQ(Texto(QStringLiteral("SELECT item || ':' || especificacao FROM cadfichadim WHERE nrficha = %1"
                                       " ORDER BY auto DESC LIMIT 1")
                            .arg(c.ficha)),
                  QStringLiteral("%1:diametro 10 +-0,1").arg(c.esperado));
        // A typed item that is no number is refused; the row keeps its stored value.
        EXPECT_FALSE(m->setData(m->index(nova, 0), "x1"));
        EXPECT_EQ(t.Mensagens(), QStringList{"Informe um número em Item."});
        EXPECT_EQ(m->index(nova, 0).data().toString(), QString::number(c.esperado));
        // The refused text does not block the cell: a valid number is accepted next and stored at
        // once.
        ASSERT_TRUE(m->setData(m->index(nova, 0), "7"));
        EXPECT_EQ(Conta("cadfichadim", QStringLiteral("nrficha = %1 AND item = 7").arg(c.ficha)), 1);
    }
    {
        // Without the editor's modify right the list is only shown.
        SemDireito();
        auto t = Abre(51, 9);
        auto* m = static_cast<ModeloGradeEditavel*>(P(t).GradeDim()->model());
        // Items 1, 2, 5 and the 7 saved above make 4. A blank line would make 5, so none is
        // offered.
        EXPECT_EQ(m->rowCount(), 4);
        // Both are checked because the flag only keeps a view from opening an editor, while
        // setData can be called directly and has to refuse by itself.
        EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
        EXPECT_FALSE(m->setData(m->index(0, 1), "z"));
    }
    {
        // With the flag set again, the approved project alone is left to refuse the change.
        ctx->ctx.LoginFabricante = true;
        Aprovado(51);
        auto t = Abre(51, 9);
        auto* m = static_cast<ModeloGradeEditavel*>(P(t).GradeDim()->model());
        EXPECT_FALSE(m->setData(m->index(0, 1), "z"));
        EXPECT_EQ(t.Mensagens(), QStringList{"Você não tem permissão para alterar um projeto aprovado."});
        EXPECT_EQ(Texto("SELECT especificacao FROM cadfichadim WHERE nrficha = 51 AND item = 1"), "a");
    }
}

// Fills the three pages with plausible rows and takes a picture of each. It checks no values, so
// it is skipped when no picture folder is set.
TEST_F(PaginasFichaTeste, Paginas9a11NaTela)
{
    Ficha(60, "D-60");
    Sql("INSERT INTO caddesrev (cliente, desenho, revisao, criadapor, descritivo) VALUES"
        " (10, 'D-60', 'A', 'ANA', 'primeira emissão'), (10, 'D-60', 'B', 'JOANA', 'furo de 8 para 10 mm')");
    Sql("INSERT INTO caditemorc (nrorc, tipo, partxt1, criadopor, criadoem) VALUES"
        " (60, 'DS', 'rebarba leve aceita pelo cliente', 'ANA', '2026-03-05 10:00'),"
        " (60, 'EX', 'sem tratamento térmico', 'ANA', '2026-03-05 10:05')");
    Sql("INSERT INTO cadfichadim (nrficha, item, especificacao) VALUES (60, 1, 'diâmetro 10 +-0,1'),"
        " (60, 2, 'comprimento 120 +-0,5')");
    if (TelaTeste::PastaCaptura().isEmpty())
        GTEST_SKIP() << "pictures only with VK_CAPTURA";
    const std::pair<int, const char*> paginas[] = {{9, "FrmFicha_Dimensionais"},
                                                   {FrmFicha::kAbaRevisoes, "FrmFicha_Revisoes"},
                                                   {FrmFicha::kAbaDesvios, "FrmFicha_Desvios"}};
    for (const auto& [pagina, nome] : paginas) {
        auto t = Abre(60, pagina);
        t.Form().resize(1024, 720);
        // The layout must have settled first, as the scroll bars' maximum is read right after.
        QCoreApplication::processEvents();
        // The page sits at the bottom of the editor: scrolled down as the clerk would.
        for (QScrollArea* area : t.Form().findChildren<QScrollArea*>())
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        t.Captura(QLatin1String(nome), TelaTeste::Tamanho::Atual);
    }
}

} // namespace
