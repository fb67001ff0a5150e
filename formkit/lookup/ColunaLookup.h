#pragma once
#include <QString>

// What the lookup and its search dialog keep of one column of the lookup's SQL: name, caption,
// kind (0 number, 1 text, 2 date), width in twips, alignment (0 left, 1 right, 2 centre) and
// visibility. The lookup never binds its columns to a collection, so no duplicate check applies.
struct ColunaLookup {
    QString Nome;
    QString Rotulo;
    int Tipo = 1;
    double Largura = 2000;
    int Alinhamento = 0;
    bool Visivel = true;
};
