#pragma once
#include <QString>

// What the options form's "synchronise the CAM materials" button needs from the CAM integration:
// the run over the two folders typed in the form.
class ServicoMaterialCAM {
public:
    virtual ~ServicoMaterialCAM() = default;
    static QString Funcao() { return QStringLiteral("A sincronização de materiais do CAM"); }
    virtual void SincronizaMaterialCAM(const QString& PastaMac, const QString& PastaTablas) = 0;
};
