/*
 * Checks makeMenuWindow, the factory that maps menu keys to master-data windows. For each key in
 * this area, WindowHost::openChild opens the window inside a QMdiArea. The window must be a
 * visible MasterWindow with the expected title, no pending new-row key and every query open in
 * browse state. Keys that belong to other areas, and the empty key, must produce no window.
 */
#include "MasterDataFixture.h"

#include "masterdata/MenuWindows.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/kit/MasterWindow.h"
#include "widgets/kit/WindowHost.h"

#include <QApplication>
#include <QMdiArea>

namespace masterdata::test {

namespace {

// A menu key and the window title it must produce.
struct MenuCase
{
    const char *key;
    const char *caption;
};

class MenuWindowTest
    : public MasterDataFixture
    , public ::testing::WithParamInterface<MenuCase>
{};

TEST_P(MenuWindowTest, KeyOpensItsWindowInTheMainWindowResting)
{
    ASSERT_NO_FATAL_FAILURE(open());
    QMdiArea area;
    area.resize(1000, 600);
    area.show();
    area.activateWindow();
    // The area must be active before the child opens, so the child's visibility and focus checks
    // hold.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    const QString key = QString::fromLatin1(GetParam().key);
    auto *window = qobject_cast<widgets::kit::MasterWindow *>(
        widgets::kit::WindowHost::openChild(&area, key, [this, key] { return makeMenuWindow(key, context); }));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromLatin1(GetParam().caption));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->LastRecordInsert(), QVariant());
    for (db::DataSet *query : window->queries()) {
        EXPECT_TRUE(query->isActive());
        EXPECT_EQ(query->state(), db::DataSet::State::Browse);
    }
}

// Test names become "Key7", "Key9" and so on, which are valid gtest names because the keys are
// digits.
INSTANTIATE_TEST_SUITE_P(Keys, MenuWindowTest,
                         ::testing::Values(MenuCase{"7", "Materials 1.3"}, MenuCase{"9", "Cars 1.3"},
                                           MenuCase{"10", "Drivers 1.1"}, MenuCase{"14", "Stores 1.1"},
                                           MenuCase{"15", "Company"}),
                         [](const auto &info) { return "Key" + std::string(info.param.key); });

TEST_F(MasterDataFixture, KeysOfOtherAreasOpenNothingHere)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // Each of these keys must make makeMenuWindow return nullptr.
    for (const char *key : {"8", "16", "20", ""})
        EXPECT_EQ(makeMenuWindow(QString::fromLatin1(key), context), nullptr) << key;
}

} // namespace

} // namespace masterdata::test
