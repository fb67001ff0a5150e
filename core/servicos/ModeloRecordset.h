#pragma once
#include "core/dados/Recordset.h"

#include <QAbstractTableModel>
#include <QHash>

class DBFunc;

// A read-only table model over a recordset's rows, for grids that only show a query's result.
class ModeloRecordset : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloRecordset(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Virtual: a model that shows the rows its own way (the lines block's) takes them here too, so
    // a grid's sorting hands the sorted rows back to it.
    virtual void DefineRecordset(RecordsetPtr rs);
    RecordsetPtr Dados() const { return m_rs; }
    // The recordset field a column shows (the lines block's columns go by alias); -1 when none.
    virtual int CampoDaColuna(int coluna) const { return coluna; }

    // The headings by column name (case ignored), shown instead of the names; a column given none
    // keeps its name. They stay across DefineRecordset.
    void DefineTitulos(const QHash<QString, QString>& titulos);
    // The display names of a table's columns: the installation's own (tb_PropriedadeCampo) where it
    // has one, else the caption given with the column.
    static QHash<QString, QString> TitulosExibicao(DBFunc& db, const QString& tabela,
                                                   const QHash<QString, QString>& padroes);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    // The rows kept without resetting the views (the deriving model signals its own change).
    void GuardaRecordset(RecordsetPtr rs) { m_rs = std::move(rs); }

private:
    RecordsetPtr m_rs;
    QHash<QString, QString> m_titulos; // by the column name in small letters
};
