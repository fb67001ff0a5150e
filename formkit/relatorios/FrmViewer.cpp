/*
 * Shows a laid-out report in a dialog and sends the same pages to a printer or a PDF file. Pages
 * come one at a time from the report object into m_paginas: the constructor takes the first, a
 * zero-interval timer takes the others, and navigation, print and export pull forward whatever
 * they still need. Mostra redraws the page at m_atual (0-based, while VaiPara and PaginaAtual
 * count from 1) into an image at the zoom in m_zoom. The zoom is read from the user's
 * configuration when the dialog opens and written back when it closes, under a key built from
 * NomeRelatorio.
 */
#include "formkit/relatorios/FrmViewer.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/sistema/FrmImp.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QString kAplicativo = QStringLiteral("VadrenkII");
const QString kSecao = QStringLiteral("Crystal");
} // namespace

// Scales with the screen's width relative to 1024 pixels and rounds to a whole percentage. A
// 1920-pixel screen gives 1.875 * 121.76 = 228 for portrait paper and 1.875 * 87.71 = 164 for
// landscape.
int FrmViewer::ZoomPadrao(int larguraTela, bool paisagem)
{
    const double fator = paisagem ? 0.877071988869432 : 1.2176;
    return static_cast<int>(std::lround(larguraTela / 1024.0 * 100.0 * fator));
}

FrmViewer::FrmViewer(ContextoSistema& ctx, std::shared_ptr<MotorRelatorio::Relatorio> relatorio, const QString& nome,
                     QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_rel(std::move(relatorio))
{
    setObjectName(QStringLiteral("FrmViewer"));
    setWindowTitle(QStringLiteral("Impressão"));
    NomeRelatorio = nome.isEmpty() ? QStringLiteral("Padrao") : nome;
    NomeDocumento = NomeRelatorio;

    auto* botoes = new QHBoxLayout;
    auto botao = [this, botoes](const char* nomeObjeto, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nomeObjeto));
        // Otherwise Enter, pressed for instance to finish typing a zoom, would also click one of
        // the dialog's buttons.
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    QPushButton* primeira = botao("CmdPrimeira", QStringLiteral("|<"));
    QPushButton* anterior = botao("CmdAnterior", QStringLiteral("<"));
    QPushButton* proxima = botao("CmdProxima", QStringLiteral(">"));
    QPushButton* ultima = botao("CmdUltima", QStringLiteral(">|"));
    m_spinZoom = new QSpinBox(this);
    m_spinZoom->setObjectName(QStringLiteral("Zoom"));
    m_spinZoom->setRange(10, 400);
    m_spinZoom->setSuffix(QStringLiteral(" %"));
    botoes->addWidget(m_spinZoom);
    QPushButton* imprimir = botao("CmdImprimir", QStringLiteral("Imprimir"));
    QPushButton* exportar = botao("CmdExportar", QStringLiteral("Exportar"));
    botoes->addStretch();
    QPushButton* sair = botao("CmdSair", QStringLiteral("Sair"));

    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("CrwReport"));
    m_area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_area->setBackgroundRole(QPalette::Dark);
    m_pagina = new QLabel;
    m_pagina->setObjectName(QStringLiteral("Pagina"));
    // The label has no parent until here; setWidget makes the scroll area its owner.
    m_area->setWidget(m_pagina);
    m_estado = new QLabel(this);
    m_estado->setObjectName(QStringLiteral("LblEstado"));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(botoes);
    v->addWidget(m_area, 1);
    v->addWidget(m_estado);

    connect(primeira, &QPushButton::clicked, this, [this] { VaiPara(1); });
    // m_atual is 0-based and VaiPara takes 1-based numbers, so m_atual is the previous page and
    // m_atual + 2 the next. With page 3 shown m_atual is 2: these two buttons go to 2 and 4. On
    // the first page this passes 0, which VaiPara raises to 1.
    connect(anterior, &QPushButton::clicked, this, [this] { VaiPara(m_atual); });
    connect(proxima, &QPushButton::clicked, this, [this] { VaiPara(m_atual + 2); });
    connect(ultima, &QPushButton::clicked, this, [this] {
        MontaTudo();
        VaiPara(static_cast<int>(m_paginas.size()));
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(imprimir, &QPushButton::clicked, this, &FrmViewer::ImprimeComEscolha);
    connect(exportar, &QPushButton::clicked, this, [this] {
        const QString arquivo = EscolheArquivo
            ? EscolheArquivo()
            : QFileDialog::getSaveFileName(this, QStringLiteral("Exportar"), NomeRelatorio + QStringLiteral(".pdf"),
                                           QStringLiteral("PDF (*.pdf)"));
        // An empty name is a cancelled choice.
        if (!arquivo.isEmpty())
            ExportaPdf(arquivo);
    });

    // The zoom of this report for this user, else the one for the screen and the paper.
    const QScreen* tela = QGuiApplication::primaryScreen();
    // Without a screen the width falls back to 1024, which gives a zoom of 122 or 88.
    const int largura = tela ? tela->geometry().width() : 1024;
    const int padrao = ZoomPadrao(largura, m_rel->Orientacao() == QPageLayout::Landscape);
    bool ok = false;
    const int lido = ConfiguracaoUsuario::Le(kAplicativo, kSecao, QStringLiteral("ZoomLevel_") + NomeRelatorio)
                         .toString()
                         .toInt(&ok);
    // A setting that is blank, not a number, zero or negative gives way to the default.
    m_zoom = ok && lido > 0 ? lido : padrao;
    // Set before the signal is connected, so filling in the box neither changes m_zoom nor draws.
    m_spinZoom->setValue(std::clamp(m_zoom, 10, 400));
    connect(m_spinZoom, &QSpinBox::valueChanged, this, [this](int z) {
        m_zoom = z;
        Mostra();
    });

    resize(900, 700);
    // The first page now, the rest between events.
    MontaProxima();
    Mostra();
    // With interval 0 the timer fires whenever the event loop is idle and lays out one page each
    // time, so the window keeps responding. It refreshes the status line alone, because a new page
    // at the end does not change the one on view.
    m_timer = new QTimer(this);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, [this] {
        MontaProxima();
        AtualizaEstado();
        if (Completo())
            m_timer->stop();
    });
    if (!Completo())
        m_timer->start();
}

// Covers a viewer destroyed without passing through done(), which otherwise has already written
// the zoom and set m_zoomGravado.
FrmViewer::~FrmViewer()
{
    if (!m_zoomGravado && GuardaZoom)
        ConfiguracaoUsuario::Grava(kAplicativo, kSecao, QStringLiteral("ZoomLevel_") + NomeRelatorio,
                                   QString::number(m_zoom));
}

// Accepting, rejecting and Esc all end here. The key uses NomeRelatorio as it is now, so changing
// that field after construction stores the zoom under another name than the one it was read from.
void FrmViewer::done(int r)
{
    // Kept on every close, also when the zoom was never changed.
    if (GuardaZoom)
        ConfiguracaoUsuario::Grava(kAplicativo, kSecao, QStringLiteral("ZoomLevel_") + NomeRelatorio,
                                   QString::number(m_zoom));
    m_zoomGravado = true;
    if (m_timer)
        m_timer->stop();
    QDialog::done(r);
}

void FrmViewer::DefineZoom(int zoom)
{
    // The box limits its value to 10..400 and its signal copies that into m_zoom, so m_zoom is
    // assigned afterwards to keep the number asked for: with 500 the box shows 400 and the page is
    // drawn at 500.
    m_spinZoom->setValue(zoom);
    m_zoom = zoom;
    Mostra();
}

bool FrmViewer::Completo() const
{
    return m_rel->Terminou();
}

void FrmViewer::MontaProxima()
{
    // Adding a page may move the others in memory, so no reference into m_paginas may be held
    // across this call.
    MotorRelatorio::Pagina p;
    if (m_rel->ProximaPagina(&p))
        m_paginas.push_back(std::move(p));
}

void FrmViewer::MontaTudo()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    while (!Completo()) {
        MontaProxima();
        if (m_paginas.size() % 20 == 0) {
            AtualizaEstado();
            // User input is held back so that no click can start another action in the middle of
            // the loop. The page timer may still run here, which is why Completo() is tested again
            // on each turn.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    QApplication::restoreOverrideCursor();
    AtualizaEstado();
}

void FrmViewer::VaiPara(int pagina)
{
    if (pagina < 1)
        pagina = 1;
    // Stops at the page asked for or at the report's end, whichever comes first.
    while (static_cast<int>(m_paginas.size()) < pagina && !Completo())
        MontaProxima();
    // Asking for page 9 of a 5-page report shows page 5 (m_atual 4). The inner max keeps the upper
    // bound at 1 when there are no pages, since clamp needs its bounds in order.
    m_atual = std::clamp(pagina, 1, std::max(1, static_cast<int>(m_paginas.size()))) - 1;
    Mostra();
}

void FrmViewer::AtualizaEstado()
{
    const int total = static_cast<int>(m_paginas.size());
    m_estado->setText(Completo()
                          ? QStringLiteral("Página %1 de %2").arg(m_atual + 1).arg(total)
                          : QStringLiteral("Página %1 de %2+ (montando as páginas...)").arg(m_atual + 1).arg(total));
}

void FrmViewer::Mostra()
{
    AtualizaEstado();
    if (m_paginas.empty())
        return;
    const MotorRelatorio::Pagina& p = m_paginas.at(m_atual);
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // Page measures are in 1/1440 inch. At 96 dpi and 100 % the scale is 1/15, so a page 11906
    // wide becomes 793 pixels.
    const double escala = dpi / 1440.0 * m_zoom / 100.0;
    QImage img(std::max(1, static_cast<int>(p.Tamanho.width() * escala)),
               std::max(1, static_cast<int>(p.Tamanho.height() * escala)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter pintor(&img);
    pintor.setRenderHint(QPainter::Antialiasing, true);
    pintor.setRenderHint(QPainter::TextAntialiasing, true);
    pintor.scale(escala, escala);
    MotorRelatorio::DesenhaPagina(p, pintor);
    // The painter must let go of the image before it is turned into a pixmap.
    pintor.end();
    m_pagina->setPixmap(QPixmap::fromImage(img));
    // The scroll area does not resize its widget by itself, so the label takes the image's size
    // here for the scroll bars to fit.
    m_pagina->resize(img.size());
}

bool FrmViewer::ExportaPdf(const QString& arquivo)
{
    // The loop below walks m_paginas, so pages not yet laid out would be left out of the file. The
    // paper is set before the first page is drawn, and the result is what Fim() reports.
    MontaTudo();
    auto imp = ObjetoImpressora::ParaPdf(arquivo, m_rel->Orientacao());
    imp->DefinePapel(m_rel->TamanhoPapel());
    for (size_t i = 0; i < m_paginas.size(); ++i)
        MotorRelatorio::DesenhaPagina(m_paginas[i], *imp, i == 0);
    return imp->Fim();
}

bool FrmViewer::Imprime(const QString& impressora)
{
    MontaTudo();
    auto imp = ObjetoImpressora::ParaImpressora(m_ctx, impressora, m_rel->Orientacao(), NomeDocumento);
    imp->DefinePapel(m_rel->TamanhoPapel());
    for (size_t i = 0; i < m_paginas.size(); ++i)
        MotorRelatorio::DesenhaPagina(m_paginas[i], *imp, i == 0);
    return imp->Fim();
}

void FrmViewer::ImprimeComEscolha()
{
    ClsEscolheImpressora escolha(m_ctx);
    if (!escolha.EscolheImpressora(QStringLiteral("Escolha de impressora (Imprimindo %1)").arg(NomeDocumento)))
        return;
    // Read after the dialog, which reports just whether a choice was made and not which printer it
    // was.
    const QString impressora = ModuloImpressao::ImpressoraPrograma(m_ctx);
    if (!Imprime(impressora))
        m_ctx.dialogos->Mensagem(QStringLiteral("A impressora %1 falhou.").arg(impressora), Dialogos::Icone::Critico,
                                 m_ctx.TituloPrograma);
}
