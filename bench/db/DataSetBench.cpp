// Data set against the bare client API, measured in one run on one embedded database:
// opening a data set over N weighing records and fetching every row, against a plain
// isc_dsql_fetch loop over the same statement; memory per row against the raw data.
// The save of one record is measured by bench_save.
// Usage: bench_dataset [ROWS]
#include "TestDatabase.h"

#include "db/DataSet.h"
#include "db/RowStore.h"
#include "db/Statement.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <malloc.h>
#include <unistd.h>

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

struct Memory
{
    double residentMb;
    double heapMb; // bytes the allocator has handed out and not had back
};

Memory memoryNow()
{
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    const struct mallinfo2 info = mallinfo2();
    return {double(resident) * double(sysconf(_SC_PAGESIZE)) / 1048576.0,
            double(info.uordblks + info.hblkhd) / 1048576.0};
}

// Open, scroll to the last row and close, again and again: what one round holds must be
// given back, so that the memory after each close stays where the first close left it.
void memoryRounds(db::Transaction &tr, int rounds)
{
    std::printf("\nopen, scroll to the end and close, %d rounds (memory after each step, MB)\n", rounds);
    std::printf("  round   open+last: resident   heap   after close: resident   heap\n");
    const Memory before = memoryNow();
    std::printf("  before  %28s %20.1f %6.1f\n", "", before.residentMb, before.heapMb);
    std::vector<Memory> closed;
    for (int round = 1; round <= rounds; ++round) {
        db::DataSet ds(tr);
        ds.setSelectSql(QString::fromLatin1(kSelect));
        ds.open();
        ds.last();
        const Memory full = memoryNow();
        ds.close();
        closed.push_back(memoryNow());
        std::printf("  %5d   %19.1f %6.1f %20.1f %6.1f\n", round, full.residentMb, full.heapMb,
                    closed.back().residentMb, closed.back().heapMb);
    }
    tr.commit();
    double growth = 0;
    for (const Memory &m : closed)
        growth = std::max(growth, m.heapMb - closed.front().heapMb);
    std::printf("  heap after close, largest growth over the first round: %.2f MB (goal: none)\n", growth);
}

double seconds(QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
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

    memoryRounds(tr, 5);
    return 0;
}
