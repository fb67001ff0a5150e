#include "core/telas/ComboDados.h"

#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"

#include <QComboBox>

namespace ComboDados {

void AddCombo(DBFunc& db, QComboBox* DbCombo, const QString& Tabela, const QString& CampoCodigo,
              const QString& CampoDescricao, const QString& Filtro, const QString& Ordem, bool LinhaEmBranco)
{
    QString sql = QStringLiteral("SELECT ") + CampoCodigo + QStringLiteral(",") + CampoDescricao
        + QStringLiteral(" FROM ") + Tabela;
    if (!Filtro.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + Filtro;
    sql += QStringLiteral(" ORDER BY ") + Ordem;
    // fields first, rows second
    const QVector<QVector<QVariant>> linhas = db.ConsultaArray(sql, {}, false).ValorOuLanca();
    DbCombo->clear();
    if (LinhaEmBranco)
        DbCombo->addItem(QString(), QVariant());
    const int n = linhas.size() == 2 ? linhas.at(0).size() : 0;
    for (int i = 0; i < n; ++i)
        DbCombo->addItem(RuntimeVB::TextoDe(linhas.at(1).at(i)), linhas.at(0).at(i));
}

} // namespace ComboDados
