#pragma once
#include <QString>

class QWidget;

// The user-script host (formkit/script): runs the script stored for a hook with the screen given
// (the main window's load runs hook 10000 before the window is shown).
class ServicoScriptTela {
public:
    virtual ~ServicoScriptTela() = default;
    static QString Funcao() { return QStringLiteral("Os scripts de tela"); }
    virtual void ExecutaScriptTela(QWidget& tela, int gancho) = 0;
};
