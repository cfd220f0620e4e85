#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace widgets::kit {

// What a window's query writes back: its table, the integer key filled from the generator
// of the same name, the stored columns its statements write (joined display columns are
// never written), and its main statement.
struct MasterTable
{
    QString table{};
    QString key{};
    QStringList stored{};
    QString select{};
    // Stamped with today's date before each post, where the table has one.
    QString updateDate{};
    // SYS01_KEY := the logged-in user's key before each post.
    bool stampUser = true;
    // Deletes are committed at once instead of with the next commit anywhere.
    bool commitAfterDelete = false;
    // The key is drawn when a new row is first posted, not when it is started, so rows
    // started at the same time on several stations are numbered in the order they are saved.
    bool keyOnPost = false;
    // Rows of other tables that hold this row's key in a column and go with it when it is
    // deleted, in the same step: the row and its own rows go together or not at all.
    struct OwnedRows
    {
        QString table{};
        QString column{};
    };
    QList<OwnedRows> ownedRows{};

    // The table with the last-saving user's names joined, as master-data windows select:
    // "SELECT ", "<table>.*,", "SYS01_USERS.SYS01_ADI,", "SYS01_USERS.SYS01_SOYADI", "FROM",
    // "<table>", the join, and "ORDER BY", orderBy when one is given.
    static QString userJoinedSelect(const QString &table, const QString &orderBy = QString());
};

} // namespace widgets::kit
