#pragma once

#include <QString>

namespace core::users {

// Keeps SYS01_SIFRE out of the clear: Argon2id strings in libsodium's format. Rows written
// before hashing still hold the plain password and are recognised as such.
class PasswordHash
{
public:
    // A new salted hash of the password (interactive limits). Throws std::runtime_error
    // when the library cannot start or runs out of memory.
    static QString hash(const QString &plain);
    // Whether the entry matches the stored value. An empty stored value is "no password"
    // and accepts any entry.
    static bool verify(const QString &stored, const QString &plain);
    // Whether the stored value is a hash made by hash(), not a legacy plain password.
    static bool isHash(const QString &stored);
    // What a users window writes for the value in its password cell: a typed password as
    // its hash; an empty value, or one that is already a hash, as it stands.
    static QString forStorage(const QString &entered);
};

} // namespace core::users
