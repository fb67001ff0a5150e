#pragma once
#include "core/dados/Recordset.h"
#include "formkit/relatorios/ModeloRelatorio.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <memory>

class DBFunc;
class ObjetoImpressora;
class QPainter;

// The report engine: a template (ModeloRelatorio) and its data laid out in pages of drawing
// items, drawn on the printing canvas (PDF, printer) or on a painter (the preview). Positions are
// twips from the paper's top-left corner.
//
// A run is Prepara (the caller's choices, the query, the order of the sections) and then
// ProximaPagina until it answers false: pages are laid out one at a time, so a preview shows the
// first page before the last one is laid out.
namespace MotorRelatorio {

struct ItemPagina {
    enum class Tipo { Texto, Caixa, Imagem };
    Tipo Tipo = Tipo::Texto;
    QRectF Retangulo; // Texto: the top-left is where the text starts
    QString Texto;    // already cut to its box
    QString Fonte;
    double Tamanho = 9; // points
    bool Negrito = false;
    bool Italico = false;
    QColor Cor = Qt::black;
    QImage Imagem;
};

struct Pagina {
    int Numero = 0;
    QSizeF Tamanho; // twips
    QVector<ItemPagina> Itens;
};

// What a caller asks of one run (the launcher's collections and arguments).
struct Opcoes {
    QVariantList Parametros;       // by position, 1 first
    QString Formula;               // the caller's selection formula, AND-joined with the template's
    QString SqlSubstituta;         // replaces the principal source's SQL
    QVector<int> GruposRemovidos;  // the template's group numbers
    QVariantList SecoesSuprimidas; // section names or numbers
    QStringList Ordens;            // field names, "{Tabela.Campo}" or "Tabela.Campo"
    QVector<int> OrdensTipo;       // 0 ascending, 1 descending, for Ordens at the same position
    QString SubrelatorioFormula;   // a subreport's name and the text appended to its formula
    QString SubrelatorioAcrescimo;
    bool MesmaSelecaoNoSubrelatorio = false;
};

// A failure of a run: the message and the step at which it happened (as the launcher reports it).
struct Falha {
    int Passo = 0;
    QString Mensagem;
    bool ModeloNaoEncontrado = false;
};

class Relatorio {
public:
    // The template of a report name (the installation's copy first, then the shipped one).
    static std::unique_ptr<Relatorio> Abre(const QString& pastaPrograma, const QString& nome, Falha* falha);
    static std::unique_ptr<Relatorio> DeModelo(const ModeloRelatorio::Modelo& modelo, const QString& nome,
                                               const QString& pastaPrograma);
    ~Relatorio();
    Relatorio(const Relatorio&) = delete;
    Relatorio& operator=(const Relatorio&) = delete;

    const ModeloRelatorio::Modelo& Modelo() const;
    QString Nome() const;

    // Applies the choices, reads the rows and orders the sections. False with the failure.
    bool Prepara(DBFunc& db, const Opcoes& opcoes, Falha* falha);
    int Linhas() const;
    bool SemDados() const { return Linhas() == 0; }
    // The selection formula the run used (the template's and the caller's joined), and the SQL.
    QString FormulaFinal() const;
    QString SqlFinal() const;
    QVariantList ValoresFinais() const;

    // The next page, false when the report has no more.
    bool ProximaPagina(Pagina* pagina);
    bool Terminou() const;

    QPageSize TamanhoPapel() const;
    QPageLayout::Orientation Orientacao() const;

    // Every remaining page drawn on the canvas, which must have this report's paper; false
    // when the device failed. Fim is left to the caller.
    void Desenha(ObjetoImpressora& imp);

private:
    friend struct Interno;
    Relatorio();
    struct Dados;
    std::unique_ptr<Dados> d;
};

// The paper of a template's page set-up (A4 when it names none).
QPageSize PapelDoModelo(const ModeloRelatorio::Pagina& pagina);

// One page on the canvas (a new page first unless it is the canvas's first).
void DesenhaPagina(const Pagina& pagina, ObjetoImpressora& imp, bool primeira);
// One page on a painter whose units are twips (the preview).
void DesenhaPagina(const Pagina& pagina, QPainter& pintor);

// How the server describes the columns that field references of the template name, without
// reading rows (an SQL source runs with its parameters null): keyed by the reference in lower case;
// a reference its source lacks is left out. Empty when the source cannot be described.
QHash<QString, Recordset::Campo> DescreveCampos(const ModeloRelatorio::Modelo& modelo, const QStringList& referencias,
                                                DBFunc& db);

// The whole report to a PDF file; false with the failure (a report without rows still gives its
// headers and footers).
bool ExportaPdf(Relatorio& relatorio, const QString& arquivo, Falha* falha);

} // namespace MotorRelatorio
