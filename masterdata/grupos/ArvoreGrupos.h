#pragma once
#include <QtGlobal>

class DBFunc;
class QTreeWidget;
class QTreeWidgetItem;

// The group tree as the group screens show it: the root "Produtos" (key "K0", expanded) and
// every group under its parent's node, keyed "K" and its ID_Gru, the root selected.
namespace ArvoreGrupos {

void Monta(QTreeWidget* arvore, DBFunc& db);
// The ID_Gru of a node (0 for the root or none).
qint32 Chave(const QTreeWidgetItem* no);
// The node of a group, nullptr when the tree has none.
QTreeWidgetItem* No(QTreeWidget* arvore, qint32 ID_Gru);
// A node for a group under acima.
QTreeWidgetItem* Adiciona(QTreeWidgetItem* acima, qint32 ID_Gru, const QString& descricao);

} // namespace ArvoreGrupos
