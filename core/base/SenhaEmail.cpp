/*
 * Seals a mail password with a libsodium secret key and opens it again, reading the key from the
 * installation settings on each call. Sealing makes and stores a key when it finds none usable;
 * opening never does, and gives an empty text instead. The prefix alone tells sealed values from
 * clear ones, so changing it would make stored sealed values pass as clear passwords.
 */
#include "core/base/SenhaEmail.h"

#include "core/base/ConfiguracaoInstalacao.h"

#include <sodium.h>

namespace {

const QLatin1String kPrefixo("vkse1:");
const QString kChave = QStringLiteral("ChaveSenhaEmail");

bool IniciaSodiumEmail()
{
    // The static runs sodium_init once per process; it returns 1 when the library was already
    // initialised, hence >= 0.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

QByteArray LeChave(const ContextoSistema& ctx)
{
    // A setting that does not decode to exactly the key length counts as no key.
    const QByteArray chave = QByteArray::fromBase64(ConfiguracaoInstalacao::Le(ctx, kChave, QString()).toLatin1());
    return chave.size() == crypto_secretbox_KEYBYTES ? chave : QByteArray();
}

} // namespace

bool SenhaEmail::Protegida(const QString& guardada)
{
    return guardada.startsWith(kPrefixo);
}

QString SenhaEmail::Protege(const ContextoSistema& ctx, const QString& senha)
{
    if (senha.isEmpty() || !IniciaSodiumEmail())
        return QString();
    QByteArray chave = LeChave(ctx);
    if (chave.isEmpty()) {
        chave.resize(crypto_secretbox_KEYBYTES);
        randombytes_buf(chave.data(), static_cast<size_t>(chave.size()));
        // The key is read back before use, so nothing is sealed under a key that the settings do
        // not return.
        if (!ConfiguracaoInstalacao::Grava(ctx, kChave, QString::fromLatin1(chave.toBase64())) || LeChave(ctx) != chave)
            return QString();
    }
    const QByteArray texto = senha.toUtf8();
    // Layout: nonce (24 bytes), then MAC (16) and ciphertext; an 8-byte password gives 48 bytes,
    // or 64 Base64 characters after the prefix.
    QByteArray saida(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + texto.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(saida.data());
    // A fresh nonce makes each sealing of the same password differ, so stored values cannot be
    // compared for equality.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(texto.constData()),
                          static_cast<unsigned long long>(texto.size()), nonce,
                          reinterpret_cast<const unsigned char*>(chave.constData()));
    sodium_memzero(chave.data(), static_cast<size_t>(chave.size()));
    return kPrefixo + QString::fromLatin1(saida.toBase64());
}

QString SenhaEmail::Desprotege(const ContextoSistema& ctx, const QString& guardada)
{
    if (!Protegida(guardada))
        return guardada;
    if (!IniciaSodiumEmail())
        return QString();
    const QByteArray caixa = QByteArray::fromBase64(guardada.mid(kPrefixo.size()).toLatin1());
    QByteArray chave = LeChave(ctx);
    const qsizetype minimo = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Without the length check, a box under 40 bytes would give a negative text size below.
    if (chave.isEmpty() || caixa.size() < minimo)
        return QString();
    QByteArray texto(caixa.size() - minimo, Qt::Uninitialized);
    const auto* nonce = reinterpret_cast<const unsigned char*>(caixa.constData());
    const bool ok = crypto_secretbox_open_easy(
                        reinterpret_cast<unsigned char*>(texto.data()), nonce + crypto_secretbox_NONCEBYTES,
                        static_cast<unsigned long long>(caixa.size() - crypto_secretbox_NONCEBYTES), nonce,
                        reinterpret_cast<const unsigned char*>(chave.constData()))
        == 0;
    sodium_memzero(chave.data(), static_cast<size_t>(chave.size()));
    return ok ? QString::fromUtf8(texto) : QString();
}
