#pragma once
// The interfaces sheets declares for the levels above it, each with who implements it. A new
// interface of sheets goes on this list: the test of the program's registration checks every one.
#include "core/base/InterfacesDeclaradas.h"
#include "core/telas/AbreFormulario.h"
#include "sheets/ServicosFicha.h"
#include "sheets/TelasContratadasSheets.h"

inline std::vector<InterfaceDeclarada> InterfacesSheets()
{
    using Q = InterfaceDeclarada::Quem;
    return {
        DeclaraInterface<ProjetosFicha>(Q::NaoCriado, "projects"),
        DeclaraInterface<DefinicaoMaterialFicha>(Q::Registro, "serviceorders"),
        DeclaraInterface<ProjetoVinculadoFicha>(Q::NaoCriado, "projects"),
        DeclaraInterface<ProjetoViaFicha>(Q::NaoCriado, "projects"),
        DeclaraInterface<SolicitacaoRNCFicha>(Q::NaoCriado, "aftersales"),
        DeclaraInterface<ImportacaoCAMFicha>(Q::NaoCriado, "integration"),
        DeclaraInterface<TelaContratada<TelaRoteiroPadrao>>(Q::Registro, "serviceorders"),
    };
}
