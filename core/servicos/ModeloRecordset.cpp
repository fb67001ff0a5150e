#include "core/servicos/ModeloRecordset.h"

#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"

void ModeloRecordset::DefineRecordset(RecordsetPtr rs)
{
    beginResetModel();
    m_rs = std::move(rs);
    endResetModel();
}

int ModeloRecordset::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_rs ? 0 : m_rs->Linhas().size();
}

int ModeloRecordset::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_rs ? 0 : m_rs->FieldCount();
}

QVariant ModeloRecordset::data(const QModelIndex& index, int role) const
{
    if (!m_rs || !index.isValid() || index.row() >= m_rs->Linhas().size())
        return {};
    const QVariant& v = m_rs->Linhas().at(index.row()).value(index.column());
    if (role == Qt::DisplayRole)
        return RuntimeVB::TextoDe(v); // the texts the old grids showed (dates, decimals in pt_BR)
    if (role == Qt::EditRole)
        return v;
    return {};
}

QVariant ModeloRecordset::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_rs)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section >= m_rs->FieldCount())
            return QString();
        const QString nome = m_rs->Field(section).Name;
        return m_titulos.value(nome.toLower(), nome);
    }
    return section + 1;
}

void ModeloRecordset::DefineTitulos(const QHash<QString, QString>& titulos)
{
    m_titulos.clear();
    for (auto it = titulos.begin(); it != titulos.end(); ++it)
        m_titulos.insert(it.key().toLower(), it.value());
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QHash<QString, QString> ModeloRecordset::TitulosExibicao(DBFunc& db, const QString& tabela,
                                                         const QHash<QString, QString>& padroes)
{
    QHash<QString, QString> titulos;
    for (auto it = padroes.begin(); it != padroes.end(); ++it) {
        const QString proprio = db.RetornaPropriedadesCampo(tabela, it.key(), true).trimmed();
        titulos.insert(it.key(), proprio.isEmpty() ? it.value() : proprio);
    }
    return titulos;
}
