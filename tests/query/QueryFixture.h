#pragma once

#include "ModalDriver.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"

#include "context/AppContext.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

namespace query::test {

// A fresh database and a logged-in user (the master, unless asked otherwise); each test
// seeds what it needs with exec() and shows the window it drives.
class QueryFixture : public ::testing::Test
{
protected:
    void open(bool throughServer = false, bool master = true);

    template<typename Window>
    std::unique_ptr<Window> showWindow(int width = 1000, int height = 600)
    {
        auto window = std::make_unique<Window>(context);
        window->resize(width, height);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    // Runs on the test's own transaction and commits, as another program would have.
    void exec(const QStringList &statements);
    // The first row of a select through the window's transaction; several columns come
    // back as one text, "a/b/c", an empty one as "null".
    QVariant read(const QString &sql);
    // What another station sees: a second connection of its own.
    QVariant otherStationReads(const QString &sql);
    // Writes a picture of the widget for a look at it.
    static void snapshot(QWidget *widget, const QString &name);

    std::unique_ptr<support::TestDatabase> database;
    context::AppContext context;
    ModalDriver operatorAnswers;
};

} // namespace query::test
