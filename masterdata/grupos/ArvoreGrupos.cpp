#include "masterdata/grupos/ArvoreGrupos.h"

#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"

#include <QHash>
#include <QTreeWidget>

namespace ArvoreGrupos {

qint32 Chave(const QTreeWidgetItem* no)
{
    return no ? no->data(0, Qt::UserRole).toString().mid(1).toInt() : 0;
}

QTreeWidgetItem* No(QTreeWidget* arvore, qint32 ID_Gru)
{
    const QString chave = QLatin1Char('K') + QString::number(ID_Gru);
    for (QTreeWidgetItemIterator it(arvore); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == chave)
            return *it;
    return nullptr;
}

QTreeWidgetItem* Adiciona(QTreeWidgetItem* acima, qint32 ID_Gru, const QString& descricao)
{
    auto* no = new QTreeWidgetItem(acima, QStringList{descricao});
    no->setData(0, Qt::UserRole, QStringLiteral("K%1").arg(ID_Gru));
    return no;
}

void Monta(QTreeWidget* arvore, DBFunc& db)
{
    arvore->clear();
    auto* raiz = new QTreeWidgetItem(arvore, QStringList{QStringLiteral("Produtos")});
    raiz->setData(0, Qt::UserRole, QStringLiteral("K0"));
    QHash<qint32, QTreeWidgetItem*> nos;
    const auto rs = db.ConsultaRecordset(
        QStringLiteral("Select ID_Gru, Pai, Descricao From CadGruH Order By Pai, Descricao"));
    if (rs) {
        // by parent, a child moved under a later group comes before its parent: another pass
        QVector<QVector<QVariant>> pendentes = rs.Valor()->Linhas();
        bool andou = true;
        while (!pendentes.isEmpty() && andou) {
            andou = false;
            QVector<QVector<QVariant>> resto;
            for (const auto& l : pendentes) {
                const qint32 pai = l.at(1).toInt();
                QTreeWidgetItem* acima = pai == 0 ? raiz : nos.value(pai);
                if (!acima) {
                    resto << l;
                    continue;
                }
                nos.insert(l.at(0).toInt(), Adiciona(acima, l.at(0).toInt(), l.at(2).toString()));
                andou = true;
            }
            pendentes = resto;
        }
    }
    raiz->setExpanded(true);
    arvore->setCurrentItem(raiz);
}

} // namespace ArvoreGrupos
