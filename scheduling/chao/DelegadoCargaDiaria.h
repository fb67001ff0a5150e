#pragma once
#include <QStyledItemDelegate>

// Paints a cell of the daily follow-up as its three labels stacked: available, planned and
// difference, each on its own background and in its own colour.
class DelegadoCargaDiaria : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
};
