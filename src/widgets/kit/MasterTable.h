#pragma once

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

    // The table with the last-saving user's names joined, as master-data windows select:
    // "SELECT ", "<table>.*,", "SYS01_USERS.SYS01_ADI,", "SYS01_USERS.SYS01_SOYADI", "FROM",
    // "<table>", the join, and "ORDER BY", orderBy when one is given.
    static QString userJoinedSelect(const QString &table, const QString &orderBy = QString());
};

} // namespace widgets::kit
