#pragma once
#include <QtGlobal>

class ContextoSistema;

// The CAM dispatch of one technical sheet or one position, by the installation's CAM program
// (ContextoSistema::SoftwareCAMAtivo): with SigmaNEST the server composes the command file and
// ExportaCAM writes it. The system's own writers of installation code 49 and the Libellula order
// files belong to the CAM integration; until it is installed they say that they are not
// available and nothing is sent.
namespace DespachoCAM {
// A sheet number, or with Posicao a position's key. UsaQtdProjeto is read only by the
// installation-49 writers. True when the command file was written.
bool ExportaCAM(ContextoSistema& ctx, qint32 Codigo, bool Posicao, bool UsaQtdProjeto);
} // namespace DespachoCAM
