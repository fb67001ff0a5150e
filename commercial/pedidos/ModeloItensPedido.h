#pragma once
#include "core/dados/Recordset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <functional>
#include <vector>

// The order lines as the internal-order grid shows them: the columns of the line list, each with
// its caption, format, alignment and lock; a typed cell is handed to the form (Grava), which
// checks and writes it, and keeps its old value when the form refuses.
class ModeloItensPedido : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Coluna {
        QString campo;
        QString titulo;
        Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
        QString formato = {}; // a number's display format ("#,##0.00"), or "dd/mm/yyyy" for a date
        bool travada = false;
        bool oculta = false;
        int tamanho = 0; // maximum characters typed; 0 for none
    };

    explicit ModeloItensPedido(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void DefineColunas(std::vector<Coluna> colunas);
    const std::vector<Coluna>& Colunas() const { return m_colunas; }
    Coluna* ColunaDe(const QString& campo);
    int IndiceColuna(const QString& campo) const;
    void DefineRecordset(RecordsetPtr rs);
    RecordsetPtr Dados() const { return m_rs; }
    QVariant Valor(int linha, const QString& campo) const;
    void DefineValor(int linha, const QString& campo, const QVariant& valor);
    // A read-only grid refuses every edit.
    void DefineSomenteLeitura(bool v) { m_somenteLeitura = v; }

    // The form writes the cell: false keeps the stored value.
    std::function<bool(int linha, const QString& campo, const QVariant& valor)> Grava;
    // The text colour of a row.
    std::function<QColor(int linha)> CorLinha;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    std::vector<Coluna> m_colunas;
    std::vector<int> m_indices; // the recordset's field of each column (-1: missing)
    RecordsetPtr m_rs;
    bool m_somenteLeitura = false;
};
