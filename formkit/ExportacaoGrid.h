#pragma once
#include "core/base/Progresso.h"

#include <QString>
#include <QVector>
#include <Qt>
#include <functional>

class ColecaoColunas;
class ContextoSistema;
class ObjetoImpressora;
class QAbstractItemModel;
class QTableView;
class QWidget;

// Grid export and grid printing for any grid: a model (a QTableView's or any other) is described
// once as a GradeExportacao (its visible columns with caption, field, type, alignment, width,
// number format and footer), and every export and the printing read that description.
//
// The simple entry point for a grid's button or menu is ExportaGrid(view, colunas, titulo): the
// formatted spreadsheet export of what the grid shows (or the HTML export when the installation
// asks for it), opened with the desktop's program.
namespace ModuloImpressao {

// Header roles a model may answer for a column (headerData(coluna, Qt::Horizontal, papel)):
// the ADO type code of its values, its number format ("#,##0.00", "Currency") and its footer text.
// A recordset model gives the types of its fields without them.
constexpr int kPapelTipoADO = Qt::UserRole + 0x41;
constexpr int kPapelFormatoNumero = Qt::UserRole + 0x42;
constexpr int kPapelRodape = Qt::UserRole + 0x43;

struct ColunaGrid {
    int Coluna = 0;        // model column
    QString Rotulo;        // caption
    QString Campo;         // data field name
    int TipoADO = 202;     // ADO type code of the values
    int Alinhamento = 0;   // 0 left, 1 right, 2 centre, 3 general
    double Largura = 1440; // twips
    QString FormatoNumero; // the column's number format, for printing
    QString Rodape;        // footer text
};

struct GradeExportacao {
    const QAbstractItemModel* Modelo = nullptr;
    QVector<ColunaGrid> Colunas; // the visible columns in display order
    QString Legenda;             // the grid's caption
};

// The visible columns of the view in display order. Descriptors, when given, name each column
// (Nome), give its caption (Rotulo), width, alignment and type (Tipo 3 money, 2 date) and may hide
// it (Visivel false); they are matched to the model's columns by position when there are as many
// of them, else by field name.
GradeExportacao DescreveGrid(const QTableView& grid, const ColecaoColunas* colunas = nullptr);
GradeExportacao DescreveModelo(const QAbstractItemModel& modelo, const ColecaoColunas* colunas = nullptr);

// Progress of a long export: the text "Registro n  de  m" goes to DefineTexto and Processa keeps
// the window alive; an export stops at the next row once Cancelado is true, and leaves no file.
class ProgressoExportacao : public Progresso {
public:
    virtual bool Cancelado() const = 0;
};

enum class ResultadoExportacao { Gravado, Cancelado, Falhou };

// Options of the formatted spreadsheet export.
struct OpcoesExcel {
    QString Nota;         // lines written below the totals
    QString Titulo;       // merged title row above the captions
    int Deslocamento = 0; // blank rows above the captions
    bool Cor = false;     // coloured header and alternate rows
    QString ColunasTotal; // grid column numbers from 0, ",": a sum two rows below the data
    bool FundoBranco = false;
    // Chart: descriptors keyed by field name; each exported one gets its sheet column letters,
    // header row and last data row, and a clustered-column chart of that range goes to "Plan2".
    ColecaoColunas* Grafico = nullptr;
    // False: the plain table (captions and values, no title, totals or chart) written when a grid
    // is above the row limit.
    bool Formatado = true;
    // Every cell as the text the grid shows (the fast export).
    bool SomenteTexto = false;
};

// ---- Writers: the file at `caminho` replaced only when the export ends well -----------------
// XLSX through libxlsxwriter in constant-memory mode (rows stream to disk; memory does not grow
// with the row count).
ResultadoExportacao GravaXlsx(const GradeExportacao& grade, const QString& caminho, const OpcoesExcel& opcoes,
                              Progresso* progresso = nullptr, QString* erro = nullptr);
// Delimited text: captions then rows of the shown texts. CSV (";" with quotes where needed, UTF-8
// with BOM) or tab-delimited (tabs and line breaks inside values become blanks).
ResultadoExportacao GravaCsv(const GradeExportacao& grade, const QString& caminho, Progresso* progresso = nullptr,
                             QString* erro = nullptr);
// The fast export's delimited mode: the caption line, the column captions, the rows and the
// footers, each field followed by a tab.
ResultadoExportacao GravaTextoTabulado(const GradeExportacao& grade, const QString& caminho,
                                       Progresso* progresso = nullptr, QString* erro = nullptr);
// An HTML table of the shown texts.
ResultadoExportacao GravaHtml(const GradeExportacao& grade, const QString& caminho, Progresso* progresso = nullptr,
                              QString* erro = nullptr);

// ---- The grid routines: a temporary file in the documents folder, opened with the desktop ----
// The formatted export. Nothing without a model; an empty grid warns "Não existe informação
// disponível para mandar para o Excel."; above the row limit (MaxLinhasExcel) the user may take
// the plain table instead. False when nothing was exported.
bool ExportaGridExcel(ContextoSistema& ctx, QWidget* host, const GradeExportacao& grade,
                      const OpcoesExcel& opcoes = OpcoesExcel());
// The fast export (every cell as shown); above the row limit the delimited mode is switched on
// (the flag becomes true) and a tab-delimited text file is written instead.
void ExportaGridExcelTexto(ContextoSistema& ctx, const GradeExportacao& grade, const QString& ignorado,
                           bool& modoDelimitado);
// True when the parameter ExportaGridHTML made the export (HTML opened with the program it names,
// or the plain table for a grid above the limit); false when the caller must export itself.
bool ExportaHTML(ContextoSistema& ctx, const GradeExportacao& grade);
// The plain table as an XLSX file (there is no XLSB writer here), opened; true on success.
bool ExportaXlsB(ContextoSistema& ctx, const GradeExportacao& grade);
// A CSV file of the grid, opened.
bool ExportaCSV(ContextoSistema& ctx, const GradeExportacao& grade);
// The simple entry point for any grid.
bool ExportaGrid(ContextoSistema& ctx, QTableView& grid, const ColecaoColunas* colunas = nullptr,
                 const QString& titulo = QString());

// ---- Printing ---------------------------------------------------------------------------------
// The grid as a ruled table: per page the title with date, time and page number, the subtitle,
// the captions and a rule; each row and its rule; the total text in bold at the end. orientacao
// 1 portrait, 2 landscape. Without a destination the printer-choice step runs (see
// DefineEscolhaImpressora; by default the printer-choice dialog, FrmImp, with the PDF file among
// the printers) and the program's current printer prints, the title naming a PDF file. An empty grid warns "Não
// existe informação disponível para imprimir.". Installation 42 adds "Usuário: <name>" to the
// subtitle (the caller's text changes, as before).
void ImprimeGrid(ContextoSistema& ctx, const GradeExportacao& grade, const QString& titulo, QString& subtitulo,
                 int orientacao, const QString& total, double tamanhoFonte, ObjetoImpressora* destino = nullptr);
// The page settings of a grid printed as the grid itself prints: a page header and a page footer,
// each a text in the grid's print codes ("\t" parts it into left, centre and right; "\p" is the
// page number), the four page margins, the fonts.
struct ImpressaoPaginada {
    int Orientacao = 2;  // 1 portrait, 2 landscape
    double Margem = 400; // twips, on every side
    QString Fonte = QStringLiteral("Tahoma");
    double TamanhoFonte = 8.25; // the captions and rows
    QString Cabecalho;
    double TamanhoCabecalho = 8.25;
    QString Rodape;
    double TamanhoRodape = 7.25;
};
// The grid with the header at the top and the footer at the bottom of every page and the captions
// over the rows of each page. Without a destination the printer-choice step runs (see
// DefineEscolhaImpressora) and the program's current printer prints.
void ImprimeGridPaginado(const ContextoSistema& ctx, const GradeExportacao& grade, const ImpressaoPaginada& pagina,
                         ObjetoImpressora* destino = nullptr);
// A printer-choice step of ImprimeGrid in place of the printer-choice dialog (FrmImp): it may
// change the program's current printer; its answer is not needed. Empty: the dialog again.
void DefineEscolhaImpressora(std::function<void()> escolha);

// Sheet column letters of the n-th column from 0: A..Z, AA..AZ, BA...
QString LetraColuna(int n);

} // namespace ModuloImpressao
