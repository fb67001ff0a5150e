#include "masterdata/GradeMes.h"

#include "core/telas/ModuloForm.h"
#include "masterdata/CalendarioPosto.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kFormatoDia = QStringLiteral("dd/MM/yyyy");
}

GradeMes::GradeMes(const std::function<QWidget*(int i, QWidget* pai)>& criaCaixa, const QDate& hoje, QWidget* parent)
    : QWidget(parent)
{
    auto* corpo = new QHBoxLayout(this);
    corpo->setContentsMargins(0, 0, 0, 0);
    m_calendario = new QCalendarWidget(this);
    m_calendario->setObjectName(QStringLiteral("Calendar1"));
    m_calendario->setFirstDayOfWeek(Qt::Sunday);
    m_calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendario->setSelectedDate(hoje);
    m_calendario->setCurrentPage(hoje.year(), hoje.month());
    corpo->addWidget(m_calendario, 0, Qt::AlignTop);

    auto* grade = new QGridLayout;
    const char* const semana[7] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
    for (int c = 0; c < 7; ++c)
        grade->addWidget(new QLabel(QString::fromUtf8(semana[c]), this), 0, c, Qt::AlignCenter);
    for (int i = 0; i < 42; ++i) {
        auto* celula = new QVBoxLayout;
        m_numeros[i] = new QLabel(this);
        m_numeros[i]->setObjectName(QStringLiteral("LblDia_%1").arg(i));
        m_numeros[i]->setAlignment(Qt::AlignCenter);
        m_caixas[i] = criaCaixa(i, this);
        m_caixas[i]->installEventFilter(this);
        celula->addWidget(m_numeros[i]);
        celula->addWidget(m_caixas[i], 0, Qt::AlignHCenter);
        grade->addLayout(celula, 1 + i / 7, i % 7);
    }
    corpo->addLayout(grade);
}

int GradeMes::Ano() const
{
    return m_calendario->yearShown();
}

int GradeMes::Mes() const
{
    return m_calendario->monthShown();
}

QDate GradeMes::Dia(int i) const
{
    return QDate::fromString(m_caixas[i]->property("Tag").toString(), kFormatoDia);
}

void GradeMes::Esconde()
{
    for (int i = 0; i < 42; ++i) {
        m_caixas[i]->hide();
        m_caixas[i]->setProperty("Tag", QString());
        m_numeros[i]->clear();
    }
}

void GradeMes::MostraDias()
{
    Esconde();
    const QDate primeiro(Ano(), Mes(), 1);
    for (QDate d = primeiro; d.month() == primeiro.month(); d = d.addDays(1)) {
        const int i = CalendarioPosto::Caixa(d);
        m_numeros[i]->setText(QString::number(d.day()));
        m_caixas[i]->setProperty("Tag", d.toString(kFormatoDia));
        m_caixas[i]->show();
    }
}

bool GradeMes::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (auto* caixa = qobject_cast<QLineEdit*>(objeto))
            QTimer::singleShot(0, caixa, &QLineEdit::selectAll);
    } else if (evento->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 42; ++i)
            if (objeto == m_caixas[i] && Dia(i).isValid()) {
                Q_EMIT DuploClique(i);
                return true;
            }
    }
    return QWidget::eventFilter(objeto, evento);
}

void GradeMes::keyPressEvent(QKeyEvent* evento)
{
    // Enter a box did not take (a text box has handled it) moves on.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        EnviaTecla(Qt::Key_Tab);
        return;
    }
    QWidget::keyPressEvent(evento);
}
