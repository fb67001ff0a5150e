/*
 * Hashes user passwords with libsodium's crypto_pwhash and checks typed ones against a stored hash
 * or a stored clear text. Confere picks the path by the hash prefix and tells its caller when a
 * clear text matched.
 */
#include "core/base/SenhaUsuario.h"

#include <sodium.h>

namespace {
bool IniciaSodium()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}
} // namespace

bool SenhaUsuario::EhHash(const QString& armazenada)
{
    return armazenada.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

QString SenhaUsuario::GeraHash(const QString& senha)
{
    if (!IniciaSodium())
        return QString();
    // Upper case makes passwords case-insensitive; Confere must fold the typed text the same way
    // or no hash would match.
    const QByteArray texto = senha.toUpper().toUtf8();
    char saida[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(saida, texto.constData(), static_cast<unsigned long long>(texto.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return QString();
    return QString::fromLatin1(saida);
}

bool SenhaUsuario::Confere(const QString& digitada, const QString& armazenada, bool* emTextoClaro)
{
    // Cleared first, so every early return leaves it false; only a matching clear text sets it.
    if (emTextoClaro)
        *emTextoClaro = false;
    // A user without a stored password has none to give: an empty one would let anyone in.
    if (armazenada.isEmpty())
        return false;
    if (EhHash(armazenada)) {
        if (!IniciaSodium())
            return false;
        // The stored string carries its own salt and cost limits, so verifying needs nothing else.
        const QByteArray hash = armazenada.toLatin1();
        const QByteArray texto = digitada.toUpper().toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), texto.constData(),
                                        static_cast<unsigned long long>(texto.size()))
            == 0;
    }
    const bool ok = digitada.toUpper() == armazenada.toUpper();
    if (emTextoClaro)
        *emTextoClaro = ok;
    return ok;
}
