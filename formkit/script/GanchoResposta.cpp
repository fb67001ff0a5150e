#include "formkit/script/GanchoResposta.h"

#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/ClsFuncoes.h"
#include "formkit/script/clsScript.h"

#include <QWidget>

bool GanchoInterrompe(ContextoSistema& ctx, QWidget& Tela, qint32 ID_Script, ClsCampo& Resposta)
{
    {
        clsScript script(&ctx);
        script.Add(&Resposta, QStringLiteral("Resposta"));
        script.Add(ctx.DBPrincipal, QStringLiteral("DadosADO"));
        script.Add(ClsFuncoes::Instancia(ctx), QStringLiteral("Funcoes"));
        script.AddTela(Tela);
        script.Define_hWnd(&Tela);
        script.ExecutaScript(ID_Script);
    }
    return Resposta.Visivel;
}
