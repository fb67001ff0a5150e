#include "sheets/gabaritos/GabaritoView.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/base/vbscript/ErroVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/TiposDados.h"
#include "formkit/EntradaTipada.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "formkit/lookup/CtrlText.h"

#include <algorithm>
#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <limits>
#include <optional>

namespace {

constexpr int kMargem = 64;        // twips between the frame's edge and what it holds
constexpr int kAlturaRotulo = 195; // a label's designed height before it is sized to its caption
const char* const kUltimoTexto = "vk_ultimoTexto";

int Px(double twips)
{
    return PixelsDeTwips(twips);
}

QString TextoDe(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLineEdit*>(w))
        return l->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return p->toPlainText();
    return QString();
}

void DefineTextoDe(QWidget* w, const QString& texto)
{
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->setText(texto);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(texto);
}

} // namespace

GabaritoView::GabaritoView(QWidget* parent, ContextoSistema* contexto)
    : QWidget(parent), m_ctx(*contexto), m_script(&m_ctx)
{
    m_script.ResetaScriptAposExecutar = false;
    m_frame = new QGroupBox(QStringLiteral("Gabarito"), this);
    m_frame->setObjectName(QStringLiteral("FmGabarito"));
    m_padraoRotulo = new QLabel(m_frame);
    m_padraoRotulo->setObjectName(QStringLiteral("LblPergunta_0"));
    m_padraoRotulo->hide();
    auto* padrao = new QLineEdit(m_frame);
    padrao->setObjectName(QStringLiteral("TxtResposta_0"));
    padrao->resize(Px(1815), Px(285));
    padrao->hide();
    m_padraoTexto = padrao;
    m_padraoLookup = new CtrlText(m_ctx, m_frame, QStringLiteral("CtrlText_0"));
    m_padraoLookup->setObjectName(QStringLiteral("CtrlText_0"));
    m_padraoLookup->resize(Px(2955), Px(315));
    m_padraoLookup->hide();
    m_cmdOK = new QPushButton(QStringLiteral("Salvar"), this);
    m_cmdOK->setObjectName(QStringLiteral("CmdOK"));
    // The stored size, never below what the button needs for its caption.
    m_cmdOK->resize(QSize(Px(795), Px(375)).expandedTo(m_cmdOK->minimumSizeHint()));
    m_cmdComandos = new QPushButton(this);
    m_cmdComandos->setObjectName(QStringLiteral("CmdComandos"));
    m_cmdComandos->setText(QStringLiteral("..."));
    m_cmdComandos->resize(Px(495), Px(375));
    m_cmdComandos->hide();
    m_menu = new QMenu(QStringLiteral("Comandos"), this);
    m_menu->setObjectName(QStringLiteral("mnuComandos"));
    auto* primeiro = m_menu->addAction(QString());
    primeiro->setObjectName(QStringLiteral("mnuObj_0"));
    m_itensMenu.append(primeiro);
    connect(m_cmdOK, &QPushButton::clicked, this, &GabaritoView::Salvar);
    connect(m_cmdComandos, &QPushButton::clicked, this,
            [this] { m_menu->popup(m_cmdComandos->mapToGlobal(QPoint(0, m_cmdComandos->height()))); });
    connect(m_menu, &QMenu::triggered, this, [this](QAction* a) { ExecutaComando(m_itensMenu.indexOf(a)); });
    PosicionaBotoes();
}

GabaritoView::~GabaritoView()
{
    // The lookups hold the read-only connection: they go first.
    Limpa();
}

DBFunc* GabaritoView::Leitura()
{
    if (m_leitura && m_leitura->Conectado())
        return m_leitura.get();
    auto novo = Db().AbreLeitura(m_ctx.TimeOutComando);
    if (!novo)
        return nullptr;
    // Every transaction of this connection is read-only, also under the reader login (whose
    // rights are what the database grants it, a function that writes among them).
    if (!novo->ExecutaInstrucao(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")).Ok())
        return nullptr;
    m_leitura = std::move(novo);
    return m_leitura.get();
}

DBFunc& GabaritoView::Db() const
{
    if (!m_ctx.DBPrincipal)
        throw ErroSistema(3709, QStringLiteral("A conexão não está aberta."));
    return *m_ctx.DBPrincipal;
}

qint32 GabaritoView::Gabarito() const
{
    return m_frame->property("Tag").toInt();
}

QWidget* GabaritoView::Txt(int Index) const
{
    if (Index < 1 || Index > m_campos.size() || m_campos.at(Index - 1).lookup)
        return nullptr;
    return m_campos.at(Index - 1).editor;
}

QWidget* GabaritoView::ActiveControl() const
{
    QWidget* f = focusWidget();
    return f && isAncestorOf(f) ? f : nullptr;
}

void GabaritoView::Reporta(const QString& rotina)
{
    TrataErro(m_ctx, objectName() + rotina, m_ctx.DBPrincipal);
}

void GabaritoView::Limpa()
{
    for (Campo& c : m_campos) {
        delete c.rotulo;
        delete c.editor;
    }
    m_campos.clear();
    while (m_itensMenu.size() > 1)
        delete m_itensMenu.takeLast();
    m_itensMenu.first()->setText(QString());
    m_objetos.clear();
    updateGeometry();
}

QSize GabaritoView::minimumSizeHint() const
{
    int direita = 0, baixo = 0;
    for (const Campo& c : m_campos)
        for (const QWidget* w : {static_cast<const QWidget*>(c.rotulo), static_cast<const QWidget*>(c.editor)})
            if (w && !w->isHidden()) {
                direita = std::max(direita, w->geometry().right() + 1);
                baixo = std::max(baixo, w->geometry().bottom() + 1);
            }
    if (direita == 0)
        return QWidget::minimumSizeHint();
    const int margem = Px(kMargem);
    return QWidget::minimumSizeHint().expandedTo(
        QSize(direita + 2 * margem, baixo + 3 * margem + m_cmdOK->height()));
}

void GabaritoView::Carrega(qint32 AutoGabarito, qint32 AutoItem, bool SomenteLeitura)
{
    if (SomenteLeitura) {
        m_cmdOK->hide();
        m_frame->setEnabled(false);
    }
    {
        Ampulheta ampulheta;
        m_frame->hide();
        m_cmdComandos->hide();
        m_locked = true;
        Limpa();
        m_autoItem = AutoItem;
        m_inserir = true;
        m_carregado = true;
        m_lidos.clear();
        m_tabela.clear();
        m_campoFiltro.clear();
        m_descricao.clear();
        try {
            DBFunc& db = Db();
            const auto r = db.ConsultaRecordset(
                QStringLiteral("SELECT descricao, tabela, campofiltro FROM cadgabarito WHERE auto = ?"),
                {AutoGabarito});
            const RecordsetPtr rs = r.Ok() ? r.Valor() : RecordsetPtr();
            if (rs && rs->RecordCount() > 0) {
                m_descricao = rs->Value(QStringLiteral("descricao")).toString();
                m_tabela = rs->Value(QStringLiteral("tabela")).toString();
                m_campoFiltro = rs->Value(QStringLiteral("campofiltro")).toString();
                m_frame->setTitle(m_descricao);
                m_frame->setProperty("Tag", AutoGabarito);
            } else {
                m_frame->setTitle(QString());
                m_frame->setProperty("Tag", 0);
            }
        } catch (...) {
            Reporta(QStringLiteral(".BuscaCampos"));
        }
        // The fields are read once for the name check and the build.
        m_definicao.reset();
        if (Gabarito() != 0) {
            try {
                const auto r = Db().ConsultaRecordset(
                    QStringLiteral("SELECT * FROM cadcampo WHERE autogabarito = ? ORDER BY ordem, auto"), {Gabarito()});
                if (r.Ok())
                    m_definicao = r.Valor();
            } catch (...) {
                Reporta(QStringLiteral(".BuscaCampos"));
            }
        }
        // The template's own table and key must be real names before anything is read by them.
        const bool nomes = NomesValidos();
        MontaCampos();
        if (nomes) {
            // The reading of the fields' row tells whether it exists; only a template without
            // such fields asks for the row by itself.
            const int linha = PreencheCampos(false);
            if (linha >= 0)
                m_inserir = linha == 0;
            else if (!m_tabela.isEmpty())
                try {
                    DBFunc& db = Db();
                    const auto r = db.ConsultaValor(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                                        .arg(db.NomeSql(m_tabela), db.NomeSql(m_campoFiltro)),
                                                    {m_autoItem});
                    m_inserir = !(r.Ok() && !r.Valor().isNull());
                } catch (...) {
                    Reporta(QStringLiteral(".BuscaCampos"));
                }
            AbreLookups();
            PreencheCampos(true);
        }
        m_locked = false;
    }
    ExecutaFormulas();
    m_frame->show();
    PosicionaBotoes();
}

void GabaritoView::Atualiza()
{
    if (m_carregado)
        Carrega(Gabarito(), m_autoItem, false);
}

bool GabaritoView::NomesValidos()
{
    if (m_tabela.isEmpty() && m_campoFiltro.isEmpty())
        return true;
    try {
        DBFunc& db = Db();
        QStringList ruins;
        // On the server the table's columns are read once (none: no such table), where a check
        // of the table and of each field took a round trip each on every load of the panel.
        std::optional<QSet<QString>> colunas;
        if (db.TipoBanco == kBancoServidor) {
            const auto c = db.ConsultaRecordset(
                QStringLiteral("SELECT a.attname::text FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid"
                               " WHERE c.relname = lower(?) AND c.relkind IN ('r', 'p')"
                               " AND c.relnamespace = to_regnamespace(current_schema())::oid AND a.attnum > 0"
                               " AND NOT a.attisdropped"),
                {m_tabela.trimmed()});
            if (c.Ok()) {
                colunas.emplace();
                for (const auto& l : c.Valor()->Linhas())
                    colunas->insert(l.at(0).toString());
            }
        }
        if (colunas ? colunas->isEmpty() : !db.TabelaExiste(m_tabela)) {
            ruins << m_tabela;
        } else {
            const auto existe = [&](const QString& campo) {
                return colunas ? colunas->contains(campo.trimmed().toLower()) : db.CampoExiste(m_tabela, campo);
            };
            if (!existe(m_campoFiltro))
                ruins << m_campoFiltro;
            if (m_definicao) {
                const int campo = m_definicao->IndiceCampo(QStringLiteral("campo"));
                for (const auto& l : m_definicao->Linhas()) {
                    const QString nome = l.value(campo).toString();
                    if (!nome.isEmpty() && !existe(nome))
                        ruins << nome;
                }
            }
        }
        if (ruins.isEmpty())
            return true;
        m_ctx.dialogos->MsgBox(QStringLiteral("O gabarito \"%1\" usa nomes que não existem na tabela %2: %3.")
                                   .arg(m_descricao, m_tabela, ruins.join(QStringLiteral(", "))),
                               Dialogos::Botoes::OK, Dialogos::Icone::Exclamacao,
                               QStringLiteral("Validação ") + m_descricao);
    } catch (...) {
        Reporta(QStringLiteral(".BuscaCampos"));
    }
    m_tabela.clear();
    m_campoFiltro.clear();
    return false;
}

QWidget* GabaritoView::FormDoPainel() const
{
    // Inside the main window the top-level window holds every open form: the scripts see the
    // form the panel sits in, whose controls they name (CtrlPosto), never another form's.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<QMdiSubWindow*>(p->parentWidget()))
            return p;
    return window();
}

void GabaritoView::MontaCampos()
{
    m_formulas.clear();
    m_comandos.clear();
    m_objetos.clear();
    m_script.Reseta();
    try {
        DBFunc& db = Db();
        m_script.Add(&db, QStringLiteral("DadosAdo"));
        if (QWidget* tela = FormDoPainel(); tela && tela != this)
            m_script.AddTela(*tela);
        if (Gabarito() == 0 || !m_definicao)
            return;
        const RecordsetPtr rs = m_definicao;
        double topo = 4 * kMargem;
        QWidget* anterior = nullptr;
        int comandos = 0;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            auto valor = [&](const char* nome) { return rs->Value(QLatin1String(nome)); };
            Campo c;
            c.id = valor("auto").toInt();
            c.tipo = valor("tiporesposta").toInt();
            c.name = valor("name").toString();
            c.descricao = valor("descricao").toString();
            c.campo = valor("campo").toString().trimmed();
            if (c.name.isEmpty())
                throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("Campo %1 do gabarito sem nome.").arg(c.id));
            if (m_objetos.contains(c.name))
                throw ErroSistema(ErroSistema::E_FAIL,
                                  QStringLiteral("O nome %1 é usado por dois campos do gabarito.").arg(c.name));
            const int i = m_campos.size() + 1;
            c.rotulo = new QLabel(c.descricao, m_frame);
            c.rotulo->setObjectName(QStringLiteral("LblPergunta_%1").arg(i));
            c.rotulo->setProperty("Tag", c.id);
            if (c.tipo == 8) {
                c.lookup = new CtrlText(m_ctx, m_frame, QStringLiteral("CtrlText_%1").arg(i));
                c.lookup->setObjectName(QStringLiteral("CtrlText_%1").arg(i));
                c.lookup->EmGabarito = true;
                c.lookup->resize(m_padraoLookup->size());
                c.lookup->setToolTipText(c.descricao);
                c.editor = c.lookup;
                connect(c.lookup, &CtrlText::Change, this, [this, e = c.lookup] { Alterou(e); });
            } else if (c.tipo == 9) {
                auto* t = new QPlainTextEdit(m_frame);
                t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                t->setLineWrapMode(QPlainTextEdit::NoWrap);
                t->setFont(QFont(QStringLiteral("Courier New")));
                t->resize(m_padraoTexto->size());
                c.editor = t;
                connect(t, &QPlainTextEdit::textChanged, this, [this, t] { Alterou(t); });
            } else {
                auto* t = new QLineEdit(m_frame);
                t->resize(m_padraoTexto->size());
                c.editor = t;
                switch (c.tipo) {
                case 1:
                    t->setProperty("Tag", QStringLiteral("SN"));
                    t->installEventFilter(this);
                    break;
                case 2: t->setMaxLength(255); break;
                case 3: EntradaTipada::Aplica(m_ctx, t, QStringLiteral("D")); break;
                case 4: EntradaTipada::Aplica(m_ctx, t, QStringLiteral("H")); break;
                case 5: EntradaTipada::Aplica(m_ctx, t, QStringLiteral("V")); break;
                case 6: EntradaTipada::Aplica(m_ctx, t, QStringLiteral("N")); break;
                case 7:
                case 10: t->setProperty("Tag", QStringLiteral("C")); break;
                default: break;
                }
                connect(t, &QLineEdit::textChanged, this, [this, t] { Alterou(t); });
            }
            if (!c.lookup)
                c.editor->setObjectName(QStringLiteral("TxtResposta_%1").arg(i));
            c.editor->setToolTip(c.descricao);
            // Placing: the stored rectangles, or below the previous field.
            bool completo = true;
            for (const char* n : {"left1", "top1", "width1", "height1", "left2", "top2", "width2", "height2"})
                completo = completo && !valor(n).isNull();
            if (completo) {
                c.rotulo->setGeometry(Px(valor("left1").toDouble()), Px(valor("top1").toDouble()),
                                      Px(valor("width1").toDouble()), Px(valor("height1").toDouble()));
                c.editor->setGeometry(Px(valor("left2").toDouble()), Px(valor("top2").toDouble()),
                                      Px(valor("width2").toDouble()), Px(valor("height2").toDouble()));
            } else {
                c.rotulo->setGeometry(Px(4 * kMargem), Px(topo), c.rotulo->width(), Px(kAlturaRotulo));
                c.editor->move(Px(4 * kMargem), Px(topo + kAlturaRotulo + kMargem));
            }
            topo = (c.editor->geometry().bottom() + 1) * kTwipsPorPixel + kMargem;
            c.rotulo->adjustSize();
            c.editor->setEnabled(valor("ativado").toInt() != 0);
            if (c.lookup)
                c.lookup->ColunasAutoSize = true;
            const bool visivel = valor("visivel").toInt() != 0;
            c.rotulo->setVisible(visivel);
            c.editor->setVisible(visivel);
            c.editor->setProperty("DataField", c.campo);
            if (c.lookup)
                c.lookup->DataField = c.campo;
            if (c.tipo == 7) {
                c.editor->setEnabled(false);
                m_formulas.append(c.id + 100000);
            } else if (c.tipo == 10) {
                m_cmdComandos->show();
                QAction* item = comandos == 0 ? m_itensMenu.first() : m_menu->addAction(QString());
                if (comandos > 0) {
                    item->setObjectName(QStringLiteral("mnuObj_%1").arg(comandos));
                    m_itensMenu.append(item);
                }
                item->setText(c.descricao);
                ++comandos;
                c.editor->hide();
                c.editor->setEnabled(false);
                c.rotulo->hide();
                c.rotulo->setEnabled(false);
                m_comandos.append(c.id + 100000);
            }
            c.editor->setProperty(kUltimoTexto, TextoDe(c.editor));
            if (anterior)
                QWidget::setTabOrder(anterior, c.rotulo);
            QWidget::setTabOrder(c.rotulo, c.editor);
            anterior = c.editor;
            m_script.Add(c.editor, c.name);
            m_script.Add(c.rotulo, QStringLiteral("Lbl") + c.name);
            m_objetos.insert(c.name, c.editor);
            m_objetos.insert(QStringLiteral("Lbl") + c.name, c.rotulo);
            m_campos.append(c);
        }
        if (anterior)
            QWidget::setTabOrder(anterior, m_cmdOK);
        AjustaRotulos();
        updateGeometry();
    } catch (...) {
        Reporta(QStringLiteral(".BuscaCampos"));
    }
}

void GabaritoView::AjustaRotulos()
{
    // The stored rectangles were drawn for a narrower screen font: a label sized to its caption
    // may run into the next field of its row. Then every label of the panel takes one smaller
    // letter (down to a floor), so they still look alike, and a label still too long stops where
    // that field begins. Its text stays whole, for the scripts and the messages that read it.
    constexpr int kFolga = 3;
    constexpr double kMenorEscala = 0.8;
    auto limite = [this](const QLabel* r) {
        int l = std::numeric_limits<int>::max();
        const QRect g = r->geometry();
        for (const Campo& o : m_campos)
            for (const QWidget* w : {static_cast<const QWidget*>(o.rotulo), static_cast<const QWidget*>(o.editor)}) {
                if (w == r || w->isHidden())
                    continue;
                const QRect q = w->geometry();
                if (q.left() > g.left() && q.top() <= g.bottom() && q.bottom() >= g.top())
                    l = std::min(l, q.left() - g.left() - kFolga);
            }
        return l;
    };
    double escala = 1.0;
    for (const Campo& c : m_campos) {
        if (c.rotulo->isHidden())
            continue;
        const int l = limite(c.rotulo);
        if (c.rotulo->width() > l)
            escala = std::min(escala, std::max(kMenorEscala, double(std::max(l, 1)) / c.rotulo->width()));
    }
    if (escala >= 1.0)
        return;
    for (Campo& c : m_campos) {
        QFont f = c.rotulo->font();
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * escala);
        else
            f.setPixelSize(std::max(1, int(f.pixelSize() * escala)));
        c.rotulo->setFont(f);
        c.rotulo->adjustSize();
    }
    for (Campo& c : m_campos) {
        const int l = limite(c.rotulo);
        if (!c.rotulo->isHidden() && c.rotulo->width() > l)
            c.rotulo->resize(std::max(1, l), c.rotulo->height());
    }
}

int GabaritoView::PreencheCampos(bool lookups)
{
    QStringList colunas;
    for (const Campo& c : m_campos)
        if (!c.campo.isEmpty() && (c.lookup != nullptr) == lookups)
            colunas << c.campo;
    if (colunas.isEmpty() || m_tabela.isEmpty())
        return -1;
    try {
        DBFunc& db = Db();
        QStringList sql;
        for (const QString& c : colunas)
            sql << db.NomeSql(c);
        const auto r = db.ConsultaRecordset(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1")
                .arg(sql.join(QStringLiteral(", ")), db.NomeSql(m_tabela), db.NomeSql(m_campoFiltro)),
            {m_autoItem});
        if (!r.Ok() || r.Valor()->RecordCount() == 0)
            return 0;
        const RecordsetPtr rs = r.Valor();
        rs->MoveFirst();
        for (Campo& c : m_campos) {
            if (c.campo.isEmpty() || (c.lookup != nullptr) != lookups)
                continue;
            const QVariant v = rs->Value(c.campo);
            m_lidos.insert(c.campo.toLower(), v);
            const QString texto = v.isNull() ? QString() : RuntimeVB::TextoDe(v);
            if (c.lookup)
                c.lookup->setCodigo(texto);
            else
                DefineTextoDe(c.editor, texto);
            c.editor->setProperty(kUltimoTexto, texto);
        }
        return 1;
    } catch (...) {
        Reporta(QStringLiteral(".PreencheCampos"));
    }
    return 0;
}

QString GabaritoView::MontaConsulta(const QString& sql, const QString& variaveis) const
{
    if (variaveis.trimmed().isEmpty())
        return sql;
    DBFunc& db = Db();
    QString consulta = sql;
    bool aplicou = false;
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+([.,][0-9]+)?$"));
    for (const QString& entrada : variaveis.split(QLatin1Char(';'))) {
        const QStringList palavras = entrada.split(QLatin1Char(' '));
        if (palavras.size() != 3)
            continue;
        QWidget* w = m_objetos.value(palavras.at(2));
        if (!w)
            continue;
        auto* lookup = qobject_cast<CtrlText*>(w);
        const QString valor = lookup ? lookup->Codigo() : TextoDe(w);
        if (valor.isEmpty())
            continue;
        QString literal;
        if (palavras.at(1) == QLatin1String("N")) {
            // Unquoted: only a plain number goes into the query.
            if (!numero.match(valor.trimmed()).hasMatch())
                continue;
            QString n = valor.trimmed();
            n.replace(QLatin1Char(','), QLatin1Char('.'));
            literal = n;
        } else {
            literal = db.LiteralTexto(valor);
        }
        consulta.replace(palavras.at(0), literal, Qt::CaseInsensitive);
        aplicou = true;
    }
    return aplicou ? consulta : QString();
}

void GabaritoView::AbreLookups()
{
    for (Campo& c : m_campos) {
        if (!c.lookup || c.aberto || !c.lookup->Colunas().isEmpty())
            continue;
        try {
            // The field's row as this load read it.
            const RecordsetPtr rs = m_definicao;
            if (!rs)
                continue;
            const int chave = rs->IndiceCampo(QStringLiteral("auto"));
            const QVector<QVariant>* linha = nullptr;
            for (const auto& l : rs->Linhas())
                if (l.value(chave).toInt() == c.id) {
                    linha = &l;
                    break;
                }
            if (!linha)
                continue;
            auto v = [&](const char* nome) { return linha->value(rs->IndiceCampo(QLatin1String(nome))).toString(); };
            const QString consulta = MontaConsulta(v("sqlconsulta"), v("variaveis"));
            if (consulta.isEmpty())
                continue;
            // A lookup's query is one SELECT, run on a connection that can only read; anything
            // else stays closed.
            static const QRegularExpression select(QStringLiteral("^\\s*select\\b"),
                                                   QRegularExpression::CaseInsensitiveOption);
            DBFunc* leitor = Leitura();
            if (!leitor) {
                c.aberto = true;
                continue;
            }
            const bool leitura = select.match(consulta).hasMatch() && leitor->OrigemColunas(consulta, false).Ok();
            if (!leitura) {
                m_ctx.dialogos->MsgBox(
                    QStringLiteral("A consulta do campo \"%1\" não é uma consulta de leitura válida.").arg(c.descricao),
                    Dialogos::Botoes::OK, Dialogos::Icone::Exclamacao, QStringLiteral("Validação ") + m_descricao);
                c.aberto = true;
                continue;
            }
            c.lookup->ColunasAutoSize = true;
            c.lookup->Abre(consulta, leitor, v("nomecodigo"), v("nomedescricao"), v("campopadraofiltro"),
                           v("campohierarquia"), v("campopai"), v("campoautoh"), v("campodescricaoh"), v("sqlh"),
                           v("campomostradescricao"));
            c.aberto = true;
        } catch (...) {
            Reporta(QStringLiteral(".BuscaCampos"));
        }
    }
}

void GabaritoView::Alterou(QWidget* editor)
{
    const QString texto = qobject_cast<CtrlText*>(editor) ? static_cast<CtrlText*>(editor)->Codigo() : TextoDe(editor);
    if (editor->property(kUltimoTexto).toString() == texto && !qobject_cast<CtrlText*>(editor))
        return;
    editor->setProperty(kUltimoTexto, texto);
    if (m_locked || !editor->isEnabledTo(m_frame))
        return;
    ExecutaFormulas();
}

void GabaritoView::ExecutaFormulas()
{
    if (m_locked)
        return;
    // A change made by a running script asks for one more run after it, never a run inside it.
    if (m_rodando) {
        m_repetir = true;
        return;
    }
    m_rodando = true;
    int voltas = 0;
    do {
        m_repetir = false;
        if (++voltas > kLimiteVoltas) {
            m_ctx.dialogos->MsgBox(QStringLiteral("Erro: %1 - %2\nScript ID: %3")
                                       .arg(ErroVB::PilhaInsuficiente)
                                       .arg(ErroVB::Descricao(ErroVB::PilhaInsuficiente))
                                       .arg(m_formulas.isEmpty() ? 0 : m_formulas.first()),
                                   Dialogos::Botoes::OK, Dialogos::Icone::Critico, m_ctx.TituloPrograma);
            break;
        }
        for (qint32 id : m_formulas)
            m_script.ExecutaScript(id);
    } while (m_repetir);
    m_rodando = false;
    AbreLookups();
}

void GabaritoView::ExecutaComando(int k)
{
    if (k < 0 || k >= m_comandos.size())
        return;
    setEnabled(false);
    try {
        m_script.ExecutaScript(m_comandos.at(k));
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("mnuObj_Click"), m_ctx.DBPrincipal);
    }
    setEnabled(true);
}

std::optional<QHash<QString, QVariant>> GabaritoView::LeLinha(DBFunc& db, bool paraGravar) const
{
    QStringList colunas, sql;
    for (const Campo& c : m_campos)
        if (!c.campo.isEmpty() && !colunas.contains(c.campo, Qt::CaseInsensitive)) {
            colunas << c.campo;
            sql << db.NomeSql(c.campo);
        }
    if (colunas.isEmpty())
        return QHash<QString, QVariant>();
    const RecordsetPtr rs = db.ConsultaRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1%4")
                                                     .arg(sql.join(QStringLiteral(", ")), db.NomeSql(m_tabela),
                                                          db.NomeSql(m_campoFiltro),
                                                          paraGravar ? QStringLiteral(" FOR UPDATE") : QString()),
                                                 {m_autoItem})
                                .ValorOuLanca();
    if (rs->RecordCount() == 0)
        return std::nullopt;
    rs->MoveFirst();
    QHash<QString, QVariant> linha;
    for (const QString& c : colunas)
        linha.insert(c.toLower(), rs->Value(c));
    return linha;
}

bool GabaritoView::LinhaComoLida(DBFunc& db) const
{
    const auto atual = LeLinha(db, true);
    if (!atual)
        return false;
    for (auto it = atual->constBegin(); it != atual->constEnd(); ++it)
        if (!ValoresLogIguais(it.value(), m_lidos.value(it.key())))
            return false;
    return true;
}

QVector<GabaritoView::RespostaCampo> GabaritoView::RespostasGravadas() const
{
    QVector<RespostaCampo> r;
    for (const Campo& c : m_campos) {
        if (c.campo.isEmpty())
            continue;
        QString rotulo = c.rotulo ? c.rotulo->text().trimmed() : c.descricao.trimmed();
        while (rotulo.endsWith(QLatin1Char(':')))
            rotulo.chop(1);
        r.append({c.campo, rotulo.trimmed(), Resposta(c), c.editor});
    }
    return r;
}

QString GabaritoView::Resposta(const Campo& c) const
{
    return c.lookup ? c.lookup->Codigo() : TextoDe(c.editor);
}

void GabaritoView::Salvar()
{
    // Every answer against its column first, a value that fits no column being the clerk's first
    // error to mend: the clerk reads the column's limit, never the server's text.
    try {
        DBFunc& db = Db();
        if (!m_tabela.isEmpty())
            for (const RespostaCampo& r : RespostasGravadas()) {
                const QString recusa = db.RecusaValor(m_tabela, r.coluna, r.valor, r.rotulo);
                if (recusa.isEmpty())
                    continue;
                m_ctx.dialogos->MsgBox(recusa, Dialogos::Botoes::OK, Dialogos::Icone::Informacao,
                                       QStringLiteral("Validação ") + m_descricao);
                if (r.editor->isVisible() && r.editor->isEnabled())
                    r.editor->setFocus();
                return;
            }
    } catch (...) {
        Reporta(QStringLiteral(".Salva"));
        return;
    }
    try {
        DBFunc& db = Db();
        if (!m_campos.isEmpty()) {
            const auto r = db.ConsultaRecordset(
                QStringLiteral("SELECT auto, obrigatoria FROM cadcampo WHERE autogabarito = ?"), {Gabarito()});
            QHash<qint32, bool> obrigatorias;
            if (r.Ok())
                for (const auto& l : r.Valor()->Linhas())
                    obrigatorias.insert(l.at(0).toInt(), l.at(1).toInt() != 0);
            for (const Campo& c : m_campos) {
                if (!obrigatorias.value(c.id) || !Resposta(c).trimmed().isEmpty())
                    continue;
                m_ctx.dialogos->MsgBox(QStringLiteral("É necessário preencher o campo ") + c.rotulo->text(),
                                       Dialogos::Botoes::OK, Dialogos::Icone::Informacao,
                                       QStringLiteral("Validação ") + m_descricao);
                if (c.editor->isVisible() && c.editor->isEnabled())
                    c.editor->setFocus();
                return;
            }
        }
    } catch (...) {
        Reporta(QStringLiteral(".Salva"));
        return;
    }
    bool cancelar = false;
    Q_EMIT ValidaGravar(cancelar, m_objetos);
    if (cancelar || m_campos.isEmpty() || m_tabela.isEmpty())
        return;
    Ampulheta ampulheta;
    bool alteradaPorOutro = false;
    try {
        DBFunc& db = Db();
        db.RemoveAll();
        if (m_inserir) {
            Q_EMIT AntesInserir();
            ExecutaFormulas();
        }
        const auto estagia = [this, &db] {
            db.RemoveAll();
            for (const Campo& c : m_campos) {
                if (c.campo.isEmpty())
                    continue;
                const QString valor = Resposta(c);
                db.Add(c.campo, valor.isEmpty() ? QVariant() : QVariant(valor), true, false, true);
            }
        };
        if (m_inserir) {
            estagia();
            const QVariant novo = db.Insert(m_tabela, m_campoFiltro);
            if (novo.toLongLong() <= 0)
                return;
            m_autoItem = novo.toInt();
            Q_EMIT AposInserir();
        } else {
            // Another workstation may have changed the line since it was read (its order among
            // them, hidden here): the row is written only while it still holds what was read,
            // checked with the row locked.
            GuardaTransacao transacao(db);
            if (!LinhaComoLida(db)) {
                alteradaPorOutro = true;
            } else {
                estagia();
                if (!db.Update(m_tabela,
                               db.NomeSql(m_campoFiltro) + QStringLiteral(" = ") + db.LiteralInteiro(m_autoItem)))
                    return;
                // What this save left is what the next one must still find.
                if (const auto gravada = LeLinha(db, false))
                    m_lidos = *gravada;
                if (!transacao.Confirma())
                    return;
                Q_EMIT AposSalvar();
            }
        }
    } catch (...) {
        Reporta(QStringLiteral(".Salva"));
        return;
    }
    if (alteradaPorOutro) {
        Db().RemoveAll();
        m_ctx.dialogos->Mensagem(
            QStringLiteral("Não é possível salvar esse registro devido ter sido alterado por outro usuário."),
            Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        Atualiza();
    }
}

void GabaritoView::PosicionaBotoes()
{
    m_frame->setGeometry(0, 0, width(), height());
    const int margem = Px(kMargem);
    m_cmdComandos->move(width() - margem - m_cmdComandos->width(), height() - margem - m_cmdComandos->height());
    if (m_cmdComandos->isVisibleTo(this))
        m_cmdOK->move(m_cmdComandos->x() - m_cmdOK->width(), m_cmdComandos->y());
    else
        m_cmdOK->move(width() - margem - m_cmdOK->width(), height() - margem - m_cmdOK->height());
    m_cmdOK->raise();
    m_cmdComandos->raise();
}

void GabaritoView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    PosicionaBotoes();
}

bool GabaritoView::eventFilter(QObject* objeto, QEvent* e)
{
    // A "Sim/Não" answer is "S" or "N" once the box is left.
    if (e->type() == QEvent::FocusOut)
        if (auto* t = qobject_cast<QLineEdit*>(objeto); t && t->property("Tag").toString() == QLatin1String("SN")) {
            const QString s = t->text().trimmed().toUpper();
            t->setText(s == QLatin1String("S") ? s : QStringLiteral("N"));
        }
    return QWidget::eventFilter(objeto, e);
}
