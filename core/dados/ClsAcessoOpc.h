#pragma once
#include <QtGlobal>

// The rights of the logged group on one object, as ClsAcesso::Permissao answers them. The fields
// are Booleans held as 16-bit integers (True = -1, False = 0) because scripts read them so.
// NaoLib True means released (held), not blocked.
class ClsAcessoOpc {
public:
    static constexpr qint16 Verdadeiro = -1;
    static constexpr qint16 Falso = 0;

    qint16 NaoAdd = Falso;
    qint16 NaoDel = Falso;
    qint16 NaoUpd = Falso;
    qint16 NaoLib = Falso;
    qint16 SomenteEmpresa = Falso;
};
