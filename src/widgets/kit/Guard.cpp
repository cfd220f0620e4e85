#include "widgets/kit/Guard.h"

#include "db/DataSet.h"
#include "db/Transaction.h"
#include "widgets/messages/DefaultErrorBox.h"

#include <QApplication>
#include <QPointer>

#include <exception>
#include <vector>

namespace widgets::kit {

namespace {

// Nested guards each take a savepoint of their own.
int g_depth = 0;

struct Depth
{
    Depth() { ++g_depth; }
    ~Depth() { --g_depth; }
};

// A commit-retaining inside the action ends the savepoint with the work it covered;
// what was committed stays, so a savepoint that is gone is no error here.
void quietly(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &) {}
}

} // namespace

bool Guard::run(QWidget *owner, const QList<db::DataSet *> &watched, const std::function<void()> &action,
                db::Transaction *savepointOn)
{
    const Depth depth;
    std::vector<QPointer<db::DataSet>> idle;
    for (db::DataSet *dataSet : watched)
        if (dataSet && !dataSet->isEditing())
            idle.emplace_back(dataSet);
    const QString savepoint = QStringLiteral("VELMOR_GUARD_%1").arg(g_depth);
    try {
        if (savepointOn)
            savepointOn->savepoint(savepoint);
        action();
        if (savepointOn)
            quietly([&] { savepointOn->releaseSavepoint(savepoint); });
        return true;
    } catch (const std::exception &error) {
        for (const QPointer<db::DataSet> &dataSet : idle)
            if (dataSet && dataSet->isEditing())
                dataSet->cancel();
        if (savepointOn)
            quietly([&] { savepointOn->rollbackToSavepoint(savepoint); });
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        ShowDefaultError(error, owner);
        return false;
    }
}

} // namespace widgets::kit
