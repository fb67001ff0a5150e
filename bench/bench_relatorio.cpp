// The report engine on a 10,000-row grouped report: the whole report to a PDF file, and what a
// preview needs before its first page shows (the query, the order of the sections, the first page
// laid out and painted at 100 %).
#include "AmbienteBenchmark.h"
#include "core/dados/DBFunc.h"
#include "formkit/relatorios/ModeloRelatorio.h"
#include "formkit/relatorios/MotorRelatorio.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Measures the report engine on generated customers and orders, once through to a finished PDF and
// once up to the first painted page. Prepara creates and fills the two tables and checks that the
// report text parses, and Modelo() then supplies the parsed report to both cases. In either case
// an iteration builds a new report object, whose Prepara must succeed before it is exported or
// asked for a page. Wall time is reported, because the database's share of the work runs in
// another process.
AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_relatorio");

// The table and field names must match those created in Prepara. The Detalhe condition hides no
// row with this data, as valor is g % 997 * 1.25 and so runs from 0 to 1,245.
const char* kModelo = R"(modelo-relatorio 2
titulo "Pedidos por cliente"
pagina A4 retrato 10 10 10 10
tabela BenchPed
junta esquerda BenchCli BenchCli.Codigo = BenchPed.Cliente
ordem BenchPed.Numero
grupo 1 BenchCli.Nome
secao CabecalhoRelatorio altura 10
  texto 0 0 190 8 "Pedidos por cliente" tamanho 14 negrito
fim
secao CabecalhoPagina altura 6
  texto 0 0 30 5 "Número" negrito
  texto 35 0 60 5 "Descrição" negrito
  texto 100 0 30 5 "Data" negrito
  texto 150 0 40 5 "Valor" alinha direita negrito
fim
secao CabecalhoGrupo1 altura 6
  campo 0 0 100 5 BenchCli.Nome negrito
fim
secao Detalhe altura 5 suprime {BenchPed.Valor} < 0
  campo 0 0 30 5 BenchPed.Numero formato "0"
  campo 35 0 60 5 BenchPed.Descricao
  campo 100 0 30 5 BenchPed.Data formato "dd/mm/yyyy"
  campo 150 0 40 5 BenchPed.Valor formato "#,##0.00"
fim
secao RodapeGrupo1 altura 6
  texto 60 0 40 5 "Total do cliente"
  contagem 110 0 20 5 BenchPed.Numero grupo 1
  soma 150 0 40 5 BenchPed.Valor grupo 1 formato "#,##0.00"
fim
secao RodapeRelatorio altura 8
  texto 60 0 40 5 "Total geral"
  soma 150 0 40 5 BenchPed.Valor formato "#,##0.00"
fim
secao RodapePagina altura 6
  texto 0 0 20 5 "Página"
  numeropagina 20 0 10 5
fim
)";

// Parsed on the first call and kept for the life of the program; callers share one object by
// reference, so a change made through it would reach later iterations. It takes the model without
// looking at Ok, relying on the check in Prepara.
ModeloRelatorio::Modelo& Modelo()
{
    static ModeloRelatorio::Modelo m = ModeloRelatorio::Le(QString::fromUtf8(kModelo), QStringLiteral("bench")).Modelo;
    return m;
}

bool Prepara(AmbienteBenchmark& ambiente, QString* erro)
{
    if (!ambiente.PreparaBanco(kBanco, erro))
        return false;
    // Customer 1 + g % 50 stays within 1 to 50, so every order finds its customer and each group
    // has 10,000 / 50 = 200 rows. lpad makes the names sort as the numbers do: 'Cliente 002' comes
    // before 'Cliente 010'.
    const QString sqls[] = {
        QStringLiteral("CREATE TABLE benchcli (codigo integer PRIMARY KEY, nome citext)"),
        QStringLiteral("CREATE TABLE benchped (numero integer PRIMARY KEY, cliente integer, descricao varchar(60), "
                       "data timestamp(3), valor numeric(19,4))"),
        QStringLiteral(
            "INSERT INTO benchcli SELECT g, 'Cliente ' || lpad(g::text, 3, '0') FROM generate_series(1, 50) g"),
        QStringLiteral("INSERT INTO benchped SELECT g, 1 + g % 50, 'Pedido de peças número ' || g, "
                       "timestamp '2026-01-01' + (g % 365) * interval '1 day', (g % 997) * 1.25 "
                       "FROM generate_series(1, 10000) g"),
        QStringLiteral("ANALYZE benchcli"),
        QStringLiteral("ANALYZE benchped"),
    };
    if (!ambiente.Sql(sqls, erro))
        return false;
    // A mistake in the report text stops the program here with a message, before any case measures
    // a broken model.
    if (ModeloRelatorio::Le(QString::fromUtf8(kModelo), QStringLiteral("bench")).Ok == false) {
        *erro = QStringLiteral("Modelo inválido");
        return false;
    }
    return true;
}

void BM_Relatorio_PdfAgrupado10Mil(benchmark::State& state)
{
    // The directory and the PDF in it are deleted when this object goes out of scope, so the file
    // size has to be read before the function ends.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("r.pdf"));
    int paginas = 0;
    for (auto _ : state) {
        auto rel = MotorRelatorio::Relatorio::DeModelo(Modelo(), QStringLiteral("bench"), QString());
        MotorRelatorio::Falha f;
        // The || skips the export when the query step fails, so f holds the message of the step
        // that failed.
        if (!rel->Prepara(g_ambiente->Db(), {}, &f) || !MotorRelatorio::ExportaPdf(*rel, arquivo, &f)) {
            state.SkipWithError(f.Mensagem.toStdString().c_str());
            return;
        }
        // Despite its name, the variable holds the value of Linhas(), reported below as linhas.
        paginas = rel->Linhas();
    }
    state.counters["linhas"] = paginas;
    state.counters["kB"] = QFileInfo(arquivo).size() / 1024.0;
}
BENCHMARK(BM_Relatorio_PdfAgrupado10Mil)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);

void BM_Relatorio_PrimeiraPaginaPreview(benchmark::State& state)
{
    for (auto _ : state) {
        auto rel = MotorRelatorio::Relatorio::DeModelo(Modelo(), QStringLiteral("bench"), QString());
        MotorRelatorio::Falha f;
        MotorRelatorio::Pagina p;
        if (!rel->Prepara(g_ambiente->Db(), {}, &f) || !rel->ProximaPagina(&p)) {
            state.SkipWithError(f.Mensagem.toStdString().c_str());
            return;
        }
        // As the viewer paints it at 100 % on a 96 dpi screen.
        const double escala = 96.0 / 1440.0;
        // The page size is in 1/1440 inch, so an A4 width of about 11,906 units gives 11,906 * 96
        // / 1440 = 793 pixels after truncation.
        QImage img(int(p.Tamanho.width() * escala), int(p.Tamanho.height() * escala), QImage::Format_RGB32);
        QPainter pintor(&img);
        // The page is drawn in its own units and the painter scales it by the factor that sized
        // the image; the two must stay equal or the page would be cut or leave a blank margin.
        pintor.scale(escala, escala);
        MotorRelatorio::DesenhaPagina(p, pintor);
        // Painting is finished before the pixels are touched below.
        pintor.end();
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_Relatorio_PrimeiraPaginaPreview)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5)
    ->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, Prepara);
}
