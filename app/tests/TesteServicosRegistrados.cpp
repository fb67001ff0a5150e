// The interfaces each library declares for what it needs from above: once the program's
// registration has run every one that a registration provides has its implementation, and
// without it the call says, in the one message, that the function is not available.
#include "commercial/orcamentos/ProdutoAcabadoOrcamento.h"
#include "commercial/orcamentos/ProjetosOrcamento.h"
#include "core/base/AberturaDesktop.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/JanelaLog.h"
#include "core/base/LogSistemaOperacional.h"
#include "core/dados/PainelStatus.h"
#include "core/dados/ServicoObjetosBanco.h"
#include "core/telas/ServicoScriptTela.h"
#include "core/telas/ServicoTravaUsuario.h"
#include "dbmaint/GuardaExclusao.h"
#include "dbmaint/InstaladorObjetos.h"
#include "formkit/consulta/ClsConsulta.h"
#include "formkit/listagem/ServicoEditorOperacao.h"
#include "formkit/script/ServicosFuncoes.h"
#include "formkit/sistema/ServicoMaterialCAM.h"
#include "formkit/sistema/ServicoTempoUnitario.h"
#include "masterdata/PainelAnotacoes.h"
#include "masterdata/ServicoRevisaoDesenho.h"
#include "registro/RegistroSubsistemas.h"
#include "scheduling/RelatoriosProducao.h"
#include "scheduling/folhas/EtiquetasPosicoes.h"
#include "scheduling/prioridades/ServicoModuloCAM.h"
#include "serviceorders/ServicosOS.h"
#include "sheets/ServicosFicha.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Who provides an interface.
enum class Quem {
    Registro,  // the registration of the library named (RegistraSubsistemas)
    EmVida,    // an object while it lives (the database start-up, the main window, the log window,
               // the login), or tests only (the desktop, the operating system's log)
    NaoCriado, // a subsystem not built yet: nothing may register it by mistake
};

struct Interface {
    const char* nivel;
    Quem quem;
    const char* biblioteca;
    QString funcao;
    std::function<bool(const ContextoSistema&)> registrada;
    std::function<void(const ContextoSistema&)> pede;
};

template <class I>
Interface De(const char* nivel, Quem quem, const char* biblioteca = "")
{
    return {nivel,
            quem,
            biblioteca,
            I::Funcao(),
            [](const ContextoSistema& c) { return c.Servicos().Tem<I>(); },
            [](const ContextoSistema& c) { c.Servico<I>(); }};
}

// Every interface a library declares for the levels above it, by the level that declares it.
std::vector<Interface> Declaradas()
{
    // clang-format off
    return {
        De<JanelaLog>("core/base", Quem::EmVida, "core/telas"),
        De<LogSistemaOperacional>("core/base", Quem::EmVida),
        De<AberturaDesktop>("core/base", Quem::EmVida),
        De<PainelStatus>("core/dados", Quem::EmVida, "core/telas"),
        De<ServicoObjetosBanco>("core/dados", Quem::EmVida, "dbmaint"),
        De<ServicoScriptTela>("core/telas", Quem::Registro, "formkit"),
        De<ServicoTravaUsuario>("core/telas", Quem::EmVida, "app"),
        De<GuardaExclusao>("dbmaint", Quem::EmVida, "dbmaint"),
        De<MotorRelatorioConsulta>("formkit", Quem::Registro, "reports"),
        De<FormulasScripts>("formkit", Quem::Registro, "sheets"),
        De<LancadorRelatorios>("formkit", Quem::Registro, "reports"),
        De<FichasScripts>("formkit", Quem::Registro, "sheets"),
        De<ProjetosScripts>("formkit", Quem::NaoCriado, "projects"),
        De<CAMScripts>("formkit", Quem::Registro, "scheduling"),
        De<ProgramacaoScripts>("formkit", Quem::Registro, "scheduling"),
        De<OrcamentosScripts>("formkit", Quem::Registro, "commercial"),
        De<ServicoEditorOperacao>("formkit", Quem::Registro, "scheduling"),
        De<ServicoTempoUnitario>("formkit", Quem::EmVida, "serviceorders"),
        De<ServicoMaterialCAM>("formkit", Quem::NaoCriado, "integration"),
        De<ServicoPainelAnotacoes>("masterdata", Quem::NaoCriado),
        De<ServicoRevisaoDesenho>("masterdata", Quem::Registro, "sheets"),
        De<ProjetosFicha>("sheets", Quem::NaoCriado, "projects"),
        De<DefinicaoMaterialFicha>("sheets", Quem::Registro, "serviceorders"),
        De<ProjetoVinculadoFicha>("sheets", Quem::NaoCriado, "projects"),
        De<ProjetoViaFicha>("sheets", Quem::NaoCriado, "projects"),
        De<SolicitacaoRNCFicha>("sheets", Quem::NaoCriado, "aftersales"),
        De<ImportacaoCAMFicha>("sheets", Quem::NaoCriado, "integration"),
        De<MovimentacaoEstoqueOS>("serviceorders", Quem::Registro, "stock"),
        De<ReprogramacaoSequenciasOS>("serviceorders", Quem::Registro, "scheduling"),
        De<AproveitamentoChapa>("serviceorders", Quem::NaoCriado, "integration"),
        De<ProjetoPeloProduto>("serviceorders", Quem::NaoCriado, "projects"),
        De<ProgramaCNCOS>("serviceorders", Quem::NaoCriado, "integration"),
        De<RelatoriosProducao>("scheduling", Quem::NaoCriado, "reports"),
        De<ServicoModuloCAM>("scheduling", Quem::NaoCriado, "integration"),
        De<EtiquetasPosicoes>("scheduling", Quem::NaoCriado, "reports"),
        De<ProjetosOrcamento>("commercial", Quem::NaoCriado, "projects"),
        De<ProdutoAcabadoOrcamento>("commercial", Quem::NaoCriado, "projects"),
    };
    // clang-format on
}

TEST(ServicosRegistrados, OsDoRegistroImplementadosDepoisDele)
{
    ContextoSistema ctx;
    RegistraSubsistemas(ctx);
    for (const Interface& i : Declaradas())
        EXPECT_EQ(i.registrada(ctx), i.quem == Quem::Registro)
            << i.nivel << " (" << i.biblioteca << "): " << qPrintable(i.funcao);
}

TEST(ServicosRegistrados, SemRegistroDizemQueNaoEstaoDisponiveis)
{
    ContextoSistema ctx;
    for (const Interface& i : Declaradas()) {
        try {
            i.pede(ctx);
            ADD_FAILURE() << i.nivel << ": " << qPrintable(i.funcao) << " sem implementação e sem erro";
        } catch (const ErroSistema& e) {
            EXPECT_EQ(e.Numero, 438) << i.nivel;
            EXPECT_EQ(e.Descricao, i.funcao + " não está disponível nesta instalação.") << i.nivel;
        }
    }
}

// The installer's seed-row entries take their routines from the subsystems that own them, several
// implementations of one interface: after the program's registration every entry has exactly one.
TEST(ServicosRegistrados, CadaSementeDoInstaladorTemUmaRotina)
{
    ContextoSistema ctx;
    EXPECT_TRUE(ctx.Servicos().Todas<RotinaInstalador>().empty());
    RegistraSubsistemas(ctx);
    RegistraSubsistemas(ctx); // a second registration replaces, it does not add
    int sementes = 0;
    for (const InstaladorObjetos::Entrada& e : InstaladorObjetos::Entradas()) {
        if (!e.objetos.isEmpty())
            continue;
        ++sementes;
        int rotinas = 0;
        for (const RotinaInstalador* r : ctx.Servicos().Todas<RotinaInstalador>())
            rotinas += r->objeto.isEmpty() && r->entrada == e.numero && r->rotina ? 1 : 0;
        EXPECT_EQ(rotinas, 1) << e.numero << " (" << e.dono << ")";
    }
    EXPECT_GT(sementes, 20);
    // and each routine that runs after an object was created names an object of the list
    QSet<QString> objetos;
    for (const InstaladorObjetos::Entrada& e : InstaladorObjetos::Entradas())
        for (const InstaladorObjetos::Objeto& o : e.objetos)
            objetos.insert(QString::fromLatin1(o.nome).toLower());
    int aposCriar = 0;
    for (const RotinaInstalador* r : ctx.Servicos().Todas<RotinaInstalador>())
        if (!r->objeto.isEmpty()) {
            ++aposCriar;
            EXPECT_TRUE(objetos.contains(r->objeto.toLower())) << qPrintable(r->objeto);
        }
    EXPECT_EQ(aposCriar, 3);

    // another context holds none of them
    ContextoSistema outro;
    EXPECT_FALSE(InstaladorObjetos::RotinaDaSemente(outro, 46));
    EXPECT_TRUE(InstaladorObjetos::RotinaDaSemente(ctx, 46));
    InstaladorObjetos::RemoveSemente(ctx, 46);
    EXPECT_FALSE(InstaladorObjetos::RotinaDaSemente(ctx, 46));
    EXPECT_TRUE(InstaladorObjetos::RotinaAposCriar(ctx, "get_tem_tratamento_posicao"));
}

} // namespace
