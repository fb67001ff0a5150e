#pragma once
// The interfaces core/telas declares for the levels above it, each with who implements it. A new
// interface of core/telas goes on this list: the test of the program's registration checks every one.
#include "core/base/InterfacesDeclaradas.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/ServicoScriptTela.h"
#include "core/telas/ServicoTravaUsuario.h"
#include "core/telas/TelasContratadasCore.h"

inline std::vector<InterfaceDeclarada> InterfacesCoreTelas()
{
    using Q = InterfaceDeclarada::Quem;
    return {
        DeclaraInterface<ServicoScriptTela>(Q::Registro, "formkit"),
        DeclaraInterface<ServicoTravaUsuario>(Q::EmVida, "app"),
        DeclaraInterface<TelaContratada<TelaPosicoesOS>>(Q::Registro, "serviceorders"),
    };
}
