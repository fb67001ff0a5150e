#pragma once
#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

class DBFunc;

// The daily follow-up of workstation load: for each workstation without machine load and each
// day of a period, the hours available, the hours of open operations planned on it and how many
// of those are planned after their order's delivery. Two aggregate queries over the period.
namespace CargaDiaria {

struct Celula {
    double Disponivel = 0; // hours
    double Previsto = 0;   // hours
    int Atrasadas = 0;
    double Diferenca() const { return Disponivel - Previsto; }
};

struct Posto {
    QString Codigo, Descricao;
    double Horas = 0;
    QVector<Celula> Dias; // one per day from De to Ate
};

struct Matriz {
    QDate De, Ate;
    QVector<Posto> Postos;
    // Days from De to Ate (0 when De is after Ate).
    int NumeroDias() const { return De <= Ate ? int(De.daysTo(Ate)) + 1 : 0; }
};

// The workstations (Codigo, Descricao, Horas; cargamaquina = 0, the lookups' conditions, each
// " AND <condition> " or empty, by description) and their cells. Quantity booking (ApontQuant)
// counts what is still to make of each sequence. A failure is raised (ErroSistema).
Matriz Calcula(DBFunc& db, const QDate& De, const QDate& Ate, const QString& Filtros, bool ApontQuant);

// The list of one cell's open operations, as SQL text for the pick list, with the workstation and
// the day written as literals of the data-access object.
QString SqlLista(const DBFunc& db, const QString& Posto, const QDate& Dia, bool ApontQuant);

} // namespace CargaDiaria
