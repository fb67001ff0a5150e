#include "formkit/sistema/FrmConvHora.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/RuntimeVB.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/ModuloForm.h"
#include "formkit/sistema/ServicoTempoUnitario.h"

#include <QClipboard>
#include <QEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

FrmConvHora::FrmConvHora(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmConvHora"));
    setWindowTitle(QStringLiteral("Coverte em minutos decimais"));
    auto* formulario = new QFormLayout;
    const char* rotulos[] = {"Dias:", "Horas:", "Minutos:", "Segundos:", "Minutos decimais:"};
    for (int i = 0; i < 5; ++i) {
        Text[i] = new QLineEdit(this);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        Text[i]->installEventFilter(this);
        formulario->addRow(QString::fromUtf8(rotulos[i]), Text[i]);
        if (i < 4)
            connect(Text[i], &QLineEdit::textChanged, this, &FrmConvHora::Recalcula);
    }
    Text[4]->setReadOnly(true);
    Text[4]->setAlignment(Qt::AlignRight);

    m_confirma = new QPushButton(QStringLiteral("Copiar"), this);
    m_confirma->setObjectName(QStringLiteral("CmdDefinir"));
    connect(m_confirma, &QPushButton::clicked, this, &FrmConvHora::Confirma);
    auto* tab = new QPushButton(QStringLiteral("TAB"), this);
    tab->setObjectName(QStringLiteral("CmdTab"));
    tab->setDefault(true);
    connect(tab, &QPushButton::clicked, this, [] { EnviaTecla(Qt::Key_Tab); });

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(tab);
    botoes->addWidget(m_confirma);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(formulario);
    raiz->addLayout(botoes);
    Recalcula();
}

void FrmConvHora::showEvent(QShowEvent* ev)
{
    m_confirma->setText(Sender == 1 ? QStringLiteral("Definir Tempo") : QStringLiteral("Copiar"));
    QDialog::showEvent(ev);
}

bool FrmConvHora::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::FocusIn)
        if (auto* caixa = qobject_cast<QLineEdit*>(obj))
            QMetaObject::invokeMethod(caixa, &QLineEdit::selectAll, Qt::QueuedConnection);
    return QDialog::eventFilter(obj, ev);
}

float FrmConvHora::Calcula(const QVariant& dias, const QVariant& horas, const QVariant& minutos,
                           const QVariant& segundos)
{
    // Single precision, as the old window computed it.
    const float d = static_cast<float>(RetornaNumero(dias));
    const float h = static_cast<float>(RetornaNumero(horas));
    const float m = static_cast<float>(RetornaNumero(minutos));
    const float s = static_cast<float>(RetornaNumero(segundos));
    return d * 24.0f * 60.0f + h * 60.0f + m + s / 60.0f;
}

void FrmConvHora::Recalcula()
{
    const float r = Calcula(Text[0]->text(), Text[1]->text(), Text[2]->text(), Text[3]->text());
    Text[4]->setText(RuntimeVB::Format(static_cast<double>(r), QStringLiteral("#,##0.000")));
}

QString FrmConvHora::MinutosDecimais() const
{
    return Text[4]->text();
}

void FrmConvHora::Confirma()
{
    if (Sender == 1) {
        // The positions form's side (ServicoTempoUnitario, the service-order subsystem's).
        auto* posicoes = m_ctx.ServicoOuAviso<ServicoTempoUnitario>();
        if (!posicoes)
            return;
        posicoes->DefineTempoUnitario(MinutosDecimais());
    } else if (QClipboard* c = QGuiApplication::clipboard()) {
        c->setText(MinutosDecimais());
    }
    accept();
}
