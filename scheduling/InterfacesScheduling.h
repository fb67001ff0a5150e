#pragma once
// The interfaces scheduling declares for the levels above it, each with who implements it. A new
// interface of scheduling goes on this list: the test of the program's registration checks every one.
#include "core/base/InterfacesDeclaradas.h"
#include "scheduling/RelatoriosProducao.h"
#include "scheduling/folhas/EtiquetasPosicoes.h"
#include "scheduling/prioridades/ServicoModuloCAM.h"

inline std::vector<InterfaceDeclarada> InterfacesScheduling()
{
    using Q = InterfaceDeclarada::Quem;
    return {
        DeclaraInterface<RelatoriosProducao>(Q::NaoCriado, "reports"),
        DeclaraInterface<ServicoModuloCAM>(Q::NaoCriado, "integration"),
        DeclaraInterface<EtiquetasPosicoes>(Q::NaoCriado, "reports"),
    };
}
