#include "masterdata/GradeMes.h"

#include "masterdata/CalendarioPosto.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

GradeMes::GradeMes(const std::function<QWidget*(int i, QWidget* pai)>& criaCaixa, QWidget* parent) : QWidget(parent)
{
    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(0, 0, 0, 0);
    const char* const semana[7] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
    for (int c = 0; c < 7; ++c)
        grade->addWidget(new QLabel(QString::fromUtf8(semana[c]), this), 0, c, Qt::AlignCenter);
    for (int i = 0; i < 42; ++i) {
        auto* celula = new QVBoxLayout;
        m_numeros[i] = new QLabel(this);
        m_numeros[i]->setObjectName(QStringLiteral("LblDia_%1").arg(i));
        m_numeros[i]->setAlignment(Qt::AlignCenter);
        m_caixas[i] = criaCaixa(i, this);
        celula->addWidget(m_numeros[i]);
        celula->addWidget(m_caixas[i], 0, Qt::AlignHCenter);
        grade->addLayout(celula, 1 + i / 7, i % 7);
    }
}

void GradeMes::MostraNumeros(int ano, int mes)
{
    LimpaNumeros();
    const QDate primeiro(ano, mes, 1);
    for (int dia = 1; dia <= primeiro.daysInMonth(); ++dia)
        m_numeros[CalendarioPosto::PrimeiraCaixa(ano, mes) + dia - 1]->setText(QString::number(dia));
}

void GradeMes::LimpaNumeros()
{
    for (QLabel* n : m_numeros)
        n->clear();
}
