#pragma once
#include <QString>

// The situation of an internal order and of each of its lines (CadPed.Situacao,
// CadPedItem.Situacao, one code set for both): the values, the word the screens show and the
// moves the order form allows.
class SituacaoPedido {
public:
    enum Valor : int { Aberto = 0, Fechado = 1, Cancelado = 2 };

    // "Aberto", "Fechado", "Cancelado" (any other value).
    static QString Texto(int situacao);
    // "CASE <coluna> WHEN 0 THEN 'Aberto' WHEN 1 THEN 'Fechado' ELSE 'Cancelado' END"; the column is
    // the caller's own SQL name, never input.
    static QString CaseSql(const QString& coluna);

    // ---- The order's situation box: the stored situation against the one chosen

    // Why the box may not move the order (closing by hand, leaving closed or cancelled); empty
    // when it may.
    static QString RecusaMudancaPedido(int antes, int depois);
    // Choosing "Cancelado" for an order that is not: the cancellation checks, then the order's
    // cancellation after the save.
    static bool CancelaPedido(int antes, int depois) { return antes != Cancelado && depois == Cancelado; }

    // ---- One line (F11 in the items grid), by its stored situation

    enum class AcaoItem { Nenhuma, Recusa, Reabre, Cancela };
    static AcaoItem AcaoDoItem(int situacao);
    // The refusal shown for a line that is neither open nor cancelled.
    static QString RecusaItem() { return QStringLiteral("Não é possivel cancelar um item que não esteja aberto."); }
};
