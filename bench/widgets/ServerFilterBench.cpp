// Typing into the filter row of a grid over N weighing records that the data set has not
// read whole, against the same filtered statement run through the bare client API and its
// first screen of rows fetched; rounds alternate in one run on one embedded database. The
// keystroke is the last character of the typed text, sent as a key press to the filter
// row's editor holding the rest (already applied). Its time is split at the data set
// holding the filtered rows the first screen needs (the server's answer fetched into the
// model), at the keystroke's return (views updated, nothing painted) and after painting the
// whole grid.
// Usage: bench_grid_filter [ROWS] [ROUNDS]
#include "BenchFigures.h"

#include "TestDatabase.h"

#include "core/filter/ServerFilter.h"
#include "core/sql/ParameterList.h"
#include "core/sql/SqlTextUtils.h"
#include "db/DataSet.h"
#include "db/DataSetModel.h"
#include "db/Statement.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTableView.h"

#include <ibase.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using bench::median;
using bench::ms;

const QString kSelect = QStringLiteral("SELECT * FROM MAL02_IO_RECORDS ORDER BY MAL02_KEY");
const char *const kColumns[] = {"MAL02_KEY",       "GEN03_KEY",         "MAL02_WEIGHING1",
                                "MAL02_WEIGHING2", "MAL02_BRUT_WEIGHT", "MAL02_TARA",
                                "MAL02_CR_DATE",   "MAL02_ISPRINT",     "MAL02_NOT"};

void check(ISC_STATUS *status)
{
    if (status[0] == 1 && status[1]) {
        isc_print_status(status);
        std::exit(1);
    }
}

void fillRecords(db::Transaction &tr, int rows)
{
    // Run as written: the block's ":I" are its own variables, not parameters.
    db::Statement::executeImmediate(
        tr,
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                       "INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, GEN03_KEY, MAL02_WEIGHING1, MAL02_WEIGHING2, "
                       "MAL02_BRUT_WEIGHT, MAL02_TARA, MAL02_CR_DATE, MAL02_IO, MAL02_ISPRINT, MAL02_NOT) VALUES "
                       "(:I + 1, MOD(:I, 500), 14000 + MOD(:I, 300), 40000 + MOD(:I, 900), 40000 + MOD(:I, 900), "
                       "14000 + MOD(:I, 300), CURRENT_DATE, 1, 'E', 'Delivery note ' || :I); I = I + 1; END END")
            .arg(rows));
    tr.commit();
}

// The statement with its text parameters bound as the server describes them, executed, and
// `rows` rows fetched: nothing but the client API.
double bareFirstScreen(db::Transaction &tr, const QString &sql, const QStringList &values, int rows)
{
    QElapsedTimer t;
    t.start();
    tr.ensureStarted();
    const QByteArray text = core::sql::toPositional(sql).text.toUtf8();
    ISC_STATUS status[ISC_STATUS_LENGTH];
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(status, tr.database().handle(), &stmt);
    check(status);
    XSQLDA *out = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(100)));
    out->version = SQLDA_VERSION1;
    out->sqln = 100;
    isc_dsql_prepare(status, tr.handle(), &stmt, 0, text.constData(), SQL_DIALECT_V6, out);
    check(status);
    std::vector<std::vector<char>> buffers(size_t(out->sqld));
    std::vector<short> nulls(size_t(out->sqld));
    for (int i = 0; i < out->sqld; ++i) {
        buffers[size_t(i)].resize(size_t(out->sqlvar[i].sqllen) + 2);
        out->sqlvar[i].sqldata = buffers[size_t(i)].data();
        out->sqlvar[i].sqlind = &nulls[size_t(i)];
    }
    XSQLDA *in = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(std::max<int>(1, int(values.size())))));
    in->version = SQLDA_VERSION1;
    in->sqln = short(std::max<int>(1, int(values.size())));
    isc_dsql_describe_bind(status, &stmt, SQLDA_VERSION1, in);
    check(status);
    std::vector<QByteArray> data;
    short notNull = 0;
    for (int i = 0; i < in->sqld; ++i) {
        data.push_back(values.value(i).toUtf8());
        in->sqlvar[i].sqltype = SQL_TEXT + 1;
        in->sqlvar[i].sqllen = short(data.back().size());
        in->sqlvar[i].sqldata = data.back().data();
        in->sqlvar[i].sqlind = &notNull;
    }
    isc_dsql_execute(status, tr.handle(), &stmt, SQLDA_VERSION1, in);
    check(status);
    int fetched = 0;
    while (fetched < rows && isc_dsql_fetch(status, &stmt, SQLDA_VERSION1, out) == 0)
        ++fetched;
    isc_dsql_free_statement(status, &stmt, DSQL_drop);
    std::free(out);
    std::free(in);
    return ms(t);
}

// Painting's floor: a plain QTableView over the rows the data set holds, with the grid's
// columns, widths and row height in a viewport of the grid's size, so that the same cells are
// painted; laid out by one paint, then timed painting its viewport again as the grid's is.
double plainRepaint(db::DataSet &ds, widgets::GridTableView *grid)
{
    db::DataSetModel model(ds);
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.verticalHeader()->setMinimumSectionSize(1);
    const QModelIndex first = grid->model()->index(0, 0);
    if (first.isValid())
        view.verticalHeader()->setDefaultSectionSize(grid->visualRect(first).height());
    for (int f = 0; f < ds.fieldCount(); ++f)
        view.setColumnHidden(f, true);
    int c = 0;
    for (const char *name : kColumns) {
        const int f = ds.fieldIndex(QLatin1String(name));
        view.setColumnHidden(f, false);
        view.setColumnWidth(f, grid->header()->sectionSize(c++));
    }
    view.resize(grid->size());
    view.show();
    view.viewport()->grab();
    QElapsedTimer t;
    t.start();
    view.viewport()->grab();
    return ms(t);
}

struct Keystroke
{
    double toRows = 0; // the data set holds the rows for the first screen
    double toReturn = 0; // the models and views have taken them in
    double painting = 0;
    double full = 0;
    double repaint = 0; // the grid's rows painted again, nothing changed
    double plainRepaint = 0; // the same cells painted again by a plain QTableView
    int rows = 0;
};

// The editor holds the text but its last character, applied; the key press types that one.
Keystroke typeLastCharacter(widgets::DataGrid &grid, widgets::GridColumn *column, const QString &text, db::DataSet &ds)
{
    QLineEdit *editor = grid.tableView()->gridHeader()->filterEditor(int(grid.gridModel()->columns().indexOf(column)));
    grid.tableView()->setFilterRowText(column, text.chopped(1));
    editor->setCursorPosition(int(editor->text().size()));
    const QString last = text.right(1);
    QKeyEvent press(QEvent::KeyPress, last.toUpper().at(0).unicode(), Qt::NoModifier, last);
    QKeyEvent release(QEvent::KeyRelease, last.toUpper().at(0).unicode(), Qt::NoModifier, last);
    Keystroke k;
    QElapsedTimer t;
    t.start();
    // Connected after the models, so it runs once they have been told of the new rows.
    const auto opened = QObject::connect(&ds, &db::DataSet::afterOpen, [&] { k.toRows = ms(t); });
    QApplication::sendEvent(editor, &press);
    k.toReturn = ms(t);
    QObject::disconnect(opened);
    QElapsedTimer paint;
    paint.start();
    grid.grab();
    k.painting = ms(paint);
    QApplication::sendEvent(editor, &release);
    k.full = ms(t);
    k.rows = ds.recordCount();
    paint.restart();
    grid.tableView()->viewport()->grab();
    k.repaint = ms(paint);
    k.plainRepaint = plainRepaint(ds, grid.tableView());
    if (editor->text() != text || k.toRows == 0) {
        std::printf("the keystroke did not filter: editor holds \"%s\"\n", qPrintable(editor->text()));
        std::exit(1);
    }
    grid.tableView()->setFilterRowText(column, QString());
    return k;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    auto database = support::TestDatabase::embedded();
    db::Transaction &tr = database->transaction();
    QElapsedTimer t;
    t.start();
    fillRecords(tr, rows);
    std::printf("filled %d weighing records in %.1f s\n", rows, ms(t) / 1000);

    db::DataSet ds(tr);
    ds.setSelectSql(kSelect);
    widgets::DataGrid grid;
    grid.setDataSet(&ds);
    for (const char *c : kColumns)
        grid.tableView()->addColumn(QString::fromLatin1(c));
    ds.open();
    grid.resize(1000, 700);
    grid.show();
    grid.grab();
    widgets::GridColumn *note = grid.tableView()->column(QStringLiteral("MAL02_NOT"));

    // What the operator types, from many hits on the first screen to none at all (a whole
    // table read on both sides).
    const QString typed[] = {QStringLiteral("delivery note 12"), QStringLiteral("delivery note 99999"),
                             QStringLiteral("no such note")};
    std::printf("\n%-22s %5s %9s %9s %6s %9s %9s %9s %6s   (ms, median of %d rounds)\n", "typed", "rows", "bare API",
                "to rows", "ratio", "to return", "painting", "full", "ratio", rounds);
    for (const QString &text : typed) {
        std::vector<double> bare, toRows, toReturn, painting, full, ratios, repaint, plain;
        int gridRows = 0;
        // The same statement the data set runs, written by the same utilities.
        grid.tableView()->setFilterRowText(note, text);
        if (!ds.hasServerFilter()) {
            std::printf("the filter did not run on the server\n");
            return 1;
        }
        const auto filter = core::filter::ServerFilter::build(
            grid.gridModel()->filter(), [&ds](const QString &name) { return ds.serverField(name); });
        const QString sql = core::sql::SetWhereInSQL(kSelect, filter->condition(), true);
        QStringList values;
        for (const auto &parameter : filter->parameters())
            values << parameter.second.toString();
        grid.tableView()->setFilterRowText(note, QString());
        const auto viaGrid = [&] {
            const Keystroke k = typeLastCharacter(grid, note, text, ds);
            toRows.push_back(k.toRows);
            toReturn.push_back(k.toReturn);
            painting.push_back(k.painting);
            full.push_back(k.full);
            repaint.push_back(k.repaint);
            plain.push_back(k.plainRepaint);
            gridRows = k.rows;
        };
        for (int round = 0; round < rounds; ++round) {
            if (round % 2 == 0)
                viaGrid();
            bare.push_back(bareFirstScreen(tr, sql, values, gridRows > 0 ? gridRows : 100));
            if (round % 2 == 1)
                viaGrid();
            ratios.push_back(toRows.back() / bare.back());
        }
        std::printf("%-22s %5d %9.1f %9.1f %6.2f %9.1f %9.1f %9.1f %6.2f   to rows / bare per round:", qPrintable(text),
                    gridRows, median(bare), median(toRows), median(toRows) / median(bare), median(toReturn),
                    median(painting), median(full), median(full) / median(bare));
        for (double r : ratios)
            std::printf(" %.2f", r);
        std::printf("\n%-22s the rows painted again: grid %.1f ms, plain QTableView with the same cells %.1f ms, "
                    "ratio %.2f\n",
                    "", median(repaint), median(plain), median(repaint) / median(plain));
    }
    std::printf("to rows: the keystroke until the data set holds the filtered rows the first screen needs; to return: "
                "until the models and views have taken them in; painting: the whole grid once; full: all of it\n");
    std::printf("goal: the keystroke to the rows of the first screen within 2x the bare statement's (first ratio)\n");
    return 0;
}
