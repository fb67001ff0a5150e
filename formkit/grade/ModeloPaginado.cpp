#include "formkit/grade/ModeloPaginado.h"

#include "core/base/RuntimeVB.h"

#include "core/dados/DBFunc.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <algorithm>

ModeloPaginado::ModeloPaginado(DBFunc& db, QObject* parent) : QAbstractTableModel(parent), m_db(db)
{}

bool ModeloPaginado::TipoNumero(int t)
{
    switch (t) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 11:
    case 14:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 131:
    case 139: return true;
    default: return false;
    }
}

bool ModeloPaginado::TipoData(int t)
{
    return t == 7 || t == 133 || t == 134 || t == 135;
}

bool ModeloPaginado::TipoTexto(int t)
{
    return t == 129 || t == 130 || t == 200 || t == 201 || t == 202 || t == 203;
}

bool ModeloPaginado::Abre(const QString& consulta, const QVariantList& valores, const QString& ordem, int maximo)
{
    const QString c0 = m_consulta, o0 = m_ordem, orig0 = m_consultaOriginal;
    const QVariantList v0 = m_valores;
    const int m0 = m_maximo;
    m_consulta = consulta;
    m_consultaOriginal = consulta;
    m_valores = valores;
    m_ordem = ordem;
    m_maximo = maximo;
    const int contagem0 = m_contagemConhecida;
    m_contagemConhecida = ContagemConhecida;
    ContagemConhecida = -1;
    if (!LePagina(true)) {
        m_contagemConhecida = contagem0;
        m_consulta = c0, m_ordem = o0, m_consultaOriginal = orig0, m_valores = v0, m_maximo = m0;
        return false;
    }
    return true;
}

bool ModeloPaginado::Recarrega()
{
    return LePagina(true);
}

QString ModeloPaginado::ConsultaPagina(int deslocamento) const
{
    QString sql = m_consulta;
    if (!m_ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_ordem;
    int n = TamanhoPagina;
    if (m_maximo >= 0)
        n = qMax(0, qMin(n, m_maximo - deslocamento));
    sql += QStringLiteral(" LIMIT %1 OFFSET %2").arg(n).arg(deslocamento);
    return sql;
}

bool ModeloPaginado::LePagina(bool primeira)
{
    const int desloc = primeira ? 0 : m_linhas.size();
    const bool junto = primeira && ContagemNaPagina && (m_contagemConhecida < 0 || !AgregadoNaContagem.isEmpty());
    QString sql = ConsultaPagina(desloc);
    if (junto)
        sql = QStringLiteral("SELECT * FROM (SELECT vk_p.*, count(*) OVER () AS vk_total FROM (") + m_consulta
            + (m_maximo >= 0 ? QStringLiteral(" LIMIT %1").arg(m_maximo) : QString()) + QStringLiteral(") vk_p) vk_o")
            + (m_ordem.isEmpty() ? QString()
                                 : QStringLiteral(" ORDER BY ")
                       + QString(m_ordem).replace(QStringLiteral("vk_l."), QStringLiteral("vk_o.")))
            + QStringLiteral(" LIMIT %1").arg(m_maximo >= 0 ? qMin(TamanhoPagina, m_maximo) : TamanhoPagina);
    auto pagina = m_db.ConsultaRecordset(sql, m_valores);
    if (!pagina)
        return false;
    RecordsetPtr rs = pagina.Valor();
    if (junto) {
        // The count column leaves the rows before they reach the grid.
        QVector<Recordset::Campo> campos = rs ? rs->Campos() : QVector<Recordset::Campo>();
        QVector<QVector<QVariant>> linhas = rs ? rs->Linhas() : QVector<QVector<QVariant>>();
        int total = 0;
        if (!campos.isEmpty()) {
            campos.removeLast();
            for (auto& l : linhas) {
                total = l.last().toInt();
                l.removeLast();
            }
        }
        beginResetModel();
        m_campos = campos;
        m_linhas = linhas;
        m_total = total;
        endResetModel();
        return true;
    }
    if (primeira && m_contagemConhecida >= 0 && AgregadoNaContagem.isEmpty()) {
        beginResetModel();
        m_campos = rs ? rs->Campos() : QVector<Recordset::Campo>();
        m_linhas = rs ? rs->Linhas() : QVector<QVector<QVariant>>();
        m_total = m_maximo >= 0 ? std::min(m_contagemConhecida, m_maximo) : m_contagemConhecida;
        endResetModel();
        return true;
    }
    if (primeira) {
        QString contagem = QStringLiteral("SELECT count(*)");
        if (!AgregadoNaContagem.isEmpty())
            contagem += QStringLiteral(", ") + AgregadoNaContagem;
        contagem += QStringLiteral(" FROM (") + m_consulta;
        if (m_maximo >= 0)
            contagem += QStringLiteral(" LIMIT %1").arg(m_maximo);
        contagem += QStringLiteral(") vk_c");
        auto total = m_db.ConsultaArray(contagem, m_valores);
        if (!total)
            return false;
        // fields first, rows second: the count and the aggregate of the one row
        const auto& valores = total.Valor();
        beginResetModel();
        m_campos = rs ? rs->Campos() : QVector<Recordset::Campo>();
        m_linhas = rs ? rs->Linhas() : QVector<QVector<QVariant>>();
        m_total = valores.value(0).value(0).toInt();
        m_agregado = valores.value(1).value(0);
        endResetModel();
        return true;
    }
    if (!rs || rs->Linhas().isEmpty()) {
        m_total = m_linhas.size(); // the table shrank since the count
        return true;
    }
    beginInsertRows(QModelIndex(), m_linhas.size(), m_linhas.size() + rs->Linhas().size() - 1);
    m_linhas += rs->Linhas();
    endInsertRows();
    return true;
}

int ModeloPaginado::IndiceCampo(const QString& nome) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos.at(i).Name.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ModeloPaginado::Valor(int linha, int coluna) const
{
    if (linha < 0 || linha >= m_linhas.size() || coluna < 0 || coluna >= m_linhas.at(linha).size())
        return QVariant();
    return m_linhas.at(linha).at(coluna);
}

QVariant ModeloPaginado::Valor(int linha, const QString& campo) const
{
    return Valor(linha, IndiceCampo(campo));
}

bool ModeloPaginado::GaranteLinha(int linha)
{
    while (linha >= m_linhas.size() && m_linhas.size() < m_total) {
        const int antes = m_linhas.size();
        if (!LePagina(false) || m_linhas.size() == antes)
            break;
    }
    return linha < m_linhas.size();
}

int ModeloPaginado::ProcuraLinha(const QString& condicao, const QVariantList& valores)
{
    if (m_consulta.isEmpty())
        return -1;
    QString lista = m_consulta;
    if (!m_ordem.isEmpty())
        lista += QStringLiteral(" ORDER BY ") + m_ordem;
    if (m_maximo >= 0)
        lista += QStringLiteral(" LIMIT %1").arg(m_maximo);
    // The rows numbered in the order the list reads them.
    const QString sql = QStringLiteral("SELECT vk_n FROM (SELECT vk_l.*, ROW_NUMBER() OVER () AS vk_n FROM (") + lista
        + QStringLiteral(") vk_l) vk_l WHERE ") + condicao + QStringLiteral(" ORDER BY vk_n LIMIT 1");
    auto r = m_db.ConsultaValor(sql, m_valores + valores);
    if (!r || !r.Valor().isValid() || r.Valor().isNull())
        return -1;
    return r.Valor().toInt() - 1;
}

void ModeloPaginado::DefineRotulos(const QStringList& rotulos)
{
    m_rotulos = rotulos;
    if (!m_campos.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_campos.size() - 1);
}

void ModeloPaginado::DefineAlinhamentos(const QVector<int>& alinhamentos)
{
    m_alinhamentos = alinhamentos;
    if (!m_linhas.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(m_linhas.size() - 1, m_campos.size() - 1), {Qt::TextAlignmentRole});
}

int ModeloPaginado::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_linhas.size();
}

int ModeloPaginado::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_campos.size();
}

void ModeloPaginado::DefineFormato(int coluna, const QString& formato)
{
    if (coluna < 0)
        return;
    if (formato.isEmpty())
        m_formatos.remove(coluna);
    else
        m_formatos.insert(coluna, formato);
}

QVariant ModeloPaginado::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const QVariant v = Valor(index.row(), index.column());
    const int tipo = m_campos.at(index.column()).Type;
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (v.isNull())
            return QString();
        if (role == Qt::DisplayRole && m_formatos.contains(index.column()))
            return RuntimeVB::Format(v, m_formatos.value(index.column()));
        if (role == Qt::DisplayRole && TipoData(tipo)) {
            const QDateTime dt = v.toDateTime();
            return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                            : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        }
        return v;
    }
    if (role == Qt::TextAlignmentRole) {
        int a = index.column() < m_alinhamentos.size() ? m_alinhamentos.at(index.column())
                                                       : (TipoNumero(tipo)     ? 1
                                                              : TipoData(tipo) ? 2
                                                                               : 0);
        const Qt::Alignment al = a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
        return QVariant::fromValue(al | Qt::AlignVCenter);
    }
    return QVariant();
}

QVariant ModeloPaginado::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_campos.size())
        return section < m_rotulos.size() ? m_rotulos.at(section) : m_campos.at(section).Name;
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ModeloPaginado::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_linhas.size() < m_total;
}

void ModeloPaginado::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        LePagina(false);
}

void ModeloPaginado::sort(int column, Qt::SortOrder order)
{
    if (AoOrdenar) {
        AoOrdenar(column, order);
        return;
    }
    if (column >= 0 && column < m_campos.size())
        OrdenaPorCampo(m_campos.at(column).Name, order == Qt::DescendingOrder);
}

bool ModeloPaginado::OrdenaPorCampo(const QString& campo, bool descendente)
{
    QString nome = campo;
    nome.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    m_consulta = QStringLiteral("SELECT * FROM (") + m_consultaOriginal + QStringLiteral(") vk_o");
    m_ordem = QStringLiteral("vk_o.\"") + nome + QStringLiteral("\"")
        + (descendente ? QStringLiteral(" DESC") : QString());
    return LePagina(true);
}
