/*
 * A test base that builds a table-view DataGrid over CompanyFixture's query, adds five CAR01
 * columns, opens the query and shows the window. Its helpers turn field names into view columns,
 * model column numbers and model indexes for data set rows, and read a column's values in shown
 * order. The grid texts are installed before the grid is built and reset after it is destroyed.
 */
#pragma once

#include "CompanyFixture.h"

#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTableView.h"
#include "widgets/grid/GridTexts.h"
#include "widgets/grid/TurkceGrid.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

namespace widgetstest {

// A shown table grid with the operators' texts over the five companies.
class TableGridFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installs the grid texts before any grid exists; TearDown undoes this so the texts do not
        // carry into other tests.
        widgets::TurkceGrid();
        grid = std::make_unique<widgets::DataGrid>(widgets::DataGrid::ViewKind::Table);
        grid->setDataSet(&f.query());
        view = grid->tableView();
        // Columns are added before the query opens.
        for (const char *field : {"CAR01_KEY", "CAR01_KOD", "CAR01_NAME", "CAR01_AKTIV", "CAR01_VALUE1"})
            view->addColumn(QString::fromLatin1(field));
        f.query().open();
        grid->resize(800, 400);
        grid->show();
        // Clicks and visualRect only work once the window is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }
    void TearDown() override
    {
        // The grid is destroyed before the texts are reset.
        grid.reset();
        widgets::GridTexts::reset();
    }

    widgets::GridModel *model() { return grid->gridModel(); }
    widgets::GridColumn *column(const char *field) { return view->column(QString::fromLatin1(field)); }
    int logical(const char *field) { return model()->columnOfField(QString::fromLatin1(field)); }
    // Takes a data set row number, not a shown row, and maps it to wherever the view currently
    // puts that row.
    QModelIndex cell(int sourceRow, const char *field) { return model()->indexOfSourceRow(sourceRow, logical(field)); }
    // Lists values in display order and leaves out rows that a filter hides.
    QStringList shownColumn(const char *field)
    {
        QStringList values;
        for (int row : model()->sourceRowsInOrder())
            values << model()->data(cell(row, field)).toString();
        return values;
    }

    CompanyFixture f;
    std::unique_ptr<widgets::DataGrid> grid;
    // Owned by `grid`; only valid while `grid` lives.
    widgets::GridTableView *view = nullptr;
};

} // namespace widgetstest
