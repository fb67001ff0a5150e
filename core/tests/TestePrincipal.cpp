// The main window: load, menus under a group's rights, opening forms, the timer, commands over
// the local socket and the closing question.
#include "core/base/ArquivoIni.h"
#include "core/base/RegistroFormularios.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/PainelStatus.h"
#include "core/dados/Parametros.h"
#include "core/dados/ServicoObjetosBanco.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/DireitosFormularios.h"
#include "core/telas/MenuPrincipal.h"
#include "core/telas/Principal.h"
#include "core/telas/RegistroCore.h"
#include "core/telas/ServicoScriptTela.h"
#include "core/telas/ServicoTravaUsuario.h"
#include "core/telas/TelasContratadasCore.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QToolBar>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// The installer's menu command as the database start-up registers it: counted, nothing run.
struct Instalador : ServicoObjetosBanco {
    bool CriaObjetosBanco(DBFunc&) override { return true; }
    void VerificaBase() override { ++verificacoes; }
    int verificacoes = 0;
};

using ::testing::ElementsAre;

// The positions form as its contract gives it to the main window's command: the two add buttons,
// and the position box, which looks the position up unless the form is editing.
class FrmPosTeste : public QWidget {
public:
    explicit FrmPosTeste(QStringList* procuras) : QWidget(nullptr)
    {
        setObjectName(QStringLiteral("FrmPos"));
        CmdAdi = new QPushButton(QStringLiteral("&Adicionar"), this);
        CmdAdi->setObjectName(QStringLiteral("CmdAdi"));
        CmdAdiSeq = new QPushButton(QStringLiteral("&Adicionar"), this);
        CmdAdiSeq->setObjectName(QStringLiteral("CmdAdiSeq"));
        Text_0 = new QLineEdit(this);
        Text_0->setObjectName(QStringLiteral("Text_0"));
        m_procuras = procuras;
        resize(400, 300);
    }
    void AbreOS(const QString& numero)
    {
        if (CmdAdi->text() != QLatin1String("&Adicionar") || CmdAdiSeq->text() != QLatin1String("&Adicionar"))
            return;
        Text_0->setText(numero);
        m_procuras->append(numero);
    }
    QStringList* m_procuras;
    QPushButton* CmdAdi;
    QPushButton* CmdAdiSeq;
    QLineEdit* Text_0;
};

class PrincipalTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        EsqueceParametros();
        semente->Esvazia({"CadMenus", "CadNivel", "CadGruNivel", "CadUsu", "CadEmp", "CadParTez"});
        // The catalogue rows the tests need (the rebuild of the whole catalogue is not ours).
        semente->Menus({{1710, 0, "Ca&dastros", "mnCad", 0},
                        {1720, 1710, "&Clientes", "MnCli"},
                        {1730, 1710, "&Matéria Prima", "mnMat"},
                        {1760, 1710, "&Posto de Trabalho", "mnPosto"},
                        {1880, 0, "&Comercial", "MnOrc", 0},
                        {1900, 1880, "&Ficha Técnica", "MnAdiOrc"},
                        {1960, 0, "Plane&jamento", "mnPla", 0},
                        {1970, 1960, "&Ordem de Serviço", "MnServ"},
                        {1980, 1960, "&Posições", "MnPos"},
                        {2080, 0, "&Produção", "MnProd", 0},
                        {2165, 2080, "Relatório de Material", "mnuRelMatPro"},
                        {2170, 0, "&Utilitários", "mnUtilitarios", 0},
                        {2190, 2170, "&Gerar Indices", "mnIndices", 0},
                        {2220, 2170, "&Segurança", "mnuSegu", 0},
                        {2230, 2220, "&Usuario", "mnuUsuario"},
                        {5091, 0, "Bloqueia alteração de Projeto Aprovado", "BloqAltProjAprov", 0, 2},
                        {9970, 0, "Serviços", "MnServ", 0, 1, 0}});
        semente->Empresa(3, "METAL FORTE");
        // Group 7 holds these; mnPosto, MnOrc, MnAdiOrc, MnServ, mnuRelMatPro and mnuSegu it does not
        // (MnServ only in the business product).
        semente->Grupo(7, "Produção", 3,
                       {"mnCad",
                        "MnCli",
                        "mnMat",
                        "mnPla",
                        "MnPos",
                        "MnProd",
                        "mnUtilitarios",
                        "mnIndices",
                        "mnuRelMatCAM",
                        "BloqAltProjAprov",
                        {"MnServ", 0}});
        semente->Usuario(5, "joao silva", "x", 7);
        ctx->ctx.IdUsuario = 5;
        ctx->ctx.NomeUsuario = QStringLiteral("joao silva");
        ctx->ctx.GrupoUsuario = 7;
        ctx->ctx.DescricaoBanco = QStringLiteral("Servidor local - teste");
    }

    void TearDown() override
    {
        EsqueceParametros();
        SuiteBancoAtualizado::TearDown();
    }

    // Registers stand-ins of forms of other subsystems; each build is recorded.
    void Registra(std::initializer_list<const char*> nomes)
    {
        for (const char* n : nomes) {
            const QString nome = QString::fromLatin1(n);
            ctx->ctx.Formularios->Registra(nome, [this, nome](ContextoSistema&) -> QWidget* {
                abertos << nome;
                auto* w = new QWidget;
                w->setObjectName(nome);
                w->resize(320, 200);
                return w;
            });
        }
    }

    std::unique_ptr<Principal> Cria()
    {
        // The program registers the core's forms before it builds the window.
        RegistraCore(ctx->ctx);
        auto p = std::make_unique<Principal>(ctx->ctx);
        p->Encerra = [this] { ++encerrou; };
        p->IniciaProcesso = [this](const QString& programa, const QStringList& argumentos, bool oculto) {
            iniciados << QStringLiteral("%1 [%2]%3")
                             .arg(QFileInfo(programa).fileName(), argumentos.join(' '),
                                  oculto ? QStringLiteral(" oculto") : QString());
            return true;
        };
        return p;
    }

    // The main window as the user drives it.
    testkit::TelaTeste Tela(Principal& p) { return testkit::TelaTeste(p, *ctx); }

    QStringList abertos;
    QStringList iniciados;
    int encerrou = 0;
};

TEST_F(PrincipalTeste, CarregaLegendaPaineisEValores)
{
    const QString ini = ctx->ctx.Caminho(QStringLiteral("Util/Config.ini"));
    QDir().mkpath(QFileInfo(ini).absolutePath());
    ctx->ctx.SecaoConexao = QStringLiteral("Conexao2");
    ArquivoIni::GravaValor(ini, "Conexao2", "Banco", "PRODUCAO");
    ArquivoIni::GravaValor(ini, "Conexao2", "DBTitulo", " 1 ");
    ArquivoIni::GravaValor(ini, "Conexao2", "NrMaxLinhasExcel", "20000");
    semente->Parametros({{"CasasDecSai", 3}});
    semente->ParametrosTez({{"DesativaMP", 1}, {"OrcArredon", 1}, {"CasasDecOrc", 4}, {"Refugo", 1}});
    struct Scripts : ServicoScriptTela {
        void ExecutaScriptTela(QWidget& tela, int g) override
        {
            gancho = g;
            visivelNoScript = tela.isVisible();
        }
        bool visivelNoScript = true;
        int gancho = 0;
    };
    auto scripts = std::make_shared<Scripts>();
    ctx->ctx.Servicos().Registra<ServicoScriptTela>(scripts);
    const bool& visivelNoScript = scripts->visivelNoScript;
    const int& gancho = scripts->gancho;

    auto p = Cria();
    EXPECT_EQ(p->windowTitle(), "TORNAVO - Gestão da Produção - PRODUCAO - Versão " TORNAVO_VERSAO);
    EXPECT_EQ(p->Painel(1), "Servidor local - teste");
    EXPECT_EQ(p->Painel(2), "Empresa: Metal Forte - Usuário: Joao Silva");
    EXPECT_EQ(p->Busca_Usuario(1), "Metal Forte");
    EXPECT_EQ(p->Busca_Usuario(2), "Joao Silva");
    EXPECT_EQ(p->Painel(6), "10:00");
    EXPECT_EQ(p->Painel(7), "05/03/2024");
    EXPECT_EQ(gancho, 10000);
    EXPECT_FALSE(visivelNoScript);
    EXPECT_EQ(Tela(*p).Acao("mnuLisAgre").text(), "Lista de Materiais da O.S.");
    EXPECT_EQ(ctx->ctx.CasasDecimais, 3);
    EXPECT_EQ(ctx->ctx.CasasDecimaisOrc, 4);
    EXPECT_TRUE(ctx->ctx.BloqueiaAltProjAprov);
    EXPECT_FALSE(ctx->ctx.BloqueiaAltFichaOutroUsu);
    EXPECT_EQ(ctx->ctx.MaxLinhasExcel, 20000);
    EXPECT_TRUE(ctx->ctx.UsaRefugo);
    EXPECT_FALSE(ctx->ctx.ApontaQuantidade);
    // While the window lives the data-access object writes into its status bar.
    ASSERT_TRUE(ctx->ctx.Servicos().Tem<PainelStatus>());
    ctx->ctx.Servico<PainelStatus>().DefinePainel(8, QStringLiteral("Lendo..."));
    EXPECT_EQ(p->Painel(8), "Lendo...");
    p.reset();
    EXPECT_FALSE(ctx->ctx.Servicos().Tem<PainelStatus>());

    // The row limit outside (1000, 50000) and a database name left out of the caption.
    ArquivoIni::GravaValor(ini, "Conexao2", "DBTitulo", "0");
    for (const auto& [valor, limite] :
         {std::pair{"abc", 1000}, {"1000", 1000}, {"1001", 1001}, {"50000", 1000}, {"", 1000}}) {
        ArquivoIni::GravaValor(ini, "Conexao2", "NrMaxLinhasExcel", valor);
        auto outra = Cria();
        EXPECT_EQ(ctx->ctx.MaxLinhasExcel, limite) << valor;
        EXPECT_EQ(outra->windowTitle(), "TORNAVO - Gestão da Produção - Versão " TORNAVO_VERSAO);
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(PrincipalTeste, MenusEBotoesEscondidosPelosDireitosDoGrupo)
{
    Registra({"FrmOS", "FrmCadCli"});
    ctx->ctx.SoftwareCAMAtivo = 1;
    auto p = Cria();
    auto tela = Tela(*p);
    for (const char* escondido :
         {"mnPosto", "CadPosto", "MnOrc", "MnAdiOrc", "CadOrc", "MnServ", "CadOS", "mnuRelMatPro", "mnuSegu",
          "mnuUsuario", "mnuRelMatCAM", "mnuScripts", "MnuParamentros"})
        EXPECT_FALSE(tela.Acao(escondido).isVisible()) << escondido;
    // Held keys, and items that the catalogue does not name, keep their visibility.
    for (const char* visivel : {"mnCad", "MnCli", "CadCli", "mnMat", "mnPla", "MnPos", "CadPos", "mnuGruOS", "mnSit",
                                "SitMaq", "mnIndices", "Log", "Sair"})
        EXPECT_TRUE(tela.Acao(visivel).isVisible()) << visivel;

    // A hidden item's shortcut does nothing; a visible one's opens its form.
    ASSERT_TRUE(tela.Mostra());
    tela.Tecla(Qt::Key_S, Qt::ControlModifier);
    tela.Tecla(Qt::Key_L, Qt::ControlModifier);
    EXPECT_THAT(abertos, ElementsAre("FrmCadCli"));

    // Without a CAM program the CAM report keeps its own visibility.
    ctx->ctx.SoftwareCAMAtivo = 0;
    EXPECT_TRUE(Tela(*Cria()).Acao("mnuRelMatCAM").isVisible());

    // The maker's session: nothing hidden, the maker's items shown.
    ctx->ctx.LoginFabricante = true;
    ctx->ctx.IdUsuario = 0;
    ctx->ctx.GrupoUsuario = 0;
    auto fabricante = Cria();
    for (const char* chave : {"MnServ", "CadOS", "MnOrc", "mnuScripts", "MnuParamentros"})
        EXPECT_TRUE(Tela(*fabricante).Acao(chave).isVisible()) << chave;
    EXPECT_EQ(fabricante->Painel(2), "Usuário: Yem");
}

TEST_F(PrincipalTeste, CadaChaveDoCatalogoNomeiaUmItem)
{
    // This system's menu keys of the catalogue: every one names a main-window item (mnuCadGruOS is
    // the catalogue's spelling of an item named otherwise, so it hides nothing).
    // clang-format off
    const char* chaves[] = {
        "MnAdiOrc", "MnCargMaq", "MnCli", "MnCopiaOS", "MnOpcao", "MnOrc", "MnPedInt", "MnPos", "MnProd", "MnRelEti",
        "MnRelPos", "MnRelatorio", "MnServ", "MnuCadFor", "MnuCenarios", "MnuClaFis", "MnuCond", "MnuEtiLote", "MnuGrupo",
        "MnuLisOSLib", "MnuMRP", "MnuPrevisoes", "MnuProAca", "MnuRecomendacoes", "MnuRelFunExeParada", "MnuRelFunParada",
        "MnuRelPedAber", "mnAceSeq", "mnAcoDiaPos", "mnBackup", "mnCad", "mnCadTur", "mnCadVend", "mnCalPos", "mnDadosEmp",
        "mnIndices", "mnMat", "mnPla", "mnPosto", "mnRelApont", "mnRelExe", "mnRelHorPed", "mnRelHorProPos", "mnRelMes",
        "mnRelPed", "mnRelProd", "mnSit", "mnSql", "mnTrat", "mnUtilitarios", "mnnivelacesso", "mnuAgruSeq",
        "mnuCadBIEmails", "mnuCadExportaCampo", "mnuCadExportaTabela", "mnuCadManuComp", "mnuCadManuPlan",
        "mnuCadManuSetor", "mnuCadManuSit", "mnuCadManuTrf", "mnuCadOM", "mnuCadRefDefeito", "mnuCadRefMotivo",
        "mnuCertificados", "mnuCompMP", "mnuConsultas", "mnuEquipamento", "mnuExporta", "mnuLisAgre", "mnuLstMat",
        "mnuManutencao", "mnuOSSemProg", "mnuOrcTez", "mnuProjetos", "mnuRelCustoOS", "mnuRelMatPro", "mnuRelMatTer",
        "mnuRelNec", "mnuRelPontualidade", "mnuRelProj", "mnuRelSolRNC", "mnuSegu", "mnuTipoMov", "mnuTrans", "mnuUsuario",
        "mnuCadUnidade", "mnuCadStatusOrc"};
    ctx->ctx.DBPrincipal = nullptr;
    Principal p(ctx->ctx);
    // Every item of every menu carries its key, once.
    QSet<QString> nomes;
    std::function<void(const QList<QAction*>&)> percorre = [&](const QList<QAction*>& acoes) {
        for (QAction* a : acoes) {
            EXPECT_FALSE(a->objectName().isEmpty()) << qPrintable(a->text());
            EXPECT_FALSE(nomes.contains(a->objectName().toLower())) << qPrintable(a->objectName());
            nomes.insert(a->objectName().toLower());
            if (a->menu())
                percorre(a->menu()->actions());
        }
    };
    // clang-format on
    percorre(p.menuBar()->actions());
    for (const char* c : chaves)
        EXPECT_TRUE(nomes.contains(QString::fromLatin1(c).toLower())) << c;
    auto tela = Tela(p);
    EXPECT_EQ(tela.Controle<QToolBar>("Toolbar1").actions().size(), 23);
    EXPECT_EQ(tela.Acao("MnServ").shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(tela.Acao("mnRelHorPed").shortcut(), QKeySequence(QStringLiteral("Shift+F12")));
}

// The main window over the rights catalogue a start-up loads (the template's CadMenus, from the
// menu data file).
class PrincipalCatalogo : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        EsqueceParametros();
        semente->Esvazia({"CadNivel", "CadGruNivel", "CadUsu", "CadEmp"});
        semente->Empresa(3, "METAL FORTE");
        ctx->ctx.IdUsuario = 5;
        ctx->ctx.NomeUsuario = QStringLiteral("ana");
        ctx->ctx.GrupoUsuario = 7;
    }
    void TearDown() override
    {
        EsqueceParametros();
        SuiteBancoAtualizado::TearDown();
    }
    std::unique_ptr<Principal> Cria()
    {
        RegistraCore(ctx->ctx);
        auto p = std::make_unique<Principal>(ctx->ctx);
        p->Encerra = [] {};
        return p;
    }
    // The catalogue entries of this system.
    QSet<QString> Catalogo()
    {
        QSet<QString> r;
        const RecordsetPtr rs = db->CarregaRecordset("select objeto from cadmenus where aplicativo = 1");
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            r.insert(rs->Value("objeto").toString().toLower());
        return r;
    }
};

TEST_F(PrincipalCatalogo, CadaItemEBotaoVerificaUmaEntradaDoCatalogo)
{
    const QSet<QString> catalogo = Catalogo();
    ASSERT_GT(catalogo.size(), 50);
    // the maker's own items, and the CAM report, which follows the material report while a CAM
    // program is active
    const QSet<QString> fora{"mnuscripts", "mnuparamentros", "mnurelmatcam"};
    int n = 0;
    const MenuPrincipal::Item* itens = MenuPrincipal::Itens(&n);
    for (int i = 0; i < n; ++i) {
        const MenuPrincipal::Item& it = itens[i];
        if (it.acao == MenuPrincipal::Acao::Separador || fora.contains(QString(it.chave).toLower()))
            continue;
        EXPECT_TRUE(catalogo.contains(QString(MenuPrincipal::ChaveDireito(it.chave)).toLower())) << it.chave;
    }
    int b = 0;
    const MenuPrincipal::Botao* botoes = MenuPrincipal::Botoes(&b);
    for (int i = 0; i < b; ++i) {
        // a button that runs a menu item checks that item's right
        if (!botoes[i].item)
            continue;
        EXPECT_STREQ(botoes[i].chaveMenu, MenuPrincipal::ChaveDireito(botoes[i].item)) << botoes[i].numero;
        EXPECT_TRUE(catalogo.contains(QString(botoes[i].chaveMenu).toLower())) << botoes[i].numero;
    }
}

// A clerk whose group holds one entry (and the menus above it) sees exactly that item of all the
// catalogue's items, and its button; the item opens, the others do not.
TEST_F(PrincipalCatalogo, UmDireitoMostraSoAqueleItem)
{
    struct Caso {
        const char* item;
        const char* botao; // nullptr: none
    };
    const Caso casos[] = {{"mnuGruOS", nullptr}, {"MnCli", "CadCli"}, {"mnRelProd", "RelProd"}, {"mnuCadUnidade", nullptr}};
    const QSet<QString> catalogo = Catalogo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        semente->Esvazia({"CadNivel", "CadGruNivel"});
        QList<testkit::Direito> direitos;
        for (const MenuPrincipal::Item* it = MenuPrincipal::AchaItem(c.item); it;
             it = it->pai ? MenuPrincipal::AchaItem(it->pai) : nullptr)
            direitos << testkit::Direito(QString(MenuPrincipal::ChaveDireito(it->chave)));
        semente->Grupo(7, "Um item", 3, direitos);
        auto p = Cria();
        testkit::TelaTeste tela(*p, *ctx);
        int n = 0;
        const MenuPrincipal::Item* itens = MenuPrincipal::Itens(&n);
        QStringList visiveis;
        for (int i = 0; i < n; ++i) {
            const MenuPrincipal::Item& it = itens[i];
            if (it.acao == MenuPrincipal::Acao::Separador || it.acao == MenuPrincipal::Acao::Menu
                || !catalogo.contains(QString(MenuPrincipal::ChaveDireito(it.chave)).toLower()))
                continue;
            if (tela.Acao(it.chave).isVisible())
                visiveis << it.chave;
        }
        EXPECT_EQ(visiveis, QStringList{c.item});
        int b = 0;
        const MenuPrincipal::Botao* botoes = MenuPrincipal::Botoes(&b);
        QStringList botoesVisiveis;
        for (int i = 0; i < b; ++i)
            if (botoes[i].chave && botoes[i].chaveMenu && tela.Acao(botoes[i].chave).isVisible())
                botoesVisiveis << botoes[i].chave;
        EXPECT_EQ(botoesVisiveis, c.botao ? QStringList{c.botao} : QStringList{});
        // an item of another right refuses to open, whatever way it is reached
        ctx->dialogos.Limpa();
        p->ExecutaItem(QString::fromLatin1(qstrcmp(c.item, "MnCli") == 0 ? "mnMat" : "MnCli"));
        EXPECT_EQ(ctx->dialogos.Textos(), QStringList{"Seu grupo não tem permissão para abrir esta tela."});
    }
}

// The units and quote statuses are this program's registers only where the business product never
// ran on the database (the template was built from nothing, so it is marked): otherwise they are
// hidden, even from the maker.
TEST_F(PrincipalCatalogo, CadastrosDaGestaoSoOndeElaNuncaRodou)
{
    ctx->ctx.LoginFabricante = true;
    struct Caso {
        const char* nome;
        const char* preparo;
        bool visiveis;
    };
    // clang-format off
    const Caso casos[] = {
        {"esquema criado pelo programa", "SELECT 1",                                      true},
        {"a gestão já rodou no banco",   "UPDATE tb_CatalogoProprio SET SemGestao = 0",   false},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql(c.preparo);
        auto p = Cria();
        testkit::TelaTeste tela(*p, *ctx);
        for (const char* chave : {"mnuCadUnidade", "mnuCadStatusOrc"})
            EXPECT_EQ(tela.Acao(chave).isVisible(), c.visiveis) << chave;
        EXPECT_TRUE(tela.Acao("mnuTipoMov").isVisible());
    }
    Sql("UPDATE tb_CatalogoProprio SET SemGestao = 1");
}

TEST_F(PrincipalTeste, ItemSemFormularioInstaladoFicaDesabilitado)
{
    Registra({"FrmCadCli"});
    auto p = Cria();
    auto tela = Tela(*p);
    EXPECT_TRUE(tela.Acao("MnCli").isEnabled());
    EXPECT_TRUE(tela.Acao("CadCli").isEnabled());
    EXPECT_EQ(tela.Acao("CadCli").toolTip(), "Cadastro de Clientes");
    for (const char* chave : {"mnMat", "CadMP"}) {
        EXPECT_FALSE(tela.Acao(chave).isEnabled()) << chave;
        EXPECT_EQ(tela.Acao(chave).toolTip(), "Disponível quando o módulo Cadastros for instalado.") << chave;
    }
    // The installer command waits for the installer; the system log exists in the core.
    EXPECT_FALSE(tela.Acao("mnIndices").isEnabled());
    EXPECT_TRUE(tela.Acao("Log").isEnabled());
    EXPECT_FALSE(tela.Acao("Central").isEnabled());
    // Backup and the two export registers have no screen: disabled, with the module's tooltip
    // as every item that waits for one; "Recomendações" waits for nothing.
    for (const char* chave : {"mnBackup", "mnuCadExportaTabela", "mnuCadExportaCampo"}) {
        EXPECT_FALSE(tela.Acao(chave).isEnabled()) << chave;
        EXPECT_EQ(tela.Acao(chave).toolTip(), "Disponível quando o módulo Administração for instalado.") << chave;
    }
    EXPECT_TRUE(tela.Acao("MnuRecomendacoes").isEnabled());

    // A form registered later is offered when its menu opens.
    Registra({"FrmCadMP"});
    ctx->ctx.Servicos().Registra<ServicoObjetosBanco>(std::make_shared<Instalador>());
    tela.AbreMenu("mnCad");
    EXPECT_TRUE(tela.Acao("mnMat").isEnabled());
    EXPECT_TRUE(tela.Acao("CadMP").isEnabled());
    EXPECT_TRUE(tela.Acao("mnIndices").isEnabled());
}

TEST_F(PrincipalTeste, DireitoConferidoDeNovoAoAbrir)
{
    Registra({"FrmCadCli", "FrmOS", "frmparametros", "FrmCodeFonte"});
    auto p = Cria();
    auto tela = Tela(*p);
    // Rights taken away after the login: the item is still shown, but the form does not open.
    Sql("delete from cadnivel where objeto = 'MnCli'");
    tela.Clica("CadCli");
    p->ExecutaItem(QStringLiteral("MnCli"));
    // A hidden item reached another way (a script) does not open either.
    p->ExecutaItem(QStringLiteral("MnServ"));
    // Maker-only functions: not for a user who is merely named so.
    ctx->ctx.NomeUsuario = QStringLiteral("YEM");
    p->ExecutaItem(QStringLiteral("MnuParamentros"));
    p->ExecutaItem(QStringLiteral("mnuScripts"));
    EXPECT_TRUE(abertos.isEmpty()) << qPrintable(abertos.join(' '));
    EXPECT_THAT(tela.Mensagens(),
                ElementsAre("Seu grupo não tem permissão para abrir esta tela.",
                            "Seu grupo não tem permissão para abrir esta tela.",
                            "Seu grupo não tem permissão para abrir esta tela."));

    ctx->ctx.LoginFabricante = true;
    p->ExecutaItem(QStringLiteral("MnuParamentros"));
    EXPECT_THAT(abertos, ElementsAre("frmparametros"));
}

TEST_F(PrincipalTeste, FormularioDeCadaItemPorInstalacao)
{
    Registra({"FrmCadCompMP", "FrmFicha", "FrmOrcPlastico", "FrmAgruOS", "FrmAgruOS2", "FrmFabrica"});
    semente->ParametrosTez({{"AgruSeqProg", 0}});
    // The quotation menu and its item, so the user reaches the item.
    semente->Direitos(7, {"MnOrc", "MnAdiOrc"});
    struct Caso {
        int tipoProducao;
        int agruSeqProg;
        const char* acao;
        const char* aberto;   // nullptr: nothing opens
        const char* mensagem; // nullptr: no message
    };
    // clang-format off
    const Caso casos[] = {
        {0, 0, "mnuCompMP", nullptr, "Tela não disponivel para este tipo de produção."},
        {0, 0, "MnAdiOrc", "FrmFicha", nullptr},
        {0, 0, "CadOrc", "FrmFicha", nullptr},
        {1, 0, "mnuCompMP", "FrmCadCompMP", nullptr},
        {1, 0, "MnAdiOrc", "FrmOrcPlastico", nullptr},
        {1, 0, "CadOrc", "FrmOrcPlastico", nullptr},
        {0, 0, "mnuAgruSeq", "FrmAgruOS2", nullptr},
        {0, 1, "mnuAgruSeq", "FrmAgruOS", nullptr},
        {0, 0, "mnBackup", nullptr, nullptr},
        {0, 0, "mnuCadExportaTabela", nullptr, nullptr},
        {0, 0, "mnuCadExportaCampo", nullptr, nullptr},
        {0, 0, "MnuRecomendacoes", nullptr, nullptr},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.acao);
        semente->ParametrosTez({{"AgruSeqProg", c.agruSeqProg}});
        ctx->ctx.TipoProducaoAtiva = c.tipoProducao;
        abertos.clear();
        auto p = Cria();
        auto tela = Tela(*p);
        tela.Clica(c.acao);
        EXPECT_EQ(abertos, c.aberto ? QStringList{QString::fromLatin1(c.aberto)} : QStringList());
        EXPECT_EQ(tela.Mensagens(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
    }

    // A form opens once: the second click shows it again at the top, centred; a direct one keeps
    // the place it has.
    auto p = Cria();
    auto tela = Tela(*p);
    p->resize(1000, 700);
    p->show();
    tela.Clica("MnAdiOrc");
    QMdiSubWindow* janela = p->AreaFormularios()->subWindowList().value(0);
    ASSERT_NE(janela, nullptr);
    janela->move(5, 200);
    tela.Clica("CadOrc");
    EXPECT_EQ(p->AreaFormularios()->subWindowList().size(), 1);
    EXPECT_EQ(janela->y(), 0);
    EXPECT_NEAR(janela->x(), (p->AreaFormularios()->viewport()->width() - janela->width()) / 2, 1);
    tela.Clica("SitMaq");
    QMdiSubWindow* fabrica = p->AreaFormularios()->activeSubWindow();
    ASSERT_EQ(fabrica->widget()->objectName(), "FrmFabrica");
    fabrica->move(40, 120);
    tela.Clica("mnSit");
    EXPECT_EQ(fabrica->pos(), QPoint(40, 120));
    EXPECT_EQ(abertos.count("FrmFicha"), 1);
}

TEST_F(PrincipalTeste, GerarIndicesRodaOComandoDoInstalador)
{
    auto instalador = std::make_shared<Instalador>();
    ctx->ctx.Servicos().Registra<ServicoObjetosBanco>(instalador);
    const int& verificacoes = instalador->verificacoes;
    auto p = Cria();
    auto tela = Tela(*p);
    tela.Clica("mnIndices");
    EXPECT_EQ(verificacoes, 1);
    // a group without the right cannot reach it through the item either
    Sql("delete from cadnivel where objeto = 'mnIndices'");
    tela.Clica("mnIndices");
    EXPECT_EQ(verificacoes, 1);
}

TEST_F(PrincipalTeste, TimerProvaAConexaoEReconectaDepoisDeCair)
{
    auto p = Cria();
    QSignalSpy reconectou(db.get(), &DBFunc::Reconectou);
    auto pid = [&] {
        QSqlQuery q(db->VariavelADODBConnection());
        return q.exec("select pg_backend_pid()") && q.next() ? q.value(0).toInt() : -1;
    };
    const int primeiro = pid();
    p->Timer1_Timer();
    ctx->relogio.Avanca(61000);
    p->Timer1_Timer();
    EXPECT_EQ(p->Painel(9), QStringLiteral("ID: %1 - Reconectou: 0").arg(primeiro));
    EXPECT_EQ(p->Painel(6), "10:01");

    // The server drops the session.
    auto outro = AbreOutro();
    QSqlQuery mata(outro->VariavelADODBConnection());
    ASSERT_TRUE(mata.exec(QStringLiteral("select pg_terminate_backend(%1)").arg(primeiro)));
    QTest::qWait(200);

    // Within 60 seconds of the last probe nothing is sent.
    ctx->relogio.Avanca(30000);
    p->Timer1_Timer();
    EXPECT_EQ(db->ContadorReconexoes(), 0);
    // Past them the probe fails and the connection is opened again.
    ctx->relogio.Avanca(31000);
    p->Timer1_Timer();
    EXPECT_EQ(db->ContadorReconexoes(), 1);
    EXPECT_EQ(reconectou.count(), 1);
    const int segundo = pid();
    EXPECT_NE(segundo, primeiro);
    EXPECT_GT(segundo, 0);
    ctx->relogio.Avanca(61000);
    p->Timer1_Timer();
    EXPECT_EQ(p->Painel(9), QStringLiteral("ID: %1 - Reconectou: 1").arg(segundo));
    // The tick never waits on the clock: the window stays alive.
    EXPECT_TRUE(ctx->relogio.esperas.isEmpty());
}

TEST_F(PrincipalTeste, ContagemDaManutencao)
{
    auto p = Cria();
    auto tela = Tela(*p);
    const QString titulo = p->windowTitle();
    const QString aviso = ctx->ctx.Caminho(QStringLiteral("manutencao.tmp"));
    auto cria = [&] {
        QFile f(aviso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    p->Timer1_Timer();
    EXPECT_EQ(p->windowTitle(), titulo);
    EXPECT_TRUE(iniciados.isEmpty());

    cria();
    p->Timer1_Timer();
    EXPECT_EQ(p->windowTitle(), "TORNAVO - Gestão da Produção - ira fechar em 60 segundos.");
    ctx->relogio.Avanca(5000);
    p->Timer1_Timer();
    EXPECT_EQ(p->windowTitle(), "TORNAVO - Gestão da Produção - ira fechar em 55 segundos.");
    // The signal taken away: later ticks change nothing.
    QFile::remove(aviso);
    ctx->relogio.Avanca(20000);
    p->Timer1_Timer();
    EXPECT_EQ(p->windowTitle(), "TORNAVO - Gestão da Produção - ira fechar em 55 segundos.");
    // Back again: the count goes on from the first sighting.
    cria();
    ctx->relogio.Avanca(20000);
    p->Timer1_Timer();
    EXPECT_EQ(p->windowTitle(), "TORNAVO - Gestão da Produção - ira fechar em 15 segundos.");
    EXPECT_EQ(encerrou, 0);
    ctx->relogio.Avanca(15000);
    p->Timer1_Timer();
    EXPECT_EQ(encerrou, 1);
    // The maintenance program started once, hidden; the program ended without asking.
    EXPECT_THAT(iniciados, ElementsAre("Manutencao.exe [] oculto"));
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    p->close();
    EXPECT_EQ(tela.Mensagens(), QStringList{});
}

TEST_F(PrincipalTeste, ComandoPosicaoPeloSocketLocal)
{
    QStringList procuras;
    FrmPosTeste* form = nullptr;
    ctx->ctx.Formularios->Registra(QStringLiteral("FrmPos"), [&](ContextoSistema&) -> QWidget* {
        form = new FrmPosTeste(&procuras);
        return form;
    });
    RegistraTela<TelaPosicoesOS, FrmPosTeste>(ctx->ctx, QStringLiteral("FrmPos"),
                                              [](FrmPosTeste& f, const TelaPosicoesOS& a) { f.AbreOS(a.Numero); });
    auto p = Cria();
    // Sends one command; waits until the window has read it (or, when nothing is to change,
    // a while).
    auto envia = [&](const QByteArray& texto, int esperadas) {
        QLocalSocket s;
        s.connectToServer(Principal::NomeCanalComandos(ctx->ctx));
        ASSERT_TRUE(s.waitForConnected(2000));
        s.write(texto);
        ASSERT_TRUE(s.waitForBytesWritten(2000));
        s.disconnectFromServer();
        if (esperadas > procuras.size())
            EXPECT_TRUE(QTest::qWaitFor([&] { return procuras.size() >= esperadas; }, 5000));
        else
            QTest::qWait(300);
    };

    envia("Posicao=1234;Outro=9;semigual; Posicao =1250\n", 2);
    EXPECT_THAT(procuras, ElementsAre("1234", "1250"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(p->AreaFormularios()->activeSubWindow()->widget(), form);
    testkit::TelaTeste posicoes(*form, *ctx);

    // The form is editing: it is brought up and left as it is.
    posicoes.Controle<QPushButton>("CmdAdiSeq").setText(QStringLiteral("&Salvar"));
    envia("Posicao=77", 2);
    EXPECT_EQ(procuras.size(), 2);
    EXPECT_EQ(posicoes.Texto("Text_0"), "1250");
    EXPECT_EQ(p->AreaFormularios()->subWindowList().size(), 1);

    // A group that may not open the positions form: nothing happens.
    posicoes.Controle<QPushButton>("CmdAdiSeq").setText(QStringLiteral("&Adicionar"));
    Sql("delete from cadnivel where objeto = 'MnPos'");
    envia("Posicao=88", 2);
    EXPECT_EQ(procuras.size(), 2);
    EXPECT_EQ(posicoes.Mensagens(), QStringList{});
}

TEST_F(PrincipalTeste, SairPerguntaELiberaATrava)
{
    Registra({"FrmCadCli"});
    struct Trava : ServicoTravaUsuario {
        void LiberaTravaUsuario() override { ++liberou; }
        int liberou = 0;
    };
    auto trava = std::make_shared<Trava>();
    ctx->ctx.Servicos().Registra<ServicoTravaUsuario>(trava);
    const int& liberou = trava->liberou;
    auto p = Cria();
    auto tela = Tela(*p);
    p->show();
    tela.Clica("MnCli");
    ASSERT_EQ(p->AreaFormularios()->subWindowList().size(), 1);

    tela.Responde("Deseja realmente sair?", Dialogos::Resposta::Nao);
    EXPECT_FALSE(p->close());
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->AreaFormularios()->subWindowList().size(), 1);
    EXPECT_EQ(liberou, 0);
    EXPECT_EQ(encerrou, 0);

    tela.Responde("Deseja realmente sair?", Dialogos::Resposta::Sim);
    tela.Clica("Sair");
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(p->AreaFormularios()->subWindowList().size(), 0);
    EXPECT_EQ(liberou, 1);
    EXPECT_EQ(encerrou, 1);
    const auto caixas = tela.Caixas();
    ASSERT_EQ(caixas.size(), 2);
    EXPECT_EQ(caixas[1].texto, "Deseja realmente sair?");
    EXPECT_EQ(caixas[1].botoes, Dialogos::Botoes::SimNao);

    // The maker's session holds no lock.
    ctx->ctx.LoginFabricante = true;
    ctx->ctx.IdUsuario = 0;
    auto fabricante = Cria();
    fabricante->show();
    EXPECT_TRUE(fabricante->close());
    EXPECT_EQ(liberou, 1);
}

// A form that closes itself takes its frame along; Ctrl+F4 closes the active one from any of its
// controls; the frames carry the program's icon.
TEST_F(PrincipalTeste, FormularioFechadoLevaSuaMoldura)
{
    Registra({"FrmCadCli", "FrmCadMP"});
    auto p = Cria();
    auto tela = Tela(*p);
    p->show();
    tela.Clica("MnCli");
    tela.Clica("mnMat");
    ASSERT_EQ(p->AreaFormularios()->subWindowList().size(), 2);
    for (QMdiSubWindow* j : p->AreaFormularios()->subWindowList())
        EXPECT_EQ(j->windowIcon().cacheKey(), p->windowIcon().cacheKey());

    QWidget* cliente = p->AreaFormularios()->subWindowList().value(0)->widget();
    ASSERT_EQ(cliente->objectName(), "FrmCadCli");
    cliente->close();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(p->AreaFormularios()->subWindowList().size(), 1);
    EXPECT_EQ(p->AreaFormularios()->subWindowList().value(0)->widget()->objectName(), "FrmCadMP");

    ASSERT_TRUE(tela.Mostra());
    QMdiSubWindow* materia = p->AreaFormularios()->subWindowList().value(0);
    p->AreaFormularios()->setActiveSubWindow(materia);
    QPointer<QMdiSubWindow> guarda(materia);
    QTest::keyClick(materia->widget(), Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarda.isNull() || !guarda->isVisible());
}

// A screen's contract as another library would declare it: its arguments, and what it does.
struct ArgumentosClienteTeste {
    static QString Funcao() { return QStringLiteral("A ficha de um cliente"); }
    QString Codigo;
    int Aba = 0;
};

// The screen that takes them, as its library gives it: what arrived, and whether it was shown then.
class FormClienteContratado : public QWidget {
public:
    QStringList recebidos;
};

// The typed opening: without the screen's library it says so; with it the form opens in the main
// window with its arguments, an open one is brought forward with the new ones; a modal one gets
// them before it is shown; the form's own right refuses a group without it, and a contract whose
// form is not installed says which.
TEST_F(PrincipalTeste, TelaAbertaPorContratoComSeusArgumentos)
{
    auto p = Cria();
    p->show();
    DireitosFormularios::Instala(ctx->ctx);
    EXPECT_EQ(AbreTela(ctx->ctx, ArgumentosClienteTeste{"C1", 0}), nullptr);
    EXPECT_THAT(ctx->dialogos.Textos(), ElementsAre("A ficha de um cliente não está disponível nesta instalação."));

    QString formulario = QStringLiteral("FrmCadCli");
    RegistraTela<ArgumentosClienteTeste, FormClienteContratado>(
        ctx->ctx, [&formulario](ContextoSistema&, const ArgumentosClienteTeste&) { return formulario; },
        [](FormClienteContratado& f, const ArgumentosClienteTeste& a) {
            f.recebidos << QStringLiteral("%1/%2/%3").arg(a.Codigo).arg(a.Aba).arg(f.isVisible() ? "visível" : "oculto");
        });
    int construidos = 0;
    for (const char* nome : {"FrmCadCli", "FrmFicha"})
        ctx->ctx.Formularios->Registra(QString::fromLatin1(nome), [&construidos](ContextoSistema&) -> QWidget* {
            ++construidos;
            return new FormClienteContratado;
        });
    ctx->dialogos.Limpa();
    auto* primeiro = dynamic_cast<FormClienteContratado*>(AbreTela(ctx->ctx, ArgumentosClienteTeste{"C1", 2}));
    ASSERT_TRUE(primeiro);
    auto* segundo = dynamic_cast<FormClienteContratado*>(AbreTela(ctx->ctx, ArgumentosClienteTeste{"C'2", 1}));
    EXPECT_EQ(segundo, primeiro) << "the open form is brought forward";
    EXPECT_THAT(primeiro->recebidos, ElementsAre("C1/2/visível", "C'2/1/visível"));
    EXPECT_EQ(p->AreaFormularios()->subWindowList().size(), 1);
    EXPECT_EQ(p->AreaFormularios()->activeSubWindow()->widget(), primeiro);
    EXPECT_EQ(construidos, 1);

    QStringList modal;
    auto vigia = testkit::TelaTeste::QuandoAbrir(*ctx, "FrmCadCli", [&](testkit::TelaTeste& t) {
        modal = t.Form<FormClienteContratado>().recebidos;
        t.Form().close();
    });
    primeiro->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(AbreTela(ctx->ctx, ArgumentosClienteTeste{"C3", 0}, 1), nullptr);
    EXPECT_EQ(vigia.Aberturas(), 1);
    EXPECT_THAT(modal, ElementsAre("C3/0/oculto"));
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty()) << qPrintable(ctx->dialogos.Textos().join('|'));

    // the sheet editor is the quotation's (MnAdiOrc), which group 7 does not hold
    formulario = QStringLiteral("FrmFicha");
    construidos = 0;
    for (int modo : {0, 1}) {
        EXPECT_EQ(AbreTela(ctx->ctx, ArgumentosClienteTeste{"C4", 0}, modo), nullptr);
        EXPECT_THAT(ctx->dialogos.Textos(), ElementsAre("Seu grupo não tem permissão para abrir esta tela."));
        ctx->dialogos.Limpa();
    }
    EXPECT_EQ(construidos, 0);

    formulario = QStringLiteral("FrmCadTeste");
    EXPECT_EQ(AbreTela(ctx->ctx, ArgumentosClienteTeste{"C5", 0}), nullptr);
    EXPECT_THAT(ctx->dialogos.Textos(), ElementsAre(MensagemFormularioIndisponivel("FrmCadTeste")));
}

TEST_F(PrincipalTeste, AberturasEscondidasDoFundo)
{
    Registra({"FrmCadFormula", "FrmRelMatPro"});
    auto clica = [this](Principal& p) {
        QWidget* fundo = Tela(p).Controle<QMdiArea>("MDIForm").viewport();
        QTest::mouseDClick(fundo, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
        QTest::mousePress(fundo, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(300, 300));
        QTest::mouseRelease(fundo, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(300, 300));
    };
    // An ordinary user (even one named like the maker) without the material report's right: nothing.
    ctx->ctx.NomeUsuario = QStringLiteral("yem");
    auto p = Cria();
    p->show();
    clica(*p);
    EXPECT_TRUE(abertos.isEmpty()) << qPrintable(abertos.join(' '));

    semente->Direitos(7, {"mnuRelMatPro"});
    clica(*p);
    EXPECT_THAT(abertos, ElementsAre("FrmRelMatPro"));

    ctx->ctx.LoginFabricante = true;
    abertos.clear();
    auto fabricante = Cria();
    fabricante->show();
    clica(*fabricante);
    EXPECT_THAT(abertos, ElementsAre("FrmCadFormula", "FrmRelMatPro"));
}

TEST_F(PrincipalTeste, AtualizadorESuporteSoQuandoInstalados)
{
    auto p = Cria();
    auto tela = Tela(*p);
    auto programa = [&](const QString& relativo, QFile::Permissions permissoes) {
        const QString caminho = ctx->ctx.Caminho(relativo);
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        f.setPermissions(permissoes);
    };
    tela.Clica("Atu");
    tela.Clica("Suporte");
    EXPECT_THAT(tela.Mensagens(),
                ElementsAre("Yem Atualiza não encontrado, favor entrar em contato com a Yem Informática",
                            "Suporte Yem não encontrado, favor entrar em contato com a Yem Informática"));
    EXPECT_TRUE(iniciados.isEmpty());

    programa(QStringLiteral("Util/SuporteYEM.exe"), QFile::ReadOwner | QFile::WriteOwner);
    tela.Clica("Suporte");
    const auto caixas = tela.Caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].texto, "É necessário executar o Tornavo como Administrador para poder rodar o suporte.");
    EXPECT_EQ(caixas[0].titulo, "Suporte");

    programa(QStringLiteral("YemAtualiza.exe"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    programa(QStringLiteral("Util/SuporteYEM.exe"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    tela.Clica("Atu");
    tela.Clica("Suporte");
    EXPECT_THAT(iniciados, ElementsAre("YemAtualiza.exe [TORNAVO]", "SuporteYEM.exe []"));
    EXPECT_EQ(tela.Mensagens(), QStringList{});
}

// A picture of the window with the menus a test group may see (VK_CAPTURA names a folder to
// keep it in).
TEST_F(PrincipalTeste, Captura)
{
    Registra({"FrmCadCli", "FrmOS", "FrmPos", "FrmSql"});
    auto p = Cria();
    auto tela = Tela(*p);
    p->resize(1024, 720);
    p->show();
    tela.Clica("MnCli");
    QTest::qWait(50);
    const QPixmap janela = p->grab();
    // Each menu open over the window: the registers, and the utilities with the items that wait
    // for a module shown disabled.
    for (const char* nome : {"mnCad", "mnUtilitarios"}) {
        QMenu& menu = tela.Controle<QMenu>(nome);
        Q_EMIT menu.aboutToShow();
        menu.popup(p->mapToGlobal(p->menuBar()->actionGeometry(menu.menuAction()).bottomLeft()));
        QTest::qWait(50);
        const QPixmap aberto = menu.grab();
        QPixmap imagem(janela.size());
        imagem.fill(Qt::white);
        QPainter g(&imagem);
        g.drawPixmap(0, 0, janela);
        g.drawPixmap(p->menuBar()->actionGeometry(menu.menuAction()).bottomLeft() + p->menuBar()->pos(), aberto);
        g.end();
        menu.hide();
        EXPECT_FALSE(imagem.isNull());
        testkit::TelaTeste::Captura(imagem, QStringLiteral("principal-") + QLatin1String(nome));
    }
    EXPECT_FALSE(janela.isNull());
    testkit::TelaTeste::Captura(janela, QStringLiteral("principal-barra"));
}

} // namespace
