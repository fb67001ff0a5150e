// The backward scheduling on a generated shop: 60 workstations with a year of calendars
// (weekends, holidays, half days), 1,000 orders in programming and production plus background
// orders that only make load, trees of one to four levels, routings from templates. The batch
// screen's whole run in the plain mode, in the time mode with its clearing and through the
// server's procedure, with a trivial hook-2500 script, one order alone, the wide order, and the
// statement-by-statement reference beside; each run from the same dates, with the statements it
// sent, the peak resident growth and a hash of every sequence's (Auto, Data).
#include "bench/AmbienteBenchmark.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "formkit/script/clsScript.h"
#include "scheduling/ModuloAgruSeq.h"
#include "scheduling/RegistroScheduling.h"
#include "scheduling/tests/ReferenciaAgruSeq.h"
#include "testkit/GeradorProgramacao.h"

#include <QFile>
#include <QSqlQuery>
#include <QThread>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
GeradorProgramacao::Resultado g_gerado;
std::vector<ModuloAgruSeq::OrdemLote> g_lote;
qint32 g_larga = 0;
double g_seqLote = 0; // open sequences of open positions of the batch's orders

QVariant Valor(const QString& sql)
{
    QSqlQuery q(g_ambiente->Conexao());
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

// Resident memory in kB: the current (VmRSS) or the peak since the last reset (VmHWM).
qint64 Memoria(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith(campo))
            return linha.mid(int(qstrlen(campo))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}
void ZeraPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Transactions of the database so far (each statement outside a transaction is one).
qint64 Transacoes()
{
    g_ambiente->Sql(QStringLiteral("SELECT pg_stat_force_next_flush()"));
    QThread::msleep(50);
    g_ambiente->Sql(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
    return Valor(QStringLiteral("SELECT xact_commit + xact_rollback FROM pg_stat_database"
                                " WHERE datname = current_database()"))
        .toLongLong();
}

QString Hash()
{
    return Valor(QStringLiteral("SELECT left(md5(string_agg(auto || ':' || coalesce(to_char(data,"
                                " 'YYYY-MM-DD HH24:MI:SS'), '-'), ',' ORDER BY auto)), 12) FROM cadseq"))
        .toString();
}

void Parametros(int tempo, int sp)
{
    g_ambiente->Sql(
        QStringLiteral("UPDATE cadpartez SET agruseqportempo = %1, usarreproseqsp = %2").arg(tempo).arg(sp));
    EsqueceParametros();
}

void Restaura()
{
    g_ambiente->Sql(QStringLiteral("UPDATE cadseq s SET data = b.data FROM tb_copia_seq b WHERE b.auto = s.auto"
                                   " AND s.data IS DISTINCT FROM b.data"));
    g_ambiente->Sql(
        QStringLiteral("UPDATE cados o SET datainiciominimo = b.datainiciominimo FROM tb_copia_os b"
                       " WHERE b.nrserv = o.nrserv AND o.datainiciominimo IS DISTINCT FROM b.datainiciominimo"));
    g_ambiente->Sql(QStringLiteral("VACUUM ANALYZE cadseq, cados"));
}

bool Prepara(AmbienteBenchmark& a, QString* erro)
{
    RegistraScheduling(a.Contexto());
    if (!a.PreparaBancoAtualizado(QStringLiteral("bench_programacao"), erro))
        return false;
    bool ok = true;
    GeradorProgramacao::Opcoes o;
    o.semente = 2026;
    o.postos = 60;
    o.ordens = 1115; // about 1,000 of them in programming or production
    o.ordensFundo = 2000;
    o.diasCalendario = 365;
    o.ordemLarga = true;
    g_gerado = GeradorProgramacao::Gera(o, [&](const QString& sql, const QVariantList& valores) {
        if (ok && !a.Db().ExecutaInstrucao(sql, valores, false)) {
            ok = false;
            *erro = sql;
        }
    });
    for (const auto& [nr, entrega] : g_gerado.lote)
        g_lote.push_back({nr, entrega.startOfDay()});
    g_larga = g_gerado.todas.back();
    if (!ok)
        return false;
    QStringList numeros;
    for (const auto& o : g_lote)
        numeros << QString::number(o.NrServ);
    g_seqLote = Valor(QStringLiteral("SELECT count(*) FROM cadseq s JOIN cadpos p ON p.auto = s.posicao"
                                     " WHERE s.concluido = 0 AND p.concluido = 0 AND p.nrserv IN (%1)")
                          .arg(numeros.join(QLatin1Char(','))))
                    .toDouble();
    // every run reads the same today
    a.Sql(QStringLiteral("SELECT set_config('tornavo.agora', '2026-03-02 10:00:00', false)"));
    a.Sql(QStringLiteral("INSERT INTO cadpartez (diasleadtimett) SELECT 3 WHERE NOT EXISTS (SELECT 1 FROM cadpartez)"));
    a.Sql(QStringLiteral("UPDATE cadpartez SET diasleadtimett = 3, reprogramarsequenciadiasinicio = 5"));
    return a.Sql(QStringLiteral("CREATE TABLE tb_copia_seq AS SELECT auto, data FROM cadseq"), erro)
        && a.Sql(QStringLiteral("CREATE TABLE tb_copia_os AS SELECT nrserv, datainiciominimo FROM cados"), erro)
        && a.Sql(QStringLiteral("VACUUM ANALYZE"), erro);
}

// Range 0: 0 plain, 1 time mode with the clearing, 2 the server's procedure, 3 the reference
// (plain), 4 one order alone (plain), 5 the wide order alone, 6 plain with a trivial script in
// hook 2500 (run once per order).
void BM_Reprogramacao(benchmark::State& state)
{
    const int caso = int(state.range(0));
    Parametros(caso == 1 ? 1 : 0, caso == 2 ? 1 : 0);
    std::vector<ModuloAgruSeq::OrdemLote> ordens = g_lote;
    if (caso == 4)
        ordens = {g_lote[g_lote.size() / 2]};
    else if (caso == 5)
        ordens = {{g_larga, QDate(2026, 6, 30).startOfDay()}};
    clsScript gancho(&g_ambiente->Contexto());
    if (caso == 6)
        gancho.SalvaScript(2500, QStringLiteral("Dim n\nn = Col(1)"));
    qint64 instrucoes = 0, picoKb = 0;
    QString hash;
    for (auto _ : state) {
        Restaura();
        const qint64 antes = Transacoes();
        const qint64 rss = Memoria("VmRSS:");
        ZeraPico();
        const auto inicio = std::chrono::steady_clock::now();
        if (caso == 1)
            g_ambiente->Db().ExecutaInstrucao(
                QStringLiteral("UPDATE cadseq SET data = getdate()::date FROM cados WHERE cadseq.nrserv = cados.nrserv"
                               " AND cados.situacao IN (0, 1) AND cadseq.concluido = 0"));
        if (caso == 3) {
            ReferenciaAgruSeq referencia(g_ambiente->Db());
            for (const auto& o : ordens)
                referencia.ReprogramaSequenciasOS(o.NrServ, o.DtEntr, true);
        } else {
            ModuloAgruSeq(g_ambiente->Contexto()).ReprogramaLote(ordens, true);
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
        picoKb = std::max(picoKb, Memoria("VmHWM:") - rss);
        instrucoes = Transacoes() - antes - 2; // the two reads of the counter itself
        hash = Hash();
    }
    if (caso == 6) {
        gancho.SalvaScript(2500, QString());
        gancho.DeletaScript(2500);
    }
    state.counters["ordens"] = double(ordens.size());
    state.counters["instrucoes"] = double(instrucoes);
    state.counters["pico_mb"] = double(picoKb) / 1024.0;
    state.counters["seq_lote"] = g_seqLote;
    state.SetLabel(hash.toStdString());
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("a run showed a box");
}
BENCHMARK(BM_Reprogramacao)
    ->DenseRange(0, 2)
    ->Arg(4)
    ->Arg(5)
    ->Arg(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_Reprogramacao)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(
        argc, argv, {"--benchmark_repetitions=1"}, g_ambiente,
        [](AmbienteBenchmark& a, QString* erro) { return Prepara(a, erro); }, true);
}
