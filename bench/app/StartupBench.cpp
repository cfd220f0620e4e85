// Time from process start to the login window on an embedded demo database, against a
// bare Qt program showing an empty window and against the floor (that window plus the attach
// and the user list on a thread); all measured in this run, runs interleaved.
#include "BenchFigures.h"

#include "core/params/ParamsFile.h"
#include "core/params/ServerPassword.h"
#include "db/DatabaseCreator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using bench::median;

// Times of one child run in milliseconds; totalMs runs from just before the child is started to
// its exit as this driver sees it.
struct Run
{
    double totalMs;
    // From the start to the top of main(): loading and linking the program.
    double toMainMs;
};

// Same clock and same seconds-times-a-billion-plus-nanoseconds sum as reportMainReached, so this
// process's reading and the child's printed one can be subtracted directly.
qint64 monotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Any child that fails to finish within 60 s, or exits nonzero, ends the whole benchmark with exit
// 1 after printing its stderr; so does one that never prints the "main reached" line.
Run runOnce(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QElapsedTimer clock;
    // Read before starting the timer and the child, so that both figures include the process
    // creation.
    const qint64 started = monotonicNs();
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        std::exit(1);
    }
    const double totalMs = double(clock.nsecsElapsed()) / 1e6;
    const QByteArray output = process.readAllStandardOutput();
    const QByteArray prefix("main reached ");
    const qsizetype at = output.indexOf(prefix);
    if (at < 0) {
        std::fprintf(stderr, "%s did not report reaching main()\n", qPrintable(program));
        std::exit(1);
    }
    // The number runs from after the prefix up to the next newline; e.g. started 5000000000 and
    // child printing 5012500000 gives toMainMs 12.5.
    const qint64 reached = output.mid(at + prefix.size()).split('\n').value(0).toLongLong();
    return {totalMs, double(reached - started) / 1e6};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Only set when no display or platform is given; the children started through QProcess inherit
    // this environment, so all three programs run on that platform too.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A given count below 3, or one that atoi cannot read (giving 0), becomes 3; with no argument
    // there are 15 rounds.
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 15;

    // The demo database and the parameter file live here and are removed when main returns; floor
    // and velmor are handed this folder's path.
    QTemporaryDir folder;
    db::DatabaseCreator::Options options;
    options.database = folder.filePath(QStringLiteral("demo.fdb"));
    options.masterLogin = QStringLiteral("MASTER");
    db::DatabaseCreator::create(options);
    core::params::ConnectionParams params;
    params.serverPath = options.database;
    params.userName = QStringLiteral("SYSDBA");
    params.password = core::params::serverPassword();
    params.useEvent = QStringLiteral("H");
    core::params::ParamsFile::save(folder.filePath(QStringLiteral("XParams.dat")), params);

    // One unmeasured run each warms the file cache.
    runOnce(QStringLiteral(STARTUP_BARE), {});
    runOnce(QStringLiteral(STARTUP_FLOOR), {folder.path()});
    runOnce(QStringLiteral(STARTUP_VELMOR), {folder.path()});
    std::vector<double> bare, floor, velmor, ratios, bareToMain, floorToMain, velmorToMain;
    // Within each round the three programs run back to back in a fixed order, so that a change in
    // machine load falls on all three alike.
    for (int i = 0; i < runs; ++i) {
        const Run bareRun = runOnce(QStringLiteral(STARTUP_BARE), {});
        const Run floorRun = runOnce(QStringLiteral(STARTUP_FLOOR), {folder.path()});
        const Run velmorRun = runOnce(QStringLiteral(STARTUP_VELMOR), {folder.path()});
        bare.push_back(bareRun.totalMs);
        floor.push_back(floorRun.totalMs);
        velmor.push_back(velmorRun.totalMs);
        bareToMain.push_back(bareRun.toMainMs);
        floorToMain.push_back(floorRun.toMainMs);
        velmorToMain.push_back(velmorRun.toMainMs);
        // The round's own pair, e.g. velmor 260 ms over floor 200 ms gives 1.30.
        ratios.push_back(velmor.back() / floor.back());
    }
    const double bareMs = median(bare);
    const double floorMs = median(floor);
    const double velmorMs = median(velmor);
    std::printf("runs each:                               %d\n", runs);
    std::printf("bare Qt window shown (median):           %.1f ms\n", bareMs);
    std::printf("floor: window + attach + users (median): %.1f ms\n", floorMs);
    std::printf("velmor to login window (median):         %.1f ms\n", velmorMs);
    // The headline ratio divides the two medians; the per-round ratios printed after it are for
    // spotting spread.
    std::printf("ratio velmor / floor:                    %.2f (goal: at most 1.3); each run:", velmorMs / floorMs);
    for (double r : ratios)
        std::printf(" %.2f", r);
    std::printf("\nratio floor / bare:                      %.2f; velmor / bare %.2f\n", floorMs / bareMs,
                velmorMs / bareMs);
    std::printf("loading and linking, up to main() (median): bare %.1f ms, floor %.1f ms, velmor %.1f ms\n",
                median(bareToMain), median(floorToMain), median(velmorToMain));
    return 0;
}
