#pragma once
#include <QtGlobal>

class ClsCampo;
class ContextoSistema;
class QWidget;

// Runs a screen's "may the action go on?" hook: the screen (AddTela, and the owner of the script's
// dialogs), "Resposta", "DadosADO" (the main connection) and "Funcoes" are exposed and the stored
// script of ID_Script is run. The caller presets Resposta (Visivel false, any text the hook
// reads) and may read the rest back after the call. True when the script stopped the action by
// leaving Resposta.Visivel set.
bool GanchoInterrompe(ContextoSistema& ctx, QWidget& Tela, qint32 ID_Script, ClsCampo& Resposta);
