#include "commercial/RegistroCommercial.h"

#include "commercial/SementesCRM.h"
#include "commercial/orcamentos/FrmCadOrcTez.h"
#include "commercial/orcamentos/ModuloOrcamento.h"
#include "commercial/pedidos/FrmBusCon.h"
#include "commercial/pedidos/FrmPedAber.h"
#include "commercial/pedidos/FrmPedIntII.h"
#include "commercial/pedidos/FrmPedItem.h"
#include "commercial/pedidos/FrmPedMtv.h"
#include "commercial/pedidos/FrmPedMtvAlt.h"
#include "commercial/pedidos/FrmRelPed.h"
#include "commercial/pedidos/FrmSelPed.h"
#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "core/telas/AbreFormulario.h"
#include "dbmaint/InstaladorObjetos.h"
#include "formkit/script/ServicosFuncoes.h"

#include <QtGlobal>

namespace {

// What user scripts reach of the quotes through the functions object.
class OrcamentosScriptsCommercial : public OrcamentosScripts {
public:
    explicit OrcamentosScriptsCommercial(ContextoSistema& ctx) : m_ctx(ctx) {}
    void AtualizaValoresOrcamento(qint32 IdOrcamento) override
    {
        ModuloOrcamento::AtualizaValoresOrcamento(m_ctx, IdOrcamento);
    }
    void CalculaVlrVendaOrcamento(qint32 IdOrcamento) override
    {
        ModuloOrcamento::CalculaVlrVendaOrcamento(m_ctx, IdOrcamento);
    }

private:
    ContextoSistema& m_ctx;
};

} // namespace

void RegistraCommercial(ContextoSistema& ctx)
{
    // The server-object texts :/commercial/sql/<name>.sql that the installer reads. Registering
    // them twice is harmless: Qt keeps one copy.
    static const bool recursos = [] {
        Q_INIT_RESOURCE(commercial_dados);
        return true;
    }();
    Q_UNUSED(recursos);
    InstaladorObjetos::RegistraTextos(ctx, QStringLiteral(":/commercial/sql"));
    InstaladorObjetos::RegistraSemente(ctx, 48, &SementesCRM::InsereTiposRegraUsuario);
    InstaladorObjetos::RegistraSemente(ctx, 158, &SementesCRM::InsereCadastrosCRM);
    ctx.Servicos().Registra<OrcamentosScripts>(std::make_shared<OrcamentosScriptsCommercial>(ctx));
    using R = RegistroFormularios;
    // clang-format off
    RegistraFormularios(ctx, QStringLiteral("commercial"), {
        {"FrmCadOrcTez", R::Novo<FrmCadOrcTez>},
        {"FrmPedIntII", R::Novo<FrmPedIntII>},
        {"FrmPedMtv", R::Novo<FrmPedMtv>},
        {"FrmPedMtvAlt", R::Novo<FrmPedMtvAlt>},
        {"FrmBusCon", R::Novo<FrmBusCon>},
        {"FrmPedItem", R::Novo<FrmPedItem>},
        {"FrmRelPed", R::Novo<FrmRelPed>},
        {"FrmPedAber", R::Novo<FrmPedAber>},
        {"FrmSelPed", R::Novo<FrmSelPed>},
    });
    // clang-format on
    // the screens other libraries open, with their arguments
    RegistraTela<TelaItensPedidoOS, FrmPedItem>(ctx, QStringLiteral("FrmPedItem"),
                                                [](FrmPedItem& f, const TelaItensPedidoOS& a) {
                                                    f.Escolhida = a.Escolhida;
                                                    f.setNrPed(a.NrPed);
                                                });
}
