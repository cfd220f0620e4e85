/*
 * Coordinates a soak run over one connection and one transaction, committed after each step.
 * prepareStations inserts fresh master data and one configuration row per station, plus one
 * baseline row. startStations launches this same program once per station in worker mode. A
 * polling loop then collects their output lines into SoakLog and meanwhile times a bare insert and
 * commit against the baseline row. Afterwards run kills stragglers, deletes the measuring rows,
 * runs SoakCheck over the station rows and prints throughput and save-time percentiles.
 */
#include "SoakRun.h"

#include "SoakCheck.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextStream>
#include <QThread>
#include <QTime>

#include <algorithm>
#include <cstdio>

namespace soak {

namespace {

// A single stdout stream created on first use, so every figure goes out in order through one
// buffer.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Takes the values by copy so sorting leaves the caller's vector alone, then rounds p·(n−1) to an
// index. With 5 values, p 0.5 gives 2.5, truncated to index 2; p 0.99 gives 4.46, index 4 (the
// largest). An empty list gives 0.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

// Returns the first column of the first row, or an invalid QVariant when the query returns no row.
// The statement is closed before returning.
QVariant scalar(db::Transaction &tr, const QString &sql)
{
    db::Statement select(tr, sql);
    select.execute();
    const QVariant value = select.fetch() ? select.value(0) : QVariant();
    select.close();
    return value;
}

// Each call advances the named generator by one and returns the new value.
qint64 nextKey(db::Transaction &tr, const char *generator)
{
    return scalar(tr, QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(QString::fromLatin1(generator)))
        .toLongLong();
}

} // namespace

SoakRun::SoakRun(SoakOptions options, QObject *parent) : QObject(parent), m_options(std::move(options))
{}

// Drops the prepared statement before the transaction it was prepared on.
SoakRun::~SoakRun()
{
    m_bareInsert.reset();
    m_transaction.reset();
}

void SoakRun::prepareStations()
{
    db::Transaction &tr = *m_transaction;
    // The lowest report key of group 31 becomes every station's ticket template.
    const QVariant ticket =
        scalar(tr, QStringLiteral("SELECT MIN(SQL01_KEY) FROM SQL01_FRREPORTS WHERE SQL04_KEY = 31"));
    if (!ticket.isValid())
        throw std::runtime_error("the database has no weighing ticket template (report group 31)");
    // The lowest user key is stored in the options so workerArguments hands it to each station.
    m_options.userKey = scalar(tr, QStringLiteral("SELECT MIN(SYS01_KEY) FROM SYS01_USERS")).toInt();

    // All keys are drawn before the inserts so the rows can refer to one another.
    const qint64 own = nextKey(tr, "CAR01_KEY");
    const qint64 client = nextKey(tr, "CAR01_KEY");
    const qint64 ownAddress = nextKey(tr, "CAR02_KEY");
    const qint64 clientAddress = nextKey(tr, "CAR02_KEY");
    const qint64 plainCar = nextKey(tr, "GEN03_KEY");
    const qint64 taredCar = nextKey(tr, "GEN03_KEY");
    const qint64 driver = nextKey(tr, "GEN04_KEY");
    const qint64 store = nextKey(tr, "GEN05_KEY");
    const qint64 material = nextKey(tr, "MAL01_KEY");
    // The timestamp makes each run's firm names distinct.
    const QString run = QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd-hhmmss"));
    // Values bind in list order to :P0, :P1 and so on, so each list must follow its placeholders.
    const auto exec = [&tr](const QString &sql, const QVariantList &values) {
        db::Statement statement(tr, sql);
        for (int i = 0; i < values.size(); ++i)
            statement.setParameter(QStringLiteral("P%1").arg(i), values.at(i));
        statement.execute();
    };
    exec(QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME, CAR01_AKTIV) VALUES (:P0, :P1, 'Y')"),
         {own, QStringLiteral("Soak site ") + run});
    exec(QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME, CAR01_AKTIV) VALUES (:P0, :P1, 'Y')"),
         {client, QStringLiteral("Soak client ") + run});
    exec(QStringLiteral("INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_ADRES) VALUES (:P0, :P1, 'Gate')"),
         {ownAddress, own});
    exec(QStringLiteral("INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_ADRES) VALUES (:P0, :P1, 'Yard')"),
         {clientAddress, client});
    exec(QStringLiteral("INSERT INTO GEN03_CARS (GEN03_KEY, GEN03_CAR_NO, GEN03_STD_TARA, GEN03_AKTIV) "
                        "VALUES (:P0, :P1, 0, 'Y')"),
         {plainCar, QStringLiteral("SOAK %1").arg(plainCar)});
    exec(QStringLiteral("INSERT INTO GEN03_CARS (GEN03_KEY, GEN03_CAR_NO, GEN03_STD_TARA, GEN03_AKTIV) "
                        "VALUES (:P0, :P1, 1500, 'Y')"),
         {taredCar, QStringLiteral("SOAK %1").arg(taredCar)});
    exec(QStringLiteral("INSERT INTO GEN04_DRIVERS (GEN04_KEY, GEN04_NAME, GEN04_AKTIV) VALUES (:P0, 'Soak', 'Y')"),
         {driver});
    exec(QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME, GEN05_AKTIV) VALUES (:P0, 'Soak', 'Y')"),
         {store});
    exec(QStringLiteral("INSERT INTO MAL01_STOKKARTI (MAL01_KEY, MAL01_NAME, MAL01_AKTIV) VALUES (:P0, 'Soak', 'Y')"),
         {material});
    // One more row than stations: the bare inserts name it, so the check tells them apart.
    for (int i = 0; i <= m_options.stations; ++i) {
        // With 8 stations the loop draws nine keys. The first sets firstStation, iterations 0 to 7
        // leave lastStation at the eighth key, and the ninth becomes the baseline row. Odd
        // iterations get the car with a standard tare of 1500.
        const qint64 key = nextKey(tr, "GEN02_KEY");
        if (i == 0)
            m_options.firstStation = int(key);
        // The baseline key is drawn last, so it lies above lastStation, outside the range the
        // workers and the check use.
        if (i == m_options.stations)
            m_baselineStation = int(key);
        else
            m_options.lastStation = int(key);
        // Every second station weighs a vehicle with a standard tare.
        exec(QStringLiteral("INSERT INTO GEN02_CONFIG (GEN02_KEY, GEN02_NAME, CAR01_KEY, CAR02_KEY, CAR01_KEY1, "
                            "CAR02_KEY1, GEN03_KEY, GEN04_KEY, GEN05_KEY, MAL01_KEY, SQL01_KEY, GEN02_ACTIVE_PORT, "
                            "GEN02_TCP_PORTNO, GEN02_COPY_FROM, GEN02_COPY_LENGTH) "
                            "VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, 'T', 0, 1, 8)"),
             {key, QStringLiteral("SOAK%1").arg(key), own, ownAddress, client, clientAddress,
              i % 2 ? taredCar : plainCar, driver, store, material, ticket});
    }
    // A single commit for all master data; only after it can the station processes, on their own
    // connections, see the rows.
    tr.commit();
}

void SoakRun::startStations()
{
    const QString program = QCoreApplication::applicationFilePath();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password reaches the workers through the variable parse reads, not through their
    // arguments.
    environment.insert(QString::fromLatin1(SoakOptions::kPasswordVariable), m_options.password);
    // Starts one process for every key from firstStation to lastStation.
    for (int station = m_options.firstStation; station <= m_options.lastStation; ++station) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        // Worker stderr goes straight to this process's stderr; stdout is kept for the report
        // lines.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcess *p = process.get();
        // The index is taken before the push, and the m_pending slot is added first, so the lambda
        // always finds this process's buffer.
        const size_t index = m_processes.size();
        m_pending.emplace_back();
        connect(p, &QProcess::readyReadStandardOutput, this, [this, index] { readLines(index); });
        // Each station gets seed·1000 + its key as its seed, e.g. seed 1 and station 105 give
        // 1105, so the stations draw different weights.
        process->start(program, m_options.workerArguments(station, m_options.seed * 1000 + quint32(station)));
        m_processes.push_back(std::move(process));
    }
}

void SoakRun::readLines(size_t index)
{
    // Output can arrive split mid-line. Only complete lines go to the log; a trailing part waits
    // in the buffer for its newline.
    m_pending[index] += m_processes[index]->readAllStandardOutput();
    qsizetype end;
    while ((end = m_pending[index].indexOf('\n')) >= 0) {
        m_log.add(QString::fromUtf8(m_pending[index].left(end)));
        m_pending[index].remove(0, end + 1);
    }
}

bool SoakRun::stationsRunning() const
{
    return std::any_of(m_processes.begin(), m_processes.end(),
                       [](const auto &p) { return p->state() != QProcess::NotRunning; });
}

void SoakRun::measureBareInsert()
{
    // The statement is prepared on the first call and reused on the run's transaction afterwards.
    if (!m_bareInsert) {
        m_bareInsert = std::make_unique<db::Statement>(
            *m_transaction,
            QStringLiteral("INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, GEN02_KEY, MAL02_WEIGHING1, MAL02_IO, "
                           "MAL02_ISPRINT, MAL02_CR_DATE, MAL02_CR_TIME) "
                           "VALUES (GEN_ID(MAL02_KEY, 1), :STATION, :WEIGHT, 0, 'H', :TODAY, :NOW)"));
    }
    const QDateTime now = QDateTime::currentDateTime();
    // The timing covers binding, execute and commit.
    QElapsedTimer clock;
    clock.start();
    m_bareInsert->setParameter(QStringLiteral("STATION"), m_baselineStation);
    m_bareInsert->setParameter(QStringLiteral("WEIGHT"), 12345.0);
    m_bareInsert->setParameter(QStringLiteral("TODAY"), now.date());
    m_bareInsert->setParameter(QStringLiteral("NOW"), now.time());
    m_bareInsert->execute();
    m_transaction->commit();
    // Nanoseconds become fractional milliseconds: 3 400 000 ns is stored as 3.4.
    m_bareMs.push_back(double(clock.nsecsElapsed()) / 1e6);
}

int SoakRun::run()
{
    m_database = std::make_unique<db::Database>(m_options.database, m_options.connectionParams());
    m_database->open();
    m_transaction = std::make_unique<db::Transaction>(*m_database);
    prepareStations();
    out() << "velmor-soak: " << m_options.stations << " stations (rows " << m_options.firstStation << "-"
          << m_options.lastStation << ") for " << m_options.seconds << " s against " << m_options.database << Qt::endl;

    QElapsedTimer wall;
    wall.start();
    startStations();
    // The bare insert + commit is measured while the stations work, so both see one load.
    const qint64 limit = qint64(m_options.seconds + 120) * 1000;
    while (stationsRunning() && wall.elapsed() < limit) {
        // Pumping events lets readyReadStandardOutput reach readLines. Each pass then adds one
        // bare insert and sleeps 20 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        measureBareInsert();
        QThread::msleep(20);
    }
    // Wall time includes the workers' start-up and is the divisor for weighings per second.
    const double seconds = double(wall.elapsed()) / 1000;
    QStringList faults;
    for (size_t i = 0; i < m_processes.size(); ++i) {
        QProcess *p = m_processes[i].get();
        // A process still running at the limit is killed and counted as a fault. Others fail on a
        // crash or a nonzero exit code.
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
            faults << QStringLiteral("a station process did not end in time");
        } else if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            faults << QStringLiteral("a station process ended with code %1").arg(p->exitCode());
        }
        // Reads whatever is left in each pipe after the process ended, so late lines still reach
        // the log.
        readLines(i);
    }
    // The measuring rows are no weighings.
    db::Statement::executeImmediate(
        *m_transaction, QStringLiteral("DELETE FROM MAL02_IO_RECORDS WHERE GEN02_KEY = %1").arg(m_baselineStation));
    // The baseline rows are removed and committed before the check reads the database.
    m_transaction->commit();

    faults += m_log.faults;
    faults += SoakCheck::run(*m_transaction, m_log, m_options.firstStation, m_options.lastStation);
    m_transaction->commit();

    // Counts distinct keys, since each hash keeps a key only once even when a station logged it
    // twice.
    const qsizetype weighings = m_log.firsts.size() + m_log.seconds.size();
    const double saveP50 = percentile(m_log.saveMs, 0.5);
    const double bareP50 = percentile(m_bareMs, 0.5);
    out() << "first weighings saved: " << m_log.firsts.size() << ", second weighings saved: " << m_log.seconds.size()
          << ", completed elsewhere: " << m_log.elsewhere.size() << ", refused: " << m_log.refusals.size() << Qt::endl;
    out() << "weighings per second: " << QString::number(double(weighings) / seconds, 'f', 2) << Qt::endl;
    out() << "save (insert or update + commit-retaining + re-read) ms: p50 " << QString::number(saveP50, 'f', 2)
          << ", p99 " << QString::number(percentile(m_log.saveMs, 0.99), 'f', 2) << Qt::endl;
    out() << "bare insert + commit ms: p50 " << QString::number(bareP50, 'f', 2) << ", p99 "
          << QString::number(percentile(m_bareMs, 0.99), 'f', 2) << " (" << m_bareMs.size() << " runs)" << Qt::endl;
    // With no bare runs the median is 0, and the ratio prints 0 instead of dividing by zero.
    out() << "save / bare insert + commit (p50): " << QString::number(bareP50 > 0 ? saveP50 / bareP50 : 0, 'f', 2)
          << Qt::endl;
    // A run that saved nothing fails even when no other fault was found.
    if (weighings == 0)
        faults << QStringLiteral("no weighing was saved");
    for (const QString &fault : faults)
        out() << "FAULT " << fault << Qt::endl;
    out() << (faults.isEmpty() ? "check: passed" : "check: FAILED") << Qt::endl;
    return faults.isEmpty() ? 0 : 1;
}

} // namespace soak
