/*
 * Tests of the choosers TMenuChoForm and TReportChoForm, each opened after logInMaster over a
 * database that has an extra menu entry 60 whose SYS02_ICERIK is "16". The tests check how chosen
 * keys are painted, by sampling pixels from a grab of the grid's viewport. They also check how
 * pick and Enter toggle SelectedMemo, how the grouping button switches the layout, and which
 * report keys the report chooser lists.
 */
#include "UsersFixture.h"

#include "reports/TReportChoForm.h"
#include "users/TMenuChoForm.h"

#include <QPushButton>

using namespace userstest;

namespace {

class ChooserTest : public UsersFixture
{
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        // An entry whose caption is the text of another entry's key.
        exec("INSERT INTO SYS02_MENULER (SYS02_KEY, SYS02_GRUP, SYS02_ALTGRUP, SYS02_ICERIK, SYS02_MASTERICIN, "
             "SYS02_FOREVER) VALUES (60, 'Weighing', 'Station', '16', 'H', 'H')");
        database->transaction().commit();
        ASSERT_NO_FATAL_FAILURE(logInMaster());
    }

    // The colour the chooser paints under a cell, away from its text.
    static QColor background(widgets::kit::KeyChooser &chooser, int sourceRow, const char *field)
    {
        widgets::GridModel *model = chooser.Grid->gridModel();
        const QRect rect = chooser.GridView->visualRect(
            model->indexOfSourceRow(sourceRow, model->columnOfField(QString::fromLatin1(field))));
        const QImage image = chooser.GridView->viewport()->grab().toImage();
        // visualRect is in viewport coordinates, which are the coordinates of the grabbed image
        // here. The sample point is 3 pixels left of the cell's right edge, at its vertical
        // centre.
        return image.pixelColor(rect.right() - 3, rect.center().y());
    }

    static int rowOf(widgets::kit::KeyChooser &chooser, const char *field, int key)
    {
        // Returns the data-set row, which is the source row that background expects, or -1 when no
        // loaded record holds that key.
        for (int row = 0; row < chooser.query().recordCount(); ++row)
            if (chooser.query().valueAt(row, chooser.query().fieldIndex(QString::fromLatin1(field))).toInt() == key)
                return row;
        return -1;
    }
};

TEST_F(ChooserTest, ChosenRowsAreMarkedByTheirKeyOnly)
{
    users::TMenuChoForm chooser(context.IBTransaction);
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Menu Erişim Formu 1.0"));
    // Key 16 is chosen before showing. Entry 60's caption is also "16", so a mark based on text
    // rather than on the key would paint entry 60 as well.
    chooser.SelectedMemo = QStringList{"16"};
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    const int chosen = rowOf(chooser, "SYS02_KEY", 16);
    const int lookalike = rowOf(chooser, "SYS02_KEY", 60);
    ASSERT_GE(chosen, 0);
    ASSERT_GE(lookalike, 0);
    // The exact colour is compared only for cells on a row that is not current.
    const QColor green(0, 128, 0);
    EXPECT_EQ(background(chooser, chosen, "SYS02_KEY"), green);
    EXPECT_NE(background(chooser, chosen, "SYS02_ICERIK"), green);
    EXPECT_NE(background(chooser, lookalike, "SYS02_KEY"), green);
    EXPECT_NE(background(chooser, lookalike, "SYS02_ICERIK"), green) << "its caption only reads like a chosen key";

    // Toggling twice gives the selection back; each toggle repaints. The mark shows on the
    // current row instead of the selection colour (under the row's light focus frame), and
    // stays when another row is current.
    const auto looksGreen = [](const QColor &colour) {
        // On the current row the focus frame alters the pixel, so a tolerant check is used. The
        // pure green (0,128,0) has hue 120, saturation 255 and value 128, which falls inside every
        // bound here.
        return colour.hue() >= 110 && colour.hue() <= 140 && colour.saturation() > 200 && colour.value() < 160;
    };
    // Clicks entry 7's SYS02_ICERIK cell, which makes entry 7 the current row. That matters for
    // the Enter test at the end.
    const auto moveAway = [&chooser] {
        widgets::GridModel *model = chooser.Grid->gridModel();
        const QRect other = chooser.GridView->visualRect(
            model->indexOfSourceRow(rowOf(chooser, "SYS02_KEY", 7), model->columnOfField("SYS02_ICERIK")));
        QTest::mouseClick(chooser.GridView->viewport(), Qt::LeftButton, {}, other.center());
    };
    // The first pick of 60 appends it after 16, and the second pick below removes it again.
    pick(&chooser, QStringLiteral("SYS02_KEY"), {"60"});
    EXPECT_EQ(chooser.SelectedMemo, (QStringList{"16", "60"}));
    EXPECT_TRUE(looksGreen(background(chooser, lookalike, "SYS02_KEY"))) << "on the current row";
    EXPECT_FALSE(looksGreen(background(chooser, lookalike, "SYS02_ICERIK")));
    moveAway();
    EXPECT_EQ(background(chooser, lookalike, "SYS02_KEY"), green);
    pick(&chooser, QStringLiteral("SYS02_KEY"), {"60"});
    EXPECT_EQ(chooser.SelectedMemo, QStringList{"16"});
    EXPECT_FALSE(looksGreen(background(chooser, lookalike, "SYS02_KEY"))) << "on the current row";
    moveAway();
    EXPECT_NE(background(chooser, lookalike, "SYS02_KEY"), green);
    // Enter toggles the current row as well, and does not close the chooser.
    QTest::keyClick(chooser.GridView, Qt::Key_Return);
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(chooser.SelectedMemo, (QStringList{"16", "7"})) << "the current row, 7, is chosen";
}

TEST_F(ChooserTest, GrupSwitchesBetweenGroupedAndFlatLayouts)
{
    // For each chooser: how to build it, its expected title, the two fields it groups by, and
    // their column captions in the flat layout.
    const struct
    {
        std::function<std::unique_ptr<widgets::kit::KeyChooser>()> make;
        QString caption;
        QStringList groups;
        QStringList flatCaptions;
    } cases[] = {
        {[this] { return std::make_unique<users::TMenuChoForm>(context.IBTransaction); },
         QStringLiteral("Menu Erişim Formu 1.0"),
         {QStringLiteral("SYS02_GRUP"), QStringLiteral("SYS02_ALTGRUP")},
         {QStringLiteral("Menu1"), QStringLiteral("Menu2")}},
        {[this] { return std::make_unique<reports::TReportChoForm>(context.IBTransaction); },
         QStringLiteral("Report"),
         {QStringLiteral("SQL04_SQL_GRP"), QStringLiteral("SQL04_SQL_NAME")},
         {QStringLiteral("Grup"), QStringLiteral("SQL")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        std::unique_ptr<widgets::kit::KeyChooser> chooser = c.make();
        chooser->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chooser.get()));
        EXPECT_EQ(chooser->windowTitle(), c.caption);
        // Odd presses expect two grouped columns with both group fields hidden, and even presses
        // expect a flat grid showing them with their captions. Three presses check the switch in
        // both directions.
        for (int press = 1; press <= 3; ++press) {
            QTest::mouseClick(chooser->GruplacxButton, Qt::LeftButton);
            const bool grouped = press % 2 == 1;
            EXPECT_EQ(chooser->GridView->groupedColumns().size(), grouped ? 2 : 0) << press;
            for (int i = 0; i < 2; ++i) {
                widgets::GridColumn *column = chooser->GridView->column(c.groups.at(i));
                EXPECT_EQ(column->isVisible(), !grouped);
                if (!grouped)
                    EXPECT_EQ(column->caption(), c.flatCaptions.at(i));
            }
        }
    }
}

TEST_F(ChooserTest, ReportChooserOffersNoTemplateKeptForMasters)
{
    reports::TReportChoForm chooser(context.IBTransaction);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    EXPECT_EQ(chooser.GridView->bands(), QStringList{QStringLiteral("Geçerli Rapor Erişim ")});
    QStringList offered;
    // Reads the keys from the chooser's query rather than from the view, so rows scrolled out of
    // view still count.
    for (int row = 0; row < chooser.query().recordCount(); ++row)
        offered << chooser.query().valueAt(row, chooser.query().fieldIndex("SQL01_KEY")).toString();
    EXPECT_TRUE(offered.contains("501"));
    EXPECT_TRUE(offered.contains("502"));
    EXPECT_FALSE(offered.contains("503"));
    EXPECT_FALSE(offered.contains("511"));
    // Closing without Ok is no choice.
    pick(&chooser, QStringLiteral("SQL01_KEY"), {"501"});
    chooser.reject();
    EXPECT_EQ(chooser.result(), QDialog::Rejected);
}

} // namespace
