#pragma once
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <vector>

// The calendar tests and backward steps of the scheduling over data held in memory: the
// workstations, their calendar days and, in the time mode, the planned load of each workstation
// and day. A moment is counted in milliseconds, so steps of whole days and of one minute stay
// exact however long the chain. Workstation codes are compared without regard to case, as the
// database compares them.
class CalendarioProgramacao {
public:
    using Instante = qint64;
    static constexpr Instante kDia = 86400000;
    static constexpr Instante kMinuto = 60000;
    static Instante ParaInstante(const QDateTime& momento);
    static Instante ParaInstante(const QDate& dia) { return dia.toJulianDay() * kDia; }
    static QDateTime ParaDataHora(Instante instante);
    static QDate Dia(Instante instante);
    static qint64 NumeroDia(Instante instante);

    struct Posto {
        double Horas = 0;
        bool CargaMaquina = false;
        bool Externo = false;
    };
    void DefinePosto(const QString& codigo, const Posto& posto) { m_postos.insert(codigo.toLower(), posto); }
    // A calendar row: the day's hours (0 makes it no working day).
    void DefineDia(const QString& posto, const QDate& dia, double horas);
    // Adds minutes to the planned load of a workstation on a day (negative to take them away).
    void SomaCarga(const QString& posto, const QDate& dia, double minutos);
    // The workstations of every sequence of the run's order (an empty code for a sequence
    // without one), which a day must all have hours on when no workstation is named.
    void DefinePostosOS(std::vector<QString> postos);
    void DefineMinimo(Instante minimo) { m_minimo = minimo; }
    Instante Minimo() const { return m_minimo; }

    // The workstation's hours that day: the calendar's, else its usual hours; 0 for an unknown code.
    double RetornaHorasPosto(const QString& posto, const QDate& dia) const;
    // The planned load in hours of the workstation that day.
    double RetornaCargaPosto(const QString& posto, const QDate& dia) const;
    bool VerificaPostoExterno(const QString& posto) const;
    bool CargaMaquina(const QString& posto) const;

    bool DiaUtil(Instante data, const QString& posto) const;
    Instante DiaUtilAnterior(Instante data, const QString& posto) const;
    Instante VoltaDiasUteis(Instante data, double dias, const QString& posto) const;
    Instante VoltaDiasPorCarga(Instante data, double dias, bool externo, const QString& posto) const;
    Instante CalculaDataInicioMinimo(int dias, Instante dataOS, Instante entrega) const;

private:
    QHash<QString, Posto> m_postos;
    QHash<QString, QHash<qint64, double>> m_dias;
    QHash<QString, QHash<qint64, double>> m_carga; // minutes
    std::vector<QString> m_postosOS;
    Instante m_minimo = 0;
};
