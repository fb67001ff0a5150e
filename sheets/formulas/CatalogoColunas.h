#pragma once
#include <QString>
#include <QStringList>

class DBFunc;

// A table as the database's catalogue names it, with its columns. Table and column names that
// come from data (the formula register's mappings and defaults, settings) enter SQL only as the
// catalogue spells them, after they were found here.
struct CatalogoColunas {
    QString tabela; // empty when the table does not exist
    QStringList colunas;

    bool Existe() const { return !tabela.isEmpty(); }
    // The catalogue's spelling of a column named without regard to case; empty when missing.
    QString Coluna(const QString& nome) const;
    // The table name quoted for SQL.
    QString TabelaSql() const;
    // A column name quoted for SQL (it must come from Coluna).
    static QString ColunaSql(const QString& coluna);

    // Reads the table's columns (an error of the read leaves it empty).
    static CatalogoColunas Le(DBFunc& db, const QString& tabela);
    // The text shown for a name that is not a column of the table.
    static QString MensagemColuna(const QString& tabela, const QString& coluna, qint32 formula);
};
