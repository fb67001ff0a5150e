#pragma once
#include "core/base/vbscript/ErroVB.h"

#include <cstddef>
#include <cstdint>

// Guards the recursion of the parser and of the interpreter: past the given depth of the
// machine stack a script gets error 28 instead of overflowing the thread's stack.
class PilhaVB {
public:
    explicit PilhaVB(std::size_t limite = 1024 * 1024)
        : m_base(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0))), m_limite(limite)
    {}
    void Verifica() const
    {
        const auto atual = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        if (m_base > atual && m_base - atual > m_limite)
            throw ErroVB(ErroVB::PilhaInsuficiente);
    }

private:
    std::uintptr_t m_base;
    std::size_t m_limite;
};
