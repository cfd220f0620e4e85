/*
 * Runs one station as a child process. run opens the connection, a Weighing on the station's row
 * with open records from the whole run range, and the station link. It then connects a TCP socket
 * to the link's port, playing the indicator. Two timers drive the process: sendWeight repeats the
 * current target weight every 10 ms, and step, every 2 ms, waits until the link delivers exactly
 * that weight, calls weighNow and draws a new target. weighNow either makes a first weighing or
 * completes a random open record, and prints each outcome as one line in the form SoakLog::add
 * parses.
 */
#include "StationWorker.h"

#include "db/DataSet.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "scale/ScaleLink.h"
#include "station/LinkSettingsFromRow.h"
#include "station/StationLink.h"
#include "station/Weighing.h"

#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

namespace soak {

namespace {

// The indicator's message: the weight right-aligned in the first eight characters.
QByteArray message(int weight)
{
    // Pads to eight characters without cutting longer numbers: 1234 becomes four spaces, "1234 kg"
    // and CR LF.
    return QByteArray::number(weight).rightJustified(8, ' ') + " kg\r\n";
}

} // namespace

StationWorker::StationWorker(const SoakOptions &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_random(options.seed)
{}

StationWorker::~StationWorker()
{
    m_weighing.reset();
    m_transaction.reset();
}

void StationWorker::report(const QString &line)
{
    // Each line is flushed at once so the coordinator receives it without waiting for the buffer
    // to fill.
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int StationWorker::run()
{
    m_database = std::make_unique<db::Database>(m_options.database, m_options.connectionParams());
    m_database->open();
    m_transaction = std::make_unique<db::Transaction>(*m_database);
    m_weighing = std::make_unique<station::Weighing>(*m_transaction, m_options.userKey);
    m_weighing->openStation(QString::number(m_options.station));
    // The trucks of the whole run may leave at any station.
    m_weighing->openRecords(QStringLiteral("MAL02_BRUT_WEIGHT IS NULL AND MAL02_IO_RECORDS.GEN02_KEY BETWEEN %1 AND %2")
                                .arg(m_options.firstStation)
                                .arg(m_options.lastStation));
    m_link = std::make_unique<station::StationLink>();
    // The link is set up from the station's configuration row as the Weighing read it.
    m_link->apply(station::linkSettingsFromRow(m_weighing->ConfigTanimQuery()));
    if (m_link->link().state() != scale::ScaleLink::State::Open) {
        report(QStringLiteral("ERROR link did not start: ") + m_link->reading().error());
        return 1;
    }
    // The fake indicator connects on the local host to whatever port the link reports.
    m_indicator.connectToHost(QHostAddress::LocalHost, m_link->link().tcpPort());
    if (!m_indicator.waitForConnected(5000)) {
        report(QStringLiteral("ERROR indicator did not connect: ") + m_indicator.errorString());
        return 1;
    }
    // bounded(1000, 40000) gives a whole weight from 1000 to 39999.
    m_target = m_random.bounded(1000, 40000);
    connect(&m_sendTimer, &QTimer::timeout, this, &StationWorker::sendWeight);
    m_sendTimer.start(10);
    connect(&m_stepTimer, &QTimer::timeout, this, &StationWorker::step);
    m_stepTimer.start(2);
    m_clock.start();
    // Stays in the event loop until step calls quit. m_failed records whether any save threw.
    QCoreApplication::exec();
    return m_failed ? 1 : 0;
}

void StationWorker::sendWeight()
{
    m_indicator.write(message(m_target));
}

void StationWorker::step()
{
    // When the time is up, both timers and the link stop before quitting, so nothing more is sent
    // or weighed.
    if (m_clock.elapsed() >= qint64(m_options.seconds) * 1000) {
        m_stepTimer.stop();
        m_sendTimer.stop();
        m_link->stop();
        QCoreApplication::quit();
        return;
    }
    // The truck stands still on the scale once the station shows its weight.
    const core::weighing::WeightReading reading = m_link->reading();
    // Until the link delivers the new target, it may still show the previous weight, which must
    // not be weighed again.
    if (!reading.isDelivered() || reading.value() != double(m_target))
        return;
    try {
        weighNow();
    } catch (const db::Error &e) {
        m_failed = true;
        report(QStringLiteral("ERROR ") + e.operation() + u' ' + e.message().simplified());
        if (m_weighing->IOIBQuery().isEditing())
            m_weighing->IOIBQuery().cancel();
    }
    // A new target follows even a failed save, so the weight still showing does not trigger
    // another weighing.
    m_target = m_random.bounded(1000, 40000);
}

void StationWorker::weighNow()
{
    using station::Weighing;
    db::DataSet &records = m_weighing->IOIBQuery();
    records.refresh();
    // With open records, a truck leaves about half the time; with none, the weighing is always a
    // first weighing.
    const bool leave = !records.isEmpty() && m_random.bounded(2) == 0;
    QElapsedTimer save;
    if (!leave) {
        // What the station must store: the vehicle's standard tare, else the weight shown.
        const double tare = m_weighing->ConfigTanimQuery().value(QStringLiteral("GEN03_STD_TARA")).toDouble();
        // A station with the 1500 kg standard-tare car expects 1500 whatever the scale shows. The
        // other stations expect the target.
        const double expected = tare > 0 ? tare : m_target;
        save.start();
        const Weighing::Result r = m_weighing->firstWeighing(m_link->reading());
        // Microseconds, which SoakLog turns into milliseconds.
        const qint64 us = save.nsecsElapsed() / 1000;
        if (r.outcome == Weighing::Outcome::Saved)
            report(QStringLiteral("FIRST %1 %2 %3").arg(r.key).arg(expected, 0, 'f', 3).arg(us));
        else
            report(QStringLiteral("REFUSED ") + r.warning->text);
        return;
    }
    records.fetchAll();
    // fetchAll comes first so recordCount covers every open record before one is picked at random.
    records.moveTo(int(m_random.bounded(records.recordCount())));
    const double first = records.value(QStringLiteral("MAL02_WEIGHING1")).toDouble();
    const double second = m_target;
    save.start();
    const Weighing::Result r = m_weighing->secondWeighing(m_link->reading());
    const qint64 us = save.nsecsElapsed() / 1000;
    switch (r.outcome) {
    case Weighing::Outcome::Saved:
        // Gross is the larger weight and tare the smaller: a first 2000 and a second 15000 give
        // gross 15000 and tare 2000. Equal weights give both the same value.
        report(QStringLiteral("SECOND %1 %2 %3 %4 %5")
                   .arg(r.key)
                   .arg(second, 0, 'f', 3)
                   .arg(qMax(first, second), 0, 'f', 3)
                   .arg(second > first ? first : second, 0, 'f', 3)
                   .arg(us));
        break;
    // SoakLog reads only the key from this line; the time is not used.
    case Weighing::Outcome::CompletedElsewhere: report(QStringLiteral("ELSEWHERE %1 %2").arg(r.key).arg(us)); break;
    case Weighing::Outcome::Refused: report(QStringLiteral("REFUSED ") + r.warning->text); break;
    }
}

} // namespace soak
