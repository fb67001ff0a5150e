#include "formkit/script/ObjetosScript.h"

#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/InterpretadorVB.h"
#include "core/dados/DBFuncCol.h"

ColecaoVB::ColecaoVB(const QVariantList& valores)
{
    for (const QVariant& v : valores)
        Adiciona(v);
}

void ColecaoVB::Adiciona(const QVariant& valor, const QString& chave)
{
    itens.push_back(ValorVB::DeQVariant(valor));
    chaves.push_back(chave.toLower());
}

ValorVB ColecaoVB::Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args)
{
    const QString n = nome.toLower();
    if (n.isEmpty() || n == QLatin1String("item")) {
        if (args.size() != 1)
            throw ErroVB(ErroVB::NumeroArgumentos);
        const ValorVB indice = vb.Simples(args[0]);
        if (indice.EhTexto()) {
            const QString chave = indice.ParaTexto().toLower();
            for (size_t k = 0; k < chaves.size(); ++k)
                if (!chave.isEmpty() && chaves[k] == chave)
                    return itens[k];
            throw ErroVB(ErroVB::ChamadaInvalida);
        }
        const qint64 i = indice.ParaLong();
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
        chaves.push_back(args.size() > 1 ? vb.Simples(args[1]).ParaTexto().toLower() : QString());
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
