#pragma once
#include "core/dados/DBFunc.h"

#include <QString>
#include <QVector>

// The schema upgrade's batches: the new columns of many tables in one text, and the display names
// and descriptions of many columns in few statements. They run on the data-access object given,
// over its own connection.
namespace LotesEsquema {

// The new columns of several tables in one text, which the server runs as one unit; false, with
// nothing changed, when it failed.
struct ColunasDeTabela {
    QString Tabela;
    QVector<DBFunc::ColunaNova> colunas;
    bool tabelaExiste = false;
};
bool CriaColunasDeTabelas(DBFunc& db, const QVector<ColunasDeTabela>& tabelas, bool MostraErro);

struct PropriedadeCampo {
    QString tabela, campo, nome, descricao;
};
// Many display names and descriptions in few statements; each row as DBFunc::SalvaPropridadesCampo.
void SalvaPropriedadesEmLote(DBFunc& db, const QVector<PropriedadeCampo>& propriedades);
// The same rows for a table that held none when the caller read it (a new database): one unit that
// loads them with the table's key dropped and builds the key again over them. False, with nothing
// written, when that cannot be done (the file database, an open transaction, a row that another
// station stored meanwhile); the caller then writes them in batches.
bool SalvaPropriedadesNovas(DBFunc& db, const QVector<PropriedadeCampo>& propriedades);

} // namespace LotesEsquema
