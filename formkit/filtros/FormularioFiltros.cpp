/*
 * Turns a table of filter rows, frames and commands into a working screen. Carrega builds the
 * controls, opens the lookups, restores the remembered values and then runs Form_Load, so the
 * accessors find nothing before it. Controls are kept under their normalised object names, and
 * reading, writing, showing and remembering a value go through that lookup. Condicao and Formula
 * walk the same rows to make an SQL condition with bound values and a report selection formula.
 * User changes arrive in Filtro_Change and command clicks in Comando_Click; closing runs
 * Form_Unload and then stores the values.
 */
#include "formkit/filtros/FormularioFiltros.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/telas/ModuloForm.h"
#include "formkit/EntradaTipada.h"
#include "formkit/ExportacaoGrid.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/Definicao.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"
#include "formkit/script/ServicosFuncoes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using filtros::Construtor;
using Tipo = filtros::Controle;
using cadastro::NomeObjeto;
using filtros::Filtro;

namespace {

// A text as a string literal of the formula language: the quote doubled inside, so nothing typed
// ends the literal.
QString LiteralFormula(const QString& t)
{
    return QLatin1Char('"') + QString(t).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString DataFormula(const QDate& d)
{
    // 5 March 2024 becomes date(2024,03,05).
    return QStringLiteral("date(") + d.toString(QStringLiteral("yyyy,MM,dd")) + QLatin1Char(')');
}

// The server's LIKE takes "\" as its escape: a typed one is meant as itself.
QString PadraoLike(const DBFunc& db, QString texto)
{
    // For the other database kinds a typed a\b is sent as a\\b, which LIKE reads as one backslash.
    // "%" and "_" are left alone here, so a pattern keeps its wildcards.
    if (db.TipoBanco != kBancoArquivo)
        texto.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return texto;
}

} // namespace

filtros::Filtro filtros::FiltroEmpresa(const QString& objetoMenu, const QString& tabela, const QString& campo)
{
    Filtro f;
    f.nome = QStringLiteral("CtrlEmp");
    f.legenda = QStringLiteral("Empresa:");
    f.controle = Tipo::Lookup;
    f.construtor = Construtor::Lookup;
    // The three names are captured by value because the function runs later, when Carrega opens
    // the lookups. The row leaves coluna and campo empty: the Lookup builder takes its column from
    // the control, and both condition builders exempt it from their empty-name test.
    f.abre = [objetoMenu, tabela, campo](FormularioFiltros&, CtrlText& c) {
        ModuloCtrlText::AbreFiltroEmpresa(c, objetoMenu, tabela, campo);
    };
    return f;
}

FormularioFiltros::FormularioFiltros(ContextoSistema& ctx, const filtros::Definicao& definicao, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_def(definicao)
{
    // No control exists yet after construction. Carrega has to be called before anything that
    // reads a filter, adds to the footer or sets the body.
    setObjectName(m_def.nome);
    setWindowTitle(m_def.titulo);
}

FormularioFiltros::~FormularioFiltros()
{
    // A box losing the focus while the window goes would call the handlers of a screen that is no
    // more.
    for (QWidget* w : std::as_const(m_controles))
        QObject::disconnect(w, nullptr, this, nullptr);
}

// ---------------------------------------------------------------- building

QWidget* FormularioFiltros::CriaControle(const Filtro& f, QWidget* dono)
{
    const QString nome = NomeObjeto(f.nome);
    QWidget* w = nullptr;
    switch (f.controle) {
    case Tipo::Caixa: {
        auto* t = new QLineEdit(dono);
        t->setObjectName(nome);
        // A row with its own valida also gets the mark of a screen-checked box, so that the kind's
        // check and this one do not both act. The format to check travels in the ValidaFiltro
        // property, which eventFilter reads when the focus leaves.
        if (f.confereNoForm || !f.valida.isEmpty())
            t->setProperty(ModuloTextBox::kConfereNoForm, true);
        if (!f.valida.isEmpty())
            t->setProperty("ValidaFiltro", f.valida);
        if (!f.tipo.isEmpty())
            EntradaTipada::Aplica(m_ctx, t, f.tipo);
        t->installEventFilter(this);
        // editingFinished comes on Enter and on losing the focus, so Filtro_Change can run for a
        // box as a whole and not per keystroke. The normalised name is captured, and that is the
        // form handlers must compare with.
        connect(t, &QLineEdit::editingFinished, this, [this, nome] { Filtro_Change(nome); });
        // Enter moves on, as Tab does, where the screen has its hidden Tab button.
        if (!m_def.tab.isEmpty())
            connect(t, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        w = t;
        break;
    }
    case Tipo::Lookup: {
        auto* c = new CtrlText(m_ctx, dono, nome);
        c->setObjectName(nome);
        connect(c, &CtrlText::CodigoMudou, this, [this, nome] { Filtro_Change(nome); });
        w = c;
        break;
    }
    case Tipo::Combo: {
        auto* c = new QComboBox(dono);
        c->setObjectName(nome);
        c->addItems(f.itens);
        // The starting index is set before the signal is connected, so building the screen does
        // not call Filtro_Change. A combo without items has no selection.
        c->setCurrentIndex(f.itens.isEmpty() ? -1 : f.padraoIndice);
        connect(c, &QComboBox::currentIndexChanged, this, [this, nome] { Filtro_Change(nome); });
        w = c;
        break;
    }
    case Tipo::Marca: {
        auto* c = new QCheckBox(f.legenda, dono);
        c->setObjectName(nome);
        // toggled also fires when code changes the box, so DefineValor on a check box reaches
        // Filtro_Change if the state really changes.
        connect(c, &QCheckBox::toggled, this, [this, nome] { Filtro_Change(nome); });
        w = c;
        break;
    }
    case Tipo::Opcao: {
        auto* o = new QRadioButton(f.legenda, dono);
        o->setObjectName(nome);
        // clicked, unlike toggled, is not emitted by setChecked. Choosing an option from code
        // therefore stays silent, and the option that loses its mark does not report either.
        connect(o, &QRadioButton::clicked, this, [this, nome] { Filtro_Change(nome); });
        w = o;
        break;
    }
    case Tipo::Rotulo: {
        auto* l = new QLabel(dono);
        l->setObjectName(nome);
        l->setFrameShape(QFrame::StyledPanel);
        w = l;
        break;
    }
    }
    if (f.largura > 0)
        w->setMinimumWidth(PixelsDeTwips(f.largura));
    if (!f.dica.isEmpty())
        w->setToolTip(f.dica);
    // The name is the key, so it must be unique among the rows: a second row of the same name
    // would take the first one's place in all lookups.
    m_controles.insert(nome, w);
    return w;
}

void FormularioFiltros::Monta()
{
    auto* tudo = new QVBoxLayout(this);
    // The rows in their order: those of no frame in grids of label and control, a frame where its
    // first row stands (beside the frame before it when the table says so); the rows below the
    // result area in a grid of their own.
    QHash<QString, QGridLayout*> gradesMoldura;
    // Each frame keeps its own row and column position. Rows of one frame may thus be scattered
    // through the table and still continue where that frame's grid stopped. A row of -1 means
    // nothing has been placed yet.
    QHash<QString, int> linhasMoldura;
    QHash<QString, int> colunasMoldura;
    QGridLayout* solta = nullptr;
    int linhaSolta = -1, colunaSolta = 0;
    QHBoxLayout* ultimaFaixa = nullptr;
    auto* abaixo = new QGridLayout;
    int linhaAbaixo = -1, colunaAbaixo = 0;
    QHash<QString, QButtonGroup*> grupos;

    // Places one filter and moves the grid position on. A captioned row uses column 0 for the
    // label and 1 for the control; a captioned row marked mesmaLinha after it takes 2 and 3 of the
    // same line. The first row of a grid opens a line even when marked mesmaLinha, since there is
    // no line to join. linha and coluna are references, so the caller's position advances.
    const auto poe = [&](QGridLayout* g, int& linha, int& coluna, const Filtro& f, QWidget* dono) {
        if (!f.mesmaLinha || linha < 0) {
            ++linha;
            coluna = 0;
        }
        QWidget* w = CriaControle(f, dono);
        const bool legendaPropria = f.controle == Tipo::Marca || f.controle == Tipo::Opcao;
        if (!legendaPropria && !f.legenda.isEmpty()) {
            auto* r = new QLabel(f.legenda, dono);
            if (!f.rotulo.isEmpty())
                r->setObjectName(NomeObjeto(f.rotulo));
            r->setBuddy(w);
            m_rotulos.insert(w->objectName(), r);
            g->addWidget(r, linha, coluna++);
        } else if (!f.mesmaLinha && !legendaPropria) {
            // A control without caption that opens a line leaves the label column free and so
            // lines up under the other controls. Check boxes and options carry their own caption
            // and start in that column instead.
            ++coluna;
        }
        // A number, date or time box is as wide as its kind needs, a box given a width that wide;
        // the other text boxes and the lookups take the room.
        const bool doTipo = f.controle == Tipo::Caixa
            && ((!f.tipo.isEmpty() && f.tipo != QLatin1String("T")) || f.largura > 0);
        if (doTipo) {
            w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            g->addWidget(w, linha, coluna++, Qt::AlignLeft);
        } else {
            g->addWidget(w, linha, coluna++);
        }
        // coluna has already moved past the control, so the stretch goes to the column before it.
        if (f.controle == Tipo::Lookup || (f.controle == Tipo::Caixa && !doTipo))
            g->setColumnStretch(coluna - 1, 1);
        if (f.controle == Tipo::Opcao && !f.grupo.isEmpty()) {
            // A reference into the hash: the button group created for the first option is stored
            // at once and found by the following ones. Groups go by name alone, so options in
            // different frames can exclude each other.
            auto*& grupo = grupos[f.grupo];
            if (!grupo) {
                // The group's first option is chosen until something else is.
                grupo = new QButtonGroup(this);
                static_cast<QRadioButton*>(w)->setChecked(true);
            }
            grupo->addButton(static_cast<QRadioButton*>(w));
        }
    };

    for (const Filtro& f : m_def.filtros) {
        if (f.abaixo) {
            poe(abaixo, linhaAbaixo, colunaAbaixo, f, this);
            continue;
        }
        if (f.moldura.isEmpty()) {
            // Loose rows that follow a frame start a new grid below it, which keeps the order of
            // the table on the screen. Clearing ultimaFaixa stops a later frame from being put
            // beside one that stands above these rows.
            if (!solta) {
                solta = new QGridLayout;
                tudo->addLayout(solta);
                linhaSolta = -1;
                ultimaFaixa = nullptr;
            }
            poe(solta, linhaSolta, colunaSolta, f, this);
            continue;
        }
        // Any framed row ends the current loose grid, even when its frame was created earlier.
        solta = nullptr;
        QGroupBox* moldura = m_molduras.value(f.moldura);
        if (!moldura) {
            // A frame that a filter names but the frame table lacks is still created, with no
            // caption and on a strip of its own.
            const auto m = std::find_if(m_def.molduras.cbegin(), m_def.molduras.cend(),
                                        [&](const filtros::Moldura& x) { return x.nome == f.moldura; });
            moldura = new QGroupBox(m != m_def.molduras.cend() ? m->legenda : QString(), this);
            moldura->setObjectName(NomeObjeto(f.moldura));
            m_molduras.insert(f.moldura, moldura);
            gradesMoldura.insert(f.moldura, new QGridLayout(moldura));
            linhasMoldura.insert(f.moldura, -1);
            if (m != m_def.molduras.cend() && m->aoLado && ultimaFaixa) {
                ultimaFaixa->addWidget(moldura);
            } else {
                // A new strip is begun unless the frame asks to stand beside the previous one and
                // there is a strip to join. An aoLado frame that comes first, or right after loose
                // rows, therefore starts its own.
                ultimaFaixa = new QHBoxLayout;
                ultimaFaixa->addWidget(moldura);
                tudo->addLayout(ultimaFaixa);
            }
        }
        poe(gradesMoldura.value(f.moldura), linhasMoldura[f.moldura], colunasMoldura[f.moldura], f, moldura);
    }

    // A grid of narrow boxes only keeps them beside their labels: the spare room goes after them.
    const auto sobraNoFim = [](QGridLayout* g) {
        bool estica = false;
        // The spare room is given to a column one past the last, which holds nothing. This is done
        // only when no column stretches already, or the empty column would share the room with the
        // wide boxes.
        for (int c = 0; c < g->columnCount(); ++c)
            estica = estica || g->columnStretch(c) > 0;
        if (!estica)
            g->setColumnStretch(g->columnCount(), 1);
    };
    // The search finds the grids already attached to the window or to a frame. The grid of the
    // lower rows is not attached yet and has to be treated on its own afterwards.
    for (QGridLayout* g : findChildren<QGridLayout*>())
        sobraNoFim(g);
    sobraNoFim(abaixo);

    // Created even when no grid is declared, because a screen may put its own widget there with
    // DefineCorpo. Its stretch of 1 gives it the spare height of the window.
    m_layoutCorpo = new QVBoxLayout;
    tudo->addLayout(m_layoutCorpo, 1);
    if (m_def.grade.existe) {
        QWidget* dono = this;
        QGroupBox* moldura = nullptr;
        if (!m_def.grade.moldura.isEmpty()) {
            moldura = new QGroupBox(this);
            moldura->setObjectName(NomeObjeto(m_def.grade.moldura));
            m_molduras.insert(m_def.grade.moldura, moldura);
            dono = moldura;
        }
        m_grade = new QTableView(dono);
        m_grade->setObjectName(NomeObjeto(m_def.grade.nome));
        m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grade->verticalHeader()->setDefaultSectionSize(m_grade->fontMetrics().height() + 4);
        m_modelo = new ModeloPaginado(*m_ctx.DBPrincipal, this);
        m_grade->setModel(m_modelo);
        if (moldura) {
            auto* l = new QVBoxLayout(moldura);
            l->addWidget(m_grade);
            DefineCorpo(moldura);
        } else {
            DefineCorpo(m_grade);
        }
    }
    // The layout gets an owner only when it is added, so an unused one must be deleted here.
    if (linhaAbaixo >= 0)
        tudo->addLayout(abaixo);
    else
        delete abaixo;

    m_rodape = new QHBoxLayout;
    tudo->addLayout(m_rodape);
    const auto botao = [this](const QString& nome, const QString& legenda, const QString& dica) {
        auto* b = new QPushButton(legenda, this);
        b->setObjectName(NomeObjeto(nome));
        b->setAutoDefault(false);
        if (!dica.isEmpty())
            b->setToolTip(dica);
        m_botoes.insert(b->objectName(), b);
        return b;
    };
    // The footer is filled from left to right: left commands, the stretch, export, print, the
    // remaining commands, exit. Commands are connected in a later pass so that left and right ones
    // share the same code.
    for (const filtros::Comando& c : m_def.comandos)
        if (c.esquerda)
            m_rodape->addWidget(botao(c.nome, c.legenda, c.dica));
    m_rodape->addStretch(1);
    if (m_grade && !m_def.grade.excel.isEmpty()) {
        auto* b = botao(m_def.grade.excel, m_def.grade.legendaExcel, QStringLiteral("Enviar a lista para o Excel"));
        connect(b, &QPushButton::clicked, this, [this] { ExportaGrade(); });
        m_rodape->addWidget(b);
    }
    if (m_grade && !m_def.grade.imprimir.isEmpty()) {
        auto* b = botao(m_def.grade.imprimir, m_def.grade.legendaImprimir, QStringLiteral("Imprimir a lista"));
        connect(b, &QPushButton::clicked, this, [this] { ImprimeGrade(); });
        m_rodape->addWidget(b);
    }
    for (const filtros::Comando& c : m_def.comandos)
        if (!c.esquerda)
            m_rodape->addWidget(botao(c.nome, c.legenda, c.dica));
    for (const filtros::Comando& c : m_def.comandos) {
        QPushButton* b = m_botoes.value(NomeObjeto(c.nome));
        // Comando_Click receives the normalised name, so a command declared as Cmd(0) arrives as
        // Cmd_0.
        const QString nome = b->objectName();
        connect(b, &QPushButton::clicked, this, [this, nome] { Comando_Click(nome); });
    }
    if (!m_def.sair.isEmpty()) {
        auto* sair = botao(m_def.sair, m_def.legendaSair, QString());
        connect(sair, &QPushButton::clicked, this, &QWidget::close);
        m_rodape->addWidget(sair);
    }
    if (!m_def.tab.isEmpty()) {
        // Enter moves on, as Tab does: the hidden default button.
        auto* tab = botao(m_def.tab, QString(), QString());
        tab->setDefault(true);
        tab->setFocusPolicy(Qt::NoFocus);
        tab->hide();
        connect(tab, &QPushButton::clicked, this, [] { EnviaTecla(Qt::Key_Tab); });
        m_rodape->addWidget(tab);
    }
    // An unset QSize is -1 by -1 and counts as invalid, which leaves the size to the layout.
    if (m_def.tamanho.isValid())
        resize(PixelsDeTwips(m_def.tamanho.width()), PixelsDeTwips(m_def.tamanho.height()));
}

void FormularioFiltros::Carrega()
{
    // Each step prepares the next. The company restriction is known before the lookups open,
    // because their functions receive this form. Lookups are open before remembered codes are put
    // into them, and Form_Load comes last and sees the restored values. An exception in one step
    // is reported and skips the remaining ones, while the controls already built stay on the
    // window.
    Monta();
    try {
        if (!m_def.direito.isEmpty()) {
            const ClsAcesso acesso(&m_ctx);
            if (acesso.Permissao(m_def.direito).SomenteEmpresa)
                m_empresa = acesso.getEmpresa();
        }
        for (const Filtro& f : m_def.filtros)
            if (f.controle == Tipo::Lookup && f.abre)
                f.abre(*this, *Lookup(f.nome));
        LeMemoria();
        Form_Load();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString());
    }
}

void FormularioFiltros::DefineCorpo(QWidget* corpo, int estica, Qt::Alignment alinhamento)
{
    // Widgets are added below one another, but only the first is remembered as the body. Where a
    // grid is declared, Monta has already made that the grid or its frame.
    m_layoutCorpo->addWidget(corpo, estica, alinhamento);
    if (!m_corpo)
        m_corpo = corpo;
}

void FormularioFiltros::AdicionaAoRodape(QWidget* w)
{
    // The counter is both the position and the number of widgets added so far, so they keep the
    // order of the calls and stand before the left commands. Inserting anything else at the start
    // of the footer would upset it.
    m_rodape->insertWidget(m_rodapeProprios++, w);
}

// ---------------------------------------------------------------- controls and values

const Filtro* FormularioFiltros::Linha(const QString& nome) const
{
    // Both sides are normalised, so Text(0) and Text_0 find the same row. The pointer leads into
    // the screen's own table and holds only while that table is unchanged; an unknown name gives
    // nullptr.
    const QString alvo = NomeObjeto(nome);
    for (const Filtro& f : m_def.filtros)
        if (NomeObjeto(f.nome) == alvo)
            return &f;
    return nullptr;
}

QWidget* FormularioFiltros::Controle(const QString& nome) const
{
    return m_controles.value(NomeObjeto(nome));
}

QLineEdit* FormularioFiltros::Caixa(const QString& nome) const
{
    // The typed accessors give nullptr both for an unknown name and for a control of another kind,
    // so a caller unsure of either must test the result.
    return qobject_cast<QLineEdit*>(Controle(nome));
}

CtrlText* FormularioFiltros::Lookup(const QString& nome) const
{
    return qobject_cast<CtrlText*>(Controle(nome));
}

QComboBox* FormularioFiltros::Combo(const QString& nome) const
{
    return qobject_cast<QComboBox*>(Controle(nome));
}

QCheckBox* FormularioFiltros::Marca(const QString& nome) const
{
    return qobject_cast<QCheckBox*>(Controle(nome));
}

QRadioButton* FormularioFiltros::Opcao(const QString& nome) const
{
    return qobject_cast<QRadioButton*>(Controle(nome));
}

QGroupBox* FormularioFiltros::Moldura(const QString& nome) const
{
    // Frames are kept under the name as written in the table, without normalising: a frame
    // declared as Frame(1) is not found as Frame_1.
    return m_molduras.value(nome);
}

QPushButton* FormularioFiltros::Botao(const QString& nome) const
{
    return m_botoes.value(NomeObjeto(nome));
}

QLabel* FormularioFiltros::Rotulo(const QString& nome) const
{
    // Looked up by the name of the control, not of the label. Check boxes, options and rows
    // without caption have no entry, as no separate label is made for them.
    return m_rotulos.value(NomeObjeto(nome));
}

void FormularioFiltros::MostraFiltro(const QString& nome, bool visivel)
{
    if (QWidget* w = Controle(nome))
        w->setVisible(visivel);
    if (QLabel* r = Rotulo(nome))
        r->setVisible(visivel);
}

void FormularioFiltros::CresceAoConteudo()
{
    if (!layout())
        return;
    // The layout is brought up to date first, since rows just shown or hidden would otherwise not
    // count in the sizes read next.
    layout()->activate();
    const QSize falta = layout()->minimumSize().expandedTo(layout()->sizeHint()) - size();
    // The window only grows to its content. At 600 by 400 with a need of 640 by 300, the
    // difference is 40 and -100, and the growth is 40 by 0.
    const QSize cresce(std::max(0, falta.width()), std::max(0, falta.height()));
    if (cresce.isNull())
        return;
    auto* janela = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!janela) {
        resize(size() + cresce);
        return;
    }
    // Inside an MDI area the subwindow is resized, not this widget. Adding the growth to its
    // present size keeps the room its frame and title take.
    QSize alvo = janela->size() + cresce;
    if (QMdiArea* area = janela->mdiArea()) {
        const QSize sala = area->viewport()->size();
        // The area limits the size, so a subwindow larger than the area is cut to it. The position
        // follows: in an area 800 wide, a window 700 wide at x 200 moves to x 100. The inner max
        // keeps the upper bound of clamp from falling below zero.
        alvo = alvo.boundedTo(sala);
        janela->resize(alvo);
        // Still inside the area, where its commands can be reached.
        janela->move(std::clamp(janela->x(), 0, std::max(0, sala.width() - janela->width())),
                     std::clamp(janela->y(), 0, std::max(0, sala.height() - janela->height())));
        return;
    }
    janela->resize(alvo);
}

QVariant FormularioFiltros::Valor(const QString& nome) const
{
    QWidget* w = Controle(nome);
    if (auto* t = qobject_cast<QLineEdit*>(w))
        return t->text();
    if (auto* c = qobject_cast<CtrlText*>(w))
        return c->Codigo();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentIndex();
    // Covers check boxes and options alike. The value is a number, 1 or 0, in the form DefineValor
    // and the memory use. An unknown name falls through to an invalid QVariant.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->isChecked() ? 1 : 0;
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return QVariant();
}

void FormularioFiltros::DefineValor(const QString& nome, const QVariant& valor)
{
    // Setting a value can call Filtro_Change for a lookup, a combo or a check box, because their
    // signals also answer to code. A text box stays silent, as setText does not emit
    // editingFinished.
    QWidget* w = Controle(nome);
    if (auto* t = qobject_cast<QLineEdit*>(w)) {
        t->setText(valor.toString());
    } else if (auto* c = qobject_cast<CtrlText*>(w)) {
        c->setCodigo(valor.toString());
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        bool ok = false;
        const int i = valor.toInt(&ok);
        const Filtro* f = Linha(nome);
        // A value that is no number, or lies outside the items, selects the row's default. With
        // three items, a remembered 5 is refused and 2 is the highest index accepted.
        c->setCurrentIndex(ok && i >= 0 && i < c->count() ? i : (f ? f->padraoIndice : 0));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setChecked(valor.toInt() != 0);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(valor.toString());
    }
}

// ---------------------------------------------------------------- memory

QString FormularioFiltros::SecaoMemoria(const Filtro& f) const
{
    // The row's own section wins, then the screen's section, then the screen's name. Reading and
    // writing both come through here, so they meet at the same key.
    if (!f.secao.isEmpty())
        return f.secao;
    return m_def.secao.isEmpty() ? m_def.nome : m_def.secao;
}

void FormularioFiltros::LeMemoria()
{
    QSet<QString> gruposLidos;
    for (const Filtro& f : m_def.filtros) {
        // The condition is asked only when reading. GravaMemoria does not look at it, so the value
        // is still stored while it does not hold.
        if (f.memoria.isEmpty() || (f.lembraSe && !f.lembraSe(m_ctx)))
            continue;
        const QString aplicativo =
            f.memoriaTitulo || m_def.aplicativo.isEmpty() ? m_ctx.TituloPrograma : m_def.aplicativo;
        const QVariant v =
            ConfiguracaoUsuario::Le(aplicativo, SecaoMemoria(f), f.memoria, f.padrao);
        QWidget* w = Controle(f.nome);
        // Restoring must not look like input from the user: with the signals blocked,
        // Filtro_Change is not called before Form_Load has run.
        const QSignalBlocker controle(w);
        if (f.controle == Tipo::Opcao) {
            // The group's value chooses its option; a value no option has, the group's first.
            const QString chave = f.grupo + QLatin1Char('\x1f') + f.memoria;
            // The options of a group share one key, so the first row that gets this far settles
            // the whole group, and its padrao is the default used. The separator in the key keeps
            // group A with memory BC apart from group AB with memory C.
            if (gruposLidos.contains(chave))
                continue;
            gruposLidos.insert(chave);
            QRadioButton *primeira = nullptr, *escolhida = nullptr;
            for (const Filtro& o : m_def.filtros) {
                if (o.controle != Tipo::Opcao || o.grupo != f.grupo || o.memoria != f.memoria)
                    continue;
                if (!primeira)
                    primeira = Opcao(o.nome);
                // The first option whose valorOpcao equals the stored text wins if two share it.
                if (!escolhida && o.valorOpcao == v.toString())
                    escolhida = Opcao(o.nome);
            }
            if (!escolhida)
                escolhida = primeira;
            if (escolhida)
                escolhida->setChecked(true);
            continue;
        }
        DefineValor(f.nome, v);
    }
}

void FormularioFiltros::GravaMemoria()
{
    // Goes by name through the single-row version. For a group of options this stores the same
    // chosen value once per row of the group.
    for (const Filtro& f : m_def.filtros)
        GravaMemoria(f.nome);
}

void FormularioFiltros::GravaMemoria(const QString& nome)
{
    const Filtro* f = Linha(nome);
    if (!f || f->memoria.isEmpty())
        return;
    const QString aplicativo =
        f->memoriaTitulo || m_def.aplicativo.isEmpty() ? m_ctx.TituloPrograma : m_def.aplicativo;
    const QString secao = SecaoMemoria(*f);
    if (f->controle == Tipo::Opcao) {
        // The group's value: the option of this name when it is the chosen one.
        for (const Filtro& o : m_def.filtros)
            if (o.controle == Tipo::Opcao && o.grupo == f->grupo && o.memoria == f->memoria
                && Opcao(o.nome)->isChecked())
                ConfiguracaoUsuario::Grava(aplicativo, secao, f->memoria, o.valorOpcao);
        // With no option of the group chosen nothing is written, and the value stored earlier
        // remains.
        return;
    }
    // Stored in the form Valor gives: the text, the code, the index of a combo or 1 and 0.
    // Reordering a combo's items therefore changes what a remembered index selects.
    ConfiguracaoUsuario::Grava(aplicativo, secao, f->memoria, Valor(f->nome));
}

// ---------------------------------------------------------------- conditions

QString FormularioFiltros::CondicaoDe(const Filtro& f, QVariantList& valores) const
{
    // An empty result means the row does not filter. Apart from a lookup, which knows its own
    // column, a row needs both a builder and a coluna.
    if (f.construtor == Construtor::Nenhum || (f.coluna.isEmpty() && f.construtor != Construtor::Lookup))
        return QString();
    DBFunc& db = *m_ctx.DBPrincipal;
    if (f.construtor == Construtor::Lookup) {
        // The lookup's codes (one, or the list of its "several" box) on its own column.
        CtrlText* c = Lookup(f.nome);
        return c ? c->RetornaFiltro(valores) : QString();
    }
    const QLineEdit* caixa = Caixa(f.nome);
    const QString texto = caixa ? caixa->text() : QString();
    // Blanks are trimmed only for this test; the builders get the text as typed. Two spaces count
    // as empty unless brancoFiltra is set, and then they are searched for.
    if (f.brancoFiltra ? texto.isEmpty() : texto.trimmed().isEmpty())
        return QString();
    const QString coluna = f.coluna;
    switch (f.construtor) {
    case Construtor::Texto:
        return ModuloTextBox::MontaFiltroTexto(m_ctx, coluna, texto, false, f.curingaDepois, f.curingaAntes, &db,
                                               &valores);
    case Construtor::Numero:
        return ModuloTextBox::MontaFiltroNumero(coluna, texto, false, &valores);
    case Construtor::Data:
        return ModuloTextBox::MontaFiltroData(m_ctx, coluna, texto, false, &db, &valores);
    case Construtor::Comeca:
        // A typed ab is bound as ab%. The text goes into valores and only a placeholder into the
        // SQL, so quotes in it need no care.
        valores << QVariant(PadraoLike(db, texto) + QLatin1Char('%'));
        return QLatin1Char('(') + coluna + QStringLiteral(" LIKE ?)");
    case Construtor::Igual:
        valores << texto;
        return QLatin1Char('(') + coluna + QStringLiteral(" = ?)");
    case Construtor::Padrao:
        valores << QVariant(PadraoLike(db, texto));
        return QLatin1Char('(') + coluna + QStringLiteral(" LIKE ?)");
    case Construtor::Contem: {
        QString t = texto;
        // The backslash has to be doubled first, or the ones put before "%" and "_" would be
        // doubled too. Typing 50%_a binds %50\%\_a%, which finds exactly that text, as the ESCAPE
        // clause names the backslash for this condition.
        t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
        t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
        valores << QVariant(QLatin1Char('%') + t + QLatin1Char('%'));
        return QLatin1Char('(') + coluna + QStringLiteral(" LIKE ? ESCAPE '\\')");
    }
    case Construtor::DataDe:
    case Construtor::DataAte:
    case Construtor::DiaAte: {
        // A text that cannot be read as a date yields no condition: the row is left out and no
        // message is given here.
        const auto d = TextoDigitado::Data(m_ctx, texto);
        if (!d)
            return QString();
        if (f.construtor == Construtor::DataDe) {
            valores << QDateTime(*d, QTime(0, 0));
            return QLatin1Char('(') + coluna + QStringLiteral(" >= ?::timestamp)");
        }
        if (f.construtor == Construtor::DiaAte) {
            valores << QDateTime(*d, QTime(0, 0));
            return QLatin1Char('(') + coluna + QStringLiteral(" <= ?::timestamp)");
        }
        // For 10 March the bound value is 11 March at 00:00 with "<", so a time of 23:59 on the
        // 10th is included. DiaAte binds 10 March 00:00 with "<=", which in a column with times
        // would keep only the midnight of that day.
        valores << QDateTime(d->addDays(1), QTime(0, 0));
        return QLatin1Char('(') + coluna + QStringLiteral(" < ?::timestamp)");
    }
    case Construtor::Nenhum:
    case Construtor::Lookup:
        break;
    }
    return QString();
}

QString FormularioFiltros::FormulaDe(const Filtro& f) const
{
    // The twin of CondicaoDe for the report, depending on campo instead of coluna. A row may fill
    // just one of the two and so act only on the query or only on the report. A new builder needs
    // a case in both methods.
    if (f.construtor == Construtor::Nenhum || (f.campo.isEmpty() && f.construtor != Construtor::Lookup))
        return QString();
    if (f.construtor == Construtor::Lookup) {
        CtrlText* c = Lookup(f.nome);
        return c ? c->RetornaFiltro(true) : QString();
    }
    const QLineEdit* caixa = Caixa(f.nome);
    const QString texto = caixa ? caixa->text() : QString();
    if (f.brancoFiltra ? texto.isEmpty() : texto.trimmed().isEmpty())
        return QString();
    const QString campo = QLatin1Char('{') + f.campo + QLatin1Char('}');
    switch (f.construtor) {
    case Construtor::Texto:
        return ModuloTextBox::MontaFiltroTexto(m_ctx, f.campo, texto, true, f.curingaDepois, f.curingaAntes);
    case Construtor::Numero:
        return ModuloTextBox::MontaFiltroNumero(f.campo, texto, true);
    case Construtor::Data:
        return ModuloTextBox::MontaFiltroData(m_ctx, f.campo, texto, true);
    case Construtor::Comeca:
        // The formula language uses "*" where SQL has "%": a typed ab gives like "ab*". Values are
        // written into the formula itself, not bound, which is why each goes through
        // LiteralFormula.
        return campo + QStringLiteral(" like ") + LiteralFormula(texto + QLatin1Char('*'));
    case Construtor::Igual:
        return campo + QLatin1Char('=') + LiteralFormula(texto);
    case Construtor::Contem:
        return campo + QStringLiteral(" like ") + LiteralFormula(QLatin1Char('*') + texto + QLatin1Char('*'));
    case Construtor::Padrao:
        return campo + QStringLiteral(" like ") + LiteralFormula(texto);
    case Construtor::DataDe:
    case Construtor::DataAte:
    case Construtor::DiaAte: {
        const auto d = TextoDigitado::Data(m_ctx, texto);
        if (!d)
            return QString();
        if (f.construtor == Construtor::DataDe)
            return campo + QStringLiteral(">=") + DataFormula(*d);
        if (f.construtor == Construtor::DiaAte)
            return campo + QStringLiteral("<=") + DataFormula(*d);
        // The same day-after limit as in the SQL condition: up to 10 March 2024 becomes
        // <date(2024,03,11).
        return campo + QLatin1Char('<') + DataFormula(d->addDays(1));
    }
    case Construtor::Nenhum:
    case Construtor::Lookup:
        break;
    }
    return QString();
}

QString FormularioFiltros::Condicao(QVariantList& valores) const
{
    QString condicao;
    for (const Filtro& f : m_def.filtros) {
        // Each row appends its values as it adds its placeholders, so text and list stay in step
        // only in table order. Values already in the list stay in front, and their placeholders
        // must come before this condition in the statement.
        const QString parte = CondicaoDe(f, valores);
        if (parte.isEmpty())
            continue;
        ModuloTextBox::AdicionaAnd(condicao);
        condicao += parte;
    }
    return condicao;
}

QString FormularioFiltros::Formula(const QString& fixa) const
{
    // The screen's fixed part comes first, and it is returned unchanged when no row filters.
    QString formula = fixa;
    for (const Filtro& f : m_def.filtros) {
        const QString parte = FormulaDe(f);
        if (parte.isEmpty())
            continue;
        ModuloTextBox::AdicionaAnd(formula);
        formula += parte;
    }
    return formula;
}

// ---------------------------------------------------------------- grid

bool FormularioFiltros::AbreGrade(const QString& consulta, const QVariantList& valores, const QString& ordem)
{
    // The model exists only for a grid declared in the table. A grid given through DefineGrade
    // brings its own model and is not filled from here.
    if (!m_modelo)
        return false;
    return m_modelo->Abre(consulta, valores, ordem);
}

void FormularioFiltros::ExportaGrade()
{
    try {
        if (m_grade)
            ModuloImpressao::ExportaGrid(m_ctx, *m_grade, nullptr, windowTitle());
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("ExportaGrade"));
    }
}

void FormularioFiltros::ImprimeGrade(ObjetoImpressora* destino, const QString& total, double tamanhoFonte)
{
    try {
        // Works on whatever model the current grid has, so a grid set with DefineGrade prints in
        // the same way.
        if (!m_grade)
            return;
        // The printout has every row, not only the pages read so far.
        if (QAbstractItemModel* m = m_grade->model())
            while (m->canFetchMore(QModelIndex()))
                m->fetchMore(QModelIndex());
        QString subtitulo;
        ModuloImpressao::ImprimeGrid(m_ctx, ModuloImpressao::DescreveGrid(*m_grade), windowTitle(), subtitulo, 2,
                                     total, tamanhoFonte, destino);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("ImprimeGrade"));
    }
}

void FormularioFiltros::DefineGrade(QTableView* grade)
{
    // Changes only which grid is exported and printed. The footer buttons for that are made in
    // Monta, when a declared grid exists, but they read this pointer at each click and follow the
    // change.
    m_grade = grade;
}

// ---------------------------------------------------------------- report

std::unique_ptr<RelatorioScripts> FormularioFiltros::NovoRelatorio()
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::NovoRelatorio(m_ctx);
}

bool FormularioFiltros::Visualiza(RelatorioScripts& relatorio, const QString& formula, bool modal, bool prompt,
                                  bool configImpressao)
{
    const QString legenda = m_def.legendaRelatorio.isEmpty() ? windowTitle() : m_def.legendaRelatorio;
    return relatorio.Visualiza(m_def.relatorio, formula, legenda, modal, prompt, configImpressao);
}

bool FormularioFiltros::Visualiza(const QString& formula, bool modal, bool prompt, bool configImpressao)
{
    auto relatorio = NovoRelatorio();
    // When no report object comes back the result is false, and the short-circuit keeps the null
    // pointer from being used.
    return relatorio && Visualiza(*relatorio, formula, modal, prompt, configImpressao);
}

bool FormularioFiltros::GeraPdf(const QString& formula, const QString& arquivoPdf)
{
    auto relatorio = NovoRelatorio();
    const QString legenda = m_def.legendaRelatorio.isEmpty() ? windowTitle() : m_def.legendaRelatorio;
    return relatorio && relatorio->Gera(m_def.relatorio, formula, legenda, arquivoPdf);
}

// ---------------------------------------------------------------- events

void FormularioFiltros::closeEvent(QCloseEvent* evento)
{
    // Form_Unload runs first, so a value it changes is still stored. The controls must be intact
    // when it returns, because GravaMemoria reads them.
    Form_Unload();
    GravaMemoria();
    QWidget::closeEvent(evento);
}

bool FormularioFiltros::eventFilter(QObject* objeto, QEvent* evento)
{
    // Entering a filter box chooses its whole text: typing replaces what was there.
    auto* t = qobject_cast<QLineEdit*>(objeto);
    // The pointer is compared as well as the name, so another line edit that happens to bear a
    // filter's name is not treated as one.
    if (t && m_controles.value(t->objectName()) == t) {
        // Selecting is put off until the event loop runs again, as the mouse press that brought
        // the focus would otherwise clear the selection. With the box as context, the call is
        // dropped if the box is destroyed first.
        if (evento->type() == QEvent::FocusIn)
            QTimer::singleShot(0, t, [t] { t->selectAll(); });
        const QString valida = t->property("ValidaFiltro").toString();
        if (evento->type() == QEvent::FocusOut && !valida.isEmpty()
            && !t->property(ModuloTextBox::kVoltandoFoco).toBool())
            ModuloTextBox::ValidaFormato(m_ctx, t, valida);
    }
    // The event is passed on and not consumed, so the box still does its own focus handling.
    return QWidget::eventFilter(objeto, evento);
}
