#pragma once
#include <QString>

// The CNC utilities of the CAM integration (subsystem 13), which sits above this library: it
// registers the implementation at start-up.
class ServicoModuloCAM {
public:
    virtual ~ServicoModuloCAM() = default;
    static QString Funcao() { return QStringLiteral("A integração com o programa CAM"); }
    // Rebuilds the CNC data of the open sequences on CAM workstations.
    virtual void AtualizaCNC() = 0;
    // Asks for a CNC program and cancels or reactivates it.
    virtual void CancelaCNC() = 0;
};
