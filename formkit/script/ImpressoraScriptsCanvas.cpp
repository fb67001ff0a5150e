#include "formkit/script/ImpressoraScriptsCanvas.h"

#include "core/base/ContextoSistema.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/ObjetoImpressora.h"

#include <QColor>
#include <utility>

namespace {

// The old colour long: &HBBGGRR.
QColor CorVBCanvas(qint32 cor)
{
    return QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF);
}

} // namespace

// ---- The script's printer object ------------------------------------------------------------------

double ObjetoPrinterScript::CurrentX() const
{
    return m_dono.Canvas().CurrentX;
}
void ObjetoPrinterScript::setCurrentX(double v)
{
    m_dono.Canvas().CurrentX = v;
}
double ObjetoPrinterScript::CurrentY() const
{
    return m_dono.Canvas().CurrentY;
}
void ObjetoPrinterScript::setCurrentY(double v)
{
    m_dono.Canvas().CurrentY = v;
}
double ObjetoPrinterScript::ScaleLeft() const
{
    return m_dono.Canvas().ScaleLeft;
}
void ObjetoPrinterScript::setScaleLeft(double v)
{
    m_dono.Canvas().ScaleLeft = v;
}
double ObjetoPrinterScript::ScaleTop() const
{
    return m_dono.Canvas().ScaleTop;
}
void ObjetoPrinterScript::setScaleTop(double v)
{
    m_dono.Canvas().ScaleTop = v;
}
double ObjetoPrinterScript::ScaleWidth() const
{
    return m_dono.Canvas().ScaleWidth();
}
double ObjetoPrinterScript::ScaleHeight() const
{
    return m_dono.Canvas().ScaleHeight();
}
QString ObjetoPrinterScript::FontName() const
{
    return m_dono.Canvas().FontName();
}
void ObjetoPrinterScript::setFontName(const QString& v)
{
    m_dono.Canvas().DefineFontName(v);
}
double ObjetoPrinterScript::FontSize() const
{
    return m_dono.Canvas().FontSize();
}
void ObjetoPrinterScript::setFontSize(double v)
{
    m_dono.Canvas().DefineFontSize(v);
}
bool ObjetoPrinterScript::FontBold() const
{
    return m_dono.Canvas().FontBold();
}
void ObjetoPrinterScript::setFontBold(bool v)
{
    m_dono.Canvas().DefineFontBold(v);
}
bool ObjetoPrinterScript::FontItalic() const
{
    return m_dono.Canvas().FontItalic();
}
void ObjetoPrinterScript::setFontItalic(bool v)
{
    m_dono.Canvas().DefineFontItalic(v);
}
bool ObjetoPrinterScript::FontUnderline() const
{
    return m_dono.Canvas().FontUnderline();
}
void ObjetoPrinterScript::setFontUnderline(bool v)
{
    m_dono.Canvas().DefineFontUnderline(v);
}
int ObjetoPrinterScript::Page() const
{
    return m_dono.Canvas().Page();
}

void ObjetoPrinterScript::Print()
{
    m_dono.Canvas().Imprime();
}
void ObjetoPrinterScript::Print(const QString& texto)
{
    m_dono.Canvas().Imprime(texto);
}
double ObjetoPrinterScript::TextWidth(const QString& texto) const
{
    return m_dono.Canvas().TextWidth(texto);
}
double ObjetoPrinterScript::TextHeight(const QString& texto) const
{
    return m_dono.Canvas().TextHeight(texto);
}

void ObjetoPrinterScript::Line(double x1, double y1, double x2, double y2)
{
    m_dono.Linha(x1, y1, x2, y2, nullptr);
}

void ObjetoPrinterScript::Line(double x1, double y1, double x2, double y2, int cor)
{
    const QColor c = CorVBCanvas(cor);
    m_dono.Linha(x1, y1, x2, y2, &c);
}

void ObjetoPrinterScript::NewPage()
{
    m_dono.Canvas().NovaPagina();
}
bool ObjetoPrinterScript::EndDoc()
{
    return m_dono.Fim();
}
void ObjetoPrinterScript::KillDoc()
{
    m_dono.Abandona();
}

// ---- The document scripts print on ----------------------------------------------------------------

ImpressoraScriptsCanvas& ImpressoraDosScripts(ContextoSistema& ctx)
{
    ImpressoraScriptsCanvas& impressora = ctx.EstadoBiblioteca<ImpressoraScriptsCanvas>();
    impressora.DefineContexto(ctx);
    return impressora;
}

ImpressoraScriptsCanvas::ImpressoraScriptsCanvas() : m_objeto(std::make_unique<ObjetoPrinterScript>(*this))
{
    DefineFabrica({});
}

// A document a script left open is thrown away: printing half a page at the program's end
// would waste paper on something nobody finished.
ImpressoraScriptsCanvas::~ImpressoraScriptsCanvas()
{
    Abandona();
}

void ImpressoraScriptsCanvas::DefineFabrica(Fabrica fabrica)
{
    if (!fabrica)
        fabrica = [this] {
            return ObjetoImpressora::ParaImpressora(*m_ctx, QString(), QPageLayout::Portrait, m_documentoAberto);
        };
    m_fabrica = std::move(fabrica);
}

ObjetoImpressora& ImpressoraScriptsCanvas::Canvas()
{
    if (!m_canvas) {
        m_documentoAberto = std::exchange(m_documento, QString());
        m_canvas = m_fabrica();
        if (m_lote)
            m_canvas->EscreveNoLote(*m_lote);
    }
    return *m_canvas;
}

QObject* ImpressoraScriptsCanvas::Objeto()
{
    return m_objeto.get();
}

void ImpressoraScriptsCanvas::Imprime(const QString& Texto)
{
    Canvas().Imprime(Texto);
}

void ImpressoraScriptsCanvas::Linha(qint32 X1, qint32 Y1, qint32 X2, qint32 Y2, qint32 Cor)
{
    const QColor c = CorVBCanvas(Cor);
    Linha(X1, Y1, X2, Y2, &c);
}

void ImpressoraScriptsCanvas::Linha(double x1, double y1, double x2, double y2, const QColor* cor)
{
    ObjetoImpressora& imp = Canvas();
    const QColor antes = imp.ForeColor;
    if (cor)
        imp.ForeColor = *cor;
    imp.Linha(x1, y1, x2, y2);
    imp.ForeColor = antes;
}

void ImpressoraScriptsCanvas::ImprimeTextoQuebrado(const QString& Texto, qint32 X, float Largura)
{
    Canvas().ImprimeTextoQuebrado(Texto, X, Largura);
}

void ImpressoraScriptsCanvas::TrocaImpressoraPadrao(const QString& Nome, bool Troca)
{
    ModuloImpressao::TrocaImpressoraPadrao(*m_ctx, Nome, Troca);
}

bool ImpressoraScriptsCanvas::Fim()
{
    if (!m_canvas)
        return true;
    const bool ok = m_canvas->Fim();
    m_canvas.reset();
    return ok;
}

void ImpressoraScriptsCanvas::Abandona()
{
    // A document never begun has no file of its own to remove (a PDF path may hold an older one).
    if (m_canvas && m_canvas->Aberto())
        m_canvas->Abandona();
    m_canvas.reset();
}

// ---- Printer choice ---------------------------------------------------------------------------

EscolhaImpressoraScript::EscolhaImpressoraScript(const ContextoSistema& ctx)
    : m_ctx(ctx), m_lembrada(ModuloImpressao::ImpressoraPrograma(ctx))
{}

EscolhaImpressoraScript::~EscolhaImpressoraScript()
{
    ModuloImpressao::TrocaImpressoraPadrao(m_ctx, m_lembrada, true);
}
