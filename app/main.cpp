// The program: start-up and login in the login window, then the main window and its event loop,
// then the shutdown.
#include "core/base/ContextoSistema.h"
#include "core/base/PastaPrograma.h"
#include "core/dados/ServidorLocal.h"
#include "core/telas/AplicacaoProtegida.h"
#include "core/telas/DialogosQt.h"
#include "core/telas/DireitosFormularios.h"
#include "core/telas/FrmSenha.h"
#include "core/telas/Logotipo.h"
#include "core/telas/Principal.h"
#include "core/telas/ServicoTravaUsuario.h"
#include "dbmaint/BancoDados.h"
#include "registro/RegistroSubsistemas.h"

#include <QApplication>
#include <QFileDialog>
#include <QLocale>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
int g_sinal[2] = {-1, -1};
// Until the main window's event loop runs, start-up may be anywhere (a dialog waiting, a server
// that no longer answers): a termination request is then carried out without waiting for it.
std::atomic<bool> g_lacoPrincipal{false};
std::atomic<bool> g_encerrando{false};

void AoReceberSinal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto r = ::write(g_sinal[1], &c, 1);
}

// Stops the private database server cleanly and ends the process; whichever thread comes second
// waits for the first to finish.
[[noreturn]] void EncerraJa()
{
    bool esperado = false;
    if (!g_encerrando.compare_exchange_strong(esperado, true))
        for (;;)
            ::pause();
    ServidorLocal::ParaServidoresDoProcesso();
    ::_exit(130);
}

// A terminate or interrupt ends the program, and the private database server that it started
// is stopped with it, within a few seconds wherever the program stands. The main thread is asked
// first (the normal way out once the main window runs); a thread of its own ends the process
// when the main thread does not answer in time.
void EncerraAoReceberSinal()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_sinal) != 0)
        return;
    std::thread([] {
        char c;
        while (::read(g_sinal[0], &c, 1) != 1)
            if (errno != EINTR)
                return;
        const bool laco = g_lacoPrincipal.load();
        QMetaObject::invokeMethod(
            qApp,
            [laco] {
                if (laco)
                    QApplication::exit(130);
                else
                    EncerraJa();
            },
            Qt::QueuedConnection);
        std::this_thread::sleep_for(laco ? std::chrono::seconds(10) : std::chrono::seconds(3));
        EncerraJa();
    }).detach();
    struct sigaction sa = {};
    sa.sa_handler = AoReceberSinal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &sa, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    // An exception that escapes an event handler goes to the error report, and the program goes on.
    AplicacaoProtegida app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tornavo"));
    QApplication::setOrganizationName(QStringLiteral("VadrenkII"));
    QApplication::setWindowIcon(Logotipo::Icone());
    EncerraAoReceberSinal();
    // The program's own regional settings: day-month-year dates and "," decimals whatever the
    // machine's locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    ContextoSistema& ctx = ContextoSistema::Atual();
    ctx.PastaApp = DeterminaPastaPrograma(QApplication::arguments());
    app.DefineContexto(&ctx);
    DialogosQt dialogos;
    ctx.dialogos = &dialogos;

    // What each subsystem brings (forms, commands, server-object texts, seed rows), in level order.
    RegistraSubsistemas(ctx);
    // Every way into a form checks the group's right on it.
    DireitosFormularios::Instala(ctx);

    // Start-up: the login window's load, the database start-up inside it.
    BancoDados banco(ctx);
    FrmSenha login(ctx);
    login.InicializaBanco = [&](const QString& sufixo) {
        banco.EscolheConexao = [sufixo] { return sufixo; };
        banco.LocalizaArquivoBanco = [](const QString& pasta) {
            return QFileDialog::getOpenFileName(nullptr, QString(), pasta,
                                                QStringLiteral("Banco de Dados (*.mdb *.db *.sqlite)"));
        };
        return banco.InicializaBanco();
    };
    login.AposLogin = [&] { banco.AposLogin(); };
    if (!login.Carrega())
        return 1;

    // Login.
    if (!login.Executa())
        return 0;

    // The main window: its menus and toolbar follow the group's rights; closing it (after its
    // question) ends the event loop.
    struct TravaDoLogin : ServicoTravaUsuario {
        explicit TravaDoLogin(FrmSenha& login) : login(login) {}
        void LiberaTravaUsuario() override { login.LiberaTravaUsuario(); }
        FrmSenha& login;
    };
    ctx.Servicos().Registra<ServicoTravaUsuario>(std::make_shared<TravaDoLogin>(login));
    int resultado = 0;
    {
        Principal principal(ctx);
        principal.show();
        g_lacoPrincipal = true;
        resultado = app.exec();
    }

    // Shutdown: the user's login lock goes with the program.
    login.LiberaTravaUsuario();
    ctx.Servicos().Remove<ServicoTravaUsuario>();
    return resultado;
}
