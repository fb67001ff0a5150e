#pragma once
#include <QString>
#include <QStringList>

class ContextoSistema;

// A PDF file as a printer. Every printer choice of the program offers it beside the system's
// queues under the name Nome(); while it is the program's current printer, a document "printed"
// (ObjetoImpressora::ParaImpressora) is written as a PDF into the user's PDF folder under a name
// of the document, and opened with the desktop's viewer (the AberturaDesktop service, which
// tests replace) once it is written. Inside a print run (ClsEscolheImpressora) the files wait for
// the run's end: one file is opened, several open their folder.
namespace DestinoPdf {

// "Arquivo PDF", as the printer lists show it.
QString Nome();
bool EhDestinoPdf(const QString& impressora);

// The folder the PDF files are written into: the one this login chose last (kept in the user's
// settings per login), else the documents folder, else the home folder.
QString Pasta(const ContextoSistema& ctx);
void DefinePasta(const ContextoSistema& ctx, const QString& pasta);
// The folder made when missing; an empty text when it is fine, else the message for the clerk.
QString PreparaPasta(const QString& pasta);

// The document's name as a file name: separators, control characters and the characters other
// systems refuse become "_", blanks and dots at the ends go, at most 120 characters; "Documento"
// when nothing is left.
QString NomeArquivo(const QString& documento);
// A path for the document's PDF in the folder that no file holds yet (" (2)", " (3)", ... before
// ".pdf"), checked to lie inside the folder. Empty when the folder cannot be used.
QString Caminho(const ContextoSistema& ctx, const QString& documento);

// A PDF document was written to `caminho`: inside a run it waits for the run's end, else it is
// opened now.
void Gravado(const ContextoSistema& ctx, const QString& caminho);
// Opens the files with the desktop's viewer (several: their folder). Missing or empty files are
// left out (a batch may have failed to write one).
void Abre(const ContextoSistema& ctx, const QStringList& arquivos);

// One print run: the PDF files written while it lives are opened when it ends. Runs nest; the
// outermost one opens them.
class Execucao {
public:
    explicit Execucao(const ContextoSistema& ctx);
    ~Execucao();
    Execucao(const Execucao&) = delete;
    Execucao& operator=(const Execucao&) = delete;
    // The files written so far in this context's open run.
    QStringList Arquivos() const;

private:
    const ContextoSistema& m_ctx;
};

} // namespace DestinoPdf
