#include "formkit/ObjetoImpressora.h"

#include "core/telas/ModuloForm.h"
#include "formkit/DestinoPdf.h"
#include "formkit/ModuloImpressao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMutex>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <atomic>
#include <map>

namespace {
constexpr double kTwipsPorPontoTipografico = 20.0;

QString Numero(double v)
{
    return QString::number(std::lround(v));
}

// One device unit a twip: positions go to the file as given.
void PreparaPdf(QPdfWriter& pdf, const QPageLayout& layout)
{
    pdf.setResolution(1440);
    pdf.setPageLayout(layout);
    pdf.setCreator(QStringLiteral("Tornavo"));
}

void PreparaPintor(QPainter& p, const QPaintDevice& dispositivo)
{
    p.scale(dispositivo.logicalDpiX() / 1440.0, dispositivo.logicalDpiY() / 1440.0);
    p.setRenderHint(QPainter::Antialiasing, true);
}

QPen CanetaLinha(const QColor& cor, double espessura)
{
    return QPen(cor, espessura, Qt::SolidLine, Qt::FlatCap);
}

QPen CanetaCaixa(const QColor& cor, double espessura)
{
    return QPen(cor, espessura, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

std::atomic<int> g_escritores{-1};
} // namespace

// ---- Documents written on worker threads ----------------------------------------------------------

// A PDF document as the painter's commands, in device coordinates (twips), to be written later.
struct RoteiroPdf {
    // The font of a text as plain values: the writing thread makes a QFont of its own, so no font
    // data is shared with the metrics of the drawing thread.
    struct Fonte {
        QString familia;
        int pixels = 0;
        bool negrito = false, italico = false, sublinhado = false;
        bool operator==(const Fonte&) const = default;
    };
    struct Comando {
        enum Tipo : quint8 { Texto, Linha, Caixa, Preenchimento, Figura, Pagina };
        Tipo tipo = Texto;
        QPointF a, b; // a text's baseline start; a line's ends; a box's or picture's corners
        QColor cor;
        double espessura = 0;
        QString texto;
        int fonte = -1;
        QImage figura;
        // A page break that first turns the page to `orientacao`.
        bool orienta = false;
        QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    };

    QString caminho;
    QString chave; // the absolute path: documents of one file are written in turn
    QPageLayout layout;
    QVector<Fonte> fontes;
    QVector<Comando> comandos;

    int IndiceFonte(const QFont& f)
    {
        const Fonte procurada{f.family(), f.pixelSize(), f.bold(), f.italic(), f.underline()};
        const qsizetype i = fontes.indexOf(procurada);
        if (i >= 0)
            return static_cast<int>(i);
        fontes.append(procurada);
        return static_cast<int>(fontes.size() - 1);
    }

    static QFont MontaFonte(const Fonte& f)
    {
        QFont fonte;
        fonte.setFamily(f.familia);
        fonte.setPixelSize(f.pixels);
        fonte.setHintingPreference(QFont::PreferNoHinting);
        fonte.setKerning(false);
        fonte.setBold(f.negrito);
        fonte.setItalic(f.italico);
        fonte.setUnderline(f.sublinhado);
        return fonte;
    }

    // The same calls ObjetoImpressora makes on a document drawn straight into its file.
    bool Escreve() const
    {
        QPdfWriter pdf(caminho);
        PreparaPdf(pdf, layout);
        QPainter p;
        if (!p.begin(&pdf))
            return false;
        PreparaPintor(p, pdf);
        int fonteAtual = -1;
        for (const Comando& c : comandos) {
            switch (c.tipo) {
            case Comando::Texto:
                if (c.fonte != fonteAtual) {
                    p.setFont(MontaFonte(fontes.at(c.fonte)));
                    fonteAtual = c.fonte;
                }
                p.setPen(c.cor);
                p.drawText(c.a, c.texto);
                break;
            case Comando::Linha:
                p.setPen(CanetaLinha(c.cor, c.espessura));
                p.drawLine(c.a, c.b);
                break;
            case Comando::Caixa:
                p.setPen(CanetaCaixa(c.cor, c.espessura));
                p.drawRect(QRectF(c.a, c.b));
                break;
            case Comando::Preenchimento:
                p.setPen(CanetaCaixa(c.cor, c.espessura));
                p.fillRect(QRectF(c.a, c.b), c.cor);
                break;
            case Comando::Figura: p.drawImage(QRectF(c.a, c.b), c.figura); break;
            case Comando::Pagina:
                if (c.orienta)
                    pdf.setPageOrientation(c.orientacao);
                pdf.newPage();
                break;
            }
        }
        return p.end();
    }
};

class EstadoLotePdf {
public:
    explicit EstadoLotePdf(int escritores) : m_limite(2 * escritores + 2), m_comThreads(escritores > 0)
    {
        if (m_comThreads)
            m_escritores.setMaxThreadCount(escritores);
    }

    // Without threads every document of the batch is drawn straight into its file.
    bool ComThreads() const { return m_comThreads; }

    // A document of the batch whose file could not be written, at its first drawing or its end.
    void RegistraFalha(const QString& caminho)
    {
        QMutexLocker trava(&m_mutex);
        if (!m_falhas.contains(caminho))
            m_falhas.append(caminho);
    }

    // Waits while a document of that file is being written.
    void EsperaCaminho(const QString& chave)
    {
        QMutexLocker trava(&m_mutex);
        while (m_caminhos.contains(chave))
            m_mudou.wait(&m_mutex);
    }

    void Envia(std::shared_ptr<RoteiroPdf> roteiro)
    {
        QMutexLocker trava(&m_mutex);
        // A few documents a thread wait at most, so a long run does not hold all of them.
        while (m_aberto && (m_caminhos.contains(roteiro->chave) || m_pendentes >= m_limite))
            m_mudou.wait(&m_mutex);
        if (!m_aberto) {
            // Ended after its batch: written here, as a document drawn straight into its file.
            trava.unlock();
            roteiro->Escreve();
            return;
        }
        ++m_pendentes;
        m_caminhos.insert(roteiro->chave);
        trava.unlock();
        m_escritores.start([this, roteiro] {
            const bool ok = roteiro->Escreve();
            QMutexLocker t(&m_mutex);
            --m_pendentes;
            m_caminhos.remove(roteiro->chave);
            m_falhou = m_falhou || !ok;
            if (!ok && !m_falhas.contains(roteiro->caminho))
                m_falhas.append(roteiro->caminho);
            m_mudou.wakeAll();
        });
    }

    bool Aberto()
    {
        QMutexLocker trava(&m_mutex);
        return m_aberto;
    }

    bool Espera()
    {
        QMutexLocker trava(&m_mutex);
        while (m_pendentes > 0)
            m_mudou.wait(&m_mutex);
        const bool ok = !m_falhou;
        m_falhou = false;
        return ok;
    }

    QStringList Falhas()
    {
        QMutexLocker trava(&m_mutex);
        while (m_pendentes > 0)
            m_mudou.wait(&m_mutex);
        return m_falhas;
    }

    void Encerra()
    {
        Espera();
        {
            QMutexLocker trava(&m_mutex);
            m_aberto = false;
        }
        // Ends the threads too (and their font caches) while the program is still whole.
        m_escritores.waitForDone();
    }

private:
    const int m_limite;
    QMutex m_mutex;
    QWaitCondition m_mudou;
    int m_pendentes = 0;
    QSet<QString> m_caminhos;
    bool m_falhou = false;
    QStringList m_falhas;
    bool m_aberto = true;
    const bool m_comThreads;
    // Last, so it is destroyed first, with everything its tasks use still there.
    QThreadPool m_escritores;
};

LoteDocumentosPdf::LoteDocumentosPdf() : m_estado(std::make_shared<EstadoLotePdf>(Escritores()))
{}

LoteDocumentosPdf::~LoteDocumentosPdf()
{
    if (m_estado)
        m_estado->Encerra();
}

bool LoteDocumentosPdf::Espera()
{
    return m_estado->Espera();
}

QStringList LoteDocumentosPdf::ArquivosNaoGravados()
{
    return m_estado->Falhas();
}

int LoteDocumentosPdf::Escritores()
{
    const int n = g_escritores.load();
    return n >= 0 ? n : std::max(1, QThread::idealThreadCount() - 1);
}

void LoteDocumentosPdf::DefineEscritores(int escritores)
{
    g_escritores.store(escritores < 0 ? -1 : escritores);
}

// ---- The printer object ---------------------------------------------------------------------------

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
    PreparaPdf(*o->m_pdf, QPageLayout(QPageSize(QPageSize::A4), orientacao, QMarginsF(0, 0, 0, 0)));
    o->m_dispositivo = o->m_pdf.get();
    o->m_orientacao = orientacao;
    o->DefineFontName(QStringLiteral("Arial"));
    return o;
}

std::unique_ptr<ObjetoImpressora> ObjetoImpressora::ParaImpressora(const ContextoSistema& ctx,
                                                                   const QString& nomeImpressora,
                                                                   QPageLayout::Orientation orientacao,
                                                                   const QString& documento)
{
    const QString nome = nomeImpressora.isEmpty() ? ModuloImpressao::ImpressoraPrograma(ctx) : nomeImpressora;
    if (DestinoPdf::EhDestinoPdf(nome)) {
        // A folder that cannot be used gives a path that fails at the first drawing, so the
        // caller reports the printer's failure.
        QString caminho = DestinoPdf::Caminho(ctx, documento);
        if (caminho.isEmpty())
            caminho = QDir(DestinoPdf::Pasta(ctx)).filePath(DestinoPdf::NomeArquivo(documento) + QStringLiteral(".pdf"));
        std::unique_ptr<ObjetoImpressora> o = ParaPdf(caminho, orientacao);
        o->m_ctxDestinoPdf = &ctx;
        return o;
    }
    std::unique_ptr<ObjetoImpressora> o(new ObjetoImpressora);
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
    // A document left open is written, as the painter's end writes one drawn directly.
    EnviaRoteiro();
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
    if (m_pdf && m_loteEscolhido && m_loteEscolhido->ComThreads() && m_loteEscolhido->Aberto()) {
        const QString chave = QFileInfo(m_caminhoPdf).absoluteFilePath();
        m_loteEscolhido->EsperaCaminho(chave);
        // The file is made now, as the writer makes it at the first drawing, so a path that
        // cannot be written fails here and the document draws nothing. An older file is left
        // for the writing thread to empty: on a disk that discards freed blocks, emptying it
        // waits for the device.
        QFile arquivo(m_caminhoPdf);
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        arquivo.close();
        m_roteiro = std::make_shared<RoteiroPdf>();
        m_roteiro->caminho = m_caminhoPdf;
        m_roteiro->chave = chave;
        m_roteiro->layout = m_pdf->pageLayout();
        m_lote = m_loteEscolhido;
        return;
    }
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_dispositivo))
        return;
    PreparaPintor(*m_painter, *m_dispositivo);
    m_pagina = 1;
}

void ObjetoImpressora::EnviaRoteiro()
{
    if (!m_roteiro)
        return;
    const std::shared_ptr<EstadoLotePdf> lote = std::move(m_lote);
    lote->Envia(std::move(m_roteiro));
    m_roteiro.reset();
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
    else if (!Comecado())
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
    else if (!Comecado())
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
    m_larguras = nullptr;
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
    m_larguras = nullptr;
}

void ObjetoImpressora::DefineFontItalic(bool v)
{
    m_fonte.setItalic(v);
    m_larguras = nullptr;
}

void ObjetoImpressora::DefineFontUnderline(bool v)
{
    m_fonte.setUnderline(v);
}

namespace {
// The widths measured on this thread, per font (family, size, weight, slant). The word wrap
// measures its line again at every character, and the texts of one layout come back on every
// sheet; a width is the font's for the text, so a remembered one is the same number.
thread_local std::map<QString, QHash<QString, double>> t_larguras;
constexpr qsizetype kLargurasPorFonte = 20000;
} // namespace

double ObjetoImpressora::Largura(const QString& texto) const
{
    if (!m_larguras)
        m_larguras = &t_larguras[QStringLiteral("%1|%2|%3|%4")
                                     .arg(m_fonte.family())
                                     .arg(m_fonte.pixelSize())
                                     .arg(m_fonte.weight())
                                     .arg(m_fonte.italic())];
    const auto it = m_larguras->constFind(texto);
    if (it != m_larguras->cend())
        return *it;
    const double largura = QFontMetricsF(m_fonte).horizontalAdvance(texto);
    if (m_larguras->size() >= kLargurasPorFonte)
        m_larguras->clear();
    m_larguras->insert(texto, largura);
    return largura;
}

double ObjetoImpressora::TextWidth(const QString& texto) const
{
    if (!texto.contains(QLatin1Char('\n')) && !texto.contains(QLatin1Char('\r')))
        return Largura(texto);
    double maior = 0;
    for (const QString& l : texto.split(QLatin1Char('\n')))
        maior = std::max(maior, Largura(QString(l).remove(QLatin1Char('\r'))));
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
            } else if (m_roteiro) {
                RoteiroPdf::Comando c;
                c.a = Ponto(CurrentX, CurrentY + fm.ascent());
                c.cor = ForeColor;
                c.texto = linhas[i];
                c.fonte = m_roteiro->IndiceFonte(m_fonte);
                m_roteiro->comandos.append(std::move(c));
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
        CurrentX += Largura(linhas[i]);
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
    if (m_roteiro) {
        RoteiroPdf::Comando c;
        c.tipo = RoteiroPdf::Comando::Linha;
        c.a = Ponto(x1, y1);
        c.b = Ponto(x2, y2);
        c.cor = ForeColor;
        c.espessura = DrawWidth;
        m_roteiro->comandos.append(std::move(c));
        return;
    }
    if (!p)
        return;
    p->setPen(CanetaLinha(ForeColor, DrawWidth));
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
    const QRectF r = QRectF(Ponto(x1, y1), Ponto(x2, y2)).normalized();
    if (m_roteiro) {
        RoteiroPdf::Comando c;
        c.tipo = cheia ? RoteiroPdf::Comando::Preenchimento : RoteiroPdf::Comando::Caixa;
        c.a = r.topLeft();
        c.b = r.bottomRight();
        c.cor = ForeColor;
        c.espessura = DrawWidth;
        m_roteiro->comandos.append(std::move(c));
        return;
    }
    if (!p)
        return;
    p->setPen(CanetaCaixa(ForeColor, DrawWidth));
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
    const QRectF r(Ponto(x, y), QSizeF(largura, altura));
    if (m_roteiro) {
        RoteiroPdf::Comando c;
        c.tipo = RoteiroPdf::Comando::Figura;
        c.a = r.topLeft();
        c.b = r.bottomRight();
        c.figura = figura;
        m_roteiro->comandos.append(std::move(c));
        return;
    }
    if (!p)
        return;
    p->drawImage(r, figura);
}

void ObjetoImpressora::NovaPagina()
{
    QPainter* p = Pintor();
    const bool orienta = m_orientacaoPendente;
    if (m_orientacaoPendente) {
        m_dispositivo->setPageOrientation(m_orientacao);
        m_orientacaoPendente = false;
    }
    if (p)
        m_dispositivo->newPage();
    else if (m_roteiro) {
        RoteiroPdf::Comando c;
        c.tipo = RoteiroPdf::Comando::Pagina;
        c.orienta = orienta;
        c.orientacao = m_orientacao;
        m_roteiro->comandos.append(std::move(c));
    }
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
    bool ok = true;
    if (m_roteiro)
        EnviaRoteiro(); // whether it was written, the batch tells
    else if (m_dispositivo) {
        ok = p && p->end();
        if (!ok && m_pdf && m_loteEscolhido && m_loteEscolhido->Aberto())
            m_loteEscolhido->RegistraFalha(m_caminhoPdf);
    }
    m_painter.reset();
    m_iniciado = false;
    m_terminado = true;
    m_pagina = 1;
    CurrentX = ScaleLeft;
    CurrentY = ScaleTop;
    if (ok && m_ctxDestinoPdf)
        DestinoPdf::Gravado(*m_ctxDestinoPdf, m_caminhoPdf);
    return ok;
}

void ObjetoImpressora::Abandona()
{
    if (m_impressora)
        m_impressora->abort();
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_roteiro.reset();
    m_iniciado = false;
    // The writer closed its file when the painter ended; an earlier document of the same file
    // still being written is let finish first, so it is removed too.
    if (m_pdf) {
        if (const std::shared_ptr<EstadoLotePdf> lote = m_lote ? m_lote : m_loteEscolhido)
            lote->EsperaCaminho(QFileInfo(m_caminhoPdf).absoluteFilePath());
        QFile::remove(m_caminhoPdf);
    }
    m_lote.reset();
    m_pagina = 1;
}
