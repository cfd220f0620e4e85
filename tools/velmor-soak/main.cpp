/*
 * Parses the options, then runs either the coordinator or, with --worker, a single station
 * process, and maps the outcome to the exit code.
 */
#include "SoakOptions.h"
#include "SoakRun.h"
#include "StationWorker.h"

#include "db/Error.h"

#include <QCoreApplication>

#include <cstdio>
#include <stdexcept>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    soak::SoakOptions options;
    try {
        options = soak::SoakOptions::parse(app.arguments());
    } catch (const std::invalid_argument &e) {
        std::fprintf(stderr,
                     "%s\nusage: velmor-soak --database SERVER:PATH [--stations N] [--seconds S] [--user U] "
                     "[--password P]\n",
                     e.what());
        // A bad command line exits with 2, apart from 1 for a failed run.
        return 2;
    }
    try {
        if (options.worker)
            return soak::StationWorker(options).run();
        return soak::SoakRun(options).run();
    } catch (const db::Error &e) {
        // Errors go to stdout as ERROR lines, so in a worker the coordinator receives them and
        // logs them as faults.
        std::fprintf(stdout, "ERROR %s %s\n", qPrintable(e.operation()), qPrintable(e.message().simplified()));
    } catch (const std::exception &e) {
        std::fprintf(stdout, "ERROR %s\n", e.what());
    }
    return 1;
}
