#include "formkit/cadastro/ModeloGradeEditavel.h"

#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"

ModeloGradeEditavel::ModeloGradeEditavel(std::vector<Coluna> colunas, bool linhaNova, QObject* parent)
    : QAbstractTableModel(parent), m_colunas(std::move(colunas)), m_linhaNova(linhaNova)
{}

void ModeloGradeEditavel::DefineRecordset(RecordsetPtr rs, DBFunc* db)
{
    beginResetModel();
    m_rs = std::move(rs);
    m_db = db;
    endResetModel();
}

int ModeloGradeEditavel::LinhasGravadas() const
{
    return m_rs ? int(m_rs->Linhas().size()) : 0;
}

QVariant ModeloGradeEditavel::Valor(int linha, const QString& campo) const
{
    if (!m_rs || linha < 0 || linha >= LinhasGravadas())
        return QVariant();
    const int i = m_rs->IndiceCampo(campo);
    return i < 0 ? QVariant() : m_rs->Linhas().at(linha).value(i);
}

int ModeloGradeEditavel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_rs)
        return 0;
    return LinhasGravadas() + (m_linhaNova && m_rs->Atualizavel() ? 1 : 0);
}

int ModeloGradeEditavel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QVariant ModeloGradeEditavel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= columnCount())
        return QVariant();
    const Coluna& c = m_colunas[size_t(index.column())];
    if (role == Qt::TextAlignmentRole)
        return c.numero ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    const QVariant v = Valor(index.row(), c.campo);
    if (RuntimeVB::IsNull(v))
        return QString();
    // The editor gets the number without thousands separators, as it is typed.
    if (c.numero)
        return role == Qt::DisplayRole && !c.formato.isEmpty() ? RuntimeVB::Format(v, c.formato) : RuntimeVB::CStr(v);
    return RuntimeVB::TextoDe(v);
}

QVariant ModeloGradeEditavel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_colunas[size_t(section)].titulo;
}

Qt::ItemFlags ModeloGradeEditavel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && m_rs && m_rs->Atualizavel())
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloGradeEditavel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_rs || !m_rs->Atualizavel())
        return false;
    const Coluna& c = m_colunas[size_t(index.column())];
    const QString texto = value.toString();
    QVariant novo;
    if (c.numero && !texto.trimmed().isEmpty() && !RuntimeVB::IsNumeric(texto.trimmed())) {
        if (Aviso)
            Aviso(QStringLiteral("Informe um número em %1.").arg(c.titulo));
        return false;
    }
    // past the column's length or range: refused before anything is written
    if (m_db && !m_rs->Tabela().isEmpty() && !texto.trimmed().isEmpty()) {
        const QString recusa =
            m_db->RecusaValor(m_rs->Tabela(), c.campo, c.numero ? texto.trimmed() : texto, c.titulo);
        if (!recusa.isEmpty()) {
            if (Aviso)
                Aviso(recusa);
            return false;
        }
    }
    if (c.numero) {
        if (!texto.trimmed().isEmpty())
            novo = RuntimeVB::CDbl(texto.trimmed());
    } else if (!texto.isEmpty()) {
        novo = texto;
    }
    const bool nova = index.row() >= LinhasGravadas();
    // Nothing is stored for a blank line left blank.
    if (nova && RuntimeVB::IsNull(novo))
        return false;
    if (!nova && RuntimeVB::TextoDe(Valor(index.row(), c.campo)) == RuntimeVB::TextoDe(novo))
        return false;
    try {
        if (nova)
            m_rs->AddNew();
        else
            m_rs->SetAbsolutePosition(index.row() + 1);
        if (AntesDeGravar && !AntesDeGravar(*m_rs)) {
            m_rs->CancelUpdate();
            return false;
        }
        m_rs->SetValue(c.campo, novo);
        m_rs->Update();
    } catch (...) {
        TrataErro(m_db->Contexto(), QStringLiteral("ModeloGradeEditavel.setData"), m_db);
        if (m_rs->EditModeAtual() != Recordset::adEditNone)
            m_rs->CancelUpdate();
        return false;
    }
    if (nova) {
        // The row typed takes the blank line's place, and a new blank line follows it.
        beginInsertRows(QModelIndex(), LinhasGravadas(), LinhasGravadas());
        endInsertRows();
    }
    Q_EMIT dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
    return true;
}
