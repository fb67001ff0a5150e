#pragma once
// The interfaces core/base declares for the levels above it, each with who implements it. A new
// interface of core/base goes on this list: the test of the program's registration checks every one.
#include "core/base/AberturaDesktop.h"
#include "core/base/InterfacesDeclaradas.h"
#include "core/base/JanelaLog.h"
#include "core/base/LogSistemaOperacional.h"

inline std::vector<InterfaceDeclarada> InterfacesCoreBase()
{
    using Q = InterfaceDeclarada::Quem;
    return {
        DeclaraInterface<JanelaLog>(Q::EmVida, "core/telas"),
        DeclaraInterface<LogSistemaOperacional>(Q::EmVida),
        DeclaraInterface<AberturaDesktop>(Q::EmVida),
    };
}
