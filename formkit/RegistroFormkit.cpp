#include "formkit/RegistroFormkit.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "core/telas/ServicoScriptTela.h"
#include "formkit/listagem/FrmListar2.h"
#include "formkit/script/FrmCodeFonte.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/sistema/RegistroFerramentas.h"
#include "formkit/sistema/RegistroSistema.h"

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
    if (ctx.Formularios && !ctx.Formularios->Registrado(QStringLiteral("FrmCodeFonte")))
        ctx.Formularios->Registra(QStringLiteral("FrmCodeFonte"),
                                  [](ContextoSistema& c) -> QWidget* { return new FrmCodeFonte(c); });
    // The listing dialog, which scripts open by name; the caller fills its members before showing it.
    if (ctx.Formularios && !ctx.Formularios->Registrado(QStringLiteral("FrmListar2")))
        ctx.Formularios->Registra(QStringLiteral("FrmListar2"),
                                  [](ContextoSistema& c) -> QWidget* { return new FrmListar2(c); });
    RegistraFerramentasSistema(ctx);
    // The core's own forms that stand on this library (rights, options, parameters).
    RegistraSistema(ctx);
    // The main window's start-up script (hook 10000) sees the window, the data-access object and
    // the function object.
    ctx.Servicos().Registra<ServicoScriptTela>(std::make_shared<ScriptTelaFormkit>(ctx));
}
