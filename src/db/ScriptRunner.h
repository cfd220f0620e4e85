#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace db {

class Transaction;

// Runs scripts in isql's format: statements end with the terminator, "SET TERM x y"
// changes it, COMMIT commits. Data definition is committed statement by statement, as
// isql does, so later statements see the objects made before them.
class ScriptRunner
{
public:
    // The statements of a script, without terminators and SET TERM lines.
    static QStringList split(const QString &script);
    // beforeEach runs before every statement; what it throws ends the script there.
    static void run(Transaction &transaction, const QString &script, const std::function<void()> &beforeEach = {});
};

} // namespace db
