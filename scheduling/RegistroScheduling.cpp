// Registration of the scheduling subsystem.
#include "scheduling/RegistroScheduling.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/telas/AbreFormulario.h"
#include "dbmaint/InstaladorObjetos.h"
#include "formkit/listagem/ServicoEditorOperacao.h"
#include "formkit/script/ServicosFuncoes.h"
#include "scheduling/FrmAceSeq.h"
#include "scheduling/ModuloAgruSeq.h"
#include "scheduling/agrupamento/FrmAgruOS.h"
#include "scheduling/agrupamento/FrmAgruOS2.h"
#include "scheduling/apontamento/FrmAltApon.h"
#include "scheduling/apontamento/FrmApont2.h"
#include "scheduling/apontamento/FrmEditaSolServ.h"
#include "scheduling/apontamento/FrmObsApon.h"
#include "scheduling/cam/DespachoCAM.h"
#include "scheduling/carga/FrmCargMaq.h"
#include "scheduling/chao/FrmAcoDiaPos.h"
#include "scheduling/chao/FrmAltAco.h"
#include "scheduling/chao/FrmFabrica.h"
#include "scheduling/folhas/FrmLoteOS.h"
#include "scheduling/folhas/FrmOSSemProg.h"
#include "scheduling/folhas/FrmRelLisAgre.h"
#include "scheduling/folhas/FrmRelOSLibImp.h"
#include "scheduling/folhas/FrmRelPos.h"
#include "scheduling/prioridades/FrmPrioriSeq.h"
#include "serviceorders/ServicosOS.h"
#include "serviceorders/TelasContratadasOS.h"

#include <QWidget>
#include <QtGlobal>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's function where it is used.
static void CarregaRecursosScheduling()
{
    // Registering the resources twice is harmless: Qt keeps one copy.
    static const bool carregados = [] {
        Q_INIT_RESOURCE(scheduling_dados);
        return true;
    }();
    Q_UNUSED(carregados);
}

namespace {

// The backward scheduling, for the order module (return to production, the order editor) and
// for user scripts (Funcoes.AgrupaOS).
class ReprogramacaoScheduling : public ReprogramacaoSequenciasOS, public ProgramacaoScripts {
public:
    explicit ReprogramacaoScheduling(ContextoSistema& ctx) : m_ctx(ctx) {}
    void ReprogramaSequenciasOS(qint32 NrServ, const QDate& DtEntr, bool Forcar) override
    {
        ModuloAgruSeq(m_ctx).ReprogramaSequenciasOS(NrServ, DtEntr.startOfDay(), Forcar);
    }
    void ReprogramaSequenciasOS(qint32 NrServ, const QDateTime& DataEntrega, bool Forcar) override
    {
        ModuloAgruSeq(m_ctx).ReprogramaSequenciasOS(NrServ, DataEntrega, Forcar);
    }

private:
    ContextoSistema& m_ctx;
};

// The CAM dispatch of a sheet or a position, for the sheet editor's and the positions editor's
// export buttons and for user scripts (Funcoes.ExportaCAM).
class DespachoCAMScheduling : public CAMScripts {
public:
    explicit DespachoCAMScheduling(ContextoSistema& ctx) : m_ctx(ctx) {}
    bool ExportaCAM(qint32 Codigo, bool Posicao, bool QuantidadeProjeto) override
    {
        return DespachoCAM::ExportaCAM(m_ctx, Codigo, Posicao, QuantidadeProjeto);
    }

private:
    ContextoSistema& m_ctx;
};

// The operation editor that the pick list of a follow-up cell opens for the chosen row.
class EditorOperacaoScheduling : public ServicoEditorOperacao {
public:
    explicit EditorOperacaoScheduling(ContextoSistema& ctx) : m_ctx(ctx) {}
    void AbreEditorOperacao(QWidget* dono, const QVariantMap& valores) override
    {
        FrmAltAco f(m_ctx, dono);
        f.DataEntr = valores.value(QStringLiteral("DataEntr"));
        f.Posto = valores.value(QStringLiteral("Posto"));
        f.NrServ = valores.value(QStringLiteral("NrServ"));
        f.Posicao = valores.value(QStringLiteral("Posicao"));
        f.Cliente = valores.value(QStringLiteral("Cliente"));
        f.Auto = valores.value(QStringLiteral("Auto"));
        f.exec();
    }

private:
    ContextoSistema& m_ctx;
};

// The screens the service orders open, with their arguments.
void RegistraTelasContratadas(ContextoSistema& ctx)
{
    RegistraTela<TelaFichasPosicao, FrmRelPos>(
        ctx, QStringLiteral("FrmRelPos"),
        [](FrmRelPos& f, const TelaFichasPosicao& a) { f.AbreOrdem(a.NrServ, a.AutoPos); });
    RegistraTela<TelaAgregadosOS, FrmRelLisAgre>(
        ctx, QStringLiteral("FrmRelLisAgre"),
        [](FrmRelLisAgre& f, const TelaAgregadosOS& a) { f.DefineOrdem(a.NrServ); });
    // the grouping by program is the older screen, kept where the installation asks for it
    const auto agrupamento = [](ContextoSistema& c, const TelaAgrupamentoPrograma&) {
        const QVariant v = LeParametroTez(c, QStringLiteral("AgruSeqProg"), QStringLiteral("0"));
        const bool antigo = !RuntimeVB::IsNull(v) && RuntimeVB::IsNumeric(v) && RuntimeVB::CDbl(v) != 0;
        return antigo ? QStringLiteral("FrmAgruOS") : QStringLiteral("FrmAgruOS2");
    };
    ctx.Servicos().Registra<TelaContratada<TelaAgrupamentoPrograma>>(
        std::make_shared<TelaContratadaPor<TelaAgrupamentoPrograma, QWidget>>(
            agrupamento, [](QWidget& f, const TelaAgrupamentoPrograma& a) {
                if (auto* novo = qobject_cast<FrmAgruOS2*>(&f))
                    novo->AbreProg(a.Programa);
                else if (auto* antigo = qobject_cast<FrmAgruOS*>(&f))
                    antigo->AbreProg(a.Programa);
            }));
}

} // namespace

void RegistraScheduling(ContextoSistema& ctx)
{
    RegistraTelasContratadas(ctx);
    CarregaRecursosScheduling();
    InstaladorObjetos::RegistraTextos(ctx, QStringLiteral(":/scheduling/sql"));
    using R = RegistroFormularios;
    // clang-format off
    RegistraFormularios(ctx, QStringLiteral("scheduling"), {
        {"FrmAceSeq", R::Novo<FrmAceSeq>},
        {"FrmAcoDiaPos", R::Novo<FrmAcoDiaPos>},
        {"FrmFabrica", R::Novo<FrmFabrica>},
        {"FrmAgruOS", R::Novo<FrmAgruOS>},
        {"FrmAgruOS2", R::Novo<FrmAgruOS2>},
        {"FrmAltApon", R::Novo<FrmAltApon>},
        {"FrmApont2", R::Novo<FrmApont2>},
        {"FrmEditaSolServ", R::Novo<FrmEditaSolServ>},
        {"FrmObsApon", R::Novo<FrmObsApon>},
        {"FrmPrioriSeq", R::Novo<FrmPrioriSeq>},
        {"FrmCargMaq", R::Novo<FrmCargMaq>},
        // the position sheets' print screens
        {"FrmRelPos", R::Novo<FrmRelPos>},
        {"FrmRelOSLibImp", R::Novo<FrmRelOSLibImp>},
        {"FrmOSSemProg", R::Novo<FrmOSSemProg>},
        {"FrmRelLisAgre", R::Novo<FrmRelLisAgre>},
        {"FrmLoteOS", R::Novo<FrmLoteOS>},
    });
    // clang-format on
    auto reprogramacao = std::make_shared<ReprogramacaoScheduling>(ctx);
    ctx.Servicos().Registra<ReprogramacaoSequenciasOS>(reprogramacao);
    ctx.Servicos().Registra<ProgramacaoScripts>(reprogramacao);
    ctx.Servicos().Registra<ServicoEditorOperacao>(std::make_shared<EditorOperacaoScheduling>(ctx));
    ctx.Servicos().Registra<CAMScripts>(std::make_shared<DespachoCAMScheduling>(ctx));
}
