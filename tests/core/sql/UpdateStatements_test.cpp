#include "core/sql/SqlParseError.h"
#include "core/sql/UpdateStatements.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using core::sql::SqlParseError;
using core::sql::UpdateStatements;

TEST(UpdateStatements, WriteStatementsFollowTheStoredColumns)
{
    const auto made =
        UpdateStatements::make(QStringLiteral("GEN05_STORE"), QStringLiteral("GEN05_KEY"),
                               {QStringLiteral("GEN05_KEY"), QStringLiteral("SYS01_KEY"), QStringLiteral("GEN05_NAME")},
                               QStringLiteral("SELECT * FROM GEN05_STORE"));
    EXPECT_EQ(made.insertSql,
              QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, SYS01_KEY, GEN05_NAME) "
                             "VALUES (:GEN05_KEY, :SYS01_KEY, :GEN05_NAME)"));
    EXPECT_EQ(made.modifySql,
              QStringLiteral("UPDATE GEN05_STORE SET GEN05_KEY = :GEN05_KEY, SYS01_KEY = :SYS01_KEY, "
                             "GEN05_NAME = :GEN05_NAME WHERE GEN05_KEY = :OLD_GEN05_KEY"));
    EXPECT_EQ(made.deleteSql, QStringLiteral("DELETE FROM GEN05_STORE WHERE GEN05_KEY = :OLD_GEN05_KEY"));
}

TEST(UpdateStatements, OwnedRowsGoByTheOwnersKey)
{
    EXPECT_EQ(UpdateStatements::ownedRowsDelete(QStringLiteral("INV02_IO_RECORDS"), QStringLiteral("INV01_KEY")),
              QStringLiteral("DELETE FROM INV02_IO_RECORDS WHERE INV01_KEY = :OWNER_KEY"));
    const char *const refused[][2] = {{"T; DROP TABLE X", "K"}, {"T", "K = K OR 1 = 1"}, {"", "K"}, {"T", ""}};
    for (const auto &names : refused) {
        EXPECT_THROW(UpdateStatements::ownedRowsDelete(QString::fromLatin1(names[0]), QString::fromLatin1(names[1])),
                     SqlParseError)
            << names[0] << " " << names[1];
    }
}

TEST(UpdateStatements, RefreshIsTheMainStatementWithoutOrderForOneKey)
{
    const struct
    {
        const char *select;
        const char *refresh;
    } cases[] = {
        {"SELECT \nCAR01_FIRMALAR.*,\nSYS01_USERS.SYS01_ADI,\nSYS01_USERS.SYS01_SOYADI\nFROM\nCAR01_FIRMALAR\n"
         "LEFT OUTER JOIN SYS01_USERS ON ( CAR01_FIRMALAR.SYS01_KEY = SYS01_USERS.SYS01_KEY)\nORDER BY\nCAR01_NAME",
         "SELECT "
         "\r\nCAR01_FIRMALAR.*,\r\nSYS01_USERS.SYS01_ADI,\r\nSYS01_USERS.SYS01_SOYADI\r\nFROM\r\nCAR01_FIRMALAR\r\n"
         "LEFT OUTER JOIN SYS01_USERS ON ( CAR01_FIRMALAR.SYS01_KEY = SYS01_USERS.SYS01_KEY)\r\n \r\n"
         "WHERE (CAR01_FIRMALAR.CAR01_KEY = :CAR01_KEY) "},
        // A detail's own condition gives way to the key.
        {"SELECT * FROM CAR01_FIRMALAR WHERE CAR01_AKTIV = :A",
         "SELECT * FROM CAR01_FIRMALAR WHERE (CAR01_FIRMALAR.CAR01_KEY = :CAR01_KEY) "},
        {"SELECT * FROM CAR01_FIRMALAR",
         "SELECT * FROM CAR01_FIRMALAR\r\n \r\nWHERE (CAR01_FIRMALAR.CAR01_KEY = :CAR01_KEY) "},
    };
    for (const auto &c : cases) {
        const auto made = UpdateStatements::make(QStringLiteral("CAR01_FIRMALAR"), QStringLiteral("CAR01_KEY"),
                                                 {QStringLiteral("CAR01_KEY")}, QString::fromLatin1(c.select));
        EXPECT_EQ(made.refreshSql, QString::fromLatin1(c.refresh)) << c.select;
    }
}

TEST(UpdateStatements, NamesThatAreNotPlainIdentifiersAreRefused)
{
    const QString select = QStringLiteral("SELECT * FROM T");
    const struct
    {
        const char *table;
        const char *key;
        QStringList stored;
        const char *select;
    } cases[] = {
        {"T; DROP TABLE X", "K", {"K"}, "SELECT * FROM T"},
        {"T", "K = 1 OR 1", {"K"}, "SELECT * FROM T"},
        {"T", "K", {"K", "A, B"}, "SELECT * FROM T"},
        {"T", "K", {"K", "\"A\""}, "SELECT * FROM T"},
        {"T", "1K", {"K"}, "SELECT * FROM T"},
        {"T", "K", {}, "SELECT * FROM T"},
        {"T", "K", {"K"}, "UPDATE T SET K = 1"},
    };
    for (const auto &c : cases) {
        EXPECT_THROW(UpdateStatements::make(QString::fromLatin1(c.table), QString::fromLatin1(c.key), c.stored,
                                            QString::fromLatin1(c.select)),
                     SqlParseError)
            << c.table << " " << c.key;
    }
    EXPECT_TRUE(UpdateStatements::isPlainIdentifier(QStringLiteral("MAL01_VALUE$1")));
    EXPECT_FALSE(UpdateStatements::isPlainIdentifier(QString(64, QLatin1Char('A'))));
    EXPECT_FALSE(UpdateStatements::isPlainIdentifier(QString()));
}
