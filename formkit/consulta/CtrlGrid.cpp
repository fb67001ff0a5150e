/*
 * Runs stored user queries in a grid control: a menu picks the query, boxes and an A to Z bar fill
 * in its filters, and the result appears as paged rows with totals, or as a report viewer. Filter
 * changes are written into the shared query object m_consulta and then call Arma; the timer leads
 * through VerificaRelogio to AtualizaGrid, so quick typing costs one refresh. AtualizaGrid asks
 * for the statement, begins the read-only transaction and then opens the model, in that order. The
 * query's row script is compiled when the query opens and runs through ExecutaCodigo as rows are
 * painted.
 */
#include "formkit/consulta/CtrlGrid.h"

#include "core/base/Ampulheta.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/base/vbscript/InterpretadorVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/EntradaTipada.h"
#include "formkit/ExportacaoGrid.h"
#include "formkit/TelasContratadasFormkit.h"
#include "formkit/consulta/ClsConsulta.h"
#include "formkit/consulta/ModuloCRM.h"
#include "formkit/consulta/ObjetosEstiloLinha.h"
#include "formkit/relatorios/ConsultaRelatorio.h"
#include "formkit/sistema/FrmSql.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Text colour of search columns, used where the row script set no colour of its own.
const QColor kAzul(0, 0, 200);
// Quiet time after the last change before a refresh runs; each new change starts it again.
constexpr int kAtrasoMs = 500;
constexpr int kRelogioMs = 60000;

// Takes a VB colour, which keeps red in the lowest byte and blue in the third: 255 gives pure red,
// and 13107200 (200 * 65536) gives QColor(0, 0, 200).
QColor CorVB(qint32 c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

// Answers the colour and font roles itself and leaves the others to the paged model. An empty
// QVariant means that the view keeps its own look.
QVariant ModeloConsulta::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::ForegroundRole && role != Qt::BackgroundRole && role != Qt::FontRole))
        return ModeloPaginado::data(index, role);
    Estilo e;
    if (EstiloDaLinha) {
        auto it = m_estilos.constFind(index.row());
        // The script runs once per row: all cells of the row and the three roles share the stored
        // style until EsqueceEstilos drops it. Without this store each repaint would run the
        // script again for each cell.
        if (it == m_estilos.constEnd())
            it = m_estilos.insert(index.row(), EstiloDaLinha(index.row()));
        e = *it;
    }
    if (role == Qt::ForegroundRole) {
        // The script's colour wins over the blue of a search column.
        if (e.frente.isValid())
            return e.frente;
        // Azul is filled by AplicaColunas after the model has opened, so it can be shorter than
        // the column index for a while; the size check covers that.
        if (index.column() < Azul.size() && Azul.at(index.column()))
            return kAzul;
        return QVariant();
    }
    if (role == Qt::BackgroundRole)
        return e.fundo.isValid() ? QVariant(e.fundo) : QVariant();
    if (!e.negrito && !e.italico)
        return QVariant();
    // The view's delegate resolves this font against its own, so only weight and slant change, not
    // the family or the size.
    QFont f;
    f.setBold(e.negrito);
    f.setItalic(e.italico);
    return f;
}

// ---------------------------------------------------------------- start

CtrlGrid::CtrlGrid(ContextoSistema* contexto, QWidget* parent) : QWidget(parent), m_ctx(*contexto)
{
    // A default name, which the owner may change; Erro puts it before the routine's name in error
    // reports.
    setObjectName(QStringLiteral("CtrlGrid"));
    // The controls must exist before the settings are read, because the settings go straight into
    // the check boxes.
    CriaControles();
    try {
        ChkPersonalizado->setChecked(ConfiguracaoUsuario::Le(m_ctx.TituloPrograma, QStringLiteral("CtrlGrid"),
                                                             QStringLiteral("Personalizado"), 0)
                                         .toInt()
                                     != 0);
        ChkManual->setChecked(
            ConfiguracaoUsuario::Le(m_ctx.TituloPrograma, QStringLiteral("CtrlGrid"), QStringLiteral("Manual"), 0)
                .toInt()
            != 0);
        // A stored 0 leaves the new check box unchanged and toggled does not fire, so the button's
        // state has to be set here as well.
        CmdVisualizar->setEnabled(ChkManual->isChecked());
        // The editor button shows for the maker's session, or for a user with the permission; the
        // permission is asked for only over a live connection, and without one the button stays
        // hidden.
        bool editor = Fabricante();
        if (!editor && m_ctx.DBPrincipal && m_ctx.DBPrincipal->Conectado())
            editor = ClsAcesso(&m_ctx).Permissao(QStringLiteral("AdministradorConsultas")).NaoLib
                != ClsAcessoOpc::Falso;
        CmdAdd->setVisible(editor);
    } catch (...) {
        Erro(QStringLiteral("UserControl_Initialize"));
    }
}

CtrlGrid::~CtrlGrid() = default;

bool CtrlGrid::Fabricante() const
{
    return m_ctx.LoginFabricante;
}

// Each call here sits in a catch block, so the exception being handled is still current when
// TrataErro runs.
void CtrlGrid::Erro(const QString& rotina)
{
    TrataErro(m_ctx, objectName() + QLatin1Char('.') + rotina, m_ctx.DBPrincipal);
}

// Builds the control from top to bottom (tools, search bar, filter boxes, grid, totals, letter
// bar) and connects the signals last, so no slot runs on a control that is not there yet.
void CtrlGrid::CriaControles()
{
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(2);

    m_ferramentas = new QWidget(this);
    auto* ferramentas = new QHBoxLayout(m_ferramentas);
    ferramentas->setContentsMargins(0, 0, 0, 0);
    // Tight, so the row of twelve controls fits a window of the main window's first size.
    ferramentas->setSpacing(2);
    CmdVis = new QToolButton(m_ferramentas);
    CmdVis->setObjectName(QStringLiteral("CmdVis"));
    CmdVis->setText(QStringLiteral("..."));
    CmdVis->setToolTip(QStringLiteral("Lista de Consultas"));
    MnuLista = new QMenu(this);
    MnuLista->setObjectName(QStringLiteral("MnuLista"));
    // The blank item stands in the menu while there are no queries. CarregaConsultas finds it
    // again by its object name and keeps it when it deletes the others.
    auto* vazio = MnuLista->addAction(QString());
    vazio->setObjectName(QStringLiteral("MnuItem_0"));
    connect(CmdVis, &QToolButton::clicked, this,
            [this] { MnuLista->popup(CmdVis->mapToGlobal(QPoint(0, CmdVis->height()))); });
    LblLista = new QLabel(m_ferramentas);
    LblLista->setObjectName(QStringLiteral("LblLista"));
    QFont negrito = LblLista->font();
    negrito.setBold(true);
    LblLista->setFont(negrito);
    ferramentas->addWidget(CmdVis);
    ferramentas->addWidget(LblLista, 1);
    // The helpers take the member pointer by reference, so one call creates the control, stores it
    // in its member and adds it to the tool row.
    const auto marca = [&](QCheckBox*& c, const char* nome, const QString& texto, const QString& dica) {
        c = new QCheckBox(texto, m_ferramentas);
        c->setObjectName(QLatin1String(nome));
        c->setToolTip(dica);
        ferramentas->addWidget(c);
    };
    const auto botao = [&](QPushButton*& b, const char* nome, const QString& texto, const QString& dica) {
        b = new QPushButton(texto, m_ferramentas);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(dica);
        ferramentas->addWidget(b);
    };
    marca(ChkClock, "ChkClock", QStringLiteral("Relógio"),
          QStringLiteral("Ativa e desativa a atualização automática da consulta de minuto em minuto"));
    marca(ChkManual, "ChkManual", QStringLiteral("Manual"), QStringLiteral("Ativa e desativa consulta automática"));
    marca(ChkTop100, "ChkTop100", QStringLiteral("Máximo de 100 Linhas"), QStringLiteral("Máximo de 100 Linhas"));
    marca(ChkEscondeFiltros, "ChkEscondeFiltros", QStringLiteral("Oculta Filtros"), QStringLiteral("Oculta Filtros"));
    botao(cmdLegenda, "cmdLegenda", QStringLiteral("Obs."), QStringLiteral("Observação da Consulta"));
    botao(CmdGrafico, "CmdGrafico", QStringLiteral("Gráfico"), QStringLiteral("Enviar para o Excel e monta gráfico"));
    botao(CmdExcel, "CmdExcel", QStringLiteral("Excel"), QStringLiteral("Enviar para o Excel"));
    botao(CmdImprimir, "CmdImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir dados da pesquisa"));
    marca(ChkPersonalizado, "ChkPersonalizado", QStringLiteral("Pessoal"),
          QStringLiteral("Usar Configurações Pessoais"));
    botao(CmdAdd, "CmdAdd", QStringLiteral("Editar"), QStringLiteral("Editor de consultas"));
    principal->addWidget(m_ferramentas);

    m_barraFiltro = new QWidget(this);
    auto* barra = new QHBoxLayout(m_barraFiltro);
    barra->setContentsMargins(0, 0, 0, 0);
    ChkAvancado = new QCheckBox(QStringLiteral("Avançado"), m_barraFiltro);
    ChkAvancado->setObjectName(QStringLiteral("ChkAvancado"));
    ChkAvancado->setToolTip(QStringLiteral("Modo Avançado de Pesquisa"));
    CmdAddF = new QPushButton(QStringLiteral("+"), m_barraFiltro);
    CmdAddF->setObjectName(QStringLiteral("CmdAddF"));
    CmdAddF->setToolTip(QStringLiteral("Adicionar Campo Filtro"));
    CmdAddF->setVisible(false);
    Text = new QLineEdit(m_barraFiltro);
    Text->setObjectName(QStringLiteral("Text"));
    Text->setToolTip(QStringLiteral("Informe o valor que deseja pesquisar. Use ; para colocar varios itens ou - para "
                                    "intervalo de valores. ex: 1;3;5 ou 1-10"));
    CmdVisualizar = new QPushButton(QStringLiteral("&Visualizar"), m_barraFiltro);
    CmdVisualizar->setObjectName(QStringLiteral("CmdVisualizar"));
    barra->addWidget(ChkAvancado);
    barra->addWidget(CmdAddF);
    barra->addWidget(Text, 1);
    barra->addWidget(CmdVisualizar);
    principal->addWidget(m_barraFiltro);

    m_filtros = new QWidget(this);
    m_filtros->setObjectName(QStringLiteral("Filtros"));
    m_gradeFiltros = new QGridLayout(m_filtros);
    m_gradeFiltros->setContentsMargins(0, 0, 0, 0);
    m_filtros->setVisible(false);
    principal->addWidget(m_filtros);
    mnuFiltro = new QMenu(QStringLiteral("Filtro"), this);
    mnuFiltro->setObjectName(QStringLiteral("mnuFiltro"));

    DbGridVis = new QTableView(this);
    DbGridVis->setObjectName(QStringLiteral("DbGridVis"));
    DbGridVis->setSelectionBehavior(QAbstractItemView::SelectItems);
    DbGridVis->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DbGridVis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbGridVis->verticalHeader()->setDefaultSectionSize(DbGridVis->fontMetrics().height() + 4);
    DbGridVis->horizontalHeader()->setSectionsClickable(true);
    // The grid's keys (copy and Enter) are caught in eventFilter, before the view handles them.
    DbGridVis->installEventFilter(this);
    principal->addWidget(DbGridVis, 1);
    // The totals are a separate table of one row under the grid; MostraRodape copies the column
    // widths and hidden columns to it.
    m_rodape = new QTableWidget(1, 0, this);
    m_rodape->setObjectName(QStringLiteral("Rodape"));
    m_rodape->horizontalHeader()->hide();
    m_rodape->setWordWrap(false);
    // An empty header item, since the table would otherwise show the row number 1 beside the
    // totals.
    m_rodape->setVerticalHeaderItem(0, new QTableWidgetItem(QString()));
    m_rodape->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rodape->setFixedHeight(DbGridVis->verticalHeader()->defaultSectionSize() + 2 * m_rodape->frameWidth());
    // The totals stay under their columns when the grid scrolls sideways.
    connect(DbGridVis->horizontalScrollBar(), &QScrollBar::valueChanged, m_rodape->horizontalScrollBar(),
            &QScrollBar::setValue);
    // Hiding the bars does not stop setValue, so the footer still follows the grid's scrolling.
    m_rodape->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rodape->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rodape->setVisible(false);
    principal->addWidget(m_rodape);

    m_indice = new QWidget(this);
    auto* indice = new QHBoxLayout(m_indice);
    indice->setContentsMargins(0, 0, 0, 0);
    // 28 labels: 0 is all records, 1 is digits, and from 2 on the letter is the character 63 + i,
    // so 2 gives A (65) and 27 gives Z (90). ClicaIndice depends on the same numbering.
    for (int i = 0; i < 28; ++i) {
        const QString letra = i == 0 ? QStringLiteral(" Todos")
            : i == 1                 ? QStringLiteral("#")
                                     : QString(QChar(char16_t(63 + i)));
        auto* l = new QLabel(letra, m_indice);
        l->setObjectName(QStringLiteral("LbI_%1").arg(i));
        l->setAlignment(Qt::AlignCenter);
        l->setToolTip(i == 0       ? QStringLiteral("Todos os registros")
                          : i == 1 ? QStringLiteral("Todos os registros que comecem com números de 0 a 9")
                                   : QStringLiteral("Todos os registros que comecem com a letra ") + letra);
        // A QLabel has no click signal, so its mouse presses are caught in eventFilter.
        l->installEventFilter(this);
        indice->addWidget(l, i == 0 ? 0 : 1);
        LbI << l;
    }
    // The control starts with no letter filter, so the first label is marked as the current one.
    LbI.at(0)->setStyleSheet(QStringLiteral("color: rgb(0,0,200)"));
    principal->addWidget(m_indice);

    // Both timers run only while something waits for them: Timer1 from the change that asks for
    // a refresh, TimerClock while the minute refresh is on.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    // A coarse timer may fire up to 5% early, here 25 ms before the deadline, and VerificaRelogio
    // would then have to start it once more for the rest.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &CtrlGrid::VerificaRelogio);
    TimerClock = new QTimer(this);
    TimerClock->setObjectName(QStringLiteral("TimerClock"));
    TimerClock->setSingleShot(true);
    // Both timers end in the same routine, which compares the two deadlines with the clock and so
    // does not need to know which of them fired.
    connect(TimerClock, &QTimer::timeout, this, &CtrlGrid::VerificaRelogio);

    connect(Text, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (m_consulta)
            m_consulta->Assunto = t;
        Arma();
    });
    connect(CmdVisualizar, &QPushButton::clicked, this, [this] { AtualizaGrid(); });
    // The boxes depend on the mode, so they are built again here. AbreConsulta blocks this signal
    // and does the same steps itself, once.
    connect(ChkAvancado, &QCheckBox::toggled, this, [this](bool v) {
        if (m_consulta)
            m_consulta->ModoAvancado = v;
        MostraFiltros();
        Arma();
    });
    connect(CmdAddF, &QPushButton::clicked, this, [this] { AbreMenuFiltro(QString()); });
    // Connected to clicked, which setChecked does not emit: the limit is saved per query (for
    // query 12 under "Top100-12") when a person changes it, not when AbreConsulta sets the box.
    connect(ChkTop100, &QCheckBox::clicked, this, [this](bool v) {
        ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, QStringLiteral("CtrlGrid"),
                                   QStringLiteral("Top100-") + QString::number(m_idConsulta), v ? 1 : 0);
        Arma();
    });
    // toggled also fires for setChecked, so the manual mode switched on for a report or a slow
    // query is saved like one chosen by hand.
    connect(ChkManual, &QCheckBox::toggled, this, [this](bool v) {
        ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, QStringLiteral("CtrlGrid"), QStringLiteral("Manual"),
                                   v ? 1 : 0);
        CmdVisualizar->setEnabled(v);
        // A deadline already past gives 0 and runs the refresh at once; one still ahead waits for
        // its remainder, at most 500 ms. VerificaRelogio keeps m_prazo valid in manual mode for
        // this purpose.
        if (!v && m_prazo.isValid()) // the refresh left waiting runs now that it may
            Timer1->start(int(qBound<qint64>(0, m_ctx.relogio->Agora().msecsTo(m_prazo), qint64(kAtrasoMs))));
    });
    connect(ChkPersonalizado, &QCheckBox::toggled, this, [this](bool v) {
        ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, QStringLiteral("CtrlGrid"), QStringLiteral("Personalizado"),
                                   v ? 1 : 0);
    });
    connect(ChkClock, &QCheckBox::toggled, this, [this](bool v) {
        // An invalid time means that the minute refresh is off; VerificaRelogio tests it before
        // comparing.
        m_relogio = v ? m_ctx.relogio->Agora().addMSecs(kRelogioMs) : QDateTime();
        if (v)
            TimerClock->start(kRelogioMs);
        else
            TimerClock->stop();
    });
    connect(ChkEscondeFiltros, &QCheckBox::toggled, this, [this](bool v) { setOcultaFiltros(v); });
    connect(CmdExcel, &QPushButton::clicked, this, [this] { ExportaExcel(false); });
    connect(CmdGrafico, &QPushButton::clicked, this, [this] { ExportaExcel(true); });
    connect(CmdImprimir, &QPushButton::clicked, this, [this] { Imprime(); });
    connect(cmdLegenda, &QPushButton::clicked, this, [this] { MostraObservacao(); });
    connect(CmdAdd, &QPushButton::clicked, this, [this] { AbreEditor(); });
    connect(DbGridVis->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { ClicaCabecalho(c); });
    connect(DbGridVis, &QTableView::doubleClicked, this, [this] { DuploClique(); });
    // Widths set by AplicaColunas arrive here as well. The footer follows each of them, but a
    // width is stored only while the mouse is over the header, which marks it as dragged by a
    // person.
    connect(DbGridVis->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int novo) {
        if (m_rodape->columnCount() > c)
            m_rodape->setColumnWidth(c, novo);
        if (!m_modelo || !m_consulta || !DbGridVis->horizontalHeader()->underMouse())
            return;
        const QString campo = m_modelo->Campos().value(c).Name;
        // In design mode the width goes into the query's own column, to be saved with the query;
        // otherwise it is a personal setting, and only with the personal box checked. Both are
        // kept in twips.
        if (ModoDesign) {
            if (ClsColuna* col = m_consulta->GetCampo(campo)) {
                col->Largura = static_cast<float>(novo * kTwipsPorPixel);
                m_consulta->AtualizaCampos();
            }
        } else if (ChkPersonalizado->isChecked()) {
            ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, Chave(QStringLiteral("_Campo_Largura=")), campo,
                                       novo * kTwipsPorPixel);
        }
    });
}

// With a suffix the query's number ends the key: "_Campo_Largura=" on query 12 gives
// "CtrlGrid_Id_Consulta_Campo_Largura=12". Without one the plain key is shared, and the caller
// uses the number as the entry's name instead.
QString CtrlGrid::Chave(const QString& sufixo) const
{
    return QStringLiteral("CtrlGrid_Id_Consulta") + sufixo
        + (sufixo.isEmpty() ? QString() : QString::number(m_idConsulta));
}

// ---------------------------------------------------------------- lists and queries

void CtrlGrid::Abre(qint32 ID_Lista, qint32 idConsulta)
{
    // With the count at 0, ExecutaCodigo gives rows no style until AtualizaGrid has counted a
    // refresh of the new list.
    m_atualizacoes = 0;
    m_idLista = ID_Lista;
    // 0 asks for the query last picked from this list's menu; with none stored it stays 0, and
    // CarregaConsultas takes the first one.
    if (idConsulta == 0)
        idConsulta = ConfiguracaoUsuario::Le(m_ctx.TituloPrograma, QStringLiteral("UltimaConsulta"),
                                             QString::number(ID_Lista), 0)
                         .toInt();
    CarregaConsultas(idConsulta);
}

// Fills the menu with the list's queries that this user may see, then opens the requested one or,
// when it is not in the list, the first.
void CtrlGrid::CarregaConsultas(qint32 idConsulta)
{
    try {
        // actions() returns a copy of the list, so deleting the items does not disturb the loop.
        for (QAction* a : MnuLista->actions())
            if (a->objectName() != QLatin1String("MnuItem_0"))
                delete a;
        QAction* vazio = MnuLista->findChild<QAction*>(QStringLiteral("MnuItem_0"));
        // Shown first and hidden again once items exist, so an early return leaves a menu with one
        // entry.
        if (vazio)
            vazio->setVisible(true);
        if (!m_ctx.DBPrincipal)
            return;
        DBFunc& db = *m_ctx.DBPrincipal;
        QString sql = QStringLiteral("select id_consulta,ds_consulta from tb_consulta where id_lista=?");
        QVariantList valores{m_idLista};
        // Design mode also lists inactive queries, and skips the group check below.
        if (!ModoDesign)
            sql += QStringLiteral(" and inativa = 0");
        // Only the maker's own session sees every group's queries.
        if (!Fabricante() && !ModoDesign) {
            sql += QStringLiteral(" and id_consulta in(select id_consulta from tb_consulta_acesso where id_gru=?)");
            valores << m_ctx.GrupoUsuario;
        }
        sql += QStringLiteral(" order by ds_consulta");
        auto r = db.ConsultaRecordset(sql, valores);
        // A failed read gives an empty list and is then treated like a list without queries.
        const auto linhas = r ? r.Valor()->Linhas() : QVector<QVector<QVariant>>();
        QList<QAction*> itens;
        for (int i = 0; i < linhas.size(); ++i) {
            QAction* a = MnuLista->addAction(linhas.at(i).value(1).toString());
            a->setObjectName(QStringLiteral("MnuItem_%1").arg(i + 1));
            a->setData(linhas.at(i).value(0).toInt());
            // Picking an item stores it as the list's last query before opening it; opening
            // through setId_consulta leaves the stored choice as it was.
            connect(a, &QAction::triggered, this, [this, a] {
                const qint32 id = a->data().toInt();
                ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, QStringLiteral("UltimaConsulta"),
                                           QString::number(m_idLista), id);
                AbreConsulta(id);
            });
            itens << a;
        }
        if (itens.isEmpty()) {
            // An empty query object takes the old one's place, so the old query's filters cannot
            // go on being used.
            m_consulta = std::make_shared<ClsConsulta>(&m_ctx);
            m_idConsulta = 0;
            // The view lets go of the model before it is deleted.
            DbGridVis->setModel(nullptr);
            delete m_modelo;
            m_modelo = nullptr;
            LblLista->setText(QStringLiteral("Sem Lista"));
            // Unchecking fires MostraFiltros through toggled, but not when the box was already
            // clear, so the call below is still needed.
            ChkAvancado->setChecked(false);
            MostraFiltros();
            return;
        }
        if (vazio)
            vazio->setVisible(false);
        // A stored or passed number may belong to another list or to a deleted query; it then
        // becomes 0 and the first item is used.
        if (idConsulta != 0
            && db.RecordCount(QStringLiteral("tb_consulta"),
                              QStringLiteral("id_consulta=") + db.LiteralInteiro(idConsulta)
                                  + QStringLiteral(" and id_lista=") + db.LiteralInteiro(m_idLista))
                == 0)
            idConsulta = 0;
        if (idConsulta == 0) {
            // trigger() runs the item's slot, so the first query is also stored as the last one
            // used.
            itens.first()->trigger();
            return;
        }
        // The query opens only if it has a menu item: one that is in the list but inactive, or not
        // granted to the user's group, is not opened.
        for (QAction* a : itens)
            if (a->data().toInt() == idConsulta) {
                AbreConsulta(idConsulta);
                return;
            }
    } catch (...) {
        Erro(QStringLiteral("CarregaConsultas"));
    }
}

void CtrlGrid::setId_consulta(qint32 id)
{
    AbreConsulta(id);
}

// Takes over a query made elsewhere and shares it with its owner. It neither builds the filter
// boxes nor starts a refresh; the title and the number change only when the query has an item in
// the menu.
void CtrlGrid::setConsulta(std::shared_ptr<ClsConsulta> consulta)
{
    m_consulta = std::move(consulta);
    if (!m_consulta)
        return;
    // The blank item has no data and reads as 0, so a query that is not saved yet must be kept
    // from matching it.
    for (QAction* a : MnuLista->actions())
        if (a->data().toInt() == m_consulta->id_consulta && m_consulta->id_consulta != 0) {
            m_idConsulta = m_consulta->id_consulta;
            LblLista->setText(m_consulta->DS_Consulta);
        }
}

// Loads the query into a new object and swaps it in only on success, so after a failed load the
// query shown before stays in use.
void CtrlGrid::AbreConsulta(qint32 id)
{
    auto nova = std::make_shared<ClsConsulta>(&m_ctx);
    if (nova->Carrega(id)) {
        m_consulta = nova;
        m_idConsulta = id;
        // The chart button needs columns from which a chart can be made; nullptr means that this
        // query has none.
        CmdGrafico->setEnabled(ModuloCRM::RetornaCamposGrafico(*m_consulta) != nullptr);
        const bool relatorio = m_consulta->IsCrystal();
        // A report is shown only on request, without the grid's filters and row limit, so the
        // boxes get fixed values here and are locked below.
        if (relatorio) {
            ChkManual->setChecked(true);
            ChkEscondeFiltros->setChecked(false);
            ChkTop100->setChecked(false);
        }
        ChkManual->setEnabled(!relatorio);
        ChkEscondeFiltros->setEnabled(!relatorio);
        ChkTop100->setEnabled(!relatorio);
        CmdExcel->setEnabled(!relatorio);
        CmdImprimir->setEnabled(!relatorio);
        DbGridVis->setVisible(!relatorio);
        // The report of the query shown before goes with it.
        delete findChild<QWidget*>(QStringLiteral("CrwReport"), Qt::FindDirectChildrenOnly);
    }
    if (!m_consulta)
        m_consulta = std::make_shared<ClsConsulta>(&m_ctx);
    // The sort is a column position such as "3 DESC", which would point to a different column in
    // another query.
    m_ordem.clear();
    LblLista->setText(m_consulta->DS_Consulta);
    // Variables can be filled in only through their boxes, so a query that has them is held in
    // advanced mode and the check box is locked.
    const bool variaveis = m_consulta->CamposV().Conta() > 0;
    {
        // Unblocked, the signal would build the boxes and start the refresh a second time, and
        // would write the forced mode into the query's ModoAvancado.
        QSignalBlocker b(ChkAvancado);
        ChkAvancado->setChecked(variaveis || m_consulta->ModoAvancado);
    }
    ChkAvancado->setEnabled(!variaveis);
    MostraFiltros();
    {
        QSignalBlocker b(ChkTop100);
        ChkTop100->setChecked(ConfiguracaoUsuario::Le(m_ctx.TituloPrograma, QStringLiteral("CtrlGrid"),
                                                      QStringLiteral("Top100-") + QString::number(m_idConsulta), 0)
                                  .toInt()
                              != 0);
    }
    // Compiled before the refresh is requested, because AtualizaGrid connects the row style only
    // when a compiled script exists.
    CompilaEstilo();
    Q_EMIT ConsultaChange();
    // The refresh waits for the delay, so a slot of ConsultaChange can still set filters that
    // count for it.
    Arma();
}

// ---------------------------------------------------------------- refreshing

void CtrlGrid::Arma()
{
    // The deadline follows the context's clock and the timer merely wakes the control. Changes at
    // 0, 200 and 400 ms move the deadline to 900 ms and cause one refresh.
    m_prazo = m_ctx.relogio->Agora().addMSecs(kAtrasoMs);
    Timer1->start(kAtrasoMs);
}

// Serves both timers: first the minute refresh, then the delayed one. A wake-up before its time
// starts the timer again for what is left.
void CtrlGrid::VerificaRelogio()
{
    const QDateTime agora = m_ctx.relogio->Agora();
    if (m_relogio.isValid() && ChkClock->isChecked()) {
        if (agora >= m_relogio) {
            // The next minute counts from now and is set before the refresh runs; minutes missed
            // while the program was busy are not made up for.
            m_relogio = agora.addMSecs(kRelogioMs);
            TimerClock->start(kRelogioMs);
            AtualizaGrid();
        } else if (!TimerClock->isActive()) {
            TimerClock->start(int(agora.msecsTo(m_relogio)));
        }
    }
    // No deadline means that no change is waiting for a refresh.
    if (!m_prazo.isValid())
        return;
    if (agora < m_prazo) {
        if (!Timer1->isActive())
            Timer1->start(int(agora.msecsTo(m_prazo)));
        return;
    }
    Timer1->stop();
    if (ChkManual->isChecked())
        return; // the refresh waits until manual mode is switched off
    // Cleared before the refresh, so a deadline set by a change during it is kept.
    m_prazo = QDateTime();
    AtualizaGrid();
}

// Refreshes at once, without the delay and also in manual mode; the grid is shown or hidden first
// to suit the kind of query.
void CtrlGrid::Atualiza()
{
    if (m_consulta)
        DbGridVis->setVisible(!m_consulta->IsCrystal());
    AtualizaGrid();
}

// One full refresh: a report gets a new viewer, any other query gets rows, column layout, totals
// and title, and the previous position when the same query is shown again.
void CtrlGrid::AtualizaGrid()
{
    // ok() tests the query first when it has not been tested since it was loaded; a query that
    // failed leaves the screen as it is.
    if (!m_consulta || !m_consulta->ok())
        return;
    try {
        Ampulheta ampulheta;
        ++m_atualizacoes;
        QElapsedTimer tempo;
        tempo.start();
        if (m_consulta->IsCrystal()) {
            // Variables are checked before the old viewer is removed, so a missing value leaves
            // the last report on screen.
            if (!m_consulta->ValidaVariaveis())
                return;
            MotorRelatorioConsulta* motor = &ConsultaRelatorio::MotorDaConsulta(m_ctx);
            // Without its template (already said when it was opened) there is nothing to show.
            if (!m_consulta->TemRelatorio())
                return;
            // The viewer stands where the grid was, in place of the one of the last refresh.
            delete findChild<QWidget*>(QStringLiteral("CrwReport"), Qt::FindDirectChildrenOnly);
            QWidget* viewer = motor->Visualiza(m_consulta->CaminhoRelatorio(), m_consulta->SelecaoRelatorio(), m_slide,
                                               this);
            // nullptr means that the report failed and the engine has already said why; the place
            // then stays empty.
            if (viewer) {
                viewer->setObjectName(QStringLiteral("CrwReport"));
                // The hidden grid keeps its place in the layout, so its index puts the viewer
                // between the filters and the totals.
                qobject_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(DbGridVis), viewer, 1);
            }
            return;
        }
        int primeira = -1, atual = -1;
        // The position is kept only when the same query is shown again; in another query the row
        // number would mean nothing.
        if (m_ultimaMostrada == m_idConsulta && m_modelo) {
            // Row at the top edge of the view, or -1 when there are no rows.
            primeira = DbGridVis->rowAt(0);
            atual = DbGridVis->currentIndex().row();
        }
        m_ultimaMostrada = m_idConsulta;
        // Must be set before ConsultaSQL, which reads it for the row limit.
        m_consulta->Top100 = ChkTop100->isChecked();
        // This call also makes SQLFooter for the same filters, which is why the totals below can
        // use it without a call of their own.
        const InstrucaoConsulta instrucao = m_consulta->ConsultaSQL(m_ordem);
        if (ChkPersonalizado->isChecked())
            ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, Chave(QString()), QString::number(m_idConsulta), m_ordem);
        // Opens the transaction and runs the prologue in it. The selection and the totals must
        // follow on the same connection, since they may depend on what the prologue set up.
        if (!m_consulta->PreparaExecucao(instrucao))
            return;
        DBFunc* cn = m_consulta->cn();
        // The model is tied to one connection, and each query object opens its own, so another
        // query usually needs another model.
        if (!m_modelo || m_cnModelo != cn) {
            auto* novo = new ModeloConsulta(*cn, this);
            // The view gets the new model before the old one is deleted, so it never points to a
            // deleted model.
            DbGridVis->setModel(novo);
            delete m_modelo;
            m_modelo = novo;
            m_cnModelo = cn;
        }
        if (m_vb)
            m_modelo->EstiloDaLinha = [this](int linha) { return ExecutaCodigo(linha); };
        else
            m_modelo->EstiloDaLinha = nullptr;
        // The stored styles belong to the old rows; without this a row would keep the colours of
        // the record that stood there before.
        m_modelo->EsqueceEstilos();
        if (m_gradeScript)
            static_cast<GradeScript*>(m_gradeScript)->Esquece();
        // The selection and the sort go in separately, because the model adds its own paging to
        // the text.
        if (!m_modelo->Abre(instrucao.Selecao, instrucao.Valores, instrucao.Ordem, instrucao.Maximo))
            return;
        RecordsetPtr rodape;
        if (!m_consulta->SQLFooter.Vazia()) {
            auto r = cn->ConsultaRecordset(m_consulta->SQLFooter.Selecao, m_consulta->SQLFooter.Valores);
            // When the totals cannot be read the rows still appear, only without a footer.
            if (r)
                rodape = r.Valor();
        }
        // Runs after Abre, which supplies the fields, and before MostraRodape, which copies the
        // resulting widths.
        AplicaColunas();
        MostraRodape(rodape.get());
        const double segundos = tempo.elapsed() / 1000.0;
        // The time covers the rows, the totals and the layout. Above three seconds the automatic
        // refresh is switched off, so that not each change of a filter starts the slow query
        // again.
        if (segundos > 3 && !ChkManual->isChecked()) {
            m_ctx.dialogos->Mensagem(
                QStringLiteral("O sistema detectou que esta consulta é pesada, e esta ativando modo de visualização "
                               "manual, utilize o botão visualizar."),
                Dialogos::Icone::Informacao, QStringLiteral("Otimizando consulta"));
            ChkManual->setChecked(true);
        }
        // Total() is the number of records in the whole result, not just of those loaded so far.
        QString legenda = m_consulta->DS_Consulta + QStringLiteral(" - Registros: ")
            + QString::number(m_modelo->Total());
        if (Fabricante())
            legenda += QStringLiteral(" - Tempo: ") + RuntimeVB::Format(segundos, QStringLiteral("0.000"))
                + QStringLiteral(" segundos");
        DbGridVis->setWindowTitle(legenda);
        DbGridVis->setToolTip(legenda);
        LblLista->setText(legenda);
        // The old row may lie beyond the pages already loaded, so it is loaded first; if the
        // result is now shorter the position is dropped. Row 0 needs no restoring.
        if (atual > 0 && m_modelo->GaranteLinha(atual)) {
            // Opening the model may have cleared the current cell, whose column then reads -1;
            // qMax turns that into the first column.
            DbGridVis->setCurrentIndex(m_modelo->index(atual, qMax(0, DbGridVis->currentIndex().column())));
            if (primeira >= 0)
                DbGridVis->scrollTo(m_modelo->index(primeira, 0), QAbstractItemView::PositionAtTop);
        }
    } catch (...) {
        Erro(QStringLiteral("AtualizaGrid"));
    }
}

// Matches result fields with the query's column definitions by name and passes on titles,
// alignment, colour, width, visibility, format and position.
void CtrlGrid::AplicaColunas()
{
    QStringList rotulos;
    QVector<int> alinhamentos;
    QVector<bool> azul;
    const auto& campos = m_modelo->Campos();
    for (int i = 0; i < campos.size(); ++i) {
        const ClsColuna* c = m_consulta->GetCampo(campos.at(i).Name);
        // A field without a definition still adds one entry to each of the three lists, because
        // the model reads them by column number. Its alignment code comes from its type: 1 for
        // numbers, 2 for dates, 0 for the rest.
        if (!c) {
            rotulos << campos.at(i).Name;
            alinhamentos << (ModeloPaginado::TipoNumero(campos.at(i).Type)     ? 1
                                 : ModeloPaginado::TipoData(campos.at(i).Type) ? 2
                                                                               : 0);
            azul << false;
            continue;
        }
        rotulos << c->Rotulo();
        alinhamentos << c->Alinhamento;
        azul << c->CampoPesquisa();
        double largura = c->Largura;
        // A personal width replaces the query's; the query's own is the default when none is
        // stored.
        if (ChkPersonalizado->isChecked())
            largura = ConfiguracaoUsuario::Le(m_ctx.TituloPrograma, Chave(QStringLiteral("_Campo_Largura=")), c->Nome(),
                                              largura)
                          .toDouble();
        // At least 8 pixels, so a column with width 0 can still be seen and dragged; hiding one is
        // the job of Visivel.
        DbGridVis->setColumnWidth(i, qMax(8, PixelsDeTwips(largura)));
        DbGridVis->setColumnHidden(i, !c->Visivel);
        m_modelo->DefineFormato(i, c->Tipo == 3 ? QStringLiteral("#,##0.00") : QString());
        // Ordem counts from 1 and 0 leaves the column in place: 3 moves it to visual position 2,
        // and 99 among five fields to the last one, 4. The logical numbers stay the same, so
        // sorting and field lookups are not affected.
        if (c->Ordem != 0) {
            QHeaderView* h = DbGridVis->horizontalHeader();
            h->moveSection(h->visualIndex(i), qBound(0, c->Ordem - 1, campos.size() - 1));
        }
    }
    m_modelo->Azul = azul;
    m_modelo->DefineRotulos(rotulos);
    m_modelo->DefineAlinhamentos(alinhamentos);
}

// Puts each total under its column, with a label for its kind; columns without a total get an
// empty cell.
void CtrlGrid::MostraRodape(const Recordset* rodape)
{
    // No statement, a failed read and an empty result all hide the row.
    if (!rodape || rodape->RecordCount() == 0) {
        m_rodape->setVisible(false);
        return;
    }
    // Indexed by TipoFooter, 1 to 5; the first entry fills place 0 so that the numbers match.
    static const QString kTextos[] = {QString(),
                                      QStringLiteral("Contagem: "),
                                      QStringLiteral("Soma: "),
                                      QStringLiteral("Menor: "),
                                      QStringLiteral("Maior: "),
                                      QStringLiteral("Média: ")};
    const auto& campos = m_modelo->Campos();
    m_rodape->setColumnCount(campos.size());
    // The same header width as in the grid, since otherwise all totals would stand shifted to one
    // side.
    m_rodape->verticalHeader()->setFixedWidth(DbGridVis->verticalHeader()->width());
    m_rodape->setRowHeight(0, DbGridVis->verticalHeader()->defaultSectionSize());
    const int linha = 0;
    const auto& valores = rodape->Linhas().first();
    for (int i = 0; i < campos.size(); ++i) {
        m_rodape->setColumnWidth(i, DbGridVis->columnWidth(i));
        m_rodape->setColumnHidden(i, DbGridVis->isColumnHidden(i));
        const ClsColuna* c = m_consulta->GetCampo(campos.at(i).Name);
        QString texto;
        if (c && c->TipoFooter >= 1 && c->TipoFooter <= 5) {
            // Looked up by name, because a column's place among the totals need not be its place
            // in the grid.
            const int k = rodape->IndiceCampo(c->Nome());
            const QVariant v = k >= 0 ? valores.value(k) : QVariant();
            texto = kTextos[c->TipoFooter]
                + (c->Tipo == 3 ? RuntimeVB::Format(v, QStringLiteral("#,##0.00")) : RuntimeVB::CStr(v));
        }
        auto* item = new QTableWidgetItem(texto);
        item->setToolTip(texto);
        // The table owns the item and deletes the one it replaces, so repeated refreshes do not
        // pile items up.
        m_rodape->setItem(linha, i, item);
    }
    m_rodape->setVisible(true);
}

// ---------------------------------------------------------------- filters

void CtrlGrid::MostraFiltros()
{
    {
        // Without the blocker, clearing the search text would write to the query and request a
        // refresh.
        QSignalBlocker b(Text);
        Text->clear();
    }
    const bool avancado = ChkAvancado->isChecked();
    CmdAddF->setVisible(avancado);
    RemoveCaixas();
    if (!avancado || !m_consulta) {
        if (m_consulta) {
            m_consulta->Assunto.clear();
            m_consulta->CamposF.clear();
            // Back in simple mode there are no boxes for the variables, so their values are
            // emptied too and do not go on filtering unseen.
            for (int i = 0; i < m_consulta->CamposV().Conta(); ++i)
                m_consulta->CamposV().Item(i).Valor.clear();
        }
        m_filtros->setVisible(false);
        Text->setVisible(!ChkEscondeFiltros->isChecked());
        // isVisible() is false while the window itself is not shown yet, so focus is not taken
        // during loading.
        if (Text->isVisible())
            Text->setFocus();
        return;
    }
    Text->setVisible(false);
    m_consulta->Assunto.clear();
    // Boxes that fit one row at 1800 twips each: with 15 twips per pixel, a control 900 pixels
    // wide holds 13500 / 1800 = 7. A very narrow control still gets one.
    const int limite = qMax(1, width() * kTwipsPorPixel / 1800);
    // Each variable gets its box even beyond the limit, since the query cannot run without the
    // required ones; they do use up room for the column boxes below.
    for (int i = 0; i < m_consulta->CamposV().Conta(); ++i)
        CriaCaixaFiltro(m_consulta->CamposV().Item(i).Nome(), true);
    ColecaoColunas* campos = m_consulta->Campos();
    bool algumaPesquisa = false;
    for (int i = 0; campos && i < campos->Conta(); ++i)
        if (campos->Item(i).CampoPesquisa()) {
            // Set even when there is no room left for the box, so the fallback below applies only
            // to queries without search columns.
            algumaPesquisa = true;
            if (m_caixas.size() < limite)
                CriaCaixaFiltro(campos->Item(i).Nome(), false);
        }
    // With neither variables nor search columns, the first result columns serve as filters.
    if (!algumaPesquisa && m_consulta->CamposV().Conta() == 0)
        for (int i = 0; campos && i < campos->Conta() && m_caixas.size() < limite; ++i)
            CriaCaixaFiltro(campos->Item(i).Nome(), false);
    m_filtros->setVisible(!ChkEscondeFiltros->isChecked());
    if (!m_caixas.isEmpty())
        m_caixas.first().texto->setFocus();
    Arma();
}

// Deletes the controls at once; the cell around each box goes a little later, when its text field
// reports that it is destroyed.
void CtrlGrid::RemoveCaixas()
{
    for (const Caixa& c : std::as_const(m_caixas)) {
        delete c.rotulo;
        delete c.texto;
        delete c.botao;
    }
    m_caixas.clear();
}

// Adds one box, for a variable or for a result column, and registers a column in CamposF; a name
// that the query does not know adds nothing.
void CtrlGrid::CriaCaixaFiltro(const QString& nome, bool variavel)
{
    ClsColuna* c = variavel ? m_consulta->CamposV().Procura(nome) : m_consulta->GetCampo(nome);
    if (!c)
        return;
    Caixa k;
    // The number only grows and is not the position in m_caixas, so it still finds its box after
    // others were removed.
    k.indice = m_proximaCaixa++;
    k.nome = nome;
    k.variavel = variavel;
    k.rotulo = new QLabel(c->Rotulo(), m_filtros);
    k.rotulo->setObjectName(QStringLiteral("LblF_%1").arg(k.indice));
    k.rotulo->setProperty("Tag", nome);
    k.texto = new QLineEdit(m_filtros);
    k.texto->setObjectName(QStringLiteral("TextF_%1").arg(k.indice));
    k.botao = nullptr;
    // A variable without a dot in its name takes exactly one value and is required; one with a dot
    // takes lists and ranges like a column filter, and is optional.
    const bool simples = variavel && !nome.contains(QLatin1Char('.'));
    QString dica = QStringLiteral("Campo ") + c->Rotulo();
    if (simples) {
        dica += QStringLiteral(" é obrigatório.");
        if (c->Tipo == 2)
            dica += QStringLiteral(" Exemplo: 25/12/2010");
        else if (c->Tipo == 0)
            dica += QStringLiteral(" Exemplo: 10000");
        // Typed entry is limited to single values: in the other boxes it would stand in the way of
        // texts such as "1;3;5" or "<>1".
        if (c->Tipo == 2 || c->Tipo == 0)
            EntradaTipada::Aplica(m_ctx, k.texto, c->Tipo == 2 ? QStringLiteral("D") : QStringLiteral("N"));
    } else {
        dica += QStringLiteral(" não é obrigatório.");
        if (c->Tipo == 2)
            dica += QStringLiteral(
                " Exemplo: 25/12/2010. Use ; para colocar várias datas ou - para intervalo de datas. "
                "ex: 20/12/2012 ; 23/12/2012 ; 25/12/2012 ou 20/12/2012 - 25/12/2012");
        else if (c->Tipo == 0)
            dica += QStringLiteral(" Exemplo: 10000. Use ; para colocar vários números ou - para intervalo de números. "
                                   "Use <> para diferente. ex: 1;3;5 ou 1-5 ou <>1");
        else
            dica += QStringLiteral(" Exemplo: João. Use ; para colocar várias palavras. ex: João;Maria;José");
    }
    k.texto->setToolTip(dica);
    // Columns can be exchanged or removed through this button; variables belong to the query and
    // get none.
    if (!variavel) {
        k.botao = new QToolButton(m_filtros);
        k.botao->setObjectName(QStringLiteral("CmdF_%1").arg(k.indice));
        k.botao->setText(QStringLiteral("▾"));
        k.botao->setToolTip(QStringLiteral("Trocar ou remover filtro"));
        // Captures the number and looks the name up on each click, because AbreMenuFiltro can give
        // the same box another column.
        connect(k.botao, &QToolButton::clicked, this, [this, indice = k.indice] {
            for (const Caixa& c : std::as_const(m_caixas))
                if (c.indice == indice)
                    AbreMenuFiltro(c.nome);
        });
        if (!m_consulta->CamposF.contains(nome))
            m_consulta->CamposF << nome;
    }
    connect(k.texto, &QLineEdit::textChanged, this, [this] { AoMudarFiltro(); });
    m_caixas << k;
    // Boxes in rows as wide as the control holds them.
    const int porLinha = qMax(1, width() * kTwipsPorPixel / 1800);
    // The box is already in the list, so its place is the count less one: with 7 in a row, the
    // tenth box (n = 9) goes to row 1, column 2.
    const int n = m_caixas.size() - 1;
    auto* celula = new QWidget(m_filtros);
    celula->setObjectName(QStringLiteral("CelulaF_%1").arg(k.indice));
    auto* v = new QVBoxLayout(celula);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(k.rotulo);
    auto* h = new QHBoxLayout;
    h->addWidget(k.texto, 1);
    if (k.botao)
        h->addWidget(k.botao);
    v->addLayout(h);
    // deleteLater, because the signal comes from inside the destructor of the cell's own child.
    connect(k.texto, &QObject::destroyed, celula, &QObject::deleteLater);
    m_gradeFiltros->addWidget(celula, n / porLinha, n % porLinha);
}

// Copies the text of every box into its column or variable, not just the changed one, and requests
// the refresh.
void CtrlGrid::AoMudarFiltro()
{
    if (!m_consulta)
        return;
    for (const Caixa& c : std::as_const(m_caixas)) {
        ClsColuna* col = c.variavel ? m_consulta->CamposV().Procura(c.nome) : m_consulta->GetCampo(c.nome);
        if (col)
            col->Valor = c.texto->text();
    }
    Arma();
}

// Offers the columns that have no box yet. With an empty name the choice adds a box; with a box's
// name it exchanges that box's column or removes the box.
void CtrlGrid::AbreMenuFiltro(const QString& campoDaCaixa)
{
    if (!m_consulta || !m_consulta->Campos())
        return;
    // A variable's box can be neither exchanged nor removed.
    for (const Caixa& c : std::as_const(m_caixas))
        if (c.nome == campoDaCaixa && c.variavel)
            return;
    mnuFiltro->clear();
    mnuFiltro->setProperty("Tag", campoDaCaixa);
    ColecaoColunas& campos = *m_consulta->Campos();
    for (int i = 0; i < campos.Conta(); ++i) {
        const QString nome = campos.Item(i).Nome();
        if (m_consulta->CamposF.contains(nome))
            continue;
        QAction* a = mnuFiltro->addAction(campos.Item(i).Rotulo());
        a->setObjectName(QStringLiteral("MnuItemF_%1").arg(i + 1));
        // The names are captured by value: popup() returns at once, and the choice comes after
        // this call has ended.
        connect(a, &QAction::triggered, this, [this, nome, campoDaCaixa] {
            if (!campoDaCaixa.isEmpty()) {
                for (int k = 0; k < m_caixas.size(); ++k)
                    if (m_caixas.at(k).nome == campoDaCaixa) {
                        // The old column's value is emptied, or it would go on filtering without a
                        // box to show it.
                        if (ClsColuna* velho = m_consulta->GetCampo(campoDaCaixa))
                            velho->Valor.clear();
                        m_consulta->CamposF.removeAll(campoDaCaixa);
                        ClsColuna* novo = m_consulta->GetCampo(nome);
                        // The name changes before the text is cleared: clearing signals
                        // AoMudarFiltro, which must write the empty text to the new column.
                        m_caixas[k].nome = nome;
                        m_caixas[k].rotulo->setText(novo ? novo->Rotulo() : nome);
                        m_caixas[k].rotulo->setProperty("Tag", nome);
                        m_caixas[k].texto->clear();
                        m_caixas[k].texto->setFocus();
                        m_consulta->CamposF << nome;
                    }
            } else {
                // Registers the column in CamposF itself, unlike the exchange above, which has to
                // do so by hand.
                CriaCaixaFiltro(nome, false);
                m_caixas.last().texto->setFocus();
            }
            Arma();
        });
    }
    mnuFiltro->addSeparator();
    QAction* remover = mnuFiltro->addAction(QStringLiteral("Remover"));
    remover->setObjectName(QStringLiteral("MnuRemoverF"));
    remover->setEnabled(!campoDaCaixa.isEmpty());
    connect(remover, &QAction::triggered, this, [this, campoDaCaixa] {
        for (int k = 0; k < m_caixas.size(); ++k)
            if (m_caixas.at(k).nome == campoDaCaixa) {
                // Taken out of the list before its controls are deleted, so no loop over m_caixas
                // can meet deleted ones.
                const Caixa c = m_caixas.takeAt(k);
                delete c.rotulo;
                delete c.texto;
                delete c.botao;
                break;
            }
        // Makes the column available in the menu again.
        m_consulta->CamposF.removeAll(campoDaCaixa);
        if (ClsColuna* col = m_consulta->GetCampo(campoDaCaixa))
            col->Valor.clear();
        Arma();
    });
    mnuFiltro->popup(QCursor::pos());
}

// Types the value into the boxes with that name, whatever its case. The change of text then takes
// the usual way through AoMudarFiltro to a refresh; without such a box nothing happens.
void CtrlGrid::DefineFiltro(const QString& campo, const QString& valor)
{
    for (const Caixa& c : std::as_const(m_caixas))
        if (c.nome.compare(campo, Qt::CaseInsensitive) == 0)
            c.texto->setText(valor);
}

// Each box that held text signals its change, but the restarted delay merges them into one
// refresh.
void CtrlGrid::LimpaFiltros()
{
    for (const Caixa& c : std::as_const(m_caixas))
        c.texto->clear();
}

bool CtrlGrid::OcultaFiltros() const
{
    return ChkEscondeFiltros->isChecked();
}

// Also the slot of the check box: a call from code checks the box, which enters here again with an
// equal value and ends there, so the setting and the check mark stay together.
void CtrlGrid::setOcultaFiltros(bool v)
{
    if (ChkEscondeFiltros->isChecked() != v)
        ChkEscondeFiltros->setChecked(v);
    // The letter bar goes with the filters, and slide mode keeps both hidden whatever the setting.
    m_indice->setVisible(!v && !m_slide);
    m_filtros->setVisible(!v && ChkAvancado->isChecked() && !m_slide);
    Text->setVisible(!v && !ChkAvancado->isChecked());
    ChkAvancado->setVisible(!v);
    if (Text->isVisible())
        Text->setFocus();
}

void CtrlGrid::setModoSlide(bool v)
{
    m_slide = v;
    m_ferramentas->setVisible(!v);
    m_barraFiltro->setVisible(!v);
    // The setting itself does not change; it is applied again because the visibility of the
    // filters also depends on m_slide.
    setOcultaFiltros(OcultaFiltros());
}

void CtrlGrid::ClicaIndice(int i)
{
    for (int k = 0; k < LbI.size(); ++k) {
        QFont f = LbI.at(k)->font();
        f.setBold(k == i);
        LbI.at(k)->setFont(f);
        LbI.at(k)->setStyleSheet(k == i ? QStringLiteral("color: rgb(0,0,200)") : QStringLiteral("color: black"));
    }
    // Label 0 removes the filter, 1 gives "0" for digits, and 2 gives A (63 + 2 = 65).
    if (m_consulta)
        m_consulta->MenuFiltro = i == 0 ? QString() : i == 1 ? QStringLiteral("0") : QString(QChar(char16_t(63 + i)));
    Arma();
}

// ---------------------------------------------------------------- grid events

void CtrlGrid::ClicaCabecalho(int coluna)
{
    try {
        // One direction serves the whole grid, so a click on another column also turns it round.
        m_direcao = m_direcao == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
        // The sort names the column by its position, from 1: a click on column 2 gives "3 DESC".
        // It is the logical number, so moved columns still sort correctly.
        m_ordem = QString::number(coluna + 1) + QLatin1Char(' ') + m_direcao;
        AtualizaGrid();
    } catch (...) {
        Erro(QStringLiteral("DbGridVis_HeadClick"));
    }
}

// Also runs for Enter. In selection mode the owner receives the signal and decides; otherwise the
// record behind the current cell is opened.
void CtrlGrid::DuploClique()
{
    if (!m_consulta || !m_modelo)
        return;
    if (ModoSelecao) {
        Q_EMIT DuploClick(DbGridVis, m_consulta.get());
        return;
    }
    const QModelIndex i = DbGridVis->currentIndex();
    if (!i.isValid())
        return;
    // The stored value rather than the shown text, since formatting would spoil a key; null is
    // passed as an empty text.
    const QVariant v = m_modelo->Valor(i.row(), i.column());
    ModuloCRM::AbreCadastroTabela(*m_consulta, m_modelo->Campos().value(i.column()).Name,
                                  v.isNull() ? QString() : RuntimeVB::CStr(v), &m_ctx);
}

bool CtrlGrid::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonPress) {
        // The cast pointer is compared with the labels and not read, so it does no harm when the
        // object is no label.
        const int i = LbI.indexOf(static_cast<QLabel*>(objeto));
        if (i >= 0) {
            ClicaIndice(i);
            return true;
        }
    }
    if (objeto == DbGridVis && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // Takes the place of the view's own copy, which covers just the current cell; with Shift
        // the titles are copied too.
        if (k->key() == Qt::Key_C && (k->modifiers() & Qt::ControlModifier)) {
            Copia(k->modifiers() & Qt::ShiftModifier);
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            DuploClique();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// In the maker's session, a double click on the control's own surface opens the current statement
// in the SQL console.
void CtrlGrid::mouseDoubleClickEvent(QMouseEvent* evento)
{
    QWidget::mouseDoubleClickEvent(evento);
    if (!Fabricante() || !m_consulta)
        return;
    try {
        if (!FormularioDisponivel(QStringLiteral("FrmSql"), m_ctx))
            return;
        const InstrucaoConsulta i = m_consulta->ConsultaSQL();
        // Each value is added as a "-- ? 1 = value" line. Its line breaks are removed, because
        // whatever followed one would fall outside the comment and be read as SQL.
        QString texto = i.Texto();
        // The values stay beside the text, as the grid binds them.
        for (int k = 0; k < i.Valores.size(); ++k)
            texto += QStringLiteral("\n-- ? %1 = %2")
                         .arg(k + 1)
                         .arg(RuntimeVB::CStr(i.Valores.at(k))
                                  .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                  .remove(QLatin1Char('\r')));
        AbreFormularioComo<FrmSql>(QStringLiteral("FrmSql"), m_ctx, 0,
                                   [&texto](FrmSql& console) { console.DefineComando(texto); });
    } catch (...) {
        Erro(QStringLiteral("UserControl_DblClick"));
    }
}

void CtrlGrid::Copia(bool comCabecalho)
{
    // The view has no selection model before the first query has run.
    const QModelIndexList sel = DbGridVis->selectionModel() ? DbGridVis->selectionModel()->selectedIndexes()
                                                            : QModelIndexList();
    if (sel.isEmpty() || !m_modelo) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Selecione algumas células para poder copiar um conteúdo."),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    // Copies the crossing of all selected rows and columns: with cells (1,1) and (3,3) selected,
    // the text holds four cells, including (1,3) and (3,1).
    QSet<int> linhas, colunas;
    for (const QModelIndex& i : sel)
        linhas.insert(i.row()), colunas.insert(i.column());
    QList<int> ls = linhas.values(), cs = colunas.values();
    // A QSet has no order, so rows and columns are sorted back into the order of the model.
    std::sort(ls.begin(), ls.end());
    std::sort(cs.begin(), cs.end());
    QString texto;
    if (comCabecalho) {
        for (int c : cs)
            texto += m_modelo->headerData(c, Qt::Horizontal).toString() + QLatin1Char('\t');
        texto += QStringLiteral("\r\n");
    }
    for (int l : ls) {
        for (int c : cs)
            texto += m_modelo->data(m_modelo->index(l, c)).toString() + QLatin1Char('\t');
        texto += QStringLiteral("\r\n");
    }
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(texto);
}

// Returns one column's values for the selected rows, joined by commas. A column name takes
// precedence over the index, and a name missing from the result is reported and gives an empty
// text.
QString CtrlGrid::PegaItensSelecionados(qint16 IndexColunaID, const QString& NomeColuna)
{
    if (!m_modelo)
        return QString();
    try {
        int coluna = IndexColunaID;
        if (!NomeColuna.isEmpty()) {
            coluna = m_modelo->IndiceCampo(NomeColuna);
            if (coluna < 0) {
                m_ctx.dialogos->Mensagem(QStringLiteral("Esta consulta exige uma coluna chamada ") + NomeColuna,
                                         Dialogos::Icone::Critico, QStringLiteral("Seleção de itens"));
                return QString();
            }
        }
        // A set, so a row with several selected cells is counted once.
        QSet<int> linhas;
        for (const QModelIndex& i : DbGridVis->selectionModel()->selectedIndexes())
            linhas.insert(i.row());
        QList<int> ls = linhas.values();
        // Row order, not the order of selecting: choosing row 7 and then row 3 lists row 3 first.
        std::sort(ls.begin(), ls.end());
        QStringList r;
        for (int l : ls)
            r << RuntimeVB::CStr(m_modelo->Valor(l, coluna));
        return r.join(QLatin1Char(','));
    } catch (...) {
        Erro(QStringLiteral("PegaItensSelecionados"));
        return QString();
    }
}

void CtrlGrid::DefineLegendaImprimir(const QString& legenda)
{
    CmdImprimir->setText(legenda);
}

void CtrlGrid::SelecionaTudo()
{
    if (!m_modelo)
        return;
    try {
        // selectAll covers just the rows already loaded, so the model is first made to load up to
        // the last one.
        m_modelo->GaranteLinha(m_modelo->Total() - 1);
        DbGridVis->selectAll();
    } catch (...) {
        Erro(QStringLiteral("SelecionaTudo"));
    }
}

void CtrlGrid::InverteSelecao()
{
    if (!m_modelo)
        return;
    try {
        // Rows that are not loaded cannot be toggled, so all are loaded first.
        m_modelo->GaranteLinha(m_modelo->Total() - 1);
        QItemSelectionModel* s = DbGridVis->selectionModel();
        const int colunas = m_modelo->columnCount();
        // Collected into one selection and toggled once. Single cells are toggled, not rows: in a
        // row of four with one cell selected, the other three become selected.
        QItemSelection inverter;
        for (int l = 0; l < m_modelo->rowCount(); ++l)
            inverter.select(m_modelo->index(l, 0), m_modelo->index(l, colunas - 1));
        s->select(inverter, QItemSelectionModel::Toggle);
        const QModelIndexList sel = s->selectedIndexes();
        // The current cell moves into the new selection; NoUpdate keeps the move from changing it.
        if (!sel.isEmpty())
            s->setCurrentIndex(sel.first(), QItemSelectionModel::NoUpdate);
    } catch (...) {
        Erro(QStringLiteral("InverteSelecao"));
    }
}

// ---------------------------------------------------------------- export, printing, notes, editor

void CtrlGrid::ExportaExcel(bool grafico)
{
    if (!m_modelo || !m_consulta)
        return;
    try {
        const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
        const ModuloImpressao::GradeExportacao grade = ModuloImpressao::DescreveGrid(*DbGridVis, nullptr);
        // The chart button, or Shift with either button, uses the full Excel export; otherwise the
        // grid goes out as text, delimited when Ctrl is held.
        if (grafico || (mods & Qt::ShiftModifier)) {
            ModuloImpressao::OpcoesExcel opcoes;
            opcoes.Titulo = m_consulta->DS_Consulta;
            // The options hold a bare pointer to these columns, so serie must live until the
            // export has returned; without a chart it stays null.
            std::unique_ptr<ColecaoColunas> serie = grafico ? ModuloCRM::RetornaCamposGrafico(*m_consulta) : nullptr;
            opcoes.Grafico = serie.get();
            // The export reads what the model holds, so the remaining pages are loaded before the
            // grid is described.
            m_modelo->GaranteLinha(m_modelo->Total() - 1);
            ModuloImpressao::ExportaGridExcel(m_ctx, this, ModuloImpressao::DescreveGrid(*DbGridVis, nullptr), opcoes);
        } else {
            bool delimitado = mods & Qt::ControlModifier;
            m_modelo->GaranteLinha(m_modelo->Total() - 1);
            ModuloImpressao::ExportaGridExcelTexto(m_ctx, grade, QString(), delimitado);
        }
    } catch (...) {
        Erro(grafico ? QStringLiteral("CmdGrafico_Click") : QStringLiteral("CmdExcel_Click"));
    }
}

void CtrlGrid::Imprime(ObjetoImpressora* destino)
{
    if (!m_modelo || !m_consulta)
        return;
    try {
        // Without this the printout would end at the last row scrolled to.
        m_modelo->GaranteLinha(m_modelo->Total() - 1);
        ModuloImpressao::ImpressaoPaginada pagina;
        pagina.Orientacao = 2;
        pagina.Margem = 400;
        pagina.Fonte = QStringLiteral("Tahoma");
        pagina.TamanhoCabecalho = 8.25;
        // The grid's print codes: "\t" between the left, centre and right parts, "\p" the page.
        pagina.Cabecalho = m_consulta->DS_Consulta + QStringLiteral("\\t \\t Usuario: ") + m_ctx.NomeUsuario
            + QStringLiteral(" - Data: ") + m_ctx.relogio->Agora().toString(QStringLiteral("dd/MM/yy hh:mm"));
        pagina.TamanhoRodape = 7.25;
        // The filters in force stand on the left and the page number on the right. The doubled
        // backslashes keep the codes as two characters each, for the print routine to read.
        pagina.Rodape = m_consulta->InfoFiltros() + QStringLiteral("\\t \\t Pag.: \\p");
        ModuloImpressao::ImprimeGridPaginado(m_ctx, ModuloImpressao::DescreveGrid(*DbGridVis, nullptr), pagina,
                                             destino);
    } catch (...) {
        Erro(QStringLiteral("cmdImprimir_Click"));
    }
}

void CtrlGrid::MostraObservacao()
{
    if (!m_consulta)
        return;
    QString texto = m_consulta->Observacao;
    // Stored notes carry line breaks as the literal text "Chr(13)".
    texto.replace(QStringLiteral("Chr(13)"), QStringLiteral("\r\n"));
    m_ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, QStringLiteral("Observação da Consulta"));
}

void CtrlGrid::AbreEditor()
{
    try {
        // The editor is a screen that another module registers; without it the user gets a message
        // instead of an error.
        if (!m_ctx.Servicos().Tem<TelaContratada<TelaEditorConsultas>>()) {
            m_ctx.dialogos->Mensagem(
                QStringLiteral("O editor de consultas estará disponível quando o módulo de relatórios for instalado."),
                Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
            return;
        }
        AbreTela(m_ctx, TelaEditorConsultas{m_idLista});
    } catch (...) {
        Erro(QStringLiteral("CmdAdd_Click"));
    }
}

// ---------------------------------------------------------------- row style

void CtrlGrid::CompilaEstilo()
{
    // The old script goes first, so each early return below leaves the rows without style rather
    // than with the last query's.
    m_vb.reset();
    m_expressao.reset();
    // A new script may report its own error once.
    m_erroScript = false;
    if (m_modelo)
        m_modelo->EstiloDaLinha = nullptr;
    if (!m_consulta || m_consulta->CodigoFonteRowStyle.trimmed().isEmpty())
        return;
    // Compiled once per query: the script becomes a procedure, each drawn row calls it.
    m_vb = std::make_unique<InterpretadorVB>(&m_ctx);
    m_vb->TimeOut = 180000;
    // The script's objects are made once, belong to the control and are handed to each new
    // interpreter.
    if (!m_estilo) {
        m_estilo = new EstiloLinhaScript;
        m_estilo->setParent(this);
        m_estilo->setObjectName(QStringLiteral("RowStyle"));
        m_marcador = new MarcadorScript;
        m_marcador->setParent(this);
        // The model is asked for at each use, because AtualizaGrid may have replaced it since the
        // script was compiled.
        m_gradeScript = new GradeScript([this]() -> const ModeloPaginado* { return m_modelo; },
                                        static_cast<MarcadorScript*>(m_marcador), this);
    }
    m_vb->AdicionaObjeto(QStringLiteral("RowStyle"), m_estilo);
    m_vb->AdicionaObjeto(QStringLiteral("Bookmark"), m_marcador);
    m_vb->AdicionaObjeto(QStringLiteral("DbGridVis"), m_gradeScript);
    const ResultadoVB r = m_vb->Executa(QStringLiteral("Sub vk_EstiloLinha()\n") + m_consulta->CodigoFonteRowStyle
                                        + QStringLiteral("\nEnd Sub\n"));
    ResultadoVB erro;
    if (r.Ok()) {
        // Compiles the call itself, so that each row evaluates a ready expression instead of
        // parsing text.
        auto e = m_vb->Compila(QStringLiteral("vk_EstiloLinha()"), &erro);
        m_expressao = e;
    } else {
        erro = r;
    }
    // Reached when either the script or the call to it failed; erro holds whichever error came
    // first.
    if (!m_expressao) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Erro: %1 - %2\r\nLinha: %3")
                                     .arg(erro.Numero)
                                     .arg(erro.Descricao)
                                     .arg(qMax(0, erro.Linha - 1)),
                                 Dialogos::Icone::Critico, m_ctx.TituloPrograma);
        // Without an interpreter AtualizaGrid sets no row style, and the query still shows its
        // rows.
        m_vb.reset();
    }
}

// Called by the model the first time a row's look is needed. Returns an empty style when there is
// no script, after a script error, or before the first refresh of a list.
ModeloConsulta::Estilo CtrlGrid::ExecutaCodigo(int linha)
{
    ModeloConsulta::Estilo e;
    if (!m_vb || !m_expressao || m_erroScript || m_atualizacoes < 1)
        return e;
    // One style object serves all rows, so what the script set for the last row has to be cleared.
    m_estilo->Limpa();
    // Tells the script's Bookmark which row it is working on.
    static_cast<MarcadorScript*>(m_marcador)->linha = linha;
    const ResultadoVB r = m_vb->Avalia(*static_cast<InterpretadorVB::Expressao*>(m_expressao.get()));
    if (!r.Ok()) {
        // One box, not one per drawn row.
        m_erroScript = true;
        // The error flag is set before the box opens, because the grid can repaint behind it and
        // would run the failing script again.
        m_ctx.dialogos->Mensagem(
            QStringLiteral("Erro: %1 - %2\r\nLinha: %3").arg(r.Numero).arg(r.Descricao).arg(qMax(0, r.Linha - 1)),
            Dialogos::Icone::Critico, m_ctx.TituloPrograma);
        return e;
    }
    // A negative colour means that the script set none, and the cell keeps its usual one; 0 is
    // black and counts as set.
    if (m_estilo->ForeColor >= 0)
        e.frente = CorVB(m_estilo->ForeColor);
    if (m_estilo->BackColor >= 0)
        e.fundo = CorVB(m_estilo->BackColor);
    e.negrito = m_estilo->Bold;
    e.italico = m_estilo->Italic;
    return e;
}
