#include "formkit/ObjetoImpressora.h"

#include "core/telas/ModuloForm.h"
#include "formkit/ModuloImpressao.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
constexpr double kTwipsPorPontoTipografico = 20.0;

QString Numero(double v)
{
    return QString::number(std::lround(v));
}
} // namespace

QString TracoImpressao::Descricao() const
{
    switch (tipo) {
    case Texto:
        return QStringLiteral("T %1 %2 %3 %4 %5 %6")
            .arg(Numero(x), Numero(y), fonte, QString::number(tamanho),
                 negrito ? QStringLiteral("N") : QStringLiteral("-"), texto);
    case Linha: return QStringLiteral("L %1 %2 %3 %4").arg(Numero(x), Numero(y), Numero(x2), Numero(y2));
    case Caixa:
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(cheia ? QStringLiteral("CC") : QStringLiteral("C"), Numero(x), Numero(y), Numero(x2), Numero(y2));
    case Figura: return QStringLiteral("F %1 %2 %3 %4").arg(Numero(x), Numero(y), Numero(x2), Numero(y2));
    case Pagina: return QStringLiteral("P %1").arg(pagina);
    }
    return {};
}

std::unique_ptr<ObjetoImpressora> ObjetoImpressora::ParaPdf(const QString& caminho, QPageLayout::Orientation orientacao)
{
    std::unique_ptr<ObjetoImpressora> o(new ObjetoImpressora);
    o->m_caminhoPdf = caminho;
    o->m_pdf = std::make_unique<QPdfWriter>(caminho);
    // One device unit a twip: positions go to the file as given.
    o->m_pdf->setResolution(1440);
    o->m_pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientacao, QMarginsF(0, 0, 0, 0)));
    o->m_pdf->setCreator(QStringLiteral("Tornavo"));
    o->m_dispositivo = o->m_pdf.get();
    o->m_orientacao = orientacao;
    o->DefineFontName(QStringLiteral("Arial"));
    return o;
}

std::unique_ptr<ObjetoImpressora> ObjetoImpressora::ParaImpressora(const ContextoSistema& ctx,
                                                                   const QString& nomeImpressora,
                                                                   QPageLayout::Orientation orientacao)
{
    std::unique_ptr<ObjetoImpressora> o(new ObjetoImpressora);
    const QString nome = nomeImpressora.isEmpty() ? ModuloImpressao::ImpressoraPrograma(ctx) : nomeImpressora;
    o->m_impressora = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(nome), QPrinter::HighResolution);
    o->m_impressora->setPageOrientation(orientacao);
    o->m_dispositivo = o->m_impressora.get();
    o->m_orientacao = orientacao;
    o->DefineFontName(QStringLiteral("Arial"));
    return o;
}

std::unique_ptr<ObjetoImpressora> ObjetoImpressora::ParaGravacao(QVector<TracoImpressao>* destino)
{
    std::unique_ptr<ObjetoImpressora> o(new ObjetoImpressora);
    o->m_gravacao = destino;
    o->m_layoutGravacao = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    o->DefineFontName(QStringLiteral("Arial"));
    return o;
}

ObjetoImpressora::~ObjetoImpressora()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

void ObjetoImpressora::Inicia()
{
    if (m_painter || m_iniciado)
        return;
    m_iniciado = true;
    m_pagina = 1;
    if (!m_dispositivo)
        return;
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_dispositivo))
        return;
    const double escala = m_dispositivo->logicalDpiX() / 1440.0;
    m_painter->scale(escala, m_dispositivo->logicalDpiY() / 1440.0);
    m_painter->setRenderHint(QPainter::Antialiasing, true);
    m_pagina = 1;
}

QPainter* ObjetoImpressora::Pintor()
{
    Inicia();
    return m_painter && m_painter->isActive() ? m_painter.get() : nullptr;
}

void ObjetoImpressora::Grava(TracoImpressao t) const
{
    if (!m_gravacao)
        return;
    t.pagina = m_pagina;
    m_gravacao->append(std::move(t));
}

QPointF ObjetoImpressora::Ponto(double x, double y) const
{
    return {x - ScaleLeft, y - ScaleTop};
}

void ObjetoImpressora::DefineOrientacao(QPageLayout::Orientation orientacao)
{
    m_orientacao = orientacao;
    if (!m_dispositivo)
        m_layoutGravacao.setOrientation(orientacao);
    else if (!m_painter)
        m_dispositivo->setPageOrientation(orientacao);
    else
        m_orientacaoPendente = true;
}

QPageLayout::Orientation ObjetoImpressora::Orientacao() const
{
    return m_orientacao;
}

void ObjetoImpressora::DefinePapel(const QPageSize& papel)
{
    if (!m_dispositivo)
        m_layoutGravacao.setPageSize(papel);
    else if (!m_painter)
        m_dispositivo->setPageSize(papel);
}

void ObjetoImpressora::DefineCopias(int copias)
{
    if (m_impressora && copias > 0)
        m_impressora->setCopyCount(copias);
}

void ObjetoImpressora::DefineMonocromatico(bool monocromatico)
{
    if (m_impressora)
        m_impressora->setColorMode(monocromatico ? QPrinter::GrayScale : QPrinter::Color);
}

double ObjetoImpressora::ScaleWidth() const
{
    const QPageLayout layout = m_dispositivo ? m_dispositivo->pageLayout() : m_layoutGravacao;
    return layout.paintRect(QPageLayout::Point).width() * kTwipsPorPontoTipografico;
}

double ObjetoImpressora::ScaleHeight() const
{
    const QPageLayout layout = m_dispositivo ? m_dispositivo->pageLayout() : m_layoutGravacao;
    return layout.paintRect(QPageLayout::Point).height() * kTwipsPorPontoTipografico;
}

void ObjetoImpressora::AplicaFonte()
{
    // A pixel size in twips: the painter's scale turns it into the device's size, and the
    // metrics below come out in twips.
    m_fonte.setPixelSize(std::max(1, static_cast<int>(std::lround(m_tamanho * kTwipsPorPontoTipografico))));
    m_fonte.setHintingPreference(QFont::PreferNoHinting);
    m_fonte.setKerning(false);
}

void ObjetoImpressora::DefineFontName(const QString& nome)
{
    m_fonte.setFamily(nome);
    AplicaFonte();
}

void ObjetoImpressora::DefineFontSize(double pontos)
{
    if (pontos > 0)
        m_tamanho = pontos;
    AplicaFonte();
}

void ObjetoImpressora::DefineFontBold(bool v)
{
    m_fonte.setBold(v);
}

void ObjetoImpressora::DefineFontItalic(bool v)
{
    m_fonte.setItalic(v);
}

void ObjetoImpressora::DefineFontUnderline(bool v)
{
    m_fonte.setUnderline(v);
}

double ObjetoImpressora::TextWidth(const QString& texto) const
{
    const QFontMetricsF fm(m_fonte);
    double maior = 0;
    for (const QString& l : texto.split(QLatin1Char('\n')))
        maior = std::max(maior, fm.horizontalAdvance(QString(l).remove(QLatin1Char('\r'))));
    return maior;
}

double ObjetoImpressora::TextHeight(const QString& texto) const
{
    const QFontMetricsF fm(m_fonte);
    return fm.height() * std::max<qsizetype>(1, texto.count(QLatin1Char('\n')) + 1);
}

double ObjetoImpressora::LarguraTab() const
{
    return QFontMetricsF(m_fonte).averageCharWidth();
}

void ObjetoImpressora::ImprimeSemQuebra(const QString& texto)
{
    const QStringList linhas = QString(texto).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    QPainter* p = Pintor();
    const QFontMetricsF fm(m_fonte);
    for (int i = 0; i < linhas.size(); ++i) {
        if (i > 0) {
            CurrentX = ScaleLeft;
            CurrentY += fm.height();
        }
        if (!linhas[i].isEmpty()) {
            if (p) {
                p->setFont(m_fonte);
                p->setPen(ForeColor);
                p->drawText(Ponto(CurrentX, CurrentY + fm.ascent()), linhas[i]);
            }
            if (m_gravacao) {
                TracoImpressao t;
                t.x = CurrentX;
                t.y = CurrentY;
                t.fonte = m_fonte.family();
                t.tamanho = m_tamanho;
                t.negrito = m_fonte.bold();
                t.texto = linhas[i];
                Grava(std::move(t));
            }
        }
        CurrentX += fm.horizontalAdvance(linhas[i]);
    }
}

void ObjetoImpressora::Imprime(const QString& texto)
{
    ImprimeSemQuebra(texto);
    CurrentX = ScaleLeft;
    CurrentY += QFontMetricsF(m_fonte).height();
}

void ObjetoImpressora::Tab(int coluna)
{
    const double alvo = ScaleLeft + std::max(0, coluna - 1) * LarguraTab();
    // Half a twip of slack: a cursor that ended exactly on the column stays on the line.
    if (CurrentX > alvo + 0.5)
        Imprime();
    CurrentX = alvo;
}

void ObjetoImpressora::Linha(double x1, double y1, double x2, double y2)
{
    if (m_gravacao) {
        TracoImpressao t;
        t.tipo = TracoImpressao::Linha;
        t.x = x1, t.y = y1, t.x2 = x2, t.y2 = y2;
        Grava(std::move(t));
    }
    QPainter* p = Pintor();
    if (!p)
        return;
    p->setPen(QPen(ForeColor, DrawWidth, Qt::SolidLine, Qt::FlatCap));
    p->drawLine(Ponto(x1, y1), Ponto(x2, y2));
}

void ObjetoImpressora::Caixa(double x1, double y1, double x2, double y2, bool cheia)
{
    if (m_gravacao) {
        TracoImpressao t;
        t.tipo = TracoImpressao::Caixa;
        t.x = x1, t.y = y1, t.x2 = x2, t.y2 = y2;
        t.cheia = cheia;
        Grava(std::move(t));
    }
    QPainter* p = Pintor();
    if (!p)
        return;
    const QRectF r = QRectF(Ponto(x1, y1), Ponto(x2, y2)).normalized();
    p->setPen(QPen(ForeColor, DrawWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    if (cheia)
        p->fillRect(r, ForeColor);
    else
        p->drawRect(r);
}

void ObjetoImpressora::DesenhaRetangulo(double esquerda, double topo, double largura, double altura,
                                        const QColor& fundo, const QColor& borda)
{
    const QColor cor = ForeColor;
    ForeColor = fundo;
    Caixa(esquerda, topo, esquerda + largura, topo + altura, true);
    ForeColor = borda;
    Caixa(esquerda, topo, esquerda + largura, topo + altura, false);
    ForeColor = cor;
}

void ObjetoImpressora::ImprimeTextoQuebrado(const QString& texto, double esquerda, double largura)
{
    const MedidaTexto medida{[this](const QString& t) { return TextWidth(t); },
                             [this](const QString& t) { return TextHeight(t); }};
    ::ImprimeTextoQuebrado(
        medida,
        [this](double x, const QString& linha) {
            CurrentX = x;
            Imprime(linha);
        },
        texto, esquerda, largura);
}

void ObjetoImpressora::PaintPicture(const QImage& figura, double x, double y, double largura, double altura)
{
    if (figura.isNull())
        return;
    if (m_gravacao) {
        TracoImpressao t;
        t.tipo = TracoImpressao::Figura;
        t.x = x, t.y = y, t.x2 = largura, t.y2 = altura;
        Grava(std::move(t));
    }
    QPainter* p = Pintor();
    if (!p)
        return;
    p->drawImage(QRectF(Ponto(x, y), QSizeF(largura, altura)), figura);
}

void ObjetoImpressora::NovaPagina()
{
    QPainter* p = Pintor();
    if (m_orientacaoPendente) {
        m_dispositivo->setPageOrientation(m_orientacao);
        m_orientacaoPendente = false;
    }
    if (p)
        m_dispositivo->newPage();
    ++m_pagina;
    if (m_gravacao) {
        TracoImpressao t;
        t.tipo = TracoImpressao::Pagina;
        Grava(std::move(t));
    }
    CurrentX = ScaleLeft;
    CurrentY = ScaleTop;
}

bool ObjetoImpressora::Fim()
{
    QPainter* p = Pintor();
    const bool ok = m_dispositivo ? p && p->end() : true;
    m_painter.reset();
    m_iniciado = false;
    m_terminado = true;
    m_pagina = 1;
    CurrentX = ScaleLeft;
    CurrentY = ScaleTop;
    return ok;
}

void ObjetoImpressora::Abandona()
{
    if (m_impressora)
        m_impressora->abort();
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_iniciado = false;
    // The writer closed its file when the painter ended.
    if (m_pdf)
        QFile::remove(m_caminhoPdf);
    m_pagina = 1;
}
