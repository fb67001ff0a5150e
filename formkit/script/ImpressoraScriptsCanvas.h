#pragma once
#include "formkit/script/ServicosFuncoes.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class ContextoSistema;
class LoteDocumentosPdf;
class ObjetoImpressora;
class ImpressoraScriptsCanvas;
class QColor;

// The printer object scripts get from Funcoes.GetPrinter, with the members of the old system
// printer: the cursor, the scale origin, the font, Print, Line, NewPage, EndDoc and KillDoc.
// Every position is in twips.
class ObjetoPrinterScript : public QObject {
    Q_OBJECT
    Q_PROPERTY(double CurrentX READ CurrentX WRITE setCurrentX)
    Q_PROPERTY(double CurrentY READ CurrentY WRITE setCurrentY)
    Q_PROPERTY(double ScaleLeft READ ScaleLeft WRITE setScaleLeft)
    Q_PROPERTY(double ScaleTop READ ScaleTop WRITE setScaleTop)
    Q_PROPERTY(double ScaleWidth READ ScaleWidth)
    Q_PROPERTY(double ScaleHeight READ ScaleHeight)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(double FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
    Q_PROPERTY(bool FontItalic READ FontItalic WRITE setFontItalic)
    Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE setFontUnderline)
    Q_PROPERTY(int Page READ Page)
public:
    explicit ObjetoPrinterScript(ImpressoraScriptsCanvas& dono) : m_dono(dono) {}

    double CurrentX() const;
    void setCurrentX(double v);
    double CurrentY() const;
    void setCurrentY(double v);
    double ScaleLeft() const;
    void setScaleLeft(double v);
    double ScaleTop() const;
    void setScaleTop(double v);
    double ScaleWidth() const;
    double ScaleHeight() const;
    QString FontName() const;
    void setFontName(const QString& v);
    double FontSize() const;
    void setFontSize(double v);
    bool FontBold() const;
    void setFontBold(bool v);
    bool FontItalic() const;
    void setFontItalic(bool v);
    bool FontUnderline() const;
    void setFontUnderline(bool v);
    int Page() const;

    Q_INVOKABLE void Print();
    Q_INVOKABLE void Print(const QString& texto);
    Q_INVOKABLE double TextWidth(const QString& texto) const;
    Q_INVOKABLE double TextHeight(const QString& texto) const;
    // Colour as the old long (&HBBGGRR); without it the line takes the text colour.
    Q_INVOKABLE void Line(double x1, double y1, double x2, double y2);
    Q_INVOKABLE void Line(double x1, double y1, double x2, double y2, int cor);
    Q_INVOKABLE void NewPage();
    // False when the printer (or the PDF file) failed.
    Q_INVOKABLE bool EndDoc();
    Q_INVOKABLE void KillDoc();

private:
    ImpressoraScriptsCanvas& m_dono;
};

// What scripts print goes to one document on the program's current printer (ModuloImpressao),
// opened at the first use and ended by EndDoc; the next use after that opens a new one.
class ImpressoraScriptsCanvas : public ImpressoraScripts {
public:
    using Fabrica = std::function<std::unique_ptr<ObjetoImpressora>()>;
    ImpressoraScriptsCanvas();
    ~ImpressoraScriptsCanvas() override;

    // Where the next document goes; the program's current printer unless told otherwise (tests
    // give a PDF file; an empty one goes back to the program's printer).
    void DefineFabrica(Fabrica fabrica);
    // The batch that writes the PDF documents opened from now on (nullptr: each is written at its
    // end, on this thread).
    void DefineLote(const LoteDocumentosPdf* lote) { m_lote = lote; }
    // The name of the next document opened, for its PDF file when the printer is the PDF
    // destination (DestinoPdf); it holds for that one document only.
    void DefineDocumento(const QString& nome) { m_documento = nome; }
    // The name the open document (or the last one) was given.
    QString DocumentoAberto() const { return m_documentoAberto; }
    // The context whose program title keeps the printer choice.
    void DefineContexto(const ContextoSistema& ctx) { m_ctx = &ctx; }

    QObject* Objeto() override;
    void Imprime(const QString& Texto) override;
    void Linha(qint32 X1, qint32 Y1, qint32 X2, qint32 Y2, qint32 Cor) override;
    void ImprimeTextoQuebrado(const QString& Texto, qint32 X, float Largura) override;
    void TrocaImpressoraPadrao(const QString& Nome, bool Troca) override;

    // The open document, opened when there is none.
    ObjetoImpressora& Canvas();
    void Linha(double x1, double y1, double x2, double y2, const QColor* cor);
    // Ends the document (prints it); false when the device failed. Nothing open: nothing.
    bool Fim();
    void Abandona();

private:
    const ContextoSistema* m_ctx = nullptr;
    Fabrica m_fabrica;
    const LoteDocumentosPdf* m_lote = nullptr;
    QString m_documento;
    QString m_documentoAberto;
    std::unique_ptr<ObjetoImpressora> m_canvas;
    std::unique_ptr<ObjetoPrinterScript> m_objeto;
};

// The context's one printer of scripts (and of the reports they drive), made at its first use.
ImpressoraScriptsCanvas& ImpressoraDosScripts(ContextoSistema& ctx);

// The printer choice of Funcoes.CriaEscolhaImpressora: remembers the program's current printer
// and makes it current again when destroyed. The system's default printer is never touched.
class EscolhaImpressoraScript : public QObject {
    Q_OBJECT
public:
    explicit EscolhaImpressoraScript(const ContextoSistema& ctx);
    ~EscolhaImpressoraScript() override;
    QString Lembrada() const { return m_lembrada; }

private:
    const ContextoSistema& m_ctx;
    QString m_lembrada;
};
