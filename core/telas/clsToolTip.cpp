#include "core/telas/clsToolTip.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QToolTip>
#include <QWidget>

clsToolTip::clsToolTip(QObject* parent) : QObject(parent)
{}

clsToolTip::~clsToolTip()
{
    for (auto it = m_textos.cbegin(); it != m_textos.cend(); ++it)
        it.key()->removeEventFilter(this);
}

bool clsToolTip::Create(QWidget* Form)
{
    if (!m_criado && Form) {
        m_form = Form;
        m_criado = true;
    }
    return m_criado;
}

bool clsToolTip::AddTool(QWidget* Controle, const QString& Texto)
{
    if (!Controle || !m_criado || m_textos.contains(Controle))
        return false;
    m_textos.insert(Controle, Texto);
    Controle->installEventFilter(this);
    connect(Controle, &QObject::destroyed, this, [this, Controle] { m_textos.remove(Controle); });
    return true;
}

bool clsToolTip::RemoveTool(QWidget* Controle)
{
    if (!Controle || !m_textos.contains(Controle))
        return false;
    m_textos.remove(Controle);
    Controle->removeEventFilter(this);
    disconnect(Controle, &QObject::destroyed, this, nullptr);
    return true;
}

void clsToolTip::MaxTipWidth(int Largura)
{
    m_larguraMaxima = Largura;
}

void clsToolTip::DelayTime(int Tipo, int Milissegundos)
{
    switch (Tipo & 3) {
    case 0: // automatic: the others follow from the initial delay, as the platform's tips did
        m_tempoInicial = Milissegundos;
        m_tempoVisivel = Milissegundos * 10;
        m_tempoReexibir = Milissegundos / 5;
        break;
    case 1: m_tempoReexibir = Milissegundos; break;
    case 2: m_tempoVisivel = Milissegundos; break;
    default: m_tempoInicial = Milissegundos; break;
    }
}

QString clsToolTip::TextoMostrado(QWidget* Controle) const
{
    const auto it = m_textos.constFind(Controle);
    if (it == m_textos.cend() || it->isEmpty())
        return {};
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    if (m_larguraMaxima <= 0)
        return QString(*it).replace(quebra, QStringLiteral(" ")); // no limit: one line
    // Lines at the text's own breaks, then at the last blank that keeps them within the width.
    const QFontMetrics medida(QToolTip::font());
    QStringList linhas;
    for (const QString& paragrafo : it->split(quebra)) {
        QString linha;
        for (const QString& palavra : paragrafo.split(QLatin1Char(' '))) {
            const QString tentativa = linha.isEmpty() ? palavra : linha + QLatin1Char(' ') + palavra;
            if (!linha.isEmpty() && medida.horizontalAdvance(tentativa) > m_larguraMaxima) {
                linhas << linha;
                linha = palavra;
            } else {
                linha = tentativa;
            }
        }
        linhas << linha;
    }
    return linhas.join(QLatin1Char('\n'));
}

bool clsToolTip::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* controle = qobject_cast<QWidget*>(objeto);
        if (controle && m_textos.contains(controle)) {
            const QString texto = TextoMostrado(controle);
            if (texto.isEmpty()) {
                QToolTip::hideText();
            } else {
                // Centred below the control.
                const QPoint ponto = controle->mapToGlobal(QPoint(controle->width() / 2, controle->height()));
                QToolTip::showText(ponto, texto, controle, QRect(), m_tempoVisivel);
            }
            return true;
        }
    }
    return QObject::eventFilter(objeto, evento);
}
