/*
 * Shows the workstations as tiles in columns, read through QuadroFabrica::Le and rebuilt whole at
 * each refresh. The timer, the filters, the checkbox and the interval box all lead to Atualiza,
 * which reads first and then replaces the tiles; PedeAtualizacao defers and merges the requests of
 * the filters and the checkbox. Form_Load opens the connection, restores the saved settings and
 * draws the first board, and closeEvent saves the settings again. Conexao() picks the connection
 * for the reads, so the copy has to be opened before CarregaLogo and Atualiza run.
 */
#include "scheduling/chao/FrmFabrica.h"

#include "core/base/Ampulheta.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModuloAjuda.h"
#include "core/telas/ModuloForm.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/TextoDigitado.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "scheduling/RelatoriosProducao.h"
#include "scheduling/chao/CtrlSitMaq.h"
#include "scheduling/chao/QuadroFabrica.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kSecao = QStringLiteral("SitMaq");
constexpr int kTopoPostos = 60;    // twips above the first tile of a column
constexpr int kPassoRolagem = 100; // twips per step of the scroll bar

QString TextoTile(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

FrmFabrica::FrmFabrica(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmFabrica"));
    setWindowTitle(QStringLiteral("Situação das Máquinas"));
    // Closing also destroys the window, so it must live on the heap and a caller must not use a
    // plain pointer to it after close().
    setAttribute(Qt::WA_DeleteOnClose);

    PicLogo = new QLabel(this);
    PicLogo->setObjectName(QStringLiteral("PicLogo"));
    PicLogo->setFixedSize(PixelsDeTwips(2400), PixelsDeTwips(1200));

    auto* filtros = new QGroupBox(this);
    filtros->setObjectName(QStringLiteral("Frame1"));
    CtrlEmp = new CtrlText(m_ctx, filtros, QStringLiteral("CtrlEmp"));
    CtrlGru = new CtrlText(m_ctx, filtros, QStringLiteral("CtrlGru"));
    auto* rotuloEmp = new QLabel(QStringLiteral("Empresa:"), filtros);
    auto* rotuloGru = new QLabel(QStringLiteral("Grupo:"), filtros);
    auto* rotuloTxt = new QLabel(QStringLiteral("Atualizar(s):"), filtros);
    rotuloTxt->setObjectName(QStringLiteral("Label1"));
    Txt = new QLineEdit(filtros);
    Txt->setObjectName(QStringLiteral("Txt"));
    Txt->setToolTip(QStringLiteral("Tempo em segundos de cada atualização."));
    Txt->setMaximumWidth(PixelsDeTwips(900));
    rotuloTxt->setBuddy(Txt);
    ChkOcultar = new QCheckBox(QStringLiteral("Ocultar informações"), filtros);
    ChkOcultar->setObjectName(QStringLiteral("ChkOcultar"));
    Opt[0] = new QRadioButton(QStringLiteral("Programação Máquina"), filtros);
    Opt[1] = new QRadioButton(QStringLiteral("Relatório de Apontamento"), filtros);
    for (int i = 0; i < 2; ++i)
        Opt[i]->setObjectName(QStringLiteral("Opt_%1").arg(i));
    auto* g = new QGridLayout(filtros);
    g->addWidget(rotuloEmp, 0, 0);
    g->addWidget(CtrlEmp, 0, 1);
    g->addWidget(rotuloTxt, 0, 2);
    g->addWidget(Txt, 0, 3);
    g->addWidget(ChkOcultar, 0, 4);
    g->addWidget(Opt[0], 0, 5);
    g->addWidget(rotuloGru, 1, 0);
    g->addWidget(CtrlGru, 1, 1);
    g->addWidget(Opt[1], 1, 5);
    g->setColumnStretch(1, 1);

    auto* topo = new QHBoxLayout;
    topo->addWidget(PicLogo);
    topo->addWidget(filtros, 1);

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    // The tiles sit on FmMaq, which the scroll bar moves inside a window that clips it.
    m_janelaArea = new QWidget(this);
    m_janelaArea->setObjectName(QStringLiteral("JanelaMaq"));
    m_janelaArea->setMinimumHeight(PixelsDeTwips(CtrlSitMaq::kAltura + 2 * kTopoPostos));
    FmMaq = new QWidget(m_janelaArea);
    FmMaq->setObjectName(QStringLiteral("FmMaq"));
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setRange(0, 0);

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(Line1);
    tudo->addWidget(m_janelaArea, 1);
    tudo->addWidget(HScroll1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The tick is only the grain of the refresh: Atualiza(false) drops ticks that come before
    // m_intervalo seconds have passed. With an interval of 12, the ticks at 5 and 10 seconds do
    // nothing and the one at 15 refreshes.
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, [this] { Atualiza(false); });
    connect(Txt, &QLineEdit::editingFinished, this, &FrmFabrica::Txt_Change);
    connect(HScroll1, &QScrollBar::valueChanged, this, &FrmFabrica::HScroll1_Change);

    resize(PixelsDeTwips(14800), PixelsDeTwips(8600));
    // Must come after the controls exist, since it fills them, and before the connections below,
    // so that restoring the checkbox and opening the lookups queues no second refresh.
    Form_Load();
    // A change of what the board shows is seen at once, not at the next tick: hiding the details
    // and a company or machine group chosen (only when the lookup's condition really changed,
    // not on every key typed in its description).
    connect(ChkOcultar, &QCheckBox::toggled, this, &FrmFabrica::PedeAtualizacao);
    for (CtrlText* filtro : {CtrlEmp, CtrlGru})
        connect(filtro, &CtrlText::Change, this, [this] {
            if (Filtros() != m_filtrosUsados)
                PedeAtualizacao();
        });
    Timer1->start();
}

QString FrmFabrica::Filtros() const
{
    return CtrlEmp->RetornaFiltroAdd() + CtrlGru->RetornaFiltroAdd();
}

// Only the first request queues the zero timer; later ones find the flag set and are covered by
// it. The flag drops before Atualiza runs, so that a later change can queue again. With this as
// the timer's context, nothing fires once the window is destroyed.
void FrmFabrica::PedeAtualizacao()
{
    if (m_atualizacaoPedida)
        return;
    m_atualizacaoPedida = true;
    QTimer::singleShot(0, this, [this] {
        m_atualizacaoPedida = false;
        Atualiza(true);
    });
}

// Defaulted here and not in the header because unique_ptr needs the full DBFunc type to delete it,
// and the header only declares it.
FrmFabrica::~FrmFabrica() = default;

DBFunc* FrmFabrica::Conexao() const
{
    return m_conexao ? m_conexao.get() : m_ctx.DBPrincipal;
}

void FrmFabrica::Form_Load()
{
    try {
        DBFunc* principal = m_ctx.DBPrincipal;
        // On the server the board reads on a connection of its own, a copy of the main one.
        if (principal && principal->TipoBanco == 0)
            m_conexao = principal->AbreCopia();
        const ClsAcesso acesso(&m_ctx);
        const int empresa = acesso.Permissao(QStringLiteral("mnSit")).SomenteEmpresa ? acesso.getEmpresa() : 0;
        ModuloCtrlText::AbreCtrlEmpresa(*CtrlEmp, empresa, true);
        CtrlGru->Abre(QStringLiteral("SELECT CODIGO,DESCRICAO From CADGRUMAQ Order by DESCRICAO "), principal,
                      QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
        CtrlEmp->TabelaFiltro = QStringLiteral("CadPosto");
        CtrlEmp->CampoFiltro = QStringLiteral("Empresa");
        CtrlEmp->Rotulo = QStringLiteral("Localizar Empresa");
        CtrlGru->TabelaFiltro = QStringLiteral("CadPosto");
        CtrlGru->CampoFiltro = QStringLiteral("Tipo");
        CtrlGru->Rotulo = QStringLiteral("Localizar Grupo");
        CtrlEmp->setModoFiltro(true);
        CtrlGru->setModoFiltro(true);
        CarregaLogo();

        const QString titulo = m_ctx.TituloPrograma;
        ChkOcultar->setChecked(ConfiguracaoUsuario::Le(titulo, kSecao, QStringLiteral("OcultaInf"), 0).toInt() != 0);
        // True in "AbrirApon" stands for Opt[0], the machine schedule. closeEvent writes it the
        // same way round, so both places must change together. With nothing saved, Opt[1] is
        // chosen.
        const bool programacao = RuntimeVB::CBool(
            ConfiguracaoUsuario::Le(titulo, kSecao, QStringLiteral("AbrirApon"), QStringLiteral("False")));
        Opt[0]->setChecked(programacao);
        Opt[1]->setChecked(!programacao);
        const int tempo = ConfiguracaoUsuario::Le(titulo, kSecao, QStringLiteral("Tempo"), 10).toInt();
        // Keeps 1 to 599 seconds; 0, 600 or a text that is no number (toInt gives 0) becomes 10.
        m_intervalo = tempo > 0 && tempo < 600 ? tempo : 10;
        Txt->setText(QString::number(m_intervalo));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("Form_Load"), m_ctx.DBPrincipal);
    }
    Atualiza(true);
}

// With a company chosen its own row is read, otherwise the row with the lowest CODIGO. Errors are
// handled here, so that a failed logo does not keep Form_Load from restoring the settings after
// it.
void FrmFabrica::CarregaLogo()
{
    try {
        QString sql = QStringLiteral("Select EmpURLLogo from cademp ");
        QVariantList valores;
        if (!CtrlEmp->Codigo().isEmpty()) {
            sql += QStringLiteral("where codigo = ? ");
            valores << CtrlEmp->Codigo().toLongLong();
        }
        sql += QStringLiteral(" order by CODIGO LIMIT 1");
        const QString caminho = TextoTile(Conexao()->ConsultaValor(sql, valores, false).ValorOuLanca()).trimmed();
        // Only a file of this machine: an address is never fetched.
        if (!caminho.contains(QStringLiteral("://")) && ModuloImpressao::ExisteArquivo(caminho))
            CarregaImagemPictureBox(m_ctx, nullptr, PicLogo, caminho);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("CarregaLogo"), m_ctx.DBPrincipal);
    }
}

int FrmFabrica::AlturaArea() const
{
    return m_janelaArea->height();
}

void FrmFabrica::Atualiza(bool Forcar)
{
    // Stops a refresh from starting inside another. The flag is cleared only after TrataErro, so a
    // tick that arrives while that call is still running is dropped too.
    if (m_atualizando)
        return;
    if (!Forcar && m_ultima.isValid() && m_ultima.elapsed() < qint64(m_intervalo) * 1000)
        return;
    // Counted from the start of the read, and before it can fail: after an error the next timed
    // attempt waits the full interval as well.
    m_ultima.start();
    m_atualizando = true;
    try {
        Ampulheta ampulheta;
        const QString filtros = Filtros();
        m_filtrosUsados = filtros;
        // Read before any tile is touched: if the query throws, the old tiles stay on the board.
        const QuadroFabrica::Quadro quadro = QuadroFabrica::Le(*Conexao(), filtros);

        FmMaq->hide();
        // Applies a pending layout now, as the width and height measured below decide the columns;
        // the first call comes from the constructor, before the window is shown.
        layout()->activate();
        for (const QPointer<CtrlSitMaq>& p : std::as_const(m_postos))
            delete p.data();
        m_postos.clear();
        const int largura = m_janelaArea->width();
        FmMaq->setGeometry(0, 0, largura, AlturaArea());

        const bool ocultar = ChkOcultar->isChecked();
        const int topoInicial = PixelsDeTwips(kTopoPostos);
        int esquerda = 0, topo = topoInicial, direita = 0;
        for (const QuadroFabrica::Linha& l : quadro.Linhas) {
            auto* posto = new CtrlSitMaq(FmMaq);
            posto->setObjectName(QStringLiteral("CtrlSitMaq_%1").arg(m_postos.size() + 1));
            posto->setBorderStyle(1);
            posto->CdPosto = l.CdPosto;
            posto->DSPosto = l.Posto;
            posto->CdGrupo = l.CdGrupo;
            posto->DsGrupo = l.Grupo;
            posto->QtdApo = QString::number(l.QtdApo);
            posto->QtdPro = QString::number(l.QtdPro);
            posto->NrServ = TextoTile(l.NrServ);
            posto->Posicao = l.Posicao;
            posto->Desenho = l.Desenho;
            posto->Programa = TextoTile(l.Programa);
            posto->Sequencia = TextoTile(l.Sequencia);
            posto->Funcionario = l.Funcionario;
            posto->QtdRestante = TextoTile(l.QtdRestante);
            posto->Inicio = l.Inicio;
            posto->setOcultarInf(ocultar);
            posto->Refresh(quadro.Agora);
            // The connection ends with the tile that sends the signal, so the captured pointer is
            // not used after the tile is deleted.
            connect(posto, &CtrlSitMaq::DblClick, this, [this, posto] { Posto_DblClick(posto); });
            posto->move(esquerda, topo);
            posto->show();
            m_postos << posto;
            // Right edge of the last tile placed, not of the next column: when the last column is
            // exactly full, esquerda already points to an empty one that must not widen the area.
            direita = esquerda + posto->width();
            // Example in pixels: area 500 high, tiles 150, first top 4. The tops are 4, 154 and
            // 304; then 454 is past 500 - 150 = 350, and the fourth tile opens a new column.
            topo += posto->height();
            // the next tile would not fit above the scroll bar: a new column
            if (topo > AlturaArea() - posto->height()) {
                topo = topoInicial;
                esquerda += posto->width();
            }
        }
        if (direita > largura)
            FmMaq->resize(direita, FmMaq->height());
        // Scroll steps for the part that does not fit. At 15 twips a pixel, 1400 pixels of tiles
        // in a 1000 pixel window hide 6000 twips, which makes 60 steps of 100.
        const int maximo = qMax(0, qRound(double(FmMaq->width() - largura) * kTwipsPorPixel / kPassoRolagem));
        HScroll1->setMaximum(maximo);
        // Called by hand because setMaximum moves the value only when it has to cut it; otherwise
        // FmMaq would stay at the 0 set above while the bar stands further right.
        HScroll1_Change();
        FmMaq->show();
    } catch (...) {
        // The error may have come after hide(), and without this the board would stay invisible
        // until a later refresh succeeded.
        FmMaq->show();
        TrataErro(m_ctx, std::current_exception(), QString(), m_ctx.DBPrincipal);
    }
    m_atualizando = false;
}

QList<CtrlSitMaq*> FrmFabrica::Postos() const
{
    QList<CtrlSitMaq*> r;
    for (const QPointer<CtrlSitMaq>& p : m_postos)
        if (p)
            r << p.data();
    return r;
}

// Refused input leaves the old interval in force and the typed text in the box. The fraction is
// dropped: 12 and a half gives 12, while a half passes the range test, becomes 0 and is refused
// after it. An accepted value is saved at once.
void FrmFabrica::Txt_Change()
{
    // read as the number boxes read it: "1.5" is none (never 15 seconds)
    const auto lido = TextoDigitado::Numero(Txt->text());
    if (!lido)
        return;
    const double v = *lido;
    if (!(v > 0 && v < 600))
        return;
    const int intervalo = int(RuntimeVB::Int(v));
    if (intervalo < 1)
        return;
    m_intervalo = intervalo;
    ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, kSecao, QStringLiteral("Tempo"), m_intervalo);
    Atualiza(true);
}

void FrmFabrica::HScroll1_Change()
{
    FmMaq->move(-PixelsDeTwips(kPassoRolagem * HScroll1->value()), FmMaq->y());
}

// The chosen radio button decides which report opens for the tile's workstation. Each has a
// permission of its own, which LoginFabricante skips; without it the double click does nothing.
void FrmFabrica::Posto_DblClick(CtrlSitMaq* posto)
{
    try {
        const ClsAcesso acesso(&m_ctx);
        if (Opt[0]->isChecked()) {
            if (!m_ctx.LoginFabricante && !acesso.Liberado(QStringLiteral("mnRelProd")))
                return;
            if (auto* relatorios = m_ctx.ServicoOuAviso<RelatoriosProducao>())
                relatorios->AbreProgramacaoMaquina(posto->CdPosto, Conexao()->Data().date());
        } else {
            if (!m_ctx.LoginFabricante && !acesso.Liberado(QStringLiteral("mnRelApont")))
                return;
            if (auto* relatorios = m_ctx.ServicoOuAviso<RelatoriosProducao>())
                relatorios->AbreApontamentosEmExecucao(posto->CdPosto);
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("CtrlSitMaq_DblClick"), m_ctx.DBPrincipal);
    }
}

void FrmFabrica::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (evento->key() == Qt::Key_F1 && (evento->modifiers() & Qt::ControlModifier)) {
        ModuloAjuda::AbreAjuda(m_ctx, objectName());
        return;
    }
    QWidget::keyPressEvent(evento);
}

void FrmFabrica::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Only widens FmMaq, so that it fills a larger window; the tiles keep their columns until the
    // next Atualiza lays them out again.
    if (FmMaq && FmMaq->width() < m_janelaArea->width())
        FmMaq->resize(m_janelaArea->width(), m_janelaArea->height());
}

void FrmFabrica::closeEvent(QCloseEvent* evento)
{
    // Stopped first, so that no tick refreshes the board once its connection is closed.
    Timer1->stop();
    try {
        if (m_conexao) {
            m_conexao->FechaConexao();
            m_conexao.reset();
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("Form_QueryUnload"), m_ctx.DBPrincipal);
    }
    const QString titulo = m_ctx.TituloPrograma;
    // Past the try, so the choices are saved even if closing the connection failed. The interval
    // is not among them because Txt_Change writes it when it is accepted.
    ConfiguracaoUsuario::Grava(titulo, kSecao, QStringLiteral("OcultaInf"), ChkOcultar->isChecked() ? 1 : 0);
    ConfiguracaoUsuario::Grava(titulo, kSecao, QStringLiteral("AbrirApon"),
                               Opt[0]->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    QWidget::closeEvent(evento);
}
