#pragma once
// The interfaces projects declares for the levels above it, each with who implements it. A new
// interface of projects goes on this list, and the list on the program's registration test
// (app/tests/TesteServicosRegistrados.cpp), which checks every one; it is empty so far.
#include "core/base/InterfacesDeclaradas.h"

inline std::vector<InterfaceDeclarada> InterfacesProjects()
{
    return {};
}
