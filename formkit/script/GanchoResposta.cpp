#include "formkit/script/GanchoResposta.h"

#include "formkit/script/GanchoScript.h"

bool GanchoInterrompe(ContextoSistema& ctx, QWidget& Tela, qint32 ID_Script, ClsCampo& Resposta)
{
    return ExecutaGancho(ctx, ID_Script, {.tela = &Tela, .resposta = &Resposta}).recusou;
}
