#pragma once
#include "core/base/vbscript/ValorVB.h"

#include <QString>
#include <memory>
#include <vector>

class InterpretadorVB;

// An object a script reaches: a host object, a dictionary, the Err object, a bridge to the data
// layer. Member names arrive as the script wrote them; every implementation compares them
// without regard to case. An empty name is the default member.
class ObjetoVB : public std::enable_shared_from_this<ObjetoVB> {
public:
    virtual ~ObjetoVB() = default;
    virtual QString NomeTipo() const = 0;
    // Reads a property or calls a method; throws ErroVB 438 when there is no such member.
    virtual ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) = 0;
    // Writes a property (with arguments: an indexed one, rs.Fields("x") = v).
    virtual void Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor);
    // Whether the member exists (the members of a screen are global names of its script).
    virtual bool TemMembro(const QString& nome) const;
    // The elements For Each walks.
    virtual std::vector<ValorVB> Elementos(InterpretadorVB& vb);
    // What Is compares: two wrappers of one host object are the same object.
    virtual const void* Identidade() const { return this; }
};
