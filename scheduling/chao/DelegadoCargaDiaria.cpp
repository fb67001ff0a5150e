/*
 * Draws the three figures of a load cell as horizontal bands, asking the model for each band's
 * background, colour and text.
 */
#include "scheduling/chao/DelegadoCargaDiaria.h"

#include "scheduling/chao/ModeloCargaDiaria.h"

#include <QPainter>

void DelegadoCargaDiaria::paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const
{
    // Any other model, or one without cells yet, gets the standard painting.
    const auto* modelo = qobject_cast<const ModeloCargaDiaria*>(indice.model());
    if (!modelo || !modelo->TemCelulas()) {
        QStyledItemDelegate::paint(pintor, opcao, indice);
        return;
    }
    const QRect r = opcao.rect;
    const int altura = r.height() / 3;
    pintor->save();
    for (int f = 0; f < 3; ++f) {
        // The last band takes the rounding remainder: a height of 65 splits into 21, 21 and 23.
        const QRect faixa(r.left(), r.top() + f * altura, r.width(), f == 2 ? r.height() - 2 * altura : altura);
        pintor->fillRect(faixa, modelo->Fundo(indice.row(), indice.column(), f));
        pintor->setPen(modelo->CorTexto(indice.row(), indice.column(), f));
        pintor->drawText(faixa.adjusted(2, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight,
                         modelo->Texto(indice.row(), indice.column(), f));
    }
    // Drawn last, since the bands would cover it.
    if (opcao.state & QStyle::State_Selected) {
        pintor->setPen(QPen(opcao.palette.highlight(), 2));
        pintor->drawRect(r.adjusted(1, 1, -1, -1));
    }
    pintor->restore();
}
