#include "sheets/ficha/ModeloLinhas.h"

#include "core/base/RuntimeVB.h"
#include "core/servicos/ModuloGeralRotinas.h"

#include <QBrush>

namespace {

// A plain list declares no columns: they are the query's own.
const cadastro::Linhas& ListaLivre()
{
    static const cadastro::Linhas vazia;
    return vazia;
}

QVariant CorDe(const QVariant& v)
{
    return v.typeId() == QMetaType::QBrush ? QVariant(v.value<QBrush>().color()) : v;
}

} // namespace

ModeloLinhas::ModeloLinhas(QObject* parent) : ModeloBlocoLinhas(ListaLivre(), parent), m_livre(true)
{
}

ModeloLinhas::ModeloLinhas(const cadastro::Linhas& def, QObject* parent) : ModeloBlocoLinhas(def, parent)
{
}

void ModeloLinhas::DefineRecordset(RecordsetPtr rs)
{
    if (m_livre)
        ModeloRecordset::DefineRecordset(std::move(rs));
    else
        ModeloBlocoLinhas::DefineRecordset(std::move(rs));
}

int ModeloLinhas::CampoDaColuna(int coluna) const
{
    return m_livre ? coluna : ModeloBlocoLinhas::CampoDaColuna(coluna);
}

int ModeloLinhas::rowCount(const QModelIndex& parent) const
{
    return m_livre ? ModeloRecordset::rowCount(parent) : ModeloBlocoLinhas::rowCount(parent);
}

int ModeloLinhas::columnCount(const QModelIndex& parent) const
{
    return m_livre ? ModeloRecordset::columnCount(parent) : ModeloBlocoLinhas::columnCount(parent);
}

bool ModeloLinhas::canFetchMore(const QModelIndex& parent) const
{
    return !m_livre && ModeloBlocoLinhas::canFetchMore(parent);
}

void ModeloLinhas::fetchMore(const QModelIndex& parent)
{
    if (!m_livre)
        ModeloBlocoLinhas::fetchMore(parent);
}

void ModeloLinhas::sort(int column, Qt::SortOrder order)
{
    if (!m_livre)
        ModeloBlocoLinhas::sort(column, order);
}

void ModeloLinhas::DefineRotulo(const QString& campo, const QString& rotulo)
{
    m_rotulos.insert(campo.toLower(), rotulo);
}

void ModeloLinhas::DefineFormato(const QString& campo, const QString& formato)
{
    m_formatos.insert(campo.toLower(), formato);
}

void ModeloLinhas::DefineAlinhamento(const QString& campo, Qt::Alignment alinhamento)
{
    m_alinhamentos.insert(campo.toLower(), alinhamento);
}

void ModeloLinhas::DefineMarca(const QString& campo)
{
    m_marcas.insert(campo.toLower());
}

void ModeloLinhas::DefineEditavel(const QString& campo)
{
    m_editaveis.insert(campo.toLower());
}

void ModeloLinhas::LimpaLayout()
{
    m_rotulos.clear();
    m_formatos.clear();
    m_alinhamentos.clear();
    m_marcas.clear();
    m_editaveis.clear();
}

QString ModeloLinhas::Campo(int coluna) const
{
    if (!m_livre)
        return coluna >= 0 && coluna < int(Definicao().colunas.size()) ? Definicao().colunas[size_t(coluna)].alias
                                                                       : QString();
    const RecordsetPtr rs = Dados();
    return rs && coluna >= 0 && coluna < rs->FieldCount() ? rs->Field(coluna).Name : QString();
}

int ModeloLinhas::Coluna(const QString& campo) const
{
    if (!m_livre)
        return Indice(campo);
    const RecordsetPtr rs = Dados();
    return rs ? rs->IndiceCampo(campo) : -1;
}

QVariant ModeloLinhas::Valor(int linha, const QString& campo) const
{
    if (!m_livre)
        return ModeloBlocoLinhas::Valor(linha, campo);
    const RecordsetPtr rs = Dados();
    const int c = Coluna(campo);
    if (!rs || c < 0 || linha < 0 || linha >= rs->Linhas().size())
        return {};
    return rs->Linhas().at(linha).value(c);
}

QVariant ModeloLinhas::data(const QModelIndex& index, int role) const
{
    if (!m_livre) {
        // The sheet's readers take the row colours as colours.
        const QVariant v = ModeloBlocoLinhas::data(index, role);
        return role == Qt::BackgroundRole || role == Qt::ForegroundRole ? CorDe(v) : v;
    }
    if (!index.isValid())
        return {};
    const QString campo = Campo(index.column()).toLower();
    const bool marca = m_marcas.contains(campo);
    if (role == Qt::CheckStateRole && marca)
        return RetornaNumero(Valor(index.row(), campo)) != 0 ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DisplayRole) {
        if (marca)
            return QString();
        const QVariant v = Valor(index.row(), campo);
        const auto f = m_formatos.constFind(campo);
        if (f != m_formatos.cend() && !v.isNull()
            && (RuntimeVB::IsNumeric(v) || v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate))
            return RuntimeVB::Format(v, *f);
        return ModeloRecordset::data(index, role);
    }
    if (role == Qt::TextAlignmentRole) {
        const auto a = m_alinhamentos.constFind(campo);
        return a == m_alinhamentos.cend() ? QVariant() : QVariant(int(*a | Qt::AlignVCenter));
    }
    if (role == Qt::BackgroundRole && m_cor) {
        const QColor c = m_cor(index.row());
        return c.isValid() ? QVariant(c) : QVariant();
    }
    if (role == Qt::ForegroundRole && m_cor && m_cor(index.row()).isValid())
        return QColor(Qt::black);
    return ModeloRecordset::data(index, role);
}

QVariant ModeloLinhas::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_livre)
        return ModeloBlocoLinhas::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const auto r = m_rotulos.constFind(Campo(section).toLower());
        if (r != m_rotulos.cend())
            return *r;
    }
    return ModeloRecordset::headerData(section, orientation, role);
}

Qt::ItemFlags ModeloLinhas::flags(const QModelIndex& index) const
{
    if (!m_livre)
        return ModeloBlocoLinhas::flags(index);
    Qt::ItemFlags f = ModeloRecordset::flags(index);
    const QString campo = Campo(index.column()).toLower();
    if (m_editaveis.contains(campo))
        f |= m_marcas.contains(campo) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool ModeloLinhas::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_livre)
        return ModeloBlocoLinhas::setData(index, value, role);
    if (!index.isValid() || !m_edicao)
        return false;
    const QString campo = Campo(index.column());
    if (!m_editaveis.contains(campo.toLower()))
        return false;
    QVariant valor = value;
    if (role == Qt::CheckStateRole)
        valor = value.toInt() == Qt::Checked ? 1 : 0;
    else if (role != Qt::EditRole)
        return false;
    return m_edicao(index.row(), campo, valor);
}
