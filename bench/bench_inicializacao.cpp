// The start-up up to the login window: FrmSenha's load (connection file, database start-up on a
// database at the last schema step, first parameters, regional settings) until the window shows
// its name and password fields. The database is upgraded once before the timed runs; each run
// makes a new login window and a new database start-up, as a program start does, and only the
// load is timed (the server is already running, as a local server is).
//
// The first start: the database named in the connection file does not exist; the start-up
// creates both databases and runs the whole schema script, the server-object installer, the
// first-run actions and the keys script. Every subsystem is registered, as the program does, so
// the installer creates every server object and seed row.
#include "bench/AmbienteBenchmark.h"
#include "core/base/ArquivoIni.h"
#include "core/base/Dialogos.h"
#include "core/base/Progresso.h"
#include "core/dados/DBFunc.h"
#include "core/telas/FrmSenha.h"
#include "dbmaint/BancoDados.h"
#include "registro/RegistroSubsistemas.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_inicializacao");

bool Prepara(QString* erro)
{
    if (!g_ambiente->IniciaServidor(erro) || !g_ambiente->CriaBanco(kBanco, erro)
        || !g_ambiente->CriaBanco(kBanco + QStringLiteral("_Aux"), erro))
        return false;
    ContextoSistema& ctx = g_ambiente->Contexto();
    QDir().mkpath(ctx.Caminho(QStringLiteral("Util")));
    const QString ini = ctx.Caminho(QStringLiteral("Util/Config.ini"));
    const QString secao = QStringLiteral("Conexao");
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("TipoBanco"), QStringLiteral("0"));
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("Servidor"), g_ambiente->Servidor());
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("Banco"), kBanco);
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("Usuario"), g_ambiente->Superusuario());
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("Senha"), g_ambiente->Senha());
    // the schema upgrade from step 1, not timed
    BancoDados banco(ctx);
    if (!banco.InicializaBanco()) {
        *erro = QStringLiteral("A atualização inicial do banco falhou.");
        return false;
    }
    return true;
}

void BM_InicializacaoAteOLogin(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    for (auto _ : state) {
        auto banco = std::make_unique<BancoDados>(ctx);
        auto frm = std::make_unique<FrmSenha>(ctx);
        frm->InicializaBanco = [&](const QString& sufixo) {
            banco->EscolheConexao = [sufixo] { return sufixo; };
            return banco->InicializaBanco();
        };
        const auto inicio = std::chrono::steady_clock::now();
        const bool ok = frm->Carrega();
        const auto fim = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
        if (!ok || !frm->isVisible() || frm->Text[0]->isHidden()) {
            state.SkipWithError("a inicialização não chegou à janela de login");
            break;
        }
        frm.reset();
        banco.reset();
    }
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("a inicialização mostrou mensagens");
}
BENCHMARK(BM_InicializacaoAteOLogin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// The database start-up alone (the part of the above that is not the window).
void BM_InicializaBanco(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    for (auto _ : state) {
        auto banco = std::make_unique<BancoDados>(ctx);
        banco->EscolheConexao = [] { return QString(); };
        const auto inicio = std::chrono::steady_clock::now();
        const bool ok = banco->InicializaBanco();
        const auto fim = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
        if (!ok) {
            state.SkipWithError("a inicialização do banco falhou");
            break;
        }
        banco.reset();
    }
}
BENCHMARK(BM_InicializaBanco)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// The first start's boxes: yes to creating the missing database; any other box is a failure.
class DialogosCriacao : public Dialogos {
public:
    int outras = 0;
    Resposta MsgBox(const QString& texto, Botoes botoes, Icone, const QString&) override
    {
        if (botoes == Botoes::SimNao)
            return Resposta::Sim;
        if (texto != QStringLiteral("Banco de Dados SQLSERVER não localizado!")) {
            ++outras;
            std::fprintf(stderr, "[caixa] %s\n", qPrintable(texto));
        }
        return Resposta::OK;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

// Passes the start-up's texts to the login window's label and notes when the schema steps begin
// and end.
class ProgressoFases : public Progresso {
public:
    explicit ProgressoFases(Progresso* rotulo) : m_rotulo(rotulo) {}
    std::chrono::steady_clock::time_point inicioPassos, fimPassos;
    QString Texto() const override { return m_rotulo->Texto(); }
    void DefineTexto(const QString& texto) override
    {
        static const QString passos = QStringLiteral("Inicializando/Atualizando Banco de Dados...  ");
        m_rotulo->DefineTexto(texto);
        if (!m_emPassos && texto.startsWith(passos) && texto.size() > passos.size()) {
            m_emPassos = true;
            inicioPassos = std::chrono::steady_clock::now();
        } else if (m_emPassos && texto == passos) {
            m_emPassos = false;
            fimPassos = std::chrono::steady_clock::now();
        }
    }
    void Processa() override { m_rotulo->Processa(); }
    Progresso* Rotulo() const { return m_rotulo; }

private:
    Progresso* m_rotulo;
    bool m_emPassos = false;
};

double CpuProcesso()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// One first start, through the login window's load as a program start does it (its status label
// repaints as the steps count down), in a program folder of its own whose connection file names
// the database nome, which must not exist yet. Gives the seconds from the load's call until the
// keys script has ended (ateChaves) and until the load has ended (total), and the phases in order
// — creating and opening both databases (criacao), the schema steps with their last write
// (passos), the counter (contador), the installer (instalador), the first-run actions (primeira),
// the keys (chaves) — with this process's and the database server's CPU time until the end of
// the keys (cpu_cliente, cpu_servidor). The pair is left in place.
bool PrimeiraInicializacao(const QString& nome, std::map<std::string, double>* fases, QString* erro)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    const QString pastaAnterior = ctx.PastaApp;
    const QString iniAnterior = ctx.Caminho(QStringLiteral("Util/Config.ini"));
    Dialogos* const dialogosAnteriores = ctx.dialogos;
    DialogosCriacao dialogos;
    using Relogio = std::chrono::steady_clock;
    auto seg = [](Relogio::time_point a, Relogio::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    QTemporaryDir pasta;
    QDir().mkpath(pasta.filePath(QStringLiteral("Util")));
    const QString ini = pasta.filePath(QStringLiteral("Util/Config.ini"));
    for (const char* k : {"TipoBanco", "Servidor", "Usuario", "Senha"})
        ArquivoIni::GravaValor(ini, QStringLiteral("Conexao"), QString::fromLatin1(k),
                               ArquivoIni::LeValor(iniAnterior, QStringLiteral("Conexao"), QString::fromLatin1(k)));
    ArquivoIni::GravaValor(ini, QStringLiteral("Conexao"), QStringLiteral("Banco"), nome);
    ctx.dialogos = &dialogos;
    ctx.PastaApp = pasta.path();
    auto banco = std::make_unique<BancoDados>(ctx);
    auto frm = std::make_unique<FrmSenha>(ctx);
    Relogio::time_point inicioPassos, fimPassos, fimContador, fimInstalador, inicioChaves, fimChaves;
    double cpuClienteFim = 0, cpuServidorFim = 0;
    auto instalador = banco->AtualizaObjetosBanco;
    banco->AtualizaObjetosBanco = [&, instalador] {
        fimContador = Relogio::now();
        instalador();
        fimInstalador = Relogio::now();
    };
    auto chaves = banco->AtualizaChaves;
    banco->AtualizaChaves = [&, chaves] {
        inicioChaves = Relogio::now();
        chaves();
        fimChaves = Relogio::now();
        cpuClienteFim = CpuProcesso();
        cpuServidorFim = g_ambiente->CpuServidor();
    };
    frm->InicializaBanco = [&](const QString& sufixo) {
        ProgressoFases progresso(ctx.progresso);
        ctx.progresso = &progresso;
        banco->EscolheConexao = [sufixo] { return sufixo; };
        const bool r = banco->InicializaBanco();
        ctx.progresso = progresso.Rotulo();
        inicioPassos = progresso.inicioPassos;
        fimPassos = progresso.fimPassos;
        return r;
    };
    const double cpuCliente = CpuProcesso();
    const double cpuServidor = g_ambiente->CpuServidor();
    const auto inicio = Relogio::now();
    const bool ok = frm->Carrega() && !frm->Text[0]->isHidden() && dialogos.outras == 0;
    const auto fim = Relogio::now();
    frm.reset();
    banco.reset();
    ctx.PastaApp = pastaAnterior;
    ctx.dialogos = dialogosAnteriores;
    if (!ok) {
        *erro = QStringLiteral("a primeira inicialização não chegou à janela de login ou mostrou mensagens");
        return false;
    }
    auto& f = *fases;
    f["ateChaves"] = seg(inicio, fimChaves);
    f["total"] = seg(inicio, fim);
    f["criacao"] = seg(inicio, inicioPassos);
    f["passos"] = seg(inicioPassos, fimPassos);
    f["contador"] = seg(fimPassos, fimContador);
    f["instalador"] = seg(fimContador, fimInstalador);
    f["primeira"] = seg(fimInstalador, inicioChaves);
    f["chaves"] = seg(inicioChaves, fimChaves);
    f["cpu_cliente"] = cpuClienteFim - cpuCliente;
    f["cpu_servidor"] = cpuServidorFim - cpuServidor;
    return true;
}

QString NovoNomePrimeira()
{
    static int serie = 0;
    return QStringLiteral("bench_primeira_%1").arg(++serie);
}

// The first start timed until the keys script has ended; the counters are the phases above,
// averaged over the iterations.
void BM_PrimeiraInicializacao(benchmark::State& state)
{
    std::map<std::string, double> soma;
    int n = 0;
    for (auto _ : state) {
        QString erro;
        const QString nome = NovoNomePrimeira();
        std::map<std::string, double> fases;
        if (!g_ambiente->ApagaPar(nome, &erro) || !g_ambiente->Checkpoint(&erro)
            || !PrimeiraInicializacao(nome, &fases, &erro) || !g_ambiente->ApagaPar(nome, &erro)) {
            state.SkipWithError(erro.toUtf8().constData());
            break;
        }
        state.SetIterationTime(fases["ateChaves"]);
        for (const auto& [k, v] : fases)
            if (k != "ateChaves")
                soma[k] += v;
        ++n;
    }
    for (const auto& [k, v] : soma)
        state.counters[k] = n ? v / n : 0;
}
// 5 repetitions unless the command line says otherwise (the program's default)
BENCHMARK(BM_PrimeiraInicializacao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The first start against restoring the database it makes: a first start's pair is dumped once
// (pg_dump, plain text), then each repetition makes one pair by a first start and one by
// restoring both dumps into new databases (created from template0, each file one transaction
// through psql), on the same server, which goes first alternating. The time is the first start's
// to the end of its load (the login window shown, the menu catalogue written); the counters give
// both, the first start to the end of the keys, and the ratios.
void BM_PrimeiraContraRestauracao(benchmark::State& state)
{
    static QTemporaryDir despejo;
    static bool despejado = false;
    const QString principal = despejo.filePath(QStringLiteral("principal.sql"));
    const QString auxiliar = despejo.filePath(QStringLiteral("auxiliar.sql"));
    QString erro;
    if (!despejado) {
        const QString modelo = QStringLiteral("bench_primeira_modelo");
        std::map<std::string, double> fases;
        if (!g_ambiente->ApagaPar(modelo, &erro) || !PrimeiraInicializacao(modelo, &fases, &erro)
            || !g_ambiente->DespejaBanco(modelo, principal, &erro)
            || !g_ambiente->DespejaBanco(AmbienteBenchmark::Auxiliar(modelo), auxiliar, &erro)
            || !g_ambiente->ApagaPar(modelo, &erro)) {
            state.SkipWithError(erro.toUtf8().constData());
            return;
        }
        despejado = true;
    }
    static int rodada = 0;
    for (auto _ : state) {
        const bool primeiraAntes = (rodada++ % 2) == 0;
        const QString nomes[2] = {NovoNomePrimeira(), NovoNomePrimeira()}; // first start, restore
        std::map<std::string, double> fases;
        double restauracao = 0;
        bool ok = true;
        for (int vez = 0; vez < 2 && ok; ++vez) {
            const bool primeira = (vez == 0) == primeiraAntes;
            const QString& nome = nomes[primeira ? 0 : 1];
            ok = g_ambiente->ApagaPar(nome, &erro) && g_ambiente->Checkpoint(&erro);
            if (ok && primeira) {
                ok = PrimeiraInicializacao(nome, &fases, &erro);
            } else if (ok) {
                const auto inicio = std::chrono::steady_clock::now();
                ok = g_ambiente->RestauraBanco(nome, principal, &erro)
                    && g_ambiente->RestauraBanco(AmbienteBenchmark::Auxiliar(nome), auxiliar, &erro);
                restauracao = AmbienteBenchmark::SegundosDesde(inicio);
            }
        }
        for (const QString& nome : nomes)
            ok = g_ambiente->ApagaPar(nome, &erro) && ok;
        if (!ok) {
            state.SkipWithError(erro.toUtf8().constData());
            break;
        }
        state.SetIterationTime(fases["total"]);
        state.counters["primeira_s"] = fases["total"];
        state.counters["primeira_ate_chaves_s"] = fases["ateChaves"];
        state.counters["restauracao_s"] = restauracao;
        state.counters["razao"] = fases["total"] / restauracao;
        state.counters["razao_ate_chaves"] = fases["ateChaves"] / restauracao;
        state.counters["cpu_servidor_primeira"] = fases["cpu_servidor"];
    }
}
BENCHMARK(BM_PrimeiraContraRestauracao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10);

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(
        argc, argv, {"--benchmark_repetitions=5"}, g_ambiente, [](AmbienteBenchmark&, QString* erro) {
            // The program's own regional settings, and per-user settings of this run only.
            QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
            static QTemporaryDir configuracao;
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
            // every subsystem, in level order, as the program registers them
            RegistraSubsistemas(g_ambiente->Contexto());
            return Prepara(erro);
        });
}
