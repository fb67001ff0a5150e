#pragma once
#include "core/dados/Recordset.h"
#include "core/servicos/ModeloRecordset.h"
#include "formkit/cadastro/Linhas.h"

#include <QColor>
#include <QHash>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

// The rows of a lines block: the query's recordset under the block's column table (by alias),
// its formats, who may type into a cell (the column and the row's rule), the colours by rule and
// the footer's sums; check-box cells and patterns of the regional formatting. Rows reach the grid a page at a time as it scrolls; every row read counts in
// the totals. A committed cell goes to the block (Grava), which checks and writes it.
class ModeloBlocoLinhas : public ModeloRecordset {
    Q_OBJECT
public:
    ModeloBlocoLinhas(const cadastro::Linhas& def, QObject* parent = nullptr);
    // A model that keeps its own column table (one built from another kind of definition).
    ModeloBlocoLinhas(std::unique_ptr<cadastro::Linhas> def, QObject* parent = nullptr);

    const cadastro::Linhas& Definicao() const { return m_def; }
    // The column's index by alias (without regard to case), -1 when missing.
    int Indice(const QString& alias) const;
    static int IndiceEm(const cadastro::Linhas& def, const QString& alias);

    // The rows read; reset() when their number changed, otherwise the cells are refreshed in place
    // (a committed cell may reload the grid under its own editor).
    void DefineRecordset(RecordsetPtr rs) override;
    int CampoDaColuna(int coluna) const override;
    // Rows read (the grid may show fewer until it scrolls).
    int LinhasLidas() const;
    QVariant Valor(int linha, const QString& alias) const;
    double Numero(int linha, const QString& alias) const;
    ValorDecimal Decimal(int linha, const QString& alias) const;
    // The row whose key is chave, -1 when none.
    int LinhaDaChave(const QVariant& chave) const;
    QVariant Chave(int linha) const;
    // Changes a read value in memory (a cell staged for the master's save).
    void DefineValor(int linha, const QString& alias, const QVariant& valor);
    // Rows kept in memory only (a list the scripts fill): the column table replaced (each row keeps
    // the values of the aliases it still has), a row put in at a place (its values in the columns'
    // order) or taken out. The views keep their selection and current row.
    void DefineColunas(std::vector<cadastro::ColunaLinhas> colunas);
    void InsereLinha(int linha, QVector<QVariant> valores);
    void RemoveLinha(int linha);
    void LimpaLinhas();
    bool Editavel(int linha, int coluna) const;

    // The footer: the text of each total's column (caption, line break, value).
    std::map<QString, QString> Totais() const;

    int Casas = 2;     // money decimals (CasasDecimaisOrc)
    QColor CorFundo;   // a locked cell's background (the form's)
    bool Colorir = true; // off while a row is being typed into
    bool SomenteLeitura = false;
    // A blank last line, past the rows read, where a new row is typed (its cells reach Grava).
    bool LinhaEmBranco = false;
    // Values of the form the rules read (a status, a flag).
    QVariantMap Estado;
    std::function<bool(int linha, int coluna, const QString& texto)> Grava;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // The rows read, in memory, by a column's values (a header click).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    // The rows kept and their columns found again, without signalling the views (the caller does);
    // mostraDeNovo shows the first page of them again.
    void TrocaRecordset(RecordsetPtr rs, bool mostraDeNovo);

private:
    QVariant Bruto(int linha, int coluna) const;
    void Indexa();
    // The rows now held, in place of the ones read (a list the scripts fill).
    void TrocaLinhas(QVector<QVector<QVariant>> linhas);
    QVariant Cor(int linha, int coluna, bool fundo) const;

    // Its own copy: the grid may still ask for headings while the form that declared it is being
    // destroyed. Only a list the scripts fill changes its columns.
    cadastro::Linhas m_def;
    Recordset* m_rs = nullptr; // the rows kept by the base (read per cell without a copy of its pointer)
    std::vector<int> m_indices; // recordset field of each column
    QHash<QString, int> m_porAlias;
    mutable QHash<qint64, ValorDecimal> m_decimais; // cells read as decimals, by row and column
    int m_chave = -1;
    int m_mostradas = 0;
    std::unique_ptr<cadastro::Linhas> m_propria; // the column table, when the model keeps its own
};
