#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace db {

// Makes a new, working Velmor database: schema, seed, field captions in one language and
// the first master user.
class DatabaseCreator
{
public:
    struct Options
    {
        QString database; // bare path (embedded engine) or server:path
        QString user = QStringLiteral("SYSDBA");
        QString password; // empty: the configured administrator password
        QString masterLogin = QStringLiteral("MASTER");
        QString masterPassword;
        QString language = QStringLiteral("en"); // en, bg or tr
        bool demo = false; // sample companies, vehicles, materials and one TCP station
        // Called between statements; what it throws stops the creation, and the
        // half-made database is removed.
        std::function<void()> checkpoint;
    };

    static QStringList languages();
    // Returns the lines of a short report of what was made. Throws db::Error; a database
    // file that already exists is refused and left untouched, and so is a master password
    // with blanks around it, which the login (it trims what is typed) could never match.
    static QStringList create(const Options &options);
};

} // namespace db
