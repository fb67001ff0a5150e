#pragma once
// The interfaces formkit declares for the levels above it, each with who implements it. A new
// interface of formkit goes on this list: the test of the program's registration checks every one.
#include "core/base/InterfacesDeclaradas.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/TelasContratadasFormkit.h"
#include "formkit/listagem/ServicoEditorOperacao.h"
#include "formkit/script/ServicosFuncoes.h"
#include "formkit/sistema/ServicoMaterialCAM.h"
#include "formkit/sistema/ServicoTempoUnitario.h"

inline std::vector<InterfaceDeclarada> InterfacesFormkit()
{
    using Q = InterfaceDeclarada::Quem;
    return {
        DeclaraInterface<FormulasScripts>(Q::Registro, "sheets"),
        DeclaraInterface<FichasScripts>(Q::Registro, "sheets"),
        DeclaraInterface<ProjetosScripts>(Q::NaoCriado, "projects"),
        DeclaraInterface<CAMScripts>(Q::Registro, "scheduling"),
        DeclaraInterface<ProgramacaoScripts>(Q::Registro, "scheduling"),
        DeclaraInterface<OrcamentosScripts>(Q::Registro, "commercial"),
        DeclaraInterface<ServicoEditorOperacao>(Q::Registro, "scheduling"),
        DeclaraInterface<ServicoTempoUnitario>(Q::EmVida, "serviceorders"),
        DeclaraInterface<ServicoMaterialCAM>(Q::NaoCriado, "integration"),
        DeclaraInterface<TelaContratada<TelaEditorConsultas>>(Q::NaoCriado, "reports"),
        DeclaraInterface<TelaContratada<TelaProjeto>>(Q::NaoCriado, "projects"),
        DeclaraInterface<TelaContratada<TelaSolicitacaoRNC>>(Q::NaoCriado, "aftersales"),
    };
}
