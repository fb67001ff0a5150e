// The schema upgrade engine (BancoDados::AtualizaEstrutura) on database pairs of the private
// cluster, each pair a main database and its <name>_Aux, set up as a start sets them up: two
// DBFunc objects of their own, fresh connections, the parameter cache forgotten. Only the upgrade
// call is timed; making, copying and dropping the databases and opening the connections are not.
// Each run needs databases in a known state, so every case runs a fixed number of iterations.
#include "bench/AmbienteBenchmark.h"
#include "bench/ProgressoCronometrado.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/CatalogoPassos.h"
#include "dbmaint/PassosComando.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;

// Upgraded once through the whole script and copied by the cases that start from an upgraded
// database; nobody stays connected to it.
const QString kModelo = QStringLiteral("bench_atu_modelo");
// A copy of the template at the script's last step, shared by the runs of case 4 (they change
// nothing).
const QString kNoFim = QStringLiteral("bench_atu_fim");
// The counter that builds before the complete script stored: where case 1 stops and what case 3
// starts from.
constexpr int kPassoAnterior = 2170;
// A run that stops part-way is not held to a counter.
constexpr int kSemContador = -1;

QString NovoNome()
{
    static int sequencia = 0;
    return QStringLiteral("bench_atu_%1").arg(++sequencia);
}

// Runs the upgrade; false with the error's text when the engine raised one.
bool Atualiza(BancoDados& motor, int ultimoPasso, QString* erro)
{
    try {
        motor.AtualizaEstrutura(ultimoPasso);
        return true;
    } catch (...) {
        const ErroSistema e = ErroDeExcecao(std::current_exception());
        *erro = QStringLiteral("AtualizaEstrutura: %1 - %2").arg(e.Numero).arg(e.Descricao);
        return false;
    }
}

// What a run must leave behind: no box, and the counter the engine stores (or the one it found;
// none for a run that stops part-way).
bool Confere(BancoDados& motor, int caixasAntes, int contadorEsperado, QString* erro)
{
    if (g_ambiente->Caixas() != caixasAntes) {
        *erro =
            QStringLiteral("%1 mensagens durante a atualização (ver stderr)").arg(g_ambiente->Caixas() - caixasAntes);
        return false;
    }
    if (contadorEsperado == kSemContador)
        return true;
    const int contador = motor.LeContador();
    if (contador != contadorEsperado) {
        *erro = QStringLiteral("CadPar.Ultimo é %1, esperado %2").arg(contador).arg(contadorEsperado);
        return false;
    }
    return true;
}

// On a connection of its own, closed before the run, so the run's session starts cold.
bool DefineContador(const QString& banco, int valor, QString* erro)
{
    auto db = g_ambiente->AbreBanco(banco, erro);
    if (!db)
        return false;
    if (db->Update2(QStringLiteral("CadPar"), QStringLiteral("Ultimo = '%1'").arg(valor), QStringLiteral("1=1")))
        return true;
    *erro = QStringLiteral("O contador de %1 não foi gravado.").arg(banco);
    return false;
}

bool PreparaModelo(QString* erro)
{
    static bool pronto = false;
    if (pronto)
        return true;
    if (!g_ambiente->ApagaPar(kModelo, erro) || !g_ambiente->CriaPar(kModelo, erro))
        return false;
    {
        auto motor = g_ambiente->AbreMotor(kModelo, erro);
        if (!motor)
            return false;
        const int caixas = g_ambiente->Caixas();
        if (!Atualiza(*motor, BancoDados::kUltimoPasso, erro)
            || !Confere(*motor, caixas, BancoDados::kUltimoPassoCompleto, erro))
            return false;
    }
    pronto = true;
    return true;
}

bool PreparaNoFim(QString* erro)
{
    static bool pronto = false;
    if (pronto)
        return true;
    if (!PreparaModelo(erro) || !g_ambiente->ApagaPar(kNoFim, erro) || !g_ambiente->CopiaPar(kModelo, kNoFim, erro)
        || !DefineContador(kNoFim, BancoDados::kUltimoPasso, erro))
        return false;
    pronto = true;
    return true;
}

// BENCH_PERFIL_PASSOS=n: each run also prints to stderr where its time went, by kind of step,
// and its n slowest steps. Column steps only queue their columns: the queue goes to the server
// when the table changes or at the next statement step (in that step's time), and a catalogue
// read after a statement step that changes the schema falls in the next column step's time
// (the column steps over 5 ms).
int PassosNoPerfil()
{
    static const int n = qEnvironmentVariableIntValue("BENCH_PERFIL_PASSOS");
    return n;
}

void ImprimePerfil(const char* caso, const ProgressoCronometrado& progresso, qint64 totalNs, int ultimoPasso)
{
    static const QRegularExpression restantes(QStringLiteral("(-?\\d+)\\s*$"));
    if (progresso.Marcas().isEmpty()) {
        std::fprintf(stderr, "[perfil] %s: %.3f ms, nenhum passo\n", caso, totalNs / 1e6);
        return;
    }
    const int ultimo = std::min(ultimoPasso, BancoDados::kUltimoPasso);
    struct Passo {
        int numero;
        qint64 ns;
    };
    QVector<Passo> passos;
    qint64 antes = -1, anterior = 0, colunas = 0, comandos = 0, outros = 0, final = 0, lentos = 0;
    int nColunas = 0, nComandos = 0, nLentos = 0;
    for (const auto& m : progresso.Marcas()) {
        const auto r = restantes.match(m.texto);
        if (antes < 0) {
            antes = m.ns; // reading the counter, the session settings
        } else if (r.hasMatch()) {
            const int numero = ultimo - 1 - r.captured(1).toInt();
            const qint64 ns = m.ns - anterior;
            passos.append({numero, ns});
            DefinicaoPasso d;
            if (PassosComando().contains(numero)) {
                comandos += ns;
                ++nComandos;
            } else if (CatalogoPassos::Instancia().Coluna(numero, d) && !d.Tabela.isEmpty()) {
                colunas += ns;
                ++nColunas;
                if (ns > 5000000) {
                    lentos += ns;
                    ++nLentos;
                }
            } else {
                outros += ns;
            }
        } else {
            final = m.ns - anterior; // the last queue and the display names, the session reset
        }
        anterior = m.ns;
    }
    auto ms = [](qint64 ns) { return ns / 1e6; };
    std::fprintf(stderr,
                 "[perfil] %s: %.1f ms; antes dos passos %.1f ms; %d passos de coluna %.1f ms; %d passos de comando "
                 "%.1f ms; passos vazios %.1f ms; gravação final %.1f ms; contador e primeira execução %.1f ms\n"
                 "[perfil]   dos passos de coluna, %d acima de 5 ms: %.1f ms\n",
                 caso, ms(totalNs), ms(std::max<qint64>(antes, 0)), nColunas, ms(colunas), nComandos, ms(comandos),
                 ms(outros), ms(final), ms(totalNs - anterior), nLentos, ms(lentos));
    std::sort(passos.begin(), passos.end(), [](const Passo& a, const Passo& b) { return a.ns > b.ns; });
    for (int i = 0; i < std::min<int>(PassosNoPerfil(), passos.size()); ++i) {
        DefinicaoPasso d;
        QString tipo;
        if (PassosComando().contains(passos[i].numero))
            tipo = QStringLiteral("comando");
        if (CatalogoPassos::Instancia().Coluna(passos[i].numero, d) && !d.Tabela.isEmpty())
            tipo += (tipo.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("coluna ") + d.Tabela
                + QLatin1Char('.') + d.Campo;
        std::fprintf(stderr, "[perfil]   passo %d (%s): %.1f ms\n", passos[i].numero, qPrintable(tipo),
                     ms(passos[i].ns));
    }
}

// How a case gets its pair: made empty, copied from the template with the counter at
// kPassoAnterior, or the shared one at the last step.
enum class Origem { Vazio, Anterior, NoFim };

// One upgrade per iteration on fresh connections. With aquecida, the engine has run once on them
// before the timed call, so the server's caches of the session are warm and what is left is the
// engine's own work. A run on its own pair drops it afterwards.
void Roda(benchmark::State& state, const char* caso, Origem origem, int ultimoPasso, int contadorEsperado,
          bool aquecida = false)
{
    QString erro;
    for (auto _ : state) {
        state.PauseTiming();
        QString banco;
        bool ok = true;
        switch (origem) {
        case Origem::Vazio:
            banco = NovoNome();
            ok = g_ambiente->CriaPar(banco, &erro);
            break;
        case Origem::Anterior:
            banco = NovoNome();
            ok = PreparaModelo(&erro) && g_ambiente->CopiaPar(kModelo, banco, &erro)
                && DefineContador(banco, kPassoAnterior, &erro);
            break;
        case Origem::NoFim:
            banco = kNoFim;
            ok = PreparaNoFim(&erro);
            break;
        }
        std::unique_ptr<BancoDados> motor;
        if (ok && g_ambiente->Checkpoint(&erro))
            motor = g_ambiente->AbreMotor(banco, &erro);
        if (motor && aquecida)
            ok = Atualiza(*motor, ultimoPasso, &erro);
        if (!motor || !ok) {
            state.SkipWithError(erro.toUtf8().constData());
            break;
        }
        const int caixas = g_ambiente->Caixas();

        ProgressoCronometrado progresso;
        Progresso* const progressoAnterior = g_ambiente->Contexto().progresso;
        if (PassosNoPerfil() > 0) {
            g_ambiente->Contexto().progresso = &progresso;
            progresso.Inicia();
        }

        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        ok = Atualiza(*motor, ultimoPasso, &erro);
        const double segundos = AmbienteBenchmark::SegundosDesde(inicio);
        state.PauseTiming();

        if (PassosNoPerfil() > 0) {
            ImprimePerfil(caso, progresso, progresso.Decorrido(), ultimoPasso);
            g_ambiente->Contexto().progresso = progressoAnterior;
        }

        ok = ok && Confere(*motor, caixas, contadorEsperado, &erro);
        motor.reset();
        if (ok && origem != Origem::NoFim)
            ok = g_ambiente->ApagaPar(banco, &erro);
        if (!ok) {
            // the time still helps whoever reads the failure
            erro += QStringLiteral(" (atualização: %1 ms)").arg(qRound(segundos * 1000));
            state.SkipWithError(erro.toUtf8().constData());
            break;
        }
        state.ResumeTiming();
    }
}

// 1. An empty database through the first part of the script (steps 1 to 2170).
void BM_VazioAte2170(benchmark::State& state)
{
    Roda(state, "VazioAte2170", Origem::Vazio, kPassoAnterior, kSemContador);
}

// 2. An empty database through the whole script.
void BM_VazioScriptCompleto(benchmark::State& state)
{
    Roda(state, "VazioScriptCompleto", Origem::Vazio, BancoDados::kUltimoPasso, BancoDados::kUltimoPassoCompleto);
}

// 3. A database with the whole schema whose counter an earlier build left at 2170: the first
// start of this build goes over the later steps and finds their columns in place.
void BM_Contador2170(benchmark::State& state)
{
    Roda(state, "Contador2170", Origem::Anterior, BancoDados::kUltimoPasso, BancoDados::kUltimoPassoCompleto);
}

// 4. The counter at the script's last step: one read, nothing else. Argument 1: on connections
// the engine has already used.
void BM_NoUltimoPasso(benchmark::State& state)
{
    const bool aquecida = state.range(0) != 0;
    Roda(state, aquecida ? "NoUltimoPasso/aquecida" : "NoUltimoPasso", Origem::NoFim, BancoDados::kUltimoPasso,
         BancoDados::kUltimoPasso, aquecida);
}

// The floor for case 4: the counter's own SELECT through Qt on the same kind of connection.
void BM_NoUltimoPasso_SoLeitura(benchmark::State& state)
{
    QString erro;
    const QString sql = QStringLiteral("SELECT Ultimo FROM CadPar LIMIT 1");
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DBFunc> db;
        if (PreparaNoFim(&erro))
            db = g_ambiente->AbreBanco(kNoFim, &erro);
        if (!db) {
            state.SkipWithError(erro.toUtf8().constData());
            break;
        }
        QSqlQuery q(db->VariavelADODBConnection());
        q.setForwardOnly(true);
        if (state.range(0) != 0 && !(q.exec(sql) && q.next())) {
            state.SkipWithError(q.lastError().text().toUtf8().constData());
            break;
        }
        state.ResumeTiming();
        const bool ok = q.exec(sql) && q.next();
        state.PauseTiming();
        if (!ok || q.value(0).toInt() != BancoDados::kUltimoPasso) {
            state.SkipWithError(ok ? "CadPar.Ultimo não é o último passo" : q.lastError().text().toUtf8().constData());
            break;
        }
        state.ResumeTiming();
    }
}

// The script replayed step by step as the upgrade's contract describes it, without the engine's
// catalogue of the run or its column queue: each step's statements, then AddCampoNoBanco (a
// table-existence read, a column-existence read, the column's own statement, autocommitted, and
// its display name and description) on the main or the auxiliary database, and the counter
// written at the end. The reference the engine's speed is measured against.
void ReproduzComoDescrito(BancoDados& motor)
{
    DBFunc& principal = *motor.Principal();
    DBFunc& auxiliar = *motor.Auxiliar();
    DefinicaoPasso def;
    for (int i = 1; i <= BancoDados::kUltimoPasso; ++i) {
        def.Passo = i;
        def.Limpa();
        motor.RetornaPasso(i, def);
        if (def.Tabela.isEmpty())
            continue;
        DBFunc& alvo = def.Auxiliar ? auxiliar : principal;
        alvo.AddCampoNoBanco(def.Tabela, def.Campo, def.TipoADO, def.Identidade, def.NaoNulo, def.Default,
                             def.PK_Tabela, def.PK_Campo, def.Nome, def.Descricao);
    }
    principal.RemoveAll();
    principal.Add(QStringLiteral("Ultimo"), BancoDados::kUltimoPassoCompleto);
    if (principal.RecordCount(QStringLiteral("CadPar"), QStringLiteral("1=1")) != 0)
        principal.Update(QStringLiteral("CadPar"), QStringLiteral("1=1"));
    else
        principal.Insert(QStringLiteral("CadPar"));
}

// The columns of the tables a database pair holds, with their types, so the two ways of building
// it can be compared.
QString Colunas(const QString& banco, QString* erro)
{
    QString r;
    for (const QString& nome : {banco, AmbienteBenchmark::Auxiliar(banco)}) {
        const bool aux = nome != banco;
        auto db = g_ambiente->AbreBanco(nome, erro);
        if (!db)
            return QString();
        QSqlQuery q(db->VariavelADODBConnection());
        if (!q.exec(
                QStringLiteral("SELECT c.relname || '.' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod) || "
                               "CASE WHEN a.attnotnull THEN ' not null' ELSE '' END FROM pg_attribute a "
                               "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE c.relkind = 'r' AND n.nspname = 'public' AND a.attnum > 0 AND NOT a.attisdropped "
                               "ORDER BY 1"))) {
            *erro = q.lastError().text();
            return QString();
        }
        r += aux ? QStringLiteral("[auxiliar]\n") : QStringLiteral("[principal]\n");
        while (q.next())
            r += q.value(0).toString() + QLatin1Char('\n');
    }
    return r;
}

// 5. An empty pair through the whole script twice in each repetition, by the engine and by the
// replay above, on two new pairs in turn (which goes first alternates), so both see the same
// machine. The time is the engine's; the counters give both and how many times faster the
// engine is. Both pairs must end with the same columns.
void BM_VazioMotorContraComoDescrito(benchmark::State& state)
{
    static int rodada = 0;
    QString erro;
    for (auto _ : state) {
        const bool motorPrimeiro = (rodada++ % 2) == 0;
        const QString bancos[2] = {NovoNome(), NovoNome()};
        double segundos[2] = {0, 0}; // engine, replay
        bool ok = true;
        for (int vez = 0; vez < 2 && ok; ++vez) {
            const int qual = motorPrimeiro ? vez : 1 - vez;
            ok = g_ambiente->CriaPar(bancos[qual], &erro) && g_ambiente->Checkpoint(&erro);
            std::unique_ptr<BancoDados> motor;
            if (ok)
                motor = g_ambiente->AbreMotor(bancos[qual], &erro);
            if (!motor) {
                ok = false;
                break;
            }
            const int caixas = g_ambiente->Caixas();
            const auto inicio = std::chrono::steady_clock::now();
            if (qual == 0) {
                ok = Atualiza(*motor, BancoDados::kUltimoPasso, &erro);
            } else {
                try {
                    ReproduzComoDescrito(*motor);
                } catch (...) {
                    const ErroSistema e = ErroDeExcecao(std::current_exception());
                    erro = QStringLiteral("Reprodução: %1 - %2").arg(e.Numero).arg(e.Descricao);
                    ok = false;
                }
            }
            segundos[qual] = AmbienteBenchmark::SegundosDesde(inicio);
            ok = ok && Confere(*motor, caixas, BancoDados::kUltimoPassoCompleto, &erro);
        }
        QString colunas[2];
        for (int qual = 0; qual < 2 && ok; ++qual) {
            colunas[qual] = Colunas(bancos[qual], &erro);
            ok = !colunas[qual].isEmpty();
        }
        if (ok && colunas[0] != colunas[1]) {
            erro = QStringLiteral("as colunas do motor e da reprodução diferem");
            ok = false;
        }
        for (const QString& b : bancos)
            ok = g_ambiente->ApagaPar(b, &erro) && ok;
        if (!ok) {
            state.SkipWithError(erro.toUtf8().constData());
            break;
        }
        state.SetIterationTime(segundos[0]);
        state.counters["motor_s"] = segundos[0];
        state.counters["descrito_s"] = segundos[1];
        state.counters["vezes_mais_rapido"] = segundos[1] / segundos[0];
    }
}

BENCHMARK(BM_VazioAte2170)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VazioScriptCompleto)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contador2170)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VazioMotorContraComoDescrito)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// Cheap runs: several to a repetition, each on connections of its own.
BENCHMARK(BM_NoUltimoPasso)
    ->ArgName("aquecida")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoUltimoPasso_SoLeitura)
    ->ArgName("aquecida")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(
        argc, argv, {"--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"}, g_ambiente,
        [](AmbienteBenchmark& ambiente, QString* erro) { return ambiente.IniciaServidor(erro); }, true);
}
