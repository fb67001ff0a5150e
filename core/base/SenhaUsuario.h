#pragma once
#include <QString>

// User passwords as they are stored in CadUsu.UsuSen: Argon2id strings (libsodium's
// crypto_pwhash_str). Passwords are not case-sensitive at login, so the hash is made of the
// password in capitals. Rows written before hashing hold the password in clear; such a value is
// still accepted and the caller stores its hash at once.
class SenhaUsuario {
public:
    // The stored form of a password; empty when hashing failed (out of memory).
    static QString GeraHash(const QString& senha);
    // Whether the typed password matches the stored value; emTextoClaro tells that the stored
    // value was the clear password (it must be replaced by its hash).
    static bool Confere(const QString& digitada, const QString& armazenada, bool* emTextoClaro = nullptr);
    static bool EhHash(const QString& armazenada);
};
