/*
 * Translates the situation codes shared by orders and lines into display words, a SQL CASE and the
 * moves allowed on them. CaseSql takes its words from Texto, so a query and the screens show the
 * same ones.
 */
#include "commercial/pedidos/SituacaoPedido.h"

QString SituacaoPedido::Texto(int situacao)
{
    switch (situacao) {
    case Aberto: return QStringLiteral("Aberto");
    case Fechado: return QStringLiteral("Fechado");
    default: return QStringLiteral("Cancelado");
    }
}

QString SituacaoPedido::CaseSql(const QString& coluna)
{
    return QStringLiteral("CASE %1 WHEN %2 THEN '%3' WHEN %4 THEN '%5' ELSE '%6' END")
        .arg(coluna)
        .arg(Aberto)
        .arg(Texto(Aberto))
        .arg(Fechado)
        .arg(Texto(Fechado), Texto(Cancelado));
}

QString SituacaoPedido::RecusaMudancaPedido(int antes, int depois)
{
    // Unchanged values pass all three tests. Among the three codes, open to cancelled is the one
    // real move let through.
    if (antes == Aberto && depois == Fechado)
        return QStringLiteral("Não é possivel fechar um pedido manualmente.");
    if (antes == Fechado && depois != Fechado)
        return QStringLiteral("Não é possivel alterar a situação de um pedido Fechado.");
    if (antes == Cancelado && depois != Cancelado)
        return QStringLiteral("Não é possivel alterar o situação de um pedido Cancelado.");
    return QString();
}

SituacaoPedido::AcaoItem SituacaoPedido::AcaoDoItem(int situacao)
{
    switch (situacao) {
    case Fechado: return AcaoItem::Recusa;
    case Cancelado: return AcaoItem::Reabre;
    case Aberto: return AcaoItem::Cancela;
    // An unknown code gets no action here, although Texto shows it as cancelled.
    default: return AcaoItem::Nenhuma;
    }
}
