#pragma once
#include "core/base/vbscript/ValorVB.h"

#include <QString>
#include <vector>

// One token of a script.
struct TokenVB {
    enum Tipo : quint8 { Fim, FimInstrucao, Nome, Numero, Texto, Data, Simbolo };
    // Symbols of two characters.
    enum : quint8 { MenorIgual = 1, MaiorIgual = 2, Diferente = 3 };
    Tipo tipo = Fim;
    quint8 simbolo = 0;       // Simbolo: the character, or one of the codes above
    bool espacoAntes = false; // a blank before it ("f (x)", " .Membro")
    int linha = 0;
    QString texto; // Nome as written; Texto's value
    QString chave; // Nome in lower case
    ValorVB valor; // Numero, Data
};

// Splits a script into tokens: names without regard to case, comments and line continuations
// dropped, ":" and line ends as statement ends. Throws ErroVB on an unterminated string or an
// invalid character, with its line.
class LexicoVB {
public:
    static std::vector<TokenVB> Divide(const QString& texto);
};
