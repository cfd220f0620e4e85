// Data set against the bare client API, measured in one run on one embedded database:
//  1. opening a data set over N weighing records and fetching every row, against a plain
//     isc_dsql_fetch loop over the same statement; memory per row against the raw data;
//  2. inserting one weighing record with commit-retaining and refresh, against the same
//     insert and commit-retaining through the bare API.
// Usage: bench_dataset [ROWS] [INSERTS]
#include "TestDatabase.h"

#include "db/DataSet.h"
#include "db/RowStore.h"
#include "db/Statement.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char *const kSelect = "SELECT * FROM MAL02_IO_RECORDS";

void check(ISC_STATUS *status)
{
    if (status[0] == 1 && status[1]) {
        isc_print_status(status);
        std::exit(1);
    }
}

// The baseline: prepare, execute and fetch every row with nothing but the client API.
// Also sums the bytes of the values the rows hold (the raw column data).
qint64 plainFetch(db::Transaction &tr, qint64 *rawBytes)
{
    tr.ensureStarted();
    ISC_STATUS status[ISC_STATUS_LENGTH];
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(status, tr.database().handle(), &stmt);
    check(status);
    XSQLDA *out = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(100)));
    out->version = SQLDA_VERSION1;
    out->sqln = 100;
    isc_dsql_prepare(status, tr.handle(), &stmt, 0, kSelect, SQL_DIALECT_V6, out);
    check(status);
    std::vector<std::vector<char>> buffers(size_t(out->sqld));
    std::vector<short> nulls(size_t(out->sqld));
    for (int i = 0; i < out->sqld; ++i) {
        XSQLVAR &v = out->sqlvar[i];
        buffers[size_t(i)].resize(size_t(v.sqllen) + 2);
        v.sqldata = buffers[size_t(i)].data();
        v.sqlind = &nulls[size_t(i)];
        v.sqltype |= 1;
    }
    isc_dsql_execute(status, tr.handle(), &stmt, SQLDA_VERSION1, nullptr);
    check(status);
    qint64 rows = 0;
    qint64 bytes = 0;
    while (isc_dsql_fetch(status, &stmt, SQLDA_VERSION1, out) == 0) {
        ++rows;
        for (int i = 0; i < out->sqld; ++i) {
            const XSQLVAR &v = out->sqlvar[i];
            if (nulls[size_t(i)] < 0)
                continue;
            const short type = v.sqltype & ~1;
            if (type == SQL_VARYING) {
                short n;
                std::memcpy(&n, v.sqldata, 2);
                bytes += n;
            } else {
                bytes += v.sqllen;
            }
        }
    }
    isc_dsql_free_statement(status, &stmt, DSQL_drop);
    std::free(out);
    *rawBytes = bytes;
    return rows;
}

void fillRecords(db::Transaction &tr, int rows)
{
    // Run as written: the block's ":I" are its own variables, not parameters.
    db::Statement::executeImmediate(
        tr,
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
            "INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, CAR01_KEY1, CAR02_KEY1, GEN02_KEY, GEN03_KEY, GEN04_KEY, "
            "GEN05_KEY, MAL01_KEY, SYS01_KEY, MAL02_WEIGHING1, MAL02_WEIGHING2, MAL02_BRUT_WEIGHT, MAL02_TARA, "
            "MAL02_BRUT_WEIGHT_DATE, MAL02_BRUT_WEIGHT_TIME, MAL02_TARA_DATE, MAL02_TARA_TIME, MAL02_CR_DATE, "
            "MAL02_CR_TIME, MAL02_IO, MAL02_ISPRINT, MAL02_NOT, MAL02_TEXT1) VALUES (:I, MOD(:I, 97), MOD(:I, 89), 1, "
            "MOD(:I, 500), MOD(:I, 80), MOD(:I, 4), MOD(:I, 40), 1, 14000 + MOD(:I, 300), 40000 + MOD(:I, 900), "
            "40000 + MOD(:I, 900), 14000 + MOD(:I, 300), CURRENT_DATE, CURRENT_TIME, CURRENT_DATE, CURRENT_TIME, "
            "CURRENT_DATE, CURRENT_TIME, 1, 'E', 'Delivery note ' || :I, 'Lot ' || MOD(:I, 1000)); I = I + 1; END END")
            .arg(rows));
    db::Statement::executeImmediate(tr, QStringLiteral("SET GENERATOR MAL02_KEY TO %1").arg(rows));
    tr.commit();
}

double seconds(QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

const char *const kInsert =
    "INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, GEN02_KEY, GEN03_KEY, MAL01_KEY, SYS01_KEY, MAL02_WEIGHING1, "
    "MAL02_CR_DATE, MAL02_CR_TIME, MAL02_IO, MAL02_ISPRINT) VALUES (:MAL02_KEY, :GEN02_KEY, :GEN03_KEY, "
    ":MAL01_KEY, :SYS01_KEY, :MAL02_WEIGHING1, :MAL02_CR_DATE, :MAL02_CR_TIME, :MAL02_IO, :MAL02_ISPRINT)";

double bareInserts(db::Transaction &tr, int count, int firstKey)
{
    tr.ensureStarted();
    ISC_STATUS status[ISC_STATUS_LENGTH];
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(status, tr.database().handle(), &stmt);
    check(status);
    const char *sql = "INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, GEN02_KEY, GEN03_KEY, MAL01_KEY, SYS01_KEY, "
                      "MAL02_WEIGHING1, MAL02_CR_DATE, MAL02_CR_TIME, MAL02_IO, MAL02_ISPRINT) "
                      "VALUES (?, 1, 7, 3, 1, ?, CURRENT_DATE, CURRENT_TIME, 0, 'H')";
    isc_dsql_prepare(status, tr.handle(), &stmt, 0, sql, SQL_DIALECT_V6, nullptr);
    check(status);
    XSQLDA *in = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(2)));
    in->version = SQLDA_VERSION1;
    in->sqln = 2;
    in->sqld = 2;
    ISC_LONG key = 0;
    double weight = 0;
    short notNull = 0;
    in->sqlvar[0].sqltype = SQL_LONG + 1;
    in->sqlvar[0].sqllen = sizeof key;
    in->sqlvar[0].sqldata = reinterpret_cast<char *>(&key);
    in->sqlvar[0].sqlind = &notNull;
    in->sqlvar[1].sqltype = SQL_DOUBLE + 1;
    in->sqlvar[1].sqllen = sizeof weight;
    in->sqlvar[1].sqldata = reinterpret_cast<char *>(&weight);
    in->sqlvar[1].sqlind = &notNull;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i) {
        key = firstKey + i;
        weight = 14000 + i;
        isc_dsql_execute(status, tr.handle(), &stmt, SQLDA_VERSION1, in);
        check(status);
        isc_commit_retaining(status, tr.handle());
        check(status);
    }
    const double elapsed = seconds(t);
    isc_dsql_free_statement(status, &stmt, DSQL_drop);
    std::free(in);
    return elapsed;
}

double dataSetInserts(db::Transaction &tr, int count)
{
    db::DataSet ds(tr);
    ds.setSelectSql(
        QStringLiteral("SELECT * FROM MAL02_IO_RECORDS WHERE MAL02_CR_DATE = CURRENT_DATE AND MAL02_IO = 0"));
    ds.setInsertSql(QString::fromLatin1(kInsert));
    ds.setRefreshSql(QStringLiteral("SELECT * FROM MAL02_IO_RECORDS WHERE MAL02_KEY = :MAL02_KEY"));
    ds.setGenerator(QStringLiteral("MAL02_KEY"), QStringLiteral("MAL02_KEY"),
                    db::DataSet::GeneratorTiming::OnNewRecord);
    ds.open();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i) {
        ds.append();
        ds.setValue(QStringLiteral("GEN02_KEY"), 1);
        ds.setValue(QStringLiteral("GEN03_KEY"), 7);
        ds.setValue(QStringLiteral("MAL01_KEY"), 3);
        ds.setValue(QStringLiteral("SYS01_KEY"), 1);
        ds.setValue(QStringLiteral("MAL02_WEIGHING1"), 14000.0 + i);
        ds.setValue(QStringLiteral("MAL02_CR_DATE"), QDate::currentDate());
        ds.setValue(QStringLiteral("MAL02_CR_TIME"), QTime::currentTime());
        ds.setValue(QStringLiteral("MAL02_IO"), 0);
        ds.setValue(QStringLiteral("MAL02_ISPRINT"), QStringLiteral("H"));
        ds.post();
        tr.commitRetaining();
    }
    return seconds(t);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int inserts = argc > 2 ? std::atoi(argv[2]) : 2000;
    auto database = support::TestDatabase::embedded();
    db::Transaction &tr = database->transaction();

    QElapsedTimer t;
    t.start();
    fillRecords(tr, rows);
    std::printf("filled %d weighing records in %.1f s\n", rows, seconds(t));

    // Warm the page cache once so that neither side pays for the first read.
    qint64 rawBytes = 0;
    plainFetch(tr, &rawBytes);
    // Alternate the two sides and keep each one's best round, so that a busy machine
    // weighs on both alike.
    constexpr int kRounds = 3;
    double plain = 1e300, dataSet = 1e300, firstRow = 1e300, readKeys = 1e300;
    qint64 plainRows = 0, checksum = 0, rowBytes = 0;
    int dataSetRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        t.restart();
        plainRows = plainFetch(tr, &rawBytes);
        plain = std::min(plain, seconds(t));

        db::DataSet ds(tr);
        ds.setSelectSql(QString::fromLatin1(kSelect));
        t.restart();
        ds.open();
        firstRow = std::min(firstRow, seconds(t));
        ds.fetchAll();
        dataSet = std::min(dataSet, seconds(t));
        const int keyField = ds.fieldIndex(QStringLiteral("MAL02_KEY"));
        checksum = 0;
        t.restart();
        for (int row = 0; row < ds.recordCount(); ++row)
            checksum += ds.valueAt(row, keyField).toLongLong();
        readKeys = std::min(readKeys, seconds(t));
        dataSetRows = ds.recordCount();
        rowBytes = ds.rowBytes();
    }
    tr.commit();

    std::printf("\nopen and fetch %lld rows (best of %d rounds each)\n", static_cast<long long>(plainRows), kRounds);
    std::printf("  plain client API fetch loop : %8.3f s\n", plain);
    std::printf("  data set open (first rows)  : %8.3f s\n", firstRow);
    std::printf("  data set open + fetch all   : %8.3f s   ratio %.2f (goal <= 1.30)\n", dataSet, dataSet / plain);
    std::printf("  then reading one field of every row: %.3f s (checksum %lld)\n", readKeys,
                static_cast<long long>(checksum));
    const double rawPerRow = double(rawBytes) / double(plainRows);
    // Packed row bytes plus the row's pointer.
    const double heldPerRow = double(rowBytes) / double(dataSetRows) + double(sizeof(void *));
    std::printf("  memory per row: raw column data %.1f B, data set %.1f B   ratio %.2f (goal <= 2.00)\n", rawPerRow,
                heldPerRow, heldPerRow / rawPerRow);

    double bare = 1e300, viaDataSet = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        bare = std::min(bare, bareInserts(tr, inserts, 2000000000 + round * inserts));
        viaDataSet = std::min(viaDataSet, dataSetInserts(tr, inserts));
    }
    std::printf("\ninsert one weighing record + commit-retaining, %d times (best of %d rounds each)\n", inserts,
                kRounds);
    std::printf("  bare client API             : %8.3f s  (%.1f us each)\n", bare, bare / inserts * 1e6);
    std::printf("  data set (generator, insert, refresh): %8.3f s  (%.1f us each)   ratio %.2f (goal <= 1.50)\n",
                viaDataSet, viaDataSet / inserts * 1e6, viaDataSet / bare);
    return 0;
}
