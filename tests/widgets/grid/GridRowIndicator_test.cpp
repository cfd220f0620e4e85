/*
 * Checks the row indicator strip a table view can show at its left edge. The tests cover its
 * layout beside the header and rows, the mark it draws on the current row for each data set state,
 * and clicks that move the current row. They build on the shared table fixture's grid, view and
 * data set, change state through the navigator, and check both the marker the indicator reports
 * and the pixels it paints. A banded view repeats the layout and click checks.
 */
#include "TableGridFixture.h"

#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/grid/GridRowIndicator.h"

#include <QHeaderView>
#include <QImage>
#include <QMap>

using namespace widgets;
using Marker = GridRowIndicator::Marker;

namespace {

class GridRowIndicatorTest : public widgetstest::TableGridFixture
{
protected:
    GridRowIndicator *indicator() { return view->rowIndicator(); }
    // The cell a row's mark is drawn in, in the indicator's coordinates.
    QRect rowCell(int sourceRow)
    {
        const QRect rect = view->visualRect(cell(sourceRow, "CAR01_NAME"));
        // The visual rect is in viewport coordinates, while the indicator starts level with the
        // header's top, so the header height is added; the cell spans the whole strip width.
        return {0, rect.top() + view->header()->height(), indicator()->width(), rect.height()};
    }
    // How many pixels of a cell carry the text colour the marks are drawn in.
    int markPixels(int sourceRow)
    {
        const QImage image = indicator()->grab().toImage();
        // A 2-pixel inset keeps cell borders out of the count, and grab pixels are scaled back
        // from widget coordinates.
        const QRect area = rowCell(sourceRow).adjusted(2, 2, -2, -2);
        const QColor ink = indicator()->palette().color(QPalette::ButtonText);
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x * image.width() / indicator()->width(),
                                                  y * image.height() / indicator()->height());
                // A pixel counts when its lightness is within 60 of the button-text colour, so
                // antialiased edges of the mark still count.
                count += qAbs(c.lightness() - ink.lightness()) < 60 ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(GridRowIndicatorTest, HiddenUntilAskedForThenTakesAStripLeftOfHeaderAndRows)
{
    EXPECT_FALSE(indicator()->isVisible());
    // The viewport's left edge without the strip is the reference; showing the strip must move it
    // right by exactly the strip's width.
    const int plainLeft = view->viewport()->geometry().left();
    view->setRowIndicatorVisible(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(indicator()->isVisible());
    EXPECT_GT(indicator()->width(), 0);
    EXPECT_EQ(view->viewport()->geometry().left(), plainLeft + indicator()->width());
    EXPECT_EQ(view->header()->geometry().left(), view->viewport()->geometry().left());
    // The strip ends where the viewport begins and spans from the header's top to the viewport's
    // bottom.
    EXPECT_EQ(indicator()->geometry().right() + 1, view->viewport()->geometry().left());
    EXPECT_EQ(indicator()->geometry().top(), view->header()->geometry().top());
    EXPECT_EQ(indicator()->geometry().bottom(), view->viewport()->geometry().bottom());
    // Columns still stand under their captions.
    const int name = logical("CAR01_NAME");
    EXPECT_EQ(view->visualRect(cell(0, "CAR01_NAME")).left(), view->header()->sectionViewportPosition(name));

    view->setRowIndicatorVisible(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(indicator()->isVisible());
    EXPECT_EQ(view->viewport()->geometry().left(), plainLeft);
}

TEST_F(GridRowIndicatorTest, MarksTheCurrentRowWithTheDataSetsState)
{
    view->setRowIndicatorVisible(true);
    // Auto-edit is off, so Edit and Insert on the navigator are what change the data set state
    // here.
    grid->setAutoEdit(false);
    view->setCurrentIndex(cell(2, "CAR01_NAME"));
    QCoreApplication::processEvents();
    EXPECT_EQ(indicator()->marker(), Marker::Browse);
    EXPECT_EQ(indicator()->markerRect(), rowCell(2));
    EXPECT_GT(markPixels(2), 0);
    // Row 1 must carry no mark, so the count tells the current row apart from the others.
    EXPECT_EQ(markPixels(1), 0);

    // Each step pairs a navigator press with the marker and data set state it must produce; Cancel
    // after Edit and after Insert returns to Browse.
    const struct
    {
        GridNavigator::Button press;
        Marker marker;
        db::DataSet::State state;
    } steps[] = {
        {GridNavigator::Button::Edit, Marker::Edit, db::DataSet::State::Edit},
        {GridNavigator::Button::Cancel, Marker::Browse, db::DataSet::State::Browse},
        {GridNavigator::Button::Insert, Marker::Insert, db::DataSet::State::Insert},
        {GridNavigator::Button::Cancel, Marker::Browse, db::DataSet::State::Browse},
    };
    // Each state draws its own mark.
    QMap<Marker, QImage> marks;
    // Only the marker rect is grabbed, so comparing images compares the marks themselves wherever
    // the row sits.
    const auto markImage = [this] { return indicator()->grab(indicator()->markerRect()).toImage(); };
    marks.insert(Marker::Browse, markImage());
    for (const auto &step : steps) {
        SCOPED_TRACE(int(step.press));
        grid->navigator()->press(step.press);
        QCoreApplication::processEvents();
        ASSERT_EQ(f.query().state(), step.state);
        EXPECT_EQ(indicator()->marker(), step.marker);
        // After Insert the current row is the new one, so the mark is located from recNo rather
        // than assumed to stay on row 2.
        const int row = f.query().recNo();
        EXPECT_EQ(indicator()->markerRect(), rowCell(row));
        EXPECT_GT(markPixels(row), 0);
        // Inserting an existing key in a QMap replaces its image, so exactly three images remain,
        // one per marker.
        marks.insert(step.marker, markImage());
    }
    ASSERT_EQ(marks.size(), 3);
    EXPECT_NE(marks[Marker::Browse], marks[Marker::Edit]);
    EXPECT_NE(marks[Marker::Browse], marks[Marker::Insert]);
    EXPECT_NE(marks[Marker::Edit], marks[Marker::Insert]);
}

TEST_F(GridRowIndicatorTest, PressingARowsCellMakesItCurrent)
{
    view->setRowIndicatorVisible(true);
    view->setCurrentIndex(cell(0, "CAR01_KOD"));
    QCoreApplication::processEvents();
    for (int row : {3, 1, 4}) {
        // Clicking a row in the strip makes it current in the data set and in the view, keeping
        // the column that was current.
        QTest::mouseClick(indicator(), Qt::LeftButton, {}, rowCell(row).center());
        EXPECT_EQ(f.query().recNo(), row);
        EXPECT_EQ(view->currentIndex(), cell(row, "CAR01_KOD"));
    }
    // The corner above the rows moves nothing.
    QTest::mouseClick(indicator(), Qt::LeftButton, {}, QPoint(indicator()->width() / 2, 2));
    EXPECT_EQ(f.query().recNo(), 4);
}

TEST_F(GridRowIndicatorTest, BandedViewMarksItsRowsUnderTheBands)
{
    // The fixture's grid is destroyed before a banded grid is built over the same data set.
    grid.reset();
    DataGrid banded(DataGrid::ViewKind::BandedTable);
    banded.setDataSet(&f.query());
    GridBandedTableView *bandedView = banded.bandedTableView();
    bandedView->addBand(QStringLiteral("Company"));
    for (const char *field : {"CAR01_KOD", "CAR01_NAME"})
        bandedView->addBandColumn(QString::fromLatin1(field));
    bandedView->setRowIndicatorVisible(true);
    banded.resize(500, 300);
    banded.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&banded));
    GridRowIndicator *bandedIndicator = bandedView->rowIndicator();
    ASSERT_TRUE(bandedIndicator->isVisible());
    EXPECT_EQ(bandedIndicator->geometry().top(), bandedView->header()->geometry().top());
    EXPECT_EQ(bandedView->header()->geometry().left(), bandedView->viewport()->geometry().left());
    const QModelIndex third = banded.gridModel()->indexOfSourceRow(2, 1);
    const QRect row = bandedView->visualRect(third);
    // The row's visual rect gives the click height, and adding the header height converts it to
    // strip coordinates, as rowCell does for the plain view.
    const QPoint inIndicator(bandedIndicator->width() / 2, row.center().y() + bandedView->header()->height());
    QTest::mouseClick(bandedIndicator, Qt::LeftButton, {}, inIndicator);
    EXPECT_EQ(f.query().recNo(), 2);
    EXPECT_EQ(bandedIndicator->marker(), Marker::Browse);
    EXPECT_TRUE(bandedIndicator->markerRect().contains(inIndicator));
}

} // namespace
