#pragma once
// The interfaces core/dados declares for the levels above it, each with who implements it. A new
// interface of core/dados goes on this list: the test of the program's registration checks every one.
#include "core/base/InterfacesDeclaradas.h"
#include "core/dados/PainelStatus.h"
#include "core/dados/ServicoObjetosBanco.h"

inline std::vector<InterfaceDeclarada> InterfacesCoreDados()
{
    using Q = InterfaceDeclarada::Quem;
    return {
        DeclaraInterface<PainelStatus>(Q::EmVida, "core/telas"),
        DeclaraInterface<ServicoObjetosBanco>(Q::EmVida, "dbmaint"),
    };
}
