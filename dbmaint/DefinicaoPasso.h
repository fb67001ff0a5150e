#pragma once
#include <QString>

// What one schema step defines: one column (creating its table when it is missing). A step that
// does something else leaves the table empty.
struct DefinicaoPasso {
    int Passo = 0;
    QString Tabela;
    QString Campo;
    int TipoADO = 0;
    bool Identidade = false;
    bool NaoNulo = false;
    QString Default;
    QString PK_Tabela; // type source: the column takes the type of this existing column
    QString PK_Campo;
    QString Nome; // display name; empty means the column name
    QString Descricao;
    bool Auxiliar = false; // the column belongs to <Banco>_Aux

    void Limpa()
    {
        const int passo = Passo;
        *this = DefinicaoPasso();
        Passo = passo;
    }
};
