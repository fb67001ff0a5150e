#include "formkit/script/GanchoScript.h"

#include "core/base/ContextoSistema.h"
#include "core/base/vbscript/ObjetoVB.h"
#include "core/dados/DBFunc.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/ClsFuncoes.h"
#include "formkit/script/clsScript.h"

#include <QWidget>

ResultadoGancho ExecutaGancho(ContextoSistema& ctx, qint32 ID_Script, const GanchoScript& gancho)
{
    clsScript script(&ctx);
    if (gancho.tela) {
        script.AddTela(*gancho.tela);
        script.Define_hWnd(gancho.tela);
    }
    if (gancho.banco)
        script.Add(ctx.DBPrincipal, QStringLiteral("DadosADO"));
    if (gancho.funcoes)
        script.Add(ClsFuncoes::Instancia(ctx), QStringLiteral("Funcoes"));
    if (gancho.resposta)
        script.Add(gancho.resposta, QStringLiteral("Resposta"));
    for (const ObjetoGancho& o : gancho.extras) {
        if (o.ehObjetoVB)
            script.Add(o.objeto, o.nome);
        else
            script.Add(o.qobjeto, o.nome);
    }
    ResultadoGancho r;
    // The source is read through the cache, which may be reloaded during the run.
    const bool antes = !script.getScript(ID_Script).isEmpty();
    r.ok = script.ExecutaScript(ID_Script);
    r.temScript = antes || !script.getScript(ID_Script).isEmpty();
    r.recusou = gancho.resposta && gancho.resposta->Visivel;
    return r;
}

ResultadoGancho ExecutaGancho(ContextoSistema& ctx, QWidget* tela, qint32 ID_Script, ObjetosGancho extras)
{
    return ExecutaGancho(ctx, ID_Script, {.tela = tela, .extras = std::move(extras)});
}
