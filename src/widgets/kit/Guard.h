#pragma once

#include <QList>

#include <functional>

class QWidget;

namespace db {
class DataSet;
class Transaction;
} // namespace db

namespace widgets::kit {

// The one way a handler runs (buttons, keys, cell buttons, menu actions): the action, and
// on an error the program goes on after undoing what the action left half-done. Edits
// the action started in the watched data sets are cancelled (an edit already open before
// it stays, as it was), the work since the savepoint is rolled back where one was asked
// for, the normal cursor comes back and the default error box shows the message.
class Guard
{
public:
    // True when the action finished; false when it failed and was reported.
    static bool run(QWidget *owner, const QList<db::DataSet *> &watched, const std::function<void()> &action,
                    db::Transaction *savepointOn = nullptr);
};

} // namespace widgets::kit
