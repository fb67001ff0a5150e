// The program. At this stage it opens the database of its connection file (on a first start the
// program's own private server), brings the schema up to date and says so.
#include "core/ArquivoIni.h"
#include "core/ContextoSistema.h"
#include "core/DBFunc.h"
#include "core/Dialogos.h"
#include "core/PastaPrograma.h"
#include "dbmaint/BancoDados.h"

#include <QApplication>
#include <QFileInfo>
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

// A first start writes the connection file of the embedded default.
void GaranteArquivoDeConexao(const ContextoSistema& ctx)
{
    const QString config = ctx.Caminho(QStringLiteral("Util/Config.ini"));
    if (QFileInfo::exists(config))
        return;
    const QString secao = QStringLiteral("Conexao");
    ArquivoIni::GravaValor(config, secao, QStringLiteral("TipoBanco"), QStringLiteral("0"));
    ArquivoIni::GravaValor(config, secao, QStringLiteral("Servidor"), QStringLiteral("(local)"));
    ArquivoIni::GravaValor(config, secao, QStringLiteral("Banco"), QStringLiteral("Tornavo"));
    ArquivoIni::GravaValor(config, secao, QStringLiteral("TimeOut"), QStringLiteral("30"));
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
    GaranteArquivoDeConexao(ctx);

    std::printf("Pasta do programa: %s\nAbrindo o banco de dados...\n", qPrintable(ctx.PastaApp));
    std::fflush(stdout);
    BancoDados banco(ctx);
    if (!banco.InicializaBanco())
        return 1;
    DBFunc& db = *banco.Principal();
    const QString texto = QStringLiteral("Banco de dados \"%1\" aberto (%2), esquema no passo %3.\r\nData do servidor: %4")
                              .arg(db.BancoDados, ctx.DescricaoBanco,
                                   db.DBSeek(QStringLiteral("CadPar"), QStringLiteral("Ultimo"), QString()).toString(),
                                   db.DataHora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    std::printf("%s\n", qPrintable(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
    std::fflush(stdout);
    ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, ctx.TituloPrograma);
    return 0;
}
