#pragma once

#include "GridDriver.h"
#include "ModalDriver.h"
#include "TestDatabase.h"

#include "context/AppContext.h"
#include "station/TConfigTanimForm.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace widgets {
class GridColumn;
}

namespace station::test {

// Companies, addresses and two station rows in a fresh database, a logged-in master user
// and the configuration window over them, shown. Company 1 has two addresses, company 2
// one, company 3 none, company 4 is no longer active. Station 1 listens on TCP with
// company 1 and its first address; station 2 is serial and has no company.
class ConfigFormFixture
    : public ::testing::Test
    , public support::GridDriver
{
protected:
    void open(bool throughServer);

    db::DataSet &rows() { return window->ConfigTanimQuery; }
    widgets::GridColumn *cardRow(const char *field);
    bool shown(const char *field);
    // Makes a card's row current with a click on its value.
    void clickRow(const char *field);
    void clickButton(const char *field);
    // Types into the current card row's editor and leaves it with Enter.
    void typeInto(const char *field, const QString &text);
    void moveToStation(int key);
    // What another station sees: a second connection of its own.
    QVariant otherStationReads(const QString &sql);

    std::unique_ptr<support::TestDatabase> database;
    context::AppContext context;
    std::unique_ptr<TConfigTanimForm> window;
};

} // namespace station::test
