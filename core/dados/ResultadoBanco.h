#pragma once
#include "core/base/ErroSistema.h"

#include <utility>

// What a data-access member with bound values hands back: the value, or the error that the
// failure protocol has already logged (and shown, when asked). A caller that cannot go on
// without the value raises the error with ValorOuLanca.
template <typename T>
class ResultadoBanco {
public:
    ResultadoBanco(T valor) : m_valor(std::move(valor)) {}
    ResultadoBanco(ErroSistema erro) : m_erro(std::move(erro)), m_ok(false) {}

    bool Ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    // A default value after a failure.
    const T& Valor() const { return m_valor; }
    T& Valor() { return m_valor; }
    const ErroSistema& Erro() const { return m_erro; }
    const T& ValorOuLanca() const
    {
        if (!m_ok)
            throw m_erro;
        return m_valor;
    }

private:
    T m_valor{};
    ErroSistema m_erro;
    bool m_ok = true;
};
