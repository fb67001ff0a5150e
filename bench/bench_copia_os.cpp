// The mass change and the matrix copy over a database of 100,000 orders (1,000 customers, one top
// position each): "Filtrar" with 1,000 rows, the situation change of 200 orders in planning to
// "Em Produção", and the matrix copy of 10 orders of 200 positions (two steps each) into new
// orders. The database is upgraded and keyed once, every subsystem registered, as a start-up
// leaves it.
#include "bench/AmbienteBenchmark.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/dados/DBFunc.h"
#include "registro/RegistroSubsistemas.h"
#include "serviceorders/telas/FrmAltPed.h"
#include "serviceorders/telas/FrmCopOS.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_copia_os");

// clang-format off
const char* const kDados[] = {
    "INSERT INTO cademp (codigo, empfan) VALUES (1, 'MATRIZ') ON CONFLICT DO NOTHING",
    "INSERT INTO cadcli (codicli, nomecli, iscliente, ocultarnotornavo) "
    "SELECT c, 'CLIENTE ' || c, 1, 0 FROM generate_series(1, 1000) c "
    "ON CONFLICT (codicli) DO UPDATE SET nomecli = excluded.nomecli, iscliente = 1, ocultarnotornavo = 0",
    "INSERT INTO cadfuntez (codigo, descricao) SELECT f, 'RESPONSAVEL ' || f FROM generate_series(1, 10) f "
    "ON CONFLICT DO NOTHING",
    "INSERT INTO cadgruos (descricao) VALUES ('NORMAL'), ('URGENTE')",
    "INSERT INTO cadgrumaq (codigo, descricao, tipo) VALUES (1, 'Corte', 1) ON CONFLICT DO NOTHING",
    "INSERT INTO cadposto (codigo, descricao, tipo, horas) "
    "SELECT 'P' || g, 'Posto ' || g, 1, 8 FROM generate_series(1, 10) g",
    // order i: a customer of 1,000, a responsible of 10, fifty orders a day from 2020 on
    "INSERT INTO cados (nrserv, situacao, empresa, cliente, responsavel, interno, ordem, data, dtentr, grupo) "
    "SELECT i, i % 6, 1, 1 + i % 1000, 1 + i % 10, 'DES-' || i, 'PED-' || (i / 3), "
    "       timestamp '2020-01-01' + (i / 50) * interval '1 day', timestamp '2020-02-01' + (i / 50) * interval '1 day',"
    "       (SELECT min(auto) FROM cadgruos) "
    "FROM generate_series(1, 100000) i",
    "INSERT INTO cadpos (nrserv, pai, quant, qtdunit, hierarquia, concluido, bruta, descricao, unidade) "
    "SELECT i, 0, 1 + i % 20, 1, '01', 0, 'DES-' || i, 'PECA ' || i, 'PC' FROM generate_series(1, 100000) i",
    // the 200 orders of the situation change: in planning, due in 2100, one step each
    "UPDATE cados SET situacao = 0, dtentr = timestamp '2100-01-01' WHERE nrserv BETWEEN 50001 AND 50200",
    "INSERT INTO cadseq (nrserv, posicao, sequencia, posto, tempo, tempopreparo, tempounitario, status, concluido) "
    "SELECT p.nrserv, p.auto, 10, 'P1', 1, 10, 1, 'BL', 0 FROM cadpos p WHERE p.nrserv BETWEEN 50001 AND 50200",
    // ten matrix orders of 200 positions: a root and 199 children, two steps each
    "INSERT INTO cados (nrserv, situacao, empresa, cliente, responsavel, interno, ordem, data, dtentr, matriz) "
    "SELECT 300000 + m, 0, 1, 7, 1, 'MATRIZ-' || m, 'MAT-1', timestamp '2024-01-01', timestamp '2024-03-01', 1 "
    "FROM generate_series(1, 10) m",
    "INSERT INTO cadpos (auto, posicao, nrserv, pai, quant, qtdunit, hierarquia, concluido, bruta, descricao, unidade)"
    " OVERRIDING SYSTEM VALUE "
    "SELECT 1000000 + m * 1000 + k, 1000000 + m * 1000 + k, 300000 + m, "
    "       CASE WHEN k = 0 THEN 0 ELSE 1000000 + m * 1000 END, CASE WHEN k = 0 THEN 2 ELSE 4 END, "
    "       CASE WHEN k = 0 THEN 2 ELSE 2 END, "
    "       CASE WHEN k = 0 THEN '001' ELSE '001.' || lpad(k::text, 3, '0') END, 0, 'M' || m || '-' || k, "
    "       'PECA ' || k, 'PC' "
    "FROM generate_series(1, 10) m, generate_series(0, 199) k",
    "INSERT INTO cadseq (nrserv, posicao, sequencia, posto, tempo, tempopreparo, tempounitario, status, concluido, trabalho) "
    "SELECT p.nrserv, p.auto, j * 10, 'P' || (1 + (p.auto + j) % 10), 1, 30, 1.5, "
    "       CASE WHEN j = 1 THEN 'LB' ELSE 'BL' END, 0, 'OPERACAO ' || j "
    "FROM cadpos p, generate_series(1, 2) j WHERE p.nrserv BETWEEN 300001 AND 300010",
    "SELECT setval(pg_get_serial_sequence('cadpos', 'auto'), (SELECT max(auto) FROM cadpos))",
    "UPDATE cadpartez SET ultos = NULL",
};
// clang-format on

// Says yes to every question and counts the boxes, for the commands that ask before they act.
class DialogosSim : public Dialogos {
public:
    Resposta MsgBox(const QString& texto, Botoes botoes, Icone, const QString&) override
    {
        textos << texto;
        return botoes == Botoes::SimNao || botoes == Botoes::SimNaoCancelar ? Resposta::Sim : Resposta::OK;
    }
    std::optional<QString> InputBox(const QString& texto, const QString&, const QString&) override
    {
        textos << texto;
        return std::nullopt;
    }
    QStringList textos;
};

// The context answers through the yes-saying boxes while it lives.
class ComDialogos {
public:
    explicit ComDialogos(ContextoSistema& ctx) : m_ctx(ctx), m_antes(ctx.dialogos) { ctx.dialogos = &dialogos; }
    ~ComDialogos() { m_ctx.dialogos = m_antes; }
    DialogosSim dialogos;

private:
    ContextoSistema& m_ctx;
    Dialogos* m_antes;
};

// "Filtrar" with every situation and 1,000 rows at most, up to the list shown.
void BM_FiltrarMil(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    FrmAltPed tela(ctx);
    tela.show();
    tela.findChild<QComboBox*>(QStringLiteral("cbTop"))->setEditText(QStringLiteral("1000"));
    auto* lista = tela.findChild<QTreeWidget*>(QStringLiteral("LV1"));
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        tela.CmdVis_Click();
        QApplication::processEvents();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        if (lista->topLevelItemCount() != 1000) {
            state.SkipWithError("a lista não tem 1.000 O.S.");
            break;
        }
    }
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("a tela mostrou mensagens");
}
BENCHMARK(BM_FiltrarMil)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// 200 orders in planning ticked and moved to production (each back to production, its log row).
void BM_SituacaoEmProducao200(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    ComDialogos caixas(ctx);
    FrmAltPed tela(ctx);
    tela.show();
    auto* situacao = tela.findChild<QComboBox*>(QStringLiteral("DbSit"));
    for (auto _ : state) {
        state.PauseTiming();
        g_ambiente->Sql(QStringLiteral("UPDATE cados SET situacao = 0 WHERE nrserv BETWEEN 50001 AND 50200"));
        tela.findChild<QLineEdit*>(QStringLiteral("Text_0"))->setText(QStringLiteral("50001"));
        tela.findChild<QLineEdit*>(QStringLiteral("Text_1"))->setText(QStringLiteral("50200"));
        tela.findChild<QComboBox*>(QStringLiteral("cbTop"))->setEditText(QStringLiteral("Todos"));
        tela.CmdVis_Click();
        situacao->setCurrentText(QStringLiteral("Em Produção"));
        caixas.dialogos.textos.clear();
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        tela.CmdAltSit_Click();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        if (caixas.dialogos.textos.value(1) != QLatin1String("200 O.S.s foram Alteradas.")) {
            state.SkipWithError(qPrintable(caixas.dialogos.textos.join(QStringLiteral(" | "))));
            break;
        }
    }
}
BENCHMARK(BM_SituacaoEmProducao200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The ten matrix orders chosen and copied into new orders with their 200 positions and 400 steps.
void BM_CopiaMatriz10x200(benchmark::State& state)
{
    ContextoSistema& ctx = g_ambiente->Contexto();
    ComDialogos caixas(ctx);
    FrmCopOS tela(ctx);
    tela.show();
    tela.findChild<QLineEdit*>(QStringLiteral("Text_0"))->setText(QStringLiteral("MAT-1"));
    tela.Procura(0);
    auto* lista = tela.findChild<QListWidget*>(QStringLiteral("List"));
    lista->selectAll();
    tela.findChild<QLineEdit*>(QStringLiteral("TxtData"))->setText(QStringLiteral("01/12/2030"));
    tela.findChild<QLineEdit*>(QStringLiteral("TxtNrPed"))->setText(QStringLiteral("4455"));
    tela.findChild<QLineEdit*>(QStringLiteral("TxtQuant"))->setText(QStringLiteral("3"));
    for (auto _ : state) {
        caixas.dialogos.textos.clear();
        const auto inicio = std::chrono::steady_clock::now();
        tela.CmdCopiar_Click();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        if (lista->count() != 10
            || caixas.dialogos.textos != QStringList{QStringLiteral("Ordem de Serviço copiada com sucesso")}) {
            state.SkipWithError(qPrintable(caixas.dialogos.textos.join(QStringLiteral(" | "))));
            break;
        }
    }
}
BENCHMARK(BM_CopiaMatriz10x200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    const BancoDoBenchmark banco{.nome = kBanco, .registra = RegistraSubsistemas, .dados = kDados};
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, banco);
}
