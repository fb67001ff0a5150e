// The start-up up to the login window: FrmSenha's load (connection file, database start-up on a
// database at the last schema step, first parameters, regional settings) until the window shows
// its name and password fields. The database is upgraded once before the timed runs; each run
// makes a new login window and a new database start-up, as a program start does, and only the
// load is timed (the server is already running, as a local server is).
#include "bench/AmbienteBenchmark.h"
#include "core/base/ArquivoIni.h"
#include "core/dados/DBFunc.h"
#include "core/telas/FrmSenha.h"
#include "dbmaint/BancoDados.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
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

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, [](AmbienteBenchmark&, QString* erro) {
        // The program's own regional settings, and per-user settings of this run only.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        static QTemporaryDir configuracao;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
        return Prepara(erro);
    });
}
