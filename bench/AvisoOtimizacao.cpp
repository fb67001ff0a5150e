// Linked into every benchmark when the libraries were built at a lower optimisation than the build
// type's (VK_OTIMIZACAO, as scripts/test builds them): the benchmark still runs, but its figures
// are not the program's, and it says so on the terminal and in its output's context, as Google
// Benchmark does for a debug build of itself. scripts/bench builds them optimised.
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct AvisoOtimizacao {
    AvisoOtimizacao()
    {
        std::fprintf(stderr,
                     "***AVISO*** Bibliotecas compiladas com %s (VK_OTIMIZACAO): os tempos não valem "
                     "como números de desempenho; compile e rode com scripts/bench.\n",
                     VK_OTIMIZACAO_BIBLIOTECAS);
        benchmark::AddCustomContext("otimizacao_bibliotecas", VK_OTIMIZACAO_BIBLIOTECAS);
    }
};

const AvisoOtimizacao aviso;

} // namespace
