#include "formkit/ControleCodigoBarras.h"

#include "formkit/CodigoBarras.h"
#include "formkit/ObjetoImpressora.h"

QString ControleCodigoBarras::Desenha()
{
    UltimoErro.clear();
    if (!hDC)
        return Caption;
    const QString simbologia = Symbology == 2 ? QStringLiteral("code39") : QStringLiteral("code128");
    const QVector<QRectF> barras = CodigoBarras::Barras(simbologia, DataToEncode, QRectF(Left, Top, Width, Height),
                                                        &UltimoErro);
    const QColor cor = hDC->ForeColor;
    hDC->ForeColor = Qt::black;
    for (const QRectF& b : barras)
        hDC->Caixa(b.left(), b.top(), b.right(), b.bottom(), true);
    hDC->ForeColor = cor;
    return Caption;
}
