#pragma once
#include <QColor>
#include <QImage>

// Redraws a picture at an exact pixel size, so icons stored at any size show crisply in grids and
// panels. Qt's painter needs no start or shutdown: the token pair stays for the callers' shape.
long IniciaGDIPlus();
void FinalizaGDIPlus(long token);
// A new picture of exactly that size on the background colour; with proportions kept, the
// picture is centred at the largest size that fits. A null image when the source is null.
QImage RedimensionaImagem(const QImage& Imagem, int Largura, int Altura, const QColor& CorFundo, bool ManterProporcao);
