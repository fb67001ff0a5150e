#pragma once
// The interfaces serviceorders declares for the levels above it, each with who implements it. A new
// interface of serviceorders goes on this list: the test of the program's registration checks every one.
#include "core/base/InterfacesDeclaradas.h"
#include "serviceorders/ServicosOS.h"

inline std::vector<InterfaceDeclarada> InterfacesServiceorders()
{
    using Q = InterfaceDeclarada::Quem;
    return {
        DeclaraInterface<MovimentacaoEstoqueOS>(Q::Registro, "stock"),
        DeclaraInterface<ReprogramacaoSequenciasOS>(Q::Registro, "scheduling"),
        DeclaraInterface<AproveitamentoChapa>(Q::NaoCriado, "integration"),
        DeclaraInterface<ProjetoPeloProduto>(Q::NaoCriado, "projects"),
        DeclaraInterface<ProgramaCNCOS>(Q::NaoCriado, "integration"),
    };
}
