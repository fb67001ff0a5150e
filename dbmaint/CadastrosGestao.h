#pragma once
#include <QString>

class ContextoSistema;
class DBFunc;

// The seed rows of the business product's registers that this program keeps where that product
// never ran (GestaoAusente): written by the first-run actions of a schema built from nothing,
// each finding what is already there.
class CadastrosGestao {
public:
    // The common units of measure (UN, PC, KG, …); Inteiro for the ones counted in whole pieces.
    // Answers how many were added.
    static int SemeiaUnidades(DBFunc& db);
    // The Brazilian municipalities with their IBGE codes and states, from the list compiled in
    // (dados/municipios.tsv), only when CadMunNfe is empty; one transaction. Answers how many
    // were added.
    static int CarregaMunicipios(ContextoSistema& ctx, DBFunc& db);
    // Everything above, and the mark that the business product never ran.
    static void Semeia(ContextoSistema& ctx, DBFunc& db);
};
