#pragma once
// The screens of the levels above that the main window opens with arguments, each as the
// contract of its arguments (core/telas/AbreFormulario.h: AbreTela, TelaContratada). Listed in
// InterfacesCoreTelas.
#include <QString>

// The positions editor on what the command "Posicao=<n>" names, loaded as when its box is left
// holding it; an editor in the middle of an edit is only brought forward.
struct TelaPosicoesOS {
    static QString Funcao() { return QStringLiteral("A tela de posições"); }
    QString Numero;
};
