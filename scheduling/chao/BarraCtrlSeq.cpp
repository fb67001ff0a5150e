/*
 * Keeps the values last given to Define and paints the bar from them alone, so a change shows only
 * through another call. A left press is reported as the signal Clicado.
 */
#include "scheduling/chao/BarraCtrlSeq.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

BarraCtrlSeq::BarraCtrlSeq(QWidget* parent) : QWidget(parent)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(7.5);
    f.setBold(true);
    setFont(f);
}

void BarraCtrlSeq::Define(double fundo, double preenchimento, const QColor& corFundo, const QColor& corPreenchimento,
                          bool plano, const QString& texto)
{
    // Out-of-range shares are clamped, so 1.3 fills the bar and no more.
    m_fundo = qBound(0.0, fundo, 1.0);
    m_preenchimento = qBound(0.0, preenchimento, 1.0);
    m_corFundo = corFundo;
    m_corPreenchimento = corPreenchimento;
    m_plano = plano;
    m_texto = texto;
    update();
}

void BarraCtrlSeq::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // One pixel in on each side, leaving room for the outline.
    const QRect r = rect().adjusted(1, 1, -1, -1);
    p.fillRect(rect(), palette().color(QPalette::Window));
    auto pinta = [&](double parte, const QColor& meio) {
        // Rounds to the nearest pixel: 0.256 of 100 gives 26. A width of 0 paints nothing.
        const int largura = int(r.width() * parte + 0.5);
        if (largura <= 0)
            return;
        const QRect faixa(r.left(), r.top(), largura, r.height());
        if (m_plano) {
            p.fillRect(faixa, meio);
            return;
        }
        QLinearGradient g(faixa.topLeft(), faixa.bottomLeft());
        const QColor borda(0x10, 0x10, 0x10);
        g.setColorAt(0, borda);
        g.setColorAt(0.5, meio);
        g.setColorAt(1, borda);
        p.fillRect(faixa, g);
    };
    pinta(m_fundo, m_corFundo);
    // Painted second, so it covers the planned part where they overlap.
    pinta(m_preenchimento, m_corPreenchimento);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, m_texto);
}

void BarraCtrlSeq::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        Q_EMIT Clicado();
    // The base class ignores the press, letting the parent widget receive it too.
    QWidget::mousePressEvent(evento);
}
