#include "formkit/cadastro/FormularioCadastro.h"

#include "formkit/cadastro/BlocoLinhas.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"
#include "core/servicos/ModuloAjuda.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/ModuloForm.h"
#include "core/telas/ServicoScriptTela.h"
#include "formkit/CodigoTecla.h"
#include "formkit/EntradaTipada.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/DetalheCadastro.h"
#include "formkit/cadastro/GradeDetalhe.h"
#include "formkit/cadastro/ListaDetalhe.h"
#include "formkit/cadastro/ArvoreCadastro.h"
#include "formkit/cadastro/PainelVinculo.h"
#include "formkit/lookup/CtrlText.h"

#include <algorithm>
#include <tuple>

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cadastro {

QString NomeObjeto(const QString& nome)
{
    static const QRegularExpression indice(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
    const auto m = indice.match(nome.trimmed());
    return m.hasMatch() ? m.captured(1) + QLatin1Char('_') + m.captured(2) : nome.trimmed();
}

} // namespace cadastro

namespace {

using namespace cadastro;

// Boxes wider than this many characters take the form's width instead.
constexpr int kMaximoCaracteres = 50;

// The width a box of the kind shows when the table gives no length.
int CaracteresPadrao(const QString& tag)
{
    if (tag == QLatin1String("N"))
        return 10;
    if (tag == QLatin1String("D") || tag == QLatin1String("H") || tag == QLatin1String("HMS"))
        return 10;
    if (tag == QLatin1String("DH"))
        return 16;
    if (tag.startsWith(QLatin1Char('V')))
        return 12;
    if (tag == QLatin1String("CPF"))
        return 18;
    if (tag == QLatin1String("F"))
        return 15;
    return 30;
}

// Pixels for n characters of the box's font (names are typed in capitals, so a little above the
// average), plus the frame.
int LarguraCaracteres(const QWidget* w, int n)
{
    const QFontMetrics fm(w->font());
    return static_cast<int>(fm.averageCharWidth() * 1.25 * n) + 2 * fm.averageCharWidth() + 8;
}

// The old key code a key types; Delete changes the text as well.
int CodigoTecla(const QKeyEvent* k)
{
    if (k->key() == Qt::Key_Delete)
        return 127;
    return codigotecla::KeyPress(k);
}

// The form's body in a scroll area that asks for the whole body: the form opens at its full size
// and scrolls only where the window is smaller.
class AreaRolavel : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        // Room for the vertical bar too: where the window is shorter than the body, the bar must not
        // take its width from the body and bring a horizontal bar with it.
        return widget()->sizeHint()
            + QSize(2 * frameWidth() + verticalScrollBar()->sizeHint().width(), 2 * frameWidth());
    }
};

bool EhVinculado(const QObject* o)
{
    return !o->property("DataField").toString().trimmed().isEmpty();
}

void Habilita(QWidget* w, bool habilita)
{
    if (auto* l = qobject_cast<CtrlText*>(w))
        l->setHabilitado(habilita);
    else if (w)
        w->setEnabled(habilita);
}

} // namespace

FormularioCadastro::FormularioCadastro(ContextoSistema& ctx, cadastro::Definicao definicao, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_def(std::move(definicao))
{
    setObjectName(m_def.nome);
    setWindowTitle(m_def.titulo);
    for (cadastro::Detalhe& d : m_def.detalhes)
        if (d.vista == cadastro::Vista::Lista || SemRegistro())
            d.imediato = true; // the editor writes each row as it is saved; no record saves them
    m_cadastro = new ClsCadastro(this);
    Monta();
    if (m_def.tamanho.isValid())
        resize(PixelsDeTwips(m_def.tamanho.width()), PixelsDeTwips(m_def.tamanho.height()));
}

FormularioCadastro::~FormularioCadastro()
{
    // The lines blocks read the definition this form holds: they go before it does (a shown form
    // still asks its grids for their headings as it closes).
    for (BlocoLinhas* b : m_blocosLinhas)
        delete b;
    m_blocosLinhas.clear();
}

ClsCadastro& FormularioCadastro::Cadastro() const
{
    return *m_cadastro;
}

DBFunc& FormularioCadastro::Banco() const
{
    return *m_ctx.DBPrincipal;
}

// ---------------------------------------------------------------- building

QWidget* FormularioCadastro::CriaControle(const cadastro::Controle& c)
{
    const QString nome = NomeObjeto(c.nome);
    QWidget* w = nullptr;
    const bool largo = (c.notas & Largo) || c.tamanho > kMaximoCaracteres;
    switch (c.entrada.tipo) {
    case Tipo::Caixa: {
        if (c.notas & MultiLinha) {
            auto* t = new QPlainTextEdit(this);
            t->setTabChangesFocus(true);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            if (c.notas & DuasBarras) {
                // Lines run on as typed; the box scrolls both ways.
                t->setLineWrapMode(QPlainTextEdit::NoWrap);
                t->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            }
            t->setProperty("Tag", c.entrada.tag);
            if (c.tamanho > 0) {
                // A multi-line box has no maximum of its own: the text is cut as it grows.
                const int maximo = c.tamanho;
                connect(t, &QPlainTextEdit::textChanged, t, [t, maximo] {
                    const QString texto = t->toPlainText();
                    if (texto.size() <= maximo)
                        return;
                    t->setPlainText(texto.left(maximo));
                    t->moveCursor(QTextCursor::End);
                });
            }
            const QFontMetrics fm(t->font());
            t->setFixedHeight(fm.lineSpacing() * 3 + 2 * t->frameWidth() + 8);
            if (largo || c.tamanho <= 0)
                t->setMinimumWidth(LarguraCaracteres(t, 40));
            else
                t->setFixedWidth(LarguraCaracteres(t, std::max(c.tamanho, 20)));
            w = t;
        } else {
            auto* t = new QLineEdit(this);
            if (c.tamanho > 0)
                t->setMaxLength(c.tamanho);
            if (!c.entrada.tag.isEmpty() && (c.notas & EntradaPrimeiro))
                t->setProperty("Tag", c.entrada.tag); // its behaviour once the form watches the box
            else if (!c.entrada.tag.isEmpty())
                EntradaTipada::Aplica(m_ctx, t, c.entrada.tag);
            else
                t->setProperty("Tag", QString());
            if (c.entrada.tag == QLatin1String("N") || c.entrada.tag.startsWith(QLatin1Char('V')))
                t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (largo)
                t->setMinimumWidth(LarguraCaracteres(t, 40));
            else
                t->setFixedWidth(
                    LarguraCaracteres(t, std::max(3, c.tamanho > 0 ? c.tamanho : CaracteresPadrao(c.entrada.tag))));
            w = t;
        }
        break;
    }
    case Tipo::Lookup: {
        auto* l = new CtrlText(m_ctx, this, nome);
        l->DataField = c.coluna;
        if (c.notas & CodigoOculto)
            l->setCampo1Visivel(false);
        l->setMinimumWidth(LarguraCaracteres(l, c.tamanho > 0 ? std::min(c.tamanho, kMaximoCaracteres) : 30));
        w = l;
        break;
    }
    case Tipo::Marca: w = new QCheckBox(c.rotulo, this); break;
    case Tipo::Combo: {
        auto* combo = new QComboBox(this);
        combo->setMinimumWidth(LarguraCaracteres(combo, c.tamanho > 0 ? std::min(c.tamanho, 40) : 20));
        w = combo;
        break;
    }
    case Tipo::Rotulo: {
        if (c.notas & Texto) {
            w = new QLabel(c.rotulo, this); // a text of the form's own
            break;
        }
        auto* l = new QLabel(this);
        l->setProperty("Tag", c.entrada.tag);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(LarguraCaracteres(l, c.tamanho > 0 ? std::min(c.tamanho, 40) : 20));
        w = l;
        break;
    }
    case Tipo::Botao: {
        auto* b = new QPushButton(c.rotulo, this);
        b->setAutoDefault(false); // Enter moves on, as everywhere on the form
        if (c.notas & Estreito)
            b->setMaximumWidth(b->fontMetrics().horizontalAdvance(c.rotulo) + 24);
        w = b;
        break;
    }
    case Tipo::Arvore: {
        const auto arvore = std::find_if(m_def.arvores.begin(), m_def.arvores.end(),
                                         [&](const cadastro::Arvore& a) { return NomeObjeto(a.nome) == nome; });
        QTreeWidget* a = nullptr;
        if (arvore != m_def.arvores.end()) {
            auto* bloco = new ArvoreCadastro(*this, *arvore, this);
            m_arvores.push_back(bloco);
            a = bloco;
        } else
            a = new QTreeWidget(this);
        if (c.rotulo.isEmpty()) {
            a->setHeaderHidden(true);
        } else {
            a->setRootIsDecorated(false);
            a->setHeaderLabels(c.rotulo.split(QLatin1Char('|')));
        }
        a->setUniformRowHeights(true);
        a->setMinimumHeight(a->fontMetrics().height() * (c.tamanho > 0 ? c.tamanho : 10) + 2 * a->frameWidth()
                            + (c.rotulo.isEmpty() ? 0 : a->header()->sizeHint().height()));
        w = a;
        break;
    }
    case Tipo::Painel: {
        w = new QWidget(this);
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        if (largo)
            w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding); // the width of its place
        break;
    }
    case Tipo::Opcao: {
        auto* o = new QRadioButton(c.rotulo, this);
        o->setProperty("ValorOpcao", c.valor);
        const QString coluna = c.coluna.toLower();
        QButtonGroup*& grupo = m_grupos[coluna];
        if (!grupo)
            grupo = new QButtonGroup(this);
        grupo->addButton(o);
        w = o;
        break;
    }
    }
    w->setObjectName(nome);
    if (!c.coluna.isEmpty() && ListaDaMoldura(c.moldura)) {
        // The editor of a list detail's row: bound to the child's column, never to the engine's.
        w->setProperty("ColunaDetalhe", c.coluna);
    } else if (!c.coluna.isEmpty() && c.entrada.tipo != Tipo::Lookup && c.entrada.tipo != Tipo::Opcao
               && c.entrada.tipo != Tipo::Combo)
        w->setProperty("DataField", c.coluna);
    const bool doMestre = !c.coluna.isEmpty() && !w->property("ColunaDetalhe").isValid();
    if (doMestre
        && (c.entrada.tipo == Tipo::Caixa || c.entrada.tipo == Tipo::Lookup || c.entrada.tipo == Tipo::Marca
            || c.entrada.tipo == Tipo::Rotulo))
        m_vinculados.append(w);
    if (doMestre && c.entrada.tipo == Tipo::Combo)
        m_combos.insert(c.coluna.toLower(), static_cast<QComboBox*>(w));
    if (c.notas & SemMotor)
        w->setProperty("SemEdicao", true);
    if (c.notas & DigitaEdita)
        w->setProperty("DigitaEdita", true);
    if (c.notas & SelecionaAoEntrar)
        w->setProperty("SelecionaAoEntrar", true);
    if (c.notas & (Desabilitado | SoNoNovo))
        Habilita(w, false);
    m_controles.insert(nome, w);
    return w;
}

// A run of rows in one place of the form: the area above the tabs or a tab page, loose or in a frame.
struct FormularioCadastro::Bloco {
    QString aba;
    QString moldura;
    QGridLayout* grade = nullptr;
    struct Item {
        QLabel* rotulo;
        QWidget* controle;
        bool multiLinha;
        bool linhaInteira = false; // a panel of no label: the whole row, from the label column
        bool estica = false;       // a tree of the tables: its row takes the place's spare height
        std::vector<QWidget*> juntos = {}; // narrow buttons right after the control, in its cell
    };
    std::vector<std::vector<Item>> linhas;
    int linhasExtras = 0; // detail grids below the rows
};

namespace {

// Rows of label-and-control pairs: the n-th control of every row sits in the same pair of columns,
// so second labels line up too; the last control of a row takes the rest of it.
} // namespace

void FormularioCadastro::DispoeLinhas(Bloco& bloco)
{
    QGridLayout* grade = bloco.grade;
    const auto& linhas = bloco.linhas;
    int colunas = 1;
    for (const auto& l : linhas)
        colunas = std::max(colunas, static_cast<int>(l.size()));
    const int ultima = 2 * colunas - 1;
    for (int i = 0; i < static_cast<int>(linhas.size()); ++i) {
        const auto& l = linhas[static_cast<size_t>(i)];
        for (int j = 0; j < static_cast<int>(l.size()); ++j) {
            const auto& item = l[static_cast<size_t>(j)];
            if (item.estica)
                grade->setRowStretch(i, 1);
            if (item.linhaInteira && l.size() == 1) {
                grade->addWidget(item.controle, i, 0, 1, ultima + 1);
                continue;
            }
            const Qt::Alignment vertical = item.multiLinha ? Qt::AlignTop : Qt::AlignVCenter;
            if (item.rotulo) {
                if (j > 0)
                    item.rotulo->setContentsMargins(10, 0, 0, 0); // apart from the control before it
                grade->addWidget(item.rotulo, i, 2 * j, Qt::AlignLeft | vertical);
            }
            const int vao = j + 1 == static_cast<int>(l.size()) ? ultima - 2 * j : 1;
            const bool expande = item.controle->maximumWidth() >= QWIDGETSIZE_MAX
                && (item.controle->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag);
            if (!item.juntos.empty()) {
                auto* celula = new QHBoxLayout;
                celula->setContentsMargins(0, 0, 0, 0);
                celula->setSpacing(4);
                celula->addWidget(item.controle, expande ? 1 : 0);
                for (QWidget* junto : item.juntos)
                    celula->addWidget(junto, 0, vertical);
                if (!expande)
                    celula->addStretch(1);
                grade->addLayout(celula, i, 2 * j + 1, 1, vao);
                continue;
            }
            grade->addWidget(item.controle, i, 2 * j + 1, 1, vao, expande ? Qt::Alignment() : Qt::AlignLeft | vertical);
        }
    }
    grade->setColumnStretch(ultima, 1);
}

namespace {

QGridLayout* NovaGrade()
{
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    return g;
}

} // namespace

FormularioCadastro::Bloco& FormularioCadastro::BlocoDe(const QString& aba, const QString& moldura)
{
    // The place's last run when it is the same frame (or loose); a frame met before gathers its
    // rows wherever they stand in the table.
    Bloco* ultimo = nullptr;
    for (auto& b : m_blocos)
        if (b->aba == aba) {
            ultimo = b.get();
            if (!moldura.isEmpty() && b->moldura == moldura)
                return *b;
        }
    if (ultimo && ultimo->moldura == moldura)
        return *ultimo;
    auto b = std::make_unique<Bloco>();
    b->aba = aba;
    b->moldura = moldura;
    b->grade = NovaGrade();
    Bloco& novo = *b;
    m_blocos.push_back(std::move(b));
    // The frames declared right after it that hold no row of the table follow it.
    const auto semLinhas = [this](const cadastro::Secao& m) {
        return std::none_of(m_def.controles.begin(), m_def.controles.end(),
                            [&m](const cadastro::Controle& c) { return c.moldura == m.nome; });
    };
    const auto m = std::find_if(m_def.molduras.begin(), m_def.molduras.end(),
                                [&](const cadastro::Secao& s) { return s.nome == moldura; });
    if (!moldura.isEmpty() && m != m_def.molduras.end())
        for (auto seguinte = m + 1; seguinte != m_def.molduras.end() && semLinhas(*seguinte); ++seguinte)
            BlocoDe(seguinte->aba, seguinte->nome);
    return novo;
}

void FormularioCadastro::Monta()
{
    auto* principal = new QVBoxLayout(this);
    auto* area = new AreaRolavel(this);
    area->setObjectName(QStringLiteral("AreaCadastro"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* corpo = new QWidget(area);
    corpo->setObjectName(QStringLiteral("CorpoCadastro"));
    auto* vertical = new QVBoxLayout(corpo);
    m_corpo = vertical;
    vertical->setContentsMargins(0, 0, 0, 0);
    area->setWidget(corpo);
    principal->addWidget(area, 1);

    // The loose rows above the tabs come first, and a form that adds below them finds them in Grade().
    m_grade = BlocoDe(QString(), QString()).grade;
    // A frame that holds no row of the control table (the form fills it, or it holds a detail's
    // grid or a link panel) keeps its place in the list of frames: those at its head come first,
    // the others follow the frame declared before them; one that holds rows stands where the
    // first stands.
    for (const cadastro::Secao& m : m_def.molduras) {
        const auto dentro = [&m](const auto& item) { return item.moldura == m.nome; };
        if (!std::none_of(m_def.controles.begin(), m_def.controles.end(), dentro))
            break;
        BlocoDe(m.aba, m.nome);
    }
    for (const cadastro::Controle& c : m_def.controles) {
        QWidget* w = CriaControle(c);
        if (c.notas & Oculto) {
            w->hide();
            continue;
        }
        const bool semRotuloProprio = c.entrada.tipo == Tipo::Marca || c.entrada.tipo == Tipo::Botao
            || (c.notas & Texto) || c.entrada.tipo == Tipo::Opcao || c.entrada.tipo == Tipo::Arvore;
        QLabel* rotulo = nullptr;
        if (!semRotuloProprio && !(c.notas & SemRotulo) && !c.rotulo.isEmpty()) {
            rotulo = new QLabel(c.rotulo, this);
            rotulo->setObjectName(QStringLiteral("Label_") + w->objectName());
            rotulo->setBuddy(w);
            m_rotulos.insert(w->objectName(), rotulo);
        }
        Bloco& b = BlocoDe(c.aba, c.moldura);
        // A narrow button of the control before it ("..." beside a lookup) stays beside it, under
        // that control's label, rather than alone in the row's next column.
        if (c.entrada.tipo == Tipo::Botao && (c.notas & Estreito) && (c.notas & MesmaLinha) && !b.linhas.empty()
            && !b.linhas.back().empty()) {
            b.linhas.back().back().juntos.push_back(w);
            continue;
        }
        if (!(c.notas & MesmaLinha) || b.linhas.empty())
            b.linhas.emplace_back();
        b.linhas.back().push_back({rotulo, w, (c.notas & MultiLinha) != 0 || c.entrada.tipo == Tipo::Arvore,
                                   (c.entrada.tipo == Tipo::Painel || qobject_cast<ArvoreCadastro*>(w)) && !rotulo,
                                   qobject_cast<ArvoreCadastro*>(w) != nullptr});
    }
    for (const cadastro::Detalhe& d : m_def.detalhes)
        BlocoDe(d.aba, d.moldura);

    if (!m_def.abas.empty()) {
        m_abas = new QTabWidget(this);
        m_abas->setObjectName(m_def.nomeAbas);
        for (const cadastro::Secao& a : m_def.abas) {
            auto* pagina = new QWidget(m_abas);
            pagina->setObjectName(a.nome);
            auto* l = new QVBoxLayout(pagina);
            l->setContentsMargins(8, 8, 8, 8);
            m_abas->addTab(pagina, a.rotulo);
            m_paginas.insert(a.nome, pagina);
        }
    }
    const auto layoutDe = [&](const QString& aba) -> QVBoxLayout* {
        if (aba.isEmpty() || !m_paginas.contains(aba))
            return vertical;
        return static_cast<QVBoxLayout*>(m_paginas.value(aba)->layout());
    };
    // Every frame first, so that one inside another finds it wherever the two stand in the list.
    for (auto& b : m_blocos) {
        DispoeLinhas(*b);
        if (b->moldura.isEmpty())
            continue;
        const cadastro::Secao* secao = SecaoDe(b->moldura);
        const auto vinculo = std::find_if(m_def.vinculos.begin(), m_def.vinculos.end(),
                                          [&](const cadastro::Vinculo& v) { return v.nome == NomeObjeto(b->moldura); });
        if (vinculo != m_def.vinculos.end() && b->linhas.empty()) {
            // A link panel is a frame of its own making.
            auto* painel = new PainelVinculo(m_ctx, *vinculo, this);
            if (secao)
                painel->setTitle(secao->rotulo);
            delete b->grade;
            b->grade = nullptr;
            painel->layout()->setProperty("ComGrade", true); // the links take the panel's height
            m_vinculos.push_back(painel);
            m_paginas.insert(painel->objectName(), painel);
            continue;
        }
        auto* moldura = new QGroupBox(secao ? secao->rotulo : QString(), this);
        moldura->setObjectName(NomeObjeto(b->moldura));
        moldura->setLayout(b->grade);
        m_paginas.insert(NomeObjeto(b->moldura), moldura);
    }
    QHBoxLayout* fila = nullptr; // frames side by side
    QString filaAba;
    QHash<QString, QHBoxLayout*> filasDentro; // the same inside a frame, by that frame
    for (auto& b : m_blocos) {
        if (b->moldura.isEmpty()) {
            if (!b->linhas.empty() || b.get() == m_blocos.front().get())
                layoutDe(b->aba)->addLayout(b->grade);
            fila = nullptr;
            continue;
        }
        const cadastro::Secao secao = SecaoDe(b->moldura) ? *SecaoDe(b->moldura) : cadastro::Secao{b->moldura, {}};
        QWidget* moldura = m_paginas.value(NomeObjeto(b->moldura));
        if (QGroupBox* pai = secao.dentro.isEmpty() ? nullptr : Moldura(secao.dentro)) {
            // Below the rows of the frame it sits in.
            auto* g = static_cast<QGridLayout*>(pai->layout());
            QHBoxLayout*& filaDentro = filasDentro[NomeObjeto(secao.dentro)];
            if (!secao.aoLado || !filaDentro) {
                filaDentro = new QHBoxLayout;
                g->addLayout(filaDentro, g->rowCount(), 0, 1, std::max(1, g->columnCount()));
            }
            filaDentro->addWidget(moldura);
            continue;
        }
        if (!secao.aoLado || !fila || filaAba != b->aba) {
            fila = new QHBoxLayout;
            filaAba = b->aba;
            layoutDe(b->aba)->addLayout(fila);
        }
        fila->addWidget(moldura);
    }
    if (m_abas)
        vertical->addWidget(m_abas, 1);
    MontaDetalhes();
    MontaLinhas();
    // Rows stay at the top of their page; a page with a grid gives the grid the height.
    for (QWidget* p : m_paginas)
        if (auto* l = qobject_cast<QVBoxLayout*>(p->layout()); l && !l->property("ComGrade").toBool())
            l->addStretch(1);
    if (!m_abas && !vertical->property("ComGrade").toBool())
        vertical->addStretch(1);

    // The list lookup is never shown: its search dialog is what CmdListar opens.
    for (const cadastro::Lookup& l : m_def.interfaces.lookups)
        if (!m_controles.contains(NomeObjeto(l.controle))) {
            auto* lookup = new CtrlText(m_ctx, this, NomeObjeto(l.controle));
            lookup->hide();
            m_controles.insert(lookup->objectName(), lookup);
        }

    auto* botoes = new QHBoxLayout;
    botoes->setSpacing(6);
    const auto botao = [&](const QString& nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("&Adicionar")) + 24);
        botoes->addWidget(b);
        m_controles.insert(nome, b);
        return b;
    };
    if (!SemRegistro()) {
        connect(botao(QStringLiteral("CmdAdicionar"), QStringLiteral("&Adicionar")), &QPushButton::clicked, this,
                [this] { CmdAdicionar_Click(); });
        connect(botao(QStringLiteral("CmdExcluir"), QStringLiteral("&Excluir")), &QPushButton::clicked, this,
                [this] { CmdExcluir_Click(); });
    }
    if (m_def.listar && !SemRegistro())
        connect(botao(QStringLiteral("CmdListar"), QStringLiteral("&Listar")), &QPushButton::clicked, this,
                [this] { CmdListar_Click(); });
    for (const cadastro::Comando& c : m_def.comandos)
        if (!c.dica.isEmpty())
            botao(c.nome, c.rotulo)->setToolTip(c.dica);
        else
            botao(c.nome, c.rotulo);
    if (!m_def.sair.isEmpty())
        connect(botao(m_def.nomeSair, m_def.sair), &QPushButton::clicked, this, [this] { CmdSair_Click(); });
    botoes->addStretch(1);
    // Enter anywhere but in a multi-line box, a grid or on a button clicks it; it moves to the next field.
    auto* tab = new QPushButton(this);
    tab->setObjectName(QStringLiteral("CmdTab"));
    tab->setDefault(true);
    tab->setFocusPolicy(Qt::NoFocus);
    tab->hide();
    m_controles.insert(tab->objectName(), tab);
    connect(tab, &QPushButton::clicked, this, [this] {
        QWidget* foco = QApplication::focusWidget();
        if (!foco || !isAncestorOf(foco))
            foco = focusWidget();
        if (!foco)
            return;
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(foco, &tecla);
    });
    principal->addSpacing(6);
    if (m_def.molduraComandos.isEmpty()) {
        principal->addLayout(botoes);
    } else {
        auto* comandos = new QGroupBox(m_def.molduraComandos, this);
        comandos->setObjectName(QStringLiteral("FraComandos"));
        comandos->setLayout(botoes);
        m_paginas.insert(comandos->objectName(), comandos);
        principal->addWidget(comandos);
    }

    LigaTabelas();
    for (QWidget* w : findChildren<QWidget*>())
        ObservaTeclas(w);
    // Watched by the form first, so that their own behaviour comes before the form's.
    for (const cadastro::Controle& c : m_def.controles)
        if ((c.notas & EntradaPrimeiro) && !c.entrada.tag.isEmpty())
            EntradaTipada::Aplica(m_ctx, qobject_cast<QLineEdit*>(Controle(c.nome)));
    // No size is set here: the form's own constructor still adds to the pages, and a form nobody has
    // sized opens at the size its finished contents ask for.
}

void FormularioCadastro::LigaTabelas()
{
    for (const cadastro::Dica& d : m_def.dicas) {
        QWidget* w = d.rotulo ? RotuloDe(d.controle) : Controle(d.controle);
        if (w)
            w->setToolTip(d.texto);
    }
    for (const cadastro::Abertura& a : m_def.aberturas)
        if (QPushButton* b = a.botao.isEmpty() ? nullptr : Botao(a.botao))
            connect(b, &QPushButton::clicked, this, [this, a] { AbreRegistrado(a.formulario, a.modo); });
    // The form's own buttons: their checks, then its handler.
    QStringList proprios;
    for (const cadastro::Controle& c : m_def.controles)
        if (c.entrada.tipo == Tipo::Botao)
            proprios << c.nome;
    for (const cadastro::Comando& c : m_def.comandos)
        proprios << c.nome;
    for (const QString& nome : proprios)
        if (QPushButton* b = Botao(nome))
            connect(b, &QPushButton::clicked, this, [this, nome] {
                bool cancela = false;
                for (const cadastro::RegrasBotao& r : m_def.regrasBotoes)
                    if (!cancela && NomeObjeto(r.botao) == NomeObjeto(nome))
                        validacao::Valida(*this, r.regras, cancela);
                if (!cancela)
                    Botao_Click(NomeObjeto(nome));
            });
    // The buttons of a detail edited through its dialog.
    for (size_t k = 0; k < m_detalhes.size(); ++k) {
        DetalheCadastro* d = m_detalhes[k];
        GradeDetalhe* g = m_grades[k];
        if (!g)
            continue; // a list detail's buttons are its editor's
        const QString nome = d->Definicao().nome;
        const auto atual = [d, g] {
            const int linha = g->currentIndex().row();
            return linha < d->Linhas() ? linha : -1;
        };
        if (QPushButton* b = Botao(d->Definicao().botaoNovo)) {
            connect(b, &QPushButton::clicked, this, [this, d, nome] {
                if (d->ConfereMestre())
                    Detalhe_EditaLinha(nome, -1);
            });
            if (SemRegistro())
                g->Novo = [b] { b->click(); };
        }
        if (QPushButton* b = Botao(d->Definicao().botaoEditar))
            connect(b, &QPushButton::clicked, this, [this, d, nome, atual] {
                if (atual() >= 0 && d->ConfereMestre())
                    Detalhe_EditaLinha(nome, atual());
            });
        if (QPushButton* b = Botao(d->Definicao().botaoExcluir))
            connect(b, &QPushButton::clicked, this, [d, atual] { d->ExcluiLinha(atual()); });
    }
}

QWidget* FormularioCadastro::AbreRegistrado(const QString& nome, int modo)
{
    QWidget* form = AbreFormularioRegistrado(nome, m_ctx, modo);
    if (form)
        form->setFocus();
    return form;
}

// Everything in the grid one row down, leaving its first row free.
void FormularioCadastro::DesceUmaLinha(QGridLayout* g)
{
    std::vector<std::tuple<QLayoutItem*, int, int, int, int>> itens;
    while (g->count() > 0) {
        int r = 0, c = 0, rs = 0, cs = 0;
        g->getItemPosition(0, &r, &c, &rs, &cs);
        itens.emplace_back(g->takeAt(0), r, c, rs, cs);
    }
    for (const auto& [item, r, c, rs, cs] : itens)
        g->addItem(item, r + 1, c, rs, cs, item->alignment());
}

const cadastro::Secao* FormularioCadastro::SecaoDe(const QString& moldura) const
{
    for (const cadastro::Secao& m : m_def.molduras)
        if (NomeObjeto(m.nome) == NomeObjeto(moldura))
            return &m;
    return nullptr;
}

const cadastro::Detalhe* FormularioCadastro::ListaDaMoldura(QString moldura) const
{
    // The frame itself, or one it sits in.
    for (int nivel = 0; !moldura.isEmpty() && nivel < 8; ++nivel) {
        for (const cadastro::Detalhe& d : m_def.detalhes)
            if (d.vista == cadastro::Vista::Lista && NomeObjeto(d.moldura) == NomeObjeto(moldura))
                return &d;
        const cadastro::Secao* s = SecaoDe(moldura);
        moldura = s ? s->dentro : QString();
    }
    return nullptr;
}

void FormularioCadastro::MontaLista(DetalheCadastro* detalhe)
{
    const cadastro::Detalhe& d = detalhe->Definicao();
    auto* lista = new QListWidget(this);
    lista->setObjectName(d.nome);
    lista->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (d.caracteresLista > 0)
        lista->setMinimumWidth(
            QFontMetrics(lista->font()).horizontalAdvance(QString(d.caracteresLista, QLatin1Char('0')))
            + 2 * lista->frameWidth() + lista->verticalScrollBar()->sizeHint().width());
    lista->setMinimumHeight(lista->fontMetrics().lineSpacing() * 5 + 2 * lista->frameWidth());
    m_controles.insert(d.nome, lista);
    QWidget* moldura = m_paginas.value(NomeObjeto(d.moldura));
    if (auto* g = moldura ? qobject_cast<QGridLayout*>(moldura->layout()) : nullptr) {
        DesceUmaLinha(g); // at the top of its frame
        g->addWidget(lista, 0, 0, 1, std::max(1, g->columnCount()));
    } else {
        m_corpo->addWidget(lista);
    }
    // The editor: the controls with a column inside the frame, and the frames that hold them.
    std::vector<ListaDetalhe::Campo> campos;
    std::vector<QWidget*> molduras;
    for (const cadastro::Controle& c : m_def.controles) {
        const cadastro::Detalhe* dono = c.coluna.isEmpty() ? nullptr : ListaDaMoldura(c.moldura);
        if (!dono || dono->nome != d.nome)
            continue;
        campos.push_back({Controle(c.nome), c.coluna, c.entrada.tag});
        QWidget* m = m_paginas.value(NomeObjeto(c.moldura));
        if (m && m != moldura && std::find(molduras.begin(), molduras.end(), m) == molduras.end())
            molduras.push_back(m);
    }
    auto* l = new ListaDetalhe(*detalhe, lista, moldura, std::move(campos), std::move(molduras), Botao(d.botaoNovo),
                               Botao(d.botaoExcluir), this);
    l->Valida = [this, nome = d.nome](QVariantMap& valores) {
        bool cancela = false;
        Detalhe_ValidaEditor(nome, valores, cancela);
        return !cancela;
    };
    m_listas.push_back(l);
}

void FormularioCadastro::MontaDetalhes()
{
    for (const cadastro::Detalhe& d : m_def.detalhes) {
        auto* detalhe = new DetalheCadastro(d, Banco(), this);
        // A row written at once asks the form's modify right, as the lines blocks' writes do.
        detalhe->PodeGravar = [this] { return cadastro::PodeModificar(m_ctx, m_def.interfaces.objNivel); };
        if (d.vista == cadastro::Vista::Lista) {
            detalhe->Mestre = [this, d] { return ChaveMestre(d, true); };
            m_detalhes.push_back(detalhe);
            m_grades.push_back(nullptr);
            MontaLista(detalhe);
            continue;
        }
        auto* grade = new GradeDetalhe(*detalhe, this);
        const QString nome = d.nome;
        detalhe->ValidaCelula = [this, nome](int linha, const QString& coluna, QVariant& valor) {
            bool cancela = false;
            Detalhe_ValidaCelula(nome, linha, coluna, valor, cancela);
            return !cancela;
        };
        grade->EditaLinha = [this, nome](int linha) { return Detalhe_EditaLinha(nome, linha); };
        if (SemRegistro())
            grade->PodeAlterar = [] { return false; }; // rows come through the form's own buttons
        if (d.imediato) {
            detalhe->Mestre = [this, d] { return ChaveMestre(d, true); };
            detalhe->AntesDeGravar = [this, nome](QVariantMap& valores, const QVariantMap& guardados) {
                return Detalhe_AntesDeGravar(nome, valores, guardados);
            };
        }
        connect(detalhe, &DetalheCadastro::Mudou, this, [this] {
            if (!m_carregado || Cadastro().NaoFaz() || Cadastro().Modo() != ClsCadastro::Navegacao)
                return;
            // A change in the grid starts editing (or a new record) without clearing the grid.
            m_detalheMudando = true;
            Cadastro().Check_Click();
            m_detalheMudando = false;
        });
        m_detalhes.push_back(detalhe);
        m_grades.push_back(grade);
        m_controles.insert(nome, grade);
        if (!d.moldura.isEmpty() && m_paginas.contains(NomeObjeto(d.moldura))) {
            auto* g = static_cast<QGridLayout*>(m_paginas.value(NomeObjeto(d.moldura))->layout());
            int linha = g->rowCount();
            if (d.acimaDasLinhas) {
                DesceUmaLinha(g); // the frame's rows move down one
                linha = 0;
            }
            g->addWidget(grade, linha, 0, 1, std::max(1, g->columnCount()));
            continue;
        }
        QVBoxLayout* l = nullptr;
        if (!d.aba.isEmpty() && m_paginas.contains(d.aba))
            l = static_cast<QVBoxLayout*>(m_paginas.value(d.aba)->layout());
        else
            l = m_corpo;
        l->addWidget(grade, 1);
        l->setProperty("ComGrade", true);
    }
}

void FormularioCadastro::ObservaTeclas(QWidget* w)
{
    if (w->focusPolicy() != Qt::NoFocus)
        w->installEventFilter(this);
}

// ---------------------------------------------------------------- load

void FormularioCadastro::Carrega()
{
    if (m_carregado)
        return;
    m_carregado = true;
    int empresa = 0; // the one company the access object keeps the user to, if any
    if (!m_def.interfaces.objNivel.isEmpty()
        && (std::any_of(m_def.interfaces.lookups.begin(), m_def.interfaces.lookups.end(),
                        [](const cadastro::Lookup& l) { return !l.sqlEmpresa.isEmpty(); })
            || std::any_of(m_def.vinculos.begin(), m_def.vinculos.end(),
                           [](const cadastro::Vinculo& v) { return !v.sqlLookupEmpresa.isEmpty(); }))) {
        ClsAcesso acesso(&m_ctx);
        if (acesso.Permissao(m_def.interfaces.objNivel).SomenteEmpresa)
            empresa = acesso.getEmpresa();
    }
    for (const cadastro::ItensCombo& i : m_def.itensCombo)
        if (QComboBox* combo = Combo(i.controle)) {
            const QSignalBlocker bloqueio(combo);
            for (const auto& [valor, texto] : i.itens)
                combo->addItem(texto, valor);
            if (i.sql.isEmpty()) {
                combo->setCurrentIndex(-1);
                continue;
            }
            const auto rs = Banco().ConsultaRecordset(i.sql);
            if (rs.Ok() && rs.Valor())
                for (const auto& linha : rs.Valor()->Linhas())
                    combo->addItem(RuntimeVB::TextoDe(linha.value(1)), linha.value(0));
            combo->setCurrentIndex(-1);
        }
    for (PainelVinculo* v : m_vinculos) {
        if (empresa != 0 && !v->Tabela().sqlLookupEmpresa.isEmpty())
            v->DefineSqlLookup(v->Tabela().sqlLookupEmpresa.arg(empresa));
        v->Abre(&Banco());
    }
    for (const cadastro::Lookup& l : m_def.interfaces.lookups) {
        CtrlText* lookup = CtrlLookup(l.controle);
        if (!lookup)
            continue;
        const QString sql = empresa != 0 && !l.sqlEmpresa.isEmpty() ? l.sqlEmpresa.arg(empresa) : l.sql;
        lookup->DefineColunas(l.colunas);
        lookup->Abre(sql, &Banco(), l.codigo, l.descricao, l.campoPadrao.isEmpty() ? l.descricao : l.campoPadrao,
                     l.arvore.hierarquia, l.arvore.pai, l.arvore.id, l.arvore.descricao, l.arvore.sql);
    }
    for (const cadastro::Controle& c : m_def.controles)
        if (c.entrada.tipo == Tipo::Lookup && (c.notas & MudancaEdita))
            if (CtrlText* lookup = CtrlLookup(c.nome))
                connect(lookup, &CtrlText::Change, m_cadastro, [this] { Cadastro().Check_Click(); });
    // Options of no column are the form's own: choosing one never edits the record.
    // On a form of no record a column only names the group.
    for (auto it = m_grupos.cbegin(); it != m_grupos.cend(); ++it)
        if (!it.key().isEmpty() && !SemRegistro())
            connect(it.value(), &QButtonGroup::buttonClicked, this, [this] { Cadastro().Check_Click(); });
    for (QComboBox* c : m_combos)
        connect(c, &QComboBox::activated, this, [this] { Cadastro().Check_Click(); });
    for (const cadastro::LigacaoLookup& l : m_def.ligacoes)
        if (CtrlText* lookup = CtrlLookup(l.lookup))
            connect(lookup, &CtrlText::Change, this, [this, l, lookup] {
                // While the engine fills or clears the form the stored state stays as it was read.
                if (Cadastro().NaoFaz())
                    return;
                Cadastro().Check_Click();
                for (const auto& [coluna, caixa] : l.copias)
                    if (auto* t = qobject_cast<QLineEdit*>(Controle(caixa)))
                        t->setText(lookup->Codigo().isEmpty() ? QString() : RuntimeVB::TextoDe(lookup->Campo(coluna)));
            });
    for (const cadastro::Habilitacao& h : m_def.habilitacoes)
        for (const QString& nome : h.depende) {
            const auto aplica = [this] { AplicaHabilitacoes(); };
            if (QButtonGroup* g = m_grupos.value(nome.toLower()))
                connect(g, &QButtonGroup::buttonClicked, this, aplica);
            else if (CtrlText* l = CtrlLookup(nome))
                connect(l, &CtrlText::Change, this, aplica);
            else if (QCheckBox* k = Check(nome))
                connect(k, &QCheckBox::toggled, this, aplica);
            else if (QComboBox* c = Combo(nome))
                connect(c, &QComboBox::currentIndexChanged, this, aplica);
            else if (auto* t = qobject_cast<QLineEdit*>(Controle(nome)))
                connect(t, &QLineEdit::textChanged, this, aplica);
        }
    Form_Load();
    if (SemRegistro()) {
        // The rows of the controls the details are tied to, read again as those change.
        for (DetalheCadastro* d : m_detalhes)
            for (const auto& par : d->Definicao().chaves)
                if (CtrlText* lookup = CtrlLookup(par.second))
                    connect(lookup, &CtrlText::Change, d, [this, d] { d->Carrega(ChaveMestre(d->Definicao())); });
        CarregaDetalhes(false);
        return;
    }
    ConectaEventos();

    ClsCadastro& cad = Cadastro();
    ClsCadastro::Controles mapa;
    mapa.vinculados = m_vinculados;
    mapa.adicionar = Botao(QStringLiteral("CmdAdicionar"));
    mapa.excluir = Botao(QStringLiteral("CmdExcluir"));
    mapa.sair = Botao(m_def.nomeSair);
    mapa.listar = Botao(QStringLiteral("CmdListar"));
    mapa.lista = CtrlLookup(QStringLiteral("CtrlListar"));
    const cadastro::Inicializa& i = m_def.interfaces.inicializa;
    // The key box is the row noted as such (the Part may name it otherwise than Text(n)).
    mapa.caixaCodigo = Text(i.caixaCodigo);
    for (const cadastro::Controle& c : m_def.controles)
        if (c.notas & CaixaCodigo)
            if (auto* caixa = qobject_cast<QLineEdit*>(Controle(c.nome)))
                mapa.caixaCodigo = caixa;
    cad.DefineControles(std::move(mapa));
    if (!m_detalhes.empty() || !m_def.excluiJunto.empty() || !m_blocosLinhas.empty())
        cad.DefineDetalhes(
            [this](qint32 codAlt) {
                for (DetalheCadastro* d : m_detalhes)
                    d->Grava(ChaveMestre(d->Definicao()), codAlt);
                GravaLinhasComMestre();
            },
            [this] {
                for (DetalheCadastro* d : m_detalhes)
                    d->ExcluiTodas(ChaveMestre(d->Definicao()));
                const DBFuncCol* chave = Cadastro().Campo(m_def.interfaces.inicializa.chave);
                if (!chave || RuntimeVB::IsNull(chave->Valor()))
                    return;
                for (const cadastro::ExclusaoJunto& e : m_def.excluiJunto)
                    Banco()
                        .ExecutaInstrucao(QStringLiteral("DELETE FROM ") + e.tabela + QStringLiteral(" WHERE ")
                                              + e.coluna + QStringLiteral(" = ?"),
                                          {chave->Valor()})
                        .ValorOuLanca();
            });
    cad.setObjNivel(m_def.interfaces.objNivel);
    ReiniciaCadastro();
}

void FormularioCadastro::ReiniciaCadastro()
{
    const cadastro::Inicializa& i = m_def.interfaces.inicializa;
    ClsCadastro& cad = Cadastro();
    cad.Inicializa(this, &Banco(), static_cast<qint16>(i.caixaCodigo), i.tabela, i.chave, i.tipoChave, i.filtro,
                   i.ordem, i.identidade);
    cad.BuscaCampos();
}

void FormularioCadastro::ConectaEventos()
{
    ClsCadastro& cad = Cadastro();
    connect(&cad, &ClsCadastro::EvLimpar, this, [this] {
        LimpaColunasProprias();
        if (!m_detalheMudando)
            CarregaDetalhes(true);
        for (PainelVinculo* v : m_vinculos)
            v->Limpa();
        for (const cadastro::LigacaoLookup& l : m_def.ligacoes)
            if (CtrlText* lookup = CtrlLookup(l.lookup)) {
                const QSignalBlocker bloqueio(lookup);
                lookup->Clear();
            }
        AplicaHabilitacoes();
        Cadastro_Limpar();
    });
    const auto soNoNovo = [this](bool habilita) {
        for (const cadastro::Controle& c : m_def.controles)
            if (c.notas & SoNoNovo)
                Habilita(Controle(c.nome), habilita);
    };
    connect(&cad, &ClsCadastro::EvEdit, this, [this, soNoNovo](bool& e) {
        for (PainelVinculo* v : m_vinculos)
            v->DefineEdicao(!e);
        soNoNovo(Cadastro().Modo() == ClsCadastro::Novo);
        Cadastro_Edit(e);
    });
    connect(&cad, &ClsCadastro::EvGravaCampos, this, [this] {
        GravaColunasProprias();
        GravaLigacoes();
        GravaColunasDefinidas();
        Cadastro_GravaCampos();
    });
    connect(&cad, &ClsCadastro::EvNovo, this, [this] {
        if (QWidget* w = m_def.focoNovo.isEmpty() ? nullptr : Controle(m_def.focoNovo))
            w->setFocus();
        Cadastro_Novo();
    });
    connect(&cad, &ClsCadastro::EvValidaGravar, this, [this](bool& c) {
        validacao::Valida(*this, m_def.regras, c);
        for (size_t k = 0; !c && k < m_detalhes.size(); ++k) {
            int linha = -1;
            const QString mensagem = m_detalhes[k]->ValidaLinhas(linha);
            if (mensagem.isEmpty())
                continue;
            Informa(mensagem);
            c = true;
            if (m_abas)
                if (QWidget* p = m_paginas.value(m_detalhes[k]->Definicao().aba))
                    m_abas->setCurrentWidget(p);
            if (m_grades[k]) {
                m_grades[k]->setFocus();
                m_grades[k]->setCurrentIndex(m_detalhes[k]->index(linha, 0));
            }
        }
        if (!c)
            Cadastro_ValidaGravar(c);
    });
    connect(&cad, &ClsCadastro::EvValidaExcluir, this, [this](bool& c) {
        if ((m_def.guardaAntes && Cadastro().ExisteRelacionamento())
            || (!m_def.perguntaExclusao.isEmpty() && !Pergunta(m_def.perguntaExclusao)))
            c = true;
        if (!c)
            validacao::Valida(*this, m_def.regrasExclusao, c);
        if (!c)
            Cadastro_ValidaExcluir(c);
    });
    connect(&cad, &ClsCadastro::EvValidaCancelar, this, [this](bool& c) { Cadastro_ValidaCancelar(c); });
    connect(&cad, &ClsCadastro::EvAposExclusao, this, [this] { Cadastro_AposExclusao(); });
    connect(&cad, &ClsCadastro::EvBuscaCampos, this, [this] {
        MostraColunasProprias();
        CarregaDetalhes(false);
        MostraLigacoes();
        if (!m_vinculos.empty()) {
            // The links of the record shown (the engine shows a new one before it leaves its new mode).
            const DBFuncCol* chave = Cadastro().Campo(m_def.interfaces.inicializa.chave);
            const qint64 dono = chave && !RuntimeVB::IsNull(chave->Valor())
                ? static_cast<qint64>(RuntimeVB::CDbl(chave->Valor()))
                : 0;
            for (PainelVinculo* v : m_vinculos)
                v->Carrega(dono);
        }
        AplicaHabilitacoes();
        Cadastro_BuscaCampos();
    });
    connect(&cad, &ClsCadastro::EvAposGravar, this, [this, soNoNovo] {
        soNoNovo(false);
        Cadastro_AposGravar();
        if (m_def.ganchoGravar != 0)
            if (auto* scripts = m_ctx.Servicos().Procura<ServicoScriptTela>())
                scripts->ExecutaScriptTela(*this, m_def.ganchoGravar);
    });
    connect(&cad, &ClsCadastro::EvSalvaEdit, this, [this](qint32& c) {
        LogaColunasProprias(c);
        Cadastro_SalvaEdit(c);
    });
}

// ---------------------------------------------------------------- option groups, bound combos, details

namespace {

QVariant ValorDoGrupo(const QButtonGroup* g, const cadastro::GrupoOpcoes* regras)
{
    const QAbstractButton* b = g->checkedButton();
    return b ? b->property("ValorOpcao") : regras ? regras->seNenhum : QVariant();
}

QVariant ValorDoCombo(const QComboBox* c)
{
    return c->currentIndex() >= 0 ? c->currentData() : QVariant();
}

} // namespace

const cadastro::GrupoOpcoes* FormularioCadastro::RegrasDoGrupo(const QString& coluna) const
{
    for (const cadastro::GrupoOpcoes& g : m_def.gruposOpcao)
        if (g.coluna.compare(coluna, Qt::CaseInsensitive) == 0)
            return &g;
    return nullptr;
}

QVariant FormularioCadastro::ValorOpcoes(const QString& coluna) const
{
    const QButtonGroup* g = m_grupos.value(coluna.toLower());
    return g ? ValorDoGrupo(g, RegrasDoGrupo(coluna)) : QVariant();
}

void FormularioCadastro::LimpaColunasProprias()
{
    for (auto it = m_grupos.cbegin(); it != m_grupos.cend(); ++it) {
        if (it.key().isEmpty())
            continue; // options of no column are the form's own
        QButtonGroup* g = it.value();
        // An exclusive group keeps one button checked; it may show none only while it is open.
        g->setExclusive(false);
        const cadastro::GrupoOpcoes* regras = RegrasDoGrupo(it.key());
        // An empty record shows what a null column is shown as.
        for (QAbstractButton* b : g->buttons())
            b->setChecked(regras && !RuntimeVB::IsNull(regras->seNulo)
                          && ValoresLogIguais(b->property("ValorOpcao"), regras->seNulo));
        g->setExclusive(true);
    }
    for (QComboBox* c : m_combos)
        c->setCurrentIndex(-1);
}

void FormularioCadastro::MostraColunasProprias()
{
    MostraColunasProprias([this](const QString& coluna, QVariant& valor) {
        const DBFuncCol* campo = Cadastro().Campo(coluna);
        if (campo)
            valor = campo->Valor();
        return campo != nullptr;
    });
}

void FormularioCadastro::MostraColunasProprias(
    const std::function<bool(const QString& coluna, QVariant& valor)>& valorDe)
{
    for (auto it = m_grupos.cbegin(); it != m_grupos.cend(); ++it) {
        QVariant valor;
        if (it.key().isEmpty() || !valorDe(it.key(), valor))
            continue;
        const cadastro::GrupoOpcoes* regras = RegrasDoGrupo(it.key());
        if (regras && RuntimeVB::IsNull(valor))
            valor = regras->seNulo;
        QAbstractButton* escolhido = nullptr;
        for (QAbstractButton* b : it.value()->buttons())
            if (!RuntimeVB::IsNull(valor) && ValoresLogIguais(b->property("ValorOpcao"), valor))
                escolhido = b;
        if (escolhido) {
            escolhido->setChecked(true);
        } else if (regras) {
            // A value no button stands for shows none.
            it.value()->setExclusive(false);
            for (QAbstractButton* b : it.value()->buttons())
                b->setChecked(false);
            it.value()->setExclusive(true);
        }
    }
    for (auto it = m_combos.cbegin(); it != m_combos.cend(); ++it) {
        QVariant valor;
        valorDe(it.key(), valor);
        int indice = -1;
        for (int k = 0; k < it.value()->count() && !RuntimeVB::IsNull(valor); ++k)
            if (ValoresLogIguais(it.value()->itemData(k), valor))
                indice = k;
        it.value()->setCurrentIndex(indice);
    }
}

void FormularioCadastro::PreencheDe(const Recordset& linha)
{
    Cadastro().PreencheControles(linha);
    MostraColunasProprias([&linha](const QString& coluna, QVariant& valor) {
        if (linha.IndiceCampo(coluna) < 0)
            return false;
        valor = linha.Value(coluna);
        return true;
    });
}

void FormularioCadastro::GravaColunasProprias()
{
    for (auto it = m_grupos.cbegin(); it != m_grupos.cend(); ++it)
        if (DBFuncCol* campo = Cadastro().Campo(it.key());
            campo && !RuntimeVB::IsNull(ValorDoGrupo(it.value(), RegrasDoGrupo(it.key()))))
            campo->setValor(ValorDoGrupo(it.value(), RegrasDoGrupo(it.key())));
    for (auto it = m_combos.cbegin(); it != m_combos.cend(); ++it)
        if (DBFuncCol* campo = Cadastro().Campo(it.key()); campo && it.value()->currentIndex() >= 0)
            campo->setValor(ValorDoCombo(it.value()));
}

void FormularioCadastro::GravaColunasDefinidas()
{
    ClsCadastro& cad = Cadastro();
    const bool novo = cad.Modo() == ClsCadastro::Novo;
    QVariant hoje;
    for (const cadastro::Gravado& g : m_def.gravados) {
        DBFuncCol* campo = cad.Campo(g.coluna);
        if (!campo || (g.quando == cadastro::Quando::Novo && !novo))
            continue;
        if (g.quando == cadastro::Quando::SeNulo && campo->Valor().isValid() && !RuntimeVB::IsNull(campo->Valor()))
            continue;
        if (g.se && !g.se(*this))
            continue;
        if (g.hoje && !hoje.isValid())
            hoje = Banco().Data();
        campo->setValor(g.calcula ? g.calcula(*this) : g.hoje ? hoje : g.valor);
    }
}

void FormularioCadastro::LogaColunasProprias(qint32 codAlt)
{
    // The column as the table spells it, as the engine logs its own.
    const auto nome = [this](const QString& coluna) {
        for (const cadastro::Controle& c : m_def.controles)
            if (c.coluna.compare(coluna, Qt::CaseInsensitive) == 0)
                return c.coluna;
        return coluna;
    };
    // Before GravaCampos: the held values are still those read.
    for (auto it = m_grupos.cbegin(); it != m_grupos.cend(); ++it) {
        const DBFuncCol* campo = Cadastro().Campo(it.key());
        const cadastro::GrupoOpcoes* regras = RegrasDoGrupo(it.key());
        const QVariant novo = ValorDoGrupo(it.value(), regras);
        if (!campo || RuntimeVB::IsNull(novo))
            continue;
        const QVariant antes = campo->Valor();
        GravaLogAlteracaoCampo(m_ctx, regras && RuntimeVB::IsNull(antes) ? regras->seNulo : antes, novo, codAlt,
                               nome(it.key()));
    }
    for (auto it = m_combos.cbegin(); it != m_combos.cend(); ++it)
        if (const DBFuncCol* campo = Cadastro().Campo(it.key()); campo && it.value()->currentIndex() >= 0)
            GravaLogAlteracaoCampo(m_ctx, campo->Valor(), ValorDoCombo(it.value()), codAlt, nome(it.key()));
}

QVariantList FormularioCadastro::ChaveMestre(const cadastro::Detalhe& d, bool comoMostrada) const
{
    QVariantList r;
    // A detail a tree drives lists the chosen node's rows.
    for (const cadastro::Arvore& a : m_def.arvores)
        if (std::find(a.detalhes.begin(), a.detalhes.end(), d.nome) != a.detalhes.end())
            return m_mestres.value(d.nome);
    if (SemRegistro()) {
        if (m_mestres.contains(d.nome))
            return m_mestres.value(d.nome);
        // The controls' values: a lookup's code, a box's text; none while one is empty.
        for (const auto& par : d.chaves) {
            const CtrlText* lookup = CtrlLookup(par.second);
            const QString valor = lookup ? lookup->Codigo() : TextoDe(par.second).trimmed();
            if (valor.isEmpty())
                return {};
            r << valor;
        }
        return r;
    }
    for (const auto& par : d.chaves) {
        if (comoMostrada) {
            // A row written at once goes under the key its box shows now: a typed key as typed so
            // far, none while a new record waits for the key its save gives it.
            if (Cadastro().Modo() == ClsCadastro::Novo && m_def.interfaces.inicializa.tipoChave != 2)
                return {};
            const cadastro::Controle* vinculado = nullptr;
            for (const cadastro::Controle& c : m_def.controles)
                if (c.coluna.compare(par.second, Qt::CaseInsensitive) == 0)
                    vinculado = &c;
            if (auto* caixa = vinculado ? qobject_cast<QLineEdit*>(Controle(vinculado->nome)) : nullptr) {
                const QString texto = caixa->text().trimmed();
                if (texto.isEmpty())
                    return {};
                r << texto;
                continue;
            }
        }
        const DBFuncCol* c = Cadastro().Campo(par.second);
        if (!c || RuntimeVB::IsNull(c->Valor()))
            return {};
        r << c->Valor();
    }
    return r;
}

void FormularioCadastro::AplicaHabilitacoes()
{
    for (const cadastro::Habilitacao& h : m_def.habilitacoes) {
        // a control of the table, or a frame with everything in it
        QWidget* w = Controle(h.controle);
        if (!w)
            w = Moldura(h.controle);
        if (!w || !h.se)
            continue;
        const bool habilita = h.se(*this);
        Habilita(w, habilita);
        if (auto* k = qobject_cast<QCheckBox*>(w); k && !habilita)
            k->setChecked(false);
    }
}

void FormularioCadastro::CarregaDetalhes(bool vazios)
{
    for (DetalheCadastro* d : m_detalhes)
        d->Carrega(vazios ? QVariantList() : ChaveMestre(d->Definicao()));
    for (ArvoreCadastro* a : m_arvores)
        if (a->Definicao().comRegistro) {
            if (vazios)
                a->Limpa();
            else
                a->Carrega();
        }
}

ArvoreCadastro* FormularioCadastro::ArvoreDe(const QString& nome) const
{
    for (ArvoreCadastro* a : m_arvores)
        if (a->objectName() == NomeObjeto(nome))
            return a;
    return nullptr;
}

void FormularioCadastro::Vincula(QWidget* controle)
{
    if (controle && !m_vinculados.contains(controle))
        m_vinculados.append(controle);
}

void FormularioCadastro::DefineMestre(const QString& detalhe, const QVariantList& chave)
{
    m_mestres.insert(detalhe, chave);
    if (DetalheCadastro* d = Detalhe(detalhe))
        d->Carrega(chave);
}

QGroupBox* FormularioCadastro::Moldura(const QString& nome) const
{
    return qobject_cast<QGroupBox*>(m_paginas.value(NomeObjeto(nome)));
}

DetalheCadastro* FormularioCadastro::Detalhe(const QString& nome) const
{
    for (DetalheCadastro* d : m_detalhes)
        if (d->Definicao().nome == nome)
            return d;
    return nullptr;
}

GradeDetalhe* FormularioCadastro::GradeDe(const QString& nome) const
{
    for (GradeDetalhe* g : m_grades)
        if (g && g->objectName() == nome)
            return g;
    return nullptr;
}

void FormularioCadastro::MostraLigacoes()
{
    const auto valor = [this](const QString& coluna) {
        const DBFuncCol* c = Cadastro().Campo(coluna);
        return c ? c->Valor() : QVariant();
    };
    for (const cadastro::LigacaoLookup& l : m_def.ligacoes) {
        CtrlText* lookup = CtrlLookup(l.lookup);
        const cadastro::Lookup* def = nullptr;
        for (const cadastro::Lookup& i : m_def.interfaces.lookups)
            if (i.controle == l.lookup)
                def = &i;
        if (!lookup)
            continue;
        if (!l.colunaNome.isEmpty() && def) {
            // The row of the stored description and copies (the stored code is not trusted here).
            lookup->Clear();
            QString sql = QStringLiteral("SELECT ") + def->codigo + QStringLiteral(" FROM ") + l.tabela
                + QStringLiteral(" WHERE ") + def->descricao + QStringLiteral(" = ?");
            QVariantList valores{RuntimeVB::TextoDe(valor(l.colunaNome))};
            for (const auto& [coluna, caixa] : l.copias) {
                const QWidget* w = Controle(caixa);
                sql += QStringLiteral(" AND ") + coluna + QStringLiteral(" = ?");
                valores << RuntimeVB::TextoDe(valor(w ? w->property("DataField").toString() : QString()));
            }
            const auto r = Banco().ConsultaValor(sql + QStringLiteral(" LIMIT 1"), valores);
            lookup->setCodigo(RuntimeVB::TextoDe(r.Ok() && !r.Valor().isNull() ? r.Valor() : QVariant(0)));
        } else if (!l.colunaCodigo.isEmpty()) {
            const QVariant v = valor(l.colunaCodigo);
            lookup->setCodigo(!v.isValid() || RuntimeVB::IsNull(v) ? QString() : RuntimeVB::TextoDe(v));
        }
    }
}

void FormularioCadastro::GravaLigacoes()
{
    for (const cadastro::LigacaoLookup& l : m_def.ligacoes) {
        const CtrlText* lookup = CtrlLookup(l.lookup);
        if (!lookup)
            continue;
        const QString codigo = lookup->Codigo();
        if (DBFuncCol* c = l.colunaCodigo.isEmpty() ? nullptr : Cadastro().Campo(l.colunaCodigo))
            c->setValor(codigo.isEmpty() || !RuntimeVB::IsNumeric(codigo) ? QVariant()
                                                                          : QVariant(RuntimeVB::CLng(codigo)));
        if (DBFuncCol* c = l.colunaNome.isEmpty() ? nullptr : Cadastro().Campo(l.colunaNome))
            c->setValor(codigo.isEmpty() ? QString() : lookup->Descricao());
    }
}

PainelVinculo* FormularioCadastro::PainelDe(const QString& nome) const
{
    for (PainelVinculo* v : m_vinculos)
        if (v->objectName() == nome)
            return v;
    return nullptr;
}

ListaDetalhe* FormularioCadastro::ListaDe(const QString& nome) const
{
    for (ListaDetalhe* l : m_listas)
        if (l->Lista()->objectName() == nome)
            return l;
    return nullptr;
}

std::vector<QRadioButton*> FormularioCadastro::Opcoes(const QString& coluna) const
{
    std::vector<QRadioButton*> r;
    if (QButtonGroup* g = m_grupos.value(coluna.toLower()))
        for (QAbstractButton* b : g->buttons())
            r.push_back(static_cast<QRadioButton*>(b));
    return r;
}

void FormularioCadastro::CmdAdicionar_Click()
{
    Cadastro().Adiciona();
}

void FormularioCadastro::CmdExcluir_Click()
{
    Cadastro().Excluir();
}

void FormularioCadastro::CmdListar_Click()
{
    Cadastro().Listar();
}

void FormularioCadastro::CmdSair_Click()
{
    close();
}

void FormularioCadastro::DefineSqlLookup(const QString& controle, const QString& sql)
{
    for (cadastro::Lookup& l : m_def.interfaces.lookups)
        if (NomeObjeto(l.controle) == NomeObjeto(controle))
            l.sql = sql;
}

void FormularioCadastro::keyPressEvent(QKeyEvent* evento)
{
    // A form of no record also takes its keys from controls of its own (a month grid's boxes).
    if (SemRegistro() && TeclaDoForm(evento))
        return;
    QWidget::keyPressEvent(evento);
}

void FormularioCadastro::showEvent(QShowEvent* evento)
{
    Carrega();
    QWidget::showEvent(evento);
}

// ---------------------------------------------------------------- keys

bool FormularioCadastro::TeclaDoForm(QKeyEvent* k)
{
    const int tecla = k->key();
    const Qt::KeyboardModifiers estado = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (!m_carregado)
        return false;
    if (SemRegistro()) {
        // Esc closes the form when its tables say so; Ctrl+F1 opens its page of the manual.
        if (tecla == Qt::Key_Escape && !estado && m_def.escFecha) {
            close();
            return true;
        }
        if (tecla == Qt::Key_F1 && estado == Qt::ControlModifier) {
            ModuloAjuda::AbreAjuda(m_ctx, objectName());
            return true;
        }
        return false;
    }
    switch (tecla) {
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F5: return Cadastro().Form_KeyDown(tecla, estado);
    case Qt::Key_F1:
    case Qt::Key_F9: return estado & Qt::ControlModifier ? Cadastro().Form_KeyDown(tecla, estado) : false;
    default: return false;
    }
}

bool FormularioCadastro::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* w = qobject_cast<QWidget*>(objeto);
    // A control of the table (not a lookup's own box) left for another control of the window.
    const bool doForm = w && m_controles.value(w->objectName()) == w;
    if (evento->type() == QEvent::FocusIn && doForm && w->property("SelecionaAoEntrar").toBool())
        if (auto* t = qobject_cast<QLineEdit*>(w)) {
            // Again after the click that gave the focus has placed the cursor.
            SelecionaTexto(t);
            QTimer::singleShot(0, t, [t] { SelecionaTexto(t); });
        }
    if (evento->type() == QEvent::FocusOut && doForm) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            Controle_LostFocus(w);
    }
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objeto, evento);
    auto* k = static_cast<QKeyEvent*>(evento);
    if (TeclaDoForm(k))
        return true;
    for (const cadastro::Abertura& a : m_def.aberturas)
        if (a.tecla != 0 && k->key() == a.tecla && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            AbreRegistrado(a.formulario, a.modo);
            return true;
        }
    if (doForm && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && Controle_KeyDown(w, k->key()))
        return true;
    const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
        && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Enter on the button that has the focus clicks it (it stands in for the default button while
    // focused); left to its parent it would move on to the next field instead.
    if (auto* b = qobject_cast<QPushButton*>(w); enter && b && b->hasFocus() && b->isEnabled()) {
        b->click();
        return true;
    }
    if (enter && w && !qobject_cast<QPlainTextEdit*>(w) && !qobject_cast<QAbstractButton*>(w)
        && !qobject_cast<QAbstractItemView*>(w)) {
        if (auto* tab = Botao(QStringLiteral("CmdTab"))) {
            tab->click();
            return true;
        }
    }
    // A key typed in a bound box: editing (or a new record) starts before the key lands.
    if (m_carregado && !SemRegistro() && w && (EhVinculado(w) || w->property("DigitaEdita").toBool()) && w->isEnabled()
        && (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))) {
        const bool somenteLeitura = qobject_cast<QLineEdit*>(w) ? static_cast<QLineEdit*>(w)->isReadOnly()
                                                                : static_cast<QPlainTextEdit*>(w)->isReadOnly();
        const int codigo = CodigoTecla(k);
        if (!somenteLeitura && codigo)
            Cadastro().Text_KeyPressSemMascara(codigo);
    }
    return QWidget::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------- controls

QWidget* FormularioCadastro::Controle(const QString& nome) const
{
    return m_controles.value(NomeObjeto(nome));
}

QLineEdit* FormularioCadastro::Text(int indice) const
{
    return qobject_cast<QLineEdit*>(Controle(QStringLiteral("Text_") + QString::number(indice)));
}

QPlainTextEdit* FormularioCadastro::TextoLongo(int indice) const
{
    return qobject_cast<QPlainTextEdit*>(Controle(QStringLiteral("Text_") + QString::number(indice)));
}

QRadioButton* FormularioCadastro::Opcao(const QString& nome) const
{
    return qobject_cast<QRadioButton*>(Controle(nome));
}

QLabel* FormularioCadastro::Rotulo(const QString& nome) const
{
    return qobject_cast<QLabel*>(Controle(nome));
}

CtrlText* FormularioCadastro::CtrlLookup(const QString& nome) const
{
    return qobject_cast<CtrlText*>(Controle(nome));
}

QCheckBox* FormularioCadastro::Check(const QString& nome) const
{
    return qobject_cast<QCheckBox*>(Controle(nome));
}

QComboBox* FormularioCadastro::Combo(const QString& nome) const
{
    return qobject_cast<QComboBox*>(Controle(nome));
}

QPushButton* FormularioCadastro::Botao(const QString& nome) const
{
    return qobject_cast<QPushButton*>(Controle(nome));
}

QLabel* FormularioCadastro::RotuloDe(const QString& nome) const
{
    return m_rotulos.value(NomeObjeto(nome));
}

QString FormularioCadastro::TextoDe(const QString& nome) const
{
    QWidget* w = Controle(nome);
    if (auto* t = qobject_cast<QLineEdit*>(w))
        return t->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->toPlainText();
    return QString();
}

// ---------------------------------------------------------------- boxes

void FormularioCadastro::Informa(const QString& texto, const QString& titulo) const
{
    if (m_ctx.dialogos)
        m_ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, titulo.isEmpty() ? m_ctx.TituloPrograma : titulo);
}

bool FormularioCadastro::Pergunta(const QString& texto, const QString& titulo) const
{
    return m_ctx.dialogos && m_ctx.dialogos->Pergunta(texto, titulo.isEmpty() ? m_ctx.TituloPrograma : titulo);
}

bool FormularioCadastro::Pergunta(const QString& texto, Dialogos::Resposta padrao) const
{
    return m_ctx.dialogos && m_ctx.dialogos->Pergunta(texto, m_ctx.TituloPrograma, padrao);
}

// ---------------------------------------------------------------- FormCadastro

int FormularioCadastro::ModoCadastro() const
{
    return Cadastro().Modo();
}

void FormularioCadastro::DefineCodigoCadastro(const QString& codigo)
{
    Carrega();
    if (!SemRegistro())
        Cadastro().setCodigo(codigo);
}

void FormularioCadastro::AdicionaCadastro()
{
    Carrega();
    if (!SemRegistro())
        Cadastro().Adiciona();
}
