#include "core/servicos/ModeloRecordset.h"

#include "core/base/RuntimeVB.h"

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
    if (orientation == Qt::Horizontal)
        return section < m_rs->FieldCount() ? m_rs->Field(section).Name : QString();
    return section + 1;
}
