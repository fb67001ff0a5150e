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

template <typename F>
void registra(ContextoSistema& ctx, const char* nome)
{
    if (ctx.Formularios && !ctx.Formularios->Registrado(QLatin1String(nome)))
        ctx.Formularios->Registra(QLatin1String(nome), [](ContextoSistema& c) -> QWidget* { return new F(c); });
}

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
    if (ctx.Formularios && !ctx.Formularios->Registrado(QStringLiteral("FrmCadOrcTez")))
        ctx.Formularios->Registra(QStringLiteral("FrmCadOrcTez"),
                                  [](ContextoSistema& c) -> QWidget* { return new FrmCadOrcTez(c); });
    registra<FrmPedIntII>(ctx, "FrmPedIntII");
    registra<FrmPedMtv>(ctx, "FrmPedMtv");
    registra<FrmPedMtvAlt>(ctx, "FrmPedMtvAlt");
    registra<FrmBusCon>(ctx, "FrmBusCon");
    registra<FrmPedItem>(ctx, "FrmPedItem");
    RegistraTela<TelaItensPedidoOS, FrmPedItem>(ctx, QStringLiteral("FrmPedItem"),
                                                [](FrmPedItem& f, const TelaItensPedidoOS& a) {
                                                    f.Escolhida = a.Escolhida;
                                                    f.setNrPed(a.NrPed);
                                                });
    registra<FrmRelPed>(ctx, "FrmRelPed");
    registra<FrmPedAber>(ctx, "FrmPedAber");
    registra<FrmSelPed>(ctx, "FrmSelPed");
}
