#pragma once
#include <QString>

// The main window's status bar (core/telas), while the window is loaded: the data-access object
// writes the connection's state in it.
class PainelStatus {
public:
    virtual ~PainelStatus() = default;
    static QString Funcao() { return QStringLiteral("A barra de status"); }
    virtual void DefinePainel(int painel, const QString& texto) = 0;
};
