#pragma once

#include <QByteArray>
#include <QString>

namespace report {

// Encrypted template files: the stored form sealed with a key derived from a password
// (Argon2id, then XSalsa20-Poly1305), so that a file read without the password, or
// changed, is refused rather than misread.
class TemplateCipher
{
public:
    static bool isEncrypted(const QByteArray &bytes);
    // Throw ReportError; decrypt names a wrong password or a damaged file as such.
    static QByteArray encrypt(const QByteArray &plain, const QString &password);
    static QByteArray decrypt(const QByteArray &sealed, const QString &password);
};

} // namespace report
