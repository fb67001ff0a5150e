// A termination request while the program is still starting: it ends within seconds and stops
// the private database server it started.
#include "core/dados/ServidorLocal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

void Escreve(const QString& arquivo, const QByteArray& dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(arquivo);
    f.write(dados);
}

} // namespace

// The embedded server is started, the database is missing and the program waits on its box;
// a SIGTERM then ends it within a few seconds, with the server stopped cleanly.
TEST(Encerramento, SinalDuranteAInicializacaoParaOServidorLocal)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    // the server runs as postgres when the tests run as root: let it through to its folder
    ASSERT_EQ(::chmod(QFile::encodeName(raiz.path()).constData(), 0711), 0);
    const QString pasta = raiz.path() + QStringLiteral("/programa");
    ASSERT_TRUE(QDir().mkpath(pasta + QStringLiteral("/Util")));
    ASSERT_TRUE(QDir().mkpath(raiz.path() + QStringLiteral("/config")));
    Escreve(pasta + QStringLiteral("/Util/Config.ini"),
            "[Conexao]\r\nTipoBanco=0\r\nServidor=(local)\r\nBanco=Ausente\r\nTimeOut=30\r\n");

    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), raiz.path() + QStringLiteral("/config"));
    programa.setProcessEnvironment(ambiente);
    programa.setProcessChannelMode(QProcess::MergedChannels);
    programa.start(QStringLiteral(TORNAVO_PROGRAMA), {QStringLiteral("--pasta"), pasta});
    ASSERT_TRUE(programa.waitForStarted(10000)) << qPrintable(programa.errorString());

    const QString pastaBanco = pasta + QStringLiteral("/Banco de Dados");
    ServidorLocal servidor(pastaBanco, QString());
    servidor.DefinePararAoSair(false);
    QElapsedTimer espera;
    espera.start();
    bool rodando = false;
    while (!rodando && espera.elapsed() < 180000 && programa.state() == QProcess::Running) {
        programa.waitForFinished(250);
        rodando = QFileInfo::exists(servidor.PastaDados() + QStringLiteral("/postmaster.pid")) && servidor.EmExecucao();
    }
    ASSERT_TRUE(rodando) << qPrintable(QString::fromLocal8Bit(programa.readAll()));
    // time to find the database missing and ask about it
    programa.waitForFinished(2000);
    ASSERT_EQ(programa.state(), QProcess::Running) << qPrintable(QString::fromLocal8Bit(programa.readAll()));

    QElapsedTimer fim;
    fim.start();
    ::kill(static_cast<pid_t>(programa.processId()), SIGTERM);
    const bool terminou = programa.waitForFinished(15000);
    if (!terminou) {
        programa.kill();
        programa.waitForFinished(5000);
        servidor.Para();
    }
    ASSERT_TRUE(terminou) << "o programa não terminou após o SIGTERM";
    EXPECT_LT(fim.elapsed(), 8000);
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 130);
    EXPECT_FALSE(servidor.EmExecucao());
    EXPECT_FALSE(QFileInfo::exists(servidor.PastaDados() + QStringLiteral("/postmaster.pid")));
    servidor.Para();
}
