// The raw-material register and its code generator, driven as a clerk drives them, on the real
// server with the group tree's server objects.
#include "core/dados/DBFunc.h"
#include "core/telas/DireitosFormularios.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/consulta/ModuloCRM.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"
#include "formkit/script/ServicosFuncoes.h"
#include "masterdata/RegistroMasterdata.h"
#include "masterdata/materiais/FrmCadMP.h"
#include "masterdata/materiais/FrmGerarCodigo.h"
#include "masterdata/tests/SuiteGrupoH.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using testkit::TelaTeste;
using R = Dialogos::Resposta;
using I = Dialogos::Icone;

namespace {

// The report launcher as the reports library gives it, recording what the register asked for.
struct ParametrosGravados {
    QVariantList itens;
};

// Stands in for the report launcher and notes each request instead of producing a report. The list
// belongs to the test, so the requests can still be read after the register has let go of the
// launcher.
class LancadorGravado : public RelatorioScripts {
public:
    struct Pedido {
        QString relatorio, formula;
        bool visualiza = false;
        // A copy of the parameters as they stood when the report was asked for, so parameters
        // added later do not alter a request already noted.
        QVariantList parametros;
    };
    // Holds a reference only, so the vector passed in must outlive the launcher.
    explicit LancadorGravado(QVector<Pedido>& pedidos) : m_pedidos(pedidos) {}
    QObject* Objeto() override { return &m_objeto; }
    // Parameters pile up for the life of the launcher and are not cleared after a request. A
    // second report from the same launcher would therefore carry those of the first as well.
    void AdicionaParametro(const QVariant& valor) override { m_parametros.itens << valor; }
    void CarregaRelatorio(const QString& nome, const QString& filtro, bool visualizar, int) override
    {
        m_pedidos.append({nome, filtro, visualizar, m_parametros.itens});
    }
    // This call has no preview argument, so the request is noted as a preview. It reports success,
    // which lets the caller carry on as after a real report.
    bool Gera(const QString& nome, const QString& filtro, const QString&, const QString&) override
    {
        m_pedidos.append({nome, filtro, true, m_parametros.itens});
        return true;
    }

private:
    QVector<Pedido>& m_pedidos;
    QObject m_objeto;
    ParametrosGravados m_parametros;
};

// Gives each test an empty stock of units, a product counter at 100 and a three-level group path
// whose middle level is hidden. Expected values across the tests come from this: the next code is
// 101, and a material in the lowest group gets "ACO CHAPA" after its short description.
class MateriaPrima : public SuiteGrupoH {
protected:
    void SetUp() override
    {
        SuiteGrupoH::SetUp();
        Sql("TRUNCATE cadproun RESTART IDENTITY");
        Sql("DELETE FROM cadprotp");
        Sql("DELETE FROM cadunidade");
        // The unit is stored as "kg" in lower case on purpose for the tests: the unit row that the
        // register writes for a product is expected as "KG" and "QUILO".
        Sql("INSERT INTO cadunidade (unidade, descricao, inteiro) VALUES ('kg', 'Quilo', 0), ('PC', 'Peça', 1)");
        Sql("UPDATE cadpar SET ultcodpro = 100");
        // Both settings are put at 0 so that a test which needs another installation number or the
        // GTIN default has to switch it on before opening the form.
        semente->Parametros({{"Empresa", 0}, {"AddSemGtin", 0}});
        aco = Grupo(0, "ACO");
        // The 0 hides this level. It stays in the tree as the parent of CHAPA but is left out of
        // the complete descriptions.
        oculto = Grupo(aco, "LAMINADO", 0);
        chapa = Grupo(oculto, "CHAPA");
        ctx->ctx.IdUsuario = 3;
        // The report test expects this name as the parameter of the technical sheet.
        ctx->ctx.NomeUsuario = "JOANA";
    }
    // Rows a test wants to see on opening must be inserted before this call, since the form loads
    // its first record then. The window is really shown because many checks depend on controls
    // gaining and losing focus.
    TelaTeste Abre()
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmCadMP", {RegistraMasterdata});
        tela.Mostra();
        return tela;
    }
    static FrmCadMP& Form(TelaTeste& t) { return t.Form<FrmCadMP>(); }
    static ClsCadastro& Cad(TelaTeste& t) { return t.Form<FrmCadMP>().Cadastro(); }
    // A stored raw material (or product of another type).
    void Produto(const QString& codigo, const QString& abrev, int tipo, int grupo, const QString& unidade = "kg")
    {
        Sql(QStringLiteral("INSERT INTO cadpro (codigo, descabrev, descricao, tipoproduto, grupoh, unidade, avista, "
                           "coeficiente) VALUES ('%1', '%2', '%2', %3, %4, '%5', 10, 7.85)")
                .arg(codigo, abrev)
                .arg(tipo)
                .arg(grupo)
                .arg(unidade));
    }
    // The type combo set to the type of that code.
    static void Tipo(TelaTeste& t, int codigo)
    {
        auto& c = t.Controle<QComboBox>("DbTipoPro");
        c.setCurrentIndex(c.findData(codigo));
    }
    // A new material filled in as far as the checks go: code box left by typing in the next box.
    void Preenche(TelaTeste& t, const QString& abrev, int grupo = 0)
    {
        t.Digita("Text_1", abrev);
        Tipo(t, 1);
        t.Controle<CtrlText>("CtrlUnidade").setCodigo("kg");
        t.Controle<CtrlText>("CtrlGruH").setCodigo(QString::number(grupo ? grupo : chapa));
    }
    // Whether the focus is in the control named (or in one of its boxes).
    static bool FocoEm(TelaTeste& t, const char* nome)
    {
        for (const QObject* o = t.Form().focusWidget(); o; o = o->parent())
            if (o->objectName() == QLatin1String(nome))
                return true;
        return false;
    }
    int aco = 0, oculto = 0, chapa = 0;
};

TEST_F(MateriaPrima, FormSaiDasTabelas)
{
    Produto("100", "CHAPA 2MM", 1, chapa);
    auto tela = Abre();
    tela.Captura();
    EXPECT_EQ(tela.Form().windowTitle(), "Cadastro de Matéria Prima");
    // One row per box: the column it is bound to, the format tag and the longest input. The 32767
    // expected for Text_14 is the QLineEdit default, so that box has no limit of its own.
    struct Caso {
        const char* nome;
        const char* coluna;
        const char* tag;
        int tamanho;
    };
    // clang-format off
    const Caso casos[] = {
        {"Text_0", "Codigo", "", 18},     {"Text_1", "DescAbrev", "T", 60}, {"Text_3", "avista", "VS", 9},
        {"Text_10", "precus", "VE", 9},   {"Text_4", "coeficiente", "N", 9}, {"Text_11", "CodKavu", "", 18},
        {"Text_15", "Observacao", "T", 255}, {"Text_14", "TempoPircing", "N", 32767},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto& caixa = tela.Controle<QLineEdit>(c.nome);
        EXPECT_EQ(caixa.property("DataField").toString(), c.coluna);
        EXPECT_EQ(caixa.property("Tag").toString(), c.tag);
        EXPECT_EQ(caixa.maxLength(), c.tamanho);
    }
    EXPECT_EQ(tela.Controle<CtrlText>("CtrlGruH").DataField, "GrupoH");
    EXPECT_EQ(tela.Controle<CtrlText>("CtrlMatCAM").DataField, "AutoMatCAM");
    EXPECT_EQ(tela.Controle<QLabel>("LblDtUltAlt").property("DataField").toString(), "dtultalt");
    EXPECT_EQ(tela.Texto("Label_Text_8"), "Descrição Completa");
    EXPECT_EQ(tela.Controle<QLineEdit>("Text_7").toolTip(), "Espessura ou Altura da peça.");
    EXPECT_EQ(tela.Controle<QLabel>("Label_Text_12").toolTip(),
              "Preencher quando utilizar o Formato/Cálculo: PERFIL/PESO");
    // Only the three raw-material types, each keeping its code.
    auto& tipos = tela.Controle<QComboBox>("DbTipoPro");
    ASSERT_EQ(tipos.count(), 3);
    QList<int> codigos;
    for (int i = 0; i < tipos.count(); ++i)
        codigos << tipos.itemData(i).toInt();
    // Sorted first, so that the check is about which types are offered and not about the order in
    // which the combo lists them.
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (QList<int>{1, 2, 4}));
    // isVisibleTo asks whether the control would show along with its form, so the result does not
    // depend on the form itself being on screen.
    EXPECT_FALSE(tela.Controle<CtrlText>("CtrlListar").isVisibleTo(&tela.Form()));
    for (const char* b : {"CmdDuplica", "CmdFichas", "CmdGrupo", "CmdAtuVlr"})
        EXPECT_TRUE(tela.Controle<QPushButton>(b).isVisibleTo(&tela.Form())) << b;
    // "Grupos" opens the group tree beside the register.
    tela.Clica("CmdGrupo");
    QWidget* arvore = nullptr;
    // The tree opens as a window of its own and not as a child of the register, so it has to be
    // sought among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FrmCadGrupoH") && w->isVisible())
            arvore = w;
    ASSERT_TRUE(arvore);
    arvore->close();
    // A picture of the form, to look at under Xvfb (VK_CAPTURA names the folder).
    tela.Captura("FrmCadMP");
}

// The right of the form opened, not only of the menu item: a clerk who may keep raw materials
// but not the group tree gets neither the tree nor its mass update through the register.
TEST_F(MateriaPrima, BotaoNaoAbreTelaSemDireitoDoGrupo)
{
    using testkit::Direito;
    Produto("100", "CHAPA 2MM", 1, chapa);
    // The menu and rights tables are emptied first, so the group made below holds exactly one
    // right, the one for raw materials.
    semente->Esvazia({"CadMenus", "CadNivel", "CadGruNivel"});
    semente->Menus({{1720, 1710, "&Matéria Prima", "mnMat"}, {1721, 1710, "&Grupo", "MnuGrupo"}});
    semente->Grupo(30, "Balcão", std::nullopt, {Direito("mnMat")});
    ctx->ctx.GrupoUsuario = 30;
    ctx->ctx.NomeUsuario = "CLARA";
    auto tela = Abre();
    // Installed after the register is open, so the check applies here to the windows that its
    // buttons open.
    DireitosFormularios::Instala(ctx->ctx);
    // Lists the visible windows whose name starts with "Frm", leaving out the register itself. An
    // empty list means the button opened nothing.
    const auto abertos = [] {
        QStringList r;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName().startsWith(QLatin1String("Frm"))
                && w->objectName() != QLatin1String("FrmCadMP"))
                r << w->objectName();
        return r;
    };
    struct Caso {
        const char* botao;
        bool comDireito;
        QStringList esperados;
    };
    // The refusals have to come first: the right is granted during the loop and is not taken away
    // again, so a refusal placed after a grant would fail.
    const Caso casos[] = {
        {"CmdGrupo", false, {}},
        {"CmdAtuVlr", false, {}},
        {"CmdGrupo", true, {"FrmCadGrupoH"}},
        {"CmdAtuVlr", true, {"FrmAtuValorCadGrupoH"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.botao) + (c.comDireito ? " com direito" : " sem direito"));
        // The count keeps the right from being inserted twice, as the second case with the right
        // finds it already there. The same right on the group menu item serves both buttons.
        if (c.comDireito && db->RecordCount("CadNivel", "Grupo = 30 AND Objeto = 'MnuGrupo'") == 0)
            semente->Direitos(30, {Direito("MnuGrupo")});
        ctx->dialogos.Limpa();
        tela.Clica(c.botao);
        EXPECT_EQ(abertos(), c.esperados);
        EXPECT_EQ(ctx->dialogos.Textos(),
                  c.comDireito ? QStringList{} : QStringList{"Seu grupo não tem permissão para abrir esta tela."});
        // Closing the window keeps the next case from finding it still open and counting it as its
        // own.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (c.esperados.contains(w->objectName()))
                w->close();
    }
}

TEST_F(MateriaPrima, NovoComCodigoDoContadorEDescricaoCompletaDoGrupo)
{
    Produto("100", "ANTIGA", 1, chapa);
    auto tela = Abre();
    auto& cad = Cad(tela);
    EXPECT_EQ(tela.Texto("Text_1"), "ANTIGA");
    EXPECT_TRUE(tela.Controle<QPushButton>("CmdDuplica").isEnabled());

    tela.Clica("CmdAdicionar");
    EXPECT_EQ(cad.Modo(), ClsCadastro::Novo);
    EXPECT_EQ(tela.Foco(), "Text_0");
    EXPECT_TRUE(tela.Controle<QCheckBox>("ChkMostrar").isChecked());
    EXPECT_FALSE(tela.Controle<QPushButton>("CmdDuplica").isEnabled());
    EXPECT_FALSE(tela.Controle<QPushButton>("CmdFichas").isEnabled());
    // Leaving the empty code box takes the next product code.
    Preenche(tela, "CHAPA 2MM");
    // The counter stands at 100, so the box shows 101. The counter row itself moves when the
    // record is saved.
    EXPECT_EQ(tela.Texto("Text_0"), "101");
    // The short description, then the shown levels of the group's path (the hidden one left out).
    EXPECT_EQ(tela.Texto("Text_8"), "CHAPA 2MM ACO CHAPA");
    // An empty width is saved as 0, an empty specific weight as 1.
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(cad.Modo(), ClsCadastro::Navegacao);
    // The casts to float8 drop trailing zeros, so a width prints as 0 whatever the scale of the
    // column. A single null would turn the whole joined text into null, so the check also shows
    // that all of these columns were filled.
    EXPECT_EQ(Texto("SELECT descricao || '|' || tipoproduto || '|' || grupoh || '|' || largura::float8 || '|' || "
                    "coeficiente::float8 || '|' || formato || '|' || saldo::float8 || '|' || mostraremBuscas || '|' || "
                    "(dtultalt = current_date) FROM cadpro WHERE codigo = '101'"),
              QStringLiteral("CHAPA 2MM ACO CHAPA|1|%1|0|1|0|0|1|true").arg(chapa));
    // The unit row is made by the save. It holds the unit and its description in capitals, with a
    // conversion factor of 1 and a tolerance of 0.
    EXPECT_EQ(Texto("SELECT unidade || '|' || descricao || '|' || fatorconversao::float8 || '|' || "
                    "tolerancia::float8 FROM cadproun WHERE codpro = '101'"),
              "KG|QUILO|1|0");
    EXPECT_EQ(Conta("cadalt"), 0) << "a new record writes no change log";

    // Moving the group of an edited record rebuilds the description; another unit adds its row.
    tela.Controle<CtrlText>("CtrlGruH").setCodigo(QString::number(aco));
    EXPECT_EQ(cad.Modo(), ClsCadastro::Edicao);
    EXPECT_EQ(tela.Texto("Text_8"), "CHAPA 2MM ACO");
    tela.Controle<CtrlText>("CtrlUnidade").setCodigo("PC");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT descricao FROM cadpro WHERE codigo = '101'"), "CHAPA 2MM ACO");
    // The unit row of the first save stays when the unit changes. A product thus collects one row
    // for each unit it has had.
    EXPECT_EQ(Texto("SELECT string_agg(unidade, ',' ORDER BY unidade) FROM cadproun WHERE codpro = '101'"), "KG,PC");
    // Saving again with the same unit adds nothing.
    tela.Digita("Text_15", "OBS");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(Conta("cadproun"), 2);
    EXPECT_GE(Conta("cadaltdad", "campo = 'Observacao' AND valpos = 'OBS'"), 1);
    // The counter moved with the saved code; the next new record takes the number after it.
    EXPECT_EQ(Valor("SELECT ultcodpro FROM cadpar").toInt(), 101);
}

// The complete description is rebuilt when the short description or the group is left; what the
// clerk then types over it is what the save writes, for a new material and for an edited one.
TEST_F(MateriaPrima, DescricaoCompletaDigitadaEGravadaComoEsta)
{
    Produto("100", "ANTIGA", 1, chapa);
    auto tela = Abre();
    auto& cad = Cad(tela);
    tela.Clica("CmdAdicionar");
    Preenche(tela, "CHAPA 2MM");
    EXPECT_EQ(tela.Texto("Text_8"), "CHAPA 2MM ACO CHAPA");
    tela.Digita("Text_8", "CHAPA LAMINADA A FRIO 2,00 MM");
    // Typing in another box moves the focus out of the description, so the test also covers that
    // leaving it does not rebuild the text.
    tela.Digita("Text_15", "OBS");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    ASSERT_EQ(cad.Modo(), ClsCadastro::Navegacao);
    EXPECT_EQ(Texto("SELECT descricao FROM cadpro WHERE codigo = '101'"), "CHAPA LAMINADA A FRIO 2,00 MM");
    EXPECT_EQ(tela.Texto("Text_8"), "CHAPA LAMINADA A FRIO 2,00 MM");

    // An edit of the complete description alone, saved with the focus still in its box.
    tela.Digita("Text_8", "CHAPA LAMINADA 2MM");
    EXPECT_EQ(cad.Modo(), ClsCadastro::Edicao);
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT descricao FROM cadpro WHERE codigo = '101'"), "CHAPA LAMINADA 2MM");
    // Passing through the group, or changing it, keeps the typed description too.
    tela.Controle<CtrlText>("CtrlGruH").setFocus();
    tela.Digita("Text_15", "OBS2");
    // The group is now ACO although the typed description stays as it was. The change shows up
    // further down, where the rebuilt text ends in "ACO" and not in "ACO CHAPA".
    tela.Controle<CtrlText>("CtrlGruH").setCodigo(QString::number(aco));
    tela.Digita("Text_1", "CHAPA 3MM");
    tela.Digita("Text_15", "OBS3");
    EXPECT_EQ(tela.Texto("Text_8"), "CHAPA LAMINADA 2MM");
    // Emptied, the box is built again from the short description and the group.
    tela.Digita("Text_8", "");
    tela.Digita("Text_1", "CHAPA 4MM");
    tela.Digita("Text_15", "OBS4");
    EXPECT_EQ(tela.Texto("Text_8"), "CHAPA 4MM ACO");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT descricao FROM cadpro WHERE codigo = '101'"), "CHAPA 4MM ACO");
}

TEST_F(MateriaPrima, ValidacoesNaOrdemComMensagemIconeEFoco)
{
    auto tela = Abre();
    auto& cad = Cad(tela);
    tela.Clica("CmdAdicionar");
    tela.Controle<QLineEdit>("Text_0").setText("MP-1");
    // The cases build on each other and run on one unsaved record. Each one supplies what the case
    // before lacked and leaves the next gap open, so their order is the order in which the save
    // makes its checks.
    struct Caso {
        std::function<void()> falta; // what is still missing when the save is tried
        const char* mensagem;
        I icone;
        const char* foco;
    };
    auto& unidade = tela.Controle<CtrlText>("CtrlUnidade");
    auto& grupo = tela.Controle<CtrlText>("CtrlGruH");
    // clang-format off
    const Caso casos[] = {
        {[&] { tela.Controle<QLineEdit>("Text_0").clear(); },
         "Preencha um Código para a Matéria Prima.", I::Exclamacao, "Text_0"},
        {[&] { tela.Controle<QLineEdit>("Text_0").setText("MP-1"); tela.Controle<QLineEdit>("Text_1").setText("  "); },
         "Você precisa preencher a Descrição da Matéria Prima.", I::Exclamacao, "Text_1"},
        {[&] { tela.Controle<QLineEdit>("Text_1").setText("TUBO"); },
         "Você precisa definir um tipo de produto.", I::Informacao, "DbTipoPro"},
        {[&] { Tipo(tela, 2); },
         "Você precisa definir uma Unidade de Medida.", I::Informacao, "CtrlUnidade"},
        {[&] { unidade.setCodigo("kg"); tela.Controle<QLineEdit>("Text_0").setFocus(); },
         "Você precisa definir um Grupo.", I::Informacao, "Text_0"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        c.falta();
        tela.Clica("CmdAdicionar");
        const auto caixas = tela.Caixas();
        // One box per attempt: the save stops at the first failed check and does not gather the
        // rest.
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_EQ(caixas[0].texto, c.mensagem);
        EXPECT_EQ(caixas[0].icone, c.icone);
        EXPECT_EQ(cad.Modo(), ClsCadastro::Novo);
        // The missing group is the one check that does not move the focus to its own control. That
        // case puts the focus on the code box beforehand and expects to find it there still.
        EXPECT_TRUE(FocoEm(tela, c.foco)) << qPrintable(tela.Foco());
    }
    // The five refused saves have still left a trace on the form, since the empty number box now
    // holds 0 while nothing has been written.
    EXPECT_EQ(tela.Texto("Text_5"), "0") << "non-numbers are set before the group is checked";
    grupo.setCodigo(QString::number(chapa));
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT tipoproduto || '|' || formato || '|' || coeficiente::float8 FROM cadpro WHERE codigo = "
                    "'MP-1'"),
              "2|0|1");
    EXPECT_EQ(Valor("SELECT ultcodpro FROM cadpar").toInt(), 100) << "a code that is not a number leaves the counter";
}

TEST_F(MateriaPrima, CodigoExistenteDeQualquerTipoDaUmCodigoNovo)
{
    Produto("PA-7", "PECA ACABADA", 3, chapa);
    auto tela = Abre();
    tela.Clica("CmdAdicionar");
    // The stored code is "PA-7" and belongs to a finished product, which this register does not
    // list. The clash is found all the same, and without regard to case.
    tela.Digita("Text_0", "pa-7");
    tela.Digita("Text_1", "BARRA");
    const auto caixas = tela.Caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].texto, "Codigo já existente.");
    EXPECT_EQ(caixas[0].icone, I::Exclamacao);
    // The refused code is replaced by the next number from the counter, 100 plus one, so the clerk
    // can go on without typing another.
    EXPECT_EQ(tela.Texto("Text_0"), "101");
    // The focus is read once the pending events have run, so that a return to the code box that is
    // still queued is taken into account.
    QCoreApplication::processEvents();
    EXPECT_EQ(tela.Foco(), "Text_0");
    // A code typed by hand that is a larger number moves the counter when saved.
    tela.Digita("Text_0", "500");
    Preenche(tela, "BARRA");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT ultcodpro FROM cadpar").toInt(), 500);
}

TEST_F(MateriaPrima, ColunasNaoAtualizaveisFicamComOEstoque)
{
    Produto("100", "CHAPA", 1, chapa);
    auto tela = Abre();
    // The stock triggers change the balance meanwhile: the save neither refuses nor overwrites it.
    Sql("UPDATE cadpro SET saldo = 42, venda = 3, compra = 5 WHERE codigo = '100'");
    // The edit touches the note alone. The record was loaded before the stock figures changed, so
    // a save that wrote back its loaded values would undo the 42, 3 and 5.
    tela.Digita("Text_15", "NOVA OBS");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT observacao || '|' || saldo::float8 || '|' || venda::float8 || '|' || compra::float8 FROM "
                    "cadpro"),
              "NOVA OBS|42|3|5");
}

TEST_F(MateriaPrima, ExclusaoPerguntaEOGuardaRecusaUmProdutoEmUso)
{
    Produto("100", "A CHAPA", 1, chapa);
    Produto("200", "B TUBO", 1, chapa);
    // A price table row that uses product 100. It is what makes the guard refuse the deletion
    // after the question has been answered with Yes.
    Sql("INSERT INTO cadprotp (codigopro) VALUES ('100')");
    auto tela = Abre();
    EXPECT_EQ(tela.Texto("Text_0"), "100");
    // The question first; No asks nothing more, Yes meets the guard.
    tela.Responde("Deseja Realmente Excluir este Item?", R::Nao);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Deseja Realmente Excluir este Item?"});
    tela.Responde("Deseja Realmente Excluir este Item?", R::Sim);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(
        tela.Mensagens(),
        (QStringList{"Deseja Realmente Excluir este Item?", "Existem tabelas de preço utilizando este produto."}));
    EXPECT_EQ(Conta("cadpro"), 2);

    // Page Down moves to the next record, so the second half of the test works on a product that
    // no price table uses.
    tela.Tecla("Text_1", Qt::Key_PageDown);
    EXPECT_EQ(tela.Texto("Text_0"), "200");
    tela.Responde("Deseja Realmente Excluir este Item?", R::Nao);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Conta("cadpro"), 2);
    tela.Responde("Deseja Realmente Excluir este Item?", R::Sim);
    tela.Clica("CmdExcluir");
    const auto caixas = tela.Caixas();
    // Two boxes because the messages were not read after the No: one question from that attempt
    // and one from the Yes. The guard adds none this time.
    ASSERT_EQ(caixas.size(), 2);
    EXPECT_EQ(caixas[1].icone, I::Pergunta);
    EXPECT_EQ(Conta("cadpro"), 1);
}

TEST_F(MateriaPrima, F7DaOValorATodoOGrupoDeQualquerTipo)
{
    Produto("100", "A CHAPA", 1, chapa);
    Produto("PA-1", "PECA", 3, chapa);
    // TUBO is in ACO, the top group above CHAPA. It keeps its price of 10, which shows that the
    // update matches the exact group and does not follow the tree.
    Produto("300", "TUBO", 1, aco);
    auto tela = Abre();
    // The value as typed in the register's own format.
    tela.Digita("Text_3", "1.234,50");
    tela.Responde("Deseja atualizar o valor de todos as Materias primas deste mesmo grupo?", R::Sim);
    tela.Tecla("Text_3", Qt::Key_F7);
    EXPECT_EQ(tela.Mensagens(), QStringList{"Deseja atualizar o valor de todos as Materias primas deste mesmo grupo?"});
    EXPECT_EQ(Texto("SELECT string_agg(codigo || '=' || avista::numeric(12,2), ' ' ORDER BY codigo) FROM cadpro"),
              "100=1234.50 300=10.00 PA-1=1234.50");
    // The two products of the group carry today's date and the one in ACO does not. The update
    // thus stamps the rows it changes and no others.
    EXPECT_EQ(Conta("cadpro", "dtultalt = current_date"), 2);
    // The edited record is saved afterwards without being taken for someone else's change.
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT avista::numeric(12,2)::text FROM cadpro WHERE codigo = '100'"), "1234.50");

    // Not a number, or no group: nothing is asked; "1.5" is no number (never 15 for the whole group).
    for (const char* digitado : {"abc", "1.5"}) {
        tela.Digita("Text_3", digitado);
        tela.Tecla("Text_3", Qt::Key_F7);
        // No answer is queued for these inputs. The empty list shows that they are turned down
        // before the question comes up.
        EXPECT_EQ(tela.Mensagens(), QStringList{}) << digitado;
    }
    EXPECT_EQ(Texto("SELECT avista::numeric(12,2)::text FROM cadpro WHERE codigo = 'PA-1'"), "1234.50");
    // No: nothing changes.
    tela.Digita("Text_3", "5");
    tela.Responde("Deseja atualizar o valor de todos as Materias primas deste mesmo grupo?", R::Nao);
    tela.Tecla("Text_3", Qt::Key_F7);
    EXPECT_EQ(Texto("SELECT avista::numeric(12,2)::text FROM cadpro WHERE codigo = 'PA-1'"), "1234.50");
}

TEST_F(MateriaPrima, DuplicaUmaMateriaPrimaGravada)
{
    Produto("100", "CHAPA", 4, chapa, "PC");
    Sql("UPDATE cadpro SET largura = 1200, inativo = 1, observacao = 'ORIGEM' WHERE codigo = '100'");
    auto tela = Abre();
    auto& cad = Cad(tela);
    tela.Digita("Text_15", "MUDOU");
    // Clicking a disabled button does nothing, so this proves only the button's state. The method
    // is called directly afterwards to reach its own refusal.
    tela.Clica("CmdDuplica");
    EXPECT_EQ(tela.Mensagens(), QStringList{}) << "disabled while editing";
    Form(tela).DuplicaCadastro();
    EXPECT_EQ(tela.Mensagens(), QStringList{"Salve antes de duplicar a matéria prima!"});
    // Escape drops the edit and brings the stored note back. That is why the copy below carries
    // "ORIGEM" and not "MUDOU".
    tela.Tecla("Text_15", Qt::Key_Escape);
    ASSERT_EQ(cad.Modo(), ClsCadastro::Navegacao);

    tela.Clica("CmdDuplica");
    EXPECT_EQ(cad.Modo(), ClsCadastro::Novo);
    EXPECT_EQ(tela.Texto("Text_0"), "101");
    EXPECT_EQ(tela.Foco(), "Text_0");
    // The source row stores just "CHAPA" as its complete description. The copy gets a newly built
    // one, from the short description and the shown levels of the group.
    EXPECT_EQ(tela.Texto("Text_8"), "CHAPA ACO CHAPA");
    EXPECT_EQ(tela.Texto("Text_15"), "ORIGEM");
    EXPECT_TRUE(tela.Controle<QCheckBox>("ChkInativo").isChecked());
    EXPECT_EQ(tela.Controle<CtrlText>("CtrlUnidade").Codigo(), "PC");
    EXPECT_EQ(tela.Controle<QComboBox>("DbTipoPro").currentData().toInt(), 4);
    EXPECT_EQ(Conta("cadpro"), 1) << "written only when saved";
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT descricao || '|' || tipoproduto || '|' || largura || '|' || unidade FROM cadpro WHERE "
                    "codigo = '101'"),
              "CHAPA ACO CHAPA|4|1200|PC");
}

TEST_F(MateriaPrima, IntegracaoDaPadroesERecusaDescricaoRepetida)
{
    Produto("100", "CHAPA", 1, chapa);
    // Set to exactly what the register will build from "BARRA" and the CHAPA group, so the new
    // material collides with it.
    Sql("UPDATE cadpro SET descricao = 'BARRA ACO CHAPA' WHERE codigo = '100'");
    ctx->ctx.IntegradoQuarlenII = true;
    // A supplier of 0 counts as not defined, which makes the first save stop with the request to
    // set the defaults.
    semente->ParametrosTez({{"QrlFor", 0}, {"QrlGru", 1}});
    semente->Parametros({{"AddSemGtin", 1}});
    auto tela = Abre();
    tela.Clica("CmdAdicionar");
    Preenche(tela, "BARRA");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Primeiro defina os registros padrões para adicionar matéria prima, vá no "
                          "menu utilitário, opções."});
    semente->ParametrosTez({{"QrlFor", 7}, {"QrlGru", 1}});
    Sql("INSERT INTO cadfor (codigo, descricao) VALUES (7, 'FORNECEDOR') ON CONFLICT DO NOTHING");
    // The same unsaved record is tried again without reopening the form, so the defaults are read
    // at the time of the save. This attempt gets past them and meets the repeated description.
    tela.Clica("CmdAdicionar");
    auto caixas = tela.Caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].texto, "Descrição já existente.");
    EXPECT_EQ(caixas[0].icone, I::Exclamacao);
    EXPECT_EQ(tela.Foco(), "Text_1");

    tela.Digita("Text_1", "BARRA 2");
    tela.Controle<QLineEdit>("Text_15").setFocus(); // leaving the box rebuilds the description
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // concat_ws skips nulls, which would shift the later values to the left, so each nullable
    // column is given a "-" instead. Here ref takes the product code, and the date comparison
    // prints as "t".
    EXPECT_EQ(Texto("SELECT concat_ws('|', coalesce(fornec::text, '-'), coalesce(grupo::text, '-'), "
                    "coalesce(ref, '-'), coalesce(percento::float8::text, '-'), coalesce(icms::float8::text, '-'), "
                    "coalesce(sittribut, '-'), coalesce(cean, '-'), coalesce(ceantrib, '-'), dtcad = current_date) "
                    "FROM cadpro WHERE codigo = '101'"),
              "7|1|101|0|0|0|SEM GTIN|SEM GTIN|t");
    // Saving the record again is not refused by its own description.
    tela.Digita("Text_15", "X");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
}

TEST_F(MateriaPrima, SemIntegracaoDescricoesIguaisPassam)
{
    Produto("100", "BARRA", 1, chapa);
    Sql("UPDATE cadpro SET descricao = 'BARRA ACO CHAPA'");
    auto tela = Abre();
    tela.Clica("CmdAdicionar");
    Preenche(tela, "BARRA");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // The stored row and the new one share the description. Without the integration the check for
    // repeats is not made, and the supplier default is not filled in either.
    EXPECT_EQ(Conta("cadpro", "descricao = 'BARRA ACO CHAPA'"), 2);
    EXPECT_TRUE(Valor("SELECT fornec FROM cadpro WHERE codigo = '101'").isNull());
}

TEST_F(MateriaPrima, ObservacaoDaFormulaSoParaMateriaPrima)
{
    Sql("DELETE FROM tb_formula WHERE codigo IN (9001, 9002)");
    Sql("INSERT INTO tb_formula (codigo, descricao, formula, tabelafk, observacao) VALUES "
        "(9001, 'BARRA REDONDA', '1', 'cadpro', 'Peso = comprimento x área'), (9002, 'SEM NOTA', '1', 'cadpro', NULL)");
    Produto("100", "A BARRA", 1, chapa);
    Produto("200", "B ARRUELA", 4, chapa);
    // Both products get the formula that has a note, so the empty label on the second one can come
    // only from its type, which is 4.
    Sql("UPDATE cadpro SET formato = 9001");
    auto tela = Abre();
    EXPECT_EQ(tela.Texto("Label14"), "Peso = comprimento x área");
    tela.Tecla("Text_1", Qt::Key_PageDown);
    EXPECT_EQ(tela.Texto("Text_0"), "200");
    EXPECT_EQ(tela.Texto("Label14"), "") << "not a raw material of type 1";
}

TEST_F(MateriaPrima, FichasTecnicasPeloLancadorDeRelatorios)
{
    // The double quote inside the code is deliberate. The report formula wraps the code in double
    // quotes, so the inner one has to be doubled for the text to stay whole.
    Produto("A\"1", "CHAPA", 1, chapa);
    QVector<LancadorGravado::Pedido> pedidos;
    struct Lancador : SubstitutoRelatorios {
        explicit Lancador(QVector<LancadorGravado::Pedido>& pedidos) : pedidos(pedidos) {}
        std::unique_ptr<RelatorioScripts> CriaRelatorio() override
        {
            // Every report gets a launcher of its own, so parameters do not carry over between
            // reports. All of them write into the one list of the test.
            return std::make_unique<LancadorGravado>(pedidos);
        }
        QVector<LancadorGravado::Pedido>& pedidos;
    };
    // Registered before the form opens, so the substitute is already in place when the button is
    // clicked.
    ctx->ctx.Servicos().Registra<SubstitutoRelatorios>(std::make_shared<Lancador>(pedidos));
    auto tela = Abre();
    tela.Clica("CmdFichas");
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].relatorio, "RelMPFicha");
    EXPECT_EQ(pedidos[0].formula, "{CadItemOrc.Par1} = \"A\"\"1\"");
    EXPECT_TRUE(pedidos[0].visualiza);
    EXPECT_EQ(pedidos[0].parametros, QVariantList{QStringLiteral("JOANA")});
    // The factory refers to a vector that is local to this test, so it is taken out of the shared
    // services before the vector goes away.
    ctx->ctx.Servicos().Remove<SubstitutoRelatorios>();
}

TEST_F(MateriaPrima, DrillDownAbreOMaterialNoCodigo)
{
    Produto("100", "A CHAPA", 1, chapa);
    Produto("200", "B TUBO", 2, chapa);
    Produto("PA-1", "PECA", 3, chapa);
    ctx->ctx.GrupoUsuario = semente->Grupo("Compras", {"mnMat"});
    // This test does not open the form through the helper that does the registration, so the forms
    // are registered here by hand.
    RegistraMasterdata(ctx->ctx);
    EXPECT_EQ(ModuloCRM::Destino("CadPro", "Codigo", "200", ctx->ctx).formulario, "FrmCadMP");
    // The QPointer turns null if the form is destroyed meanwhile, so the assertion after it
    // catches a form that opened and went away at once.
    QPointer<QWidget> form = ModuloCRM::AbreCadastroCodigo("mnMat", "FrmCadMP", "200", &ctx->ctx);
    ASSERT_TRUE(form) << ctx->dialogos.Textos().join(QLatin1Char('\n')).toStdString();
    auto* mp = dynamic_cast<FrmCadMP*>(form.data());
    ASSERT_TRUE(mp);
    EXPECT_EQ(mp->Text(0)->text(), "200");
    EXPECT_EQ(mp->Text(1)->text(), "B TUBO");
    // A finished product is not one of this register's rows.
    mp->Cadastro().setCodigo("PA-1");
    // Asking for a code outside the register's types leaves the current record on screen instead
    // of emptying the form.
    EXPECT_EQ(mp->Text(0)->text(), "200");
    // The form was not opened through the screen helper, so the test destroys it itself.
    delete form.data();
}

// ---------------------------------------------------------------- the code generator

class GeradorCodigo : public MateriaPrima {
protected:
    void SetUp() override
    {
        MateriaPrima::SetUp();
        // the classification tables come with the upgraded database
        for (const char* t : {"CadProTipo", "CadProEstado", "CadProClasse"})
            Sql(QStringLiteral("DELETE FROM %1").arg(t));
        Sql("INSERT INTO CadProTipo VALUES (1, 'CHAPA'), (2, 'TUBO')");
        // The state numbers carry the type as their first digit: 10 and 11 go with type 1, and 20
        // goes with type 2.
        Sql("INSERT INTO CadProEstado VALUES (10, 'NOVO'), (11, 'USADO'), (20, 'BRUTO')");
        Sql("INSERT INTO CadProClasse VALUES (5, 'A'), (6, 'B')");
    }
};

TEST_F(GeradorCodigo, ProximoNumeroDoPrefixo)
{
    // For "1105" and length 9, two codes count, with the tails 00012 and 00003. The others are too
    // short, too long or end in letters. The highest is 12, so the next is 13, padded with zeros
    // to the five places that remain after the prefix.
    Sql("INSERT INTO cadpro (codigo) VALUES ('11050007'), ('110500012'), ('110500003'), ('1105ABCDE'), "
        "('11050000099'), ('210600005'), ('10010.00041'), ('10010.0009'), ('10010.X0050')");
    struct Caso {
        const char* prefixo;
        int tamanho;
        const char* esperado;
    };
    // clang-format off
    const Caso casos[] = {
        {"1105",   9,  "110500013"},   // the highest numeric tail of that length, plus one
        {"2106",   9,  "210600006"},
        {"3107",   9,  "310700001"},   // none of that prefix
        {"10010.", 11, "10010.00042"}, // other lengths and non-numeric tails left out
    };
    // clang-format on
    for (const Caso& c : casos)
        EXPECT_EQ(FrmGerarCodigo::ProximoCodigo(*db, c.prefixo, c.tamanho), c.esperado) << c.prefixo;
}

TEST_F(GeradorCodigo, InstalacoesQueGeramOCodigoPeloF1)
{
    // This code has the right prefix but ten characters, one more than the generator uses here, so
    // numbering still starts at 00001.
    Sql("INSERT INTO cadpro (codigo) VALUES ('1105000041')");
    semente->Parametros({{"Empresa", 131}});
    auto tela = Abre();
    auto& cad = Cad(tela);
    // No code from the counter here: the save stops at the empty code.
    tela.Clica("CmdAdicionar");
    Preenche(tela, "CHAPA");
    // Leaving the code box draws nothing from the counter under this installation number, unlike
    // in the other tests.
    EXPECT_EQ(tela.Texto("Text_0"), "");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Preencha um Código para a Matéria Prima."});

    // The steps run when the window opens, so the watcher must be in place before F1 is pressed.
    // It also counts the openings, which later shows that a second F1 opened nothing.
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmGerarCodigo", [&](TelaTeste& g) {
        g.Mostra(); // the focus moves between its lookups as the user moves it
        EXPECT_EQ(g.Form().windowTitle(), "Geração de Código");
        EXPECT_EQ(g.Texto("Label1"), "Tipo:");
        EXPECT_EQ(g.Texto("Label3"), "Classe:");
        g.Controle<CtrlText>("CtrlTipo").setCodigo("1");
        g.Controle<CtrlText>("CtrlEstado").setCodigo("10");
        g.Controle<CtrlText>("CtrlClasse").setCodigo("5");
        // The class lookup has to gain the focus and lose it again, because leaving it composes
        // the code: type 1, state 10 and class 5 give "1105", and the number follows in five
        // places.
        g.Controle<CtrlText>("CtrlClasse").setFocus();
        g.Controle<QLineEdit>("TxtCodigo").setFocus();
        EXPECT_EQ(g.Texto("TxtCodigo"), "110500001");
        g.Tecla("TxtCodigo", Qt::Key_Escape);
    });
    // A placeholder that the generated code must replace, which shows that the window overwrites a
    // filled box too.
    tela.Controle<QLineEdit>("Text_0").setText("X");
    tela.Tecla("Text_1", Qt::Key_F1);
    EXPECT_EQ(vigia.Aberturas(), 1);
    EXPECT_EQ(tela.Texto("Text_0"), "110500001") << "Esc still hands the composed code back";
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(cad.Modo(), ClsCadastro::Navegacao);
    EXPECT_EQ(Conta("cadpro", "codigo = '110500001' AND descabrev = 'CHAPA'"), 1);

    // F1 outside a new record opens nothing.
    tela.Tecla("Text_1", Qt::Key_F1);
    EXPECT_EQ(vigia.Aberturas(), 1);
}

TEST_F(GeradorCodigo, Instalacao145CodificaPeloEstadoDoTipo)
{
    // Just the first of these has the full eleven characters. Its tail of 7 leads to 00008, while
    // the shorter one is passed over.
    Sql("INSERT INTO cadpro (codigo) VALUES ('10010.00007'), ('10010.007')");
    // Here the state number alone forms the prefix, followed by a point. The second state begins
    // with 2 and so belongs to the other type.
    Sql("INSERT INTO CadProEstado VALUES (10010, 'PRIMEIRO'), (20010, 'OUTRO TIPO')");
    semente->Parametros({{"Empresa", 145}});
    auto tela = Abre();
    tela.Clica("CmdAdicionar");
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmGerarCodigo", [&](TelaTeste& g) {
        g.Mostra();
        EXPECT_EQ(g.Texto("Label1"), "Parâmetro 1:");
        auto& estado = g.Controle<CtrlText>("CtrlEstado");
        auto& tipo = g.Controle<CtrlText>("CtrlTipo");
        tipo.setCodigo("1");
        // The type must be entered and left before a state is chosen, since the states offered
        // depend on it.
        tipo.setFocus();
        g.Controle<QLineEdit>("TxtCodigo").setFocus();
        // Only the states whose number begins with the type.
        estado.setCodigo("20010");
        // A state of another type is not accepted and leaves the lookup empty.
        EXPECT_EQ(estado.Codigo(), "");
        estado.setCodigo("10010");
        EXPECT_EQ(estado.Codigo(), "10010");
        estado.setFocus();
        g.Controle<QLineEdit>("TxtCodigo").setFocus();
        EXPECT_EQ(g.Texto("TxtCodigo"), "10010.00008");
        tipo.setFocus(); // leaving the code box holding a code closes the window
    });
    tela.Tecla("Text_0", Qt::Key_F1);
    EXPECT_EQ(vigia.Aberturas(), 1);
    EXPECT_EQ(tela.Texto("Text_0"), "10010.00008");
}

TEST_F(MateriaPrima, GeradorSemAsTabelasDeClassificacaoAvisa)
{
    // The test uses the plain fixture and not the generator's, whose set-up deletes from these
    // tables and so needs them to exist.
    for (const char* t : {"CadProTipo", "CadProEstado", "CadProClasse"})
        Sql(QStringLiteral("DROP TABLE IF EXISTS %1").arg(t));
    semente->Parametros({{"Empresa", 131}});
    auto tela = Abre();
    tela.Clica("CmdAdicionar");
    // The window still opens without the tables, so the watcher closes it at once to give control
    // back to the test.
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmGerarCodigo", [&](TelaTeste& g) { g.Form().close(); });
    tela.Tecla("Text_0", Qt::Key_F1);
    EXPECT_EQ(vigia.Aberturas(), 1);
    EXPECT_EQ(
        tela.Mensagens(),
        QStringList{"As tabelas de classificação de produtos (CadProTipo, CadProEstado, CadProClasse) não existem "
                    "neste banco de dados: a geração de código não está disponível."});
    EXPECT_FALSE(db->TabelaExiste("CadProTipo")) << "nothing is created by the window";
}

} // namespace
