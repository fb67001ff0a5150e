// A new shop's road, from a database the program creates on its own first start (the embedded
// server, no connection file) to the shop floor: each step through the main window's menus and the
// forms' controls as a clerk drives them, checked on the screen and in the database. The steps
// share the one database and run in order; a step that fails leaves the next ones to report what
// they still can.
//
// With VK_CAPTURA=<folder> (under xvfb-run) each step leaves a picture of the main window.
#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GestaoAusente.h"
#include "core/dados/ServidorLocal.h"
#include "core/telas/DireitosFormularios.h"
#include "core/telas/FrmSenha.h"
#include "core/telas/MenuPrincipal.h"
#include "core/telas/Principal.h"
#include "commercial/orcamentos/FrmCadOrcTez.h"
#include "commercial/orcamentos/FrmCadOrcTezItem.h"
#include "commercial/orcamentos/ModeloItensOrcamento.h"
#include "commercial/pedidos/FrmPedIntII.h"
#include "core/base/AberturaDesktop.h"
#include "core/base/RegistroServicos.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"
#include "masterdata/CalendarioPosto.h"
#include "masterdata/FrmPosCal.h"
#include "scheduling/chao/CtrlSitMaq.h"
#include "scheduling/chao/FrmAcoDiaPos.h"
#include "scheduling/chao/FrmFabrica.h"
#include "scheduling/chao/ModeloCargaDiaria.h"
#include "serviceorders/telas/FrmOS.h"
#include "stock/telas/FrmMovEst.h"
#include "dbmaint/BancoDados.h"
#include "formkit/lookup/CtrlText.h"
#include "registro/RegistroSubsistemas.h"
#include "sheets/ficha/FrmFicha.h"
#include "sheets/ficha/LinhasFicha.h"
#include "sheets/gabaritos/GabaritoView.h"
#include "testkit/ContextoTeste.h"
#include "testkit/ServicosTeste.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

using testkit::TelaTeste;
using R = Dialogos::Resposta;

// What the steps share: the program's context and its database, the login window and the main
// window of the session that is logged in.
struct Loja {
    std::unique_ptr<testkit::ContextoTeste> ctx;
    std::unique_ptr<BancoDados> banco;
    std::unique_ptr<FrmSenha> login;
    std::unique_ptr<Principal> principal;
    QStringList caixasDaCriacao; // the boxes of the first start
    bool criado = false;
    // what the steps made
    int empresa = 0;
    int grupo = 0;
    int cliente = 0;
    int grupoMaquina = 0;
    int grupoProduto = 0;
    QString produto;
    int ficha = 0;
    int turno = 0;
    int funcionario = 0;
    int transportadora = 0;
    int pedido = 0;
    int os = 0;
    QDate entrega, feriado, mes;
    QStringList abertos; // what the desktop was asked to open
};
Loja* g = nullptr;

class PrimeiroAcesso : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // the program's own regional settings, as its main sets them
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        g = new Loja;
        g->ctx = std::make_unique<testkit::ContextoTeste>();
        testkit::ContextoTeste& c = *g->ctx;
        // the machine's today, which the new database's server has too
        c.relogio.Define(QDateTime::currentDateTime());
        // The private server runs as postgres when the tests run as root: its folder must be
        // reachable.
        ::chmod(QFile::encodeName(c.pasta.path()).constData(), 0711);
        c.ctx.TituloPrograma = QStringLiteral("Tornavo");
        RegistraSubsistemas(c.ctx);
        DireitosFormularios::Instala(c.ctx);
        g->banco = std::make_unique<BancoDados>(c.ctx);
        // No Util/Config.ini: the program writes one for its own server and creates the database
        // after the user's yes (the fake answers Yes to questions).
        g->criado = Entra(QStringLiteral("YEM"), QStringLiteral("TRAMPOLEX4"), &g->caixasDaCriacao);
        // today is the server's today for the program too
        if (g->criado)
            c.relogio.Define(QDateTime(c.ctx.DBPrincipal->Data().date(), QTime::currentTime()));
    }
    static void TearDownTestSuite()
    {
        if (g) {
            g->principal.reset();
            if (g->login)
                g->login->LiberaTravaUsuario();
            g->login.reset();
            g->banco.reset();
            ServidorLocal::ParaServidoresDoProcesso();
            g->ctx.reset();
        }
        delete g;
        g = nullptr;
    }
    void SetUp() override
    {
        if (!g->criado)
            GTEST_SKIP() << "a primeira execução não chegou ao login";
        ctx().dialogos.Limpa();
    }

    static testkit::ContextoTeste& ctx() { return *g->ctx; }
    static DBFunc& db() { return *ctx().ctx.DBPrincipal; }

    // The program's start as app/main.cpp runs it (the login window's load with the database
    // start-up inside, a login, the main window at its first size); the boxes of the load go to
    // caixas. False when no main window came up.
    static bool Entra(const QString& usuario, const QString& senha, QStringList* caixas = nullptr)
    {
        testkit::ContextoTeste& c = *g->ctx;
        g->principal.reset();
        if (g->login)
            g->login->LiberaTravaUsuario();
        g->login.reset();
        g->login = std::make_unique<FrmSenha>(c.ctx);
        g->login->InicializaBanco = [](const QString& sufixo) {
            g->banco->EscolheConexao = [sufixo] { return sufixo; };
            return g->banco->InicializaBanco();
        };
        g->login->AposLogin = [] { g->banco->AposLogin(); };
        c.dialogos.Limpa();
        if (!g->login->Carrega()) {
            ADD_FAILURE() << qPrintable(c.dialogos.Textos().join("\n"));
            return false;
        }
        if (caixas)
            *caixas = c.dialogos.Textos();
        c.dialogos.Limpa();
        TelaTeste tela(*g->login, c);
        tela.Digita("Text_0", usuario);
        tela.Digita("Text_1", senha);
        tela.Tecla("Text_1", Qt::Key_Return);
        if (!g->login->Executa()) {
            ADD_FAILURE() << "login de " << qPrintable(usuario) << ": " << qPrintable(c.dialogos.Textos().join("\n"));
            return false;
        }
        g->principal = std::make_unique<Principal>(c.ctx);
        g->principal->Encerra = [] {};
        g->principal->resize(1024, 720);
        g->principal->show();
        // focus changes (a lookup's box left) need the active window
        TelaTeste(*g->principal, c).Mostra();
        return true;
    }

    static TelaTeste Janela() { return TelaTeste(*g->principal, *g->ctx); }

    // Opens a menu item of the main window as the user does (its menu first) and answers the form
    // it opened inside the window.
    static TelaTeste AbrePeloMenu(const QString& item, const QString& form)
    {
        auto janela = Janela();
        if (const MenuPrincipal::Item* it = MenuPrincipal::AchaItem(item.toUtf8().constData()); it && it->pai)
            janela.AbreMenu(QString::fromLatin1(it->pai));
        janela.Clica(item);
        QWidget* w = nullptr;
        for (QMdiSubWindow* s : g->principal->AreaFormularios()->subWindowList())
            if (s->widget() && s->widget()->objectName() == form)
                w = s->widget();
        if (!w)
            throw testkit::FalhaTela(
                QStringLiteral("%1 não abriu %2; caixas: %3").arg(item, form, ctx().dialogos.Textos().join(" | ")).toStdString());
        // the window active again (a picture or a menu may have taken it), as the user's is
        janela.Mostra();
        return TelaTeste(*w, *g->ctx);
    }
    // A form the program opened inside the main window by itself (a button's register).
    static TelaTeste FormAberto(const QString& form)
    {
        for (QMdiSubWindow* s : g->principal->AreaFormularios()->subWindowList())
            if (s->widget() && s->widget()->objectName() == form)
                return TelaTeste(*s->widget(), *g->ctx);
        throw testkit::FalhaTela(QStringLiteral("%1 não está aberto").arg(form).toStdString());
    }
    static void Fecha(TelaTeste& tela)
    {
        QWidget& w = tela.Form();
        if (auto* s = qobject_cast<QMdiSubWindow*>(w.parentWidget()))
            s->close();
        else
            w.close();
        // gone as the program's event loop lets it go
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A picture of the main window as it stands, for the picture book.
    static void Foto(const QString& nome)
    {
        if (TelaTeste::PastaCaptura().isEmpty())
            return;
        QApplication::processEvents();
        TelaTeste::Captura(g->principal->grab(), nome);
    }

    static QString Texto(const QString& sql, const QVariantList& valores = {})
    {
        const auto r = db().ConsultaValor(sql, valores, false);
        EXPECT_TRUE(r.Ok()) << qPrintable(sql);
        return r.Ok() ? r.Valor().toString() : QString();
    }
    static QString Linhas(const QString& sql, const QVariantList& valores = {})
    {
        QStringList r;
        for (const auto& l : db().ConsultaLinhas(sql, valores)) {
            QStringList c;
            for (const QVariant& v : l)
                c << v.toString();
            r << c.join(QLatin1Char('|'));
        }
        return r.join(QLatin1Char(' '));
    }
    // Picks the row of a lookup whose description is texto, as a clerk picks it from the list.
    static void Escolhe(TelaTeste& tela, const QString& lookup, const QString& codigo)
    {
        tela.Controle<CtrlText>(lookup).setCodigo(codigo);
    }
};

// 0. The first start on the embedded default: the program's own server, the database created
// after the question, the business product's registers kept here, the maker's login.
TEST_F(PrimeiroAcesso, PrimeiraExecucaoCriaOBanco)
{
    EXPECT_TRUE(g->caixasDaCriacao.contains(QStringLiteral("Banco de Dados SQLSERVER não localizado!")))
        << qPrintable(g->caixasDaCriacao.join("\n"));
    EXPECT_TRUE(QFile::exists(ctx().pasta.filePath(QStringLiteral("Util/Config.ini"))));
    EXPECT_TRUE(QFile::exists(ctx().pasta.filePath(QStringLiteral("Banco de Dados"))));
    EXPECT_EQ(Texto("SELECT Ultimo FROM CadPar"), QString::number(BancoDados::kUltimoPassoCompleto));
    EXPECT_TRUE(GestaoAusente::Ausente(db()));
    EXPECT_TRUE(ctx().ctx.LoginFabricante);
    auto janela = Janela();
    for (const char* item : {"mnuCadUnidade", "mnuCadStatusOrc", "mnDadosEmp", "MnPedInt"})
        EXPECT_TRUE(janela.Acao(item).isVisible()) << item;
    Foto(QStringLiteral("01-janela-principal"));
}

// 1. The company, then the units of measure the first start seeded.
TEST_F(PrimeiroAcesso, EmpresaEUnidades)
{
    {
        auto tela = AbrePeloMenu("mnDadosEmp", "FrmCadEmp");
        tela.Clica("CmdAdicionar");
        // clang-format off
        const std::pair<const char*, const char*> campos[] = {
            {"Text_0", "METALURGICA EXEMPLO LTDA"}, {"Text_12", "METAL EXEMPLO"}, {"Text_1", "RUA DAS FORJAS, 100"},
            {"Text_2", "DISTRITO INDUSTRIAL"},      {"Text_3", "CAMPINAS"},       {"Text_4", "SP"},
            {"Text_5", "13000-000"},                {"Text_6", "1932320000"},     {"Text_7", "11.222.333/0001-81"},
            {"Text_8", "123.456.789.110"},          {"Text_9", "JOANA EXEMPLO"},
        };
        // clang-format on
        for (const auto& [caixa, texto] : campos)
            tela.Digita(caixa, QString::fromUtf8(texto));
        Foto(QStringLiteral("02-empresa"));
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{});
        EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Adicionar");
        Fecha(tela);
    }
    g->empresa = Texto("SELECT Codigo FROM CadEmp WHERE EmpFan = 'METAL EXEMPLO'").toInt();
    EXPECT_GT(g->empresa, 0);
    EXPECT_EQ(Texto("SELECT EmpCid || '/' || EmpEst FROM CadEmp WHERE Codigo = ?", {g->empresa}), "CAMPINAS/SP");

    auto tela = AbrePeloMenu("mnuCadUnidade", "FrmCadUnidade");
    // the first of the seeded units, in their order
    EXPECT_EQ(tela.Texto("Text_0"), "CJ");
    EXPECT_EQ(tela.Texto("Text_1"), "Conjunto");
    EXPECT_TRUE(tela.Controle<QCheckBox>("ChkInteiro").isChecked());
    tela.Clica("CmdAdicionar");
    tela.Digita("Text_0", "BR");
    tela.Digita("Text_1", "Barra");
    tela.Digita("Text_2", "6");
    Foto(QStringLiteral("03-unidades"));
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    Fecha(tela);
    EXPECT_EQ(Texto("SELECT count(*) FROM CadUnidade"), "13");
    EXPECT_EQ(Texto("SELECT Descricao || '|' || Fator || '|' || Inteiro FROM CadUnidade WHERE Unidade = 'BR'"),
              "Barra|6|0");
}

// 2. An access group with a few rights, a clerk in it; the clerk's menus show exactly those rights.
TEST_F(PrimeiroAcesso, GrupoDeAcessoEBalconista)
{
    // the group's rights: the menus and their items, as the rights editor lists them
    const QStringList direitos{"mnCad", "MnCli", "MnOrc", "mnuOrcTez", "MnPedInt"};
    {
        auto tela = AbrePeloMenu("mnnivelacesso", "FrmNivelAcesso");
        tela.Digita("Text_0", "Vendas");
        Escolhe(tela, "CtrlEmp", QString::number(g->empresa));
        tela.Clica("CmdAddItem");
        EXPECT_EQ(tela.Mensagens(), QStringList{});
        // the items; their menus are ticked with them
        for (QTreeWidgetItemIterator it(&tela.Controle<QTreeWidget>("Tv1")); *it; ++it)
            if (direitos.contains((*it)->toolTip(0)) && (*it)->childCount() == 0)
                (*it)->setCheckState(0, Qt::Checked);
        Foto(QStringLiteral("04-nivel-de-acesso"));
        tela.Clica("CmdConfirmar");
        tela.Mensagens();
        Fecha(tela);
    }
    g->grupo = Texto("SELECT Id FROM CadGruNivel WHERE Descricao = 'Vendas' AND Aplicativo = 1").toInt();
    ASSERT_GT(g->grupo, 0);
    EXPECT_EQ(Linhas("SELECT Objeto FROM CadNivel WHERE Grupo = ? AND Aplicativo = 1 ORDER BY lower(Objeto)",
                     {g->grupo}),
              "mnCad MnCli MnOrc MnPedInt mnuOrcTez");
    {
        auto tela = AbrePeloMenu("mnuUsuario", "FrmCadUsu");
        tela.Clica("CmdAdicionar");
        tela.Digita("Text_0", "CLARA");
        tela.Digita("Text_1", "Balcao2024");
        Escolhe(tela, "CtrlGruTez", QString::number(g->grupo));
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{});
        Fecha(tela);
    }
    EXPECT_EQ(Texto("SELECT Id_GruTez FROM CadUsu WHERE UsuNom = 'CLARA'"), QString::number(g->grupo));

    // The clerk's session: of the catalogue's items only the group's are shown.
    ASSERT_TRUE(Entra(QStringLiteral("clara"), QStringLiteral("Balcao2024")));
    EXPECT_FALSE(ctx().ctx.LoginFabricante);
    QSet<QString> catalogo;
    for (const QString& o : Linhas("SELECT lower(Objeto) FROM CadMenus WHERE Aplicativo = 1").split(' '))
        catalogo.insert(o);
    auto janela = Janela();
    int n = 0;
    const MenuPrincipal::Item* itens = MenuPrincipal::Itens(&n);
    QStringList visiveis;
    for (int i = 0; i < n; ++i) {
        const MenuPrincipal::Item& it = itens[i];
        if (it.acao == MenuPrincipal::Acao::Separador
            || !catalogo.contains(QString::fromLatin1(MenuPrincipal::ChaveDireito(it.chave)).toLower()))
            continue;
        if (janela.Acao(QString::fromLatin1(it.chave)).isVisible())
            visiveis << QString::fromLatin1(it.chave);
    }
    EXPECT_EQ(visiveis, (QStringList{"mnCad", "MnCli", "MnOrc", "mnuOrcTez", "MnPedInt"}));
    janela.AbreMenu("mnCad");
    Foto(QStringLiteral("05-menus-do-balconista"));
}

// 3. The clerk registers a customer, its city taken from the municipalities' list.
TEST_F(PrimeiroAcesso, ClienteComCidade)
{
    auto tela = AbrePeloMenu("MnCli", "FrmCadCli");
    tela.Clica("CmdAdicionar");
    tela.Digita("Text_0", "11444777000161");
    tela.Digita("Text_1", "CALDEIRARIA MODELO S/A");
    tela.Digita("Text_4", "AVENIDA DAS INDUSTRIAS");
    tela.Digita("Text_5", "500");
    // a city not in the list is said so; the one typed next is found with its state
    tela.Digita("CtrlCidade.Text2", "Campinass");
    tela.Tecla("CtrlCidade.Text2", Qt::Key_Tab);
    EXPECT_EQ(tela.Mensagens(), QStringList{"A cidade \"Campinass\" não está na lista de municípios."});
    tela.Digita("CtrlCidade.Text2", "Campinas");
    tela.Tecla("CtrlCidade.Text2", Qt::Key_Tab);
    EXPECT_EQ(tela.Texto("Text_9"), "SP");
    Foto(QStringLiteral("06-cliente"));
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    Fecha(tela);
    const QString linha = Linhas("SELECT c.CodiCli, c.CidaCli, c.EstaCli, m.CodCidade FROM CadCli c"
                                 " JOIN CadMunNfe m ON m.Auto = c.AutoCadMunNfe WHERE c.NomeCli = 'CALDEIRARIA MODELO S/A'");
    g->cliente = linha.section('|', 0, 0).toInt();
    EXPECT_EQ(linha.section('|', 1), "Campinas|SP|3509502");
}

// 4. The maker again: a fiscal class, the raw material (sheet steel with its weight data) and the
// customer's finished product.
TEST_F(PrimeiroAcesso, MateriaPrimaEProdutoAcabado)
{
    ASSERT_TRUE(Entra(QStringLiteral("YEM"), QStringLiteral("TRAMPOLEX4")));
    {
        auto tela = AbrePeloMenu("MnuClaFis", "FrmCadClaFis");
        tela.Clica("CmdAdicionar");
        tela.Digita("Text_0", "7308.90.10");
        tela.Digita("Text_1", "ESTRUTURAS METALICAS");
        tela.Digita("Text_2", "5");
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{});
        Fecha(tela);
    }
    g->grupoProduto = Texto("SELECT min(ID_Gru) FROM CadGruH WHERE Pai = 0").toInt();
    {
        auto tela = AbrePeloMenu("mnMat", "FrmCadMP");
        tela.Clica("CmdAdicionar");
        tela.Digita("Text_0", "MP-CH3");
        tela.Digita("Text_1", "CHAPA ACO 1020 3MM");
        auto& tipo = tela.Controle<QComboBox>("DbTipoPro");
        tipo.setCurrentIndex(tipo.findData(1));
        Escolhe(tela, "CtrlUnidade", "KG");
        Escolhe(tela, "CtrlGruH", QString::number(g->grupoProduto));
        // the sheets price the material at its sale value
        tela.Digita("Text_3", "8,50");
        tela.Digita("Text_10", "8,50");
        // the weight data: specific weight and the sheet's width, length and thickness (mm)
        tela.Digita("Text_4", "7,85");
        tela.Digita("Text_5", "1000");
        tela.Digita("Text_6", "2000");
        tela.Digita("Text_7", "3");
        Foto(QStringLiteral("07-materia-prima"));
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{});
        Fecha(tela);
    }
    EXPECT_EQ(Linhas("SELECT TipoProduto, Unidade, precus, coeficiente, largura, comprimento, altura FROM CadPro"
                     " WHERE Codigo = 'MP-CH3'"),
              "1|KG|8.5|7.85|1000|2000|3");
    {
        auto tela = AbrePeloMenu("MnuProAca", "FrmCadProAca");
        tela.Clica("CmdAdicionar");
        Escolhe(tela, "CtrlCli", QString::number(g->cliente));
        tela.Digita("Text_0", "DES-SUP-100");
        tela.Digita("Text_1", "A");
        tela.Digita("Text_2", "SUPORTE SOLDADO");
        tela.Digita("Text_3", "150,00");
        Escolhe(tela, "CtrlUnidade", "PC");
        Escolhe(tela, "CtrlGrupo", QString::number(g->grupoProduto));
        Escolhe(tela, "CtrlClaFis", "7308.90.10");
        Foto(QStringLiteral("08-produto-acabado"));
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{});
        // the product's code is the program's next number
        g->produto = tela.Texto("Text_5");
        Fecha(tela);
    }
    EXPECT_FALSE(g->produto.isEmpty());
    EXPECT_EQ(Linhas("SELECT TipoProduto, Cliente, Ref, Unidade, Avista FROM CadPro WHERE Codigo = ?", {g->produto}),
              QStringLiteral("3|%1|DES-SUP-100|PC|150").arg(g->cliente));
}

// 5. A machine group, a workstation in it with two shifts, and its calendar: weekends off and a
// holiday.
TEST_F(PrimeiroAcesso, PostoTurnosECalendario)
{
    {
        auto posto = AbrePeloMenu("mnPosto", "FrmCadPosto");
        posto.Clica("CmdGrupo");
        {
            auto grupo = FormAberto("FrmCadGrupo");
            grupo.Clica("CmdAdicionar");
            grupo.Digita("Text_1", "DOBRADEIRAS");
            grupo.Clica("CmdAdicionar");
            EXPECT_EQ(grupo.Mensagens(), QStringList{});
            Fecha(grupo);
        }
        g->grupoMaquina = Texto("SELECT Codigo FROM CadGruMaq WHERE Descricao = 'DOBRADEIRAS'").toInt();
        ASSERT_GT(g->grupoMaquina, 0);
        posto.Clica("CmdAdicionar");
        posto.Digita("Text_0", "DOB-01");
        posto.Digita("Text_1", "DOBRADEIRA CNC 01");
        Escolhe(posto, "CtrlEmp", QString::number(g->empresa));
        Escolhe(posto, "CtrlGrupo", QString::number(g->grupoMaquina));
        posto.Digita("Text_7", "120,00");
        posto.Digita("Text_2", "2");
        posto.Digita("Text_11", "16");
        Foto(QStringLiteral("09-posto"));
        posto.Clica("CmdAdicionar");
        EXPECT_EQ(posto.Mensagens(), QStringList{});
        Fecha(posto);
    }
    EXPECT_EQ(Linhas("SELECT Tipo, Custo, Turno, Horas FROM CadPosto WHERE Codigo = 'DOB-01'"),
              QStringLiteral("%1|120|2|16").arg(g->grupoMaquina));
}

// 5b. Two shifts for the workstation, an employee in the first, and the workstation's calendar:
// the weekends of the next two months off and a holiday.
TEST_F(PrimeiroAcesso, TurnosFuncionarioECalendario)
{
    {
        auto tela = AbrePeloMenu("mnCadTur", "FrmCadTur2");
        for (const char* nome : {"PRIMEIRO TURNO", "SEGUNDO TURNO"}) {
            tela.Clica("CmdAdicionar");
            tela.Digita("Text_1", nome);
            tela.Clica("CmdAdicionar");
            EXPECT_EQ(tela.Mensagens(), QStringList{});
            Escolhe(tela, "CtrlPosto", "DOB-01");
            tela.Clica("CmdAddPosto");
            EXPECT_EQ(tela.Mensagens(), QStringList{});
        }
        Fecha(tela);
    }
    EXPECT_EQ(Linhas("SELECT t.Descricao FROM CadPostoTur p JOIN CadTur2 t ON t.Turno = p.Turno"
                     " WHERE p.Posto = 'DOB-01' ORDER BY t.Turno"),
              "PRIMEIRO TURNO SEGUNDO TURNO");
    g->turno = Texto("SELECT Turno FROM CadTur2 WHERE Descricao = 'PRIMEIRO TURNO'").toInt();
    {
        auto tela = AbrePeloMenu("mnCadVend", "FrmCadVend");
        tela.Clica("CmdAdicionar");
        tela.Digita("Text_1", "MARCOS OPERADOR");
        Escolhe(tela, "CtrlTurno", QString::number(g->turno));
        Escolhe(tela, "CtrlEmpresa", QString::number(g->empresa));
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{});
        Fecha(tela);
    }
    g->funcionario = Texto("SELECT Codigo FROM CadFunTez WHERE Descricao = 'MARCOS OPERADOR'").toInt();
    EXPECT_GT(g->funcionario, 0);

    // The delivery: the third Thursday of next month; the holiday: the Wednesday before it.
    const QDate hoje = db().Data().date();
    const QDate mes = QDate(hoje.year(), hoje.month(), 1).addMonths(1);
    g->mes = mes;
    QDate d = mes;
    while (d.dayOfWeek() != Qt::Thursday)
        d = d.addDays(1);
    g->entrega = d.addDays(14);
    g->feriado = g->entrega.addDays(-1);
    auto cal = AbrePeloMenu("mnCalPos", "FrmPosCal");
    cal.Clica("CmdAlterar");
    {
        auto alt = FormAberto("FrmAltCal");
        for (const QDate& m : {mes, mes.addMonths(1)})
            for (const char* dia : {"OptDiaSemana_0", "OptDiaSemana_6"}) {
                alt.Clica(dia);
                alt.Clica("OptMes");
                alt.Digita("Text_0", m.toString("MM/yyyy"));
                alt.Digita("Text_1", "0");
                alt.Clica("CmdAlterar");
                EXPECT_EQ(alt.Mensagens(), QStringList{"Alteração realizada com sucesso!"});
            }
        alt.Clica("OptData");
        alt.Digita("Text_0", g->feriado.toString("dd/MM/yyyy"));
        alt.Digita("Text_1", "0");
        alt.Clica("CmdAlterar");
        EXPECT_EQ(alt.Mensagens(), QStringList{"Alteração realizada com sucesso!"});
        Fecha(alt);
    }
    // the month of the holiday as the clerk sees it: the weekends and the holiday without hours
    auto& mesCal = cal.Form<FrmPosCal>();
    mesCal.MostraData(QDate(g->feriado.year(), g->feriado.month(), 1));
    for (const QDate& x : {g->feriado, g->feriado.addDays(-1), g->feriado.addDays(3), g->feriado.addDays(4)})
        EXPECT_EQ(mesCal.Caixa(CalendarioPosto::Caixa(x))->text(), x.dayOfWeek() == Qt::Tuesday ? "16,0" : "0,0")
            << qPrintable(x.toString(Qt::ISODate));
    Foto(QStringLiteral("11-calendario"));
    Fecha(cal);
    // every Saturday and Sunday of the two months and the holiday: no hours
    int folgas = 0;
    for (QDate x = mes; x < mes.addMonths(2); x = x.addDays(1))
        folgas += x.dayOfWeek() >= Qt::Saturday;
    EXPECT_EQ(Texto("SELECT count(*) FROM CadCale WHERE Posto = 'DOB-01' AND Tempo = 0"), QString::number(folgas + 1));
    EXPECT_EQ(Texto("SELECT Tempo FROM CadCale WHERE Posto = 'DOB-01' AND Data = ?", {g->feriado.startOfDay()}), "0");
}

// 6. The technical sheet of the product: one material line (a piece of the sheet steel) and two
// operations on the workstation, its costs and its price.
TEST_F(PrimeiroAcesso, FichaTecnicaCusteadaEPrecificada)
{
    using T = LinhasFicha::Tipo;
    // the calendar's change window left open beside it: its workstation lookup is not the sheet's
    auto calendario = AbrePeloMenu("mnCalPos", "FrmPosCal");
    calendario.Clica("CmdAlterar");
    auto t = AbrePeloMenu("MnAdiOrc", "FrmFicha");
    auto& ficha = t.Form<FrmFicha>();
    t.Clica("CmdAdicionar");
    ficha.CtrlLookup(QStringLiteral("CtrlDesenho"))->setDescricao(QStringLiteral("DES-SUP-100"));
    t.Digita("Text_4", "SUPORTE SOLDADO");
    Escolhe(t, "CtrlCli", QString::number(g->cliente));
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    g->ficha = t.Texto("LblNr").toInt();
    ASSERT_GT(g->ficha, 0);
    EXPECT_EQ(Linhas("SELECT cliente, desenho, denominacao FROM cadficha WHERE nrorc = ?", {g->ficha}),
              QStringLiteral("%1|DES-SUP-100|SUPORTE SOLDADO").arg(g->cliente));

    LinhasFicha& linhas = ficha.Linhas();
    // two operations on the workstation: the lookup opens a new line of the operations' panel
    for (int i = 0; i < 2; ++i) {
        GabaritoView* pt = linhas.Painel(T::PT);
        Escolhe(t, "CtrlPosto", "DOB-01");
        ASSERT_TRUE(pt->Inserir());
        t.Digita("TxtResposta_1", "30");
        t.Digita("TxtResposta_2", "10");
        t.Digita("TxtResposta_4", "2");
        pt->Salvar();
    }
    // the material: a 100 x 200 mm piece of the 3 mm sheet, tied to the current operation
    GabaritoView* mp = linhas.Painel(T::MP);
    Escolhe(t, "CtrlMP", "MP-CH3");
    ASSERT_TRUE(mp->Inserir());
    qobject_cast<QLineEdit*>(mp->ObjetosCampos().value("TxtLargura"))->setText("100");
    qobject_cast<QLineEdit*>(mp->ObjetosCampos().value("TxtComprimento"))->setText("200");
    mp->Salvar();
    EXPECT_EQ(t.Mensagens(), QStringList{});
    // the sheet as a clerk looks at it, the window at its largest
    if (auto* s = qobject_cast<QMdiSubWindow*>(ficha.parentWidget()))
        s->showMaximized();
    Foto(QStringLiteral("10-ficha-tecnica"));

    EXPECT_EQ(Linhas("SELECT tipo, par1, par10 FROM caditemorc WHERE nrorc = ? ORDER BY auto", {g->ficha}),
              "PT|DOB-01|1 PT|DOB-01|2 MP|MP-CH3|0");
    // 0,1 m x 0,2 m x 3 mm x 7,85 = 0,471 kg at 8,50 the kg
    EXPECT_EQ(t.Texto("LblVlrMP"), "4,00");
    const QString oper = t.Texto("LblVlrOper");
    EXPECT_EQ(oper, Texto("SELECT replace(to_char(sum(par7), 'FM999990.00'), '.', ',') FROM caditemorc"
                          " WHERE nrorc = ? AND tipo = 'PT'",
                          {g->ficha}));
    EXPECT_EQ(t.Texto("LblTot"),
              QLocale().toString(QLocale().toDouble(oper) + 4.0, 'f', 2));
    // priced: a new database marks the cost up (margin type 0), 20% over the 24,00 of cost
    t.Digita("Text_1", "20");
    t.Clica("CmdAplicaMargem");
    EXPECT_EQ(t.Texto("Text_28"), "28,80");
    EXPECT_EQ(t.Texto("LblMargem"), "20");
    if (ficha.Cadastro().Modo() != ClsCadastro::Navegacao)
        t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT valorneg FROM cadficha WHERE nrorc = ?", {g->ficha}).toDouble(), 28.8);
    Fecha(t);
    {
        auto alt = FormAberto("FrmAltCal");
        Fecha(alt);
    }
    Fecha(calendario);
}

// 6b. A quote of the sheet's product for the customer, priced from the sheet's cost, saved as a PDF
// in the quotes' folder and read back.
TEST_F(PrimeiroAcesso, OrcamentoPrecificadoEmPdf)
{
    ctx().ctx.Servicos().Registra<AberturaDesktop>(std::make_shared<testkit::DesktopArquivos>(g->abertos));
    auto tela = AbrePeloMenu("mnuOrcTez", "FrmCadOrcTez");
    auto& form = tela.Form<FrmCadOrcTez>();
    tela.Clica("CmdAdicionar");
    Escolhe(tela, "CtrlCli", QString::number(g->cliente));
    Escolhe(tela, "CtrlEmp", QString::number(g->empresa));
    Escolhe(tela, "CtrlPra", "1");
    Escolhe(tela, "CtrlResp", QString::number(g->funcionario));
    Escolhe(tela, "CtrlVendedor", "1");
    Escolhe(tela, "CtrlSituacao", Texto("SELECT min(IdCadStatusOrc) FROM CadStatusOrc WHERE Tipo = 1"));
    tela.Digita("Text_1", "SUPORTES SOLDADOS");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    const QString numero = Texto("SELECT max(orcamento) FROM cadorctez");
    ASSERT_FALSE(numero.isEmpty());

    form.Abas()->setCurrentWidget(form.Pagina(QStringLiteral("TabProdutos")));
    tela.Clica("BtnNovo");
    ASSERT_NE(form.DialogoItem(), nullptr);
    {
        TelaTeste item(*form.DialogoItem(), ctx());
        item.Controle<CtrlText>("CtrlDesenho").setDescricao(QStringLiteral("DES-SUP-100"));
        EXPECT_EQ(item.Texto("Text_2"), "SUPORTE SOLDADO");
        item.Digita("Text_3", "20");
        // the unit cost the sheet worked out
        item.Digita("Text_4", "24,00");
        item.Clica("CmdAdi");
        EXPECT_EQ(tela.Mensagens(), QStringList{});
        form.DialogoItem()->close();
    }
    // the unit price typed into the grid, as the clerk prices the line; the margin follows it
    QTableView* grade = form.GradeItens();
    const QModelIndex celula = form.ModeloItens()->index(0, ModeloItensOrcamento::IndiceColuna(QStringLiteral("VlrVenda")));
    grade->setCurrentIndex(celula);
    grade->edit(celula);
    auto* caixa = grade->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(caixa, nullptr);
    caixa->setText(QStringLiteral("36,00"));
    QTest::keyClick(caixa, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    const QString linha = Linhas("SELECT qtd, custo, vlrvenda, margem FROM cadorctezitem i JOIN cadorctez o"
                                 " ON o.auto = i.autoorctez WHERE o.orcamento = ?",
                                 {numero.toInt()});
    EXPECT_EQ(linha.section('|', 0, 2), "20|24|36");
    const double venda = 36.0;
    EXPECT_GT(linha.section('|', 3).toDouble(), 0) << qPrintable(linha);
    Foto(QStringLiteral("12-orcamento"));

    tela.Clica("CmdSalvaPdf");
    const QString pdf = ctx().pasta.filePath(QStringLiteral("Orcamentos/Orçamento %1.pdf").arg(numero));
    EXPECT_EQ(tela.Mensagens(),
              QStringList{QStringLiteral("PDF do orçamento salvo em:\n%1\n\nO orçamento agora está Enviado.")
                              .arg(QDir::toNativeSeparators(QFileInfo(pdf).absoluteFilePath()))});
    ASSERT_TRUE(QFile::exists(pdf)) << qPrintable(pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    const QString preco = QLocale().toString(venda, 'f', 2);
    for (const QString& trecho : {QStringLiteral("METALURGICA EXEMPLO LTDA"), QStringLiteral("Orçamento Nº %1").arg(numero),
                                  QStringLiteral("Cliente: CALDEIRARIA MODELO S/A"),
                                  QStringLiteral("1 DES-SUP-100 A SUPORTE SOLDADO 20,00 %1 720,00").arg(preco),
                                  QStringLiteral("Total do orçamento: 720,00"), QStringLiteral("Condição de pagamento: A VISTA")})
        EXPECT_TRUE(texto.contains(trecho)) << qPrintable(trecho) << "\n" << qPrintable(texto);
    // the quote counts as sent
    EXPECT_EQ(Texto("SELECT s.Tipo FROM cadorctez o JOIN CadStatusOrc s ON s.IdCadStatusOrc = o.situacao"
                    " WHERE o.orcamento = ?",
                    {numero.toInt()}),
              "6");
    Fecha(tela);
}

// 7. The internal order of the product, made by hand (the quote's "Gerar Pedido" needs the
// finished-products routine of the projects, not installed here), and its service order generated
// with the sheet's positions and sequences.
TEST_F(PrimeiroAcesso, PedidoInternoEOrdemDeServico)
{
    {
        auto tela = AbrePeloMenu("mnuTrans", "FrmTrans");
        tela.Clica("CmdAdicionar");
        tela.Digita("Text_1", "TRANSPORTES RAPIDOS");
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{});
        Fecha(tela);
    }
    g->transportadora = Texto("SELECT TransCodigo FROM CadTrans WHERE TransNome = 'TRANSPORTES RAPIDOS'").toInt();
    ASSERT_GT(g->transportadora, 0);

    auto tela = AbrePeloMenu("MnPedInt", "FrmPedIntII");
    auto& form = tela.Form<FrmPedIntII>();
    tela.Clica("CmdAdicionar");
    Escolhe(tela, "CtrlCli", QString::number(g->cliente));
    Escolhe(tela, "CtrlEmp", QString::number(g->empresa));
    Escolhe(tela, "CtrlPra", "1");
    Escolhe(tela, "CtrlTrans", QString::number(g->transportadora));
    Escolhe(tela, "CtrlResp", QString::number(g->funcionario));
    // a date typed without separators
    tela.Digita("Text_4", g->entrega.toString("ddMMyyyy"));
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    g->pedido = Texto("SELECT max(NrPed) FROM CadPed").toInt();
    ASSERT_GT(g->pedido, 0);
    EXPECT_EQ(Texto("SELECT PraEnt::date FROM CadPed WHERE NrPed = ?", {g->pedido}), g->entrega.toString(Qt::ISODate));

    form.Abas()->setCurrentWidget(form.Pagina(QStringLiteral("TabItens")));
    Escolhe(tela, "CtrlDesenho", g->produto);
    EXPECT_EQ(tela.Texto("Text_11"), "SUPORTE SOLDADO");
    tela.Digita("Text_10", "20");
    tela.Digita("Text_12", "150,00");
    tela.Clica("CmdAdi");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Linhas("SELECT item, codpro, desenho, quant, valor FROM cadpeditem WHERE nrped = ?", {g->pedido}),
              QStringLiteral("1|%1|DES-SUP-100|20|150").arg(g->produto));
    Foto(QStringLiteral("12-pedido-interno"));

    // "Gerar O.S.": the content from the sheet of the line's drawing and customer
    tela.Clica("CmdOS");
    const QStringList caixas = tela.Mensagens();
    ASSERT_FALSE(caixas.isEmpty());
    EXPECT_TRUE(caixas.last().startsWith("Ordens de serviço geradas com sucesso em")) << qPrintable(caixas.join("\n"));
    EXPECT_FALSE(caixas.last().contains("sem posições")) << qPrintable(caixas.last());
    const int os = Texto("SELECT nrserv FROM cadpeditem WHERE nrped = ?", {g->pedido}).toInt();
    ASSERT_GT(os, 0);
    g->os = os;
    EXPECT_EQ(Linhas("SELECT interno, cliente, dtentr::date FROM cados WHERE nrserv = ?", {os}),
              QStringLiteral("DES-SUP-100|%1|%2").arg(g->cliente).arg(g->entrega.toString(Qt::ISODate)));
    EXPECT_EQ(Linhas("SELECT descricao, quant FROM cadpos WHERE nrserv = ? ORDER BY auto", {os}), "SUPORTE SOLDADO|20");
    EXPECT_EQ(Linhas("SELECT s.posto FROM cadseq s WHERE s.nrserv = ? ORDER BY s.sequencia", {os}), "DOB-01 DOB-01");
    Fecha(tela);
}

// 8. Backward scheduling over the workstation's calendar (Ctrl+F5 in the service order): every
// planned day is a working day of the workstation, none on a weekend or the holiday, none after
// the delivery.
TEST_F(PrimeiroAcesso, ProgramacaoParaTrasPeloCalendario)
{
    ASSERT_GT(g->os, 0);
    auto tela = AbrePeloMenu("MnServ", "FrmOS");
    tela.Form<FrmOS>().Cadastro().setCodigo(QString::number(g->os));
    EXPECT_EQ(tela.Texto("Text_0"), QString::number(g->os));
    tela.Tecla("Text_11", Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(tela.Mensagens(), QStringList{"Reprogramação executada com sucesso!"});
    Foto(QStringLiteral("13-ordem-de-servico"));
    Fecha(tela);
    const QStringList dias = Linhas("SELECT data::date FROM cadseq WHERE nrserv = ? ORDER BY sequencia", {g->os})
                                 .split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(dias.size(), 2);
    for (const QString& t : dias) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        SCOPED_TRACE(t.toStdString());
        EXPECT_TRUE(d.isValid());
        EXPECT_LT(d.dayOfWeek(), int(Qt::Saturday));
        EXPECT_NE(d, g->feriado);
        EXPECT_LE(d, g->entrega);
    }
    // the steps in their order, the second not before the first, close to the delivery: the
    // holiday before it pushes the last step back over it
    EXPECT_EQ(dias, (QStringList{g->feriado.addDays(-2).toString(Qt::ISODate), g->feriado.addDays(-1).toString(Qt::ISODate)}))
        << "entrega " << qPrintable(g->entrega.toString(Qt::ISODate));
}

// 8a. The position sheet of the order, printed as a clerk prints it ("Imprimir Posições": the
// order's number, its positions marked with F2) to a PDF file in the folder typed in the printer
// choice, and read back: the order, the position's drawing and its workstation.
TEST_F(PrimeiroAcesso, FolhaDePosicaoEmArquivoPdf)
{
    ASSERT_GT(g->os, 0);
    ctx().ctx.Servicos().Registra<AberturaDesktop>(std::make_shared<testkit::DesktopArquivos>(g->abertos));
    const qsizetype abertosAntes = g->abertos.size();
    const QString posicao = Texto("SELECT auto FROM cadpos WHERE nrserv = ?", {g->os});
    ASSERT_FALSE(posicao.isEmpty());
    const QString pasta = ctx().pasta.filePath(QStringLiteral("Folhas de posição"));

    auto tela = AbrePeloMenu("MnRelPos", "FrmRelPos");
    tela.Digita("Text_0", QString::number(g->os));
    tela.Tecla("Text_0", Qt::Key_Return);
    auto& arvore = tela.Controle<QTreeWidget>("TV1");
    ASSERT_EQ(arvore.topLevelItemCount(), 1);
    EXPECT_EQ(arvore.topLevelItem(0)->text(0), QStringLiteral("[ %1 ] 1 - SUPORTE SOLDADO").arg(g->os));
    tela.Tecla("TV1", Qt::Key_F2);
    EXPECT_EQ(arvore.topLevelItem(0)->checkState(0), Qt::Checked);
    Foto(QStringLiteral("13-posicoes-em-pdf"));

    QStringList destinos;
    auto vigia = TelaTeste::QuandoAbrir(ctx(), "FrmImp", [&](TelaTeste& t) {
        auto& combo = t.Controle<QComboBox>("ComboI");
        for (int i = 0; i < combo.count(); ++i)
            destinos << combo.itemText(i);
        combo.setCurrentIndex(combo.findText(QStringLiteral("Arquivo PDF")));
        t.Digita("TxtPastaPdf", pasta);
        t.Clica("CmdOK");
        if (t.Aberta())
            t.Tecla("ComboI", Qt::Key_Escape);
    });
    tela.Clica("CmdConfirma");
    EXPECT_EQ(vigia.Aberturas(), 1);
    EXPECT_TRUE(destinos.contains(QStringLiteral("Arquivo PDF"))) << qPrintable(destinos.join(", "));
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    Fecha(tela);

    const QString folha = QDir(pasta).filePath(QStringLiteral("O.S. %1 - Posição %2.pdf").arg(g->os).arg(posicao));
    ASSERT_TRUE(QFileInfo::exists(folha)) << qPrintable(QDir(pasta).entryList(QDir::Files).join(", "));
    // the sheet opens in the desktop's viewer
    ASSERT_EQ(g->abertos.size(), abertosAntes + 1);
    EXPECT_EQ(g->abertos.last(), folha);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), folha, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    QStringList trechos{QStringLiteral("O.S.: %1").arg(g->os), QStringLiteral("Desenho......: DES-SUP-100")};
    // each operation on its workstation and its planned day
    for (const auto& l : db().ConsultaLinhas("SELECT auto, sequencia, data FROM cadseq WHERE nrserv = ? ORDER BY sequencia",
                                             {g->os}))
        trechos << QStringLiteral("%1 %2 DOB-01 DOBRADEIRA CNC 01 %3")
                       .arg(l.at(0).toString(), l.at(1).toString(), l.at(2).toDate().toString("dd/MM"));
    ASSERT_EQ(trechos.size(), 4);
    for (const QString& trecho : trechos)
        EXPECT_TRUE(texto.contains(trecho)) << qPrintable(trecho) << "\n" << qPrintable(texto);
    // the position counts as printed
    EXPECT_EQ(Texto("SELECT impressaem IS NOT NULL FROM cadpos WHERE auto = ?", {posicao.toInt()}), "true");
}

// 8b. The daily follow-up shows the workstation's planned hours on the planned days and none on
// the holiday.
TEST_F(PrimeiroAcesso, AcompanhamentoDiarioMostraAsHorasProgramadas)
{
    ASSERT_GT(g->os, 0);
    const QStringList dias = Linhas("SELECT DISTINCT data::date FROM cadseq WHERE nrserv = ? ORDER BY 1", {g->os})
                                 .split(' ', Qt::SkipEmptyParts);
    ASSERT_FALSE(dias.isEmpty());
    const QDate de = QDate::fromString(dias.first(), Qt::ISODate).addDays(-1);
    auto tela = AbrePeloMenu("mnAcoDiaPos", "FrmAcoDiaPos");
    tela.Digita("Text_0", de.toString("dd/MM/yyyy"));
    tela.Digita("Text_1", g->entrega.toString("dd/MM/yyyy"));
    tela.Clica("CmdVis");
    auto& form = tela.Form<FrmAcoDiaPos>();
    auto& m = form.Modelo();
    int linha = -1;
    for (int i = 0; i < m.rowCount(); ++i)
        if (m.headerData(i, Qt::Vertical).toString() == "DOBRADEIRA CNC 01")
            linha = i;
    ASSERT_GE(linha, 0);
    Foto(QStringLiteral("14-acompanhamento-diario"));
    for (int c = 0; c < m.columnCount(); ++c) {
        const QDate dia = QDate::fromString(m.headerData(c, Qt::Horizontal).toString(), "dd/MM/yyyy");
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        // a planned day holds one operation: 30 min of set-up over 20 pieces and 2 min a piece,
        // 3,5 min x 20 = 1,2 h of the workstation's 16
        const bool planejado = dias.contains(dia.toString(Qt::ISODate));
        EXPECT_EQ(form.TextoCelula(linha, c, "LblPro"), planejado ? "1,2" : "0,0");
        const bool folga = dia == g->feriado || (dia.dayOfWeek() >= Qt::Saturday && dia >= g->mes);
        EXPECT_EQ(form.TextoCelula(linha, c, "LblTotPos"), folga ? "0,0" : "16,0");
    }
    Fecha(tela);
}

// 8c. The machine board: the workstation's tile in its machine group; its operations are planned
// for later days, so no next operation is due on it today.
TEST_F(PrimeiroAcesso, QuadroDeMaquinasComOPosto)
{
    auto janela = Janela();
    janela.AbreMenu("MnProd");
    janela.Clica("mnSit");
    FrmFabrica* quadro = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<FrmFabrica*>(w))
            quadro = f;
    for (QMdiSubWindow* s : g->principal->AreaFormularios()->subWindowList())
        if (auto* f = qobject_cast<FrmFabrica*>(s->widget()))
            quadro = f;
    ASSERT_NE(quadro, nullptr);
    quadro->Atualiza(true);
    QStringList postos;
    for (CtrlSitMaq* p : quadro->Postos())
        postos << p->DSPosto + "|" + p->DsGrupo + "|" + p->Programa;
    EXPECT_EQ(postos, QStringList{"DOBRADEIRA CNC 01|DOBRADEIRAS|"});
    Foto(QStringLiteral("15-situacao-das-maquinas"));
    quadro->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// 9. Concluding the service order books its stock: the maker states that the stock is kept in
// this database ("Integrado com QuarlenII"), the clerk's conclusion puts the product in stock and
// takes the material out, and the stock card shows the moves.
TEST_F(PrimeiroAcesso, ConclusaoMovimentaOEstoque)
{
    ASSERT_GT(g->os, 0);
    {
        auto tela = AbrePeloMenu("MnuParamentros", "frmparametros");
        tela.Controle<QCheckBox>("ChkQuarlenII").setChecked(true);
        tela.Clica("CmdConfirma");
        tela.Mensagens();
        Fecha(tela);
    }
    // the flag is read at login
    ASSERT_TRUE(Entra(QStringLiteral("YEM"), QStringLiteral("TRAMPOLEX4")));
    ASSERT_TRUE(ctx().ctx.IntegradoQuarlenII);
    {
        auto tela = AbrePeloMenu("MnServ", "FrmOS");
        tela.Form<FrmOS>().Cadastro().setCodigo(QString::number(g->os));
        auto& sit = tela.Controle<QComboBox>("DbSit");
        sit.setCurrentIndex(3);
        Q_EMIT sit.activated(3);
        QApplication::processEvents();
        tela.Clica("CmdAdicionar");
        QApplication::processEvents();
        const QStringList caixas = tela.Mensagens();
        EXPECT_TRUE(caixas.isEmpty()) << qPrintable(caixas.join("\n"));
        Fecha(tela);
    }
    EXPECT_EQ(Texto("SELECT situacao FROM cados WHERE nrserv = ?", {g->os}), "3");
    // the product enters the company's stock location (made for a company registered after the
    // installation); the sheet's material is the positions' blank, not a material line, so
    // nothing of it leaves here
    EXPECT_EQ(Linhas("SELECT m.produto, m.entrada, m.quant, l.idempresa FROM cadmovest m"
                     " JOIN cadlocest l ON l.idlocal = m.idlocal ORDER BY m.produto"),
              QStringLiteral("%1|1|20|%2").arg(g->produto).arg(g->empresa));

    auto* cartao = qobject_cast<FrmMovEst*>(ctx().ctx.Formularios->Cria(QStringLiteral("FrmMovEst"), ctx().ctx));
    ASSERT_NE(cartao, nullptr);
    std::unique_ptr<FrmMovEst> dono(cartao);
    cartao->setCodPro(g->produto);
    cartao->show();
    TelaTeste tela(*cartao, ctx());
    auto& entradas = tela.Controle<QTableView>("DbGridEnt");
    ASSERT_EQ(entradas.model()->rowCount(), 1);
    QStringList linha;
    for (int c = 0; c < entradas.model()->columnCount(); ++c)
        if (!entradas.isColumnHidden(c))
            linha << entradas.model()->index(0, c).data().toString();
    EXPECT_EQ(linha.mid(0, 2), (QStringList{db().Data().date().toString("dd/MM/yyyy"), "20,00"}));
}

} // namespace
