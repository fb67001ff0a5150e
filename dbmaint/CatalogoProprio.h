#pragma once
#include "dbmaint/CatalogoChaves.h"

#include <QString>
#include <QStringList>
#include <QVector>

// One entry of the program's own catalogue: a column (its table created with it when missing), an
// index on columns, or an index on an expression.
struct PassoProprio {
    int Passo = 0;
    bool Coluna = false;
    bool Expressao = false; // index: Colunas holds the key expression; found by its name
    QString Tabela;
    QString Colunas;         // the column, or the index's columns
    int TipoADO = 0;         // column
    bool Identidade = false; // column: the table's identity
    bool Unico = false;      // index
    QString Include;         // index: the INCLUDE clause, or empty
    bool NoArquivo = false;  // made on the file database too

    // The index as a step of the keys script makes it.
    PassoChave ComoChave() const;
    // An expression index's name: the table and the entry's number, which never changes.
    QString NomeIndiceExpressao() const;
};

// Tables and indexes of this program's own, beyond the schema script (which ends at
// BancoDados::kUltimoPasso) and the keys script (BancoDados::kUltimaChave): the database is shared
// with other programs and with later versions of those scripts, which number their steps from
// there. Made after the keys script from a counter of its own (BancoDados::kTabelaCatalogoProprio),
// each entry finding what is already there. Read once from dbmaint/dados/proprios.tsv.
class CatalogoProprio {
public:
    static const CatalogoProprio& Instancia();

    const QVector<PassoProprio>& Passos() const { return m_passos; }
    int UltimoPasso() const { return m_passos.isEmpty() ? 0 : m_passos.last().Passo; }

    // Reads the data file's text; format errors (and numbers out of order) go to erros.
    static QVector<PassoProprio> LeArquivo(const QString& texto, QStringList* erros);

private:
    CatalogoProprio();
    QVector<PassoProprio> m_passos; // by step number
};
