#pragma once
#include "core/dados/Recordset.h"

#include <QAbstractTableModel>

// A read-only table model over a recordset's rows, for grids that only show a query's result.
class ModeloRecordset : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloRecordset(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void DefineRecordset(RecordsetPtr rs);
    RecordsetPtr Dados() const { return m_rs; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    RecordsetPtr m_rs;
};
