#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// The program's emblem and mark, drawn rather than shipped as files, so they stay sharp at every
// size: the window icon, the login window's picture and the main window's background.
namespace Logotipo {
// The emblem alone: a blue tile with a gear around the product's initial.
QPixmap Emblema(int lado);
// The icon of every window, at the sizes window managers ask for.
QIcon Icone();
// The emblem with the product's name and subtitle beside it, on a transparent canvas.
QPixmap Marca(const QString& nome, const QString& subtitulo, int altura);
} // namespace Logotipo
