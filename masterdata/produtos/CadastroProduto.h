#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

#include <QVariant>
#include <initializer_list>

class DBFuncCol;

// What the two registers over the product table (raw materials, finished products) share: the
// columns the stock keeps, the unit and group lookups, the defaults the shared business product
// needs, the row of the product's own unit and the product-code counter.
class CadastroProduto : public FormularioCadastro {
    Q_OBJECT
public:
    // The next free product code from the counter (a code saved by hand above it is skipped);
    // raises when the counter gives none.
    static QString NovoCodigo(DBFunc& db);

protected:
    CadastroProduto(ContextoSistema& ctx, cadastro::Definicao definicao, QWidget* parent);

    // From Form_Load: the columns the stock triggers and the identity keep are never written and
    // stay out of the concurrency check; the unit lookup CtrlUnidade shows its code box only.
    void PreparaProduto();
    // Opens a lookup on the product-group tree, its key, parent and path columns hidden (and the
    // flag of the levels the path shows, when comMostraDescricao); "Descricao" is "Descrição".
    void AbreGrupo(const QString& controle, bool comMostraDescricao);

    // While the database is shared with the business product its default supplier and group
    // (QrlFor, QrlGru) must be set: otherwise says so, cancels and returns true.
    bool RecusaSemPadroesIntegracao(bool& Cancel);
    // A staged column that is still empty receives valor.
    void PadraoSeNulo(const char* coluna, const QVariant& valor);
    void PadraoSeNulo(std::initializer_list<const char*> colunas, const QVariant& valor);
    // With CadPar.AddSemGtin set, the bar codes of a product without one read "SEM GTIN".
    void PadraoSemGtin();
    // After a save: the row of the product's own unit and, for a new product, the counter.
    void GravaUnidadeECodigo(bool novo);
    // The next code for the code box; empty, after the error report, when there is none.
    QString ProximoCodigo();

    static bool Nulo(const DBFuncCol* c);
};
