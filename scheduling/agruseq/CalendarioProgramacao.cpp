#include "scheduling/agruseq/CalendarioProgramacao.h"

#include <algorithm>
#include <cmath>

CalendarioProgramacao::Instante CalendarioProgramacao::ParaInstante(const QDateTime& momento)
{
    return momento.date().toJulianDay() * kDia + momento.time().msecsSinceStartOfDay();
}

QDateTime CalendarioProgramacao::ParaDataHora(Instante instante)
{
    const qint64 dia = NumeroDia(instante);
    return QDateTime(QDate::fromJulianDay(dia), QTime::fromMSecsSinceStartOfDay(int(instante - dia * kDia)));
}

qint64 CalendarioProgramacao::NumeroDia(Instante instante)
{
    return instante >= 0 ? instante / kDia : -((-instante + kDia - 1) / kDia);
}

QDate CalendarioProgramacao::Dia(Instante instante)
{
    return QDate::fromJulianDay(NumeroDia(instante));
}

void CalendarioProgramacao::DefineDia(const QString& posto, const QDate& dia, double horas)
{
    m_dias[posto.toLower()].insert(dia.toJulianDay(), horas);
}

void CalendarioProgramacao::SomaCarga(const QString& posto, const QDate& dia, double minutos)
{
    m_carga[posto.toLower()][dia.toJulianDay()] += minutos;
}

void CalendarioProgramacao::DefinePostosOS(std::vector<QString> postos)
{
    for (QString& p : postos)
        p = p.toLower();
    std::sort(postos.begin(), postos.end());
    postos.erase(std::unique(postos.begin(), postos.end()), postos.end());
    m_postosOS = std::move(postos);
}

double CalendarioProgramacao::RetornaHorasPosto(const QString& posto, const QDate& dia) const
{
    const QString chave = posto.toLower();
    const auto p = m_postos.constFind(chave);
    if (p == m_postos.constEnd())
        return 0;
    const auto d = m_dias.constFind(chave);
    if (d != m_dias.constEnd()) {
        const auto h = d->constFind(dia.toJulianDay());
        if (h != d->constEnd())
            return h.value();
    }
    return p->Horas;
}

double CalendarioProgramacao::RetornaCargaPosto(const QString& posto, const QDate& dia) const
{
    const auto c = m_carga.constFind(posto.toLower());
    if (c == m_carga.constEnd())
        return 0;
    return c->value(dia.toJulianDay(), 0.0) / 60.0;
}

bool CalendarioProgramacao::VerificaPostoExterno(const QString& posto) const
{
    const auto p = m_postos.constFind(posto.toLower());
    return p != m_postos.constEnd() && p->Externo;
}

bool CalendarioProgramacao::CargaMaquina(const QString& posto) const
{
    const auto p = m_postos.constFind(posto.toLower());
    return p != m_postos.constEnd() && p->CargaMaquina;
}

bool CalendarioProgramacao::DiaUtil(Instante data, const QString& posto) const
{
    const QDate dia = Dia(data);
    if (!posto.isEmpty())
        return RetornaHorasPosto(posto, dia) != 0;
    // every workstation of the order must work that day; an order without any has no working day
    if (m_postosOS.empty())
        return false;
    for (const QString& p : m_postosOS)
        if (RetornaHorasPosto(p, dia) == 0)
            return false;
    return true;
}

CalendarioProgramacao::Instante CalendarioProgramacao::DiaUtilAnterior(Instante data, const QString& posto) const
{
    do
        data -= kDia;
    while (!DiaUtil(data, posto) && data > m_minimo);
    return data;
}

CalendarioProgramacao::Instante CalendarioProgramacao::VoltaDiasUteis(Instante data, double dias,
                                                                      const QString& posto) const
{
    if (dias == 0)
        dias = 1.0 / 1440.0;
    const double inteiro = std::floor(dias);
    for (qint64 i = 0; i < static_cast<qint64>(inteiro); ++i)
        data = DiaUtilAnterior(data, posto);
    // the fraction of a day, to the millisecond (one minute is exactly 60,000)
    data -= std::llround((dias - inteiro) * double(kDia));
    return DiaUtil(data, posto) ? data : DiaUtilAnterior(data, posto);
}

CalendarioProgramacao::Instante CalendarioProgramacao::VoltaDiasPorCarga(Instante data, double dias, bool externo,
                                                                         const QString& posto) const
{
    if (posto.isEmpty() || externo)
        return VoltaDiasUteis(data, dias, posto);
    if (CargaMaquina(posto)) {
        // the nearest working day, the same day allowed
        while (!DiaUtil(data, posto) && data > m_minimo)
            data -= kDia;
        return data;
    }
    // the first earlier day with free capacity
    data -= kDia;
    for (;;) {
        const QDate dia = Dia(data);
        if (RetornaHorasPosto(posto, dia) > RetornaCargaPosto(posto, dia) && DiaUtil(data, posto))
            return data;
        if (data <= m_minimo)
            return data;
        data -= kDia;
    }
}

CalendarioProgramacao::Instante CalendarioProgramacao::CalculaDataInicioMinimo(int dias, Instante dataOS,
                                                                               Instante entrega) const
{
    Instante data = dataOS;
    int contados = 0;
    while (contados < dias && data < entrega) {
        data += kDia;
        if (DiaUtil(data, QString()))
            ++contados;
    }
    return data;
}
