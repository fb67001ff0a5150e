#pragma once
// The interfaces dbmaint declares for the levels above it, each with who implements it. A new
// interface of dbmaint goes on this list: the test of the program's registration checks every one.
#include "core/base/InterfacesDeclaradas.h"
#include "dbmaint/GuardaExclusao.h"

inline std::vector<InterfaceDeclarada> InterfacesDbmaint()
{
    using Q = InterfaceDeclarada::Quem;
    return {
        DeclaraInterface<GuardaExclusao>(Q::EmVida, "dbmaint"),
    };
}
