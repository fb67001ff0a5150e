#pragma once
#include "core/base/vbscript/ArvoreVB.h"

#include <QString>

// The built-in functions and constants of the language, with the old runtime's semantics.
namespace FuncoesVB {
// The function of that lower-case name, or nullptr.
const EmbutidaVB* Procura(const QString& chave);
// A named constant (vbCrLf, vbYesNo, ...) of that lower-case name.
bool Constante(const QString& chave, ValorVB& valor);
// Whether the function takes objects as they are (TypeName, IsObject, Array); the others get
// the default value of an object argument.
bool AceitaObjetos(const EmbutidaVB* funcao);
// CBool, CByte, CCur, CDate, CDbl, CInt, CLng, CSng and CStr.
bool EhConversao(const EmbutidaVB* funcao);
} // namespace FuncoesVB
