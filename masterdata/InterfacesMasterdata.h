#pragma once
// The interfaces masterdata declares for the levels above it, each with who implements it. A new
// interface of masterdata goes on this list: the test of the program's registration checks every one.
#include "core/base/InterfacesDeclaradas.h"
#include "masterdata/PainelAnotacoes.h"
#include "masterdata/ServicoRevisaoDesenho.h"

inline std::vector<InterfaceDeclarada> InterfacesMasterdata()
{
    using Q = InterfaceDeclarada::Quem;
    return {
        DeclaraInterface<ServicoPainelAnotacoes>(Q::NaoCriado),
        DeclaraInterface<ServicoRevisaoDesenho>(Q::Registro, "sheets"),
    };
}
