#pragma once

#include "GridDriver.h"
#include "ModalDriver.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"

#include "context/AppContext.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

namespace masterdata::test {

// A fresh database with companies, addresses, drivers, stores, materials and prices, and
// a logged-in master user; each test shows the window it drives. Company 3 and driver 3
// are no longer active; company 1 has two addresses, company 2 one. Every generator
// stands at 100, so the first new row of any table gets key 101.
class MasterDataFixture
    : public ::testing::Test
    , public support::GridDriver
{
protected:
    void open(bool throughServer = false);

    template<typename Window>
    std::unique_ptr<Window> showWindow()
    {
        auto window = std::make_unique<Window>(context);
        window->resize(1000, 600);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    // The first row of a select, read through the window's own transaction; several
    // columns come back as one text, "a/b/c".
    QVariant read(const QString &sql);
    // What another station sees: a second connection of its own.
    QVariant otherStationReads(const QString &sql);

    std::unique_ptr<support::TestDatabase> database;
    context::AppContext context;
    ModalDriver operatorAnswers;
};

} // namespace masterdata::test
