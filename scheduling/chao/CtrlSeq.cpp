/*
 * Draws one position's routing as a strip inside Frame1 and up to two overall bars below it.
 * Redesenha is the hub: it clears the previous boxes, reads the position from the database, places
 * one column per sequence through NovoRotulo and NovaBarra, and then has AjustaRolagem and
 * resizeEvent settle the geometry. The two factories also grow m_linhasFaixa and m_larguraFaixa,
 * from which the strip's size and the scroll range are computed. Clicks on the strip, its labels,
 * the bars or the bare control all end in CliqueAdiado, which queues the mode change and the
 * redraw. Strip positions are counted in twips and turned into pixels only when handed to Qt.
 */
#include "scheduling/chao/CtrlSeq.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/telas/clsToolTip.h"
#include "scheduling/chao/BarraCtrlSeq.h"
#include "scheduling/chao/DadosCtrlSeq.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

struct CoresEstado {
    QColor fundo, preenchimento;
};

// clang-format off
const CoresEstado kCoresSequencia[] = {
    {QColor(0x40, 0x40, 0x40), QColor(0xFF, 0xFF, 0xFF)},
    {QColor(0x60, 0x46, 0x10), QColor(0xFF, 0x80, 0x10)},
    {QColor(0x00, 0x00, 0xA0), QColor(0x60, 0x80, 0xFF)},
    {QColor(0x40, 0x10, 0x10), QColor(0xFF, 0x10, 0x10)},
};
// clang-format on
const CoresEstado kCoresPosicaoExecutada{QColor(0x20, 0x20, 0x40), QColor(0x40, 0x60, 0xFF)};
// Used for every bar when m_flat is set, whatever the state of the sequence.
const CoresEstado kCoresPlanas{QColor(0x00, 0x80, 0xC0), QColor(0xFF, 0x64, 0x64)};

// Text colour of a caption box. State 0 and any value outside 1 to 3 fall to black.
QColor CorLegenda(int estado)
{
    switch (estado) {
    case 1: return QColor(0xFF, 0x80, 0x00);
    case 2: return QColor(0x00, 0x00, 0xFF);
    case 3: return QColor(0xFF, 0x00, 0x00);
    default: return QColor(Qt::black);
    }
}

// Left edge, in twips, of column n counted from 0: PassoTwips(2) is 60 + 2 * (1335 + 60) = 2850.
// Called with the column count it gives the strip's whole width, closing gap included.
int PassoTwips(int n)
{
    return CtrlSeq::kEspaco + n * (CtrlSeq::kLargura + CtrlSeq::kEspaco);
}

// Top edge, in twips, of row n counted from 0: PassoLinha(2) is 60 + 2 * (255 + 60) = 690. With
// the row count it gives the strip's height.
int PassoLinha(int n)
{
    return CtrlSeq::kEspaco + n * (CtrlSeq::kAltura + CtrlSeq::kEspaco);
}

} // namespace

CtrlSeq::CtrlSeq(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("CtrlSeq"));
    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->installEventFilter(this);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->hide();
    // The scroll bar's value is in twips and is how far the strip is shifted left; the vertical
    // position is kept.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) { Frame1->move(-PixelsDeTwips(v), Frame1->y()); });
    // Builds the reject summary labels once, hidden. Unlike the sequence boxes they outlive a
    // redraw: Limpa hides them and Redesenha moves and shows them again.
    auto rotulo = [this](const QString& nome, const QString& texto) {
        auto* l = new QLabel(texto, Frame1);
        l->setObjectName(nome);
        l->setProperty("Tag", QStringLiteral("R"));
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        QFont f(QStringLiteral("Tahoma"));
        f.setPointSize(8);
        f.setBold(true);
        l->setFont(f);
        l->setFixedSize(PixelsDeTwips(kLargura), PixelsDeTwips(kAltura));
        // A press on a label is caught by eventFilter, so the label acts as part of the clickable
        // strip.
        l->installEventFilter(this);
        l->hide();
        return l;
    };
    LblCQtd = rotulo(QStringLiteral("LblCQtd"), QStringLiteral("Qtd"));
    LblQtd = rotulo(QStringLiteral("LblQtd"), QString());
    LblCRefugo = rotulo(QStringLiteral("LblCRefugo"), QStringLiteral("Refugo"));
    LblQtdRefugo = rotulo(QStringLiteral("LblQtdRefugo"), QString());
    LblPerRefugo = rotulo(QStringLiteral("LblPerRefugo"), QString());
    m_toolTip = new clsToolTip(this);
    m_toolTip->Create(this);
}

CtrlSeq::~CtrlSeq() = default;

QSize CtrlSeq::sizeHint() const
{
    return {PixelsDeTwips(6 * (kLargura + kEspaco)), PixelsDeTwips(PassoLinha(5)) + 18};
}

QString CtrlSeq::ProgramasTratamento()
{
    // Redesenha leaves a comma after each number, so "12,15," is trimmed here to "12,15". The
    // trimmed text is stored back, and a second call finds nothing more to cut.
    if (m_tratamento.endsWith(QLatin1Char(',')))
        m_tratamento.chop(1);
    return m_tratamento;
}

// There is no test for an unchanged value: setting the same position again rereads it from the
// database.
void CtrlSeq::setPosicao(qint32 posicao)
{
    m_posicao = posicao;
    Redesenha();
}

// Labels and bars share one numbering in order of creation. With quantities shown, the first
// sequence gives Lbl_1, Lbl_2 and Pic_3, and the second starts at Lbl_4; without them it is Lbl_1
// and Pic_2. Asking for a number that belongs to a bar yields nullptr through the cast.
QLabel* CtrlSeq::Lbl(int n) const
{
    if (n < 1 || n > m_elementos.size())
        return nullptr;
    return qobject_cast<QLabel*>(m_elementos.at(n - 1).data());
}

BarraCtrlSeq* CtrlSeq::Pic(int n) const
{
    if (n < 1 || n > m_elementos.size())
        return nullptr;
    return qobject_cast<BarraCtrlSeq*>(m_elementos.at(n - 1).data());
}

// Returns the control to an empty strip before each redraw. Pointers obtained earlier from Lbl,
// Pic, BarraQuantidade or BarraTempo are dangling afterwards, because the boxes are deleted at
// once.
void CtrlSeq::Limpa()
{
    m_tratamento.clear();
    HScroll1->setValue(0);
    // Needed besides setValue, which emits valueChanged only when the value really changes.
    Frame1->move(0, 0);
    for (const QPointer<QWidget>& w : std::as_const(m_elementos))
        if (w) {
            // The tool must leave the tooltip while the widget still exists, hence before the
            // delete.
            m_toolTip->RemoveTool(w);
            delete w.data();
        }
    m_elementos.clear();
    for (BarraCtrlSeq** b : {&m_barraQtd, &m_barraTempo})
        if (*b) {
            m_toolTip->RemoveTool(*b);
            delete *b;
            *b = nullptr;
        }
    for (QLabel* l : {LblCQtd, LblQtd, LblCRefugo, LblQtdRefugo, LblPerRefugo})
        l->hide();
    // The factories only ever raise these extents, so without the reset a short routing would keep
    // the size of a longer one shown before.
    m_linhasFaixa = 0;
    m_larguraFaixa = 0;
}

QLabel* CtrlSeq::NovoRotulo(int coluna, int linha, const QString& texto, const QColor& cor)
{
    auto* l = new QLabel(texto, Frame1);
    // Appended before naming, so the list size is already the box's number counted from 1.
    m_elementos << l;
    l->setObjectName(QStringLiteral("Lbl_%1").arg(m_elementos.size()));
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
    l->setGeometry(PixelsDeTwips(PassoTwips(coluna)), PixelsDeTwips(PassoLinha(linha)), PixelsDeTwips(kLargura),
                   PixelsDeTwips(kAltura));
    l->installEventFilter(this);
    l->show();
    m_linhasFaixa = qMax(m_linhasFaixa, linha + 1);
    // The right edge includes the gap after the box: column 0 needs 60 + 1335 + 60 = 1455 twips.
    m_larguraFaixa = qMax(m_larguraFaixa, PassoTwips(coluna + 1));
    return l;
}

// With Frame1 as parent the bar becomes a numbered strip box at the given cell. With another
// parent the column and row are ignored, the caller keeps the pointer, and resizeEvent gives the
// bar its place.
BarraCtrlSeq* CtrlSeq::NovaBarra(QWidget* pai, int coluna, int linha)
{
    auto* b = new BarraCtrlSeq(pai);
    connect(b, &BarraCtrlSeq::Clicado, this, &CtrlSeq::CliqueAdiado);
    if (pai == Frame1) {
        m_elementos << b;
        b->setObjectName(QStringLiteral("Pic_%1").arg(m_elementos.size()));
        b->setGeometry(PixelsDeTwips(PassoTwips(coluna)), PixelsDeTwips(PassoLinha(linha)), PixelsDeTwips(kLargura),
                       PixelsDeTwips(kAltura));
        m_linhasFaixa = qMax(m_linhasFaixa, linha + 1);
        m_larguraFaixa = qMax(m_larguraFaixa, PassoTwips(coluna + 1));
    }
    b->show();
    return b;
}

void CtrlSeq::Redesenha()
{
    bool trabalho = false;
    // Limpa comes last in this block: if reading the parameter fails, the previous drawing stays
    // on screen untouched.
    try {
        trabalho = RuntimeVB::CBool(
            LeParametroTez(m_ctx, QStringLiteral("RelProdSeqToolTipTrabalho"), QStringLiteral("0")));
        m_toolTip->MaxTipWidth(240);
        m_toolTip->DelayTime(2, 20000);
        Limpa();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString(), m_ctx.DBPrincipal);
        return;
    }
    // Position 0 means none: the strip stays empty and the database is not read.
    if (m_posicao == 0) {
        AjustaRolagem();
        return;
    }
    Ampulheta ampulheta;
    try {
        using namespace DadosCtrlSeq;
        const DadosCtrlSeq::Posicao dados = Le(*m_ctx.DBPrincipal, m_posicao);
        bool quantidades = m_ctx.ApontaQuantidade;
        // When this setting is on, the first sequence decides for the whole position; a position
        // without sequences keeps the general setting.
        if (m_ctx.OSQtdApontada && !dados.Sequencias.isEmpty())
            quantidades = dados.Sequencias.first().UsaQtdApon;
        // Bars move up to row 1 when the quantity row is left out, so no blank row remains.
        const int linhaBarra = quantidades ? 2 : 1;
        int maiorEstado = 0;
        int coluna = 0;
        for (const Sequencia& s : dados.Sequencias) {
            const int estado = Estado(s.Apont2, dados.Faturada);
            // The highest state among the sequences later picks the colours of the overall bars.
            maiorEstado = qMax(maiorEstado, estado);
            const QString linhaEstado = NomeEstado(estado) + QStringLiteral(" - ") + s.DescricaoPosto
                + QStringLiteral(" - Programa: ") + QString::number(s.Auto);
            QLabel* legenda = NovoRotulo(coluna, 0, s.Posto + QStringLiteral(": ") + s.Apont2, CorLegenda(estado));
            m_toolTip->AddTool(legenda, linhaEstado);
            if (s.TipoGrupo == 3)
                m_tratamento += QString::number(s.Auto) + QLatin1Char(',');
            if (quantidades)
                NovoRotulo(coluna, 1, TextoQuantidade(s, m_modo, m_ctx.UsaRefugo), QColor(Qt::black));

            const double e = s.TempoExecutado;
            // Without a planned time the executed time stands in for it: 30 executed and 0 planned
            // gives 100%, and 0 for both gives 0%.
            const double p = s.TempoProgramado == 0 ? e : s.TempoProgramado;
            const double percentual = p == 0 ? 0 : e * 100 / p;
            // Both lengths are scaled to the longer time. Planned 60 and executed 90 give 0.67 and
            // 1 with 150%; when both are zero the bar gets 1 and 0, avoiding a division by zero.
            const double maior = qMax(p, e);
            // The state is used directly as an index into a table of four entries, so Estado must
            // return 0 to 3.
            const CoresEstado& cores = m_flat ? kCoresPlanas : kCoresSequencia[estado];
            BarraCtrlSeq* barra = NovaBarra(Frame1, coluna, linhaBarra);
            barra->Define(maior == 0 ? 1 : p / maior, maior == 0 ? 0 : e / maior, cores.fundo, cores.preenchimento,
                          m_flat,
                          m_modo == 2 ? QString(DuasCasas(percentual) + QLatin1Char('%'))
                                      : QString(Duracao(e) + QLatin1Char('/') + Duracao(p)));
            QString dica = linhaEstado;
            if (trabalho && !s.Trabalho.isEmpty())
                dica += QStringLiteral("\nTrabalho: ") + s.Trabalho;
            dica += QStringLiteral("\nExecutado: ") + Duracao(e) + QStringLiteral(" - Programado: ") + Duracao(p)
                + QStringLiteral(" - ") + DuasCasas(percentual) + QStringLiteral("% do tempo previsto");
            if (!s.Execucoes.isEmpty())
                dica += QLatin1Char('\n');
            // One tooltip line per execution, holding just the parts that have a value; the
            // minutes need both a start and an end, so 90 seconds reads as 1.5.
            for (const Execucao& x : s.Execucoes) {
                QStringList partes;
                if (!x.Funcionario.isEmpty())
                    partes << QStringLiteral("Funcionario: ") + x.Funcionario;
                if (!x.Posto.isEmpty())
                    partes << QStringLiteral("Posto: ") + x.Posto + QStringLiteral(" - ") + x.DescricaoPosto;
                if (x.Inicio.isValid())
                    partes << QStringLiteral("Inicio: ") + x.Inicio.toString(QStringLiteral("dd/MM/yy hh:mm"));
                if (x.Fim.isValid())
                    partes << QStringLiteral("Fim: ") + x.Fim.toString(QStringLiteral("dd/MM/yy hh:mm"));
                if (x.Inicio.isValid() && x.Fim.isValid())
                    partes << QStringLiteral("Tempo(min): ")
                            + RuntimeVB::Format(x.Inicio.secsTo(x.Fim) / 60.0, QStringLiteral("0.00"));
                if (!x.Quant.isNull())
                    partes << QStringLiteral("Quant: ") + RuntimeVB::CStr(x.Quant);
                dica += QLatin1Char('\n') + partes.join(QStringLiteral(" - "));
            }
            m_toolTip->AddTool(barra, dica);
            ++coluna;
        }

        if (m_ctx.UsaRefugo) {
            // A null text keeps the label's present one, which is how the two captions retain what
            // the constructor gave them. The extents are raised here because these labels do not
            // pass through NovoRotulo.
            auto coloca = [&](QLabel* l, int c, int linha, const QString& texto) {
                if (!texto.isNull())
                    l->setText(texto);
                l->move(PixelsDeTwips(PassoTwips(c)), PixelsDeTwips(PassoLinha(linha)));
                l->show();
                m_linhasFaixa = qMax(m_linhasFaixa, linha + 1);
                m_larguraFaixa = qMax(m_larguraFaixa, PassoTwips(c + 1));
            };
            coloca(LblCQtd, coluna, 0, QString());
            coloca(LblQtd, coluna, 1, RuntimeVB::CStr(QVariant(dados.QuantPosicao)));
            coloca(LblCRefugo, coluna + 1, 0, QString());
            coloca(LblQtdRefugo, coluna + 1, 1, RuntimeVB::CStr(QVariant(dados.RefugoTotal)));
            // 5 rejected out of 100 gives 5; a position quantity of 0 or less gives 0 instead of
            // dividing.
            const double parte = dados.QuantPosicao > 0 ? dados.RefugoTotal * 100 / dados.QuantPosicao : 0;
            coloca(LblPerRefugo, coluna + 1, 2, RuntimeVB::Format(parte, QStringLiteral("0.00")) + QLatin1Char('%'));
        }
        // Must follow the last box and precede the overall bars: it sets Frame1's height, and the
        // bars are placed right below that.
        AjustaRolagem();

        // the position's progress, across the whole width below the strip
        const CoresEstado& cores = m_flat ? kCoresPlanas
            : maiorEstado == 2            ? kCoresPosicaoExecutada
                                          : kCoresSequencia[maiorEstado];
        // Percentages come in as 0 to 100 style values and are divided for the bar: 40 fills 0.4
        // of it.
        auto geral = [&](double v, const QString& rotulo) {
            BarraCtrlSeq* b = NovaBarra(this, 0, 0);
            b->Define(1, v / 100, cores.fundo, cores.preenchimento, m_flat, rotulo + DuasCasas(v) + QLatin1Char('%'));
            return b;
        };
        if (quantidades) {
            m_barraQtd = geral(dados.PercentualQtd, QStringLiteral("Quantidade: "));
            m_barraQtd->setObjectName(QStringLiteral("PicQuantidade"));
        }
        m_barraTempo = geral(dados.PercentualTempo, QStringLiteral("Tempo: "));
        m_barraTempo->setObjectName(QStringLiteral("PicTempo"));
        // The null event asks for the layout alone, to place the bars just created; scrolling was
        // already settled above.
        resizeEvent(nullptr);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString(), m_ctx.DBPrincipal);
    }
}

// Sizes the strip to its contents, but never narrower than the control. Six columns take 60 + 6 *
// 1395 = 8430 twips; in a control 6000 twips wide the range is 0 to 2430, so the last box ends at
// the right edge.
void CtrlSeq::AjustaRolagem()
{
    const int larguraTwips = width() * kTwipsPorPixel;
    Frame1->resize(qMax(width(), PixelsDeTwips(m_larguraFaixa)), PixelsDeTwips(PassoLinha(m_linhasFaixa)));
    if (m_larguraFaixa > larguraTwips) {
        HScroll1->setRange(0, m_larguraFaixa - larguraTwips);
        HScroll1->setSingleStep(kLargura);
        HScroll1->setPageStep(kLargura);
        HScroll1->show();
    } else {
        HScroll1->hide();
    }
}

// Serves both Qt, with an event, and Redesenha, with nullptr; only a real resize calls the base
// class and recomputes the scrolling.
void CtrlSeq::resizeEvent(QResizeEvent* evento)
{
    if (evento)
        QWidget::resizeEvent(evento);
    const int alturaBarra = HScroll1->sizeHint().height();
    HScroll1->setGeometry(0, height() - alturaBarra, width(), alturaBarra);
    Frame1->resize(qMax(width(), PixelsDeTwips(m_larguraFaixa)), Frame1->height());
    int y = Frame1->height();
    // The bars are stacked in this order below the strip; without a quantity bar the time bar
    // takes the first place.
    for (BarraCtrlSeq* b : {m_barraQtd, m_barraTempo})
        if (b) {
            b->setGeometry(PixelsDeTwips(kEspaco), y, width() - 2 * PixelsDeTwips(kEspaco), PixelsDeTwips(kAltura));
            y += PixelsDeTwips(kAltura + kEspaco);
        }
    if (evento)
        AjustaRolagem();
}

// Modes run 0, 1, 2 and back to 0.
void CtrlSeq::Clique()
{
    m_modo = (m_modo + 1) % 3;
    Redesenha();
}

void CtrlSeq::CliqueAdiado()
{
    // the clicked box goes in the redraw: not while its own event runs
    QMetaObject::invokeMethod(this, &CtrlSeq::Clique, Qt::QueuedConnection);
}

void CtrlSeq::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        CliqueAdiado();
    QWidget::mousePressEvent(evento);
}

bool CtrlSeq::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton
        && (objeto == Frame1 || qobject_cast<QLabel*>(objeto))) {
        CliqueAdiado();
        // The press is consumed; passed on, it could reach mousePressEvent as well and advance the
        // mode twice.
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}
