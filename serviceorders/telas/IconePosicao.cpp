/*
 * Draws a 16 by 16 picture from a one-based index: a square with up to two round marks in opposite
 * corners.
 */
#include "serviceorders/telas/IconePosicao.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QRect>

QIcon IconePosicao(int indice)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Index minus one is read as three bits: 1 child, 2 treatment, 4 customer's material. Index 6
    // gives 5, a child square with the green mark.
    const int i = indice - 1;
    const bool filho = i & 1, tratamento = i & 2, cliente = i & 4;
    g.setPen(QColor(60, 60, 60));
    g.setBrush(filho ? QColor(150, 190, 235) : QColor(40, 100, 180));
    g.drawRect(filho ? QRect(3, 3, 10, 10) : QRect(1, 1, 13, 13));
    if (tratamento) {
        g.setBrush(QColor(230, 140, 30));
        g.drawEllipse(QRect(9, 0, 6, 6));
    }
    if (cliente) {
        g.setBrush(QColor(40, 160, 60));
        g.drawEllipse(QRect(0, 9, 6, 6));
    }
    return QIcon(p);
}
