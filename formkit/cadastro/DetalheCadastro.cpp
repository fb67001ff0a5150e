/*
 * Keeps a detail's rows as two stores with matching indexes: the values in the base model's
 * recordset, and in m_estados the values as read plus a mark for new rows. Carrega fills both and
 * learns the table's columns, so it has to run before rows are added. A typed cell goes through
 * CelulaDigitada to DefineValor, which checks and stores it. With imediato the row is then written
 * in a transaction opened here; otherwise it waits in memory until Grava runs inside the caller's.
 * Both routes end in GravaLinhaBanco, which ties new rows to the master and refuses to overwrite
 * another workstation's change.
 */
#include "formkit/cadastro/DetalheCadastro.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Recordset.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/GravacaoLinhas.h"

#include <QRegularExpression>
#include <optional>

namespace {

// Decides, from the column type Carrega recorded, whether typed text is read as a number and
// whether the column is right-aligned by default. TipoDe gives 0 for an unknown column; that is
// neither here nor in TipoData, so Converte leaves such text as typed.
bool TipoNumero(int tipo)
{
    return tipo == 2 || tipo == 3 || tipo == 4 || tipo == 5 || tipo == 6 || tipo == 11 || tipo == 14 || tipo == 16
        || tipo == 17 || tipo == 18 || tipo == 19 || tipo == 20 || tipo == 21 || tipo == 131;
}

bool TipoData(int tipo)
{
    return tipo == 7 || tipo == 133 || tipo == 134 || tipo == 135;
}

// A key counts as missing when it has no parts or when one of its parts is Null or empty text: {5,
// ""} is as good as no master, since a partly filled key cannot tie a child row.
bool SemValor(const QVariantList& chave)
{
    bool vazia = chave.isEmpty();
    for (const QVariant& v : chave)
        vazia = vazia || RuntimeVB::IsNull(v) || RuntimeVB::TextoDe(v).isEmpty();
    return vazia;
}

// A date as the server gives it, or as the file database gives it back (its text
// "yyyy-MM-dd hh:mm:ss.zzz", which the runtime's date reading does not take).
std::optional<QDateTime> DataLida(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return v.toDateTime();
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    // The pattern is tested first so that ordinary text which merely resembles a date is not
    // turned into one. Seconds and milliseconds are optional: "2024-03-05 08:30" and "2024-03-05
    // 08:30:00.000" both match, "05/03/2024" does not.
    static const QRegularExpression iso(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d{1,3})?)?$"));
    QString texto = v.toString();
    if (!iso.match(texto).hasMatch())
        return std::nullopt;
    // The pattern checks digits, not the calendar, so "2024-13-40 08:30" gets this far and is
    // rejected by isValid. The blank becomes a "T" to give the ISO form the parser is asked for.
    const QDateTime dt = QDateTime::fromString(texto.replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
    return dt.isValid() ? std::optional<QDateTime>(dt) : std::nullopt;
}

} // namespace

// The base is built before the members, so Colunas reads definicao while it is still whole; only
// afterwards is it moved into m_def. m_colunas refers to the base's own column descriptions, with
// const removed, because the text functions are set below and the alignments at each Carrega.
DetalheCadastro::DetalheCadastro(cadastro::Detalhe definicao, DBFunc& db, QObject* parent)
    : ModeloBlocoLinhas(Colunas(definicao), parent), m_def(std::move(definicao)), m_db(db),
      m_colunas(const_cast<cadastro::Linhas&>(ModeloBlocoLinhas::Definicao()))
{
    // One item list per column, empty for those without a lookup, so a column index can be used on
    // m_lookups directly.
    m_lookups.resize(m_def.colunas.size());
    SomenteLeitura = m_def.somenteLeitura;
    LinhaEmBranco = m_def.linhaNova;
    for (size_t i = 0; i < m_colunas.colunas.size(); ++i)
        m_colunas.colunas[i].texto = [this, i](const QVariant& v, bool edicao) {
            return TextoCelula(static_cast<int>(i), v, edicao);
        };
    // The base's hook for an edited cell; its result tells whether the typed text was accepted.
    ModeloBlocoLinhas::Grava = [this](int linha, int coluna, const QString& texto) { return CelulaDigitada(linha, coluna, texto); };
    // Starts with a recordset of no columns and no rows, in step with the empty m_estados.
    TrocaLinhas({});
}

// Translates the detail's definition into the one the base model works from. Both column lists
// keep the same order, and the rest of the class relies on that: index i means the same column in
// m_def.colunas, m_colunas.colunas and m_lookups.
std::unique_ptr<cadastro::Linhas> DetalheCadastro::Colunas(const cadastro::Detalhe& def)
{
    auto linhas = std::make_unique<cadastro::Linhas>();
    linhas->nome = def.nome;
    linhas->tabela = def.tabela;
    linhas->chave = def.chaveLinha;
    linhas->imediato = def.imediato;
    linhas->pagina = 0; // every row shown: the detail's rows are few, and all of them are typed into
    for (const ClsColuna& c : def.colunas) {
        cadastro::ColunaLinhas col{.alias = c.Nome(), .legenda = c.Rotulo()};
        // A read-only column is never typed into; the others go to the column of the same name.
        if (!c.SomenteLeitura)
            col.campo = c.Nome();
        col.marca = c.Marca;
        // An Alinhamento of 0 is left for Carrega to settle, because the choice depends on the
        // column's type, known only after the table has been read.
        if (c.Alinhamento == 1)
            col.alinhamento = Qt::AlignRight;
        else if (c.Alinhamento == 2)
            col.alinhamento = Qt::AlignHCenter;
        linhas->colunas.push_back(std::move(col));
    }
    return linhas;
}

// Gives the text of a cell in its two forms. While editing, a lookup column gives its code, the
// same text CelulaDigitada later compares with the list; when only shown, it gives the
// description.
QString DetalheCadastro::TextoCelula(int coluna, const QVariant& v, bool edicao) const
{
    const ClsColuna& c = m_def.colunas[static_cast<size_t>(coluna)];
    if (edicao) {
        // Edited as text, as the user types it (a spin box would cut a number to its own range); a
        // date as its column's format shows it.
        const auto data = c.Formato.isEmpty() ? std::nullopt : DataLida(v);
        return data ? RuntimeVB::Format(*data, c.Formato) : RuntimeVB::TextoDe(v);
    }
    if (!c.Lookup.isEmpty()) {
        for (const auto& [codigo, texto] : ItensLookup(coluna))
            if (ValoresLogIguais(codigo, v))
                return texto;
        // A code that is not in the list is shown as it is, so a row pointing to something the
        // lookup's query leaves out does not look empty.
        return RuntimeVB::TextoDe(v);
    }
    if (c.Formato.isEmpty())
        return RuntimeVB::TextoDe(v);
    const auto data = DataLida(v);
    return RuntimeVB::Format(data ? QVariant(*data) : v, c.Formato);
}

// Hands out a copy: changing it does nothing to the model until it is passed back through
// TrocaLinhas.
QVector<QVector<QVariant>> DetalheCadastro::LinhasLidasAgora() const
{
    return Dados() ? Dados()->Linhas() : QVector<QVector<QVariant>>();
}

// Adds a row at the end and returns its index. The blank values and the blank state must both be
// in place before GuardaEm, which writes to the two stores at that index.
int DetalheCadastro::Acrescenta(const Linha& l)
{
    const int n = Linhas();
    beginInsertRows(QModelIndex(), n, n);
    QVector<QVector<QVariant>> linhas = LinhasLidasAgora();
    linhas.push_back(QVector<QVariant>(m_campos.size()));
    m_estados.push_back({});
    TrocaLinhas(std::move(linhas));
    GuardaEm(n, l);
    endInsertRows();
    return n;
}

// Drops the row from the values and the states at the same index; missing one would pair every
// later row with its neighbour's originals. It does not note a stored row for deletion, which is
// RemoveLinha's part.
void DetalheCadastro::Tira(int linha)
{
    beginRemoveRows(QModelIndex(), linha, linha);
    QVector<QVector<QVariant>> linhas = LinhasLidasAgora();
    linhas.removeAt(linha);
    m_estados.erase(m_estados.begin() + linha);
    TrocaLinhas(std::move(linhas));
    endRemoveRows();
}

// Puts a whole new recordset in place of the old one, with the columns of the last reading. It
// leaves m_estados alone, so the caller must keep the row counts equal.
void DetalheCadastro::TrocaLinhas(QVector<QVector<QVariant>> linhas)
{
    TrocaRecordset(std::make_shared<Recordset>(m_campos, std::move(linhas)), true);
}

// Joins the two stores into one copy of the row, its columns keyed in lower case. Changes to the
// copy count only once given to GuardaEm, which lets a refused write be dropped without touching
// the row. The index must be a valid one.
DetalheCadastro::Linha DetalheCadastro::LinhaEm(int linha) const
{
    Linha l;
    const Estado& e = m_estados[static_cast<size_t>(linha)];
    const QVector<QVariant>& valores = Dados()->Linhas().at(linha);
    for (int i = 0; i < m_campos.size(); ++i)
        l.valores.insert(m_campos[i].Name.toLower(), valores.value(i));
    l.originais = e.originais;
    l.nova = e.nova;
    return l;
}

// Writes a row back to both stores. Only the columns of the last reading are kept: a value under
// another name is dropped, and a column missing from the map becomes an invalid QVariant. No view
// is told; callers emit dataChanged themselves.
void DetalheCadastro::GuardaEm(int linha, const Linha& l)
{
    QVector<QVector<QVariant>> linhas = LinhasLidasAgora();
    QVector<QVariant>& valores = linhas[linha];
    for (int i = 0; i < m_campos.size(); ++i)
        valores[i] = l.valores.value(m_campos[i].Name.toLower());
    m_estados[static_cast<size_t>(linha)] = {l.originais, l.nova};
    TrocaLinhas(std::move(linhas));
}

int DetalheCadastro::TipoDe(const QString& coluna) const
{
    return m_tipos.value(coluna.toLower(), 0);
}

// Builds the condition with one placeholder for each key pair: keys Posto and Item give "Posto = ?
// AND Item = ?". The master's values must therefore be passed in the order of m_def.chaves.
QString DetalheCadastro::CondicaoMestre() const
{
    QStringList partes;
    for (const auto& [filho, mestre] : m_def.chaves)
        partes << filho + QStringLiteral(" = ?");
    return partes.join(QStringLiteral(" AND "));
}

void DetalheCadastro::Avisa(const QString& texto, bool exclamacao) const
{
    ContextoSistema& ctx = m_db.Contexto();
    if (ctx.dialogos && !texto.isEmpty())
        ctx.dialogos->Mensagem(texto, exclamacao ? Dialogos::Icone::Exclamacao : Dialogos::Icone::Informacao,
                               ctx.TituloPrograma);
}

// Asks the form for the key as it stands now when it gave a Mestre function; otherwise uses the
// key of the last Carrega.
QVariantList DetalheCadastro::MestreAtual() const
{
    return Mestre ? Mestre() : m_mestre;
}

// Applies to details written at once. The others may take rows before the master has a key, since
// Grava receives the key when the master is saved.
bool DetalheCadastro::ConfereMestre() const
{
    if (!m_def.imediato || !SemValor(MestreAtual()))
        return true;
    Avisa(m_def.semMestre);
    return false;
}

void DetalheCadastro::CarregaLookups()
{
    if (m_lookupsLidos)
        return;
    // Set before the queries run, so a lookup whose query fails keeps an empty list and is not
    // asked for again at each painted cell.
    m_lookupsLidos = true;
    for (size_t i = 0; i < m_def.colunas.size(); ++i) {
        if (m_def.colunas[i].Lookup.isEmpty())
            continue;
        const auto r = m_db.ConsultaRecordset(m_def.colunas[i].Lookup);
        if (!r.Ok() || !r.Valor())
            continue;
        Recordset& rs = *r.Valor();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            m_lookups[i].emplace_back(rs.Value(0), RuntimeVB::TextoDe(rs.Value(1)));
    }
}

// Reads the lists at the first need, hence the const_cast in a method that painting calls.
const std::vector<std::pair<QVariant, QString>>& DetalheCadastro::ItensLookup(int coluna) const
{
    const_cast<DetalheCadastro*>(this)->CarregaLookups();
    return m_lookups.at(static_cast<size_t>(coluna));
}

// Reads the rows afresh and forgets what was pending: typed cells, new rows and noted deletions.
// If the query fails, values and states both end empty, while the columns and types of the
// previous reading stay.
void DetalheCadastro::Carrega(const QVariantList& mestre)
{
    beginResetModel();
    m_estados.clear();
    m_excluidas.clear();
    m_mestre = mestre;
    // Without a master the condition holds no placeholder, so no values are passed either. The
    // form's filtro goes in parentheses so that an OR inside it cannot widen the master's
    // condition: "Posto = ? AND (A = 1 OR B = 2)".
    const bool semMestre = SemValor(mestre);
    // Read even without a master, for the column types a new row needs.
    const QString sql = QStringLiteral("SELECT * FROM ") + m_def.tabela + QStringLiteral(" WHERE ")
        + (!semMestre                 ? CondicaoMestre()
               : m_def.todasSemMestre ? QStringLiteral("1 = 1")
                                      : QStringLiteral("1 = 0"))
        + (m_def.filtro.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(m_def.filtro))
        + QStringLiteral(" ORDER BY ") + (m_def.ordem.isEmpty() ? m_def.chaveLinha : m_def.ordem);
    const auto r = m_db.ConsultaRecordset(sql, semMestre ? QVariantList() : mestre);
    QVector<QVector<QVariant>> linhas;
    if (r.Ok() && r.Valor()) {
        Recordset& rs = *r.Valor();
        m_tipos.clear();
        m_colunasTabela.clear();
        m_campos = rs.Campos();
        for (const auto& c : rs.Campos()) {
            m_tipos.insert(c.Name.toLower(), c.Type);
            m_colunasTabela << c.Name;
        }
        linhas = rs.Linhas();
        for (const QVector<QVariant>& valores : linhas) {
            // The values as read are kept beside the shown ones; changed cells, the check for
            // another workstation's change and the old values of the log are all worked out from
            // them.
            Estado e;
            for (int i = 0; i < m_campos.size(); ++i)
                e.originais.insert(m_campos[i].Name.toLower(), valores.value(i));
            m_estados.push_back(std::move(e));
        }
    }
    // Numbers (not lookups) to the right unless the column says otherwise.
    for (size_t i = 0; i < m_def.colunas.size(); ++i) {
        const ClsColuna& c = m_def.colunas[i];
        if (c.Alinhamento == 0)
            m_colunas.colunas[i].alinhamento =
                TipoNumero(TipoDe(c.Nome())) && c.Lookup.isEmpty() ? Qt::AlignRight : Qt::AlignLeft;
    }
    TrocaLinhas(std::move(linhas));
    endResetModel();
}

// Gives an invalid QVariant for a row out of range or a column the table does not have, the same
// as for a cell never filled.
QVariant DetalheCadastro::Valor(int linha, const QString& coluna) const
{
    const int campo = Dados() ? Dados()->IndiceCampo(coluna) : -1;
    if (linha < 0 || linha >= Linhas() || campo < 0)
        return QVariant();
    return Dados()->Linhas().at(linha).value(campo);
}

QVariantMap DetalheCadastro::ValoresDaLinha(int linha) const
{
    if (linha < 0 || linha >= Linhas())
        return {};
    return LinhaEm(linha).valores;
}

bool DetalheCadastro::TemMestre() const
{
    return !SemValor(m_mestre);
}

// Turns typed text into the column's type. A value that is not text passes unchanged, and blank
// text becomes Null with ok true, so clearing a number is allowed. ok is false only for text that
// cannot be read as the number or date its column needs; no message is given here.
QVariant DetalheCadastro::Converte(const QString& coluna, const QVariant& valor, bool& ok) const
{
    ok = true;
    const int tipo = TipoDe(coluna);
    if (valor.typeId() != QMetaType::QString)
        return valor;
    const QString texto = valor.toString();
    if (texto.trimmed().isEmpty())
        return QVariant();
    if (TipoNumero(tipo)) {
        const auto n = TextoDigitado::Numero(texto);
        ok = n.has_value();
        return ok ? QVariant(*n) : QVariant();
    }
    if (TipoData(tipo)) {
        const auto d = TextoDigitado::DataHora(m_db.Contexto(), texto);
        ok = d.has_value();
        return ok ? QVariant(*d) : QVariant();
    }
    return texto;
}

void DetalheCadastro::AvisaConversao(const QString& coluna) const
{
    QString rotulo = coluna;
    for (const ClsColuna& c : m_def.colunas)
        if (c.Nome().compare(coluna, Qt::CaseInsensitive) == 0 && !c.Rotulo().isEmpty())
            rotulo = c.Rotulo();
    Avisa(TipoData(TipoDe(coluna)) ? QStringLiteral("Informe uma data em %1.").arg(rotulo)
                                   : QStringLiteral("Informe um número em %1.").arg(rotulo));
}

bool DetalheCadastro::ConfereColuna(const QString& coluna, const QVariant& valor) const
{
    QString rotulo;
    for (const ClsColuna& c : m_def.colunas)
        if (c.Nome().compare(coluna, Qt::CaseInsensitive) == 0 && !c.Rotulo().isEmpty())
            rotulo = c.Rotulo();
    const QString recusa = m_db.RecusaValor(m_def.tabela, coluna, valor, rotulo);
    if (recusa.isEmpty())
        return true;
    Avisa(recusa);
    return false;
}

// Takes one cell through conversion, the form's check and the column's check, then stores it.
// False means the typed value was not accepted; true also covers a value equal to the one held,
// which is neither written nor announced.
bool DetalheCadastro::DefineValor(int linha, const QString& coluna, const QVariant& valor)
{
    if (linha < 0 || linha >= Linhas())
        return false;
    bool ok = true;
    QVariant v = m_def.convertePeloForm ? valor : Converte(coluna, valor, ok);
    if (!ok) {
        if (!m_def.invalidoMantem)
            AvisaConversao(coluna);
        return false;
    }
    if (ValidaCelula && !ValidaCelula(linha, coluna.toLower(), v))
        return false;
    // what the form leaves (it may have read the text itself) against the column
    if (!ConfereColuna(coluna, v))
        return false;
    Linha l = LinhaEm(linha);
    const QString k = coluna.toLower();
    const bool tinha = l.valores.contains(k);
    const QVariant antes = l.valores.value(k);
    // Null is compared separately, so that a change between Null and a value the log comparison
    // takes as equal is still stored.
    if (ValoresLogIguais(antes, v) && tinha && RuntimeVB::IsNull(antes) == RuntimeVB::IsNull(v))
        return true;
    l.valores.insert(k, v);
    // Stored before the write because GravaImediata takes the row from the model again; a refused
    // write is undone below with the value in antes.
    GuardaEm(linha, l);
    bool alterada = false;
    const bool gravou = !m_def.imediato || GravaImediata(linha, alterada);
    if (alterada) {
        // Another workstation changed the row: it shows what is stored now.
        RefazLinha(linha);
    } else if (!gravou) {
        // The row keeps what is stored.
        if (tinha)
            l.valores.insert(k, antes);
        else
            l.valores.remove(k);
        GuardaEm(linha, l);
    }
    for (size_t i = 0; i < m_def.colunas.size(); ++i)
        if (m_def.colunas[i].Nome().compare(coluna, Qt::CaseInsensitive) == 0)
            Q_EMIT dataChanged(index(linha, static_cast<int>(i)), index(linha, static_cast<int>(i)));
    // Mudou tells of changes waiting for the master's save, so a cell already written at once does
    // not raise it.
    if (gravou && !m_def.imediato)
        Q_EMIT Mudou();
    return gravou;
}

// Stores several cells of a row together, as a dialog gives them; an index outside the rows means
// a new one. Everything is converted and checked on a copy first, so one refused value leaves the
// row as it was.
bool DetalheCadastro::GravaLinha(int linha, const QVariantMap& valores)
{
    if (!ConfereMestre())
        return false;
    const bool nova = linha < 0 || linha >= Linhas();
    Linha l = nova ? Linha{{}, {}, true} : LinhaEm(linha);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        bool ok = false;
        QVariant v = Converte(it.key(), it.value(), ok);
        if (!ok || !ConfereColuna(it.key(), v))
            return false;
        l.valores.insert(it.key().toLower(), v);
    }
    if (m_def.imediato) {
        bool alterada = false;
        // The new key is not asked for, since the reading that follows brings it with the row.
        const bool gravou = GravaUmaLinha(l, MestreAtual(), QStringLiteral("DetalheCadastro.GravaLinha"), nullptr, &alterada);
        // Written, or refused because another workstation changed it: what is stored is shown.
        if (gravou || alterada)
            Carrega(MestreAtual());
        return gravou;
    }
    if (nova) {
        Acrescenta(l);
    } else {
        GuardaEm(linha, l);
        Q_EMIT dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    }
    Q_EMIT Mudou();
    return true;
}

// Removes a row, after the question if there is one. Written at once, the delete runs in its own
// transaction; otherwise the row is only noted for Grava. True means the row was removed or noted.
bool DetalheCadastro::ExcluiLinha(int linha)
{
    bool excluiu = false;
    ContextoSistema& ctx = m_db.Contexto();
    // With imediato, a new row has nothing stored to delete, so it is answered like no row chosen,
    // and the reading at the end clears it from view.
    if (linha < 0 || linha >= Linhas() || (m_def.imediato && m_estados[static_cast<size_t>(linha)].nova)) {
        Avisa(m_def.semLinha, true);
    } else if (m_def.imediato && PodeGravar && !PodeGravar()) {
        return false; // said; the rows stay as shown
    } else if (!m_def.perguntaExclusao.isEmpty()
               && !(ctx.dialogos && ctx.dialogos->Pergunta(m_def.perguntaExclusao, ctx.TituloPrograma))) {
        return false; // kept: the rows stay as shown, the current one with them
    } else {
        if (!m_def.imediato) {
            RemoveLinha(linha);
            return true;
        }
        try {
            GuardaTransacao transacao(m_db);
            cadastro::ExcluiLinha(m_db, Gravada(LinhaEm(linha)));
            excluiu = transacao.Confirma();
        } catch (...) {
            TrataErro(ctx, QStringLiteral("DetalheCadastro.ExcluiLinha"), &m_db);
        }
    }
    // What is stored is shown again, whatever the delete did.
    if (m_def.imediato)
        Carrega(MestreAtual());
    return excluiu;
}

// Writes one row in a transaction of its own. It fails with a message from the form's check, with
// alterada set when another workstation got there first, or through TrataErro for other errors.
// The value in chave counts only when the result is true, as it is set before the transaction is
// confirmed.
bool DetalheCadastro::GravaUmaLinha(Linha& l, const QVariantList& mestre, const QString& rotina, QVariant* chave,
                                    bool* alterada)
{
    if (PodeGravar && !PodeGravar())
        return false;
    QString recusa;
    try {
        GuardaTransacao transacao(m_db);
        // GravaLinhaBanco sets these columns as well, but AntesDeGravar runs before it and must
        // already see the master's key in a new row.
        if (l.nova)
            for (size_t i = 0; i < m_def.chaves.size() && i < static_cast<size_t>(mestre.size()); ++i)
                l.valores.insert(m_def.chaves[i].first.toLower(), mestre[static_cast<int>(i)]);
        if (AntesDeGravar)
            recusa = AntesDeGravar(l.valores, l.originais);
        if (recusa.isEmpty()) {
            // A codAlt of 0 makes GravaLog write nothing: a row written at once has no change
            // record of the master's to belong to.
            const QVariant k = GravaLinhaBanco(l, mestre, 0);
            if (chave)
                *chave = k;
            if (!transacao.Confirma())
                return false;
        }
    } catch (const ErroSistema& e) {
        if (e.Numero != cadastro::kErroAlteradaPorOutro) {
            TrataErro(m_db.Contexto(), rotina, &m_db);
            return false;
        }
        recusa = e.Descricao;
        if (alterada)
            *alterada = true;
    } catch (...) {
        TrataErro(m_db.Contexto(), rotina, &m_db);
        return false;
    }
    // Said once the rows the check held are free again.
    Avisa(recusa);
    return recusa.isEmpty();
}

// Writes the row as the model holds it and, on success, makes the written values the new
// originals. Without that, a second edit of the same cell would be compared with a value no longer
// stored and be refused as another workstation's change.
bool DetalheCadastro::GravaImediata(int linha, bool& alterada)
{
    const QVariantList mestre = MestreAtual();
    if (!ConfereMestre())
        return false;
    // On a copy: the row as it stands, should the write be refused.
    Linha l = LinhaEm(linha);
    QVariant chave;
    if (!GravaUmaLinha(l, mestre, QStringLiteral("DetalheCadastro.DefineValor"), &chave, &alterada))
        return false;
    if (l.nova)
        l.valores.insert(m_def.chaveLinha.toLower(), chave);
    l.nova = false;
    l.originais = l.valores;
    GuardaEm(linha, l);
    return true;
}

// Identifies a stored row by its values as read, so it is still found after a key column has been
// retyped. With key Auto read as 12 the condition is "Auto = ?"; with chaveComMestre and Posto
// read as 3 it is "Auto = ? AND Posto = ?" with 12 and 3.
cadastro::LinhaGravada DetalheCadastro::Gravada(const Linha& l) const
{
    cadastro::LinhaGravada g{m_def.tabela, m_def.chaveLinha + QStringLiteral(" = ?"),
                             {l.originais.value(m_def.chaveLinha.toLower())}};
    if (m_def.chaveComMestre)
        for (const auto& par : m_def.chaves) {
            g.condicao += QStringLiteral(" AND ") + par.first + QStringLiteral(" = ?");
            g.valores << l.originais.value(par.first.toLower());
        }
    return g;
}

void DetalheCadastro::RefazLinha(int linha)
{
    if (linha < 0 || linha >= Linhas())
        return;
    Linha l = LinhaEm(linha);
    const cadastro::LinhaGravada g = Gravada(l);
    const auto r = m_db.ConsultaRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(g.tabela, g.condicao),
                                          g.valores);
    if (!r.Ok() || !r.Valor())
        return;
    Recordset& rs = *r.Valor();
    rs.MoveFirst();
    if (rs.Eof())
        return; // gone: the next reading of the rows leaves it out
    for (const auto& c : rs.Campos())
        l.valores.insert(c.Name.toLower(), rs.Value(c.Name));
    // What was just read becomes the basis for later edits, so the next write of this row is
    // checked against the other workstation's values.
    l.originais = l.valores;
    GuardaEm(linha, l);
    Q_EMIT dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

int DetalheCadastro::AdicionaLinha()
{
    const int n = Acrescenta(Linha{{}, {}, true});
    if (!m_def.imediato)
        Q_EMIT Mudou();
    return n;
}

// Notes a stored row in m_excluidas, with its originals, before taking it out; Grava needs them to
// find it. A new row simply disappears, having nothing in the database.
void DetalheCadastro::RemoveLinha(int linha)
{
    if (linha < 0 || linha >= Linhas())
        return;
    if (!m_estados[static_cast<size_t>(linha)].nova)
        m_excluidas.push_back(LinhaEm(linha));
    Tira(linha);
    if (!m_def.imediato)
        Q_EMIT Mudou();
}

// Compares the rows with their originals rather than keeping a flag, so a cell typed back to its
// old value no longer counts as a change.
bool DetalheCadastro::Alterado() const
{
    if (!m_excluidas.empty())
        return true;
    for (int i = 0; i < Linhas(); ++i) {
        const Linha l = LinhaEm(i);
        if (l.nova || l.valores != l.originais)
            return true;
    }
    return false;
}

// Runs the rules over new and changed rows and stops at the first refusal, giving its message and
// setting linha to that row. Rows left as read are skipped, so old data that breaks a rule does
// not block a save. With nothing refused, linha is -1 and the text empty.
QString DetalheCadastro::ValidaLinhas(int& linha) const
{
    for (int i = 0; i < Linhas(); ++i) {
        const Linha l = LinhaEm(i);
        if (!l.nova && l.valores == l.originais)
            continue;
        for (const auto& [mensagem, recusa] : m_def.regras)
            if (recusa && recusa(l.valores)) {
                linha = i;
                return mensagem;
            }
    }
    linha = -1;
    return QString();
}

// Records one changed cell under the change record codAlt. It skips equal values itself, so
// callers may pass every column; both texts are cut to 255 characters.
void DetalheCadastro::GravaLog(qint32 codAlt, const QVariant& chave, const QString& coluna, const QVariant& antes,
                               const QVariant& depois)
{
    if (codAlt <= 0 || ValoresLogIguais(antes, depois))
        return;
    // The cell is named by its table, row and column: "CadPostoOpe(12).Tempo".
    const QString campo = m_def.tabela + QLatin1Char('(') + RuntimeVB::TextoDe(chave) + QStringLiteral(").") + coluna;
    m_db.ExecutaInstrucao(QStringLiteral("INSERT INTO CadAltDad (CodAlt, Campo, ValAnt, ValPos) VALUES (?, ?, ?, ?)"),
                          {codAlt, campo, RuntimeVB::TextoDe(antes).left(255), RuntimeVB::TextoDe(depois).left(255)})
        .ValorOuLanca();
}

// Inserts or updates one row and returns its key, the new one after an insert. It opens no
// transaction and throws when another workstation changed the row, so the caller must hold the
// transaction and handle the error.
QVariant DetalheCadastro::GravaLinhaBanco(Linha& l, const QVariantList& mestre, qint32 codAlt)
{
    const QString chave = m_def.chaveLinha;
    if (l.nova) {
        // Tied to the master, whatever the row holds in the key columns.
        for (size_t i = 0; i < m_def.chaves.size() && i < static_cast<size_t>(mestre.size()); ++i)
            l.valores.insert(m_def.chaves[i].first.toLower(), mestre[static_cast<int>(i)]);
        cadastro::ValoresColunas valores;
        for (const QString& c : m_colunasTabela) {
            const QVariant v = l.valores.value(c.toLower());
            // The row's own key is the server's, unless it is a column of the row's (chaveComMestre);
            // a column the row has no value for is left to its default.
            if ((c.compare(chave, Qt::CaseInsensitive) == 0 && !m_def.chaveComMestre) || !v.isValid()
                || RuntimeVB::IsNull(v))
                continue;
            valores.emplace_back(c, v);
        }
        const QVariant novo = cadastro::InsereLinha(m_db, m_def.tabela, valores, chave);
        for (const auto& par : valores) {
            const QString& c = par.first;
            if (!m_def.chaves.empty() && std::none_of(m_def.chaves.begin(), m_def.chaves.end(), [&](const auto& p) {
                    return p.first.compare(c, Qt::CaseInsensitive) == 0;
                }))
                GravaLog(codAlt, novo, c, QVariant(), par.second);
        }
        return novo;
    }
    // Only changed columns are written, each with its value as read in lidos. If Tempo was read as
    // 10 and typed as 12, the stored row must still hold 10: an 11 put there meanwhile is refused,
    // but a change to a column not edited here is kept.
    cadastro::ValoresColunas atribuicoes, lidos;
    for (const QString& c : m_colunasTabela) {
        const QString k = c.toLower();
        const bool igual = ValoresLogIguais(l.valores.value(k), l.originais.value(k))
            && RuntimeVB::IsNull(l.valores.value(k)) == RuntimeVB::IsNull(l.originais.value(k));
        if (c.compare(chave, Qt::CaseInsensitive) == 0 || igual)
            continue;
        atribuicoes.emplace_back(c, l.valores.value(k));
        lidos.emplace_back(c, l.originais.value(k));
    }
    const QVariant k = l.originais.value(chave.toLower());
    if (atribuicoes.empty())
        return k;
    // Another workstation's change to a column written here since the rows were read is refused.
    const cadastro::LinhaGravada gravada = Gravada(l);
    if (!cadastro::ComoLida(m_db, gravada, lidos))
        throw ErroSistema(cadastro::kErroAlteradaPorOutro, cadastro::TextoAlteradaPorOutro());
    cadastro::AtualizaLinha(m_db, gravada, atribuicoes);
    for (const QString& c : m_colunasTabela)
        if (c.compare(chave, Qt::CaseInsensitive) != 0)
            GravaLog(codAlt, k, c, l.originais.value(c.toLower()), l.valores.value(c.toLower()));
    return k;
}

// Writes what is pending inside the master's transaction, which the caller must have open.
// Deletions go first, so a new row may reuse the key values of a removed one. Neither the noted
// deletions nor the originals are reset here; the next Carrega does that.
void DetalheCadastro::Grava(const QVariantList& mestre, qint32 codAlt)
{
    if (m_def.imediato || m_def.somenteLeitura)
        return; // written as it was typed, or never here
    const QString chave = m_def.chaveLinha;
    for (const Linha& l : m_excluidas) {
        // By the row's key, and the master's columns with chaveComMestre.
        cadastro::ExcluiLinha(m_db, Gravada(l));
        const QVariant k = l.originais.value(chave.toLower());
        // A deletion leaves a single log line, with the row's key as the old value and the word as
        // the new one.
        GravaLog(codAlt, k, chave, k, QStringLiteral("Exclusão"));
    }
    // On a copy: the rows stay as typed until the master's transaction is confirmed and they are read again.
    for (int i = 0; i < Linhas(); ++i) {
        Linha l = LinhaEm(i);
        GravaLinhaBanco(l, mestre, codAlt);
    }
}

// Deletes by the master's key alone: rows that filtro keeps out of view go too, and so do those of
// a detail written at once. An empty key is turned away, as the condition's placeholders would
// have no values.
void DetalheCadastro::ExcluiTodas(const QVariantList& mestre)
{
    if (mestre.isEmpty() || m_def.somenteLeitura)
        return;
    cadastro::ExcluiLinha(m_db, {m_def.tabela, CondicaoMestre(), mestre});
}

// ---------------------------------------------------------------- cells typed

bool DetalheCadastro::CelulaDigitada(int linha, int coluna, const QString& texto)
{
    const ClsColuna& c = m_def.colunas[static_cast<size_t>(coluna)];
    // A check box gives 1 or 0, a lookup's list the code chosen (none: Null).
    QVariant valor = texto;
    if (c.Marca)
        valor = static_cast<qint16>(texto == QLatin1String("1") ? 1 : 0);
    else if (!c.Lookup.isEmpty()) {
        // The text is matched with the codes, not the descriptions; one that matches no item
        // leaves Null, which clears the cell.
        valor = QVariant();
        for (const auto& item : ItensLookup(coluna))
            if (!texto.isEmpty() && RuntimeVB::TextoDe(item.first) == texto)
                valor = item.first;
    }
    if (linha < Linhas())
        return DefineValor(linha, c.Nome(), valor);
    if (c.Marca)
        return false; // a box on the blank line ticks nothing
    // The blank line: a row once something is typed into it (and written, when the detail is at once).
    bool ok = false;
    const bool vazio = RuntimeVB::IsNull(Converte(c.Nome(), valor, ok));
    if (!ok)
        AvisaConversao(c.Nome());
    if (!ok || vazio)
        return false;
    if (m_def.imediato && !ConfereMestre())
        return false;
    // The row has to exist first, as DefineValor refuses an index past the last row. If the value
    // is then refused the row is taken out again, so no empty row is left behind.
    const int nova = AdicionaLinha();
    if (DefineValor(nova, c.Nome(), valor))
        return true;
    Tira(nova);
    return false;
}
