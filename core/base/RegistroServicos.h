#pragma once
#include <QString>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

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
    // An implementation its owner keeps and that removes itself before it goes (a window that
    // stands for the service while it is open).
    template <class I>
    void RegistraSemPosse(I& implementacao)
    {
        Registra<I>(std::shared_ptr<I>(&implementacao, [](I*) {}));
    }
    // Removes I only while implementacao is the one registered.
    template <class I>
    void RemoveSe(const I* implementacao)
    {
        if (Procura<I>() == implementacao)
            Remove<I>();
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
    // Several implementations of one interface, kept in the order they were added: each subsystem
    // adds its own (the seed rows it gives the installer) and the lower library asks for all.
    template <class I>
    void Adiciona(std::shared_ptr<I> implementacao)
    {
        m_varias[std::type_index(typeid(I))].push_back(std::move(implementacao));
    }
    template <class I>
    std::vector<I*> Todas() const
    {
        std::vector<I*> r;
        const auto it = m_varias.find(std::type_index(typeid(I)));
        if (it != m_varias.end())
            for (const std::shared_ptr<void>& p : it->second)
                r.push_back(static_cast<I*>(p.get()));
        return r;
    }
    // Removes one of them (the test that added it).
    template <class I>
    void RetiraDe(const I* implementacao)
    {
        const auto it = m_varias.find(std::type_index(typeid(I)));
        if (it == m_varias.end())
            return;
        auto& lista = it->second;
        for (auto p = lista.begin(); p != lista.end(); ++p)
            if (p->get() == implementacao) {
                lista.erase(p);
                return;
            }
    }

    // What a library keeps for the life of the context (a cache, its script object), found by its
    // type; cria makes it the first time it is asked for.
    template <class T, class Cria>
    std::shared_ptr<T> Estado(Cria&& cria)
    {
        std::shared_ptr<void>& p = m_estados[std::type_index(typeid(T))];
        if (!p)
            p = std::shared_ptr<T>(cria());
        return std::static_pointer_cast<T>(p);
    }
    template <class T>
    T& Estado()
    {
        return *Estado<T>([] { return std::make_shared<T>(); });
    }

    // Drops every implementation and every library's state (the context does it while it is
    // still the current one).
    void Limpa()
    {
        m_implementacoes.clear();
        m_varias.clear();
        m_estados.clear();
    }
    template <class I>
    bool Tem() const
    {
        return Procura<I>() != nullptr;
    }
    // The interfaces that have an implementation now, in no order (the check that every one the
    // program's registration implements is on the list of the level that declares it).
    std::vector<std::type_index> Implementadas() const
    {
        std::vector<std::type_index> r;
        for (const auto& [tipo, implementacao] : m_implementacoes)
            if (implementacao)
                r.push_back(tipo);
        return r;
    }

    // "<função> não está disponível nesta instalação."
    static QString MensagemIndisponivel(const QString& funcao);
    [[noreturn]] static void Indisponivel(const QString& funcao);

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_implementacoes;
    std::unordered_map<std::type_index, std::vector<std::shared_ptr<void>>> m_varias;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_estados;
};
