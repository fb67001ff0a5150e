#pragma once
#include <QString>

class ContextoSistema;

// The mail password of an employee (CadFunTez.Senha) at rest. The mail server must be given the
// password itself, so it is sealed, not hashed: "vkse1:" and the Base64 of a random nonce and
// the XSalsa20-Poly1305 box of the password (libsodium secretbox). The key is the installation
// setting ChaveSenhaEmail (Base64 of 32 bytes), made at the first sealing when missing; every
// workstation of one database needs the same value. A row written before sealing holds the
// password in clear and is still read as it is.
class SenhaEmail {
public:
    // The stored form of senha; empty for an empty password or when no key could be had.
    static QString Protege(const ContextoSistema& ctx, const QString& senha);
    // The password of a stored value: a clear one as it is, a sealed one opened; empty when the
    // value is sealed under another key or damaged.
    static QString Desprotege(const ContextoSistema& ctx, const QString& guardada);
    static bool Protegida(const QString& guardada);
};
