#pragma once
// The interfaces serviceorders declares for the levels above it, each with who implements it. A new
// interface of serviceorders goes on this list: the test of the program's registration checks every one.
#include "core/base/InterfacesDeclaradas.h"
#include "core/telas/AbreFormulario.h"
#include "serviceorders/ServicosOS.h"
#include "serviceorders/TelasContratadasOS.h"

inline std::vector<InterfaceDeclarada> InterfacesServiceorders()
{
    using Q = InterfaceDeclarada::Quem;
    return {
        DeclaraInterface<MovimentacaoEstoqueOS>(Q::Registro, "stock"),
        DeclaraInterface<ReprogramacaoSequenciasOS>(Q::Registro, "scheduling"),
        DeclaraInterface<AproveitamentoChapa>(Q::NaoCriado, "integration"),
        DeclaraInterface<ProjetoPeloProduto>(Q::NaoCriado, "projects"),
        DeclaraInterface<ProgramaCNCOS>(Q::NaoCriado, "integration"),
        DeclaraInterface<TelaContratada<TelaFichasPosicao>>(Q::Registro, "scheduling"),
        DeclaraInterface<TelaContratada<TelaAgregadosOS>>(Q::Registro, "scheduling"),
        DeclaraInterface<TelaContratada<TelaAgrupamentoPrograma>>(Q::Registro, "scheduling"),
        DeclaraInterface<TelaContratada<TelaItensPedidoOS>>(Q::Registro, "commercial"),
        DeclaraInterface<TelaContratada<TelaEtiquetasOS>>(Q::NaoCriado, "reports"),
        DeclaraInterface<TelaContratada<TelaProgramadoExecutado>>(Q::NaoCriado, "reports"),
        DeclaraInterface<TelaContratada<TelaImportaExcelOS>>(Q::NaoCriado, "integration"),
        DeclaraInterface<TelaContratada<TelaImportaProjetoOS>>(Q::NaoCriado, "projects"),
        DeclaraInterface<TelaContratada<TelaAproveitamentoChapa>>(Q::NaoCriado, "integration"),
    };
}
