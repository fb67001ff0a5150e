// The small shared dialogs (drawing-file chooser, time converter, printer choice), the support
// portal and the online help.
#include "core/base/MD5.h"
#include "core/servicos/ModuloAjuda.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/sistema/FrmCentral.h"
#include "formkit/sistema/FrmContatos.h"
#include "formkit/sistema/FrmConvHora.h"
#include "formkit/sistema/FrmEscolheArq.h"
#include "formkit/sistema/FrmImp.h"
#include "formkit/sistema/FrmSelEMailContatos.h"
#include "formkit/sistema/FrmSql.h"
#include "formkit/sistema/ServicoTempoUnitario.h"
#include "testkit/ServicosTeste.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testkit::TelaTeste;

namespace {

void Cria(const QString& caminho)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

class Ferramentas : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        base = raiz.filePath("desenhos");
        fora = raiz.filePath("fora");
        Cria(base + "/raiz.dwg");
        Cria(base + "/leiame.txt");
        Cria(base + "/cli/a/peca.dwg");
        Cria(fora + "/segredo.dwg");
        // Ways out of the folder a hostile name could take.
        QFile::link(fora, base + "/fuga");
        QFile::link(fora + "/segredo.dwg", base + "/atalho.dwg");
        Cria(base + "/..\\..\\fora\\segredo.dwg");
    }
    QStringList Pastas(FrmEscolheArq& f)
    {
        QStringList r;
        auto* lista = f.findChild<QListWidget*>("Dir1");
        for (int i = 0; i < lista->count(); ++i)
            r << lista->item(i)->text();
        return r;
    }

    QTemporaryDir raiz;
    QString base, fora;
};

TEST_F(Ferramentas, EscolhaDeDesenhoNaoSaiDaPasta)
{
    FrmEscolheArq f(ctx->ctx);
    f.Inicializa(base + "/cli/../cli/..", 0, "", "*.DWG");
    const QString canonica = QFileInfo(base).canonicalFilePath();
    EXPECT_EQ(f.Pasta(), canonica);
    // The link to a file outside and the name made of backslashes are not offered; the pattern
    // ignores case.
    EXPECT_EQ(f.Arquivos(), QStringList{"raiz.dwg"});
    EXPECT_EQ(Pastas(f), QStringList{"cli"});

    for (const QString& fuga : QStringList{base + "/fuga", base + "/..", base + "/cli/../../fora", fora, "/etc"}) {
        f.MudaPasta(base + "/cli");
        f.MudaPasta(fuga);
        EXPECT_EQ(f.Pasta(), canonica) << fuga.toStdString();
    }

    // Nothing selected.
    f.Abrir();
    EXPECT_THAT(ctx->dialogos.Textos(), ElementsAre("Selecione um Arquivo"));
    EXPECT_TRUE(f.ArquivoEscolhido.isEmpty());

    // A file in the base folder: empty relative folder.
    auto* arquivos = f.findChild<QListWidget*>("File1");
    arquivos->setCurrentRow(0);
    f.Abrir();
    EXPECT_EQ(f.ArquivoEscolhido, "raiz.dwg");
    EXPECT_EQ(f.PastaEscolhida, "");
    EXPECT_EQ(f.DescricaoArquivo, "raiz.dwg");

    // The extra sub-folder, written the Windows way.
    FrmEscolheArq g(ctx->ctx);
    g.Inicializa(base, 0, "cli\\a", "");
    EXPECT_EQ(g.Arquivos(), QStringList{"peca.dwg"});
    EXPECT_EQ(Pastas(g), QStringList{"[..]"});
    g.findChild<QListWidget*>("File1")->setCurrentRow(0);
    g.findChild<QLineEdit*>("Text1")->setText("Peça principal");
    g.Abrir();
    EXPECT_EQ(g.PastaEscolhida, "\\cli\\a");
    EXPECT_EQ(g.DescricaoArquivo, "Peça principal");
}

TEST_F(Ferramentas, EscolhaDeDesenhoPelaPastaDoCliente)
{
    Sql("insert into CadCli (CodiCli, NomeCli, Caminho) values (41, 'ACME', 'cli\\a'), (42, 'SEM PASTA', null), "
        "(43, 'PASTA SUMIU', 'nao\\existe')");
    const QString canonica = QFileInfo(base).canonicalFilePath();
    const std::pair<int, QString> casos[] = {{41, canonica + "/cli/a"}, {42, canonica}, {43, canonica}};
    for (const auto& [cliente, pasta] : casos) {
        FrmEscolheArq f(ctx->ctx);
        f.Inicializa(base, cliente, "", "*.*");
        EXPECT_EQ(f.Pasta(), pasta) << cliente;
    }

    FrmEscolheArq f(ctx->ctx);
    f.Inicializa(raiz.filePath("nao-existe"), 41, "", "");
    EXPECT_THAT(ctx->dialogos.Textos(),
                ElementsAre(QString("Caminho Padrão '") + raiz.filePath("nao-existe") + "' não é válido."));
    EXPECT_THAT(f.Arquivos(), IsEmpty());
}

TEST_F(Ferramentas, ConversorDeHoras)
{
    EXPECT_FLOAT_EQ(FrmConvHora::Calcula(1, 2, 3, 30), 1563.5f);
    EXPECT_FLOAT_EQ(FrmConvHora::Calcula("abc", "", "1,5", QVariant()), 1.5f);

    auto tela = TelaTeste::Abre(*ctx, "FrmConvHora", {RegistraFormkit});
    EXPECT_EQ(tela.Form().windowTitle(), "Coverte em minutos decimais");
    EXPECT_EQ(tela.Texto("CmdDefinir"), "Copiar");
    tela.Digita("Text_0", "1");
    tela.Digita("Text_1", "2");
    tela.Digita("Text_2", "3");
    tela.Digita("Text_3", "30");
    EXPECT_EQ(tela.Texto("Text_4"), "1.563,500");
    tela.Clica("CmdDefinir");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1.563,500");

    // From the positions form: without the service orders the converter says so and stays open;
    // with them the minutes go there.
    struct Posicoes : ServicoTempoUnitario {
        void DefineTempoUnitario(const QString& m) override { recebido = m; }
        QString recebido;
    };
    FrmConvHora f(ctx->ctx);
    f.Sender = 1;
    f.show();
    EXPECT_EQ(f.findChild<QPushButton*>("CmdDefinir")->text(), "Definir Tempo");
    f.findChild<QLineEdit*>("Text_1")->setText("1");
    f.findChild<QPushButton*>("CmdDefinir")->click();
    EXPECT_EQ(ctx->dialogos.Textos(),
              QStringList{"O tempo unitário das posições não está disponível nesta instalação."});
    EXPECT_TRUE(f.isVisible());
    auto posicoes = std::make_shared<Posicoes>();
    ctx->ctx.Servicos().Registra<ServicoTempoUnitario>(posicoes);
    f.findChild<QPushButton*>("CmdDefinir")->click();
    EXPECT_EQ(posicoes->recebido, "60,000");
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Ferramentas, EscolhaDaImpressora)
{
    // clang-format off
    const std::tuple<const char*, const char*, bool> casos[] = {
        {"Laser", "", true},
        {"Laser (redirecionada 2)", "", false},
        {"Laser (de PC-ANA) (Redirected 2)", "PC-ANA", false},
        {"Laser (PC-ANA em sessão 3)", "PC-ANA", true},
        {"Laser (PC-ANA redirecionada 3)", "PC-ANA", true},
        {"Laser (PC-BIA redirecionada 3)", "PC-ANA", false},
    };
    // clang-format on
    for (const auto& [nome, cliente, oferecida] : casos)
        EXPECT_EQ(FrmImp::ImpressoraOferecida(nome, cliente), oferecida) << nome;

    ModuloImpressao::DefineListaImpressoras([] { return QStringList{"Laser", "Etiquetas", "Fax (redirecionada 2)"}; });
    ModuloImpressao::DefineImpressoraPrograma(ctx->ctx, "Laser");
    // The plain list leaves out printers redirected from another session; the enumeration (the
    // parameter's default) offers them all.
    semente->Parametros({{"FiltrarImpressoras", 0}});
    EXPECT_EQ(FrmImp(ctx->ctx).Impressoras(), QStringList({"Laser", "Etiquetas", "Arquivo PDF"}));
    ModuloImpressao::DefineEnumeracaoImpressoras([](bool, QStringList& nomes) {
        nomes = ModuloImpressao::ImpressorasInstaladas();
        return true;
    });
    semente->Parametros({{"FiltrarImpressoras", 1}});
    EXPECT_EQ(FrmImp(ctx->ctx).Impressoras(),
              QStringList({"Laser", "Etiquetas", "Fax (redirecionada 2)", "Arquivo PDF"}));
    {
        // Esc: nothing chosen, nothing changed.
        ClsEscolheImpressora escolha(ctx->ctx);
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmImp", [](TelaTeste& t) { t.Tecla("ComboI", Qt::Key_Escape); });
        EXPECT_FALSE(escolha.EscolheImpressora("Imprimir etiquetas"));
        EXPECT_EQ(vigia.Aberturas(), 1);
        EXPECT_EQ(ModuloImpressao::ImpressoraPrograma(ctx->ctx), "Laser");
    }
    {
        ClsEscolheImpressora escolha(ctx->ctx);
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmImp", [](TelaTeste& t) {
            EXPECT_EQ(t.Form().windowTitle(), "Imprimir etiquetas");
            t.Controle<QComboBox>("ComboI").setCurrentText("Etiquetas");
            t.Clica("CmdOK");
        });
        EXPECT_TRUE(escolha.EscolheImpressora("Imprimir etiquetas"));
        EXPECT_EQ(ModuloImpressao::ImpressoraPrograma(ctx->ctx), "Etiquetas");
        // The last one chosen is preselected next time.
        FrmImp f(ctx->ctx);
        EXPECT_EQ(f.findChild<QComboBox*>("ComboI")->currentText(), "Etiquetas");
    }
    // The choice was for one run: the previous printer is back.
    EXPECT_EQ(ModuloImpressao::ImpressoraPrograma(ctx->ctx), "Laser");
    ModuloImpressao::DefineEnumeracaoImpressoras({});
    ModuloImpressao::DefineListaImpressoras({});
}

// With FiltrarImpressoras on the list is the platform's enumeration: asked again after a failure
// (for the installation 65 over the network's and the remote printers too), the message when
// both tries fail, and with FiltrarImpressoras_Verificar only what the program's printers hold.
TEST_F(Ferramentas, EnumeracaoDeImpressorasFiltrada)
{
    ModuloImpressao::DefineListaImpressoras([] { return QStringList{"Laser", "Etiquetas"}; });
    QVector<bool> pedidos; // redeRemota of each try
    int falhas = 0;
    ModuloImpressao::DefineEnumeracaoImpressoras([&](bool rede, QStringList& nomes) {
        pedidos << rede;
        if (pedidos.size() <= falhas)
            return false;
        nomes = QStringList{"Laser", "Plotter"} + (rede ? QStringList{"Rede Fiscal"} : QStringList{});
        return true;
    });
    struct Caso {
        int falhas, empresa;
        bool verificar;
        QStringList lista;
        QVector<bool> pedidos;
    };
    // clang-format off
    const Caso casos[] = {
        {0, 0,  false, {"Laser", "Plotter"},                {false}},
        {0, 0,  true,  {"Laser"},                           {false}},
        {1, 0,  false, {"Laser", "Plotter"},                {false, false}},
        {1, 65, false, {"Laser", "Plotter", "Rede Fiscal"}, {false, true}},
        {1, 65, true,  {"Laser"},                           {false, true}},
        {2, 65, false, {},                                  {false, true}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        semente->Parametros(
            {{"FiltrarImpressoras", 1}, {"FiltrarImpressoras_Verificar", c.verificar ? 1 : 0}, {"Empresa", c.empresa}});
        pedidos.clear();
        falhas = c.falhas;
        ctx->dialogos.Limpa();
        // The PDF file is offered last whatever the enumeration gave.
        EXPECT_EQ(FrmImp(ctx->ctx).Impressoras(), c.lista + QStringList{"Arquivo PDF"})
            << c.falhas << " " << c.empresa;
        EXPECT_EQ(pedidos, c.pedidos) << c.falhas << " " << c.empresa;
        if (c.falhas == 2) {
            ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
            EXPECT_EQ(ctx->dialogos.caixas[0].texto, "Error enumerating printers.");
            EXPECT_EQ(ctx->dialogos.caixas[0].icone, Dialogos::Icone::Critico);
        } else {
            EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
        }
    }
    // Off, the program's printers and no enumeration.
    semente->Parametros({{"FiltrarImpressoras", 0}});
    pedidos.clear();
    EXPECT_EQ(FrmImp(ctx->ctx).Impressoras(), QStringList({"Laser", "Etiquetas", "Arquivo PDF"}));
    EXPECT_TRUE(pedidos.isEmpty());
    ModuloImpressao::DefineEnumeracaoImpressoras({});
    ModuloImpressao::DefineListaImpressoras({});
    semente->Parametros({{"Empresa", 0}});
}

TEST_F(Ferramentas, CentralDeRelacionamentoEAjuda)
{
    testkit::DesktopTeste desktop(ctx->ctx);
    const QList<QUrl>& abertas = desktop.abertas;
    const QString digestSegredo = MD5().DigestStrToHexStr("Segredo").toLower();
    semente->Usuario(10, "ANA", "x", 1);
    semente->Usuario(11, "BIA", "x", 1);
    semente->Usuario(12, "CAIO", "x", 1);
    Sql(QString("update CadUsu set Email = 'ana@acme.com.br', SenhaHelp = '%1' where Id_Usu = 10").arg(digestSegredo));
    Sql("update CadUsu set Email = null, SenhaHelp = 'Aberta' where Id_Usu = 11");
    const QString portal = FrmCentral::EnderecoPortal(ctx->ctx, "", "");

    // Stored: nothing asked, the portal opens with the e-mail and the digest.
    ctx->ctx.NomeUsuario = "ANA";
    EXPECT_TRUE(FrmCentral(ctx->ctx).Entra());
    EXPECT_THAT(ctx->dialogos.Textos(), IsEmpty());
    ASSERT_EQ(abertas.size(), 1);
    EXPECT_EQ(abertas[0].toString(), portal.chopped(3) + "ana@acme.com.br_*_" + digestSegredo);

    // No e-mail, a password kept in clear: asked for the e-mail only, the password digested.
    ctx->ctx.NomeUsuario = "BIA";
    ctx->dialogos.Informa("Informe o email de acesso a central de relacionamento yem:", "bia@acme");
    ctx->dialogos.Responde("Email inválido!", Dialogos::Resposta::OK);
    ctx->dialogos.Informa("Informe o email de acesso a central de relacionamento yem:", "bia.acme.com");
    ctx->dialogos.Responde("Email inválido!", Dialogos::Resposta::OK);
    ctx->dialogos.Informa("Informe o email de acesso a central de relacionamento yem:", "bia@acme.com");
    auto tela = TelaTeste::Abre(*ctx, "FrmCentral", {RegistraFormkit});
    // The window does its work on a timer once shown and then closes: wait for it, not for a
    // number of passes through the event queue (an empty queue returns at once, before the timer).
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tela.Aberta(); }, 10000));
    EXPECT_THAT(ctx->dialogos.Textos(),
                ElementsAre("Informe o email de acesso a central de relacionamento yem:", "Email inválido!",
                            "Informe o email de acesso a central de relacionamento yem:", "Email inválido!",
                            "Informe o email de acesso a central de relacionamento yem:"));
    EXPECT_EQ(db->ConsultaValor("select SenhaHelp from CadUsu where Id_Usu = 11").Valor().toString(),
              MD5().DigestStrToHexStr("Aberta").toLower());
    EXPECT_EQ(db->ConsultaValor("select Email from CadUsu where Id_Usu = 11").Valor().toString(), "bia@acme.com");
    ASSERT_EQ(abertas.size(), 2);

    // Nothing stored; the password is asked and only its digest kept; a cancelled e-mail opens nothing.
    ctx->dialogos.Limpa();
    ctx->ctx.NomeUsuario = "CAIO";
    ctx->dialogos.Informa("Informe o email de acesso a central de relacionamento yem:", "caio@acme.com");
    ctx->dialogos.Informa("Informe a senha de acesso a central de relacionamento yem:", "Segredo");
    EXPECT_TRUE(FrmCentral(ctx->ctx).Entra());
    EXPECT_EQ(db->ConsultaValor("select SenhaHelp from CadUsu where Id_Usu = 12").Valor().toString(), digestSegredo);
    Sql("update CadUsu set Email = null, SenhaHelp = null where Id_Usu = 12");
    ctx->dialogos.Informa("Informe o email de acesso a central de relacionamento yem:",
                          testkit::DialogosFake::Cancelar());
    EXPECT_FALSE(FrmCentral(ctx->ctx).Entra());
    EXPECT_EQ(abertas.size(), 3);

    // The manual: a screen's page, or the start page; only the form's name enters the address.
    const QString manual = ModuloAjuda::EnderecoManual(ctx->ctx);
    EXPECT_TRUE(manual.endsWith('/'));
    EXPECT_EQ(ModuloAjuda::EnderecoAjuda(ctx->ctx, "FrmCadCli"), manual + "FrmCadCli.html");
    EXPECT_EQ(ModuloAjuda::EnderecoAjuda(ctx->ctx, ""), manual);
    EXPECT_EQ(ModuloAjuda::EnderecoAjuda(ctx->ctx, "../x?y=1"), manual + "xy1.html");
    ModuloAjuda::AbreAjuda(ctx->ctx, "FrmCadCli");
    ASSERT_EQ(abertas.size(), 4);
    EXPECT_EQ(abertas[3].toString(), manual + "FrmCadCli.html");
}

} // namespace

namespace {

// Pictures of the forms for a person to look at (xvfb-run with VK_CAPTURA=<folder>); nothing is
// checked, and without the variable nothing runs.
TEST_F(Ferramentas, CapturaDasTelas)
{
    if (TelaTeste::PastaCaptura().isEmpty())
        GTEST_SKIP() << "VK_CAPTURA não definida";
    Sql("insert into CadCli (CodiCli, NomeCli) values (7, 'ACME') on conflict do nothing");
    Sql("insert into CadCliCon (CodCli, Contato, Numero, Email, Cargo, Inativo) values "
        "(7, 'ANA SOUZA', '(41) 3333-1234', 'ana@acme.com.br', 'Compras', 0), "
        "(7, 'CAIO LIMA', '(41) 3333-5678', 'caio@acme.com.br', 'Engenharia', 0)");
    semente->Usuario(501, "Ana", "x", semente->Grupo("Administração"));
    ctx->ctx.LoginFabricante = true;
    // Each dialog sets its own size.
    auto salva = [&](QWidget& w, const char* nome) {
        TelaTeste(w, *ctx).Captura(QString::fromLatin1(nome), TelaTeste::Tamanho::Atual);
    };
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmSql", {RegistraFormkit});
        tela.Form<FrmSql>().DefineComando("select CodiCli, NomeCli from CadCli order by CodiCli");
        tela.Clica("Command1");
        salva(tela.Form(), "FrmSql");
    }
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmCadUsu", {RegistraFormkit});
        salva(tela.Form(), "FrmCadUsu");
    }
    FrmContatos contatos(ctx->ctx, 7);
    salva(contatos, "FrmContatos");
    FrmSelEMailContatos emails(ctx->ctx);
    emails.Cliente = 7;
    salva(emails, "FrmSelEMailContatos");
    FrmEscolheArq arquivo(ctx->ctx);
    arquivo.Inicializa(base, 0, "", "*.*");
    salva(arquivo, "FrmEscolheArq");
    FrmConvHora hora(ctx->ctx);
    salva(hora, "FrmConvHora");
    ModuloImpressao::DefineListaImpressoras([] { return QStringList{"Laser", "Etiquetas"}; });
    FrmImp imp(ctx->ctx);
    imp.setWindowTitle("Imprimir");
    salva(imp, "FrmImp");
    ModuloImpressao::DefineListaImpressoras({});
}

} // namespace
