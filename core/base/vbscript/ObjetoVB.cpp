#include "core/base/vbscript/ObjetoVB.h"

#include "core/base/vbscript/ErroVB.h"

void ObjetoVB::Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor)
{
    // obj.Item(k) = v on an object whose Item gives an object: the assignment goes to that
    // object's default member.
    if (!nome.isEmpty() && !args.empty()) {
        ValorVB r = Chama(vb, nome, args);
        if (r.EhObjeto() && !r.EhNada()) {
            std::vector<ValorVB> nenhum;
            r.objeto()->Atribui(vb, QString(), nenhum, valor);
            return;
        }
    }
    throw ErroVB(ErroVB::MembroInexistente);
}

bool ObjetoVB::TemMembro(const QString&) const
{
    return false;
}

std::vector<ValorVB> ObjetoVB::Elementos(InterpretadorVB&)
{
    throw ErroVB(ErroVB::NaoEColecao);
}
