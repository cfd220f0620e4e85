/*
 * Drives TMenuConfigForm through its grid navigator's buttons and direct model writes to the
 * current record, then reads back what was committed through committed and committedKeys. One test
 * changes an entry's key and checks that its SYS03_MENUERISIM rows follow. The other inserts an
 * entry and checks where it lands and which key and flag values are stored.
 */
#include "UsersFixture.h"

#include "users/TMenuConfigForm.h"
#include "widgets/grid/GridNavigator.h"

using namespace userstest;
using widgets::GridNavigator;

namespace {

class MenuConfigTest : public UsersFixture
{
protected:
    void open()
    {
        // A failed assertion here returns only from open, so each test wraps the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_NO_FATAL_FAILURE(logInMaster());
        menu = std::make_unique<users::TMenuConfigForm>(context);
        menu->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    }
    void press(GridNavigator::Button button)
    {
        QTest::mouseClick(menu->Menu_cxGrid->navigator()->button(button), Qt::LeftButton);
    }
    bool setCell(const char *field, const QVariant &value)
    {
        widgets::GridModel *model = menu->Menu_cxGrid->gridModel();
        // Writes through the model at the data set's current record, which is the row the
        // navigator's Edit or Insert acts on. setData's result is returned so the caller can
        // assert that the write was accepted.
        return model->setData(
            model->indexOfSourceRow(menu->ConfigTanimQuery.recNo(), model->columnOfField(QString::fromLatin1(field))),
            value);
    }

    std::unique_ptr<users::TMenuConfigForm> menu;
};

TEST_F(MenuConfigTest, ChangedKeyTakesItsRightsAlong)
{
    // Rights 900 and 901 point at entry 9 and 902 at entry 10. After 9 becomes 90, only the first
    // two should change.
    exec("INSERT INTO SYS03_MENUERISIM (SYS03_KEY, SYS01_KEY, SYS02_KEY) VALUES (900, 70, 9)");
    exec("INSERT INTO SYS03_MENUERISIM (SYS03_KEY, SYS01_KEY, SYS02_KEY) VALUES (901, 71, 9)");
    exec("INSERT INTO SYS03_MENUERISIM (SYS03_KEY, SYS01_KEY, SYS02_KEY) VALUES (902, 71, 10)");
    database->transaction().commit();
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("Menu Config 1.1"));
    ASSERT_TRUE(menu->ConfigTanimQuery.locate(QStringLiteral("SYS02_KEY"), 9));
    press(GridNavigator::Button::Edit);
    ASSERT_TRUE(setCell("SYS02_KEY", 90));
    press(GridNavigator::Button::Post);
    // Browse state confirms that Post completed rather than leaving the row in edit.
    ASSERT_EQ(menu->ConfigTanimQuery.state(), db::DataSet::State::Browse);

    EXPECT_EQ(committedKeys("SELECT SYS02_ICERIK FROM SYS02_MENULER WHERE SYS02_KEY = 90"), QStringList{"Cars 1.3"});
    EXPECT_TRUE(committed("SELECT SYS02_KEY FROM SYS02_MENULER WHERE SYS02_KEY = 9").isEmpty());
    EXPECT_EQ(committedKeys("SELECT SYS03_KEY || ':' || SYS02_KEY FROM SYS03_MENUERISIM ORDER BY SYS03_KEY"),
              (QStringList{"900:90", "901:90", "902:10"}));

    // Saving the entry again without a new key moves nothing.
    press(GridNavigator::Button::Edit);
    // Only SYS02_ICERIK changes and the key stays 90, so the rights listing must come out the same
    // as before.
    ASSERT_TRUE(setCell("SYS02_ICERIK", QStringLiteral("Vehicles")));
    press(GridNavigator::Button::Post);
    EXPECT_EQ(committedKeys("SELECT SYS03_KEY || ':' || SYS02_KEY FROM SYS03_MENUERISIM ORDER BY SYS03_KEY"),
              (QStringList{"900:90", "901:90", "902:10"}));
}

TEST_F(MenuConfigTest, NewEntryTakesTheNextKeyAtTheEndAndIsNeitherForEverybodyNorForMasters)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // The count is taken before Insert: with 12 entries, the new row must be at recNo 12, just
    // after the last one.
    const int rows = menu->ConfigTanimQuery.recordCount();
    press(GridNavigator::Button::Insert);
    ASSERT_EQ(menu->ConfigTanimQuery.state(), db::DataSet::State::Insert);
    EXPECT_EQ(menu->ConfigTanimQuery.recNo(), rows) << "appended after the last entry";
    ASSERT_TRUE(setCell("SYS02_ICERIK", QStringLiteral("Extra")));
    ASSERT_TRUE(setCell("SYS02_GRUP", QStringLiteral("System")));
    press(GridNavigator::Button::Post);
    // The key and both flag fields are joined into one text, so the single expected entry is key
    // 101 followed by H and H.
    EXPECT_EQ(committedKeys("SELECT SYS02_KEY || SYS02_FOREVER || SYS02_MASTERICIN FROM SYS02_MENULER "
                            "WHERE SYS02_ICERIK = 'Extra'"),
              QStringList{"101HH"});
}

} // namespace
