#pragma once
#include "dbmaint/DefinicaoPasso.h"

#include <QVector>

// The column steps of the schema script, read once from the data files compiled into the
// program (dbmaint/passos/*.tsv, one row per step).
class CatalogoPassos {
public:
    static const CatalogoPassos& Instancia();

    // Fills the definition of a column step; false for a step that defines no column.
    bool Coluna(int passo, DefinicaoPasso& def) const;
    int Quantidade() const { return m_quantidade; }
    int MaiorPasso() const { return m_passos.size() - 1; }

    // Reads one data file's text; the format errors found go to erros (line: message).
    static QVector<DefinicaoPasso> LeArquivo(const QString& texto, QStringList* erros);

private:
    CatalogoPassos();
    QVector<DefinicaoPasso> m_passos; // by step number; Passo 0 where the step defines no column
    int m_quantidade = 0;
};
