// The data grid against plain Qt and plain loops, measured in one run on one embedded
// database of N weighing records:
//  1. opening a data set and painting the first screen in a grid table view, against a
//     bare QTableView over the same data set's item model;
//  2. typing a value into the filter row, against a loop that tests every loaded row;
//  3. grouping 100,000 rows by one column, against a hash grouping of the same values;
//  4. painting the view scrolled to the middle of all N rows, against painting a view of
//     1,000 rows: painting touches only the rows in sight.
// Usage: bench_grid [ROWS]
#include "BenchFigures.h"

#include "TestDatabase.h"

#include "db/DataSet.h"
#include "db/DataSetModel.h"
#include "db/Statement.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTableView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using bench::median;
using bench::ms;

const QString kSelect = QStringLiteral("SELECT * FROM MAL02_IO_RECORDS ORDER BY MAL02_KEY");

void fillRecords(db::Transaction &tr, int rows)
{
    // Run as written: the block's ":I" are its own variables, not parameters.
    db::Statement::executeImmediate(
        tr,
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
            "INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, CAR01_KEY1, GEN02_KEY, GEN03_KEY, GEN04_KEY, GEN05_KEY, "
            "MAL01_KEY, "
            "SYS01_KEY, MAL02_WEIGHING1, MAL02_WEIGHING2, MAL02_BRUT_WEIGHT, MAL02_TARA, MAL02_CR_DATE, MAL02_CR_TIME, "
            "MAL02_IO, MAL02_ISPRINT, MAL02_NOT) VALUES (:I + 1, MOD(:I, 97), 1, MOD(:I, 500), MOD(:I, 80), MOD(:I, "
            "4), "
            "MOD(:I, 40), 1, 14000 + MOD(:I, 300), 40000 + MOD(:I, 900), 40000 + MOD(:I, 900), 14000 + MOD(:I, 300), "
            "CURRENT_DATE, CURRENT_TIME, 1, 'E', 'Delivery note ' || :I); I = I + 1; END END")
            .arg(rows));
    tr.commit();
}

const char *const kColumns[] = {"MAL02_KEY",       "GEN03_KEY",         "MAL02_WEIGHING1",
                                "MAL02_WEIGHING2", "MAL02_BRUT_WEIGHT", "MAL02_TARA",
                                "MAL02_CR_DATE",   "MAL02_ISPRINT",     "MAL02_NOT"};

double openBareTable(db::Transaction &tr)
{
    QElapsedTimer t;
    t.start();
    db::DataSet ds(tr);
    ds.setSelectSql(kSelect);
    // Before the open: a model made over an open data set would count no rows.
    db::DataSetModel model(ds);
    ds.open();
    QTableView view;
    view.setModel(&model);
    view.resize(1000, 700);
    view.show();
    view.grab();
    if (model.rowCount() == 0)
        std::printf("bare table shows no rows\n");
    return ms(t);
}

// The grid's table view alone, as the bare QTableView is alone.
double openGridView(db::Transaction &tr)
{
    QElapsedTimer t;
    t.start();
    db::DataSet ds(tr);
    ds.setSelectSql(kSelect);
    widgets::GridModel model;
    model.setDataSet(&ds);
    widgets::GridTableView view(&model);
    for (const char *c : kColumns)
        view.addColumn(QString::fromLatin1(c));
    ds.open();
    view.resize(1000, 700);
    view.show();
    view.grab();
    return ms(t);
}

// The whole grid with its navigator and strips; also splits the time into building the grid, opening the data set, and showing and
// painting it.
double openGrid(db::Transaction &tr, double parts[3])
{
    QElapsedTimer t, part;
    t.start();
    part.start();
    db::DataSet ds(tr);
    ds.setSelectSql(kSelect);
    widgets::DataGrid grid;
    grid.setDataSet(&ds);
    for (const char *c : kColumns)
        grid.tableView()->addColumn(QString::fromLatin1(c));
    parts[0] = ms(part);
    part.restart();
    ds.open();
    parts[1] = ms(part);
    part.restart();
    grid.resize(1000, 700);
    grid.show();
    grid.grab();
    parts[2] = ms(part);
    return ms(t);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    auto database = support::TestDatabase::embedded();
    db::Transaction &tr = database->transaction();
    QElapsedTimer t;
    t.start();
    fillRecords(tr, rows);
    std::printf("filled %d weighing records in %.1f s\n", rows, ms(t) / 1000);

    // 1. Open and paint the first screen, alternating the two sides.
    openBareTable(tr);
    std::vector<double> bare, alone, grid, build, open, paint;
    for (int i = 0; i < 5; ++i) {
        double parts[3];
        bare.push_back(openBareTable(tr));
        alone.push_back(openGridView(tr));
        grid.push_back(openGrid(tr, parts));
        build.push_back(parts[0]);
        open.push_back(parts[1]);
        paint.push_back(parts[2]);
    }
    std::printf("open + first screen: bare QTableView %.1f ms, grid table view %.1f ms (ratio %.2f, goal <= 2), "
                "whole grid with navigator and strips %.1f ms (ratio %.2f; build %.1f ms, open %.1f ms, show and "
                "paint %.1f ms)\n",
                median(bare), median(alone), median(alone) / median(bare), median(grid), median(grid) / median(bare),
                median(build), median(open), median(paint));

    // 2. The filter row over all rows, loaded beforehand on both sides.
    db::DataSet ds(tr);
    ds.setSelectSql(kSelect);
    widgets::DataGrid table;
    table.setDataSet(&ds);
    for (const char *c : kColumns)
        table.tableView()->addColumn(QString::fromLatin1(c));
    ds.open();
    table.resize(1000, 700);
    table.show();
    t.restart();
    ds.fetchAll();
    std::printf("fetched %d rows in %.1f s\n", ds.recordCount(), ms(t) / 1000);
    const QString typed = QStringLiteral("delivery note 12");
    const int note = ds.fieldIndex(QStringLiteral("MAL02_NOT"));
    std::vector<double> loop, filter;
    int loopHits = 0, gridHits = 0;
    widgets::GridColumn *noteColumn = table.tableView()->column(QStringLiteral("MAL02_NOT"));
    for (int i = 0; i < 3; ++i) {
        t.restart();
        std::vector<int> hits;
        for (int r = 0; r < ds.recordCount(); ++r) {
            if (ds.valueAt(r, note).toString().startsWith(typed, Qt::CaseInsensitive))
                hits.push_back(r);
        }
        loop.push_back(ms(t));
        loopHits = int(hits.size());
        t.restart();
        table.tableView()->setFilterRowText(noteColumn, typed);
        table.grab();
        filter.push_back(ms(t));
        gridHits = table.gridModel()->dataRowCount();
        table.tableView()->setFilterRowText(noteColumn, QString());
    }
    std::printf("filter row on %d rows (%d / %d hits): plain loop %.1f ms, grid %.1f ms, ratio %.2f (goal <= 2)\n",
                ds.recordCount(), loopHits, gridHits, median(loop), median(filter), median(filter) / median(loop));

    // 4. Painting touches only the rows in sight: all rows scrolled to the middle, against
    // a small table.
    table.tableView()->verticalScrollBar()->setValue(table.tableView()->verticalScrollBar()->maximum() / 2);
    std::vector<double> bigPaint, smallPaint;
    db::DataSet small(tr);
    small.setSelectSql(QStringLiteral("SELECT * FROM MAL02_IO_RECORDS ORDER BY MAL02_KEY ROWS 1000"));
    widgets::DataGrid smallGrid;
    smallGrid.setDataSet(&small);
    for (const char *c : kColumns)
        smallGrid.tableView()->addColumn(QString::fromLatin1(c));
    small.open();
    small.fetchAll();
    smallGrid.resize(1000, 700);
    smallGrid.show();
    for (int i = 0; i < 20; ++i) {
        t.restart();
        table.tableView()->viewport()->grab();
        bigPaint.push_back(ms(t));
        t.restart();
        smallGrid.tableView()->viewport()->grab();
        smallPaint.push_back(ms(t));
    }
    std::printf("paint one screen: %d rows %.2f ms, 1000 rows %.2f ms, ratio %.2f\n", ds.recordCount(),
                median(bigPaint), median(smallPaint), median(bigPaint) / median(smallPaint));
    table.hide();
    table.setDataSet(nullptr);
    ds.close();

    // 3. Grouping 100,000 rows by one column.
    db::DataSet hundred(tr);
    hundred.setSelectSql(QStringLiteral("SELECT * FROM MAL02_IO_RECORDS ORDER BY MAL02_KEY ROWS 100000"));
    widgets::DataGrid grouped;
    grouped.setDataSet(&hundred);
    for (const char *c : kColumns)
        grouped.tableView()->addColumn(QString::fromLatin1(c));
    hundred.open();
    hundred.fetchAll();
    const int vehicle = hundred.fieldIndex(QStringLiteral("GEN03_KEY"));
    const int vehicleColumn = grouped.gridModel()->columnOfField(QStringLiteral("GEN03_KEY"));
    std::vector<double> hash, model, view;
    int groups = 0;
    for (int i = 0; i < 3; ++i) {
        t.restart();
        QHash<QString, std::vector<int>> buckets;
        for (int r = 0; r < hundred.recordCount(); ++r)
            buckets[hundred.valueAt(r, vehicle).toString()].push_back(r);
        hash.push_back(ms(t));
        groups = int(buckets.size());
        t.restart();
        grouped.gridModel()->setGrouping({vehicleColumn});
        model.push_back(ms(t));
        grouped.gridModel()->setGrouping({});
    }
    grouped.resize(1000, 700);
    grouped.show();
    for (int i = 0; i < 3; ++i) {
        t.restart();
        grouped.tableView()->setGroupedBy({QStringLiteral("GEN03_KEY")});
        grouped.grab();
        view.push_back(ms(t));
        grouped.tableView()->setGroupedBy({});
    }
    std::printf("group %d rows into %d groups: hash %.1f ms, grid model %.1f ms (ratio %.2f, goal <= 2), "
                "with the view expanding all groups and painting %.1f ms (ratio %.2f)\n",
                hundred.recordCount(), groups, median(hash), median(model), median(model) / median(hash), median(view),
                median(view) / median(hash));
    return 0;
}
