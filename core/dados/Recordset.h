#pragma once
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

class Recordset;

// Writes a recordset's changes back to its table; the data-access object implements it.
// Each call throws ErroSistema on failure and leaves the recordset unchanged.
class GravadorRecordset {
public:
    struct Linha {
        QVector<QVariant> originais; // values as read (empty for a new row)
        QVector<QVariant> atuais;    // values now
        QVector<bool> alterados;     // which fields were assigned since the last write
    };
    virtual ~GravadorRecordset() = default;
    virtual void GravaAlteracao(const Recordset& rs, const Linha& linha) = 0;
    // Returns the row as stored (identity and defaults filled in), in field order.
    virtual QVector<QVariant> GravaInclusao(const Recordset& rs, const Linha& linha) = 0;
    virtual void GravaExclusao(const Recordset& rs, const Linha& linha) = 0;
};

// The in-memory recordset that stands in for the old ADO recordsets: all rows are held by the
// client; fields by name without regard to case; move, find, sort, filter, bookmarks, record
// count and position. When built with a writer it is updatable: assignments, AddNew, Update and
// Delete go through the writer to the source table.
class Recordset {
public:
    struct Campo {
        QString Name;
        int Type = 0; // ADO type code (adInteger 3, adVarWChar 202, ...)
        int DefinedSize = 0;
        int Precision = 0;
        int NumericScale = 0;
    };
    enum EditMode { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };
    enum SearchDirection { adSearchBackward = -1, adSearchForward = 1 };
    // Positions that AbsolutePosition returns off the rows, as ADO does.
    static constexpr int adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3;

    Recordset(QVector<Campo> campos, QVector<QVector<QVariant>> linhas);
    ~Recordset();

    // Source table and writer for an updatable recordset; none makes it read-only.
    void DefineFonte(const QString& tabela, GravadorRecordset* gravador);
    QString Tabela() const { return m_tabela; }
    bool Atualizavel() const { return m_gravador != nullptr; }
    // A detached copy: edits, additions and deletions change only the rows in memory.
    void DefineEdicaoLocal(bool local) { m_edicaoLocal = local; }
    bool EdicaoLocal() const { return m_edicaoLocal; }

    // Fields.
    int FieldCount() const { return m_campos.size(); }
    const Campo& Field(int indice) const { return m_campos.at(indice); }
    int IndiceCampo(const QString& nome) const; // -1 when missing; case-insensitive
    // Value of the current row by name or index; throws ErroSistema (3265, "Item cannot be
    // found...") for an unknown name and (3021) when there is no current row.
    QVariant Value(const QString& nome) const;
    QVariant Value(int indice) const;
    // Assigns a value of the current row (updatable recordsets and new rows only).
    void SetValue(const QString& nome, const QVariant& valor);
    void SetValue(int indice, const QVariant& valor);
    const QVector<Campo>& Campos() const { return m_campos; }

    // Rows and position (rows visible under the current filter).
    int RecordCount() const;
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int linhas);
    int AbsolutePosition() const; // 1-based; adPosBOF / adPosEOF off the rows
    void SetAbsolutePosition(int posicao);

    // A bookmark names a row for as long as the recordset lives, across sorts and filters.
    QVariant Bookmark() const;
    void SetBookmark(const QVariant& marca);

    // Find with the criterion syntax of ADO: "Campo = 'x'", "Campo > 5", "Campo LIKE 'ab*'",
    // "Campo = #2024-03-05#"; one comparison. Starts at the current row (after skipping
    // SkipRecords rows); stops at EOF (forward) or BOF (backward) when nothing matches.
    void Find(const QString& criterio, int SkipRecords = 0, SearchDirection direcao = adSearchForward);

    // Sort: "Campo1, Campo2 DESC"; empty restores the order of reading. Moves to the first row.
    QString Sort() const { return m_sort; }
    void SetSort(const QString& ordem);

    // Filter: comparisons as in Find joined by AND / OR, with parentheses; empty shows every row.
    QString Filter() const { return m_filter; }
    void SetFilter(const QString& filtro);

    // Editing.
    EditMode EditModeAtual() const;
    void AddNew();
    void Update(); // writes the current row's changes (or the new row)
    void CancelUpdate();
    void Delete(); // deletes the current row

    // The rows as read plus the changes written, in reading order (for loaders and tests).
    const QVector<QVector<QVariant>>& Linhas() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QVector<Campo> m_campos;
    QString m_tabela;
    GravadorRecordset* m_gravador = nullptr;
    QString m_sort;
    QString m_filter;
    bool m_edicaoLocal = false;
};

using RecordsetPtr = std::shared_ptr<Recordset>;
