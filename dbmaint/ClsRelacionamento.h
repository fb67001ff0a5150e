#pragma once
#include <QString>

// One entry of the delete guard: rows of TabelaRelacionada whose CampoRelacionado holds the code
// of a TabelaOrigem record keep that record from being deleted; Descricao says why.
struct ClsRelacionamento {
    QString TabelaOrigem;
    QString TabelaRelacionada;
    QString CampoRelacionado;
    QString Descricao;
};
