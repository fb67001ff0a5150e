#pragma once
#include "formkit/cadastro/Linhas.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"

#include <QSet>

// The order lines as the internal-order grid shows them, as the lines block's table: the line
// query's columns by alias with their captions and formats, which of them may be typed into (the
// unit price unless the option locks it), the colours of a line by its situation. What the form
// reads of the grid (its printout, its hooks) it reads here by the columns' names.
class ModeloItensPedido : public ModeloBlocoLinhas {
    Q_OBJECT
public:
    using ModeloBlocoLinhas::ModeloBlocoLinhas;

    // The block's table: unit prices at Casas decimals; XPed and nItemPed held to 15 and 6
    // characters while the state "BloqTam" is set. The query's "?" marks take the order's
    // discount twice, then the list option three times (Parametros).
    static cadastro::Linhas Definicao(int Casas);
    static QVariantList Parametros(double Desconto, int Opcao);

    int IndiceColuna(const QString& campo) const { return Indice(campo); }

    // Installation 43: the lines with an incoming invoice; the others read in orange.
    int Instalacao = 0;
    QSet<qint32> ComNota;
};
