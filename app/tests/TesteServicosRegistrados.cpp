// The interfaces each library declares for what it needs from above: once the program's
// registration has run every one has its implementation, and without it the call says, in the
// one message, that the function is not available.
#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "formkit/consulta/ClsConsulta.h"
#include "formkit/listagem/ServicoEditorOperacao.h"
#include "formkit/sistema/ServicoTempoUnitario.h"
#include "masterdata/PainelAnotacoes.h"
#include "masterdata/ServicoRevisaoDesenho.h"
#include "registro/RegistroSubsistemas.h"

#include <gtest/gtest.h>

namespace {

struct Interface {
    const char* nivel;
    // The library that implements it; nullptr while that subsystem is not built (the call then
    // says it is not available, and nothing may register it by mistake).
    const char* implementadaPor;
    QString funcao;
    std::function<bool(const ContextoSistema&)> registrada;
    std::function<void(const ContextoSistema&)> pede;
};

template <class I>
Interface De(const char* nivel, const char* implementadaPor)
{
    return {nivel, implementadaPor, I::Funcao(), [](const ContextoSistema& c) { return c.Servicos().Tem<I>(); },
            [](const ContextoSistema& c) { c.Servico<I>(); }};
}

// Every interface a library declares for the levels above it, by the level that declares it.
std::vector<Interface> Declaradas()
{
    return {
        De<ServicoEditorOperacao>("formkit", nullptr),
        De<ServicoTempoUnitario>("formkit", nullptr),
        De<MotorRelatorioConsulta>("formkit", "reports"),
        De<ServicoPainelAnotacoes>("masterdata", nullptr),
        De<ServicoRevisaoDesenho>("masterdata", "sheets"),
    };
}

TEST(ServicosRegistrados, TodosImplementadosDepoisDoRegistro)
{
    ContextoSistema ctx;
    RegistraSubsistemas(ctx);
    for (const Interface& i : Declaradas())
        EXPECT_EQ(i.registrada(ctx), i.implementadaPor != nullptr) << i.nivel << ": " << qPrintable(i.funcao);
}

TEST(ServicosRegistrados, SemRegistroDizemQueNaoEstaoDisponiveis)
{
    ContextoSistema ctx;
    for (const Interface& i : Declaradas()) {
        try {
            i.pede(ctx);
            ADD_FAILURE() << i.nivel << ": " << qPrintable(i.funcao) << " sem implementação e sem erro";
        } catch (const ErroSistema& e) {
            EXPECT_EQ(e.Descricao, i.funcao + " não está disponível nesta instalação.") << i.nivel;
        }
    }
}

} // namespace
