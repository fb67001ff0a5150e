#pragma once
#include <QString>
#include <QtGlobal>

// What the positions editor's "Exporta CAM" needs from the CAM integration: the export of one
// position's drawing data.
class ServicoExportaCAM {
public:
    virtual ~ServicoExportaCAM() = default;
    static QString Funcao() { return QStringLiteral("A exportação das posições para o CAM"); }
    virtual void ExportaCAM(qint32 Posicao, bool PorPosicao, bool QtdProjeto) = 0;
};
