#pragma once
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

class ContextoSistema;
class EstadoLotePdf;
class QPainter;
class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

// The printer object that code-drawn printouts draw on, line by line, as on the old system
// printer: every position and size is in twips (1440 an inch, 20 a point) from the top-left of
// the printable area, shifted by the scale origin (ScaleLeft/ScaleTop). The same calls go to a
// printer or to a PDF file; the document starts at the first drawing and ends with Fim (or is
// thrown away with Abandona).
//
// Text cursor: Imprime draws at (CurrentX, CurrentY), the top of the text at CurrentY, and then
// moves to the start of the next line (CurrentX back to the left edge, CurrentY one text height
// down); ImprimeSemQuebra leaves the cursor after the text on the same line. Tab(n) moves to the
// print column n (1 is the left edge) of the current font, each column as wide as the font's
// average character; a cursor already past that column goes to the next line first.
//
// Fonts: the family is matched by the system's fonts; Arial, Times New Roman and Courier New
// print with the metric-compatible Liberation fonts, so printed widths are those of the old
// printouts. Sizes are in points.
// One drawing on the printer as a recording canvas logs it: texts with their top-left corner and
// font, lines, boxes, pictures and page breaks. Tests compare printouts as lists of these.
struct TracoImpressao {
    enum Tipo { Texto, Linha, Caixa, Figura, Pagina };
    Tipo tipo = Texto;
    int pagina = 1;
    double x = 0, y = 0;   // a text's top-left corner; a line's, box's or picture's first corner
    double x2 = 0, y2 = 0; // the other corner (a picture: its width and height)
    QString fonte;
    double tamanho = 0;
    bool negrito = false;
    bool cheia = false; // a filled box
    QString texto;
    // "T 100 1365 Arial 10 N CONTROLE", "C 100 2200 300 2400", "L ...", "F ...", "P 2": whole twips,
    // "N" for bold and "-" for plain.
    QString Descricao() const;
};

struct RoteiroPdf;

// The PDF documents handed to a batch (ObjetoImpressora::EscreveNoLote) are drawn into a list of
// the painter's commands and, each at its Fim, written to its file on one of the batch's threads.
// Only the writing moves: the measures, the cursor and the pages stay on the drawing thread and
// are those of a document drawn straight into its file, and a file that cannot be created fails
// at the first drawing as before. Documents of one path are written in their order. The end of
// the batch (Espera, or its destruction) waits for every file; a document ended after that is
// written at its Fim. Printers are always drawn directly: their jobs must reach the spooler in
// order.
class LoteDocumentosPdf {
public:
    LoteDocumentosPdf();
    ~LoteDocumentosPdf();
    LoteDocumentosPdf(const LoteDocumentosPdf&) = delete;
    LoteDocumentosPdf& operator=(const LoteDocumentosPdf&) = delete;
    // Waits for every document ended so far; false when one of them could not be written.
    bool Espera();
    // Waits as Espera and answers the PDF files of the batch that could not be written, each
    // once, in the order they failed: those that could not be created at their first drawing
    // and those whose writing failed (with any number of threads).
    QStringList ArquivosNaoGravados();
    // How many threads write the documents of a batch: by default one less than the processors
    // this process may run on, at least one; 0 draws every document straight into its file; a
    // negative number goes back to the default.
    static int Escritores();
    static void DefineEscritores(int escritores);

private:
    friend class ObjetoImpressora;
    std::shared_ptr<EstadoLotePdf> m_estado;
};

class ObjetoImpressora {
public:
    // A PDF file at `caminho` (A4 unless told otherwise, no unprintable margin).
    static std::unique_ptr<ObjetoImpressora> ParaPdf(const QString& caminho,
                                                     QPageLayout::Orientation orientacao = QPageLayout::Portrait);
    // The named printer; an empty name is the program's current printer (ModuloImpressao). The
    // PDF file's name (DestinoPdf) writes `documento` as a PDF into the user's PDF folder, handed
    // to the viewer once it is written.
    static std::unique_ptr<ObjetoImpressora> ParaImpressora(
        const ContextoSistema& ctx, const QString& nomeImpressora = QString(),
        QPageLayout::Orientation orientacao = QPageLayout::Portrait, const QString& documento = QString());
    // No device: every drawing is only appended to `destino`, with the measures of the A4 page
    // and fonts a PDF would have, so a layout comes out at the same positions.
    static std::unique_ptr<ObjetoImpressora> ParaGravacao(QVector<TracoImpressao>* destino);
    ~ObjetoImpressora();
    // Also logs every drawing of this document into `destino` (nullptr stops it).
    void GravaEm(QVector<TracoImpressao>* destino) { m_gravacao = destino; }
    ObjetoImpressora(const ObjetoImpressora&) = delete;
    ObjetoImpressora& operator=(const ObjetoImpressora&) = delete;

    // ---- Page and scale ------------------------------------------------------------------------
    // Orientation takes effect on the next page (before the first drawing: the first page).
    void DefineOrientacao(QPageLayout::Orientation orientacao);
    QPageLayout::Orientation Orientacao() const;
    // The paper, before the first drawing (a report's own size).
    void DefinePapel(const QPageSize& papel);
    // Copies a printer prints (a PDF has one).
    void DefineCopias(int copias);
    // Monochrome printing (old colour mode 1); a PDF keeps its colours.
    void DefineMonocromatico(bool monocromatico);
    // Width and height of the printable area, in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;
    // The coordinates of the printable area's left and top edges (0 by default): a ScaleLeft of
    // -100 puts X 0 one hundred twips right of the edge.
    double ScaleLeft = 0;
    double ScaleTop = 0;
    // 1 on the first page.
    int Page() const { return m_pagina; }

    // ---- Text cursor and text --------------------------------------------------------------------
    double CurrentX = 0;
    double CurrentY = 0;
    void Imprime(const QString& texto = QString());
    void ImprimeSemQuebra(const QString& texto);
    void Tab(int coluna);
    // Width of the text and height of one line (or of all lines of the text) in the current font.
    double TextWidth(const QString& texto) const;
    double TextHeight(const QString& texto = QStringLiteral("X")) const;
    // Width of one Tab column of the current font (its average character).
    double LarguraTab() const;

    // ---- Font and colours ----------------------------------------------------------------------
    QString FontName() const { return m_fonte.family(); }
    void DefineFontName(const QString& nome);
    double FontSize() const { return m_tamanho; }
    void DefineFontSize(double pontos);
    bool FontBold() const { return m_fonte.bold(); }
    void DefineFontBold(bool v);
    bool FontItalic() const { return m_fonte.italic(); }
    void DefineFontItalic(bool v);
    bool FontUnderline() const { return m_fonte.underline(); }
    void DefineFontUnderline(bool v);
    QColor ForeColor = Qt::black;
    // Pen width of lines and boxes, in twips.
    double DrawWidth = 15;

    // ---- Lines, boxes, pictures ----------------------------------------------------------------
    void Linha(double x1, double y1, double x2, double y2);
    // A box with corners (x1, y1) and (x2, y2); filled with the fore colour when `cheia`.
    void Caixa(double x1, double y1, double x2, double y2, bool cheia = false);
    // The picture stretched to the rectangle; a null picture draws nothing.
    void PaintPicture(const QImage& figura, double x, double y, double largura, double altura);
    // A box filled with `fundo` and outlined with `borda` (left, top, width and height).
    void DesenhaRetangulo(double esquerda, double topo, double largura, double altura, const QColor& fundo = Qt::white,
                          const QColor& borda = Qt::black);
    // The text word-wrapped within `largura`, every line from X `esquerda`, each with line end.
    void ImprimeTextoQuebrado(const QString& texto, double esquerda, double largura);

    // ---- Document ------------------------------------------------------------------------------
    void NovaPagina();
    // Ends the document (prints it or closes the PDF); false when the device failed. A document
    // with nothing drawn still gives one empty page.
    bool Fim();
    // Throws the document away: nothing is printed and a PDF file is removed.
    void Abandona();
    bool Aberto() const { return m_painter != nullptr || m_iniciado; }
    // A PDF document begun from now on is written by the batch's threads (LoteDocumentosPdf); on
    // a printer, or with a batch of no threads, nothing changes but that a PDF that cannot be
    // written is told to the batch.
    void EscreveNoLote(const LoteDocumentosPdf& lote) { m_loteEscolhido = lote.m_estado; }

private:
    ObjetoImpressora() = default;
    void Inicia();
    // The painter of the open document (opened at the first drawing); nullptr when drawing only
    // records or the device failed.
    QPainter* Pintor();
    void Grava(TracoImpressao t) const;
    QPointF Ponto(double x, double y) const;
    void AplicaFonte();
    // The width of one line of text in the current font.
    double Largura(const QString& texto) const;
    // The document has begun: drawn into its device or into m_roteiro.
    bool Comecado() const { return m_painter != nullptr || m_roteiro != nullptr; }
    // Hands the recorded document to its batch (or writes it here when the batch has ended).
    void EnviaRoteiro();

    // The context of a PDF that a printer choice made (opened at its end).
    const ContextoSistema* m_ctxDestinoPdf = nullptr;
    std::unique_ptr<QPdfWriter> m_pdf;
    std::unique_ptr<QPrinter> m_impressora;
    QPagedPaintDevice* m_dispositivo = nullptr;
    std::unique_ptr<QPainter> m_painter;
    QString m_caminhoPdf;
    QVector<TracoImpressao>* m_gravacao = nullptr;
    QPageLayout m_layoutGravacao;
    bool m_iniciado = false;
    // A PDF begun inside a batch: its commands, written by the batch's threads.
    std::shared_ptr<RoteiroPdf> m_roteiro;
    std::shared_ptr<EstadoLotePdf> m_lote;
    std::shared_ptr<EstadoLotePdf> m_loteEscolhido;
    QFont m_fonte;
    // The remembered widths of the current font (this thread's); none after a font change.
    mutable QHash<QString, double>* m_larguras = nullptr;
    double m_tamanho = 10;
    int m_pagina = 1;
    bool m_terminado = false;
    bool m_orientacaoPendente = false;
    QPageLayout::Orientation m_orientacao = QPageLayout::Portrait;
};
