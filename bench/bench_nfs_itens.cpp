// The invoice-line view NFs_Itens as the order-item information window reads it: the lines of
// one product, situation "Normal" and counted in the turnover, newest first. Generated data:
// 50,000 issued invoices with 200,000 lines over 1,000 products (200 lines each), one electronic
// record each, one in 47 cancelled and one in 101 a reversal of the one before; 5,000 return receipts of two lines.
// Measured with the key entries 905 to 907 in place and dropped.
#include "bench/AmbienteBenchmark.h"
#include "commercial/RegistroCommercial.h"
#include "core/dados/DBFunc.h"
#include "dbmaint/CatalogoProprio.h"

#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_nfs_itens");
// 200 issued lines and 10 receipt lines.
const QString kProduto = QStringLiteral("B0074");
// The indexes of the program's own catalogue that the window's query needs.
bool IndiceDaConsulta(const PassoProprio& p)
{
    return !p.Coluna && (p.Tabela == QLatin1String("CadNotDad") || p.Tabela == QLatin1String("CadNotNFe"));
}

// The window's statement, the product code bound.
const char* const kConsulta =
    "select nrnotaf as Nota, Serie, Data, CodCliFor as \"Cod.\", Cliente_Fornecedor as \"Cliente/Fornecedor\", "
    "quantida as Qtd, prunit as VlrUnit, vlrdescto as VlrDesc, totitem as Total from NFs_Itens "
    "Where situacao = 'Normal' and Somafat = 'S' and codpro = ? order by Data desc, nrnotaf desc";

// The access key of invoice n: 44 digits, number and series where the view reads them.
QString Chave(const char* numero)
{
    return QStringLiteral(
               "'3524011234567800019955' || '001' || lpad((%1)::text, 9, '0') || '1' || lpad((%1)::text, 9, '0')")
        .arg(QLatin1String(numero));
}

bool Prepara(AmbienteBenchmark& ambiente, QString* erro)
{
    RegistraCommercial(ambiente.Contexto());
    if (!ambiente.PreparaBancoAtualizado(kBanco, erro))
        return false;
    // clang-format off
    const QString dados[] = {
        QStringLiteral("INSERT INTO cademp (codigo, empfan) VALUES (1, 'Matriz') ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO cadnatope (natureza, somafat, devolucao) VALUES (5102, 1, 0), (1202, 1, 1) ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO cadven (codigo, descricao) SELECT g, 'VEN' || g FROM generate_series(1, 20) g ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO cadcli (codicli, nomecli, fisjur) SELECT g, 'CLI' || g, 1 FROM generate_series(1, 500) g ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO cadfor (codigo, descricao) SELECT g, 'FOR' || g FROM generate_series(1, 10) g ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO cadpro (codigo, descricao, precus) SELECT 'B' || lpad(g::text, 4, '0'), 'Produto ' || g, 10 "
                       "FROM generate_series(1, 1000) g"),
        // one in 47 cancelled; one in 101 reverses the invoice before it
        QStringLiteral("INSERT INTO cadnotdad (auto, nrnotaf, serie, tiponf, clifo, codcli, idempresa, dataemis, cancelada, "
                       "totnfis, totfat, vendedor, codnat, nfeestorno, chaveacessoref) "
                       "SELECT g, g, '1', 'S', 'C', 1 + g % 500, 1, date '2020-01-01' + g / 40, (g % 47 = 5)::int, 100, 100, "
                       "1 + g % 20, 5102, (g % 101 = 0)::int, CASE WHEN g % 101 = 0 THEN %1 END "
                       "FROM generate_series(1, 50000) g")
            .arg(Chave("g - 1")),
        QStringLiteral("INSERT INTO cadnotnfe (autonotdad, chaveacesso, statusinterno, codret) "
                       "SELECT g, %1, 1, 100 FROM generate_series(1, 50000) g")
            .arg(Chave("g")),
        QStringLiteral("INSERT INTO cadnotitem (autocadnotdad, codpro, quantida, prunit, vlrdescto, cfop, tiponf) "
                       "SELECT 1 + (g - 1) / 4, 'B' || lpad((1 + g % 1000)::text, 4, '0'), 1 + g % 9, 2.5 + g % 13, 0, "
                       "'5102', 'S' FROM generate_series(1, 200000) g"),
        QStringLiteral("INSERT INTO cadnfe (auto, nrnfe, serie, codforn, idempresa, natopera, dtnfe, dtentr, vlrtotal, frete, "
                       "seguro, outradesadic, totalmercad) "
                       "SELECT g, g, '1', 1 + g % 10, 1, 1202, date '2020-01-01' + g / 4, date '2020-01-02' + g / 4, 20, "
                       "3, 0, 0, 20 FROM generate_series(1, 5000) g"),
        QStringLiteral("INSERT INTO cadnfei (autocadnfe, codpro, quantida, precuno, cfopitem, nrdev, seriedev) "
                       "SELECT 1 + (g - 1) / 2, 'B' || lpad((1 + g % 1000)::text, 4, '0'), 1, 5, 1202, g * 5, '1' "
                       "FROM generate_series(1, 10000) g"),
        QStringLiteral("VACUUM ANALYZE"),
    };
    // clang-format on
    return ambiente.Sql(dados, erro);
}

// Takes those indexes away or puts them back, under the names the catalogue gives them.
bool DefineIndices(bool presentes)
{
    for (const PassoProprio& p : CatalogoProprio::Instancia().Passos()) {
        if (!IndiceDaConsulta(p))
            continue;
        if (presentes) {
            if (!g_ambiente->Db().CriaIndice(p.Tabela, p.Colunas))
                return false;
        } else {
            g_ambiente->Db().DeletaIndice(p.Tabela, p.Colunas);
        }
    }
    QString erro;
    return g_ambiente->Sql(QStringLiteral("ANALYZE cadnotdad, cadnotnfe"), &erro);
}

// The plan must filter both branches of the union by the product, not the view's whole output.
bool PlanoFiltraAsDuasPartes(QString* erro)
{
    // the server does not prepare an EXPLAIN: the statement is prepared by name, its parameter's
    // type left to the server as the driver leaves it, and explained with the bench's product code
    const QString preparada = QString::fromLatin1(kConsulta).replace('?', QLatin1String("$1"));
    if (!g_ambiente->Sql(QStringLiteral("PREPARE itens_nf_plano AS ") + preparada, erro))
        return false;
    QSqlQuery q(g_ambiente->Db().VariavelADODBConnection());
    const bool lido = q.exec(
        QStringLiteral("EXPLAIN EXECUTE itens_nf_plano(%1)").arg(g_ambiente->Db().LiteralTexto(kProduto)));
    const QString falha = q.lastError().text();
    if (!g_ambiente->Sql(QStringLiteral("DEALLOCATE itens_nf_plano"), erro))
        return false;
    if (!lido) {
        *erro = falha;
        return false;
    }
    QStringList plano;
    while (q.next())
        plano << q.value(0).toString();
    const QString texto = plano.join('\n');
    bool itens = false, recebimentos = false;
    QString tabela;
    for (const QString& linha : plano) {
        if (linha.contains(QLatin1String(" on cadnotitem")))
            tabela = QStringLiteral("cadnotitem");
        else if (linha.contains(QLatin1String(" on cadnfei l")))
            tabela = QStringLiteral("cadnfei");
        else if (linha.contains(QLatin1String(" on ")))
            tabela.clear();
        if (linha.contains(QLatin1String("codpro"))
            && (linha.contains(kProduto) || linha.contains(QLatin1String("$1")))) {
            itens |= tabela == QLatin1String("cadnotitem");
            recebimentos |= tabela == QLatin1String("cadnfei");
        }
    }
    if (!itens || !recebimentos) {
        *erro = QStringLiteral("O filtro do produto não chega às duas partes da união:\n") + texto;
        return false;
    }
    return true;
}

void BM_ItensNFDoProduto(benchmark::State& state)
{
    const bool indices = state.range(0) != 0;
    QString erro;
    if (!DefineIndices(indices) || !PlanoFiltraAsDuasPartes(&erro)) {
        state.SkipWithError(qPrintable(erro.isEmpty() ? QStringLiteral("índices") : erro));
        return;
    }
    QSqlQuery q(g_ambiente->Db().VariavelADODBConnection());
    q.setForwardOnly(true);
    if (!q.prepare(QString::fromLatin1(kConsulta))) {
        state.SkipWithError(qPrintable(q.lastError().text()));
        return;
    }
    for (auto _ : state) {
        q.addBindValue(kProduto);
        const auto inicio = std::chrono::steady_clock::now();
        int linhas = 0;
        const bool ok = q.exec();
        while (ok && q.next())
            ++linhas;
        const auto fim = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
        // 200 issued lines less the cancelled and reversed ones, 10 receipt lines
        if (!ok || linhas < 10) {
            state.SkipWithError(
                qPrintable(QStringLiteral("consulta falhou (%1 linhas): ").arg(linhas) + q.lastError().text()));
            break;
        }
        state.counters["linhas"] = linhas;
    }
    state.SetLabel(indices ? "com as chaves 905 a 907" : "sem as chaves 905 a 907");
}
BENCHMARK(BM_ItensNFDoProduto)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, Prepara);
}
