#pragma once
#include "core/dados/DBFunc.h"

// What the schema upgrade's batches (dbmaint's LotesEsquema) need of a data-access object beyond
// its public face: the text of new columns and of one column, a command that leaves the column
// cache alone, forgetting one table's cached columns, and the display-name table made ready. They
// run on the object's own connection; nothing else uses this.
class EsquemaConexao {
public:
    explicit EsquemaConexao(DBFunc& db) : m_db(db) {}

    // The statements that create a table's new columns (CREATE TABLE or ALTER TABLE).
    QString TextoCriaColunas(const QString& Tabela, const QVector<DBFunc::ColunaNova>& colunas,
                             bool tabelaExiste) const;
    // The SQL of one column of CREATE TABLE / ALTER TABLE ADD; what must run after the table's
    // statements goes to depois.
    QString DefinicaoColuna(const QString& Tabela, const DBFunc::ColunaNova& c, bool tabelaExiste,
                            QString* depois) const;
    // ExecutaComando without forgetting the cached columns: the caller forgets what it changed.
    bool ExecutaSemEsquecer(const QString& Comando, bool MostraErro) const;
    void EsqueceColunas(const QString& tabela) const;
    // The table of display names and descriptions exists (an older database may lack it).
    void GarantePropriedades() const;

private:
    DBFunc& m_db;
};
