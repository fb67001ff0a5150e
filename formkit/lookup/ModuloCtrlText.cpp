/*
 * Prepares lookup controls for companies and customers: the control gets its query with the code
 * and description fields, then is limited by the user's rights. AbreFiltroEmpresa builds on
 * AbreCtrlEmpresa, passing it the company the user is tied to, or 0 when there is no such tie.
 */
#include "formkit/lookup/ModuloCtrlText.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "formkit/lookup/CtrlText.h"

namespace ModuloCtrlText {

void AbreCtrlEmpresa(CtrlText& ctrl, int empresa, bool preset)
{
    ctrl.Abre(QStringLiteral("Select Codigo,empfan as Nome from cademp order by codigo"),
              &ctrl.Contexto().BancoPrincipal(), QStringLiteral("Codigo"), QStringLiteral("Nome"),
              QStringLiteral("Nome"));
    ctrl.setToolTipText(QStringLiteral("Empresa"));
    ctrl.ColunasAutoSize = true;
    // 0 leaves the choice open. With empresa 3 the control is locked, and holds code 3 if preset
    // is true; with preset false no code is set here.
    if (empresa != 0) {
        if (preset)
            ctrl.setCodigo(QString::number(empresa));
        ctrl.setHabilitado(false);
    }
}

int AbreFiltroEmpresa(CtrlText& ctrl, const QString& objetoMenu, const QString& tabela, const QString& campo)
{
    const ClsAcesso acesso(ctrl.Contexto());
    // The user's own company counts only when the right on objetoMenu is limited to it. The caller
    // gets the same number back, 0 meaning the control was not locked.
    const int empresa = acesso.Permissao(objetoMenu).SomenteEmpresa ? acesso.getEmpresa() : 0;
    AbreCtrlEmpresa(ctrl, empresa, true);
    ctrl.TabelaFiltro = tabela;
    ctrl.CampoFiltro = campo;
    ctrl.Rotulo = QStringLiteral("Localizar Empresa");
    ctrl.setModoFiltro(true);
    return empresa;
}

void AbreCtrlCliente(CtrlText& ctrl)
{
    // The aliases Codigo and Nome must match the field names passed after the query.
    ctrl.Abre(QStringLiteral("Select codicli as Codigo,") + RetornaCampoNomeCliente(ctrl.Contexto())
                  + QStringLiteral(" as Nome, CPF as CNPJ, cidacli as Cidade, estacli as UF From CadCli Where "
                                   "(CadCli.isCliente<>0 or CadCli.isClienteOportunidade<>0 ) And "
                                   "Cadcli.OcultarNoTornavo=0 order by nome"),
              &ctrl.Contexto().BancoPrincipal(), QStringLiteral("Codigo"), QStringLiteral("Nome"),
              QStringLiteral("Nome"));
    ctrl.setToolTipText(QStringLiteral("Cliente"));
    ctrl.ColunasAutoSize = true;
    // Starts false so that an error while reading the rights leaves export and printing off.
    bool pode = false;
    try {
        // MCadCli is not in the rights catalogue, which names the customers register MnCli: a
        // group given the register may alter may export, and so may the maker's session.
        ContextoSistema& ctx = ctrl.Contexto();
        const ClsAcesso acesso(ctx);
        pode = ctx.LoginFabricante || acesso.Permissao(QStringLiteral("MCadCli")).NaoUpd != 0
            || acesso.Permissao(QStringLiteral("MnCli")).NaoUpd != 0;
    } catch (...) {
        TrataErro(ctrl.Contexto(), QStringLiteral("AbreCtrlCliente"));
    }
    ctrl.HabilitaExcel = pode;
    ctrl.HabilitaImpressao = pode;
}

} // namespace ModuloCtrlText
