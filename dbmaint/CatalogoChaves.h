#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// One step of the keys-and-indexes script.
struct PassoChave {
    enum class Tipo { Nenhum, ChavePrimaria, ChaveEstrangeira, ExclusaoChaveEstrangeira, Indice };
    int Passo = -1;
    Tipo tipo = Tipo::Nenhum;
    QString Tabela;
    QString Colunas;   // key or index columns as the step writes them; the column of a foreign key
    QString TabelaRef; // foreign key and its drop
    QString ColunaRef;
    bool Unico = false;    // index
    QString Include;       // index: the INCLUDE clause, or empty
    bool Auxiliar = false; // primary key or index of <Banco>_Aux
};

// The steps of the keys-and-indexes script, 0 to the last, read once from the data file compiled
// into the program (dbmaint/dados/chaves.tsv, one row per step).
class CatalogoChaves {
public:
    static const CatalogoChaves& Instancia();

    // The step; a number outside the catalogue gives a step without action.
    const PassoChave& Passo(int passo) const;
    const QVector<PassoChave>& Passos() const { return m_passos; }

    // Reads the data file's text; format errors go to erros (line: message).
    static QVector<PassoChave> LeArquivo(const QString& texto, QStringList* erros);

private:
    CatalogoChaves();
    QVector<PassoChave> m_passos; // by step number
};
