// The CAM export of a project and the correction of a grouped booking. A project of 1,000 items,
// each its own sheet with a CAM operation and one of 20 materials, exported into its command
// files (built on the server, written through the map of Windows folders); and a group of 200
// executions booked together moved to another start and end through the correction dialog.
#include "bench/AmbienteBenchmark.h"
#include "core/base/ConfiguracaoInstalacao.h"
#include "core/base/MapaCaminhos.h"
#include "core/dados/DBFunc.h"
#include "scheduling/RegistroScheduling.h"
#include "scheduling/apontamento/FrmAltApon.h"
#include "scheduling/cam/ExportaCAM.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
QTemporaryDir* g_pasta = nullptr;

bool Prepara(AmbienteBenchmark& a, QString* erro)
{
    RegistraScheduling(a.Contexto());
    if (!a.PreparaBancoAtualizado(QStringLiteral("bench_apontamento_cam"), erro))
        return false;
    a.EntraComoFabricante();
    static QTemporaryDir pasta;
    g_pasta = &pasta;
    QDir().mkpath(pasta.filePath(QStringLiteral("WOL")));
    ConfiguracaoInstalacao::Grava(a.Contexto(), MapaCaminhos::kChave, QStringLiteral("\\\\srv\\cam=") + pasta.path());
    // clang-format off
    const char* const sqls[] = {
        "SELECT set_config('tornavo.agora', '2026-03-02 10:00:00', false)",
        "INSERT INTO cadpartez (apontquant) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM cadpartez)",
        "UPDATE cadpartez SET caminhowol = '\\\\srv\\cam\\WOL', caminhodesenhos = 'D:\\Desenhos'",
        "INSERT INTO cademp (codigo, empfan) OVERRIDING SYSTEM VALUE VALUES (1, 'Matriz') ON CONFLICT DO NOTHING",
        "INSERT INTO cadgrumaq (codigo, descricao, tipo) VALUES (1, 'Máquinas', 1)",
        "INSERT INTO cadposto (codigo, descricao, tipo, empresa, exportacam, machinecam)"
        " VALUES ('LASER', 'Laser', 1, 1, 1, 'CORTE3030'), ('DOBRA', 'Dobra', 1, 1, 0, NULL)",
        "INSERT INTO cadcli (codicli, nomecli, fantasia, caminho) VALUES (1, 'Cliente', 'ACME Usinagem', 'ACME')"
        " ON CONFLICT (codicli) DO UPDATE SET fantasia = excluded.fantasia, caminho = excluded.caminho",
        "INSERT INTO cadpro (codigo, descricao, descsigma, altura)"
        " SELECT 'MAT' || lpad(m::text, 2, '0'), 'Chapa ' || m, 'MAT' || lpad(m::text, 2, '0') || ',X;N2', 0.5 * (1 + m % 6)"
        " FROM generate_series(1, 20) m",
        "INSERT INTO cadficha (nrorc, desenho, revisao, cliente)"
        " SELECT i, 'D' || i, CASE WHEN i % 3 = 0 THEN 'B' END, 1 FROM generate_series(1, 1000) i",
        "INSERT INTO caditemorc (nrorc, tipo, par1)"
        " SELECT i, t.tipo, CASE t.tipo WHEN 'MP' THEN 'MAT' || lpad((1 + i % 20)::text, 2, '0') ELSE t.posto END"
        " FROM generate_series(1, 1000) i CROSS JOIN (VALUES (1, 'PT', 'DOBRA'), (2, 'PT', 'LASER'), (3, 'MP', NULL)) t (n, tipo, posto)"
        " ORDER BY i, t.n",
        "INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, quant, quantfinal)"
        " SELECT i, 77, i, 1, 1 + i % 7 FROM generate_series(1, 1000) i",
        // a group of 200 executions booked together, one per sequence
        "INSERT INTO cados (nrserv, situacao, empresa, cliente) VALUES (5000, 1, 1, 1)",
        "INSERT INTO cadpos (nrserv, pai, quant, hierarquia) SELECT 5000, 0, 1 + i % 5, lpad(i::text, 3, '0')"
        " FROM generate_series(1, 200) i",
        "INSERT INTO cadseq (nrserv, posicao, sequencia, posto, tempounitario, tempopreparo)"
        " SELECT 5000, p.auto, 10, 'LASER', 1 + p.auto % 4, 5 FROM cadpos p WHERE p.nrserv = 5000",
        "UPDATE cadseq SET autoagru = (SELECT min(auto) FROM cadseq WHERE nrserv = 5000) WHERE nrserv = 5000",
        "INSERT INTO cadexeagru (autoagru) SELECT min(auto) FROM cadseq WHERE nrserv = 5000",
        "INSERT INTO cadexe (programa, quant, executando, inicio, fim, data, posto, autoexeagru)"
        " SELECT s.auto, 1, 0, timestamp '2026-03-02 08:00', timestamp '2026-03-02 12:00', date '2026-03-02', 'LASER',"
        " (SELECT max(auto) FROM cadexeagru) FROM cadseq s WHERE s.nrserv = 5000",
        "VACUUM ANALYZE",
    };
    // clang-format on
    return a.Sql(sqls, erro);
}

// The project's 1,000 items exported: 1,000 blocks in 20 command files, validated, built and
// written, replacing the files of the round before.
void BM_ExportaProjeto(benchmark::State& state)
{
    QList<qint32> itens;
    for (int i = 1; i <= 1000; ++i)
        itens << i;
    QStringList arquivos;
    for (auto _ : state)
        arquivos = ExportaCAM::Exporta(g_ambiente->Contexto(), ExportaCAM::Origem::Projeto, itens);
    qint64 bytes = 0;
    for (const QString& a : arquivos)
        bytes += QFileInfo(a).size();
    state.counters["arquivos"] = double(arquivos.size());
    state.counters["bytes"] = double(bytes);
    state.counters["caixas"] = g_ambiente->Caixas();
}
BENCHMARK(BM_ExportaProjeto)->Unit(benchmark::kMillisecond)->MinTime(2);

// "Salvar" of the correction dialog opened on one member of the 200-execution group: the spread
// over the group, the change log and the commit; each round moves the group the other way.
void BM_CorrecaoGrupo(benchmark::State& state)
{
    const int membro = g_ambiente->Db()
                           .ConsultaValor(QStringLiteral("SELECT max(auto) FROM cadexe WHERE autoexeagru IS NOT NULL"))
                           .Valor()
                           .toInt();
    FrmAltApon form(g_ambiente->Contexto());
    form.setApontamentos(QString::number(membro));
    form.show();
    auto* inicio = form.findChild<QLineEdit*>(QStringLiteral("Text_0"));
    auto* fim = form.findChild<QLineEdit*>(QStringLiteral("Text_1"));
    auto* salvar = form.findChild<QPushButton*>(QStringLiteral("CmdSalvar"));
    bool tarde = false;
    for (auto _ : state) {
        state.PauseTiming();
        tarde = !tarde;
        inicio->setText(tarde ? QStringLiteral("02/03/2026 13:00:00") : QStringLiteral("02/03/2026 08:00:00"));
        fim->setText(tarde ? QStringLiteral("02/03/2026 17:30:00") : QStringLiteral("02/03/2026 12:00:00"));
        state.ResumeTiming();
        salvar->click();
    }
    state.counters["execucoes"] = double(
        g_ambiente->Db()
            .ConsultaValor(
                QStringLiteral("SELECT count(*) FROM cadexe WHERE autoexeagru IS NOT NULL AND corrigido = 1"))
            .Valor()
            .toInt());
    state.counters["gravou"] = form.ok() ? 1 : 0;
    state.counters["caixas"] = g_ambiente->Caixas();
}
BENCHMARK(BM_CorrecaoGrupo)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {"--benchmark_repetitions=3"}, g_ambiente, Prepara);
}
