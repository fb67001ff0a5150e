#pragma once
#include "core/dados/Recordset.h"
#include <QHash>

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariantList>
#include <functional>

class DBFunc;

// A read-only grid model that reads its rows from the server a page at a time through the
// data-access object: the first page when it is opened, the next ones as the grid scrolls
// (canFetchMore / fetchMore), so no grid loads a whole table to show its first rows. The row
// count comes from one count query on the server.
class ModeloPaginado : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloPaginado(DBFunc& db, QObject* parent = nullptr);

    // Opens a query (without ORDER BY or LIMIT of its own at the end) with its bound values, in
    // the order given, limited to maximo rows (-1: all). False after an SQL error, which the
    // data-access object has reported; the rows shown before stay.
    bool Abre(const QString& consulta, const QVariantList& valores = {}, const QString& ordem = QString(),
              int maximo = -1);
    // Reads the same query again from its first page.
    bool Recarrega();

    int Total() const { return m_total; }
    int Carregadas() const { return m_linhas.size(); }
    const QVector<Recordset::Campo>& Campos() const { return m_campos; }
    int IndiceCampo(const QString& nome) const;
    QVariant Valor(int linha, int coluna) const;
    QVariant Valor(int linha, const QString& campo) const;
    // Loads pages until the row is there (or the rows end); false when it does not exist.
    bool GaranteLinha(int linha);
    // The position (from 0) in the whole list of its first row that meets the condition, counted
    // by the server; -1 when none does. The condition names the query's columns as vk_l."name"
    // and takes its own bound values.
    int ProcuraLinha(const QString& condicao, const QVariantList& valores);
    // The SELECT that reads the first page (tests and the maker's caption read it).
    QString ConsultaPagina(int deslocamento = 0) const;
    QString Consulta() const { return m_consulta; }
    QString Ordem() const { return m_ordem; }

    // Captions and alignments (0 left, 1 right, 2 centre) of the columns; the field names and
    // the type's alignment when not given.
    void DefineRotulos(const QStringList& rotulos);
    void DefineAlinhamentos(const QVector<int>& alinhamentos);
    // A display format of a column, as the old grids' NumberFormat ("#,##0.00"), through the
    // runtime's Format.
    void DefineFormato(int coluna, const QString& formato);

    // A header click: the caller's own sorting when it set one, else the rows are read again
    // from the server ordered by that field.
    std::function<void(int coluna, Qt::SortOrder ordem)> AoOrdenar;
    // Sorts on the server by a field of the query.
    bool OrdenaPorCampo(const QString& campo, bool descendente);

    int TamanhoPagina = 200;
    // The row count comes with the first page (one pass of the server) instead of a query of its
    // own: for conditions that read every row anyway (a text in any part of a column).
    bool ContagemNaPagina = false;
    // An aggregate the count query takes as well, over the query's columns named vk_c."name" (a
    // grid footer's sum in the count's pass instead of a pass of its own); its value after the
    // first page, Null when there is none.
    QString AgregadoNaContagem;
    QVariant ValorAgregado() const { return m_agregado; }
    // The row count of the next Abre when the caller already has it (from a query of its own over
    // the same rows, such as a totals line): the model then runs no count, also when it sorts
    // again (an AgregadoNaContagem still takes the count's pass). Abre takes it and puts -1 back
    // here; -1: the model counts.
    int ContagemConhecida = -1;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // A number of an ADO type (right-aligned), a date type (centred).
    static bool TipoNumero(int ado);
    static bool TipoData(int ado);
    static bool TipoTexto(int ado);

private:
    bool LePagina(bool primeira);

    DBFunc& m_db;
    QString m_consulta, m_ordem;
    QString m_consultaOriginal;
    QVariantList m_valores;
    int m_maximo = -1;
    int m_total = 0;
    QVariant m_agregado;
    int m_contagemConhecida = -1;
    QVector<Recordset::Campo> m_campos;
    QHash<int, QString> m_formatos;
    QVector<QVector<QVariant>> m_linhas;
    QStringList m_rotulos;
    QVector<int> m_alinhamentos;
};
