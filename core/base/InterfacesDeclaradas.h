#pragma once
#include "core/base/RegistroServicos.h"

#include <QString>
#include <typeindex>
#include <vector>

// One interface a level declares for the levels above it (RegistroServicos), as that level lists
// it: every level that declares interfaces keeps the list of its own (Interfaces<nível>.h beside
// them), and the test of the program's registration checks each one, level by level: after the
// registration the ones it implements are there and no other, and without an implementation each
// one raises the one message.
struct InterfaceDeclarada {
    // Who implements it.
    enum class Quem {
        Registro,  // the start-up registration of the library named (RegistraSubsistemas)
        EmVida,    // an object while it lives (the database start-up, the main window, a window
                   // that stands for it), or tests only
        NaoCriado, // a library not built yet: nothing may register it by mistake
    };
    std::type_index tipo;
    QString funcao;
    Quem quem;
    // The library (or the program) that implements it; empty when only tests do.
    const char* implementador;
    bool (*implementada)(const RegistroServicos&);
    // Asks for it as a caller does (raises ErroSistema when nothing implements it).
    void (*pede)(const RegistroServicos&);
};

template <class I>
InterfaceDeclarada DeclaraInterface(InterfaceDeclarada::Quem quem, const char* implementador = "")
{
    return {std::type_index(typeid(I)),
            I::Funcao(),
            quem,
            implementador,
            [](const RegistroServicos& r) { return r.Tem<I>(); },
            [](const RegistroServicos& r) { static_cast<void>(r.Obtem<I>()); }};
}
