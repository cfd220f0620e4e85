// Typing into the filter row of a grid over N weighing records that the data set has not
// read whole, until the first screen is painted, against the same filtered statement run
// through the bare client API and its first screen of rows fetched; rounds alternate in one
// run on one embedded database.
// Usage: bench_grid_filter [ROWS] [ROUNDS]
#include "TestDatabase.h"

#include "core/filter/ServerFilter.h"
#include "core/sql/ParameterList.h"
#include "core/sql/SqlTextUtils.h"
#include "db/DataSet.h"
#include "db/Statement.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTableView.h"

#include <ibase.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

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

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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
    std::printf("\n%-22s %5s  %12s %12s %12s  %6s   (ms, median of %d rounds; each round's ratio)\n", "typed", "rows",
                "bare API", "grid", "of it paint", "ratio", rounds);
    for (const QString &text : typed) {
        std::vector<double> bare, shown, painting, ratios;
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
            t.restart();
            grid.tableView()->setFilterRowText(note, text);
            QElapsedTimer paint;
            paint.start();
            grid.grab();
            painting.push_back(ms(paint));
            shown.push_back(ms(t));
            gridRows = ds.recordCount();
            grid.tableView()->setFilterRowText(note, QString());
        };
        for (int round = 0; round < rounds; ++round) {
            if (round % 2 == 0)
                viaGrid();
            bare.push_back(bareFirstScreen(tr, sql, values, gridRows > 0 ? gridRows : 100));
            if (round % 2 == 1)
                viaGrid();
            ratios.push_back(shown.back() / bare.back());
        }
        std::printf("%-22s %5d  %12.1f %12.1f %12.1f  %6.2f  ", qPrintable(text), gridRows, median(bare), median(shown),
                    median(painting), median(shown) / median(bare));
        for (double r : ratios)
            std::printf(" %.2f", r);
        std::printf("\n");
    }
    std::printf("goal: the grid's first screen within 2x the bare statement's\n");
    return 0;
}
