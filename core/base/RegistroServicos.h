#pragma once
#include <QString>
#include <memory>
#include <typeindex>
#include <unordered_map>

// The one way for a lower library to call an upper one. The lower library declares a small
// abstract interface of what it needs, with a static Funcao() that names it for the user ("A
// instalação dos objetos do banco"); the upper library implements it and its registration
// routine, which app/ and the test template call at start-up, registers the implementation here.
// Asking for an interface that nothing registered raises one message, the same everywhere.
class RegistroServicos {
public:
    template <class I>
    void Registra(std::shared_ptr<I> implementacao)
    {
        m_implementacoes[std::type_index(typeid(I))] = std::move(implementacao);
    }
    template <class I>
    void Remove()
    {
        m_implementacoes.erase(std::type_index(typeid(I)));
    }
    // nullptr when nothing is registered.
    template <class I>
    I* Procura() const
    {
        const auto it = m_implementacoes.find(std::type_index(typeid(I)));
        return it == m_implementacoes.end() ? nullptr : static_cast<I*>(it->second.get());
    }
    // The implementation, or ErroSistema with MensagemIndisponivel.
    template <class I>
    I& Obtem() const
    {
        if (I* i = Procura<I>())
            return *i;
        Indisponivel(I::Funcao());
    }
    // Drops every implementation (the context does it while it is still the current one).
    void Limpa() { m_implementacoes.clear(); }
    template <class I>
    bool Tem() const
    {
        return Procura<I>() != nullptr;
    }

    // "<função> não está disponível nesta instalação."
    static QString MensagemIndisponivel(const QString& funcao);
    [[noreturn]] static void Indisponivel(const QString& funcao);

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_implementacoes;
};
