#include "core/users/PasswordHash.h"

#include <gtest/gtest.h>

#include <QStringList>

using core::users::PasswordHash;

TEST(PasswordHash, HashIsSaltedAndVerifiesOnlyItsPassword)
{
    const QString plain = QString::fromUtf8("Şifre 1 €");
    const QString first = PasswordHash::hash(plain);
    const QString second = PasswordHash::hash(plain);
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.contains(plain));
    EXPECT_LT(first.size(), 128); // fits SYS01_SIFRE
    for (const QString &stored : {first, second}) {
        EXPECT_TRUE(PasswordHash::isHash(stored));
        EXPECT_TRUE(PasswordHash::verify(stored, plain));
    }
    const QStringList wrong = {"", "*", QString::fromUtf8("şifre 1 €"), plain + " ", plain.left(plain.size() - 1)};
    for (const QString &entry : wrong)
        EXPECT_FALSE(PasswordHash::verify(first, entry)) << entry.toStdString();
}

TEST(PasswordHash, HashOfTheEmptyPasswordIsStillAPassword)
{
    const QString stored = PasswordHash::hash("");
    EXPECT_TRUE(PasswordHash::verify(stored, ""));
    EXPECT_FALSE(PasswordHash::verify(stored, "*"));
}

TEST(PasswordHash, StoredValuesOfEveryKind)
{
    struct Case
    {
        const char *stored;
        const char *entry;
        bool isHash;
        bool verifies;
    };
    const std::vector<Case> cases = {
        {"", "", false, true}, // no password
        {"", "*", false, true}, // no password accepts any entry
        {"", "anything", false, true},
        {"secret", "secret", false, true}, // plain value from before hashing
        {"secret", "Secret", false, false},
        {"secret", "secre", false, false},
        {"secret", "secret ", false, false},
        {" secret ", "secret", false, false},
        {"$argon2id$broken", "x", true, false},
        {"$argon2i$broken", "x", true, false},
        {"argon2id", "argon2id", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + c.entry);
        EXPECT_EQ(PasswordHash::isHash(c.stored), c.isHash);
        EXPECT_EQ(PasswordHash::verify(c.stored, c.entry), c.verifies);
    }
}

TEST(PasswordHash, ForStorageHashesOnlyATypedPassword)
{
    const QString typed = PasswordHash::forStorage(QStringLiteral("s3cret"));
    EXPECT_TRUE(PasswordHash::isHash(typed));
    EXPECT_TRUE(PasswordHash::verify(typed, QStringLiteral("s3cret")));
    EXPECT_FALSE(PasswordHash::verify(typed, QStringLiteral("s3cre")));
    // Saving the row again keeps the hash instead of hashing the hash.
    EXPECT_EQ(PasswordHash::forStorage(typed), typed);
    EXPECT_EQ(PasswordHash::forStorage(QString()), QString());
}
