// The formatted spreadsheet export of a generated 10-column grid (integers, texts, decimals, money,
// dates with and without time, a flag) at several row counts: rows a second, and the peak resident
// size during the export, which must not grow with the row count (constant-memory mode).
#include "formkit/ExportacaoGrid.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

// Values made on demand, so the grid itself takes no memory and only the export's shows.
class ModeloGerado : public QAbstractTableModel {
public:
    explicit ModeloGerado(int linhas) : m_linhas(linhas)
    {
        // The texts and dates a grid holds already made, as a recordset holds them.
        for (int i = 0; i < 5000; ++i)
            m_clientes.append(QStringLiteral("Cliente %1").arg(i));
        for (int i = 0; i < 77; ++i)
            m_obs.append(QStringLiteral("Observação %1").arg(i));
        for (int i = 0; i < 365 * 24; ++i)
            m_quando.append(QDateTime(QDate(2026, 1, 1).addDays(i / 24), QTime(i % 24, 30)));
        for (int i = 0; i < 700; ++i)
            m_dias.append(QDate(2026, 1, 1).addDays(i));
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return m_linhas; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 10; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const int r = i.row();
        switch (i.column()) {
        case 0: return r + 1;
        case 1: return m_clientes[r % 5000];
        case 2: return r * 0.37;
        case 3: return (r % 1000) * 12.5;
        case 4: return m_quando[r % m_quando.size()];
        case 5: return m_dias[r % 700];
        case 6: return r % 97;
        case 7: return r % 3 == 0 ? QVariant() : QVariant(m_obs[r % 77]);
        case 8: return -r * 1.25;
        default: return r % 2 == 0;
        }
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole)
            return QStringLiteral("Coluna%1").arg(s + 1);
        if (role == ModuloImpressao::kPapelTipoADO) {
            static const int tipos[10] = {3, 202, 5, 6, 135, 133, 3, 202, 14, 11};
            return tipos[s];
        }
        return {};
    }

private:
    int m_linhas;
    QStringList m_clientes, m_obs;
    QVector<QDateTime> m_quando;
    QVector<QDate> m_dias;
};

// Resident-size figures of this process, in MB (VmHWM is the peak since the last reset).
double MemoriaMB(const char* campo)
{
    std::ifstream f("/proc/self/status");
    std::string linha;
    while (std::getline(f, linha))
        if (linha.rfind(campo, 0) == 0)
            return std::stod(linha.substr(std::string(campo).size())) / 1024.0;
    return 0;
}

void ZeraPico()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_ExportaXlsx(benchmark::State& state)
{
    const int linhas = static_cast<int>(state.range(0));
    ModeloGerado modelo(linhas);
    const ModuloImpressao::GradeExportacao grade = ModuloImpressao::DescreveModelo(modelo);
    ModuloImpressao::OpcoesExcel opcoes;
    opcoes.Titulo = QStringLiteral("Exportação de teste");
    opcoes.ColunasTotal = QStringLiteral("2,3");
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("grade.xlsx"));
    double pico = 0, antes = 0, tamanho = 0;
    for (auto _ : state) {
        antes = MemoriaMB("VmRSS:");
        ZeraPico();
        QString erro;
        if (ModuloImpressao::GravaXlsx(grade, arquivo, opcoes, nullptr, &erro)
            != ModuloImpressao::ResultadoExportacao::Gravado)
            state.SkipWithError(erro.toStdString().c_str());
        pico = std::max(pico, MemoriaMB("VmHWM:"));
        tamanho = QFileInfo(arquivo).size() / 1048576.0;
    }
    state.SetItemsProcessed(state.iterations() * linhas);
    state.counters["linhas_s"] = benchmark::Counter(static_cast<double>(linhas),
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["rss_antes_MB"] = antes;
    state.counters["rss_pico_MB"] = pico;
    state.counters["crescimento_MB"] = pico - antes;
    state.counters["arquivo_MB"] = tamanho;
}
BENCHMARK(BM_ExportaXlsx)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
