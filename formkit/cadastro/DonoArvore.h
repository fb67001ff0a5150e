#pragma once
// What a tree of the tables (ArvoreCadastro) asks of the form that holds it: the context and the
// data-access object its query runs on, a box for its refusals and, for the details it names, a
// master key to set. A register of the kit (FormularioCadastro) is one; a hand-built form takes the
// block by deriving from it too.
#include <QString>
#include <QVariantList>

class ContextoSistema;
class DBFunc;

namespace cadastro {

class DonoArvore {
public:
    virtual ContextoSistema& Contexto() const = 0;
    virtual DBFunc& Banco() const = 0;
    virtual void Informa(const QString& texto, const QString& titulo = QString()) const = 0;
    // The details a tree names follow its chosen node (a form without details keeps the default).
    virtual void DefineMestre(const QString& detalhe, const QVariantList& chave)
    {
        (void)detalhe;
        (void)chave;
    }

protected:
    ~DonoArvore() = default;
};

} // namespace cadastro
