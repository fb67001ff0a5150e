#include "stock/RegistroStock.h"

#include "commercial/TelasContratadasCommercial.h"
#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "core/telas/AbreFormulario.h"
#include "dbmaint/InstaladorObjetos.h"
#include "serviceorders/ServicosOS.h"
#include "stock/ModuloQuarlen.h"
#include "stock/SementesStock.h"
#include "stock/telas/FrmMovEst.h"
#include "stock/telas/FrmNFEItem.h"

// Outside any namespace: Q_INIT_RESOURCE declares the resource's function where it is used.
static void CarregaRecursosStock()
{
    // Registering the resources twice is harmless: Qt keeps one copy.
    static const bool feito = [] {
        Q_INIT_RESOURCE(stock_dados);
        return true;
    }();
    Q_UNUSED(feito);
}

namespace {

// The stock moves of a concluded service order, for the order editor and the mass change.
class EstoqueOSConcluida : public MovimentacaoEstoqueOS {
public:
    explicit EstoqueOSConcluida(ContextoSistema& ctx) : m_ctx(ctx) {}
    void MovimentaEstoqueOSConcluida(qint32 NrServ) override
    {
        ModuloQuarlen::MovimentaEstoqueOSConcluida(m_ctx, NrServ);
    }

private:
    ContextoSistema& m_ctx;
};

} // namespace

void RegistraStock(ContextoSistema& ctx)
{
    CarregaRecursosStock();
    InstaladorObjetos::RegistraTextos(ctx, QStringLiteral(":/stock/sql"));
    ctx.Servicos().Registra<MovimentacaoEstoqueOS>(std::make_shared<EstoqueOSConcluida>(ctx));
    using R = RegistroFormularios;
    // clang-format off
    RegistraFormularios(ctx, QStringLiteral("stock"), {
        // the internal-order form opens it for an item (its contract TelaNotasItemPedido)
        {"FrmNFEItem", R::Novo<FrmNFEItem>},
        // the order-item screen opens it for a product, setting its CodPro
        {"FrmMovEst", R::Novo<FrmMovEst>},
    });
    // clang-format on
    RegistraTela<TelaNotasItemPedido, FrmNFEItem>(
        ctx, QStringLiteral("FrmNFEItem"),
        [](FrmNFEItem& f, const TelaNotasItemPedido& a) { f.setAutoPedItem(a.AutoPedItem); });
    InstaladorObjetos::RegistraSemente(ctx, 46, &SementesStock::LocalPorEmpresa);
    InstaladorObjetos::RegistraSemente(ctx, 47, &SementesStock::TiposLocalEstoque);
}
