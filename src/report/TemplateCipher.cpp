/*
 * Seals template bytes under a password and opens them again with libsodium. encrypt derives a key
 * with Argon2id from the password and a fresh random salt, then seals the data with
 * crypto_secretbox under a random nonce. It writes the magic header, salt, nonce and sealed bytes
 * in that order. decrypt reads those pieces back from the same offsets, derives the key again and
 * opens the box. Both wipe the key once it has been used.
 */
#include "report/TemplateCipher.h"

#include "report/ReportError.h"

#include <sodium.h>

namespace report {

namespace {

// Every sealed file starts with this prefix, and isEncrypted recognises a file by the prefix
// alone.
const QByteArray kMagic = QByteArrayLiteral("VELMOR-ENCRYPTED-REPORT-1\n");
constexpr qsizetype kSaltSize = crypto_pwhash_SALTBYTES;
constexpr qsizetype kNonceSize = crypto_secretbox_NONCEBYTES;

void ensureSodium()
{
    // sodium_init runs once per process and its result is kept, so a failed start throws on every
    // later call too; a negative result means failure.
    static const int result = sodium_init();
    if (result < 0)
        throw ReportError(QStringLiteral("The encryption library could not start."));
}

QByteArray keyFor(const QString &password, const QByteArray &salt)
{
    const QByteArray secret = password.toUtf8();
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    // The same password and salt always yield the same key, which is how decrypt rebuilds the key
    // from the salt stored in the file.
    if (crypto_pwhash(reinterpret_cast<unsigned char *>(key.data()), static_cast<unsigned long long>(key.size()),
                      secret.constData(), static_cast<unsigned long long>(secret.size()),
                      reinterpret_cast<const unsigned char *>(salt.constData()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                      crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw ReportError(QStringLiteral("Out of memory while deriving the file's key."));
    return key;
}

} // namespace

bool TemplateCipher::isEncrypted(const QByteArray &bytes)
{
    return bytes.startsWith(kMagic);
}

QByteArray TemplateCipher::encrypt(const QByteArray &plain, const QString &password)
{
    if (password.isEmpty())
        throw ReportError(QStringLiteral("An encrypted file needs a password."));
    ensureSodium();
    QByteArray salt(kSaltSize, Qt::Uninitialized);
    QByteArray nonce(kNonceSize, Qt::Uninitialized);
    randombytes_buf(salt.data(), static_cast<size_t>(salt.size()));
    randombytes_buf(nonce.data(), static_cast<size_t>(nonce.size()));
    QByteArray key = keyFor(password, salt);
    QByteArray sealed(plain.size() + crypto_secretbox_MACBYTES, Qt::Uninitialized);
    crypto_secretbox_easy(
        reinterpret_cast<unsigned char *>(sealed.data()), reinterpret_cast<const unsigned char *>(plain.constData()),
        static_cast<unsigned long long>(plain.size()), reinterpret_cast<const unsigned char *>(nonce.constData()),
        reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(key.data(), static_cast<size_t>(key.size()));
    // Example: 100 plain bytes seal to 116 because of the 16-byte MAC, so the file is the magic,
    // 16 salt bytes, 24 nonce bytes and those 116 bytes.
    return kMagic + salt + nonce + sealed;
}

QByteArray TemplateCipher::decrypt(const QByteArray &sealed, const QString &password)
{
    const qsizetype header = kMagic.size() + kSaltSize + kNonceSize;
    // The size check keeps cipherSize at least as large as the MAC, so plain never gets a negative
    // length.
    if (!isEncrypted(sealed) || sealed.size() < header + crypto_secretbox_MACBYTES)
        throw ReportError(QStringLiteral("The file is not an encrypted report template."));
    ensureSodium();
    QByteArray key = keyFor(password, sealed.mid(kMagic.size(), kSaltSize));
    const QByteArray nonce = sealed.mid(kMagic.size() + kSaltSize, kNonceSize);
    const qsizetype cipherSize = sealed.size() - header;
    QByteArray plain(cipherSize - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    const int result = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                                  reinterpret_cast<const unsigned char *>(sealed.constData()) + header,
                                                  static_cast<unsigned long long>(cipherSize),
                                                  reinterpret_cast<const unsigned char *>(nonce.constData()),
                                                  reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(key.data(), static_cast<size_t>(key.size()));
    // A wrong password and a changed byte both fail the same MAC check, so one message covers both
    // cases.
    if (result != 0)
        throw ReportError(QStringLiteral("The password is wrong or the file is damaged."));
    return plain;
}

} // namespace report
