#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

class DBFunc;

// The machine-status board's rows: one per active workstation of a known machine group, with
// the number of running executions, the number of due open sequences and the details of the
// oldest running execution, or else of the next operation in line. One query per refresh,
// which walks the orders in production once for all workstations.
namespace QuadroFabrica {

struct Linha {
    QString CdPosto, Posto, CdGrupo, Grupo;
    int QtdApo = 0, QtdPro = 0;
    // Null when the workstation shows no operation.
    QVariant NrServ, Programa, Sequencia, QtdRestante;
    QString Posicao, Desenho, Funcionario;
    QDateTime Inicio; // cut to the minute; invalid when null
};

struct Quadro {
    QDateTime Agora; // the server's present moment, read once with the rows
    QVector<Linha> Linhas;
};

// The query, with the lookups' conditions (each " AND <condition> " or empty) appended to the
// workstation filter.
QString Sql(const QString& filtros);
// Runs it; a failure is raised (ErroSistema).
Quadro Le(DBFunc& db, const QString& filtros);

} // namespace QuadroFabrica
