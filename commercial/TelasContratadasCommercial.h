#pragma once
// The screens that commercial opens with arguments where the form is another library's or not
// built yet, each as the contract of its arguments (core/telas/AbreFormulario.h: AbreTela,
// TelaContratada). Listed in InterfacesCommercial.
#include <QString>

class FrmPedIntII;

// The invoice links of an internal order's line, modal.
struct TelaNotasItemPedido {
    static QString Funcao() { return QStringLiteral("As notas fiscais do item do pedido"); }
    qint32 AutoPedItem = 0;
};

// The project import into the internal order open in Pedido, modal: the project searched, one of
// its items ticked in advance (-1: none).
struct TelaImportaProjetoPedido {
    static QString Funcao() { return QStringLiteral("A importação de projeto para o pedido"); }
    qint32 NrOrc = 0;
    qint32 IdProOrc = -1;
    FrmPedIntII* Pedido = nullptr;
};
