#include "core/base/vbscript/DicionarioVB.h"

#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/InterpretadorVB.h"

QString DicionarioVB::Chave(const ValorVB& chave) const
{
    if (chave.EhTexto())
        return QLatin1Char('s') + (m_modo == 0 ? chave.texto() : chave.texto().toLower());
    if (chave.EhObjeto()) {
        if (chave.EhNada())
            return QStringLiteral("o0");
        return QLatin1Char('o') + QString::number(reinterpret_cast<quintptr>(chave.objeto()->Identidade()));
    }
    if (chave.EhNull() || chave.EhMatriz())
        throw ErroVB(ErroVB::TiposIncompativeis);
    if (chave.EhEmpty())
        return QStringLiteral("e");
    return QLatin1Char('n') + QString::number(chave.ParaDouble(), 'g', 17);
}

int DicionarioVB::Procura(const ValorVB& chave) const
{
    return m_indice.value(Chave(chave), -1);
}

int DicionarioVB::Acrescenta(const ValorVB& chave, const ValorVB& item)
{
    const int i = static_cast<int>(m_itens.size());
    m_indice.insert(Chave(chave), i);
    m_itens.emplace_back(chave, item);
    return i;
}

void DicionarioVB::Reindexa()
{
    m_indice.clear();
    for (size_t i = 0; i < m_itens.size(); ++i)
        m_indice.insert(Chave(m_itens[i].first), static_cast<int>(i));
}

ValorVB DicionarioVB::Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args)
{
    const QString n = nome.toLower();
    auto argumento = [&](size_t i) {
        if (i >= args.size())
            throw ErroVB(ErroVB::NumeroArgumentos);
        return vb.Simples(args[i]);
    };
    auto nenhum = [&] {
        if (!args.empty())
            throw ErroVB(ErroVB::NumeroArgumentos);
    };
    if (n.isEmpty() || n == QLatin1String("item")) {
        if (args.size() != 1)
            throw ErroVB(ErroVB::NumeroArgumentos);
        const ValorVB k = args[0].EhObjeto() ? args[0] : vb.Simples(args[0]);
        int i = Procura(k);
        if (i < 0)
            i = Acrescenta(k, ValorVB());
        return m_itens[static_cast<size_t>(i)].second;
    }
    if (n == QLatin1String("add")) {
        if (args.size() != 2)
            throw ErroVB(ErroVB::NumeroArgumentos);
        const ValorVB k = args[0].EhObjeto() ? args[0] : vb.Simples(args[0]);
        if (Procura(k) >= 0)
            throw ErroVB(ErroVB::ChaveRepetida);
        Acrescenta(k, args[1]);
        return ValorVB();
    }
    if (n == QLatin1String("exists"))
        return ValorVB::Logico(Procura(args.size() == 1 && args[0].EhObjeto() ? args[0] : argumento(0)) >= 0);
    if (n == QLatin1String("remove")) {
        const int i = Procura(argumento(0));
        if (i < 0)
            throw ErroVB(ErroVB::ElementoNaoEncontrado);
        m_itens.erase(m_itens.begin() + i);
        Reindexa();
        return ValorVB();
    }
    if (n == QLatin1String("removeall")) {
        nenhum();
        m_itens.clear();
        m_indice.clear();
        return ValorVB();
    }
    if (n == QLatin1String("count")) {
        nenhum();
        return ValorVB::Longo(static_cast<qint64>(m_itens.size()));
    }
    if (n == QLatin1String("keys") || n == QLatin1String("items")) {
        nenhum();
        std::vector<ValorVB> r;
        for (const auto& [k, v] : m_itens)
            r.push_back(n == QLatin1String("keys") ? k : v);
        return ValorVB::DeMatriz(MatrizVB::Vetor(std::move(r)));
    }
    if (n == QLatin1String("comparemode")) {
        nenhum();
        return ValorVB::Longo(m_modo);
    }
    throw ErroVB(ErroVB::MembroInexistente);
}

void DicionarioVB::Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor)
{
    const QString n = nome.toLower();
    if (n.isEmpty() || n == QLatin1String("item")) {
        if (args.size() != 1)
            throw ErroVB(ErroVB::NumeroArgumentos);
        const ValorVB k = args[0].EhObjeto() ? args[0] : vb.Simples(args[0]);
        const int i = Procura(k);
        if (i < 0)
            Acrescenta(k, valor);
        else
            m_itens[static_cast<size_t>(i)].second = valor;
        return;
    }
    if (n == QLatin1String("key")) {
        if (args.size() != 1)
            throw ErroVB(ErroVB::NumeroArgumentos);
        const int i = Procura(vb.Simples(args[0]));
        if (i < 0)
            throw ErroVB(ErroVB::ElementoNaoEncontrado);
        if (Procura(valor) >= 0)
            throw ErroVB(ErroVB::ChaveRepetida);
        m_itens[static_cast<size_t>(i)].first = valor;
        Reindexa();
        return;
    }
    if (n == QLatin1String("comparemode")) {
        if (!m_itens.empty())
            throw ErroVB(ErroVB::ChamadaInvalida);
        m_modo = static_cast<int>(valor.ParaLong());
        return;
    }
    throw ErroVB(ErroVB::MembroInexistente);
}

std::vector<ValorVB> DicionarioVB::Elementos(InterpretadorVB&)
{
    std::vector<ValorVB> r;
    for (const auto& [k, v] : m_itens)
        r.push_back(k);
    return r;
}
