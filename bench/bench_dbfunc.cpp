// The data-access object against the same work done through raw Qt SQL on the same connection.
// Each pair runs side by side; the wall time is the one to compare (the server's share of the work
// is not in this process's CPU time), the CPU time shows what the client itself spends.
#include "bench/AmbienteBenchmark.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QVector>

#include <benchmark/benchmark.h>

namespace {

// Times five database jobs in pairs, one side through DBFunc and the other through plain
// QSqlQuery, plus one case that works purely on a Recordset in memory. Both sides of a pair take
// their filters, column names and row values from the same helpers, so they ask the server for the
// same work. Each database case checks its result and turns a wrong one into a skipped benchmark,
// so a failing call can't pass for a fast one. The cases dereference this pointer without a check
// and therefore need main, which hands it to ExecutaPrograma, to have run first. The insert cases
// share one table and empty it before each round.
AmbienteBenchmark* g_ambiente = nullptr;

// Rows per insert round; it is also the row count expected in the table afterwards and the factor
// that turns rounds into items per second.
constexpr int kInsercoes = 10000;
const QString kCampoSeek = QStringLiteral("NomeCli");
const QString kConsultaRecordset = QStringLiteral("SELECT Auto, NomeCli, Qtd, Valor, Ativo, Cadastro FROM ")
    + QLatin1String(AmbienteBenchmark::kTabelaLeitura);
// The order matters: BM_Insert_Qt binds its five values by position, so a column moved here must
// move there too.
const QString kColunasInsercao = QStringLiteral("NomeCli,Qtd,Valor,Ativo,Cadastro");

QString TabelaLeitura()
{
    return QLatin1String(AmbienteBenchmark::kTabelaLeitura);
}
QString TabelaInsercao()
{
    return QLatin1String(AmbienteBenchmark::kTabelaInsercao);
}

// Keys walk the whole table so no case reads one row over and over.
qint64 Chave(qint64 i)
{
    // Maps a counter from 0 upwards to keys 1 to kLinhas: 0 gives 1, kLinhas - 1 gives kLinhas,
    // and kLinhas starts again at 1.
    return i % AmbienteBenchmark::kLinhas + 1;
}

QString FiltroSeek(qint64 i)
{
    return QStringLiteral("Auto = ") + QString::number(Chave(i));
}

// 50 rows by the primary key: the server's part stays small, so the client's part shows.
QString FiltroContagem(qint64 i)
{
    // Each step moves on by 100 keys: i = 0 covers 1 to 100 and i = 3 covers 301 to 400. A block
    // that would run past the last key falls back to 1, because a shorter block would hold fewer
    // active rows and miss the expected count.
    const qint64 inicio = Chave(i * 100) > AmbienteBenchmark::kLinhas - 99 ? 1 : Chave(i * 100);
    return QStringLiteral("Auto BETWEEN ") + QString::number(inicio) + QStringLiteral(" AND ")
        + QString::number(inicio + 99) + QStringLiteral(" AND Ativo = 1");
}
// Half of the 100 keys in a block, so the figure depends on every block in the reading table
// having 50 rows with Ativo = 1. Changing the block width or that table's data means changing this
// too.
constexpr qint64 kContagemEsperada = 50;

// Built once and returned by reference, so the timed insert loops pay only for addSecs. Row i is
// dated i seconds later: the last one, 9999, falls at 10:46:39.
const QDateTime& DataBase()
{
    static const QDateTime d(QDate(2026, 1, 1), QTime(8, 0));
    return d;
}

// A box from the data-access object means one of its calls failed.
bool MostrouCaixa(benchmark::State& state, int caixasAntes)
{
    if (g_ambiente->Caixas() == caixasAntes)
        return false;
    // The message goes into the benchmark's own result; the true returned below tells the caller
    // to leave before it judges a value that came from a failed call.
    state.SkipWithError("DBFunc mostrou uma mensagem de erro (ver stderr)");
    return true;
}

void Erro(benchmark::State& state, const QString& texto)
{
    // The temporary UTF-8 buffer lives until the call ends, which is enough because the library
    // keeps its own copy of the message.
    state.SkipWithError(texto.toUtf8().constData());
}

void EsvaziaTabelaInsercao(benchmark::State& state)
{
    QSqlQuery q(g_ambiente->Conexao());
    // Restarting the identity as well gives every round the same generated keys, not just an empty
    // table.
    if (!q.exec(QStringLiteral("TRUNCATE ") + TabelaInsercao() + QStringLiteral(" RESTART IDENTITY")))
        Erro(state, q.lastError().text());
}

qint64 LinhasInseridas()
{
    QSqlQuery q(g_ambiente->Conexao());
    // A count that can't be read becomes -1, which never equals kInsercoes, so callers report it
    // as a mismatch without a separate error path.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + TabelaInsercao()) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// ---------------------------------------------------------------- 1. one value by key

void BM_DBSeek_DBFunc(benchmark::State& state)
{
    DBFunc& db = g_ambiente->Db();
    const QString tabela = TabelaLeitura();
    // The count of boxes is cumulative over the whole run, so only its growth since this point
    // belongs to this case.
    const int caixas = g_ambiente->Caixas();
    qint64 i = 0;
    QVariant v;
    for (auto _ : state) {
        v = db.DBSeek(tabela, kCampoSeek, FiltroSeek(i));
        benchmark::DoNotOptimize(v);
        ++i;
    }
    if (MostrouCaixa(state, caixas))
        return;
    // Checks the last value only, outside the timed loop. The counter has already moved on, hence
    // i - 1: after three rounds i is 3, the last key read was Chave(2) = 3 and the text must be
    // "Cliente 3".
    if (v.toString() != QStringLiteral("Cliente %1").arg(Chave(i - 1)))
        Erro(state, QStringLiteral("DBSeek devolveu %1").arg(v.toString()));
    state.SetItemsProcessed(state.iterations());
}

void BM_DBSeek_Qt(benchmark::State& state)
{
    QSqlQuery q(g_ambiente->Conexao());
    // Has to be set before exec; it spares Qt from keeping rows for backward moves, which would
    // add client work that this baseline doesn't need.
    q.setForwardOnly(true);
    const QString tabela = TabelaLeitura();
    qint64 i = 0;
    QVariant v;
    for (auto _ : state) {
        // The text DBSeek builds.
        const QString sql = QStringLiteral("SELECT ") + kCampoSeek + QStringLiteral(" FROM ") + tabela
            + QStringLiteral(" WHERE ") + FiltroSeek(i) + QStringLiteral(" LIMIT 1");
        if (!q.exec(sql) || !q.next()) {
            Erro(state, q.lastError().text());
            return;
        }
        v = q.value(0);
        benchmark::DoNotOptimize(v);
        ++i;
    }
    if (v.toString() != QStringLiteral("Cliente %1").arg(Chave(i - 1)))
        Erro(state, QStringLiteral("SELECT devolveu %1").arg(v.toString()));
    state.SetItemsProcessed(state.iterations());
}

// ---------------------------------------------------------------- 2. count with a filter

void BM_RecordCount_DBFunc(benchmark::State& state)
{
    DBFunc& db = g_ambiente->Db();
    const QString tabela = TabelaLeitura();
    const int caixas = g_ambiente->Caixas();
    qint64 i = 0;
    qint32 n = 0;
    for (auto _ : state) {
        n = db.RecordCount(tabela, FiltroContagem(i));
        benchmark::DoNotOptimize(n);
        ++i;
    }
    if (MostrouCaixa(state, caixas))
        return;
    if (n != kContagemEsperada)
        Erro(state, QStringLiteral("RecordCount devolveu %1").arg(n));
    state.SetItemsProcessed(state.iterations());
}

void BM_RecordCount_Qt(benchmark::State& state)
{
    QSqlQuery q(g_ambiente->Conexao());
    q.setForwardOnly(true);
    const QString tabela = TabelaLeitura();
    qint64 i = 0;
    qint32 n = 0;
    for (auto _ : state) {
        const QString sql = QStringLiteral("SELECT COUNT(*) AS QtdCount FROM ") + tabela + QStringLiteral(" WHERE ")
            + FiltroContagem(i);
        if (!q.exec(sql) || !q.next()) {
            Erro(state, q.lastError().text());
            return;
        }
        // COUNT(*) arrives as a 64-bit number and is narrowed to the type the DBFunc case holds
        // its count in.
        n = static_cast<qint32>(q.value(0).toLongLong());
        benchmark::DoNotOptimize(n);
        ++i;
    }
    if (n != kContagemEsperada)
        Erro(state, QStringLiteral("COUNT(*) devolveu %1").arg(n));
    state.SetItemsProcessed(state.iterations());
}

// ---------------------------------------------------------------- 3. 10,000 inserts in one transaction

void BM_Insert_DBFunc(benchmark::State& state)
{
    DBFunc& db = g_ambiente->Db();
    const QString tabela = TabelaInsercao();
    const int caixas = g_ambiente->Caixas();
    const QString nomeCli = QStringLiteral("NomeCli"), qtd = QStringLiteral("Qtd"), valor = QStringLiteral("Valor"),
                  ativo = QStringLiteral("Ativo"), cadastro = QStringLiteral("Cadastro");
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied with the clock stopped and before the transaction opens, so neither the time nor
        // the commit being measured includes the truncation.
        EsvaziaTabelaInsercao(state);
        state.ResumeTiming();
        db.BenginTrans();
        for (int i = 0; i < kInsercoes; ++i) {
            db.Add(nomeCli, QStringLiteral("Cliente %1").arg(i));
            db.Add(qtd, i * 0.5);
            db.Add(valor, i * 1.25);
            db.Add(ativo, i % 2);
            db.Add(cadastro, DataBase().addSecs(i));
            // The Add calls above gather the values of one row and Insert writes them. A result
            // that converts to 0, a null one included, counts as failure: the open transaction is
            // rolled back before leaving, so the next case doesn't start inside it.
            if (db.Insert(tabela).toInt() == 0) {
                db.RollBackTrans();
                Erro(state, QStringLiteral("Insert falhou na linha %1").arg(i));
                return;
            }
        }
        db.CommitTrans();
    }
    if (MostrouCaixa(state, caixas))
        return;
    // Every round starts from an empty table, so the count is that of the last round alone,
    // however many rounds ran.
    if (LinhasInseridas() != kInsercoes)
        Erro(state, QStringLiteral("%1 linhas na tabela").arg(LinhasInseridas()));
    state.SetItemsProcessed(state.iterations() * kInsercoes);
}

void BM_Insert_Qt(benchmark::State& state)
{
    QSqlDatabase conexao = g_ambiente->Conexao();
    const QString sql = QStringLiteral("INSERT INTO ") + TabelaInsercao() + QStringLiteral(" (") + kColunasInsercao
        + QStringLiteral(") VALUES (?,?,?,?,?)");
    for (auto _ : state) {
        state.PauseTiming();
        EsvaziaTabelaInsercao(state);
        state.ResumeTiming();
        if (!conexao.transaction()) {
            Erro(state, conexao.lastError().text());
            return;
        }
        // Created and prepared inside the round, so the cost of one prepare is spread over its
        // 10,000 rows.
        QSqlQuery q(conexao);
        if (!q.prepare(sql)) {
            Erro(state, q.lastError().text());
            conexao.rollback();
            return;
        }
        for (int i = 0; i < kInsercoes; ++i) {
            // Positions follow kColunasInsercao. Executing the query restarts the positional
            // count, so the next row binds from the first placeholder again without any clearing.
            q.addBindValue(QStringLiteral("Cliente %1").arg(i));
            q.addBindValue(i * 0.5);
            q.addBindValue(i * 1.25);
            q.addBindValue(i % 2);
            q.addBindValue(DataBase().addSecs(i));
            if (!q.exec()) {
                Erro(state, q.lastError().text());
                conexao.rollback();
                return;
            }
        }
        q.finish();
        if (!conexao.commit()) {
            Erro(state, conexao.lastError().text());
            return;
        }
    }
    if (LinhasInseridas() != kInsercoes)
        Erro(state, QStringLiteral("%1 linhas na tabela").arg(LinhasInseridas()));
    state.SetItemsProcessed(state.iterations() * kInsercoes);
}

// ---------------------------------------------------------------- 4. 100,000 rows into memory

void BM_CarregaRecordset_DBFunc(benchmark::State& state)
{
    DBFunc& db = g_ambiente->Db();
    const int caixas = g_ambiente->Caixas();
    for (auto _ : state) {
        // The pointer belongs to the round, so releasing the previous rows is timed along with
        // loading them; the Qt case does the same with its vectors.
        RecordsetPtr rs = db.CarregaRecordset(kConsultaRecordset);
        if (!rs || rs->RecordCount() != AmbienteBenchmark::kLinhas) {
            // A null recordset is reported as -1 lines, which keeps it apart from a query that
            // returned no rows.
            Erro(state, QStringLiteral("CarregaRecordset devolveu %1 linhas").arg(rs ? rs->RecordCount() : -1));
            return;
        }
        benchmark::DoNotOptimize(rs.get());
    }
    if (MostrouCaixa(state, caixas))
        return;
    state.SetItemsProcessed(state.iterations() * AmbienteBenchmark::kLinhas);
}

void BM_CarregaRecordset_Qt(benchmark::State& state)
{
    QSqlDatabase conexao = g_ambiente->Conexao();
    for (auto _ : state) {
        QSqlQuery q(conexao);
        q.setForwardOnly(true);
        if (!q.exec(kConsultaRecordset)) {
            Erro(state, q.lastError().text());
            return;
        }
        // Read once per query, not per row, since record() builds a description of all the
        // columns.
        const int n = q.record().count();
        QVector<QVector<QVariant>> linhas;
        while (q.next()) {
            QVector<QVariant> linha(n);
            for (int c = 0; c < n; ++c)
                linha[c] = q.value(c);
            // Moved, not copied; linha is rebuilt at the top of the loop, so its emptied state is
            // never read.
            linhas.append(std::move(linha));
        }
        if (linhas.size() != AmbienteBenchmark::kLinhas) {
            Erro(state, QStringLiteral("SELECT devolveu %1 linhas").arg(linhas.size()));
            return;
        }
        benchmark::DoNotOptimize(linhas.data());
    }
    state.SetItemsProcessed(state.iterations() * AmbienteBenchmark::kLinhas);
}

// Wall time decides the number of iterations: most of each case is spent in the server.
// Sorting, filtering and a backward find over 100,000 rows held in memory.
void BM_Recordset_Ordena100Mil(benchmark::State& state)
{
    constexpr int n = 100000;
    QVector<Recordset::Campo> campos;
    for (const char* nome : {"Codigo", "Nome", "Valor"})
        campos.append({QString::fromUtf8(nome), 202, 50, 0, 0});
    const QStringList prefixos = {"Éder", "ana", "Ávila", "bruno", "Zé", "carla", "Çedilha"};
    QVector<QVector<QVariant>> linhas;
    linhas.reserve(n);
    // A fixed seed and unsigned arithmetic, which wraps at 32 bits by definition, give the same
    // rows in every run, so timings can be compared.
    quint32 semente = 42;
    for (int i = 0; i < n; ++i) {
        semente = semente * 1664525u + 1013904223u;
        // Name and value come from the same number. The first step gives 1083814273: remainder 3
        // by 7 picks "bruno", remainder 273 by 1000 completes "bruno273", and remainder 4273 by
        // 5000 becomes 427.3. Values thus run from 0 to 499.9 in tenths, and the accented and
        // mixed-case prefixes make the sort compare more than plain ASCII.
        linhas.append(
            QVector<QVariant>{i, QString(prefixos[int(semente % prefixos.size())] + QString::number(semente % 1000)),
                              double(semente % 5000) / 10});
    }
    for (auto _ : state) {
        // A new recordset each round, so sorting and filtering never find the previous round's
        // work already done; building it is part of the time.
        Recordset rs(campos, linhas);
        rs.SetSort("Nome DESC, Valor");
        // Keeps names from one prefix in seven, plus the five highest of the 5,000 possible
        // values, so the search below runs over a reduced set.
        rs.SetFilter("Nome LIKE 'ana*' OR Valor >= 499.5");
        // The backward search starts from the current row, so the cursor must first stand at the
        // end for it to have rows to cross.
        rs.MoveLast();
        rs.Find("Valor = 499.9", 0, Recordset::adSearchBackward);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_Recordset_Ordena100Mil)->UseRealTime()->Unit(benchmark::kMillisecond);
// Single-statement cases report in microseconds and the bulk ones in milliseconds; both sides of a
// pair need the same unit to be read side by side.
BENCHMARK(BM_DBSeek_DBFunc)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DBSeek_Qt)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordCount_DBFunc)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordCount_Qt)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Insert_DBFunc)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert_Qt)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarregaRecordset_DBFunc)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarregaRecordset_Qt)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Repeated rounds, interleaved at random so a change in the machine's load falls on both sides
    // of each pair.
    return AmbienteBenchmark::ExecutaPrograma(
        argc, argv,
        {"--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
         "--benchmark_enable_random_interleaving=true"},
        g_ambiente, [](AmbienteBenchmark& ambiente, QString* erro) { return ambiente.Prepara(erro); }, true);
}
