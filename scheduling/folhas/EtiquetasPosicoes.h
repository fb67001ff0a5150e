#pragma once
#include "scheduling/folhas/ListaPosicoes.h"

#include <QString>

// What the print screens need from the label printing of the reports subsystem: the
// identification labels and the material labels of a print list.
class EtiquetasPosicoes {
public:
    virtual ~EtiquetasPosicoes() = default;
    static QString Funcao() { return QStringLiteral("A impressão de etiquetas de posições"); }
    // In the user's label mode; the flag changes the text only for installation code 42.
    virtual void ImprimirEtiquetaIdentificacao(const ListaPosicoes& Lista, bool Flag) = 0;
    virtual void ImprimirEtiquetaMaterial(const ListaPosicoes& Lista) = 0;
};
