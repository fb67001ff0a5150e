// The technical-sheet editor on the real server: where it opens, the number a new sheet takes at
// once, cancelling an addition with its lines, the save's checks and corrections, the fields written
// by name and their change log, the approved-project guard, the minimum margin, deleting, the tab
// keys and a second workstation's change.
#include "SuiteSheets.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/ServicosFuncoes.h"
#include "formkit/sistema/FrmEscolheArq.h"
#include "masterdata/RegistroMasterdata.h"
#include "sheets/RegistroSheets.h"
#include "sheets/ServicosFicha.h"
#include "sheets/TelasContratadasSheets.h"
#include "sheets/ficha/FrmFicha.h"
#include "sheets/ficha/LinhasFicha.h"
#include "testkit/Concorrente.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

// Opens the real sheet editor through TelaTeste, works it by clicks, keys and queued answers, and
// checks both the controls and the stored rows. Responde and Informa queue the answer to a
// question or input box before the action that raises it. Mensagens returns the texts shown so far
// and empties the list, so a test must drain it before it expects an exact list. Parameters are
// set through semente, and services or hooks are registered just before the step that uses them.
// CmdAdicionar starts an addition when Modo is 0 and saves when it is 1 (adding) or 2 (editing).
class EditorFicha : public SuiteSheets {
protected:
    void SetUp() override
    {
        SuiteSheets::SetUp();
        // Empties the change log, hooks, sheet dimensions and project statuses, which tests count,
        // aggregate or insert with fixed numbers.
        Esvazia("cadalt, cadaltdad, cadscript, cadfichadim, cadstatusorc");
        // The company may already be there, and the conflict clause keeps the set-up repeatable.
        Sql("INSERT INTO CadEmp (Codigo, EmpFan) VALUES (1, 'MATRIZ') ON CONFLICT (Codigo) DO NOTHING");
        // Customer 10 carries a minimum margin of 30 and customer 11 none; the margin test depends
        // on the 30.
        Sql("INSERT INTO cadcli (codicli, nomecli, iscliente, margemminfichatecnica) VALUES (10, 'METAL FORTE', 1, 30),"
            " (11, 'ACO BOM', 1, NULL)");
        // The baseline is raw material enabled, margin type 0 and no minimum-margin check; tests
        // that need something else change it themselves.
        semente->ParametrosTez({{"DesativaMP", 0}, {"TipoMargem", 0}, {"ValidaMargemMinOrc", 0}});
        // These two are what a save writes as id_usu, criadopor and alteradopor.
        ctx->ctx.IdUsuario = 3;
        ctx->ctx.NomeUsuario = "JOANA";
        // Tests about user rights must switch this off before they assign a group, otherwise the
        // group's rights are not what is tested.
        ctx->ctx.LoginFabricante = true;
        // The remembered defaults of new sheets start empty.
        ConfiguracaoUsuario::Abre("VadrenkII")->remove("Orcamento");
    }
    TelaTeste Abre()
    {
        // The editor draws on screens of three modules, so all three registrations are passed. The
        // returned object owns the open editor: leaving its scope closes it, which some tests use
        // on purpose.
        return TelaTeste::Abre(*ctx, "FrmFicha", {RegistraFormkit, RegistraMasterdata, RegistraSheets});
    }
    static FrmFicha& Form(TelaTeste& t) { return t.Form<FrmFicha>(); }
    static ClsCadastro& Cad(TelaTeste& t) { return Form(t).Cadastro(); }
    // The drawing is placed straight between the quotes of the statement, so a caller with an
    // apostrophe must double it: "AB''12" is stored as AB'12. The number also appears in the
    // denomination, as in 'PECA 40'.
    void Ficha(int nr, const char* desenho, int cliente = 10)
    {
        Sql(QStringLiteral("INSERT INTO cadficha (nrorc, cliente, desenho, denominacao, quant, data, frete, tipo,"
                           " empresa) VALUES (%1, %2, '%3', 'PECA %1', 1, '2026-03-04', '0', 1, 1)")
                .arg(nr)
                .arg(cliente)
                .arg(QLatin1String(desenho)));
    }
    // Fills what a new sheet needs to be saved.
    static void Preenche(TelaTeste& t)
    {
        // Customer, drawing and denomination are the three fields whose absence makes the save
        // refuse.
        Form(t).CtrlLookup("CtrlCli")->setCodigo("10");
        Form(t).CtrlLookup("CtrlDesenho")->setDescricao("D-77");
        t.Digita("Text_4", "SUPORTE");
    }
};

TEST_F(EditorFicha, AbreNaUltimaOuNaPedida)
{
    // Sheet 9 is added second and has the higher number; with no number asked for, the editor
    // opens on it.
    Ficha(5, "D-5");
    Ficha(9, "D-9");
    {
        auto t = Abre();
        EXPECT_EQ(t.Form().windowTitle(), "Ficha Técnica");
        EXPECT_EQ(t.Texto("LblNr"), "000009");
        EXPECT_EQ(t.Texto("LblData"), "04/03/2026");
        EXPECT_EQ(Form(t).CtrlLookup("CtrlDesenho")->Descricao(), "D-9");
        EXPECT_EQ(t.Texto("CbTipo"), "Industrialização");
        QTabWidget* tabela = Form(t).Abas();
        EXPECT_EQ(tabela->objectName(), "Tabela");
        ASSERT_EQ(tabela->count(), 12);
        // Pages 8, 10 and 11 exist but stay hidden, so page indices used elsewhere count them too.
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(tabela->isTabVisible(i), i != 8 && i != 10 && i != 11) << i;
        t.Controle<QWidget>("CtrlSemafaro1");
    }
    // The number is kept on the context and read when the editor opens, so it has to be set
    // beforehand.
    FrmFicha::DefineNrInicio(ctx->ctx, 5);
    {
        auto t = Abre();
        EXPECT_EQ(t.Texto("LblNr"), "000005");
    }
    // The inner block has ended here, which closed the editor; a number left behind would steer
    // the next opening as well.
    EXPECT_EQ(FrmFicha::NrInicio(ctx->ctx), 0) << "closing the editor forgets the sheet asked for";
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{});
}

TEST_F(EditorFicha, AdicaoCanceladaApagaAsLinhasENaoDevolveONumero)
{
    auto t = Abre();
    t.Clica("CmdAdicionar");
    ASSERT_EQ(Cad(t).Modo(), 1);
    // The number is on the label before anything is saved, so lines can already be stored under
    // it.
    const int primeiro = t.Texto("LblNr").toInt();
    EXPECT_GT(primeiro, 0);
    // Lines stored under the reserved number before the first save.
    Sql(QStringLiteral("INSERT INTO caditemorc (nrorc, tipo, par7) VALUES (%1, 'PT', 5), (%1, 'MP', 7)").arg(primeiro));
    // Escape raises the question. With No the mode and both lines must be untouched; with Yes the
    // lines go and the mode returns to 0.
    t.Responde("Deseja realmente cancelar a adição desta ficha?", R::Nao);
    t.Tecla("Text_4", Qt::Key_Escape);
    EXPECT_EQ(Cad(t).Modo(), 1) << "No keeps adding";
    EXPECT_EQ(Conta("caditemorc", QStringLiteral("nrorc = %1").arg(primeiro)), 2);
    t.Responde("Deseja realmente cancelar a adição desta ficha?", R::Sim);
    t.Tecla("Text_4", Qt::Key_Escape);
    EXPECT_EQ(Cad(t).Modo(), 0);
    EXPECT_EQ(Conta("caditemorc", QStringLiteral("nrorc = %1").arg(primeiro)), 0);
    t.Clica("CmdAdicionar");
    // Starting again takes the next number: the cancelled one is not handed out a second time.
    EXPECT_EQ(t.Texto("LblNr").toInt(), primeiro + 1) << "the abandoned number stays used";
    EXPECT_EQ(t.Mensagens(),
              (QStringList{"Deseja realmente cancelar a adição desta ficha?",
                           "Deseja realmente cancelar a adição desta ficha?"}));
}

TEST_F(EditorFicha, GravaComAsCorrecoesEOsCamposPorNome)
{
    auto t = Abre();
    t.Clica("CmdAdicionar");
    const int nr = t.Texto("LblNr").toInt();
    // The checks in their order, first failure wins.
    t.Clica("CmdAdicionar");
    // Nothing is filled yet, so three checks could fail; one message shows that the save stops at
    // the first. Each following step fills just the field named and meets the next check.
    EXPECT_EQ(t.Mensagens(), QStringList{"É necessário Preencher o campo Desenho."});
    Form(t).CtrlLookup("CtrlDesenho")->setDescricao("D-77");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{"É necessário Preencher o campo Denominação."});
    t.Digita("Text_4", "SUPORTE");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{"É necessário preencher o campo Cliente."});
    Form(t).CtrlLookup("CtrlCli")->setCodigo("11");
    // Three unusable entries that the save corrects instead of refusing: quantity "abc" becomes 1,
    // negotiated value "x" becomes 0 and a type with nothing selected becomes 0.
    t.Digita("Text_27", "abc");
    t.Digita("Text_28", "x");
    t.Controle<QComboBox>("CbTipo").setCurrentIndex(-1);
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Cad(t).Modo(), 0);
    // alteradoem depends on the clock, so the query only asks whether it is filled, which
    // concat_ws prints as t.
    EXPECT_EQ(Texto(QStringLiteral("SELECT concat_ws('|', cliente, desenho, denominacao, quant, valorneg, tipo, frete,"
                                   " criadopor, id_usu, alteradopor, alteradoem IS NOT NULL, empresa)"
                                   " FROM cadficha WHERE nrorc = %1")
                        .arg(nr)),
              "11|D-77|SUPORTE|1|0|0|0|JOANA|3|JOANA|t|1");
    EXPECT_EQ(t.Texto("LblNr").toInt(), nr);

    // An edit of the fields written by name goes to the change log.
    Form(t).CtrlLookup("CtrlDesenho")->setDescricao("D-78");
    Form(t).Abas()->setCurrentIndex(5);
    t.Clica("OpDest_0");
    // No edit button is needed: changing a field of a shown sheet moves the editor to mode 2 by
    // itself.
    ASSERT_EQ(Cad(t).Modo(), 2);
    // A quantity of 0 is corrected as well; the stored value read below is 1.
    t.Digita("Text_27", "0");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT concat_ws('|', desenho, frete, quant) FROM cadficha WHERE nrorc = %1").arg(nr)),
        "D-78|-1|1");
    // Joining a null with || gives null, and string_agg would then skip the entry, so the coalesce
    // keeps entries whose old or new value is null. Only the two fields written by name are
    // filtered in, because the save may log others.
    EXPECT_EQ(Texto("SELECT string_agg(campo || ':' || coalesce(valant, '') || '>' || coalesce(valpos, ''), ' '"
                    " ORDER BY campo) FROM cadaltdad WHERE campo IN ('Desenho', 'Frete')"),
              "Desenho:D-77>D-78 Frete:0>-1");
}

TEST_F(EditorFicha, OutraEstacaoRecusaASalvaMasOCarimboDeLinhaNao)
{
    Ficha(20, "D-20");
    auto t = Abre();
    ASSERT_EQ(t.Texto("LblNr"), "000020");
    // The stamp the lines write is not the header's: the save goes through.
    Sql("UPDATE cadficha SET dataultatu = '2026-05-01', alteradopor = 'OUTRO' WHERE nrorc = 20");
    // The line stamp was changed behind the open editor, and this save must still pass; comparing
    // those two columns would refuse every save that follows a change of lines.
    t.Digita("Text_4", "NOVA DENOMINACAO");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT denominacao FROM cadficha WHERE nrorc = 20"), "NOVA DENOMINACAO");
    // Another workstation's change of the header is refused.
    t.Digita("Text_4", "MINHA");
    auto outro = AbreOutro();
    // Runs on a second connection after this editor has read the sheet. The row's denomination is
    // then no longer the one it read, which is what the save detects. ValorOuLanca turns a failed
    // statement into an exception, so the test cannot go on without the change.
    outro->ExecutaInstrucao("UPDATE cadficha SET denominacao = 'DELES' WHERE nrorc = 20").ValorOuLanca();
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(),
              QStringList{"Não é possível salvar esse registro devido ter sido alterado por outro usuário."});
    EXPECT_EQ(Texto("SELECT denominacao FROM cadficha WHERE nrorc = 20"), "DELES");
}

// Replaces the project window with one that is permanently open and has no root item selected. It
// records the calls it receives as text, so a test can check which were made, how often and with
// which numbers; nova and minima are public for tests to adjust.
class ProjetosAbertos : public ProjetosFicha {
public:
    bool JanelaAberta() override { return true; }
    bool NovaFicha() override { return nova; }
    qint32 ItemRaizSelecionado() override { return 0; }
    double MargemMinimaProjeto() override { return minima; }
    // Both numbers go into the record, "Add_Orc 12/0" for sheet 12 and item 0. Returning true
    // reports success to the editor.
    bool Add_Orc(qint32 NrOrc, qint32 IdProOrc) override
    {
        pedidos << QStringLiteral("Add_Orc %1/%2").arg(NrOrc).arg(IdProOrc);
        return true;
    }
    void MostraIguais() override { pedidos << QStringLiteral("MostraIguais"); }
    void AtualizaProjetoItem() override { pedidos << QStringLiteral("AtualizaProjetoItem"); }
    bool nova = true;
    double minima = 0;
    QStringList pedidos;
};

TEST_F(EditorFicha, MargemMinimaDoClienteOuDoProjeto)
{
    Ficha(30, "D-30");
    Sql("INSERT INTO cadprojeto (id_projeto, usarmargemminima, margemminima) VALUES (7, 1, 20), (8, 0, 50)");
    auto t = Abre();
    // Typing the denomination is what puts the sheet into editing, so the click that follows is a
    // save. The returned list holds just this save's messages, because the read also empties it.
    auto salva = [&](const char* denominacao) {
        t.Digita("Text_4", denominacao);
        t.Clica("CmdAdicionar");
        return t.Mensagens();
    };
    // Only with both settings.
    EXPECT_EQ(salva("A"), QStringList{});
    semente->ParametrosTez({{"ValidaMargemMinOrc", 1}, {"ValidaMargemValidaFicha", "1"}});
    // The sheet belongs to customer 10, whose minimum is 30.
    EXPECT_EQ(salva("B"), QStringList{"Margem minima permitida é de 30"});
    // A refused save leaves the sheet in editing. It is cancelled here and the messages are
    // drained, so that the next attempt starts from the stored sheet.
    t.Responde("Deseja realmente cancelar a edição desta ficha?", R::Sim);
    t.Tecla("Text_4", Qt::Key_Escape);
    t.Mensagens();
    // A project that holds the sheet and uses its minimum replaces the customer's.
    Sql("INSERT INTO cadprojetoorc (id_projeto, nrorc) VALUES (7, 30)");
    // Project 7 has usarmargemminima at 1 and a minimum of 20, which is used although the
    // customer's 30 is stricter.
    EXPECT_EQ(salva("C"), QStringList{"Margem minima permitida é de 20"});
    t.Responde("Deseja realmente cancelar a edição desta ficha?", R::Sim);
    t.Tecla("Text_4", Qt::Key_Escape);
    t.Mensagens();
    // Two projects holding it: the customer's again.
    Sql("INSERT INTO cadprojetoorc (id_projeto, nrorc) VALUES (8, 30)");
    // The message names 30 again, neither the 20 of project 7 nor the 50 of project 8: with two
    // projects no single one decides.
    EXPECT_EQ(salva("D"), QStringList{"Margem minima permitida é de 30"});
    t.Responde("Deseja realmente cancelar a edição desta ficha?", R::Sim);
    t.Tecla("Text_4", Qt::Key_Escape);
    t.Mensagens();

    // A new sheet in the open project window takes the project's minimum and goes into it.
    auto projetos = std::make_shared<ProjetosAbertos>();
    projetos->minima = 0.5;
    // Registered while the editor is open; the editor looks the service up when it needs it, so
    // reopening is not necessary.
    ctx->ctx.Servicos().Registra<ProjetosFicha>(projetos);
    Form(t).CtrlLookup("CtrlResp")->setCodigo("");
    t.Clica("CmdAdicionar");
    const int nr = t.Texto("LblNr").toInt();
    Preenche(t);
    // With the customer's minimum at 0, a message naming 0,5 can only come from the open project.
    Sql("UPDATE cadcli SET margemminfichatecnica = 0 WHERE codicli = 10");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{"Margem minima permitida é de 0,5"});
    // With the check off, the same pending sheet is saved without being filled in again.
    semente->ParametrosTez({{"ValidaMargemMinOrc", 0}});
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    // The record may also hold other calls, hence the filter. A single entry after one refused and
    // one accepted save shows that the refused one added nothing.
    EXPECT_EQ(projetos->pedidos.filter("Add_Orc"), QStringList{QStringLiteral("Add_Orc %1/0").arg(nr)})
        << "a new sheet goes into the open project once";
}

TEST_F(EditorFicha, ProjetoAprovadoBloqueiaASalva)
{
    Ficha(40, "D-40");
    // The project points to this status through situacao 90; the guard goes by the status, here of
    // tipo 4.
    Sql("INSERT INTO cadstatusorc (idcadstatusorc, des, tipo) VALUES (90, 'Aprovado', 4)");
    Sql("INSERT INTO cadprojeto (id_projeto, situacao) VALUES (3, 90)");
    Sql("INSERT INTO cadprojetoorc (id_projeto, nrorc) VALUES (3, 40)");
    ctx->ctx.BloqueiaAltProjAprov = true;
    auto t = Abre();
    t.Digita("Text_4", "OUTRA");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{"Você não tem permissão para alterar um projeto aprovado."});
    EXPECT_EQ(Texto("SELECT denominacao FROM cadficha WHERE nrorc = 40"), "PECA 40");
    // The refusal kept the typed text, so lifting the guard and clicking again saves "OUTRA"
    // without retyping.
    ctx->ctx.BloqueiaAltProjAprov = false;
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT denominacao FROM cadficha WHERE nrorc = 40"), "OUTRA");
    // Texto renders a null as "<nulo>", so this checks that the save filled the date, whatever its
    // value.
    EXPECT_FALSE(Texto("SELECT dtultalt FROM cadprojeto WHERE id_projeto = 3") == "<nulo>")
        << "the projects that hold the sheet are stamped";
}

TEST_F(EditorFicha, ExcluiComOProjetoDaAreaDeTransferencia)
{
    Ficha(50, "D-50");
    Ficha(52, "D-52");
    Sql("INSERT INTO caditemorc (nrorc, tipo, par7) VALUES (50, 'PT', 1), (52, 'PT', 1)");
    Sql("INSERT INTO cadfichadim (nrficha, item, especificacao) VALUES (50, 1, 'largura')");
    // Number 0 is the project not yet saved, while 6 is a stored one; deleting treats the two
    // differently.
    Sql("INSERT INTO cadprojeto (id_projeto) VALUES (0), (6)");
    // Item 51 has no sheet of its own in cadficha. It is there to show that all items of project 0
    // are removed, not just the one of the deleted sheet.
    Sql("INSERT INTO cadprojetoorc (id_projeto, nrorc) VALUES (0, 50), (0, 51), (6, 52)");
    FrmFicha::DefineNrInicio(ctx->ctx, 50);
    auto t = Abre();
    t.Responde("Deseja realmente Excluir esta Ficha?", R::Nao);
    t.Clica("CmdExcluir");
    // After No, both the sheet and the three project items must still exist, so the items may not
    // be removed before the question is answered.
    EXPECT_EQ(Conta("cadficha", "nrorc = 50"), 1);
    EXPECT_EQ(Conta("cadprojetoorc"), 3);
    t.Responde("Deseja realmente Excluir esta Ficha?", R::Sim);
    t.Clica("CmdExcluir");
    EXPECT_EQ(Conta("cadficha", "nrorc = 50"), 0);
    EXPECT_EQ(Conta("caditemorc", "nrorc = 50"), 0);
    EXPECT_EQ(Conta("cadfichadim", "nrficha = 50"), 0);
    EXPECT_EQ(Texto("SELECT string_agg(id_projeto || ':' || nrorc, ' ') FROM cadprojetoorc"), "6:52")
        << "every item of the unsaved project goes with the sheet";
    t.Mensagens();
    // A sheet of a saved project stays, with its item: the delete guard refuses it.
    Form(t).LocalizaOrc(52);
    ASSERT_EQ(t.Texto("LblNr"), "000052");
    t.Responde("Deseja realmente Excluir esta Ficha?", R::Sim);
    t.Clica("CmdExcluir");
    // The question still comes first and the refusal after the Yes; neither the sheet nor its line
    // is touched.
    EXPECT_EQ(t.Mensagens(),
              (QStringList{"Deseja realmente Excluir esta Ficha?", "Esta ficha tem projetos vinculados a ela."}));
    EXPECT_EQ(Conta("cadficha", "nrorc = 52"), 1);
    EXPECT_EQ(Conta("caditemorc", "nrorc = 52"), 1);
}

// The focus inside the named lookup.
bool FocoNoLookupDaFicha(TelaTeste& t, const char* lookup)
{
    // focusWidget is null when nothing in the form has had the focus. The lookup is made of inner
    // boxes, and one of those holds the focus, so the test is for an ancestor and not for the
    // lookup itself.
    QWidget* foco = t.Form().focusWidget();
    return foco && t.Controle<CtrlText>(lookup).isAncestorOf(foco);
}

// The top of a control of the margins page, in the frame's own coordinates.
int AlturaNasMargens(TelaTeste& t, const char* controle)
{
    t.Form<FrmFicha>().Abas()->setCurrentIndex(6);
    // Selecting the page only schedules its layout; without processing the events the position
    // read below could be stale.
    QApplication::processEvents();
    QWidget& w = t.Controle<QWidget>(controle);
    // Coordinates relative to the frame make heights from two different editors comparable,
    // wherever their windows stand.
    return w.mapTo(&t.Controle<QWidget>("FrmMargens"), QPoint()).y();
}

TEST_F(EditorFicha, TeclasDasAbasComEsemMateriaPrima)
{
    Ficha(60, "D-60");
    // Filled in the first editor and compared in the second, so it has to outlive the block.
    int alturaMP = 0;
    {
        auto t = Abre();
        if (!t.Mostra())
            GTEST_SKIP() << "the platform gives no focus";
        // F1 to F4 select the line page and put the focus in its lookup, ready to type a code.
        const char* const lookups[] = {"CtrlPosto", "CtrlMP", "CtrlTrat", "CtrlAgre"};
        for (int i = 0; i < 4; ++i) {
            // The codes of the function keys are consecutive in Qt, so F1 + i walks from F1 to F4
            // in step with the page index and the array of lookups.
            t.Tecla("Text_4", static_cast<Qt::Key>(Qt::Key_F1 + i));
            EXPECT_EQ(Form(t).Abas()->currentIndex(), i);
            EXPECT_TRUE(FocoNoLookupDaFicha(t, lookups[i])) << lookups[i] << " focus on " << qPrintable(t.Foco());
        }
        t.Tecla("Text_4", Qt::Key_F5);
        EXPECT_EQ(Form(t).Abas()->currentIndex(), 4) << "F5 also reloads, then selects the consumables";
        EXPECT_EQ(t.Texto("LblNr"), "000060");
        EXPECT_FALSE(t.Controle<QWidget>("LblPerMP").isHidden());
        EXPECT_EQ(t.Controle<CtrlText>("CtrlAgre").Rotulo, "Localizar");
        // The height of the raw-material row while it is shown; the service row must stand there
        // once it is hidden.
        alturaMP = AlturaNasMargens(t, "Text_37");
    }
    semente->ParametrosTez({{"DesativaMP", 1}});
    // The parameter was changed while no editor was open, and this new one is built with it.
    auto t = Abre();
    t.Mostra();
    EXPECT_FALSE(Form(t).Abas()->isTabVisible(1));
    EXPECT_EQ(Form(t).Abas()->tabText(3), "&Materiais(F4)");
    // F1 first, so that the current page is known to be 0; F2 must then leave it there instead of
    // moving to the hidden page 1.
    t.Tecla("Text_4", Qt::Key_F1);
    t.Tecla("Text_4", Qt::Key_F2);
    EXPECT_EQ(Form(t).Abas()->currentIndex(), 0) << "F2 does nothing";
    EXPECT_TRUE(FocoNoLookupDaFicha(t, "CtrlPosto"));
    t.Tecla("Text_4", Qt::Key_F4);
    EXPECT_EQ(Form(t).Abas()->currentIndex(), 3);
    EXPECT_TRUE(FocoNoLookupDaFicha(t, "CtrlAgre"));
    EXPECT_EQ(t.Mensagens(), QStringList{});
    // The aggregates become the materials; the raw-material row of the margins goes and the rows
    // below close up.
    EXPECT_EQ(t.Texto("LblLookup_AG"), "Materiais:");
    EXPECT_EQ(t.Texto("Label_LblVlrAgre"), "Materiais:");
    EXPECT_EQ(t.Texto("Label_Text_39"), "Materiais");
    EXPECT_EQ(t.Controle<CtrlText>("CtrlAgre").Rotulo, "Localizar Materiais");
    // All five controls of the row have to go; one left visible would overlap the row that moves
    // up.
    for (const char* n : {"LblVlrMP", "Text_37", "Text_13", "LblPerMP", "LblDifMP"})
        EXPECT_TRUE(t.Controle<QWidget>(n).isHidden()) << n;
    EXPECT_EQ(AlturaNasMargens(t, "Text_38"), alturaMP) << "the service row in the raw material's place";
}

// The hints of the files list and the freight frame of "Geral".
TEST_F(EditorFicha, DicasDosArquivosEFrete)
{
    Ficha(61, "D-61");
    auto t = Abre();
    EXPECT_EQ(t.Texto("LblInserirArquivo"), "F11 para Inserir Arquivo");
    EXPECT_EQ(t.Texto("LblVincularArquivos"), "F11 para Vincular Arquivos");
    EXPECT_EQ(t.Texto("FmFrete"), "Frete por Conta:");
    // Being inside the frame is what the title "Frete por Conta:" relies on to describe both
    // options.
    for (const char* n : {"OpDest_0", "OpDest_1"})
        EXPECT_TRUE(t.Controle<QWidget>("FmFrete").isAncestorOf(&t.Controle<QWidget>(n))) << n;
}

// The drawing lookup follows the customer chosen at once: its search lists that customer's
// products before it has ever had the focus.
TEST_F(EditorFicha, DesenhosDoClienteEscolhido)
{
    Ficha(62, "D-62", 10);
    auto t = Abre();
    ASSERT_EQ(t.Texto("LblNr"), "000062");
    CtrlText& desenho = t.Controle<CtrlText>("CtrlDesenho");
    // The SQL is read without entering the lookup, since a customer filter applied only on focus
    // would still show the previous customer at this point.
    EXPECT_TRUE(desenho.SqlEmUso().contains("p.cliente = 10")) << qPrintable(desenho.SqlEmUso());
    Form(t).CtrlLookup("CtrlCli")->setCodigo("11");
    EXPECT_TRUE(desenho.SqlEmUso().contains("p.cliente = 11")) << qPrintable(desenho.SqlEmUso());
    t.Mensagens();
}

TEST_F(EditorFicha, LocalizarEListar)
{
    Ficha(70, "D-70");
    Ficha(71, "D-71");
    auto t = Abre();
    // One click uses all three queued answers: "abc" is refused with a message, the number is
    // asked again, and "70" is then accepted.
    t.Informa("Digite o Número da Ficha a ser Localizada.", "abc");
    t.Responde("Número da ficha Inválido.", R::OK);
    t.Informa("Digite o Número da Ficha a ser Localizada.", "70");
    t.Clica("CmdLoc");
    EXPECT_EQ(t.Texto("LblNr"), "000070");
    // An empty answer ends the search without a message and the sheet shown stays.
    t.Informa("Digite o Número da Ficha a ser Localizada.", "");
    t.Clica("CmdLoc");
    EXPECT_EQ(t.Texto("LblNr"), "000070");
    t.Mensagens();
    t.Clica("CmdListar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    QWidget* lista = nullptr;
    // The list is a window of its own that the test did not open through TelaTeste, so it is found
    // by name among the top-level widgets. The visibility check passes over one that exists but is
    // closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "FrmFiltroOrc" && w->isVisible())
            lista = w;
    ASSERT_NE(lista, nullptr) << "the sheet list opens";
    EXPECT_EQ(lista->property("Modo").toInt(), 0);
    // Closed by hand; left open, it could be found by a later search of the top-level windows.
    lista->close();
}

// The cost and price panel: categories from the stored lines, prices from the indices, the margin
// against its target, the customer's material, the indices, the charges and the re-pricing.
TEST_F(EditorFicha, PainelDeCustosEPrecos)
{
    // With margin type 1 an index is a percentage of the selling price, so it goes into the
    // divisor together with the charges instead of multiplying the cost.
    semente->ParametrosTez({{"TipoMargem", 1}, {"ind01", 30}, {"ind02", 10}, {"MPCliZeraIcmsIpi", 0}});
    Ficha(80, "D-80");
    Sql("UPDATE cadficha SET comissao = 5 WHERE nrorc = 80");
    auto t = Abre();
    ASSERT_EQ(t.Texto("LblNr"), "000080");
    for (const char* n : {"LblVlrOper", "LblVlrMP", "LblVlrTrat", "LblVlrAgre", "LblVlrIn", "LblTot"})
        EXPECT_EQ(t.Texto(n), "0,00") << n;
    Sql("INSERT INTO caditemorc (nrorc, tipo, par7) VALUES (80, 'PT', 60), (80, 'MP', 40)");
    // The lines were inserted behind the editor's back; locating the same sheet again makes it
    // read them and recalculate.
    Form(t).LocalizaOrc(80);
    EXPECT_EQ(t.Texto("LblTot"), "100,00");
    // 5 % commission and 30 % index leave 1 - 0,05 - 0,30 = 0,65 of the price for the cost of 100.
    EXPECT_EQ(t.Texto("LblVen_0"), "R$   153,85") << "100 / 0,65";
    EXPECT_EQ(t.Texto("LblMar_0"), "30%");

    // The customer's material: no cost while ticked, the ICMS asked again each time.
    Sql("DELETE FROM cadest WHERE descricao = 'QA'");
    // The state has two rates, 12 and 18, so the value in the ICMS box tells which of them was
    // used.
    Sql("INSERT INTO cadest (descricao, icms, icmsinterno) VALUES ('QA', 12, 18)");
    Sql("UPDATE cadcli SET estacli = 'QA' WHERE codicli = 10");
    // Company and customer are now in the same state, so the internal rate of 18 applies when the
    // material is not the customer's.
    Sql("UPDATE cademp SET empest = 'QA', regtributario = 3 WHERE codigo = 1");
    t.Clica("ChkMPCli");
    EXPECT_EQ(t.Texto("LblVlrMP"), "0,00");
    // Only the 40 of raw material leaves the total of 100; the 60 of the PT line remains.
    EXPECT_EQ(t.Texto("LblTot"), "60,00");
    EXPECT_EQ(t.Texto("Text_8"), "0") << "same state, the customer's material";
    t.Clica("ChkMPCli");
    EXPECT_EQ(t.Texto("LblVlrMP"), "40,00");
    EXPECT_EQ(t.Texto("Text_8"), "18");
    EXPECT_EQ(Conta("caditemorc", "nrorc = 80 AND tipo = 'MP'"), 1) << "the lines stay";
    // With this parameter at 1, ticking sets both ICMS and IPI to 0. The IPI box is given a 5
    // first, so that its 0 is a visible change.
    semente->ParametrosTez({{"MPCliZeraIcmsIpi", 1}});
    t.Digita("Text_6", "5");
    t.Clica("ChkMPCli");
    EXPECT_EQ(t.Texto("Text_8") + "/" + t.Texto("Text_6"), "0/0");
    t.Clica("ChkMPCli");
    EXPECT_EQ(t.Texto("Text_8") + "/" + t.Texto("Text_6"), "0/0") << "unticking leaves them at 0";
    // Ticking put the sheet into editing. Cancelling restores the stored values before the next
    // part, and the single message shows that nothing above raised a box.
    t.Responde("Deseja realmente cancelar a edição desta ficha?", R::Sim);
    t.Tecla("Text_4", Qt::Key_Escape);
    EXPECT_EQ(t.Mensagens(), QStringList{"Deseja realmente cancelar a edição desta ficha?"});

    // A target of 20 with no charges: 125, blue; 130 green, 120 red.
    Sql("UPDATE cadficha SET comissao = 0 WHERE nrorc = 80");
    Form(t).LocalizaOrc(80);
    t.Digita("Text_1", "20");
    t.Clica("CmdAplicaMargem");
    // 100 / (1 - 0,20) = 125, so the margin obtained equals the target exactly and the label is
    // blue.
    EXPECT_EQ(t.Texto("Text_28"), "125,00");
    // A lambda, because the palette has to be read again after each change of value.
    const auto cor = [&] { return t.Controle<QLabel>("LblMargem").palette().color(QPalette::WindowText); };
    EXPECT_EQ(t.Texto("LblMargem"), "20");
    EXPECT_EQ(cor(), QColor(0, 0, 255));
    t.Digita("Text_28", "130");
    // At 130 the margin is 30 / 130, about 23 %, above the target of 20; at 120 it is 20 / 120,
    // about 17 %, below it.
    EXPECT_EQ(cor(), QColor(0, 128, 0));
    t.Digita("Text_28", "120");
    EXPECT_EQ(cor(), QColor(255, 0, 0));
    t.Captura("FrmFicha");
    // An input box answered "abc" changes nothing; a number is the commission.
    t.Informa("Informe a Comissão que deseja Aplicar.", "abc");
    // The label acts as a button: one click opens the input box, which takes the answer queued
    // just before.
    QTest::mouseClick(&t.Controle<QLabel>("LblComissao"), Qt::LeftButton);
    EXPECT_EQ(t.Texto("LblComissao"), "0");
    t.Informa("Informe a Comissão que deseja Aplicar.", "2,5");
    QTest::mouseClick(&t.Controle<QLabel>("LblComissao"), Qt::LeftButton);
    EXPECT_EQ(t.Texto("LblComissao"), "2,5");
    t.Mensagens();
    t.Responde("Deseja realmente cancelar a edição desta ficha?", R::Sim);
    t.Tecla("Text_4", Qt::Key_Escape);
    t.Mensagens();

    // Type 0 indices are factors.
    semente->ParametrosTez({{"TipoMargem", 0}, {"ind01", 1.35}});
    Form(t).TotalGeral();
    // For type 0 the index 1.35 multiplies the cost, and the label shows it as (1.35 - 1) x 100 =
    // 35 %.
    EXPECT_EQ(t.Texto("LblMar_0"), "35%");
}

// The boxes the editor reads by itself (the margin to apply, the quantity the standard routing
// takes, ICMS) read a typed text as the number boxes do: "1.5" is no number, never 15.
TEST_F(EditorFicha, CaixasLidasComoAsCaixasDeNumero)
{
    semente->ParametrosTez({{"TipoMargem", 1}, {"ind01", 30}, {"ind02", 10}, {"MPCliZeraIcmsIpi", 0}});
    Ficha(80, "D-80");
    Sql("UPDATE cadficha SET comissao = 0 WHERE nrorc = 80");
    Sql("INSERT INTO caditemorc (nrorc, tipo, par7) VALUES (80, 'PT', 60), (80, 'MP', 40)");
    auto t = Abre();
    ASSERT_EQ(t.Texto("LblNr"), "000080");
    struct Caso {
        const char* margem; // typed in "% Prog."
        const char* valor;  // the negotiated value it gives
    };
    // The cases share one editor and their order matters: the two refused texts must leave the
    // 125,00 of the first. Read as 15, "1.5" would give 100 / 0,85 = 117,65. The last case, 100 /
    // 0,875 = 114,29, shows that the button still works after the refusals.
    const Caso casos[] = {
        {"20", "125,00"},
        {"1.5", "125,00"}, // no number: nothing applied (the old reading made it 15 %)
        {"abc", "125,00"},
        {"12,5", "114,29"},
    };
    for (const Caso& c : casos) {
        t.Digita("Text_1", QString::fromLatin1(c.margem));
        t.Clica("CmdAplicaMargem");
        t.Mensagens();
        EXPECT_EQ(t.Texto("Text_28"), QString::fromLatin1(c.valor)) << c.margem;
    }
    // The ICMS label takes what the box holds as a number only.
    t.Digita("Text_8", "1.5");
    EXPECT_EQ(t.Texto("LblICMS"), "0");
    t.Digita("Text_8", "17,5");
    EXPECT_EQ(t.Texto("LblICMS"), "17,5");
    // Saved by its key with "1.5" still in a number box: refused with the box's message, the text
    // kept for the clerk to mend, never stored as 15 nor replaced by the box's default.
    t.Mensagens();
    // The casts to float8 drop trailing zeros, so the comparison is one of values and not of
    // numeric formatting.
    const QString gravado =
        "SELECT concat_ws('|', quant, valorneg::float8, margem::float8) FROM cadficha WHERE nrorc = 80";
    // Taken once before the attempts: none of the three refused saves may change the stored sheet,
    // and the earlier edits are not saved either.
    const QString antesDeTudo = Texto(gravado);
    for (const char* caixa : {"Text_27", "Text_28", "Text_1"}) {
        // The former text is put back at the end of each turn, so that the next refusal is caused
        // by its own box alone.
        const QString antes = t.Texto(caixa);
        t.Digita(caixa, "1.5");
        t.Clica("CmdAdicionar");
        EXPECT_EQ(t.Mensagens(), QStringList{"Valor Inválido!"}) << caixa;
        EXPECT_EQ(t.Texto(caixa), "1.5") << caixa;
        // The refusal moves the focus to the box at fault, which differs on each turn although the
        // message is the same.
        EXPECT_EQ(t.Foco(), caixa);
        EXPECT_EQ(Texto(gravado), antesDeTudo) << caixa;
        t.Digita(caixa, antes);
    }
    t.Mensagens();
    t.Responde("Deseja realmente cancelar a edição desta ficha?", R::Sim);
    t.Tecla("Text_4", Qt::Key_Escape);
    t.Mensagens();
    // A sheet number typed "7.1" is no number: the sheet 71 is not opened.
    Ficha(71, "D-71");
    // Sheet 71 was created just above, so a reading that ignores the point would find and open it.
    // The empty third answer ends the repeated question.
    t.Informa("Digite o Número da Ficha a ser Localizada.", "7.1");
    t.Responde("Número da ficha Inválido.", R::OK);
    t.Informa("Digite o Número da Ficha a ser Localizada.", "");
    t.Clica("CmdLoc");
    EXPECT_EQ(t.Texto("LblNr"), "000080");
    EXPECT_TRUE(t.Mensagens().contains("Número da ficha Inválido."));
}

TEST_F(EditorFicha, IndiceSoComODireitoDasOpcoes)
{
    // The first price shown follows from it: 90 / (1 - 0,10) = 100.
    semente->ParametrosTez({{"TipoMargem", 1}, {"ind02", 10}});
    Ficha(81, "D-81");
    Sql("INSERT INTO caditemorc (nrorc, tipo, par7) VALUES (81, 'PT', 90)");
    ctx->ctx.LoginFabricante = false;
    // The group may work on sheets but has no entry for the options, and changing an index is
    // governed by the latter.
    ctx->ctx.GrupoUsuario = semente->Grupo("Orcamentos", {testkit::Direito("MnAdiOrc")});
    auto t = Abre();
    EXPECT_EQ(t.Texto("LblVen_1"), "R$   100,00");
    // No answer is queued here, because the refusal has to come before the input box.
    QTest::mouseDClick(&t.Controle<QLabel>("LblMar_1"), Qt::LeftButton);
    EXPECT_EQ(t.Mensagens(), QStringList{"Você não tem permissão para modificar!"});
    EXPECT_EQ(Valor("SELECT ind02 FROM cadpartez LIMIT 1").toDouble(), 10);

    // The right is given to the same group while the editor is open and counts from the next
    // double click.
    semente->Direitos(ctx->ctx.GrupoUsuario, {testkit::Direito("MnOpcao")});
    t.Informa("Informe a margem que deseja Aplicar.", "abc");
    QTest::mouseDClick(&t.Controle<QLabel>("LblMar_1"), Qt::LeftButton);
    EXPECT_EQ(Valor("SELECT ind02 FROM cadpartez LIMIT 1").toDouble(), 10);
    t.Informa("Informe a margem que deseja Aplicar.", "25");
    QTest::mouseDClick(&t.Controle<QLabel>("LblMar_1"), Qt::LeftButton);
    EXPECT_EQ(Valor("SELECT ind02 FROM cadpartez LIMIT 1").toDouble(), 25);
    // 90 / (1 - 0,25) = 120, recalculated without locating the sheet again.
    EXPECT_EQ(t.Texto("LblVen_1"), "R$   120,00") << "the new index at once";
    // One entry only: neither the refused attempt nor the answer "abc" was logged.
    EXPECT_EQ(Texto("SELECT string_agg(campo || ':' || valant || '>' || valpos, ' ') FROM cadaltdad"), "ind02:10>25");
    t.Mensagens();
}

// Replaces the re-pricing service with one that first changes the lines and then, while falha is
// true, throws. A caller that does not wrap it in a transaction would leave the 999 behind, so the
// stored value tells whether the rollback took place.
class ProjetosQueFalham : public ProjetosScripts {
public:
    explicit ProjetosQueFalham(ContextoSistema& ctx) : m_ctx(ctx) {}
    void AtualizaFichasLista(const QVector<qint32>& Lista, bool Ficha) override
    {
        // value(0) yields 0 for an empty list instead of asserting, so a call without sheets would
        // be recorded as "0/..." and fail the comparison.
        chamadas << QStringLiteral("%1/%2").arg(Lista.value(0)).arg(Ficha);
        const QCursor* cursor = QGuiApplication::overrideCursor();
        // overrideCursor is null when no override is active, hence the check before its shape is
        // read.
        ampulheta << (cursor && cursor->shape() == Qt::WaitCursor);
        // The write comes before the throw on purpose: thrown first, there would be nothing to
        // roll back.
        m_ctx.DBPrincipal->ExecutaInstrucao("UPDATE caditemorc SET par7 = 999").ValorOuLanca();
        if (falha)
            throw ErroSistema(5, "falhou");
    }
    void AtualizaFatorLista(const QVector<qint32>&, bool) override {}
    bool falha = true;
    QStringList chamadas;
    QList<bool> ampulheta; // the hourglass shown, at each call

private:
    ContextoSistema& m_ctx;
};

TEST_F(EditorFicha, AtualizarValores)
{
    Ficha(82, "D-82");
    Sql("INSERT INTO caditemorc (nrorc, tipo, par7) VALUES (82, 'PT', 10)");
    auto t = Abre();
    t.Clica("CmdAtu");
    EXPECT_EQ(t.Mensagens(), QStringList{"Disponível quando o módulo Projetos for instalado."});
    auto projetos = std::make_shared<ProjetosQueFalham>(ctx->ctx);
    ctx->ctx.Servicos().Registra<ProjetosScripts>(projetos);
    // With the service registered the same button now asks first; without it the missing module
    // was reported and no question asked.
    t.Responde("Deseja Realmente Atualizar Valores?", R::Sim);
    t.Clica("CmdAtu");
    EXPECT_EQ(projetos->chamadas, QStringList{"82/1"});
    // The service had already written 999 when it threw, so the old 10 proves the rollback. The
    // next check makes sure that no transaction stays open afterwards.
    EXPECT_EQ(Valor("SELECT par7 FROM caditemorc WHERE nrorc = 82").toDouble(), 10) << "rolled back";
    EXPECT_FALSE(db->TransacaoAtiva());
    const QStringList textos = t.Mensagens();
    // The question and the error, nothing else.
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos[1].startsWith("Erro: 5 - falhou")) << qPrintable(textos[1]);
    projetos->falha = false;
    t.Responde("Deseja Realmente Atualizar Valores?", R::Sim);
    t.Clica("CmdAtu");
    EXPECT_EQ(Valor("SELECT par7 FROM caditemorc WHERE nrorc = 82").toDouble(), 999);
    EXPECT_EQ(t.Texto("LblVlrOper"), "999,00") << "the sheet is shown again";
    EXPECT_TRUE(t.Form().isEnabled());
    EXPECT_EQ(projetos->ampulheta, (QList<bool>{true, true})) << "the re-pricing under the hourglass";
    // The failed run counts here too: the override cursor has to be restored on the path through
    // the exception.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "and only while it runs";
}

} // namespace

// Hook 56 as a box of the Text array loses the focus (its answer keeps the focus there) and hook
// 58 as the drawing lookup loses it.
TEST_F(EditorFicha, ValidacaoDosTextosEDoDesenho)
{
    Ficha(30, "D-30");
    // Hook 56 receives the box as Campo, with the index of the array as its name, and answers
    // through Visivel: True keeps the focus. It does so for box 4 only, so box 5 serves as the
    // contrast. Hook 58 raises an error, which makes its run visible as a message.
    Sql("INSERT INTO cadscript (id_script, fonte) VALUES (56, 'If Campo.Name = \"4\" Then Campo.Visivel = True'),"
        " (58, 'Err.Raise 58')");
    auto t = Abre();
    if (!t.Mostra())
        GTEST_SKIP() << "the platform gives no focus";
    // Moves the focus as the Tab key would and lets the pending events run, so that the effect of
    // a hook is complete before the next check.
    auto foco = [&](const QString& nome) {
        t.Controle<QWidget>(nome).setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    };
    // The lookup must first have the focus in order to lose it; the step to Text_5 is what runs
    // hook 58.
    foco("CtrlDesenho");
    foco("Text_5");
    const QStringList m = t.Mensagens();
    ASSERT_EQ(m.size(), 1) << "hook 58 as the drawing lookup lost the focus";
    EXPECT_TRUE(m[0].startsWith("Erro: 58")) << qPrintable(m[0]);
    foco("Text_27");
    EXPECT_EQ(t.Foco(), "Text_27") << "hook 56 let Text(5) go";
    foco("Text_4");
    foco("Text_27");
    // The move to Text_27 was requested, but the answer of the hook brought the focus back.
    EXPECT_EQ(t.Foco(), "Text_4") << "hook 56 kept the focus in Text(4)";
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

// F8 opens the standard routings in sheet mode with the sheet's quantity and number; F11 links a
// drawing file only while browsing, with the modify right.
TEST_F(EditorFicha, TeclasF8EF11)
{
    Ficha(90, "D-90");
    Sql("UPDATE cadficha SET quant = 12 WHERE nrorc = 90");
    // Serves as the drawings folder and is deleted with everything in it when the test ends.
    QTemporaryDir pasta;
    semente->ParametrosTez({{"CaminhoDesenhos", QVariant(pasta.path())}, {"UsarDesenhoRevisao", 0}});
    {
        auto t = Abre();
        t.Mostra();
        t.Tecla("Text_4", Qt::Key_F8);
        EXPECT_EQ(t.Mensagens(), QStringList{"Disponível quando o módulo Ordens de Serviço for instalado."});
        // the chooser stands in, taking the arguments of its contract
        ctx->ctx.Formularios->Registra(QStringLiteral("FrmSeqPadrao"), [](ContextoSistema&) -> QWidget* {
            auto* d = new QDialog;
            d->setObjectName(QStringLiteral("FrmSeqPadrao"));
            return d;
        });
        QString recebido;
        RegistraTela<TelaRoteiroPadrao, QDialog>(
            ctx->ctx, QStringLiteral("FrmSeqPadrao"), [&recebido](QDialog&, const TelaRoteiroPadrao& a) {
                recebido = QStringLiteral("%1:%2:%3").arg(a.ModoFicha).arg(a.Qtd).arg(a.Codigo);
            });
        // The handler runs once the dialog is open and rejects it, so the key press that opened it
        // can return.
        auto escolha = TelaTeste::QuandoAbrir(*ctx, "FrmSeqPadrao", [&](TelaTeste& s) { s.Form<QDialog>().reject(); });
        t.Tecla("Text_4", Qt::Key_F8);
        EXPECT_EQ(escolha.Aberturas(), 1);
        // Sheet mode, quantity 12 and sheet 90, in the order the adapter joins them.
        EXPECT_EQ(recebido, "1:12:90");
        // A quantity that is no number opens nothing.
        t.Digita("Text_27", "abc");
        // The count staying at 1 is the check. The typed text also puts the sheet into editing,
        // the state that the F11 step below needs.
        t.Tecla("Text_4", Qt::Key_F8);
        EXPECT_EQ(escolha.Aberturas(), 1);
        // F11 while editing asks to save first; while browsing it links the chosen file.
        t.Tecla("Text_4", Qt::Key_F11);
        EXPECT_EQ(t.Mensagens(), QStringList{"Salve a Ficha Técnica para poder vincular um arquivo."});
        t.Responde("Deseja realmente cancelar a edição desta ficha?", R::Sim);
        t.Tecla("Text_4", Qt::Key_Escape);
        t.Mensagens();
        // Fills in what a user would choose and accepts; the editor reads these three fields after
        // the dialog closes.
        auto arquivo = TelaTeste::QuandoAbrir(*ctx, "FrmEscolheArq", [&](TelaTeste& e) {
            auto& d = e.Form<FrmEscolheArq>();
            d.ArquivoEscolhido = "corte.dxf";
            d.PastaEscolhida = "\\D90";
            d.DescricaoArquivo = "corte";
            d.accept();
        });
        t.Tecla("Text_4", Qt::Key_F11);
        EXPECT_EQ(arquivo.Aberturas(), 1);
        // Folder and file are stored joined by a backslash.
        EXPECT_EQ(Texto("SELECT string_agg(descricao || '=' || caminho, ' ') FROM caddesenho"),
                  "corte=\\D90\\corte.dxf");
        EXPECT_EQ(t.Controle<QTableView>("DBGrid6").model()->rowCount(), 1) << "the files list is reloaded";
        EXPECT_EQ(t.Mensagens(), QStringList{});
    }
    // Without the modify right both keys refuse.
    ctx->ctx.LoginFabricante = false;
    // The Alterar() mark withholds the modify right here, as the two refusals below show.
    ctx->ctx.GrupoUsuario = semente->Grupo("Consulta", {testkit::Direito("MnAdiOrc").Alterar()});
    auto t = Abre();
    t.Mostra();
    t.Tecla("Text_4", Qt::Key_F8);
    t.Tecla("Text_4", Qt::Key_F11);
    EXPECT_EQ(t.Mensagens(), QStringList(2, "Você não tem permissão para modificar!"));
}

// Duplicating through the form: the right, hook 66 stopping it, the question, the copy shown.
TEST_F(EditorFicha, DuplicaPeloFormulario)
{
    Ficha(95, "D-95");
    Sql("INSERT INTO caditemorc (nrorc, tipo, par1, par7) VALUES (95, 'PT', 'LASER', 10), (95, 'MP', 'CH3', 4)");
    // Hook 66 finds the sheet number in Resposta.Text and stops the copy by setting Visivel. Its
    // condition on the user's name lets the test switch it on and off by changing NomeUsuario
    // alone.
    Sql("INSERT INTO cadscript (id_script, fonte) VALUES (66, 'If Resposta.Text = \"95\" And Funcoes.NomeUsuario"
        " = \"PARA\" Then Resposta.Visivel = True')");
    ctx->ctx.NomeUsuario = "PARA";
    auto t = Abre();
    ASSERT_EQ(t.Texto("LblNr"), "000095");
    t.Clica("CmdDup");
    EXPECT_EQ(t.Mensagens(), QStringList{}) << "hook 66 stopped it before the question";
    ctx->ctx.NomeUsuario = "JOANA";
    t.Responde("Deseja Duplicar esta Ficha Técnica?", R::Nao);
    t.Clica("CmdDup");
    // Still one sheet: neither the stop by the hook nor the No created anything.
    EXPECT_EQ(Conta("cadficha"), 1);
    t.Responde("Deseja Duplicar esta Ficha Técnica?", R::Sim);
    t.Clica("CmdDup");
    const int copia = t.Texto("LblNr").toInt();
    EXPECT_NE(copia, 95) << "the editor shows the copy";
    // Both lines, PT and MP, were copied under the new number.
    EXPECT_EQ(Conta("caditemorc", QStringLiteral("nrorc = %1").arg(copia)), 2);
    // Two questions for three clicks, since the first click was stopped before asking.
    EXPECT_EQ(t.Mensagens(),
              (QStringList{"Deseja Duplicar esta Ficha Técnica?", "Deseja Duplicar esta Ficha Técnica?"}));
    ctx->ctx.LoginFabricante = false;
    // Inserir() withholds the right to add, which duplicating needs; the refusal comes in place of
    // the question.
    ctx->ctx.GrupoUsuario = semente->Grupo("SemInclusao", {testkit::Direito("MnAdiOrc").Inserir()});
    auto t2 = Abre();
    t2.Clica("CmdDup");
    EXPECT_EQ(t2.Mensagens(), QStringList{"Você não tem permissão para incluir!"});
}

// A new sheet: its payment terms' lookup, the last contact, the conditions of the open project's
// sheet, hook 55 with the main window; an inactive responsible is refused at the first save.
TEST_F(EditorFicha, NovaFichaDoProjetoAbertoEResponsavelInativo)
{
    // Existing terms with these codes are overwritten, because the test compares the description
    // '28/56'.
    Sql("INSERT INTO cadpra (codprazo, desprazo) VALUES (3, '30 DIAS'), (4, '28/56')"
        " ON CONFLICT (codprazo) DO UPDATE SET desprazo = excluded.desprazo");
    Sql("INSERT INTO cadfuntez (codigo, descricao, inativo) VALUES (1, 'ANA', 0), (2, 'BETO', 1)");
    Sql("INSERT INTO cadclicon (codcli, contato, numero) VALUES (11, 'RITA', '3333'), (11, 'LUIS', '4444')");
    Ficha(50, "D-50", 11);
    // Each field gets a value that a new sheet would not have by itself, so finding them on the
    // new sheet shows where they came from.
    Sql("UPDATE cadficha SET contato = 'LUIS', prazoentr = '20 DIAS', ipi = '5', frete = '-1', formapgto = 'BOLETO',"
        " validade = '10 DIAS', vendedor = 1, codprazo = 4, clasfiscal = NULL WHERE nrorc = 50");
    // The generated item number is returned because the project window has to name this very item
    // as its selected root.
    const int item =
        Valor("INSERT INTO cadprojetoorc (id_projeto, nrorc, pai) VALUES (7, 50, 0) RETURNING id_proorc").toInt();
    // The hook reads the title of the main window, so it works only when an object called
    // Principal is handed to it.
    Sql("INSERT INTO cadscript (id_script, fonte) VALUES (55, 'Text(9).Text = Principal.windowTitle')");
    ConfiguracaoUsuario::Grava("VadrenkII", "Orcamento", "UltContato", "RITA");
    // A plain widget named Principal is enough; it lives on the stack until the test ends, longer
    // than the editor.
    QWidget principal;
    principal.setObjectName(QStringLiteral("Principal"));
    principal.setWindowTitle(QStringLiteral("JANELA PRINCIPAL"));
    // Only the selected root item differs from the class it extends; it is a variable here so that
    // the test can change it later.
    struct Projetos : ProjetosAbertos {
        qint32 ItemRaizSelecionado() override { return raiz; }
        qint32 raiz = 0;
    };
    auto projetos = std::make_shared<Projetos>();
    projetos->raiz = item;
    ctx->ctx.Servicos().Registra<ProjetosFicha>(projetos);
    auto t = Abre();
    // The contact lookup was opened on the shown sheet: a new sheet takes the last contact, then
    // the project's sheet's conditions.
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Texto("Text_5"), "20 DIAS");
    EXPECT_EQ(t.Texto("Text_6"), "5");
    EXPECT_EQ(t.Texto("Text_7"), "BOLETO");
    EXPECT_EQ(Form(t).CtrlLookup("CtrlCli")->Codigo(), "11");
    // The contact kept from the last use is RITA; LUIS shows that the conditions of the project's
    // sheet are applied after it.
    EXPECT_EQ(Form(t).CtrlLookup("CtrlCon")->Descricao(), "LUIS");
    EXPECT_EQ(Form(t).CtrlLookup("CtrlResp")->Codigo(), "1");
    EXPECT_EQ(Form(t).CtrlLookup("CtrlPgto")->Codigo(), "4");
    EXPECT_EQ(Form(t).CtrlLookup("CtrlPgto")->Descricao(), "28/56") << "the payment terms are a lookup of CadPra";
    // A freight of -1 corresponds to the first option, OpDest_0.
    EXPECT_TRUE(t.Controle<QRadioButton>("OpDest_0").isChecked());
    EXPECT_EQ(t.Texto("Text_9"), "JANELA PRINCIPAL") << "hook 55 ran last, with the main window";
    // Without the project's item nothing is copied; the last contact stays.
    t.Responde("Deseja realmente cancelar a adição desta ficha?", R::Sim);
    t.Tecla("Text_4", Qt::Key_Escape);
    // No item has this number, so there is no sheet to copy from; the payment text stays empty and
    // the contact falls back to RITA.
    projetos->raiz = item + 100;
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Texto("Text_7"), "");
    EXPECT_EQ(Form(t).CtrlLookup("CtrlCon")->Descricao(), "RITA");
    // The inactive responsible.
    Preenche(t);
    // Preenche has filled the other required fields, so the inactive flag is the one thing left to
    // refuse.
    Form(t).CtrlLookup("CtrlResp")->setCodigo("2");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(),
              (QStringList{"Deseja realmente cancelar a adição desta ficha?",
                           "Não é permitido adicionar ficha técnica com usuário inativo."}));
    // The refusal keeps the addition open; changing the responsible to the active 1 is enough for
    // the next click to save.
    EXPECT_EQ(Cad(t).Modo(), 1);
    Form(t).CtrlLookup("CtrlResp")->setCodigo("1");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(Cad(t).Modo(), 0);
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

// The margin and charges of the panel from the labels: a double click on LblMargem, the other
// taxes and the additional; a target margin that the type 1 charges cannot reach gives 0.
TEST_F(EditorFicha, MargemEEncargosPelosRotulos)
{
    semente->ParametrosTez({{"TipoMargem", 1}});
    Ficha(85, "D-85");
    // With no commission, the ICMS of 18 is the only charge at the start and the divisors below
    // stay easy to follow.
    Sql("UPDATE cadficha SET comissao = 0, icms = '18' WHERE nrorc = 85");
    Sql("INSERT INTO caditemorc (nrorc, tipo, par7) VALUES (85, 'PT', 100)");
    auto t = Abre();
    ASSERT_EQ(t.Texto("LblTot"), "100,00");
    // Kept so that the answer "abc" can be compared with whatever was shown before it.
    const QString negociado = t.Texto("Text_28");
    t.Informa("Informe a margem que deseja Aplicar.", "abc");
    QTest::mouseDClick(&t.Controle<QLabel>("LblMargem"), Qt::LeftButton);
    EXPECT_EQ(t.Texto("Text_28"), negociado) << "abc changes nothing";
    t.Informa("Informe a margem que deseja Aplicar.", "32");
    QTest::mouseDClick(&t.Controle<QLabel>("LblMargem"), Qt::LeftButton);
    EXPECT_EQ(t.Texto("Text_28"), "200,00") << "100 / (1 - 0,18 - 0,32)";
    t.Informa("Informe o percentual de Outros Impostos que deseja Aplicar.", "2,5");
    // These labels answer to a single click, LblMargem above to a double one.
    QTest::mouseClick(&t.Controle<QLabel>("LblOutrosImpostos"), Qt::LeftButton);
    EXPECT_EQ(t.Texto("LblOutrosImpostos"), "2,5");
    t.Informa("Informe o valor que deseja Aplicar.", "1,5");
    QTest::mouseClick(&t.Controle<QLabel>("LblAd2"), Qt::LeftButton);
    EXPECT_EQ(t.Texto("LblAd2"), "1,5");
    // 18 % ICMS and a 90 % target reach 100 %: "#Erro", so the negotiated value becomes 0.
    t.Digita("Text_1", "90");
    t.Clica("CmdAplicaMargem");
    // 1 - 0,18 - 0,90 = -0,08: such a divisor gives no meaningful price, so 0,00 is shown instead
    // of a negative amount.
    EXPECT_EQ(t.Texto("Text_28"), "0,00");
    t.Mensagens();
}

// The header's reactions: silent while browsing; a new sheet's customer brings its margin (a typed
// one stays) and the ICMS of hook 32 or the registry; the drawing the customer lacks loses its
// product; hooks 33 and 34; the terms' surcharge; the contact's phone; the warning of another
// sheet of the same drawing and revision; the date only on installation 21.
TEST_F(EditorFicha, ReacoesDoCabecalho)
{
    Sql("UPDATE cadcli SET margempadraofichatecnica = 25 WHERE codicli = 10");
    Sql("INSERT INTO cadpra (codprazo, desprazo, perct) VALUES (3, '30 DIAS', 2.5)"
        " ON CONFLICT (codprazo) DO UPDATE SET perct = 2.5");
    Sql("INSERT INTO cadclicon (codcli, contato, numero) VALUES (11, 'RITA', '3333'), (11, 'LUIS', '4444')");
    Sql("INSERT INTO cadcli (codicli, nomecli, iscliente) VALUES (12, 'TERCEIRO', 1)");
    // Customers 10 and 12 both have a product of drawing D-1 revision B, and customer 11 has none.
    // Changing to 12 can therefore keep the drawing's product, while changing to 11 must clear it.
    Sql("INSERT INTO cadpro (codigo, descricao, ref, revisao, tipoproduto, cliente) VALUES"
        " ('P-D1', 'SUPORTE D1', 'D-1', 'B', 3, 10), ('P-D1S', 'SUPORTE D1', 'D-1', 'B', 11, 12)");
    Ficha(31, "D-1");
    Sql("UPDATE cadficha SET revisao = 'B' WHERE nrorc = 31");
    // Hook 32 gets the customer code as Campo.Name and gives the rate in Campo.Text: 12 for
    // customer 10, a text that is no number for the others. Hooks 33 and 34 append a letter at
    // each run, so the length of the box tells how often they ran.
    Sql("INSERT INTO cadscript (id_script, fonte) VALUES"
        " (32, 'If Campo.Name = \"10\" Then Campo.Text = \"12\" Else Campo.Text = \"x\"'),"
        " (33, 'Text(19).Text = Text(19).Text & \"c\"'), (34, 'Text(18).Text = Text(18).Text & \"e\"')");
    semente->ParametrosTez({{"AdMaisJurosF", 1}, {"ImpAdi", 1}});
    // The rate that remains when the hook gives no usable number.
    ConfiguracaoUsuario::Grava("VadrenkII", "Orcamento", "ICMS", "4");
    auto t = Abre();
    t.Mostra();
    ASSERT_EQ(t.Texto("LblNr"), "000031");
    EXPECT_EQ(t.Texto("Text_19") + t.Texto("Text_18"), "") << "showing a sheet runs no reaction";
    EXPECT_EQ(t.Texto("Text_8"), "") << "nor the ICMS rule";
    t.Clica("CmdAdicionar");
    ASSERT_EQ(Cad(t).Modo(), 1);
    Form(t).CtrlLookup("CtrlCli")->setCodigo("10");
    EXPECT_EQ(t.Texto("Text_1"), "25") << "the customer's default margin";
    EXPECT_EQ(t.Texto("Text_8"), "12") << "hook 32's ICMS";
    // The drawing lookup, entered again, lists the customer's products.
    CtrlText* desenho = Form(t).CtrlLookup("CtrlDesenho");
    // Called directly, as entering the lookup would do, so that its list is that of customer 10
    // when the code is set.
    Form(t).AddDesenho();
    desenho->setCodigo("P-D1");
    desenho->setDescricao("D-1");
    Form(t).CtrlLookup("CtrlCli")->setCodigo("12");
    EXPECT_EQ(desenho->Codigo(), "P-D1") << "the new customer has that drawing too";
    // Replaces the 25 that came from the customer, so the next customer change meets a margin the
    // user typed.
    t.Digita("Text_1", "40");
    Form(t).CtrlLookup("CtrlCli")->setCodigo("11");
    EXPECT_EQ(t.Texto("Text_1"), "40") << "a typed margin stays";
    EXPECT_EQ(t.Texto("Text_8"), "4") << "a non-numeric answer falls back to the registry";
    // Only the product code is cleared; the drawing text stays, since a sheet may name a drawing
    // that has no product.
    EXPECT_EQ(desenho->Codigo(), "") << "the new customer has no product of that drawing";
    EXPECT_EQ(desenho->Descricao(), "D-1");
    // A lower bound: the test asks that the hook ran again for later customers, not for an exact
    // count.
    EXPECT_GE(t.Texto("Text_19").size(), 2) << "hook 33 after each customer change";
    Form(t).CtrlLookup("CtrlEmp")->setCodigo("1");
    EXPECT_TRUE(t.Texto("Text_18").endsWith("e")) << "hook 34";
    Form(t).CtrlLookup("CtrlPgto")->setCodigo("3");
    // Two values are added, so either one alone, 1 or 2,5, would show that the other was left out.
    EXPECT_EQ(t.Texto("LblAd2"), "3,5") << "ImpAdi 1 + perct 2,5";
    Form(t).CtrlLookup("CtrlCon")->setCodigo("LUIS");
    EXPECT_EQ(t.Texto("Text_2"), "4444");
    // Another sheet of customer 10 has drawing D-1 revision B: the warning names it, and blocks nothing.
    Form(t).CtrlLookup("CtrlCli")->setCodigo("10");
    t.Mensagens();
    // The check runs as the revision box loses the focus, so the box is entered, filled and left
    // again.
    t.Controle<QLineEdit>("Text_34").setFocus();
    t.Digita("Text_34", "B");
    t.Controle<QLineEdit>("Text_4").setFocus();
    QApplication::processEvents();
    EXPECT_EQ(t.Mensagens(), QStringList{"Já Existe uma Ficha Técnica com este mesmo desenho e revisão. Nr.: 31"});
    // The date changes only on installation 21.
    QTest::mouseDClick(&t.Controle<QLabel>("LblData"), Qt::LeftButton);
    EXPECT_EQ(t.Mensagens(), QStringList{});
    semente->Parametros({{"Empresa", 21}});
    const QString hoje = t.Texto("LblData");
    // Two refused answers come first, a text and a day that does not exist; only the third may
    // change the label.
    for (const char* resposta : {"abc", "31/02/2024", "15/03/2026"}) {
        t.Informa("Informe a nova data para a ficha tecnica.", resposta);
        QTest::mouseDClick(&t.Controle<QLabel>("LblData"), Qt::LeftButton);
    }
    EXPECT_EQ(t.Texto("LblData"), "15/03/2026") << "only a date replaces " << hoje.toStdString();
    t.Mensagens();
    // The shown sheet itself never warns; browsing, the date stays.
    t.Responde("Deseja realmente cancelar a adição desta ficha?", R::Sim);
    t.Tecla("Text_4", Qt::Key_Escape);
    ASSERT_EQ(t.Texto("LblNr"), "000031");
    // Installation 21 is still set, so here it is browsing alone that keeps the date from being
    // asked.
    QTest::mouseDClick(&t.Controle<QLabel>("LblData"), Qt::LeftButton);
    t.Digita("Text_4", "OUTRA");
    t.Controle<QLineEdit>("Text_34").setFocus();
    t.Controle<QLineEdit>("Text_4").setFocus();
    QApplication::processEvents();
    // Sheet 31 is itself the one with drawing D-1 and revision B; without excluding it, each pass
    // through the revision box would warn about the sheet being edited.
    EXPECT_EQ(t.Mensagens(), QStringList{"Deseja realmente cancelar a adição desta ficha?"});
}

// F12 shows the customer's notes; the tab "RNCs" lists the requests in situation 2 of the same
// customer, drawing and revision (an empty revision matching a null one), newest first, and a
// double click opens one where the quality module is installed.
TEST_F(EditorFicha, ObservacoesDoClienteENaoConformidades)
{
    Sql("UPDATE cadcli SET observacao = 'PAGA EM DIA', serasa = 'SEM RESTRICAO' WHERE codicli = 10");
    Ficha(40, "AB''12");
    Sql("INSERT INTO cados (nrserv, cliente) VALUES (9500, 10), (9501, 11)");
    // Builds a position with its drawing and one operation, and returns the number of the
    // operation, which the requests refer to. The revision is placed unquoted into the statement,
    // so the caller chooses between NULL, an empty text and 'B'.
    const auto posicao = [&](int os, const char* revisao) {
        const int pos = Valor(QStringLiteral("INSERT INTO cadpos (nrserv, bruta, revisao) VALUES (%1, 'AB''12', %2)"
                                             " RETURNING auto")
                                  .arg(os)
                                  .arg(QLatin1String(revisao)))
                            .toInt();
        return Valor(QStringLiteral("INSERT INTO cadseq (posicao) VALUES (%1) RETURNING auto").arg(pos)).toInt();
    };
    const int nula = posicao(9500, "NULL"), vazia = posicao(9500, "''"), outraRev = posicao(9500, "'B'"),
              outroCli = posicao(9501, "NULL");
    Sql("INSERT INTO cadclarnc (auto, descricao) VALUES (1, 'DIMENSIONAL') ON CONFLICT DO NOTHING");
    // Five requests of which two qualify: ABERTA is in situation 1, REV B has another revision and
    // OUTRO belongs to customer 11. REBARBA has no class and must still be listed, so a missing
    // class may not drop the row.
    Sql(QStringLiteral("INSERT INTO cadsolrnc (programa, situacao, autoclarnc, problema) VALUES (%1, 2, 1, 'FURO'),"
                       " (%2, 2, NULL, 'REBARBA'), (%2, 1, 1, 'ABERTA'), (%3, 2, 1, 'REV B'), (%4, 2, 1, 'OUTRO')")
            .arg(nula)
            .arg(vazia)
            .arg(outraRev)
            .arg(outroCli));
    auto t = Abre();
    t.Mostra();
    ASSERT_EQ(t.Texto("LblNr"), "000040");
    t.Tecla("Text_4", Qt::Key_F12);
    const auto caixas = t.Caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].texto, "Obs: PAGA EM DIA\nSerasa: SEM RESTRICAO");
    EXPECT_EQ(caixas[0].titulo, "Observação do Cliente");
    QTableView& g = t.Controle<QTableView>("DBGridRNC");
    // Nothing is read for this tab when the sheet opens; the query runs on its selection.
    EXPECT_EQ(g.model()->rowCount(), 0) << "loaded when its tab is selected";
    Form(t).Abas()->setCurrentWidget(Form(t).Pagina("TabRNC"));
    ASSERT_EQ(g.model()->rowCount(), 2);
    QStringList problemas;
    // Column 6 holds the problem text. REBARBA was inserted after FURO and comes first.
    for (int i = 0; i < 2; ++i)
        problemas << g.model()->index(i, 6).data().toString();
    EXPECT_EQ(problemas, (QStringList{"REBARBA", "FURO"})) << "newest first";
    EXPECT_EQ(g.model()->headerData(0, Qt::Horizontal).toString(), "Solicitação");
    EXPECT_EQ(g.model()->headerData(8, Qt::Horizontal).toString(), "Ação Corretiva");
    EXPECT_EQ(g.model()->headerData(10, Qt::Horizontal).toString(), "Gerada");
    // The handler opens the current row, so one has to be chosen before it is called directly.
    g.setCurrentIndex(g.model()->index(0, 0));
    Form(t).Linhas().DBGridRNC_DblClick();
    EXPECT_EQ(t.Mensagens(), QStringList{"Disponível quando o módulo Manutenção e Qualidade for instalado."});
    struct Rnc : SolicitacaoRNCFicha {
        void CarregaSolicitacao(const QVariant& Solicitacao) override { aberta = Solicitacao.toInt(); }
        int aberta = 0;
    };
    auto rnc = std::make_shared<Rnc>();
    ctx->ctx.Servicos().Registra<SolicitacaoRNCFicha>(rnc);
    Form(t).Linhas().DBGridRNC_DblClick();
    // The first column holds the request number, which is what the module receives.
    EXPECT_EQ(rnc->aberta, g.model()->index(0, 0).data().toInt());
    // A customer code that names no customer shows no notes.
    Sql("UPDATE cadficha SET cliente = NULL WHERE nrorc = 40");
    // The customer is removed from the stored sheet and the sheet read again, so F12 finds nobody
    // to show.
    Form(t).LocalizaOrc(40);
    t.Tecla("Text_4", Qt::Key_F12);
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

// The four actions on the sheet shown: a project from it (the right, hook 46, the question even for
// a project numbered 0), the CAM export and import with each module's message when it is missing,
// and all four off while the sheet is edited.
TEST_F(EditorFicha, AcoesProjetoExportacaoEImportacao)
{
    Ficha(90, "AB''12");
    Sql("INSERT INTO caditemorc (nrorc, tipo, par1, par6, par7) VALUES (90, 'PT', 'LASER', 10, 20)");
    Sql("INSERT INTO cadscript (id_script, fonte) VALUES (46, 'If Funcoes.NomeUsuario = \"PARA\" Then"
        " Resposta.Visivel = True')");
    // Set before the editor opens, because it decides whether the two CAM buttons are shown.
    ctx->ctx.SoftwareCAMAtivo = 1;
    auto t = Abre();
    ASSERT_EQ(t.Texto("LblNr"), "000090");

    // "Gerar Projeto".
    t.Clica("CmdPrint");
    EXPECT_EQ(t.Mensagens(), QStringList{"Disponível quando o módulo Projetos for instalado."});
    struct Projetos : ProjetoViaFicha {
        void CriaProjetoViaOrc(qint32 NrOrc, const QString& Descricao) override
        {
            chamadas << QStringLiteral("%1:%2").arg(NrOrc).arg(Descricao);
        }
        QStringList chamadas;
    };
    auto projetos = std::make_shared<Projetos>();
    ctx->ctx.Servicos().Registra<ProjetoViaFicha>(projetos);
    ctx->ctx.NomeUsuario = "PARA";
    t.Clica("CmdPrint");
    EXPECT_EQ(t.Mensagens(), QStringList{}) << "hook 46 stopped it";
    // An empty record proves that the hook stopped the action itself and not just the messages.
    EXPECT_EQ(projetos->chamadas, QStringList{});
    ctx->ctx.NomeUsuario = "JOANA";
    t.Clica("CmdPrint");
    EXPECT_EQ(t.Mensagens(), QStringList{}) << "a sheet in no project asks nothing";
    // The customer's name is passed as the description of the new project.
    EXPECT_EQ(projetos->chamadas, QStringList{"90:METAL FORTE"});
    Sql("INSERT INTO cadprojeto (id_projeto) VALUES (0); INSERT INTO cadprojetoorc (id_projeto, nrorc, pai)"
        " VALUES (0, 90, 0)");
    const QString pergunta =
        "Já existem projetos com essa ficha técnica, deseja realmente gerar outro projeto para essa ficha?";
    t.Responde(pergunta, R::Nao);
    t.Clica("CmdPrint");
    t.Responde(pergunta, R::Sim);
    t.Clica("CmdPrint");
    // Any project counts, even the unsaved number 0, so a test for a number above 0 would miss it.
    EXPECT_EQ(t.Mensagens(), (QStringList{pergunta, pergunta})) << "project 0 holds it too";
    // One call from before the sheet was in a project and one after the Yes; the No added none.
    EXPECT_EQ(projetos->chamadas.size(), 2);

    // Export.
    t.Clica("CmdExporta");
    EXPECT_EQ(t.Mensagens(), QStringList{"Disponível quando o módulo Integração CAM for instalado."});
    struct Exportacao : CAMScripts {
        // The returned ok decides between the success and the failure message, so a test changes
        // it between clicks.
        bool ExportaCAM(qint32 Codigo, bool Posicao, bool QuantidadeProjeto) override
        {
            chamadas << QStringLiteral("%1:%2:%3").arg(Codigo).arg(Posicao).arg(QuantidadeProjeto);
            return ok;
        }
        bool ok = true;
        QStringList chamadas;
    };
    auto exportacao = std::make_shared<Exportacao>();
    ctx->ctx.Servicos().Registra<CAMScripts>(exportacao);
    t.Responde("Deseja Exportar esta Ficha?", R::Nao);
    t.Clica("CmdExporta");
    EXPECT_EQ(exportacao->chamadas, QStringList{}) << "cancelled: nothing sent";
    t.Responde("Deseja Exportar esta Ficha?", R::Sim);
    t.Clica("CmdExporta");
    exportacao->ok = false;
    t.Responde("Deseja Exportar esta Ficha?", R::Sim);
    t.Clica("CmdExporta");
    EXPECT_EQ(exportacao->chamadas, (QStringList{"90:0:0", "90:0:0"}));
    const auto caixas = t.Caixas();
    // The boxes in order are the refused question, the question and success, then the question and
    // failure; hence the indices 2 and 4.
    ASSERT_EQ(caixas.size(), 5);
    EXPECT_EQ(caixas[2].texto, "Ficha Técnica Exportada com Sucesso!");
    EXPECT_EQ(caixas[2].icone, Dialogos::Icone::Exclamacao);
    EXPECT_EQ(caixas[4].texto, "Não foi possível Exportar a Ficha Técnica.");
    EXPECT_EQ(Texto("SELECT concat_ws(':', denominacao, quant) FROM cadficha WHERE nrorc = 90"), "PECA 90:1");

    // Import: the two refusals before any question, then the CAM values and the re-pricing in one
    // transaction.
    t.Clica("CmdImporta");
    EXPECT_EQ(t.Mensagens(), QStringList{"Disponível quando o módulo Integração CAM for instalado."});
    // Writes par6 through the same main connection as the editor, so the change falls inside the
    // editor's open transaction and can be rolled back with it.
    struct Importacao : ImportacaoCAMFicha {
        explicit Importacao(ContextoSistema& ctx) : m_ctx(ctx) {}
        void ImportaCAM(const QString& Desenho, qint32 NrOrc) override
        {
            chamadas << QStringLiteral("%1:%2").arg(Desenho).arg(NrOrc);
            m_ctx.DBPrincipal
                ->ExecutaInstrucao("UPDATE caditemorc SET par6 = 33 WHERE tipo = 'PT' AND nrorc = ?", {NrOrc})
                .ValorOuLanca();
        }
        QStringList chamadas;
        ContextoSistema& m_ctx;
    };
    auto importacao = std::make_shared<Importacao>(ctx->ctx);
    ctx->ctx.Servicos().Registra<ImportacaoCAMFicha>(importacao);
    t.Clica("CmdImporta");
    // The import also needs the re-pricing, so its absence is reported before the question and
    // before any CAM value is written.
    EXPECT_EQ(t.Mensagens(), QStringList{"Disponível quando o módulo Projetos for instalado."});
    auto precos = std::make_shared<ProjetosQueFalham>(ctx->ctx);
    ctx->ctx.Servicos().Registra<ProjetosScripts>(precos);
    t.Responde("Deseja Realmente Importar?", R::Nao);
    t.Clica("CmdImporta");
    EXPECT_EQ(importacao->chamadas, QStringList{});
    t.Responde("Deseja Realmente Importar?", R::Sim);
    t.Clica("CmdImporta");
    // One apostrophe: the module receives the drawing as stored, not in the doubled form used in
    // the SQL.
    EXPECT_EQ(importacao->chamadas, QStringList{"AB'12:90"});
    EXPECT_EQ(precos->chamadas, QStringList{"90/1"});
    // Both values are the original ones, 10 and 20, although the import had already written 33 and
    // the re-pricing 999.
    EXPECT_EQ(Texto("SELECT concat_ws(':', par6, par7) FROM caditemorc WHERE nrorc = 90"), "10:20")
        << "the failed re-pricing takes the CAM values back";
    EXPECT_FALSE(db->TransacaoAtiva());
    QStringList textos = t.Mensagens();
    // The question answered No, the one answered Yes, and the error.
    ASSERT_EQ(textos.size(), 3);
    EXPECT_TRUE(textos[2].startsWith("Erro: 5 - falhou")) << qPrintable(textos[2]);
    precos->falha = false;
    t.Responde("Deseja Realmente Importar?", R::Sim);
    t.Clica("CmdImporta");
    // The same steps without the failure keep both changes, 33 from the import and 999 from the
    // re-pricing.
    EXPECT_EQ(Texto("SELECT concat_ws(':', par6, par7) FROM caditemorc WHERE nrorc = 90"), "33:999");
    EXPECT_EQ(t.Texto("LblVlrOper"), "999,00") << "the lists and the panel reloaded";
    t.Mensagens();
    // While editing, or without a drawing, nothing is asked.
    Sql("UPDATE cadficha SET desenho = NULL WHERE nrorc = 90");
    Form(t).LocalizaOrc(90);
    t.Clica("CmdImporta");
    EXPECT_EQ(t.Mensagens(), QStringList{"É necessário preencher o campo Desenho."});
    t.Digita("Text_4", "OUTRA");
    ASSERT_EQ(Cad(t).Modo(), 2);
    for (const char* b : {"CmdPrint", "CmdImprimir", "CmdExporta", "CmdImporta"})
        EXPECT_FALSE(t.Controle<QPushButton>(b).isEnabled()) << b;
    // The button is disabled and a click would not reach the handler, so it is called directly to
    // show that it also checks the mode itself.
    Form(t).CmdImporta_Click();
    EXPECT_EQ(t.Mensagens(), QStringList{"Salve a Ficha antes de Importar."});
    EXPECT_EQ(importacao->chamadas.size(), 2);
    t.Responde("Deseja realmente cancelar a edição desta ficha?", R::Sim);
    t.Tecla("Text_4", Qt::Key_Escape);
    t.Mensagens();

    // No right to add projects; without a CAM program the CAM pair is hidden.
    ctx->ctx.LoginFabricante = false;
    // Inserir() on MnuProjetos withholds the right to add projects; the count below stays at 2, so
    // the service was not called.
    ctx->ctx.GrupoUsuario = semente->Grupo("SemProjetos", {testkit::Direito("MnuProjetos").Inserir()});
    ctx->ctx.SoftwareCAMAtivo = 0;
    auto t2 = Abre();
    t2.Clica("CmdPrint");
    EXPECT_EQ(t2.Mensagens(), QStringList{"Você não tem permissão para adicionar!"});
    EXPECT_EQ(projetos->chamadas.size(), 2);
    EXPECT_TRUE(t2.Controle<QPushButton>("CmdExporta").isHidden());
    EXPECT_TRUE(t2.Controle<QPushButton>("CmdImporta").isHidden());
}

// The projects that hold the sheet, highest number first, with the marker of the sheet's root item in
// the highest project; the drawing files of the customer's drawing (and revision), each once, newest
// first; a drawing with an apostrophe.
TEST_F(EditorFicha, ProjetosEArquivosVinculados)
{
    Ficha(60, "AB''12");
    Ficha(61, "AB''12");
    Ficha(62, "D-62");
    Sql("UPDATE cadficha SET revisao = 'B' WHERE nrorc = 60");
    Sql("INSERT INTO cadprojeto (id_projeto, descricao) VALUES (1, 'UM'), (3, 'TRES'), (5, 'CINCO')");
    // Sheet 60 is twice in project 5, as root 15 and as child 16, so the project is listed twice
    // and just the root is marked. Item 17 belongs to sheet 61 and must not appear.
    Sql("INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai) VALUES (11, 1, 60, 0), (13, 3, 60, 0),"
        " (15, 5, 60, 0), (16, 5, 60, 15), (17, 5, 61, 0)");
    Sql("INSERT INTO caddesenho (cliente, desenho, revisao, descricao, caminho, mntinsercao) VALUES"
        " (10, 'AB''12', 'A', 'REV A', 'a.pdf', '2026-01-01'), (10, 'AB''12', 'B', 'REV B VELHO', 'b1.pdf', "
        "'2026-01-02'),"
        " (10, 'AB''12', 'B', 'REV B NOVO', 'b2.pdf', '2026-02-01'), (11, 'AB''12', 'B', 'OUTRO CLIENTE', 'c.pdf',"
        " '2026-03-01'), (10, 'D-62', NULL, 'OUTRO DESENHO', 'd.pdf', '2026-03-01')");
    semente->ParametrosTez({{"MosFichaAG", 1}});
    FrmFicha::DefineNrInicio(ctx->ctx, 60);
    auto t = Abre();
    ASSERT_EQ(t.Texto("LblNr"), "000060");
    QTableView& projetos = t.Controle<QTableView>("DBGrid5");
    // Finds a column by its heading without regard to case, so the checks do not depend on the
    // column order; -1 means there is none, and a cell read with it comes out empty.
    const auto coluna = [](QTableView& g, const QString& nome) {
        for (int c = 0; c < g.model()->columnCount(); ++c)
            if (g.model()->headerData(c, Qt::Horizontal).toString().compare(nome, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    };
    // Turns the grid into one text per row, in the order shown, so that a single comparison covers
    // both content and sorting.
    const auto linhas = [&](QTableView& g, const QStringList& colunas) {
        QStringList r;
        for (int i = 0; i < g.model()->rowCount(); ++i) {
            QStringList l;
            for (const QString& c : colunas)
                l << g.model()->index(i, coluna(g, c)).data().toString();
            r << l.join(':');
        }
        return r;
    };
    // Project 5 comes first as the highest number. Roots 13 and 11 are unmarked because their
    // projects are not the highest.
    EXPECT_EQ(linhas(projetos, {"Projeto", "Descrição", "ULTIMO_PROJETO"}),
              (QStringList{"5:CINCO:1", "5:CINCO:0", "3:TRES:0", "1:UM:0"}));
    EXPECT_TRUE(projetos.isColumnHidden(coluna(projetos, "id_proorc")));
    EXPECT_TRUE(projetos.isColumnHidden(coluna(projetos, "ULTIMO_PROJETO")));
    // The role holds a combination of flags; masking it tests the horizontal part alone.
    EXPECT_EQ(projetos.model()->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(projetos.columnWidth(coluna(projetos, "Descrição")), PixelsDeTwips(7300));
    QTableView& arquivos = t.Controle<QTableView>("DBGrid6");
    EXPECT_EQ(linhas(arquivos, {"Descrição"}), (QStringList{"REV B NOVO", "REV B VELHO", "REV A"}))
        << "both sheets of the drawing list each file once, newest first";
    EXPECT_TRUE(arquivos.isColumnHidden(0));
    EXPECT_EQ(arquivos.model()->headerData(2, Qt::Horizontal).toString(), "Data");
    EXPECT_TRUE(arquivos.isColumnHidden(3)) << "the path";
    // At the main window's default size, scrolled down to the tab.
    Form(t).Abas()->setCurrentWidget(Form(t).Pagina("TabGeral"));
    Form(t).resize(1024, 720);
    if (auto* rolagem = Form(t).findChild<QScrollArea*>())
        rolagem->ensureWidgetVisible(Form(t).Abas(), 0, 0);
    t.Captura("FrmFicha_Geral", TelaTeste::Tamanho::Atual);
    // With this parameter the revision of the sheet, B, becomes part of the filter, and REV A
    // drops out.
    semente->ParametrosTez({{"UsarDesenhoRevisao", 1}});
    Form(t).LocalizaOrc(60);
    EXPECT_EQ(linhas(arquivos, {"Descrição"}), (QStringList{"REV B NOVO", "REV B VELHO"})) << "revision B only";
    // A sheet in no project; a sheet whose customer is gone lists no other customer's files.
    Form(t).LocalizaOrc(62);
    EXPECT_EQ(projetos.model()->rowCount(), 0);
    semente->ParametrosTez({{"UsarDesenhoRevisao", 0}});
    // The drawing still has a file of customer 10. Without a customer the filter has to match
    // nothing, rather than being left out.
    Sql("UPDATE cadficha SET cliente = NULL WHERE nrorc = 62");
    Form(t).LocalizaOrc(62);
    EXPECT_EQ(arquivos.model()->rowCount(), 0);
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

// The drawing's picture: chosen by a double click (none without a drawing, a cancel silent), stored
// only when it reads as a picture of at most 10 MB, shown, and replaced by the next one.
TEST_F(EditorFicha, FiguraDoDesenho)
{
    Ficha(70, "AB''12");
    QTemporaryDir pasta;
    // Writes a small picture of one colour and returns its path; the colour later tells which of
    // the pictures is shown.
    const auto jpeg = [&](const char* nome, QColor cor) {
        QImage img(60, 40, QImage::Format_RGB32);
        img.fill(cor);
        EXPECT_TRUE(img.save(pasta.filePath(nome), "JPG"));
        return pasta.filePath(nome);
    };
    const QString vermelha = jpeg("vermelha.jpg", Qt::red), azul = jpeg("azul.jpg", Qt::blue);
    const QString texto = pasta.filePath("texto.jpg");
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The name ends in .jpg but the content is no picture, so only reading the file can reveal
        // it.
        f.write("isto não é uma imagem");
    }
    const QString grande = pasta.filePath("grande.jpg");
    {
        QFile f(grande), v(vermelha);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && v.open(QIODevice::ReadOnly));
        // A real picture followed by 12 MB of zeros: it starts as a valid JPEG, so its size is
        // what has to refuse it.
        f.write(v.readAll());
        f.write(QByteArray(12 * 1024 * 1024, '\0'));
    }
    auto t = Abre();
    ASSERT_EQ(t.Texto("LblNr"), "000070");
    QLabel& figura = t.Controle<QLabel>("PicIcone");
    EXPECT_TRUE(figura.pixmap().isNull());
    EXPECT_EQ(figura.toolTip(), "Use imagens com fundo branco e com resolução de 200x200 pixels");
    QString escolhido;
    // The handler stays active for every opening and reads escolhido at that moment; empty means
    // cancel, otherwise the path is chosen.
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "CommonDialog1", [&escolhido](TelaTeste& d) {
        auto& dialogo = d.Form<QFileDialog>();
        EXPECT_EQ(dialogo.windowTitle(), "Carregar Icone do Desenho");
        if (escolhido.isEmpty()) {
            dialogo.reject();
            return;
        }
        TelaTeste::EscolheArquivo(dialogo, escolhido);
    });
    QTest::mouseDClick(&figura, Qt::LeftButton);
    EXPECT_EQ(vigia.Aberturas(), 1);
    EXPECT_EQ(t.Mensagens(), QStringList{}) << "cancelled silently";
    for (const QString& recusado : {texto, grande}) {
        escolhido = recusado;
        QTest::mouseDClick(&figura, Qt::LeftButton);
        const QStringList m = t.Mensagens();
        ASSERT_EQ(m.size(), 1);
        // The message names the file, which also shows that each turn refused its own file and not
        // the one before.
        EXPECT_TRUE(m[0].contains(QFileInfo(recusado).fileName())) << qPrintable(m[0]);
    }
    EXPECT_EQ(Conta("cadicone"), 0);
    escolhido = vermelha;
    QTest::mouseDClick(&figura, Qt::LeftButton);
    ASSERT_EQ(Conta("cadicone", "cliente = 10 AND desenho = 'AB''12'"), 1);
    ASSERT_FALSE(figura.pixmap().isNull());
    // The centre pixel is compared with a threshold, because JPEG compression does not keep the
    // exact colour.
    EXPECT_GT(qRed(figura.pixmap().toImage().pixel(figura.pixmap().width() / 2, figura.pixmap().height() / 2)), 200);
    escolhido = azul;
    QTest::mouseDClick(&figura, Qt::LeftButton);
    EXPECT_EQ(Conta("cadicone"), 1) << "the second one replaces the first";
    EXPECT_GT(qBlue(figura.pixmap().toImage().pixel(figura.pixmap().width() / 2, figura.pixmap().height() / 2)), 200);
    // Shown again with the sheet; no drawing, no dialog.
    Form(t).LocalizaOrc(70);
    EXPECT_FALSE(figura.pixmap().isNull());
    Form(t).CtrlLookup("CtrlDesenho")->setDescricao(QString());
    QTest::mouseDClick(&figura, Qt::LeftButton);
    // Five openings: the cancel, the two refused files and the two pictures. The last double
    // click, without a drawing, did not add a sixth.
    EXPECT_EQ(vigia.Aberturas(), 5);
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

// The header of a saved sheet: a customer change recomputes the ICMS only; the contact lookup
// preselects a customer's only contact, not one of two, and is cleared for another customer; the
// company's other charges on a new sheet with margin type 1.
TEST_F(EditorFicha, CabecalhoDaFichaGravadaContatosEOutrosImpostos)
{
    Ficha(50, "D-50");
    // Margin 15 and ICMS 7 differ from the customer's 25 and the hook's 11, so each box shows
    // whether it was kept or recomputed.
    Sql("UPDATE cadficha SET margem = 15, icms = 7 WHERE nrorc = 50");
    Sql("UPDATE cadcli SET margempadraofichatecnica = 25");
    // One contact for customer 10 and two for customer 11: only the first leaves no choice to the
    // user.
    Sql("INSERT INTO cadclicon (codcli, contato, numero) VALUES (10, 'ANA', '1111'), (11, 'RITA', '3333'),"
        " (11, 'LUIS', '4444')");
    Sql("INSERT INTO CadEmp (Codigo, EmpFan, impostos) VALUES (2, 'FILIAL', 9.25) ON CONFLICT (Codigo) DO UPDATE"
        " SET impostos = 9.25");
    Sql("INSERT INTO cadscript (id_script, fonte) VALUES (32, 'Campo.Text = \"11\"')");
    auto t = Abre();
    t.Mostra();
    ASSERT_EQ(t.Texto("LblNr"), "000050");
    EXPECT_EQ(t.Texto("Text_1"), "15");
    CtrlText* contato = Form(t).CtrlLookup("CtrlCon");
    // The lookup shows only its description box, which takes the focus.
    const auto entraNoContato = [&] {
        // Leaves the lookup first, so that entering it is a real change of focus even when it was
        // the last one used.
        t.Controle<QLineEdit>("Text_4").setFocus();
        for (QLineEdit* caixa : contato->findChildren<QLineEdit*>())
            if (caixa->isVisible()) {
                caixa->setFocus();
                break;
            }
        QApplication::processEvents();
    };
    entraNoContato();
    EXPECT_EQ(contato->Descricao(), "ANA") << "the only contact";
    Form(t).CtrlLookup("CtrlCli")->setCodigo("11");
    ASSERT_EQ(Cad(t).Modo(), 2);
    EXPECT_EQ(t.Texto("Text_1"), "15") << "a saved sheet keeps its margin";
    EXPECT_EQ(t.Texto("Text_8"), "11") << "the ICMS is recomputed";
    entraNoContato();
    EXPECT_EQ(contato->Descricao(), "") << "another customer clears it; of two contacts none is chosen";
    t.Responde("Deseja realmente cancelar a edição desta ficha?", R::Sim);
    t.Tecla("Text_4", Qt::Key_Escape);
    t.Mensagens();
    semente->ParametrosTez({{"TipoMargem", 1}});
    t.Clica("CmdAdicionar");
    ASSERT_EQ(Cad(t).Modo(), 1);
    // Choosing company 2 brings its rate of 9.25 into the label, shown with a decimal comma.
    Form(t).CtrlLookup("CtrlEmp")->setCodigo("2");
    EXPECT_EQ(t.Texto("LblOutrosImpostos"), "9,25");
    t.Responde("Deseja realmente cancelar a adição desta ficha?", R::Sim);
    t.Tecla("Text_4", Qt::Key_Escape);
    t.Mensagens();
}

// Hooks 33 and 34 run once for each customer or company chosen, though a lookup fills two boxes.
TEST_F(EditorFicha, GanchosDoClienteEDaEmpresaUmaVezPorEscolha)
{
    Sql("INSERT INTO CadEmp (Codigo, EmpFan) VALUES (2, 'FILIAL') ON CONFLICT (Codigo) DO NOTHING");
    // The table exists only for this test. It may remain from an earlier run, so it is created if
    // absent and emptied.
    Sql("CREATE TABLE IF NOT EXISTS conta_gancho (id integer, codigo citext); DELETE FROM conta_gancho");
    // Each hook writes its own number and the code it saw, so the table holds every run and not
    // just the last one.
    Sql("INSERT INTO cadscript (id_script, fonte) VALUES"
        " (33, 'DadosADO.ExecutaComando \"INSERT INTO conta_gancho VALUES (33, ''\" & CtrlCli.Codigo & \"'')\"'),"
        " (34, 'DadosADO.ExecutaComando \"INSERT INTO conta_gancho VALUES (34, ''\" & CtrlEmp.Codigo & \"'')\"')");
    Ficha(40, "D-40");
    auto t = Abre();
    t.Clica("CmdAdicionar");
    ASSERT_EQ(Cad(t).Modo(), 1);
    Sql("DELETE FROM conta_gancho"); // whatever the new sheet's defaults ran
    // Ordering by ctid follows the physical place of the rows, here the order in which they were
    // written; the coalesce gives an empty text when a hook did not run.
    const auto vistos = [this](int id) {
        return Texto(QStringLiteral("SELECT coalesce(string_agg(codigo, ' ' ORDER BY ctid), '') FROM conta_gancho"
                                    " WHERE id = %1")
                         .arg(id));
    };
    struct Caso {
        const char* lookup;
        int gancho;
        const char* codigos[3]; // each picked in turn; the last is the second picked again
        const char* esperado;
    };
    // Three picks, the last repeating the second, must leave two entries, "10 11". A hook tied to
    // both boxes of the lookup would record each code twice, and one that ignores repeats would
    // record 11 again.
    const Caso casos[] = {{"CtrlCli", 33, {"10", "11", "11"}, "10 11"}, {"CtrlEmp", 34, {"2", "1", "1"}, "2 1"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lookup);
        for (const char* codigo : c.codigos)
            Form(t).CtrlLookup(QLatin1String(c.lookup))->setCodigo(QLatin1String(codigo));
        EXPECT_EQ(vistos(c.gancho), c.esperado);
    }
    t.Responde("Deseja realmente cancelar a adição desta ficha?", R::Sim);
    t.Tecla("Text_4", Qt::Key_Escape);
    t.Mensagens();
}

// Two workstations start new sheets at once: each number comes from the counter, taken under its
// lock when the sheet is started (the second waits while a third connection holds the counter),
// never the largest plus one; both sheets save under their own numbers with their own lines.
TEST_F(EditorFicha, DuasFichasNovasAoMesmoTempo)
{
    // The next number has to be 501; the largest sheet number plus one would give 901, so the two
    // ways cannot be confused.
    Sql("UPDATE cadpartez SET ultficha = 500");
    Ficha(900, "D-900"); // a larger number already in use does not steer the counter
    auto t = Abre();
    // A third connection holds the counter: the other workstation's new sheet waits for it.
    auto trava = AbreOutro();
    trava->BenginTrans();
    // The row lock lasts until the transaction ends, so novocodficha() on another connection has
    // to wait for it.
    trava->ExecutaInstrucao("SELECT ultficha FROM cadpartez FOR UPDATE").ValorOuLanca();
    // Runs the work of the other workstation at the same time and on its own connection; the
    // result is the number it was given.
    testkit::Concorrente outra([this] {
        auto d = AbreOutro();
        const QVariant nr = d->ConsultaValor("SELECT novocodficha()").ValorOuLanca();
        d->ExecutaInstrucao("INSERT INTO cadficha (nrorc, cliente, desenho, denominacao, quant, data, frete, tipo,"
                            " empresa) VALUES (?, 11, 'D-B', 'DELES', 1, '2026-03-04', '0', 0, 1)",
                            {nr})
            .ValorOuLanca();
        d->ExecutaInstrucao("INSERT INTO caditemorc (nrorc, tipo, par7) VALUES (?, 'PT', 3)", {nr}).ValorOuLanca();
        return nr;
    });
    // Waits until the other work is really blocked by the lock. Without it, Pronto() could be
    // false merely because the work had not started yet.
    testkit::EsperaTravar(*db, outra);
    EXPECT_FALSE(outra.Pronto());
    // Rolling back releases the row and leaves the counter at 500, so the waiting call receives
    // 501.
    trava->RollBackTrans();
    const int deles = outra.Espera().toInt();
    EXPECT_EQ(deles, 501);
    // This workstation starts its sheet meanwhile and saves it after the other's.
    t.Clica("CmdAdicionar");
    const int nosso = t.Texto("LblNr").toInt();
    EXPECT_EQ(nosso, 502);
    // Stored under the number before the sheet is saved; a number reassigned at the save would
    // leave this line behind.
    Sql(QStringLiteral("INSERT INTO caditemorc (nrorc, tipo, par7) VALUES (%1, 'PT', 5)").arg(nosso));
    Preenche(t);
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Cad(t).Modo(), 0);
    // The left join keeps sheet 900, which has no lines and shows '-'. Each of the other two must
    // carry its own value, 3 and 5, so exchanged or shared numbers would be seen here.
    EXPECT_EQ(Texto("SELECT string_agg(f.nrorc || ':' || f.denominacao || ':' || coalesce(i.par7::text, '-'), ' '"
                    " ORDER BY f.nrorc) FROM cadficha f LEFT JOIN caditemorc i ON i.nrorc = f.nrorc"),
              QStringLiteral("%1:DELES:3 %2:SUPORTE:5 900:PECA 900:-").arg(deles).arg(nosso));
}
