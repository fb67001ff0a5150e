#pragma once
#include "core/dados/ClsAcessoOpc.h"

#include <QString>

class ContextoSistema;

// The access-rights service of this system (application 1): the logged group's rights on the
// objects of the menu and permission catalogue. No state and no cache: every call reads the
// database, so a change saved in the rights editor holds on the next call everywhere.
// A failing read raises ErroSistema to the calling screen.
class ClsAcesso {
public:
    // Works in the given context (the pointer form must not be null).
    explicit ClsAcesso(ContextoSistema& contexto);
    explicit ClsAcesso(ContextoSistema* contexto) : ClsAcesso(*contexto) {}

    // The group's rights on one object key (menu key or special permission).
    ClsAcessoOpc Permissao(const QString& MnObjeto) const;
    // The company of the logged user's group; 0 when the group has no row or no company.
    qint32 getEmpresa() const;

    // Whether the screen or function of a menu key may be opened: true when the catalogue of this
    // system does not hold the key (its item keeps its design visibility, as the login leaves it)
    // or the group holds it. The check a form makes when it opens, beside the hidden menu item.
    bool Liberado(const QString& MnObjeto) const;

    static constexpr int kAplicativo = 1;

private:
    ContextoSistema& m_ctx;
};
