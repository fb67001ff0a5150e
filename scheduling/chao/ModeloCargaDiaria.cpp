/*
 * Holds a period of days and a list of workstations and serves them as table cells of three
 * figures each. Limpa sets the period and empties the rows, then AdicionaPostos appends rows; the
 * columns come from the period alone, so Limpa has to come first. Texto is the common source of
 * the figures: data() joins its three results, and CorTexto reads the sign from it.
 */
#include "scheduling/chao/ModeloCargaDiaria.h"

#include "core/base/RuntimeVB.h"

#include <QBrush>

namespace {
const QColor kCinzaCarga(0xE0, 0xE0, 0xE0);
const QColor kAmareloCarga(0xFF, 0xFF, 0x00);
const QColor kVerdeCarga(0x00, 0x80, 0x00);
const QColor kVermelhoCarga(0xFF, 0x00, 0x00);

QString TextoFigura(double v)
{
    return RuntimeVB::Format(v, QStringLiteral("0.0"));
}
} // namespace

ModeloCargaDiaria::ModeloCargaDiaria(QObject* parent) : QAbstractTableModel(parent)
{}

void ModeloCargaDiaria::Limpa(const QDate& De, const QDate& Ate)
{
    beginResetModel();
    m_de = De;
    m_ate = Ate;
    m_postos.clear();
    endResetModel();
}

// Takes from the front of postos at each call, so a caller adding in steps passes only what is
// still to add. Zero returns early because beginInsertRows needs a last row not before the first;
// with 10 rows present, n = 5 announces rows 10 to 14.
void ModeloCargaDiaria::AdicionaPostos(const QVector<CargaDiaria::Posto>& postos, int n)
{
    n = qBound(0, n, int(postos.size()));
    if (n == 0)
        return;
    const int inicio = m_postos.size();
    beginInsertRows({}, inicio, inicio + n - 1);
    m_postos.append(postos.mid(0, n));
    endInsertRows();
}

int ModeloCargaDiaria::FiguraPorNome(const QString& nome)
{
    if (nome.compare(QLatin1String("LblTotPos"), Qt::CaseInsensitive) == 0)
        return LblTotPos;
    if (nome.compare(QLatin1String("LblPro"), Qt::CaseInsensitive) == 0)
        return LblPro;
    if (nome.compare(QLatin1String("LblDif"), Qt::CaseInsensitive) == 0)
        return LblDif;
    return -1;
}

// Each row's own Dias is checked, so a row with fewer days than the period gives empty text
// instead of a read past its end.
QString ModeloCargaDiaria::Texto(int linha, int coluna, int figura) const
{
    if (linha < 0 || linha >= m_postos.size() || coluna < 0 || coluna >= m_postos.at(linha).Dias.size())
        return QString();
    const CargaDiaria::Celula& c = m_postos.at(linha).Dias.at(coluna);
    switch (figura) {
    case LblTotPos: return TextoFigura(c.Disponivel);
    case LblPro: return TextoFigura(c.Previsto);
    case LblDif: return TextoFigura(c.Diferenca());
    default: return QString();
    }
}

QColor ModeloCargaDiaria::Fundo(int linha, int coluna, int figura) const
{
    if (figura == LblPro && linha >= 0 && linha < m_postos.size() && coluna >= 0
        && coluna < m_postos.at(linha).Dias.size() && m_postos.at(linha).Dias.at(coluna).Atrasadas > 0)
        return kAmareloCarga;
    return linha % 2 == 1 ? kCinzaCarga : QColor(Qt::white);
}

QColor ModeloCargaDiaria::CorTexto(int linha, int coluna, int figura) const
{
    if (figura != LblDif)
        return QColor(Qt::black);
    // The sign is taken from the formatted text, so colour and shown figure agree; zero and empty
    // text come out green.
    return Texto(linha, coluna, figura).startsWith(QLatin1Char('-')) ? kVermelhoCarga : kVerdeCarga;
}

int ModeloCargaDiaria::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : m_postos.size();
}

// Both ends count: the 1st to the 7th are 6 days apart and give 7 columns. An inverted period has
// one column, whose cells data() leaves empty.
int ModeloCargaDiaria::columnCount(const QModelIndex& pai) const
{
    if (pai.isValid() || !m_de.isValid())
        return 0;
    // "De:" after "A:" keeps the first day's header
    return TemCelulas() ? int(m_de.daysTo(m_ate)) + 1 : 1;
}

QVariant ModeloCargaDiaria::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || !TemCelulas())
        return {};
    if (papel == Qt::DisplayRole || papel == Qt::ToolTipRole) {
        // Empty text here means the cell is out of range, so this one test covers all three
        // figures.
        const QString t = Texto(indice.row(), indice.column(), LblTotPos);
        if (t.isEmpty())
            return {};
        const QString linhas = t + QLatin1Char('\n') + Texto(indice.row(), indice.column(), LblPro) + QLatin1Char('\n')
            + Texto(indice.row(), indice.column(), LblDif);
        if (papel == Qt::DisplayRole)
            return linhas;
        return QString(QStringLiteral("Disponível / Previsto / Diferença\n") + linhas);
    }
    return {};
}

QVariant ModeloCargaDiaria::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Horizontal) {
        const QDate d = Dia(secao);
        if (papel == Qt::DisplayRole)
            return d.toString(QStringLiteral("dd/MM/yyyy"));
        // dayOfWeek() gives 6 for Saturday and 7 for Sunday.
        if (papel == Qt::BackgroundRole && d.dayOfWeek() >= 6)
            return QBrush(kCinzaCarga);
        return {};
    }
    if (papel == Qt::DisplayRole && secao >= 0 && secao < m_postos.size())
        return m_postos.at(secao).Descricao;
    return {};
}
