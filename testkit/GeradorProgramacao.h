#pragma once
#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

// A seeded production of service orders for the scheduling's tests and benchmark: workstations
// of every machine-group kind (an outside one, an expedition one, some that do not count their
// load, some without calendar rows), a calendar of the period with weekends, holidays and half
// days, orders in programming, production and on hold with position trees of one to four levels
// and routings drawn from a few templates with variations, some concluded steps, booked
// executions, delivery dates around today and minimum starts half stored, half null, plus
// background orders that only make load. The same seed gives the same rows. Times are quarter
// minutes and quantities whole pieces, so sums of load are exact in any order.
class GeradorProgramacao {
public:
    struct Opcoes {
        quint32 semente = 1;
        QDate hoje = QDate(2026, 3, 2);
        int postos = 12;
        int ordens = 40;
        int ordensFundo = 10; // orders that only make load (not in the list)
        int diasCalendario = 240;
        bool ordemLarga = false; // one order of ~200 positions at one depth
    };
    // Runs one statement with bound values; a failure must stop the caller.
    using Executor = std::function<void(const QString& sql, const QVariantList& valores)>;

    struct Resultado {
        // The orders in programming or production, as the batch screen takes them (production
        // first, then by delivery date and number), with their delivery dates.
        std::vector<std::pair<qint32, QDate>> lote;
        // Every generated order, the ones on hold included.
        std::vector<qint32> todas;
        int sequencias = 0;
        int sequenciasAbertas = 0;
    };
    static Resultado Gera(const Opcoes& opcoes, const Executor& sql);
};
