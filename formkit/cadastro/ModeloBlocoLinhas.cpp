/*
 * Serves a recordset's rows to Qt views through a table of column definitions that gives the
 * formats, edit rules, colours and totals. New rows enter through TrocaRecordset, which keeps the
 * recordset and has Indexa map columns to its fields; Bruto then reads cells over that map.
 * m_mostradas counts the rows the views know of and LinhasLidas the rows held, so a change to
 * m_mostradas has to sit between Qt's begin and end calls. Typed text leaves through setData to
 * the Grava callback, while DefineValor changes the held rows directly.
 */
#include "formkit/cadastro/ModeloBlocoLinhas.h"

#include "core/base/RuntimeVB.h"
#include "core/servicos/ModuloGeralRotinas.h"

#include <QBrush>
#include <QDateTime>

#include <algorithm>

using cadastro::FormatoLinha;

ModeloBlocoLinhas::ModeloBlocoLinhas(const cadastro::Linhas& def, QObject* parent)
    : ModeloRecordset(parent), m_def(def)
{
    // The rules and totals name their columns on every row: by the alias as declared, at once.
    for (size_t i = 0; i < def.colunas.size(); ++i)
        m_porAlias.insert(def.colunas[i].alias, int(i));
}

// The delegated constructor copies *def into m_def first, so the model reads m_def and m_propria
// just keeps the original table alive.
ModeloBlocoLinhas::ModeloBlocoLinhas(std::unique_ptr<cadastro::Linhas> def, QObject* parent)
    : ModeloBlocoLinhas(*def, parent)
{
    m_propria = std::move(def);
}

int ModeloBlocoLinhas::IndiceEm(const cadastro::Linhas& def, const QString& alias)
{
    for (size_t i = 0; i < def.colunas.size(); ++i)
        if (def.colunas[i].alias.compare(alias, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The hash answers when the alias is spelled as declared; another spelling falls back to the
// linear search. With a column declared as Valor, VALOR misses the hash and is still found. An
// unknown alias gives -1, which Bruto turns into an empty value.
int ModeloBlocoLinhas::Indice(const QString& alias) const
{
    const auto i = m_porAlias.constFind(alias);
    return i != m_porAlias.constEnd() ? i.value() : IndiceEm(m_def, alias);
}

// Chooses between a reset and an in-place refresh by the row counts. Loading 30 rows over 30 keeps
// the shown count and an open editor and repaints the shown cells; 31 over 30, or a null recordset
// on either side, resets and goes back to the first page.
void ModeloBlocoLinhas::DefineRecordset(RecordsetPtr rs)
{
    const int antes = LinhasLidas();
    const int depois = rs ? int(rs->Linhas().size()) : 0;
    const bool mesmas = Dados() && rs && antes == depois;
    if (!mesmas)
        beginResetModel();
    TrocaRecordset(std::move(rs), !mesmas);
    if (!mesmas)
        endResetModel();
    else if (m_mostradas > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_mostradas - 1, columnCount() - 1));
}

void ModeloBlocoLinhas::TrocaRecordset(RecordsetPtr rs, bool mostraDeNovo)
{
    const int depois = rs ? int(rs->Linhas().size()) : 0;
    // Taken before the move below empties rs; the base's shared pointer is what keeps this raw one
    // valid.
    m_rs = rs.get();
    GuardaRecordset(std::move(rs));
    Indexa();
    // A page of 0 or less means every row: with 120 rows, a page of 50 shows 50 and a page of 0
    // shows 120.
    if (mostraDeNovo)
        m_mostradas = std::min(depois, m_def.pagina > 0 ? m_def.pagina : depois);
}

// Must run whenever m_rs changes: field positions may differ between recordsets, and decimals
// cached from the old rows would be returned for the new ones. A column mapped to -1 reads as
// empty.
void ModeloBlocoLinhas::Indexa()
{
    m_decimais.clear();
    m_indices.clear();
    for (const cadastro::ColunaLinhas& c : m_def.colunas)
        m_indices.push_back(m_rs ? m_rs->IndiceCampo(c.alias) : -1);
    m_chave = m_rs ? m_rs->IndiceCampo(m_def.chave) : -1;
}

// Keeps the current field list, which may hold fields that no column shows; with no recordset the
// fields are made from the columns, so field i is column i. The shown count is left alone: callers
// adjust m_mostradas and signal the views.
void ModeloBlocoLinhas::TrocaLinhas(QVector<QVector<QVariant>> linhas)
{
    QVector<Recordset::Campo> campos;
    if (m_rs)
        campos = m_rs->Campos();
    else
        for (const cadastro::ColunaLinhas& c : m_def.colunas)
            campos.push_back({c.alias, 202});
    TrocaRecordset(std::make_shared<Recordset>(std::move(campos), std::move(linhas)), false);
}

void ModeloBlocoLinhas::DefineColunas(std::vector<cadastro::ColunaLinhas> colunas)
{
    beginResetModel();
    // Collected while m_def and m_indices still describe the old columns; after the table is
    // replaced the aliases would lead to the wrong fields. A new alias gets an empty value.
    QVector<QVector<QVariant>> linhas(LinhasLidas());
    for (int l = 0; l < linhas.size(); ++l)
        for (const cadastro::ColunaLinhas& c : colunas)
            linhas[l].push_back(Valor(l, c.alias));
    m_def.colunas = std::move(colunas);
    m_porAlias.clear();
    for (size_t i = 0; i < m_def.colunas.size(); ++i)
        m_porAlias.insert(m_def.colunas[i].alias, int(i));
    // The fields are the columns now.
    m_rs = nullptr;
    TrocaLinhas(std::move(linhas));
    m_mostradas = std::min(LinhasLidas(), m_def.pagina > 0 ? m_def.pagina : LinhasLidas());
    endResetModel();
}

void ModeloBlocoLinhas::InsereLinha(int linha, QVector<QVariant> valores)
{
    QVector<QVector<QVariant>> linhas = m_rs ? m_rs->Linhas() : QVector<QVector<QVariant>>();
    linha = std::clamp(linha, 0, int(linhas.size()));
    // The values go to the fields of their columns.
    QVector<QVariant> nova(m_rs ? m_rs->FieldCount() : int(m_def.colunas.size()));
    for (int c = 0; c < valores.size() && c < int(m_def.colunas.size()); ++c) {
        // Values come in column order but the row is stored in field order: with m_indices {2, 0},
        // the first value goes to field 2. Values for columns without a field are dropped.
        const int campo = m_rs ? m_indices[size_t(c)] : c;
        if (campo >= 0)
            nova[campo] = valores[c];
    }
    // A row past the ones shown waits for the grid's scrolling, like the rows read.
    const bool mostra = linha < m_mostradas || m_mostradas == int(linhas.size());
    // With 120 rows held and 50 shown, a row put in at 10 is announced and one at 80 is left for
    // fetchMore. When every row is shown, an appended one is announced too.
    if (mostra)
        beginInsertRows(QModelIndex(), linha, linha);
    linhas.insert(linha, std::move(nova));
    TrocaLinhas(std::move(linhas));
    if (mostra) {
        ++m_mostradas;
        endInsertRows();
    }
}

void ModeloBlocoLinhas::RemoveLinha(int linha)
{
    if (linha < 0 || linha >= LinhasLidas())
        return;
    QVector<QVector<QVariant>> linhas = m_rs->Linhas();
    const bool mostrada = linha < m_mostradas;
    if (mostrada)
        beginRemoveRows(QModelIndex(), linha, linha);
    linhas.removeAt(linha);
    TrocaLinhas(std::move(linhas));
    if (mostrada) {
        --m_mostradas;
        endRemoveRows();
    }
}

void ModeloBlocoLinhas::LimpaLinhas()
{
    beginResetModel();
    m_rs = nullptr;
    TrocaLinhas({});
    m_mostradas = 0;
    endResetModel();
}

int ModeloBlocoLinhas::CampoDaColuna(int coluna) const
{
    return coluna >= 0 && coluna < int(m_indices.size()) ? m_indices[size_t(coluna)] : -1;
}

// Builds a sorted copy with the same fields and row count, so DefineRecordset takes its in-place
// path and the shown count does not change. All rows held take part, so one not yet scrolled to
// can move into the first page.
void ModeloBlocoLinhas::sort(int column, Qt::SortOrder order)
{
    const int campo = CampoDaColuna(column);
    if (!m_rs || campo < 0)
        return;
    // Numbers by their value, texts without regard to case, Null first; equal rows keep their order.
    QVector<QVector<QVariant>> linhas = m_rs->Linhas();
    auto menor = [campo](const QVector<QVariant>& a, const QVector<QVariant>& b) {
        const QVariant& x = a.value(campo);
        const QVariant& y = b.value(campo);
        if (RuntimeVB::IsNull(x) || RuntimeVB::IsNull(y))
            return RuntimeVB::IsNull(x) && !RuntimeVB::IsNull(y);
        // Text that looks like a number is still compared as text: the strings 10 and 9 put 10
        // first, while the numbers 10 and 9 put 9 first.
        if (RuntimeVB::IsNumeric(x) && RuntimeVB::IsNumeric(y) && x.typeId() != QMetaType::QString)
            return RetornaNumero(x) < RetornaNumero(y);
        if (RuntimeVB::IsDate(x) && RuntimeVB::IsDate(y) && x.typeId() != QMetaType::QString)
            return RuntimeVB::CDate(x) < RuntimeVB::CDate(y);
        return RuntimeVB::TextoDe(x).compare(RuntimeVB::TextoDe(y), Qt::CaseInsensitive) < 0;
    };
    // Descending swaps the arguments instead of negating the result: menor(b, a) is false for
    // equal rows, which keeps their order. Null then goes last.
    if (order == Qt::AscendingOrder)
        std::stable_sort(linhas.begin(), linhas.end(), menor);
    else
        std::stable_sort(linhas.begin(), linhas.end(),
                         [&menor](const QVector<QVariant>& a, const QVector<QVariant>& b) { return menor(b, a); });
    Q_EMIT layoutAboutToBeChanged();
    DefineRecordset(std::make_shared<Recordset>(m_rs->Campos(), linhas));
    Q_EMIT layoutChanged();
}

int ModeloBlocoLinhas::LinhasLidas() const
{
    return m_rs ? int(m_rs->Linhas().size()) : 0;
}

int ModeloBlocoLinhas::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_mostradas + (LinhaEmBranco ? 1 : 0);
}

int ModeloBlocoLinhas::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_def.colunas.size());
}

bool ModeloBlocoLinhas::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_mostradas < LinhasLidas();
}

void ModeloBlocoLinhas::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // A page of 0 still advances by one row, so the announced range is never empty. With 120 rows,
    // 50 shown and a page of 50, this announces rows 50 to 99, and the next call 100 to 119.
    const int ate = std::min(LinhasLidas(), m_mostradas + std::max(1, m_def.pagina));
    beginInsertRows(QModelIndex(), m_mostradas, ate - 1);
    m_mostradas = ate;
    endInsertRows();
}

// Rows out of range, such as the blank last line, and columns without a field give an invalid
// QVariant, so Valor and Decimal need no checks of their own.
QVariant ModeloBlocoLinhas::Bruto(int linha, int coluna) const
{
    if (!m_rs || linha < 0 || linha >= LinhasLidas() || coluna < 0 || coluna >= int(m_indices.size()))
        return {};
    const int i = m_indices[size_t(coluna)];
    return i < 0 ? QVariant() : m_rs->Linhas().at(linha).value(i);
}

QVariant ModeloBlocoLinhas::Valor(int linha, const QString& alias) const
{
    return Bruto(linha, Indice(alias));
}

double ModeloBlocoLinhas::Numero(int linha, const QString& alias) const
{
    return RetornaNumero(Valor(linha, alias));
}

ValorDecimal ModeloBlocoLinhas::Decimal(int linha, const QString& alias) const
{
    // The totals and the colour rules read the same cells as decimals many times over.
    const int c = Indice(alias);
    // Row and column packed into one key: row 2, column 5 gives 2 * 1024 + 5 = 2053. Keys stay
    // distinct while there are fewer than 1024 columns.
    const qint64 chave = qint64(linha) * 1024 + c;
    const auto i = m_decimais.constFind(chave);
    if (i != m_decimais.constEnd())
        return i.value();
    const ValorDecimal v = ValorDecimal::De(RetornaNumero(Bruto(linha, c)));
    m_decimais.insert(chave, v);
    return v;
}

QVariant ModeloBlocoLinhas::Chave(int linha) const
{
    if (!m_rs || m_chave < 0 || linha < 0 || linha >= LinhasLidas())
        return {};
    return m_rs->Linhas().at(linha).value(m_chave);
}

// Keys are compared as text, so the number 5 finds a stored text 5. Rows not yet shown are
// searched too, and the first match wins when a key repeats.
int ModeloBlocoLinhas::LinhaDaChave(const QVariant& chave) const
{
    if (RuntimeVB::IsNull(chave))
        return -1;
    const QString t = RuntimeVB::TextoDe(chave);
    for (int l = 0; l < LinhasLidas(); ++l)
        if (RuntimeVB::TextoDe(Chave(l)) == t)
            return l;
    return -1;
}

void ModeloBlocoLinhas::DefineValor(int linha, const QString& alias, const QVariant& valor)
{
    const int c = Indice(alias);
    if (!m_rs || c < 0 || m_indices[size_t(c)] < 0 || linha < 0 || linha >= LinhasLidas())
        return;
    // The recordset keeps its rows for the readers; a staged value replaces the read one.
    auto& linhas = const_cast<QVector<QVector<QVariant>>&>(m_rs->Linhas());
    linhas[linha][m_indices[size_t(c)]] = valor;
    m_decimais.clear();
    if (linha < m_mostradas)
        Q_EMIT dataChanged(index(linha, c), index(linha, c));
}

// Typing needs a visible column that names a campo, and the agreement of the column's own rule if
// it has one. The rule is also asked about the blank last line, whose values read as empty.
bool ModeloBlocoLinhas::Editavel(int linha, int coluna) const
{
    if (SomenteLeitura || coluna < 0 || coluna >= columnCount())
        return false;
    const cadastro::ColunaLinhas& c = m_def.colunas[size_t(coluna)];
    if (c.oculta || c.campo.isEmpty())
        return false;
    return !c.editavel || c.editavel(*this, linha);
}

// Rules are tried in the order declared. The first matching rule for this column decides alone,
// even when it gives no colour for the role asked, and then neither the row rules nor CorFundo
// apply. Row rules without a colour for that role are passed over, so text and background may come
// from different rules.
QVariant ModeloBlocoLinhas::Cor(int linha, int coluna, bool fundo) const
{
    const cadastro::ColunaLinhas& c = m_def.colunas[size_t(coluna)];
    for (const cadastro::CorLinhas& r : m_def.cores)
        if (!r.coluna.isEmpty() && r.coluna.compare(c.alias, Qt::CaseInsensitive) == 0 && r.se(*this, linha)) {
            const QColor& cor = fundo ? r.fundo : r.texto;
            return cor.isValid() ? QVariant(QBrush(cor)) : QVariant();
        }
    // A row's rule: its text, and its background where it gives one.
    for (const cadastro::CorLinhas& r : m_def.cores) {
        const QColor& cor = fundo ? r.fundo : r.texto;
        if (r.coluna.isEmpty() && cor.isValid() && r.se(*this, linha))
            return QBrush(cor);
    }
    if (fundo)
        return !Editavel(linha, coluna) && CorFundo.isValid() ? QVariant(QBrush(CorFundo)) : QVariant();
    return {};
}

QVariant ModeloBlocoLinhas::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const cadastro::ColunaLinhas& c = m_def.colunas[size_t(index.column())];
    switch (role) {
    case Qt::CheckStateRole:
        // The box mirrors the column named by marcaDe. An empty value there gives no box at all,
        // which is how flags knows that the cell cannot be clicked.
        if (!c.marcaDe.isEmpty()) {
            const QVariant m = Valor(index.row(), c.marcaDe);
            return !m.isValid() || RuntimeVB::IsNull(m) ? QVariant()
                                                        : QVariant(RetornaNumero(m) != 0 ? Qt::Checked : Qt::Unchecked);
        }
        if (!c.marca)
            return {};
        return RetornaNumero(Bruto(index.row(), index.column())) != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::DisplayRole:
    case Qt::EditRole: {
        if (c.marca)
            return QString();
        const QVariant v = Bruto(index.row(), index.column());
        if (RuntimeVB::IsNull(v))
            return QString();
        if (c.texto)
            return c.texto(v, role == Qt::EditRole);
        if (!c.padrao.isEmpty() && role == Qt::DisplayRole
            && (RuntimeVB::IsNumeric(v) || v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate))
            return RuntimeVB::Format(v, c.padrao);
        switch (c.formato) {
        case FormatoLinha::Texto: return RuntimeVB::TextoDe(v);
        case FormatoLinha::Data:
            return RuntimeVB::IsDate(v) ? RuntimeVB::CDate(v).date().toString(QStringLiteral("dd/MM/yyyy"))
                                        : RuntimeVB::TextoDe(v);
        case FormatoLinha::Moeda:
            // A column's casas of 0 or more wins over the grid's Casas; with 3 the pattern is
            // "#,##0.000". An editor gets the plain number instead.
            if (role == Qt::DisplayRole)
                return RuntimeVB::Format(
                    v, QStringLiteral("#,##0.") + QString(std::max(0, c.casas >= 0 ? c.casas : Casas), QLatin1Char('0')));
            [[fallthrough]];
        default: return RuntimeVB::CStr(RetornaNumero(v));
        }
    }
    case Qt::TextAlignmentRole:
        if (c.alinhamento)
            return int(c.alinhamento | Qt::AlignVCenter);
        if (c.centro)
            return int(Qt::AlignCenter);
        return c.formato != FormatoLinha::Texto && c.formato != FormatoLinha::Data
            ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
            : QVariant();
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
        return Colorir ? Cor(index.row(), index.column(), role == Qt::BackgroundRole) : QVariant();
    default: return {};
    }
}

QVariant ModeloBlocoLinhas::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const cadastro::ColunaLinhas& c = m_def.colunas[size_t(section)];
    return c.legenda.isEmpty() ? c.alias : c.legenda;
}

Qt::ItemFlags ModeloBlocoLinhas::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && !m_def.colunas[size_t(index.column())].marcaDe.isEmpty()
        && data(index, Qt::CheckStateRole).isValid())
        f |= Qt::ItemIsUserCheckable;
    if (index.isValid() && Editavel(index.row(), index.column()))
        f |= m_def.colunas[size_t(index.column())].marca ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool ModeloBlocoLinhas::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (index.isValid() && role == Qt::CheckStateRole && !m_def.colunas[size_t(index.column())].marcaDe.isEmpty()) {
        // This box changes the mirrored column in memory, without passing through Editavel or
        // Grava. DefineValor signals that other column, so the clicked cell needs its own signal
        // below.
        DefineValor(index.row(), m_def.colunas[size_t(index.column())].marcaDe, value.toInt() == Qt::Checked ? 1 : 0);
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    if (!index.isValid() || !Editavel(index.row(), index.column()) || !Grava)
        return false;
    if (m_def.colunas[size_t(index.column())].marca) {
        // A click on the box: 1 or 0, the same way as a typed cell.
        if (role != Qt::CheckStateRole)
            return false;
        const bool marcada = value.toInt() == Qt::Checked;
        return Grava(index.row(), index.column(), marcada ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (role != Qt::EditRole)
        return false;
    const QString texto = value.toString();
    // The same text typed again is not a change.
    if (data(index, Qt::EditRole).toString() == texto)
        return false;
    return Grava(index.row(), index.column(), texto);
}

// Works in two passes, plain sums first and then the totals calculated from them, so a calcula
// function can use any sum whatever its place in rodape.
std::map<QString, QString> ModeloBlocoLinhas::Totais() const
{
    std::map<QString, ValorDecimal> somas;
    for (const cadastro::TotalLinhas& t : m_def.rodape) {
        if (t.calcula)
            continue;
        ValorDecimal s;
        for (int l = 0; l < LinhasLidas(); ++l)
            s += t.parcela ? t.parcela(*this, l) : Decimal(l, t.coluna);
        somas[t.coluna] = s;
    }
    std::map<QString, QString> textos;
    for (const cadastro::TotalLinhas& t : m_def.rodape) {
        const ValorDecimal v = t.calcula ? t.calcula(somas) : somas[t.coluna];
        const QString valor = t.moeda ? RuntimeVB::Format(v.Arredonda(2).ParaDouble(), QStringLiteral("Currency"))
                                      : v.Formata(t.casas);
        textos[t.coluna] = t.legenda.isEmpty() ? valor : t.legenda + QLatin1Char('\n') + valor;
    }
    return textos;
}
