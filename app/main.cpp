// The program. At this stage it opens its data-access object on the private database of the
// program folder and says so.
#include "core/ConfiguracaoInstalacao.h"
#include "core/ContextoSistema.h"
#include "core/DBFunc.h"
#include "core/Dialogos.h"
#include "core/PastaPrograma.h"
#include "core/ServidorLocal.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_sinal[2] = {-1, -1};

void AoReceberSinal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto r = ::write(g_sinal[1], &c, 1);
}

// A terminate or interrupt ends the program the normal way, so the private database server that
// it started is stopped with it.
void EncerraAoReceberSinal()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_sinal) != 0)
        return;
    auto* aviso = new QSocketNotifier(g_sinal[0], QSocketNotifier::Read, qApp);
    QObject::connect(aviso, &QSocketNotifier::activated, qApp, [] {
        char c;
        [[maybe_unused]] const auto r = ::read(g_sinal[0], &c, 1);
        QApplication::exit(130);
    });
    struct sigaction sa = {};
    sa.sa_handler = AoReceberSinal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &sa, nullptr);
}

QString SenhaDoServidorLocal(ContextoSistema& ctx)
{
    const QString chave = QStringLiteral("SenhaServidorLocal");
    QString senha = ConfiguracaoInstalacao::Le(ctx, chave, QString());
    if (senha.isEmpty()) {
        const QString letras = QStringLiteral("abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
        for (int i = 0; i < 24; ++i)
            senha += letras.at(QRandomGenerator::system()->bounded(letras.size()));
        ConfiguracaoInstalacao::Grava(ctx, chave, senha);
    }
    return senha;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tornavo"));
    QApplication::setOrganizationName(QStringLiteral("VadrenkII"));
    EncerraAoReceberSinal();

    ContextoSistema& ctx = ContextoSistema::Atual();
    ctx.PastaApp = DeterminaPastaPrograma(QApplication::arguments());
    CriaPastasSistema(ctx.PastaApp);

    ServidorLocal servidor(ctx.Caminho(QStringLiteral("Banco de Dados")), SenhaDoServidorLocal(ctx));
    QString erro;
    std::printf("Pasta do programa: %s\n", qPrintable(ctx.PastaApp));
    std::printf("Iniciando o banco de dados local...\n");
    std::fflush(stdout);
    if (!servidor.Inicia(&erro)) {
        ctx.dialogos->Mensagem(QStringLiteral("Não foi possível iniciar o banco de dados local.\r\n") + erro,
                               Dialogos::Icone::Critico, ctx.TituloPrograma);
        return 1;
    }
    const QString nomeServidor = servidor.PastaSocket() + QLatin1Char(':') + QString::number(servidor.Porta());
    const QString banco = QStringLiteral("Tornavo");
    const QString senha = SenhaDoServidorLocal(ctx);

    DBFunc db;
    int r = db.AbreConexao(0, false, 1, nomeServidor, banco, servidor.Superusuario(), senha, true, 10, 30);
    if (r == 2) {
        if (!db.CriaBanco(0, nomeServidor, banco, servidor.Superusuario(), senha))
            return 1;
        r = db.AbreConexao(0, false, 1, nomeServidor, banco, servidor.Superusuario(), senha, true, 10, 30);
    }
    if (r != 1)
        return 1;
    ctx.DBPrincipal = &db;
    const QString texto = QStringLiteral("Banco de dados \"%1\" aberto no servidor local (%2).\r\nData do servidor: %3")
                              .arg(banco, QDir::toNativeSeparators(servidor.Pasta()),
                                   db.DataHora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    std::printf("%s\n", qPrintable(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
    std::fflush(stdout);
    ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, ctx.TituloPrograma);
    ctx.DBPrincipal = nullptr;
    return 0;
}
