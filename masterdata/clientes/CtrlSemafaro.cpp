#include "masterdata/clientes/CtrlSemafaro.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "formkit/lookup/CtrlText.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>
#include <QResizeEvent>

namespace {

constexpr int kLado = 32;

// A lamp of the colour, lit from the upper left.
QPixmap Lampada(const QColor& cor)
{
    QPixmap p(kLado, kLado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QRadialGradient luz(QPointF(kLado * 0.38, kLado * 0.34), kLado * 0.55);
    luz.setColorAt(0, cor.lighter(170));
    luz.setColorAt(0.6, cor);
    luz.setColorAt(1, cor.darker(150));
    g.setBrush(luz);
    g.setPen(QPen(QColor(60, 60, 60), 1.5));
    g.drawEllipse(QRectF(2, 2, kLado - 4, kLado - 4));
    return p;
}

} // namespace

CtrlSemafaro::CtrlSemafaro(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("CtrlSemafaro"));
    const QColor cores[4] = {QColor(30, 170, 60), QColor(240, 200, 20), QColor(210, 30, 30), QColor(150, 150, 150)};
    for (int i = 0; i < 4; ++i) {
        m_pSinal[i] = new QLabel(this);
        m_pSinal[i]->setObjectName(QStringLiteral("pSinal_") + QString::number(i));
        m_pSinal[i]->setPixmap(Lampada(cores[i]));
        m_pSinal[i]->setFixedSize(kLado, kLado);
    }
    setBorderStyle(0);
    Refresh();
}

QString CtrlSemafaro::TextoSinal(qint32 sinal)
{
    switch (sinal) {
    case Normal: return QStringLiteral("Normal");
    case PrazoFixo: return QStringLiteral("Prazo Fixo");
    case Inadimplente: return QStringLiteral("Inadimplente");
    case Inativo: return QStringLiteral("Inativo");
    default: return QString();
    }
}

void CtrlSemafaro::Refresh()
{
    const QString texto = TextoSinal(m_sinal);
    for (int i = 0; i < 4; ++i) {
        m_pSinal[i]->setToolTip(texto);
        m_pSinal[i]->setVisible(i == m_sinal);
    }
}

void CtrlSemafaro::setSinal(qint32 valor)
{
    m_sinal = valor;
    Refresh();
    Q_EMIT PropertyChanged(QStringLiteral("Sinal"));
}

void CtrlSemafaro::setBorderStyle(int valor)
{
    m_borderStyle = valor;
    setFrameStyle(valor == 0 ? QFrame::NoFrame : QFrame::Box | QFrame::Plain);
    const int borda = frameWidth();
    for (QLabel* l : m_pSinal)
        l->move(borda, borda);
    // The control takes the size of its pictures.
    setFixedSize(kLado + 2 * borda, kLado + 2 * borda);
    Q_EMIT PropertyChanged(QStringLiteral("BorderStyle"));
}

void CtrlSemafaro::resizeEvent(QResizeEvent* evento)
{
    QFrame::resizeEvent(evento);
    const QSize lado(m_pSinal[0]->width() + 2 * frameWidth(), m_pSinal[0]->height() + 2 * frameWidth());
    if (evento->size() != lado)
        resize(lado);
}

void CtrlSemafaro::changeEvent(QEvent* evento)
{
    QFrame::changeEvent(evento);
    if (evento->type() == QEvent::EnabledChange)
        Q_EMIT PropertyChanged(QStringLiteral("Enabled"));
}

CtrlText* CtrlSemafaro::CtrlCliente() const
{
    return m_cliente;
}

void CtrlSemafaro::setCtrlCliente(CtrlText* lookup)
{
    if (m_ligacao)
        disconnect(m_ligacao);
    m_cliente = lookup;
    if (lookup)
        m_ligacao = connect(lookup, &CtrlText::Change, this, &CtrlSemafaro::CtrlCliente_Change);
    Q_EMIT PropertyChanged(QStringLiteral("CtrlCliente"));
}

void CtrlSemafaro::CtrlCliente_Change()
{
    // An emptied lookup leaves the last lamp lit.
    if (!m_cliente || m_cliente->Codigo().isEmpty())
        return;
    try {
        const QString codigo = m_cliente->Codigo();
        qint32 n = 0;
        if (RuntimeVB::IsNumeric(codigo))
            n = RuntimeVB::CLng(codigo);
        setSinal(SituacaoCliente(m_cliente->Contexto().BancoPrincipal(), n));
    } catch (...) {
        TrataErro(m_cliente->Contexto(), QStringLiteral("CtrlSemafaro.CtrlCliente_Change"));
    }
}

qint32 CtrlSemafaro::SituacaoCliente(DBFunc& db, qint32 codigo)
{
    const QVariant situacao = db.ConsultaValor(QStringLiteral("SELECT CodSitCli FROM CadCli WHERE CodiCli = ?"),
                                               {codigo}, false)
                                  .ValorOuLanca();
    if (RuntimeVB::IsNull(situacao) || !situacao.isValid() || RuntimeVB::CLng(situacao) == 0)
        return Normal;
    const RecordsetPtr rs = db.ConsultaRecordset(
                                  QStringLiteral("SELECT inativo, inadimplente, fixo FROM CadSitCli WHERE codigo = ?"),
                                  {situacao}, false)
                                .ValorOuLanca();
    if (!rs || rs->RecordCount() == 0)
        return Normal;
    rs->MoveFirst();
    const auto ligado = [&](const char* campo) {
        const QVariant v = rs->Value(QString::fromLatin1(campo));
        return !RuntimeVB::IsNull(v) && RuntimeVB::CBool(v);
    };
    if (ligado("inativo"))
        return Inativo;
    if (ligado("inadimplente"))
        return Inadimplente;
    if (ligado("fixo"))
        return PrazoFixo;
    return Normal;
}

void CtrlSemafaro::InitProperties()
{
    setSinal(Normal);
}

void CtrlSemafaro::ReadProperties(const QVariantMap& bag)
{
    QFrame::setEnabled(bag.value(QStringLiteral("Enabled"), true).toBool());
    setBorderStyle(bag.value(QStringLiteral("BorderStyle"), 0).toInt());
    m_sinal = bag.value(QStringLiteral("Sinal"), 0).toInt();
    CtrlText* lookup = nullptr;
    const QString nome = bag.value(QStringLiteral("CtrlCliente")).toString();
    if (!nome.isEmpty() && window())
        lookup = window()->findChild<CtrlText*>(nome);
    setCtrlCliente(lookup);
    Refresh();
}

void CtrlSemafaro::WriteProperties(QVariantMap& bag) const
{
    const auto grava = [&](const char* nome, const QVariant& valor, const QVariant& padrao) {
        if (valor != padrao)
            bag.insert(QString::fromLatin1(nome), valor);
        else
            bag.remove(QString::fromLatin1(nome));
    };
    grava("Enabled", isEnabled(), true);
    grava("BorderStyle", m_borderStyle, 0);
    grava("Sinal", m_sinal, 0);
    grava("CtrlCliente", m_cliente ? m_cliente->objectName() : QString(), QString());
}
