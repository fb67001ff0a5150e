#pragma once
#include "dbmaint/PassosComando.h"
#include "dbmaint/RemocaoObjetos.h"

#include <span>

// The two kinds of statement step that many ranges of the script hold as lists.

// A guarded drop of a server object. Steps named in the list run their drops in list order.
struct RemocaoPasso {
    int passo;
    TipoObjetoBanco tipo;
    const char* nome;
};
void RegistraRemocoes(TabelaPassosComando& t, std::span<const RemocaoPasso> lista);

// A column type change through ConverteAddCopiaTemp (errors shown, nullable, no type source, no
// default; the returned text is not used). Steps named in the list change their columns in order.
struct TrocaTipoPasso {
    int passo;
    const char* tabela;
    const char* coluna;
    int tipoADO;
};
void RegistraTrocasTipo(TabelaPassosComando& t, std::span<const TrocaTipoPasso> lista);
