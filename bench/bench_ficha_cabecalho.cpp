// What the technical-sheet editor reads around one sheet among 100,000 sheets, 200,000 drawing
// files, 50,000 non-conformity requests and 30,000 project items: the linked projects
// (AtualizaProj), the drawing files (AtualizaArq), the non-conformity list (AtualizaRNC), the
// check for another sheet of the same drawing and revision (VerificaDesenhoRepetido) and a
// customer change of the sheet being edited (drawing check, ICMS rule, hook 33).
#include "bench/AmbienteBenchmark.h"
#include "core/base/ContextoSistema.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "sheets/RegistroSheets.h"
#include "sheets/ficha/FrmFicha.h"
#include "sheets/ficha/LinhasFicha.h"
#include "sheets/ficha/ModeloLinhas.h"

#include <QTableView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_ficha_cabecalho");
// Must match the 50000 in the SQL, whose statements depend on their order: files are derived from
// cadficha, sequences from cadpos and requests from cadseq.
constexpr int kAlvo = 50000;

// 1,000 customers with their sheets spread over them; the target sheet 50000 (customer 1, drawing
// D-50000 revision B) is in 3 projects, has 4 drawing files and 5 answered requests.
// clang-format off
const char* const kDados[] = {
    "INSERT INTO cadcli (codicli, nomecli, iscliente, margempadraofichatecnica) SELECT g, 'CLIENTE ' || g, 1, 20"
    " FROM generate_series(1, 1000) g ON CONFLICT DO NOTHING",
    "INSERT INTO cademp (codigo, empfan) VALUES (1, 'MATRIZ') ON CONFLICT DO NOTHING",
    "INSERT INTO cadficha (nrorc, cliente, desenho, revisao, denominacao, quant, valorneg, margem, data, frete, tipo,"
    " empresa) SELECT g, CASE WHEN g = 50000 THEN 1 ELSE g % 1000 + 1 END, 'D-' || g,"
    " CASE WHEN g = 50000 THEN 'B' ELSE (ARRAY['A', 'B', ''])[g % 3 + 1] END,"
    " 'PECA ' || g, 1, 150, 20, DATE '2026-01-01', '0', 0, 1 FROM generate_series(1, 100000) g",
    "INSERT INTO cadpro (codigo, descricao, ref, revisao, tipoproduto, cliente, inativo) SELECT 'PA-' || g,"
    " 'PECA ' || g, 'D-' || g, 'B', 3, CASE WHEN g = 50000 THEN 1 ELSE g % 1000 + 1 END, 0"
    " FROM generate_series(1, 100000) g WHERE g % 7 = 0 OR g = 50000",
    // Two files for each sheet's drawing, the target's four.
    "INSERT INTO caddesenho (cliente, desenho, revisao, descricao, caminho, mntinsercao)"
    " SELECT f.cliente, f.desenho, f.revisao, 'ARQ ' || k, f.desenho || '/' || k || '.pdf',"
    " TIMESTAMP '2026-01-01' + (f.nrorc * 2 + k) * INTERVAL '1 minute'"
    " FROM cadficha f, generate_series(1, 2) k WHERE f.nrorc <> 50000",
    "INSERT INTO caddesenho (cliente, desenho, revisao, descricao, caminho, mntinsercao)"
    " SELECT 1, 'D-50000', 'B', 'ARQ ' || k, 'D-50000/' || k || '.pdf', TIMESTAMP '2026-06-01' + k * INTERVAL '1 day'"
    " FROM generate_series(1, 4) k",
    // 10,000 projects, 30,000 items over the sheets.
    "INSERT INTO cadprojeto (id_projeto, descricao) SELECT g, 'PROJETO ' || g FROM generate_series(1, 10000) g",
    "INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, hierarquia) SELECT g, (g - 1) / 3 + 1,"
    " CASE WHEN g IN (100, 5000, 9000) THEN 50000 ELSE (g * 37) % 100000 + 1 END, CASE WHEN g % 3 = 1 THEN 0 ELSE g - 1 END,"
    " g::text FROM generate_series(1, 30000) g",
    // 10,000 orders, 50,000 positions and sequences, one request on each sequence.
    "INSERT INTO cados (nrserv, cliente) SELECT g, g % 1000 + 1 FROM generate_series(1, 10000) g",
    "INSERT INTO cadpos (nrserv, bruta, revisao) SELECT g % 10000 + 1, 'D-' || (g % 100000 + 1), 'B'"
    " FROM generate_series(1, 49995) g",
    "INSERT INTO cadpos (nrserv, bruta, revisao) SELECT 1000, 'D-50000', 'B' FROM generate_series(1, 5) g",
    "INSERT INTO cadseq (posicao) SELECT auto FROM cadpos",
    "INSERT INTO cadsolrnc (programa, situacao, problema) SELECT auto, (auto % 3)::int, 'PROBLEMA ' || auto"
    " FROM cadseq",
    "UPDATE cadsolrnc SET situacao = 2 WHERE programa IN (SELECT q.auto FROM cadseq q JOIN cadpos p"
    " ON p.auto = q.posicao WHERE p.bruta = 'D-50000')",
    "UPDATE cadpartez SET ultficha = 100000",
};
// clang-format on

std::unique_ptr<FrmFicha> Editor()
{
    // Set before construction because the constructor takes only the context. Each call builds a
    // new form, owned by the caller, so edits left unsaved in one run do not reach the next.
    FrmFicha::DefineNrInicio(g_ambiente->Contexto(), kAlvo);
    auto frm = std::make_unique<FrmFicha>(g_ambiente->Contexto());
    frm->show();
    return frm;
}

// One reload, timed; the list must hold esperadas rows afterwards.
void Lista(benchmark::State& state, const std::function<void(FrmFicha&)>& recarrega, const char* grade, int esperadas)
{
    // One form serves all iterations, so what is timed is a reload on an editor already open, not
    // its first load.
    auto frm = Editor();
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        recarrega(*frm);
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
    }
    // The grid is looked up by object name after the loop, outside the timed spans. findChild
    // gives null when no child has that name and type, which is reported as an error like a wrong
    // row count.
    auto* g = frm->findChild<QTableView*>(QLatin1String(grade));
    // A reload that found nothing would look fast, so the count guards the meaning of the times.
    // It sees only the result of the last reload.
    if (!g || g->model()->rowCount() != esperadas)
        state.SkipWithError("a lista não tem as linhas esperadas");
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}

// The three rows are project items 100, 5000 and 9000, which (g - 1) / 3 + 1 places in projects
// 34, 1667 and 3000. The formula for the other items, (g * 37) % 100000 + 1, does not reach 50000
// for any g up to 30000, so the count stays exact.
void BM_AtualizaProj(benchmark::State& state)
{
    Lista(
        state, [](FrmFicha& f) { f.AtualizaProj(); }, "DBGrid5", 3);
}
BENCHMARK(BM_AtualizaProj)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// The general insert gives two files to each sheet except 50000, and a separate one adds the
// target's four. Changing either changes the expected count.
void BM_AtualizaArq(benchmark::State& state)
{
    Lista(
        state, [](FrmFicha& f) { f.AtualizaArq(); }, "DBGrid6", 4);
}
BENCHMARK(BM_AtualizaArq)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// The general insert of positions ends at drawing D-49996, since g stops at 49995, so only the
// five explicit positions carry D-50000. Each yields one sequence and one request, which gives the
// five rows.
void BM_AtualizaRNC(benchmark::State& state)
{
    Lista(
        state, [](FrmFicha& f) { f.AtualizaRNC(); }, "DBGridRNC", 5);
}
BENCHMARK(BM_AtualizaRNC)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// Each seeded sheet has its own drawing, 'D-' followed by its number, so no other sheet shares
// D-50000. The case measured is the search without a match.
void BM_VerificaDesenhoRepetido(benchmark::State& state)
{
    auto frm = Editor();
    // Puts the form in edit mode, which the check after the loop expects to find still on as mode
    // 2.
    frm->Cadastro().Check_Click();
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        frm->VerificaDesenhoRepetido();
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
    }
    // Tested once, after the loop: leaving edit mode at some point or showing a message
    // invalidates the whole run.
    if (frm->Cadastro().Modo() != 2 || g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário não estava editando ou mostrou mensagens");
}
BENCHMARK(BM_VerificaDesenhoRepetido)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

void BM_TrocaCliente(benchmark::State& state)
{
    auto frm = Editor();
    frm->Cadastro().Check_Click();
    // Both pointers come from the form and are not owned here, so frm has to outlive their use.
    CtrlText* cliente = frm->CtrlLookup(QStringLiteral("CtrlCli"));
    CtrlText* desenho = frm->CtrlLookup(QStringLiteral("CtrlDesenho"));
    // The sheet starts with customer 1, so the first pass must set 2. The flag then alternates 2,
    // 1, 2, 1, making each pass a real change of customer; setting the same code twice would not
    // be one.
    bool primeiro = false;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        cliente->setCodigo(primeiro ? QStringLiteral("1") : QStringLiteral("2"));
        state.SetIterationTime(AmbienteBenchmark::SegundosDesde(inicio));
        primeiro = !primeiro;
        // The drawing's product back for the next change, which checks it again.
        state.PauseTiming();
        // Product PA-50000 belongs to customer 1 and carries drawing D-50000. As 50000 is not a
        // multiple of 7, it exists only because the cadpro insert names it explicitly. Restoring
        // it comes after SetIterationTime, so it is not part of the reported time.
        desenho->setCodigo(QStringLiteral("PA-50000"));
        state.ResumeTiming();
    }
    if (frm->Cadastro().Modo() != 2 || g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário não estava editando ou mostrou mensagens");
}
BENCHMARK(BM_TrocaCliente)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    // A lambda without captures joins the two registrations, because the field takes a single
    // callable. The form kit is registered before the sheets.
    const BancoDoBenchmark banco{.nome = kBanco,
                                 .registra =
                                     [](ContextoSistema& ctx) {
                                         RegistraFormkit(ctx);
                                         RegistraSheets(ctx);
                                     },
                                 .dados = kDados};
    // Passes g_ambiente along with the database description; Editor and the checks after each loop
    // depend on it being set before the benchmarks run.
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, banco);
}
