#include "formkit/RegistroFormkit.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "core/telas/ServicoScriptTela.h"
#include "formkit/listagem/FrmListar2.h"
#include "formkit/script/FrmCodeFonte.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/sistema/FrmBar.h"
#include "formkit/sistema/FrmCadUsu.h"
#include "formkit/sistema/FrmCentral.h"
#include "formkit/sistema/FrmConvHora.h"
#include "formkit/sistema/FrmEscolheArq.h"
#include "formkit/sistema/FrmImp.h"
#include "formkit/sistema/FrmNivelAcesso.h"
#include "formkit/sistema/FrmOpcao.h"
#include "formkit/sistema/FrmParametros.h"
#include "formkit/sistema/FrmSelEMailContatos.h"
#include "formkit/sistema/FrmSql.h"

#include <QWidget>

namespace {
class ScriptTelaFormkit : public ServicoScriptTela {
public:
    explicit ScriptTelaFormkit(ContextoSistema& ctx) : m_ctx(ctx) {}
    void ExecutaScriptTela(QWidget& tela, int gancho) override { ExecutaGancho(m_ctx, &tela, gancho); }

private:
    ContextoSistema& m_ctx;
};
} // namespace

void RegistraFormkit(ContextoSistema& ctx)
{
    using R = RegistroFormularios;
    // clang-format off
    RegistraFormularios(ctx, QStringLiteral("formkit"), {
        {"FrmCodeFonte", R::Novo<FrmCodeFonte>},
        // the listing dialog, which scripts open by name; the caller fills its members before showing it
        {"FrmListar2", R::Novo<FrmListar2>},
        // the core's tools that stand on the kit: the users register, the SQL console, the support
        // portal and the online help, the small shared dialogs, the contacts window
        {"FrmCadUsu", R::Novo<FrmCadUsu>},
        {"FrmSql", R::Novo<FrmSql>},
        {"FrmCentral", R::Novo<FrmCentral>},
        {"FrmEscolheArq", R::Novo<FrmEscolheArq>},
        {"FrmConvHora", R::Novo<FrmConvHora>},
        {"FrmImp", R::Novo<FrmImp>},
        {"FrmBar", [](ContextoSistema&) -> QWidget* { return new FrmBar; }},
        {"FrmSelEMailContatos", R::Novo<FrmSelEMailContatos>},
        // the core's forms that stand on the kit: the group rights editor, the options, the
        // maker-only parameters
        {"FrmNivelAcesso", R::Novo<FrmNivelAcesso>},
        {"FrmOpcao", R::Novo<FrmOpcao>},
        {"frmparametros", R::Novo<FrmParametros>},
    });
    // clang-format on
    // The main window's start-up script (hook 10000) sees the window, the data-access object and
    // the function object.
    ctx.Servicos().Registra<ServicoScriptTela>(std::make_shared<ScriptTelaFormkit>(ctx));
}
