/*
 * Gives a table view a menu button for export, selection style, sorting, column layout and a
 * one-record view, and keeps the user's choices under a key made of form, grid and an optional
 * name. Inicializa ties the button to a grid; AtualizaVinculo then brings back the sort, column
 * order and widths, and runs again when the model is reset. Header signals carry the user's own
 * changes to the settings, partly through work put off to the event loop. The m_proprio flag marks
 * changes made by the code itself, so they are not taken for the user's. A smaller class at the
 * end offers header sorting and cell copying without storing anything.
 */
#include "formkit/grade/GridOptions.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModeloRecordset.h"
#include "core/telas/ModuloForm.h"
#include "formkit/grade/ExportacaoGridPadrao.h"
#include "formkit/grade/FrmGridOptionsSQL.h"
#include "formkit/grade/ModeloPaginado.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

namespace {

// Gives the name a column is sorted by and, through tipo, its field type. An empty name means the
// column has no field behind it. For other models the header caption stands in for the name and
// the type stays 0.
QString NomeCampoColuna(QAbstractItemModel* m, int coluna, int* tipo)
{
    *tipo = 0;
    if (auto* p = qobject_cast<ModeloPaginado*>(m)) {
        if (coluna < 0 || coluna >= p->Campos().size())
            return QString();
        *tipo = p->Campos().at(coluna).Type;
        return p->Campos().at(coluna).Name;
    }
    if (auto* r = qobject_cast<ModeloRecordset*>(m)) {
        // The column is translated to a field first, since the two need not have the same number
        // in this model.
        const int campo = r->CampoDaColuna(coluna);
        if (!r->Dados() || campo < 0 || campo >= r->Dados()->FieldCount())
            return QString();
        *tipo = r->Dados()->Field(campo).Type;
        return r->Dados()->Field(campo).Name;
    }
    return m ? m->headerData(coluna, Qt::Horizontal).toString() : QString();
}

// False means either that a known model could not sort or that the model is of another kind; the
// caller tells the two apart.
bool AplicaOrdem(QAbstractItemModel* m, const QString& campo, bool ascendente)
{
    // The paged model's flag asks for descending order, hence the negation.
    if (auto* p = qobject_cast<ModeloPaginado*>(m))
        return p->OrdenaPorCampo(campo, !ascendente);
    if (auto* r = qobject_cast<ModeloRecordset*>(m)) {
        RecordsetPtr rs = r->Dados();
        if (!rs)
            return false;
        rs->SetSort(campo + (ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
        // The model shows rows in reading order: it gets them again in the sorted order.
        QVector<QVector<QVariant>> linhas;
        linhas.reserve(rs->RecordCount());
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            QVector<QVariant> l;
            for (int c = 0; c < rs->FieldCount(); ++c)
                l << rs->Value(c);
            linhas << l;
        }
        // The rows are copied into a new recordset because the sort changes the reading order, not
        // the positions the model shows. The copy has the same fields, so the column mapping still
        // fits.
        auto ordenado = std::make_shared<Recordset>(rs->Campos(), linhas);
        r->DefineRecordset(ordenado);
        return true;
    }
    return false;
}

} // namespace

// Sorts by one column and, on success, describes the order in texto, for example "[Nome] DESC".
// That is the form AtualizaVinculo parses when it brings the order back, so the two must change
// together.
bool OrdenaModeloGrade(QAbstractItemModel* modelo, int coluna, bool ascendente, QString* texto)
{
    if (!modelo)
        return false;
    int tipo = 0;
    const QString campo = NomeCampoColuna(modelo, coluna, &tipo);
    if (campo.isEmpty() || tipo == 201 || tipo == 203)
        return false; // long texts are not sorted
    if (!AplicaOrdem(modelo, campo, ascendente)) {
        // A refusal from the two known models is final. Other models get Qt's own sort, which
        // reports no result and so counts as done.
        if (qobject_cast<ModeloPaginado*>(modelo) || qobject_cast<ModeloRecordset*>(modelo))
            return false;
        modelo->sort(coluna, ascendente ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    if (texto)
        *texto = QStringLiteral("[%1] %2").arg(campo, ascendente ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    return true;
}

void CopiaCelulaAtual(QTableView* grade)
{
    // The clipboard is emptied first, so copying without a current cell leaves it empty instead of
    // keeping older text.
    QClipboard* c = QApplication::clipboard();
    c->clear();
    const QModelIndex i = grade ? grade->currentIndex() : QModelIndex();
    if (i.isValid())
        c->setText(i.data(Qt::DisplayRole).toString());
}

// ---------------------------------------------------------------- GridOptions

GridOptions::GridOptions(ContextoSistema& ctx, QWidget* parent) : QToolButton(parent), m_ctx(ctx)
{
    // The object names given to the menu entries are lookup keys: the setters, Inicializa and the
    // handlers below find entries by them, so an entry must exist before it is connected, and a
    // rename has to be made in each place.
    setObjectName(QStringLiteral("CmdMenu"));
    setText(QStringLiteral("▾"));
    setToolTip(QStringLiteral("Opções da grade"));
    setFixedSize(22, 22);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("mnuPrincipal"));
    Acao("mnuExcel", QStringLiteral("Exportar para o Excel"));
    QMenu* sel = m_menu->addMenu(QStringLiteral("Marcador"));
    sel->setObjectName(QStringLiteral("mnuSelecao"));
    sel->menuAction()->setObjectName(QStringLiteral("mnuSelecao"));
    auto marca = [this, sel](const char* n, const QString& t, int estilo) {
        QAction* a = sel->addAction(t);
        a->setObjectName(QString::fromLatin1(n));
        a->setCheckable(true);
        a->setData(estilo);
        // A click passes the style on, and DefineMarcador then sets the check marks of all three
        // entries, so they behave as one exclusive choice without an action group.
        connect(a, &QAction::triggered, this, [this, estilo] { DefineMarcador(estilo); });
    };
    marca("mnuSelCursor", QStringLiteral("Cursor"), 6);
    marca("mnuLinhaRealcada", QStringLiteral("Linha realçada"), 3);
    marca("mnuLinhaPontilhada", QStringLiteral("Linha pontilhada"), 7);
    Acao("MnuResetar", QStringLiteral("Resetar"));
    Acao("mnuConfigurar", QStringLiteral("Configurar"))->setVisible(false);
    Acao("MnuAjustar", QStringLiteral("Ajustar"))->setVisible(false);
    Acao("MnuAutoSize", QStringLiteral("Auto Ajuste"), true);
    Acao("MnuAutoSave", QStringLiteral("Salvar Estado"), true);
    Acao("MnuOrdena", QStringLiteral("Ordenar"), true);
    Acao("mnuForm", QStringLiteral("Formulario"), true);
    auto liga = [this](const char* n, auto f) {
        connect(m_menu->findChild<QAction*>(QString::fromLatin1(n)), &QAction::triggered, this, f);
    };
    liga("mnuExcel", [this] {
        if (m_grade && m_grade->model() && m_grade->model()->rowCount() > 0)
            ExportaGridTextoPadrao(m_ctx, FormDoControle(m_grade), m_grade, QString());
    });
    liga("MnuResetar", [this] {
        Reseta();
        AtualizaVinculo();
    });
    // The editor gets the text with @@filtro still in it, plus the filter to test with. What it
    // saves reaches a grid when Inicializa next reads the table.
    liga("mnuConfigurar", [this] {
        FrmGridOptionsSQL f(m_ctx, this);
        f.Abre(m_chave, m_consulta, m_filtro);
        f.exec();
    });
    liga("MnuAjustar", [this] {
        if (m_grade)
            AjustaColunasGrid(m_grade);
    });
    // The new state is the opposite of the member, not the action's check mark; the setter then
    // brings the mark in line. AtualizaVinculo follows so that the change shows at once.
    liga("MnuAutoSize", [this] {
        setColunasAutoSize(!m_autoSize);
        AtualizaVinculo();
    });
    liga("MnuAutoSave", [this] {
        setAutoSave(!m_autoSave);
        AtualizaVinculo();
    });
    liga("MnuOrdena", [this] {
        setOrdena(!m_ordena);
        AtualizaVinculo();
    });
    liga("mnuForm", [this](bool v) { AlternaFormulario(v); });
    connect(this, &QToolButton::clicked, this, [this] { m_menu->exec(mapToGlobal(QPoint(0, height()))); });
}

GridOptions::~GridOptions()
{
    // The record view is a child of the grid, not of this button, so it would stay on the grid if
    // it were not deleted here.
    delete m_formulario;
}

QAction* GridOptions::Acao(const char* nome, const QString& texto, bool marcavel)
{
    QAction* a = m_menu->addAction(texto);
    a->setObjectName(QString::fromLatin1(nome));
    a->setCheckable(marcavel);
    return a;
}

namespace {

// Keeps a button laid over a grid at the grid's top-right corner as the grid is resized (the
// grid's first size is not the one the form's layout gives it).
class NoCanto : public QObject {
public:
    // Being a child of the button, the filter goes away with it and never moves a deleted button.
    NoCanto(QWidget* botao, QWidget* grade) : QObject(botao), m_botao(botao) { grade->installEventFilter(this); }
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // With a grid 500 wide and a button 22 wide the left edge lands at 500 - 22 - 2 = 476. The
        // event is passed on, since the grid still needs its own resize.
        if (evento->type() == QEvent::Resize)
            if (auto* grade = qobject_cast<QWidget*>(objeto))
                m_botao->move(grade->width() - m_botao->width() - 2, 0);
        return false;
    }

private:
    QWidget* m_botao;
};

} // namespace

// Creates the button and sets up the grid in one call. The button goes beside the grid when the
// parent's own layout is a box that holds the grid directly; in any other case, a nested layout
// included, it is laid over the grid's corner.
GridOptions* GridOptions::Anexa(ContextoSistema& ctx, QTableView* grade, const QString& nome, const QString& sql)
{
    QWidget* pai = grade->parentWidget();
    auto* g = new GridOptions(ctx, pai);
    bool posto = false;
    if (pai) {
        if (auto* box = qobject_cast<QBoxLayout*>(pai->layout())) {
            const int i = box->indexOf(grade);
            if (i >= 0) {
                box->insertWidget(i + 1, g, 0, Qt::AlignTop | Qt::AlignRight);
                posto = true;
            }
        }
    }
    if (!posto) {
        // The button becomes a child of the grid so that it moves and hides with it. A change of
        // parent hides a widget, hence the show below.
        g->setParent(grade);
        g->move(grade->width() - g->width() - 2, 0);
        new NoCanto(g, grade);
        g->show();
    }
    // Order matters: Inicializa builds the key, the flags choose where the layout comes from, and
    // AtualizaVinculo applies it. With auto save still off, the last step could take the column
    // order from memory and not from the settings.
    g->Inicializa(grade, nullptr, nome, sql);
    g->setAutoSave(true);
    g->setOrdena(true);
    g->AtualizaVinculo();
    return g;
}

void GridOptions::setAutoSave(bool v)
{
    m_autoSave = v;
    m_menu->findChild<QAction*>(QStringLiteral("MnuAutoSave"))->setChecked(v);
}

// Builds the key for the settings and for the GridOptions table. Form "FrmX", grid "Grade" and
// name "A" give "FrmX_Grade_A"; without a name it ends at "FrmX_Grade". The grid has to be set
// first, and renaming a form or grid loses what was stored under the old key.
void GridOptions::setNome(const QString& n)
{
    m_nome = n;
    QWidget* form = m_grade ? FormDoControle(m_grade) : nullptr;
    m_chave = (form ? form->objectName() : QString()) + QLatin1Char('_')
        + (m_grade ? m_grade->objectName() : QString());
    if (!n.isEmpty())
        m_chave += QLatin1Char('_') + n;
}

void GridOptions::setColunasAutoSize(bool v)
{
    m_autoSize = v;
    m_menu->findChild<QAction*>(QStringLiteral("MnuAutoSize"))->setChecked(v);
}

void GridOptions::setMenuAjustar(bool v)
{
    m_menuAjustar = v;
    m_menu->findChild<QAction*>(QStringLiteral("MnuAjustar"))->setVisible(v);
}

void GridOptions::setOrdena(bool v)
{
    m_ordena = v;
    m_menu->findChild<QAction*>(QStringLiteral("MnuOrdena"))->setChecked(v);
}

// Fills the filter into a copy at each call, so setFiltro takes effect without setting the query
// again. "WHERE @@filtro" with the filter "A=1" gives "WHERE A=1", in whatever case the marker is
// written.
QString GridOptions::ConsultaSQL() const
{
    QString s = m_consulta;
    s.replace(QStringLiteral("@@filtro"), m_filtro, Qt::CaseInsensitive);
    return s;
}

void GridOptions::setConsultaSQL(const QString& sql)
{
    m_consulta = sql;
}

void GridOptions::setFiltro(const QString& f)
{
    m_filtro = f;
}

// Ties the button to a grid. The grid should already have its model, because only the model
// present now has its reset followed. Sort and column layout are not applied here; that is left to
// AtualizaVinculo.
void GridOptions::Inicializa(QTableView* grade, QObject* controle, const QString& nome, const QString& sql)
{
    if (m_grade)
        m_grade->removeEventFilter(this);
    m_grade = grade;
    m_controle = controle;
    setNome(nome);
    m_consulta = sql;
    ContextoSistema& ctx = m_ctx;
    // A stored replacement is looked for only when the screen supplied a query of its own, and a
    // blank one is ignored so that the screen's text stays in use.
    if (!sql.isEmpty() && ctx.DBPrincipal) {
        auto r = ctx.DBPrincipal->ConsultaValor(
            QStringLiteral("SELECT ConsultaSQL FROM GridOptions WHERE Aplicativo = 1 AND Nome = ? LIMIT 1"), {m_chave});
        if (r && !r.Valor().toString().trimmed().isEmpty())
            m_consulta = r.Valor().toString();
    }
    // The grid's selection behaviour at this point becomes the default marker, which Reseta
    // returns to: 6 for single cells, 3 for anything else. It must be read before CarregaMarquee
    // changes it.
    m_marcadorProjeto = grade->selectionBehavior() == QAbstractItemView::SelectItems ? 6 : 3;
    m_marcador = m_marcadorProjeto;
    // The marker menu and its stored choice apply just to grids whose property is set to 1; the
    // others keep the selection set by their form.
    const bool oferece = grade->property(kPropriedadeMarcador).toInt() == 1;
    m_menu->findChild<QMenu*>(QStringLiteral("mnuSelecao"))->menuAction()->setVisible(oferece);
    if (oferece)
        CarregaMarquee();
    m_menu->findChild<QAction*>(QStringLiteral("mnuConfigurar"))
        ->setVisible(!sql.isEmpty() && ctx.LoginFabricante
                     && ctx.NomeUsuario.compare(QLatin1String("YEM"), Qt::CaseInsensitive) == 0);
    grade->installEventFilter(this);
    grade->viewport()->installEventFilter(this);
    QHeaderView* h = grade->horizontalHeader();
    h->setSectionsClickable(true);
    h->setSectionsMovable(true);
    connect(h, &QHeaderView::sectionClicked, this, &GridOptions::CliqueCabecalho, Qt::UniqueConnection);
    connect(h, &QHeaderView::sectionMoved, this, [this] {
        if (m_proprio)
            return;
        // The save waits for the event loop. When several moves arrive together, the first run
        // saves the final order and the later ones find nothing pending.
        m_pendenteOrdem = true;
        QTimer::singleShot(0, this, &GridOptions::TrabalhoPendente);
    });
    connect(h, &QHeaderView::sectionResized, this, [this] {
        // Widths set by the code or computed from the contents are not the user's, so they are not
        // stored. A dragged width is stored at each step of the drag.
        if (m_proprio || !m_autoSave || m_autoSize || !m_grade)
            return;
        SaveWidthDBGrid(m_ctx, FormDoControle(m_grade), m_grade, false, m_nome);
    });
    if (grade->model())
        connect(grade->model(), &QAbstractItemModel::modelReset, this, &GridOptions::AtualizaVinculo,
                Qt::UniqueConnection);
}

int GridOptions::GetColSel() const
{
    if (!m_grade || !m_grade->currentIndex().isValid())
        return -1;
    return m_grade->currentIndex().column();
}

// Sorts on a header click. The direction flips with each click whatever the column, so clicking B
// after an ascending A sorts B descending.
void GridOptions::CliqueCabecalho(int coluna)
{
    if (!m_ordena || !m_grade || !m_grade->model())
        return;
    m_ascendente = !m_ascendente;
    QString texto;
    // Sorting can reset the model, and the reset calls AtualizaVinculo, which would apply the
    // previously stored order in the middle of this one.
    m_proprio = true;
    const bool ordenou = OrdenaModeloGrade(m_grade->model(), coluna, m_ascendente, &texto);
    m_proprio = false;
    if (ordenou) {
        ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, m_chave, QStringLiteral("Ordem"), texto);
        m_grade->horizontalHeader()->setSortIndicatorShown(true);
        m_grade->horizontalHeader()->setSortIndicator(coluna, m_ascendente ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    // These run even when the sort was refused. The form's layout routine comes first because it
    // may overwrite order and widths, which the next two calls bring back.
    EmiteConfiguraColunas();
    RestauraOrdemColunas();
    DimensionaColunas();
}

void GridOptions::EmiteConfiguraColunas()
{
    // The form's layout routine sets captions, widths and hidden columns: not the user's changes,
    // so nothing of it is saved over the user's layout, which DimensionaColunas brings back.
    const bool antes = m_proprio;
    m_proprio = true;
    Q_EMIT ConfiguraColunas();
    // The earlier value is put back, not false, so a caller already under the guard stays under
    // it.
    m_proprio = antes;
}

// Brings the stored sort and layout back after the model was reset or an option changed. Sort and
// column order are applied now, widths once control is back in the event loop.
void GridOptions::AtualizaVinculo()
{
    if (!m_grade || m_proprio)
        return; // a reset of our own sorting
    m_pendenteTamanho = true;
    const QString ordem = ConfiguracaoUsuario::Le(m_ctx.TituloPrograma, m_chave, QStringLiteral("Ordem")).toString();
    // "[Nome] DESC" gives the field "Nome" and the direction "DESC". Text of another form does not
    // match, and the model keeps the order it has.
    static const QRegularExpression re(QStringLiteral("^\\[(.+)\\]\\s+(ASC|DESC)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    if (const auto m = re.match(ordem); m.hasMatch() && m_grade->model()) {
        QAbstractItemModel* mod = m_grade->model();
        for (int c = 0; c < mod->columnCount(); ++c) {
            int tipo = 0;
            if (NomeCampoColuna(mod, c, &tipo).compare(m.captured(1), Qt::CaseInsensitive) == 0) {
                const bool asc = m.captured(2).toUpper() == QLatin1String("ASC");
                m_proprio = true;
                // A paged model that already orders by this field is not sorted again. The name is
                // searched with its quotes, so an order by "Nome2" is not taken for "Nome".
                const bool jaOrdenado = [&] {
                    if (auto* p = qobject_cast<ModeloPaginado*>(mod))
                        return p->Ordem().contains(QLatin1Char('"') + m.captured(1) + QLatin1Char('"'),
                                                   Qt::CaseInsensitive);
                    return false;
                }();
                if (!jaOrdenado)
                    OrdenaModeloGrade(mod, c, asc);
                m_proprio = false;
                break;
            }
        }
    }
    EmiteConfiguraColunas();
    RestauraOrdemColunas();
    QTimer::singleShot(0, this, &GridOptions::TrabalhoPendente);
}

// Puts columns in the user's order: from the settings with auto save on, otherwise from the order
// remembered in this object. With nothing remembered, or a different column count, the present
// order becomes the remembered one.
void GridOptions::RestauraOrdemColunas()
{
    if (!m_grade || !m_grade->horizontalHeader()->sectionsMovable())
        return;
    QHeaderView* h = m_grade->horizontalHeader();
    m_proprio = true;
    if (m_autoSave) {
        GetOrderDBGrid(m_ctx, m_grade, m_nome);
    } else if (m_temOrdemLembrada && m_ordemLembrada.size() == h->count()) {
        // Entry i holds the visual position of logical column i. With {2, 0, 1} and columns in
        // natural order, column 0 moves to the end, giving 1, 2, 0, and the other two are then
        // already in place.
        for (int i = 0; i < m_ordemLembrada.size(); ++i)
            h->moveSection(h->visualIndex(i), m_ordemLembrada.at(i));
    } else {
        m_ordemLembrada.clear();
        for (int i = 0; i < h->count(); ++i)
            m_ordemLembrada << h->visualIndex(i);
        m_temOrdemLembrada = true;
    }
    m_proprio = false;
}

void GridOptions::DimensionaColunas()
{
    if (!m_grade)
        return;
    // The guard keeps the resize signals from writing these widths back as the user's.
    m_proprio = true;
    // Automatic sizing takes precedence over stored widths. With both options off, the widths set
    // by the form stay.
    if (m_autoSize)
        m_grade->resizeColumnsToContents();
    else if (m_autoSave)
        GetWidthDBGrid(m_ctx, FormDoControle(m_grade), m_grade, false, m_nome);
    m_proprio = false;
}

void GridOptions::SalvaOrdem()
{
    if (!m_grade)
        return;
    // This runs from the event loop, where an exception must not escape through Qt, so the error
    // is reported here.
    try {
        if (m_autoSave) {
            SaveOrderDBGrid(m_ctx, m_grade, m_nome);
        } else {
            QHeaderView* h = m_grade->horizontalHeader();
            m_ordemLembrada.clear();
            for (int i = 0; i < h->count(); ++i)
                m_ordemLembrada << h->visualIndex(i);
            m_temOrdemLembrada = true;
        }
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("SalvaOrder"));
    }
}

// Does the work the flags ask for. Each flag is cleared before its step, so a request raised
// meanwhile is kept for a later run.
void GridOptions::TrabalhoPendente()
{
    // A nested call, as from an event loop opened by an error message, returns at once. Its flags
    // stay set, and the next paint of the grid schedules another run.
    if (m_dentro)
        return;
    m_dentro = true;
    if (m_pendenteTamanho) {
        m_pendenteTamanho = false;
        DimensionaColunas();
    }
    if (m_pendenteOrdem) {
        m_pendenteOrdem = false;
        SalvaOrdem();
    }
    m_dentro = false;
}

// Returns marker, column order and widths to the form's own and stores them over the user's, even
// with auto save off. The stored sort is removed, but the rows are not sorted anew here.
void GridOptions::Reseta()
{
    if (!m_grade)
        return;
    const QString app = m_ctx.TituloPrograma;
    ConfiguracaoUsuario::Abre(app)->remove(m_chave + QStringLiteral("/Ordem"));
    QHeaderView* h = m_grade->horizontalHeader();
    m_proprio = true;
    // Working from the left, columns 0 to i are in their final places after step i. The order 2,
    // 0, 1 becomes 0, 2, 1 and then 0, 1, 2.
    for (int i = 0; i < h->count(); ++i)
        h->moveSection(h->visualIndex(i), i);
    m_proprio = false;
    DefineMarcador(m_marcadorProjeto, true);
    SaveOrderDBGrid(m_ctx, m_grade, m_nome);
    m_ordemLembrada.clear();
    // With the memory cleared, the next RestauraOrdemColunas without auto save records the order
    // it finds.
    m_temOrdemLembrada = false;
    // The form sets its widths again before they are stored; the other way round, the user's old
    // widths would be saved as the reset ones.
    EmiteConfiguraColunas();
    SaveWidthDBGrid(m_ctx, FormDoControle(m_grade), m_grade, true, m_nome);
}

// Applies a marker style: 6 selects single cells, the others whole rows, and 7 adds the dotted
// border. With grava false nothing is stored, which is how a loaded choice is applied.
void GridOptions::DefineMarcador(int estilo, bool grava)
{
    if (!m_grade)
        return;
    try {
        m_marcador = estilo;
        m_grade->setSelectionBehavior(estilo == 6 ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
        // The sheet is replaced whole, so any style sheet the form set on this grid itself is
        // lost, also when the style needs none.
        m_grade->setStyleSheet(estilo == 7
                                   ? QStringLiteral("QTableView::item:selected { border: 1px dotted palette(text); "
                                                    "background: palette(base); color: palette(text); }")
                                   : QString());
        for (QAction* a : m_menu->findChild<QMenu*>(QStringLiteral("mnuSelecao"))->actions())
            a->setChecked(a->data().toInt() == estilo);
        if (grava)
            ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, m_chave, QStringLiteral("Marcador"),
                                       QString::number(estilo));
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("SalvaMarquee"));
    }
}

void GridOptions::CarregaMarquee()
{
    try {
        const int e = ConfiguracaoUsuario::Le(m_ctx.TituloPrograma, m_chave, QStringLiteral("Marcador"),
                                              m_marcadorProjeto)
                          .toInt();
        DefineMarcador(e, false);
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("CarregaMarquee"));
    }
}

// The form view: the current row as captions and values, one field a line, in the grid's place.
void GridOptions::AlternaFormulario(bool ligado)
{
    if (!m_grade)
        return;
    if (!ligado) {
        delete m_formulario;
        m_formulario = nullptr;
        return;
    }
    // As a child of the grid the table lies over it and leaves the grid's model and current row
    // untouched.
    auto* t = new QTableWidget(m_grade);
    t->setObjectName(QStringLiteral("GradeFormulario"));
    t->setColumnCount(2);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_formulario = t;
    auto preenche = [this, t] {
        QAbstractItemModel* m = m_grade->model();
        // Without a current cell the first row is shown. In an empty model the index is invalid
        // and the values come out blank beside their captions.
        const int linha = m_grade->currentIndex().isValid() ? m_grade->currentIndex().row() : 0;
        t->setRowCount(m ? m->columnCount() : 0);
        for (int c = 0; m && c < m->columnCount(); ++c) {
            t->setItem(c, 0, new QTableWidgetItem(m->headerData(c, Qt::Horizontal).toString()));
            t->setItem(c, 1, new QTableWidgetItem(m->index(linha, c).data().toString()));
        }
        t->setGeometry(m_grade->rect());
    };
    preenche();
    t->show();
    // The table is the receiver, so deleting it ends the connection. The selection model is the
    // one in place when the view is opened.
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, t, preenche);
}

// Handles the shortcuts of the grid and its viewport. Returning true consumes the event, so the
// grid does not also act on the key or click.
bool GridOptions::eventFilter(QObject* obj, QEvent* ev)
{
    if (m_grade && obj == m_grade && ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        if (k->key() == Qt::Key_C && k->modifiers() == Qt::ControlModifier) {
            CopiaCelulaAtual(m_grade);
            return true;
        }
        if (k->key() == Qt::Key_R && k->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
            Reseta();
            return true;
        }
    } else if (m_grade && obj == m_grade->viewport() && ev->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(ev);
        // This opens the menu at the pointer, without needing the button.
        if (m->button() == Qt::RightButton && (m->modifiers() & Qt::ControlModifier)) {
            m_menu->exec(m->globalPosition().toPoint());
            return true;
        }
    } else if (m_grade && obj == m_grade->viewport() && ev->type() == QEvent::Paint
               && (m_pendenteTamanho || m_pendenteOrdem)) {
        // Layout is not changed during painting, as that would ask for another paint from inside
        // this one; the timer runs it afterwards.
        QTimer::singleShot(0, this, &GridOptions::TrabalhoPendente);
    }
    return QToolButton::eventFilter(obj, ev);
}

// ---------------------------------------------------------------- ClsOrdenaTDBGrid

ClsOrdenaTDBGrid::ClsOrdenaTDBGrid(QObject* parent) : QObject(parent)
{}

// The unique connection keeps a second call with the same grid from sorting twice per click.
void ClsOrdenaTDBGrid::Inicializa(QTableView* grade, QObject*)
{
    m_grade = grade;
    grade->horizontalHeader()->setSectionsClickable(true);
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, &ClsOrdenaTDBGrid::CliqueCabecalho,
            Qt::UniqueConnection);
    grade->installEventFilter(this);
}

void ClsOrdenaTDBGrid::CliqueCabecalho(int coluna)
{
    if (!m_grade || !m_grade->model())
        return;
    m_ascendente = !m_ascendente;
    OrdenaModeloGrade(m_grade->model(), coluna, m_ascendente);
    // The signal follows every handled click, including one where the column could not be sorted,
    // so a receiver must not take it as proof of a new order.
    Q_EMIT AposReordenar();
}

bool ClsOrdenaTDBGrid::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == m_grade && ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        if (k->key() == Qt::Key_C && k->modifiers() == Qt::ControlModifier) {
            CopiaCelulaAtual(m_grade);
            return true;
        }
    }
    return QObject::eventFilter(obj, ev);
}
