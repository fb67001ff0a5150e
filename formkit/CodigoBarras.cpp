#include "formkit/CodigoBarras.h"

#include <zint.h>

#include <memory>

namespace CodigoBarras {

QVector<QRectF> Barras(const QString& simbologia, const QString& texto, const QRectF& caixa, QString* erro)
{
    QVector<QRectF> r;
    const QString s = simbologia.toLower();
    int tipo = BARCODE_CODE128;
    if (s == QLatin1String("code39"))
        tipo = BARCODE_CODE39;
    else if (s == QLatin1String("ean13"))
        tipo = BARCODE_EANX;
    else if (s == QLatin1String("qrcode"))
        tipo = BARCODE_QRCODE;
    if (texto.isEmpty()) {
        if (erro)
            *erro = QStringLiteral("sem texto");
        return r;
    }
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> simbolo(ZBarcode_Create(), ZBarcode_Delete);
    if (!simbolo) {
        if (erro)
            *erro = QStringLiteral("sem memória");
        return r;
    }
    simbolo->symbology = tipo;
    simbolo->input_mode = UNICODE_MODE;
    simbolo->show_hrt = 0;
    const QByteArray dados = texto.toUtf8();
    const int rc = ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char*>(dados.constData()),
                                   static_cast<int>(dados.size()));
    if (rc >= ZINT_ERROR || ZBarcode_Buffer_Vector(simbolo.get(), 0) >= ZINT_ERROR || !simbolo->vector) {
        if (erro)
            *erro = QString::fromUtf8(simbolo->errtxt);
        return r;
    }
    const zint_vector* v = simbolo->vector;
    if (v->width <= 0 || v->height <= 0)
        return r;
    double ex = caixa.width() / v->width;
    double ey = caixa.height() / v->height;
    double ox = caixa.left(), oy = caixa.top();
    if (tipo == BARCODE_QRCODE) {
        const double e = std::min(ex, ey);
        ox += (caixa.width() - v->width * e) / 2;
        oy += (caixa.height() - v->height * e) / 2;
        ex = ey = e;
    }
    for (const zint_vector_rect* b = v->rectangles; b; b = b->next)
        if (b->colour == -1 || b->colour == 7)
            r.push_back(QRectF(ox + b->x * ex, oy + b->y * ey, b->width * ex, b->height * ey));
    return r;
}

} // namespace CodigoBarras
