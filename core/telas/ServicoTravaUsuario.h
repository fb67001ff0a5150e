#pragma once
#include <QString>

// The login lock of the user who logged in, registered by the program after the login: the main
// window's closing releases it.
class ServicoTravaUsuario {
public:
    virtual ~ServicoTravaUsuario() = default;
    static QString Funcao() { return QStringLiteral("A trava do usuário"); }
    virtual void LiberaTravaUsuario() = 0;
};
