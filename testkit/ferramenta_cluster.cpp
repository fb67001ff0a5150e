// Starts and stops the private PostgreSQL cluster of one ctest run.
//   ferramenta_cluster inicia <pasta>   a new cluster (any leftover of an earlier run goes first)
//   ferramenta_cluster para <pasta>     stops it and leaves the folder
// <pasta>/conexao.ini tells the test programs how to connect.
#include "core/base/ContextoSistema.h"
#include "core/base/DialogosConsole.h"
#include "core/dados/DBFunc.h"
#include "core/dados/ServidorLocal.h"
#include "dbmaint/BancoDados.h"
#include "registro/RegistroSubsistemas.h"
#include "testkit/ClusterTeste.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

const char* const kChavePastaCluster = "Cluster/Pasta";

int Falha(const QString& mensagem)
{
    std::fprintf(stderr, "%s\n", qPrintable(mensagem));
    return 1;
}

QString ArquivoConexao(const QString& pasta)
{
    return QDir(pasta).filePath(QStringLiteral("conexao.ini"));
}

// Run by root, the cluster runs as postgres, which must be able to walk down to its folder. A
// build tree out of its reach (under /root, say) keeps only conexao.ini; the cluster itself goes
// to a folder under /tmp named after the build tree.
QString PastaDoCluster(const QString& pasta)
{
    if (::geteuid() != 0)
        return pasta;
    QDir().mkpath(pasta);
    QProcess p;
    p.start(QStringLiteral("runuser"),
            {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), QStringLiteral("/usr/bin/test"),
             QStringLiteral("-x"), pasta});
    if (p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return pasta;
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(pasta), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("/tmp/tornavo-teste-%1").arg(QString::fromLatin1(hash.left(12)));
}

// The cluster folder recorded by the last start, else the folder itself.
QString PastaRegistrada(const QString& pasta)
{
    const QString arquivo = ArquivoConexao(pasta);
    if (QFileInfo::exists(arquivo)) {
        const QString registrada =
            QSettings(arquivo, QSettings::IniFormat).value(QLatin1String(kChavePastaCluster)).toString();
        if (!registrada.isEmpty())
            return registrada;
    }
    return pasta;
}

bool RemoveCluster(const QString& pasta, QString* erro)
{
    if (!QFileInfo::exists(pasta))
        return true;
    ServidorLocal anterior(pasta, QString());
    if (!anterior.Para(erro))
        return false;
    if (!QDir(pasta).removeRecursively()) {
        *erro = QStringLiteral("Não foi possível apagar o cluster anterior em %1.").arg(pasta);
        return false;
    }
    return true;
}

// The templates of every test database that needs the whole schema: built once per run, cloned
// per suite, so no test pays for the upgrade. One as the schema upgrade leaves it, and a copy of
// it that the keys script has run on, as a start-up leaves it.
int CriaModelo(const ServidorLocal& servidor, const QString& senha)
{
    QTemporaryDir pastaApp;
    ContextoSistema ctx;
    DialogosConsole dialogos;
    ctx.PastaApp = pastaApp.path();
    ctx.dialogos = &dialogos;
    ContextoSistema::Define(&ctx);
    // Every subsystem's registration, in level order, as the program makes them at start-up: the
    // templates then hold every server object and seed row that a start-up installs, and no suite
    // installs its own library's objects on its clone.
    RegistraSubsistemas(ctx);
    const QString nomeServidor = servidor.PastaSocket() + QLatin1Char(':') + QString::number(servidor.Porta());
    const QString estrutura = QString::fromLatin1(testkit::kBancoModeloEstrutura);
    const QString modelo = QString::fromLatin1(testkit::kBancoModelo);
    const QString aux = QStringLiteral("_Aux");
    int r = 0;

    // Runs one of the two builds on a pair of connections to the named pair of databases.
    auto roda = [&](const QString& nome, const std::function<void(BancoDados&)>& passo, const QString& falha) {
        auto principal = std::make_unique<DBFunc>(&ctx);
        auto auxiliar = std::make_unique<DBFunc>(&ctx);
        if (principal->AbreConexao(0, false, 1, nomeServidor, nome, servidor.Superusuario(), senha, true, 10, 0) != 1
            || auxiliar->AbreConexao(0, false, 1, nomeServidor, nome + aux, servidor.Superusuario(), senha, true, 10, 0)
                != 1)
            return Falha(QStringLiteral("Não foi possível abrir o banco modelo %1.").arg(nome));
        ctx.TimeOutComando = 0;
        BancoDados banco(ctx);
        banco.DefineConexoes(std::move(principal), std::move(auxiliar));
        const int antes = dialogos.Caixas();
        try {
            passo(banco);
        } catch (...) {
            return Falha(falha);
        }
        if (dialogos.Caixas() > antes)
            return Falha(QStringLiteral("%1 mostrou %2 mensagens.").arg(falha).arg(dialogos.Caixas() - antes));
        return 0;
    };

    {
        DBFunc criador(&ctx);
        for (const QString& nome : QStringList{estrutura, estrutura + aux})
            if (!criador.CriaBanco(0, nomeServidor, nome, servidor.Superusuario(), senha))
                r = Falha(QStringLiteral("Não foi possível criar o banco modelo %1.").arg(nome));
    }
    if (r == 0)
        r = roda(
            estrutura, [](BancoDados& b) { b.AtualizaEstrutura(); }, QStringLiteral("A atualização do banco modelo"));
    DBFunc adm(&ctx);
    if (r == 0
        && adm.AbreConexao(0, false, 1, nomeServidor, QStringLiteral("postgres"), servidor.Superusuario(), senha, true,
                           10, 0)
            != 1)
        r = Falha(QStringLiteral("Não foi possível abrir o banco postgres do cluster."));
    for (const QString& a : QStringList{QString(), aux})
        if (r == 0
            && !adm.ExecutaComando(
                QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"").arg(modelo + a, estrutura + a), true))
            r = Falha(QStringLiteral("Não foi possível copiar o banco modelo."));
    if (r == 0)
        r = roda(
            modelo,
            [](BancoDados& b) {
                b.AtualizaChaves();
                b.AtualizaMenus();
            },
            QStringLiteral("O script de chaves do banco modelo"));
    if (r == 0)
        for (const QString& nome : QStringList{estrutura, estrutura + aux, modelo, modelo + aux})
            adm.ExecutaComando(QStringLiteral("ALTER DATABASE \"%1\" WITH IS_TEMPLATE true").arg(nome), true);
    ContextoSistema::Define(nullptr);
    return r;
}

int Inicia(const QString& pasta)
{
    QString erro;
    const QString pastaCluster = PastaDoCluster(pasta);
    for (const QString& p : {PastaRegistrada(pasta), pastaCluster, pasta}) {
        if (!RemoveCluster(p, &erro))
            return Falha(QStringLiteral("Cluster anterior em %1: %2").arg(p, erro));
    }
    if (!QDir().mkpath(pasta))
        return Falha(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta));

    const QString senha = ServidorLocal::GeraSenha();
    ServidorLocal servidor(pastaCluster, senha);
    servidor.DefineParametro(QStringLiteral("fsync"), QStringLiteral("off"));
    servidor.DefineParametro(QStringLiteral("synchronous_commit"), QStringLiteral("off"));
    servidor.DefineParametro(QStringLiteral("full_page_writes"), QStringLiteral("off"));
    servidor.DefineParametro(QStringLiteral("max_connections"), QStringLiteral("200"));
    // The cluster outlives this program; the ctest cleanup stops it.
    servidor.DefinePararAoSair(false);
    if (!servidor.Inicia(&erro))
        return Falha(erro);

    // Holds the password: readable by its owner only.
    const QString arquivo = ArquivoConexao(pasta);
    {
        QFile novo(arquivo);
        if (!novo.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return Falha(QStringLiteral("Não foi possível criar %1.").arg(arquivo));
    }
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        QSettings ini(arquivo, QSettings::IniFormat);
        ini.setValue(QLatin1String(testkit::kChavePastaSocket), servidor.PastaSocket());
        ini.setValue(QLatin1String(testkit::kChavePorta), servidor.Porta());
        ini.setValue(QLatin1String(testkit::kChaveUsuario), servidor.Superusuario());
        ini.setValue(QLatin1String(testkit::kChaveSenha), senha);
        ini.setValue(QLatin1String(kChavePastaCluster), pastaCluster);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return Falha(QStringLiteral("Não foi possível gravar %1.").arg(arquivo));
    }
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    std::printf("Cluster de teste em %s, socket em %s, porta %d.\n", qPrintable(pastaCluster),
                qPrintable(servidor.PastaSocket()), servidor.Porta());
    return CriaModelo(servidor, senha);
}

int Para(const QString& pasta)
{
    const QString pastaCluster = PastaRegistrada(pasta);
    ServidorLocal servidor(pastaCluster, QString());
    QString erro;
    if (!servidor.Para(&erro))
        return Falha(erro);
    std::printf("Cluster de teste em %s parado.\n", qPrintable(pastaCluster));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args.at(1) != QLatin1String("inicia") && args.at(1) != QLatin1String("para")))
        return Falha(QStringLiteral("Uso: ferramenta_cluster inicia|para <pasta>"));
    const QString pasta = QDir::cleanPath(QDir(args.at(2)).absolutePath());
    return args.at(1) == QLatin1String("inicia") ? Inicia(pasta) : Para(pasta);
}
