/*
 * Draws a picture onto a new canvas of an exact size, stretched or centred in proportion.
 */
#include "core/servicos/modGDIPlusResize.h"

#include <QPainter>
#include <cmath>

long IniciaGDIPlus()
{
    return 1;
}

void FinalizaGDIPlus(long)
{}

QImage RedimensionaImagem(const QImage& Imagem, int Largura, int Altura, const QColor& CorFundo, bool ManterProporcao)
{
    if (Imagem.isNull() || Largura <= 0 || Altura <= 0)
        return {};
    // This format has no transparency, so transparent parts of the picture show CorFundo.
    QImage r(Largura, Altura, QImage::Format_RGB32);
    r.fill(CorFundo);
    QPainter p(&r);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QRect destino(0, 0, Largura, Altura);
    if (ManterProporcao) {
        const double proporcao = double(Imagem.width()) / Imagem.height();
        double w, h;
        // The side that fills first sets the scale. A 200x100 picture on 50x50 has ratio 2 against
        // 1, so it becomes 50x25, with a top margin of 12.5 rounded to 13.
        if (proporcao > double(Largura) / Altura) {
            w = Largura;
            h = Largura / proporcao;
        } else {
            h = Altura;
            w = Altura * proporcao;
        }
        destino = QRect(static_cast<int>(std::lround((Largura - w) / 2)),
                        static_cast<int>(std::lround((Altura - h) / 2)), static_cast<int>(std::lround(w)),
                        static_cast<int>(std::lround(h)));
    }
    p.drawImage(destino, Imagem);
    p.end();
    return r;
}
