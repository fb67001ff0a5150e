// Reading the connection keys of a very large Util/Config.ini (200 MB of comment and key lines
// after the connection section): the file is read once, then every key comes from memory.
#include "core/base/ArquivoIni.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

const char* const kChaves[] = {"TipoBanco", "Servidor",   "Banco",    "Usuario",          "Senha",
                               "TimeOut",   "CaminhoRPT", "DBTitulo", "NrMaxLinhasExcel", "CaminhoBK",
                               "HoraBK"};

struct Arquivo {
    QTemporaryDir pasta;
    QString caminho;
    Arquivo()
    {
        caminho = pasta.filePath(QStringLiteral("Config.ini"));
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write("[Conexao]\r\nTipoBanco=0\r\nServidor=(local)\r\nBanco=Tornavo\r\nTimeOut=30\r\n");
        const QByteArray comentario = "; " + QByteArray(96, 'c') + "\r\n";
        const QByteArray chave = "Chave=" + QByteArray(92, 'v') + "\r\n";
        QByteArray bloco;
        for (int i = 0; i < 5000; ++i)
            bloco += (i % 2) ? comentario : QByteArray("[Secao") + QByteArray::number(i) + "]\r\n" + chave;
        while (f.size() < 200LL * 1024 * 1024)
            f.write(bloco);
        f.close();
        // file times settle: a file changed within the last ticks is read again
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    }
};

Arquivo& Grande()
{
    static Arquivo a;
    return a;
}

void PicoDeMemoria(benchmark::State& state)
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    state.counters["pico_MB"] = double(u.ru_maxrss) / 1024.0;
}

// The first read of the file (a new name for the same file each time, so nothing is kept).
void BM_PrimeiraLeitura(benchmark::State& state)
{
    const QString origem = Grande().caminho;
    int n = 0;
    for (auto _ : state) {
        const QString nome = origem + QString::number(++n);
        state.PauseTiming();
        ::link(QFile::encodeName(origem).constData(), QFile::encodeName(nome).constData());
        state.ResumeTiming();
        benchmark::DoNotOptimize(ArquivoIni::LeValor(nome, QStringLiteral("Conexao"), QStringLiteral("Servidor")));
        state.PauseTiming();
        QFile::remove(nome);
        state.ResumeTiming();
    }
    PicoDeMemoria(state);
}
BENCHMARK(BM_PrimeiraLeitura)->Unit(benchmark::kMillisecond)->Iterations(3);

// The eleven keys of a connection section, as the start-up and the main window read them.
void BM_ChavesDaConexao(benchmark::State& state)
{
    const QString arquivo = Grande().caminho;
    ArquivoIni::LeValor(arquivo, QStringLiteral("Conexao"), QStringLiteral("Banco"));
    for (auto _ : state)
        for (const char* k : kChaves)
            benchmark::DoNotOptimize(ArquivoIni::LeValor(arquivo, QStringLiteral("Conexao"), QString::fromLatin1(k)));
    PicoDeMemoria(state);
}
BENCHMARK(BM_ChavesDaConexao)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
