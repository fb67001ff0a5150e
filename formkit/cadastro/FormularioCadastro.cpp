#include "formkit/cadastro/FormularioCadastro.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/dados/DBFunc.h"
#include "formkit/ClsCadastro.h"
#include "formkit/EntradaTipada.h"
#include "formkit/lookup/CtrlText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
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

// The old key code a key types (8 for Backspace); 0 for a key that types nothing.
int CodigoTecla(const QKeyEvent* k)
{
    if (k->key() == Qt::Key_Backspace)
        return 8;
    if (k->key() == Qt::Key_Delete)
        return 127;
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const QString t = k->text();
    if (t.isEmpty() || t.at(0).unicode() < 32 || t.at(0).unicode() == 127)
        return 0;
    return t.at(0).unicode();
}

bool EhVinculado(const QObject* o)
{
    return !o->property("DataField").toString().trimmed().isEmpty();
}

} // namespace

FormularioCadastro::FormularioCadastro(ContextoSistema& ctx, cadastro::Definicao definicao, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_def(std::move(definicao))
{
    setObjectName(m_def.nome);
    setWindowTitle(m_def.titulo);
    m_cadastro = new ClsCadastro(this);
    Monta();
}

FormularioCadastro::~FormularioCadastro() = default;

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
            if (!c.entrada.tag.isEmpty())
                EntradaTipada::Aplica(t, c.entrada.tag);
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
        auto* l = new CtrlText(this, nome);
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
        auto* l = new QLabel(this);
        l->setProperty("Tag", c.entrada.tag);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(LarguraCaracteres(l, c.tamanho > 0 ? std::min(c.tamanho, 40) : 20));
        w = l;
        break;
    }
    case Tipo::Botao: w = new QPushButton(c.rotulo, this); break;
    }
    w->setObjectName(nome);
    if (!c.coluna.isEmpty() && c.entrada.tipo != Tipo::Lookup)
        w->setProperty("DataField", c.coluna);
    if (c.notas & SemMotor)
        w->setProperty("SemEdicao", true);
    if (c.notas & Desabilitado) {
        if (auto* l = qobject_cast<CtrlText*>(w))
            l->setHabilitado(false);
        else
            w->setEnabled(false);
    }
    m_controles.insert(nome, w);
    return w;
}

void FormularioCadastro::Monta()
{
    auto* principal = new QVBoxLayout(this);
    m_grade = new QGridLayout;
    m_grade->setHorizontalSpacing(8);
    m_grade->setVerticalSpacing(6);
    principal->addLayout(m_grade);

    // Rows first: a control marked MesmaLinha joins the row before it. The n-th control of every
    // row sits in the same pair of columns (label, control), so second labels line up too.
    struct Item {
        QLabel* rotulo;
        QWidget* controle;
        bool multiLinha;
    };
    std::vector<std::vector<Item>> linhas;
    for (const cadastro::Controle& c : m_def.controles) {
        QWidget* w = CriaControle(c);
        if (c.notas & Oculto) {
            w->hide();
            continue;
        }
        const bool semRotuloProprio = c.entrada.tipo == Tipo::Marca || c.entrada.tipo == Tipo::Botao;
        QLabel* rotulo = nullptr;
        if (!semRotuloProprio && !(c.notas & SemRotulo) && !c.rotulo.isEmpty()) {
            rotulo = new QLabel(c.rotulo, this);
            rotulo->setObjectName(QStringLiteral("Label_") + w->objectName());
            rotulo->setBuddy(w);
            m_rotulos.insert(w->objectName(), rotulo);
        }
        if (!(c.notas & MesmaLinha) || linhas.empty())
            linhas.emplace_back();
        linhas.back().push_back({rotulo, w, (c.notas & MultiLinha) != 0});
    }
    int colunas = 1;
    for (const auto& l : linhas)
        colunas = std::max(colunas, static_cast<int>(l.size()));
    const int ultima = 2 * colunas - 1;
    for (int i = 0; i < static_cast<int>(linhas.size()); ++i) {
        const auto& l = linhas[i];
        for (int j = 0; j < static_cast<int>(l.size()); ++j) {
            const Item& item = l[j];
            const Qt::Alignment vertical = item.multiLinha ? Qt::AlignTop : Qt::AlignVCenter;
            if (item.rotulo) {
                if (j > 0)
                    item.rotulo->setContentsMargins(10, 0, 0, 0); // apart from the control before it
                m_grade->addWidget(item.rotulo, i, 2 * j, Qt::AlignLeft | vertical);
            }
            // The last control of a row takes the rest of the row; a box of fixed width stays at
            // the left of its cell.
            const int vao = j + 1 == static_cast<int>(l.size()) ? ultima - 2 * j : 1;
            const bool expande = item.controle->maximumWidth() >= QWIDGETSIZE_MAX
                && (item.controle->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag);
            m_grade->addWidget(item.controle, i, 2 * j + 1, 1, vao,
                               expande ? Qt::Alignment() : Qt::AlignLeft | vertical);
        }
    }
    m_grade->setColumnStretch(ultima, 1);
    principal->addStretch(1);

    // The list lookup is never shown: its search dialog is what CmdListar opens.
    for (const cadastro::Lookup& l : m_def.interfaces.lookups)
        if (!m_controles.contains(NomeObjeto(l.controle))) {
            auto* lookup = new CtrlText(this, NomeObjeto(l.controle));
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
    botao(QStringLiteral("CmdAdicionar"), QStringLiteral("&Adicionar"));
    botao(QStringLiteral("CmdExcluir"), QStringLiteral("&Excluir"));
    if (m_def.listar)
        connect(botao(QStringLiteral("CmdListar"), QStringLiteral("&Listar")), &QPushButton::clicked, this,
                [this] { Cadastro().Listar(); });
    connect(botao(QStringLiteral("CmdSair"), m_def.sair), &QPushButton::clicked, this, [this] { close(); });
    botoes->addStretch(1);
    // Enter anywhere but in a multi-line box or on a button clicks it; it moves to the next field.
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
    principal->addLayout(botoes);

    for (QWidget* w : findChildren<QWidget*>())
        ObservaTeclas(w);
    resize(sizeHint());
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
    for (const cadastro::Lookup& l : m_def.interfaces.lookups) {
        CtrlText* lookup = CtrlLookup(l.controle);
        if (!lookup)
            continue;
        if (!l.colunas.empty()) {
            const std::vector<Coluna> colunas = l.colunas;
            connect(lookup, &CtrlText::AposMontarCampos, this, [lookup, colunas] {
                for (const Coluna& c : colunas)
                    if (ColunaLookup* col = lookup->Coluna(c.nome)) {
                        col->Rotulo = c.rotulo;
                        if (c.largura > 0)
                            col->Largura = c.largura;
                        col->Visivel = c.visivel;
                    }
            });
        }
        lookup->Abre(l.sql, &Banco(), l.codigo, l.descricao, l.campoPadrao.isEmpty() ? l.descricao : l.campoPadrao);
    }
    for (const cadastro::Controle& c : m_def.controles)
        if (c.entrada.tipo == Tipo::Lookup && (c.notas & MudancaEdita))
            if (CtrlText* lookup = CtrlLookup(c.nome))
                connect(lookup, &CtrlText::Change, m_cadastro, [this] { Cadastro().Check_Click(); });
    Form_Load();

    ClsCadastro& cad = Cadastro();
    connect(&cad, &ClsCadastro::EvLimpar, this, [this] { Cadastro_Limpar(); });
    connect(&cad, &ClsCadastro::EvEdit, this, [this](bool& e) { Cadastro_Edit(e); });
    connect(&cad, &ClsCadastro::EvGravaCampos, this, [this] { Cadastro_GravaCampos(); });
    connect(&cad, &ClsCadastro::EvNovo, this, [this] { Cadastro_Novo(); });
    connect(&cad, &ClsCadastro::EvValidaGravar, this, [this](bool& c) { Cadastro_ValidaGravar(c); });
    connect(&cad, &ClsCadastro::EvValidaExcluir, this, [this](bool& c) { Cadastro_ValidaExcluir(c); });
    connect(&cad, &ClsCadastro::EvValidaCancelar, this, [this](bool& c) { Cadastro_ValidaCancelar(c); });
    connect(&cad, &ClsCadastro::EvAposExclusao, this, [this] { Cadastro_AposExclusao(); });
    connect(&cad, &ClsCadastro::EvBuscaCampos, this, [this] { Cadastro_BuscaCampos(); });
    connect(&cad, &ClsCadastro::EvAposGravar, this, [this] { Cadastro_AposGravar(); });
    connect(&cad, &ClsCadastro::EvSalvaEdit, this, [this](qint32& c) { Cadastro_SalvaEdit(c); });

    const cadastro::Inicializa& i = m_def.interfaces.inicializa;
    cad.setObjNivel(m_def.interfaces.objNivel);
    cad.Inicializa(this, &Banco(), static_cast<qint16>(i.caixaCodigo), i.tabela, i.chave, i.tipoChave, i.filtro,
                   i.ordem, i.identidade);
    cad.BuscaCampos();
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
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objeto, evento);
    auto* k = static_cast<QKeyEvent*>(evento);
    if (TeclaDoForm(k))
        return true;
    auto* w = qobject_cast<QWidget*>(objeto);
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && w && !qobject_cast<QPlainTextEdit*>(w)
        && !qobject_cast<QAbstractButton*>(w) && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (auto* tab = Botao(QStringLiteral("CmdTab"))) {
            tab->click();
            return true;
        }
    }
    // A key typed in a bound box: editing (or a new record) starts before the key lands.
    if (m_carregado && w && EhVinculado(w) && w->isEnabled()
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

// ---------------------------------------------------------------- FormCadastro

int FormularioCadastro::ModoCadastro() const
{
    return Cadastro().Modo();
}

void FormularioCadastro::DefineCodigoCadastro(const QString& codigo)
{
    Carrega();
    Cadastro().setCodigo(codigo);
}

void FormularioCadastro::AdicionaCadastro()
{
    Carrega();
    Cadastro().Adiciona();
}
