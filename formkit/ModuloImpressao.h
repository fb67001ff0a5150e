#pragma once
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class ContextoSistema;
class ObjetoImpressora;

// Shared helpers of the code-drawn printouts (the grid export and printing are in
// ExportacaoGrid.h): the standard page header, the line printer with its page break, fixed-width
// texts, text cut to a printed width, the program's own current printer and the temporary export
// files. Everything draws on an ObjetoImpressora whose font, scale and position carry over from
// one call to the next.
namespace ModuloImpressao {

// Page settings of the line printer, filled once per document.
struct ConfiguracaoPagina {
    QString Titulo;
    QString NomeFonte = QStringLiteral("Courier New");
    double TamanhoFonte = 8;
    double MargemInferior = 1500; // twips kept free at the bottom of the page
    double MargemEsquerda = 0;    // X of every body line
};

// The standard header at the top of the current page: logo or company name, user, time and page
// number, city and date, the title. A missing company row warns "Empresa Excluída do Cadastro de
// Empresas. Código <n>" and prints nothing. `ignorado` is the old third argument.
void ImprimeCabecalho(ContextoSistema& ctx, ObjetoImpressora& imp, int empresa, const QString& titulo,
                      bool ignorado = false, bool marcador = false);
// The company row the header prints; achou is false when the company is not registered.
struct EmpresaCabecalho {
    bool achou = false;
    QString logo, nome, cidade;
};
EmpresaCabecalho LeEmpresaCabecalho(ContextoSistema& ctx, int empresa);
// The same header with the company row read before (a run of many documents reads it once).
void ImprimeCabecalho(ContextoSistema& ctx, ObjetoImpressora& imp, int empresa, const EmpresaCabecalho& dados,
                      const QString& titulo, bool ignorado = false, bool marcador = false);
// One body line; a new page with the header first when the cursor is below the page height minus
// the bottom margin.
void ImprimeLinha(ContextoSistema& ctx, ObjetoImpressora& imp, const QString& texto, const ConfiguracaoPagina& pagina);

// The text cut or padded with blanks to exactly n characters (0 to 255): alignment 0 left,
// 1 right, 2 centred (the extra blank, rounding half to even, on the left); any other
// alignment gives the cut text.
QString AlinhaTexto(const QString& texto, int n, int alinhamento);
// How many leading characters of the text fit the width (twips) in the printer's font.
int RetornaTamanhoLargura(const ObjetoImpressora& imp, const QString& texto, double largura);
// The longest leading part of the text that fits the width.
QString CortaTextoLargura(const ObjetoImpressora& imp, const QString& texto, double largura);
// The bullet picture Graficos/Marcador.gif of the program folder, null when missing.
QImage CarregaMarcador(const ContextoSistema& ctx);
bool ExisteArquivo(const QString& caminho);

// ---- The program's current printer -----------------------------------------------------------
// The program prints on a printer of its own choice, kept per user ("Impressora" /
// "ImpressoraPrograma" under the program title); the system's default printer is never
// changed. With no choice saved (or the saved one gone) it is the system default, the first
// queue when the default is none of them, and the PDF file (DestinoPdf) when there is no queue.
QString ImpressoraPrograma(const ContextoSistema& ctx);
// An installed printer's name or the PDF file's.
bool ImpressoraExiste(const QString& nome);
void DefineImpressoraPrograma(const ContextoSistema& ctx, const QString& nome);
// With `trocar` and a name: remembers the program's current printer ("Impressora" /
// "NomeImpressoraDefault") and makes the installed printer of exactly that name the current one
// (an unknown name changes nothing but is still remembered). Without `trocar`: goes back to the
// remembered printer. With `trocar` and an empty name: nothing.
void TrocaImpressoraPadrao(const ContextoSistema& ctx, const QString& nome, bool trocar);
// The installed printers' names; tests put their own list here.
void DefineListaImpressoras(std::function<QStringList()> lista);
QStringList ImpressorasInstaladas();
// The platform's enumeration of printers: the local and connected ones, with `redeRemota` also
// those of the network and remote ones; false when the enumeration failed. Tests put their own
// here.
bool EnumeraImpressoras(bool redeRemota, QStringList& nomes);
void DefineEnumeracaoImpressoras(std::function<bool(bool redeRemota, QStringList& nomes)> enumeracao);

// ---- Temporary export files ------------------------------------------------------------------
// The user's documents folder, empty when there is none.
QString GetMeusDocumentos();
// A new file name in the documents folder (the temporary folder when there is none) ending in
// ".tmp", or in "." + extensao when one is given. The file is not created.
QString RetornaArquivoTemp(const QString& extensao = QString());

} // namespace ModuloImpressao
