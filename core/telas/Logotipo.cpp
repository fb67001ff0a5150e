#include "core/telas/Logotipo.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace Logotipo {

namespace {
const QColor kAzul(0x1f, 0x5a, 0x96);
const QColor kAzulClaro(0x3a, 0x86, 0xc8);
const QColor kCinza(0x5a, 0x64, 0x6e);

// A gear outline of `dentes` teeth centred on `centro`.
QPainterPath Engrenagem(QPointF centro, qreal raioExterno, qreal raioInterno, int dentes)
{
    QPainterPath p;
    const int pontos = dentes * 4;
    for (int i = 0; i < pontos; ++i) {
        const qreal a = 2 * M_PI * i / pontos - M_PI / 2;
        const qreal r = (i % 4 < 2) ? raioExterno : raioInterno;
        const QPointF q(centro.x() + r * qCos(a), centro.y() + r * qSin(a));
        if (i == 0)
            p.moveTo(q);
        else
            p.lineTo(q);
    }
    p.closeSubpath();
    return p;
}
} // namespace

QPixmap Emblema(int lado)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF caixa(lado * 0.03, lado * 0.03, lado * 0.94, lado * 0.94);
    QLinearGradient fundo(caixa.topLeft(), caixa.bottomRight());
    fundo.setColorAt(0, kAzulClaro);
    fundo.setColorAt(1, kAzul);
    g.setPen(Qt::NoPen);
    g.setBrush(fundo);
    g.drawRoundedRect(caixa, lado * 0.18, lado * 0.18);

    const QPointF centro(lado / 2.0, lado / 2.0);
    QPainterPath roda = Engrenagem(centro, lado * 0.40, lado * 0.33, 10);
    QPainterPath furo;
    furo.addEllipse(centro, lado * 0.24, lado * 0.24);
    g.setBrush(Qt::white);
    g.drawPath(roda.subtracted(furo));

    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(qMax(6, int(lado * 0.34)));
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRectF(0, 0, lado, lado), Qt::AlignCenter, QStringLiteral("T"));
    return p;
}

QIcon Icone()
{
    QIcon icone;
    for (int lado : {16, 24, 32, 48, 64, 128, 256})
        icone.addPixmap(Emblema(lado));
    return icone;
}

QPixmap Marca(const QString& nome, const QString& subtitulo, int altura)
{
    QFont fNome(QStringLiteral("DejaVu Sans"));
    fNome.setPixelSize(qMax(8, int(altura * 0.52)));
    fNome.setBold(true);
    QFont fSub(QStringLiteral("DejaVu Sans"));
    fSub.setPixelSize(qMax(6, int(altura * 0.2)));
    const int margem = altura / 6;
    const int texto = qMax(QFontMetrics(fNome).horizontalAdvance(nome),
                           QFontMetrics(fSub).horizontalAdvance(subtitulo));

    QPixmap p(altura + margem + texto + margem, altura);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.drawPixmap(0, 0, Emblema(altura));
    const int x = altura + margem;
    g.setFont(fNome);
    g.setPen(kAzul);
    g.drawText(QRect(x, 0, texto + margem, int(altura * 0.66)), Qt::AlignLeft | Qt::AlignBottom, nome);
    g.setFont(fSub);
    g.setPen(kCinza);
    g.drawText(QRect(x, int(altura * 0.68), texto + margem, int(altura * 0.32)), Qt::AlignLeft | Qt::AlignTop,
               subtitulo);
    return p;
}

} // namespace Logotipo
