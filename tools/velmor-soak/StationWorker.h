#pragma once

#include "SoakOptions.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace db {
class Database;
class Transaction;
} // namespace db

namespace station {
class StationLink;
class Weighing;
} // namespace station

namespace soak {

// One station process: its own connection, its own simulated indicator over TCP into the
// station's link, and trucks weighed in and out through the station's weighing. Each saved
// weighing is written to standard output as one line for the coordinator to check.
class StationWorker : public QObject
{
    Q_OBJECT

public:
    explicit StationWorker(const SoakOptions &options, QObject *parent = nullptr);
    ~StationWorker() override;

    // Returns the exit code once the time is up.
    int run();

private:
    void sendWeight();
    void step();
    void weighNow();
    void report(const QString &line);

    SoakOptions m_options;
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<station::Weighing> m_weighing;
    std::unique_ptr<station::StationLink> m_link;
    QTcpSocket m_indicator;
    QTimer m_sendTimer;
    QTimer m_stepTimer;
    QElapsedTimer m_clock;
    QRandomGenerator m_random;
    int m_target = 0;
    bool m_failed = false;
};

} // namespace soak
