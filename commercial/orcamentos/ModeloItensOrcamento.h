#pragma once
#include "core/dados/Recordset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <functional>
#include <vector>

// The lines of one quote as the items grid shows them: the grid query's columns, which of them
// may be typed into (some only on lines typed by hand), their formats, the colours of a line and
// the footer totals. A committed cell goes to the form, which checks it and writes it.
class ModeloItensOrcamento : public QAbstractTableModel {
    Q_OBJECT
public:
    // Who may type into a column.
    enum class Edicao { Oculta, Sim, SoManual, Nao };
    struct Coluna {
        QString nome;  // the grid column (the query's alias)
        QString campo; // the CadOrcTezItem column a typed value goes to; empty when none
        Edicao edicao;
        bool numero;
        bool moeda; // drawn at the quote decimals with digit grouping
    };
    // The grid's columns, in the query's order.
    static const std::vector<Coluna>& Colunas();
    // The grid query; @@filtro stands for the quote key.
    static QString Consulta();
    // The column's index by name (without regard to case), -1 when missing.
    static int IndiceColuna(const QString& nome);

    explicit ModeloItensOrcamento(QObject* parent = nullptr);

    // The rows read; reset() when the number of rows changed, otherwise the cells are refreshed in
    // place (so a committed cell can reload the grid under its own editor).
    void DefineRecordset(RecordsetPtr rs);
    RecordsetPtr Dados() const { return m_rs; }
    QVariant Valor(int linha, const QString& coluna) const;
    // Whether a cell of the row may be typed into (the column's rule and the line's origin).
    bool Editavel(int linha, int coluna) const;
    bool LinhaManual(int linha) const;

    // The quote decimals and the form's background colour (locked cells), set by the form.
    int Casas = 2;
    QColor CorFundo;
    // Turned off while a row is being typed into.
    bool Colorir = true;
    // A committed cell: the text typed; false refuses it.
    std::function<bool(int linha, const QString& coluna, const QString& texto)> GravaCelula;

    // The footer sums over every line; Frete takes the approved quantity when the quote is
    // approved, else the open one.
    struct Totais {
        QString Total, EmAberto, Aprovado, Perdido, Cancelado, Frete, PrecoNet, Lucro, Custo, Bruto, Margem;
    };
    Totais CalculaTotais(bool aprovado) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    QVariant Bruto(int linha, int coluna) const;
    double Numero(int linha, const char* coluna) const;

    RecordsetPtr m_rs;
    std::vector<int> m_indices; // recordset field of each grid column
};
