#pragma once
#include "formkit/script/ClsCampo.h"

#include <QObject>
#include <QString>
#include <QVector>

class ContextoSistema;
class DBFunc;

// A template without a screen: its fields (ClsCampo by column) and one row's values by column
// name. Scripts receive it as "Gabarito".
class ClsGabarito : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint32 ID_Gabarito READ ID_Gabarito WRITE setID_Gabarito)
    Q_PROPERTY(qint32 Id_Item READ Id_Item WRITE setId_Item)
    Q_PROPERTY(QString Tabela MEMBER Tabela)
    Q_PROPERTY(QString CampoFiltro MEMBER CampoFiltro)
    Q_PROPERTY(int Count READ Count)
public:
    explicit ClsGabarito(ContextoSistema* contexto, QObject* parent = nullptr);

    qint32 ID_Gabarito() const { return m_id; }
    void setID_Gabarito(qint32 id);
    qint32 Id_Item() const { return m_item; }
    void setId_Item(qint32 id);
    int Count() const { return static_cast<int>(m_colecao.size()); }
    // The field bound to the column (without regard to case); nullptr when none.
    Q_INVOKABLE ClsCampo* Campo(const QString& coluna) const;
    Q_INVOKABLE ClsCampo* Colecao(int indice) const; // 1 to Count
    // "Select <fields> From <Tabela> Where <CampoFiltro> = ", to which the caller appends the
    // key; the names are checked against the table and quoted (empty when one is not a column).
    Q_INVOKABLE QString getSql() const;

    QString Tabela, CampoFiltro;

private:
    DBFunc* Db() const;
    ContextoSistema& m_ctx;
    qint32 m_id = 0;
    qint32 m_item = 0;
    QStringList m_lista;
    QVector<ClsCampo*> m_colecao;
};
