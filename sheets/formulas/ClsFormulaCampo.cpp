#include "sheets/formulas/ClsFormulaCampo.h"

#include "core/base/RuntimeVB.h"

bool ClsFormulaCampo::ValorValido(const QString& valor)
{
    return !valor.isEmpty() && RuntimeVB::IsNumeric(QVariant(valor));
}

void ClsFormulaCampo::setValor(const QString& valor)
{
    m_valido = ValorValido(valor);
    if (m_valido)
        m_valor = valor;
}

void ClsFormulaCampo::setDescricao(const QString& descricao)
{
    m_descricao = descricao;
    m_emUso = !descricao.isEmpty();
}
