// The sheet list and the sheet report on the real server: the 1000-row cap, a sheet once per
// project item, the filters (texts bound as typed, the last day whole, project lists, the product
// and its inactive flag), the editor that is busy, the project mode through a projects window of
// the test's own, the remembered choices, the spreadsheet read back; the report's totals as one
// table of cases and its date boxes.
#include "SuiteSheets.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/RuntimeVB.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/RegistroMasterdata.h"
#include "sheets/RegistroSheets.h"
#include "sheets/ServicosFicha.h"
#include "sheets/ficha/FrmFicha.h"
#include "sheets/ficha/FrmFiltroOrc.h"
#include "sheets/ficha/FrmOrcPlastico.h"
#include "sheets/ficha/FrmRelOrc.h"
#include "sheets/ficha/ModeloLinhas.h"
#include "testkit/ServicosTeste.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTest>

#include <zip.h>

using testkit::TelaTeste;

namespace {

// The projects window of the test: open, and it records what it is asked to add.
class ProjetosGravados : public ProjetosFicha {
public:
    // Only JanelaAberta and Add_Orc carry the scenario here; the other answers are fixed, with
    // nothing selected (0) and no sheet to create (false).
    bool JanelaAberta() override { return true; }
    bool NovaFicha() override { return false; }
    qint32 ItemRaizSelecionado() override { return 0; }
    double MargemMinimaProjeto() override { return -1; }
    // Each request is kept as "sheet/project item", so adding sheet 1 under item 100 is recorded
    // as "1/100" and without an item as "1/0". The order of the entries is the order of the calls,
    // and returning true reports each addition as done.
    bool Add_Orc(qint32 NrOrc, qint32 IdProOrc) override
    {
        pedidos << QStringLiteral("%1/%2").arg(NrOrc).arg(IdProOrc);
        return true;
    }
    void MostraIguais() override {}
    void AtualizaProjetoItem() override {}
    QStringList pedidos;
};

// Returns the uncompressed bytes of one archive entry, or an empty array when the archive does not
// open or has no entry of that name. A failed export therefore shows up as missing text in the
// caller's checks.
QByteArray LeDoZip(const QString& arquivo, const char* nome)
{
    int e = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &e);
    if (!z)
        return {};
    QByteArray r;
    zip_stat_t st;
    if (zip_stat(z, nome, 0, &st) == 0)
        if (zip_file_t* f = zip_fopen(z, nome, 0)) {
            r.resize(static_cast<qsizetype>(st.size));
            zip_fread(f, r.data(), st.size);
            zip_fclose(f);
        }
    zip_close(z);
    return r;
}

class ListaFichas : public SuiteSheets {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the lines below already use its connection,
        // `semente` and `ctx`.
        SuiteSheets::SetUp();
        Esvazia("cadalt, cadaltdad, cadscript, cadfichadim, cadstatusorc");
        Sql("INSERT INTO CadEmp (Codigo, EmpFan) VALUES (1, 'MATRIZ') ON CONFLICT (Codigo) DO NOTHING");
        // Customers 11 and 12 share a name on purpose: the report groups by name, and its tests
        // need two codes that fall into one row.
        Sql("INSERT INTO cadcli (codicli, nomecli, iscliente) VALUES (10, 'METAL FORTE', 1), (11, 'ACO BOM', 1),"
            " (12, 'ACO BOM', 1)");
        semente->ParametrosTez({{"DesativaMP", 0}, {"TipoMargem", 0}, {"ValidaMargemMinOrc", 0}});
        ctx->ctx.NomeUsuario = "JOANA";
        ctx->ctx.LoginFabricante = true;
        ctx->ctx.TipoProducaoAtiva = 0;
        // Choices saved by an earlier test would otherwise be read when a form opens. The removal
        // comes before the write of TrazerUltimoDia below, which it would wipe if the two were
        // swapped.
        auto s = ConfiguracaoUsuario::Abre("VadrenkII");
        s->remove("ListarFicha");
        s->remove("Orcamento");
        // Nothing is brought by the last day unless a test asks.
        ConfiguracaoUsuario::Grava("VadrenkII", "ListarFicha", "TrazerUltimoDia", 0);
    }
    // Inserts an unapproved sheet whose value is ten times its number, so sheet 5 is worth 50; the
    // report's expected totals rest on this. `extra` is a raw SET list applied by a second
    // statement, so its texts must bring their own SQL quotes, as in "codpro = 'P-1'".
    void Ficha(int nr, const QString& desenho, int cliente = 10, const QString& data = "2026-03-04",
               const QString& extra = QString())
    {
        Sql(QStringLiteral("INSERT INTO cadficha (nrorc, cliente, desenho, denominacao, quant, data, frete, tipo,"
                           " empresa, valorneg, aprovado) VALUES (%1, %2, '%3', 'PECA %1', 1, '%4', '0', 1, 1, %5, 0)")
                .arg(nr)
                .arg(cliente)
                .arg(QString(desenho).replace("'", "''"), data)
                .arg(nr * 10));
        if (!extra.isEmpty())
            Sql(QStringLiteral("UPDATE cadficha SET %1 WHERE nrorc = %2").arg(extra).arg(nr));
    }
    // A project item; the path is the item's id.
    void Item(int id, int projeto, int nr, int pai = 0, int quant = 1)
    {
        // Creates the project only when it is not there yet, so several items can name the same
        // one. Project 0 gets a row of its own in the same way.
        Sql(QStringLiteral("INSERT INTO cadprojeto (id_projeto) VALUES (%1) ON CONFLICT DO NOTHING").arg(projeto));
        // `quant` fills both quantity columns unmultiplied: a component of 3 under a product of 2
        // is stored as 3 and 3. The path is "100" for a root and "100.101" for item 101 below it,
        // and it covers one parent level only, so a deeper item would need its full path built
        // here.
        Sql(QStringLiteral("INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, quant, quantfinal,"
                           " hierarquia) VALUES (%1, %2, %3, %4, %5, %5, '%6')")
                .arg(id)
                .arg(projeto)
                .arg(nr)
                .arg(pai)
                .arg(quant)
                .arg(pai == 0 ? QString::number(id) : QStringLiteral("%1.%2").arg(pai).arg(id)));
    }
    TelaTeste Lista()
    {
        return TelaTeste::Abre(*ctx, "FrmFiltroOrc", {RegistraFormkit, RegistraMasterdata, RegistraSheets});
    }
    static FrmFiltroOrc& F(TelaTeste& t) { return t.Form<FrmFiltroOrc>(); }
    // The listed rows as "number:type" (type when asked).
    static QStringList Linhas(TelaTeste& t, bool tipo = false)
    {
        // Reads the model instead of the grid, so hidden columns stay reachable and the order is
        // the one the list holds.
        ModeloLinhas* m = F(t).Lista();
        QStringList r;
        for (int i = 0; i < m->rowCount(); ++i) {
            QString l = RuntimeVB::TextoDe(m->Valor(i, "NrOrc"));
            if (tipo)
                l += ":" + RuntimeVB::TextoDe(m->Valor(i, "Produto"));
            r << l;
        }
        return r;
    }
    // Leaves the text in its box, so filters add up from one call to the next. A test that moves
    // on to another box must blank the previous one first, or both conditions apply.
    static QStringList Filtra(TelaTeste& t, const QString& caixa, const QString& texto)
    {
        t.Digita(caixa, texto);
        t.Clica("CmdFiltrar");
        return Linhas(t);
    }
};

TEST_F(ListaFichas, NoMaximo1000Linhas)
{
    // 1005 sheets of one date exceed the cap by five, and with equal dates the number decides
    // which is newest.
    Sql("INSERT INTO cadficha (nrorc, cliente, desenho, data) SELECT g, 10, 'D-' || g, '2026-01-01'"
        " FROM generate_series(1, 1005) g");
    auto t = Lista();
    EXPECT_EQ(t.Form().windowTitle(), "Listar Ficha Técnica ( Ficha Técnica )");
    EXPECT_EQ(t.Texto("Label1"), "Max. 1000");
    EXPECT_EQ(F(t).Lista()->rowCount(), 0) << "nothing is listed before filtering";
    t.Clica("CmdFiltrar");
    EXPECT_EQ(F(t).Lista()->rowCount(), 1000);
    EXPECT_EQ(t.Texto("Label1"), "Max. 1000, Registros: 1000");
    EXPECT_EQ(Linhas(t).first(), "1005") << "newest first";
    // No filter click follows. Newest first, the 1000 listed rows run from 1005 down to 6, so
    // sheet 1 can only come first if choosing the order queries the server again; sorting the
    // loaded rows would not bring it in.
    t.Clica("OptOrd_1");
    EXPECT_EQ(Linhas(t).first(), "1") << "by drawing: D-1 first";
}

TEST_F(ListaFichas, UmaLinhaPorItemDeProjeto)
{
    Ficha(1, "D-1");
    Ficha(2, "D-2");
    Ficha(3, "D-3");
    // Sheet 2 is a component in project 5 and a product in project 6, so it must appear twice with
    // different types, while sheet 1 appears once.
    Item(100, 5, 1);
    Item(101, 5, 2, 100);
    Item(102, 6, 2);
    Item(103, 0, 3); // the clipboard of the project editor
    auto t = Lista();
    t.Clica("CmdFiltrar");
    // Sheet 3 is still listed, but its item in project 0 gives it no type, hence the bare "3:".
    EXPECT_EQ(Linhas(t, true), (QStringList{"3:", "2:Componente", "2:Produto", "1:Produto"}));
    QTableView* g = F(t).Grade();
    auto* m = F(t).Lista();
    EXPECT_TRUE(g->isColumnHidden(m->Coluna("ID_proorc")));
    EXPECT_TRUE(g->isColumnHidden(m->Coluna("aprovado")));
    EXPECT_EQ(m->headerData(m->Coluna("Produto"), Qt::Horizontal).toString(), "Tipo");
    EXPECT_EQ(m->headerData(m->Coluna("NrOrc"), Qt::Horizontal).toString(), "Ficha");

    // Project numbers: lists, ranges, a negation; what is not a number is left out.
    EXPECT_EQ(Filtra(t, "Text_7", "5"), (QStringList{"2", "1"}));
    // The list means project 1 or projects 5 to 6. Project 1 does not exist, and items 101 and 102
    // both carry sheet 2, which gives "2" twice.
    EXPECT_EQ(Filtra(t, "Text_7", "1;5-6"), (QStringList{"2", "2", "1"}));
    // Only item 102 in project 6 remains. Sheet 3, which sits in project 0, does not come back
    // through the negation.
    EXPECT_EQ(Filtra(t, "Text_7", "<>5"), (QStringList{"2"}));
    // "x" and the open range "3-" are dropped one by one without spoiling the rest, so the filter
    // acts as plain "6".
    EXPECT_EQ(Filtra(t, "Text_7", "6;x;3-"), (QStringList{"2"}));
}

TEST_F(ListaFichas, TextosComoDigitadosEOUltimoDiaInteiro)
{
    Ficha(1, "AB-100", 10, "2026-03-01");
    Ficha(2, "XAB-1", 10, "2026-03-02 14:30");
    // Sheet 3 covers several filters at once: a quote in the drawing, an exact product code, a
    // revision and a contact. Sheet 4's code P-10 begins with P-1, to tell an exact match from a
    // pattern.
    Ficha(3, "O'NEIL", 11, "2026-03-03", "codpro = 'P-1', revisao = 'B', contato = 'ANA'");
    Ficha(4, "P%X", 11, "2026-03-03", "codpro = 'P-10'");
    auto t = Lista();
    ASSERT_TRUE(t.Mostra());
    // The drawing holds the text anywhere (any case); the product code is the text, or the pattern.
    EXPECT_EQ(Filtra(t, "Text_2", "ab"), (QStringList{"2", "1"}));
    EXPECT_EQ(Filtra(t, "Text_2", "  "), (QStringList{"4", "3", "2", "1"})) << "blanks count as empty";
    EXPECT_EQ(Filtra(t, "Text_2", "o'n"), (QStringList{"3"})) << "a quote is searched for";
    EXPECT_EQ(Filtra(t, "Text_2", "%"), (QStringList{"4"})) << "a percent sign is a character here";
    t.Digita("Text_2", "");
    // Without a percent sign the code must match whole, so P-10 stays out; the next check adds the
    // sign and gets both.
    EXPECT_EQ(Filtra(t, "Text_8", "P-1"), (QStringList{"3"}));
    EXPECT_EQ(Filtra(t, "Text_8", "P-1%"), (QStringList{"4", "3"}));
    // The whole text is compared as one product code, so nothing matches. If it were pasted into
    // the SQL, the condition would be true for all four sheets.
    EXPECT_EQ(Filtra(t, "Text_8", "p-1' OR 1=1 --"), (QStringList{}));
    t.Digita("Text_8", "");
    EXPECT_EQ(Filtra(t, "Text_6", "b"), (QStringList{"3"}));
    t.Digita("Text_6", "");
    EXPECT_EQ(Filtra(t, "Text_5", "an"), (QStringList{"3"}));
    t.Digita("Text_5", "");
    // The period's last day is whole; a box that is no date drops the period.
    t.Digita("Text_0", "01/03/2026");
    // Sheet 2 is dated 14:30 on this last day. A comparison that stopped at midnight of 02/03
    // would lose it.
    t.Digita("Text_1", "02/03/2026");
    t.Clica("CmdFiltrar");
    EXPECT_EQ(Linhas(t), (QStringList{"2", "1"}));
    t.Digita("Text_1", "31/02/2026");
    // The box is checked when the focus leaves it, so each typed date is followed by Tab before
    // its text is read.
    t.Tecla("Text_1", Qt::Key_Tab);
    EXPECT_EQ(t.Texto("Text_1"), "") << "an impossible date is cleared";
    t.Digita("Text_0", "abc");
    t.Tecla("Text_0", Qt::Key_Tab);
    EXPECT_EQ(t.Texto("Text_0"), "");
    t.Digita("Text_0", "01/03/26");
    t.Tecla("Text_0", Qt::Key_Tab);
    EXPECT_EQ(t.Texto("Text_0"), "01/03/2026");
    // Text_1 was emptied by the impossible date above, so there is no complete period and all four
    // sheets are listed.
    t.Clica("CmdFiltrar");
    EXPECT_EQ(Linhas(t).size(), 4);
    // The customer lookup in filter mode.
    F(t).DefineCliente("11");
    t.Clica("CmdFiltrar");
    EXPECT_EQ(Linhas(t), (QStringList{"4", "3"}));
    // Covers the whole test: the list clears bad dates silently, whereas the sheet report answers
    // them with a message.
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

TEST_F(ListaFichas, PorPostoEPorMaterial)
{
    Sql("INSERT INTO cadgrumaq (codigo, descricao) VALUES (1, 'CORTE') ON CONFLICT DO NOTHING");
    // The two codes are deleted first, so that rows left by other tests cannot clash with the
    // insert or bring another description or type.
    Sql("DELETE FROM cadposto WHERE codigo IN ('LASER', 'PRENSA');"
        " INSERT INTO cadposto (codigo, descricao, tipo) VALUES ('LASER', 'LASER', 1), ('PRENSA', 'PRENSA', 1)");
    Ficha(1, "D-1");
    Ficha(2, "D-2");
    Ficha(3, "D-3");
    // Sheet 2 names LASER only on a material line (MP), its operation (PT) being on PRENSA, so a
    // search that ignored the line type would wrongly list it. Sheet 3 has the code in lower case.
    Sql("INSERT INTO caditemorc (nrorc, tipo, par1) VALUES (1, 'PT', 'LASER'), (2, 'PT', 'PRENSA'),"
        " (2, 'MP', 'LASER'), (3, 'PT', 'laser'), (3, 'AG', 'CH-1')");
    auto t = Lista();
    auto* posto = F(t).findChild<CtrlText*>("CtrPosto");
    posto->setCodigo("LASER");
    // Stops here if the lookup did not take the code, because the list below would then be
    // filtered by something else.
    ASSERT_EQ(posto->Codigo(), "LASER");
    t.Clica("CmdFiltrar");
    EXPECT_EQ(Linhas(t), (QStringList{"3", "1"})) << "an operation's workstation, any case; a material line is not";
    // Several codes go through the lookup's own condition.
    posto->setModoAvancado(true);
    posto->setCodigo("LASER;PRENSA");
    t.Clica("CmdFiltrar");
    EXPECT_EQ(Linhas(t), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

TEST_F(ListaFichas, ProdutoCadastradoEInativo)
{
    Sql("INSERT INTO cadpro (codigo, descricao, inativo) VALUES ('P-1', 'ATIVO', 0), ('P-2', 'PARADO', 1)");
    Ficha(1, "D-1", 10, "2026-03-01", "codpro = 'P-1'");
    Ficha(2, "D-2", 10, "2026-03-01", "codpro = 'P-2'");
    Ficha(3, "D-3");
    auto t = Lista();
    auto* inativo = &t.Controle<QComboBox>("CbProInativo");
    EXPECT_FALSE(inativo->isEnabled());
    // Qt lets code change a disabled combo box, so this sets a choice the user could not make. It
    // proves that the filter looks at the check box and not just at the combo's index.
    inativo->setCurrentIndex(2);
    t.Clica("CmdFiltrar");
    EXPECT_EQ(Linhas(t), (QStringList{"3", "2", "1"})) << "\"Sim\" does nothing without the box";
    t.Clica("ChkCadPro");
    EXPECT_TRUE(inativo->isEnabled());
    // The index is still 2 from before, so ticking the box alone turns the "Sim" filter on and
    // leaves the inactive product's sheet.
    t.Clica("CmdFiltrar");
    EXPECT_EQ(Linhas(t), (QStringList{"2"}));
    EXPECT_EQ(RuntimeVB::TextoDe(F(t).Lista()->Valor(0, "Inativo")), "Sim");
    inativo->setCurrentIndex(1);
    t.Clica("CmdFiltrar");
    EXPECT_EQ(Linhas(t), (QStringList{"1"}));
    // Index 0 puts no condition on the flag, yet the ticked box still demands a registered
    // product: sheets 1 and 2 stay, and sheet 3, which has no code, goes.
    inativo->setCurrentIndex(0);
    t.Clica("CmdFiltrar");
    EXPECT_EQ(Linhas(t), (QStringList{"2", "1"})) << "a sheet without a product drops out";
}

TEST_F(ListaFichas, UltimoDiaPelaDataDoServidor)
{
    // Fixes the server's clock before the form opens, since the dates are filled on opening. The
    // last argument, false, makes the setting last for the session and not just for one
    // transaction.
    Sql("SELECT set_config('tornavo.agora', '2026-05-10 08:00:00', false)");
    ConfiguracaoUsuario::Grava("VadrenkII", "ListarFicha", "TrazerUltimoDia", 1);
    Ficha(1, "D-1", 10, "2026-05-08");
    Ficha(2, "D-2", 10, "2026-05-09 23:59");
    // Later than the fixed time of 08:00 but on the same day, so it must still be listed; sheet 2,
    // at 23:59 the day before, tests the other end.
    Ficha(3, "D-3", 10, "2026-05-10 17:00");
    {
        auto t = Lista();
        EXPECT_EQ(t.Texto("Text_0"), "09/05/2026");
        EXPECT_EQ(t.Texto("Text_1"), "10/05/2026");
        t.Clica("CmdFiltrar");
        EXPECT_EQ(Linhas(t), (QStringList{"3", "2"}));
        t.Digita("Text_0", "");
        // The box starts ticked, so the first click unticks it and leaves the emptied date alone;
        // the second ticks it and fills the date in again.
        t.Clica("ChkData");
        EXPECT_EQ(t.Texto("Text_0"), "") << "unticking changes nothing";
        t.Clica("ChkData");
        EXPECT_EQ(t.Texto("Text_0"), "09/05/2026");
    }
    // The setting outlives the statement, so it is replaced here for whatever uses the connection
    // next. The checks above are EXPECTs, which do not end the test, so a failed one does not skip
    // this line.
    Sql("SELECT set_config('tornavo.agora', '', false)");
}

TEST_F(ListaFichas, AbreNoEditorOuRecusaComEleOcupado)
{
    Ficha(7, "D-7");
    Ficha(8, "D-8");
    auto t = Lista();
    t.Clica("CmdOK");
    EXPECT_EQ(t.Mensagens(), QStringList{}) << "nothing before the first filtering";
    t.Clica("CmdFiltrar");
    // An invalid index takes away the current row, which separates "listed but nothing selected"
    // (a message) from "never filtered" (silence).
    F(t).Grade()->setCurrentIndex(QModelIndex());
    t.Clica("CmdOK");
    EXPECT_EQ(t.Mensagens(), QStringList{"Selecione um Orçamento"});

    // The starting number is set before the editor opens. The editor is on sheet 8, so that
    // reaching sheet 7 later shows a real change.
    FrmFicha::DefineNrInicio(ctx->ctx, 8);
    auto editor = TelaTeste::Abre(*ctx, "FrmFicha", {RegistraFormkit, RegistraMasterdata, RegistraSheets});
    editor.Clica("CmdAdicionar");
    ASSERT_EQ(editor.Form<FrmFicha>().Cadastro().Modo(), ClsCadastro::Novo);
    // Newest first the list is 8, 7, so row 1 is sheet 7.
    F(t).Grade()->setCurrentIndex(F(t).Lista()->index(1, 0));
    t.Clica("CmdOK");
    // Reading the messages also empties them, so this list holds only the refusal and not the
    // earlier "Selecione um Orçamento".
    EXPECT_EQ(t.Mensagens(),
              QStringList{"Existe um orçamento sendo adicionado ou editado na tela de Orçamentos. Não "
                          "será possível visualizar este Orçamento."});
    // The answer is prepared before Escape is pressed, because the question comes up while that
    // key is being handled.
    editor.Responde("Deseja realmente cancelar a adição desta ficha?", Dialogos::Resposta::Sim);
    editor.Tecla("Text_4", Qt::Key_Escape);
    ASSERT_EQ(editor.Form<FrmFicha>().Cadastro().Modo(), ClsCadastro::Navegacao);
    editor.Mensagens();
    // Emits the grid's signal directly, without a mouse position. With the editor back in
    // navigation, the sheet opens there, its number padded to six digits.
    F(t).Grade()->doubleClicked(F(t).Lista()->index(1, 0));
    EXPECT_EQ(editor.Texto("LblNr"), "000007");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    // Plastics production opens the plastics editor on the sheet.
    ctx->ctx.TipoProducaoAtiva = 1;
    t.Clica("CmdOK");
    t.Mensagens();
    FrmOrcPlastico* plastico = nullptr;
    // The plastics editor is opened by the list and not by the test, so it is looked for among the
    // application's windows; hidden instances are passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<FrmOrcPlastico*>(w); p && p->isVisible())
            plastico = p;
    ASSERT_NE(plastico, nullptr);
    EXPECT_EQ(plastico->NrFicha(), 7);
    plastico->close();
}

TEST_F(ListaFichas, ModoProjetoAdicionaComOuSemHierarquia)
{
    Ficha(1, "D-1", 11);
    Ficha(2, "D-2", 10);
    Item(100, 5, 1);
    auto t = Lista();
    F(t).setModo(2);
    EXPECT_EQ(t.Form().windowTitle(), "Listar Ficha Técnica ( Projeto )");
    EXPECT_TRUE(t.Controle<QCheckBox>("ChkCopiaHierarquia").isVisible());
    t.Clica("CmdFiltrar");
    // The list is 2, 1, so row 1 is sheet 1, the one that has project item 100.
    F(t).Grade()->setCurrentIndex(F(t).Lista()->index(1, 0));
    t.Clica("CmdOK");
    EXPECT_EQ(t.Mensagens(), QStringList{"Disponível quando o módulo Projetos for instalado."});
    // The test keeps its own shared pointer, so it can read the recorded requests after the form
    // has used the service.
    auto projetos = std::make_shared<ProjetosGravados>();
    ctx->ctx.Servicos().Registra<ProjetosFicha>(projetos);
    // Three confirmations follow: sheet 1 without the hierarchy (1/0), sheet 1 with the box ticked
    // (1/100), and sheet 2 with the box still ticked but no project item (2/0).
    t.Clica("CmdOK");
    t.Clica("ChkCopiaHierarquia");
    t.Clica("CmdOK");
    F(t).Grade()->setCurrentIndex(F(t).Lista()->index(0, 0));
    t.Clica("CmdOK");
    EXPECT_EQ(projetos->pedidos, (QStringList{"1/0", "1/100", "2/0"})) << "no item: 0";
    EXPECT_EQ(t.Mensagens(), QStringList{});

    // What the project editor's "&Inserir" opens: project mode on the project's customer.
    t.Form().close();
    QWidget* lista = AbreListaFichasProjeto(ctx->ctx, "11");
    ASSERT_NE(lista, nullptr);
    auto* f = static_cast<FrmFiltroOrc*>(lista);
    EXPECT_EQ(f->Modo(), 2);
    // No TelaTeste wraps this window, so the handler is called directly. Only sheet 1 belongs to
    // customer 11, hence one row.
    f->CmdFiltrar_Click();
    EXPECT_EQ(f->Lista()->rowCount(), 1);
    lista->close();
}

TEST_F(ListaFichas, EscolhasSobrevivemAoFecharEReabrir)
{
    {
        auto t = Lista();
        EXPECT_FALSE(t.Controle<QCheckBox>("ChkCopiaHierarquia").isVisible()) << "sheet mode";
        // The box is hidden in sheet mode but can still be set by code, which shows that its state
        // is saved whether or not it is visible.
        t.Controle<QCheckBox>("ChkCopiaHierarquia").setChecked(true);
        t.Clica("OptOrd_1");
        t.Clica("ChkCadPro");
        t.Controle<QComboBox>("CbProInativo").setCurrentIndex(1);
        // Stands in for the colour dialog, which would otherwise wait for a user; a returned
        // colour means accepted and an empty optional means cancelled.
        F(t).EscolheCor = [](const QColor&) { return std::optional<QColor>(QColor(0, 255, 0)); };
        F(t).LblLegAprov_DblClick();
        // The form is closed and then destroyed at the end of the block, so the second one can
        // take its state only from the saved settings.
        t.Form().close();
    }
    EXPECT_EQ(ConfiguracaoUsuario::Le("VadrenkII", "ListarFicha", "CorAprovado", 0).toInt(), 0x00FF00);
    auto t = Lista();
    EXPECT_TRUE(t.Controle<QCheckBox>("ChkCopiaHierarquia").isChecked());
    EXPECT_TRUE(t.Controle<QRadioButton>("OptOrd_1").isChecked());
    EXPECT_TRUE(t.Controle<QCheckBox>("ChkCadPro").isChecked());
    EXPECT_EQ(t.Controle<QComboBox>("CbProInativo").currentIndex(), 1);
    EXPECT_FALSE(t.Controle<QCheckBox>("ChkData").isChecked());
    EXPECT_EQ(t.Controle<QLabel>("LblLegAprov").palette().color(QPalette::Window), QColor(0, 255, 0));
    // A cancelled colour dialog changes nothing.
    F(t).EscolheCor = [](const QColor&) { return std::optional<QColor>(); };
    F(t).LblLegAprov_DblClick();
    EXPECT_EQ(t.Controle<QLabel>("LblLegAprov").palette().color(QPalette::Window), QColor(0, 255, 0));
}

TEST_F(ListaFichas, ExcelDaListaEAprovadasColoridas)
{
    Ficha(1, "D-1", 10, "2026-03-01", "aprovado = 1, contato = 'ANA'");
    Ficha(2, "D-2", 11);
    Item(100, 5, 1);
    QStringList abertos;
    auto t = Lista();
    // The service has to be registered before the Excel click; it puts the path of the opened file
    // into `abertos` instead of starting a program.
    ctx->ctx.Servicos().Registra<AberturaDesktop>(std::make_shared<testkit::DesktopArquivos>(abertos));
    t.Clica("CmdFiltrar");
    ModeloLinhas* m = F(t).Lista();
    // Row 1 is sheet 1, approved, in the yellow used when no colour has been saved; sheet 2 in row
    // 0 has no background of its own.
    EXPECT_EQ(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    EXPECT_FALSE(m->index(0, 0).data(Qt::BackgroundRole).isValid());
    t.Clica("CmdExcel");
    ASSERT_EQ(abertos.size(), 1);
    // A workbook may keep text in the shared table or inside the sheet itself, so both parts are
    // searched as one string.
    const QString xml = QString::fromUtf8(LeDoZip(abertos[0], "xl/sharedStrings.xml"))
        + QString::fromUtf8(LeDoZip(abertos[0], "xl/worksheets/sheet1.xml"));
    for (const char* texto : {"Ficha", "Cliente", "METAL FORTE", "ACO BOM", "D-1", "D-2", "Produto", "ANA"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(texto))) << texto;
    EXPECT_FALSE(xml.contains("Aprovada")) << "a hidden column is not exported";
    QFile::remove(abertos[0]);
    // Runs only when a capture folder is set. The extra sheets alternate between customers 10 and
    // 11, and every fourth is approved, so that the picture shows coloured and plain rows.
    if (!TelaTeste::PastaCaptura().isEmpty()) {
        for (int i = 3; i < 30; ++i)
            Ficha(i, QStringLiteral("D-%1").arg(i), 10 + i % 2, "2026-03-04", i % 4 == 0 ? "aprovado = 1" : "");
        t.Clica("CmdFiltrar");
        t.Form().resize(1024, 720);
        t.Captura("FrmFiltroOrc", TelaTeste::Tamanho::Atual);
    }
}

// ---- The sheet report -------------------------------------------------------------------------

class RelatorioFichas : public ListaFichas {
protected:
    TelaTeste Relatorio()
    {
        return TelaTeste::Abre(*ctx, "FrmRelOrc", {RegistraFormkit, RegistraMasterdata, RegistraSheets});
    }
    // Joins seven labels in a fixed order: the row count and overall total, then count and total
    // of the approved, the same for the others, and the final count. The strings in the table of
    // cases must follow that order.
    static QString Totais(TelaTeste& t)
    {
        QStringList r;
        for (const char* n :
             {"LblQuantCli", "LblTotGeral", "LblQtdApro", "LblTotApro", "LblQtdRepro", "LblTotRepro", "LblQtdTot"})
            r << t.Texto(QLatin1String(n));
        return r.join(' ');
    }
    // Joins the displayed cells with a bar, so an empty column shows as two bars in a row or as a
    // bar at the end.
    static QStringList Grade(TelaTeste& t)
    {
        auto* m = t.Form<FrmRelOrc>().DataGeral();
        QStringList r;
        for (int i = 0; i < m->rowCount(); ++i) {
            QStringList c;
            for (int j = 0; j < m->columnCount(); ++j)
                c << m->index(i, j).data().toString();
            r << c.join('|');
        }
        return r;
    }
};

TEST_F(RelatorioFichas, TotaisPorAprovacao)
{
    // Sheet 1 (approved) is the product of projects 5 and 6; sheet 2 only a component; sheet 3 a
    // product of the editor's clipboard (project 0); sheets 4 and 5 of two customers of one name.
    Ficha(1, "D-1", 10, "2026-03-01", "aprovado = 1");
    Ficha(2, "D-2", 10);
    Ficha(3, "D-3", 10);
    Ficha(4, "D-4", 11);
    Ficha(5, "D-5", 12, "2026-03-05");
    // The item quantity is 2 and its component's is 3. The component's 60 is added to the
    // product's 20 and divided by 2, which gives the unit value 40 in the detailed row.
    Item(100, 5, 1, 0, 2);
    Item(101, 5, 2, 100, 3);
    Item(102, 6, 1, 0, 1);
    Item(103, 0, 3, 0, 1);
    Item(104, 7, 4, 0, 1);
    Item(105, 8, 5, 0, 2);
    // Values: item 100 = 2 × (10×2 + 20×3)/2 = 80; 102 = 10; 104 = 40; 105 = 2 × 50 = 100.
    struct Caso {
        const char* opcao;
        bool detalhado;
        const char* totais;
        QStringList grade;
    };
    // clang-format off
    const Caso casos[] = {
        {"OptTodos", false, "2 230,00 2 90,00 2 140,00 4",
         {"ACO BOM|2|140,00", "METAL FORTE|2|90,00"}},
        {"OptSim", false, "1 90,00 2 90,00 0 0,00 2",
         {"METAL FORTE|2|90,00"}},
        {"OptNao", false, "1 140,00 0 0,00 2 140,00 2",
         {"ACO BOM|2|140,00"}},
        {"OptTodos", true, "4 230,00 2 90,00 2 140,00 4",
         {"05/03/26|ACO BOM||8|D-5|PECA 5|2|50|100|",
          "04/03/26|ACO BOM||7|D-4|PECA 4|1|40|40|",
          "01/03/26|METAL FORTE||5|D-1|PECA 1|2|40|80|",
          "01/03/26|METAL FORTE||6|D-1|PECA 1|1|10|10|"}},
    };
    // clang-format on
    auto t = Relatorio();
    EXPECT_EQ(Totais(t), "0 0 0 0 0 0 0");
    // One form serves all the cases, so each sets both the option and the detail box and takes
    // nothing from the case before.
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.opcao)).arg(c.detalhado).toStdString());
        t.Clica(QLatin1String(c.opcao));
        t.Controle<QCheckBox>("ChkDetalhado").setChecked(c.detalhado);
        t.Clica("CmdVisualizar");
        EXPECT_EQ(Totais(t), QLatin1String(c.totais));
        EXPECT_EQ(Grade(t), c.grade);
    }
    // The period and the customer.
    t.Clica("OptTodos");
    t.Controle<QCheckBox>("ChkDetalhado").setChecked(false);
    t.Digita("Text_0", "02/03/2026");
    t.Digita("Text_1", "05/03/2026");
    t.Clica("CmdVisualizar");
    // METAL FORTE's products are dated 01/03 and fall outside; sheets 4 and 5 remain, still merged
    // under their shared name.
    EXPECT_EQ(Grade(t), (QStringList{"ACO BOM|2|140,00"}));
    t.Form<FrmRelOrc>().findChild<CtrlText*>("CtrlCli")->setCodigo("11");
    t.Clica("CmdVisualizar");
    // The filter goes by customer code, so only sheet 4's 40,00 is left of the 140,00 under that
    // name.
    EXPECT_EQ(Grade(t), (QStringList{"ACO BOM|1|40,00"}));
    EXPECT_EQ(t.Mensagens(), QStringList{});
    if (!TelaTeste::PastaCaptura().isEmpty()) {
        // The customer and period from the checks above are removed, so the pictures show the
        // complete report.
        t.Form<FrmRelOrc>().findChild<CtrlText*>("CtrlCli")->Clear();
        t.Digita("Text_0", "");
        t.Digita("Text_1", "");
        t.Form().resize(1024, 720);
        t.Clica("CmdVisualizar");
        t.Captura("FrmRelOrc_Resumo", TelaTeste::Tamanho::Atual);
        t.Controle<QCheckBox>("ChkDetalhado").setChecked(true);
        t.Clica("CmdVisualizar");
        t.Captura("FrmRelOrc_Detalhado", TelaTeste::Tamanho::Atual);
    }
}

TEST_F(RelatorioFichas, DataInvalidaLimpaEFicaNaCaixa)
{
    auto t = Relatorio();
    ASSERT_TRUE(t.Mostra());
    for (const char* texto : {"31/02/2024", "abc"}) {
        SCOPED_TRACE(texto);
        t.Digita("Text_0", QLatin1String(texto));
        QCoreApplication::processEvents();
        // Tab is pressed only if the focus is still in the box; pressing it elsewhere would move
        // the focus on from another control.
        if (t.Foco() == "Text_0")
            t.Tecla("Text_0", Qt::Key_Tab);
        // Lets queued events run before the checks, so that the focus is read after it has settled
        // back in the emptied box.
        QCoreApplication::processEvents();
        // One message is expected in each pass: a second one caused by the focus returning to the
        // box would fail the comparison.
        EXPECT_EQ(t.Mensagens(), QStringList{"Data Inválida."});
        EXPECT_EQ(t.Texto("Text_0"), "");
        EXPECT_EQ(t.Foco(), "Text_0");
    }
    t.Digita("Text_1", "05/03/26");
    t.Tecla("Text_1", Qt::Key_Tab);
    EXPECT_EQ(t.Texto("Text_1"), "05/03/2026");
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

} // namespace
