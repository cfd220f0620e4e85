/*
 * Wraps libsodium's password hashing. hash makes an Argon2 string with interactive limits. verify
 * accepts either such a string or a legacy plain value, and forStorage hashes a typed password
 * only when it is neither empty nor already a hash. Both hash and verify run ensureSodium before
 * calling the library, except when verify sees an empty stored value.
 */
#include "core/users/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace core::users {

namespace {

void ensureSodium()
{
    // The static runs sodium_init only once; a negative result is kept, so every later call throws
    // again.
    static const int result = sodium_init();
    if (result < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString PasswordHash::hash(const QString &plain)
{
    ensureSodium();
    const QByteArray bytes = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // crypto_pwhash_str writes a NUL-terminated ASCII string, which Latin-1 conversion reads
    // unchanged.
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString &stored, const QString &plain)
{
    if (stored.isEmpty())
        return true;
    ensureSodium();
    const QByteArray entry = plain.toUtf8();
    if (isHash(stored)) {
        const QByteArray hashText = stored.toLatin1();
        return crypto_pwhash_str_verify(hashText.constData(), entry.constData(), quint64(entry.size())) == 0;
    }
    // A value without a hash prefix is compared as plain UTF-8: the lengths first, then
    // sodium_memcmp, whose running time does not depend on where the bytes differ.
    const QByteArray legacy = stored.toUtf8();
    return legacy.size() == entry.size() && sodium_memcmp(legacy.constData(), entry.constData(), legacy.size()) == 0;
}

bool PasswordHash::isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)) ||
        stored.startsWith(QLatin1String(crypto_pwhash_argon2i_STRPREFIX));
}

QString PasswordHash::forStorage(const QString &entered)
{
    // An existing hash passes through unchanged, so writing back an untouched cell does not hash
    // the hash.
    return entered.isEmpty() || isHash(entered) ? entered : hash(entered);
}

} // namespace core::users
