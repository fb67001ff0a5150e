/*
 * Binds a form's controls to the columns of one table and runs the browse, edit, save and delete
 * cycle of its records. Inicializa reads the columns, links the controls and finds the first
 * record. Navega and PosicionaChave only move m_posicao, the current key; BuscaCampos then loads
 * that record into m_campos and the controls. m_modo decides what Adiciona (add or save) and
 * Excluir (delete or cancel) do. During a save m_campos still holds the values last read until
 * CopiaControles overwrites them, so the concurrency check and the change log must come before it.
 */
#include "formkit/cadastro/ClsCadastro.h"

#include "formkit/cadastro/GravacaoLinhas.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaCampos.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Recordset.h"
#include "core/servicos/ModuloAjuda.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/telas/FrmVisLogAlt.h"
#include "dbmaint/GuardaExclusao.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/GravacaoLinhas.h"
#include "formkit/lookup/CtrlText.h"

#include <QCheckBox>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QWidget>

namespace {

const QString kAdicionar = QStringLiteral("&Adicionar");
const QString kExcluido = QStringLiteral("##Excluido##");
// Exclusive upper bound of automatic numbering: ProximaChave passes over rows whose key is this
// value or greater when it looks for the highest one.
constexpr int kLimiteChave = 999991;

// This test and the three after it sort a column's type code into text, whole number, decimal and
// date. Validation, TextoParaValor and the change log choose the conversion by them; a code that
// TextoParaValor does not recognise keeps its value as text.
bool TipoTexto(int tipo)
{
    return tipo == 130 || tipo == 200 || tipo == 202 || tipo == 201 || tipo == 203;
}

bool TipoInteiro(int tipo)
{
    return tipo == 2 || tipo == 3 || tipo == 16 || tipo == 17 || tipo == 18 || tipo == 19 || tipo == 20 || tipo == 21;
}

bool TipoDecimal(int tipo)
{
    return tipo == 4 || tipo == 5 || tipo == 6 || tipo == 14 || tipo == 131;
}

bool TipoData(int tipo)
{
    return tipo == 7 || tipo == 133 || tipo == 134 || tipo == 135;
}

// Stands in for each column of a record that was not found. It is a marker or 0 instead of null
// because ValidaAlteracaoConcorrente passes over nulls: with "Norte" read earlier and the row
// deleted since, "Norte" against the marker differs and the save is refused.
QVariant ValorCampoExcluido(int tipo)
{
    return TipoTexto(tipo) ? QVariant(kExcluido) : QVariant(0);
}

// A lookup keeps its column name in a member of its own, the other controls in the dynamic
// property "DataField". An empty result means the control is not bound to a column.
QString CampoDe(const QWidget* w)
{
    if (const auto* lookup = qobject_cast<const CtrlText*>(w))
        return lookup->DataField.trimmed();
    return w->property("DataField").toString().trimmed();
}

// A text box of either kind: the one-line box and the multi-line one follow the same rules.
bool EhCaixa(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

QString TextoCaixa(const QWidget* w)
{
    if (const auto* t = qobject_cast<const QLineEdit*>(w))
        return t->text();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return t->toPlainText();
    return QString();
}

void DefineTextoCaixa(QWidget* w, const QString& texto)
{
    if (auto* t = qobject_cast<QLineEdit*>(w))
        t->setText(texto);
    else if (auto* t2 = qobject_cast<QPlainTextEdit*>(w))
        t2->setPlainText(texto);
}

// What DBFunc::Add stores as null: nothing, or a blank text.
bool SemValor(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    // Blankness is tested on strings alone, so 0 and false count as values and are written to a
    // new row.
    return v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty();
}

} // namespace

ClsCadastro::ClsCadastro(QObject* parent) : QObject(parent)
{}
ClsCadastro::~ClsCadastro() = default;

// Has to be called before Inicializa. With a map given, Inicializa binds just the listed controls
// and neither looks the buttons up by name nor connects their clicks, so the caller has to route
// them to Adiciona and Excluir.
void ClsCadastro::DefineControles(Controles controles)
{
    m_mapa = std::move(controles);
    m_temMapa = true;
}

// Both hooks run inside the transaction of the save or the deletion, so an exception thrown by one
// undoes the record's own write too. The first receives the number of the change log header, or 0
// for a new record; the second runs before the record's row is deleted.
void ClsCadastro::DefineDetalhes(std::function<void(qint32)> grava, std::function<void()> exclui)
{
    m_gravaDetalhes = std::move(grava);
    m_excluiDetalhes = std::move(exclui);
}

// Takes column names separated by semicolons and replaces the earlier set. Names are kept in upper
// case, so lookups have to convert first: " Obs ; ;Data" gives OBS and DATA. These columns are
// left out of validation, of the concurrency comparison and of what is written.
void ClsCadastro::DefineCamposNaoAtualizaveis(const QString& campos)
{
    m_naoAtualizaveis.clear();
    const QString t = campos.trimmed().toUpper();
    if (t.isEmpty())
        return;
    for (const QString& p : t.split(QLatin1Char(';')))
        if (!p.trimmed().isEmpty())
            m_naoAtualizaveis.insert(p.trimmed());
}

// TipoCodigo decides how the key is treated: 2 is a text key, 1 a number that ProximoCodigo takes
// during the save, 0 a key left out of the insert. The key column and the table name go into the
// SQL as given, while key values are bound or turned into literals.
void ClsCadastro::Inicializa(QWidget* Form, DBFunc* db, qint16 IndiceCodigo, const QString& NomeTabela,
                             const QString& NomeCodigo, qint32 TipoCodigo, const QString& Filtro, const QString& Ordem,
                             const QString& CampoIdentidade)
{
    m_form = Form;
    m_db = db;
    m_indiceCodigo = IndiceCodigo;
    m_tabela = NomeTabela;
    m_codigo = NomeCodigo;
    m_tipoCodigo = TipoCodigo;
    m_filtro = Filtro.trimmed();
    m_ordem = Ordem;
    m_identidade = CampoIdentidade;
    m_temEmpresa = m_db->CampoExiste(m_tabela, QStringLiteral("Empresa"));
    if (!m_objNivel.isEmpty())
        LeEmpresaDoNivel();
    if (!m_objNivel.isEmpty() && m_temEmpresa) {
        ClsAcesso acesso(&m_db->Contexto());
        // A user limited to one company gets the limit added to the filter, so moving, counting
        // and finding by key all stay inside it. With filter "Ativo=1" and company 3 the result is
        // "Ativo=1 and Empresa=3".
        if (acesso.Permissao(m_objNivel).SomenteEmpresa) {
            const QString cond = QStringLiteral("Empresa=") + QString::number(acesso.getEmpresa());
            m_filtro = m_filtro.isEmpty() ? cond : m_filtro + QStringLiteral(" and ") + cond;
        }
    }
    // The columns must be known before the controls are linked: Vincula leaves out a control whose
    // column Campo does not find.
    MontaCampos();
    m_vinculos.clear();
    m_ctrlEmpresa = nullptr;
    if (m_temMapa) {
        for (QWidget* w : m_mapa.vinculados)
            Vincula(w);
    } else {
        for (QWidget* w : m_form->findChildren<QWidget*>())
            Vincula(w);
        m_mapa.adicionar = m_form->findChild<QPushButton*>(QStringLiteral("CmdAdicionar"));
        m_mapa.excluir = m_form->findChild<QPushButton*>(QStringLiteral("CmdExcluir"));
        m_mapa.sair = m_form->findChild<QPushButton*>(QStringLiteral("CmdSair"));
        m_mapa.listar = m_form->findChild<QPushButton*>(QStringLiteral("CmdListar"));
        m_mapa.lista = m_form->findChild<CtrlText*>(QStringLiteral("CtrlListar"));
        m_mapa.caixaCodigo = m_form->findChild<QLineEdit*>(QStringLiteral("Text_") + QString::number(m_indiceCodigo));
        if (m_mapa.adicionar)
            connect(m_mapa.adicionar, &QPushButton::clicked, this, [this] { Adiciona(); });
        if (m_mapa.excluir)
            connect(m_mapa.excluir, &QPushButton::clicked, this, [this] { Excluir(); });
    }
    m_modo = Navegacao;
    if (m_mapa.adicionar)
        m_mapa.adicionar->setText(kAdicionar);
    // Finds the first key only. The controls stay as they are until BuscaCampos runs.
    Navega(0);
}

// Links one control to its column and connects the signal that starts editing. Controls without a
// column of this table, or of a kind not handled here, are passed over, which is why Inicializa
// can offer it every child widget of the form.
void ClsCadastro::Vincula(QWidget* w)
{
    const QString campo = CampoDe(w);
    if (campo.isEmpty() || !Campo(campo))
        return;
    auto* lookup = qobject_cast<CtrlText*>(w);
    if (!EhCaixa(w) && !qobject_cast<QLabel*>(w) && !qobject_cast<QCheckBox*>(w) && !lookup)
        return;
    m_vinculos.append({w, campo});
    if (auto* caixa = qobject_cast<QLineEdit*>(w)) {
        // textEdited is emitted for typing but not for setText, so filling the box does not come
        // through here. The multi-line box below has only textChanged, which setPlainText emits as
        // well; there m_naoFaz keeps a load from starting an edit.
        connect(caixa, &QLineEdit::textEdited, this, [this, caixa] { Text_Change(caixa); });
    } else if (auto* longo = qobject_cast<QPlainTextEdit*>(w)) {
        connect(longo, &QPlainTextEdit::textChanged, this, [this] { Check_Click(); });
    } else if (auto* marca = qobject_cast<QCheckBox*>(w); marca && !marca->property("SemEdicao").toBool()) {
        // A box marked SemEdicao is loaded and saved, but its click does not start editing.
        connect(marca, &QCheckBox::clicked, this, [this] { Check_Click(); });
    }
    // The first lookup bound to the company column is remembered, so that PreencheEmpresa can fill
    // it and BuscaCampos can lock it for a user limited to one company.
    if (lookup && !m_ctrlEmpresa && campo.compare(QLatin1String("empresa"), Qt::CaseInsensitive) == 0)
        m_ctrlEmpresa = lookup;
    // A hint already set on the control wins; otherwise the column's description in the database
    // becomes the hint.
    if (lookup) {
        if (lookup->ToolTipText().isEmpty()) {
            const QString descricao = m_db->RetornaPropriedadesCampo(m_tabela, campo, false);
            if (!descricao.isEmpty())
                lookup->setToolTipText(descricao);
        }
    } else if (w->toolTip().isEmpty()) {
        const QString descricao = m_db->RetornaPropriedadesCampo(m_tabela, campo, false);
        if (!descricao.isEmpty())
            w->setToolTip(descricao);
    }
}

// Gives the order that the navigation queries share; row numbers are comparable between them only
// because of that. With key "Codigo", "Nome desc" becomes "Nome desc,Codigo", while "Nome,Codigo
// desc" already holds the key and is returned unchanged.
QString ClsCadastro::OrdemUsada() const
{
    if (m_ordem.trimmed().isEmpty())
        return m_codigo;
    // The key breaks ties: rows of equal order values would otherwise take different row numbers
    // from one query to the next, and moving by row number would skip or repeat records.
    static const QRegularExpression direcao(QStringLiteral("\\s+(asc|desc)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QString& item : m_ordem.split(QLatin1Char(','))) {
        QString coluna = item.trimmed();
        coluna.remove(direcao);
        if (coluna.compare(m_codigo, Qt::CaseInsensitive) == 0)
            return m_ordem;
    }
    return m_ordem + QStringLiteral(",") + m_codigo;
}

// The filter is the whole condition here and needs no brackets. Where MoveVizinho and
// PosicionaChave join it to another condition they bracket it, so that an "or" inside the filter
// cannot widen the result.
QString ClsCadastro::De() const
{
    QString s = QStringLiteral(" FROM ") + m_tabela;
    if (!m_filtro.isEmpty())
        s += QStringLiteral(" WHERE ") + m_filtro;
    return s;
}

// Turns a key into the value to bind. Unless the key is text it must read as a whole number: " 12
// " gives 12, while "NOVO" or "1.5" gives a null variant, which callers treat as no record.
QVariant ClsCadastro::ValorChave(const QVariant& valor) const
{
    if (m_tipoCodigo == 2)
        return RuntimeVB::TextoDe(valor);
    bool ok = false;
    const qlonglong n = RuntimeVB::TextoDe(valor).trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

QString ClsCadastro::CondicaoCodigo(const QVariant& valor) const
{
    // The key goes in as a literal of its kind, so a typed key can never change the statement.
    if (m_tipoCodigo == 2)
        return m_codigo + QStringLiteral("=") + m_db->LiteralTexto(RuntimeVB::TextoDe(valor));
    const QVariant n = ValorChave(valor);
    // A key that is no number yields a condition matching no row, so the statement stays valid and
    // reads or changes nothing.
    if (n.isNull())
        return QStringLiteral("1=0");
    return m_codigo + QStringLiteral("=") + m_db->LiteralInteiro(n.toLongLong());
}

// Clears the position first, so a failed query or an empty set leaves m_posicao invalid, the state
// the rest of the class reads as "no record".
void ClsCadastro::CarregaPosicao(const QString& sql, const QVariantList& valores)
{
    m_posicao = QVariant();
    const auto r = m_db->ConsultaValor(sql, valores);
    if (r.Ok() && !RuntimeVB::IsNull(r.Valor()))
        m_posicao = r.Valor();
}

// Moves the position: mode 0 is first, 1 previous, 2 next and 3 last, and a linha of 0 or more
// goes straight to that row number whatever the mode. Neither m_campos nor the controls change, so
// callers follow it with BuscaCampos when the record is to be shown.
void ClsCadastro::Navega(int modo, qint32 linha)
{
    const QString ordem = OrdemUsada();
    const QString porLinha = QStringLiteral("SELECT ") + m_codigo + QStringLiteral(" FROM (SELECT ") + m_codigo
        + QStringLiteral(", ROW_NUMBER() OVER (ORDER BY ") + ordem + QStringLiteral(") AS Linha") + De()
        + QStringLiteral(") a WHERE Linha = ?");
    if (linha >= 0) {
        m_linha = linha;
        CarregaPosicao(porLinha, {m_linha});
        return;
    }
    // Previous and next by the order's neighbour where the order is plain columns (ending, if at
    // all, with the key): a few short index reads instead of numbering the rows up to the current
    // one.
    if ((modo == 1 || modo == 2) && m_posicao.isValid() && MoveVizinho(modo == 2))
        return;
    // Moving by number needs the current number, which is unknown (-1) after a jump to the last
    // record or to a key.
    if ((modo == 1 || modo == 2) && m_linha < 0)
        m_linha = RetornaLinha(m_posicao);
    switch (modo) {
    case 0:
        m_linha = 1;
        CarregaPosicao(QStringLiteral("SELECT ") + m_codigo + De() + QStringLiteral(" ORDER BY ") + ordem
                           + QStringLiteral(" LIMIT 1"),
                       {});
        break;
    case 1:
        // On the first row the number stays, so the same record is read again; mode 2 does the
        // same at the other end by comparing with the record count.
        if (m_linha > 1)
            --m_linha;
        CarregaPosicao(porLinha, {m_linha});
        break;
    case 2:
        if (m_linha < m_db->RecordCount(m_tabela, m_filtro))
            ++m_linha;
        CarregaPosicao(porLinha, {m_linha});
        break;
    case 3:
        m_linha = -1; // counted when asked (LinhaAtual)
        // The last record is the first one of the inverted order, which spares counting the set.
        CarregaPosicao(QStringLiteral("SELECT ") + m_codigo + De() + QStringLiteral(" ORDER BY ") + InverteOrdem(ordem)
                           + QStringLiteral(" LIMIT 1"),
                       {});
        break;
    default: break;
    }
}

// Turns the direction of each item round, taking an item without a direction as ascending: "Nome
// desc,Codigo" becomes "Nome asc,Codigo desc". The key has to be inverted with the rest, or ties
// would be read from the wrong end.
QString ClsCadastro::InverteOrdem(const QString& ordem)
{
    QStringList itens = ordem.split(QLatin1Char(','));
    for (QString& item : itens) {
        const QString baixo = item.toLower();
        const int asc = baixo.lastIndexOf(QStringLiteral(" asc"));
        const int desc = baixo.lastIndexOf(QStringLiteral(" desc"));
        if (asc >= 0)
            item = item.left(asc) + QStringLiteral(" desc") + item.mid(asc + 4);
        else if (desc >= 0)
            item = item.left(desc) + QStringLiteral(" asc");
        else
            item += QStringLiteral(" desc");
    }
    return itens.join(QLatin1Char(','));
}

// m_linha is a cache that is filled on demand, because counting means numbering the rows. -1
// stands for not counted yet; 0 is the answer for no record or for one outside the filtered set.
qint32 ClsCadastro::LinhaAtual() const
{
    if (m_linha < 0)
        m_linha = m_posicao.isValid() ? const_cast<ClsCadastro*>(this)->RetornaLinha(m_posicao) : 0;
    return m_linha;
}

// Splits the order into columns with a descending flag, leaving the key out of the list. An
// expression such as "Upper(Nome)" or a qualified name does not match and returns false, which
// sends the caller to numbering. An order by the key alone returns true with an empty list.
bool ClsCadastro::OrdemSimples(QVector<QPair<QString, bool>>& colunas) const
{
    static const QRegularExpression item(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)(?:\\s+(asc|desc))?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    colunas.clear();
    const QStringList itens = OrdemUsada().split(QLatin1Char(','));
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const QRegularExpressionMatch m = item.match(itens.at(i));
        if (!m.hasMatch())
            return false;
        const bool desc = m.captured(2).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
        if (m.captured(1).compare(m_codigo, Qt::CaseInsensitive) == 0) {
            // the key ends the order (ties are broken by it anyway); anywhere else it would
            // make the columns after it meaningless
            return i == itens.size() - 1 && !desc;
        }
        colunas.append({m.captured(1), desc});
    }
    return true;
}

// Moves to the adjacent record without numbering rows; false means the caller has to move by row
// number. With order "Nome,Codigo" and a current row of Nome "B" and key 5, next tries in turn:
// Nome = "B" and Codigo > 5; Nome > "B"; Nome null. The first query that returns a row decides.
bool ClsCadastro::MoveVizinho(bool proximo)
{
    QVector<QPair<QString, bool>> colunas;
    if (!OrdemSimples(colunas))
        return false;
    const QVariant chave = ValorChave(m_posicao);
    if (chave.isNull())
        return false;
    // One query to try: its condition, the values for the question marks in the order they appear,
    // and the order that brings the nearest row to the top.
    struct Passo {
        QString condicao;
        QVariantList valores;
        QString ordem;
    };
    QVector<Passo> passos;
    const QString k = m_codigo;
    // The key breaks ties upwards (OrdemSimples refuses it descending), so going back reads it
    // downwards.
    const QString ks = proximo ? k : k + QStringLiteral(" DESC");
    // The order columns' values of the current row (a row gone meanwhile: numbering decides).
    QVariantList v;
    if (!colunas.isEmpty()) {
        QStringList nomes;
        for (const auto& c : colunas)
            nomes << c.first;
        const auto r = m_db->ConsultaRecordset(QStringLiteral("SELECT ") + nomes.join(QLatin1Char(','))
                                                   + QStringLiteral(" FROM ") + m_tabela + QStringLiteral(" WHERE ")
                                                   + k + QStringLiteral(" = ? LIMIT 1"),
                                               {chave});
        if (!r.Ok() || !r.Valor() || r.Valor()->RecordCount() == 0)
            return false;
        r.Valor()->MoveFirst();
        for (int i = 0; i < colunas.size(); ++i)
            v << r.Valor()->Value(i);
    }
    // The neighbour is the first row, in the move's direction, of the deepest level that has one:
    // all the columns equal and the key past the current one; then the columns before the last
    // equal and the last past its value; and so on up to the first column past its value. The
    // server sorts nulls above every value: last going up, first going down.
    const auto ordemDesde = [&](int i) {
        // Columns before i are fixed by the condition, so the sorting starts at column i and ends
        // with the key.
        QStringList itens;
        for (int j = i; j < colunas.size(); ++j) {
            // Moving forward through an ascending column, or back through a descending one, goes
            // towards greater values. Forward through "Data desc" gives false, so the column is
            // sorted DESC.
            const bool sobe = proximo != colunas.at(j).second;
            itens << colunas.at(j).first + (sobe ? QString() : QStringLiteral(" DESC"));
        }
        itens << ks;
        return itens.join(QLatin1Char(','));
    };
    for (int i = int(colunas.size()); i >= 0; --i) {
        QStringList prefixo;
        QVariantList valores;
        for (int j = 0; j < i; ++j) {
            // In SQL a null does not equal a null, so it needs IS NULL. That test has no question
            // mark, hence no value is added, and marks and values stay in step.
            if (v.at(j).isNull()) {
                prefixo << colunas.at(j).first + QStringLiteral(" IS NULL");
            } else {
                prefixo << colunas.at(j).first + QStringLiteral(" = ?");
                valores << v.at(j);
            }
        }
        const auto passo = [&](const QString& condicao, const QVariantList& extra, int desde) {
            QStringList c = prefixo;
            c << condicao;
            passos.append({c.join(QStringLiteral(" AND ")), valores + extra, ordemDesde(desde)});
        };
        // The deepest level: all order columns equal, so the key alone tells the neighbour.
        if (i == colunas.size()) {
            passo(k + (proximo ? QStringLiteral(" > ?") : QStringLiteral(" < ?")), {chave}, i);
            continue;
        }
        const QString& e = colunas.at(i).first;
        const bool sobe = proximo != colunas.at(i).second; // towards greater values of e
        // Nulls sort above the values. Going up, nothing lies past a null and no step is added;
        // going down, the rows that have a value come next.
        if (v.at(i).isNull()) {
            if (!sobe)
                passo(e + QStringLiteral(" IS NOT NULL"), {}, i);
        } else {
            passo(e + (sobe ? QStringLiteral(" > ?") : QStringLiteral(" < ?")), {v.at(i)}, i);
            // After the greatest value come the nulls. The column is the same for all those rows,
            // so their order starts at the following column.
            if (sobe)
                passo(e + QStringLiteral(" IS NULL"), {}, i + 1);
        }
    }
    for (const Passo& p : passos) {
        const QString onde = m_filtro.isEmpty()
            ? p.condicao
            : QStringLiteral("(") + m_filtro + QStringLiteral(") AND ") + p.condicao;
        const auto r = m_db->ConsultaValor(QStringLiteral("SELECT ") + k + QStringLiteral(" FROM ") + m_tabela
                                               + QStringLiteral(" WHERE ") + onde + QStringLiteral(" ORDER BY ")
                                               + p.ordem + QStringLiteral(" LIMIT 1"),
                                           p.valores);
        if (!r.Ok())
            return false;
        if (!r.Valor().isNull()) {
            m_posicao = r.Valor();
            // A known row number follows the move by one; an uncounted one stays -1 and is counted
            // when LinhaAtual asks.
            if (m_linha >= 0)
                m_linha += proximo ? 1 : -1;
            return true;
        }
    }
    return true; // at the end of the set: the same record again
}

// Moves to a key only if it exists inside the filter. On false the position is untouched, so the
// current record stays. The emptiness test is separate because ValorChave accepts an empty text
// key.
bool ClsCadastro::PosicionaChave(const QVariant& chave)
{
    const QVariant valor = ValorChave(chave);
    if (valor.isNull() || RuntimeVB::TextoDe(chave).isEmpty())
        return false;
    const QString onde = m_filtro.isEmpty() ? QString() : QStringLiteral("(") + m_filtro + QStringLiteral(") AND ");
    const auto r = m_db->ConsultaValor(QStringLiteral("SELECT ") + m_codigo + QStringLiteral(" FROM ") + m_tabela
                                           + QStringLiteral(" WHERE ") + onde + m_codigo
                                           + QStringLiteral(" = ? LIMIT 1"),
                                       {valor});
    if (!r.Ok() || r.Valor().isNull())
        return false;
    m_posicao = r.Valor();
    m_linha = -1; // counted when asked
    return true;
}

// Numbers the set in the same order as Navega and returns the row of the key. Numbering starts at
// 1, which leaves 0 free for an empty or unreadable key, a failed query and a record outside the
// filter.
qint32 ClsCadastro::RetornaLinha(const QVariant& chave)
{
    if (RuntimeVB::TextoDe(chave).isEmpty())
        return 0;
    const QVariant valor = ValorChave(chave);
    if (valor.isNull())
        return 0;
    const auto r = m_db->ConsultaValor(QStringLiteral("SELECT Linha FROM (SELECT ") + m_codigo
                                           + QStringLiteral(", ROW_NUMBER() OVER (ORDER BY ") + OrdemUsada()
                                           + QStringLiteral(") AS Linha") + De() + QStringLiteral(") a WHERE a.")
                                           + m_codigo + QStringLiteral(" = ? LIMIT 1"),
                                       {valor});
    return r.Ok() && !RuntimeVB::IsNull(r.Valor()) ? r.Valor().toInt() : 0;
}

// Reads one row just for the names and types of the columns; the values come later, from
// CarregaRegistro. After a failed query the list stays empty, and Vincula then finds no column to
// bind to.
void ClsCadastro::MontaCampos()
{
    m_campos.clear();
    const auto r = m_db->ConsultaRecordset(QStringLiteral("SELECT * FROM ") + m_tabela + QStringLiteral(" LIMIT 1"));
    if (!r.Ok() || !r.Valor())
        return;
    for (const auto& c : r.Valor()->Campos()) {
        DBFuncCol col;
        col.Campo = c.Name;
        col.Tipo = c.Type;
        m_campos.append(col);
    }
}

// The pointer leads into m_campos, so it must not be kept across MontaCampos or CarregaRegistro,
// which replace the contents. Names compare without regard to case; null means the table has no
// such column.
DBFuncCol* ClsCadastro::Campo(const QString& nome)
{
    for (auto& c : m_campos)
        if (c.Campo.compare(nome, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QVector<DBFuncCol> ClsCadastro::LeRegistro(const QVariant& chave, const QVector<DBFuncCol>& modelo, bool trava,
                                           bool* leu)
{
    QVector<DBFuncCol> r = modelo;
    // Locked, the row read is the row the save's update writes over: no other workstation can
    // commit a change between the comparison and the update.
    const QString sufixo = (trava && m_db->TipoBanco != kBancoArquivo) ? QStringLiteral(" LIMIT 1 FOR UPDATE")
                                                                       : QStringLiteral(" LIMIT 1");
    const auto rs = m_db->ConsultaRecordset(QStringLiteral("SELECT * FROM ") + m_tabela + QStringLiteral(" WHERE ")
                                            + CondicaoCodigo(chave) + sufixo);
    const bool existe = rs.Ok() && rs.Valor() && rs.Valor()->RecordCount() > 0;
    // Tells a query that failed from a row that is gone. A missing row still counts as read, and
    // its columns get the values of ValorCampoExcluido.
    if (leu)
        *leu = rs.Ok() && rs.Valor();
    for (auto& c : r) {
        if (!existe) {
            c.setValor(ValorCampoExcluido(c.Tipo));
            continue;
        }
        rs.Valor()->MoveFirst();
        // A column that the result does not bring keeps the value it had in the model.
        if (rs.Valor()->IndiceCampo(c.Campo) >= 0)
            c.setValor(rs.Valor()->Value(c.Campo));
    }
    return r;
}

void ClsCadastro::CarregaRegistro()
{
    if (!m_posicao.isValid())
        return;
    m_campos = LeRegistro(m_posicao, m_campos);
}

// Brings the record up to date without losing input. While editing, only controls whose stored
// value differs from the one last read are refilled: if the city changed in the table while a
// phone number is being typed, the city is refreshed and the phone stays. m_campos takes the new
// values, so the next concurrency check compares with them.
void ClsCadastro::ReleRegistro()
{
    if (!m_posicao.isValid() || m_modo == Novo)
        return;
    if (m_modo == Navegacao) {
        BuscaCampos();
        return;
    }
    const QVector<DBFuncCol> antes = m_campos;
    CarregaRegistro();
    const bool naoFaz = m_naoFaz;
    m_naoFaz = true;
    for (const Vinculo& v : m_vinculos) {
        const DBFuncCol* agora = Campo(v.campo);
        if (!agora)
            continue;
        const auto lido = std::find_if(antes.cbegin(), antes.cend(), [&v](const DBFuncCol& c) {
            return c.Campo.compare(v.campo, Qt::CaseInsensitive) == 0;
        });
        // Null against a value is tested separately, so that a column that became null, or stopped
        // being null, also refreshes its control.
        if (lido == antes.cend() || !ValoresLogIguais(lido->Valor(), agora->Valor())
            || RuntimeVB::IsNull(lido->Valor()) != RuntimeVB::IsNull(agora->Valor()))
            MostraValor(v, agora->Valor());
    }
    m_naoFaz = naoFaz;
}

void ClsCadastro::Recarrega()
{
    Navega(0);
    MontaCampos();
}

// Does nothing while a record is being edited, because going back to the first one would lose the
// key that the save has to update.
void ClsCadastro::Atualizar()
{
    if (m_modo != Navegacao)
        return;
    Recarrega();
}

QLineEdit* ClsCadastro::CaixaCodigo() const
{
    return m_mapa.caixaCodigo;
}

// Empties the controls and the held values but keeps m_posicao and the mode. That is what lets a
// cancelled new record return to the one shown before.
void ClsCadastro::Limpar()
{
    // The earlier state of the flag is put back instead of false, so a caller that already holds
    // it raised keeps its protection.
    const bool antes = m_naoFaz;
    m_naoFaz = true;
    for (const Vinculo& v : m_vinculos) {
        if (EhCaixa(v.controle))
            DefineTextoCaixa(v.controle, QString());
        else if (auto* l = qobject_cast<QLabel*>(v.controle))
            l->clear();
        else if (auto* c = qobject_cast<QCheckBox*>(v.controle))
            c->setChecked(false);
        else if (auto* k = qobject_cast<CtrlText*>(v.controle))
            k->Clear();
    }
    for (auto& c : m_campos)
        c.setValor(QVariant());
    m_naoFaz = antes;
    Q_EMIT EvLimpar();
}

// Shows the record at m_posicao, or leaves the form empty when there is none. Limpar comes first
// so that nothing of the previous record remains.
void ClsCadastro::BuscaCampos()
{
    Limpar();
    QPushButton* excluir = m_mapa.excluir;
    if (!m_posicao.isValid()) {
        // Disabled in browse mode only: while editing, the same button is the one that cancels.
        if (excluir && m_modo == Navegacao)
            excluir->setEnabled(false);
        return;
    }
    if (excluir)
        excluir->setEnabled(true);
    CarregaRegistro();
    // Raised again because Limpar has restored it, and kept up until after EvBuscaCampos, so that
    // controls changed by the form's slots do not start an edit.
    m_naoFaz = true;
    for (const Vinculo& v : m_vinculos) {
        const DBFuncCol* c = Campo(v.campo);
        MostraValor(v, c ? c->Valor() : QVariant());
    }
    if (m_empresa != 0 && m_ctrlEmpresa)
        m_ctrlEmpresa->setHabilitado(false);
    Q_EMIT EvBuscaCampos();
    m_naoFaz = false;
}

// Writes a value in the manner of its control. It does not raise m_naoFaz itself; callers do,
// since filling a multi-line box emits the signal that starts editing.
void ClsCadastro::MostraValor(const Vinculo& v, const QVariant& valor)
{
    if (auto* t = qobject_cast<QLineEdit*>(v.controle)) {
        ModuloTextBox::DefineTexto(t, RuntimeVB::TextoDe(valor));
        ModuloTextBox::FormataExibicao(m_db->Contexto(), t);
    } else if (auto* t2 = qobject_cast<QPlainTextEdit*>(v.controle)) {
        t2->setPlainText(RuntimeVB::TextoDe(valor));
    } else if (auto* l = qobject_cast<QLabel*>(v.controle)) {
        l->setText(RuntimeVB::TextoDe(valor));
        ModuloTextBox::FormataExibicao(m_db->Contexto(), l);
    } else if (auto* k = qobject_cast<QCheckBox*>(v.controle)) {
        // Null shows as unchecked, and a number other than zero, such as 1 or -1, as checked.
        k->setChecked(!RuntimeVB::IsNull(valor) && RuntimeVB::CDbl(valor) != 0);
    } else if (auto* lk = qobject_cast<CtrlText*>(v.controle)) {
        lk->setCodigo(RuntimeVB::IsNull(valor) ? QString() : RuntimeVB::TextoDe(valor));
    }
}

// Fills the controls from a row of another query and leaves m_campos alone, so the change log and
// the concurrency check still work with the values read from the record. Controls whose column the
// row does not have keep their content.
void ClsCadastro::PreencheControles(const Recordset& linha)
{
    const bool antes = m_naoFaz;
    m_naoFaz = true;
    for (const Vinculo& v : m_vinculos)
        if (linha.IndiceCampo(v.campo) >= 0)
            MostraValor(v, linha.Value(v.campo));
    m_naoFaz = antes;
}

// Switches mode and buttons together, since the same two buttons serve add and save, and delete
// and cancel. m_editando has to be set before a call with true: it decides between Edicao and
// Novo.
void ClsCadastro::HabilitaBotoes(bool paraEdicao)
{
    QPushButton* adicionar = m_mapa.adicionar;
    QPushButton* excluir = m_mapa.excluir;
    QPushButton* sair = m_mapa.sair;
    QPushButton* listar = m_mapa.listar;
    if (paraEdicao) {
        m_modo = m_editando ? Edicao : Novo;
        if (excluir) {
            excluir->setEnabled(true);
            excluir->setText(QStringLiteral("&Cancelar"));
        }
        if (adicionar)
            adicionar->setText(QStringLiteral("&Salvar"));
        if (sair)
            sair->setEnabled(false);
        if (listar)
            listar->setEnabled(false);
        PreencheEmpresa();
        // Listeners receive false when editing starts and true when the form is back in browse
        // mode.
        bool habilitado = false;
        Q_EMIT EvEdit(habilitado);
    } else {
        m_modo = Navegacao;
        if (excluir) {
            excluir->setText(QStringLiteral("&Excluir"));
            excluir->setEnabled(m_posicao.isValid());
        }
        if (adicionar)
            adicionar->setText(kAdicionar);
        if (sair)
            sair->setEnabled(true);
        if (listar)
            listar->setEnabled(true);
        bool habilitado = true;
        Q_EMIT EvEdit(habilitado);
    }
}

// A company of 0 means the user is not limited to one, and the lookup keeps what it shows.
void ClsCadastro::PreencheEmpresa()
{
    if (m_empresa != 0 && m_ctrlEmpresa)
        m_ctrlEmpresa->setCodigo(QString::number(m_empresa));
}

CtrlText* ClsCadastro::CtrlEmpresa() const
{
    return m_ctrlEmpresa;
}

// Starts an edit on the first change and ignores further ones, as the mode has already left
// browse. With no record to edit, it begins a new one through Adiciona. The right to modify is
// checked there too, when the edit is saved.
void ClsCadastro::EntraEdicao()
{
    if (m_modo != Navegacao)
        return;
    if (!m_posicao.isValid()) {
        Adiciona();
        return;
    }
    m_editando = true;
    HabilitaBotoes(true);
}

void ClsCadastro::Check_Click()
{
    // m_naoFaz is up while code fills the controls; without this test, loading a record would put
    // the form in edit mode.
    if (!m_naoFaz)
        EntraEdicao();
}

void ClsCadastro::Text_Change(QLineEdit*)
{
    if (!m_naoFaz)
        EntraEdicao();
}

// KeyAscii goes to the mask by reference, so if the mask turns it into 0 the key does not start an
// edit.
void ClsCadastro::Text_KeyPress(QLineEdit* caixa, int& KeyAscii)
{
    ModuloTextBox::AplicaMascaraTecla(caixa, KeyAscii);
    Text_KeyPressSemMascara(KeyAscii);
}

void ClsCadastro::Text_KeyPressSemMascara(int KeyAscii)
{
    if (m_modo != Navegacao || KeyAscii == 0)
        return;
    // With an empty set the key begins a new record; on a record, Escape (27) leaves browse mode
    // as it is.
    if (!m_posicao.isValid())
        Adiciona();
    else if (KeyAscii != 27)
        EntraEdicao();
}

// Lets the user pick a record in the lookup and moves to it. An empty code leaves the current
// record, and setCodigo ignores the choice outside browse mode.
void ClsCadastro::Listar()
{
    CtrlText* lista = m_mapa.lista;
    if (!lista)
        return;
    lista->Abre_Localiza();
    const QString codigo = lista->Codigo();
    if (!codigo.isEmpty())
        setCodigo(codigo);
}

void ClsCadastro::Text_GotFocus(QLineEdit* caixa)
{
    caixa->selectAll();
}

bool ClsCadastro::Text_LostFocus(QLineEdit* caixa)
{
    return ModuloTextBox::ValidaCampoTag(m_db->Contexto(), caixa);
}

// Handles the form's shortcuts and returns true when the key is used up. Escape and Ctrl+F1 come
// before the mode test because they also work during an edit; the others would replace the record
// on screen and are limited to browse mode.
bool ClsCadastro::Form_KeyDown(int tecla, Qt::KeyboardModifiers estado)
{
    const bool soCtrl = estado == Qt::ControlModifier;
    if (tecla == Qt::Key_Escape) {
        if (m_modo != Navegacao)
            Excluir();
        else if (m_form)
            m_form->close();
        return true;
    }
    if (tecla == Qt::Key_F1 && soCtrl) {
        if (m_form)
            ModuloAjuda::AbreAjuda(m_db->Contexto(), m_form->objectName());
        return true;
    }
    if (m_modo != Navegacao)
        return false; // the control has the key (a page key scrolls a multi-line box)
    if (tecla == Qt::Key_F5) {
        // Taken before Atualizar, which goes to the first record and rebuilds m_campos, losing the
        // code shown. setCodigo then comes back to that record and loads its fresh values.
        const QString codigo = Codigo();
        Atualizar();
        setCodigo(codigo);
        return true;
    }
    // Ctrl+F9 lists the changes of the current record. With Shift it lists deletions, and no code
    // is passed, because a deleted record cannot be the current one.
    if (tecla == Qt::Key_F9 && (estado == Qt::ControlModifier || estado == (Qt::ControlModifier | Qt::ShiftModifier))) {
        const bool exclusao = estado != Qt::ControlModifier;
        auto* janela = new FrmVisLogAlt(m_db->Contexto());
        janela->setAttribute(Qt::WA_DeleteOnClose);
        const QString titulo = exclusao
            ? QString(QStringLiteral("Log de exclusões [Tela: ") + m_form->windowTitle() + QStringLiteral("]"))
            : QString(QStringLiteral("Log de Alterações [Tela: ") + m_form->windowTitle()
                      + QStringLiteral(" - Código: ") + Codigo() + QStringLiteral("]"));
        janela->setWindowTitle(titulo);
        janela->show();
        janela->setFocus();
        janela->Filtra(m_form->objectName(), exclusao ? QString() : Codigo(), exclusao);
        return true;
    }
    if (tecla != Qt::Key_PageUp && tecla != Qt::Key_PageDown)
        return false;
    // With no record to move from, the page keys are consumed without effect.
    if (!m_posicao.isValid())
        return true;
    // Page Up goes to the previous record and Page Down to the next; with Ctrl they go to the
    // first and the last.
    if (tecla == Qt::Key_PageUp)
        Navega(soCtrl ? 0 : 1);
    else
        Navega(soCtrl ? 3 : 2);
    BuscaCampos();
    return true;
}

// Checks the input before the save opens its transaction. The first refusal is shown, its control
// gets the focus and the save stops. Labels and check boxes are not examined, and a blank text is
// not refused here.
bool ClsCadastro::ValidaColunas()
{
    const bool novo = !m_editando || !m_posicao.isValid();
    for (const Vinculo& v : m_vinculos) {
        // the key box shows "NOVO" or a key the engine gives; a label is not typed into
        if ((m_tipoCodigo != 2 || !novo) && v.campo.compare(m_codigo, Qt::CaseInsensitive) == 0)
            continue;
        if (m_naoAtualizaveis.contains(v.campo.toUpper()))
            continue;
        QString texto;
        if (EhCaixa(v.controle))
            texto = TextoCaixa(v.controle);
        else if (auto* lk = qobject_cast<CtrlText*>(v.controle))
            texto = lk->Codigo();
        else
            continue;
        if (texto.trimmed().isEmpty())
            continue;
        // What was typed and not yet left (a save by its key keeps the focus in the box) reads as
        // its kind reads it, a box of no kind as its column's type does: "1.5" is no number, never 15.
        const auto* caixa = qobject_cast<const QLineEdit*>(v.controle);
        // isModified is true after typing and is reset by setText, so the box's kind is applied to
        // typed text and not to what a load put there.
        const bool digitado = caixa && caixa->isModified();
        const QString tipo = digitado ? ModuloTextBox::Tag(caixa) : QString();
        QString recusa = ModuloTextBox::RecusaDoTipo(m_db->Contexto(), tipo, texto);
        if (recusa.isEmpty()) {
            recusa = m_db->RecusaValor(m_tabela, v.campo, texto);
            // named as the form labels the box, when it does
            if (!recusa.isEmpty() && m_form)
                for (const QLabel* l : m_form->findChildren<QLabel*>())
                    if (l->buddy() == v.controle) {
                        // The label's mnemonic mark and colon are stripped, so "&Nome:" names the
                        // column "Nome" in the message.
                        QString rotulo = l->text().remove(QLatin1Char('&')).trimmed();
                        if (rotulo.endsWith(QLatin1Char(':')))
                            rotulo.chop(1);
                        if (!rotulo.isEmpty())
                            recusa = m_db->RecusaValor(m_tabela, v.campo, texto, rotulo);
                        break;
                    }
        }
        if (const DBFuncCol* c = Campo(v.campo); recusa.isEmpty() && digitado && tipo.isEmpty() && c) {
            if (TipoInteiro(c->Tipo) || TipoDecimal(c->Tipo))
                recusa = ModuloTextBox::RecusaDoTipo(m_db->Contexto(), QStringLiteral("N"), texto);
            else if (TipoData(c->Tipo) && !TextoDigitado::DataOuHora(m_db->Contexto(), texto))
                recusa = QStringLiteral("Data Inválida!");
        }
        if (recusa.isEmpty())
            continue;
        Mensagem(recusa);
        // A hidden or disabled control cannot take the focus.
        if (v.controle->isVisible() && v.controle->isEnabled())
            v.controle->setFocus();
        return false;
    }
    return true;
}

void ClsCadastro::Mensagem(const QString& texto)
{
    ContextoSistema& ctx = m_db->Contexto();
    if (ctx.dialogos)
        ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, ctx.TituloPrograma);
}

// Serves the button that adds and saves. In browse mode it opens an empty record; otherwise it
// checks the right, validates and saves. True means the mode changed; on false from a failed
// validation or write the input stays on screen.
bool ClsCadastro::Adiciona()
{
    const ClsAcessoOpc direitos = m_objNivel.isEmpty() ? ClsAcessoOpc{}
                                                       : ClsAcesso(&m_db->Contexto()).Permissao(m_objNivel);
    if (m_modo == Navegacao) {
        if (direitos.NaoAdd) {
            Mensagem(QStringLiteral("Você não tem permissão para adicionar!"));
            return false;
        }
        // Makes HabilitaBotoes choose Novo and GravarCampos insert. m_posicao still points to the
        // record shown before, so it cannot by itself tell that the record is new.
        m_editando = false;
        Limpar();
        // Stays up through EvNovo, so default values that the form's slots put in the controls are
        // not taken for typing.
        m_naoFaz = true;
        if (m_tipoCodigo != 2)
            if (QLineEdit* caixa = CaixaCodigo())
                caixa->setText(QStringLiteral("NOVO"));
        HabilitaBotoes(true);
        Q_EMIT EvNovo();
        m_naoFaz = false;
        return true;
    }
    if (m_modo == Edicao && direitos.NaoUpd) {
        Mensagem(QStringLiteral("Você não tem permissão para modificar!"));
        // Cancels the edit, so the form goes back to the stored values unless a slot of
        // EvValidaCancelar stops it.
        Excluir();
        return false;
    }
    bool cancela = false;
    // The form's own rules come first; if one cancels, the columns are not checked and no second
    // message appears.
    Q_EMIT EvValidaGravar(cancela);
    if (cancela || !ValidaColunas())
        return false;
    // A failed write (reported by the central error report) keeps the form in its mode with the
    // input on screen, as a record changed by another workstation does: back in browse mode, the
    // boxes would show values of no record, and the next key in the code box would look one up
    // over them.
    bool alteradoPorOutro = false;
    const bool gravou = GravarCampos(alteradoPorOutro);
    if (alteradoPorOutro || !gravou)
        return false;
    HabilitaBotoes(false);
    return true;
}

// Compares the row as it is now with m_campos as last read, so it must run before CopiaControles.
// If "Norte" was read and the row now holds "Sul", it returns false. The row read here stays
// locked until the save's transaction ends, except in the file database.
bool ClsCadastro::ValidaAlteracaoConcorrente()
{
    if (!m_editando || !m_posicao.isValid())
        return true;
    QVector<DBFuncCol> modelo;
    // Columns the save does not write are left out, so a change to them elsewhere does not refuse
    // the save.
    for (const auto& c : m_campos)
        if (!m_naoAtualizaveis.contains(c.Campo.toUpper()))
            modelo.append(c);
    bool leu = false;
    const QVector<DBFuncCol> atual = LeRegistro(m_posicao, modelo, true, &leu);
    if (!leu) // not even locked: saving now could write over what the other one is saving
        return false;
    for (const auto& c : atual) {
        if (c.Tipo == 205)
            continue;
        const DBFuncCol* lido = Campo(c.Campo);
        if (!lido || RuntimeVB::IsNull(c.Valor()) || RuntimeVB::IsNull(lido->Valor()))
            continue;
        // Both sides read from the server; numbers compare as numbers, so 1.50 and 1.5 agree.
        if (!ValoresLogIguais(c.Valor(), lido->Valor())) {
            LogSistema(m_db->Contexto(),
                       QStringLiteral("Validação de dados alterados Tela: ") + m_form->windowTitle()
                           + QStringLiteral(" Campo: ") + c.Campo);
            return false;
        }
    }
    return true;
}

// Converts typed text to the type of its column. Blank text is null for every type, a whole-number
// column drops the decimals, and type 11 becomes true for a number other than zero.
QVariant ClsCadastro::TextoParaValor(const QString& texto, int tipo) const
{
    if (texto.trimmed().isEmpty())
        return QVariant();
    if (TipoInteiro(tipo))
        return QVariant(static_cast<qlonglong>(RuntimeVB::CDbl(texto)));
    if (TipoDecimal(tipo))
        return RuntimeVB::CDbl(texto);
    if (TipoData(tipo))
        return RuntimeVB::CDate(texto);
    if (tipo == 11)
        return RuntimeVB::CDbl(texto) != 0;
    return texto;
}

// Moves the input into m_campos, which from here on no longer tells what was read from the
// database. The check for changes elsewhere and the change log therefore come earlier.
void ClsCadastro::CopiaControles()
{
    for (const Vinculo& v : m_vinculos) {
        DBFuncCol* c = Campo(v.campo);
        if (!c)
            continue;
        // With key type 0 the box shows "NOVO" or the stored key, neither of which is input.
        if (m_tipoCodigo == 0 && c->Campo.compare(m_codigo, Qt::CaseInsensitive) == 0
            && qobject_cast<QLineEdit*>(v.controle))
            continue;
        QString texto;
        if (EhCaixa(v.controle))
            texto = TextoCaixa(v.controle);
        else if (auto* l = qobject_cast<QLabel*>(v.controle))
            texto = l->text();
        else if (auto* k = qobject_cast<QCheckBox*>(v.controle)) {
            c->setValor(static_cast<qint16>(k->isChecked() ? 1 : 0));
            continue;
        } else if (auto* lk = qobject_cast<CtrlText*>(v.controle)) {
            const QString codigo = lk->Codigo();
            // An emptied lookup clears its column, unlike an emptied text box, which may keep the
            // held value.
            c->setValor(codigo.isEmpty() ? QVariant() : TextoParaValor(codigo, c->Tipo));
            continue;
        }
        // An emptied box keeps the held value unless its kind is plain text ("T").
        if (v.controle->property("Tag").toString() == QLatin1String("T") || !texto.isEmpty())
            c->setValor(TextoParaValor(texto, c->Tipo));
    }
}

// Stages the columns to be written, after dropping what an earlier operation left behind. The key
// is not part of an update, where it is the condition instead; the identity column and a key of
// type 0 are not written in either case.
void ClsCadastro::EstagiaCampos(bool novo)
{
    m_db->RemoveAll();
    for (const auto& c : m_campos) {
        if (!novo && c.Campo.compare(m_codigo, Qt::CaseInsensitive) == 0)
            continue;
        if (!m_identidade.isEmpty() && c.Campo.compare(m_identidade, Qt::CaseInsensitive) == 0)
            continue;
        if (m_tipoCodigo == 0 && c.Campo.compare(m_codigo, Qt::CaseInsensitive) == 0)
            continue;
        if (m_naoAtualizaveis.contains(c.Campo.toUpper()))
            continue;
        // A new row leaves out what it has no value for, so the column's default applies (a
        // NOT NULL column with a default that the form does not show would refuse the insert).
        if (novo && SemValor(c.Valor()))
            continue;
        // Values are bound, so an apostrophe is stored as typed.
        m_db->Add(c.Campo, c.Valor(), true, false, false);
    }
}

// Writes the header of a change log entry and returns its number, to which the lines of
// GravaLinhaLog refer.
qint32 ClsCadastro::GravaCabecalhoLog()
{
    // Through this object's own connection, so the header joins the save's transaction.
    ContextoSistema& ctx = m_db->Contexto();
    const QString ref = Codigo();
    // The header stages on a collection of its own, so what the save staged stays staged.
    GuardaCampos proprios(*m_db);
    m_db->Add(QStringLiteral("Ref"), ref, true);
    m_db->Add(QStringLiteral("Data"), m_db->Data(), true);
    m_db->Add(QStringLiteral("Hora"), m_db->Hora(), true);
    m_db->Add(QStringLiteral("Tela"), m_form->objectName(), true);
    m_db->Add(QStringLiteral("Usuario"), ctx.IdUsuario, true);
    m_db->Add(QStringLiteral("NomeUsu"), ctx.NomeUsuario, true);
    m_db->Add(QStringLiteral("Aplicativo"), 1, true);
    const QVariant codigo = m_db->Insert(QStringLiteral("CadAlt"), QStringLiteral("Codigo"));
    bool ok = false;
    const qint32 r = codigo.toInt(&ok);
    // Without a valid number the lines would have no header to belong to; the exception undoes the
    // whole save or deletion.
    if (!ok || r <= 0)
        throw ErroSistema(0, QStringLiteral("Falha ao gravar o log de alterações"));
    return r;
}

// Adds one line with the old and the new value, or none when they are equal. Each text is cut to
// its first 255 characters, and a failed insert throws, so no record is saved with an incomplete
// log.
void ClsCadastro::GravaLinhaLog(qint32 codAlt, const QString& campo, const QVariant& anterior,
                                const QVariant& posterior)
{
    if (ValoresLogIguais(anterior, posterior))
        return;
    m_db->ExecutaInstrucao(
            QStringLiteral("INSERT INTO CadAltDad (CodAlt, Campo, ValAnt, ValPos) VALUES (?, ?, ?, ?)"),
            {codAlt, campo, RuntimeVB::TextoDe(anterior).left(255), RuntimeVB::TextoDe(posterior).left(255)})
        .ValorOuLanca();
}

// Compares m_campos, still as read, with the controls, and so has to run before CopiaControles.
// The header is written first, even if no value turns out to differ.
qint32 ClsCadastro::GravaLogAlteracao()
{
    qint32 codAlt = GravaCabecalhoLog();
    for (const Vinculo& v : m_vinculos) {
        const DBFuncCol* c = Campo(v.campo);
        if (!c)
            continue;
        QVariant novo, antigo = c->Valor();
        if (EhCaixa(v.controle)) {
            const QString texto = TextoCaixa(v.controle);
            // An emptied number or date box produces no line, in keeping with CopiaControles,
            // which keeps the held value of an emptied box whose Tag is not "T".
            if ((TipoInteiro(c->Tipo) || TipoDecimal(c->Tipo) || TipoData(c->Tipo)) && texto.trimmed().isEmpty())
                continue;
            novo = (TipoTexto(c->Tipo) || c->Tipo == 0) ? QVariant(texto) : TextoParaValor(texto, c->Tipo);
        } else if (auto* k = qobject_cast<QCheckBox*>(v.controle)) {
            novo = k->isChecked();
            // Both sides become booleans, so a stored -1 and a checked box count as equal; null
            // stays null.
            antigo = RuntimeVB::IsNull(antigo) ? QVariant() : QVariant(RuntimeVB::CDbl(antigo) != 0);
        } else if (auto* lk = qobject_cast<CtrlText*>(v.controle)) {
            const QString codigo = lk->Codigo();
            if (TipoTexto(c->Tipo) || !RuntimeVB::IsNumeric(codigo)) {
                novo = codigo;
            } else {
                // Numeric codes are compared as numbers: "007" in the lookup and 7 in the table
                // give no line.
                novo = static_cast<qint32>(RuntimeVB::CDbl(codigo));
                antigo = RuntimeVB::IsNull(antigo) ? QVariant()
                                                   : QVariant(static_cast<qint32>(RuntimeVB::CDbl(antigo)));
            }
        } else {
            continue; // labels are not logged
        }
        GravaLinhaLog(codAlt, v.campo, antigo, novo); // named as the form binds it
    }
    // Lets the form add lines of its own under the same header and in the same transaction.
    Q_EMIT EvSalvaEdit(codAlt);
    return codAlt;
}

// Takes a PostgreSQL advisory lock on the table's object id, so numbering one table does not hold
// up another. The lock lasts until the transaction ends; the caller must have one open, or it is
// released as soon as the statement finishes. The file database takes no lock.
void ClsCadastro::TravaNumeracao(DBFunc& db, const QString& tabela)
{
    if (db.TipoBanco == kBancoArquivo)
        return;
    db.ExecutaInstrucao(QStringLiteral("SELECT pg_advisory_xact_lock(?::regclass::oid::integer, 0)"), {tabela}, false)
        .ValorOuLanca();
}

// Locks before reading the maximum, since two workstations could otherwise read the same one. Keys
// 1, 7 and 999995 give 8, because the last is above the limit; an empty table gives 1.
qlonglong ClsCadastro::ProximaChave(DBFunc& db, const QString& tabela, const QString& coluna)
{
    TravaNumeracao(db, tabela);
    const auto r = db.ConsultaValor(QStringLiteral("SELECT MAX(") + coluna + QStringLiteral(") FROM ") + tabela
                                        + QStringLiteral(" WHERE ") + coluna + QStringLiteral(" < ")
                                        + QString::number(kLimiteChave),
                                    {}, false);
    const QVariant maximo = r.ValorOuLanca();
    return (RuntimeVB::IsNull(maximo) ? 0 : static_cast<qlonglong>(RuntimeVB::CDbl(maximo))) + 1;
}

QVariant ClsCadastro::ProximoCodigo()
{
    // Under the counter's lock, inside the save's transaction: a workstation saving a new record
    // of the same table meanwhile waits for this one's commit and then reads the next number.
    const qlonglong proximo = ProximaChave(*m_db, m_tabela, m_codigo);
    if (QLineEdit* caixa = CaixaCodigo())
        caixa->setText(QString::number(proximo));
    return proximo;
}

// Inserts the new row. Key type 1 has a second attempt with another number; the other types insert
// once and, where there is an identity column, put the value returned into m_campos, from which
// GravarCampos takes the key to find the row again.
void ClsCadastro::InsereNovo()
{
    if (m_tipoCodigo != 1) {
        EstagiaCampos(true);
        const QVariant novo = m_db->Insert(m_tabela, m_identidade, false);
        m_db->RemoveAll();
        if (!m_identidade.isEmpty())
            if (DBFuncCol* c = Campo(m_identidade))
                c->setValor(novo);
        return;
    }
    // The number was taken under the counter's lock; a row that a program without that lock
    // wrote meanwhile makes the unique key refuse the insert, which then takes the next number.
    m_db->ExecutaInstrucao(QStringLiteral("SAVEPOINT cadastro_chave")).ValorOuLanca();
    try {
        EstagiaCampos(true);
        m_db->Insert(m_tabela, m_identidade, false);
    } catch (const ErroSistema&) {
        // After a failed statement PostgreSQL refuses further ones until a rollback. Going back to
        // the savepoint makes the transaction usable again without giving up what came before it.
        m_db->ExecutaInstrucao(QStringLiteral("ROLLBACK TO SAVEPOINT cadastro_chave")).ValorOuLanca();
        // The number goes straight into m_campos because CopiaControles has already run, and the
        // columns are staged again to carry it. A second failure is not caught here and fails the
        // whole save.
        if (DBFuncCol* c = Campo(m_codigo))
            c->setValor(ProximoCodigo());
        EstagiaCampos(true);
        m_db->Insert(m_tabela, m_identidade, false);
    }
    m_db->RemoveAll();
}

// Saves the record, its log and its details, and returns true only after the commit.
// alteradoPorOutro is set when the row was changed elsewhere and also when the connection was
// lost; in both cases the user has had the message and the caller keeps the edit open.
bool ClsCadastro::GravarCampos(bool& alteradoPorOutro)
{
    const bool novo = !m_editando || !m_posicao.isValid();
    // The key the save started with, used for the update and for restoring the position if the
    // save fails.
    const QVariant posicao = m_posicao;
    // The change log, the row and its details are one unit: a failed write leaves none of them.
    GuardaTransacao transacao(*m_db);
    bool gravou = false;
    try {
        // Checked inside the save's transaction with the row locked (see LeRegistro).
        if (!novo && !ValidaAlteracaoConcorrente()) {
            transacao.Desfaz();
            alteradoPorOutro = true;
            Mensagem(QStringLiteral("Não é possível salvar esse registro devido ter sido alterado por outro usuário."));
            return false;
        }
        const qint32 codAlt = novo ? 0 : GravaLogAlteracao();
        // The number is written into the code box, from where CopiaControles takes it, so it has
        // to be obtained first.
        if (novo && m_tipoCodigo == 1)
            ProximoCodigo();
        CopiaControles();
        // Comes after the controls are copied and before the columns are staged, so a value that a
        // slot sets replaces the control's and is written.
        Q_EMIT EvGravaCampos();
        if (novo) {
            InsereNovo();
        } else {
            EstagiaCampos(false);
            if (!m_db->Update(m_tabela, CondicaoCodigo(posicao)))
                throw ErroSistema(0, QStringLiteral("Falha ao atualizar ") + m_tabela);
        }
        if (m_gravaDetalhes)
            m_gravaDetalhes(codAlt);
        gravou = transacao.Confirma();
    } catch (...) {
        const ErroSistema e = ErroDeExcecao(std::current_exception());
        if (e.Numero == cadastro::kErroAlteradaPorOutro) {
            // A row of the record's lines that another workstation changed since it was read:
            // refused as a change of the record itself is, nothing written and the input kept.
            transacao.Desfaz();
            m_db->RemoveAll();
            m_posicao = posicao;
            // Reads the stored values back, since CopiaControles had put the input in their place;
            // the controls are not touched. The next attempt then checks and logs against what the
            // database holds.
            CarregaRegistro();
            alteradoPorOutro = true;
            Mensagem(e.Descricao);
            return false;
        }
        if (DBFunc::EhFalhaGrave(e)) {
            // Nothing was written, and nothing can be read now: one message with the reason, and
            // what the user typed stays on the form to be saved when the server is back.
            transacao.Desfaz();
            m_db->RemoveAll();
            alteradoPorOutro = true;
            ContextoSistema& ctx = m_db->Contexto();
            const QString motivo = e.Descricao.trimmed().isEmpty() ? QStringLiteral("o servidor não informou o motivo")
                                                                   : e.Descricao.trimmed();
            if (ctx.dialogos)
                ctx.dialogos->Mensagem(QStringLiteral("A conexão com o banco de dados foi perdida; o registro não foi "
                                                      "gravado. O que foi digitado continua na tela: salve de novo "
                                                      "quando o servidor voltar.\r\nMotivo: ")
                                           + motivo,
                                       Dialogos::Icone::Critico, ctx.TituloPrograma);
            return false;
        }
        TrataErro(m_db->Contexto(), m_form->objectName() + QStringLiteral(".Cadastro.GravarCampos"), m_db);
    }
    // Nothing was committed: the staged columns are dropped and m_campos is read back from the
    // database, while the controls keep the input.
    if (!gravou) {
        transacao.Desfaz();
        m_db->RemoveAll();
        m_posicao = posicao;
        CarregaRegistro();
        return false;
    }
    if (novo) {
        // Makes the inserted row the current one. If it lies outside the filter, PosicionaChave
        // refuses it and the position stays on the earlier record.
        if (const DBFuncCol* chave = Campo(m_codigo))
            PosicionaChave(chave->Valor());
    }
    // Slots of EvAposGravar find the values as stored, including column defaults. In a save
    // through Adiciona the mode is still an editing one here, so a list reloaded by a slot cannot
    // change the record with setCodigo. BuscaCampos then refreshes the controls.
    CarregaRegistro();
    Q_EMIT EvAposGravar();
    BuscaCampos();
    return true;
}

// Serves the button that deletes and cancels. While editing it drops the input and shows the
// record at m_posicao again; in browse mode it deletes that record.
void ClsCadastro::Excluir()
{
    if (m_modo != Navegacao) {
        bool cancela = false;
        Q_EMIT EvValidaCancelar(cancela);
        if (cancela)
            return;
        // The mode changes before the reload because BuscaCampos disables the delete button only
        // in browse mode, when there is no record.
        HabilitaBotoes(false);
        BuscaCampos();
        return;
    }
    if (!m_posicao.isValid())
        return;
    const ClsAcessoOpc direitos = m_objNivel.isEmpty() ? ClsAcessoOpc{}
                                                       : ClsAcesso(&m_db->Contexto()).Permissao(m_objNivel);
    if (direitos.NaoDel) {
        Mensagem(QStringLiteral("Você não tem permissão para excluir!"));
        return;
    }
    bool cancela = false;
    // The form's veto and the search for related records come before the transaction, so a refused
    // deletion has written nothing, not even a log entry.
    Q_EMIT EvValidaExcluir(cancela);
    if (cancela)
        return;
    const QString codigo = Codigo();
    if (ExisteRelacionamento())
        return;
    GuardaTransacao transacao(*m_db);
    bool excluiu = false;
    try {
        // The deletion is logged as one line on the key column, with the code as old value and
        // "Exclusão" as new. Details go before the row they belong to, and the log disappears with
        // the rest if a step fails.
        const qint32 codAlt = GravaCabecalhoLog();
        GravaLinhaLog(codAlt, m_codigo, codigo, QStringLiteral("Exclusão"));
        if (m_excluiDetalhes)
            m_excluiDetalhes();
        if (!m_db->Delete(m_tabela, CondicaoCodigo(m_posicao)))
            throw ErroSistema(0, QStringLiteral("Falha ao excluir de ") + m_tabela);
        excluiu = transacao.Confirma();
    } catch (...) {
        TrataErro(m_db->Contexto(), m_form->objectName() + QStringLiteral(".Cadastro.Excluir"), m_db);
    }
    // The record is still there, so the position and the controls remain as they were.
    if (!excluiu) {
        transacao.Desfaz();
        return;
    }
    // Slots run while m_posicao still holds the deleted key. The move to the first record comes
    // afterwards and settles the position whatever they did.
    Q_EMIT EvAposExclusao();
    Navega(0);
    BuscaCampos();
}

bool ClsCadastro::ExisteRelacionamento()
{
    const QString codigo = Codigo();
    // A check set on this object replaces the others; after it comes the guard registered in the
    // context, and last one created here.
    if (m_guarda)
        return m_guarda(m_tabela, codigo, m_tipoCodigo);
    ContextoSistema& ctx = m_db->Contexto();
    if (const auto* guarda = ctx.Servicos().Procura<GuardaExclusao>())
        return guarda->ExisteRelacionamento(m_tabela, codigo, m_tipoCodigo);
    // No database start-up wired the context's guard (a form opened on its own): the catalogue,
    // read once for this engine.
    if (!m_guardaPropria) {
        m_guardaPropria = std::make_unique<GuardaExclusao>(ctx);
        m_guardaPropria->CarregaRelacionamentos();
    }
    return m_guardaPropria->ExisteRelacionamento(m_tabela, codigo, m_tipoCodigo);
}

// Gives the key held in m_campos, not the text of the code box, so during a new record it is empty
// even though the box shows "NOVO".
QString ClsCadastro::Codigo() const
{
    for (const auto& c : m_campos)
        if (c.Campo.compare(m_codigo, Qt::CaseInsensitive) == 0)
            return RuntimeVB::IsNull(c.Valor()) ? QString() : RuntimeVB::TextoDe(c.Valor());
    return QString();
}

// Shows the record with this key. It is ignored while editing, so that the input is not replaced,
// and a key that is unknown or outside the filter leaves the current record on screen.
void ClsCadastro::setCodigo(const QString& codigo)
{
    if (m_modo != Navegacao || codigo.isEmpty())
        return;
    if (!PosicionaChave(codigo))
        return;
    BuscaCampos();
}

// Starts again at the first record, as row numbers of the old order mean nothing in the new one.
// It queries at once, so Inicializa must have run.
void ClsCadastro::setOrdem(const QString& ordem)
{
    m_ordem = ordem;
    Navega(0);
    BuscaCampos();
}

// Call it before Inicializa if the limit to one company is to filter the records: the condition is
// added there, and a later call changes only m_empresa.
void ClsCadastro::setObjNivel(const QString& objNivel)
{
    m_objNivel = objNivel;
    LeEmpresaDoNivel();
}

void ClsCadastro::LeEmpresaDoNivel()
{
    // Reset first, so a level without the limit does not keep the company of the previous one.
    m_empresa = 0;
    // The rights are read in the context of the data-access object; before Inicializa gives one,
    // Inicializa reads them.
    if (m_objNivel.isEmpty() || !m_db)
        return;
    ClsAcesso acesso(m_db->Contexto());
    if (acesso.Permissao(m_objNivel).SomenteEmpresa)
        m_empresa = acesso.getEmpresa();
}
