#pragma once
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QString>

// The data control of the grids: a read-only model that reads its record source through a
// connection it is given (ConectaControleDados gives it the data-access object's).
class ControleDados : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;

    QSqlDatabase Conexao;
    QString RecordSource;

    // Reads the record source again; an error of the statement is raised (ErroSistema).
    void Refresh();
};
