#pragma once
#include <QList>
#include <QStringList>

class ContextoSistema;

// The CAM dispatch's export of command files (.WOL) for the nesting program: the server builds
// each file's name and text (EXPORTACAM_FICHA_WOL, EXPORTACAM_POSICAO_WOL,
// EXPORTACAM_ID_PROORC_WOL), and this writes them. The names are Windows paths under the
// configured folder (CaminhoWOL, or CaminhoWOLOS for positions), reached here through the
// installation's map of Windows prefixes (MapaCaminhos); a file is written only when it stays in
// that folder, and either every file of the call passes that check or none is written.
class ExportaCAM {
public:
    enum class Origem { Ficha, Posicao, Projeto };
    static const QString kTitulo;
    // Exports a sheet (its number), a position (its key) or project items (their ID_ProOrc). A
    // refusal of the server is shown titled "Validação Exporta CAM" and nothing is written.
    // Each text is written in Windows-1252 beside its file and then renamed over it, so no half
    // file is ever left. Gives the local paths written.
    static QStringList Exporta(ContextoSistema& ctx, Origem origem, const QList<qint32>& chaves);
};
