#pragma once
#include <QString>

class ContextoSistema;

// The item list of one or more internal orders ("ItensPedido2"), a routine of the projects
// library: it registers the implementation; until then "Imprimir Itens" says it is not available.
class ImpressaoItensPedido {
public:
    virtual ~ImpressaoItensPedido() = default;
    static QString Funcao() { return QStringLiteral("A impressão da lista de itens do pedido"); }
    // Pedidos: the order numbers joined with ",".
    virtual void ImprimeItensPedido(ContextoSistema& ctx, const QString& Pedidos) = 0;
};
