/*
 * Shows a matrix of workstation load per day for a chosen period, company and group. The
 * constructor builds the widgets and ends in Form_Load, which fills the filters; CmdVis_Click then
 * computes the matrix and hands its rows to the model, which the grid draws through its delegate.
 * A double-click goes through AbreCelula and SqlCelula to a list of the cell's operations. During
 * a run pending events are processed, so the window can be closed or destroyed halfway: m_ocupado
 * marks the run, closeEvent clears it to stop the loop, and a QPointer tells whether the form
 * still exists.
 */
#include "scheduling/chao/FrmAcoDiaPos.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloAjuda.h"
#include "core/telas/ModuloForm.h"
#include "formkit/EntradaTipada.h"
#include "formkit/TextoDigitado.h"
#include "formkit/listagem/FrmListar2.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "scheduling/chao/CargaDiaria.h"
#include "scheduling/chao/DelegadoCargaDiaria.h"
#include "scheduling/chao/ModeloCargaDiaria.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Both sizes are in twips and must pass through PixelsDeTwips before they reach a header.
constexpr int kLarguraDiaCarga = 1155; // twips
constexpr int kAlturaPostoCarga = 975; // twips
constexpr qint64 kIntervaloBarraMs = 50;

// A small coloured square and its caption, for the legend.
QWidget* ItemLegenda(QWidget* pai, const QString& nome, const QString& texto, const QColor& fundo,
                     const QColor& cor = Qt::black)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    // A QLabel does not paint its palette's Window colour unless this is set; without it the
    // legend would lose its backgrounds.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, fundo);
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    l->setMargin(2);
    return l;
}

} // namespace

// Form_Load comes last because it writes into widgets and the m_ctx reference set up here.
FrmAcoDiaPos::FrmAcoDiaPos(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmAcoDiaPos"));
    setWindowTitle(QStringLiteral("Acompanhamento Diário da Produção"));
    // Closing the window also destroys it, so whoever opened it must not go on using the pointer.
    // CmdVis_Click guards itself against this.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* filtros = new QGridLayout;
    const char* rotulos[] = {"De:", "A:"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QLabel(QString::fromUtf8(rotulos[i]), this);
        r->setObjectName(QStringLiteral("Label_%1").arg(i));
        Text[i] = new QLineEdit(this);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        Text[i]->setMaximumWidth(PixelsDeTwips(1400));
        EntradaTipada::Aplica(ctx, Text[i], QStringLiteral("D"));
        r->setBuddy(Text[i]);
        // Each label and field pair takes two columns: 0 and 1 for the start, 2 and 3 for the end.
        // The company and group filters therefore begin at column 4.
        filtros->addWidget(r, 0, 2 * i);
        filtros->addWidget(Text[i], 0, 2 * i + 1);
    }
    CtrlEmp = new CtrlText(m_ctx, this, QStringLiteral("CtrlEmp"));
    CtrlGrupo = new CtrlText(m_ctx, this, QStringLiteral("CtrlGrupo"));
    auto* rotuloEmp = new QLabel(QStringLiteral("Empresa:"), this);
    auto* rotuloGru = new QLabel(QStringLiteral("Grupo:"), this);
    filtros->addWidget(rotuloEmp, 0, 4);
    filtros->addWidget(CtrlEmp, 0, 5);
    filtros->addWidget(rotuloGru, 1, 4);
    filtros->addWidget(CtrlGrupo, 1, 5);
    filtros->setColumnStretch(5, 1);

    CmdVis = new QPushButton(QStringLiteral("&Visualizar"), this);
    CmdVis->setObjectName(QStringLiteral("CmdVis"));
    CmdSair = new QPushButton(QStringLiteral("Sai&r"), this);
    CmdSair->setObjectName(QStringLiteral("CmdSair"));
    auto* tab = new QPushButton(QString(), this);
    tab->setObjectName(QStringLiteral("CmdTab"));
    tab->hide();
    filtros->addWidget(CmdVis, 0, 6);
    filtros->addWidget(CmdSair, 1, 6);

    auto* legenda = new QHBoxLayout;
    legenda->addWidget(ItemLegenda(this, QStringLiteral("LblLegAtrasadas"), QStringLiteral("Seq. Atrasadas"),
                                   QColor(0xFF, 0xFF, 0x00)));
    legenda->addWidget(ItemLegenda(this, QStringLiteral("LblLegDisponivel"), QStringLiteral("Disponível"), Qt::white));
    legenda->addWidget(ItemLegenda(this, QStringLiteral("LblLegPrevisto"), QStringLiteral("Previsto"), Qt::white));
    legenda->addWidget(ItemLegenda(this, QStringLiteral("LblLegDiferenca"), QStringLiteral("Diferença"), Qt::white,
                                   QColor(0x00, 0x80, 0x00)));
    legenda->addStretch(1);

    // The bar sits in its own frame so that showing or hiding the frame gives the bar its row in
    // the layout or takes it back.
    FrameProgresso = new QFrame(this);
    FrameProgresso->setObjectName(QStringLiteral("FrameProgresso"));
    Barra = new QProgressBar(FrameProgresso);
    Barra->setObjectName(QStringLiteral("ProgressBar1"));
    auto* progresso = new QHBoxLayout(FrameProgresso);
    progresso->setContentsMargins(0, 0, 0, 0);
    progresso->addWidget(Barra);
    FrameProgresso->hide();

    m_modelo = new ModeloCargaDiaria(this);
    Grade = new QTableView(this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setModel(m_modelo);
    // setItemDelegate does not take ownership; the grid is passed as parent so that the delegate
    // is destroyed with it.
    Grade->setItemDelegate(new DelegadoCargaDiaria(Grade));
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->setShowGrid(true);
    // Fixed sections keep the default size set next, and the user cannot drag them.
    Grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grade->horizontalHeader()->setDefaultSectionSize(PixelsDeTwips(kLarguraDiaCarga));
    Grade->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grade->verticalHeader()->setDefaultSectionSize(PixelsDeTwips(kAlturaPostoCarga) / 1);
    Grade->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Grade->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    Grade->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(filtros);
    tudo->addLayout(legenda);
    tudo->addWidget(FrameProgresso);
    tudo->addWidget(Grade, 1);

    connect(CmdVis, &QPushButton::clicked, this, &FrmAcoDiaPos::CmdVis_Click);
    connect(CmdSair, &QPushButton::clicked, this, &QWidget::close);
    connect(tab, &QPushButton::clicked, this, [] { EnviaTecla(Qt::Key_Tab); });
    // In this grid a row is a workstation and a column is a day of the period, which is the order
    // AbreCelula expects.
    connect(Grade, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { AbreCelula(i.row(), i.column()); });

    resize(PixelsDeTwips(13500), PixelsDeTwips(8000));
    Form_Load();
}

// An error here is reported and the form stays open, with whatever had been filled in up to that
// point.
void FrmAcoDiaPos::Form_Load()
{
    try {
        const ClsAcesso acesso(&m_ctx);
        // The user's own company is passed when the permission is limited to it; otherwise 0 is
        // passed.
        const int empresa = acesso.Permissao(QStringLiteral("mnAcoDiaPos")).SomenteEmpresa ? acesso.getEmpresa() : 0;
        ModuloCtrlText::AbreCtrlEmpresa(*CtrlEmp, empresa, true);
        CtrlGrupo->Abre(QStringLiteral("Select CODIGO,DESCRICAO from CadGruMaq order by descricao"), m_ctx.DBPrincipal,
                        QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
        // Both filters aim at CadPosto, the company one at Empresa and the group one at Tipo.
        // CmdVis_Click joins the texts of their RetornaFiltroAdd and passes them on to Calcula.
        CtrlEmp->TabelaFiltro = QStringLiteral("CadPosto");
        CtrlEmp->CampoFiltro = QStringLiteral("Empresa");
        CtrlEmp->Rotulo = QStringLiteral("Localizar Empresa");
        CtrlGrupo->TabelaFiltro = QStringLiteral("CadPosto");
        CtrlGrupo->CampoFiltro = QStringLiteral("Tipo");
        CtrlGrupo->Rotulo = QStringLiteral("Localizar Grupo");
        CtrlEmp->setModoFiltro(true);
        CtrlGrupo->setModoFiltro(true);
        // Today comes from the database connection, not from the local clock. The suggested period
        // ends 15 days later: opened on the 1st, it runs to the 16th.
        const QDate hoje = m_ctx.DBPrincipal->Data().date();
        Text[0]->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
        Text[1]->setText(hoje.addDays(15).toString(QStringLiteral("dd/MM/yyyy")));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("Form_Load"), m_ctx.DBPrincipal);
    }
}

// The work has three stages: checking the input, computing the whole matrix, and a loop that moves
// the bar while events are processed. The rows reach the grid after the loop.
void FrmAcoDiaPos::CmdVis_Click()
{
    // The loop below processes events, so a second call can arrive during a run; it is dropped
    // here.
    if (m_ocupado)
        return;
    // Turns null when the form is destroyed, and as a local it can still be tested after the
    // members are gone.
    QPointer<FrmAcoDiaPos> vivo(this);
    try {
        // Kept in a member because SqlCelula needs the same setting later to list a cell's
        // operations.
        m_apontQuant = RuntimeVB::CBool(LeParametroTez(m_ctx, QStringLiteral("ApontQuant"), QStringLiteral("0"), true));
        // The first blank date gets the focus. Returning here leaves nothing to undo, since the
        // run has not been marked as started.
        for (QLineEdit* t : Text)
            if (t->text().trimmed().isEmpty()) {
                m_ctx.dialogos->Mensagem(QStringLiteral("Necessario preencher os campos data"),
                                         Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
                t->setFocus();
                return;
            }
        const auto de = TextoDigitado::Data(m_ctx, Text[0]->text());
        const auto ate = TextoDigitado::Data(m_ctx, Text[1]->text());
        // A text that is not a date is raised as an error, so it is reported by the same handler
        // as a failed query.
        if (!de || !ate)
            throw ErroSistema(13, QStringLiteral("Tipos incompatíveis"));
        CmdVis->setEnabled(false);
        m_ocupado = true;
        Ampulheta ampulheta;
        // Hands the period to the model before the calculation; AdicionaPostos later passes the
        // workstations alone.
        m_modelo->Limpa(*de, *ate);
        QString filtros = CtrlEmp->RetornaFiltroAdd();
        filtros += CtrlGrupo->RetornaFiltroAdd();
        // All the figures are computed in this call. The loop further down computes nothing more.
        const CargaDiaria::Matriz matriz = CargaDiaria::Calcula(*m_ctx.DBPrincipal, *de, *ate, filtros, m_apontQuant);
        // A QProgressBar whose minimum and maximum are both 0 shows a busy animation, so an empty
        // matrix uses 1.
        Barra->setMaximum(qMax(1, int(matriz.Postos.size())));
        Barra->setValue(0);
        FrameProgresso->show();
        // The matrix is drawn once at the end, its rows given to the grid in one insertion: one
        // a workstation laid the grid out again each time, unseen. The bar advances by one a
        // workstation but is drawn at most every 50 ms: each of its steps repainted the whole
        // striped bar at once (about a millisecond, more than the rest of a workstation), which
        // with 60 workstations took a third of the run.
        Grade->setUpdatesEnabled(false);
        Barra->setUpdatesEnabled(false);
        QElapsedTimer desenho; // not started: the first step is drawn
        int feitos = 0;
        while (feitos < matriz.Postos.size()) {
            Barra->setValue(++feitos);
            if (!desenho.isValid() || desenho.elapsed() >= kIntervaloBarraMs) {
                // Updates are switched on just for a step that is due; processEvents then paints
                // it, and they go off again before the next step.
                Barra->setUpdatesEnabled(true);
                desenho.start();
            }
            Q_EMIT Progrediu(Barra->value());
            // This is where a close can take effect, and slots connected to Progrediu also run
            // before the test below.
            QCoreApplication::processEvents();
            // The pointer is tested first: if the form is gone, reading m_ocupado would touch
            // freed memory.
            if (!vivo || !m_ocupado)
                break; // the window is closing
            Barra->setUpdatesEnabled(false);
        }
        // Nothing of the form may be used from here on if it was destroyed during the loop.
        if (!vivo)
            return;
        Barra->setUpdatesEnabled(true);
        // A run stopped by closing also gets here if the form still exists. feitos is then the
        // step reached, for instance 12 of 60, and goes along with the full list.
        m_modelo->AdicionaPostos(matriz.Postos, feitos);
        Grade->setUpdatesEnabled(true);
        FrameProgresso->hide();
        m_ocupado = false;
        CmdVis->setEnabled(true);
    } catch (...) {
        // The same test as after the loop, because the exception may come from a moment when the
        // form was already gone.
        if (!vivo)
            return;
        // Undoes what a run switches off or shows. Without it a failure would leave the grid
        // frozen and the button disabled. It also runs for errors raised before the run began,
        // where these calls change nothing.
        Grade->setUpdatesEnabled(true);
        Barra->setUpdatesEnabled(true);
        m_ocupado = false;
        CmdVis->setEnabled(true);
        FrameProgresso->hide();
        TrataErro(m_ctx, std::current_exception(), QString(), m_ctx.DBPrincipal);
    }
}

// This method and the two below turn the label name into the model's figure number through
// FiguraPorNome, then ask for the same text or colour the delegate paints.
QString FrmAcoDiaPos::TextoCelula(int linha, int dia, const QString& figura) const
{
    return m_modelo->Texto(linha, dia, ModeloCargaDiaria::FiguraPorNome(figura));
}

QColor FrmAcoDiaPos::FundoCelula(int linha, int dia, const QString& figura) const
{
    return m_modelo->Fundo(linha, dia, ModeloCargaDiaria::FiguraPorNome(figura));
}

QColor FrmAcoDiaPos::CorTextoCelula(int linha, int dia, const QString& figura) const
{
    return m_modelo->CorTexto(linha, dia, ModeloCargaDiaria::FiguraPorNome(figura));
}

// An empty result means there is nothing to list: the row is out of range or the model has no
// cells. Only the row is checked here, so dia must be a column of the current period.
QString FrmAcoDiaPos::SqlCelula(int linha, int dia) const
{
    if (linha < 0 || linha >= m_modelo->Postos().size() || !m_modelo->TemCelulas())
        return QString();
    return CargaDiaria::SqlLista(*m_ctx.DBPrincipal, m_modelo->Postos().at(linha).Codigo, m_modelo->Dia(dia),
                                 m_apontQuant);
}

// Blocks until the list is closed. Table and query must be set before exec.
void FrmAcoDiaPos::AbreCelula(int linha, int dia)
{
    const QString sql = SqlCelula(linha, dia);
    if (sql.isEmpty())
        return;
    FrmListar2 lista(m_ctx, this);
    lista.Tabela = QStringLiteral("CadPos");
    lista.SQL = sql;
    lista.exec();
}

void FrmAcoDiaPos::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1 && (evento->modifiers() & Qt::ControlModifier)) {
        // The help topic is found by the form's object name, so renaming the object changes which
        // topic is asked for.
        ModuloAjuda::AbreAjuda(m_ctx, objectName());
        return;
    }
    QWidget::keyPressEvent(evento);
}

void FrmAcoDiaPos::closeEvent(QCloseEvent* evento)
{
    // a run in progress stops at its next workstation
    m_ocupado = false;
    QWidget::closeEvent(evento);
}
