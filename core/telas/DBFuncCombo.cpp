// The data-access object's one member that fills a widget: it sits with the screens so that the
// data layer builds without Qt Widgets.
#include "core/dados/DBFunc.h"

#include "core/base/RuntimeVB.h"

#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

void DBFunc::AddCombo(QComboBox* DbCombo, const QString& Tabela, const QString& CampoCodigo,
                      const QString& CampoDescricao, const QString& Filtro, const QString& Ordem, bool LinhaEmBranco)
{
    QString sql = QStringLiteral("SELECT ") + CampoCodigo + QStringLiteral(",") + CampoDescricao
        + QStringLiteral(" FROM ") + Tabela;
    if (!Filtro.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + Filtro;
    sql += QStringLiteral(" ORDER BY ") + Ordem;
    QSqlQuery q(QSqlDatabase::database(m_nomeConexao, false));
    q.setForwardOnly(true);
    Executa(q, sql);
    DbCombo->clear();
    if (LinhaEmBranco)
        DbCombo->addItem(QString(), QVariant());
    while (q.next())
        DbCombo->addItem(RuntimeVB::TextoDe(q.value(1)), q.value(0));
    if (q.lastError().isValid())
        LancaErro(q);
}
