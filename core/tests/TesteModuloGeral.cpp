// The central error report, the information log and the system-log window.
#include "core/base/ErroSistema.h"
#include "core/base/JanelaLog.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "core/telas/FrmVisLog.h"
#include "testkit/ServicosTeste.h"
#include "testkit/SuiteBanco.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTextEdit>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <stdexcept>

using testkit::ContextoTeste;
using testkit::SuiteBanco;

namespace {

const QString kSeparador(139, QLatin1Char('-'));
const QString kCrLf = QStringLiteral("\r\n");

// The dialog fake with a look at the program's state at the moment a box is shown.
class DialogosComGancho : public testkit::DialogosFake {
public:
    Resposta MsgBoxPadrao(const QString& texto, Botoes botoes, Icone icone, const QString& titulo,
                          Resposta padrao) override
    {
        if (aoMostrar)
            aoMostrar();
        return DialogosFake::MsgBoxPadrao(texto, botoes, icone, titulo, padrao);
    }
    std::function<void()> aoMostrar;
};

QByteArray Bytes(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escreve(const QString& arquivo, const QByteArray& dados)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(arquivo);
    f.write(dados);
}

// Every file under a folder, relative to it.
QStringList ArquivosSob(const QString& pasta)
{
    QStringList r;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(pasta).relativeFilePath(it.next());
    r.sort();
    return r;
}

QString SemCr(QString texto)
{
    return texto.remove(QLatin1Char('\r'));
}

QString Entrada(const QString& horario, const QString& texto)
{
    return QStringLiteral("Horario: ") + horario + kCrLf + texto + kCrLf + kCrLf;
}

// Deletes the windows closed with delete-on-close.
void ProcessaExclusoes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// ---------------------------------------------------------------- TrataErro without a server

TEST(TrataErro, MensagemCaixaERegistro)
{
    ContextoTeste t;
    t.ctx.TituloPrograma = QStringLiteral("Produção Teste");
    t.relogio.Define(QDateTime(QDate(2024, 12, 31), QTime(23, 5, 9)));
    try {
        throw ErroSistema(3021, QStringLiteral("Registro inexistente"));
    } catch (...) {
        EXPECT_TRUE(TrataErro(t.ctx, QStringLiteral("CmdGravar_Click")));
    }
    ASSERT_EQ(t.dialogos.caixas.size(), 1);
    const auto& caixa = t.dialogos.caixas[0];
    EXPECT_EQ(caixa.texto, QStringLiteral("Erro: 3021 - Registro inexistente\r\nCmdGravar_Click"));
    EXPECT_EQ(caixa.icone, Dialogos::Icone::Critico);
    EXPECT_EQ(caixa.botoes, Dialogos::Botoes::OK);
    EXPECT_EQ(caixa.titulo, QStringLiteral("Produção Teste"));
    // the workstation clock, 24-hour and zero-padded
    EXPECT_EQ(t.Arquivo("Util/Erro.txt"),
              kSeparador + kCrLf + "Erro: 3021 - Registro inexistente\r\nCmdGravar_Click - 31/12/2024 - 23:05:09\r\n");

    // a second error is appended; no routine name gives one line in the box, two in the record
    t.relogio.Define(QDateTime(QDate(2024, 1, 2), QTime(8, 0, 1)));
    try {
        throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("Falha geral"));
    } catch (...) {
        EXPECT_TRUE(TrataErro(t.ctx, QString()));
    }
    ASSERT_EQ(t.dialogos.caixas.size(), 2);
    EXPECT_EQ(t.dialogos.caixas[1].texto, QStringLiteral("Erro: -2147467259 - Falha geral"));
    EXPECT_EQ(t.Arquivo("Util/Erro.txt"),
              kSeparador + kCrLf + "Erro: 3021 - Registro inexistente\r\nCmdGravar_Click - 31/12/2024 - 23:05:09\r\n"
                  + kSeparador + kCrLf + "Erro: -2147467259 - Falha geral - 02/01/2024 - 08:00:01\r\n");
}

// An error file that cannot be written: the user still sees the message, and the failure
// with the error goes to the system's log. The program's error and log files are its owner's.
TEST(TrataErro, FalhaAoGravarOArquivoVaiParaOLogDoSistema)
{
    ContextoTeste t;
    testkit::LogSistemaTeste log(t.ctx);
    const QStringList& sistema = log.linhas;
    const QString arquivo = t.ctx.Caminho(QStringLiteral("Util/Erro.txt"));
    ASSERT_TRUE(QDir().mkpath(arquivo)); // a folder where the file should be
    try {
        throw ErroSistema(3021, QStringLiteral("Registro inexistente"));
    } catch (...) {
        EXPECT_TRUE(TrataErro(t.ctx, QStringLiteral("CmdGravar_Click")));
    }
    EXPECT_EQ(t.dialogos.Textos(), QStringList{QStringLiteral("Erro: 3021 - Registro inexistente\r\nCmdGravar_Click")});
    ASSERT_EQ(sistema.size(), 1);
    EXPECT_TRUE(sistema[0].contains(arquivo)) << qPrintable(sistema[0]);
    EXPECT_TRUE(sistema[0].contains(QStringLiteral("Erro: 3021 - Registro inexistente / CmdGravar_Click")))
        << qPrintable(sistema[0]);

    ASSERT_TRUE(QDir(arquivo).removeRecursively());
    try {
        throw ErroSistema(5, QStringLiteral("Argumento inválido"));
    } catch (...) {
        TrataErro(t.ctx, QString());
    }
    EXPECT_EQ(sistema.size(), 1);
    t.ctx.NomeUsuario = QStringLiteral("Ana");
    LogSistema(t.ctx, QStringLiteral("nota"));
    DBFunc semConexao(&t.ctx);
    EXPECT_FALSE(semConexao.ExecutaComando(QStringLiteral("SELECT 1"), false));
    for (const char* criado : {"Util/Erro.txt", "Util/ErroDBFunc.txt", "Log/Info-Ana.log"}) {
        SCOPED_TRACE(criado);
        EXPECT_EQ(QFileInfo(t.ctx.Caminho(QString::fromLatin1(criado))).permissions()
                      & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFileDevice::Permissions());
        EXPECT_TRUE(QFileInfo(t.ctx.Caminho(QString::fromLatin1(criado))).isReadable());
    }
}

TEST(TrataErro, NumeroEDescricaoDeCadaTipoDeErro)
{
    struct Caso {
        const char* nome;
        std::function<void()> lanca;
        QString mensagem;
    };
    // clang-format off
    const Caso casos[] = {
        {"erro do sistema", [] { throw ErroSistema(5, QStringLiteral("Campo %1 inválido: 100%")); },
         QStringLiteral("Erro: 5 - Campo %1 inválido: 100%")},
        {"exceção da biblioteca", [] { throw std::runtime_error("falhou a leitura"); },
         QStringLiteral("Erro: 440 - falhou a leitura")},
        {"memória", [] { throw std::bad_alloc(); }, QStringLiteral("Erro: 7 - Memória insuficiente")},
        {"desconhecido", [] { throw 42; }, QStringLiteral("Erro: 440 - Erro desconhecido")},
    };
    // clang-format on
    for (const Caso& c : casos) {
        ContextoTeste t;
        try {
            c.lanca();
        } catch (...) {
            EXPECT_TRUE(TrataErro(t.ctx, QStringLiteral("Rotina"))) << c.nome;
        }
        ASSERT_EQ(t.dialogos.caixas.size(), 1) << c.nome;
        EXPECT_EQ(t.dialogos.caixas[0].texto, c.mensagem + "\r\nRotina") << c.nome;
        EXPECT_EQ(t.Arquivo("Util/Erro.txt"),
                  kSeparador + kCrLf + c.mensagem + "\r\nRotina - 05/03/2024 - 10:00:00\r\n")
            << c.nome;
    }
}

// ---------------------------------------------------------------- TrataErro and the transaction

class TrataErroPg : public SuiteBanco {
protected:
    void SetUp() override
    {
        SuiteBanco::SetUp();
        Sql("DROP TABLE IF EXISTS tb_trava");
        Sql("CREATE TABLE tb_trava (Id integer PRIMARY KEY, Qtd integer)");
        Sql("INSERT INTO tb_trava VALUES (1, 10)");
        ctx->ctx.dialogos = &dialogos;
    }
    DialogosComGancho dialogos;
};

TEST_F(TrataErroPg, SemErroPendenteNadaFazENaoDesfazATransacao)
{
    db->BenginTrans();
    ASSERT_TRUE(db->ExecutaComando("UPDATE tb_trava SET Qtd = 11 WHERE Id = 1"));
    EXPECT_FALSE(TrataErro(ctx->ctx, QStringLiteral("Rotina"), db.get()));
    // an error handled before is no longer pending
    try {
        throw ErroSistema(1, QStringLiteral("tratado"));
    } catch (...) {}
    EXPECT_FALSE(TrataErro(ctx->ctx, QStringLiteral("Rotina"), db.get()));
    EXPECT_TRUE(db->TransacaoAtiva());
    db->CommitTrans();
    EXPECT_EQ(AbreOutro()->DBSeek("tb_trava", "Qtd", "Id = 1").toInt(), 11);
    EXPECT_TRUE(dialogos.caixas.isEmpty());
    EXPECT_FALSE(QFile::exists(ctx->ctx.Caminho("Util/Erro.txt")));
}

TEST_F(TrataErroPg, DesfazATransacaoAntesDeMostrar)
{
    auto outro = AbreOutro();
    bool transacaoNaCaixa = true;
    bool linhaLivreNaCaixa = false;
    dialogos.aoMostrar = [&] {
        transacaoNaCaixa = db->TransacaoAtiva();
        // another workstation can change the row while the box is open
        QSqlQuery q(outro->VariavelADODBConnection());
        q.exec("SET lock_timeout = '2s'");
        linhaLivreNaCaixa = q.exec("UPDATE tb_trava SET Qtd = 20 WHERE Id = 1");
    };
    db->BenginTrans();
    try {
        db->ExecutaComando("UPDATE tb_trava SET Qtd = 11 WHERE Id = 1");
        throw ErroSistema(3022, QStringLiteral("Chave duplicada"));
    } catch (...) {
        EXPECT_TRUE(TrataErro(ctx->ctx, QStringLiteral("CmdGravar_Click"), db.get()));
    }
    ASSERT_EQ(dialogos.caixas.size(), 1);
    EXPECT_FALSE(transacaoNaCaixa);
    EXPECT_TRUE(linhaLivreNaCaixa);
    EXPECT_FALSE(db->TransacaoAtiva());
    EXPECT_EQ(db->DBSeek("tb_trava", "Qtd", "Id = 1").toInt(), 20);
    EXPECT_EQ(dialogos.caixas[0].texto, QStringLiteral("Erro: 3022 - Chave duplicada\r\nCmdGravar_Click"));
    EXPECT_TRUE(ctx->Arquivo("Util/Erro.txt").endsWith("CmdGravar_Click - 05/03/2024 - 10:00:00\r\n"));
}

// ---------------------------------------------------------------- LogSistema on the fixed clock

class LogSistemaTeste : public ::testing::Test {
protected:
    void SetUp() override { t.ctx.NomeUsuario = QStringLiteral("Ana"); }
    QString Log(const QString& nome) const { return t.ctx.Caminho(QStringLiteral("Log/") + nome); }
    ContextoTeste t;
    const QString kHorario = QStringLiteral("05/03/2024 10:00:00");
};

TEST_F(LogSistemaTeste, EntradasNoArquivoDoUsuario)
{
    ASSERT_EQ(t.ctx.DBPrincipal, nullptr);
    LogSistema(t.ctx, QStringLiteral("Ordem 15 liberada"));
    t.relogio.Define(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 3)));
    LogSistema(t.ctx, QStringLiteral("Produção\r\nem duas linhas"));
    EXPECT_EQ(QString::fromUtf8(Bytes(Log("Info-Ana.log"))),
              Entrada(kHorario, "Ordem 15 liberada")
                  + Entrada("05/03/2024 14:07:03", QStringLiteral("Produção\r\nem duas linhas")));

    // before login the user name is empty
    t.ctx.NomeUsuario.clear();
    LogSistema(t.ctx, QStringLiteral("Iniciando"));
    EXPECT_EQ(QString::fromUtf8(Bytes(Log("Info-.log"))), Entrada("05/03/2024 14:07:03", "Iniciando"));
    EXPECT_TRUE(t.dialogos.caixas.isEmpty());
    EXPECT_FALSE(QFile::exists(t.ctx.Caminho("Util/Erro.txt")));
}

TEST_F(LogSistemaTeste, ArquivaAcimaDe99999Bytes)
{
    // entries of 60 bytes: 30 of the time line, 26 of text, 4 of line ends
    const QString texto(26, QLatin1Char('t'));
    const qint64 entrada = Entrada(kHorario, texto).toUtf8().size();
    ASSERT_EQ(entrada, 60);
    struct Caso {
        qint64 antes;
        bool arquiva;
    };
    // clang-format off
    const Caso casos[] = {
        {0, false},
        {99999 - entrada, false}, // exactly 99,999 stays
        {100000 - entrada, true}, // 100,000 goes
        {99990, true},            // 99,990 -> 100,050
    };
    // clang-format on
    const QString arquivo = Log("Info-Ana.log");
    const QString morto = Log("Info-Ana-20240305-100000.log");
    for (const Caso& c : casos) {
        QFile::remove(arquivo);
        QFile::remove(morto);
        Escreve(arquivo, QByteArray(c.antes, 'x'));
        LogSistema(t.ctx, texto);
        const QString& onde = c.arquiva ? morto : arquivo;
        EXPECT_EQ(QFileInfo(onde).size(), c.antes + entrada) << c.antes;
        EXPECT_TRUE(Bytes(onde).endsWith(Entrada(kHorario, texto).toUtf8())) << c.antes;
        EXPECT_EQ(QFile::exists(arquivo), !c.arquiva) << c.antes;
        EXPECT_EQ(QFile::exists(morto), c.arquiva) << c.antes;
    }
    // after an archive the next entry starts a new file
    LogSistema(t.ctx, QStringLiteral("nova"));
    EXPECT_EQ(QString::fromUtf8(Bytes(arquivo)), Entrada(kHorario, "nova"));
    EXPECT_TRUE(t.dialogos.caixas.isEmpty());
}

TEST_F(LogSistemaTeste, FalhaVaiParaOTrataErro)
{
    Escreve(t.ctx.Caminho("Log"), "um arquivo no lugar da pasta");
    LogSistema(t.ctx, QStringLiteral("perdida"));
    ASSERT_EQ(t.dialogos.caixas.size(), 1);
    const QStringList linhas = t.dialogos.caixas[0].texto.split(kCrLf);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[0].startsWith("Erro: ")) << qPrintable(linhas[0]);
    EXPECT_EQ(linhas[1], "LogSistema");
    EXPECT_EQ(t.dialogos.caixas[0].icone, Dialogos::Icone::Critico);
    const QString erro = t.Arquivo("Util/Erro.txt");
    EXPECT_TRUE(erro.startsWith(kSeparador + kCrLf + linhas[0] + kCrLf)) << qPrintable(erro);
    EXPECT_TRUE(erro.endsWith("\r\nLogSistema - 05/03/2024 - 10:00:00\r\n")) << qPrintable(erro);
    EXPECT_TRUE(QFileInfo(t.ctx.Caminho("Log")).isFile());
}

TEST_F(LogSistemaTeste, NomeDeUsuarioNaoSaiDaPastaLog)
{
    const QString nomes[] = {"..", "../fora", "../../fora", "a/b", "/", ".", "x\\..\\y", "c:tmp"};
    for (const QString& nome : nomes) {
        ContextoTeste c;
        c.ctx.NomeUsuario = nome;
        // the program folder is one level down, so a file that escapes would show in the parent
        const QString raiz = c.pasta.path();
        c.ctx.PastaApp = QDir(raiz).filePath("app");
        QDir().mkpath(c.ctx.PastaApp);
        LogSistema(c.ctx, QStringLiteral("entrada"));
        const QStringList arquivos = ArquivosSob(raiz);
        ASSERT_EQ(arquivos.size(), 1) << qPrintable(nome) << ": " << qPrintable(arquivos.join(", "));
        EXPECT_TRUE(arquivos[0].startsWith("app/Log/Info-")) << qPrintable(arquivos[0]);
        EXPECT_FALSE(arquivos[0].mid(8).contains('/')) << qPrintable(arquivos[0]);
        EXPECT_TRUE(c.dialogos.caixas.isEmpty()) << qPrintable(nome);

        // the window reads the same file back
        auto janela = std::make_unique<FrmVisLog>(c.ctx);
        EXPECT_EQ(SemCr(janela->Texto()), SemCr(Entrada(kHorario, "entrada"))) << qPrintable(nome);
    }
}

TEST_F(LogSistemaTeste, ArquivoMortoDeNomeEstranhoFicaNaPasta)
{
    t.ctx.NomeUsuario = QStringLiteral("../x");
    LogSistema(t.ctx, QString(100000, QLatin1Char('z')));
    const QStringList arquivos = ArquivosSob(t.pasta.path());
    ASSERT_EQ(arquivos.size(), 1) << qPrintable(arquivos.join(", "));
    EXPECT_TRUE(arquivos[0].startsWith("Log/Info-")) << qPrintable(arquivos[0]);
    EXPECT_TRUE(arquivos[0].endsWith("-20240305-100000.log")) << qPrintable(arquivos[0]);
    EXPECT_EQ(arquivos[0].count('/'), 1) << qPrintable(arquivos[0]);
}

// ---------------------------------------------------------------- LogSistema on the server clock

class LogSistemaPg : public SuiteBanco {
protected:
    void SetUp() override
    {
        SuiteBanco::SetUp();
        ctx->ctx.NomeUsuario = QStringLiteral("Bruno");
        // the server's clock five hours away from the workstation's
        const int local = QDateTime::currentDateTime().offsetFromUtc();
        deslocamento = local + (local > 7 * 3600 ? -5 : 5) * 3600;
        Sql(QStringLiteral("SET TIME ZONE INTERVAL '%1%2:%3' HOUR TO MINUTE")
                .arg(QLatin1Char(deslocamento < 0 ? '-' : '+'))
                .arg(qAbs(deslocamento) / 3600, 2, 10, QLatin1Char('0'))
                .arg(qAbs(deslocamento) % 3600 / 60, 2, 10, QLatin1Char('0')));
    }
    QDateTime Servidor() const
    {
        const QDateTime u = QDateTime::currentDateTimeUtc().addSecs(deslocamento);
        return QDateTime(u.date(), u.time());
    }
    // True when the stamp is the server's time during the call.
    static bool Entre(const QDateTime& horario, const QDateTime& antes, const QDateTime& depois)
    {
        return horario.isValid() && horario >= antes.addSecs(-2) && horario <= depois.addSecs(2);
    }
    int deslocamento = 0;
};

TEST_F(LogSistemaPg, HorarioDoServidor)
{
    const QDateTime antes = Servidor();
    ASSERT_LT(qAbs(db->DataHora().secsTo(antes)), 60) << "fuso da sessão";
    LogSistema(ctx->ctx, QStringLiteral("Usuário entrou"));
    const QDateTime depois = Servidor();
    const QString texto = ctx->Arquivo("Log/Info-Bruno.log");
    const QRegularExpression re(
        QStringLiteral("^Horario: (\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d)\r\nUsuário entrou\r\n\r\n$"));
    const auto m = re.match(texto);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(texto);
    const QDateTime horario = QDateTime::fromString(m.captured(1), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    EXPECT_TRUE(Entre(horario, antes, depois)) << qPrintable(m.captured(1));
}

TEST_F(LogSistemaPg, ArquivoMortoComCarimboDoServidor)
{
    Escreve(ctx->ctx.Caminho("Log/Info-Bruno.log"), QByteArray(99990, 'x'));
    const QDateTime antes = Servidor();
    LogSistema(ctx->ctx, QString(30, QLatin1Char('t')));
    const QDateTime depois = Servidor();
    EXPECT_FALSE(QFile::exists(ctx->ctx.Caminho("Log/Info-Bruno.log")));
    const QStringList arquivos = QDir(ctx->ctx.Caminho("Log")).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1) << qPrintable(arquivos.join(", "));
    const QRegularExpression re(QStringLiteral("^Info-Bruno-(\\d{8}-\\d{6})\\.log$"));
    const auto m = re.match(arquivos[0]);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(arquivos[0]);
    EXPECT_TRUE(Entre(QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd-hhmmss")), antes, depois))
        << qPrintable(m.captured(1));
    EXPECT_EQ(QFileInfo(QDir(ctx->ctx.Caminho("Log")).filePath(arquivos[0])).size(), 99990 + 64);
}

// ---------------------------------------------------------------- the system-log window

TEST(FrmVisLog, AbreComOLogDoUsuarioERecebeAsNovasEntradas)
{
    ContextoTeste t;
    t.ctx.NomeUsuario = QStringLiteral("Ana");
    LogSistema(t.ctx, QStringLiteral("antes de abrir"));
    ASSERT_FALSE(t.ctx.Servicos().Tem<JanelaLog>());

    QPointer<FrmVisLog> janela = new FrmVisLog(t.ctx);
    janela->show();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Visualizando LOG do Sistema"));
    auto* texto = janela->findChild<QTextEdit*>(QStringLiteral("RichTextBox1"));
    auto* sai = janela->findChild<QPushButton*>(QStringLiteral("CmdSai"));
    ASSERT_NE(texto, nullptr);
    ASSERT_NE(sai, nullptr);
    EXPECT_TRUE(t.ctx.Servicos().Tem<JanelaLog>());
    const QString primeira = Entrada("05/03/2024 10:00:00", "antes de abrir");
    EXPECT_EQ(SemCr(janela->Texto()), SemCr(primeira));

    // each new entry goes to the end, wherever the cursor was left
    QTextCursor c = texto->textCursor();
    c.movePosition(QTextCursor::Start);
    texto->setTextCursor(c);
    t.relogio.Avanca(61000);
    LogSistema(t.ctx, QStringLiteral("com a janela aberta"));
    const QString segunda = Entrada("05/03/2024 10:01:01", "com a janela aberta");
    EXPECT_EQ(SemCr(janela->Texto()), SemCr(primeira + segunda));
    janela->AddTexto(QStringLiteral("avulso"));
    EXPECT_TRUE(janela->Texto().endsWith("avulso"));
    EXPECT_EQ(QString::fromUtf8(Bytes(t.ctx.Caminho("Log/Info-Ana.log"))), primeira + segunda);

    sai->click();
    EXPECT_FALSE(janela->isVisible());
    ProcessaExclusoes();
    EXPECT_TRUE(janela.isNull());
    EXPECT_FALSE(t.ctx.Servicos().Tem<JanelaLog>());
    LogSistema(t.ctx, QStringLiteral("depois de fechar"));
    EXPECT_TRUE(QString::fromUtf8(Bytes(t.ctx.Caminho("Log/Info-Ana.log"))).endsWith("depois de fechar\r\n\r\n"));
    EXPECT_TRUE(t.dialogos.caixas.isEmpty());
}

TEST(FrmVisLog, SemArquivoAbreVaziaESoltaOGanchoAoSair)
{
    ContextoTeste t;
    t.ctx.NomeUsuario = QStringLiteral("Carla");
    {
        FrmVisLog janela(t.ctx);
        EXPECT_TRUE(janela.Texto().isEmpty());
        EXPECT_TRUE(t.ctx.Servicos().Tem<JanelaLog>());
        LogSistema(t.ctx, QStringLiteral("primeira"));
        EXPECT_EQ(SemCr(janela.Texto()), SemCr(Entrada("05/03/2024 10:00:00", "primeira")));
    }
    EXPECT_FALSE(t.ctx.Servicos().Tem<JanelaLog>());
    LogSistema(t.ctx, QStringLiteral("segunda"));
    EXPECT_EQ(QString::fromUtf8(Bytes(t.ctx.Caminho("Log/Info-Carla.log"))),
              Entrada("05/03/2024 10:00:00", "primeira") + Entrada("05/03/2024 10:00:00", "segunda"));
}

// Notes written at start-up, before anyone logged in, show after the user's own.
TEST(FrmVisLog, MostraAsNotasDoInicioDepoisDasDoUsuario)
{
    ContextoTeste t;
    LogSistema(t.ctx, QStringLiteral("Banco atualizado"));
    t.ctx.NomeUsuario = QStringLiteral("Ana");
    LogSistema(t.ctx, QStringLiteral("Ordem 15 liberada"));
    FrmVisLog janela(t.ctx);
    EXPECT_EQ(SemCr(janela.Texto()),
              SemCr(Entrada("05/03/2024 10:00:00", "Ordem 15 liberada") + QStringLiteral("--- Início do sistema ---\n")
                    + Entrada("05/03/2024 10:00:00", "Banco atualizado")));
}
