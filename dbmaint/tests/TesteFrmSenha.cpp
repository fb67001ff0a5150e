// The start-up and the login window against a real database at the last schema step.
#include "core/base/ArquivoIni.h"
#include "core/base/ConfiguracaoInstalacao.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/SenhaUsuario.h"
#include "core/dados/DBFunc.h"
#include "core/dados/TravaUsuario.h"
#include "core/telas/FrmSelBanco.h"
#include "core/telas/FrmSenha.h"
#include "dbmaint/BancoDados.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <sys/stat.h>

namespace {

const QString kNenhum = QString();
const QString kIncorreta = QStringLiteral("Usuário ou senha incorreta");

class Inicializacao : public testkit::SuiteBancoAtualizado {
protected:
    static void SetUpTestSuite()
    {
        SuiteBancoAtualizado::SetUpTestSuite();
        s_configuracao = new QTemporaryDir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, s_configuracao->path());
    }
    static void TearDownTestSuite()
    {
        delete s_configuracao;
        s_configuracao = nullptr;
        SuiteBancoAtualizado::TearDownTestSuite();
    }
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        ConfiguracaoUsuario::Grava("VadrenkII", "FrmSenha", "Login", QString());
        ConfiguracaoUsuario::Grava(ctx->ctx.TituloPrograma, "ConfiguracaoRegional", "PermitirOutras", 0);
        Configura("Conexao", Cluster(Banco().Nome()));
    }
    void TearDown() override
    {
        tela.reset();
        frm.reset();
        banco.reset();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        SuiteBancoAtualizado::TearDown();
    }

    void Configura(const QString& secao, const QMap<QString, QString>& chaves)
    {
        QDir().mkpath(ctx->ctx.Caminho("Util"));
        const QString ini = ctx->ctx.Caminho("Util/Config.ini");
        for (auto it = chaves.begin(); it != chaves.end(); ++it)
            ASSERT_TRUE(ArquivoIni::GravaValor(ini, secao, it.key(), it.value()));
    }
    QMap<QString, QString> Cluster(const QString& nome)
    {
        const auto c = Banco().Conexao();
        return {{"TipoBanco", "0"}, {"Servidor", Banco().Servidor()},
                {"Banco", nome},    {"Usuario", c.usuario},
                {"Senha", c.senha}, {"TimeOut", "30"}};
    }

    // The login window wired to the database start-up as the program wires it.
    bool Inicia()
    {
        tela.reset();
        frm.reset();
        banco = std::make_unique<BancoDados>(ctx->ctx);
        frm = std::make_unique<FrmSenha>(ctx->ctx);
        tela.emplace(*frm, *ctx);
        frm->InicializaBanco = [this](const QString& sufixo) {
            ++inicializacoes;
            banco->EscolheConexao = [sufixo] { return sufixo; };
            return banco->InicializaBanco();
        };
        return frm->Carrega();
    }

    // Types a name and password and presses Enter.
    void Entra(const QString& nome, const QString& senha)
    {
        tela->Digita("Text_0", nome);
        tela->Digita("Text_1", senha);
        tela->Tecla("Text_1", Qt::Key_Return);
    }
    QString SenhaGravada(int id)
    {
        return db->DBSeek("CadUsu", "UsuSen", "Id_Usu = " + QString::number(id)).toString();
    }
    // Whether some session holds the login lock of a user, and which backend.
    int DonoDaTrava(int id)
    {
        return db
            ->DBSeek("pg_locks", "pid",
                     QString("locktype = 'advisory' AND classid = %1 AND objid = %2 AND objsubid = 2 AND granted")
                         .arg(TravaUsuario::kClasseTrava)
                         .arg(id))
            .toInt();
    }

    static int Sessao(DBFunc& conexao)
    {
        QSqlQuery q(conexao.VariavelADODBConnection());
        return q.exec("SELECT pg_backend_pid()") && q.next() ? q.value(0).toInt() : 0;
    }

    std::unique_ptr<BancoDados> banco;
    std::unique_ptr<FrmSenha> frm;
    std::optional<testkit::TelaTeste> tela;
    int inicializacoes = 0;
    static QTemporaryDir* s_configuracao;
};
QTemporaryDir* Inicializacao::s_configuracao = nullptr;

TEST_F(Inicializacao, ProntaParaOLogin)
{
    ConfiguracaoUsuario::Grava("VadrenkII", "FrmSenha", "Login", "ana");
    ASSERT_TRUE(Inicia()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_EQ(tela->Mensagens(), QStringList{});
    EXPECT_EQ(frm->EstadoAtual(), FrmSenha::Estado::Pronto);
    EXPECT_EQ(tela->Form().windowTitle(), "Senha de Acesso");
    EXPECT_EQ(tela->Texto("LblA"), "Todas configurações carregadas...");
    EXPECT_TRUE(tela->Controle("LblStatus").isHidden());
    EXPECT_EQ(tela->Texto("LblVersao"), "Versão: " TORNAVO_VERSAO);
    EXPECT_FALSE(tela->Controle("Text_0").isHidden());
    EXPECT_TRUE(tela->Controle("Frame1").isHidden());
    // the remembered name is filled in and the focus waits on the password
    EXPECT_EQ(tela->Texto("Text_0"), "ana");
    EXPECT_EQ(tela->Foco(), "Text_1");
    EXPECT_EQ(ctx->ctx.SecaoConexao, "Conexao");
    EXPECT_EQ(ctx->ctx.CaminhoBanco, ctx->ctx.Caminho("Banco de Dados") + "/");
    for (const char* pasta : {"Banco de Dados", "Graficos", "Util", "Anexos", "Orcamentos"})
        EXPECT_TRUE(QDir(ctx->ctx.Caminho(pasta)).exists()) << pasta;
    EXPECT_EQ(FrmSenha::TextoVersao(1, 0, 1988), "Versão: 1.0.1988");

    // no remembered name: the focus stays on the name
    ConfiguracaoUsuario::Grava("VadrenkII", "FrmSenha", "Login", QString());
    ASSERT_TRUE(Inicia());
    EXPECT_EQ(tela->Foco(), "Text_0");

    // Esc closes the window, which ends the program
    tela->Tecla("Text_0", Qt::Key_Escape);
    EXPECT_EQ(frm->EstadoAtual(), FrmSenha::Estado::Encerrado);
    EXPECT_FALSE(frm->Executa());
}

TEST_F(Inicializacao, ManutencaoOuOutraCopiaEncerramAntesDoBanco)
{
    // maintenance signal: its program runs and the start-up ends without a word
    {
        QFile sinal(ctx->ctx.Caminho("manutencao.tmp"));
        ASSERT_TRUE(sinal.open(QIODevice::WriteOnly));
        QFile programa(ctx->ctx.Caminho("Manutencao.exe"));
        ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
        programa.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/executado\"\n");
        programa.close();
        programa.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    EXPECT_FALSE(Inicia());
    EXPECT_EQ(tela->Mensagens(), QStringList{});
    EXPECT_EQ(inicializacoes, 0);
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(ctx->ctx.Caminho("executado")) && t.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(ctx->ctx.Caminho("executado")));
    QFile::remove(ctx->ctx.Caminho("manutencao.tmp"));

    // another copy holds the program folder
    {
        QLockFile outra(FrmSenha::ArquivoInstancia(ctx->ctx));
        ASSERT_TRUE(outra.tryLock(0));
        EXPECT_FALSE(Inicia());
        EXPECT_EQ(tela->Mensagens(),
                  QStringList{"Uma outra cópia do sistema já esta rodando. Esta inicialização será abortada."});
        EXPECT_EQ(inicializacoes, 0);
    }
    // once it ended, normally or not (the lock of a process that is gone), the start-up goes on
    {
        QFile orfao(FrmSenha::ArquivoInstancia(ctx->ctx));
        ASSERT_TRUE(orfao.open(QIODevice::WriteOnly));
        orfao.write("2147483646\n" + QCoreApplication::applicationName().toUtf8() + "\n"
                    + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    EXPECT_TRUE(Inicia()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

// A program folder named for the first time is made before its lock is taken; one that cannot be
// made is said so, not taken for another copy.
TEST_F(Inicializacao, PastaNovaCriadaAntesDaTrava)
{
    const QString raiz = ctx->ctx.PastaApp;
    ctx->ctx.PastaApp = raiz + QStringLiteral("/nova/pasta");
    Inicia();
    EXPECT_TRUE(QFileInfo(ctx->ctx.PastaApp).isDir());
    EXPECT_FALSE(
        tela->Mensagens().contains("Uma outra cópia do sistema já esta rodando. Esta inicialização será abortada."));

    // a file where the folder should be: nothing can be made there, even as root
    {
        QFile arquivo(raiz + QStringLiteral("/ocupado"));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    }
    ctx->ctx.PastaApp = raiz + QStringLiteral("/ocupado/pasta");
    EXPECT_FALSE(Inicia());
    EXPECT_EQ(tela->Mensagens(),
              QStringList{QStringLiteral("Não foi possível criar a pasta do sistema %1.").arg(ctx->ctx.PastaApp)});
    ctx->ctx.PastaApp = raiz;
}

TEST_F(Inicializacao, VariasConexoesEscolhidaNoSeletor)
{
    // Conexao names a database that does not exist; the user picks Conexao2
    Configura("Conexao", {{"Banco", "nao_existe"}});
    Configura("Conexao2", Cluster(Banco().Nome()));
    ConfiguracaoUsuario::Grava(ctx->ctx.TituloPrograma, "Conexao", "BancoPadrao", "0");
    int itens = 0;
    const auto seletor = testkit::TelaTeste::QuandoAbrir(*ctx, "FrmSelBanco", [&](testkit::TelaTeste& sel) {
        auto& lista = sel.Controle<QTreeWidget>("LV1");
        itens = lista.topLevelItemCount();
        lista.topLevelItem(1)->setCheckState(0, Qt::Checked);
        sel.Clica("CmdConectar");
    });
    ASSERT_TRUE(Inicia()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_EQ(seletor.Aberturas(), 1);
    EXPECT_EQ(itens, 2);
    EXPECT_EQ(ctx->ctx.SecaoConexao, "Conexao2");
    EXPECT_EQ(ConfiguracaoUsuario::Le(ctx->ctx.TituloPrograma, "Conexao", "BancoPadrao").toString(), "2");
}

TEST_F(Inicializacao, BancoQueFaltaCriadoAposSimComOProgressoNoRotulo)
{
    const QString nome = Banco().Nome() + "_novo";
    Configura("Conexao", Cluster(nome));
    QStringList status;
    {
        // the status label shows the upgrade's counter while loading
        QTimer relogio;
        QObject::connect(&relogio, &QTimer::timeout, [&] {
            if (frm && frm->LblStatus->isVisible() && !frm->LblStatus->text().isEmpty())
                status << frm->LblStatus->text();
        });
        relogio.start(5);
        ASSERT_TRUE(Inicia()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    }
    EXPECT_EQ(tela->Mensagens(),
              (QStringList{"Banco de Dados SQLSERVER não localizado!",
                           "Deseja criar um Banco de Dados Vazio. Esta operação poderá levar alguns minutos."}));
    EXPECT_FALSE(status.isEmpty());
    EXPECT_EQ(ctx->ctx.DBPrincipal->BancoDados, nome);
    tela.reset();
    frm.reset();
    banco.reset();
    ctx->ctx.DBPrincipal = db.get();
    for (const QString& n : QStringList{nome, nome + "_Aux"})
        db->ExecutaComando("DROP DATABASE IF EXISTS \"" + n + "\" WITH (FORCE)", false);
}

TEST_F(Inicializacao, PrimeiraExecucaoGravaOPadraoEmbutido)
{
    QFile::remove(ctx->ctx.Caminho("Util/Config.ini"));
    // the private server is not started here: the start-up hook only looks at what it reads
    FrmSenha login(ctx->ctx);
    QString secao;
    login.InicializaBanco = [&](const QString&) {
        secao = ArquivoIni::LeValor(ctx->ctx.Caminho("Util/Config.ini"), "Conexao", "Servidor");
        return false;
    };
    EXPECT_FALSE(login.Carrega());
    EXPECT_EQ(secao, "(local)");
    EXPECT_EQ(ArquivoIni::LeValor(ctx->ctx.Caminho("Util/Config.ini"), "Conexao", "TipoBanco"), "0");
}

// A connection file that is no INI file stops the start with one message that names it; nothing
// is asked and no database is opened.
TEST_F(Inicializacao, ConfigIniDanificadoDizOndeEsta)
{
    const QString config = ctx->ctx.Caminho("Util/Config.ini");
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray lixo;
    for (int i = 0; i < 600; ++i)
        lixo += char((i * 37 + 11) % 256);
    lixo.replace('[', 'x').replace('\n', ' ').replace('\r', ' ');
    f.write(lixo);
    f.close();
    EXPECT_FALSE(Inicia());
    EXPECT_EQ(inicializacoes, 0);
    const QStringList m = tela->Mensagens();
    ASSERT_EQ(m.size(), 1) << qPrintable(m.join("\n"));
    EXPECT_TRUE(m[0].startsWith("O arquivo de configuração " + QDir::toNativeSeparators(config) + " não pôde ser lido"))
        << qPrintable(m[0]);
}

TEST_F(Inicializacao, ConfiguracaoRegional)
{
    struct Caso {
        const char* nome;
        QLocale local;
        int permitirOutras;
        const char* mensagem;
    };
    // clang-format off
    const Caso casos[] = {
        {"data mês-dia", QLocale(QLocale::English, QLocale::UnitedStates), 0,
         "Formato da data incorreto nas configurações regionais. Esta inicialização será abortada.\r\nM/d/yy"},
        {"decimal ponto", QLocale(QLocale::English, QLocale::UnitedKingdom), 0,
         "Símbolo decimal incorreto nas configurações regionais. Esta inicialização será abortada.\r\nSímbolo decimal: ."},
        {"outras permitidas", QLocale(QLocale::English, QLocale::UnitedStates), 1, nullptr},
        {"o próprio do programa", QLocale(QLocale::Portuguese, QLocale::Brazil), 0, nullptr},
    };
    // clang-format on
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QLocale::setDefault(c.local);
        ConfiguracaoUsuario::Grava(ctx->ctx.TituloPrograma, "ConfiguracaoRegional", "PermitirOutras", c.permitirOutras);
        const bool ok = Inicia();
        EXPECT_EQ(ok, c.mensagem == nullptr);
        EXPECT_EQ(tela->Mensagens(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        // the database start-up ran before the gate
        EXPECT_TRUE(ctx->ctx.DBPrincipal != nullptr && ctx->ctx.DBPrincipal != db.get());
    }
}

TEST_F(Inicializacao, LoginDeUsuarios)
{
    const int grupo = semente->Grupo("Produção");
    semente->Esvazia({"CadUsu"});
    semente->Usuario(501, "Ana", "Segredo", grupo);
    semente->Usuario(502, "Bia", "abc", grupo, true);
    semente->Usuario(503, "Caio", "abc", std::nullopt);

    struct Caso {
        const char* nome;
        const char* usuario;
        const char* senha;
    };
    // clang-format off
    const Caso recusados[] = {
        {"senha errada", "ana", "errada"},
        {"inativo", "bia", "abc"},
        {"sem grupo", "caio", "abc"},
        {"desconhecido", "zeca", "abc"},
    };
    // clang-format on
    ASSERT_TRUE(Inicia()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    for (const auto& c : recusados) {
        SCOPED_TRACE(c.nome);
        Entra(c.usuario, c.senha);
        const auto caixas = tela->Caixas();
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_EQ(caixas[0].texto, kIncorreta);
        EXPECT_EQ(caixas[0].icone, Dialogos::Icone::Critico);
        EXPECT_EQ(frm->EstadoAtual(), FrmSenha::Estado::Pronto);
        EXPECT_TRUE(tela->Texto("Text_0").isEmpty());
        EXPECT_TRUE(tela->Texto("Text_1").isEmpty());
    }
    EXPECT_EQ(SenhaGravada(501), "Segredo"); // nothing re-hashed on a failed login

    // neither the name nor the password is case-sensitive; the clear password becomes a hash
    Entra("ANA", "segredo");
    EXPECT_EQ(tela->Mensagens(), QStringList{});
    EXPECT_EQ(frm->EstadoAtual(), FrmSenha::Estado::Logado);
    EXPECT_TRUE(tela->Form().isHidden());
    EXPECT_EQ(ctx->ctx.IdUsuario, 501);
    EXPECT_EQ(ctx->ctx.NomeUsuario, "Ana");
    EXPECT_EQ(ctx->ctx.GrupoUsuario, grupo);
    EXPECT_FALSE(ctx->ctx.LoginFabricante);
    EXPECT_EQ(ConfiguracaoUsuario::Le("Vadrenkii", "FrmSenha", "Login").toString(), "ANA");
    const QString hash = SenhaGravada(501);
    EXPECT_TRUE(SenhaUsuario::EhHash(hash)) << qPrintable(hash);
    EXPECT_TRUE(SenhaUsuario::Confere("SeGrEdO", hash));
    EXPECT_FALSE(SenhaUsuario::Confere("segredo2", hash));

    // the login lock is held by the main connection, and taken again after a reconnect
    const int pid = DonoDaTrava(501);
    EXPECT_EQ(pid, Sessao(*ctx->ctx.DBPrincipal));
    Sql(QString("SELECT pg_terminate_backend(%1)").arg(pid));
    ctx->ctx.DBPrincipal->TestaConexao(true);
    const int novo = DonoDaTrava(501);
    EXPECT_NE(novo, 0);
    EXPECT_NE(novo, pid);
    EXPECT_EQ(novo, Sessao(*ctx->ctx.DBPrincipal));
    frm->LiberaTravaUsuario();
    EXPECT_EQ(DonoDaTrava(501), 0);
}

TEST_F(Inicializacao, UsuarioJaConectadoEmOutraEstacao)
{
    const int grupo = semente->Grupo("Expedição");
    semente->Esvazia({"CadUsu"});
    semente->Usuario(601, "Rui", SenhaUsuario::GeraHash("xyz"), grupo);
    auto outra = AbreOutro();
    {
        QSqlQuery q(outra->VariavelADODBConnection());
        ASSERT_TRUE(q.exec(QString("SELECT pg_advisory_lock(%1, 601)").arg(TravaUsuario::kClasseTrava)));
    }
    ASSERT_TRUE(Inicia());
    Entra("rui", "XYZ");
    EXPECT_EQ(tela->Mensagens(), QStringList{"Usuário já conectado ao Sistema."});
    EXPECT_EQ(frm->EstadoAtual(), FrmSenha::Estado::Encerrado);
    EXPECT_FALSE(frm->Executa());

    // after the other copy ended, the login succeeds
    outra.reset();
    ASSERT_TRUE(Inicia());
    Entra("rui", "xyz");
    EXPECT_EQ(frm->EstadoAtual(), FrmSenha::Estado::Logado) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_TRUE(frm->Executa());
}

TEST_F(Inicializacao, LoginDoFabricante)
{
    ASSERT_TRUE(Inicia());
    Entra("yem", "trampolex4");
    EXPECT_EQ(frm->EstadoAtual(), FrmSenha::Estado::LogadoFabricante);
    EXPECT_TRUE(ctx->ctx.LoginFabricante);
    EXPECT_EQ(ctx->ctx.NomeUsuario, "YEM");
    EXPECT_EQ(ctx->ctx.IdUsuario, 0);
    EXPECT_EQ(ctx->ctx.GrupoUsuario, 0);

    // the password is the installation's setting: once changed, the old one is refused
    ASSERT_TRUE(ConfiguracaoInstalacao::Grava(ctx->ctx, "SenhaFabricante", "Outra#1"));
    ctx->ctx.LoginFabricante = false;
    ASSERT_TRUE(Inicia());
    Entra("yem", "trampolex4");
    EXPECT_EQ(tela->Mensagens(), QStringList{kIncorreta});
    EXPECT_FALSE(ctx->ctx.LoginFabricante);
    Entra("YEM", "OUTRA#1");
    EXPECT_TRUE(ctx->ctx.LoginFabricante);
}

TEST_F(Inicializacao, AlteracaoDeSenhaComF9)
{
    const int grupo = semente->Grupo("Vendas");
    semente->Esvazia({"CadUsu"});
    semente->Usuario(701, "Edu", "velha", grupo);
    semente->Usuario(702, "Ivo", "abc", grupo, true);
    ASSERT_TRUE(Inicia());

    // an inactive user is not found
    tela->Digita("Text_0", "ivo");
    tela->Tecla("Text_0", Qt::Key_F9);
    EXPECT_EQ(tela->Mensagens(), QStringList{"Usuário não encontrado!"});
    EXPECT_TRUE(tela->Controle("Frame1").isHidden());

    // wrong current password: every field emptied, the panel closed
    tela->Digita("Text_0", "edu");
    tela->Tecla("Text_0", Qt::Key_F9);
    EXPECT_FALSE(tela->Controle("Frame1").isHidden());
    EXPECT_FALSE(tela->Controle("Text_0").isEnabled());
    tela->Digita("Text_2", "errada");
    tela->Digita("Text_3", "nova");
    tela->Digita("Text_4", "nova");
    tela->Tecla("Text_4", Qt::Key_Return);
    EXPECT_EQ(tela->Mensagens(), QStringList{kIncorreta});
    for (const char* campo : {"Text_0", "Text_1", "Text_2", "Text_3", "Text_4"})
        EXPECT_TRUE(tela->Texto(campo).isEmpty()) << campo;
    EXPECT_TRUE(tela->Controle("Frame1").isHidden());
    EXPECT_TRUE(tela->Controle("Text_0").isEnabled());

    // the two new passwords differ
    tela->Digita("Text_0", "edu");
    tela->Tecla("Text_0", Qt::Key_F9);
    tela->Digita("Text_2", "velha");
    tela->Digita("Text_3", "nova");
    tela->Digita("Text_4", "Nova");
    tela->Tecla("Text_4", Qt::Key_Return);
    EXPECT_EQ(tela->Mensagens(), QStringList{"Preencha os campos com senhas iguais."});
    EXPECT_TRUE(tela->Texto("Text_3").isEmpty());
    EXPECT_TRUE(tela->Texto("Text_4").isEmpty());

    // saved: the new password takes effect at once, stored as a hash
    tela->Digita("Text_3", "nova");
    tela->Digita("Text_4", "nova");
    tela->Tecla("Text_4", Qt::Key_Return);
    EXPECT_EQ(tela->Mensagens(), QStringList{"Ok! Senha alterada com sucesso!!"});
    EXPECT_TRUE(tela->Controle("Frame1").isHidden());
    EXPECT_TRUE(SenhaUsuario::EhHash(SenhaGravada(701)));
    Entra("edu", "velha");
    EXPECT_EQ(tela->Mensagens(), QStringList{kIncorreta});
    Entra("edu", "nova");
    EXPECT_EQ(frm->EstadoAtual(), FrmSenha::Estado::Logado);
}

// A user row whose password is empty or null logs in with no password typed nor with any other.
TEST_F(Inicializacao, UsuarioSemSenhaGravadaNaoEntra)
{
    const int grupo = semente->Grupo("Produção");
    semente->Esvazia({"CadUsu"});
    semente->Usuario(811, "Vazia", "", grupo);
    semente->Usuario(812, "Nula", "", grupo);
    Sql("UPDATE CadUsu SET UsuSen = NULL WHERE Id_Usu = 812");
    ASSERT_TRUE(Inicia()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    for (const char* nome : {"Vazia", "Nula"})
        for (const char* senha : {"", " ", "x"}) {
            SCOPED_TRACE(std::string(nome) + " '" + senha + "'");
            Entra(nome, senha);
            EXPECT_NE(frm->EstadoAtual(), FrmSenha::Estado::Logado);
        }
    EXPECT_EQ(SenhaGravada(811), "");
}

// The typed name and passwords go to the server as values: on a database that reads backslashes
// in plain literals as escapes, a name built to end its literal changes no password and drops
// nothing, and a user whose name and password hold quotes and backslashes logs in and changes
// his password as typed.
TEST_F(Inicializacao, LoginComEscapesLigadosNoBancoNaoExecutaOQueSeDigita)
{
    const QString banco = DBFunc::Identificador(Banco().Nome());
    Sql("ALTER DATABASE " + banco + " SET standard_conforming_strings = off");
    const int grupo = semente->Grupo("Produção");
    semente->Esvazia({"CadUsu"});
    semente->Usuario(801, "Ana", "Segredo", grupo);
    semente->Usuario(802, "O'Neil\\", "s\\'x", grupo);
    ASSERT_TRUE(Inicia()) << qPrintable(ctx->dialogos.Textos().join("\n"));

    const QString antes = SenhaGravada(801);
    for (const QString& carga :
         {QStringLiteral("\\'; UPDATE CadUsu SET UsuSen = $$x$$; --"), QStringLiteral("\\'; DROP TABLE CadUsu; --")}) {
        SCOPED_TRACE(qPrintable(carga));
        Entra(carga, "x");
        EXPECT_EQ(tela->Mensagens(), QStringList{kIncorreta});
        EXPECT_EQ(frm->EstadoAtual(), FrmSenha::Estado::Pronto);
    }
    EXPECT_EQ(SenhaGravada(801), antes);
    EXPECT_EQ(db->RecordCount("CadUsu"), 2);

    tela->Digita("Text_0", "o'neil\\");
    tela->Tecla("Text_0", Qt::Key_F9);
    tela->Digita("Text_2", "s\\'x");
    tela->Digita("Text_3", "n\\'; --");
    tela->Digita("Text_4", "n\\'; --");
    tela->Tecla("Text_4", Qt::Key_Return);
    EXPECT_EQ(tela->Mensagens(), QStringList{"Ok! Senha alterada com sucesso!!"});
    EXPECT_TRUE(SenhaUsuario::Confere("n\\'; --", SenhaGravada(802)));
    EXPECT_EQ(SenhaGravada(801), antes);
    Entra("O'NEIL\\", "n\\'; --");
    EXPECT_EQ(frm->EstadoAtual(), FrmSenha::Estado::Logado);
    EXPECT_EQ(ctx->ctx.NomeUsuario, "O'Neil\\");
    frm->LiberaTravaUsuario();
    Sql("ALTER DATABASE " + banco + " RESET standard_conforming_strings");
}

// The superuser password of a new private server must be kept before the server is made with
// it: when the installation settings cannot be written the start-up stops, naming the file,
// and no cluster is made.
TEST_F(Inicializacao, InstalacaoQueNaoSeGravaImpedeOServidorLocal)
{
    Configura("Conexao", {{"TipoBanco", "0"}, {"Servidor", "(local)"}, {"Banco", "Tornavo"}});
    const QString instalacao = ctx->ctx.Caminho("Util/Instalacao.ini");
    QFile::remove(instalacao);
    ASSERT_TRUE(QDir().mkpath(instalacao)); // a folder in its place: never writable as a file
    EXPECT_FALSE(Inicia());
    const QStringList m = tela->Mensagens();
    ASSERT_EQ(m.size(), 1) << qPrintable(m.join("\n"));
    EXPECT_TRUE(m[0].startsWith("Não foi possível gravar o arquivo " + QDir::toNativeSeparators(instalacao)))
        << qPrintable(m[0]);
    EXPECT_FALSE(QFileInfo::exists(ctx->ctx.Caminho("Banco de Dados/dados")));
    QDir(instalacao).removeRecursively();
}

// The program's own server through whole starts: the program works as its own login, never as
// the superuser; with the installation settings deleted the next start gives the cluster and the
// program's logins new passwords, and the users log in on the data that stayed.
TEST_F(Inicializacao, ServidorLocalSemInstalacaoIniEntraDeNovo)
{
    // the server's own user must reach the program folder
    ASSERT_EQ(::chmod(QFile::encodeName(ctx->ctx.PastaApp).constData(), 0711), 0);
    QFile::remove(ctx->ctx.Caminho("Util/Config.ini"));
    Configura("Conexao", {{"TipoBanco", "0"}, {"Servidor", "(local)"}, {"Banco", "Tornavo"}, {"TimeOut", "60"}});
    const QString instalacao = ctx->ctx.Caminho("Util/Instalacao.ini");
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez == 0 ? "primeira" : vez == 1 ? "sem Instalacao.ini" : "Instalacao.ini danificado");
        ASSERT_TRUE(Inicia()) << qPrintable(tela->Mensagens().join("\n"));
        DBFunc& p = *ctx->ctx.DBPrincipal;
        EXPECT_EQ(p.ConsultaValor("SELECT current_user::text").Valor().toString(), "tornavo");
        EXPECT_EQ(p.ConsultaValor("SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = current_user")
                      .Valor()
                      .toBool(),
                  false);
        if (vez == 0) {
            EXPECT_EQ(tela->Mensagens(),
                      (QStringList{"Banco de Dados SQLSERVER não localizado!",
                                   "Deseja criar um Banco de Dados Vazio. Esta operação poderá levar alguns minutos."}));
            testkit::Sementes local(p);
            local.Esvazia({"CadUsu"});
            local.Usuario(601, "Ana", "Segredo", local.Grupo("Produção"));
        } else {
            // the repair is told once
            const QStringList m = tela->Mensagens();
            ASSERT_EQ(m.size(), 1) << qPrintable(m.join("\n"));
            EXPECT_TRUE(m[0].contains(QDir::toNativeSeparators(instalacao))) << qPrintable(m[0]);
        }
        Entra("ana", "segredo");
        EXPECT_EQ(tela->Mensagens(), QStringList{});
        EXPECT_EQ(frm->EstadoAtual(), FrmSenha::Estado::Logado);
        EXPECT_EQ(ctx->ctx.IdUsuario, 601);
        frm->LiberaTravaUsuario();
        tela.reset();
        frm.reset();
        ctx->ctx.DBPrincipal = db.get();
        ctx->ctx.DBAuxiliar = nullptr;
        banco.reset(); // stops the server
        ASSERT_TRUE(QFile::remove(instalacao));
        if (vez == 1) {
            // what a disk fault leaves: the keys are gone, the file is there
            QFile danificado(instalacao);
            ASSERT_TRUE(danificado.open(QIODevice::WriteOnly));
            danificado.write(QByteArray(300, '\xff') + "\n\x01\x02=\x03\n");
        }
    }
}

// The file database's lock: a lock file held with flock, inside the lock folder whatever the name.
TEST(TravaUsuarioArquivo, SegundaTravaRecusadaAteALiberacao)
{
    QTemporaryDir pasta;
    testkit::ContextoTeste ctx;
    DBFunc arquivo(&ctx.ctx);
    arquivo.TipoBanco = 1;
    TravaUsuario primeira, segunda;
    EXPECT_EQ(primeira.Trava(arquivo, 1, "../ana", pasta.path()), TravaUsuario::Resultado::Travado);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{".._ana.usu"});
    EXPECT_EQ(segunda.Trava(arquivo, 1, "../ana", pasta.path()), TravaUsuario::Resultado::EmUso);
    primeira.Libera();
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(segunda.Trava(arquivo, 1, "../ana", pasta.path()), TravaUsuario::Resultado::Travado);
}

} // namespace
