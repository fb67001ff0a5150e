#pragma once
// The interfaces commercial declares for the levels above it, each with who implements it. A new
// interface of commercial goes on this list: the test of the program's registration checks every one.
#include "commercial/TelasContratadasCommercial.h"
#include "commercial/orcamentos/ProdutoAcabadoOrcamento.h"
#include "commercial/orcamentos/ProjetosOrcamento.h"
#include "commercial/pedidos/ImpressaoItensPedido.h"
#include "core/base/InterfacesDeclaradas.h"
#include "core/telas/AbreFormulario.h"

inline std::vector<InterfaceDeclarada> InterfacesCommercial()
{
    using Q = InterfaceDeclarada::Quem;
    return {
        DeclaraInterface<ProjetosOrcamento>(Q::NaoCriado, "projects"),
        DeclaraInterface<ProdutoAcabadoOrcamento>(Q::NaoCriado, "projects"),
        DeclaraInterface<ImpressaoItensPedido>(Q::NaoCriado, "projects"),
        DeclaraInterface<TelaContratada<TelaNotasItemPedido>>(Q::Registro, "stock"),
        DeclaraInterface<TelaContratada<TelaImportaProjetoPedido>>(Q::NaoCriado, "commercial"),
    };
}
