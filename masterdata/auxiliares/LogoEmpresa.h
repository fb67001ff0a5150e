#pragma once
#include <QImage>
#include <QSizeF>
#include <QString>

// The company logo: which picture files the register accepts and how big it shows them.
namespace LogoEmpresa {

// The longer side of the shown logo, in twips.
constexpr double kLadoMaiorTwips = 1700;
// What a logo file may be at most: a larger file or picture is refused before it is decoded
// (report headers print it small, and a huge file would hold the form for seconds).
constexpr qint64 kTamanhoMaximoBytes = 20LL * 1024 * 1024;
constexpr int kLadoMaximoPixels = 10000;

// The frame of a picture of this natural size (twips): its longer side becomes 1700 twips and the
// other side keeps the proportion (the width wins when both are equal).
QSizeF Escala(const QSizeF& natural);

// The picture of the file, or a null image with the message for the user in *erro: the file
// must be a picture that Qt can read (its content decides, not its extension) and within the
// limits above.
QImage Carrega(const QString& arquivo, QString* erro);

} // namespace LogoEmpresa
