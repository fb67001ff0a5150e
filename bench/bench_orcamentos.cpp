// Quotes on a database at the last schema step: spreading the freight of a 500-line quote, each
// open line repriced at its kept sale price and saved.
#include "bench/AmbienteBenchmark.h"
#include "commercial/RegistroCommercial.h"
#include "commercial/orcamentos/ModuloOrcamento.h"

#include <benchmark/benchmark.h>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_orcamentos");

// One quote of 500 open lines with costs, taxes and sale prices.
// clang-format off
const char* const kDados[] = {
    "INSERT INTO cadcli (codicli) VALUES (1) ON CONFLICT DO NOTHING",
    "INSERT INTO cademp (codigo) VALUES (1) ON CONFLICT DO NOTHING",
    "INSERT INTO cadpra (codprazo) VALUES (1) ON CONFLICT DO NOTHING",
    "INSERT INTO cadstatusorc (idcadstatusorc, des, tipo, ordempipeline) VALUES (1, 'Desenvolvimento', 1, 1)",
    "INSERT INTO cadorctez (auto, orcamento, criadopor, situacao, cliente, empresa, codpra, valorfrete) "
    "OVERRIDING SYSTEM VALUE VALUES (1, 1, 'BENCH', 1, 1, 1, 1, 750)",
    "INSERT INTO cadorctezitem (autoorctez, item, desenho, descricao, custo, qtd, qtdemaberto, vlrvenda, pericms, "
    "perpiscofins, percomissao) SELECT 1, g, 'D' || g, 'PECA', 10 + g % 17, 1 + g % 5, 1 + g % 5, 40 + g % 23, 12, "
    "9.25, 3 FROM generate_series(1, 500) g",
    "VACUUM ANALYZE",
};
// clang-format on

bool Prepara(AmbienteBenchmark& ambiente, QString* erro)
{
    RegistraCommercial(ambiente.Contexto());
    return ambiente.PreparaBancoAtualizado(kBanco, erro) && ambiente.Sql(kDados, erro);
}

void BM_RateiaFrete500Linhas(benchmark::State& state)
{
    for (auto _ : state)
        ModuloOrcamento::RateiaFrete(1);
}
BENCHMARK(BM_RateiaFrete500Linhas)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, Prepara);
}
