/*
 * Paints a workstation tile from a snapshot of its public values. The owner fills those members
 * and calls Refresh, which chooses the state, copies the texts and requests a repaint; paintEvent,
 * Label and Valor then read the copies alone. A value changed without a new Refresh is therefore
 * not seen. The appearance setters act at once, and setOcultarInf also fixes the tile's size.
 */
#include "scheduling/chao/CtrlSitMaq.h"

#include "core/base/Twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kPlanejadoAtrasado(0xD7, 0x9F, 0x9F);
const QColor kVerdeTile(0, 160, 0);
const QColor kPretoTile(0, 0, 0);

// Reads a quantity with either decimal mark: "12,5" gives 12.5. Empty or unreadable text counts as
// 0, so it never selects the running or planned state.
double NumeroTile(const QString& texto)
{
    bool ok = false;
    const double v = QString(texto).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

} // namespace

CtrlSitMaq::CtrlSitMaq(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CtrlSitMaq"));
    m_backColor = palette().color(QPalette::Button);
    m_foreColor = palette().color(QPalette::ButtonText);
    m_fundo = m_backColor;
    // Called for its effect on the size: it fixes the tile at the full dimensions from the start.
    setOcultarInf(false);
}

// Sets the configured colour and the one painted now; a Refresh in the planned state replaces the
// painted one.
void CtrlSitMaq::setBackColor(const QColor& cor)
{
    m_backColor = cor;
    m_fundo = cor;
    update();
}

void CtrlSitMaq::setForeColor(const QColor& cor)
{
    m_foreColor = cor;
    update();
}

void CtrlSitMaq::setFont(const QFont& fonte)
{
    QWidget::setFont(fonte);
    update();
}

void CtrlSitMaq::setBackStyle(int estilo)
{
    m_backStyle = estilo;
    update();
}

void CtrlSitMaq::setBorderStyle(int estilo)
{
    m_borderStyle = estilo;
    update();
}

void CtrlSitMaq::setOcultarInf(bool ocultar)
{
    m_ocultarInf = ocultar;
    if (ocultar) {
        // Hiding takes effect at once. In the other branch only the size changes, and the frame
        // itself returns with the next Refresh that finds a running or planned operation.
        m_fmInf = false;
        setFixedSize(PixelsDeTwips(kLarguraOculta), PixelsDeTwips(kAlturaOculta));
    } else {
        setFixedSize(PixelsDeTwips(kLargura), PixelsDeTwips(kAltura));
    }
    update();
}

void CtrlSitMaq::Refresh(const QDateTime& agora)
{
    // Without a workstation code the previous state and texts stay as they were; a tile never
    // refreshed remains Vazio.
    if (CdPosto.isEmpty())
        return;
    m_fmInf = !m_ocultarInf;
    // The running test comes first, so a tile with both quantities is shown as running.
    if (NumeroTile(QtdApo) != 0) {
        m_estado = Estado::Executando;
        m_verde = true;
        m_label12 = QStringLiteral("Qtd. Apon.:");
        m_label13 = QtdApo;
        m_label14 = QStringLiteral("Funcionário:");
        m_label16 = QStringLiteral("Em execução");
    } else if (NumeroTile(QtdPro) != 0) {
        m_estado = Estado::Programado;
        m_verde = false;
        m_label16 = QStringLiteral("Próxima operação programada");
        // A missing start is the old zero date, long past.
        m_fundo = !Inicio.isValid() || Inicio < agora ? kPlanejadoAtrasado : palette().color(QPalette::Button);
        m_label12 = QStringLiteral("Qtd Seq. LB:");
        m_label13 = QtdPro;
        m_label14.clear();
    } else {
        m_estado = Estado::Parado;
        m_verde = false;
        // An idle workstation shows its name only, even when the information is not hidden.
        m_fmInf = false;
        m_label12 = QStringLiteral("Qtd Seq. LB:");
        m_label13 = QtdPro;
        m_label14.clear();
        m_label16.clear();
    }
    m_nome = DSPosto;
    m_nrServ = NrServ;
    m_posicao = Posicao;
    m_desenho = Desenho;
    m_sequencia = Sequencia;
    m_programa = Programa;
    m_restante = QtdRestante;
    m_funcionario = Funcionario;
    update();
}

QString CtrlSitMaq::Label(int n) const
{
    switch (n) {
    case 1: return m_nome;
    case 12: return m_label12;
    case 13: return m_label13;
    case 14: return m_label14;
    case 15: return m_funcionario;
    case 16: return m_label16;
    case 17: return m_restante;
    default: return QString();
    }
}

// The caption must match exactly, colon and full stops included; any other text gives an empty
// string.
QString CtrlSitMaq::Valor(const QString& rotulo) const
{
    if (rotulo == QLatin1String("O.S.:"))
        return m_nrServ;
    if (rotulo == QLatin1String("Pos.:"))
        return m_posicao;
    if (rotulo == QLatin1String("Des.:"))
        return m_desenho;
    if (rotulo == QLatin1String("Seq.:"))
        return m_sequencia;
    if (rotulo == QLatin1String("Programa:"))
        return m_programa;
    return QString();
}

void CtrlSitMaq::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    // Style 0 leaves the surface unfilled, so what lies behind the tile shows through.
    if (m_backStyle != 0)
        p.fillRect(r, m_fundo);
    if (m_borderStyle != 0) {
        p.setPen(m_foreColor);
        // The outline of drawRect falls one pixel beyond the rectangle's width and height, so it
        // is shrunk to stay inside the tile.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // Before the first effective Refresh just the background and border are painted.
    if (m_estado == Estado::Vazio)
        return;

    // the status image, centred vertically at the left
    const int d = PixelsDeTwips(300);
    const int xImagem = PixelsDeTwips(90);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(m_verde ? kVerdeTile : kPretoTile);
    p.drawEllipse(QRect(xImagem, (r.height() - d) / 2, d, d));
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);

    // Text starts after the image with the same gap on both sides: 90 + 300 + 90 = 480 twips from
    // the left.
    const int x0 = xImagem + d + PixelsDeTwips(90);
    QFont negrito = font();
    negrito.setBold(true);
    p.setFont(negrito);
    p.setPen(m_foreColor);
    const QFontMetrics mn(negrito);
    const int linhaNome = mn.height();
    // With no frame the name is centred over the full height; otherwise it takes the top line and
    // the frame fills the rest.
    if (!m_fmInf) {
        const QRect nome(x0, 0, r.width() - x0 - 4, r.height());
        p.drawText(nome, Qt::AlignVCenter | Qt::AlignLeft, mn.elidedText(m_nome, Qt::ElideRight, nome.width()));
        return;
    }
    const QRect nome(x0, 1, r.width() - x0 - 4, linhaNome);
    p.drawText(nome, Qt::AlignVCenter | Qt::AlignLeft, mn.elidedText(m_nome, Qt::ElideRight, nome.width()));

    // the information frame: four rows of caption and value pairs
    const QRect fm(x0 - 2, linhaNome + 2, r.width() - x0 - 2, r.height() - linhaNome - 4);
    p.fillRect(fm, m_fundo);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(fm.adjusted(0, 0, -1, -1));
    QFont pequena = font();
    // A 9 point font becomes 7.5, and never less than 6. The floor also covers a font sized in
    // pixels, for which pointSizeF returns -1.
    pequena.setPointSizeF(qMax(6.0, font().pointSizeF() - 1.5));
    const QFontMetrics mp(pequena);
    const int alturaLinha = (fm.height() - 2) / 4;
    // A third of the inner width: a frame 304 pixels wide gives columns of 100.
    const int coluna = (fm.width() - 4) / 3;
    // Draws a caption and its bold value in a cell that may span several columns; with columns of
    // 100, a span of 2 is 2 * 100 - 3 = 197 pixels wide.
    auto par = [&](int linha, int col, int colunas, const QString& rotulo, const QString& valor) {
        const QRect celula(fm.left() + 3 + col * coluna, fm.top() + 1 + linha * alturaLinha, coluna * colunas - 3,
                           alturaLinha);
        p.setFont(pequena);
        p.setPen(m_foreColor);
        // An empty caption takes no room, so the status line in the last row begins at the cell's
        // edge.
        const int lr = rotulo.isEmpty() ? 0 : mp.horizontalAdvance(rotulo) + 3;
        p.drawText(celula, Qt::AlignVCenter | Qt::AlignLeft, rotulo);
        QFont valorFonte = pequena;
        valorFonte.setBold(true);
        p.setFont(valorFonte);
        const QRect v = celula.adjusted(lr, 0, 0, 0);
        // The value is shortened using the bold font's own metrics, since bold text runs wider
        // than the caption font would measure.
        p.drawText(v, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(valorFonte).elidedText(valor, Qt::ElideRight, v.width()));
    };
    par(0, 0, 1, QStringLiteral("O.S.:"), m_nrServ);
    par(0, 1, 1, QStringLiteral("Pos.:"), m_posicao);
    par(0, 2, 1, QStringLiteral("Des.:"), m_desenho);
    par(1, 0, 1, QStringLiteral("Seq.:"), m_sequencia);
    par(1, 1, 1, QStringLiteral("Programa:"), m_programa);
    par(1, 2, 1, m_label12, m_label13);
    par(2, 0, 2, m_label14, m_funcionario);
    par(2, 2, 1, QStringLiteral("Qtd Rest:"), m_restante);
    par(3, 0, 3, QString(), m_label16);
}

// Only the left button emits the signal; the base class receives the event in either case.
void CtrlSitMaq::mouseDoubleClickEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        Q_EMIT DblClick();
    QWidget::mouseDoubleClickEvent(evento);
}
