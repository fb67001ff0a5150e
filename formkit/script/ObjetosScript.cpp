#include "formkit/script/ObjetosScript.h"

#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/InterpretadorVB.h"
#include "core/dados/DBFuncCol.h"

ColecaoVB::ColecaoVB(const QVariantList& valores)
{
    for (const QVariant& v : valores)
        itens.push_back(ValorVB::DeQVariant(v));
}

ValorVB ColecaoVB::Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args)
{
    const QString n = nome.toLower();
    if (n.isEmpty() || n == QLatin1String("item")) {
        if (args.size() != 1)
            throw ErroVB(ErroVB::NumeroArgumentos);
        const qint64 i = vb.Simples(args[0]).ParaLong();
        if (i < 1 || i > static_cast<qint64>(itens.size()))
            throw ErroVB(ErroVB::SubscritoForaDoIntervalo);
        return itens[static_cast<size_t>(i - 1)];
    }
    if (n == QLatin1String("count")) {
        if (!args.empty())
            throw ErroVB(ErroVB::NumeroArgumentos);
        return ValorVB::Longo(static_cast<qint64>(itens.size()));
    }
    if (n == QLatin1String("add")) {
        if (args.empty())
            throw ErroVB(ErroVB::NumeroArgumentos);
        itens.push_back(args[0].EhObjeto() ? args[0] : vb.Simples(args[0]));
        return ValorVB();
    }
    throw ErroVB(ErroVB::MembroInexistente);
}

std::vector<ValorVB> ColecaoVB::Elementos(InterpretadorVB&)
{
    return itens;
}

ValorVB ObjetoDBFuncColVB::Chama(InterpretadorVB&, const QString& nome, std::vector<ValorVB>& args)
{
    if (!args.empty())
        throw ErroVB(ErroVB::NumeroArgumentos);
    const QString n = nome.toLower();
    if (n.isEmpty() || n == QLatin1String("valor"))
        return ValorVB::DeQVariant(m_col->Valor());
    if (n == QLatin1String("campo"))
        return ValorVB::Texto(m_col->Campo);
    if (n == QLatin1String("atualiza"))
        return ValorVB::Logico(m_col->Atualiza);
    if (n == QLatin1String("tipo"))
        return ValorVB::Longo(m_col->Tipo);
    throw ErroVB(ErroVB::MembroInexistente);
}

void ObjetoDBFuncColVB::Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args,
                                const ValorVB& valor)
{
    if (!args.empty())
        throw ErroVB(ErroVB::NumeroArgumentos);
    const QString n = nome.toLower();
    const ValorVB v = vb.Simples(valor);
    if (n.isEmpty() || n == QLatin1String("valor"))
        m_col->setValor(v.ParaQVariant());
    else if (n == QLatin1String("campo"))
        m_col->Campo = v.ParaTexto();
    else if (n == QLatin1String("atualiza"))
        m_col->Atualiza = v.ParaBool();
    else if (n == QLatin1String("tipo"))
        m_col->Tipo = static_cast<int>(v.ParaLong());
    else
        throw ErroVB(ErroVB::MembroInexistente);
}
