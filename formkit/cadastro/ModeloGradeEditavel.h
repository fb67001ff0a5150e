#pragma once
#include "core/dados/Recordset.h"

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <vector>

class DBFunc;

// A grid typed into: some columns of an updatable recordset, each edited cell written at once
// through the recordset's writer, and, when asked, a blank last line where a new row is typed.
// A write the server refuses goes to the central error report and the row keeps its stored value.
class ModeloGradeEditavel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Coluna {
        QString campo;
        QString titulo;
        QString formato = {}; // display format of a number ("#,##0.00"); empty for the plain form
        bool numero = false;
    };
    ModeloGradeEditavel(std::vector<Coluna> colunas, bool linhaNova, QObject* parent = nullptr);

    void DefineRecordset(RecordsetPtr rs, DBFunc* db);
    RecordsetPtr Dados() const { return m_rs; }
    // Rows stored (the blank line aside).
    int LinhasGravadas() const;
    // A stored row's value; Null for the blank line or an unknown row.
    QVariant Valor(int linha, const QString& campo) const;

    // Before a row is written: the form fills what the row needs (its link to the record shown).
    // False refuses the write (the form has said why).
    std::function<bool(Recordset& rs)> AntesDeGravar;
    // A refused cell: the text that says why.
    std::function<void(const QString& texto)> Aviso;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    std::vector<Coluna> m_colunas;
    bool m_linhaNova = false;
    RecordsetPtr m_rs;
    DBFunc* m_db = nullptr;
};
