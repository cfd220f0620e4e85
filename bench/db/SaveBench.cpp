// The weighing save through the data set (generator, insert, read back what the server
// computed, commit-retaining) against the bare insert + commit-retaining through the client
// API, on the embedded engine and through the local server, with the database's forced
// writes off and on. Rounds alternate the two sides; each round's ratio is printed and the
// median ratio is the figure. On the embedded engine all the work is this process's, so its
// processor time is printed too: unlike the wall clock, it does not move with the machine's load.
// Usage: bench_save [INSERTS PER ROUND] [ROUNDS] [embedded|server]
#include "BenchFigures.h"

#include "TestDatabase.h"

#include "core/params/ServerPassword.h"
#include "db/DataSet.h"
#include "db/Statement.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using bench::median;

void check(ISC_STATUS *status)
{
    if (status[0] == 1 && status[1]) {
        isc_print_status(status);
        std::exit(1);
    }
}

void appendItem(QByteArray &block, char item, const QByteArray &value)
{
    block.append(item);
    block.append(char(value.size()));
    block.append(value);
}

// The switch is the database's own: a second attachment carrying it sets it for all.
void setForcedWrites(const QString &name, bool on)
{
    QByteArray dpb(1, char(isc_dpb_version1));
    appendItem(dpb, isc_dpb_user_name, "SYSDBA");
    appendItem(dpb, isc_dpb_password, core::params::serverPassword().toUtf8());
    appendItem(dpb, isc_dpb_force_write, QByteArray(1, on ? 1 : 0));
    ISC_STATUS status[ISC_STATUS_LENGTH];
    isc_db_handle handle = 0;
    const QByteArray file = name.toUtf8();
    isc_attach_database(status, 0, file.constData(), &handle, short(dpb.size()), dpb.constData());
    check(status);
    isc_detach_database(status, &handle);
    check(status);
}

bool forcedWrites(db::Transaction &tr)
{
    db::Statement query(tr, QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE"));
    query.executeSingleton();
    const bool on = query.value(0).toInt() == 1;
    tr.commit();
    return on;
}

struct Cost
{
    double wall = 0; // seconds
    double cpu = 0; // seconds of this process's processor time
};

double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

class Stopwatch
{
public:
    Stopwatch() : m_cpu(processorSeconds()) { m_wall.start(); }
    Cost elapsed() const { return {double(m_wall.nsecsElapsed()) / 1e9, processorSeconds() - m_cpu}; }

private:
    QElapsedTimer m_wall;
    double m_cpu;
};

// With a generator the key is drawn from the server first, as a station's save must.
Cost bareInserts(db::Transaction &tr, int count, int firstKey, bool withGenerator)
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
    isc_stmt_handle generator = 0;
    XSQLDA *out = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(1)));
    out->version = SQLDA_VERSION1;
    out->sqln = 1;
    ISC_INT64 drawn = 0;
    short drawnNull = 0;
    if (withGenerator) {
        isc_dsql_allocate_statement(status, tr.database().handle(), &generator);
        check(status);
        isc_dsql_prepare(status, tr.handle(), &generator, 0, "SELECT GEN_ID(MAL02_KEY, 1) FROM RDB$DATABASE",
                         SQL_DIALECT_V6, out);
        check(status);
        out->sqlvar[0].sqltype = SQL_INT64 + 1;
        out->sqlvar[0].sqlscale = 0;
        out->sqlvar[0].sqllen = sizeof drawn;
        out->sqlvar[0].sqldata = reinterpret_cast<char *>(&drawn);
        out->sqlvar[0].sqlind = &drawnNull;
    }
    const Stopwatch t;
    for (int i = 0; i < count; ++i) {
        key = firstKey + i;
        if (withGenerator) {
            isc_dsql_execute2(status, tr.handle(), &generator, SQLDA_VERSION1, nullptr, out);
            check(status);
            key = ISC_LONG(drawn);
        }
        weight = 14000 + i;
        isc_dsql_execute(status, tr.handle(), &stmt, SQLDA_VERSION1, in);
        check(status);
        isc_commit_retaining(status, tr.handle());
        check(status);
    }
    const Cost elapsed = t.elapsed();
    isc_dsql_free_statement(status, &stmt, DSQL_drop);
    if (generator)
        isc_dsql_free_statement(status, &generator, DSQL_drop);
    std::free(in);
    std::free(out);
    return elapsed;
}

const char *const kInsert =
    "INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, GEN02_KEY, GEN03_KEY, MAL01_KEY, SYS01_KEY, MAL02_WEIGHING1, "
    "MAL02_CR_DATE, MAL02_CR_TIME, MAL02_IO, MAL02_ISPRINT) VALUES (:MAL02_KEY, :GEN02_KEY, :GEN03_KEY, "
    ":MAL01_KEY, :SYS01_KEY, :MAL02_WEIGHING1, :MAL02_CR_DATE, :MAL02_CR_TIME, :MAL02_IO, :MAL02_ISPRINT)";

// One data set kept open across rounds, as a station keeps its records open all day.
Cost dataSetInserts(db::DataSet &ds, int count)
{
    // Read once, as the bare side's server clock is no work of this process: the clock and
    // time-zone look-up are the caller's, not the save's.
    const QDate today = QDate::currentDate();
    const QTime now = QTime::currentTime();
    const Stopwatch t;
    for (int i = 0; i < count; ++i) {
        ds.append();
        ds.setValue(QStringLiteral("GEN02_KEY"), 1);
        ds.setValue(QStringLiteral("GEN03_KEY"), 7);
        ds.setValue(QStringLiteral("MAL01_KEY"), 3);
        ds.setValue(QStringLiteral("SYS01_KEY"), 1);
        ds.setValue(QStringLiteral("MAL02_WEIGHING1"), 14000.0 + i);
        ds.setValue(QStringLiteral("MAL02_CR_DATE"), today);
        ds.setValue(QStringLiteral("MAL02_CR_TIME"), now);
        ds.setValue(QStringLiteral("MAL02_IO"), 0);
        ds.setValue(QStringLiteral("MAL02_ISPRINT"), QStringLiteral("H"));
        ds.post();
        ds.transaction().commitRetaining();
    }
    return t.elapsed();
}

void setUpRecords(db::DataSet &ds, const QString &refresh)
{
    ds.setSelectSql(QStringLiteral("SELECT * FROM MAL02_IO_RECORDS WHERE MAL02_KEY < 0"));
    ds.setInsertSql(QString::fromLatin1(kInsert));
    ds.setRefreshSql(refresh);
    ds.setGenerator(QStringLiteral("MAL02_KEY"), QStringLiteral("MAL02_KEY"),
                    db::DataSet::GeneratorTiming::OnNewRecord);
    ds.open();
}

// The refresh as the station writes it: the record with its looked-up names.
const char *const kJoinedRefresh =
    "SELECT MAL02_IO_RECORDS.*, CAR01_FIRMALAR.CAR01_NAME, MAL01_STOKKARTI.MAL01_NAME FROM MAL02_IO_RECORDS "
    "LEFT OUTER JOIN CAR01_FIRMALAR ON (MAL02_IO_RECORDS.CAR01_KEY1 = CAR01_FIRMALAR.CAR01_KEY) "
    "LEFT OUTER JOIN MAL01_STOKKARTI ON (MAL02_IO_RECORDS.MAL01_KEY = MAL01_STOKKARTI.MAL01_KEY) "
    "WHERE MAL02_IO_RECORDS.MAL02_KEY = :MAL02_KEY";

void measure(const char *where, bool server, bool forced, int inserts, int rounds)
{
    auto database = server ? support::TestDatabase::server() : support::TestDatabase::embedded();
    db::Transaction &tr = database->transaction();
    tr.commit();
    setForcedWrites(database->name(), forced);
    const bool on = forcedWrites(tr);
    if (on != forced) {
        std::printf("%s: forced writes could not be set %s\n", where, forced ? "on" : "off");
        std::exit(1);
    }
    db::DataSet plain(tr), joined(tr);
    setUpRecords(plain, QStringLiteral("SELECT * FROM MAL02_IO_RECORDS WHERE MAL02_KEY = :MAL02_KEY"));
    setUpRecords(joined, QString::fromLatin1(kJoinedRefresh));
    // One unmeasured round each prepares the statements and warms the caches.
    bareInserts(tr, inserts / 10 + 1, 1900000000, false);
    bareInserts(tr, inserts / 10 + 1, 0, true);
    dataSetInserts(plain, inserts / 10 + 1);
    dataSetInserts(joined, inserts / 10 + 1);

    std::vector<double> plainRatios, joinedRatios, generatorRatios, overGenerator, plainCpu, joinedCpu;
    std::printf("\n%s, forced writes %s: %d saves a round, microseconds a save\n", where, on ? "on" : "off", inserts);
    std::printf("  round      bare   bare+gen   data set   joined refresh   ratios to bare: bare+gen  data set  "
                "joined   data set/bare+gen%s\n",
                server ? "" : "   processor time: data set  joined");
    for (int round = 0; round < rounds; ++round) {
        // Each side goes first in turn, so that what the disk still has to write weighs on all.
        Cost bare, generated, viaDataSet, viaJoined;
        const auto runBare = [&] { bare = bareInserts(tr, inserts, 2000000000 - (round + 1) * inserts, false); };
        const auto runRest = [&] {
            generated = bareInserts(tr, inserts, 0, true);
            viaDataSet = dataSetInserts(plain, inserts);
            viaJoined = dataSetInserts(joined, inserts);
        };
        if (round % 2 == 0) {
            runBare();
            runRest();
        } else {
            runRest();
            runBare();
        }
        generatorRatios.push_back(generated.wall / bare.wall);
        plainRatios.push_back(viaDataSet.wall / bare.wall);
        joinedRatios.push_back(viaJoined.wall / bare.wall);
        overGenerator.push_back(viaDataSet.wall / generated.wall);
        plainCpu.push_back(viaDataSet.cpu / bare.cpu);
        joinedCpu.push_back(viaJoined.cpu / bare.cpu);
        std::printf("  %5d  %8.1f   %8.1f   %8.1f   %14.1f   %25.2f  %8.2f  %6.2f   %17.2f", round + 1,
                    bare.wall / inserts * 1e6, generated.wall / inserts * 1e6, viaDataSet.wall / inserts * 1e6,
                    viaJoined.wall / inserts * 1e6, generatorRatios.back(), plainRatios.back(), joinedRatios.back(),
                    overGenerator.back());
        if (!server)
            std::printf("   %24.2f  %6.2f", plainCpu.back(), joinedCpu.back());
        std::printf("\n");
    }
    std::printf("  median ratios: data set save / bare insert + commit %.2f (goal <= 1.30 with forced writes off); "
                "bare with the generator / bare %.2f; data set / bare with the generator %.2f; with the station's "
                "joined refresh / bare %.2f\n",
                median(plainRatios), median(generatorRatios), median(overGenerator), median(joinedRatios));
    if (!server)
        std::printf("  median processor-time ratios: data set / bare %.2f; with the station's joined refresh / bare "
                    "%.2f\n",
                    median(plainCpu), median(joinedCpu));
    tr.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int inserts = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const QByteArray only = argc > 3 ? QByteArray(argv[3]) : QByteArray();
    for (const bool forced : {false, true}) {
        if (only.isEmpty() || only == "embedded")
            measure("embedded engine", false, forced, inserts, rounds);
        if (only.isEmpty() || only == "server")
            measure("local server", true, forced, inserts, rounds);
    }
    return 0;
}
