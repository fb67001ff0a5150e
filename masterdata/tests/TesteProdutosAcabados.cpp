// The finished products and their default operations per group, driven through the forms on the
// real server; two workstations at once through a second connection.
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/RegistroFormularios.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/telas/MenuPrincipal.h"
#include "core/telas/ModuloForm.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/consulta/ModuloCRM.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/RegistroMasterdata.h"
#include "masterdata/produtos/FrmCadOpeProAca.h"
#include "masterdata/produtos/FrmCadProAca.h"
#include "testkit/Concorrente.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <QThread>

#include <atomic>
#include <functional>

using testkit::TelaTeste;
using R = Dialogos::Resposta;
using Icone = Dialogos::Icone;

namespace {

// Works the finished-product form and the form of default operations per group through their
// controls, as a clerk would, and compares message boxes, control states and stored rows. SetUp
// plants customers, units, fiscal classes and a small group tree, and sets the code counter to
// 500, so the first new product of a test gets 501. Answers to questions are queued before the
// click that asks them. For simultaneous saves, OutraEstacao runs on a second connection and keeps
// its transaction open until the form queues behind it.
class ProdutosAcabados : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        // The last chosen customer, group and fiscal class are kept in the user settings, which
        // emptying the tables does not touch. Without this a new product could start with the
        // choices of an earlier run.
        ConfiguracaoUsuario::Abre(QStringLiteral("VadrenkII"))->remove(QStringLiteral("FrmCadProAca"));
        // Kits, units and operations that refer to products go first, then the products, and only
        // then the groups, units, fiscal classes and workstations.
        Sql("DELETE FROM CadKit; DELETE FROM CadProUn; DELETE FROM CadOpeProAca; DELETE FROM CadPro; "
            "DELETE FROM CadAltDad; DELETE FROM CadAlt; DELETE FROM CadGruH; DELETE FROM CadUnidade; "
            "DELETE FROM CadClaFis; DELETE FROM CadPosto");
        Sql("DELETE FROM CadCli WHERE CodiCli IN (10, 20)");
        Sql("INSERT INTO CadCli (CodiCli, NomeCli, Fantasia, IsCliente) VALUES (10, 'METAL FORTE LTDA', 'MF', 1), "
            "(20, 'PLASTICOS DO SUL', 'PS', 1)");
        Sql("INSERT INTO CadUnidade (Unidade, Descricao) VALUES ('PC', 'Peça'), ('KG', 'Quilograma')");
        // The two IPI rates differ, so a test can tell from the stored rate which fiscal class it
        // came from: 5 for 8481, 15 for 3926.
        Sql("INSERT INTO CadClaFis (Codigo, Descricao, TextoClassificacao, AliqIPI) VALUES "
            "('8481', 'VALVULAS', '8481.80.99', 5), ('3926', 'PLASTICOS', '3926.90.90', 15)");
        // One branch with two leaves, and a separate one ending in ACO. The operations test needs
        // a leaf inside the finished-products branch, a leaf outside it and a group that is no
        // leaf.
        raiz = Grupo(0, "PRODUTOS ACABADOS");
        valvulas = Grupo(raiz, "VALVULAS");
        tampas = Grupo(raiz, "TAMPAS");
        aco = Grupo(Grupo(0, "MATERIAS PRIMAS"), "ACO");
        Sql("UPDATE cadpar SET ultcodpro = 500");
        // Zero stands for a default supplier and group not yet chosen, the state in which the
        // integration test expects the save to be refused.
        semente->ParametrosTez({{"CliNmFan", 0}, {"QrlFor", 0}, {"QrlGru", 0}});
        semente->Parametros({{"AddSemGtin", 0}});
        // Tests switch these two on in the shared context, so each test starts with the
        // integration off and as a metal installation.
        ctx->ctx.IntegradoQuarlenII = false;
        ctx->ctx.TipoProducaoAtiva = 0;
    }
    void TearDown() override
    {
        // Cleared at the end too, so the choices made by a test do not stay behind in the user
        // settings.
        ConfiguracaoUsuario::Abre(QStringLiteral("VadrenkII"))->remove(QStringLiteral("FrmCadProAca"));
        SuiteBancoAtualizado::TearDown();
    }
    TelaTeste Abre(const QString& nome) { return TelaTeste::Abre(*ctx, nome, {RegistraMasterdata}); }
    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        return db->ConsultaValor(sql, valores).Valor();
    }
    int Grupo(int pai, const QString& descricao)
    {
        // RETURNING hands back the generated id, which the tests use instead of fixed numbers. A
        // parent of 0 makes a root group.
        return Valor("INSERT INTO CadGruH (Pai, Descricao, MostraDescricao) VALUES (?, ?, 1) RETURNING ID_Gru",
                     {pai, descricao})
            .toInt();
    }
    // Fills a new product as a clerk does, every field valid.
    void Preenche(TelaTeste& tela, int cliente, const QString& desenho, const QString& descricao)
    {
        // The form must already be on a new product: for a saved one the customer and the drawing
        // are disabled.
        tela.Controle<CtrlText>("CtrlCli").setCodigo(QString::number(cliente));
        tela.Digita("Text_0", desenho);
        tela.Digita("Text_2", descricao);
        // Typed with a decimal comma; the table then holds 12.5.
        tela.Digita("Text_3", "12,50");
        tela.Controle<CtrlText>("CtrlUnidade").setCodigo("PC");
        tela.Controle<CtrlText>("CtrlGrupo").setCodigo(QString::number(valvulas));
        tela.Controle<CtrlText>("CtrlClaFis").setCodigo("8481");
    }
    // Another workstation: on its own connection, inside a transaction, runs its part and waits
    // until this one queues behind it (at most 10 s) before committing.
    testkit::Concorrente OutraEstacao(std::function<QVariant(DBFunc&)> parte, std::atomic<bool>& pronto)
    {
        // The work is captured by value but the flag by reference, so the flag must outlive the
        // thread. The callers declare it before the Concorrente, and it is therefore destroyed
        // after it.
        return testkit::Concorrente([this, parte, &pronto] {
            // A connection of its own is essential: locks make only another session wait, so on
            // the shared connection there would be no queue to test.
            auto outro = AbreOutro();
            QVariant r;
            {
                // Whatever locks the work takes are held until Confirma, which is what makes the
                // form wait.
                GuardaTransacao t(*outro);
                r = parte(*outro);
                // Set only after the work has run and its locks are held. Raised earlier, it would
                // let the form go first and take the code or order meant for this side.
                pronto = true;
                QElapsedTimer espera;
                espera.start();
                // The time limit keeps a form that never queues from hanging the test: after 10 s
                // the transaction commits anyway, and the checks of the caller decide.
                while (!testkit::AlguemEsperaTrava(*outro) && espera.elapsed() < 10000)
                    QThread::msleep(20);
                t.Confirma();
            }
            return r;
        });
    }
    static void EsperaPronto(const std::atomic<bool>& pronto)
    {
        // Waits at most 500 * 20 ms = 10 s and then returns without failing, so a flag that never
        // rises shows up in the later checks.
        for (int i = 0; i < 500 && !pronto; ++i)
            QThread::msleep(20);
    }

    // Ids of the planted groups, filled again by SetUp for each test.
    int raiz = 0, valvulas = 0, tampas = 0, aco = 0;
};

// The main menu's items find these forms, so they enable themselves.
TEST_F(ProdutosAcabados, ItensDoMenuAchamSeusForms)
{
    RegistroFormularios formularios;
    ctx->ctx.Formularios = &formularios;
    RegistraMasterdata(ctx->ctx);
    for (const char* chave : {"MnuProAca", "mnuCompMP"}) {
        const MenuPrincipal::Item* item = MenuPrincipal::AchaItem(chave);
        ASSERT_NE(item, nullptr) << chave;
        const QString form = QString::fromLatin1(item->formulario);
        // Owned here, so each form is destroyed before the next one is created.
        std::unique_ptr<QWidget> w(formularios.Cria(form, ctx->ctx));
        ASSERT_NE(w, nullptr) << chave;
        // The object name has to equal the registered name, because open forms are also looked up
        // by it.
        EXPECT_EQ(w->objectName(), form);
    }
    EXPECT_TRUE(formularios.Registrado("FrmCadOpeProAca")) << "opened with F10";
    // The registry is a local of this test and the context holds only its address, so the address
    // is taken out before the registry goes.
    ctx->ctx.Formularios = nullptr;
}

TEST_F(ProdutosAcabados, CriaEditaEExcluiComAsMensagensDoCadastro)
{
    auto tela = Abre("FrmCadProAca");
    EXPECT_EQ(tela.Form().windowTitle(), "Cadastro de Produtos Acabados");
    EXPECT_FALSE(tela.Controle<QLabel>("LblF10").isVisibleTo(&tela.Form())) << "metal installation";
    auto& cad = tela.Form<FormularioCadastro>().Cadastro();
    tela.Clica("CmdAdicionar");
    ASSERT_EQ(cad.Modo(), ClsCadastro::Novo);
    EXPECT_EQ(tela.Texto("Text_3"), "0,00");
    EXPECT_EQ(tela.Texto("Text_4"), "000");
    EXPECT_EQ(ModuloTextBox::LimiteEntrada(&tela.Controle<QLineEdit>("Text_4")), 1) << "one typed character";
    EXPECT_TRUE(tela.Controle<CtrlText>("CtrlCli").isEnabled());
    EXPECT_TRUE(tela.Controle<QLineEdit>("Text_0").isEnabled());
    // No saved choices: customer 0 and group 0 find nothing, the fiscal class is empty.
    for (const char* lookup : {"CtrlCli", "CtrlGrupo", "CtrlClaFis"})
        EXPECT_EQ(tela.Controle<CtrlText>(lookup).Codigo(), "") << lookup;
    // Deliberately far from the counter, so the code actually given (501) cannot be confused with
    // the typed one.
    tela.Digita("Text_5", "999"); // the code box of a new product is not the code

    // Each check in turn, the first failure wins; the typed values stay.
    struct Passo {
        const char* descricao;
        std::function<void()> acao; // what the clerk does before saving again
        const char* mensagem;
        Icone icone;
        const char* foco; // empty: not checked (a lookup takes the focus in its own box)
    };
    // clang-format off
    const Passo passos[] = {
        {"nothing filled", [] {}, "É necessário definir um Cliente para o produto.", Icone::Informacao, ""},
        {"customer", [&] { tela.Controle<CtrlText>("CtrlCli").setCodigo("10"); },
         "Preencha o campo Desenho para o Produto Acabado.", Icone::Exclamacao, "Text_0"},
        {"drawing of blanks", [&] { tela.Digita("Text_0", "   "); },
         "Preencha o campo Desenho para o Produto Acabado.", Icone::Exclamacao, "Text_0"},
        {"drawing", [&] { tela.Digita("Text_0", "DES-100"); },
         "Você precisa preencher a Descrição para o Produto Acabado.", Icone::Exclamacao, "Text_2"},
        {"description, value erased", [&] { tela.Digita("Text_2", "VALVULA 1/2"); tela.Digita("Text_3", ""); },
         "Você precisa definir um valor para o produto", Icone::Informacao, "Text_3"},
        {"value", [&] { tela.Digita("Text_3", "12,50"); },
         "É necessário preencher o campo Unidade.", Icone::Informacao, ""},
        {"unit", [&] { tela.Controle<CtrlText>("CtrlUnidade").setCodigo("PC"); },
         "É necessário preencher o campo Grupo.", Icone::Informacao, ""},
        {"group", [&] { tela.Controle<CtrlText>("CtrlGrupo").setCodigo(QString::number(valvulas)); },
         "Você precisa definir uma Classificação Fiscal.", Icone::Informacao, ""},
    };
    // clang-format on
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.descricao);
        // The values add up: each step supplies what the previous message asked for, so the next
        // missing field must answer. After "drawing" only customer and drawing are valid, and the
        // description is the next complaint. The rows cannot be reordered.
        p.acao();
        tela.Clica("CmdAdicionar");
        const auto caixas = tela.Caixas();
        // Exactly one box per attempt: the checks stop at the first failure instead of reporting
        // all of them.
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_EQ(caixas[0].texto, QString::fromUtf8(p.mensagem));
        EXPECT_EQ(caixas[0].icone, p.icone);
        if (*p.foco) {
            EXPECT_EQ(tela.Foco(), p.foco);
        }
        EXPECT_EQ(cad.Modo(), ClsCadastro::Novo);
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM CadPro").toInt(), 0);

    // The only value still missing after the steps above, so this save goes through.
    tela.Controle<CtrlText>("CtrlClaFis").setCodigo("8481");
    tela.Clica("CmdAdicionar");
    // The typed code is not the product's: the clerk is told which code it got.
    EXPECT_EQ(tela.Mensagens(), QStringList{"O produto foi gravado com o código 501, dado pela numeração dos "
                                            "produtos; o código digitado (999) não é usado."});
    ASSERT_EQ(cad.Modo(), ClsCadastro::Navegacao);
    tela.Captura();
    EXPECT_EQ(tela.Texto("Text_5"), "501") << "the counter's code, not the typed one";
    EXPECT_EQ(Valor("SELECT count(*) FROM CadPro WHERE Codigo = '999'").toInt(), 0);
    // concat_ws skips nulls, so a column left null would shorten the text and fail the comparison.
    // The last three columns are conditions and print t when true. The short description repeats
    // the full one, as nothing else was typed for it.
    EXPECT_EQ(Valor("SELECT concat_ws('|', TipoProduto, Cliente, Ref, Descricao, DescAbrev, Avista, SitTribut, "
                    "Unidade, GrupoH, ClasFiscal, precus, percento, estmin, estmax, divisor, basered, desconto, icms, "
                    "frete, comissao, dtcad IS NOT NULL, dtultalt IS NOT NULL, cean IS NULL) FROM CadPro "
                    "WHERE Codigo = '501'")
                  .toString(),
              QStringLiteral("3|10|DES-100|VALVULA 1/2|VALVULA 1/2|12.5|000|PC|%1|8481|0|0|0.000000|0.000000|0|0|0|0|"
                             "0|0|t|t|t")
                  .arg(valvulas));
    // Saving the product also creates the row of its main unit, with factor 1 and tolerance 0. The
    // description comes from the unit register, where it was planted as "Peça".
    EXPECT_EQ(Valor("SELECT concat_ws('|', Unidade, Descricao, FatorConversao, Tolerancia) FROM CadProUn WHERE "
                    "CodPro = '501'")
                  .toString(),
              "PC|PEÇA|1|0");
    // The eight refused attempts used up no number: the counter moved from 500 to 501 for the one
    // save that succeeded.
    EXPECT_EQ(Valor("SELECT ultcodpro FROM cadpar").toInt(), 501);
    EXPECT_FALSE(tela.Controle<CtrlText>("CtrlCli").isEnabled()) << "customer and drawing are fixed once saved";
    EXPECT_FALSE(tela.Controle<QLineEdit>("Text_0").isEnabled());

    // An edit keeps the code and the customer, logs the change; a new unit adds its row.
    tela.Digita("Text_1", "B");
    EXPECT_EQ(cad.Modo(), ClsCadastro::Edicao);
    tela.Controle<CtrlText>("CtrlUnidade").setCodigo("KG");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT Revisao || '|' || Unidade || '|' || Codigo FROM CadPro").toString(), "B|KG|501");
    // Changing the unit from PC to KG adds a row and leaves the old unit in place.
    EXPECT_EQ(Valor("SELECT string_agg(Unidade, ',' ORDER BY Unidade) FROM CadProUn WHERE CodPro = '501'").toString(),
              "KG,PC");
    EXPECT_EQ(Valor("SELECT count(*) FROM CadAltDad WHERE Campo = 'Revisao' AND ValPos = 'B'").toInt(), 1);
    EXPECT_EQ(Valor("SELECT ultcodpro FROM cadpar").toInt(), 501) << "an edit takes no code";

    // Deletion asks; No keeps the product.
    tela.Responde("Deseja realmente excluir este Produto Acabado?", R::Nao);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Valor("SELECT count(*) FROM CadPro").toInt(), 1);
    tela.Responde("Deseja realmente excluir este Produto Acabado?", R::Sim);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Valor("SELECT count(*) FROM CadPro").toInt(), 0);
}

TEST_F(ProdutosAcabados, DesenhoDoClienteEUnicoEAsUltimasEscolhasVoltam)
{
    Sql("INSERT INTO CadPro (Codigo, Descricao, Ref, Cliente, TipoProduto, Unidade, GrupoH, ClasFiscal, Avista) "
        "VALUES ('77', 'TAMPA', 'DES-7', 10, 3, 'PC', "
        + QString::number(tampas) + ", '8481', 1)");
    auto tela = Abre("FrmCadProAca");
    auto& cad = tela.Form<FormularioCadastro>().Cadastro();
    ASSERT_EQ(tela.Texto("Text_5"), "77");
    // The product already saved is saved again without the drawing check.
    tela.Digita("Text_1", "C");
    // The drawing DES-7 of customer 10 is in the table already, as this very product. A check that
    // did not leave out saved products would refuse every later edit.
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT Revisao FROM CadPro WHERE Codigo = '77'").toString(), "C");

    // A new one with the same customer and drawing (in other letters) is refused.
    tela.Clica("CmdAdicionar");
    // Same customer, same drawing in lower case: the comparison has to ignore case for the refusal
    // below.
    Preenche(tela, 10, "des-7", "TAMPA NOVA");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Já existe um produto com o mesmo código."});
    EXPECT_EQ(tela.Foco(), "Text_0");
    EXPECT_EQ(cad.Modo(), ClsCadastro::Novo);
    // Another customer may have that drawing.
    tela.Controle<CtrlText>("CtrlCli").setCodigo("20");
    // Chosen to differ from what Preenche typed (VALVULAS and 8481), so the checks at the end show
    // that the values of the last successful save come back, not those of the refused one.
    tela.Controle<CtrlText>("CtrlGrupo").setCodigo(QString::number(tampas));
    tela.Controle<CtrlText>("CtrlClaFis").setCodigo("3926");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT count(*) FROM CadPro WHERE Ref = 'des-7' AND Cliente = 20").toInt(), 1);

    // The next new product starts from the last saved one's customer, group and fiscal class,
    // also in a form opened afterwards.
    tela.Clica("CmdSair");
    // The first form is closed, so the choices can only come from what was stored outside it.
    auto outra = Abre("FrmCadProAca");
    outra.Clica("CmdAdicionar");
    EXPECT_EQ(outra.Controle<CtrlText>("CtrlCli").Codigo(), "20");
    EXPECT_EQ(outra.Controle<CtrlText>("CtrlGrupo").Codigo().toInt(), tampas);
    EXPECT_EQ(outra.Controle<CtrlText>("CtrlClaFis").Codigo(), "3926");
}

TEST_F(ProdutosAcabados, ComponenteViraProdutoEIntegracaoReescreveOIPI)
{
    // A rate of 9 fits neither fiscal class, so it shows at once whether a save kept the rate or
    // replaced it with the 15 of class 3926.
    Sql("INSERT INTO CadPro (Codigo, Descricao, Ref, Cliente, TipoProduto, Unidade, GrupoH, ClasFiscal, Avista, "
        "AliqIPI) VALUES ('C11', 'COMPONENTE', 'PRJ-1', 10, 11, 'PC', "
        + QString::number(valvulas) + ", '3926', 2, 9)");
    auto tela = Abre("FrmCadProAca");
    ASSERT_EQ(tela.Texto("Text_5"), "C11");
    tela.Digita("Text_1", "A");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // The group is null here, and joining null with || would make the whole text null, hence the
    // coalesce.
    EXPECT_EQ(
        Valor("SELECT TipoProduto || '|' || AliqIPI || '|' || coalesce(Grupo::text, 'nulo') FROM CadPro").toString(),
        "3|9|nulo")
        << "type 3 from now on; without the integration the IPI rate stays";

    // With the integration on, the default supplier and group must be set first.
    ctx->ctx.IntegradoQuarlenII = true;
    tela.Digita("Text_1", "B");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Primeiro defina os registros padrões para adicionar matéria prima, vá no "
                          "menu utilitário, opções."});
    // SetUp does not empty the suppliers or the groups of CadGru, so each row is inserted only
    // when it is not there yet.
    Sql("INSERT INTO CadFor (Codigo, Descricao) SELECT 3, 'FORNECEDOR PADRAO' WHERE NOT EXISTS (SELECT 1 FROM "
        "CadFor WHERE Codigo = 3)");
    Sql("INSERT INTO CadGru (Codigo, Descricao) SELECT 4, 'GRUPO PADRAO' WHERE NOT EXISTS (SELECT 1 FROM CadGru "
        "WHERE Codigo = 4)");
    semente->ParametrosTez({{"QrlFor", 3}, {"QrlGru", 4}});
    // Saves the same pending edit again: revision B was typed before the refusal and is still in
    // the form.
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // The rate went from 9 to the 15 of class 3926, while group 4 and supplier 3 are the defaults
    // set just above.
    EXPECT_EQ(Valor("SELECT concat_ws('|', Revisao, AliqIPI, Grupo, Fornec) FROM CadPro").toString(), "B|15|4|3")
        << "the rate of the fiscal class on every save";

    // A new product with GTIN-less codes on: both GTIN columns say so.
    semente->Parametros({{"AddSemGtin", 1}});
    tela.Clica("CmdAdicionar");
    Preenche(tela, 20, "DES-20", "CAIXA");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // The code is 501 because the edits of C11 took none. The rate is 5 because Preenche chooses
    // class 8481.
    EXPECT_EQ(Valor("SELECT concat_ws('|', cean, ceantrib, AliqIPI, Grupo, Fornec) FROM CadPro WHERE Codigo = '501'")
                  .toString(),
              "SEM GTIN|SEM GTIN|5|4|3");
}

TEST_F(ProdutosAcabados, DuasEstacoesAoMesmoTempoNaoRepetemCodigoNemDesenho)
{
    auto tela = Abre("FrmCadProAca");
    // The other workstation takes a code and holds the counter until its product is saved.
    std::atomic<bool> pronto{false};
    auto outra = OutraEstacao(
        [](DBFunc& d) {
            // Raises the counter from 500 to 501 inside the open transaction, so a second caller
            // has to wait for the commit before it gets a number.
            const QString codigo = FrmCadProAca::NovoCodigo(d);
            d.ExecutaInstrucao("INSERT INTO CadPro (Codigo, Descricao, TipoProduto) VALUES (?, 'DA OUTRA', 3)",
                               {codigo})
                .ValorOuLanca();
            return QVariant(codigo);
        },
        pronto);
    // Makes sure that the other side already holds 501. Without the wait the form might save first
    // and the expected codes would swap.
    EsperaPronto(pronto);
    tela.Clica("CmdAdicionar");
    Preenche(tela, 10, "DES-1", "PRIMEIRA");
    tela.Clica("CmdAdicionar");
    // Asked for only after the click, because the other side commits once it sees the form
    // waiting. Asked for before, it would sit out the 10 s limit and the two saves would never
    // overlap.
    EXPECT_EQ(outra.Espera().toString(), "501");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(tela.Texto("Text_5"), "502");
    EXPECT_EQ(Valor("SELECT string_agg(Codigo, ',' ORDER BY Codigo) FROM CadPro").toString(), "501,502");

    // The same drawing of the same customer, saved by both at once: the second save is refused.
    std::atomic<bool> pronto2{false};
    auto terceira = OutraEstacao(
        [](DBFunc& d) {
            // Tells whether the customer already has this drawing. Here it must answer false,
            // since this side comes first, and the form must then wait until the row below is
            // committed.
            const bool existe = FrmCadProAca::TravaDesenho(d, 20, "DES-2");
            d.ExecutaInstrucao("INSERT INTO CadPro (Codigo, Descricao, Ref, Cliente, TipoProduto) VALUES "
                               "('X2', 'DA OUTRA', 'DES-2', 20, 3)")
                .ValorOuLanca();
            return QVariant(existe);
        },
        pronto2);
    EsperaPronto(pronto2);
    tela.Clica("CmdAdicionar");
    Preenche(tela, 20, "DES-2", "SEGUNDA");
    tela.Clica("CmdAdicionar");
    EXPECT_FALSE(terceira.Espera().toBool());
    const QStringList mensagens = tela.Mensagens();
    ASSERT_EQ(mensagens.size(), 1);
    // Searched for within the message, so the refusal may carry further text around it.
    EXPECT_TRUE(mensagens[0].contains("Já existe um produto com o mesmo código.")) << mensagens[0].toStdString();
    EXPECT_EQ(Valor("SELECT count(*) FROM CadPro WHERE Ref = 'DES-2'").toInt(), 1);
    // The counter is a column in a table, so a number taken in a transaction that is rolled back
    // returns with it. The value stays at the 502 of the first round, which a database sequence
    // would not guarantee.
    EXPECT_EQ(Valor("SELECT ultcodpro FROM cadpar").toInt(), 502) << "the refused save gave its code back";
}

TEST_F(ProdutosAcabados, F10SoNoPlasticoEAbreTambemPeloDrillDown)
{
    // Two finished products to move between, and a raw material (type 1) that the register must
    // not open.
    Sql("INSERT INTO CadPro (Codigo, Descricao, Ref, Cliente, TipoProduto) VALUES ('PA1', 'A', 'D1', 10, 3), "
        "('PA2', 'B', 'D2', 10, 3), ('MP1', 'C', '', NULL, 1)");
    {
        auto tela = Abre("FrmCadProAca");
        tela.Tecla("Text_2", Qt::Key_F10);
        EXPECT_FALSE(VerificaFormCarregado("FrmCadOpeProAca")) << "metal installation";
        // A product code of a query opens this register on it, when it is of type 3.
        ctx->ctx.LoginFabricante = true;
        auto& form = tela.Form<FormularioCadastro>();
        // The form is open already, so the call must return that same window, moved to PA2, and
        // not a second one.
        ASSERT_EQ(ModuloCRM::AbreCadastroCodigo("MnuProAca", "FrmCadProAca", "PA2", &ctx->ctx), &form);
        EXPECT_EQ(tela.Texto("Text_5"), "PA2");
        ModuloCRM::AbreCadastroCodigo("MnuProAca", "FrmCadProAca", "MP1", &ctx->ctx);
        EXPECT_EQ(tela.Texto("Text_5"), "PA2") << "a raw material is not among these products";
    }
    ctx->ctx.TipoProducaoAtiva = 1;
    // The first form was closed with the block above; this one is opened after the change of
    // production type, which decides whether the F10 label is shown.
    auto tela = Abre("FrmCadProAca");
    EXPECT_TRUE(tela.Controle<QLabel>("LblF10").isVisibleTo(&tela.Form()));
    EXPECT_EQ(tela.Texto("LblF10"), "Operações por  Produto Acabado F10");
    tela.Tecla("Text_2", Qt::Key_F10);
    // SetUp leaves the root group without its mark, so the operations form warns as it opens.
    EXPECT_EQ(tela.Mensagens().size(), 1) << "no finished-products root marked yet";
    QWidget* operacoes = nullptr;
    // The window was opened by the product form and not through TelaTeste, so it has to be found
    // by name among the loaded forms.
    for (QWidget* w : FormsCarregados())
        if (w->objectName() == "FrmCadOpeProAca")
            operacoes = w;
    ASSERT_NE(operacoes, nullptr);
    EXPECT_EQ(operacoes->windowTitle(), "Operações por Produto Acabado.");
    // Closed by hand, since no TelaTeste looks after this window.
    operacoes->close();
}

TEST_F(ProdutosAcabados, OperacoesDoGrupoEmOrdem)
{
    Sql("INSERT INTO CadPosto (Codigo, Descricao, Custo, Horas, Inativo) VALUES ('INJ1', 'INJETORA 1', 80, 8, 0), "
        "('INJ2', 'INJETORA 2', 90, 8, 0), ('REB', 'REBARBACAO', 30, 8, 0)");
    {
        // Without a finished-products root the whole tree serves, with a warning.
        auto tela = Abre("FrmCadOpeProAca");
        EXPECT_EQ(tela.Mensagens(),
                  QStringList{"É necessario definir um grupo como o de produtos acabados, entre em contato com o "
                              "suporte para executar o procedimento."});
        auto& grupo = tela.Controle<CtrlText>("CtrlProAca");
        // ACO lies outside the finished products and is accepted only because no root is marked.
        // The same group is refused further down.
        grupo.setCodigo(QString::number(aco));
        EXPECT_EQ(grupo.Codigo().toInt(), aco);
    }
    // Type 5 marks the root of the finished products. The form is opened again afterwards, so it
    // starts with the mark in place.
    Sql(QStringLiteral("UPDATE CadGruH SET Tipo = 5 WHERE ID_Gru = %1").arg(raiz));
    auto tela = Abre("FrmCadOpeProAca");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    auto& grupo = tela.Controle<CtrlText>("CtrlProAca");
    auto& posto = tela.Controle<CtrlText>("CtrlPosto");
    auto& grade = tela.Controle<QTableView>("DBGrid1");
    // Taken once and used to the end of the test, so the form has to keep the same model while the
    // group changes.
    const QAbstractItemModel& grid = *grade.model();
    // Only the leaves of the branch are groups here.
    for (int fora : {aco, raiz}) {
        // ACO is a leaf of another branch and the root is not a leaf; each breaks one half of the
        // rule, and the lookup stays empty for both.
        grupo.setCodigo(QString::number(fora));
        EXPECT_EQ(grupo.Codigo(), "") << fora;
    }

    tela.Clica("CmdAdd");
    EXPECT_EQ(tela.Mensagens(), QStringList{"É necessário selecionar um grupo."});
    grupo.setCodigo(QString::number(valvulas));
    ASSERT_EQ(grupo.Codigo().toInt(), valvulas);
    tela.Clica("CmdAdd");
    EXPECT_EQ(tela.Mensagens(), QStringList{"É necessário selecionar uma operação."});
    // INJ1 is added twice on purpose: a workstation may occur more than once in a group, and the
    // order number tells the rows apart.
    for (const char* p : {"INJ1", "REB", "INJ1"}) {
        posto.setCodigo(p);
        tela.Clica("CmdAdd");
        EXPECT_EQ(posto.Codigo(), "") << "cleared for the next one";
    }
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // Reads the model at each call, so the same helper shows the rows as they stand after every
    // step.
    const auto linhas = [&grid] {
        QStringList l;
        for (int i = 0; i < grid.rowCount(); ++i)
            l << grid.index(i, 0).data().toString() + " " + grid.index(i, 1).data().toString() + " "
                    + grid.index(i, 2).data().toString();
        return l;
    };
    EXPECT_EQ(linhas(), (QStringList{"1 INJ1 INJETORA 1", "2 REB REBARBACAO", "3 INJ1 INJETORA 1"}));
    // Another group starts at 1.
    grupo.setCodigo(QString::number(tampas));
    EXPECT_EQ(grid.rowCount(), 0);
    posto.setCodigo("INJ2");
    tela.Clica("CmdAdd");
    // Orders are counted per group: VALVULAS is at 3 while the first row here gets 1.
    EXPECT_EQ(linhas(), QStringList{"1 INJ2 INJETORA 2"});

    // Delete on a row takes every row of that workstation in the group; the gap stays.
    grupo.setCodigo(QString::number(valvulas));
    grade.setCurrentIndex(grid.index(0, 0));
    tela.Responde("Deseja excluir este item?", R::Nao);
    tela.Tecla("DBGrid1", Qt::Key_Delete);
    EXPECT_EQ(grid.rowCount(), 3);
    // Row 2 is the third entry, "3 INJ1". Deleting goes by workstation, so "1 INJ1" disappears
    // with it and only REB remains, still with order 2.
    grade.setCurrentIndex(grid.index(2, 0));
    tela.Responde("Deseja excluir este item?", R::Sim);
    tela.Tecla("DBGrid1", Qt::Key_Delete);
    EXPECT_EQ(linhas(), QStringList{"2 REB REBARBACAO"});
    posto.setCodigo("INJ2");
    tela.Clica("CmdAdd");
    // The next order is the highest one plus one: with only order 2 left the new row gets 3,
    // whereas counting the rows would give 2 again.
    EXPECT_EQ(linhas(), (QStringList{"2 REB REBARBACAO", "3 INJ2 INJETORA 2"}));
    tela.Captura();

    // Two workstations adding to one group at once take different orders.
    std::atomic<bool> pronto{false};
    // A plain copy, so the code on the other thread does not reach into the fixture.
    const int g = valvulas;
    auto outra = OutraEstacao(
        [g](DBFunc& d) {
            // The highest order in the group is 3, so this side takes 4 and keeps the form waiting
            // until its row is committed. Only then can the form see the 4 and take 5.
            const int ordem = FrmCadOpeProAca::ProximaOrdem(d, g);
            d.ExecutaInstrucao("INSERT INTO CadOpeProAca (Posto, Ordem, GrupoH) VALUES ('INJ1', ?, ?)", {ordem, g})
                .ValorOuLanca();
            return QVariant(ordem);
        },
        pronto);
    EsperaPronto(pronto);
    posto.setCodigo("REB");
    tela.Clica("CmdAdd");
    EXPECT_EQ(outra.Espera().toInt(), 4);
    EXPECT_EQ(linhas(),
              (QStringList{"2 REB REBARBACAO", "3 INJ2 INJETORA 2", "4 INJ1 INJETORA 1", "5 REB REBARBACAO"}));
}

// The register walks the finished products by description and drawing, past the raw materials
// whose descriptions sort first; the first and the last record are read through the own
// catalogue's partial index on the finished products (entry 41), which only serves while its
// condition is the register's filter.
TEST_F(ProdutosAcabados, PrimeiroEUltimoPelaDescricaoSemAsMateriasPrimas)
{
    // Four products share the description BUCHA in mixed case. Regardless of case, drawing d-1
    // (P4) comes first, then D-2 twice (P3 and P8, settled by code), then the one without a
    // drawing (P5). Types 3 and 11 belong to the register; the type 1 rows sort at both ends and
    // would show up if the filter failed.
    Sql("INSERT INTO CadPro (Codigo, Descricao, Ref, TipoProduto) VALUES ('M1', 'AAA CHAPA', 'M-1', 1), "
        "('M2', 'ABA', NULL, 1), ('P3', 'bucha', 'D-2', 3), ('P4', 'BUCHA', 'd-1', 11), ('P5', 'BUCHA', NULL, 3), "
        "('P6', 'VÁLVULA', 'D-9', 11), ('M7', 'ZZZ', 'M-7', 1), ('P8', 'BUCHA', 'D-2', 11)");
    auto tela = Abre("FrmCadProAca");
    auto& cad = tela.Form<FormularioCadastro>().Cadastro();
    EXPECT_EQ(cad.Codigo(), "P4");
    QStringList ordem{cad.Codigo()};
    // Four moves reach P6, the last product; the fifth must stay there, which is why P6 appears
    // twice in the expected list.
    for (int i = 0; i < 5; ++i) {
        cad.Form_KeyDown(Qt::Key_PageDown, Qt::NoModifier);
        ordem << cad.Codigo();
    }
    EXPECT_EQ(ordem, (QStringList{"P4", "P3", "P8", "P5", "P6", "P6"})) << "ties by the code, nulls last";
    // With Ctrl the keys jump to the first and the last record; without it they move by one.
    cad.Form_KeyDown(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(cad.Codigo(), "P4");
    cad.Form_KeyDown(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(cad.Codigo(), "P6");
    cad.Form_KeyDown(Qt::Key_PageUp, Qt::NoModifier);
    EXPECT_EQ(cad.Codigo(), "P5");
    // The engine's first and last reads, with the server kept off a scan of the table.
    Sql("ANALYZE CadPro");
    // The second order reverses every column, so a single index can serve both ends, read forwards
    // for the first record and backwards for the last.
    for (const char* ordemSql : {"Descricao,ref,Codigo", "Descricao desc,ref desc,Codigo desc"}) {
        GuardaTransacao t(*db);
        // For so few rows the planner would normally prefer to scan the table, even with a fitting
        // index. SET LOCAL lasts only until the transaction ends, so the guard above keeps the
        // setting away from later queries.
        Sql("SET LOCAL enable_seqscan = off");
        QStringList plano;
        for (const auto& l : db->ConsultaLinhas(QString("EXPLAIN SELECT Codigo FROM CadPro WHERE TipoProduto in(3,11) "
                                                        "ORDER BY %1 LIMIT 1")
                                                    .arg(ordemSql)))
            plano << l[0].toString();
        EXPECT_TRUE(plano.join('\n').contains("ix_cadpro_e41", Qt::CaseInsensitive)) << plano.join('\n').toStdString();
        // No sort step means that the index itself delivers the order and LIMIT 1 can stop at the
        // first entry. With a sort, all matching rows would be read before one is returned.
        EXPECT_FALSE(plano.join('\n').contains("Sort")) << plano.join('\n').toStdString();
    }
}

} // namespace
