#include "core/base/vbscript/FormulaVB.h"

#include "core/base/vbscript/ErroVB.h"

FormulaVB::FormulaVB(const QString& expressao, const QStringList& nomes, ContextoSistema* contexto) : m_vb(contexto)
{
    // The variables exist before the expression is compiled, so their names resolve to them.
    for (const QString& n : nomes)
        m_variaveis.push_back(&m_vb.Global(n));
    m_expressao = m_vb.Compila(expressao, &m_compilacao);
}

FormulaVB::~FormulaVB() = default;

ResultadoVB FormulaVB::Avalia(const QVector<QVariant>& valores)
{
    std::vector<ValorVB> v;
    v.reserve(static_cast<size_t>(valores.size()));
    for (const QVariant& x : valores)
        v.push_back(ValorVB::DeQVariant(x));
    return Avalia(v);
}

ResultadoVB FormulaVB::Avalia(const std::vector<ValorVB>& valores)
{
    if (!m_expressao)
        return m_compilacao;
    for (size_t i = 0; i < m_variaveis.size(); ++i)
        *m_variaveis[i] = i < valores.size() ? valores[i] : ValorVB();
    return m_vb.Avalia(*m_expressao);
}

ResultadoVB FormulaVB::Avalia(const QString& expressao, const QVector<QPair<QString, QVariant>>& valores,
                              ContextoSistema* contexto)
{
    QStringList nomes;
    QVector<QVariant> v;
    for (const auto& [nome, valor] : valores) {
        nomes << nome;
        v << valor;
    }
    FormulaVB f(expressao, nomes, contexto);
    return f.Avalia(v);
}
