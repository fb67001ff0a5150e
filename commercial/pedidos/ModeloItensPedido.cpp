#include "commercial/pedidos/ModeloItensPedido.h"

#include "core/base/RuntimeVB.h"

#include <QBrush>
#include <QDateTime>

void ModeloItensPedido::DefineColunas(std::vector<Coluna> colunas)
{
    beginResetModel();
    m_colunas = std::move(colunas);
    m_indices.clear();
    for (const Coluna& c : m_colunas)
        m_indices.push_back(m_rs ? m_rs->IndiceCampo(c.campo) : -1);
    endResetModel();
}

ModeloItensPedido::Coluna* ModeloItensPedido::ColunaDe(const QString& campo)
{
    for (Coluna& c : m_colunas)
        if (c.campo.compare(campo, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

int ModeloItensPedido::IndiceColuna(const QString& campo) const
{
    for (size_t i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i].campo.compare(campo, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void ModeloItensPedido::DefineRecordset(RecordsetPtr rs)
{
    beginResetModel();
    m_rs = std::move(rs);
    m_indices.clear();
    for (const Coluna& c : m_colunas)
        m_indices.push_back(m_rs ? m_rs->IndiceCampo(c.campo) : -1);
    endResetModel();
}

QVariant ModeloItensPedido::Valor(int linha, const QString& campo) const
{
    if (!m_rs || linha < 0 || linha >= m_rs->RecordCount())
        return {};
    const int i = m_rs->IndiceCampo(campo);
    return i < 0 ? QVariant() : m_rs->Linhas().at(linha).at(i);
}

void ModeloItensPedido::DefineValor(int linha, const QString& campo, const QVariant& valor)
{
    if (!m_rs || linha < 0 || linha >= m_rs->RecordCount())
        return;
    m_rs->SetAbsolutePosition(linha + 1);
    m_rs->SetValue(campo, valor);
    const int c = IndiceColuna(campo);
    if (c >= 0)
        Q_EMIT dataChanged(index(linha, c), index(linha, c));
}

int ModeloItensPedido::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_rs ? 0 : m_rs->RecordCount();
}

int ModeloItensPedido::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_colunas.size());
}

QVariant ModeloItensPedido::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_rs || index.column() >= static_cast<int>(m_colunas.size()))
        return {};
    const Coluna& c = m_colunas[static_cast<size_t>(index.column())];
    const int campo = m_indices[static_cast<size_t>(index.column())];
    const QVariant v = campo < 0 ? QVariant() : m_rs->Linhas().at(index.row()).at(campo);
    switch (role) {
    case Qt::DisplayRole:
        if (RuntimeVB::IsNull(v) || !v.isValid())
            return QString();
        if (c.formato == QLatin1String("dd/mm/yyyy"))
            return RuntimeVB::CDate(v).date().toString(QStringLiteral("dd/MM/yyyy"));
        if (!c.formato.isEmpty())
            return RuntimeVB::Format(v, c.formato);
        return RuntimeVB::TextoDe(v);
    case Qt::EditRole:
        if (RuntimeVB::IsNull(v) || !v.isValid())
            return QString();
        if (c.formato == QLatin1String("dd/mm/yyyy"))
            return RuntimeVB::CDate(v).date().toString(QStringLiteral("dd/MM/yyyy"));
        return RuntimeVB::TextoDe(v);
    case Qt::TextAlignmentRole: return static_cast<int>(c.alinhamento);
    case Qt::ForegroundRole:
        if (CorLinha)
            return QBrush(CorLinha(index.row()));
        return {};
    default: return {};
    }
}

QVariant ModeloItensPedido::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= static_cast<int>(m_colunas.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_colunas[static_cast<size_t>(section)].titulo;
}

Qt::ItemFlags ModeloItensPedido::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && !m_somenteLeitura && !m_colunas[static_cast<size_t>(index.column())].travada)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloItensPedido::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !Grava || m_somenteLeitura)
        return false;
    const Coluna& c = m_colunas[static_cast<size_t>(index.column())];
    if (c.travada)
        return false;
    QVariant valor = value;
    if (c.tamanho > 0 && valor.toString().size() > c.tamanho)
        valor = valor.toString().left(c.tamanho);
    return Grava(index.row(), c.campo, valor);
}
