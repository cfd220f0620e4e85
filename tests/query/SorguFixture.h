#pragma once

#include "ModalDriver.h"
#include "TestDatabase.h"

#include "context/AppContext.h"
#include "query/TSorguForm.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class QPushButton;
class QWidget;

namespace widgets {
class DataGrid;
}

namespace querytest {

// A fresh database with companies and report group 60, whose script narrows its rows with
// two condition markers, one of them empty, and refers to the first entered value and
// operator; a master logged in
// and the query window shown for the group.
class SorguFixture : public ::testing::Test
{
protected:
    static const QString kScript;

    void SetUp() override;
    void TearDown() override;

    void openWindow(bool masterMode = true);
    void exec(const QString &sql);
    // Read over a connection of its own, so only what was committed shows.
    QStringList committed(const QString &sql);

    widgets::DataGrid *grid(const char *name) const;
    QPushButton *button(const char *name) const;
    QWidget *formControl(const QString &name) const;
    // Clicks the row whose field shows this text and presses Enter on it (or double-clicks
    // it), as the operator picks a list entry.
    void pick(const char *gridName, const char *field, const QString &text, bool doubleClick = false);
    void showTab(const QString &caption);
    bool tabVisible(const QString &caption) const;
    // Builds a condition step by step: field, operator, value, and a connector when given.
    void buildCondition(const QString &field, const QString &op, const QString &value,
                        const QString &connector = QString());
    // The window's statement for the group's script, prepared and run: the names it gives.
    QStringList run(const QString &statement);

    std::unique_ptr<support::TestDatabase> database;
    context::AppContext context;
    std::unique_ptr<query::TSorguForm> window;
};

} // namespace querytest
