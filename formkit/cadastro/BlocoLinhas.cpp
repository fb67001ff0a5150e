/*
 * Edits a list of rows that belong to one master record: it builds an entry strip, a grid, a
 * footer and options from the definition, reads the rows into the model and writes changes back.
 * Le reads the rows; the model sends typed text through Grava to GravaCelula, which writes at once
 * or stages the value in m_pendentes until GravaComMestre. Ganchos lets the form check, replace or
 * follow these steps. m_mestre selects the rows, and m_recarregando silences the row hook while
 * code moves the cursor. A reload drops staged values.
 */
#include "formkit/cadastro/BlocoLinhas.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/ServicoScriptTela.h"
#include "formkit/EntradaTipada.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/GravacaoLinhas.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"
#include "formkit/grade/GridOptions.h"
#include "formkit/grade/RodapeGrade.h"
#include "formkit/lookup/CtrlText.h"

#include <QApplication>
#include <algorithm>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <limits>

using cadastro::CelulaLinhas;
using cadastro::ColunaLinhas;
using cadastro::FormatoLinha;

namespace {

// The grid, which says whether a cell is being typed into.
class TabelaLinhas : public QTableView {
public:
    using QTableView::QTableView;
    // state() is protected in the view, so asking it from BlocoLinhas needs a class derived from
    // the grid.
    bool Editando() const { return state() == QAbstractItemView::EditingState; }
};

// A cell with the button of a search at its right end.
class BotaoCelula : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    std::function<void(const QModelIndex&)> Clique;

    // Painting and the click test share this rectangle, so the button answers where it is drawn.
    // In a cell 100 wide starting at 0, right() is 99 and the button covers 82 to 98, one pixel
    // short of the edge.
    static QRect Area(const QRect& celula)
    {
        return QRect(celula.right() - 17, celula.top() + 1, 17, celula.height() - 2);
    }
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::paint(pintor, opcao, indice);
        QStyleOptionButton b;
        b.rect = Area(opcao.rect);
        b.text = QStringLiteral("...");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &b, pintor);
    }
    bool editorEvent(QEvent* evento, QAbstractItemModel* modelo, const QStyleOptionViewItem& opcao,
                     const QModelIndex& indice) override
    {
        // Acts on the release and swallows it even with no handler set, so a click on the button
        // is not passed on as a click on the cell's own content.
        if (evento->type() == QEvent::MouseButtonRelease
            && Area(opcao.rect).contains(static_cast<QMouseEvent*>(evento)->position().toPoint())) {
            if (Clique)
                Clique(indice);
            return true;
        }
        return QStyledItemDelegate::editorEvent(evento, modelo, opcao, indice);
    }
};

bool Numerica(FormatoLinha f)
{
    return f == FormatoLinha::Numero || f == FormatoLinha::Moeda || f == FormatoLinha::Quantidade;
}

// These nulls carry a type: the variant is valid and yet null. Aceita relies on that to tell a
// cell emptied on purpose from text that could not be read, which leaves the value invalid.
QVariant NuloDe(FormatoLinha f)
{
    if (Numerica(f))
        return QVariant(QMetaType::fromType<double>());
    if (f == FormatoLinha::Data)
        return QVariant(QMetaType::fromType<QDateTime>());
    return QVariant(QMetaType::fromType<QString>());
}

} // namespace

BlocoLinhas::BlocoLinhas(ContextoSistema& ctx, DBFunc& db, const cadastro::Linhas& def, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_db(db), m_def(def)
{
    setObjectName(def.nome + QStringLiteral("Bloco"));
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    m_barra = new QHBoxLayout;
    m_barra->addStretch();
    caixa->addLayout(m_barra);
    if (!def.rotuloF7.isEmpty()) {
        auto* f7 = new QLabel(def.rotuloF7, this);
        f7->setObjectName(QStringLiteral("LblF7"));
        m_barra->addWidget(f7);
    }
    if (!def.rotuloContagem.isEmpty()) {
        m_contagem = new QLabel(this);
        m_contagem->setObjectName(def.nomeContagem);
        m_contagem->setText(def.rotuloContagem.arg(0));
        caixa->addWidget(m_contagem);
    }
    if (def.editor == cadastro::EditorLinhas::Faixa && !def.faixa.empty()) {
        auto* faixa = new QHBoxLayout;
        // Each turn of this loop adds exactly one widget to m_faixa, so its positions match those
        // of def.faixa; AdicionaLinha pairs the two by index.
        for (const cadastro::CampoFaixa& f : def.faixa) {
            auto* rotulo = new QLabel(f.legenda, this);
            const QString nome = f.nome;
            auto mudou = [this, nome] {
                if (Ganchos())
                    Ganchos()->Linhas_FaixaMudou(m_def.nome, nome);
            };
            if (!f.busca.isEmpty()) {
                // A lookup of the strip: its code is the row's value.
                auto* c = new CtrlText(ctx, this, f.nome);
                c->setObjectName(f.nome);
                try {
                    c->Abre(f.busca, &db, f.codigo, f.descricao, f.descricao);
                } catch (...) {
                    // A lookup that fails to open is reported and still takes its place in the
                    // strip, so the rest of the block is built.
                    TrataErro(ctx, std::current_exception(), def.nome + QStringLiteral("_") + f.nome, &db);
                }
                connect(c, &CtrlText::CodigoMudou, this, mudou);
                rotulo->setBuddy(c);
                faixa->addWidget(rotulo);
                faixa->addWidget(c, 3);
                m_faixa.push_back(c);
                continue;
            }
            auto* t = new QLineEdit(this);
            t->setObjectName(f.nome);
            t->setProperty("Tag", f.tag);
            if (f.tamanho > 0)
                t->setMaxLength(f.tamanho);
            EntradaTipada::Aplica(ctx, t, f.tag);
            if (f.calculado) {
                t->setEnabled(false);
                t->setFocusPolicy(Qt::NoFocus);
            }
            // textEdited comes from typing and not from setText, so a hook that fills another box
            // with setText does not set off this one again.
            connect(t, &QLineEdit::textEdited, this, mudou);
            rotulo->setBuddy(t);
            faixa->addWidget(rotulo);
            faixa->addWidget(t, f.tag == QLatin1String("T") ? 3 : 1);
            connect(t, &QLineEdit::returnPressed, this, [this, t] {
                // The last box the clerk types adds the row; computed boxes are passed over.
                auto ultima = std::find_if(m_faixa.rbegin(), m_faixa.rend(), [](QWidget* e) { return e->isEnabled(); });
                if (ultima != m_faixa.rend() && t == *ultima)
                    AdicionaLinha();
                else
                    focusNextChild();
            });
            m_faixa.push_back(t);
        }
        auto* mais = new QPushButton(QStringLiteral("+"), this);
        mais->setObjectName(def.botaoAdicionar);
        // In a dialog an auto-default button could be pressed by Enter, and the boxes use Enter to
        // move on.
        mais->setAutoDefault(false);
        connect(mais, &QPushButton::clicked, this, [this] { AdicionaLinha(); });
        faixa->addWidget(mais);
        caixa->addLayout(faixa);
    }

    auto* meio = new QHBoxLayout;
    auto* grade = new TabelaLinhas(this);
    m_grade = grade;
    m_grade->setObjectName(def.nome);
    m_grade->setSelectionBehavior(def.selecionaLinhas ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    m_grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grade->setEditTriggers((def.duploCliqueEdita ? QAbstractItemView::DoubleClicked : QAbstractItemView::NoEditTriggers)
                             | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_grade->verticalHeader()->setDefaultSectionSize(m_grade->fontMetrics().height() + 8);
    m_grade->setMinimumHeight(m_grade->verticalHeader()->defaultSectionSize() * std::max(2, def.linhasVisiveis));
    m_grade->installEventFilter(this);
    // The definition may supply its own model. Whichever it is, typed text comes back through
    // Grava, and the model's column order has to match m_def.colunas, because the same indexes are
    // used for both.
    m_modelo = def.modelo ? def.modelo(def, m_grade) : new ModeloBlocoLinhas(def, this);
    m_modelo->Casas = ctx.CasasDecimaisOrc;
    m_modelo->Grava = [this](int linha, int coluna, const QString& texto) { return GravaCelula(linha, coluna, texto); };
    m_grade->setModel(m_modelo);
    m_consulta = def.consulta;
    // setModel gives the view the selection model that serves these rows, so this connection has
    // to come after it. Moves inside one row, and moves made during a reload, are not passed on to
    // the form.
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual, const QModelIndex& anterior) {
                if (!m_recarregando && atual.row() != anterior.row() && Ganchos())
                    Ganchos()->Linhas_LinhaMudou(m_def.nome, LinhaAtual());
            });
    connect(m_grade, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && i.row() < m_modelo->rowCount() && Ganchos())
            Ganchos()->Linhas_DuploClique(m_def.nome, i.row(), m_def.colunas[size_t(i.column())].alias);
    });
    if (def.editor == cadastro::EditorLinhas::Painel) {
        m_painel = new QWidget(this);
        m_painel->setObjectName(def.nome + QStringLiteral("Painel"));
    }
    if (m_painel && def.painelAntes)
        meio->addWidget(m_painel);
    meio->addWidget(m_grade, 1);
    if (m_painel && !def.painelAntes)
        meio->addWidget(m_painel);
    caixa->addLayout(meio, 1);
    if (!def.rodape.empty()) {
        m_rodape = new RodapeGrade(m_grade, std::max(1, def.linhasRodape), this);
        m_rodape->setObjectName(def.nome + QStringLiteral("Rodape"));
        if (def.corRodape.isValid())
            m_rodape->DefineCor(def.corRodape);
        caixa->addWidget(m_rodape);
    }
    // Once the options exist, Le takes the query text from them instead of from m_consulta.
    if (!def.opcoes.isEmpty()) {
        m_opcoes = new GridOptions(ctx, this);
        m_opcoes->setObjectName(def.opcoes);
        m_barra->addWidget(m_opcoes);
        m_opcoes->Inicializa(m_grade, parent, def.nome, def.consulta);
        m_opcoes->setAutoSave(true);
        m_opcoes->setMenuAjustar(true);
        m_opcoes->setOrdena(def.ordena);
        m_opcoes->setColunasAutoSize(false);
        connect(m_opcoes, &GridOptions::ConfiguraColunas, this, [this] { ConfiguraColunas(); });
    }
    for (size_t i = 0; i < def.colunas.size(); ++i)
        if (def.colunas[i].botao) {
            // The view does not take ownership of a column's delegate, so the grid is given as its
            // parent.
            auto* botao = new BotaoCelula(m_grade);
            const QString alias = def.colunas[i].alias;
            botao->Clique = [this, alias](const QModelIndex& indice) {
                // The row becomes current before the hook runs, so LinhaAtual already gives the
                // row whose button was pressed.
                m_grade->setCurrentIndex(indice);
                if (Ganchos())
                    Ganchos()->Linhas_BotaoCelula(m_def.nome, indice.row(), alias);
            };
            m_grade->setItemDelegateForColumn(int(i), botao);
        }
    ConfiguraColunas();
}

// Hooks set explicitly win over a form that implements the interface itself. The result is null
// when there is neither, so it has to be tested at every use.
cadastro::GanchosLinhas* BlocoLinhas::Ganchos() const
{
    if (m_ganchos)
        return m_ganchos;
    return dynamic_cast<cadastro::GanchosLinhas*>(m_form.data());
}

bool BlocoLinhas::Editando() const
{
    return static_cast<TabelaLinhas*>(m_grade)->Editando();
}

// ---------------------------------------------------------------- reading

void BlocoLinhas::Recarrega(const QVariant& mestre, bool mantem)
{
    m_mestre = mestre;
    Recarrega(mantem);
}

void BlocoLinhas::Recarrega(bool mantem)
{
    Le(QVariant(), mantem);
}

bool BlocoLinhas::RecarregaNa(const QVariant& chave)
{
    // A null key is turned into an invalid one, which Le takes as no row to keep, and the cursor
    // goes to the first row. The result tells whether the current row changed.
    return Le(RuntimeVB::IsNull(chave) ? QVariant() : chave, false);
}

void BlocoLinhas::DefineConsulta(const QString& sql)
{
    m_consulta = sql;
    // The text is held in two places, and Le uses the options' copy when there are options. Le is
    // not called here, so the rows change at the next reload.
    if (m_opcoes)
        m_opcoes->setConsultaSQL(sql);
}

int BlocoLinhas::LinhaAtual() const
{
    const QModelIndex i = m_grade->currentIndex();
    return i.isValid() && i.row() < m_modelo->rowCount() ? i.row() : -1;
}

void BlocoLinhas::PoeNaLinha(int linha)
{
    if (linha < 0 || linha >= m_modelo->LinhasLidas())
        return;
    // The model hands its rows to the view in portions: LinhasLidas counts the rows read, rowCount
    // those already given to the view. The wanted row must be among the latter before it can have
    // an index.
    while (linha >= m_modelo->rowCount() && m_modelo->canFetchMore(QModelIndex()))
        m_modelo->fetchMore(QModelIndex());
    int coluna = m_grade->currentIndex().isValid() ? m_grade->currentIndex().column() : 0;
    while (coluna < m_modelo->columnCount() - 1 && m_grade->isColumnHidden(coluna))
        ++coluna;
    m_grade->setCurrentIndex(m_modelo->index(linha, coluna));
}

// A valid manter names the key to land on. Otherwise mantem keeps the present line, and without it
// the cursor goes to the first row. The result tells whether the key under the cursor is another
// than before.
bool BlocoLinhas::Le(const QVariant& manter, bool mantem)
{
    // Position, key and editing state are taken before the model gets its new rows, because
    // afterwards the old index may stand for another row or none; only its row and column numbers
    // are used then.
    const QModelIndex atual = m_grade->currentIndex();
    const QVariant antes = atual.isValid() ? m_modelo->Chave(atual.row()) : QVariant();
    const bool editando = Editando();
    RecordsetPtr rs;
    if (!RuntimeVB::IsNull(m_mestre) || m_mestre.isValid()) {
        const qint64 mestre = static_cast<qint64>(RetornaNumero(m_mestre));
        // The master's key is bound at every place of the marker (one text for every master: the
        // server keeps its plan); the query's own "?" marks take the form's values, in order.
        auto marcada = [this](const QString& filtro) {
            if (m_opcoes) {
                m_opcoes->setFiltro(filtro);
                return m_opcoes->ConsultaSQL();
            }
            QString sql = m_consulta;
            return sql.replace(QStringLiteral("@@filtro"), filtro);
        };
        // A key that fits 32 bits is bound as a 32-bit integer and a larger one as 64 bits: 7 goes
        // as qint32, 3000000000 as qint64.
        const QVariant chave = mestre >= std::numeric_limits<qint32>::min() && mestre <= std::numeric_limits<qint32>::max()
            ? QVariant(static_cast<qint32>(mestre))
            : QVariant(mestre);
        const QVariantList doForm = Ganchos() ? Ganchos()->Linhas_Parametros(m_def.nome) : QVariantList();
        // A control character stands in for the master's key, so the walk can tell its places from
        // the query's own question marks. "A = @@filtro AND B = ?" with master 7 becomes "A = ?
        // AND B = ?", with 7 first and the form's first value second; values and marks are matched
        // by order alone.
        const QChar marca(0x1);
        const QString comMarca = marcada(QString(marca));
        QString sql;
        QVariantList valores;
        qsizetype proximo = 0;
        for (const QChar ch : comMarca) {
            if (ch == marca) {
                sql += QLatin1Char('?');
                valores << chave;
                continue;
            }
            if (ch == QLatin1Char('?'))
                valores << doForm.value(proximo++);
            sql += ch;
        }
        // A read that fails is said, never shown as a list without rows.
        try {
            if (!sql.trimmed().isEmpty())
                rs = m_db.ConsultaRecordset(sql, valores).ValorOuLanca();
        } catch (...) {
            TrataErro(m_ctx, std::current_exception(), m_def.nome + QStringLiteral("_Atualiza"), &m_db);
        }
    }
    // Staged values go with every reload, whatever caused it: they refer to row numbers and read
    // values of the old list.
    m_pendentes.clear();
    // The reload's own moves of the current row are not the user's: the row hook is asked once,
    // at the end, and only when the line current is another than before.
    m_recarregando = true;
    m_modelo->DefineRecordset(rs);
    if (m_contagem)
        m_contagem->setText(m_def.rotuloContagem.arg(m_modelo->LinhasLidas()));
    if (m_opcoes)
        m_opcoes->AtualizaVinculo();
    else
        MostraRodape();
    int linha = -1;
    if (manter.isValid()) {
        linha = m_modelo->LinhaDaChave(manter);
        PoeNaLinha(linha >= 0 ? linha : 0);
    } else if (mantem && !editando && atual.isValid()) {
        // The line itself, else the one that took its place (the last, when it was past the end).
        linha = m_modelo->LinhaDaChave(antes);
        // With five rows and the cursor on index 4, losing that row leaves four, and min(4, 3)
        // gives index 3. An emptied list gives -1 and no cell is made current.
        if (linha < 0)
            linha = std::min(atual.row(), m_modelo->LinhasLidas() - 1);
        while (linha >= m_modelo->rowCount() && m_modelo->canFetchMore(QModelIndex()))
            m_modelo->fetchMore(QModelIndex());
        if (linha >= 0)
            m_grade->setCurrentIndex(m_modelo->index(linha, atual.column()));
    } else if (!mantem && m_modelo->rowCount() > 0) {
        int coluna = 0;
        while (coluna < m_modelo->columnCount() - 1 && m_grade->isColumnHidden(coluna))
            ++coluna;
        m_grade->setCurrentIndex(m_modelo->index(0, coluna));
    }
    m_recarregando = false;
    m_grade->viewport()->update();
    const int agora = LinhaAtual();
    const QVariant depois = agora >= 0 ? m_modelo->Chave(agora) : QVariant();
    // Keys are compared and not row numbers, since the same number may hold another record after a
    // reload. When a cell is being edited and mantem is set, the cursor was left alone, so no
    // change is reported.
    const bool mudou = !(mantem && editando)
        && (antes.isValid() != depois.isValid()
            || (antes.isValid() && RuntimeVB::TextoDe(antes) != RuntimeVB::TextoDe(depois)));
    if (Ganchos()) {
        Ganchos()->Linhas_Recarregou(m_def.nome);
        if (mudou)
            Ganchos()->Linhas_LinhaMudou(m_def.nome, agora);
    }
    return mudou;
}

// ---------------------------------------------------------------- rows given by code

void BlocoLinhas::DefineColunas(std::vector<ColunaLinhas> colunas)
{
    m_recarregando = true;
    // m_def.colunas and the model's columns are indexed with the same numbers, so both get the
    // same list before widths and hidden state are applied.
    m_def.colunas = colunas;
    m_modelo->DefineColunas(std::move(colunas));
    ConfiguraColunas();
    m_recarregando = false;
}

void BlocoLinhas::InsereLinha(int linha, const QVector<QVariant>& valores)
{
    m_recarregando = true;
    m_modelo->InsereLinha(linha, valores);
    m_recarregando = false;
    if (m_contagem)
        m_contagem->setText(m_def.rotuloContagem.arg(m_modelo->LinhasLidas()));
}

void BlocoLinhas::RemoveLinha(int linha)
{
    m_recarregando = true;
    m_modelo->RemoveLinha(linha);
    m_recarregando = false;
    if (m_contagem)
        m_contagem->setText(m_def.rotuloContagem.arg(m_modelo->LinhasLidas()));
}

void BlocoLinhas::LimpaLinhas()
{
    m_recarregando = true;
    m_modelo->LimpaLinhas();
    m_recarregando = false;
    if (m_contagem)
        m_contagem->setText(m_def.rotuloContagem.arg(0));
}

void BlocoLinhas::PoeNaLinhaPeloCodigo(int linha)
{
    m_recarregando = true;
    if (linha < 0) {
        // Clears the selection and the current cell together, so LinhaAtual gives -1 afterwards.
        m_grade->selectionModel()->clear();
    } else {
        PoeNaLinha(linha);
        m_grade->selectionModel()->select(m_grade->currentIndex(),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_recarregando = false;
}

void BlocoLinhas::OcultaColuna(const QString& alias, bool oculta)
{
    const int i = m_modelo->Indice(alias);
    if (i < 0)
        return;
    // The definition's spelling of the alias is stored, because ConfiguraColunas looks the sets up
    // with it. An alias sits in at most one of the two sets, and the choice still holds when
    // ConfiguraColunas runs again.
    const QString a = m_def.colunas[size_t(i)].alias;
    m_ocultas.remove(a);
    m_mostradas.remove(a);
    (oculta ? m_ocultas : m_mostradas).insert(a);
    m_grade->setColumnHidden(i, oculta);
}

void BlocoLinhas::ConfiguraColunas()
{
    for (size_t i = 0; i < m_def.colunas.size(); ++i) {
        const ColunaLinhas& c = m_def.colunas[i];
        m_grade->setColumnHidden(int(i), (c.oculta || m_ocultas.contains(c.alias)) && !m_mostradas.contains(c.alias));
        // Widths only grow here: with largura 80, a column already 120 wide stays at 120 and one
        // at 50 becomes 80.
        if (c.largura > 0)
            m_grade->setColumnWidth(int(i), std::max(m_grade->columnWidth(int(i)), c.largura));
    }
    MostraRodape();
}

void BlocoLinhas::MostraRodape()
{
    if (!m_rodape)
        return;
    // Cleared first, or a total that the model no longer gives would stay on show.
    m_rodape->Limpa();
    for (const auto& [coluna, texto] : m_modelo->Totais())
        m_rodape->DefineTexto(m_modelo->Indice(coluna), texto);
}

// ---------------------------------------------------------------- checks

void BlocoLinhas::Avisa(const QString& texto) const
{
    // An empty text is no message, so callers may pass on a refusal that turned out empty.
    if (!texto.isEmpty() && m_ctx.dialogos)
        m_ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
}

bool BlocoLinhas::PodeAlterar()
{
    // The right on objNivel is tested first and the form is asked only when that passes; with no
    // hooks the right alone decides.
    if (!cadastro::PodeModificar(m_ctx, m_def.objNivel))
        return false;
    return !Ganchos() || Ganchos()->Linhas_PodeAlterar(m_def.nome);
}

// On failure the value is left as it came and mensagem says why; Aceita depends on both. The
// numero flag is set whatever the column's format, so it is also there for a hook on a text
// column.
bool BlocoLinhas::LeCelula(const ColunaLinhas& col, CelulaLinhas& c) const
{
    const QString t = c.texto.trimmed();
    // Read as the number boxes read it: "1.5" is no number (never 15), "1.234,5" is.
    const std::optional<double> numero = TextoDigitado::Numero(t);
    c.numero = numero.has_value();
    if (t.isEmpty()) {
        // Emptying a number or a date gives a typed null; a text column gets an empty string
        // unless vazioNulo asks for null.
        c.valor = Numerica(col.formato) || col.formato == FormatoLinha::Data || col.vazioNulo ? NuloDe(col.formato)
                                                                                              : QVariant(t);
        return true;
    }
    if (Numerica(col.formato)) {
        if (!c.numero) {
            c.mensagem = QStringLiteral("O valor digitado em %1 não é um número.")
                             .arg(col.legenda.isEmpty() ? col.alias : col.legenda);
            return false;
        }
        c.valor = *numero;
        return true;
    }
    if (col.formato == FormatoLinha::Data) {
        // "05032024" becomes "05/03/2024" and "050324" becomes "05/03/24", which is read as 2024.
        // Digits of another length are left as typed and fail as a date.
        QString d = t;
        // A date typed without separators: ddmmyyyy or ddmmyy.
        if ((d.size() == 8 || d.size() == 6) && std::all_of(d.cbegin(), d.cend(), [](QChar k) { return k.isDigit(); }))
            d = d.left(2) + QLatin1Char('/') + d.mid(2, 2) + QLatin1Char('/') + d.mid(4);
        // day first, as the date boxes read it: "02/13/2024" is no date
        const std::optional<QDate> data = TextoDigitado::Data(m_ctx, d);
        if (!data) {
            c.mensagem = QStringLiteral("A data digitada em %1 não é válida.")
                             .arg(col.legenda.isEmpty() ? col.alias : col.legenda);
            return false;
        }
        c.valor = QDateTime(*data, QTime());
        return true;
    }
    c.valor = t;
    return true;
}

QString BlocoLinhas::RecusaColuna(const ColunaLinhas& col, const QString& texto) const
{
    const QString t = texto.trimmed();
    // Letters in a number keep the column's own rule (the form's or the kit's message); a number
    // past what the column holds ("1E400") is refused with its limit, before the cell is read. A
    // date is read by the column's own rule (a date that reads fits any date column).
    if (t.isEmpty() || col.campo.isEmpty() || col.formato == FormatoLinha::Data
        || (Numerica(col.formato) && !RuntimeVB::IsNumeric(t)))
        return {};
    // Named by the heading the form gives, else by the column's display name.
    return m_db.RecusaValor(m_def.tabela, col.campo, t, col.legenda);
}

// The order counts: the column's limit, then the reading, then the form's hook, and last the
// verdict on unreadable text. The hook sees the cell even when reading failed, and a value it puts
// in c.valor rescues the cell. With avisa off the refusal is silent, which AplicaValor uses to
// avoid a message for each row.
bool BlocoLinhas::Aceita(const ColunaLinhas& col, CelulaLinhas& c, bool avisa)
{
    // A value its column cannot hold is refused with the column's limit before anything reads it.
    const QString recusa = RecusaColuna(col, c.texto);
    if (!recusa.isEmpty()) {
        if (avisa)
            Avisa(recusa);
        return false;
    }
    const bool legivel = LeCelula(col, c);
    // Put aside so that mensagem is empty when the hook runs and afterwards holds only what the
    // hook wrote.
    const QString naoLegivel = c.mensagem;
    c.mensagem.clear();
    if (Ganchos() && !Ganchos()->Linhas_AntesCelula(m_def.nome, c)) {
        if (avisa)
            Avisa(c.mensagem);
        return false;
    }
    // The form may have read the text itself (a reason, a code); otherwise what cannot be read is
    // refused.
    if (!legivel && !c.valor.isValid()) {
        if (avisa)
            Avisa(naoLegivel);
        return false;
    }
    return true;
}

// Gathers database columns with the values the grid read and asks whether the stored row still
// holds them. False means the row was changed since, and the caller must not write over it. A
// column that comes up twice is compared once, with the value added first.
bool BlocoLinhas::ComoLida(int linha, const QStringList& aliases)
{
    const QString chave = RuntimeVB::TextoDe(m_modelo->Chave(linha));
    const auto p = m_pendentes.find(chave);
    cadastro::ValoresColunas lidos;
    auto junta = [&](const QString& alias, const QString& campo) {
        if (campo.isEmpty() || std::any_of(lidos.begin(), lidos.end(), [&](const auto& l) {
                return l.first.compare(campo, Qt::CaseInsensitive) == 0;
            }))
            return;
        // What the grid read, before a staged value replaced it.
        const bool pendente = p != m_pendentes.end() && p->second.lidos.count(alias);
        lidos.emplace_back(campo, pendente ? p->second.lidos.at(alias) : m_modelo->Valor(linha, alias));
    };
    for (const QString& v : m_def.verificadas) {
        // An entry is either one name, used as both alias and column, or a pair: "Qtd=Quantidade"
        // takes the grid's value under Qtd and compares it with the column Quantidade.
        const qsizetype igual = v.indexOf(QLatin1Char('='));
        junta(igual < 0 ? v : v.left(igual), igual < 0 ? v : v.mid(igual + 1));
    }
    for (const QString& a : aliases) {
        const int i = m_modelo->Indice(a);
        junta(a, i >= 0 ? m_def.colunas[size_t(i)].campo : QString());
    }
    return cadastro::ComoLida(m_db, Gravada(m_modelo->Chave(linha)), lidos);
}

cadastro::LinhaGravada BlocoLinhas::Gravada(const QVariant& chave) const
{
    return {m_def.tabela, m_def.chave + QStringLiteral(" = ?"), {chave}};
}

void BlocoLinhas::Atualiza(const QVariant& chave, const QString& campo, const QVariant& valor)
{
    cadastro::AtualizaLinha(m_db, Gravada(chave), {{campo, valor}});
}

void BlocoLinhas::Gancho(int id)
{
    // Zero means that the definition names no script; without a script service the call does
    // nothing either.
    if (id == 0)
        return;
    if (auto* scripts = m_ctx.Servicos().Procura<ServicoScriptTela>())
        scripts->ExecutaScriptTela(*window(), id);
}

// ---------------------------------------------------------------- writing a cell

bool BlocoLinhas::GravaCelula(int linha, int coluna, const QString& texto)
{
    const ColunaLinhas& col = m_def.colunas[size_t(coluna)];
    // A row without a key has nothing to be updated by, so typing in it is refused.
    if (RuntimeVB::IsNull(m_modelo->Chave(linha)) || !PodeAlterar())
        return false;
    CelulaLinhas c{linha, col.alias, col.campo, texto, {}};
    if (!Aceita(col, c, true))
        return false;
    if (!m_def.imediato) {
        // Staged: written with the master, checked against what was read then.
        Pendente& p = m_pendentes[RuntimeVB::TextoDe(m_modelo->Chave(linha))];
        p.linha = linha;
        // Only the first edit records what was read. With 5 read, then 7 and 9 typed, lidos keeps
        // 5 and valores ends with 9, so the later comparison is still made with the value that
        // came from the database.
        if (!p.lidos.count(col.alias))
            p.lidos[col.alias] = m_modelo->Valor(linha, col.alias);
        for (const QString& v : m_def.verificadas) {
            const QString alias = v.section(QLatin1Char('='), 0, 0);
            if (!p.lidos.count(alias))
                p.lidos[alias] = m_modelo->Valor(linha, alias);
        }
        p.valores[col.alias] = c.valor;
        m_modelo->DefineValor(linha, col.alias, c.valor);
        MostraRodape();
        Q_EMIT Mudou();
        return true;
    }
    bool gravou = false;
    bool alterada = false;
    try {
        GuardaTransacao transacao(m_db);
        // The check runs inside the same transaction as the write, and a row found changed gets no
        // update.
        alterada = !ComoLida(linha, {col.alias});
        if (alterada)
            transacao.Desfaz();
        else {
            const QVariant chave = m_modelo->Chave(linha);
            // A true answer from Linhas_GravaCelula means that the form wrote the value itself,
            // and the plain update is skipped. Linhas_AposCelula follows in both cases, still
            // before the commit.
            if (!Ganchos() || !Ganchos()->Linhas_GravaCelula(m_def.nome, c, chave))
                Atualiza(chave, c.campo, c.valor);
            if (Ganchos())
                Ganchos()->Linhas_AposCelula(m_def.nome, c, chave);
            // The result stays false after an exception or a failed commit, which also holds back
            // the script and Linhas_Gravou.
            gravou = transacao.Confirma();
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), m_def.nome + QStringLiteral("_AfterColUpdate"), &m_db);
    }
    // Another workstation saved the row since the grid read it: nothing is written, and the grid
    // shows the row as it is now.
    if (alterada)
        Avisa(m_def.refusado);
    if (gravou)
        Gancho(m_def.ganchoCelula);
    // From the cell's editor the rows are read again once it has closed: the grid's cursor is
    // not moved under an open editor (it would commit its text again on another line).
    if (Editando()) {
        QAbstractItemDelegate* d = m_grade->itemDelegateForColumn(coluna);
        if (!d)
            d = m_grade->itemDelegate();
        // The connection's handle is shared with the closure so that it can disconnect itself at
        // its first call; otherwise old closures would pile up and each would reload the list
        // again at every later edit. The cell is captured by copy because this method has returned
        // by then.
        auto depois = std::make_shared<QMetaObject::Connection>();
        *depois = connect(d, &QAbstractItemDelegate::closeEditor, this, [this, depois, gravou, c] {
            disconnect(*depois);
            Recarrega(true);
            if (gravou && Ganchos())
                Ganchos()->Linhas_Gravou(m_def.nome, c);
        });
        return gravou;
    }
    Recarrega(true);
    if (gravou && Ganchos())
        Ganchos()->Linhas_Gravou(m_def.nome, c);
    return gravou;
}

// Opens no transaction of its own and throws when a row was changed elsewhere, so the caller can
// undo the master's save together with the rows. m_pendentes is left filled here; the next reload
// empties it.
void BlocoLinhas::GravaComMestre()
{
    for (auto& [chave, p] : m_pendentes) {
        if (!ComoLida(p.linha, {}))
            throw ErroSistema(cadastro::kErroAlteradaPorOutro, m_def.refusado);
        for (const auto& [alias, valor] : p.valores) {
            const int i = m_modelo->Indice(alias);
            const ColunaLinhas& col = m_def.colunas[size_t(i)];
            CelulaLinhas c{p.linha, alias, col.campo, RuntimeVB::TextoDe(valor), valor};
            // A value typed back to what was read is not written: 5 changed to 7 and back to 5
            // causes no update.
            if (!p.lidos.count(alias) || !ValoresLogIguais(p.lidos[alias], valor)) {
                const QVariant k = m_modelo->Chave(p.linha);
                if (!Ganchos() || !Ganchos()->Linhas_GravaCelula(m_def.nome, c, k))
                    Atualiza(k, col.campo, valor);
                if (Ganchos())
                    Ganchos()->Linhas_AposCelula(m_def.nome, c, k);
            }
        }
    }
}

void BlocoLinhas::DescartaPendentes()
{
    // Reading again both empties m_pendentes and puts the stored values back in the grid; with
    // nothing staged the query is spared.
    if (!m_pendentes.empty())
        Recarrega(true);
}

// ---------------------------------------------------------------- rows

bool BlocoLinhas::AdicionaLinha()
{
    QVariantMap valores;
    for (size_t i = 0; i < m_faixa.size() && i < m_def.faixa.size(); ++i) {
        const cadastro::CampoFaixa& f = m_def.faixa[i];
        if (auto* c = qobject_cast<CtrlText*>(m_faixa[i])) {
            valores.insert(f.campo, c->Codigo().isEmpty() ? QVariant() : QVariant(c->Codigo()));
            continue;
        }
        const QString t = static_cast<QLineEdit*>(m_faixa[i])->text().trimmed();
        // An empty box becomes an invalid variant, which the insert leaves out unless a hook fills
        // it. Calculated boxes are sent along like the others.
        QVariant v = t.isEmpty() ? QVariant() : QVariant(t);
        // A number box's text is read as its kind reads it; one it cannot read is refused.
        const bool numero = f.tag == QLatin1String("N") || f.tag.startsWith(QLatin1Char('V'));
        if (numero && !t.isEmpty()) {
            const std::optional<double> n = TextoDigitado::Numero(t);
            if (!n) {
                Avisa(QStringLiteral("O valor digitado em %1 não é um número.").arg(f.legenda));
                m_faixa[i]->setFocus();
                return false;
            }
            v = *n;
        }
        valores.insert(f.campo, v);
    }
    // A failed insert returns before the boxes are cleared, so what was typed can be corrected.
    if (!AdicionaLinha(valores))
        return false;
    // The focus leaves the boxes first, so no number box is checked empty.
    m_grade->setFocus();
    for (QWidget* w : m_faixa)
        if (auto* c = qobject_cast<CtrlText*>(w))
            c->Clear();
        else
            static_cast<QLineEdit*>(w)->clear();
    if (!m_faixa.empty())
        m_faixa.front()->setFocus();
    return true;
}

bool BlocoLinhas::AdicionaLinha(QVariantMap valores)
{
    // A row needs a master with a key other than zero; an absent, null or zero key ends the call
    // without a message.
    if (!m_mestre.isValid() || RuntimeVB::IsNull(m_mestre) || RetornaNumero(m_mestre) == 0 || !PodeAlterar())
        return false;
    // Every value against its column, named by its box, else by its heading, else by the column's
    // display name.
    for (auto i = valores.cbegin(); i != valores.cend(); ++i) {
        if (!i.value().isValid() || RuntimeVB::IsNull(i.value()))
            continue;
        QString legenda;
        for (const cadastro::CampoFaixa& f : m_def.faixa)
            if (f.campo.compare(i.key(), Qt::CaseInsensitive) == 0)
                legenda = f.legenda;
        if (legenda.isEmpty())
            for (const ColunaLinhas& c : m_def.colunas)
                if (c.campo.compare(i.key(), Qt::CaseInsensitive) == 0)
                    legenda = c.legenda;
        const QString recusa = m_db.RecusaValor(m_def.tabela, i.key(), i.value(), legenda);
        if (!recusa.isEmpty()) {
            Avisa(recusa);
            return false;
        }
    }
    QVariant chave;
    QString recusa;
    try {
        GuardaTransacao transacao(m_db);
        // The master's key goes in before the hook is called, so the form receives it with the
        // other values.
        if (!m_def.colunaMestre.isEmpty())
            valores.insert(m_def.colunaMestre, m_mestre);
        if (Ganchos())
            recusa = Ganchos()->Linhas_AntesLinha(m_def.nome, valores);
        if (!recusa.isEmpty()) {
            transacao.Desfaz();
        } else {
            cadastro::ValoresColunas v;
            // An invalid value is left out of the insert, while a typed null counts as valid and
            // is passed on as a null.
            for (auto i = valores.cbegin(); i != valores.cend(); ++i)
                if (i.value().isValid()) // otherwise the column's default applies
                    v.emplace_back(i.key(), i.value());
            chave = cadastro::InsereLinha(m_db, m_def.tabela, v, m_def.chave);
            if (Ganchos())
                Ganchos()->Linhas_AposLinha(m_def.nome, chave);
            if (!transacao.Confirma())
                chave = QVariant();
        }
    } catch (...) {
        chave = QVariant();
        TrataErro(m_ctx, std::current_exception(), m_def.nome + QStringLiteral("_AddItem"), &m_db);
    }
    // Shown after the guard's scope has ended, so the transaction is not kept open while the
    // message waits for the user.
    if (!recusa.isEmpty()) {
        Avisa(recusa);
        return false;
    }
    if (!chave.isValid())
        return false;
    Gancho(m_def.ganchoLinha);
    RecarregaNa(chave);
    return true;
}

void BlocoLinhas::ExcluiSelecionadas()
{
    if (m_def.semExclusao || !RetornaNumero(m_mestre) || !PodeAlterar())
        return;
    // Only rows selected in full count; a few cells selected in a row do not put it up for
    // deletion.
    const QModelIndexList linhas = m_grade->selectionModel()->selectedRows();
    if (linhas.isEmpty()) {
        if (!m_def.semSelecao.isEmpty() && m_ctx.dialogos)
            m_ctx.dialogos->Mensagem(m_def.semSelecao, Dialogos::Icone::Exclamacao, m_ctx.TituloPrograma);
        return;
    }
    // When a question is defined, anything but a Yes ends here, and so does the lack of a dialog
    // service: nothing is deleted unasked.
    if (!m_def.perguntaExclusao.isEmpty()
        && (!m_ctx.dialogos
            || m_ctx.dialogos->MsgBox(m_def.perguntaExclusao, Dialogos::Botoes::SimNao, Dialogos::Icone::Pergunta,
                                      m_ctx.TituloPrograma, Dialogos::Resposta::Nao)
                != Dialogos::Resposta::Sim))
        return;
    // The keys are collected before anything is deleted, because row numbers lose their meaning at
    // the reload; primeira keeps the topmost row for the cursor.
    QVariantList chaves;
    int primeira = m_modelo->rowCount();
    for (const QModelIndex& i : linhas) {
        chaves << m_modelo->Chave(i.row());
        primeira = std::min(primeira, i.row());
    }
    // This hook can stop the deletion before a transaction exists. Linhas_AntesExclusao refuses
    // later, with a text and from inside the transaction, which is then undone.
    if (Ganchos() && !Ganchos()->Linhas_PodeExcluir(m_def.nome, chaves))
        return;
    QString recusa;
    bool excluiu = false;
    try {
        // The rows and what follows from their delete are one unit.
        GuardaTransacao transacao(m_db);
        if (Ganchos())
            recusa = Ganchos()->Linhas_AntesExclusao(m_def.nome, chaves);
        if (!recusa.isEmpty())
            transacao.Desfaz();
        else {
            for (const QVariant& chave : chaves)
                cadastro::ExcluiLinha(m_db, Gravada(chave));
            if (Ganchos())
                Ganchos()->Linhas_AposExclusao(m_def.nome);
            excluiu = transacao.Confirma();
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), m_def.nome + QStringLiteral("_KeyDown"), &m_db);
    }
    Avisa(recusa);
    if (excluiu)
        Gancho(m_def.ganchoExclusao);
    m_grade->clearSelection();
    // This puts the cursor on the first row and the lines below move it. With indexes 6 and 7 of
    // eight rows deleted, six remain and min(6, 5) puts it on index 5.
    Recarrega(false);
    // The cursor stays where the first row deleted was.
    if (excluiu && m_modelo->rowCount() > 0)
        m_grade->setCurrentIndex(m_modelo->index(std::min(primeira, m_modelo->rowCount() - 1),
                                                 std::max(0, m_grade->currentIndex().column())));
}

// ---------------------------------------------------------------- one value on many rows

QList<int> BlocoLinhas::LinhasEscolhidas() const
{
    // Whole rows win over loose cells. A lone selected cell that is also the current one is just
    // the cursor and gives an empty list, which InformaValor takes as all rows. The set drops rows
    // met through several cells, and the sort gives them in grid order.
    QSet<int> linhas;
    const QItemSelectionModel* s = m_grade->selectionModel();
    for (const QModelIndex& i : s->selectedRows())
        linhas.insert(i.row());
    const QModelIndexList celulas = s->selectedIndexes();
    if (linhas.isEmpty() && (celulas.size() > 1 || (celulas.size() == 1 && celulas[0] != m_grade->currentIndex())))
        for (const QModelIndex& i : celulas)
            linhas.insert(i.row());
    QList<int> r(linhas.cbegin(), linhas.cend());
    std::sort(r.begin(), r.end());
    return r;
}

void BlocoLinhas::TeclaF7()
{
    const int coluna = m_opcoes ? m_opcoes->GetColSel() : m_grade->currentIndex().column();
    if (coluna < 0 || coluna >= m_modelo->columnCount())
        return;
    // A selection of cells must lie in that one column (whole rows chosen at the left aside).
    QSet<int> inteiras;
    for (const QModelIndex& i : m_grade->selectionModel()->selectedRows())
        inteiras.insert(i.row());
    // One selected cell in another column ends the command, so the value is not applied to a
    // column other than the one the selection shows.
    for (const QModelIndex& i : m_grade->selectionModel()->selectedIndexes())
        if (!inteiras.contains(i.row()) && i.column() != coluna)
            return;
    if (!RetornaNumero(m_mestre) || !PodeAlterar())
        return;
    const ColunaLinhas& col = m_def.colunas[size_t(coluna)];
    if (col.oculta || col.campo.isEmpty() || !col.aplicaValor)
        return;
    InformaValor(coluna);
    Recarrega(true);
}

void BlocoLinhas::InformaValor(int coluna)
{
    const ColunaLinhas& col = m_def.colunas[size_t(coluna)];
    QList<int> linhas = LinhasEscolhidas();
    // LinhasLidas is used instead of rowCount, so rows read but not yet handed to the view are
    // included.
    if (linhas.isEmpty())
        for (int l = 0; l < m_modelo->LinhasLidas(); ++l)
            linhas << l;
    QString valor;
    bool padrao = true;
    // The hook may end the run, or give the value itself and clear padrao, which skips the
    // question.
    if (Ganchos() && !Ganchos()->Linhas_PedeValor(m_def.nome, col.alias, linhas, valor, padrao))
        return;
    if (padrao) {
        const std::optional<QString> r = m_ctx.dialogos
            ? m_ctx.dialogos->InputBox(QStringLiteral("Informe o valor que deseja aplicar no campo ")
                                           + m_modelo->headerData(coluna, Qt::Horizontal).toString(),
                                       m_def.tituloValor, QString())
            : std::nullopt;
        // Cancel and an empty answer both end here, so this question cannot be used to blank a
        // column.
        if (!r || r->isEmpty())
            return;
        valor = *r;
    }
    // A value the column cannot hold stops the run with its limit, before any row.
    const QString recusa = RecusaColuna(col, valor);
    if (!recusa.isEmpty()) {
        Avisa(recusa);
        return;
    }
    AplicaValor(coluna, valor, linhas);
}

bool BlocoLinhas::AplicaValor(int coluna, const QString& valor, const QList<int>& linhas)
{
    const ColunaLinhas& col = m_def.colunas[size_t(coluna)];
    try {
        // The whole run is one transaction. These writes go straight to the database, also where
        // imediato is off and typed cells are staged.
        GuardaTransacao transacao(m_db);
        for (int l : linhas) {
            if (!m_modelo->Editavel(l, coluna) || RuntimeVB::IsNull(m_modelo->Chave(l)))
                continue;
            // True means that the form dealt with this row; neither the checks nor the update
            // below are made for it.
            if (Ganchos() && Ganchos()->Linhas_AplicaValor(m_def.nome, l, col.alias, valor))
                continue;
            // A row that fails the column's checks is skipped, silently.
            CelulaLinhas c{l, col.alias, col.campo, valor, {}};
            // A row changed elsewhere since it was read is skipped as well and the run goes on,
            // whereas GravaCelula tells the user about it.
            if (!Aceita(col, c, false) || !ComoLida(l, {col.alias}))
                continue;
            const QVariant chave = m_modelo->Chave(l);
            if (!Ganchos() || !Ganchos()->Linhas_GravaCelula(m_def.nome, c, chave))
                Atualiza(chave, c.campo, c.valor);
            if (Ganchos())
                Ganchos()->Linhas_AposCelula(m_def.nome, c, chave);
        }
        if (Ganchos())
            Ganchos()->Linhas_AposAplicar(m_def.nome, col.alias);
        if (!transacao.Confirma())
            return false;
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("InformaValor"), &m_db);
        return false;
    }
    // The script runs once for the whole run, not for each row, and only after the commit.
    Gancho(m_def.ganchoCelula);
    return true;
}

// ---------------------------------------------------------------- keys

bool BlocoLinhas::eventFilter(QObject* objeto, QEvent* evento)
{
    // While a cell editor is open the keys belong to the text being typed: Delete must erase a
    // character there, not rows.
    if (objeto == m_grade && evento->type() == QEvent::KeyPress && !Editando()) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Delete && !m_def.semExclusao) {
            ExcluiSelecionadas();
            return true;
        }
        if (tecla->key() == Qt::Key_F7) {
            TeclaF7();
            return true;
        }
        if (tecla->key() == Qt::Key_Insert) {
            if (m_def.editor == cadastro::EditorLinhas::Faixa && !m_faixa.empty()) {
                m_faixa.front()->setFocus();
                return true;
            }
            // The form's dialog, or the first box of a strip of its own.
            if ((m_def.editor == cadastro::EditorLinhas::Dialogo || m_def.editor == cadastro::EditorLinhas::Faixa)
                && Ganchos()) {
                // The index -1 asks the form for a new row; the Enter and F2 branch below passes
                // the index of an existing one.
                Ganchos()->Linhas_EditaLinha(m_def.nome, -1);
                return true;
            }
        }
        if (m_def.editor == cadastro::EditorLinhas::Dialogo && Ganchos()
            && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter || tecla->key() == Qt::Key_F2)
            && m_grade->currentIndex().isValid()) {
            Ganchos()->Linhas_EditaLinha(m_def.nome, m_grade->currentIndex().row());
            // Consumed here, or the grid would go on to handle F2 itself, which is one of its edit
            // triggers.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
