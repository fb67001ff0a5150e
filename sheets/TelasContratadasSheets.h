#pragma once
// The screens of the levels above that sheets opens, each as the contract of its arguments
// (core/telas/AbreFormulario.h: AbreTela, TelaContratada). Listed in InterfacesSheets.
#include <QString>

// The standard-routing chooser: a routing appended to a technical sheet (ModoFicha, Codigo the
// sheet's number) or to a service order's position (Codigo the position's Auto), for Qtd pieces.
struct TelaRoteiroPadrao {
    static QString Funcao() { return QStringLiteral("A escolha do roteiro padrão"); }
    bool ModoFicha = false;
    qint32 Codigo = 0;
    double Qtd = 0;
};
