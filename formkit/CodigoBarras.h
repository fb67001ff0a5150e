#pragma once
#include <QRectF>
#include <QString>
#include <QVector>

// Barcodes through libzint: the dark bars of a symbol scaled into a box (the report templates and
// the barcode control of the printouts drawn in code).
namespace CodigoBarras {

// The bars of the text in the symbology (code128, code39, ean13, qrcode), filling the box (a
// square symbol keeps its shape, centred). Empty with the reason when the text cannot be encoded.
QVector<QRectF> Barras(const QString& simbologia, const QString& texto, const QRectF& caixa, QString* erro = nullptr);

} // namespace CodigoBarras
